#include "styles/BeerStyles.h"
#include "app/StubTrace.h"

namespace qv::BeerStyles {

// Stand-in until the style database is built.
void LoadBeerStyles() { noteStubCall(QStringLiteral("LoadBeerStyles")); }

} // namespace qv::BeerStyles
