#include "platform/QtPlatform.h"
#include "platform/ButtonNames.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibrary>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace qv {
namespace {

const char* kProgramTitle = "Quintavelo 2";

// Runs what F1 does in `window`: its own command or shortcut bound to the help
// key. Commands of a dialog it owns are that dialog's, not its own. Returns
// false when the window has no help key.
bool runHelpKeyOf(QWidget* window)
{
    if (!window) return false;
    const QList<QKeySequence> helpKeys = QKeySequence::keyBindings(QKeySequence::HelpContents);
    const auto isHelpKey = [&helpKeys](const QList<QKeySequence>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&helpKeys](const QKeySequence& k) { return helpKeys.contains(k); });
    };
    // A menu belongs to the window whose menu bar (or menu) it opens from.
    const auto ownedBy = [window](QObject* o) {
        for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
            if (w == window) return true;
            if (w->isWindow() && !qobject_cast<QMenu*>(w)) return false;
        }
        return false;
    };
    for (QShortcut* s : window->findChildren<QShortcut*>()) {
        if (s->isEnabled() && isHelpKey(s->keys()) && ownedBy(s->parent())) {
            Q_EMIT s->activated();
            return true;
        }
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        if (!a->isEnabled() || !isHelpKey(a->shortcuts())) continue;
        const QList<QObject*> where = a->associatedObjects();
        if (std::any_of(where.begin(), where.end(), ownedBy)) {
            a->trigger();
            return true;
        }
    }
    return false;
}

class QtPrompt : public Prompt {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      MsgDefault defaultButton, const MsgHelp& help) override
    {
        QWidget* asker = QApplication::activeWindow();
        QMessageBox box(asker);
        box.setWindowTitle(title.isEmpty() ? QString::fromLatin1(kProgramTitle) : title);
        // Texts quote recipe titles and file names: never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case MsgButtons::OK: set = QMessageBox::Ok; break;
        case MsgButtons::OKCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
        case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        const bool withHelp = !help.helpFile.isEmpty();
        box.setStandardButtons(withHelp ? set | QMessageBox::Help : set);
        // A question is answered, not minimised or maximised: a title and a close button only.
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // The help opens in front of the box while the box waits, and can be
        // read and used beside it: the box's own page when it has one (its
        // Help button), else the page of the window that asked, as F1 there.
        const auto showOwnPage = [help] {
            if (QFileInfo::exists(help.helpFile)) platform::helpViewer().showPage(help.helpFile, help.page);
        };
        if (withHelp) {
            // The Help button is no answer: it opens the page and the question
            // stays up, so it is taken out of the box's answers.
            QAbstractButton* helpButton = box.button(QMessageBox::Help);
            if (auto* answers = box.findChild<QDialogButtonBox*>())
                QObject::disconnect(helpButton, &QAbstractButton::clicked, answers, nullptr);
            QObject::connect(helpButton, &QAbstractButton::clicked, &box, showOwnPage);
        }
        auto* f1 = new QShortcut(QKeySequence::HelpContents, &box);
        QObject::connect(f1, &QShortcut::activated, &box, [withHelp, showOwnPage, asker = QPointer<QWidget>(asker)] {
            if (withHelp)
                showOwnPage();
            else
                runHelpKeyOf(asker);
        });
        const SplashYield splashAside;
        if (splashAside.yielded()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The buttons in the order the box names them; Enter presses the chosen one.
        QList<QMessageBox::StandardButton> order;
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Retry,
                                              QMessageBox::Ignore, QMessageBox::Yes, QMessageBox::No,
                                              QMessageBox::Cancel}) {
            if (set.testFlag(b)) order.append(b);
        }
        const QStringList& names = ButtonNames::current();
        for (qsizetype i = 0; i < names.size() && i < order.size(); ++i) box.button(order.at(i))->setText(names.at(i));
        const int want = defaultButton == MsgDefault::Second ? 1 : defaultButton == MsgDefault::Third ? 2 : 0;
        if (want < order.size()) box.setDefaultButton(order.at(want));
        int pressed = box.exec();
        // Where the box's button row was not found above, Help still closes
        // the box: the page is shown and the question asked again.
        while (withHelp && pressed == QMessageBox::Help) {
            showOwnPage();
            pressed = box.exec();
        }
        switch (pressed) {
        case QMessageBox::Ok: return MsgAnswer::OK;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Abort: return MsgAnswer::Abort;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        case QMessageBox::Ignore: return MsgAnswer::Ignore;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        default: break;
        }
        // Closed with the window's close button: the same as its escape button.
        if (buttons == MsgButtons::OK) return MsgAnswer::OK;
        if (buttons == MsgButtons::YesNo) return MsgAnswer::No;
        if (buttons == MsgButtons::AbortRetryIgnore) return MsgAnswer::Abort;
        return MsgAnswer::Cancel;
    }

    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        const SplashYield splashAside;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? QString::fromLatin1(kProgramTitle) : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // The question may quote a name the user typed: never read as markup.
        for (QLabel* l : dialog.findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    void beep() override { QApplication::beep(); }
};

