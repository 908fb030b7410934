#pragma once
// The program's shared module: the one error reporter and its log, the
// program's own error codes, and the small helpers every window uses.
#include "common/ErrorCodes.h"
#include "common/KeptChange.h"
#include "common/StateReset.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The description of an error number (the table in common/ErrorCodes.h).
QString errorDescription(int errNumber);

// What the user answered on a report that lets the caller go on.
enum class ReportAnswer { OK, Cancel };

// One report of the error reporter, worked out here and shown and logged by
// the error sink.
struct ErrorReport {
    int errNumber = 0;
    QString text;  // the box's text
    QString title; // the box's title
    MsgButtons buttons = MsgButtons::OK;
    bool fatal = false;     // the program ends once the report is logged
    bool startsLog = false; // the run's first report: QVError.log is written anew
    QString logHead;        // goes to the log before the box is shown
    QString logEntry;       // goes to the log after the box is answered
};

// Where reports go. The shell installs the sink that shows the box, writes
// QVError.log and ends the program after a fatal report; until one is
// installed reports are dropped and answered OK.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual ReportAnswer report(const ErrorReport& r) = 0;
    // A warning (not logged), shown where it falls among the reports.
    virtual void warn(const Notice& notice) = 0;
};
void setErrorSink(ErrorSink* sink); // nullptr: the quiet stand-in
ErrorSink& errorSink();

// The one error reporter. Hands the sink the message box chosen by the code
// and the log entry, and returns its answer; a fatal code's entry says
// "Terminating" and the sink ends the program.
ReportAnswer logError(int errNumber, int lineNumber, const QString& fileName, const QString& procName);

// A warning met in the middle of a module's work, where reports of the same
// work may come before and after it: it goes to the sink so the user sees
// them all in their order.
void reportWarning(const Notice& notice);

// Whether a code ends the program when reported (the table's fatal flag).
bool isFatalError(int errNumber);

// Damage a reader met in a data file, as reportDamage tells it.
struct DataFileDamage {
    // Every member has its initializer, so a report names only what it needs.
    int errNumber = 0;    // the program's own code of the damage, for the log
    QString path{};       // the damaged file: the one copied
    QString procName{};
    // What was lost, told as "The data file <name> is damaged: <whatLost>."
    // Empty: the code's own message naming `reportedName`, or, when `records`
    // are given, how many records are damaged and the first record numbers.
    QString whatLost{};
    QString reportedName{}; // the file as the report names it; empty: `path`
    QList<int> records{};   // the damaged record numbers
    // Files copied beside the damaged one: those that say what was lost.
    QStringList keptWith{};
};

// The one way a damaged or cut data file is told. The file (with the files
// kept with it) is copied into a folder "Damaged files <date time>" of
// Backups, so that the next save, which writes only what was read, does not
// make the loss final; a copy is not made again while the newest one kept
// there holds the same bytes. One report, never fatal, says what was lost and
// names the folder of the copy. Every meeting of the damage is told. Returns
// the folder of the copy (empty when none could be made).
QString reportDamage(const DataFileDamage& damage);

// What a store tells of a change of its files it settled before working on
// them (undoInPlaceChange's outcome): one kept under Backups is told from
// the mark it left at a start (untoldChanges), at once otherwise; one
// settled whole whose answer may not have been what the files show goes to
// *notice at a start, and in the middle of the work is told at once only
// when this process answered it "may be on disk" (any other was told as it
// failed). `text` makes the notice.
void tellSettledChange(const TransactionOutcome& outcome, QString* notice,
                       const std::function<QString(const TransactionOutcome&)>& text);

// Forgets that the log was started (a new run; tests).
void resetErrorLog();
inline const StateReset errorLogReset{resetErrorLog};

// "Report, then continue or retry": runs a file statement that returns an error
// number (0 = done). On failure the error is reported; a code of the program's
// own (above 32000, but those telling a file failure by its cause)
// continues after the statement, any other code runs the
// statement again. Retries stop after maxRetries or when the report is answered
// with Cancel, and the last error number is returned. A code whose box offers
// only OK (a refused permission or path) is told once and not retried.
inline constexpr int kMaxRetries = 3;
int runWithRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName,
                 int maxRetries = kMaxRetries);
// The same for a statement over several files (a set saved together): it
// names the file it failed on, and the report names that file.
int runWithRetryOnFiles(const std::function<int(QString& failedFile)>& statement, const QString& procName,
                        int maxRetries = kMaxRetries);

// Who tells a failure of saveUserFile that writing again cannot mend.
enum class WriteFailureTold {
    ByReporter, // reported once through the error reporter
    ByCaller,   // handed back untold: the caller tells it in its own words
};

// Saves a file the brewer named (an export, a report written to a file, a web
// page, a text file) through saveWholeFile: every such file is written here.
// A full disk, or a device that is failing, busy or not ready, is reported
// under `reportedName` and `procName` and written again on OK (given up on
// Cancel, or after kMaxRetries). Any other failure (a file or folder that may
// not be written, a read-only disk, a folder that is not there) is not
// retried: it is told once, as `told` says. A save given up whose new file
// could not be taken back (the disk refused even that) is told as one that
// may have been written all the same. Returns 0 or the error number.
int saveUserFile(const QString& path, const QByteArray& bytes, const QString& reportedName, const QString& procName,
                 WriteFailureTold told = WriteFailureTold::ByReporter);
// Whether a failure saveUserFile handed back was told already, whatever
// `told` said: a full disk or a device failing or not ready is told with OK and Cancel,
// and the brewer gave up (or the retries ran out). A caller that tells
// failures in its own words tells only the others.
bool userFileFailureTold(int err);

// "Report, then retry" of the start-up: the same, for procedures whose failure
// must be reported every time it is retried.
int runReportingRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName,
                      int maxRetries = kMaxRetries);

// A reference file that is missing or damaged is no reason to end the program:
// the user's recipes and tools do not depend on it. The report names the file
// and says so; it is never fatal.
void reportReferenceFault(int errNumber, const QString& fileName, const QString& procName);
// runReportingRetry for reading a reference file: errors the user can retry
// are reported and retried; any other one is reported once through
// reportReferenceFault and handed back.
int runReferenceRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName,
                      int maxRetries = kMaxRetries);

// One trimmed field for a comma-separated line; quoted (double quotes turned
// into single quotes) when it holds a carriage return, a comma or a double quote.
QString csvField(const QString& text);

// The date line of an import or export status log: the short date, blanks to
// the next 14-column stop, the time.
QString statusLogDateLine(const QDateTime& now);

bool fileExists(const QString& path);
bool dirExists(const QString& path);

} // namespace qv
