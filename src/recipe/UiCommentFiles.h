#pragma once
// Text files in and out of the comment boxes, through the file dialogs.
#include <QString>
#include <optional>

namespace qv {

// The File menu's Import and Export of the comments and the recipe reader:
// the dialogs start in "Comments"/"File Path", which then keeps the chosen
// file's folder. Import appends the file's lines to the box text and returns
// it (nothing when cancelled or unreadable, which is told); the text stops
// where it would pass maxChars characters (textThatFits), *cut tells whether
// it did and *fileName gives the file chosen. The file is read in its own
// encoding with every letter; the box it goes into holds it to the data
// files' letters. Export writes the box text in Windows-1252, telling first
// the letters the file cannot hold (the reader's text may have any); a file
// that cannot be written is told and may be written again.
std::optional<QString> importCommentText(const QString& boxText, qsizetype maxChars, bool* cut = nullptr,
                                         QString* fileName = nullptr);
void exportCommentText(const QString& boxText);

} // namespace qv
