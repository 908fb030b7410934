/*
 * Sets up the application and its services, then loads the main window behind a splash and enters
 * the event loop. runProgram fixes the platform, regional settings and data paths before Main,
 * which relies on them. Without a command line the splash stays for its minimum time; with one it
 * goes as soon as loading ends.
 */
#include "app/Main.h"
#include "app/Global.h"
#include "app/StartUp.h"
#include "app/UiArtwork.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <memory>

namespace qv {

void Main(const QString& commandLine)
{
    commandLineText = commandLine;

    // The splash is on screen while everything loads.
    std::unique_ptr<frmSplash> splash(new frmSplash);
    splash->show();
    splash->repaint();
    // Lets the splash paint while clicks and keys stay queued for a later event pass.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The wait counts from before the main window is made, so a long load adds none.
    const double startTime = platform::clock().timer();
    mainForm = new frmMain;
    mainForm->Form_Load();

    const bool withFile = !trimBlanks(commandLineText).isEmpty();
    if (!withFile) waitOutSplash(startTime);

    // Removed before the help file warning, so the message does not share the screen with it.
    splash.reset();
    appClosing = false;

    if (!fileExists(paths::helpFilePath()))
        platform::prompt().message(QStringLiteral("WARNING: Missing Help File"), MsgButtons::OK, MsgIcon::None, QString());

    mainForm->show();
    if (withFile) {
        // Comes after the main window is shown, so a list opened during loading ends up in front.
        if (frmRecipeList* list = FormInstance<frmRecipeList>::loaded()) {
            list->raise();
            list->activateWindow();
            list->setFocus();
        }
    }
}

int runProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Quintavelo 2"));
    QApplication::setWindowIcon(art::programIcon());
    installQtPlatform();
    setRegional(Regional::fromSystem());
    QStringList args = app.arguments().mid(1);
    // The data root must be known before the folders under it are made.
    paths::initFromExecutable(QCoreApplication::applicationDirPath(), paths::takeDataRootOption(args));
    paths::ensureDataFolders();
    // The whole text after the program name.
    Main(args.join(QLatin1Char(' ')));
    return app.exec();
}

} // namespace qv
