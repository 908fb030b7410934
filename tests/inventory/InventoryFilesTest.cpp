/*
 * Runs the five inventory data files through encoding, decoding, loading and saving, and compares
 * the results with golden bytes or with expected texts. A typical test puts bytes into the data
 * folder, loads them through startUp() or loadInventoryCategory(), reads or changes the shared
 * inventory() lists, saves, then resets and loads again to see what reached the disk. The lists,
 * defaultSettings and the recording prompt are shared state: resetInventoryForTests() makes the
 * next load read the files anew, and message counts run on until prompt.shown is cleared. Later
 * tests add full disks, links and file protection, and compare rows made on demand with lists
 * decoded whole.
 */
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "inventory/ImportExport.h"
#include "inventory/InventoryFixture.h"
#include "inventory/InventoryPanel.h"
#include "support/FullDisk.h"
#include "support/LinkLayouts.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <iostream>
#include <string>

using namespace qv;
using namespace qv::test;

namespace {

// Files built with these helpers start with the golden header, not with the output of
// encodeInvFileHeader(), so the loading tests do not lean on the encoder they are meant to check.
class InventoryFilesTest : public InventoryTest {
protected:
    QByteArray header() { return readHexGolden(QStringLiteral("inventory/header.hex")); }
    // The caller passes entries only. Each entry is a fixed-length record, a two-byte comment
    // length with the low byte first, and then the comment itself, with nothing between one entry
    // and the next.
    void writeCategory(int cat, const QByteArray& entries) { writeFile(dataPath(inventoryFileName(cat)), header() + entries); }
};

TEST_F(InventoryFilesTest, HeaderAndOneRecordPerLayoutMatchTheGoldenBytes)
{
    const QByteArray h = header();
    // The size is asserted before the bytes are compared, because the header is also the prefix of
    // the decoded data below and a wrong length would shift each offset after it.
    ASSERT_EQ(h.size(), kInvHeaderLength);
    EXPECT_EQ(encodeInvFileHeader().toHex(), h.toHex());

    struct Case {
        int category;
        const char* golden;
        // Length of the fixed part alone. The comment length sits right behind it, so a malt
        // comment length is at bytes 200 and 201 and a hops one at 174 and 175.
        int recordLength;
        bool noThreshold; // written from a blank "Reorder At": stored -1, shown "0"
        InvItem item;
    };
    const Case cases[] = {
        {invMalt, "inventory/malt-entry.hex", 200, false,
         {"Pale Malt", "   10.0", "Lbs", "  $1.20", "1.032", "   3.0", "Yes", "2008", "Base malt", "2", "5"}},
        {invHops, "inventory/hops-entry.hex", 174, true,
         {"Cascade", "    2.5", "Oz", "  $1.25", "   5.5", "", "", "0", "0"}},
        {invYeast, "inventory/yeast-entry.hex", 174, false,
         {"London Ale", "    1.0", "Packet", "  $1.50", "72.5", "Ale", "", "", "1", "2"}},
        {invOther, "inventory/other-entry.hex", 170, true,
         {"Irish Moss", "    1.0", "Tsp", "  $2.00", "", "", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QByteArray golden = readHexGolden(QLatin1String(c.golden));
        // A golden entry must hold at least the record and the two length bytes, for example 202
        // bytes for malt, even when its comment is empty.
        ASSERT_GE(golden.size(), c.recordLength + 2);
        InvItem toWrite = c.item;
        // Column positions count from 1 while items are indexed from 0, hence the minus one: for
        // hops the threshold is position 8 and index 7. The item is blanked in a copy because a
        // blank does not survive the round trip: it is stored as -1 and comes back as "0", which
        // is what the expected item holds.
        if (c.noThreshold) toWrite[invColumnPosition(c.category, QStringLiteral("ReorderThresh")) - 1] = "";
        EXPECT_EQ(encodeInvEntry(c.category, toWrite).toHex().toStdString(), golden.toHex().toStdString());

        const InvFileContent read = decodeInventoryFile(c.category, h + golden);
        EXPECT_EQ(read.error, 0);
        ASSERT_EQ(read.items.size(), 1u);
        // The whole item is compared, leading blanks included, so this also pins the width to
        // which numbers and costs are padded.
        EXPECT_EQ(read.items[0], c.item);
    }
}

TEST_F(InventoryFilesTest, TextFormsOfTheLoadedColumns)
{
    // The inputs are loosely typed on purpose of the comparison: encoding reads the text as a
    // number and decoding formats it again, so "5" returns as "    5.0" padded to seven characters
    // and "1.0345" returns with three decimals as "1.035". The blank threshold at index 9 returns
    // as "0".
    InvItem malt = {"Crystal", "5", "Kg", "$12.5", "1.0345", "40", "No", "", "", "", ""};
    const InvFileContent m = decodeInventoryFile(invMalt, encodeInventoryFile(invMalt, {malt}));
    ASSERT_EQ(m.items.size(), 1u);
    EXPECT_EQ(m.items[0].value(1), "    5.0");
    EXPECT_EQ(m.items[0].value(3), " $12.50");
    EXPECT_EQ(m.items[0].value(4), "1.035");
    EXPECT_EQ(m.items[0].value(5), "  40.0");
    EXPECT_EQ(m.items[0].value(9), "0");

    // A value too wide for its column keeps every digit, and saves back whole.
    InvItem dear = {"Dear Malt", "100000", "Lbs", "$1,250.00", "1.036", "2", "Yes", "", "", "3", ""};
    const InvFileContent d = decodeInventoryFile(invMalt, encodeInventoryFile(invMalt, {dear}));
    EXPECT_EQ(d.items[0].value(1), "100000.0");
    EXPECT_EQ(d.items[0].value(3), "$1,250.00");
    EXPECT_EQ(d.items[0].value(9), "3");
    EXPECT_EQ(d.items[0].value(10), "0"); // a blank Reorder Qty with a threshold is 0
    // Encoding the shown texts a second time must give the same item, which means the dollar sign
    // and the thousands comma in "$1,250.00" are read back as part of the number 1250 and do not
    // cut it short.
    const InvFileContent again = decodeInventoryFile(invMalt, encodeInventoryFile(invMalt, d.items));
    EXPECT_EQ(again.items[0], d.items[0]);

    // Blank threshold: both stored as -1 whatever Reorder Qty holds; shown "0".
    InvItem hop = {"Saaz", "1", "Oz", "1", "3", "", "  note  ", "", "5"};
    const QByteArray hopBytes = encodeInvEntry(invHops, hop);
    // The threshold and the reorder quantity are two neighbouring 64-bit reals at bytes 76 to 91.
    // 000000000000f0bf is -1.0 with the low byte first, so the typed "5" for Reorder Qty is
    // dropped when the threshold is blank.
    EXPECT_EQ(hopBytes.mid(76, 16).toHex(), QByteArray("000000000000f0bf000000000000f0bf"));
    EXPECT_EQ(hopBytes.mid(174, 2).toHex(), QByteArray("0400")); // comment trimmed: "note"

    // Mash "yes" is not "Yes"; an unknown unit falls back to the preferred one.
    defaultSettings.MaltUnits = 2;
    InvItem odd = {"Odd", "1", "Stone", "1", "1", "1", "yes", "", "", "", ""};
    const QByteArray oddBytes = encodeInvEntry(invMalt, odd);
    EXPECT_EQ(oddBytes.mid(60, 2).toHex(), QByteArray("0200"));
    EXPECT_EQ(oddBytes.mid(90, 2).toHex(), QByteArray("0000"));

    // Names are cut at 50 characters; attenuation 72 shows "72".
    InvItem yeast = {QString(60, 'Y'), "1", "Packet", "1", "72", "Lager", "", "", "", ""};
    const InvFileContent y = decodeInventoryFile(invYeast, encodeInventoryFile(invYeast, {yeast}));
    EXPECT_EQ(y.items[0].value(0), QString(50, 'Y'));
    EXPECT_EQ(y.items[0].value(4), "72");
    // Single precision: 1.1 comes back as the nearest single, shown rounded.
    InvItem single = {"Gypsum", "1.1", "Oz", "0.1", "", "", "", ""};
    const InvFileContent s = decodeInventoryFile(invOther, encodeInventoryFile(invOther, {single}));
    EXPECT_EQ(s.items[0].value(1), "    1.1");
    EXPECT_EQ(s.items[0].value(3), "  $0.10");
}

TEST_F(InventoryFilesTest, DamagedFilesLoadWhatIsGoodAndReportOnce)
{
    const QByteArray malt = readHexGolden(QStringLiteral("inventory/malt-entry.hex"));
    const QByteArray hops = readHexGolden(QStringLiteral("inventory/hops-entry.hex"));

    // A 201 control code: that entry (comment included) is skipped, the next is read.
    QByteArray bad = malt;
    // The first byte of a record is its control code. Only that byte is changed, so the record and
    // its comment keep their lengths and the reader can step over them to the next entry.
    bad[0] = char(0xc9);
    InvFileContent c = decodeInventoryFile(invMalt, header() + bad + malt);
    EXPECT_EQ(c.error, int(errBadInventoryRecord));
    EXPECT_EQ(c.badRecords, 1);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].value(8), "Base malt");

    // Version 100: nothing is loaded even though good records follow.
    QByteArray v100 = header();
    // The first byte of the header holds the format version. An unknown version stops the decoding
    // before any entry is looked at, since the record layout could not be relied on.
    v100[0] = 100;
    EXPECT_EQ(decodeInventoryFile(invMalt, v100 + malt).error, int(errUnknownInventoryFormat));
    EXPECT_TRUE(decodeInventoryFile(invMalt, v100 + malt).items.empty());
    // Shorter than a header.
    EXPECT_EQ(decodeInventoryFile(invMalt, header().left(40)).error, int(errMissingInventoryFile));

    // A truncated record is ignored without a report.
    c = decodeInventoryFile(invHops, header() + hops + hops.left(100));
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(c.items.size(), 1u);

    // A negative comment length reads as empty and consumes nothing; an
    // oversized one takes what is there.
    QByteArray neg = hops;
    // 0xff 0xff read as a signed 16-bit number is -1. If the reader moved by that length it would
    // start the next record one byte early, so finding two items shows that it moved by nothing.
    neg[174] = char(0xff);
    neg[175] = char(0xff);
    c = decodeInventoryFile(invHops, header() + neg + hops);
    EXPECT_EQ(c.items.size(), 2u);
    QByteArray big = hops;
    // 0xff 0x7f is 32767, the largest signed 16-bit length, while only three bytes follow. The
    // comment is clipped to "abc" and the item is kept.
    big[174] = char(0xff);
    big[175] = char(0x7f);
    c = decodeInventoryFile(invHops, header() + big + "abc");
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].value(6), "abc");

    // Through the loader: the good items are in the list and 32011 is shown once.
    writeCategory(invMalt, bad + malt);
    loadInventoryCategory(invMalt);
    EXPECT_EQ(inventory().count(invMalt), 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    // Only the start of the message is compared, because the name of the folder with the copy
    // follows it.
    EXPECT_TRUE(prompt.last().text.startsWith("Corrupted Inventory Record in QVInvMalt.dat at Line  0, Not Loaded. A copy "
                                              "of the damaged file was put in "))
        << prompt.last().text.toStdString();
}

