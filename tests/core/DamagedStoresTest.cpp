// Every store meets a damaged or cut file at its load. The user is told, in a
// report naming the file; a copy of the file as it was found is in Backups
// before the next save, which writes only what was read; later starts that
// meet the same bytes name that copy and make none; and the save leaves the
// copy alone.
#include "CoreFixture.h"
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogRecord.h"
#include "common/RecipeRecords.h"
#include "common/RecordCodec.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "styles/BeerStyles.h"
#include "support/ScriptedPlatform.h"

#include <functional>

using namespace qv;

namespace {

// Goes through RecordWriter, so the counts in the good files and the codes planted by withI16 have
// the same two-byte layout the stores' codec writes.
QByteArray i16(int16_t v)
{
    RecordWriter w(2);
    w.i16(v);
    return w.data();
}

// ---- the stores, each with a good file set, its load and its next save ----

struct Store {
    // One store as the test drives it: the files are written to Data, load runs on them and save
    // follows. A case damages one file of the list and writes the others good, so a store of two
    // files gets a run for each.
    const char* name;
    QList<std::pair<QString, QByteArray>> files; // Data file name, good bytes
    std::function<void()> load;
    // Gives 0 on success, which the test demands even after a damaged load.
    std::function<int()> save;
};

// An item is its fixed-length record, then a two-byte length, then that many bytes of comment. An
// empty comment still has its length, a zero, so "Munich" ends in two bytes after the record.
// Cutting 20 bytes off the file therefore takes those two and the last 18 of the record itself.
QByteArray maltEntry(const QString& name, const QByteArray& comment)
{
    MaltInvRecord r;
    r.itemName = fixedField(name, 50);
    r.qty = 5;
    r.extract = 1.036;
    return encodeMaltInvRecord(r) + i16(int16_t(comment.size())) + comment;
}

Store maltInventory()
{
    return {"malt inventory",
            {{inventoryFileName(invMalt),
              encodeInvFileHeader() + maltEntry(QStringLiteral("Pale"), "Base") + maltEntry(QStringLiteral("Munich"), "")}},
            [] {
                // The test loads the same store four times in each case; without the reset, items
                // of one load would still be there at the next.
                resetInventoryForTests();
                loadInventoryCategory(invMalt);
            },
            [] {
                // The extra item makes the save write something other than what was loaded.
                inventory().append(invMalt, QStringLiteral("Crystal"));
                return saveInventory(invMalt);
            }};
}

QByteArray category(const QString& name)
{
    BeerCategoryRec c;
    c.category = fixedField(name, 50);
    return BeerStyles::encodeCategory(c);
}

QByteArray styleEntry(const QString& name, int16_t categoryIndex, const QByteArray& comment)
{
    BeerStyleRec s;
    s.styleName = fixedField(name, 60);
    s.categoryIndex = categoryIndex;
    return BeerStyles::encodeStyle(s) + i16(int16_t(comment.size())) + comment;
}

// Both files belong to one load and one save. The styles point at the categories by index: 0 for
// "Stout" and 1 for "Pils", with two categories in the file.
Store stylePair()
{
    return {"style pair",
            {{QString::fromLatin1(kCategoryFileName), category(QStringLiteral("Ale")) + category(QStringLiteral("Lager"))},
             {QString::fromLatin1(kStyleFileName), styleEntry(QStringLiteral("Stout"), 0, "Dark") +
                                                       styleEntry(QStringLiteral("Pils"), 1, "Crisp")}},
            [] { BeerStyles::LoadBeerStyles(); },
            [] { return BeerStyles::saveStyleDatabase(); }};
}

QByteArray batchLog(int16_t recipeId, int16_t batchNumber)
{
    BatchLogRec r;
    r.recipeId = recipeId;
    r.batchNumber = batchNumber;
    r.dateBrewed = QStringLiteral("May-03-2008");
    return encodeBatchLog(r);
}

constexpr int16_t kRecipeId = 4;

// The middle record has recipe id 0 and so is a free one between two logs of recipe 4. The list
// filled by the load is local and dropped at once: only the reports and the Backups folder matter
// here, and the save finds its record without that list.
Store batchLogs()
{
    return {"batch log",
            {{QString::fromLatin1(kBatchLogFileName), batchLog(kRecipeId, 1) + batchLog(0, 2) + batchLog(kRecipeId, 3)}},
            [] {
                BatchListModel list;
                LoadLogList(kRecipeId, list);
            },
            // A new log of the recipe takes the first free record.
            [] {
                return writeBatchLogRecord(findFreeBatchLogRecord(),
                                           newBatchLogRecord(kRecipeId, 4, QStringLiteral("Jun-01-2008"), 0));
            }};
}

// ---- the damage ----

QByteArray flipBit(QByteArray b, qsizetype at, int bit)
{
    // The exclusive or turns over one bit and leaves the rest: bit 3 is the mask 8. The array came
    // by value, so the caller's good bytes stay as they were.
    b[at] = char(b[at] ^ (1 << bit));
    return b;
}
QByteArray withI16(QByteArray b, qsizetype at, int16_t v)
{
    // Two bytes replace two, so the length stays the same and only the code is wrong; the offset
    // must leave two bytes before the end.
    b.replace(at, 2, i16(v));
    return b;
}

class DamagedStoresTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        // The base class must go first: it sets the program folder and the error sink and resets
        // all state, which would undo tables and settings loaded earlier.
        coretest::CoreTest::SetUp();
        platform::setClock(&clock);
        initMeasureTables();
        loadSettings();
    }
    void TearDown() override
    {
        // Reset while the sink and this fixture's clock are still in place; the base class takes
        // the sink away and resets the platform next.
        resetAllState();
        coretest::CoreTest::TearDown();
    }
    // The folders a load put copies in.
    static QStringList copyFolders()
    {
        // Gives bare names, not paths, and an empty list when there is no Backups folder.
        return QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // A start of its own, a minute after the last: fresh state.
    void start()
    {
        // The time moves before the reset, so everything done in the new start sees the later
        // minute.
        clock.current = clock.current.addSecs(60);
        resetAllState();
        initMeasureTables();
        loadSettings();
    }

    test::FixedClock clock;
};

