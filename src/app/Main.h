#pragma once
class QApplication;

namespace qv {

// Sets up the program (seams, regional settings, program folder) and runs it.
int runProgram(QApplication& app);

} // namespace qv
