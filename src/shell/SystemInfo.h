#pragma once
// What About > System Info shows: the program's version, the Qt library it
// runs on, the operating system, and the folders it reads and writes.
#include <QString>

namespace qv {

// One line each: "Quintavelo 2 Version 2.10.44", "Qt 6.4.2", "Operating System: ...",
// "Data Folder: ..." (the data root) and "Program Folder: ...".
QString systemInformation();

} // namespace qv
