/*
 * Turns error numbers into a message box, an entry in the error log and a decision whether the
 * program goes on, and holds small helpers for keys, CSV fields, file tests and the list of open
 * windows. The logging calls and the retry loops all end in report(), which writes the log header,
 * shows the box, appends the details and then returns the answer or terminates. The retry loops
 * run a statement that returns an error number, 0 for success, and use the answer to choose
 * between another try and giving up. Whether the log has been started, and which forms are
 * registered, is kept in this file for the whole run.
 */
#include "app/Global.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace qv {

namespace {
// Chooses the log's header: while false, report() saves the log whole with title and version; once
// true, it appends a New Error line instead.
bool gErrorLogStarted = false;

// The QPointer turns null when its form is destroyed, so a form that never unregistered leaves an
// empty entry and no dangling pointer. Readers of the list must test form before using it.
struct FormEntry {
    QPointer<QObject> form;
    QString className;
};
// The list is built at the first call, so a form can register at any time without depending on the
// order in which statics are set up.
QList<FormEntry>& formList()
{
    static QList<FormEntry> list;
    return list;
}
} // namespace

// Names the program's own codes here and passes other numbers on to the platform. The text goes
// into the log entry, and into the box only for numbers that have no message of their own in
// report().
QString errorDescription(int errNumber)
{
    switch (errNumber) {
    case errMissingInventoryFile: return QStringLiteral("Missing Inventory File");
    case errUnknownInventoryFormat: return QStringLiteral("Unknown Inventory Format - Bad 1st Record");
    case errBadInventoryRecord: return QStringLiteral("Invalid Inventory Record Control Code");
    case errBadBatchLogRecord: return QStringLiteral("Invalid BatchLog Record Control Code");
    case errBadCategoryRecord: return QStringLiteral("Invalid Beer Category Control Code");
    case errMaxCategories: return QStringLiteral("Maximum Beer Categories Reached");
    case errBadStyleRecord: return QStringLiteral("Invalid Beer Style Control Code");
    case errMaxStyles: return QStringLiteral("Maximum Beer Styles Reached");
    case errBadRecipeRecord: return QStringLiteral("Invalid Recipe Record Control Code");
    case errBadRecipeItem: return QStringLiteral("Invalid Recipe Item Control Code");
    case errBadCommentRecord: return QStringLiteral("Invalid Comment Record Control Code");
    default: return platformErrorDescription(errNumber);
    }
}

// Decides whether report() ends the program, so taking a number out of this list makes an error
// terminate that was survivable before. A new code is fatal until it is added here.
bool isFatalError(int n)
{
    switch (n) {
    case 61: case 70: case 71: case 76:
    case 32009: case 32010: case 32011: case 32012: case 32013: case 32014: case 32015: case 32016:
    case 32020: case 32021: case 32022:
        return false;
    default:
        return true; // 7, 53, 55 and every code without a message of its own
    }
}

void resetErrorLog() { gErrorLogStarted = false; }

namespace {
// Declared ahead because the callers come before the body. The default for neverFatal stands here
// and may not be repeated at the definition.
ReportAnswer report(int errNumber, int lineNumber, const QString& fileName, const QString& procName,
                    const QString& ownText, bool neverFatal = false);
} // namespace

ReportAnswer logError(int errNumber, int lineNumber, const QString& fileName, const QString& procName)
{
    return report(errNumber, lineNumber, fileName, procName, QString());
}

// Builds one text for a whole list of bad records. With 12 records the count says 12, the first
// ten numbers follow and then ", ..."; with one record the word is "record".
QString damagedRecordsText(int errNumber, const QString& fileName, const QList<int>& records)
{
    QString what;
    switch (errNumber) {
    case errBadRecipeItem: what = QStringLiteral("Recipe Item"); break;
    case errBadCommentRecord: what = QStringLiteral("Recipe Comment Record"); break;
    default: what = QStringLiteral("Recipe Record"); break;
    }
    constexpr int kShown = 10;
    QStringList numbers;
    for (int i = 0; i < records.size() && i < kShown; ++i) numbers << QString::number(records[i]);
    QString list = numbers.join(QStringLiteral(", "));
    if (records.size() > kShown) list += QStringLiteral(", ...");
    // All five values go into a single arg() call, which fills the places in one pass, so a
    // percent sign with a digit in a file name is not taken for a place.
    return QStringLiteral("Corrupted %1(s) in %2, Bad Records Ignored (%3 %4: %5)")
        .arg(what, fileName, QString::number(records.size()),
             records.size() == 1 ? QStringLiteral("record") : QStringLiteral("records"), list);
}

