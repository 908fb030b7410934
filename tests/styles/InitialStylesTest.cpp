// The initial style database the build writes from the published style
// tables: the checks that stop the build, and the corrections that let the
// shipped tables through them.
#include "InitialStyles.h"
#include "common/TextRules.h"
#include "support/QvTest.h"

namespace qv::test {
namespace {

using namespace qv::initialstyles;

const QString kTables = QStringLiteral(QV_STYLE_TABLES_DIR);
const QString kFirst = kTables + QStringLiteral("/bjcp_styleguide-2021.csv");
const QString kSecond = kTables + QStringLiteral("/ba_styleguide-2017.csv");
const char* const kHeader = "guide,category_id,category,style_id,name,og_min,og_max,fg_min,fg_max,ibu_min,ibu_max,"
                            "color_min,color_max,color_unit,abv_min,abv_max\n";

class InitialStylesTest : public QvTest {
protected:
    const BeerStyleRec* style(const Result& r, int16_t source, const QString& name) const
    {
        for (int i = 0; i < r.db->styleCount; ++i) {
            const BeerStyleRec& s = r.db->styles[static_cast<size_t>(i)];
            if (s.styleSource == source && trimBlanks(s.styleName) == name) return &s;
        }
        return nullptr;
    }
};

TEST_F(InitialStylesTest, ShippedTablesPassOnceCorrected)
{
    const Result r = build(kFirst, kSecond);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    // Room for the brewer's own styles: the whole first guide and the second
    // guide's sections of one origin.
    EXPECT_EQ(r.db->styleCount, 110 + 101);
    EXPECT_LE(r.db->styleCount, kStyleLimit - 30);
    for (int i = 0; i < r.db->categoryCount; ++i)
        EXPECT_FALSE(leftOutSections().contains(trimBlanks(r.db->categories[static_cast<size_t>(i)].category)));
    const BeerStyleRec* belgo = style(r, sourceAOB, QStringLiteral("Pale American-Belgo-Style Ale"));
    ASSERT_NE(belgo, nullptr);
    EXPECT_EQ(belgo->fg, (std::array<double, 2>{0.995, 1.06}));
    EXPECT_EQ(belgo->abv, (std::array<double, 2>{0, 15}));
    // The two conversions: points to specific gravity, a range turned round.
    EXPECT_EQ(style(r, sourceBJCP, QStringLiteral("IPA Argenta"))->og, (std::array<double, 2>{1.055, 1.065}));
    EXPECT_EQ(style(r, sourceAOB, QStringLiteral("American-Style Light Lager"))->srm, (std::array<double, 2>{4, 5}));
}

// The published final gravity of 0.095, and alcohol up to 25 %, stop the build
// until they are corrected.
TEST_F(InitialStylesTest, UncorrectedTypoStopsTheBuild)
{
    const Result r = build(kFirst, kSecond, {});
    EXPECT_TRUE(r.problems.contains(
        QStringLiteral("AOB \"Pale American-Belgo-Style Ale\": Final Gravity out of Range (0.095 to 1.06)")))
        << r.problems.join('\n').toStdString();
    EXPECT_TRUE(r.problems.contains(
        QStringLiteral("AOB \"Pale American-Belgo-Style Ale\": final gravity below 0.990 (0.095 to 1.06)")));
    EXPECT_TRUE(r.problems.contains(
        QStringLiteral("AOB \"Pale American-Belgo-Style Ale\": Alcohol % out of Range (0 to 25)")));
    // Every listed style meets the check without its correction.
    for (const Correction& c : corrections())
        for (const char* name : c.styles)
            EXPECT_TRUE(r.problems.filter(QStringLiteral("\"%1\"").arg(QLatin1String(name))).size() > 0) << name;
}

// The styles chosen must leave the brewer room: without the left-out sections
// the build stops, and so it does when a listed section is no longer in the
// table (the rule would no longer hold).
TEST_F(InitialStylesTest, LeftOutSectionsKeepTheShippedDatabaseSmall)
{
    const QString tooMany = QStringLiteral("the styles chosen do not fit in 220 styles and 50 categories: leave out more");
    EXPECT_TRUE(build(kFirst, kSecond, corrections(), {}).problems.contains(tooMany));
    const Result r = build(kFirst, kSecond, corrections(), leftOutSections() + QStringList{QStringLiteral("Gone Styles")});
    EXPECT_EQ(r.problems,
              QStringList{QStringLiteral("the section \"Gone Styles\" left out of the second guide is not in it")});
    EXPECT_EQ(r.db->styleCount, 211);
}

// One style row each, as a table of the first guide: what the checks say.
TEST_F(InitialStylesTest, ChecksOfOneStyle)
{
    const struct {
        const char* row;
        QStringList problems;
    } cases[] = {
        {"BJCP 2021,1,Cat,1A,Fine,1.040,1.050,1.008,1.012,10,20,3,5,SRM,4,5", {}},
        // No numbers at all: a style the guide describes only in words.
        {"BJCP 2021,1,Cat,1B,Words Only,,,,,,,,,,,", {}},
        {"BJCP 2021,1,Cat,1C,No OG,,,1.008,1.012,10,20,3,5,SRM,4,5",
         {"BJCP \"No OG\": Original Gravity out of Range (0 to 0)",
          "BJCP \"No OG\": final gravity above the original gravity (1.008 to 1.012 after 0 to 0)"}},
        {"BJCP 2021,1,Cat,1D,Sweet End,1.040,1.050,1.045,1.055,10,20,3,5,SRM,4,5",
         {"BJCP \"Sweet End\": final gravity above the original gravity (1.045 to 1.055 after 1.04 to 1.05)"}},
        {"BJCP 2021,1,Cat,1E,Very Bitter,1.040,1.050,1.008,1.012,10,150,3,5,SRM,4,5",
         {"BJCP \"Very Bitter\": Bitterness out of Range (10 to 150)"}},
        {"BJCP 2021,1,Cat,1F,Dry,1.040,1.050,0.985,1.012,10,20,3,5,SRM,4,5",
         {"BJCP \"Dry\": final gravity below 0.990 (0.985 to 1.012)"}},
        {"BJCP 2021,1,Cat,1G,In EBC,1.040,1.050,1.008,1.012,10,20,6,10,EBC,4,5",
         {"BJCP 2021 \"In EBC\": colour in EBC, not SRM"}},
    };
    const QString second = path(QStringLiteral("empty.csv"));
    writeFile(second, kHeader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString first = path(QStringLiteral("one.csv"));
        writeFile(first, QByteArray(kHeader) + c.row + '\n');
        EXPECT_EQ(build(first, second, {}, {}).problems, c.problems);
    }
}

// A correction stands only while the table holds the value it corrects.
TEST_F(InitialStylesTest, CorrectionsApplyOnlyToThePublishedValue)
{
    QList<QStringList> rows = {splitCsvLine(QStringLiteral("BA 2017,,Cat,,Odd,1,1.12,0.095,1.06,0,100,0,50,SRM,0,25")),
                               splitCsvLine(QStringLiteral("BA 2017,,Cat,,Even,1,1.12,0.995,1.06,0,100,0,50,SRM,0,15"))};
    const std::vector<Correction> list = {{"BA 2017", colFgMin, "0.095", "0.995", {"Odd", "Even", "Gone"}}};
    EXPECT_EQ(applyCorrections(rows, list),
              (QStringList{"BA 2017 \"Even\": the correction of 0.095 to 0.995 finds no such value",
                           "BA 2017 \"Gone\": the correction of 0.095 to 0.995 finds no such value"}));
    EXPECT_EQ(rows[0][colFgMin], QStringLiteral("0.995"));
    EXPECT_EQ(rows[1][colFgMin], QStringLiteral("0.995"));
}

} // namespace
} // namespace qv::test
