/*
 * Gives the program its outside services, one slot for each interface. A getter returns the object
 * its setter last installed, or a built-in fallback while that pointer is null, so callers need no
 * null check. Most fallbacks answer at once without a user or a network; the clock and the file
 * writes do real work. The file also turns pipe-separated dialog filters into Qt's form.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <cstdlib>

namespace qv {

QString qtFilterFromPipes(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so a last description without a pattern is dropped: "A|*.a|B"
    // gives only "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pats = parts[i + 1];
        // Qt separates patterns with spaces: "*.htm;*.html" becomes "*.htm *.html".
        pats.replace(QLatin1Char(';'), QLatin1Char(' '));
        // As a Qt wildcard "*.*" needs a dot in the name; "*" also matches names without one.
        pats.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Qt reads the patterns from the last parentheses of an entry.
        out << QStringLiteral("%1 (%2)").arg(desc, pats);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

class QuietPrompt : public Prompt {
public:
    // Ignores the caller's default button. RetryCancel answers Cancel, so a caller that repeats on
    // Retry comes to an end.
    MsgAnswer message(const QString&, MsgButtons buttons, MsgIcon, const QString&, MsgDefault, const MsgHelp&) override
    {
        switch (buttons) {
        case MsgButtons::OK:
        case MsgButtons::OKCancel: return MsgAnswer::OK;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNo: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
        }
        return MsgAnswer::OK;
    }
    // No value stands for a cancelled input, which differs from an empty text entered.
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

class QuietDialogs : public FileDialogs {
public:
    QString openFile(const FileDialogRequest&) override { return {}; }
    QString saveFile(const FileDialogRequest&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
};

class MemorySettings : public SettingsStore {
public:
    QString get(const QString& s, const QString& k, const QString& d) override
    {
        // The separator keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share
        // the key "abc". A stored empty value is returned as it is; d serves only when the key is
        // absent.
        auto it = values.constFind(s + QLatin1Char('\x01') + k);
        return it == values.constEnd() ? d : *it;
    }
    void save(const QString& s, const QString& k, const QString& v) override { values.insert(s + QLatin1Char('\x01') + k, v); }
    bool contains(const QString& s, const QString& k) override { return values.contains(s + QLatin1Char('\x01') + k); }
    QHash<QString, QString> values;
};

class SystemClock : public Clock {
public:
    SystemClock() { timer_.start(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    // Nanoseconds to seconds: 1500000000 gives 1.5. Changes to the system's date do not affect it.
    double timer() override { return timer_.nsecsElapsed() / 1e9; }
private:
    QElapsedTimer timer_;
};

class NoLauncher : public Launcher {
public:
    bool start(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }
};

class NoHttp : public Http {
public:
    void get(const QString&, int, QObject* context, const std::function<void(const HttpReply&)>& done) override
    {
        // Queued, so done runs from the event loop after get has returned, and not at all if the
        // context is destroyed first. The lambda copies done because the caller's reference may be
        // gone by then.
        QMetaObject::invokeMethod(
            context ? context : QCoreApplication::instance(),
            [done] {
                HttpReply r;
                r.error = QStringLiteral("no network");
                done(r);
            },
            Qt::QueuedConnection);
    }
};

class ExitTerminator : public Terminator {
public:
    // Ends the process without static destructors or atexit handlers, so whatever must be kept has
    // to be written before.
    [[noreturn]] void terminate(int code) override { std::_Exit(code); }
};

// Without an event loop there is nothing to wait for.
class NoPump : public EventPump {
public:
    // Returns without calling done, so a caller cannot take the condition as met afterwards.
    void waitUntil(const std::function<bool()>&, int) override {}
};

class NoHelp : public HelpViewer {
public:
    void showPage(const QString&, const QString&) override {}
    void showIndex(const QString&) override {}
    void showSearch(const QString&) override {}
};

class DirectWrites : public FileWrites {
public:
    qint64 write(QFileDevice& file, const QString&, const char* data, qint64 n, qint64) override
    {
        return file.write(data, n);
    }
};

template <typename T, typename Fallback>
struct Slot {
    T* current = nullptr;
    T& get()
    {
        // Built on the first get(), even when another object is installed, and kept until the
        // program ends. Settings saved in the fallback are therefore still there after an
        // installed store is removed.
        static Fallback fallback;
        return current ? *current : fallback;
    }
};

Slot<Prompt, QuietPrompt> gPrompt;
Slot<FileDialogs, QuietDialogs> gDialogs;
Slot<SettingsStore, MemorySettings> gSettings;
Slot<Clock, SystemClock> gClock;
Slot<Launcher, NoLauncher> gLauncher;
Slot<Http, NoHttp> gHttp;
Slot<Terminator, ExitTerminator> gTerminator;
Slot<EventPump, NoPump> gPump;
Slot<HelpViewer, NoHelp> gHelp;
Slot<FileWrites, DirectWrites> gWrites;

} // namespace

namespace platform {

Prompt& prompt() { return gPrompt.get(); }
FileDialogs& fileDialogs() { return gDialogs.get(); }
SettingsStore& settings() { return gSettings.get(); }
Clock& clock() { return gClock.get(); }
Launcher& launcher() { return gLauncher.get(); }
Http& http() { return gHttp.get(); }
Terminator& terminator() { return gTerminator.get(); }
EventPump& eventPump() { return gPump.get(); }
HelpViewer& helpViewer() { return gHelp.get(); }
FileWrites& fileWrites() { return gWrites.get(); }

// The setters store a bare pointer and take no ownership: the installed object must stay alive
// until it is replaced or reset.
void setPrompt(Prompt* p) { gPrompt.current = p; }
void setFileDialogs(FileDialogs* d) { gDialogs.current = d; }
void setSettings(SettingsStore* s) { gSettings.current = s; }
void setClock(Clock* c) { gClock.current = c; }
void setLauncher(Launcher* l) { gLauncher.current = l; }
void setHttp(Http* h) { gHttp.current = h; }
void setTerminator(Terminator* t) { gTerminator.current = t; }
void setEventPump(EventPump* e) { gPump.current = e; }
void setHelpViewer(HelpViewer* h) { gHelp.current = h; }
void setFileWrites(FileWrites* w) { gWrites.current = w; }

// Returns each slot to its fallback without deleting what was installed or clearing the fallback's
// own state. A new slot needs its line here too.
void resetAll()
{
    setPrompt(nullptr);
    setFileDialogs(nullptr);
    setSettings(nullptr);
    setClock(nullptr);
    setLauncher(nullptr);
    setHttp(nullptr);
    setTerminator(nullptr);
    setEventPump(nullptr);
    setHelpViewer(nullptr);
    setFileWrites(nullptr);
}

} // namespace platform
} // namespace qv