// One box and one log entry cover the whole list, and an empty list leaves the log untouched. The
// error number still decides whether the program ends, as the text passed along has no say in
// that.
ReportAnswer logDamagedRecords(int errNumber, const QString& fileName, const QString& procName, const QList<int>& records)
{
    if (records.isEmpty()) return ReportAnswer::OK;
    return report(errNumber, 0, fileName, procName, damagedRecordsText(errNumber, fileName, records));
}

namespace {
// ownText replaces what the box shows, but the log entry still carries the number and its
// description. neverFatal lets a caller survive a number that isFatalError() counts as fatal.
ReportAnswer report(int errNumber, int lineNumber, const QString& fileName, const QString& procName,
                    const QString& ownText, bool neverFatal)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString stamp = formatGeneralDateTime(platform::clock().now());
    QString head;
    const bool first = !gErrorLogStarted;
    if (first) {
        head = QStringLiteral("Quintavelo 2 Error Log") + crlf + QStringLiteral("Quintavelo Version ") + versionText() +
               crlf + QStringLiteral("Log Created ") + stamp + crlf;
    } else {
        head = QStringLiteral("New Error ") + stamp + crlf;
    }
    // The header goes out before the box is shown, as the log is started first.
    const QString logPath = paths::errorLogPath();
    if (first)
        saveWholeFile(logPath, toCp1252(head));
    else
        appendToFile(logPath, toCp1252(head));

