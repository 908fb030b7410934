#include "common/AppState.h"
#include "kit/UiStartTiming.h"
#include "platform/HeapPages.h"
#include "shell/Main.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    qv::platform::useLargePagesForHeap();
    QApplication app(argc, argv);
    // Only when start-up is measured: the splash is clicked away as soon as it shows.
    qv::startTiming::installFromEnvironment([](QWidget* w) {
        if (w->objectName() == QLatin1String("frmSplash")) qv::splashDismissed = true;
    });
    return qv::runProgram(app);
}
