// The style files and the tables: record layouts, loading with its limits and
// bad records, saving with the category links kept right, the initial
// database the build ships.
#include "StyleFixture.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "support/FullDisk.h"
#include "support/HexGolden.h"
#include "support/LinkLayouts.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>

using namespace qv;
using namespace qv::test;

namespace {

// Each test starts with empty tables and writes the files it needs, so what is loaded comes from
// the test itself or from the shipped data it installs.
class StyleStoreTest : public StyleTest {};

// Compares the record bytes with stored examples, so a change of layout that encoding and decoding
// both follow still fails here.
TEST_F(StyleStoreTest, RecordsMatchTheirGoldenBytes)
{
    BeerCategoryRec c = makeCategory(QStringLiteral("10B"), QStringLiteral("Porter"), QStringLiteral("Robust"));
    // A number other than 0, so that its place in the record shows in the comparison.
    c.categoryIndex = 3;
    const QByteArray catGolden = readHexGolden(QStringLiteral("styles/category-record.hex"));
    ASSERT_EQ(catGolden.size(), kCategoryRecordSize);
    EXPECT_EQ(BeerStyles::encodeCategory(c).toHex().toStdString(), catGolden.toHex().toStdString());
    const BeerCategoryRec back = BeerStyles::decodeCategory(catGolden);
    EXPECT_EQ(trimBlanks(back.subCategory), "Robust");
    EXPECT_EQ(back.categoryIndex, 3);

    StyleDef def{QStringLiteral("American IPA"), 5, 1, {1.056, 1.07}, {1.008, 1.014}, {40, 70}, {6, 14}, {5.5, 7.5}};
    def.id = QStringLiteral("21A");
    BeerStyleRec s = makeStyle(def);
    s.styleIndex = 9;
    const QByteArray entryGolden = readHexGolden(QStringLiteral("styles/style-entry.hex"));
    // The record, two bytes of length and the seven bytes of "Hoppy.!": 188 + 2 + 7 = 197.
    ASSERT_EQ(entryGolden.size(), kStyleRecordSize + 2 + 7);
    EXPECT_EQ(styleEntry(s, "Hoppy.!").toHex().toStdString(), entryGolden.toHex().toStdString());

    // The reserved bytes of a record read from a file go back unchanged.
    QByteArray withSpare = entryGolden.left(kStyleRecordSize);
    // Bytes 168 to 170 belong to no field a test sets. Letters there would be lost if the encoder
    // filled the gap with zeros instead of the bytes it read.
    withSpare.replace(168, 3, "xyz");
    EXPECT_EQ(BeerStyles::encodeStyle(BeerStyles::decodeStyle(withSpare)), withSpare);
}

// Shows how a list row is put together from a style, its category and its comment.
TEST_F(StyleStoreTest, LoadFillsTablesAndListAndSelectsTheFirst)
{
    loadSmallDatabase();
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.categoryCount, 2);
    ASSERT_EQ(d.styleCount, 3);
    ASSERT_EQ(d.list.size(), 3);
    // The key is the letter B followed by the position in the table, counted from 0.
    EXPECT_EQ(d.list[1].key, "B1");
    EXPECT_EQ(d.list[1].text, "Ale - Pale");
    EXPECT_EQ(d.list[1].sourceName, "AOB");
    EXPECT_EQ(d.list[1].styleName, "American IPA");
    EXPECT_EQ(d.list[1].tag, "Hoppy, bitter.");
    // The category's id comes first when there is one; the row above, whose category has none,
    // starts with the name.
    EXPECT_EQ(d.list[0].text, "1A Lager - American");
    EXPECT_EQ(d.selected, 0);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// A folder without style files is an ordinary start, not damage: both files are made and nothing
// is told.
TEST_F(StyleStoreTest, MissingFilesAreCreatedEmpty)
{
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(QFile::exists(dataPath(QString::fromLatin1(kCategoryFileName))));
    EXPECT_TRUE(QFile::exists(dataPath(QString::fromLatin1(kStyleFileName))));
    EXPECT_EQ(BeerStyles::StyleCount, 0);
    // -1 stands for no selection, since 0 would name a row that an empty list does not have.
    EXPECT_EQ(BeerStyles::db.selected, -1);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// The tables hold 51 categories and 251 styles. The files bring exactly 51 and one style too many,
// which shows both sides of the limit.
TEST_F(StyleStoreTest, TableLimitsStopTheLoadWithTheirMessages)
{
    QList<BeerCategoryRec> cats;
    for (int i = 0; i < 51; ++i) cats << makeCategory(QString(), QStringLiteral("Cat %1").arg(i));
    QList<StyleDef> styles;
    for (int i = 0; i < 252; ++i) styles << StyleDef{QStringLiteral("Style %1").arg(i)};
    writeDatabase(cats, styles);
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::CategoryCount, 51);
    EXPECT_EQ(BeerStyles::StyleCount, 251);
    // "Style 250" is the last that fits; "Style 251" is the one left out.
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[250].styleName), "Style 250");
    const QString catPath = dataPath(QString::fromLatin1(kCategoryFileName));
    const QString stylePath = dataPath(QString::fromLatin1(kStyleFileName));
    // The categories fill the table exactly; one style more is left out, so
    // that file is kept before a save drops it.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Maximum Beer Category Records Reached in ") + catPath +
                                        QStringLiteral(", Additional Records Ignored"));
    // The message names the highest position, 250, while the table holds 251 styles because it
    // counts from 0.
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("Maximum Number of Beer Styles Reached ( 250) in ") +
                                                stylePath +
                                                QStringLiteral(", no more accepted. A copy of the damaged file was put in ")))
        << prompt.shown[1].text.toStdString();
}

