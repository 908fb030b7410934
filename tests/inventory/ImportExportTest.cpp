/*
 * Checks the CSV exchange of the inventory categories and the shopping list: bytes are written to
 * a test file, imported by the functions or through a window's menu, and the resulting list,
 * closing message and status log are compared with fixed expectations. Further tests cover the
 * inventory report and the backup and restore of the inventory files. The tests work on shared
 * lists, regional settings and scripted prompts and dialogs, so answers and file paths are queued
 * before a command is triggered. An import writes the status log afresh, so a log check belongs
 * directly after the import it is about. Tests on reloading save the category, reset the inventory
 * in memory and start up again, in that order.
 */
#include "services/Printing.h"
#include "services/SelectFolder.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "inventory/ImportExport.h"
#include "inventory/UiInventoryBackup.h"
#include "inventory/InventoryFixture.h"
#include "inventory/InventoryReport.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmInventory.h"
#include "inventory/frmShoppingLst.h"
#include "support/FullDisk.h"
#include "support/ImportProgressUser.h"
#include "support/RecordingDrawTarget.h"

#include <QDir>
#include <QFile>
#include <QTreeView>
#include <functional>
#include <optional>

using namespace qv;
using namespace qv::test;

namespace {

// Starts its tests with two malts in the list: a plain one, and one whose name, cost and comment
// hold the characters a CSV file has to quote or rewrite. Counts such as "2 Records" in the tests
// below come from these two.
class ImportExportTest : public InventoryTest {
protected:
    // The items are appended after startUp, because startUp is also what reads the saved files
    // back in the reload tests. The base class goes first, as the paths and the scripted prompt
    // come from it.
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        // The values stand in column order: item, quantity, units, cost, extract, colour, mash,
        // vintage, comments and the two reorder figures. Numbers carry the leading blanks of the
        // list's display form, which is why many checks below trim them or expect "   10.0".
        inventory().appendItem(invMalt, {"Pale Malt", "   10.0", "Lbs", "  $1.20", "1.032", "   3.0", "Yes", "2008",
                                         "Base malt", "2.", "5."});
        // This item needs the most care in a file: a comma in the name, a grouped cost, and a
        // comment with a line break, a comma and double quotes. An export has to quote the name
        // and write the cost as $1250.00, without its thousands comma.
        inventory().appendItem(invMalt, {"Crystal, 60L", "    1.5", "Kg", "$1,250.00", "1.034", "  60.0", "No", "",
                                         "first line\r\nsecond, \"quoted\"", "0.", "0."});
    }
    // Writes the bytes exactly as given and returns the full path, so the caller decides the
    // encoding and the line ends. A second call with the same name replaces the first file, which
    // the table loops rely on.
    QString csv(const QString& name, const QByteArray& text)
    {
        const QString p = path(name);
        writeFile(p, text);
        return p;
    }
    // Reads the log from disk at each call. A copy kept from before an import therefore does not
    // show what that import wrote.
    static QStringList statusLog() { return fileLines(readFile(paths::statusLogPath())); }
    // The current Malt header. "Inventory" stands above the "qv" tag of a data row and "Malt"
    // above the item's name, so a row has the tag and then 11 fields, the number the
    // missing-column warning refers to.
    const QString malthead = "Inventory,Malt,Quantity,Units,Cost/Unit,Extract,Color,Mash,Vintage,Comments,Reorder At,Reorder Qty\r\n";
    // A whole data line of the Malt file for an item of this name.
    static QByteArray maltRow(const QByteArray& name) { return "qv," + name + ",1.0,Lbs,$1.00,1.037,2.0,Yes,,,0,0\r\n"; }
};

// checkFieldFormat returns true when the field is wrong, so the last value of a case means
// "fails". Code -1 takes a bare number, and a sign, a blank or an exponent fails it; -2 also takes
// a currency sign. A positive code is the greatest length: with 3, "abc" passes and "abcd" fails.
// An empty field passes as a number.
TEST_F(ImportExportTest, FieldFormatChecks)
{
    const struct {
        const char* field;
        int code;
        bool fails;
    } cases[] = {{"1.5", -1, false}, {"-1", -1, true},     {" 1.5", -1, true}, {"1.5e2", -1, true},
                 {"$2.50", -2, false}, {"$2.50", -1, true}, {"1,000", -2, true}, {"", -1, false},
                 {"abc", 3, false},    {"abcd", 3, true}};
    for (const auto& c : cases) EXPECT_EQ(checkFieldFormat(c.field, c.code), c.fails) << c.field << " " << c.code;
}

// Runs one file through export, a replacing import, save and reload, and then an adding import.
// The steps build on each other: the file written first is the one both imports read.
TEST_F(ImportExportTest, ExportAndImportRoundTripInTheCurrentLayout)
{
    const QString file = path("malt.csv");
    ExchangeOutcome out = exportInventoryCsv(invMalt, file);
    EXPECT_EQ(out.text, "Successfully Exported 2 Records");
    EXPECT_EQ(out.title, "Export Success");
    // The raw bytes are checked, not a parsed form, since the quoting, the line ends and the
    // missing grouping are what another program would see.
    const QByteArray written = readFile(file);
    EXPECT_TRUE(written.startsWith(malthead.toLatin1()));
    // Numbers in their columns' forms, without grouping.
    EXPECT_TRUE(written.contains("qv,Pale Malt,10.0,Lbs,$1.20,1.032,3.0,Yes,2008,Base malt,2,5\r\n"));
    EXPECT_TRUE(written.contains("qv,\"Crystal, 60L\",1.5,Kg,$1250.00,"));
    // The first three lines are skipped because the head of a log holds the date and time. The
    // empty string is the blank line between the item list and the counts.
    EXPECT_EQ(statusLog().mid(3), (QStringList{"Exporting to File: " + file, "1) Pale Malt", "2) Crystal, 60L", "",
                                                " 2 Records Exported", "No Errors"}));

    // Taken before the import replaces the list, so that the reloaded quantity can be compared
    // with the fixture's own text and not with a value that has already been through the file.
    const std::vector<InvItem> before = inventory().items(invMalt);
    out = importInventoryCsv(invMalt, file, true);
    EXPECT_EQ(out.text, "Successfully Imported 2 Records");
    EXPECT_TRUE(out.changed);
    ASSERT_EQ(inventory().count(invMalt), 2);
    EXPECT_EQ(field(invMalt, 0, "Qty"), "   10.0"); // the number, shown as a loaded item's
    EXPECT_EQ(field(invMalt, 1, "Item"), "Crystal, 60L");
    EXPECT_EQ(field(invMalt, 1, "Cost"), "$1,250.00");
    // The line break and the comma survive, but the double quotes come back as single ones: the
    // exchange does not keep a double quote inside a text.
    EXPECT_EQ(field(invMalt, 1, "Comments"), "first line\r\nsecond, 'quoted'");
    EXPECT_EQ(field(invMalt, 1, "ReorderQty"), "0");
    // Saved and loaded again, the values are those before the exchange.
    ASSERT_EQ(saveInventory(invMalt), 0);
    // The reset drops the lists from memory. Without it the checks below would look at the
    // imported values again and say nothing about the saved file.
    resetInventoryForTests();
    startUp();
    EXPECT_EQ(field(invMalt, 1, "Cost"), "$1,250.00");
    EXPECT_EQ(field(invMalt, 0, "Qty"), before[0][1]);

    // Added to the existing entries, every item is there twice.
    out = importInventoryCsv(invMalt, file, false);
    // Two items in the list and the same two from the file make four. The inventory does not merge
    // equal names, unlike the shopping list, where a repeated item adds to the quantity of its
    // row.
    EXPECT_EQ(inventory().count(invMalt), 4);
}

// With a decimal comma and the euro after the number, what the list shows is
// exported as it shows and comes back whole.
TEST_F(ImportExportTest, ARoundTripKeepsItsValuesWithADecimalComma)
{
    // The regional form has to be set before the item is built, because shownCurrency below takes
    // its currency sign, its place and the decimal sign from it. The fixture's malts are cleared
    // as their texts are in the US form.
    useGermanRegional();
    inventory().clear(invMalt);
    inventory().appendItem(invMalt, {"Pale Malt", "10,5", "Kg", shownCurrency(1250.5), "1,032", "3,5", "Yes", "",
                                     "", "2,", "5,"});
    const QString file = path("malt.csv");
    ASSERT_EQ(exportInventoryCsv(invMalt, file).title, "Export Success");
    const ExchangeOutcome out = importInventoryCsv(invMalt, file, true);
    EXPECT_EQ(out.text, "Successfully Imported 1 Record");
    ASSERT_EQ(inventory().count(invMalt), 1);
    EXPECT_EQ(field(invMalt, 0, "Qty"), "   10,5");
    EXPECT_EQ(field(invMalt, 0, "Cost"), shownCurrency(1250.5));
    EXPECT_EQ(field(invMalt, 0, "Extract"), "1,032");
    // A decimal comma is also the field separator here, so the numbers have to be quoted. The cost
    // loses its thousands sign but keeps the euro: 1250.5 is written as "1250,50 €". The
    // comparison is in Windows-1252, the encoding the export uses.
    EXPECT_TRUE(readFile(file).contains(toCp1252(u"qv,Pale Malt,\"10,5\",Kg,\"1250,50 €\",\"1,032\",\"3,5\"")));
    EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Qty")), 10.5);
    EXPECT_DOUBLE_EQ(invCostValue(field(invMalt, 0, "Cost")), 1250.5);
}

// An older header starts with the category itself and has other captions and another column order.
// One file holds a good row, a blank line, a wrong tag, a comment that is too long and a quantity
// that is no number, so one log shows the different findings together.
TEST_F(ImportExportTest, OlderLayoutAndFindingsWithTheStatusLog)
{
    const QString file = csv("old.csv", "Malt,Variety,Qty,Units,Vintage,Type,Color,Extract,Notes\r\n"
                                         "qv,Pale,10,Lbs,1999,Grain,2,1.036,Base\r\n"
                                         "\r\n"
                                         "xx,Bad line\r\n"
                                         "qv,Crystal,1,Lbs,1999,Extract,60,1.034," +
                                             QByteArray(51, 'n') +
                                             "\r\n"
                                             "qv,Dark,abc,Lbs,1999,Extract,500,1.030,x\r\n");
    const ExchangeOutcome out = importInventoryCsv(invMalt, file, true);
    EXPECT_EQ(out.text, "Imported 2 Records\n\n2 Records Left Out (Lines 4, 6)\n1 Record Changed (Line 5)\n\n"
                        "See QVStatus.log for Details");
    EXPECT_EQ(out.title, "Import Incomplete");
    EXPECT_EQ(out.icon, MsgIcon::Exclamation);
    ASSERT_EQ(inventory().count(invMalt), 2);
    // This layout has no cost or reorder columns, and those fields come out as $0.00 and 0. The
    // values are also put into the current column order: extract before colour, although the file
    // has them the other way round.
    EXPECT_EQ(inventory().item(invMalt, 0),
              (InvItem{"Pale", "   10.0", "Lbs", "$0.00", "1.036", "   2.0", "Yes", "1999", "Base", "0", "0"}));
    EXPECT_EQ(field(invMalt, 1, "Item"), "Crystal");
    // The file holds 51 letters and the field takes 50. The row is kept with the text cut, and is
    // therefore told as changed, not as left out.
    EXPECT_EQ(field(invMalt, 1, "Comments"), QString(50, 'n'));
    // The whole log is compared with a stored text. The line with the time and the one with the
    // file's path differ from run to run, so both are replaced by fixed words before the
    // comparison.
    const QStringList golden = fileLines(readFile(testDataPath("inventory/import-status.log")));
    QStringList log = statusLog();
    log[1] = "<date and time>";
    log[3] = "Importing Malt Items from File: <file>";
    EXPECT_EQ(log, golden);
}