TEST_F(InventoryFilesTest, LargeFilesLoadAndReportInTheCategoriesOrder)
{
    // Megabytes in all, with damage in two files: every item is there and
    // each report comes once, in the categories' order.
    const QByteArray malt = readHexGolden(QStringLiteral("inventory/malt-entry.hex"));
    const QByteArray hops = readHexGolden(QStringLiteral("inventory/hops-entry.hex"));
    const QByteArray yeast = readHexGolden(QStringLiteral("inventory/yeast-entry.hex"));
    const QByteArray other = readHexGolden(QStringLiteral("inventory/other-entry.hex"));
    constexpr int kEach = 7000;
    QByteArray badHop = hops;
    badHop[0] = char(0xc9);
    writeCategory(invMalt, malt.repeated(kEach));
    // The bad record stands between two runs of 3500 good ones. A count of exactly 7000 then shows
    // that reading went on after the damage and that the bad record left no empty row behind.
    writeCategory(invHops, hops.repeated(kEach / 2) + badHop + hops.repeated(kEach / 2));
    writeCategory(invYeast, yeast.repeated(kEach) + yeast.left(100)); // cut inside its last item
    writeCategory(invOther, other.repeated(kEach));
    QFile::remove(dataPath(inventoryFileName(invSupplies)));
    qint64 total = 0;
    for (int c = 0; c < kInvCategoryCount; ++c) total += QFileInfo(dataPath(inventoryFileName(c))).size();
    // Guards the purpose of the test. The golden entries take 211, 176, 176 and 172 bytes, so 7000
    // of each come to about 5.1 million bytes, above the 4194304 asked for. The removed supplies
    // file adds 0 to the sum.
    ASSERT_GT(total, qint64(4) << 20);

    // The lists and the messages are both cleared, so that the counts below come from this one
    // load.
    resetInventoryForTests();
    prompt.shown.clear();
    ensureInventoryLoaded();
    EXPECT_EQ(inventory().count(invMalt), kEach);
    EXPECT_EQ(inventory().count(invHops), kEach);
    EXPECT_EQ(inventory().count(invYeast), kEach);
    EXPECT_EQ(inventory().count(invOther), kEach);
    EXPECT_EQ(inventory().count(invSupplies), 0);
    EXPECT_EQ(readFile(dataPath(inventoryFileName(invSupplies))), header()); // a missing file is made, header only
    // The last row is read for each category because its place depends on the length of each entry
    // before it. One wrong step anywhere would garble it or lose it.
    EXPECT_EQ(field(invMalt, kEach - 1, "Comments"), "Base malt");
    EXPECT_EQ(field(invHops, kEach - 1, "Item"), "Cascade");
    EXPECT_EQ(field(invYeast, kEach - 1, "Item"), "London Ale");
    EXPECT_EQ(field(invOther, kEach - 1, "Item"), "Irish Moss");
    ASSERT_EQ(prompt.shown.size(), 2) << prompt.texts().join('\n').toStdString();
    EXPECT_TRUE(prompt.shown.at(0).text.startsWith("Corrupted Inventory Record in QVInvHops.dat at Line  0, Not Loaded. A "
                                                  "copy of the damaged file was put in "));
    EXPECT_TRUE(prompt.shown.at(1).text.startsWith(
        "The data file QVInvYeast.dat is damaged: it ends in the middle of an item, so its last item could not be read."))
        << prompt.shown.at(1).text.toStdString();

    // A save writes what was read, byte for byte.
    const QByteArray maltFile = readFile(dataPath(inventoryFileName(invMalt)));
    EXPECT_EQ(saveInventory(invMalt), 0);
    EXPECT_EQ(readFile(dataPath(inventoryFileName(invMalt))), maltFile);
}