    const QString D = errorDescription(errNumber);
    const QString S = strInt(lineNumber);
    const QString N = strInt(errNumber);
    const QString& F = fileName;
    const QString& P = procName;
    QString text;
    QString title = QStringLiteral("Error");
    // Cancel is offered for 61, 71 and 76 only, conditions the user may be able to put right
    // before another try. A Cancel there ends the caller's retry loop.
    MsgButtons buttons = MsgButtons::OK;
    switch (errNumber) {
    case 7:
        text = QStringLiteral("Out of Memory");
        if (initializing) text += QStringLiteral(" During Initialization");
        title = QStringLiteral("Terminating");
        break;
    case 53:
        text = F + QStringLiteral(" Not Found in ") + P;
        title = QStringLiteral("Terminating");
        break;
    case 55: text = F + QStringLiteral(" Is Already Open in ") + P + QStringLiteral(" at Line ") + S; break;
    case 61:
        text = QStringLiteral("The Disk is Full");
        buttons = MsgButtons::OKCancel;
        break;
    case 70: text = QStringLiteral("Permission Denied on File ") + F; break;
    case 71:
        text = QStringLiteral("Disk Drive is Not Ready");
        buttons = MsgButtons::OKCancel;
        break;
    case 76:
        text = QStringLiteral("Path ") + F + QStringLiteral(" Not Found");
        buttons = MsgButtons::OKCancel;
        break;
    case 32009: text = QStringLiteral("Missing Inventory File ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", No Data Loaded"); break;
    case 32010: text = QStringLiteral("Unknown Inventory Format in ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", No Data Loaded"); break;
    case 32011: text = QStringLiteral("Corrupted Inventory Record in ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", Not Loaded"); break;
    case 32012: text = QStringLiteral("Corrupted BatchLog Record(s) in ") + F + QStringLiteral(", Bad Records Ignored"); break;
    case 32013: text = QStringLiteral("Corrupted Beer Category Record(s) in ") + F + QStringLiteral(", Bad Records Ignored"); break;
    case 32014: text = QStringLiteral("Maximum Beer Category Records Reached in ") + F + QStringLiteral(", Additional Records Ignored"); break;
    case 32015: text = QStringLiteral("Corrupted Beer Style Record(s) in ") + F + QStringLiteral(", Bad Records Ignored"); break;
    case 32016: text = QStringLiteral("Maximum Beer Style Records Reached in ") + F + QStringLiteral(", Additional Records Ignored"); break;
    case 32020: text = QStringLiteral("Corrupted Recipe Record in ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", No More Recipes Loaded"); break;
    case 32021: text = QStringLiteral("Corrupted Recipe Item in ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", No More Recipe Items Loaded"); break;
    case 32022: text = QStringLiteral("Corrupted Recipe Comment Record in ") + F + QStringLiteral(" at Line ") + S + QStringLiteral(", No More Recipe Comments Loaded"); break;
    default:
        text = QStringLiteral("Error #") + N + QStringLiteral("(") + D + QStringLiteral(") in ") + P + QStringLiteral(" at Line ") + S;
        title = QStringLiteral("Terminate Program");
        break;
    }
    // Comes after the switch so that it also overrides the title and the buttons chosen there: a
    // text passed in is shown with OK alone, even for a number that would offer Cancel.
    if (!ownText.isEmpty()) {
        text = ownText;
        title = QStringLiteral("Error");
        buttons = MsgButtons::OK;
    }
    const bool fatal = !neverFatal && isFatalError(errNumber);
    const MsgAnswer answer = platform::prompt().message(text, buttons, MsgIcon::None, title);
    gErrorLogStarted = true;

    QString body = crlf;
    body += QStringLiteral("Error #") + strInt(errNumber) + QStringLiteral(" (") + D + QStringLiteral(")") + crlf;
    if (lineNumber != 0) body += QStringLiteral("Line #") + strInt(lineNumber) + QStringLiteral(" ") + crlf;
    if (!procName.isEmpty()) body += QStringLiteral("In Function ") + procName + crlf;
    if (!fileName.isEmpty()) body += QStringLiteral("Affecting File: ") + fileName + crlf;
    if (!fatal) {
        body += QStringLiteral("Program Continued Execution") + crlf + crlf;
        appendToFile(logPath, toCp1252(body));
        return answer == MsgAnswer::Cancel ? ReportAnswer::Cancel : ReportAnswer::OK;
    }
    // The entry has to be on disk before terminate(), since nothing after that call is reached.
    body += QStringLiteral("Terminating") + crlf;
    appendToFile(logPath, toCp1252(body));
    platform::terminator().terminate(1);
    return ReportAnswer::OK; // not reached
}
} // namespace

// maxRetries counts the tries after the first: with 2, a statement that keeps failing runs three
// times and is reported three times, then its last error is returned. A fatal number ends the
// program inside logError(), so only survivable errors come round again.
int runWithRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName, int maxRetries)
{
    int attempt = 0;
    for (;;) {
        const int err = statement();
        if (err == 0) return 0;
        const ReportAnswer a = logError(err, 0, fileName, procName);
        // Tested before the answer: the program's own codes get one report and no second try,
        // whatever maxRetries says.
        if (err > 32000) return err; // continue after the statement
        if (a == ReportAnswer::Cancel || attempt >= maxRetries) return err;
        ++attempt;
    }
}

// Differs from runWithRetry() in one point: codes above 32000 are tried again too, until the user
// cancels or the retries are used up.
int runReportingRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName, int maxRetries)
{
    int attempt = 0;
    for (;;) {
        const int err = statement();
        if (err == 0) return 0;
        const ReportAnswer a = logError(err, 0, fileName, procName);
        if (a == ReportAnswer::Cancel || attempt >= maxRetries) return err;
        ++attempt;
    }
}

// Passing neverFatal makes the log say that the program continued, even for a number such as 53
// that ends it elsewhere.
void reportReferenceFault(int errNumber, const QString& fileName, const QString& procName)
{
    report(errNumber, 0, fileName, procName,
           QStringLiteral("The encyclopedia file %1 is missing or damaged (Error #%2, %3). The encyclopedia shows what "
                          "could be read; your recipes and the tools work as usual.")
               .arg(fileName, QString::number(errNumber), errorDescription(errNumber)),
           /*neverFatal=*/true);
}

int runReferenceRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName, int maxRetries)
{
    int attempt = 0;
    for (;;) {
        const int err = statement();
        if (err == 0) return 0;
        // Must come before logError(), which would terminate on these numbers. They are reported
        // once and returned without another try; the others go through the usual retry.
        if (isFatalError(err)) {
            reportReferenceFault(err, fileName, procName);
            return err;
        }
        const ReportAnswer a = logError(err, 0, fileName, procName);
        if (a == ReportAnswer::Cancel || attempt >= maxRetries) return err;
        ++attempt;
    }
}

// Works on the key in place: a refused key becomes 0 and beeps, an accepted one stays as it is. 8
// is the backspace, let through so that typing can be corrected.
void filterNumericKey(int& keyAscii, bool allowMinus)
{
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == 8) return;
    if (allowMinus && keyAscii == '-') return;
    keyAscii = 0;
    platform::prompt().beep();
}

