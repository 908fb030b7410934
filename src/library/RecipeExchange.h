#pragma once
// The recipe exchange file (.qvr): one recipe as tagged Windows-1252 text with
// CR LF line ends. The writer reads a recipe (record, ingredients, comment
// text); the reader fills one. The recipe library wraps these in its
// export and import, which the recipe list's commands and a file named on
// the command line go through.
#include "common/FileIO.h"
#include "common/RecipeRecords.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace qv::exchange {

inline constexpr char kRecipeFileExtension[] = ".qvr";
// What the user is told of a text without the exchange header (program title).
inline constexpr char kNotRecognizedMessage[] = "Not a Recognized Quintavelo Recipe File";
// Where write failures are reported (naming the file written).
inline constexpr char kExportProcName[] = "RecipeList!exportRecipe";

// ---- writing -------------------------------------------------------------

// The exchange text of a recipe, lines ended by CR LF.
QString exchangeText(const RecipeData& recipe);

// Writes a recipe to an open device. Returns 0, or the error number of a
// failed write (nothing reported).
int exportRecipe(const RecipeData& recipe, QIODevice& out);

// Writes a recipe into the file at `path`; an existing file is
// replaced only once the whole text is written. A failure is reported through
// logError (file "export file", "RecipeList!exportRecipe") with a code the
// reporter does not treat as fatal; a full or not-ready disk is written again
// after the message unless it is cancelled. True when the file was written.
bool exportRecipeToFile(const RecipeData& recipe, const QString& path);

// ---- reading ---------------------------------------------------------------

// The tree's duplicate-name rule: the name, or the name made unique. The
// recipe list supplies it; without one names are taken as they stand.
using UniqueNameFn = std::function<QString(const QString&)>;

// The most text a reading holds at once: a comment as long as a recipe keeps
// (kMaxCommentText), every quote of it doubled, in its quotes. A longer line,
// or a field still open after that much, ends the reading (kOverlongText).
inline constexpr qsizetype kMaxExchangeText = 2 * kMaxCommentText + 2;
inline constexpr int kOverlongText = errOverflow;

struct ImportResult {
    // False: no exchange header (or the file could not be opened); the recipe
    // read into was left as it was and the caller tells kNotRecognizedMessage.
    bool recognized = false;
    // Non-zero: the reading stopped part-way at a 26th ingredient (9, subscript
    // out of range), a recipe BoilTime that is not a number (13, type
    // mismatch), text past kMaxExchangeText (kOverlongText, also before the
    // header) or a read that failed. The recipe as read up to there was kept.
    int error = 0;
    // Whether the recipe read into was replaced by what was read.
    bool replaced() const { return recognized; }
};

// Reads one exchange text from an open device into `into`. The text is read
// into a scratch recipe first; `into` is replaced only once the header was
// found.
ImportResult importRecipe(QIODevice& in, RecipeData& into, const UniqueNameFn& uniqueName = {});
ImportResult importRecipe(const QByteArray& bytes, RecipeData& into, const UniqueNameFn& uniqueName = {});

// Opens the file at `path` and reads it as above. A file that cannot be
// opened is not recognized.
ImportResult importRecipeFromFile(const QString& path, RecipeData& into, const UniqueNameFn& uniqueName = {});

// What the user is told of a file that was not recognized, named by
// `fileName` (and, when its text ran past the bound before any header, why).
QString notRecognizedMessage(const ImportResult& result, const QString& fileName);

// What the user is told when a reading stopped part-way (ImportResult::error)
// and the recipe is stored as read: `fileName` names the file.
QString partialReadMessage(int error, const QString& fileName);
inline constexpr char kPartialReadTitle[] = "Import Recipe";

} // namespace qv::exchange
