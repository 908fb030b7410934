#pragma once
// Every error number the program reports, in one table: its description, the
// text of the report's message box, the box's buttons and title, and whether
// the program ends after it. The platform's numbers (53 file not found, 61 disk
// full, ...) and the program's own codes (above 32000) share it.
#include "platform/Prompt.h"

#include <QString>

namespace qv {

// The program's own error codes, raised by the data-file loaders.
enum AppErrorCode : int {
    errMissingInventoryFile = 32009,
    errUnknownInventoryFormat = 32010,
    errBadInventoryRecord = 32011,
    errBadBatchLogRecord = 32012,
    errBadCategoryRecord = 32013,
    errMaxCategories = 32014,
    errBadStyleRecord = 32015,
    errMaxStyles = 32016,
    errBadRecipeRecord = 32020,
    errBadRecipeItem = 32021,
    errBadCommentRecord = 32022,
    // File failures whose cause the platform's numbers have no message for:
    // told by their cause, naming the file, never fatal.
    errReadOnlyDisk = 32030,  // the disk (its file system) takes no writes
    errDeviceFailing = 32031, // the device failed a read, a write or a sync
};

// Whether a code is one of the program's own that tells a file failure by its
// cause (retried as the platform's file errors are, not continued after).
constexpr bool isOwnFileErrorCode(int code) { return code == errReadOnlyDisk || code == errDeviceFailing; }

struct ErrorCodeEntry {
    int code;
    const char* description;
    // The report's text: {F} the file, {P} the procedure, {S} the line, {N} the
    // number, {D} the description, {I} " During Initialization" while the
    // program starts. nullptr: the general report of an unexpected error.
    const char* message;
    MsgButtons buttons;
    const char* title; // nullptr: "Error" (the general report has its own)
    bool fatal;
};

// The entry of a number; numbers without one share the entry of an unexpected error.
const ErrorCodeEntry& errorCodeEntry(int code);

// The general report of an unexpected error, and its title.
inline constexpr char kUnexpectedErrorMessage[] = "Error #{N}({D}) in {P} at Line {S}";
inline constexpr char kUnexpectedErrorTitle[] = "Terminate Program";

// The report's text of a number, its entry's placeholders filled in.
QString errorReportText(int errNumber, const QString& fileName, const QString& procName, int lineNumber,
                        bool initializing);

} // namespace qv
