#pragma once
// Every inventory test starts with empty lists, the tables filled and the
// built-in preferences loaded from an empty store.
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "preferences/Preferences.h"
#include "support/HexGolden.h"
#include "support/QvTest.h"

namespace qv::test {

class InventoryTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        resetInventoryForTests();
        loadSettings();
    }
    void TearDown() override
    {
        QvTest::TearDown();
        resetInventoryForTests();
    }
    // Fills the tables and loads the lists from the files now in Data.
    void startUp()
    {
        initInventoryTables();
        loadSettings();
    }
    static QString field(int cat, int row, const char* key)
    {
        return inventory().text(cat, row, QLatin1String(key));
    }
};

} // namespace qv::test
