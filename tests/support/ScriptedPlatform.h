#pragma once
// Scripted stand-ins for the platform seams: tests queue answers and read back
// what the program showed, stored, started and fetched.
#include "platform/Platform.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>

namespace qv::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgButtons buttons;
    MsgIcon icon;
    MsgDefault defaultButton = MsgDefault::First;
    MsgHelp help;
};

class ScriptedPrompt : public Prompt {
public:
    // Answers are taken in order; with none queued the first button is taken.
    std::deque<MsgAnswer> answers;
    std::deque<std::optional<QString>> inputs;
    QList<ShownMessage> shown;
    QStringList inputPrompts;
    int beeps = 0;
    // Runs for each message before it is answered (to look at the program's state).
    std::function<void(const ShownMessage&)> onMessage;

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      MsgDefault defaultButton, const MsgHelp& help) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    void beep() override { ++beeps; }

    QStringList texts() const;
    const ShownMessage& last() const { return shown.last(); }
};

class ScriptedFileDialogs : public FileDialogs {
public:
    std::deque<QString> paths; // empty string = cancelled
    QList<FileDialogRequest> requests;
    QStringList folderTitles;
    QString openFile(const FileDialogRequest& r) override;
    QString saveFile(const FileDialogRequest& r) override;
    QString folder(const QString& title, const QString& start) override;

private:
    QString next();
};

class MemorySettingsStore : public SettingsStore {
public:
    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& value) override;
    bool contains(const QString& section, const QString& key) override;
    // Keys saved, in order ("Section/Key").
    QStringList saveOrder;
    QHash<QString, QString> values; // "Section/Key" -> value
    // "Key" -> value of every section that holds no value of its own for the
    // key (a window's placement, whatever its section is called).
    QHash<QString, QString> everySection;
};

class FixedClock : public Clock {
public:
    QDateTime current{QDate(2026, 12, 14), QTime(17, 30, 5)};
    double seconds = 1000.0;
    double step = 0.0; // added to the timer at every reading
    QDateTime now() override { return current; }
    double timer() override
    {
        seconds += step;
        return seconds;
    }
};

struct LaunchCall {
    QString kind; // "start", "url", "document"
    QString target;
    QStringList arguments;
};

class RecordingLauncher : public Launcher {
public:
    QList<LaunchCall> calls;
    bool result = true;
    bool start(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QString& url) override;
    bool openDocument(const QString& path) override;
};

struct HelpCall {
    QString kind; // "page", "index", "search"
    QString helpFile;
    QString page;
};

class RecordingHelpViewer : public HelpViewer {
public:
    QList<HelpCall> calls;
    void showPage(const QString& helpFile, const QString& page) override { calls.append({QStringLiteral("page"), helpFile, page}); }
    void showIndex(const QString& helpFile) override { calls.append({QStringLiteral("index"), helpFile, QString()}); }
    void showSearch(const QString& helpFile) override { calls.append({QStringLiteral("search"), helpFile, QString()}); }
};

// Answers from the event loop, as the network does: never before get() returns.
class CannedHttp : public Http {
public:
    QHash<QString, HttpReply> replies; // by URL; anything else fails
    QStringList requested;
    void get(const QString& url, int timeoutMs, QObject* context,
             const std::function<void(const HttpReply&)>& done) override;
};

struct ProgramTerminated : std::runtime_error {
    explicit ProgramTerminated(int c) : std::runtime_error("program terminated"), code(c) {}
    int code;
};

class ThrowingTerminator : public Terminator {
public:
    int calls = 0;
    [[noreturn]] void terminate(int exitCode) override
    {
        ++calls;
        throw ProgramTerminated(exitCode);
    }
};

// Waits by handling pending events round after round, without a timer:
// `calls` counts the rounds, and onPump runs after each; `wakes` counts wake().
class CountingPump : public EventPump {
public:
    int calls = 0;
    int wakes = 0;
    std::function<void()> onPump;
    void waitUntil(const std::function<bool()>& done, int intervalMs) override;
    void wake() override { ++wakes; }
};

} // namespace qv::test
