#include "inventory/Inventory.h"
#include "app/StubTrace.h"

namespace qv {

// Stand-in until the inventory is built.
int initInventoryTables()
{
    noteStubCall(QStringLiteral("initInventoryTables"));
    return 0;
}

} // namespace qv