// Spoils one category, two styles in a row and the end of the category file, then checks what
// remains and how often each kind of damage is told.
TEST_F(StyleStoreTest, BadRecordsAreLeftOutAndReportedOnce)
{
    QByteArray cats;
    for (int i = 0; i < 3; ++i) {
        QByteArray r = BeerStyles::encodeCategory(makeCategory(QString(), QStringLiteral("C%1").arg(i)));
        if (i == 0) r[144] = 0; // end code no longer 299
        cats += r;
    }
    cats += QByteArray(40, 'x'); // a trailing part of a record
    QByteArray styles;
    for (int i = 0; i < 4; ++i) {
        // Each entry has a comment of one byte, so the loader must step over a bad record together
        // with its length and comment, 188 + 2 + 1 = 191 bytes, to find S3 behind the two bad
        // ones.
        QByteArray e = styleEntry(makeStyle({QStringLiteral("S%1").arg(i)}), "c");
        if (i == 1 || i == 2) e[0] = 7; // start code wrong
        styles += e;
    }
    writeFile(dataPath(QString::fromLatin1(kCategoryFileName)), cats);
    writeFile(dataPath(QString::fromLatin1(kStyleFileName)), styles);
    BeerStyles::LoadBeerStyles();
    ASSERT_EQ(BeerStyles::CategoryCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Categories[0].category), "C1");
    // C1 is the second record of the file but gets number 0, its place among the records that were
    // kept.
    EXPECT_EQ(BeerStyles::Categories[0].categoryIndex, 0);
    ASSERT_EQ(BeerStyles::StyleCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), "S3");
    // S3 was the fourth entry of the file. Its key follows the place in the table, so list and
    // table stay in step.
    EXPECT_EQ(BeerStyles::db.list[1].key, "B1");
    // The category file is told twice: its bad record, and its cut end.
    ASSERT_EQ(prompt.shown.size(), 3);
    // The messages come in this order: bad categories, bad styles, then the cut end of the
    // category file. The two bad styles share one message.
    EXPECT_TRUE(prompt.shown[0].text.startsWith("Corrupted Beer Category Record(s) in "));
    EXPECT_TRUE(prompt.shown[1].text.startsWith("Corrupted Beer Style Record(s) in "));
    EXPECT_TRUE(prompt.shown[2].text.startsWith("The data file QVCategory.dat is damaged: it ends in the middle of a "
                                                "category"));
}

// The source, the category number and the comment length of this record all lie outside what the
// tables know. The style is still loaded, with neutral text in place of each.
TEST_F(StyleStoreTest, OddStoredValuesLoadWithoutBeingUsedAsSubscripts)
{
    StyleDef odd{QStringLiteral("Odd")};
    odd.source = 7;
    odd.category = 40;
    QByteArray entry = styleEntry(makeStyle(odd), QByteArray());
    // The length follows directly after the 188 bytes of the record. Two bytes of FF read as a
    // signed 16-bit number are -1, which has to count as no comment.
    entry[188] = char(0xff); // comment length -1
    entry[189] = char(0xff);
    writeFile(dataPath(QString::fromLatin1(kStyleFileName)), entry);
    BeerStyles::LoadBeerStyles();
    ASSERT_EQ(BeerStyles::StyleCount, 1);
    EXPECT_EQ(BeerStyles::db.list[0].sourceName, "");
    EXPECT_EQ(BeerStyles::db.list[0].text, "<None>");
    EXPECT_EQ(BeerStyles::db.list[0].tag, "");
}