// A row that cannot be stored as it stands is left out, never stored shifted
// or as 0, and the closing message names its line; an empty field keeps its
// default.
TEST_F(ImportExportTest, RowsThatCannotBeStoredAsTheyStandAreLeftOutAndTold)
{
    const QString leftOut = "Imported 1 Record\n\n1 Record Left Out (Line 3)\n\nSee QVStatus.log for Details";
    // An empty stored item means that the row has to be left out, and an empty logLine means that
    // no log text is looked for. The rows differ from a correct one in a single respect, so a
    // failure points to one rule.
    const struct {
        const char* name;
        QByteArray row;
        InvItem stored; // empty: the row is left out
        QString message;
        QString logLine;
    } cases[] = {
        {"a letter in a number", "qv,Pale,abc,Lbs,$1.00,1.037,2.0,Yes,,,0,0", {}, leftOut,
         "Warning: Line  3  not imported: Quantity='abc' is not a number"},
        // "No" would land under Color.
        {"a missing column", "qv,Pale,10,Lbs,$1.00,1.037,No,2020,note,0,0", {}, leftOut,
         "Warning: Line  3  not imported: 10 of its 11 fields are there (a column is missing)"},
        {"an extra column", "qv,Pale,10,Lbs,$1.00,1.037,2.0,No,2020,note,0,0,5", {}, leftOut,
         "Warning: Line  3  not imported: it holds data after its last field, Reorder Qty ('5')"},
        // The file's points settle its commas: they group, and the number is kept.
        {"a grouped quantity", "qv,Pale,\"1,250\",Lbs,$1.00,1.037,2.0,No,,,0,0",
         {"Pale", " 1250.0", "Lbs", "  $1.00", "1.037", "   2.0", "No", "", "", "0", "0"},
         "Successfully Imported 2 Records", ""},
        {"two commas in a quantity", "qv,Pale,\"1,2,3\",Lbs,$1.00,1.037,2.0,No,,,0,0", {}, leftOut,
         "Warning: Line  3  not imported: Quantity='1,2,3' is not a number"},
        {"empty fields", "qv,Pale,,Lbs,,1.037,,No,,,,", {"Pale", "", "Lbs", "", "1.037", "", "No", "", "", "", ""},
         "Successfully Imported 2 Records", ""},
        // As a spreadsheet may write them.
        {"empty columns after the last", "qv,Pale,10,Lbs,$1.00,1.037,2.0,No,2020,note,0,0,,",
         {"Pale", "   10.0", "Lbs", "  $1.00", "1.037", "   2.0", "No", "2020", "note", "0", "0"}, "Successfully Imported 2 Records",
         ""},
        {"a comment longer than its field", "qv,Pale,10,Lbs,$1.00,1.037,2.0,No,2020," + QByteArray(51, 'c') + ",0,0",
         {"Pale", "   10.0", "Lbs", "  $1.00", "1.037", "   2.0", "No", "2020", QString(50, 'c'), "0", "0"},
         "Imported 2 Records\n\n1 Record Changed (Line 3)\n\nSee QVStatus.log for Details",
         "Warning: Line  3 , Field format Problem with field:Comments='" + QString(51, 'c') +
             "' - truncated to  50  characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good row does more than fill the list. It lets the replacing import go through, and
        // its quantity 1.0 shows that the column's decimal sign is the point, which is how "1,250"
        // in the same column becomes 1250.0 and not 1.25.
        const ExchangeOutcome out =
            importInventoryCsv(invMalt, csv("rows.csv", malthead.toLatin1() + maltRow("Good") + c.row + "\r\n"), true);
        EXPECT_EQ(out.text, c.message);
        // A truncated comment counts as a finding as well: the row is stored, yet the message
        // carries the exclamation mark like the one for a row left out.
        EXPECT_EQ(out.icon, c.message.startsWith("Successfully") ? MsgIcon::None : MsgIcon::Exclamation);
        EXPECT_TRUE(out.changed);
        // The count comes first and stops the test when it is wrong, because item 1 is read below
        // and exists only if the tested row was stored.
        ASSERT_EQ(inventory().count(invMalt), c.stored.isEmpty() ? 1 : 2);
        EXPECT_EQ(field(invMalt, 0, "Item"), "Good");
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(inventory().item(invMalt, 1), c.stored);
        }
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(statusLog().contains(c.logLine)) << statusLog().join('\n').toStdString();
        }
    }
    // The empty fields of a stored row are saved as the column's default.
    importInventoryCsv(invMalt, csv("e.csv", malthead.toLatin1() + "qv,Pale,,Lbs,,1.04,,No,,,,\r\n"), true);
    ASSERT_EQ(saveInventory(invMalt), 0);
    resetInventoryForTests();
    startUp();
    // In memory the fields stayed blank. The 0.0 and $0.00 appear only after the save and the
    // reload, so a blank quantity does not survive the inventory's own file, though it does
    // survive the import.
    EXPECT_EQ(trimBlanks(field(invMalt, 0, "Qty")), "0.0");
    EXPECT_EQ(trimBlanks(field(invMalt, 0, "Cost")), "$0.00");
    EXPECT_EQ(trimBlanks(field(invMalt, 0, "Color")), "0.0");
}

// All the imports in the table ask for a replacement, the mode in which a list could be lost. The
// list may be replaced only after at least one record was read, so a bad header, an empty file or
// a file of bad rows has to leave the two malts in place.
TEST_F(ImportExportTest, ImportsThatStopLeaveTheListAsItWas)
{
    const std::vector<InvItem> before = inventory().items(invMalt);
    struct Case {
        const char* name;
        QByteArray text;
        QString message;
    };
    // In the case with the end line, a row whose fields are all empty closes the data, so "qv,Two"
    // after it is not looked at and no bad line is told. In the junk case the bad line is read,
    // and so it is counted and named.
    const Case cases[] = {
        {"empty", "",
         "Wrong File Structure Type, Expected 'Malt' but Read '', Import Aborted (See Log File)"},
        // Nothing after the header, or only an end line or bad lines: a
        // Replace that read no record leaves the list and says so.
        {"header only", malthead.toLatin1(), "No Records Were Imported, the Malt List Was Left Unchanged"},
        {"end line after the header", malthead.toLatin1() + ",,,,\r\nqv,Two\r\n",
         "No Records Were Imported, the Malt List Was Left Unchanged"},
        {"junk after the header", malthead.toLatin1() + "junk\r\n",
         "No Records Were Imported, the Malt List Was Left Unchanged\n\n1 Record Left Out (Line 2)\n\nSee "
         "QVStatus.log for Details"},
        {"other category",
         "Inventory,Hops,Quantity\r\nqv,x\r\n",
         "Wrong File Structure Type, Expected 'Malt' but Read 'Hops', Import Aborted (See Log File)"},
        {"unit caption",
         "Inventory,Malt,Quantity,Units,Unit,Extract\r\nqv,x\r\n",
         "Invalid Field, Expected 'Cost/Unit' but Read 'Unit', Import Aborted (See Log File)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeOutcome out = importInventoryCsv(invMalt, csv("f.csv", c.text), true);
        EXPECT_EQ(out.text, c.message);
        EXPECT_FALSE(out.changed);
        // The whole content is compared, not just the count: a list cleared and filled with two
        // other items would have the right size.
        EXPECT_EQ(inventory().items(invMalt), before);
    }
    // The header report marks the failing field under the echoed header.
    const QStringList log = statusLog();
    // This log belongs to the last case of the table, the one with the wrong unit caption, so that
    // case has to stay last. If the text is missing, indexOf gives -1 and echo becomes 0, and the
    // check below stops the test before the log is read at wrong places.
    const int echo = static_cast<int>(log.indexOf("The following was read from the file...")) + 1;
    ASSERT_GT(echo, 0);
    // The six captions that were read are filled up with empty ones to the 12 of the full header,
    // hence the row of commas at the end.
    EXPECT_EQ(log[echo], "Inventory,Malt,Quantity,Units,Unit,Extract,,,,,,");
    // The marks start below the failing caption: "Inventory," takes 10 characters, "Malt," 5,
    // "Quantity," 9 and "Units," 6, together 30. There are nine marks because the expected
    // caption, Cost/Unit, has nine letters, although the word read has four.
    EXPECT_EQ(log[echo + 1], QString(30, ' ') + "^^^^^^^^^");
    EXPECT_EQ(log[echo + 3], QString(30, ' ') + "+++++++++--- Expected the string 'Cost/Unit'");
    EXPECT_TRUE(log.contains("Fatal Errors Encountered"));

    // An end line stops the import; what came before it is kept.
    const ExchangeOutcome ended =
        importInventoryCsv(invMalt, csv("e.csv", malthead.toLatin1() + maltRow("One") + ",,,\r\n" + maltRow("Two")), true);
    EXPECT_EQ(ended.text, "Successfully Imported 1 Record\r\n\r\nThe Import Stopped at the End Line (Line 3)");
    EXPECT_TRUE(ended.changed);
    ASSERT_EQ(inventory().count(invMalt), 1);
    EXPECT_EQ(field(invMalt, 0, "Item"), "One");
}

// Calls the window's handler with index 0, the entry that replaces the existing items. The
// function alone does not set dataChanged or remember a folder; those are checked here through the
// window.
TEST_F(ImportExportTest, WindowImportMarksTheCategoryChanged)
{
    frmInventory* w = frmInventory::instance();
    const QString file = path("m.csv");
    exportInventoryCsv(invMalt, file);
    // The answer and the path are queued before the handler is called, because it asks its
    // questions while it runs: first the warning about the deletion, then the file.
    prompt.answers = {MsgAnswer::Yes};
    dialogs.paths = {file};
    w->mnuFileImport_Click(0);
    EXPECT_EQ(prompt.shown[0].text, "WARNING: This will DELETE all the existing Malt Inventory Items!\r\n\r\n"
                                    "       Are you sure you want to proceed?");
    EXPECT_EQ(prompt.last().text, "Successfully Imported 2 Records");
    EXPECT_TRUE(dataChanged);
    // After the import the settings hold the folder of the chosen file, without the file's name.
    // The test's files lie in programDir, so that is the path expected.
    EXPECT_EQ(settings.values.value("Inventory/File Path"), QDir(programDir()).absolutePath());
}

// Replace Existing Entries warns only when the category holds items: an empty
// one loses nothing.
TEST_F(ImportExportTest, ReplacingAnEmptyCategoryAsksNothing)
{
    // The file is exported while the two malts are still there and the category is emptied
    // afterwards. In the other order the file would hold no records to import.
    frmInventory* w = frmInventory::instance();
    const QString file = path("m.csv");
    exportInventoryCsv(invMalt, file);
    inventory().clear(invMalt);
    ASSERT_EQ(inventory().count(invMalt), 0);
    // Messages shown earlier are dropped, so the comparison below with a list of one text proves
    // that no question came before the result.
    prompt.shown.clear();
    dialogs.paths = {file};
    w->mnuFileImport[0]->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{"Successfully Imported 2 Records"});
    EXPECT_EQ(inventory().count(invMalt), 2);
}

// As a brewer does it: Replace Existing Entries on a file with a letter in a
// quantity and a row short of a column. The message tells both; the list and
// the saved category hold the good rows, none shifted or zeroed.
TEST_F(ImportExportTest, ReplaceThroughTheMenuTellsTheRowsItLeftOut)
{
    // Takes the path of a user: menu entry, warning, file dialog, message, the view on the screen,
    // and at last the saved file. The same findings are tested above by calling the import
    // directly.
    frmInventory* w = frmInventory::instance();
    const QString file = csv("bad.csv", malthead.toLatin1() + "qv,Pale,10,Lbs,$1.00,1.037,2.0,Yes,,,0,0\r\n" +
                                            "qv,Munich,5,Lbs,$1.20,1.035,9.0,Yes,,,0,0\r\n" +
                                            "qv,Crystal,abc,Lbs,$1.50,1.034,60.0,No,,,0,0\r\n" +
                                            "qv,Wheat,3,Lbs,$1.10,1.037,2.5,Yes,,,0,0\r\n" +
                                            "qv,Chocolate,1,Lbs,$2.00,1.028,No,,,0,0\r\n" +
                                            "qv,Oats,2,Lbs,$0.90,1.033,1.0,Yes,,,0,0\r\n" +
                                            "qv,Rye,4,Lbs,$1.30,1.030,3.5,Yes,,,0,0\r\n");
    prompt.answers = {MsgAnswer::Yes};
    dialogs.paths = {file};
    w->mnuFileImport[0]->trigger();
    EXPECT_EQ(dialogs.requests.last().title, "Import Malt Inventory Items from CSV File");
    EXPECT_EQ(prompt.last().text, "Imported 5 Records\n\n2 Records Left Out (Lines 4, 6)\n\nSee QVStatus.log for Details");
    EXPECT_EQ(prompt.last().title, "Import Incomplete");
    EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(dataChanged);
    // Reads the model behind the list on the screen, not the inventory itself. Column 0 is the
    // name, 1 the quantity and 5 the colour: a quantity read as 0 or a row shifted by a missing
    // column would show in one of these.
    const QAbstractItemModel* list = w->lvInventory[invMalt]->model();
    QStringList shown;
    for (int r = 0; r < list->rowCount(); ++r)
        shown << list->index(r, 0).data().toString() + "|" + trimBlanks(list->index(r, 1).data().toString()) + "|" +
                     trimBlanks(list->index(r, 5).data().toString());
    EXPECT_EQ(shown, (QStringList{"Pale|10.0|2.0", "Munich|5.0|9.0", "Wheat|3.0|2.5", "Oats|2.0|1.0", "Rye|4.0|3.5"}));
    const QStringList log = statusLog();
    EXPECT_TRUE(log.contains("Warning: Line  4  not imported: Quantity='abc' is not a number"));
    EXPECT_TRUE(log.contains("Warning: Line  6  not imported: 10 of its 11 fields are there (a column is missing)"));
    EXPECT_TRUE(log.contains(" 2 Bad Records Skipped"));
    EXPECT_TRUE(log.contains(" 5 Records Imported"));

    // Closed, the window writes the category; read again, it holds the same.
    w->mnuFileClose->trigger();
    resetInventoryForTests();
    startUp();
    ASSERT_EQ(inventory().count(invMalt), 5);
    // Rows are counted from 0 among the five that were kept: row 4 is Rye with 4 and row 2 is
    // Wheat with the colour 2.5.
    EXPECT_EQ(trimBlanks(field(invMalt, 4, "Qty")), "4.0");
    EXPECT_EQ(trimBlanks(field(invMalt, 2, "Color")), "2.5");
}