// Quotes a field only if it holds a carriage return, a comma or a double quote. Inner double
// quotes become single ones, so the only double quotes left are the outer pair: 5" pipe, cut is
// written as "5' pipe, cut". The change can't be undone when the file is read back.
QString csvField(const QString& text)
{
    QString t = trimBlanks(text);
    if (!t.contains(QChar(13)) && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"'))) return t;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

namespace {
// Only the last part of the path is used as a pattern; the folder before it must exist as written.
// Hidden entries don't match, because the filters don't ask for them, which agrees with the tests
// for plain paths.
bool wildcardMatch(const QString& path, bool wantDirs)
{
    const QFileInfo fi(path);
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) return false;
    QDir::Filters filters = QDir::Files;
    // Folders are added to the files, not put in their place. Leaving out "." and ".." keeps a
    // pattern like * from matching in an empty folder.
    if (wantDirs) filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    return !dir.entryList(QStringList{fi.fileName()}, filters).isEmpty();
}
bool hasWildcard(const QString& path)
{
    return path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}
} // namespace

bool fileExists(const QString& path)
{
    if (path.isEmpty()) return false;
    if (hasWildcard(path)) return wildcardMatch(path, false);
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isHidden();
}

// Tests for existence, not for the kind of entry: a plain file that isn't hidden gives true as
// well. Use another test where a folder is required.
bool dirExists(const QString& path)
{
    if (path.isEmpty()) return false;
    if (hasWildcard(path)) return wildcardMatch(path, true);
    const QFileInfo fi(path);
    return fi.exists() && !fi.isHidden();
}

void registerForm(QObject* form, const QString& className)
{
    // Removing the form first keeps it to one entry and moves it to the end of the list when it
    // registers again, which makes it the newest of its class for loadedForm().
    unregisterForm(form);
    formList().append({form, className});
}

void unregisterForm(QObject* form)
{
    auto& list = formList();
    // Runs backwards because removeAt() shifts the entries behind the removed one. Entries of
    // destroyed forms are dropped on the way.
    for (int i = list.size() - 1; i >= 0; --i)
        if (!list[i].form || list[i].form == form) list.removeAt(i);
}

bool isFormLoaded(const QString& className)
{
    const auto& list = formList();
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].form && list[i].className == className) return true;
    return false;
}

QObject* loadedForm(const QString& className)
{
    const auto& list = formList();
    // Searches from the end, so of several forms with the same class name the one registered last
    // is returned.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].form && list[i].className == className) return list[i].form.data();
    return nullptr;
}

// Returns a separate list in order of registration, so a caller can close forms while walking it
// without disturbing the loop. Its pointers are plain ones and don't turn null if a form is
// destroyed meanwhile.
QList<QObject*> loadedForms()
{
    QList<QObject*> out;
    for (const auto& e : formList())
        if (e.form) out.append(e.form.data());
    return out;
}

} // namespace qv
