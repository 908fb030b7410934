// Checking and storing the Properties dialog's box texts, without the dialog.
#include "preferences/PropertiesBoxes.h"
#include "support/QvTest.h"

#include <QSet>

namespace qv {
namespace {

class PropertiesBoxesTest : public test::QvTest {};

TEST_F(PropertiesBoxesTest, WhatEachKindOfBoxAccepts)
{
    // A row names the box, the text and whether it is accepted. Ion boxes hold whole numbers:
    // 32767.4 rounds to 32767 and passes, 32768 and -1 do not. A malt quantity refuses a minus,
    // while the evaporation rate takes -2.
    struct Case {
        const char* control;
        const char* text;
        bool ok;
    } cases[] = {
        {"txtMaltDef(1)", "0.5", true},      {"txtMaltDef(1)", "", false},         {"txtMaltDef(1)", " ", false},
        {"txtMaltDef(1)", "1.2.3", false},   {"txtMaltDef(1)", ".", false},        {"txtMaltDef(1)", "12abc", false},
        {"txtMaltDef(1)", "-1", false},      {"txtMaltDef(2)", "$1,234.50", true}, {"txtMaltDef(2)", "($1.00)", false},
        {"txtMaltDef(0)", "", true},         {"txtUserName", "anything", true},    {"txtEvaporationRate", "-2", true},
        {"txtEvaporationRate", "x", false},  {"txtCa", "32767", true},             {"txtCa", "32768", false},
        {"txtCa", "32767.4", true},          {"txtCa", "-1", false},               {"txtCa", "", false},
        {"txtThreshold", "0", true},         {"txtThreshold", "1e999", false},     {"txtExtra", "", true},
    };
    for (const Case& c : cases) {
        const PropertiesBox* box = findPropertiesBox(QString::fromLatin1(c.control));
        // Stops here on an unknown name, since box is dereferenced next.
        ASSERT_NE(box, nullptr) << c.control;
        // boxProblem returns a message for a text it refuses, so an empty answer means accepted.
        EXPECT_EQ(boxProblem(*box, QLatin1String(c.text)).isEmpty(), c.ok) << c.control << " '" << c.text << "'";
    }
}

TEST_F(PropertiesBoxesTest, StoringConvertsAsEachFieldNeeds)
{
    Preferences p;
    // Percentages are stored as fractions, so 75 becomes 0.75 and the threshold's 30 becomes 0.3.
    storeBox(*findPropertiesBox(u"txtYeastDef(3)"), "75", p);
    storeBox(*findPropertiesBox(u"txtThreshold"), "30", p);
    storeBox(*findPropertiesBox(u"txtYeastIncr(3)"), "2", p);
    // A tie rounds to the even neighbour, 12.5 to 12.
    storeBox(*findPropertiesBox(u"txtNa"), "12.5", p);
    // Names keep their leading blanks while a path is trimmed; both are then padded. A text too
    // long is cut, as "ABCD" is to three characters.
    storeBox(*findPropertiesBox(u"txtMaltDef(0)"), "  Pale ", p);
    storeBox(*findPropertiesBox(u"txtTessarolindPath"), "  /opt/t ", p);
    storeBox(*findPropertiesBox(u"txtInitials"), "ABCD", p);
    EXPECT_DOUBLE_EQ(p.YeastAttenuation, 0.75);
    EXPECT_DOUBLE_EQ(p.Threshold, 0.3);
    EXPECT_DOUBLE_EQ(p.YeastAttenuationIncrement, 2) << "the increment has no factor 100";
    EXPECT_EQ(p.ionNa, 12);
    EXPECT_EQ(p.MaltName, QStringLiteral("  Pale ").leftJustified(50, QLatin1Char(' ')));
    EXPECT_EQ(p.TessarolindPath, QStringLiteral("/opt/t").leftJustified(130, QLatin1Char(' ')));
    EXPECT_EQ(p.UserInitials, "ABC");
}

TEST_F(PropertiesBoxesTest, EveryBoxHasOneNameAndOneField)
{
    // A set, so its size at the end counts distinct names, 61 in total.
    QSet<QString> names;
    for (const PropertiesBox& b : propertiesBoxes()) {
        EXPECT_FALSE(names.contains(QLatin1String(b.control))) << b.control;
        names.insert(QLatin1String(b.control));
        // Counts the pointers that are set. Exactly one may be, as it tells which kind of field
        // the box writes to.
        const int fields = (b.text != nullptr) + (b.whole != nullptr) + (b.real != nullptr);
        EXPECT_EQ(fields, 1) << b.control;
        EXPECT_GT(b.maxLength, 0) << b.control;
        EXPECT_FALSE(propertiesPageCaption(b.page).isEmpty()) << b.control;
    }
    // 5 user, 24 recipe, 15 increments, 6 water, 9 treatment, path and extra text.
    EXPECT_EQ(names.size(), 5 + 24 + 15 + 6 + 9 + 2);
}

} // namespace
} // namespace qv
