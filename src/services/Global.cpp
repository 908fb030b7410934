#include "services/Global.h"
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
bool gErrorLogStarted = false;

} // namespace

QString errorDescription(int errNumber) { return QString::fromLatin1(errorCodeEntry(errNumber).description); }

bool isFatalError(int n) { return errorCodeEntry(n).fatal; }

QStringList& keptDamage();

void resetErrorLog()
{
    gErrorLogStarted = false;
    keptDamage().clear();
}

namespace {
ReportAnswer report(int errNumber, int lineNumber, const QString& fileName, const QString& procName,
                    const QString& ownText, bool neverFatal = false);
} // namespace

ReportAnswer logError(int errNumber, int lineNumber, const QString& fileName, const QString& procName)
{
    return report(errNumber, lineNumber, fileName, procName, QString());
}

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
    return QStringLiteral("Corrupted %1(s) in %2, Bad Records Ignored (%3 %4: %5)")
        .arg(what, fileName, QString::number(records.size()),
             records.size() == 1 ? QStringLiteral("record") : QStringLiteral("records"), list);
}

ReportAnswer logDamagedRecords(int errNumber, const QString& fileName, const QString& procName, const QList<int>& records)
{
    if (records.isEmpty()) return ReportAnswer::OK;
    return report(errNumber, 0, fileName, procName, damagedRecordsText(errNumber, fileName, records));
}

namespace {
class QuietSink : public ErrorSink {
public:
    ReportAnswer report(const ErrorReport&) override { return ReportAnswer::OK; }
    void warn(const Notice&) override {}
};
ErrorSink* gSink = nullptr;

ReportAnswer report(int errNumber, int lineNumber, const QString& fileName, const QString& procName,
                    const QString& ownText, bool neverFatal)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString stamp = formatGeneralDateTime(platform::clock().now());
    ErrorReport r;
    r.errNumber = errNumber;
    r.startsLog = !gErrorLogStarted;
    if (r.startsLog) {
        r.logHead = QStringLiteral("Quintavelo 2 Error Log") + crlf + QStringLiteral("Quintavelo Version ") +
                    versionText() + crlf + QStringLiteral("Log Created ") + stamp + crlf;
    } else {
        r.logHead = QStringLiteral("New Error ") + stamp + crlf;
    }

    const QString D = errorDescription(errNumber);
    const ErrorCodeEntry& entry = errorCodeEntry(errNumber);
    r.text = errorReportText(errNumber, fileName, procName, lineNumber, initializing);
    r.title = QString::fromLatin1(!entry.message ? kUnexpectedErrorTitle : entry.title ? entry.title : "Error");
    r.buttons = entry.buttons;
    if (!ownText.isEmpty()) {
        r.text = ownText;
        r.title = QStringLiteral("Error");
        r.buttons = MsgButtons::OK;
    }
    r.fatal = !neverFatal && isFatalError(errNumber);

    QString& body = r.logEntry;
    body = crlf;
    body += QStringLiteral("Error #") + strInt(errNumber) + QStringLiteral(" (") + D + QStringLiteral(")") + crlf;
    if (lineNumber != 0) body += QStringLiteral("Line #") + strInt(lineNumber) + QStringLiteral(" ") + crlf;
    if (!procName.isEmpty()) body += QStringLiteral("In Function ") + procName + crlf;
    if (!fileName.isEmpty()) body += QStringLiteral("Affecting File: ") + fileName + crlf;
    if (!r.fatal)
        body += QStringLiteral("Program Continued Execution") + crlf + crlf;
    else
        body += QStringLiteral("Terminating") + crlf;

    // A report made while this one is on screen belongs to the same log.
    gErrorLogStarted = true;
    return errorSink().report(r);
}
} // namespace

void setErrorSink(ErrorSink* sink) { gSink = sink; }

void reportWarning(const Notice& notice) { errorSink().warn(notice); }

ErrorSink& errorSink()
{
    static QuietSink quiet;
    return gSink ? *gSink : quiet;
}

int runWithRetry(const std::function<int()>& statement, const QString& fileName, const QString& procName, int maxRetries)
{
    return runWithRetryOnFiles(
        [&](QString& failedFile) {
            failedFile = fileName;
            return statement();
        },
        procName, maxRetries);
}

int runWithRetryOnFiles(const std::function<int(QString& failedFile)>& statement, const QString& procName, int maxRetries)
{
    int attempt = 0;
    for (;;) {
        QString failedFile;
        const int err = statement(failedFile);
        if (err == 0) return 0;
        const ReportAnswer a = logError(err, 0, failedFile, procName);
        if (err > 32000) return err; // continue after the statement
        if (a == ReportAnswer::Cancel || attempt >= maxRetries) return err;
        ++attempt;
    }
}