// Saves, loads again and compares record by record; the comments are checked apart, because saving
// may trim or cut them.
TEST_F(StyleStoreTest, SaveAndLoadGiveTheSameDatabase)
{
    loadSmallDatabase();
    // The blanks around the text are gone after the load, while those inside it stay.
    BeerStyles::db.list[0].tag = QStringLiteral("  spaced comment  ");
    // A comment longer than the 16-bit length can hold is cut to fit.
    BeerStyles::db.list[2].tag = QString(40000, QLatin1Char('x'));
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    // Taken after the save, since saving can renumber the categories and with them the links in
    // the style records.
    const StyleDatabase before = BeerStyles::db;
    BeerStyles::LoadBeerStyles();
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.styleCount, before.styleCount);
    for (int i = 0; i < d.styleCount; ++i) {
        // Comparing the encoded bytes covers all stored fields at once.
        EXPECT_EQ(BeerStyles::encodeStyle(d.styles[i]), BeerStyles::encodeStyle(before.styles[i]));
    }
    EXPECT_EQ(d.list[0].tag, "spaced comment");
    EXPECT_EQ(d.list[1].tag, "Hoppy, bitter.");
    EXPECT_EQ(d.list[2].tag.size(), kMaxCommentLength);
}

// Styles refer to categories by number and saving numbers the categories by their place, so the
// links have to be translated in the same save.
TEST_F(StyleStoreTest, SavingRenumbersCategoriesSoLinksSurviveARestart)
{
    writeDatabase({makeCategory(QString(), QStringLiteral("A")), makeCategory(QString(), QStringLiteral("B")),
                   makeCategory(QString(), QStringLiteral("C"))},
                  {{QStringLiteral("in A"), 0}, {QStringLiteral("in B"), 1}, {QStringLiteral("in C"), 2}});
    BeerStyles::LoadBeerStyles();
    auto& cats = BeerStyles::Categories;
    // Move C to the top, then delete A (as the category editor does).
    std::swap(cats[1], cats[2]);
    // The two swaps turn A, B, C into A, C, B and then C, A, B. Moving the rest down over A leaves
    // C, B, which still carry their old numbers 2 and 1.
    std::swap(cats[0], cats[1]);
    for (int j = 1; j < 2; ++j) cats[j] = cats[j + 1];
    // The count has to be lowered by hand as well, since the last slot still holds a second copy
    // of B.
    BeerStyles::CategoryCount = 2;
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    BeerStyles::LoadBeerStyles();
    const StyleDatabase& d = BeerStyles::db;
    EXPECT_EQ(d.getCategoryName(d.styles[0].categoryIndex, true), "<None>");
    // The style held 0, the number of the deleted A. After the save 0 belongs to C, so an
    // untranslated link would quietly put the style there; -1 keeps it without a category.
    EXPECT_EQ(d.styles[0].categoryIndex, -1);
    EXPECT_EQ(d.getCategoryName(d.styles[1].categoryIndex, true), "B");
    // This link goes from 2 to 0, because C is now first.
    EXPECT_EQ(d.getCategoryName(d.styles[2].categoryIndex, true), "C");
}

// Blanking a name and saving removes the entry: the record is left out of the file, so the next
// load does not find it.
TEST_F(StyleStoreTest, BlankNamesAreNotWritten)
{
    loadSmallDatabase();
    BeerStyles::Categories[0].category = fixedField(QString(), 50);
    BeerStyles::Styles[1].styleName = fixedField(QString(), 60);
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::CategoryCount, 1);
    EXPECT_EQ(BeerStyles::StyleCount, 2);
    // Cream Ale has moved up to row 1 and has no comment. "Hoppy, bitter." here would mean that
    // the comment of the dropped style slid onto its neighbour.
    EXPECT_EQ(BeerStyles::db.list[1].tag, "");
}

// Checks the lookup of categories by number, without files, and the rule for ranges.
TEST_F(StyleStoreTest, LookupsAndNames)
{
    StyleDatabase& d = BeerStyles::db;
    d.categories[0] = makeCategory(QString(), QStringLiteral("Ale"), QStringLiteral("Pale"));
    d.categories[1] = makeCategory(QStringLiteral("10B"), QStringLiteral("Porter"));
    // The number differs from the position 1 on purpose: asking for 7 must find Porter and asking
    // for 1 must find nothing, because the lookup goes by number.
    d.categories[1].categoryIndex = 7;
    d.categoryCount = 2;
    EXPECT_EQ(BeerStyles::getCategoryName(0, false), "Ale - Pale");
    EXPECT_EQ(BeerStyles::getCategoryName(7, true), "10B Porter");
    EXPECT_EQ(BeerStyles::getCategoryName(1, true), "<None>");
    EXPECT_EQ(BeerStyles::getCategoryName(5, false), "<None>");

    // Both limits belong to the allowed range, and a low equal to the high is a range too. A low
    // above the high, or an end outside the limits, makes it invalid.
    const struct {
        double low, high, min, max;
        bool invalid;
    } ranges[] = {{1.050, 1.040, 1.0, 1.2, true}, {1.000, 1.200, 1.000, 1.200, false}, {0.99, 1.1, 1.0, 1.2, true},
                  {1.0, 1.21, 1.0, 1.2, true},    {1.05, 1.05, 1.0, 1.2, false}};
    for (const auto& r : ranges)
        EXPECT_EQ(BeerStyles::isRangeInvalid(r.low, r.high, r.min, r.max), r.invalid) << r.low << " " << r.high;
}

