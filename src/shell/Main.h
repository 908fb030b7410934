#pragma once
#include <QStringList>

class QApplication;

namespace qv {

// The start procedure: shows the splash, creates and loads the main window,
// waits out the splash time (not when a recipe file is named on the command
// line), warns about a missing help file and shows the main window. Uses the
// installed platform seams, so it runs offscreen with scripted ones too.
// args are the arguments after the program name. Before anything else it
// finishes the saves the last run left; when one cannot be finished and the
// brewer gives up (Cancel), nothing is opened and it returns false.
bool Main(const QStringList& args);

// Sets up the real program (seams, regional settings, program folder), runs
// Main with the command line and then the event loop.
int runProgram(QApplication& app);

} // namespace qv