TEST_F(InventoryFilesTest, UnitIndexOutsideItsListGivesThePreferredUnit)
{
    QByteArray hops = readHexGolden(QStringLiteral("inventory/hops-entry.hex"));
    // Byte 56 is the low byte of the hops unit index. The preferred unit is set to 3, the last
    // valid index, whose text is "Gr", while the golden entry itself says "Oz", so the result can
    // only come from the fallback.
    hops[56] = 9; // weight units stop at 3
    defaultSettings.HopsUnits = 3;
    const InvFileContent c = decodeInventoryFile(invHops, header() + hops);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].value(2), "Gr");
}

TEST_F(InventoryFilesTest, MissingFilesBecomeHeaderOnlyFilesAndLoadEmpty)
{
    // The start itself creates the files. Being absent is an ordinary first start and not damage,
    // so no message may appear, and the created files must already be good enough for the second
    // start to read quietly.
    startUp();
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        EXPECT_EQ(readFile(dataPath(inventoryFileName(cat))), header()) << cat;
        EXPECT_EQ(inventory().count(cat), 0);
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
    // The next start reads them without a report.
    resetInventoryForTests();
    startUp();
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(InventoryFilesTest, AllFiveFilesRoundTripThroughSaveAndLoad)
{
    writeCategory(invMalt, readHexGolden(QStringLiteral("inventory/malt-entry.hex")));
    writeCategory(invHops, readHexGolden(QStringLiteral("inventory/hops-entry.hex")));
    writeCategory(invOther, readHexGolden(QStringLiteral("inventory/other-entry.hex")));
    writeCategory(invYeast, readHexGolden(QStringLiteral("inventory/yeast-entry.hex")));
    // Supplies use the same record layout as the category invOther, so the same golden entry
    // serves both.
    writeCategory(invSupplies, readHexGolden(QStringLiteral("inventory/other-entry.hex")));
    startUp();
    std::array<std::vector<InvItem>, kInvCategoryCount> before;
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        ASSERT_EQ(inventory().count(cat), 1) << cat;
        before[cat] = inventory().items(cat);
        // The copy has the same name as the first item. Lists and files keep such duplicates as
        // separate rows, and a save that merged rows by name would fail the comparison below.
        inventory().appendItem(cat, inventory().item(cat, 0)); // a second item
        // Taken after the append, so the expected list has two rows.
        before[cat] = inventory().items(cat);
        ASSERT_EQ(saveInventory(cat), 0);
    }
    resetInventoryForTests();
    startUp();
    // The order of the rows counts as well as their content, since whole vectors are compared.
    for (int cat = 0; cat < kInvCategoryCount; ++cat) EXPECT_EQ(inventory().items(cat), before[cat]) << cat;
    EXPECT_EQ(field(invMalt, 0, "Comments"), "Base malt");
    EXPECT_EQ(field(invSupplies, 1, "Units"), "Tsp");
}

// A cost below a cent typed into the edit panel is shown, saved and loaded
// as typed: to the precision of the record's 64-bit (malt) or 32-bit (hops)
// real, on a German and a US desktop.
TEST_F(InventoryFilesTest, ACostBelowACentIsKeptAsTyped)
{
    // A cost shows at least two decimals and more when the value needs them: 1.5 becomes "$1.50",
    // but 0.004 stays "$0.004" and is not rounded to "$0.00".
    const struct {
        const char* desktop;
        const char* typed;
        const char* shown;
    } cases[] = {{"de_DE", "0,0016", "0,0016 €"}, {"en_US", "0.004", "$0.004"}, {"en_US", "1.5", "$1.50"}};
    for (const auto& c : cases) {
        // Malt keeps the cost in 64 bits and hops in 32. In 32 bits 0.0016 comes back slightly
        // off, and the shown text must still be 0,0016 without stray digits.
        for (int cat : {invMalt, invHops}) {
            SCOPED_TRACE(std::string(c.desktop) + " " + c.typed + " " + std::to_string(cat));
            // The regional settings are chosen before the start and stay in force for typing,
            // saving and reloading, as the decimal comma and the place of the currency sign depend
            // on them in both directions.
            useRegional(c.desktop);
            writeCategory(invMalt, readHexGolden(QStringLiteral("inventory/malt-entry.hex")));
            writeCategory(invHops, readHexGolden(QStringLiteral("inventory/hops-entry.hex")));
            resetInventoryForTests();
            startUp();
            // The text passes through the same step that an edit field takes when the user leaves
            // it, and its result, not the raw typing, goes into the list.
            const QString shown = invFieldTextOnLeaving(cat, 2, QString::fromLatin1(c.typed));
            // Blanks are trimmed on both sides because the column pads a cost to its width, which
            // is not what this test is about.
            EXPECT_EQ(trimBlanks(shown), trimBlanks(QString::fromUtf8(c.shown)));
            inventory().setText(cat, 0, QStringLiteral("Cost"), shown);
            ASSERT_EQ(saveInventory(cat), 0);
            resetInventoryForTests();
            startUp();
            EXPECT_EQ(trimBlanks(inventory().text(cat, 0, QStringLiteral("Cost"))), trimBlanks(QString::fromUtf8(c.shown)));
        }
    }
}

