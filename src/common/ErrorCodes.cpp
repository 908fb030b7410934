#include "common/ErrorCodes.h"
#include "common/TextRules.h"

#include <array>

namespace qv {

namespace {

using B = MsgButtons;

// The platform's numbers keep the platform's usual descriptions; those without
// a message of their own end the program with the general report.
constexpr ErrorCodeEntry kErrors[] = {
    {3, "Return without GoSub", nullptr, B::OK, nullptr, true},
    {5, "Invalid procedure call or argument", nullptr, B::OK, nullptr, true},
    {6, "Overflow", nullptr, B::OK, nullptr, true},
    {7, "Out of memory", "Out of Memory{I}", B::OK, "Terminating", true},
    {9, "Subscript out of range", nullptr, B::OK, nullptr, true},
    {11, "Division by zero", nullptr, B::OK, nullptr, true},
    {13, "Type mismatch", nullptr, B::OK, nullptr, true},
    {52, "Bad file name or number", nullptr, B::OK, nullptr, true},
    {53, "File not found", "{F} Not Found in {P}", B::OK, "Terminating", true},
    {54, "Bad file mode", nullptr, B::OK, nullptr, true},
    {55, "File already open", "{F} Is Already Open in {P} at Line {S}", B::OK, nullptr, true},
    // A read the device failed names its file: the brewer must know which one to look at.
    {57, "Device I/O error", "Error #{N}({D}) on File {F} in {P} at Line {S}", B::OK, "Terminate Program", true},
    {58, "File already exists", nullptr, B::OK, nullptr, true},
    {59, "Bad record length", nullptr, B::OK, nullptr, true},
    {61, "Disk full", "The Disk is Full", B::OKCancel, nullptr, false},
    {62, "Input past end of file", nullptr, B::OK, nullptr, true},
    {63, "Bad record number", nullptr, B::OK, nullptr, true},
    {67, "Too many files", nullptr, B::OK, nullptr, true},
    {68, "Device unavailable", nullptr, B::OK, nullptr, true},
    {70, "Permission denied", "Permission Denied on File {F}", B::OK, nullptr, false},
    {71, "Disk not ready", "Disk Drive is Not Ready", B::OKCancel, nullptr, false},
    {74, "Can't rename with different drive", nullptr, B::OK, nullptr, true},
    // A file or folder the system will not give access to as asked (a folder
    // where a file belongs, two names of a set that are one file): told, and
    // the program goes on, as after a refused permission.
    {75, "Path/File access error", "Path/File Access Error on File {F}", B::OK, nullptr, false},
    {76, "Path not found", "Path {F} Not Found", B::OKCancel, nullptr, false},

    {errMissingInventoryFile, "Missing Inventory File", "Missing Inventory File {F} at Line {S}, No Data Loaded", B::OK,
     nullptr, false},
    {errUnknownInventoryFormat, "Unknown Inventory Format - Bad 1st Record",
     "Unknown Inventory Format in {F} at Line {S}, No Data Loaded", B::OK, nullptr, false},
    {errBadInventoryRecord, "Invalid Inventory Record Control Code",
     "Corrupted Inventory Record in {F} at Line {S}, Not Loaded", B::OK, nullptr, false},
    {errBadBatchLogRecord, "Invalid BatchLog Record Control Code",
     "Corrupted BatchLog Record(s) in {F}, Bad Records Ignored", B::OK, nullptr, false},
    {errBadCategoryRecord, "Invalid Beer Category Control Code",
     "Corrupted Beer Category Record(s) in {F}, Bad Records Ignored", B::OK, nullptr, false},
    {errMaxCategories, "Maximum Beer Categories Reached",
     "Maximum Beer Category Records Reached in {F}, Additional Records Ignored", B::OK, nullptr, false},
    {errBadStyleRecord, "Invalid Beer Style Control Code", "Corrupted Beer Style Record(s) in {F}, Bad Records Ignored",
     B::OK, nullptr, false},
    // The style limit in the words of the style editor and import
    // (BeerStyles::styleLimitText; the style tests hold them together).
    {errMaxStyles, "Maximum Beer Styles Reached", "Maximum Number of Beer Styles Reached ( 250) in {F}, no more accepted",
     B::OK, nullptr, false},
    {errBadRecipeRecord, "Invalid Recipe Record Control Code",
     "Corrupted Recipe Record in {F} at Line {S}, No More Recipes Loaded", B::OK, nullptr, false},
    {errBadRecipeItem, "Invalid Recipe Item Control Code",
     "Corrupted Recipe Item in {F} at Line {S}, No More Recipe Items Loaded", B::OK, nullptr, false},
    {errBadCommentRecord, "Invalid Comment Record Control Code",
     "Corrupted Recipe Comment Record in {F} at Line {S}, No More Recipe Comments Loaded", B::OK, nullptr, false},
    // A read-only disk is no refused permission: nothing the brewer does to
    // the file helps, and writing again does not either.
    {errReadOnlyDisk, "Read-only disk", "The Disk Holding {F} Is Read-Only: Nothing Can Be Written to It", B::OK, nullptr,
     false},
    // A device that fails is no drive that is not ready: the brewer may try
    // again, but should know the disk is at fault.
    {errDeviceFailing, "Input/output error", "The Disk Holding {F} Is Failing (an Input/Output Error)", B::OKCancel,
     nullptr, false},
};

constexpr ErrorCodeEntry kUnexpected{0, "Application-defined or object-defined error", nullptr, B::OK, nullptr, true};

const ErrorCodeEntry* find(int code)
{
    for (const ErrorCodeEntry& e : kErrors)
        if (e.code == code) return &e;
    return nullptr;
}

} // namespace

const ErrorCodeEntry& errorCodeEntry(int code)
{
    const ErrorCodeEntry* e = find(code);
    return e ? *e : kUnexpected;
}

QString errorReportText(int errNumber, const QString& fileName, const QString& procName, int lineNumber,
                        bool initializing)
{
    const ErrorCodeEntry& entry = errorCodeEntry(errNumber);
    const QString text = QString::fromLatin1(entry.message ? entry.message : kUnexpectedErrorMessage);
    // One pass, so a file or procedure name holding "{S}" stays as it is.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('{') && i + 2 < text.size() && text[i + 2] == QLatin1Char('}')) {
            switch (text[i + 1].unicode()) {
            case 'F': out += fileName; i += 2; continue;
            case 'P': out += procName; i += 2; continue;
            case 'S': out += strInt(lineNumber); i += 2; continue;
            case 'N': out += strInt(errNumber); i += 2; continue;
            case 'D': out += QString::fromLatin1(entry.description); i += 2; continue;
            case 'I':
                if (initializing) out += QStringLiteral(" During Initialization");
                i += 2;
                continue;
            default: break;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace qv
