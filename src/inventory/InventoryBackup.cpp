/*
 * Gives the inventory's backup and restore their fixed list of files and the restore set built
 * from it; both are made on the first call and shared by every later one.
 */
#include "inventory/InventoryBackup.h"

namespace qv {

const QStringList& inventoryFileNames()
{
    static const QStringList names = {QStringLiteral("QVInvHops.dat"), QStringLiteral("QVInvMalt.dat"),
                                      QStringLiteral("QVInvOther.dat"), QStringLiteral("QVInvYeast.dat"),
                                      QStringLiteral("QVInvSupplies.dat")};
    return names;
}

const RestoreSet& inventoryRestoreSet()
{
    static const RestoreSet set{inventoryFileNames(), QString::fromLatin1(kInventoryRestoreJournalFileName),
                                /*setAsideMissing=*/false, {}, {}};
    return set;
}

} // namespace qv