TEST_F(InventoryFilesTest, AFailedSaveKeepsTheOldFileAndIsReported)
{
    writeCategory(invHops, readHexGolden(QStringLiteral("inventory/hops-entry.hex")));
    startUp();
    // The old bytes are taken before the append. The list in memory then differs from the file, so
    // a partly written or replaced file could not pass the comparison after the failed save.
    const QByteArray old = readFile(dataPath(inventoryFileName(invHops)));
    inventory().append(invHops, "Saaz");
    qv::testing::failWritesAfter(QStringLiteral("QVInvHops"), 10);
    EXPECT_EQ(saveInventory(invHops), int(errDiskFull));
    EXPECT_EQ(readFile(dataPath(inventoryFileName(invHops))), old);
    ASSERT_FALSE(prompt.shown.isEmpty());
}

TEST_F(InventoryFilesTest, TablesAfterStartUp)
{
    startUp();
    // Slot 0 of each row holds a heading and the columns start at slot 1, which is why the 11 malt
    // columns end at index 11 and why the formats below are compared from begin() + 1.
    EXPECT_EQ(invImportFieldNames[0][0], "Inventory");
    EXPECT_EQ(invImportFieldNames[0][1], "Malt");
    EXPECT_EQ(invImportFieldNames[0][11], "Reorder Qty");
    // The counts stand in the order of the category numbers: malt, hops, other, yeast, supplies.
    // The later tables of golden entries follow the same order.
    EXPECT_EQ(invImportFieldCount, (std::array<int, 5>{11, 9, 8, 10, 8}));
    EXPECT_EQ(invColumnPosition(invYeast, "Type"), 6);
    EXPECT_EQ(invImportFieldFormats[invYeast][6], 10);
    EXPECT_EQ((std::vector<int>(invImportFieldFormats[0].begin() + 1, invImportFieldFormats[0].end())),
              (std::vector<int>{50, -1, 20, -2, -1, -1, 20, 20, 50, -1, -1}));
    // Columns 1 to 8 are checked after their heading shift is taken off. The positions are sums of
    // binary fractions, so they are compared within 1e-9 and not for equality.
    const double expected[] = {0.5, 1.9, 2.65, 3.2, 4.0, 4.65, 5.2, 5.75};
    for (int n = 1; n <= 8; ++n)
        EXPECT_NEAR(invReportColumnX[0][n] - invReportHeadingShift[n], expected[n - 1], 1e-9) << n;
    EXPECT_NEAR(invReportColumnX[invYeast][7], 6.15, 1e-9);
    EXPECT_EQ(invOldFieldNames[invMalt][8], "Notes");
    EXPECT_EQ(invOldFieldFormats[invHops][6], -1);
}

TEST_F(InventoryFilesTest, DefaultUnitsFollowTheMeasureSystem)
{
    defaultSettings.UnitMeasure = 1;
    setDefaultUnits();
    EXPECT_EQ(defaultSettings.MaltUnits, 2);
    EXPECT_EQ(defaultSettings.HopsUnits, 3);
    // Switching the same settings to the second measure system shows that existing choices are
    // overwritten: malt goes from 2 to 0 and hops from 3 to 1.
    defaultSettings.UnitMeasure = 2;
    setDefaultUnits();
    EXPECT_EQ(defaultSettings.MaltUnits, 0);
    EXPECT_EQ(defaultSettings.HopsUnits, 1);
    EXPECT_EQ(defaultSettings.OtherUnits, 5);
    EXPECT_EQ(defaultSettings.YeastUnits, 0);
}

} // namespace

namespace {

// Adds nothing to the fixture it inherits. It groups the tests about damaged files and failing
// writes under a suite name of their own.
class InventoryFileFaultsTest : public InventoryFilesTest {};

TEST_F(InventoryFileFaultsTest, ADamagedFileIsToldNamingWhatWasLostAndKeptOnceInBackups)
{
    // The golden entry with a comment of five characters.
    const QByteArray hops = readHexGolden(QStringLiteral("inventory/hops-entry.hex")).left(kHopsInvRecordLength) +
                            QByteArray("\x05\x00", 2) + "Fresh";
    const QByteArray full = header() + hops + hops;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString lost;
        int items;
    };
    // The cuts are counted from the end of a file with two equal items of 181 bytes. Taking off
    // 181 and adding 20 leaves the first item and 20 bytes of the second, so one item loads.
    // Taking off 2 leaves "Fre" of the last comment, and that item still counts, so two load.
    const Case cases[] = {
        {"emptied", QByteArray(), "it is empty, so every item of the category is lost", 0},
        {"cut inside the header", header().left(30), "it ends inside its header, so no item could be read", 0},
        {"cut inside an item", full.left(full.size() - hops.size() + 20),
         "it ends in the middle of an item, so its last item could not be read", 1},
        {"cut inside a comment", full.left(full.size() - 2),
         "it ends in the middle of the comment of its last item, so the end of that comment is lost", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetInventoryForTests();
        prompt.shown.clear();
        // The folder name is made from the clock down to the second. Each case gets its own
        // second, so its folder is new and the expected name is known: 09.00.01 for the first
        // case.
        clock.current = QDateTime(QDate(2026, 3, 1), QTime(9, 0, ++n));
        writeFile(dataPath(inventoryFileName(invHops)), c.bytes);
        loadInventoryCategory(invHops);
        EXPECT_EQ(inventory().count(invHops), c.items);
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join('\n').toStdString();
        const QString folder = QDir(paths::backupsFolder())
                                   .filePath(QStringLiteral("Damaged files 2026-03-01 09.00.%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(prompt.last().text,
                  QStringLiteral("The data file QVInvHops.dat is damaged: %1. A copy of the damaged file was put in %2 "
                                 "before the next save writes what could be read.")
                      .arg(c.lost, QDir::toNativeSeparators(folder)));
        // The copy holds the damaged bytes exactly, even for the emptied file, where the copy is
        // empty too.
        EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("QVInvHops.dat"))), c.bytes);
        // The same damage met again later is told again, naming the copy
        // kept; no second copy is made.
        resetInventoryForTests();
        // With the clock 30 seconds on, a second copy would land in a folder with another name.
        // The folder count staying at n therefore proves that the earlier copy was recognised by
        // what it holds.
        clock.current = clock.current.addSecs(30);
        loadInventoryCategory(invHops);
        ASSERT_EQ(prompt.shown.size(), 2);
        EXPECT_EQ(prompt.last().text,
                  QStringLiteral("The data file QVInvHops.dat is damaged: %1. A copy of the damaged file as it is now is "
                                 "already in %2.")
                      .arg(c.lost, QDir::toNativeSeparators(folder)));
        EXPECT_EQ(QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), n);
    }
}

