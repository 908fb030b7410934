#pragma once
// The recipe exchange file (.qvr): one recipe as tagged Windows-1252 text with
// CR LF line ends. The writer reads the current recipe (gRecipe, gRecipeItems,
// gRecipeComments); the reader fills it. The recipe list window wraps these in
// its Export and Import commands and keeps the recipe of the recipe window
// around them; the start-up reads a file named on the command line through it.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace qv::exchange {

inline constexpr char kRecipeFileExtension[] = ".qvr";
// The reader's message for a text without the exchange header.
inline constexpr char kNotRecognizedMessage[] = "Not a Recognized Quintavelo Recipe File";
// Where write failures are reported.
inline constexpr char kExportFileName[] = "export file";
inline constexpr char kExportProcName[] = "RecipeList!exportRecipe";

// ---- writing -------------------------------------------------------------

// The exchange text of the current recipe, lines ended by CR LF.
QString exchangeText();

// Writes the current recipe to an open device. Returns 0, or the error number
// of a failed write (nothing reported).
int exportRecipe(QIODevice& out);

// Writes the current recipe into the file at `path`; an existing file is
// replaced only once the whole text is written. A failure is reported through
// logError (file "export file", "RecipeList!exportRecipe") with a code the
// reporter does not treat as fatal; a full or not-ready disk is written again
// after the message unless it is cancelled. True when the file was written.
bool exportRecipeToFile(const QString& path);

// ---- reading ---------------------------------------------------------------

// The tree's duplicate-name rule: the name, or the name made unique. The
// recipe list supplies it; without one names are taken as they stand.
using UniqueNameFn = std::function<QString(const QString&)>;

struct ImportResult {
    // False: no exchange header (or the file could not be opened). The message
    // was shown and the current recipe was left as it was.
    bool recognized = false;
    // Non-zero: the reading stopped part-way at a 26th ingredient (9, subscript
    // out of range) or a recipe BoilTime that is not a number (13, type
    // mismatch). The recipe as read up to there was made current.
    int error = 0;
    // Whether the current recipe was replaced by what was read.
    bool replaced() const { return recognized; }
};

// Reads one exchange text from an open device into the current recipe. The
// text is read into a scratch recipe first; the current recipe is replaced
// only once the header was found.
ImportResult importRecipe(QIODevice& in, const UniqueNameFn& uniqueName = {});
ImportResult importRecipe(const QByteArray& bytes, const UniqueNameFn& uniqueName = {});

// Opens the file at `path` and reads it as above. A file that cannot be
// opened gives the not-recognized message.
ImportResult importRecipeFromFile(const QString& path, const UniqueNameFn& uniqueName = {});

// What the user is told when a reading stopped part-way (ImportResult::error)
// and the recipe is stored as read: `fileName` names the file.
QString partialReadMessage(int error, const QString& fileName);
inline constexpr char kPartialReadTitle[] = "Import Recipe";

} // namespace qv::exchange
