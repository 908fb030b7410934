#pragma once
// Starting the label program Tessarolind from its path in the preferences,
// telling the user why when it cannot start.
#include "preferences/LabelProgram.h"

#include <QStringList>

namespace qv {

// Starts the label program at the preferences' path (blanks at both ends
// removed) with the given arguments, without waiting for it. An empty path
// asks the user to set one; a program that does not start is reported. True
// when it started.
bool startLabelProgram(const QStringList& arguments = {});

// Starts the label program with the fields, or says why not (no path, a
// command too long). True when it started.
bool startLabelProgramWithFields(const QList<LabelField>& fields);

} // namespace qv