TEST_F(StyleStoreTest, InitialDatabaseIsCopiedOnlyIntoAnEmptyDataFolder)
{
    const QString shipped = path(QStringLiteral("InitialData"));
    QDir().mkpath(shipped);
    // Short texts that are no records will do here, as the files are copied and not read as
    // styles.
    writeFile(shipped + "/QVCategory.dat", "cat");
    writeFile(shipped + "/QVStyle.dat", "sty");
    const QString data = programDir() + QStringLiteral("/Data");
    EXPECT_TRUE(BeerStyles::installInitialStyles(shipped, data));
    EXPECT_EQ(readFile(data + "/QVStyle.dat"), "sty");
    // A user's own file is never overwritten, not even when the other is missing.
    writeFile(data + "/QVStyle.dat", "mine");
    QFile::remove(data + "/QVCategory.dat");
    // With one file present nothing is copied. A shipped category file beside the user's own
    // styles would give their category numbers other meanings.
    EXPECT_FALSE(BeerStyles::installInitialStyles(shipped, data));
    EXPECT_EQ(readFile(data + "/QVStyle.dat"), "mine");
    EXPECT_FALSE(QFile::exists(data + "/QVCategory.dat"));
}

// Checks the data the build ships, by the same load and range rules that a user's files go
// through.
TEST_F(StyleStoreTest, ShippedInitialDatabaseLoadsWithBothGuides)
{
    const QString data = programDir() + QStringLiteral("/Data");
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), data));
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
    const StyleDatabase& d = BeerStyles::db;
    // One fewer than the table holds, because a table that is exactly full already brings up the
    // message about the maximum.
    EXPECT_LE(d.categoryCount, 50);
    EXPECT_EQ(d.styleCount, 211);
    int bjcp = 0, aob = 0;
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[i];
        // The comparison counts as 1 or 0. The two sums have to reach 110 and 101, which together
        // are the 211 styles, so no style has another source.
        bjcp += s.styleSource == sourceBJCP;
        aob += s.styleSource == sourceAOB;
        // Each link must lead to a category, and that category must come from the same guide as
        // the style.
        EXPECT_GE(d.findCategory(s.categoryIndex), 0) << trimBlanks(s.styleName).toStdString();
        EXPECT_EQ(d.categories[d.findCategory(s.categoryIndex)].categorySource, s.styleSource);
        // Every range is a range (no numbers at all give 0 to 0).
        for (const auto* p : {&s.og, &s.fg, &s.ibu, &s.srm, &s.abv})
            EXPECT_LE((*p)[0], (*p)[1]) << trimBlanks(s.styleName).toStdString();
        // Gravities as specific gravity (styles without numbers hold 0 to 0).
        if (s.og[1] > 0) {
            EXPECT_FALSE(BeerStyles::isRangeInvalid(s.og[0], s.og[1], 1.0, 1.2));
        }
        EXPECT_LE(s.fg[1], 1.2);
        // Unlike the gravity check, this needs no test for missing figures, since 0 to 0 lies
        // within these limits.
        EXPECT_FALSE(BeerStyles::isRangeInvalid(s.ibu[0], s.ibu[1], 0, 125));
        EXPECT_FALSE(BeerStyles::isRangeInvalid(s.srm[0], s.srm[1], 0, 500));
    }
    EXPECT_EQ(bjcp, 110);
    EXPECT_EQ(aob, 101);
    // Searched by name and source together, because the figures checked below are those of one
    // guide.
    const int ipa = [&] {
        for (int i = 0; i < d.styleCount; ++i)
            if (trimBlanks(d.styles[i].styleName) == "American IPA" && d.styles[i].styleSource == sourceBJCP) return i;
        return -1;
    }();
    ASSERT_GE(ipa, 0);
    EXPECT_EQ(trimBlanks(d.styles[ipa].styleId), "21A");
    EXPECT_DOUBLE_EQ(d.styles[ipa].og[0], 1.056);
}

} // namespace

