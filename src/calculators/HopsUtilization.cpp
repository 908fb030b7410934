#include "calculators/HopsUtilization.h"
#include "app/StubTrace.h"

namespace qv {

// Stand-in until the hop-utilization table is built.
int LoadHopsUtilization()
{
    noteStubCall(QStringLiteral("LoadHopsUtilization"));
    return 0;
}

} // namespace qv