TEST_F(DamagedStoresTest, ADamagedFileIsToldAndKeptInBackupsOnceBeforeTheNextSave)
{
    const qsizetype malt = kInvHeaderLength;           // the first item of the malt file
    // Counted from the start of the item, not of the file, so a case adds both offsets: malt +
    // maltEnd.
    const qsizetype maltEnd = kMaltInvRecordLength - 2; // its end code
    // Record lengths serve as offsets: cat is where the second category begins, while sty - 2 and
    // log - 2 are the last two bytes of the first record.
    const int cat = kCategoryRecordSize, sty = kStyleRecordSize, log = kBatchLogRecordLength;
    struct Case {
        const char* what;
        Store store;
        QString file; // the damaged one
        // Takes the good bytes and returns the damaged ones; it is only called for the file named
        // above, which must be one of the store's.
        std::function<QByteArray(const QByteArray&)> damage;
    };
    const QString maltFile = inventoryFileName(invMalt);
    const QString catFile = QString::fromLatin1(kCategoryFileName);
    const QString styFile = QString::fromLatin1(kStyleFileName);
    const QString logFile = QString::fromLatin1(kBatchLogFileName);
    // Some sizes worked out: the good category file has two records, so repeating it
    // kMaxCategories times gives twice what the table holds. The first style is followed by a
    // two-byte length and "Dark", six bytes, so sty + 30 leaves 24 bytes of the second style. The
    // batch log cut at 2 * log + 100 keeps two whole records and 100 bytes of the third.
    const Case cases[] = {
        {"inventory: a bit of the header's first byte", maltInventory(), maltFile,
         [](const QByteArray& b) { return flipBit(b, 0, 3); }},
        {"inventory: another format version", maltInventory(), maltFile,
         [](const QByteArray& b) { return withI16(b, 0, 100); }},
        {"inventory: cut inside the header", maltInventory(), maltFile,
         [](const QByteArray& b) { return b.left(40); }},
        {"inventory: cut inside an item", maltInventory(), maltFile,
         [](const QByteArray& b) { return b.left(b.size() - 20); }},
        {"inventory: a bad start code", maltInventory(), maltFile,
         [=](const QByteArray& b) { return withI16(b, malt, 201); }},
        {"inventory: a bad end code", maltInventory(), maltFile,
         [=](const QByteArray& b) { return withI16(b, malt + maltEnd, 0); }},
        {"inventory: emptied", maltInventory(), maltFile, [](const QByteArray&) { return QByteArray(); }},

        {"categories: cut inside a record", stylePair(), catFile,
         [](const QByteArray& b) { return b.left(b.size() - 10); }},
        {"categories: a bad control code", stylePair(), catFile,
         [=](const QByteArray& b) { return withI16(b, cat, 7); }},
        {"categories: emptied", stylePair(), catFile, [](const QByteArray&) { return QByteArray(); }},
        {"categories: more than the table holds", stylePair(), catFile,
         [=](const QByteArray& b) { return b.repeated(kMaxCategories); }},
        {"styles: cut inside a record", stylePair(), styFile, [=](const QByteArray& b) { return b.left(sty + 30); }},
        {"styles: a bad control code", stylePair(), styFile,
         [=](const QByteArray& b) { return withI16(b, sty - 2, 0); }},
        {"styles: emptied", stylePair(), styFile, [](const QByteArray&) { return QByteArray(); }},

        {"batch log: cut inside a record", batchLogs(), logFile,
         [=](const QByteArray& b) { return b.left(2 * log + 100); }},
        {"batch log: a bad control code", batchLogs(), logFile,
         [=](const QByteArray& b) { return withI16(b, log - 2, 298); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A start of its own: fresh state and an empty Backups.
        start();
        // The folder of the case before would otherwise be counted with this one's.
        QDir(paths::backupsFolder()).removeRecursively();
        QByteArray damaged;
        for (const auto& [name, good] : c.store.files) {
            const QByteArray bytes = name == c.file ? c.damage(good) : good;
            if (name == c.file) {
                // Damage that changed nothing, such as writing a code already there, would make
                // the case meaningless.
                ASSERT_NE(bytes, good);
                damaged = bytes;
            }
            writeFile(paths::dataFile(name), bytes);
        }

        // Drops whatever the start reported, so the count below belongs to this load alone.
        sink.reports.clear();
        c.store.load();
        // Exactly one: the good file of a pair must add no report. It is an ASSERT because first()
        // needs an entry; a failure ends the whole test, later cases included.
        ASSERT_EQ(sink.reports.size(), 1);
        const ErrorReport& told = sink.reports.first();
        EXPECT_TRUE(told.text.contains(c.file)) << told.text.toStdString();
        EXPECT_FALSE(told.fatal);
        const QStringList folders = copyFolders();
        ASSERT_EQ(folders.size(), 1);
        const QString folder = QDir(paths::backupsFolder()).filePath(folders.first());
        EXPECT_TRUE(told.text.contains(QStringLiteral("A copy of the damaged file was put in ") +
                                       QDir::toNativeSeparators(folder)))
            << told.text.toStdString();
        const QString copy = QDir(folder).filePath(c.file);
        EXPECT_EQ(readFile(copy), damaged);

        // Loaded again in the same run (the recipe window loads the styles
        // each time it opens), and at two later starts: told each time,
        // naming the copy already kept, which is not made again.
        for (const bool restart : {false, true, true}) {
            // The first round reloads in the same run, the other two after a fresh start each. No
            // save comes between, so the load meets the same damaged bytes every time.
            if (restart) start();
            sink.reports.clear();
            c.store.load();
            ASSERT_EQ(sink.reports.size(), 1);
            // The closing full stop is part of the match, so a longer folder name beginning the
            // same way would not pass.
            EXPECT_TRUE(sink.reports.first().text.contains(QStringLiteral("A copy of the damaged file as it is now is "
                                                                          "already in ") +
                                                           QDir::toNativeSeparators(folder) + QLatin1Char('.')))
                << sink.reports.first().text.toStdString();
            // Compares names as well as number, so a copy replaced under another name fails too.
            EXPECT_EQ(copyFolders(), folders);
        }

        // Saves from the state left by the last reload, after two restarts, when the copy was made
        // in an earlier start.
        EXPECT_EQ(c.store.save(), 0);
        EXPECT_EQ(readFile(copy), damaged);
        EXPECT_EQ(copyFolders().size(), 1);
    }
}

} // namespace
