// The style files and the tables: record layouts, loading with its limits and
// bad records, saving with the category links kept right, the initial
// database the build ships.
#include "StyleFixture.h"
#include "app/Global.h"
#include "support/HexGolden.h"

#include <QFile>

using namespace qv;
using namespace qv::test;

namespace {

class StyleStoreTest : public StyleTest {};

TEST_F(StyleStoreTest, RecordsMatchTheirGoldenBytes)
{
    BeerCategoryRec c = makeCategory(QStringLiteral("10B"), QStringLiteral("Porter"), QStringLiteral("Robust"));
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
    ASSERT_EQ(entryGolden.size(), kStyleRecordSize + 2 + 7);
    EXPECT_EQ(styleEntry(s, "Hoppy.!").toHex().toStdString(), entryGolden.toHex().toStdString());

    // The reserved bytes of a record read from a file go back unchanged.
    QByteArray withSpare = entryGolden.left(kStyleRecordSize);
    withSpare.replace(168, 3, "xyz");
    EXPECT_EQ(BeerStyles::encodeStyle(BeerStyles::decodeStyle(withSpare)), withSpare);
}

TEST_F(StyleStoreTest, LoadFillsTablesAndListAndSelectsTheFirst)
{
    loadSmallDatabase();
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.categoryCount, 2);
    ASSERT_EQ(d.styleCount, 3);
    ASSERT_EQ(d.list.size(), 3);
    EXPECT_EQ(d.list[1].key, "B1");
    EXPECT_EQ(d.list[1].text, "Ale - Pale");
    EXPECT_EQ(d.list[1].sourceName, "AOB");
    EXPECT_EQ(d.list[1].styleName, "American IPA");
    EXPECT_EQ(d.list[1].tag, "Hoppy, bitter.");
    EXPECT_EQ(d.list[0].text, "1A Lager - American");
    EXPECT_EQ(d.selected, 0);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(StyleStoreTest, MissingFilesAreCreatedEmpty)
{
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(QFile::exists(dataPath(QString::fromLatin1(kCategoryFileName))));
    EXPECT_TRUE(QFile::exists(dataPath(QString::fromLatin1(kStyleFileName))));
    EXPECT_EQ(BeerStyles::StyleCount, 0);
    EXPECT_EQ(BeerStyles::db.selected, -1);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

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
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[250].styleName), "Style 250");
    const QString catPath = dataPath(QString::fromLatin1(kCategoryFileName));
    const QString stylePath = dataPath(QString::fromLatin1(kStyleFileName));
    EXPECT_EQ(prompt.texts(),
              QStringList({QStringLiteral("Maximum Beer Category Records Reached in ") + catPath +
                               QStringLiteral(", Additional Records Ignored"),
                           QStringLiteral("Maximum Beer Style Records Reached in ") + stylePath +
                               QStringLiteral(", Additional Records Ignored")}));
}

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
        QByteArray e = styleEntry(makeStyle({QStringLiteral("S%1").arg(i)}), "c");
        if (i == 1 || i == 2) e[0] = 7; // start code wrong
        styles += e;
    }
    writeFile(dataPath(QString::fromLatin1(kCategoryFileName)), cats);
    writeFile(dataPath(QString::fromLatin1(kStyleFileName)), styles);
    BeerStyles::LoadBeerStyles();
    ASSERT_EQ(BeerStyles::CategoryCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Categories[0].category), "C1");
    EXPECT_EQ(BeerStyles::Categories[0].categoryIndex, 0);
    ASSERT_EQ(BeerStyles::StyleCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), "S3");
    EXPECT_EQ(BeerStyles::db.list[1].key, "B1");
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_TRUE(prompt.shown[0].text.startsWith("Corrupted Beer Category Record(s) in "));
    EXPECT_TRUE(prompt.shown[1].text.startsWith("Corrupted Beer Style Record(s) in "));
}

TEST_F(StyleStoreTest, OddStoredValuesLoadWithoutBeingUsedAsSubscripts)
{
    StyleDef odd{QStringLiteral("Odd")};
    odd.source = 7;
    odd.category = 40;
    QByteArray entry = styleEntry(makeStyle(odd), QByteArray());
    entry[188] = char(0xff); // comment length -1
    entry[189] = char(0xff);
    writeFile(dataPath(QString::fromLatin1(kStyleFileName)), entry);
    BeerStyles::LoadBeerStyles();
    ASSERT_EQ(BeerStyles::StyleCount, 1);
    EXPECT_EQ(BeerStyles::db.list[0].sourceName, "");
    EXPECT_EQ(BeerStyles::db.list[0].text, "<None>");
    EXPECT_EQ(BeerStyles::db.list[0].tag, "");
}

TEST_F(StyleStoreTest, SaveAndLoadGiveTheSameDatabase)
{
    loadSmallDatabase();
    BeerStyles::db.list[0].tag = QStringLiteral("  spaced comment  ");
    // A comment longer than the 16-bit length can hold is cut to fit.
    BeerStyles::db.list[2].tag = QString(40000, QLatin1Char('x'));
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    const StyleDatabase before = BeerStyles::db;
    BeerStyles::LoadBeerStyles();
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.styleCount, before.styleCount);
    for (int i = 0; i < d.styleCount; ++i) {
        EXPECT_EQ(BeerStyles::encodeStyle(d.styles[i]), BeerStyles::encodeStyle(before.styles[i]));
    }
    EXPECT_EQ(d.list[0].tag, "spaced comment");
    EXPECT_EQ(d.list[1].tag, "Hoppy, bitter.");
    EXPECT_EQ(d.list[2].tag.size(), kMaxCommentLength);
}