namespace {
// The codes the error reporter lets the program survive; a failed save of a
// user's file must never end the program.
int survivableWriteError(int err)
{
    switch (err) {
    case errDiskFull:
    case errPermissionDenied:
    case errDiskNotReady:
    case errPathNotFound: return err;
    case errPathFileAccess: return errPermissionDenied; // a folder, or a file we may not replace
    default: return errDiskNotReady;                    // the device failed
    }
}
} // namespace

int saveUserFile(const QString& path, const QByteArray& bytes, const QString& reportedName, const QString& procName)
{
    for (int attempt = 0;; ++attempt) {
        const int err = saveWholeFile(path, bytes);
        if (err == errNone) return errNone;
        const int reported = survivableWriteError(err);
        const ReportAnswer a = logError(reported, 0, reportedName, procName);
        // Writing again helps a full or not-ready disk, not a file we may not write.
        if (reported == errPermissionDenied || a == ReportAnswer::Cancel || attempt >= kMaxRetries) return reported;
    }
}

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
        if (isFatalError(err)) {
            reportReferenceFault(err, fileName, procName);
            return err;
        }
        const ReportAnswer a = logError(err, 0, fileName, procName);
        if (a == ReportAnswer::Cancel || attempt >= maxRetries) return err;
        ++attempt;
    }
}

// The damage already kept this run: the file's path, size and time.
QStringList& keptDamage()
{
    static QStringList kept;
    return kept;
}

namespace {
QString damageKey(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absoluteFilePath() + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|') +
           QString::number(fi.lastModified().toMSecsSinceEpoch());
}

// Copies the file into a dated folder of Backups; the folder, or empty.
QString copyToBackups(const QString& path)
{
    const QString folder = QDir(paths::backupsFolder())
                               .filePath(QStringLiteral("Damaged files ") +
                                         platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    if (!QDir().mkpath(folder)) return {};
    if (copyWholeFile(path, QDir(folder).filePath(QFileInfo(path).fileName())) != errNone) return {};
    return folder;
}

// Copies the file the first time this damage is met in the run; false when it
// was met before (and kept then). `folder` is the copy's folder, or empty.
bool keepFirstMeeting(const QString& path, QString& folder)
{
    const QString key = damageKey(path);
    if (keptDamage().contains(key)) return false;
    keptDamage() << key;
    folder = copyToBackups(path);
    return true;
}

// What a report of damage says about the copy.
QString keptCopyText(const QString& folder)
{
    return folder.isEmpty()
               ? QStringLiteral(" No copy of it could be put in %1: copy the Data folder now if you want to keep what "
                                "could not be read.")
                     .arg(QDir::toNativeSeparators(paths::backupsFolder()))
               : QStringLiteral(" A copy of the damaged file was put in %1 before the next save writes what could be "
                                "read.")
                     .arg(QDir::toNativeSeparators(folder));
}
} // namespace

QString keepDamagedFile(const QString& path)
{
    QString folder;
    keepFirstMeeting(path, folder);
    return folder;
}

QString reportDamagedFile(int errNumber, const QString& path, const QString& whatLost, const QString& procName)
{
    QString folder;
    if (!keepFirstMeeting(path, folder)) return {};
    const QString name = QFileInfo(path).fileName();
    const QString text = QStringLiteral("The data file %1 is damaged: %2.").arg(name, whatLost) + keptCopyText(folder);
    report(errNumber, 0, path, procName, text, /*neverFatal=*/true);
    return folder;
}

ReportAnswer reportDamagedLoad(int errNumber, const QString& path, const QString& fileName, const QString& procName)
{
    QString folder;
    if (!keepFirstMeeting(path, folder)) return logError(errNumber, 0, fileName, procName);
    QString text = errorReportText(errNumber, fileName, procName, 0, initializing);
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return report(errNumber, 0, fileName, procName, text + keptCopyText(folder), /*neverFatal=*/true);
}

QString statusLogDateLine(const QDateTime& now)
{
    QString date = formatShortDate(now.date());
    const qsizetype stop = (date.size() / 14 + 1) * 14;
    return date.leftJustified(stop, QLatin1Char(' ')) + formatTime(now.time());
}

QString csvField(const QString& text)
{
    QString t = trimBlanks(text);
    if (!t.contains(QChar(13)) && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"'))) return t;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

namespace {
bool wildcardMatch(const QString& path, bool wantDirs)
{
    const QFileInfo fi(path);
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) return false;
    QDir::Filters filters = QDir::Files;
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

bool dirExists(const QString& path)
{
    if (path.isEmpty()) return false;
    if (hasWildcard(path)) return wildcardMatch(path, true);
    const QFileInfo fi(path);
    return fi.exists() && !fi.isHidden();
}

} // namespace qv
