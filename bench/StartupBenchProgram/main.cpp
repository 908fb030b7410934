// The program as it ships, with the start-up watch of StartTiming installed:
// the start-up benchmark runs this one. Its splash is clicked as soon as it
// shows, by a click the splash receives as a user's, so the wait it ends is
// not counted.
#include "StartTiming.h"
#include "shell/Main.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qv::startTiming::installFromEnvironment([](QWidget* w) {
        if (w->objectName() != QLatin1String("frmSplash")) return;
        QWidget* frame = w->findChild<QWidget*>(QStringLiteral("fraMainFrame"));
        if (!frame) return;
        const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
        QCoreApplication::postEvent(frame, new QMouseEvent(QEvent::MouseButtonRelease, at, frame->mapToGlobal(at),
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    return qv::runProgram(app);
}