class QtFileDialogs : public FileDialogs {
public:
    QString openFile(const FileDialogRequest& r) override { return run(r, QFileDialog::AcceptOpen); }
    QString saveFile(const FileDialogRequest& r) override { return run(r, QFileDialog::AcceptSave); }
    QString folder(const QString& title, const QString& startFolder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
    }

private:
    QString run(const FileDialogRequest& r, QFileDialog::AcceptMode mode)
    {
        QFileDialog dlg(QApplication::activeWindow(), r.title);
        dlg.setAcceptMode(mode);
        dlg.setFileMode(mode == QFileDialog::AcceptOpen && r.fileMustExist ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
        if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        const QString filter = qtFilterFromPipes(r.filter);
        if (!filter.isEmpty()) {
            const QStringList filters = filter.split(QStringLiteral(";;"));
            dlg.setNameFilters(filters);
            const int idx = r.filterIndex - 1;
            if (idx >= 0 && idx < filters.size()) dlg.selectNameFilter(filters[idx]);
        }
        if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt);
        if (!r.startFolder.isEmpty()) dlg.setDirectory(r.startFolder);
        if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
        if (dlg.exec() != QDialog::Accepted) return {};
        const QStringList files = dlg.selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    }
};

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore()
        : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromLatin1(kProgramTitle), QString::fromLatin1(kProgramTitle)))
    {
    }
    QString get(const QString& section, const QString& key, const QString& defaultValue) override
    {
        const QVariant v = settings_->value(path(section, key));
        return v.isValid() ? v.toString() : defaultValue;
    }
    void save(const QString& section, const QString& key, const QString& value) override
    {
        settings_->setValue(path(section, key), value);
    }
    bool contains(const QString& section, const QString& key) override { return settings_->contains(path(section, key)); }

private:
    static QString path(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
    std::unique_ptr<QSettings> settings_;
};

class QtLauncher : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool openDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

// The HTTP client lives in a module beside the program, loaded on the first
// request: the network library it needs then costs nothing at start. Without
// the module every request fails as one to an unreachable site does.
class ModuleHttp : public Http {
public:
    explicit ModuleHttp(QString folder) : folder_(std::move(folder)) {}

    void get(const QString& url, int timeoutMs, QObject* context,
             const std::function<void(const HttpReply&)>& done) override
    {
        if (!tried_) load();
        if (client_) {
            client_->get(url, timeoutMs, context, done);
            return;
        }
        // Answered from the event loop, as a real request is.
        HttpReply failed;
        failed.error = error_;
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [done, failed] { done(failed); });
    }

private:
    void load()
    {
        tried_ = true;
        const QString folder = folder_.isEmpty() ? QCoreApplication::applicationDirPath() : folder_;
        // Stays loaded to the end: the client's objects live as long as the program.
        QLibrary module(QDir(folder).filePath(QStringLiteral(QV_NET_MODULE_FILE)));
        using Factory = Http* (*)();
        if (const auto make = reinterpret_cast<Factory>(module.resolve("qvMakeHttp")))
            client_.reset(make());
        else
            error_ = module.errorString();
    }

    QString folder_;
    bool tried_ = false;
    std::unique_ptr<Http> client_;
    QString error_;
};

class QtTerminator : public Terminator {
public:
    [[noreturn]] void terminate(int code) override { std::_Exit(code); }
};

class QtEventPump : public EventPump {
public:
    void waitUntil(const std::function<bool()>& done, int intervalMs) override
    {
        if (done()) return;
        QEventLoop loop;
        QTimer check;
        check.setInterval(intervalMs);
        const std::function<void()> look = [&] {
            if (done()) loop.quit();
        };
        QObject::connect(&check, &QTimer::timeout, &loop, look);
        const std::function<void()>* outer = look_;
        look_ = &look;
        check.start();
        loop.exec();
        look_ = outer;
    }
    void wake() override
    {
        if (look_) (*look_)();
    }

private:
    const std::function<void()>* look_ = nullptr; // the wait under way
};

} // namespace

std::unique_ptr<Http> makeQtHttp(const QString& moduleFolder) { return std::make_unique<ModuleHttp>(moduleFolder); }
std::unique_ptr<EventPump> makeQtEventPump() { return std::make_unique<QtEventPump>(); }

void installQtPlatform()
{
    static QtPrompt prompt;
    static QtFileDialogs dialogs;
    static QtSettingsStore settings;
    static QtLauncher launcher;
    static ModuleHttp http{QString()};
    static QtTerminator terminator;
    static QtEventPump pump;
    platform::setPrompt(&prompt);
    platform::setFileDialogs(&dialogs);
    platform::setSettings(&settings);
    platform::setLauncher(&launcher);
    platform::setHttp(&http);
    platform::setTerminator(&terminator);
    platform::setEventPump(&pump);
    platform::setClock(nullptr); // the system clock
}

SplashYield::SplashYield()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::SplashScreen) {
            hidden_.emplace_back(w);
            w->hide();
        }
    }
}

SplashYield::~SplashYield()
{
    for (const QPointer<QWidget>& w : hidden_) {
        if (w) w->show();
    }
}

std::unique_ptr<Prompt> makeQtPrompt() { return std::make_unique<QtPrompt>(); }

} // namespace qv
