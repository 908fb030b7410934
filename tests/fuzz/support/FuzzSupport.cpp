/*
 * Gives fuzz targets a process that never waits for a user and a Data folder of their own. Prompts
 * get fixed answers, and both a terminate call and a fatal report throw Terminated, which the
 * target may catch to end its run normally. setUp has to come before the file helpers, because
 * they resolve names through the program folder it sets.
 */
#include "support/FuzzSupport.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qv::fuzz {
namespace {

class CancelPrompt : public Prompt {
public:
    MsgAnswer message(const QString&, MsgButtons buttons, MsgIcon, const QString&, MsgDefault, const MsgHelp&) override
    {
        // Picks the answer that declines wherever the box offers one; Retry is never given, since
        // a caller could then ask again forever.
        switch (buttons) {
        case MsgButtons::OK: return MsgAnswer::OK;
        case MsgButtons::OKCancel:
        case MsgButtons::RetryCancel:
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
        case MsgButtons::YesNo: return MsgAnswer::No;
        }
        return MsgAnswer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

class ThrowingTerminator : public Terminator {
public:
    [[noreturn]] void terminate(int) override { throw Terminated(); }
};

// Reports are answered as the prompt answers their box; a fatal one unwinds.
class FuzzErrorSink : public ErrorSink {
public:
    ReportAnswer report(const ErrorReport& r) override
    {
        if (r.fatal) throw Terminated();
        const MsgAnswer a = platform::prompt().message(r.text, r.buttons, MsgIcon::None, r.title);
        // Only Cancel is passed on; No and Abort come back as OK.
        return a == MsgAnswer::Cancel ? ReportAnswer::Cancel : ReportAnswer::OK;
    }
    void warn(const Notice& n) override { platform::prompt().message(n.text, n.buttons, n.icon, n.title); }
};

// Owns the current folder; replacing it deletes the previous one with its files.
std::unique_ptr<QTemporaryDir> gDir;

} // namespace

void setUp()
{
    // Static, because the seams are handed the addresses of these objects and use them after setUp
    // returns.
    static CancelPrompt prompt;
    static ThrowingTerminator terminator;
    static FuzzErrorSink errors;
    static bool once = false;
    if (!once) {
        once = true;
        platform::setPrompt(&prompt);
        platform::setTerminator(&terminator);
        setErrorSink(&errors);
        setRegional(Regional::usEnglish());
        initMeasureTables();
    }
    gDir = std::make_unique<QTemporaryDir>();
    paths::setProgramFolder(gDir->path());
    QDir(gDir->path()).mkpath(QStringLiteral("Data"));
    resetErrorLog();
}

QString folder() { return gDir ? gDir->path() : QString(); }

void writeDataFile(const QString& name, const QByteArray& bytes)
{
    const QString path = paths::dataFile(name);
    // Removed first, so an empty part leaves no file from an earlier input.
    QFile::remove(path);
    if (bytes.isEmpty()) return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray readDataFile(const QString& name)
{
    QFile f(paths::dataFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> splitInput(const uint8_t* data, size_t size, int parts)
{
    static const QByteArray sep("\n--8<--\n");
    QList<QByteArray> out;
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype from = 0;
    // Cuts at the first parts - 1 separators; later ones stay in the last part. With three parts,
    // "a\n--8<--\nb" gives "a", "b" and an empty one, so callers can index every part.
    while (out.size() < parts - 1) {
        const qsizetype at = all.indexOf(sep, from);
        if (at < 0) break;
        out.append(all.mid(from, at - from));
        from = at + sep.size();
    }
    out.append(all.mid(from));
    while (out.size() < parts) out.append(QByteArray());
    return out;
}

void propertyFailed(const char* what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

} // namespace qv::fuzz
