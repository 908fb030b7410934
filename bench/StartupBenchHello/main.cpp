// The start-up benchmark's yardstick: a bare widgets program, a main window
// with a menu bar and a label, shown at the place and size the program's main
// window takes on a first start (500 twips in, 1000 twips smaller than the
// screen) so both paint the same area. QV_START_TIMING works as in the program.
#include "StartTiming.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qv::startTiming::installFromEnvironment();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QObject::connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &window, &QWidget::close);
    window.setCentralWidget(new QLabel(QStringLiteral("Hello, world"), &window));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int inset = window.logicalDpiX() * 500 / 1440;
    window.setGeometry(inset, inset, screen.width() - 2 * inset, screen.height() - 2 * inset);
    window.show();
    return app.exec();
}
