#include "platform/QtPlatform.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <memory>

namespace qv {
namespace {

const char* kProgramTitle = "Quintavelo 2";

class QtPrompt : public Prompt {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      MsgDefault defaultButton, const MsgHelp& help) override
    {
        QMessageBox box(QApplication::activeWindow());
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
        // The help opens beside the box and can be read while the box waits:
        // the box holds only its own window.
        if (withHelp && box.parentWidget()) box.setWindowModality(Qt::WindowModal);
        const SplashYield splashAside;
        if (splashAside.yielded()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The buttons in the order the box names them; Enter presses the chosen one.
        QList<QMessageBox::StandardButton> order;
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Retry,
                                              QMessageBox::Ignore, QMessageBox::Yes, QMessageBox::No,
                                              QMessageBox::Cancel}) {
            if (set.testFlag(b)) order.append(b);
        }
        const int want = defaultButton == MsgDefault::Second ? 1 : defaultButton == MsgDefault::Third ? 2 : 0;
        if (want < order.size()) box.setDefaultButton(order.at(want));
        int pressed = box.exec();
        while (withHelp && pressed == QMessageBox::Help) {
            if (QFileInfo::exists(help.helpFile)) platform::helpViewer().showPage(help.helpFile, help.page);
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
    {
        const QByteArray file = qgetenv("QV_SETTINGS_FILE");
        if (!file.isEmpty())
            settings_ = std::make_unique<QSettings>(QString::fromLocal8Bit(file), QSettings::IniFormat);
        else
            settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                    QString::fromLatin1(kProgramTitle),
                                                    QString::fromLatin1(kProgramTitle));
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

class QtHttp : public Http {
public:
    void get(const QString& url, int timeoutMs, QObject* context,
             const std::function<void(const HttpReply&)>& done) override
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = manager()->get(request);
        // A site that trickles bytes is cut off too: the whole request has its time.
        QTimer::singleShot(timeoutMs + 1000, reply, [reply] {
            if (!reply->isFinished()) reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, context ? context : reply, [reply, done] {
            reply->deleteLater();
            HttpReply result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
            result.ok = reply->error() == QNetworkReply::NoError && result.status >= 200 && result.status < 300;
            if (!result.ok) result.error = reply->errorString();
            done(result);
        });
    }

private:
    // Lives and dies with the application, so nothing is left to tear down after it.
    QNetworkAccessManager* manager()
    {
        if (!manager_) manager_ = new QNetworkAccessManager(QCoreApplication::instance());
        return manager_;
    }
    QPointer<QNetworkAccessManager> manager_;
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
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        check.start();
        loop.exec();
    }
};

} // namespace

std::unique_ptr<Http> makeQtHttp() { return std::make_unique<QtHttp>(); }
std::unique_ptr<EventPump> makeQtEventPump() { return std::make_unique<QtEventPump>(); }

void installQtPlatform()
{
    static QtPrompt prompt;
    static QtFileDialogs dialogs;
    static QtSettingsStore settings;
    static QtLauncher launcher;
    static QtHttp http;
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
