#include "inventory/InventoryBackup.h"

namespace qv {

const QStringList& inventoryFileNames()
{
    static const QStringList names = {QStringLiteral("QVInvHops.dat"), QStringLiteral("QVInvMalt.dat"),
                                      QStringLiteral("QVInvOther.dat"), QStringLiteral("QVInvYeast.dat"),
                                      QStringLiteral("QVInvSupplies.dat")};
    return names;
}

} // namespace qv
