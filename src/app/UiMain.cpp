#include "app/Main.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QLabel>

namespace qv {

int runProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Quintavelo 2"));
    installQtPlatform();
    setRegional(Regional::fromSystem());
    paths::initFromExecutable(QCoreApplication::applicationDirPath());
    paths::ensureDataFolders();
    const QStringList args = app.arguments();
    commandLineText = args.mid(1).join(QLatin1Char(' '));

    QLabel placeholder(QStringLiteral("Quintavelo 2"));
    placeholder.setWindowTitle(QStringLiteral("Quintavelo 2"));
    placeholder.resize(400, 200);
    placeholder.show();
    return app.exec();
}

} // namespace qv
