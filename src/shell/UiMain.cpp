#include "shell/Main.h"
#include "services/Global.h"
#include "shell/UiInstanceLock.h"
#include "shell/QtErrorReporter.h"
#include "shell/QtInstanceServer.h"
#include "shell/StartUp.h"
#include "shell/UiWindowLinks.h"
#include "shell/UiProgramEnd.h"
#include "shell/UiWindowSystemCloses.h"
#include "kit/UiArtwork.h"
#include "kit/UiFileText.h"
#include "kit/UiForm.h"
#include "shell/frmHelp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QSessionManager>
#include <memory>

namespace qv {

bool Main(const QStringList& args)
{
    commandLineArgs = args;
    // What saves cut short by the end of the last run left behind goes first.
    // A save that cannot be finished is told, and no data is opened over it:
    // the brewer mends the cause and tries again, or the program ends.
    for (;;) {
        const StartRecovery recovery = removeLeftoverSaveFiles();
        for (const QString& notice : recovery.notices)
            platform::prompt().message(notice, MsgButtons::OK, MsgIcon::Exclamation, programTitle());
        forgetToldChanges(recovery);
        if (recovery.error == 0) break;
        if (platform::prompt().message(unfinishedSaveText(recovery), MsgButtons::RetryCancel, MsgIcon::Critical,
                                       programTitle()) != MsgAnswer::Retry)
            return false;
    }

    // A click on the splash at any moment from here on ends the wait.
    splashDismissed = false;
    // The splash is on screen while everything loads.
    std::unique_ptr<frmSplash> splash(new frmSplash);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The wait counts from before the main window is made, so a long load adds none.
    const double startTime = platform::clock().timer();
    mainForm = new frmMain;
    mainForm->Form_Load();

    const bool withFile = !commandLinePath(commandLineArgs).isEmpty();
    if (!withFile) waitOutSplash(startTime);

    splash.reset();
    appClosing = false;

    if (!fileExists(paths::helpFilePath()))
        platform::prompt().message(QStringLiteral("WARNING: Missing Help File"), MsgButtons::OK, MsgIcon::None, QString());

    mainForm->show();
    // Only once the program is on screen is the site asked for a newer version.
    mainForm->afterFirstPaint([] {
        if (mainForm) mainForm->runUpdateCheck();
    });
    if (withFile) {
        if (frmRecipeList* list = findForm<frmRecipeList>()) {
            list->raise();
            list->activateWindow();
            list->setFocus();
        }
    }
    return true;
}

int runProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Quintavelo 2"));
    QApplication::setWindowIcon(art::programIcon());
    installQtPlatform();
    static QtErrorReporter reporter;
    setErrorSink(&reporter);
    installHelpWindow();
    installFileTextGuard();
    connectWindowLinks();
    registerReports();
    setRegional(Regional::fromSystem());
    // The arguments stay a list, each as the system passed it: a path holds
    // blanks and quotes of its own.
    QStringList args = app.arguments().mid(1);
    paths::initFromExecutable(QCoreApplication::applicationDirPath(), paths::takeDataRootOption(args));

    // One program per data folder: a second start hands its command line to
    // the running one and ends, writing nothing.
    InstanceLock lock(paths::dataRoot());
    if (!takeDataRoot(lock, args)) return 0;
    InstanceServer server;
    server.listen(InstanceLock::serverName(paths::dataRoot()));

    paths::ensureDataFolders();
    if (!Main(args)) return 1;
    server.setHandler([](const QStringList& handed) {
        if (mainForm) mainForm->acceptHandOver(handed);
    });
    watchWindowSystemCloses(mainForm, programEnd::mainWindowLost);
    // At the desktop's log-out the session manager asks the program to save
    // its data: the program's end, whose Cancel cancels the log-out.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager& manager) {
        class Session : public SessionEnd {
        public:
            explicit Session(QSessionManager& m) : m_(m) {}
            bool allowsInteraction() override { return m_.allowsInteraction(); }
            void cancel() override { m_.cancel(); }

        private:
            QSessionManager& m_;
        } session(manager);
        programEnd::logOut(session);
    });
    // From here on the program's events are handled inside app.exec(): a
    // dialog's exec() runs a loop deeper.
    setMainEventLoopLevel(1);
    return app.exec();
}

} // namespace qv
