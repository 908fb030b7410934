#include "services/Global.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/ErrorCodes.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace qv {

namespace {
bool gErrorLogStarted = false;

} // namespace

QString errorDescription(int errNumber) { return QString::fromLatin1(errorCodeEntry(errNumber).description); }

bool isFatalError(int n) { return errorCodeEntry(n).fatal; }

void resetErrorLog() { gErrorLogStarted = false; }

namespace {
ReportAnswer report(int errNumber, int lineNumber, const QString& fileName, const QString& procName,
                    const QString& ownText, bool neverFatal = false);
} // namespace

ReportAnswer logError(int errNumber, int lineNumber, const QString& fileName, const QString& procName)
{
    return report(errNumber, lineNumber, fileName, procName, QString());
}

namespace {
// One message for many damaged records of a recipe file (errBadRecipeRecord,
// errBadRecipeItem or errBadCommentRecord): how many, and the first record numbers.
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
        // A code of the program's own continues after the statement, but
        // those that tell a file failure by its cause, retried as the rest.
        if (err > 32000 && !isOwnFileErrorCode(err)) return err;
        // A refusal whose box offers no Cancel (a permission, a folder where a
        // file belongs, two names of one file) is not mended by running the
        // statement again: it is told once.
        if (errorCodeEntry(err).buttons == MsgButtons::OK) return err;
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
    case errReadOnlyDisk:
    case errDeviceFailing:
    case errDiskNotReady:
    case errPathNotFound: return err;
    case errPathFileAccess: return errPermissionDenied; // a folder, or a file we may not replace
    default: return errDiskNotReady;                    // the device failed
    }
}

// Writing again helps a full disk (once the user made room) and a device
// that was busy or not ready; not a file or folder we may not write.
bool retryCanHelp(int err) { return err == errDiskFull || err == errDiskNotReady || err == errDeviceFailing; }
} // namespace

bool userFileFailureTold(int err) { return retryCanHelp(err); }

int saveUserFile(const QString& path, const QByteArray& bytes, const QString& reportedName, const QString& procName,
                 WriteFailureTold told)
{
    // A try whose new file could not be taken back may have left it: only a
    // later try that is done says otherwise, and a save given up says so.
    bool mayBeOnDisk = false;
    const auto gaveUp = [&](int reported) {
        if (mayBeOnDisk)
            reportWarning({QStringLiteral("%1 May Have Been Written All the Same: the Disk Failed Again as Quintavelo "
                                          "Took It Back (%2).  Look at It Before You Rely on It.")
                               .arg(QDir::toNativeSeparators(path), errorDescription(reported)),
                           MsgIcon::Exclamation});
        return reported;
    };
    for (int attempt = 0;; ++attempt) {
        bool mayBe = false;
        const int err = saveWholeFile(path, bytes, &mayBe);
        if (err == errNone) return errNone;
        mayBeOnDisk = mayBeOnDisk || mayBe;
        const int reported = survivableWriteError(err);
        if (!retryCanHelp(reported)) {
            if (told == WriteFailureTold::ByReporter) logError(reported, 0, reportedName, procName);
            return gaveUp(reported);
        }
        if (logError(reported, 0, reportedName, procName) == ReportAnswer::Cancel || attempt >= kMaxRetries)
            return gaveUp(reported);
    }
}

