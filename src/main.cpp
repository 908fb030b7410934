/*
 * Builds the Qt application object first, then hands control to runProgram.
 */
#include "shell/Main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return qv::runProgram(app);
}