// Covers export, replacing import, adding import, bad rows and a wrong header for the shopping
// list. The steps share one list, so the counts at the end depend on those before.
TEST_F(ImportExportTest, ShoppingListExchange)
{
    ShoppingList& l = shoppingList();
    l.addItem(0, "Crystal, 60L", 2, true, "Lbs", 1.5);
    l.addItem(1, "Cascade", 3, true, "Oz", 400);
    const QString file = path("shop.csv");
    EXPECT_EQ(exportShoppingListCsv(file).text, "Successfully Exported 2 Records");
    // The amounts are written without grouping, and the last row, tagged "qvt", carries the total:
    // 2.0 × 1.50 = 3.00 and 3.0 × 400.00 = 1200.00 make 1203.00. The list itself shows the same
    // total grouped, as $1,203.00.
    EXPECT_EQ(readFile(file), QByteArray("Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                                         "qv,Malt,\"Crystal, 60L\",2.0,Lbs,$1.50,$3.00\r\n"
                                         "qv,Hops,Cascade,3.0,Oz,$400.00,$1200.00\r\n"
                                         "qvt,Total Cost,,,,,$1203.00\r\n"));
    ExchangeOutcome in = importShoppingListCsv(file, true);
    EXPECT_EQ(in.text, "Successfully Imported 2 Record(s)");
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(l.cellText(0, 1), "Crystal, 60L");
    EXPECT_EQ(l.totalText(), "$1,203.00");
    in = importShoppingListCsv(file, false);
    // The import before this line added to the list, and Cascade was in it with 3. The same item
    // is merged into its row, so the quantity is 3 + 3 = 6.0 and no second row appears.
    EXPECT_EQ(l.cellText(1, 2), "6.0");

    // A bad tag, and a row whose quantity is no number: both left out and told, neither counted as imported.
    const QString bad = csv("bad.csv", "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                                       "qv,Malt,Pale,1.0,Lbs,$1.00,$1.00\r\nxx,1,2\r\nqv,Hops,Saaz,1.0,Oz,$2.00,$2.00\r\n"
                                       "qv,Hops,Bad,abc,Oz,$2.00,$2.00\r\nqvt,Total Cost,,,,,$3.00\r\n");
    in = importShoppingListCsv(bad, true);
    EXPECT_EQ(in.text, "Imported 2 Record(s)\n\n2 Records Left Out (Lines 3, 5)\n\nSee QVStatus.log for Details");
    EXPECT_EQ(in.title, "Import Incomplete");
    EXPECT_TRUE(statusLog().contains("WARNING: Expected 'qv' or 'qvt' and read 'xx'"));
    EXPECT_TRUE(statusLog().contains("WARNING: Line 5 not imported, its Quantity 'abc' is not a number: Bad"));
    EXPECT_TRUE(statusLog().contains(" 2 Records Imported"));
    EXPECT_EQ(l.rowCount(), 2);

    in = importShoppingListCsv(csv("wrong.csv", "Shopping,Type\r\n"), true);
    EXPECT_EQ(in.text, "Wrong File Structure Type, Expected 'Shopping List' but Read 'Shopping', Import Aborted (See Log "
                       "File)");
    // The two rows are still those of the import before. A header that does not begin with the
    // right words ends the import before the list is touched, even when a replacement was asked
    // for.
    EXPECT_EQ(l.rowCount(), 2);
}

// A value that a point and a comma as the decimal sign read differently is
// read by the sign the rest of its column shows, the same on every desktop; in
// a column that shows none it is left out and told with its line, never
// guessed. The shopping list and the inventory read by the one rule.
TEST_F(ImportExportTest, AmbiguousValuesAreSettledByTheirColumnOrLeftOut)
{
    // Marks the cases in which the value must be left out. An empty optional keeps "not read"
    // apart from a value that was read as 0.
    const std::optional<double> out;
    // A value with one sign and three digits after it is open: "1.500" is 1.5 or 1500. Beside
    // "2,5" the comma is the column's decimal sign, so the point groups and it is 1500; beside
    // "2.5" it is 1.5; beside "1" it stays open. "12.345.678" can only be grouped, since a decimal
    // sign occurs once, and in "1.688,18 €" the last sign is the decimal one.
    const struct {
        const char* text; // UTF-8
        const char* other; // another row's value in the same column: what else the column shows
        std::optional<double> read;
    } cases[] = {
        {"1.500", "1", out},          {"1.500", "2,5", 1500},     {"1.500", "2.5", 1.5},
        {"12.345", "1", out},         {"12.345", "2,5", 12345},   {"1,500", "1", out},
        {"1,500", "2.5", 1500},       {"1,500", "2,5", 1.5},
        {"12.345.678", "1", 12345678}, {"1.688,18 €", "1", 1688.18}, {"$1,250.00", "1", 1250},
        {"1,5", "1", 1.5},            {"1.5", "1", 1.5},
    };
    const QByteArray shopHead = "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n";
    const QString leftOutLine3 = "1 Record Left Out (Line 3)";
    // The same table runs on different desktops with the same results expected. An import that
    // fell back on the desktop's own decimal sign would pass on some of them and fail on others.
    for (const char* desktop : kTravelDesktops) {
        useRegional(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ", " + c.text + " beside " + c.other);
            // The values are put in quotes because some contain a comma, which would otherwise
            // split them into two fields. This also shows that quotes do not turn a number into
            // text.
            const QByteArray v = QByteArray("\"") + c.text + "\"";
            const QByteArray other = QByteArray("\"") + c.other + "\"";
            // The value as a quantity, then as a cost per unit.
            for (const bool asCost : {false, true}) {
                // Starts without rows, so that rows of the case before cannot be counted when an
                // import is refused and leaves the list as it was.
                shoppingList().replaceRows({});
                // The total column holds "x", and the row is still expected to be read: an import
                // works out the total from quantity and cost and does not take it from the file.
                const QByteArray row = asCost ? "qv,Malt,Pale,1,Lbs," + v + ",x\r\n" : "qv,Malt,Pale," + v + ",Lbs,1,x\r\n";
                const QByteArray otherRow = asCost ? "qv,Hops,Saaz,1,Oz," + other + ",x\r\n" : "qv,Hops,Saaz," + other + ",Oz,1,x\r\n";
                ExchangeOutcome in = importShoppingListCsv(csv("shop.csv", shopHead + otherRow + row), true);
                const int good = 1; // the other row
                if (c.read) {
                    ASSERT_EQ(shoppingList().rowCount(), good + 1) << in.text.toStdString();
                    const ShopRow& r = shoppingList().rows().back();
                    // A row without a cost gives -1 here, which matches none of the expected
                    // values, so a missing cost shows as a failed comparison and does not end the
                    // test with an exception.
                    EXPECT_DOUBLE_EQ(asCost ? r.unitCost.value_or(-1).amount : r.quantity, *c.read);
                } else {
                    EXPECT_EQ(shoppingList().rowCount(), good);
                    EXPECT_TRUE(in.text.contains(leftOutLine3)) << in.text.toStdString();
                    EXPECT_FALSE(statusLog().filter("WARNING: Line 3 not imported, its ").isEmpty());
                }

                // The same value goes through the inventory import, once as quantity and once as
                // cost, to show that both imports decide alike. The other number fields hold whole
                // numbers and cannot be misread.
                const QByteArray invRow = asCost ? "qv,Pale,1,Lbs," + v + ",1,2,Yes,,,0,0\r\n"
                                                 : "qv,Pale," + v + ",Lbs,1,1,2,Yes,,,0,0\r\n";
                const QByteArray otherInvRow = asCost ? "qv,Good,1,Lbs," + other + ",1,2,Yes,,,0,0\r\n"
                                                      : "qv,Good," + other + ",Lbs,1,1,2,Yes,,,0,0\r\n";
                in = importInventoryCsv(invMalt, csv("inv.csv", malthead.toLatin1() + otherInvRow + invRow), true);
                if (c.read) {
                    ASSERT_EQ(inventory().count(invMalt), good + 1) << in.text.toStdString();
                    const QString kept = field(invMalt, good, asCost ? "Cost" : "Qty");
                    // The rounding to two decimals changes none of the values in the table; the
                    // finest of them is 1688.18.
                    EXPECT_DOUBLE_EQ(asCost ? invCostValue(kept) : invNumberValue(kept), roundDecimals(*c.read, 2));
                } else {
                    EXPECT_EQ(inventory().count(invMalt), good);
                    EXPECT_TRUE(in.text.contains(leftOutLine3)) << in.text.toStdString();
                    // The inventory's log has two blanks on both sides of the line number and
                    // names the column, while the shopping list's log has single blanks. The texts
                    // are therefore looked for separately.
                    EXPECT_FALSE(statusLog().filter(QString("Warning: Line  3  not imported: ") +
                                                    (asCost ? "Cost/Unit" : "Quantity"))
                                     .isEmpty());
                }
            }
        }
    }
    // What the log says of a value left out: the two numbers it could be.
    setRegional(Regional::usEnglish());
    // The row is alone in the file, so nothing else in its column can settle 1.500. The log has to
    // give both readings, and with the US form set just before, the first one is written as 1.5.
    importInventoryCsv(invMalt, csv("inv.csv", malthead.toLatin1() + "qv,Pale,1.500,Lbs,1,1,2,Yes,,,0,0\r\n"), true);
    EXPECT_TRUE(statusLog().contains(
        "Warning: Line  2  not imported: Quantity='1.500' could be 1.5 or 1500, and its column does not show which"));
}