namespace {

// Tests the two style files as one unit. The styles hold category numbers that the other file
// defines, so an old file beside a new one would put styles under the wrong categories.
class StylePairTest : public qv::test::StyleTest {
protected:
    QString catPath() const { return dataPath(QString::fromLatin1(kCategoryFileName)); }
    QString stylePath() const { return dataPath(QString::fromLatin1(kStyleFileName)); }
    // All files in the Data folder, sorted by name, so that a journal or a temporary file left
    // behind shows up in a plain comparison.
    QStringList dataFiles() const { return QDir(dataPath(QString())).entryList(QDir::Files, QDir::Name); }
    // A change that renumbers the categories and so moves every style's link.
    void renumberingChange()
    {
        auto& cats = BeerStyles::Categories;
        // Needs at least two loaded categories. The swap changes the category file and, through
        // the links, the style file; the new comment changes the style file again.
        std::swap(cats[0], cats[1]);
        BeerStyles::db.list[0].tag = QStringLiteral("A new comment for the first style");
    }
};

// Lets a save break off after 0 bytes, 1 byte, 2 bytes and so on, runs the recovery each time, and
// accepts just the complete old pair or the complete new one.
TEST_F(StylePairTest, AnEndOfTheProgramAtAnyByteOfASaveLeavesTheOldPairOrTheNewOne)
{
    loadSmallDatabase();
    const std::pair<QByteArray, QByteArray> oldPair{readFile(catPath()), readFile(stylePath())};
    // A copy from before the change, because each round has to start from the same tables.
    const StyleDatabase loaded = BeerStyles::db;
    renumberingChange();
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    const std::pair<QByteArray, QByteArray> newPair{readFile(catPath()), readFile(stylePath())};
    ASSERT_NE(oldPair.first, newPair.first);
    ASSERT_NE(oldPair.second, newPair.second);

    int ended = 0;
    for (qint64 budget = 0;; ++budget) {
        // The round before may have left the new pair on disk and renumbered tables in memory, so
        // both are put back first.
        writeFile(catPath(), oldPair.first);
        writeFile(stylePath(), oldPair.second);
        BeerStyles::db = loaded;
        renumberingChange();
        // From here the writing code throws SimulatedCrash once the budget is used up, which
        // stands for the program ending at that byte.
        qv::testing::crashAfterBytes(budget);
        bool crashed = false;
        try {
            BeerStyles::saveStyleDatabase();
        } catch (const qv::testing::SimulatedCrash&) {
            crashed = true;
        }
        // -1 switches the limit off again. The recovery below writes as well and would otherwise
        // break off too.
        qv::testing::crashAfterBytes(-1);
        // The next start.
        ASSERT_EQ(BeerStyles::recoverStyleFiles(dataPath(QString())), 0);
        const std::pair<QByteArray, QByteArray> now{readFile(catPath()), readFile(stylePath())};
        // Compared as a pair: new categories with old styles would pass two separate checks, yet
        // they are the mix that must not occur.
        EXPECT_TRUE(now == oldPair || now == newPair) << "end after " << budget << " bytes";
        EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("QVCategory.dat"), QStringLiteral("QVStyle.dat")}))
            << budget;
        // Left after the checks, so the first save that gets through is compared too. It is also
        // what ends the loop.
        if (!crashed) break;
        ++ended;
    }
    // Proves that the limit really took effect. If no write ever reached it, the loop would end in
    // its first round with every check passed.
    EXPECT_GT(ended, 500); // every byte of both files and of the journal
}

// The save fails at the second file of the pair, and the first, which did fit, must not have been
// replaced either.
TEST_F(StylePairTest, AFullDiskLeavesBothFilesAsTheyWereAndARetrySaves)
{
    loadSmallDatabase();
    const QByteArray oldCat = readFile(catPath());
    const QByteArray oldStyle = readFile(stylePath());
    renumberingChange();
    {
        // Room for the category file, not for the style file.
        test::FullDisk disk(static_cast<rlim_t>(oldCat.size() + 10));
        EXPECT_EQ(BeerStyles::saveStyleDatabase(), int(errDiskFull));
    }
    EXPECT_EQ(readFile(catPath()), oldCat);
    EXPECT_EQ(readFile(stylePath()), oldStyle);
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("QVCategory.dat"), QStringLiteral("QVStyle.dat")}));
    // The changed tables are still in memory after the failure, so a second call is all that the
    // retry needs.
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    EXPECT_NE(readFile(catPath()), oldCat);
}