TEST_F(InventoryFileFaultsTest, AFullDiskIsToldAndARetrySaves)
{
    writeCategory(invHops, readHexGolden(QStringLiteral("inventory/hops-entry.hex")));
    startUp();
    const QByteArray old = readFile(dataPath(inventoryFileName(invHops)));
    inventory().append(invHops, "Saaz");
    {
        // The limit is the size of the old file. The list now has one more item, so the new file
        // cannot fit, while the old one already on the disk does.
        test::FullDisk disk(static_cast<rlim_t>(old.size()));
        // The user frees some room and answers the disk-full report with OK.
        prompt.onMessage = [&](const test::ShownMessage& m) {
            EXPECT_EQ(readFile(dataPath(inventoryFileName(invHops))), old);
            if (m.text == QLatin1String("The Disk is Full")) disk.makeRoom();
        };
        EXPECT_EQ(saveInventory(invHops), 0);
    }
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "The Disk is Full");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    // The block above has ended, so the limit is gone. Reading the file back proves that the retry
    // wrote both items and did not merely return success.
    resetInventoryForTests();
    loadInventoryCategory(invHops);
    EXPECT_EQ(inventory().count(invHops), 2);

    // Cancel gives up: the old file stays.
    prompt.onMessage = nullptr;
    inventory().append(invHops, "Hallertau");
    const QByteArray two = readFile(dataPath(inventoryFileName(invHops)));
    prompt.answers = {MsgAnswer::Cancel};
    {
        // The same setup with Cancel as the answer: the third item does not fit, the save ends
        // with errDiskFull, and the file with two items is left.
        test::FullDisk disk(static_cast<rlim_t>(two.size()));
        EXPECT_EQ(saveInventory(invHops), int(errDiskFull));
    }
    EXPECT_EQ(readFile(dataPath(inventoryFileName(invHops))), two);
}

TEST_F(InventoryFileFaultsTest, AFirstStartOnAFullDiskLeavesNoEmptyFile)
{
    prompt.answers = {MsgAnswer::Cancel};
    {
        // Ten bytes are less than a header, so even the creation of the absent malt file fails.
        test::FullDisk disk(10);
        EXPECT_EQ(loadInventoryCategory(invMalt), int(errDiskFull));
    }
    // A file left empty or half written here would be reported as damaged at the next load. With
    // nothing left behind, the second call creates the header-only file as on an ordinary first
    // start.
    EXPECT_FALSE(QFile::exists(dataPath(inventoryFileName(invMalt))));
    EXPECT_EQ(prompt.last().text, "The Disk is Full");
    EXPECT_EQ(loadInventoryCategory(invMalt), 0);
    EXPECT_EQ(readFile(dataPath(inventoryFileName(invMalt))), header());
}

// An inventory file kept as a link (a chain of them, relative or absolute)
// is read and saved where the links end, and every link stays; a link to
// nothing, or links in a loop, is told and left as it is.
TEST_F(InventoryFileFaultsTest, ASaveThroughLinksWritesTheRealFileAndEveryLinkStays)
{
    const QString name = inventoryFileName(invHops);
    const QByteArray old = header() + readHexGolden(QStringLiteral("inventory/hops-entry.hex"));
    const QString data = dataPath(QString());
    const QString shelf = path(QStringLiteral("Shelf"));
    for (const LinkLayout& layout : kLinkLayouts) {
        SCOPED_TRACE(layout.name);
        // Both places are cleared, because layouts share the same names and leftovers of one would
        // change the next. Removing the data file removes the link itself, not the file it leads
        // to.
        QDir(shelf).removeRecursively();
        QFile::remove(dataPath(name));
        const QString real = layout.build(data, shelf, name, old);
        resetInventoryForTests();
        // A broken layout brings up a message during the start as well. Cancel is set again before
        // the save because the start may have used up this answer.
        prompt.answers = {MsgAnswer::Cancel};
        startUp();
        EXPECT_EQ(inventory().count(invHops), layout.error == 0 ? 1 : 0);
        const QStringList before = links::treeOf(data) + links::treeOf(shelf);
        // Two listings are kept. A good save changes the file's content, so the success branch
        // compares the listing made with false; a refused save may change nothing, so that branch
        // compares the other one.
        const QStringList namesBefore = links::treeOf(data, false) + links::treeOf(shelf, false);
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::Cancel};
        inventory().append(invHops, "Saaz");

        EXPECT_EQ(saveInventory(invHops), layout.error);
        if (layout.error == 0) {
            EXPECT_EQ(readFile(real), encodeInventoryFile(invHops, inventory().items(invHops)));
            EXPECT_EQ(links::treeOf(data, false) + links::treeOf(shelf, false), namesBefore);
            EXPECT_TRUE(prompt.shown.isEmpty());
        } else {
            EXPECT_EQ(links::treeOf(data) + links::treeOf(shelf), before);
            // A link to nothing has a target path, and the refused save must not have created that
            // target. When the layout gives no path, there is nothing to look for.
            if (!real.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(real));
            }
            ASSERT_FALSE(prompt.shown.isEmpty());
            EXPECT_EQ(prompt.shown.first().text, QStringLiteral("Path QVInvHops.dat Not Found"));
        }
    }
}