// Sheets as brewers make them by hand, on each desktop: each column is read
// by its own values and what its field can hold, never by another column. A
// value that stays open, or lies outside what its field holds, is left out
// and told with its line and field.
TEST_F(ImportExportTest, HandMadeSheetsReadEachColumnAsMeantOnEveryDesktop)
{
    // What one kept row must hold, as numbers. The texts differ between the desktops, so the
    // checks read them back into numbers before they compare.
    struct Kept {
        const char* item;
        double qty, cost, extract;
    };
    for (const char* desktop : kTravelDesktops) {
        useRegional(desktop);
        // The table is built inside the loop, after the desktop is set, because one log line
        // contains plainNumber(1.5), which is 1.5 on one desktop and 1,5 on another. Moved out of
        // the loop, it would keep the form of a single desktop.
        const struct {
            const char* name;
            const char* rows; // UTF-8, after the header
            std::vector<Kept> kept;
            QString logLine; // the line left out, or none
        } cases[] = {
            {"German: extracts with a point beside prices with a comma",
             "qv,Pale,\"12,5\",Kg,\"1,35 €\",1.036,\"3,5\",Yes,,,0,0\r\n"
             "qv,Munich,3,Kg,\"2,10 €\",1.037,9,Yes,,,0,0\r\n",
             {{"Pale", 12.5, 1.35, 1.036}, {"Munich", 3, 2.1, 1.037}}, QString()},
            {"US: amounts with a comma beside prices with a point",
             "qv,Pale,\"1,500\",Kg,$1.35,1.036,3.5,Yes,,,0,0\r\n"
             "qv,Munich,\"0,250\",Kg,$2.10,1.037,9,Yes,,,0,0\r\n",
             {{"Pale", 1.5, 1.35, 1.036}, {"Munich", 0.25, 2.1, 1.037}}, QString()},
            {"a gravity with a comma and nothing else",
             "qv,Pale,2,Kg,3,\"1,044\",3,Yes,,,0,0\r\n", {{"Pale", 2, 3, 1.044}}, QString()},
            {"a quantity column that shows nothing, beside a cost column that shows a comma",
             "qv,Pale,\"1.500\",Kg,\"1,35 €\",1.036,3,Yes,,,0,0\r\n"
             "qv,Munich,2,Kg,\"2,10 €\",1.037,9,Yes,,,0,0\r\n",
             {{"Munich", 2, 2.1, 1.037}},
             "Warning: Line  2  not imported: Quantity='1.500' could be " + plainNumber(1.5) +
                 " or 1500, and its column does not show which"},
            {"an extract of a thousand",
             "qv,Pale,2,Kg,$1.35,1036,3,Yes,,,0,0\r\n"
             "qv,Munich,2,Kg,$2.10,1.037,9,Yes,,,0,0\r\n",
             {{"Munich", 2, 2.1, 1.037}}, "Warning: Line  2  not imported: Extract='1036' is above 2, the most it can be"},
        };
        // Three rules settle the open values here. An extract may be 2 at the most, so "1,044" can
        // only be 1.044. A thousand is not written with a leading zero, so "0,250" is 0.25 and
        // makes the comma the decimal sign of its column, which turns "1,500" above it into 1.5.
        // The comma of a cost column does not help a quantity column.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ", " + c.name);
            // The rows are held as UTF-8 and converted to Windows-1252, so the euro sign reaches
            // the import as the single byte that code page has for it.
            const QByteArray bytes = toCp1252(malthead + QString::fromUtf8(c.rows));
            const ExchangeOutcome in = importInventoryCsv(invMalt, csv("sheet.csv", bytes), true);
            if (!c.logLine.isEmpty()) {
                EXPECT_EQ(in.text, "Imported 1 Record\n\n1 Record Left Out (Line 2)\n\nSee QVStatus.log for Details");
                EXPECT_TRUE(statusLog().contains(c.logLine)) << statusLog().join('\n').toStdString();
            } else {
                EXPECT_EQ(in.text, "Successfully Imported " + countOf(qint64(c.kept.size()), u"Record", u"Records"));
            }
            // Stops the test when the number of rows is wrong, because the loop below reads one
            // row of the inventory for each expected one.
            ASSERT_EQ(inventory().count(invMalt), int(c.kept.size()));
            for (int row = 0; row < int(c.kept.size()); ++row) {
                const Kept& k = c.kept[size_t(row)];
                EXPECT_EQ(field(invMalt, row, "Item"), k.item);
                EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, row, "Qty")), k.qty);
                EXPECT_DOUBLE_EQ(invCostValue(field(invMalt, row, "Cost")), k.cost);
                EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, row, "Extract")), k.extract);
            }
        }

        // The shopping list by the same rule: the US sheet's amounts are 1.5 and 0.25 kg.
        const ExchangeOutcome shop = importShoppingListCsv(
            csv("shop.csv", "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                            "qv,Malt,Pale,\"1,500\",Kg,$1.35,x\r\nqv,Malt,Munich,\"0,250\",Kg,$2.10,x\r\n"),
            true);
        EXPECT_EQ(shop.text, "Successfully Imported 2 Record(s)");
        ASSERT_EQ(shoppingList().rowCount(), 2);
        // "1,500" alone would be left open. It is "0,250" in the next row that shows the comma to
        // be a decimal sign, so the first quantity is settled by a row that comes after it, and
        // the column has to be looked at as a whole.
        EXPECT_DOUBLE_EQ(shoppingList().row(0).quantity, 1.5);
        EXPECT_DOUBLE_EQ(shoppingList().row(1).quantity, 0.25);
        EXPECT_DOUBLE_EQ(shoppingList().row(0).unitCost.value_or(-1).amount, 1.35);
    }
}

namespace {

// An item of a category with its numbers as a file loads them (keys and values).
InvRow travelItem(int cat, const QString& name, const std::vector<std::pair<const char*, double>>& numbers,
                  const std::vector<std::pair<const char*, const char*>>& texts)
{
    // The row gets as many texts as the category has columns. They stay empty unless set below,
    // which is what the tests on blank reorder figures need.
    InvRow row(InvItem(invColumnCount(cat)));
    row.texts[0] = name;
    // invColumnPosition counts from 1 and gives 0 for a column the category does not have, hence
    // the check for more than 0 and the index pos - 1. This lets one list of numbers serve all the
    // categories: an alpha value is simply skipped for malts.
    for (const auto& [key, v] : numbers)
        if (const int pos = invColumnPosition(cat, key); pos > 0) row.setNumber(pos - 1, v);
    for (const auto& [key, t] : texts)
        if (const int pos = invColumnPosition(cat, key); pos > 0) row.texts[pos - 1] = QString::fromUtf8(t);
    return row;
}

} // namespace

// Every category and the shopping list, exported on each of four desktops and
// imported on each: the same values (quantities of 1,000 and more, costs in
// every currency, extracts, colours), in files the code page holds whole.
TEST_F(ImportExportTest, ExportsTravelBetweenDesktops)
{
    // Holds a value for the number columns of the different categories at once. Amounts with one,
    // two and three decimals are mixed, so that the columns do not all look alike.
    const std::vector<std::pair<const char*, double>> first = {
        {"Qty", 12.5}, {"Cost", 1.35}, {"Extract", 1.037}, {"Color", 3.5}, {"Alpha", 5.5}, {"Atten", 72.5},
        {"ReorderThresh", 2}, {"ReorderQty", 2.25}};
    // Has quantities and costs above a thousand, where a grouping sign could be taken for a
    // decimal sign. It has no reorder figures, and the blank fields have to come back blank.
    const std::vector<std::pair<const char*, double>> second = {
        {"Qty", 1500}, {"Cost", 1688.18}, {"Extract", 1.04}, {"Color", 60}, {"Alpha", 12}, {"Atten", 80}};
    // The comment contains a comma and has to be quoted, also by a desktop that writes its numbers
    // with a decimal comma.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Units", "Lbs"}, {"Mash", "Yes"}, {"Type", "Ale"}, {"Vintage", "2024"}, {"Comments", "sweet, nutty"}};
    for (const char* writer : kTravelDesktops) {
        useRegional(writer);
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            // The lists are filled with numbers, not texts, and after the desktop was set, so the
            // export writes them in the writer's form. They are filled again for each writer
            // because the imports below replace them.
            inventory().replaceAll(cat, std::vector<InvRow>{travelItem(cat, "First", first, texts),
                                                            travelItem(cat, "Second", second, texts)});
            ASSERT_EQ(exportInventoryCsv(cat, path(QString("inv%1.csv").arg(cat))).title, "Export Success");
            // The byte 0x1A is the ASCII substitute character. In the file it would stand where a
            // character, such as a currency sign, could not be written in the code page.
            EXPECT_FALSE(readFile(path(QString("inv%1.csv").arg(cat))).contains('\x1A'));
        }
        ShoppingList& l = shoppingList();
        l.clear();
        l.addItem(0, "Pale", 12.5, false, "Lbs", 1.35);
        l.addItem(1, "Saaz", 1500, false, "Oz", 1688.18);
        ASSERT_EQ(exportShoppingListCsv(path("shop.csv")).title, "Export Success");
        EXPECT_FALSE(readFile(path("shop.csv")).contains('\x1A'));

        // The writer's files are complete before the first reader starts, and the readers read
        // those same files. An export inside this loop would use the reader's form and no longer
        // show that files travel.
        for (const char* reader : kTravelDesktops) {
            SCOPED_TRACE(std::string(writer) + " to " + reader);
            useRegional(reader);
            for (int cat = 0; cat < kInvCategoryCount; ++cat) {
                SCOPED_TRACE(invCategoryNameList().value(cat).toStdString());
                const ExchangeOutcome in = importInventoryCsv(cat, path(QString("inv%1.csv").arg(cat)), true);
                EXPECT_EQ(in.text, "Successfully Imported 2 Records");
                ASSERT_EQ(inventory().count(cat), 2);
                for (int row = 0; row < 2; ++row) {
                    for (const auto& [key, v] : row == 0 ? first : second) {
                        // A category without this column has position 0. The check is left out for
                        // it, as there is no text to compare.
                        if (invColumnPosition(cat, key) == 0) continue;
                        const QString shown = inventory().text(cat, row, key);
                        // Costs carry a currency sign and go through invCostValue, the other
                        // columns through invNumberValue. The expected number is the same on both
                        // desktops, while the text shown need not be.
                        EXPECT_DOUBLE_EQ(QLatin1String(key) == "Cost" ? invCostValue(shown) : invNumberValue(shown), v)
                            << key << " shown as " << shown.toStdString();
                    }
                    for (const auto& [key, t] : texts) {
                        if (invColumnPosition(cat, key) > 0) {
                            EXPECT_EQ(inventory().text(cat, row, key), QString::fromUtf8(t));
                        }
                    }
                }
                // A reorder figure left blank stays blank: no reorder, not 0.
                EXPECT_EQ(inventory().text(cat, 1, "ReorderThresh"), "");
            }
            const ExchangeOutcome in = importShoppingListCsv(path("shop.csv"), true);
            EXPECT_EQ(in.text, "Successfully Imported 2 Record(s)");
            ASSERT_EQ(shoppingList().rowCount(), 2);
            EXPECT_DOUBLE_EQ(shoppingList().row(1).quantity, 1500);
            EXPECT_DOUBLE_EQ(shoppingList().row(0).unitCost.value_or(-1).amount, 1.35);
            EXPECT_DOUBLE_EQ(shoppingList().row(1).unitCost.value_or(-1).amount, 1688.18);
            // 12.5 × 1.35 is 16.875 and 1500 × 1688.18 is 2,532,270, together 2,532,286.875. The
            // tolerance of 0.01 allows for a total made of costs rounded to the cent.
            EXPECT_NEAR(shoppingList().total(), 12.5 * 1.35 + 1500 * 1688.18, 0.01);
        }
    }
}