// Links two starts: what a failed first installation leaves behind decides whether the next one
// may install.
TEST_F(StylePairTest, AFirstStartOnAFullDiskLeavesNoEmptyDatabaseBehind)
{
    const QString shipped = QStringLiteral(QV_INITIAL_DATA_DIR);
    const QString data = dataPath(QString());
    int err = 0;
    {
        // 64 bytes hold not even one record, so neither shipped file can be completed.
        test::FullDisk disk(64);
        EXPECT_FALSE(BeerStyles::installInitialStyles(shipped, data, &err));
    }
    EXPECT_EQ(err, int(errDiskFull));
    // A partly written file would look like the user's own database on the next start, and the
    // shipped styles would then not be installed.
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(' ').toStdString();
    // What an earlier program left on such a start, two empty files, is no database of the user's.
    writeFile(catPath(), QByteArray());
    writeFile(stylePath(), QByteArray());
    // Two empty files count as no database, unlike a single file with content, which blocks the
    // copy.
    ASSERT_TRUE(BeerStyles::installInitialStyles(shipped, data, &err));
    EXPECT_EQ(err, 0);
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::StyleCount, 211);
}

// Runs five kinds of damage through a load. Each must be told in its own words and leave a copy of
// the damaged file, and a second load must not make another copy.
TEST_F(StylePairTest, ACutOrEmptiedFileIsToldAndKeptOnceBeforeTheNextSave)
{
    loadSmallDatabase();
    const QByteArray cat = readFile(catPath());
    const QByteArray sty = readFile(stylePath());
    // The two files as they are written, the damaged one of them, the words expected for the loss,
    // and how many records can still be read.
    struct Case {
        const char* name;
        QByteArray cat, sty;
        QString file;
        QString lost;
        int categories, styles;
    };
    // The last entry, Cream Ale, has no comment and takes 190 bytes. Cutting 100 bytes breaks its
    // record. Cutting 188 + 2 + 3 removes it whole and takes three letters from the comment of
    // American IPA, whose record is still read. Two styles are left either way.
    const Case cases[] = {
        {"style cut inside a record", cat, sty.left(sty.size() - 100), stylePath(),
         "it ends in the middle of a style, so its last style could not be read", 2, 2},
        {"style cut inside a comment", cat, sty.left(sty.size() - kStyleRecordSize - 2 - 3), stylePath(),
         "it ends in the middle of the comment of its last style, so the end of that comment is lost", 2, 2},
        {"style file emptied", cat, QByteArray(), stylePath(),
         "it is empty while QVCategory.dat holds 2 categories, so the styles may be lost", 2, 0},
        {"category cut inside a record", cat.left(cat.size() - 1), sty, catPath(),
         "it ends in the middle of a category, so its last category could not be read", 1, 3},
        {"category file emptied", QByteArray(), sty, catPath(),
         "it is empty while QVStyle.dat holds 3 styles, so the categories of those styles are lost", 0, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.shown.clear();
        // The name of the backup folder is made from the clock down to the second, so each case
        // gets its own second: the first writes to "Damaged files 2026-03-01 10.00.01".
        clock.current = QDateTime(QDate(2026, 3, 1), QTime(10, 0, ++n));
        writeFile(catPath(), c.cat);
        writeFile(stylePath(), c.sty);
        // Read before the load, to have the damaged bytes for comparison with the copy.
        const QByteArray damaged = readFile(c.file);
        BeerStyles::LoadBeerStyles();
        EXPECT_EQ(BeerStyles::CategoryCount, c.categories);
        EXPECT_EQ(BeerStyles::StyleCount, c.styles);
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join('\n').toStdString();
        const QString folder = QDir(paths::backupsFolder())
                                   .filePath(QStringLiteral("Damaged files 2026-03-01 10.00.%1").arg(n, 2, 10, QLatin1Char('0')));
        const QString name = QFileInfo(c.file).fileName();
        EXPECT_EQ(prompt.last().text, QStringLiteral("The data file %1 is damaged: %2. A copy of the damaged file was put in "
                                                     "%3 before the next save writes what could be read.")
                                          .arg(name, c.lost, QDir::toNativeSeparators(folder)));
        EXPECT_EQ(readFile(QDir(folder).filePath(name)), damaged);
        // Loaded again later (the recipe window does): told again, naming the
        // copy kept, and no second copy.
        clock.current = clock.current.addSecs(30);
        // The clock is now 30 seconds on, so a second copy would land in a new folder and raise
        // the count below. The damaged file itself is unchanged, because nothing has been saved.
        BeerStyles::LoadBeerStyles();
        ASSERT_EQ(prompt.shown.size(), 2);
        EXPECT_EQ(prompt.last().text, QStringLiteral("The data file %1 is damaged: %2. A copy of the damaged file as it "
                                                     "is now is already in %3.")
                                          .arg(name, c.lost, QDir::toNativeSeparators(folder)));
        // One folder for each case so far; those of the earlier cases are still there.
        EXPECT_EQ(QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), n);
    }
}