TEST_F(StyleStoreTest, SavingRenumbersCategoriesSoLinksSurviveARestart)
{
    writeDatabase({makeCategory(QString(), QStringLiteral("A")), makeCategory(QString(), QStringLiteral("B")),
                   makeCategory(QString(), QStringLiteral("C"))},
                  {{QStringLiteral("in A"), 0}, {QStringLiteral("in B"), 1}, {QStringLiteral("in C"), 2}});
    BeerStyles::LoadBeerStyles();
    auto& cats = BeerStyles::Categories;
    // Move C to the top, then delete A (as the category editor does).
    std::swap(cats[1], cats[2]);
    std::swap(cats[0], cats[1]);
    for (int j = 1; j < 2; ++j) cats[j] = cats[j + 1];
    BeerStyles::CategoryCount = 2;
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    BeerStyles::LoadBeerStyles();
    const StyleDatabase& d = BeerStyles::db;
    EXPECT_EQ(d.getCategoryName(d.styles[0].categoryIndex, true), "<None>");
    EXPECT_EQ(d.styles[0].categoryIndex, -1);
    EXPECT_EQ(d.getCategoryName(d.styles[1].categoryIndex, true), "B");
    EXPECT_EQ(d.getCategoryName(d.styles[2].categoryIndex, true), "C");
}

TEST_F(StyleStoreTest, BlankNamesAreNotWritten)
{
    loadSmallDatabase();
    BeerStyles::Categories[0].category = fixedField(QString(), 50);
    BeerStyles::Styles[1].styleName = fixedField(QString(), 60);
    ASSERT_EQ(BeerStyles::saveStyleDatabase(), 0);
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::CategoryCount, 1);
    EXPECT_EQ(BeerStyles::StyleCount, 2);
    EXPECT_EQ(BeerStyles::db.list[1].tag, "");
}

TEST_F(StyleStoreTest, LookupsAndNames)
{
    StyleDatabase& d = BeerStyles::db;
    d.categories[0] = makeCategory(QString(), QStringLiteral("Ale"), QStringLiteral("Pale"));
    d.categories[1] = makeCategory(QStringLiteral("10B"), QStringLiteral("Porter"));
    d.categories[1].categoryIndex = 7;
    d.categoryCount = 2;
    EXPECT_EQ(BeerStyles::getCategoryName(0, false), "Ale - Pale");
    EXPECT_EQ(BeerStyles::getCategoryName(7, true), "10B Porter");
    EXPECT_EQ(BeerStyles::getCategoryName(1, true), "<None>");
    EXPECT_EQ(BeerStyles::getCategoryName(5, false), "<None>");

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
    writeFile(shipped + "/QVCategory.dat", "cat");
    writeFile(shipped + "/QVStyle.dat", "sty");
    const QString data = programDir() + QStringLiteral("/Data");
    EXPECT_TRUE(BeerStyles::installInitialStyles(shipped, data));
    EXPECT_EQ(readFile(data + "/QVStyle.dat"), "sty");
    // A user's own file is never overwritten, not even when the other is missing.
    writeFile(data + "/QVStyle.dat", "mine");
    QFile::remove(data + "/QVCategory.dat");
    EXPECT_FALSE(BeerStyles::installInitialStyles(shipped, data));
    EXPECT_EQ(readFile(data + "/QVStyle.dat"), "mine");
    EXPECT_FALSE(QFile::exists(data + "/QVCategory.dat"));
}

TEST_F(StyleStoreTest, ShippedInitialDatabaseLoadsWithBothGuides)
{
    const QString data = programDir() + QStringLiteral("/Data");
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), data));
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
    const StyleDatabase& d = BeerStyles::db;
    EXPECT_LE(d.categoryCount, 50);
    EXPECT_EQ(d.styleCount, 250);
    int bjcp = 0, aob = 0;
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[i];
        bjcp += s.styleSource == sourceBJCP;
        aob += s.styleSource == sourceAOB;
        EXPECT_GE(d.findCategory(s.categoryIndex), 0) << trimBlanks(s.styleName).toStdString();
        EXPECT_EQ(d.categories[d.findCategory(s.categoryIndex)].categorySource, s.styleSource);
        // Every range is a range (no numbers at all give 0 to 0).
        for (const auto* p : {&s.og, &s.fg, &s.ibu, &s.srm, &s.abv})
            EXPECT_LE((*p)[0], (*p)[1]) << trimBlanks(s.styleName).toStdString();
        // Gravities as specific gravity (styles without numbers hold 0 to 0).
        if (s.og[1] > 0) EXPECT_FALSE(BeerStyles::isRangeInvalid(s.og[0], s.og[1], 1.0, 1.2));
        EXPECT_LE(s.fg[1], 1.2);
        EXPECT_FALSE(BeerStyles::isRangeInvalid(s.ibu[0], s.ibu[1], 0, 125));
        EXPECT_FALSE(BeerStyles::isRangeInvalid(s.srm[0], s.srm[1], 0, 500));
    }
    EXPECT_EQ(bjcp, 110);
    EXPECT_EQ(aob, 140);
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