// Each tab's export and the shopping list's, written and imported through
// the menu on the desktop that wrote them, with costs and quantities of one
// to four decimals: every row back as it was. A column of three-decimal costs
// alone (1.251 and 2.125, as bulk prices work out) was once refused, each
// value reading as a thousand and more with the other decimal sign.
TEST_F(ImportExportTest, EachExportReadsBackThroughTheMenuOnItsDesktop)
{
    // The three-decimal pair is the hard one: 1.251 and 2.125 have exactly three digits after the
    // sign, the shape of a grouped thousand, and no other value in the column tells them apart.
    // The value 0.0016 checks that a small price is not cut to 0.00.
    const struct {
        int decimals;
        double first, second;
    } amounts[] = {{1, 1.5, 12.5}, {2, 1.25, 2.75}, {3, 1.251, 2.125}, {4, 1.2513, 0.0016}};
    frmInventory* w = frmInventory::instance();
    frmShoppingLst* list = frmShoppingLst::instance();
    for (const char* desktop : kExportDesktops) {
        useRegional(desktop);
        for (const auto& a : amounts) {
            SCOPED_TRACE(std::string(desktop) + ", " + std::to_string(a.decimals) + " decimals");
            for (int cat = 0; cat < kInvCategoryCount; ++cat) {
                SCOPED_TRACE(invCategoryNameList().value(cat).toStdString());
                const std::vector<std::pair<const char*, const char*>> units = {{"Units", "Kg"}};
                // Every number column a category has (alpha, colour, attenuation) with the same decimals.
                auto numbers = [](double v) {
                    // Uses the same value for all the number columns, so a column that keeps fewer
                    // decimals than the others shows up in the checks below. Keys a category lacks
                    // are skipped by travelItem.
                    return std::vector<std::pair<const char*, double>>{
                        {"Qty", v}, {"Cost", v}, {"Alpha", v}, {"Color", v}, {"Atten", v}, {"ReorderQty", v}};
                };
                inventory().replaceAll(cat, std::vector<InvRow>{travelItem(cat, "First", numbers(a.first), units),
                                                                travelItem(cat, "Second", numbers(a.second), units)});
                // Holds the texts as shown before the export. The import has to bring back the
                // same texts, and the number checks further down catch a value that is only shown
                // alike.
                const std::vector<InvItem> before = inventory().items(cat);
                // The menu commands work on the category of the current tab, so the tab is chosen
                // before the export and stays for the import.
                w->tbsOptions->setCurrentIndex(cat);
                const QString file = path(QString("QV%1.csv").arg(cat));
                dialogs.paths = {file};
                w->mnuFileExport->trigger();
                ASSERT_EQ(prompt.last().text, "Successfully Exported 2 Records");
                prompt.answers = {MsgAnswer::Yes};
                // The path is set a second time because the export's file dialog has already used
                // up the first one.
                dialogs.paths = {file};
                w->mnuFileImport[0]->trigger();
                // Stops at the first wrong message and prints the exported file, which shows
                // whether the export or the import is at fault.
                ASSERT_EQ(prompt.last().text, "Successfully Imported 2 Records") << readFile(file).toStdString();
                EXPECT_EQ(inventory().items(cat), before);
                // Compared for exact equality, not within a tolerance: the number read back has to
                // be the very one that was put in.
                EXPECT_EQ(invCostValue(field(cat, 0, "Cost")), a.first);
                EXPECT_EQ(invCostValue(field(cat, 1, "Cost")), a.second);
                // The numbers the lists hold, not only the texts they show.
                for (const char* key : {"Qty", "Alpha", "Color", "Atten", "ReorderQty"}) {
                    if (invColumnPosition(cat, key) <= 0) continue;
                    SCOPED_TRACE(key);
                    EXPECT_EQ(inventory().number(cat, 0, key), a.first);
                    EXPECT_EQ(inventory().number(cat, 1, key), a.second);
                }
            }

            ShoppingList& l = shoppingList();
            l.clear();
            // The rows get the same amounts as quantity and as unit cost, so both columns of the
            // file consist of values with the same number of decimals.
            l.addItem(invMalt, "Pale", a.first, false, "Kg", a.first);
            l.addItem(invHops, "Saaz", a.second, false, "Oz", a.second);
            // What the import reads back; each row's cost is worked out again from them.
            auto shown = [&l] {
                QStringList rows;
                for (int r = 0; r < l.rowCount(); ++r) {
                    QStringList cells;
                    // The columns run from the type to the unit cost. The row's total is left out
                    // because it follows from quantity and cost.
                    for (int c = ShoppingList::colType; c <= ShoppingList::colUnitCost; ++c) cells << l.cellText(r, c);
                    rows << cells.join('|');
                }
                return rows;
            };
            // Taken before the export, as the import below replaces the rows it describes.
            const QStringList before = shown();
            dialogs.paths = {path("shop.csv")};
            list->mnuFileExport->trigger();
            ASSERT_EQ(prompt.last().text, "Successfully Exported 2 Records");
            prompt.answers = {MsgAnswer::Yes};
            dialogs.paths = {path("shop.csv")};
            // The list still holds its two rows, so the entry asks before it replaces them.
            // Without the queued Yes the import would not go on to the file.
            list->mnuFileImport[0]->trigger();
            ASSERT_EQ(prompt.last().text, "Successfully Imported 2 Record(s)") << readFile(path("shop.csv")).toStdString();
            EXPECT_EQ(shown(), before);
        }
    }
}

// A refusal names the word it expected and the one it read; the separator
// only where the fields are split by something no import reads.
TEST_F(ImportExportTest, ARefusalNamesWhatIsWrong)
{
    // The two line feeds at the front set the sentence off in the message. The log has it without
    // them, which is why the table uses tabs.mid(2) there.
    const QString tabs = "\n\nExpected Fields Separated by Commas or Semicolons, Found Fields Separated by Tabs";
    const QString shophead = "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n";
    // The first wrong word decides which message appears. "Malt,Inventory" is taken for the older
    // layout, which begins with the category, so 'Variety' is expected as its second word.
    // "Inventroy" + malthead.mid(9) swaps just the first nine letters of a correct header.
    const struct {
        const char* name;
        int category; // -1: the shopping list
        QString file;
        QString message;
        QString separatorLog; // the log's line about the separator, when there is one
    } cases[] = {
        {"a misspelt first word", -1, "Shoping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n",
         "Wrong File Structure Type, Expected 'Shopping List' but Read 'Shoping List', Import Aborted (See Log File)", ""},
        {"a header in another order", -1, "Type,Shopping List,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n",
         "Wrong File Structure Type, Expected 'Shopping List' but Read 'Type', Import Aborted (See Log File)", ""},
        {"columns in another order", -1, "Shopping List,Item,Type,Quantity,Units,Cost/Unit,Total Item Cost\r\n",
         "Wrong File Structure Type, Expected 'Type' but Read 'Item', Import Aborted (See Log File)", ""},
        {"a shopping list split by tabs", -1, "Shopping List\tType\tItem\r\n",
         "Wrong File Structure Type, Expected 'Shopping List' but Read 'Shopping List\tType\tItem', Import Aborted "
         "(See Log File)" + tabs, tabs.mid(2)},
        {"a malt file on the Hops tab", invHops, malthead,
         "Wrong File Structure Type, Expected 'Hops' but Read 'Malt', Import Aborted (See Log File)", ""},
        {"a misspelt Inventory", invMalt, "Inventroy" + malthead.mid(9),
         "Wrong File Structure Type, Expected 'Inventory' but Read 'Inventroy', Import Aborted (See Log File)", ""},
        {"a misspelt category", invMalt, "Inventory,Mallt,Quantity\r\n",
         "Wrong File Structure Type, Expected 'Malt' but Read 'Mallt', Import Aborted (See Log File)", ""},
        {"an inventory header in another order", invMalt, "Malt,Inventory,Quantity\r\n",
         "Invalid Field, Expected 'Variety' but Read 'Inventory', Import Aborted (See Log File)", ""},
        {"a caption in another order", invMalt, "Inventory,Malt,Units,Quantity\r\n",
         "Invalid Field, Expected 'Quantity' but Read 'Units', Import Aborted (See Log File)", ""},
        {"an empty file", invMalt, "",
         "Wrong File Structure Type, Expected 'Malt' but Read '', Import Aborted (See Log File)", ""},
        {"an inventory split by bars", invMalt, "Inventory|Malt|Quantity\r\n",
         "Wrong File Structure Type, Expected 'Malt' but Read 'Inventory|Malt|Quantity', Import Aborted (See Log "
         "File)\n\nExpected Fields Separated by Commas or Semicolons, Found Fields Separated by '|'",
         "Expected Fields Separated by Commas or Semicolons, Found Fields Separated by '|'"},
        {"an inventory split by tabs", invMalt, "Inventory\tMalt\tQuantity\r\n",
         "Wrong File Structure Type, Expected 'Malt' but Read 'Inventory\tMalt\tQuantity', Import Aborted (See Log "
         "File)" + tabs, tabs.mid(2)},
    };
    const std::vector<InvItem> malt = inventory().items(invMalt);
    // Gives the shopping list a row that a wrongly accepted file would replace. The count after
    // the loop shows that it is still there.
    shoppingList().addItem(invMalt, "Pale", 1, false, "Lbs", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = csv("bad.csv", toCp1252(c.file));
        // A category below 0 sends the file to the shopping list's import, so one table covers
        // both. Both imports are asked to replace.
        const ExchangeOutcome out =
            c.category < 0 ? importShoppingListCsv(file, true) : importInventoryCsv(c.category, file, true);
        EXPECT_EQ(out.text, c.message);
        EXPECT_EQ(out.title, "Import Error");
        EXPECT_FALSE(out.changed);
        const QStringList log = statusLog();
        // Compares the complete set of matching lines: one where a wrong separator was found, and
        // none where the fields were split correctly but a word was wrong. A message about
        // separators there would mislead the user.
        EXPECT_EQ(log.filter("Expected Fields Separated by"), c.separatorLog.isEmpty() ? QStringList() : QStringList{c.separatorLog});
        EXPECT_TRUE(log.contains("Fatal Errors Encountered"));
    }
    EXPECT_EQ(inventory().items(invMalt), malt);
    EXPECT_EQ(shoppingList().rowCount(), 1);
    // The header report marks the word that is wrong.
    importInventoryCsv(invMalt, csv("bad.csv", toCp1252("Inventroy" + malthead.mid(9))), true);
    // The marks begin at the start of the line, without blanks before them, because the wrong word
    // is the first caption. In the check on 'Cost/Unit' above there are 30 blanks.
    EXPECT_TRUE(statusLog().contains("+++++++++--- Expected the string 'Inventory'"));
}

// Exports of the version before travel as they did: where a file was read
// before, it is read with the same values.
TEST_F(ImportExportTest, EarlierExportsStillImportWhereTheyDid)
{
    // The current layout on a US and a German desktop, grouped and with the
    // currency sign; the older layout with its points.
    const struct {
        // The desktop is part of the case because files of this kind were made and read on the
        // same desktop. The values themselves hold grouping signs and reorder figures that end in
        // a bare decimal sign, such as "2." and "2,".
        const char* desktop;
        const char* file;
        double qty, cost, extract;
    } cases[] = {
        {"en_US", "qv,Pale,12.5,Lbs,\"$1,688.18\",1.037,3.5,Yes,,,2.,5.\r\n", 12.5, 1688.18, 1.037},
        {"de_DE", "qv,Pale,\"12,5\",Lbs,\"1.688,18 €\",\"1,037\",\"3,5\",Yes,,,\"2,\",\"5,\"\r\n", 12.5, 1688.18, 1.037},
        {"de_DE", "qv,Pale,\"12,5\",Lbs,\"1,35 €\",\"1,037\",\"3,5\",Yes,,,\"2,\",\"5,\"\r\n", 12.5, 1.35, 1.037},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.file);
        useRegional(c.desktop);
        const QByteArray bytes = toCp1252(malthead + QString::fromUtf8(c.file));
        const ExchangeOutcome in = importInventoryCsv(invMalt, csv("old.csv", bytes), true);
        EXPECT_EQ(in.text, "Successfully Imported 1 Record");
        ASSERT_EQ(inventory().count(invMalt), 1);
        EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Qty")), c.qty);
        EXPECT_DOUBLE_EQ(invCostValue(field(invMalt, 0, "Cost")), c.cost);
        EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Extract")), c.extract);
    }
}

// The inventory keeps the number an import read, as a file load keeps it, not
// the file's text: what a German file holds is the same number on a US desktop.
TEST_F(ImportExportTest, AnImportKeepsNumbersNotTheirText)
{
    // The file is read with the German form, and the desktop is changed afterwards without another
    // import. The list can show the US form then only if it kept the numbers.
    useGermanRegional();
    const QString file = csv("de.csv", toCp1252(malthead + QString::fromUtf8("qv,Pale,\"2,5\",Lbs,\"1,35 €\",\"1,037\","
                                                                             "\"3,5\",Yes,,,\"2\",\"2,25\"\r\n")));
    ASSERT_EQ(importInventoryCsv(invMalt, file, true).text, "Successfully Imported 1 Record");
    setRegional(Regional::usEnglish());
    // Shown, exported and saved in the form of the desktop now.
    EXPECT_EQ(field(invMalt, 0, "Qty"), "    2.5");
    EXPECT_EQ(field(invMalt, 0, "Cost"), "  $1.35");
    // This export has to be free of German signs: "2,5" became 2.5 and the euro became the dollar
    // sign. The amount is not converted, only its form, so 1,35 € is written as $1.35.
    ASSERT_EQ(exportInventoryCsv(invMalt, path("us.csv")).title, "Export Success");
    EXPECT_TRUE(readFile(path("us.csv")).endsWith("qv,Pale,2.5,Lbs,$1.35,1.037,3.5,Yes,,,2,2.25\r\n"));
    // The file saved on the US desktop is read again there. This shows that saving, too, works
    // from the numbers.
    ASSERT_EQ(saveInventory(invMalt), 0);
    resetInventoryForTests();
    startUp();
    EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Qty")), 2.5);
    EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Color")), 3.5);
    EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "ReorderQty")), 2.25);
}

