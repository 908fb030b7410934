#pragma once
// The style windows' save of a change to the style database: each failure
// told naming its file, with Retry or Cancel.
#include "styles/BeerStyles.h"

#include <QString>

namespace qv::BeerStyles {

// A change made on a copy of db becomes db only once both files are written
// from it: after a refused save db is as it was, the database the files hold.
// A change whose journal stood in any try counts, though a later step or try
// failed and was given up: db holds it and 0 is returned. Otherwise the
// error number of the last try.
int commitStyleDatabase(const StyleDatabase& changed, const QString& procName);

} // namespace qv::BeerStyles