// Brewers keep the style files as links into a synced folder: a save writes
// the files the links end at, and the links stay as they were.
TEST_F(StylePairTest, ASaveThroughLinksWritesTheRealFilesAndEveryLinkStays)
{
    loadSmallDatabase();
    const QByteArray oldCat = readFile(catPath());
    const QByteArray oldStyle = readFile(stylePath());
    renumberingChange();
    const StyleDatabase changed = BeerStyles::db;
    // The new pair, as a save into a plain folder writes it.
    const QString plain = path(QStringLiteral("Plain"));
    QDir().mkpath(plain);
    // The writer gets a copy, so that "changed" keeps its unsaved category numbers for the rounds
    // below.
    StyleDatabase copy = changed;
    ASSERT_EQ(BeerStyles::writeStyleFiles(copy, plain), 0);
    const QByteArray newCat = readFile(plain + QStringLiteral("/QVCategory.dat"));
    const QByteArray newStyle = readFile(plain + QStringLiteral("/QVStyle.dat"));
    ASSERT_NE(newStyle, oldStyle);

    const QString data = dataPath(QString());
    const QString shelf = path(QStringLiteral("Shelf"));
    for (const LinkLayout& layout : kLinkLayouts) {
        for (const bool bothLinked : {true, false}) {
            SCOPED_TRACE(std::string(layout.name) + (bothLinked ? ", both files" : ", the style file only"));
            // Each round builds its links anew. Removing a link takes away the link itself and not
            // the file it leads to, so the folder with the real files is cleared as well.
            QDir(shelf).removeRecursively();
            QFile::remove(catPath());
            QFile::remove(stylePath());
            QString realCat = catPath();
            // With just the style file linked, the category file is a plain one in the Data
            // folder, so the pair is spread over two folders and must still be saved as one.
            if (bothLinked)
                realCat = layout.build(data, shelf, QString::fromLatin1(kCategoryFileName), oldCat);
            else
                writeFile(catPath(), oldCat);
            const QString realStyle = layout.build(data, shelf, QString::fromLatin1(kStyleFileName), oldStyle);
            // Two records of the folders: the full one for a refused save, after which nothing may
            // differ, and one that a successful save leaves the same although the contents change.
            const QStringList before = links::treeOf(data) + links::treeOf(shelf);
            const QStringList namesBefore = links::treeOf(data, false) + links::treeOf(shelf, false);
            prompt.shown.clear();
            // Queued for the layouts that cannot be saved: Cancel answers the question about the
            // failure, so the call returns.
            prompt.answers = {MsgAnswer::Cancel};
            // The save before renumbered the tables, so they are put back to the unsaved change.
            BeerStyles::db = changed;

            // Some layouts are meant to fail; each names the error it should give, and 0 stands
            // for a save that works.
            EXPECT_EQ(BeerStyles::saveStyleDatabaseReported(QStringLiteral("cmdAccept_Click")), layout.error);
            if (layout.error == 0) {
                EXPECT_EQ(readFile(realCat), newCat);
                EXPECT_EQ(readFile(realStyle), newStyle);
                EXPECT_EQ(links::treeOf(data, false) + links::treeOf(shelf, false), namesBefore);
                EXPECT_TRUE(prompt.shown.isEmpty());
            } else {
                EXPECT_EQ(links::treeOf(data) + links::treeOf(shelf), before);
                // A layout may have no real file to name. Where it names one, the refused save
                // must not have created it.
                if (!realStyle.isEmpty()) {
                    EXPECT_FALSE(QFileInfo::exists(realStyle));
                }
                ASSERT_FALSE(prompt.shown.isEmpty());
                // The first file of the pair that is refused is the one named.
                EXPECT_TRUE(prompt.shown.first().text.contains(bothLinked ? catPath() : stylePath()))
                    << prompt.shown.first().text.toStdString();
            }
        }
    }
}