// The closing row is one record, its total included; a bad tag after it is
// told on the line it stands on, and the rows after it are read.
TEST_F(ImportExportTest, ABadTagIsToldOnItsOwnLine)
{
    const ExchangeOutcome in = importShoppingListCsv(
        csv("s.csv", "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                     "qv,Malt,Pale,1.0,Lbs,$1.00,$1.00\r\nqvt,Total Cost,,,,,$1.00\r\nxx,1\r\n"
                     "qv,Hops,Saaz,1.0,Oz,$2.00,$2.00\r\n"),
        true);
    EXPECT_EQ(in.text, "Imported 2 Record(s)\n\n1 Record Left Out (Line 4)\n\nSee QVStatus.log for Details");
}

// Replace Existing Entries warns that the list's items go only when the list
// holds some: an empty list loses nothing.
TEST_F(ImportExportTest, ReplacingAnEmptyShoppingListAsksNothing)
{
    ShoppingList& l = shoppingList();
    l.addItem(0, "Pale", 2, true, "Lbs", 1.5);
    const QString file = path("shop.csv");
    exportShoppingListCsv(file);
    // The list is emptied after the export, so the file has a row and the list has none, the state
    // in which no warning is due.
    l.clear();
    frmShoppingLst* w = frmShoppingLst::instance();
    prompt.shown.clear();
    dialogs.paths = {file};
    w->mnuFileImport[0]->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{"Successfully Imported 1 Record(s)"});
    ASSERT_EQ(l.rowCount(), 1);

    // The import before has put a row into the list, so the same menu entry now has to ask. The
    // answer No ends the command before the file dialog, and the row stays.
    prompt.answers = {MsgAnswer::No};
    dialogs.paths = {file};
    w->mnuFileImport[0]->trigger();
    EXPECT_EQ(prompt.last().text, "WARNING: This will DELETE all the existing Shopping List Items!\r\n\r\n"
                                  "       Are you sure you want to proceed?");
    // The second button is the default, so pressing Enter at once does not choose the first one.
    EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
    EXPECT_EQ(l.rowCount(), 1);
    EXPECT_EQ(dialogs.paths.size(), 1); // no file was asked for
}

// Checks the report twice from the same lists: drawn on a recording target, where texts can be
// looked up, and as lines of text.
TEST_F(ImportExportTest, ReportOneDrawnAndAsText)
{
    // One mark for each category, in the order of the tabs. Only the second is set, so the hops
    // must be in the report and the malts must not.
    invPrintCategories = {0, 1, 0, 0, 0};
    inventory().appendItem(invHops, {"Cascade", "   1.26", "Oz", "  $1.25", "   5.5", "", "  ", "0.", "0."});
    // Has a quantity of 0.0, so that the choice to print only items in stock has something to
    // leave out.
    inventory().appendItem(invHops, {"Saaz", "    0.0", "Oz", "  $1.00", "   3.5", "", "Noble", "0.", "0."});
    RecordingDrawTarget t;
    double scale = 1;
    runReport(reportInventory, t, scale);
    EXPECT_NE(t.findText("Hops Inventory"), nullptr);
    EXPECT_EQ(t.findText("Malt Inventory"), nullptr);
    EXPECT_NE(t.findText("Alpha %"), nullptr);
    EXPECT_NE(t.findText("1.26"), nullptr); // the decimals the list shows

    invPrintNonZeroOnly = 1;
    invPrintComments = 1;
    // The first two lines of the report are skipped. The comparison covers all the rest, so it
    // also proves that Saaz is gone. Cascade's comment consists of blanks and adds no field to its
    // line, although the header has the Comments caption.
    EXPECT_EQ(inventoryReportLines().mid(2),
              (QStringList{"", "Hops,Quantity,Units,Cost/Unit,Alpha %,Vintage,Comments", "Cascade,1.26,Oz,$1.25,5.5,"}));
    invPrintCategories = {1, 0, 0, 0, 0};
    invPrintNonZeroOnly = 0;
    EXPECT_EQ(inventoryReportLines()[4], "Pale Malt,10.0,Lbs,$1.20,1.032,3.0,Yes,2008,Base malt");
    // The first 22 characters reach just past the units: 14 for the quoted name, then a comma,
    // 1.5, a comma, Kg and a comma. The comment with its line break further on is not part of the
    // check.
    EXPECT_EQ(inventoryReportLines()[5].left(22), "\"Crystal, 60L\",1.5,Kg,");
    invPrintComments = 0;
}

TEST_F(ImportExportTest, BackupThenRestoreReloadsTheLists)
{
    // The fixture's items exist only in memory so far. Saving all the categories makes the files
    // that the backup copies.
    for (int c = 0; c < kInvCategoryCount; ++c) saveInventory(c);
    const QString folder = path("Safe");
    QDir().mkpath(folder);
    QString caption;
    // The folder dialog is handed in as a function that gets the request and returns the chosen
    // folder. Here it also keeps the caption, so that the wording of the dialog can be checked.
    backupInventory([&](const FolderRequest& r) {
        caption = r.folderCaption;
        return QString(folder);
    });
    EXPECT_EQ(prompt.last().text, "The Inventory Database Backup Has Completed Successfully");
    EXPECT_EQ(caption, "Backup Inventory Database");
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("QVInvSupplies.dat")));
    // The chosen folder is remembered in the settings after the backup.
    EXPECT_EQ(settings.values.value("Settings/Backup Path"), folder);

    inventory().remove(invMalt, 0);
    // The change is saved as well, so the file on the disk has one malt fewer. The restore then
    // has to put the old file back and also read it, or the count would stay at 1.
    saveInventory(invMalt);
    prompt.answers = {MsgAnswer::Yes};
    restoreInventory([&](const FolderRequest&) { return QString(folder); });
    EXPECT_TRUE(prompt.last().text.startsWith("The Inventory Database Restore Has Completed Successfully\n\n"))
        << prompt.last().text.toStdString();
    EXPECT_EQ(inventory().count(invMalt), 2);
    // After a restore the lists equal the files, so nothing is waiting to be saved.
    EXPECT_FALSE(dataChanged);

    // Into the data folder itself: refused.
    backupInventory([&](const FolderRequest&) { return QString(paths::dataFolder()); });
    // Source and target would be the same files, so the backup stops with a message and copies
    // nothing.
    EXPECT_EQ(prompt.last().title, "Invalid Folder Selected");
    // A second backup into the same folder asks first.
    prompt.answers = {MsgAnswer::No};
    backupInventory([&](const FolderRequest&) { return QString(folder); });
    EXPECT_EQ(prompt.last().text, "Quintavelo Inventory Database Backup Canceled");
}

TEST_F(ImportExportTest, ABackupOnAFullDiskNamesEachFileAndRetries)
{
    // All the files get the same 400 bytes, which makes a complete copy easy to tell from a cut
    // one at the end.
    for (const QString& name : inventoryFileNames()) writeFile(dataPath(name), QByteArray(400, 'i'));
    const QString folder = path("Safe");
    QDir().mkpath(folder);
    {
        // The simulated full disk lasts until the end of this block. The checks after it and the
        // second part of the test do not run under it.
        test::FullDisk disk(100);
        prompt.answers = {MsgAnswer::Cancel};
        backupInventory([&](const FolderRequest&) { return QString(folder); });
    }
    // One message covers all the files. It lists them by name with the reason, and the user is not
    // asked file by file.
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith("The Inventory Database Backup Did Not Complete."));
    for (const QString& name : inventoryFileNames())
        EXPECT_TRUE(prompt.last().text.contains("    " + name + " (Disk full)")) << name.toStdString();
    EXPECT_EQ(prompt.last().buttons, MsgButtons::RetryCancel);
    // A copy that failed halfway must not remain in the folder, where it could be taken for a
    // usable backup.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // Room made, Retry: every file is there and the backup is done.
    test::FullDisk disk(100);
    // The answers are used in this order: Yes to overwriting the file that is already there, then
    // Retry when the disk is full.
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Retry};
    // Runs while a message is being shown. Room is made only at the Retry/Cancel question and not
    // at the overwrite question before it, so the first attempt still fails and the second is the
    // one that succeeds.
    prompt.onMessage = [&](const test::ShownMessage& m) {
        if (m.buttons == MsgButtons::RetryCancel) disk.makeRoom();
    };
    writeFile(QDir(folder).filePath("QVInvHops.dat"), "earlier"); // the overwrite question comes first
    backupInventory([&](const FolderRequest&) { return QString(folder); });
    EXPECT_EQ(prompt.last().text, "The Inventory Database Backup Has Completed Successfully");
    for (const QString& name : inventoryFileNames())
        EXPECT_EQ(readFile(QDir(folder).filePath(name)), QByteArray(400, 'i')) << name.toStdString();
}

} // namespace

namespace {

// As a brewer's spreadsheet saves a sheet on each desktop: its separator, its
// numbers with their thousands, a quote doubled inside a cell, a line break
// and the separator inside quotes, an empty price, an empty last cell. Each
// through the window's own Import command.
struct SheetDesktop {
    // Passed to useRegional, and also the name shown when a case fails.
    const char* locale;
    char sep;
    const char* cost;     // 1250.50 in the desktop's money form (UTF-8)
    const char* thousand; // 1500
    const char* decimal;  // 2.5
    const char* extract;  // 1.034
    bool utf8;            // saved as "CSV UTF-8"
};
// Fields are quoted for the US sheet since its separator is the comma that groups the numbers; the
// others are split by semicolons and need no quotes. The Swiss row groups with two kinds of
// apostrophe and the French one with two kinds of no-break space. The narrow one, U+202F, is not
// in Windows-1252, so that sheet has to be UTF-8.
const SheetDesktop kSheetDesktops[] = {
    {"en_US", ',', "\"$1,250.50\"", "\"1,500\"", "2.5", "1.034", false},
    {"de_DE", ';', "1.250,50 \u20ac", "1.500", "2,5", "1,034", false},
    {"de_CH", ';', "CHF 1'250.50", "1\u2019500", "2.5", "1.034", true},
    {"fr_FR", ';', "1\u202f250,50 \u20ac", "1\u00a0500", "2,5", "1,034", true},
};

// The texts of the sheets are written with a bar where a separator belongs, and the bar is
// replaced here for the desktop. A bar inside a cell would be replaced too, so the cells must not
// contain one. A UTF-8 sheet starts with the byte-order mark, the others are Windows-1252.
QByteArray sheetBytes(const SheetDesktop& d, QString text)
{
    text.replace(QLatin1Char('|'), QLatin1Char(d.sep));
    return d.utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : toCp1252(text);
}

} // namespace

