#include "shell/StartUp.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "services/DatabaseBackup.h"
#include "styles/BeerStyles.h"

#include <QDir>


namespace qv {

QString commandLinePath(const QStringList& args)
{
    QString path = args.size() == 1 ? args.first() : args.join(QLatin1Char(' '));
    if (trimBlanks(path).isEmpty()) return QString();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

void waitOutSplash(double startTime, double seconds)
{
    // A click that came while the program was loading counts too. A click
    // during the wait wakes it at once; the end of the time is looked at
    // every fifth of a second.
    platform::eventPump().waitUntil(
        [&] { return splashDismissed || platform::clock().timer() - startTime >= seconds; }, 200);
}

QStringList ownDataFileNames()
{
    return {QStringLiteral("QVBatchLog.dat"),  QStringLiteral("QVCategory.dat"),  QStringLiteral("QVComment.dat"),
            QStringLiteral("QVInvHops.dat"),   QStringLiteral("QVInvMalt.dat"),   QStringLiteral("QVInvOther.dat"),
            QStringLiteral("QVInvSupplies.dat"), QStringLiteral("QVInvYeast.dat"), QStringLiteral("QVRItems.dat"),
            QStringLiteral("QVRecipe.dat"),    QStringLiteral("QVRecipe.jnl"),    QStringLiteral("QVStyle.dat"),
            QStringLiteral("QVStyle.jnl"),     QStringLiteral("QVRestore.jnl"),   QStringLiteral("QVError.log"),     QStringLiteral("QVStatus.log")};
}

int removeLeftoverSaveFiles()
{
    // A restore that its journal committed is put in place first (it set the
    // style pair's journal aside); the style pair's new files belong to its
    // journal, not to the leftovers.
    recoverRestoredDataSet(paths::dataFolder());
    BeerStyles::recoverStyleFiles(paths::dataFolder());
    const QStringList own = ownDataFileNames();
    // A data file kept as a link was saved beside the file it names.
    QStringList linked;
    for (const QString& name : own) linked << paths::dataFile(name) << QDir(paths::dataRoot()).filePath(name);
    return removeLeftoverTemporaries(paths::dataRoot(), own) + removeLeftoverTemporaries(paths::dataFolder(), own) +
           removeLeftoverTemporariesBeside(linked);
}

} // namespace qv
