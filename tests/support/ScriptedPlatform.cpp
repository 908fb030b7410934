/*
 * Plays the user, the settings store, the launcher, the network and the event loop for a test.
 * Prompts and file dialogs take queued answers from the front and fall back to a fixed result when
 * the queue is empty, while noting what they were asked. Canned replies are posted to the event
 * loop, so they arrive only once events are processed, as CountingPump does in each round.
 */
#include "support/ScriptedPlatform.h"

#include <QCoreApplication>

namespace qv::test {

MsgAnswer ScriptedPrompt::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                                  MsgDefault defaultButton, const MsgHelp& help)
{
    ShownMessage m{text, title, buttons, icon, defaultButton, help};
    shown.append(m);
    // The message is already in shown, and the answers are read only afterwards, so this hook can
    // still queue the answer to the very message it is given.
    if (onMessage) onMessage(m);
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // The fallback goes by the button set alone; defaultButton is recorded but does not change the
    // answer.
    switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgAnswer::OK;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    return MsgAnswer::OK;
}

std::optional<QString> ScriptedPrompt::input(const QString& prompt, const QString&, const QString& defaultText)
{
    inputPrompts.append(prompt);
    if (inputs.empty()) return defaultText;
    // A cancelled box is an empty optional; an answer is its text.
    const bool cancelled = !inputs.front().has_value();
    // Copied out before the pop, which destroys the queue's front entry.
    const QString text = inputs.front().value_or(QString());
    inputs.pop_front();
    if (cancelled) return std::nullopt;
    return text;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const auto& m : shown) out.append(m.text);
    return out;
}

QString ScriptedFileDialogs::next()
{
    // All three dialogs draw on this one queue, so paths must be queued in the order the dialogs
    // open; an empty queue acts as a cancel.
    if (paths.empty()) return {};
    QString p = paths.front();
    paths.pop_front();
    return p;
}

QString ScriptedFileDialogs::openFile(const FileDialogRequest& r)
{
    requests.append(r);
    return next();
}

QString ScriptedFileDialogs::saveFile(const FileDialogRequest& r)
{
    requests.append(r);
    return next();
}

QString ScriptedFileDialogs::folder(const QString& title, const QString&)
{
    folderTitles.append(title);
    return next();
}

QString MemorySettingsStore::get(const QString& section, const QString& key, const QString& defaultValue)
{
    // A value saved under the section itself wins over everySection, and the caller's default
    // comes last.
    auto it = values.constFind(section + QLatin1Char('/') + key);
    if (it != values.constEnd()) return *it;
    return everySection.value(key, defaultValue);
}

void MemorySettingsStore::save(const QString& section, const QString& key, const QString& value)
{
    const QString k = section + QLatin1Char('/') + key;
    values.insert(k, value);
    // A key saved twice is listed twice here, though values keeps only its latest value.
    saveOrder.append(k);
}

bool MemorySettingsStore::contains(const QString& section, const QString& key)
{
    return values.contains(section + QLatin1Char('/') + key) || everySection.contains(key);
}

bool RecordingLauncher::start(const QString& program, const QStringList& arguments)
{
    calls.append({QStringLiteral("start"), program, arguments});
    return result;
}

bool RecordingLauncher::openUrl(const QString& url)
{
    calls.append({QStringLiteral("url"), url, {}});
    return result;
}

bool RecordingLauncher::openDocument(const QString& path)
{
    calls.append({QStringLiteral("document"), path, {}});
    return result;
}

void CannedHttp::get(const QString& url, int, QObject* context, const std::function<void(const HttpReply&)>& done)
{
    requested.append(url);
    HttpReply r;
    if (auto it = replies.constFind(url); it != replies.constEnd()) r = *it;
    else r.error = QStringLiteral("connection refused");
    // The reply is captured by value, so changing replies after this call does not alter it. Qt
    // drops the queued call if the context object is deleted first.
    QMetaObject::invokeMethod(
        context ? context : QCoreApplication::instance(), [r, done] { done(r); }, Qt::QueuedConnection);
}

void CountingPump::waitUntil(const std::function<bool()>& done, int)
{
    // The condition is tested before each round, so a wait already met counts none. There is no
    // time limit: events or onPump must make it true.
    while (!done()) {
        ++calls;
        QCoreApplication::processEvents();
        if (onPump) onPump();
    }
}

} // namespace qv::test