TEST_F(ImportExportTest, SpreadsheetSheetsImportThroughTheMenuOnEveryDesktop)
{
    for (const SheetDesktop& d : kSheetDesktops) {
        SCOPED_TRACE(d.locale);
        useRegional(d.locale);
        const QString sep(QLatin1Char(d.sep));
        frmInventory* w = frmInventory::instance();
        // The import goes into the category of the selected tab, and the window is the same one
        // for all four desktops.
        w->selectTab(invMalt);
        QString head = malthead;
        head.replace(QLatin1Char(','), QLatin1Char(d.sep));
        // The first row ends with an empty cell and has a line break inside quotes, so one record
        // covers two lines of the file. Its comment contains both a comma and a semicolon, so the
        // desktop's separator occurs inside the quotes in each case. The second row has no price.
        const QString inventoryText =
            head + "qv|\"Crystal \"\"Dark\"\"\"|" + d.decimal + "|Kg|" + QString::fromUtf8(d.cost) + "|" + d.extract +
            "|120|No||\"line one\r\nline two, three; four\"|0|\r\n"
            "qv|Pale|" + QString::fromUtf8(d.thousand) + "|Kg||" + d.extract + "|3|Yes|2024||0|0\r\n";
        // The category holds items each time round, so the warning appears and needs its answer.
        prompt.answers = {MsgAnswer::Yes};
        dialogs.paths = {csv("sheet.csv", sheetBytes(d, inventoryText))};
        w->mnuFileImport[0]->trigger();
        EXPECT_EQ(prompt.last().text, "Successfully Imported 2 Records") << statusLog().join('\n').toStdString();
        ASSERT_EQ(inventory().count(invMalt), 2);
        // The quote as the program's own export writes it.
        EXPECT_EQ(field(invMalt, 0, "Item"), "Crystal 'Dark'");
        EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Qty")), 2.5);
        EXPECT_DOUBLE_EQ(invCostValue(field(invMalt, 0, "Cost")), 1250.5);
        EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 0, "Extract")), 1.034);
        EXPECT_EQ(field(invMalt, 0, "Comments"), "line one\r\nline two, three; four");
        EXPECT_EQ(trimBlanks(field(invMalt, 0, "ReorderQty")), "");
        EXPECT_EQ(field(invMalt, 1, "Item"), "Pale");
        // "1.500" or "1,500" would be open by itself. The 2.5 or 2,5 in the row above shows the
        // decimal sign of the column, and so the other sign groups.
        EXPECT_DOUBLE_EQ(invNumberValue(field(invMalt, 1, "Qty")), 1500);
        EXPECT_EQ(trimBlanks(field(invMalt, 1, "Cost")), ""); // no price: none
        EXPECT_EQ(field(invMalt, 1, "Vintage"), "2024");

        // The shopping list: rows whose last cell (the total) is empty, an empty price.
        shoppingList().clear();
        frmShoppingLst* list = frmShoppingLst::instance();
        const QString shopText = "Shopping List|Type|Item|Quantity|Units|Cost/Unit|Total Item Cost\r\n"
                                 "qv|Malt|\"Crystal \"\"Dark\"\"\"|" + QString(d.decimal) + "|Kg|" +
                                 QString::fromUtf8(d.cost) + "|\r\n"
                                 "qv|Other|Whirlfloc|2|Each||\r\n"
                                 "qv|Malt|Pale|" + QString::fromUtf8(d.thousand) + "|Kg|" + QString::fromUtf8(d.cost) +
                                 "|\r\n"
                                 "qvt|Total Cost|||||\r\n";
        // The closing row has an empty total and is accepted without a remark, as are the empty
        // totals of the item rows: three records are told and none is left out.
        dialogs.paths = {csv("shop.csv", sheetBytes(d, shopText))};
        list->mnuFileImport[0]->trigger();
        EXPECT_EQ(prompt.last().text, "Successfully Imported 3 Record(s)") << statusLog().join('\n').toStdString();
        ASSERT_EQ(shoppingList().rowCount(), 3);
        EXPECT_EQ(shoppingList().row(0).item, "Crystal 'Dark'");
        EXPECT_DOUBLE_EQ(shoppingList().row(0).quantity, 2.5);
        EXPECT_DOUBLE_EQ(shoppingList().row(0).unitCost.value_or(-1).amount, 1250.5);
        EXPECT_EQ(shoppingList().row(1).item, "Whirlfloc");
        EXPECT_EQ(shoppingList().row(1).unitCost, std::nullopt); // no price: none, never made up
        EXPECT_EQ(shoppingList().row(1).cost(), std::nullopt);
        EXPECT_DOUBLE_EQ(shoppingList().row(2).quantity, 1500);
        shoppingList().clear();
    }
}

// A file whose fields no separator the imports read separates is refused, and
// the message says what separated them.
TEST_F(ImportExportTest, AFileSeparatedByTabsIsRefusedNamingItsSeparator)
{
    const QByteArray tabs = "Inventory\tMalt\tQuantity\r\nqv\tPale\t1\r\n";
    // The tab is not a separator here, so the whole first line is one field. That is why the
    // message quotes the complete line as the word it read.
    const ExchangeOutcome in = importInventoryCsv(invMalt, csv("tabs.csv", tabs), true);
    EXPECT_EQ(in.text, "Wrong File Structure Type, Expected 'Malt' but Read 'Inventory\tMalt\tQuantity', Import Aborted "
                       "(See Log File)\n\nExpected Fields Separated by Commas or Semicolons, Found Fields Separated by Tabs");
    EXPECT_TRUE(statusLog().contains(
        "Expected Fields Separated by Commas or Semicolons, Found Fields Separated by Tabs"));
    // The two malts of the fixture are still there, although the import was told to replace them.
    EXPECT_EQ(inventory().count(invMalt), 2);
    const ExchangeOutcome shop = importShoppingListCsv(csv("tabs2.csv", "Shopping List\tType\r\n"), true);
    EXPECT_EQ(shop.text, "Wrong File Structure Type, Expected 'Shopping List' but Read 'Shopping List\tType', Import "
                         "Aborted (See Log File)\n\nExpected Fields Separated by Commas or Semicolons, Found Fields "
                         "Separated by Tabs");
}

namespace {

// Gives these tests a name of their own; they start from the same two malts and use the same
// helpers.
class SpreadsheetFilesTest : public ImportExportTest {};

TEST_F(SpreadsheetFilesTest, ACsvUtf8FileWithAByteOrderMarkAndAccentsImports)
{
    // As a spreadsheet saves "CSV UTF-8": a byte-order mark, then UTF-8 text.
    const QByteArray bom("\xEF\xBB\xBF");
    // Without dropping the byte-order mark, the first caption would not equal "Inventory" and the
    // file would be refused.
    const QString inv = csv("utf8.csv", bom + malthead.toUtf8() +
                                            QStringLiteral("qv,Pilsner Malz Weyermann\u00ae,1,Lbs,$1.00,1.037,2,Yes,,"
                                                           "Gr\u00fcn und \u0141\u00f3d\u017a \u2603,0,0\r\n")
                                                .toUtf8());
    ExchangeOutcome out = importInventoryCsv(invMalt, inv, true);
    EXPECT_EQ(out.text, "Successfully Imported 1 Record");
    ASSERT_EQ(inventory().count(invMalt), 1);
    EXPECT_EQ(field(invMalt, 0, "Item"), QStringLiteral("Pilsner Malz Weyermann\u00ae"));
    // Letters Windows-1252 has stay; the others become their nearest letter ("Ł" "L"), or "?".
    EXPECT_EQ(field(invMalt, 0, "Comments"), QStringLiteral("Gr\u00fcn und L\u00f3dz ?"));
    // However many characters are replaced, the note appears once and gives the sum.
    EXPECT_EQ(statusLog().filter("character(s) that cannot be stored").size(), 1);
    // The three are Ł, ź and the snowman. The ó between them is in Windows-1252 and is kept, as
    // are the ü and the ® sign.
    EXPECT_TRUE(statusLog().contains(
        "Note: 3 character(s) that cannot be stored were replaced by the nearest letter or '?'"));

    // A Windows-1252 file (not valid UTF-8) reads as before, with no note.
    importInventoryCsv(invMalt, csv("ansi.csv", malthead.toLatin1() + maltRow("Gr\xfcn")), true);
    // The byte 0xFC cannot occur in valid UTF-8. This is how the import can tell that the file is
    // in the older encoding, and it then reads the byte as ü.
    EXPECT_EQ(field(invMalt, 0, "Item"), QStringLiteral("Gr\u00fcn"));
    // The log holds just the second import, so the note of the first one cannot be found here.
    EXPECT_TRUE(statusLog().filter("cannot be stored").isEmpty());

    const QString shop = csv("shop8.csv", bom + QStringLiteral("Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                                                               "qv,Malt,M\u00fcnchner \u0141,1.0,Lbs,$1.00,$1.00\r\n"
                                                               "qvt,Total Cost,,,,,$1.00\r\n")
                                                    .toUtf8());
    out = importShoppingListCsv(shop, true);
    EXPECT_EQ(out.text, "Successfully Imported 1 Record(s)");
    EXPECT_EQ(shoppingList().cellText(0, 1), QStringLiteral("M\u00fcnchner L"));
    // The ü stays and only the Ł is replaced, so the count is 1. The shopping list follows the
    // same rule as the inventory.
    EXPECT_TRUE(statusLog().contains(
        "Note: 1 character(s) that cannot be stored were replaced by the nearest letter or '?'"));
}

TEST_F(SpreadsheetFilesTest, ASuppliesFileThatStartsWithItsNameImports)
{
    // This header lacks the leading word "Inventory" and so has 8 captions, while the row has the
    // tag and 8 fields, 9 in all. Captions and fields therefore do not stand at the same
    // positions, and the import has to allow for the shift of one.
    const QString file = csv("s.csv", "Supplies,Quantity,Units,Cost/Unit,Vintage,Comments,Reorder At,Reorder Qty\r\n"
                                      "qv,Sanitizer,2,Oz,$3.00,,Star,0,0\r\n");
    const ExchangeOutcome out = importInventoryCsv(invSupplies, file, true);
    EXPECT_EQ(out.text, "Successfully Imported 1 Record");
    ASSERT_EQ(inventory().count(invSupplies), 1);
    EXPECT_EQ(field(invSupplies, 0, "Item"), "Sanitizer");
    EXPECT_EQ(field(invSupplies, 0, "Comments"), "Star");
    // A wrong field after it is still refused, naming what was read.
    const ExchangeOutcome wrong = importInventoryCsv(invSupplies, csv("w.csv", "Supplies,Qty\r\n"), true);
    // Once the first word is accepted, a wrong caption behind it is told as an invalid field and
    // not as a wrong type of file.
    EXPECT_EQ(wrong.text, "Invalid Field, Expected 'Quantity' but Read 'Qty', Import Aborted (See Log File)");
    EXPECT_EQ(inventory().count(invSupplies), 1);
}

TEST_F(SpreadsheetFilesTest, AShoppingListImportThatReadsNothingLeavesTheList)
{
    // The row that has to survive. All the cases ask for a replacement, and none of them has a
    // record to replace it with.
    shoppingList().addItem(0, "Pale", 1, true, "Lbs", 1);
    const QByteArray head = "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n";
    const struct {
        const char* name;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"header only", head, "No Records Were Imported, the Shopping List Was Left Unchanged"},
        {"only bad rows", head + "xx,1,2\r\n",
         "No Records Were Imported, the Shopping List Was Left Unchanged\n\n1 Record Left Out (Line 2)\n\nSee "
         "QVStatus.log for Details"},
        {"a huge first value", QByteArray(200000, 'x') + "\r\n",
         "Wrong File Structure Type, Expected 'Shopping List' but Read '"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...', Import Aborted (See "
         "Log File)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeOutcome out = importShoppingListCsv(csv("s.csv", c.text), true);
        EXPECT_EQ(out.text, c.message);
        EXPECT_FALSE(out.changed);
        // Stops the test if the row is gone, because its text is read next.
        ASSERT_EQ(shoppingList().rowCount(), 1);
        EXPECT_EQ(shoppingList().cellText(0, 1), "Pale");
    }
    // A file that ends after a row without the closing row is told too.
    const ExchangeOutcome open = importShoppingListCsv(csv("o.csv", head + "qv,Hops,Saaz,1.0,Oz,$2.00,$2.00\r\n"), false);
    EXPECT_EQ(open.text, "Successfully Imported 1 Record(s)");
    // This import adds, so the hops join the malt that the cases before have left in the list.
    EXPECT_EQ(shoppingList().rowCount(), 2);
}

TEST_F(SpreadsheetFilesTest, AnImportStopsWhereTheListIsFull)
{
    QByteArray text = malthead.toLatin1();
    // Five rows more than the list can take, with names counted from 0, so the last one kept shows
    // where the import stopped.
    for (int i = 0; i < kMaxImportItems + 5; ++i) text += maltRow("M" + QByteArray::number(i));
    const ExchangeOutcome out = importInventoryCsv(invMalt, csv("big.csv", text), true);
    // Stopping at the limit counts as a success with a remark. The rows behind it are not told as
    // left out, since they were not read.
    EXPECT_EQ(out.text, "Successfully Imported 32767 Records\r\n\r\nThe List Holds 32767 Items, the Most It Can Hold: "
                        "the Rest of the File Was Not Read");
    ASSERT_EQ(inventory().count(invMalt), kMaxImportItems);
    // Rows and names both start at 0, so the last of the 32767 rows is M32766. Another name here
    // would mean that a row was skipped or taken twice.
    EXPECT_EQ(field(invMalt, kMaxImportItems - 1, "Item"), "M32766");
    // Added to a list that holds items already, fewer fit.
    const ExchangeOutcome more = importInventoryCsv(invMalt, csv("more.csv", malthead.toLatin1() + maltRow("Extra")), false);
    // The list is full already, so the extra row finds no room. The limit is for the list as a
    // whole, not for what one import brings.
    EXPECT_EQ(inventory().count(invMalt), kMaxImportItems);
    EXPECT_TRUE(more.text.startsWith("Successfully Imported 0 Records")) << more.text.toStdString();
}

TEST_F(SpreadsheetFilesTest, AnExportOnAFullDiskIsNeverToldAsExported)
{
    const QString file = path("malt.csv");
    // An older export stands at the target, so the test can show that a failed export does not
    // damage the file it was meant to replace.
    writeFile(file, "earlier export");
    prompt.answers = {MsgAnswer::Cancel};
    ExchangeOutcome out;
    {
        // The disk is full only within this block. The outcome is declared outside it, so that it
        // can be checked afterwards.
        test::FullDisk disk(20);
        out = exportInventoryCsv(invMalt, file);
    }
    EXPECT_EQ(prompt.last().text, "The Disk is Full");
    // Cancel there was the brewer's answer: nothing more to tell.
    EXPECT_EQ(out.text, "");
    // The empty text alone would not tell a caller that no file was made; this flag does.
    EXPECT_FALSE(out.written);
    EXPECT_EQ(readFile(file), "earlier export");
    // Answered with OK once there is room, the export is written.
    test::FullDisk disk(20);
    // Room is made while the message is on the screen, so the next attempt finds the space it
    // needs.
    prompt.onMessage = [&](const test::ShownMessage&) { disk.makeRoom(); };
    out = exportInventoryCsv(invMalt, file);
    EXPECT_EQ(out.text, "Successfully Exported 2 Records");
    EXPECT_TRUE(readFile(file).startsWith("Inventory,Malt,"));
}

} // namespace