// A file the brewer may not write is not replaced behind that, and told; one
// it may write keeps its mode, owner and group.
TEST_F(InventoryFileFaultsTest, ASaveKeepsTheProtectionOfTheFile)
{
    const QString file = dataPath(inventoryFileName(invHops));
    const QByteArray old = header() + readHexGolden(QStringLiteral("inventory/hops-entry.hex"));
    // The save runs later as an ordinary user, who must be able to reach the program folder and
    // write in the data folder. Otherwise the folders, and not the file's own protection, would
    // decide the outcome.
    ASSERT_TRUE(OrdinaryUser::letThrough(programDir()));
    ASSERT_TRUE(OrdinaryUser::lend(dataPath(QString())));
    for (const Protection& p : kProtections) {
        SCOPED_TRACE(p.name);
        if (!canProtect(p)) {
            std::cout << "[ SKIPPED  ] " << p.name << ": only root can give a file another owner or group\n";
            // Only this case is passed over; the others still run for a user without root rights.
            continue;
        }
        writeFile(file, old);
        ASSERT_TRUE(protect(file, p));
        // Read back from the file and not taken from the table, so the comparison after the save
        // is between two readings of the same kind.
        const auto kept = protectionOf(file);
        resetInventoryForTests();
        // Loads one category instead of calling startUp(), which would create the other four files
        // and break the check below that the folder holds a single file.
        ASSERT_EQ(loadInventoryCategory(invHops), 0);
        inventory().append(invHops, "Saaz");
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::Cancel};
        int err = -1;
        {
            // The change of user lasts for this block only, so the checks after it run with the
            // original rights and can read the file whatever its mode. The skip inside it ends the
            // whole test, not just this case.
            OrdinaryUser user;
            if (!user.ok()) GTEST_SKIP() << "root could not become an ordinary user here";
            err = saveInventory(invHops);
        }
        EXPECT_EQ(err, p.error);
        EXPECT_EQ(protectionOf(file), kept);
        // Also shows that no temporary file is left beside the inventory file, after a good save
        // or a refused one.
        EXPECT_EQ(QDir(dataPath(QString())).entryList(QDir::Files), QStringList{QStringLiteral("QVInvHops.dat")});
        if (p.error == 0) {
            EXPECT_EQ(readFile(file), encodeInventoryFile(invHops, inventory().items(invHops)));
            EXPECT_TRUE(prompt.shown.isEmpty());
        } else {
            EXPECT_EQ(readFile(file), old);
            ASSERT_FALSE(prompt.shown.isEmpty());
            EXPECT_EQ(prompt.shown.first().text, QStringLiteral("Permission Denied on File QVInvHops.dat"));
        }
    }
}

} // namespace

// The lists keep a file's numbers as numbers until a text is asked for: every
// way of reading a loaded list gives the texts the file decodes to.
TEST_F(InventoryFilesTest, LoadedListsGiveTheDecodedTextsHoweverTheyAreRead)
{
    std::array<QByteArray, kInvCategoryCount> files;
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        std::vector<InvItem> items;
        for (int n = 0; n < 6; ++n) {
            InvItem it(invColumnCount(cat));
            it[0] = QStringLiteral("Item %1").arg(n);
            // Gives varied multiples of 1.25 from 0 to 27.5: for item 0, column 1 gets 11 * 1.25 =
            // 13.75 and column 2 gets 22 * 1.25 = 27.5. Columns that are not numeric get such
            // texts too, so the expected values are taken from decoding the file and not from
            // these items.
            for (int i = 1; i < it.size(); ++i) it[i] = QString::number((n * 37 + i * 11) % 23 * 1.25);
            items.push_back(it);
        }
        files[cat] = encodeInventoryFile(cat, items);
        writeFile(dataPath(inventoryFileName(cat)), files[cat]);
    }
    startUp();
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        const std::vector<InvItem> decoded = decodeInventoryFile(cat, files[cat]).items;
        ASSERT_EQ(inventory().count(cat), 6) << cat;
        // Single texts, last column first, then whole rows and the whole list.
        for (int i = invColumnCount(cat) - 1; i >= 0; --i)
            EXPECT_EQ(inventory().subItem(cat, 2, i), decoded[2][i]) << cat << " " << i;
        EXPECT_EQ(inventory().item(cat, 4), decoded[4]) << cat;
        EXPECT_EQ(inventory().items(cat), decoded) << cat;
    }

    // A sort on a column whose texts were never asked for orders by its texts.
    resetInventoryForTests();
    startUp();
    // The model's sort takes a column index counted from 0, so the position is lowered by one.
    const int cost = invColumnPosition(invHops, QStringLiteral("Cost")) - 1;
    std::vector<InvItem> expected = decodeInventoryFile(invHops, files[invHops]).items;
    // The expected order comes from comparing texts, descending and without regard to case. The
    // leading blanks make this agree with the numbers: "  $7.50" sorts below " $12.50" because a
    // blank comes before the dollar sign. For the costs 12.5, 1.25, 18.75, 7.5, 25 and 13.75 the
    // items come out as 4, 2, 5, 0, 3, 1.
    std::stable_sort(expected.begin(), expected.end(), [&](const InvItem& a, const InvItem& b) {
        return QString::compare(a[cost], b[cost], Qt::CaseInsensitive) > 0;
    });
    inventory().sort(invHops, cost, false);
    EXPECT_EQ(inventory().items(invHops), expected);

    // A text typed over a number not yet shown stays; the same text changes nothing.
    const int qty = invColumnPosition(invMalt, QStringLiteral("Qty")) - 1;
    const QString shown = decodeInventoryFile(invMalt, files[invMalt]).items[1][qty];
    int changes = 0;
    QObject listener; // the connection ends with the test
    QObject::connect(&inventory(), &InventoryModel::itemChanged, &listener, [&] { ++changes; });
    // The shown text of this number has not been asked for yet, so the model must work it out
    // before it can tell that nothing changes and send no signal.
    inventory().setSubItem(invMalt, 1, qty, shown);
    EXPECT_EQ(changes, 0);
    inventory().setSubItem(invMalt, 0, qty, QStringLiteral("7"));
    EXPECT_EQ(changes, 1);
    // The typed text is given back as it is, without the padding and the decimal that a loaded 7
    // would have.
    EXPECT_EQ(inventory().subItem(invMalt, 0, qty), "7");
    EXPECT_EQ(inventory().item(invMalt, 0)[qty], "7");
}

