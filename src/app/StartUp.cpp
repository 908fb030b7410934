#include "app/StartUp.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QThread>

namespace qv {

QString commandLinePath(const QString& commandLineText)
{
    QString path = trimBlanks(commandLineText);
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = trimBlanks(QStringView(path).mid(1, path.size() - 2));
    return path;
}

void waitOutSplash(double startTime, double seconds)
{
    // A click that came while the program was loading counts too.
    for (;;) {
        if (platform::clock().timer() - startTime >= seconds) break;
        platform::eventPump().processEvents();
        if (splashDismissed) break;
        // Waiting, not spinning: the splash needs no more than a few repaints a second.
        QThread::msleep(10);
    }
}

} // namespace qv