namespace {

// Files far larger, or lines far longer, than any the program writes.
class HugeImportFilesTest : public ImportExportTest {
protected:
    const QByteArray shophead = "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n";
    // Names only, in the order of the rows. This is enough to see whether an import has touched
    // the list.
    static QStringList shopItems()
    {
        QStringList items;
        for (int r = 0; r < shoppingList().rowCount(); ++r) items << shoppingList().cellText(r, 1);
        return items;
    }
};

TEST_F(HugeImportFilesTest, ALineLongerThanAnyRecordIsPassedOverAndTold)
{
    shoppingList().addItem(0, "Pale", 1, true, "Lbs", 1);
    // Far above the limit of 65536 characters that the log lines below name.
    const QByteArray huge(200000, 'x');
    // The import is part of the case, wrapped as a function of the file's path, so one loop can
    // run both kinds. In the inventory file the long line stands between two good rows, and the
    // second of them shows that reading goes on at the next line break.
    const struct {
        const char* name;
        std::function<ExchangeOutcome(const QString&)> import;
        QByteArray file;
        const char* message;
        const char* logLine;
    } cases[] = {
        {"inventory", [](const QString& f) { return importInventoryCsv(invMalt, f, true); },
         malthead.toLatin1() + maltRow("One") + "qv," + huge + "\r\n" + maltRow("Two"),
         "Imported 2 Records\n\n1 Record Left Out (Line 3)\n\nSee QVStatus.log for Details",
         "Warning: Line  3 is longer than 65536 characters, ignored"},
        {"shopping list", [](const QString& f) { return importShoppingListCsv(f, true); },
         shophead + "qv,Malt," + huge + ",1.0,Lbs,$1.00,$1.00\r\n",
         "No Records Were Imported, the Shopping List Was Left Unchanged\n\n1 Record Left Out (Line 2)\n\nSee "
         "QVStatus.log for Details",
         "WARNING: Line 2 is longer than 65536 characters, ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeOutcome out = c.import(csv("huge.csv", c.file));
        EXPECT_EQ(out.text, c.message);
        EXPECT_TRUE(statusLog().contains(c.logLine));
    }
    // Checked after both cases: the inventory was replaced by the two good rows, while the
    // shopping list's file had no good row and so left "Pale" in place.
    EXPECT_EQ(inventory().count(invMalt), 2);
    EXPECT_EQ(field(invMalt, 1, "Item"), "Two");
    EXPECT_EQ(shopItems(), QStringList{"Pale"});
}

TEST_F(HugeImportFilesTest, ACanceledImportLeavesTheListAsItWas)
{
    shoppingList().addItem(0, "Pale", 1, true, "Lbs", 1);
    const std::vector<InvItem> malts = inventory().items(invMalt);
    const struct {
        const char* name;
        std::function<ExchangeOutcome(const QString&, ImportProgress*)> import;
        QByteArray file;
    } cases[] = {
        {"inventory", [](const QString& f, ImportProgress* p) { return importInventoryCsv(invMalt, f, true, p); },
         malthead.toLatin1() + maltRow("One") + maltRow("Two") + maltRow("Three")},
        {"shopping list", [](const QString& f, ImportProgress* p) { return importShoppingListCsv(f, true, p); },
         shophead + "qv,Malt,One,1.0,Lbs,$1.00,$1.00\r\nqv,Malt,Two,1.0,Lbs,$1.00,$1.00\r\n"},
    };
    // Both imports are stopped midway through a replacement. Rows read up to then must not reach
    // the list, so they have to be held apart until the file is finished.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks to stop at the second report. It is made anew for each case, so the count of
        // reports starts at 0.
        test::StopAtReport progress(2);
        const ExchangeOutcome out = c.import(csv("c.csv", c.file), &progress);
        // No third report may follow: after the request to stop, the import reads no further.
        EXPECT_EQ(progress.reports, 2);
        // The total given to the progress display is the size of the file in bytes, not a number
        // of records, which is not known before the file has been read.
        EXPECT_EQ(progress.lastTotal, c.file.size());
        EXPECT_GT(progress.lastDone, 0);
        EXPECT_EQ(out.text, "Import Canceled at User Request");
        EXPECT_EQ(out.title, "Import Canceled");
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(statusLog().last(), "Import processing was terminated at user request.");
    }
    EXPECT_EQ(inventory().items(invMalt), malts);
    EXPECT_EQ(shopItems(), QStringList{"Pale"});
}

TEST_F(HugeImportFilesTest, CancelOnTheProgressDialogLeavesTheCategory)
{
    frmInventory* w = frmInventory::instance();
    const std::vector<InvItem> malts = inventory().items(invMalt);
    const QString file = csv("m.csv", malthead.toLatin1() + maltRow("One") + maltRow("Two"));
    // The Yes is for the warning about the deletion. The user confirms the replacement here and
    // cancels only later, on the progress dialog.
    prompt.answers = {MsgAnswer::Yes};
    dialogs.paths = {file};
    // Presses Cancel when the progress dialog appears. It has to exist before the menu entry is
    // triggered, because that call does not return until the import is over.
    test::CancelImportWhenShown user;
    w->mnuFileImport[0]->trigger();
    // The dialog names the file without its folder.
    EXPECT_EQ(user.shown(), "Importing Malt Items from m.csv");
    EXPECT_EQ(prompt.last().text, "Import Canceled at User Request");
    EXPECT_EQ(inventory().items(invMalt), malts);
    // A canceled import must not mark the category as changed, or it would be saved again without
    // a reason.
    EXPECT_FALSE(dataChanged);
}

TEST_F(HugeImportFilesTest, AShoppingListImportStopsWhereTheListIsFull)
{
    shoppingList().addItem(0, "Pale", 1, true, "Lbs", 1);
    shoppingList().addItem(1, "Saaz", 1, true, "Oz", 2);
    // The first row repeats an item that is in the list. It adds to the row there and takes no new
    // place, so it has to be counted as imported without using up room.
    QByteArray text = shophead + "qv,Malt,Pale,1.0,Lbs,$1.00,$1.00\r\n";
    // One new item for each place in a full list. As two places are taken, the last two of them,
    // I32765 and I32766, do not fit.
    for (int i = 0; i < kMaxImportItems; ++i) text += "qv,Other,I" + QByteArray::number(i) + ",1.0,Each,$1.00,$1.00\r\n";
    const ExchangeOutcome out = importShoppingListCsv(csv("big.csv", text), false);
    // The two rows there and 32765 new ones; the row of an item on the list still counted.
    EXPECT_EQ(out.text, "Successfully Imported 32766 Record(s)\r\n\r\nThe List Holds 32767 Items, the Most It Can "
                        "Hold: the Rest of the File Was Not Read");
    ASSERT_EQ(shoppingList().rowCount(), kMaxImportItems);
    // The quantity of 1 in the list and the 1.0 from the file make 2.0.
    EXPECT_EQ(shoppingList().cellText(0, 2), "2.0");
    // There is room for 32767 - 2 = 32765 new rows, I0 to I32764, so the last row holds I32764.
    EXPECT_EQ(shoppingList().cellText(kMaxImportItems - 1, 1), "I32764");
    EXPECT_TRUE(statusLog().contains(
        "WARNING: The list holds 32767 items, the most it can hold: the rest of the file was not read"));
}

TEST_F(HugeImportFilesTest, AnImportPutsItsRowsWhereAddingThemOneByOneDoes)
{
    // Sorted by type, with an item already there in other units and one twice in the file.
    const QByteArray file = shophead + "qv,Yeast,US-05,1.0,Packet,$3.00,$3.00\r\n"
                                       "qv,Malt,Pale,2.0,Kg,$2.00,$4.00\r\n"
                                       "qv,Hops,Saaz,1.0,Oz,$2.00,$2.00\r\n"
                                       "qv,Malt,Munich,1.0,Lbs,$1.50,$1.50\r\n"
                                       "qv,Hops,Saaz,0.5,Oz,$2.50,$1.25\r\n";
    // Sets up the same list for both ways of adding. Any difference found at the end then comes
    // from the import and not from the start.
    auto start = [] {
        shoppingList().clear();
        shoppingList().addItem(0, "Pale", 5, true, "Lbs", 1);
        shoppingList().addItem(3, "S-04", 1, true, "Packet", 3);
        shoppingList().sortByType(true);
    };
    // Takes all the columns and the total below the list, so the comparison covers merged
    // quantities, prices, units and the order of the rows.
    auto rows = [] {
        QStringList out;
        for (int r = 0; r < shoppingList().rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < shoppingList().columnCount(); ++c) cells << shoppingList().cellText(r, c);
            out << cells.join('|');
        }
        return out << shoppingList().totalText();
    };
    start();
    // The same five items as in the file, in the same order. They have to be kept alike, since the
    // second Saaz changes the price of the first.
    shoppingList().addItem(3, "US-05", 1, true, "Packet", 3);
    shoppingList().addItem(0, "Pale", 2, true, "Kg", 2);
    shoppingList().addItem(1, "Saaz", 1, true, "Oz", 2);
    shoppingList().addItem(0, "Munich", 1, true, "Lbs", 1.5);
    shoppingList().addItem(1, "Saaz", 0.5, true, "Oz", 2.5);
    const QStringList added = rows();
    start();
    EXPECT_EQ(importShoppingListCsv(csv("s.csv", file), false).text, "Successfully Imported 5 Record(s)");
    EXPECT_EQ(rows(), added);
    // Fixes one row by its value, so the test does not rest on two equal but wrong lists. The
    // quantities add up to 1 + 0.5 = 1.5, the later price of $2.50 holds for the whole row, and
    // 1.5 × 2.50 is $3.75. Hops come first by their name, although malt has the lower type number.
    EXPECT_EQ(added.first(), "Hops|Saaz|1.5|Oz|$2.50|$3.75");
}

TEST_F(HugeImportFilesTest, AFileOfCountlessBadLinesLeavesABoundedLog)
{
    QByteArray text = malthead.toLatin1();
    // The lines stay just below the limit for a single line, so they are treated as records with a
    // wrong tag. Together they are about 6,000,000 bytes.
    for (int i = 0; i < 100; ++i) text += "xx," + QByteArray(60000, 'y') + "\r\n";
    const ExchangeOutcome out = importInventoryCsv(invMalt, csv("bad.csv", text), true);
    EXPECT_TRUE(out.text.startsWith("No Records Were Imported")) << out.text.toStdString();
    const QStringList log = statusLog();
    // The limit of 5,242,880 bytes is less than the bad lines themselves, so a log that repeated
    // them all in full would fail this check.
    EXPECT_LT(readFile(paths::statusLogPath()).size(), 5 * 1024 * 1024);
    // The remark stands once, however many findings follow it.
    EXPECT_EQ(log.count("Warning: Further findings are not listed here; the counts below include them"), 1);
    // The counting goes on after the listing has stopped, so the sum is still that of all 100
    // lines.
    EXPECT_TRUE(log.contains(" 100 Bad Records Skipped"));
}

} // namespace