// The lists hold their numbers; the texts only show them. A save writes the
// numbers whole, however the columns round them for showing, and a quantity
// worked out by the program is kept as a number too.
TEST_F(InventoryFilesTest, ASaveWritesTheNumbersNotTheirRoundedTexts)
{
    auto item = [](int cat, const QString& name, const QString& units,
                   const std::vector<std::pair<const char*, double>>& numbers) {
        // The row is filled through setNumber() and not with texts, so the file gets values that
        // the columns would round, such as an alpha of 3.25.
        InvRow row{InvItem(invColumnCount(cat))};
        row.texts[0] = name;
        row.texts[invColumnPosition(cat, QStringLiteral("Units")) - 1] = units;
        for (const auto& [key, v] : numbers) row.setNumber(invColumnPosition(cat, QLatin1String(key)) - 1, v);
        return row;
    };
    writeFile(dataPath(inventoryFileName(invHops)),
              encodeInventoryFile(invHops, std::vector<InvRow>{
                                               item(invHops, "Saaz", "Kg",
                                                    {{"Qty", 0.025}, {"Cost", 31.25}, {"Alpha", 3.25},
                                                     {"ReorderThresh", 0.0125}, {"ReorderQty", 0.125}}),
                                               item(invHops, "Cascade", "Oz", {{"Qty", 4}, {"Alpha", 5.5}})}));
    writeFile(dataPath(inventoryFileName(invMalt)),
              encodeInventoryFile(invMalt, std::vector<InvRow>{item(invMalt, "Munich", "Kg",
                                                                    {{"Qty", 1.125}, {"Cost", 2.4}, {"Extract", 1.0365},
                                                                     {"Color", 8.25}})}));
    startUp();
    // Shown as the columns show numbers (and read by the window), rounded or not.
    EXPECT_EQ(trimBlanks(inventory().text(invHops, 0, "Qty")), "0.025");
    // Halves round up for showing: 3.25 gives "3.3", 1.125 gives "1.13" and 8.25 gives "8.3". The
    // small quantity 0.025 keeps its third decimal.
    EXPECT_EQ(trimBlanks(inventory().text(invHops, 0, "Alpha")), "3.3");
    EXPECT_EQ(trimBlanks(inventory().text(invMalt, 0, "Qty")), "1.13");
    EXPECT_EQ(trimBlanks(inventory().text(invMalt, 0, "Color")), "8.3");
    // Asks for all texts in both lists, so the rounded forms exist beside the numbers when the
    // save runs. A save that preferred an existing text would now write 3.3 in place of 3.25.
    for (int cat : {invHops, invMalt}) (void)inventory().items(cat);

    // Another item changes; both categories are written.
    changeInventoryQty(invHops, QStringLiteral("Cascade"), 3.5);
    // The last argument is the new quantity, not the amount taken off: 1.125 - 0.0625 = 1.0625. It
    // must be stored whole although the column shows "1.06".
    changeInventoryQty(invMalt, QStringLiteral("Munich"), 1.125 - 0.0625);
    ASSERT_EQ(saveInventory(invHops), 0);
    ASSERT_EQ(saveInventory(invMalt), 0);
    resetInventoryForTests();
    startUp();
    const struct {
        int cat;
        int row;
        const char* key;
        double stored;
    } kept[] = {
        // A hop's 32-bit fields read at the digits they keep.
        {invHops, 0, "Qty", 0.025},                 {invHops, 0, "Alpha", 3.25},
        {invHops, 0, "ReorderThresh", 0.0125},      {invHops, 0, "ReorderQty", 0.125},
        {invHops, 0, "Cost", 31.25},                {invHops, 1, "Qty", 3.5},
        {invMalt, 0, "Qty", 1.0625},                {invMalt, 0, "Extract", 1.0365},
        {invMalt, 0, "Color", 8.25},
    };
    for (const auto& k : kept)
        EXPECT_EQ(inventory().number(k.cat, k.row, QLatin1String(k.key)), k.stored) << k.key << " of row " << k.row;
    EXPECT_EQ(trimBlanks(inventory().text(invMalt, 0, "Qty")), "1.06");
}