void tellSettledChange(const TransactionOutcome& out, QString* notice,
                       const std::function<QString(const TransactionOutcome&)>& text)
{
    if (!out.keptAt.isEmpty()) {
        if (!notice && needsNotice(out)) {
            reportWarning({text(out), MsgIcon::Exclamation});
            forgetUntold(out.keptAt);
        }
    } else if (out.error == errNone && out.unconfirmed) {
        if (notice) *notice = text(out);
        else if (out.answeredMayBe) reportWarning({text(out), MsgIcon::Exclamation});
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

namespace {
const QString kDamagedFolderPrefix = QStringLiteral("Damaged files ");

// Whether two files hold the same bytes: the sizes first, then the bytes a
// block at a time (a damaged file may be tens of megabytes).
bool sameBytes(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (!fa.isFile() || !fb.isFile() || fa.size() != fb.size()) return false;
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 kBlock = 1 << 20;
    for (;;) {
        const QByteArray p = x.read(kBlock);
        const QByteArray q = y.read(kBlock);
        if (p != q) return false;
        if (p.isEmpty()) return !x.error() && !y.error();
    }
}

QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& p : paths) names << QFileInfo(p).fileName();
    return names;
}

// The newest folder of damaged-file copies that holds a copy of `name`.
QString newestCopyFolder(const QString& name)
{
    const QDir backups(paths::backupsFolder());
    // The date and time in the names sort them.
    const QStringList folders = backups.entryList({kDamagedFolderPrefix + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& f : folders)
        if (QFileInfo(QDir(backups.filePath(f)).filePath(name)).isFile()) return backups.filePath(f);
    return {};
}

// Where the files are kept: the newest folder of copies when it holds these
// bytes already (made earlier), else a new folder with a copy of each.
// Empty when no copy could be made.
struct KeptCopy {
    QString folder;
    bool earlier = false;
};
KeptCopy keepCopies(const QStringList& files)
{
    if (files.isEmpty()) return {};
    const QStringList names = fileNames(files);
    if (const QString newest = newestCopyFolder(names.first()); !newest.isEmpty()) {
        bool same = true;
        for (qsizetype i = 0; same && i < files.size(); ++i)
            same = sameBytes(files[i], QDir(newest).filePath(names[i]));
        if (same) return {newest, true};
    }
    // A folder of the same second holding a copy of one of these files keeps
    // it: the new copies go to a folder of their own.
    const QString base = QDir(paths::backupsFolder())
                             .filePath(kDamagedFolderPrefix +
                                       platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString folder = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const QString& name : names) taken = taken || QFileInfo::exists(QDir(folder).filePath(name));
        if (!taken) break;
        folder = base + QStringLiteral(" (%1)").arg(n);
    }
    if (!makeFolders(folder)) return {};
    for (qsizetype i = 0; i < files.size(); ++i)
        if (copyWholeFile(files[i], QDir(folder).filePath(names[i])) != errNone) return {};
    return {folder, false};
}

// "A", "A and B", "A, B and C".
QString joinedNames(const QStringList& names)
{
    if (names.size() < 2) return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// What a report of damage says about the copy.
QString keptCopyText(const KeptCopy& kept, const QStringList& names, bool damagedKept)
{
    if (kept.folder.isEmpty())
        return QStringLiteral(" No copy of it could be put in %1: copy the Data folder now if you want to keep what "
                              "could not be read.")
            .arg(QDir::toNativeSeparators(paths::backupsFolder()));
    QStringList others = names;
    QString what;
    if (damagedKept) {
        others.removeFirst();
        what = QStringLiteral("A copy of the damaged file");
        if (!others.isEmpty()) what += QStringLiteral(", with ") + joinedNames(others) + QLatin1Char(',');
    } else {
        what = QStringLiteral("A copy of ") + joinedNames(others);
    }
    const QString where = QDir::toNativeSeparators(kept.folder);
    return kept.earlier ? QStringLiteral(" %1 as it is now is already in %2.").arg(what, where)
                        : QStringLiteral(" %1 was put in %2 before the next save writes what could be read.")
                              .arg(what, where);
}
} // namespace

QString reportDamage(const DataFileDamage& d)
{
    const bool damagedThere = QFileInfo(d.path).isFile();
    QStringList files;
    if (damagedThere) files << d.path;
    for (const QString& p : d.keptWith)
        if (QFileInfo(p).isFile()) files << p;
    const KeptCopy kept = keepCopies(files);

    const QString reportedName = d.reportedName.isEmpty() ? d.path : d.reportedName;
    QString text;
    if (!d.whatLost.isEmpty())
        text = QStringLiteral("The data file %1 is damaged: %2").arg(QFileInfo(d.path).fileName(), d.whatLost);
    else if (!d.records.isEmpty())
        text = damagedRecordsText(d.errNumber, reportedName, d.records);
    else
        text = errorReportText(d.errNumber, reportedName, d.procName, 0, initializing);
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    text += keptCopyText(kept, fileNames(files), damagedThere);
    report(d.errNumber, 0, reportedName, d.procName, text, /*neverFatal=*/true);
    return kept.folder;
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