// The pair keeps the protection of each real file: a file the brewer may not
// write is refused before anything of the pair is written, and told by name;
// a file it may write keeps its mode, owner and group.
TEST_F(StylePairTest, ASaveKeepsTheProtectionOfEachRealFile)
{
    loadSmallDatabase();
    const QByteArray oldCat = readFile(catPath());
    const QByteArray oldStyle = readFile(stylePath());
    renumberingChange();
    const StyleDatabase changed = BeerStyles::db;
    // The save below runs as another user, who needs a way into the program folder and the right
    // to write in the Data folder.
    ASSERT_TRUE(OrdinaryUser::letThrough(programDir()));
    ASSERT_TRUE(OrdinaryUser::lend(dataPath(QString())));
    for (const QString& file : {catPath(), stylePath()}) {
        for (const Protection& p : kProtections) {
            SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + ", " + p.name);
            // Some protections need rights the test may not have; those are reported and passed
            // over, and the rest still run.
            if (!canProtect(p)) {
                std::cout << "[ SKIPPED  ] " << p.name << ": only root can give a file another owner or group\n";
                continue;
            }
            writeFile(catPath(), oldCat);
            writeFile(stylePath(), oldStyle);
            // Both files first get the same protection, then the one under test gets its own, so a
            // difference in the result comes from that file.
            for (const QString& f : {catPath(), stylePath()}) ASSERT_TRUE(protect(f, kProtections[2]));
            ASSERT_TRUE(protect(file, p));
            // Read back after it was set, so the comparison is with what the file system really
            // holds.
            const auto kept = protectionOf(file);
            prompt.shown.clear();
            prompt.answers = {MsgAnswer::Cancel};
            BeerStyles::db = changed;
            // Starts at a value that is not 0, so a save that did not run cannot pass for a
            // success.
            int err = -1;
            {
                // Root may write files whatever their mode, so a refusal can be seen only as an
                // ordinary user. The block ends the change of user before the results are read.
                OrdinaryUser user;
                if (!user.ok()) GTEST_SKIP() << "root could not become an ordinary user here";
                err = BeerStyles::saveStyleDatabaseReported(QStringLiteral("cmdAccept_Click"));
            }
            EXPECT_EQ(err, p.error);
            EXPECT_EQ(protectionOf(file), kept);
            // A refused save must not leave a temporary file or a journal beside the pair either.
            EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("QVCategory.dat"), QStringLiteral("QVStyle.dat")}));
            if (p.error == 0) {
                EXPECT_NE(readFile(stylePath()), oldStyle);
                EXPECT_TRUE(prompt.shown.isEmpty());
            } else {
                EXPECT_EQ(readFile(catPath()), oldCat);
                EXPECT_EQ(readFile(stylePath()), oldStyle);
                ASSERT_FALSE(prompt.shown.isEmpty());
                EXPECT_TRUE(prompt.shown.first().text.contains(file)) << prompt.shown.first().text.toStdString();
            }
        }
    }
}

// An end of the program after both files were moved and before the journal
// went: the next start finds the journal with nothing left to move, and a
// brewer's own "QVStyle.dat.new" beside it (a draft) is no file of that save.
TEST_F(StylePairTest, AJournalLeftAfterBothMovesTakesNoneOfTheBrewersFiles)
{
    loadSmallDatabase();
    renumberingChange();
    // The journal as this save writes it, seen on its way to the disk.
    struct Watching : FileWrites {
        QByteArray journal;
        // Keeps a copy of what goes to the journal, piece by piece since it may come in several
        // writes, and passes all data on to the file, so the save itself runs as usual.
        qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64) override
        {
            if (path.endsWith(QLatin1String(kStyleJournalFileName))) journal.append(data, n);
            return file.write(data, n);
        }
    } watching;
    platform::setFileWrites(&watching);
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    // The usual writer goes back at once: "watching" is a local object, and a later write through
    // it after the test has ended would use an object that is gone.
    platform::setFileWrites(&qv::testing::faultyFileWrites());
    ASSERT_FALSE(watching.journal.isEmpty());
    const std::pair<QByteArray, QByteArray> saved{readFile(catPath()), readFile(stylePath())};

    // Puts the journal back although both of its moves are done, which is the state after an end
    // just before its removal.
    writeFile(dataPath(QString::fromLatin1(kStyleJournalFileName)), watching.journal);
    // The drafts carry the very names that a move from ".new" would look for, so a recovery going
    // by names alone would put them in place of the saved files.
    writeFile(stylePath() + QStringLiteral(".new"), "my draft of the styles");
    writeFile(catPath() + QStringLiteral(".new"), "my draft of the categories");
    BeerStyles::LoadBeerStyles(); // the next start
    EXPECT_EQ(readFile(catPath()), saved.first);
    EXPECT_EQ(readFile(stylePath()), saved.second);
    // A draft that was moved would be missing here and would show up as the content of the real
    // file above; one cleared away as a leftover would be missing too.
    EXPECT_EQ(readFile(stylePath() + QStringLiteral(".new")), "my draft of the styles");
    EXPECT_EQ(readFile(catPath() + QStringLiteral(".new")), "my draft of the categories");
    // The journal has done its work and must go, or every later start would go through it again.
    EXPECT_FALSE(QFile::exists(dataPath(QString::fromLatin1(kStyleJournalFileName))));
    EXPECT_EQ(BeerStyles::StyleCount, 3);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
}

} // namespace