// A list read from its file makes each row when a reader first asks for it.
// Whatever reads a list that was never shown sees what a list decoded whole
// at load shows: the same saved bytes, export, look-ups and order.
TEST_F(InventoryFilesTest, AListNeverShownReadsAsOneDecodedWhole)
{
    // Each file: the golden entries, one with a unit index outside its list,
    // and items whose names differ only in letter case.
    std::array<QByteArray, kInvCategoryCount> files;
    const char* const golden[kInvCategoryCount] = {"inventory/malt-entry.hex", "inventory/hops-entry.hex",
                                                   "inventory/other-entry.hex", "inventory/yeast-entry.hex",
                                                   "inventory/other-entry.hex"};
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        const QByteArray entry = readHexGolden(QLatin1String(golden[cat]));
        QByteArray oddUnit = entry;
        // The unit index is at byte 60 in a malt record and at byte 56 in the other layouts.
        oddUnit[cat == invMalt ? 60 : 56] = 9;
        std::vector<InvItem> named;
        for (const char* name : {"zeta", "Alpha", "beta", "ALPHA"}) {
            InvItem it(invColumnCount(cat));
            it[0] = QLatin1String(name);
            // The quantity is half the code of the second letter: 50.5 for "zeta" and "beta", 54
            // for "Alpha" and 38 for "ALPHA". The two equal quantities show whether ties in the
            // second sort fall the same way in both lists.
            it[1] = QString::number(name[1] * 0.5);
            named.push_back(it);
        }
        // The encoded list brings its own header, which is cut off before it is joined. Each file
        // then has seven entries: golden, odd unit, four named and golden again.
        files[cat] = header() + entry + oddUnit + encodeInventoryFile(cat, named).mid(kInvHeaderLength) + entry;
    }
    const QString csv = dataPath(QStringLiteral("out.csv"));

    struct Case {
        const char* what;
        // Each case reduces a way of reading to bytes, so one comparison serves them all. The
        // function runs twice per category, on the lazily read list and on the one decoded whole.
        std::function<QByteArray(int cat)> read;
    };
    const Case cases[] = {
        {"saved file", [&](int cat) { return saveInventory(cat) == 0 ? readFile(dataPath(inventoryFileName(cat))) : "failed"; }},
        {"exported CSV", [&](int cat) { exportInventoryCsv(cat, csv); return readFile(csv); }},
        {"found by name",
         [](int cat) {
             return QByteArray::number(inventory().findByName(cat, QStringLiteral("alpha"))) + " " +
                    QByteArray::number(inventory().findByName(cat, QStringLiteral("Zeta"))) + " " +
                    QByteArray::number(inventory().findByName(cat, QStringLiteral("gamma")));
         }},
        {"sorted by name, then by quantity descending",
         [](int cat) {
             inventory().sort(cat, 0, true);
             QByteArray out = encodeInventoryFile(cat, inventory().items(cat));
             inventory().sort(cat, 1, false);
             return out + encodeInventoryFile(cat, inventory().items(cat));
         }},
        {"the file changed on disk after reading",
         [&](int cat) {
             // The file loses its items after the load and before the first row is asked for. The
             // list must still give them, so it may not go back to the disk for rows it has not
             // made yet.
             writeFile(dataPath(inventoryFileName(cat)), header());
             return encodeInventoryFile(cat, inventory().items(cat));
         }},
        {"the preferred unit changed after reading",
         [](int cat) {
             defaultSettings.MaltUnits = defaultSettings.HopsUnits = defaultSettings.OtherUnits = 3;
             defaultSettings.YeastUnits = defaultSettings.SupplyUnits = 2;
             QByteArray out;
             // Column 2 holds the units. Row 1 has the unit index 9, so its text depends on the
             // preferred unit, which has just been changed.
             for (int r = 0; r < inventory().count(cat); ++r) out += inventory().subItem(cat, r, 2).toLatin1() + ",";
             return out;
         }},
    };
    for (const Case& c : cases) {
        // Both halves write the files afresh before loading, because some cases save over them or
        // replace them with a bare header.
        SCOPED_TRACE(c.what);
        // Read from the files, no row asked for before the case reads.
        for (int cat = 0; cat < kInvCategoryCount; ++cat) writeFile(dataPath(inventoryFileName(cat)), files[cat]);
        resetInventoryForTests();
        startUp();
        std::array<QByteArray, kInvCategoryCount> lazy;
        for (int cat = 0; cat < kInvCategoryCount; ++cat) lazy[cat] = c.read(cat);

        // The same lists decoded whole before anything else happens.
        for (int cat = 0; cat < kInvCategoryCount; ++cat) writeFile(dataPath(inventoryFileName(cat)), files[cat]);
        resetInventoryForTests();
        startUp();
        // Replaces the lists just loaded with fully decoded items, so nothing in this half is left
        // to be made on demand. The case then reads them exactly as it read the lazy ones.
        for (int cat = 0; cat < kInvCategoryCount; ++cat)
            inventory().replaceAll(cat, decodeInventoryFile(cat, files[cat]).items);
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            ASSERT_EQ(inventory().count(cat), 7) << cat;
            EXPECT_EQ(c.read(cat), lazy[cat]) << cat;
        }
    }
}

// The loader walks a file's entries block by block as the bytes arrive; the
// walk must come to what walking the whole file gives, wherever the blocks end.
TEST_F(InventoryFilesTest, EntriesWalkedAsTheBytesArriveMatchTheWholeWalk)
{
    const QByteArray malt = readHexGolden(QStringLiteral("inventory/malt-entry.hex"));
    QByteArray bad = malt;
    bad[0] = char(0xc9);
    // Record and length field only, 202 bytes. With the length at -1 nothing is consumed after
    // them, so the golden entry that follows must start right at the end of this piece.
    QByteArray noComment = malt.left(202);
    noComment[200] = char(0xff); // a negative comment length
    noComment[201] = char(0xff);
    QByteArray longComment = malt;
    longComment[200] = char(0x40); // 64 bytes, more than the file holds
    longComment[201] = 0;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"good entries", header() + malt + malt + malt},
        {"a bad record between good ones", header() + malt + bad + malt},
        {"a negative comment length", header() + noComment + malt},
        {"cut inside a record", header() + malt + malt.left(150)},
        {"cut inside a comment", header() + malt + malt.left(205)},
        {"cut after a record", header() + malt + malt.left(200)},
        {"cut inside a comment length", header() + malt + malt.left(201)},
        {"a comment longer than the rest", header() + malt + longComment},
        {"another format version", QByteArray(header()).replace(0, 1, "\x64") + malt},
        {"cut inside the header", header().left(40)},
    };
    for (const Case& c : cases) {
        const InvFileContent whole = indexInventoryFile(invMalt, c.bytes);
        // Blocks of one byte stop the walk at each possible place, including between the two bytes
        // of a comment length. 202 is a malt record with its length field, and the other sizes let
        // the ends drift through the entries.
        for (const int block : {1, 7, 74, 202, 1000}) {
            SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
            InvFileIndexer indexer(invMalt);
            for (qsizetype got = 0; got < c.bytes.size();) {
                got = std::min<qsizetype>(got + block, c.bytes.size());
                // advance() gets all bytes so far from the start of the file, not only the new
                // block, so the indexer can keep offsets into the file and pick up an entry that
                // was incomplete before. finish() then sees the complete file and settles what is
                // cut at its end.
                indexer.advance(QByteArrayView(c.bytes).first(got));
            }
            const InvFileContent walked = indexer.finish(c.bytes);
            // The entries are offsets of the good records from the start of the file, so equal
            // vectors mean that both walks found the same places.
            EXPECT_EQ(walked.entries, whole.entries);
            EXPECT_EQ(walked.error, whole.error);
            EXPECT_EQ(walked.badRecords, whole.badRecords);
            EXPECT_EQ(walked.cutRecord, whole.cutRecord);
            EXPECT_EQ(walked.cutComment, whole.cutComment);
        }
    }
    // The whole walk itself, for one damaged file.
    const InvFileContent cut = indexInventoryFile(invMalt, header() + bad + malt + malt.left(205));
    const int entry = static_cast<int>(malt.size());
    // The bad entry takes 211 bytes like the good ones and is left out, so the first offset is the
    // header length plus 211. The last entry has its whole record and 3 of the 9 comment bytes; it
    // is kept at the header length plus 422, with cutComment set.
    EXPECT_EQ(cut.entries, (std::vector<int32_t>{kInvHeaderLength + entry, kInvHeaderLength + 2 * entry}));
    EXPECT_EQ(cut.badRecords, 1);
    EXPECT_TRUE(cut.cutComment);
}

