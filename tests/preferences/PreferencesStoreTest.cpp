// Loading and saving the preferences record in settings section "Defaults".
#include "common/TextRules.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"

namespace qv {
namespace {

// loadSettings and saveSettings work on the shared record defaultSettings and on the store that
// QvTest supplies as settings. SetUp replaces the record before each test, so a value left by an
// earlier test is not taken for a loaded one.
class PreferencesStoreTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        defaultSettings = Preferences();
    }
    // Puts the text straight into the store's map without going through saveSettings, so a test
    // can hold texts that saving would not write, such as "1.2.3" or a value wider than its field.
    void store(const QString& key, const QString& value) { settings.values.insert(QStringLiteral("Defaults/") + key, value); }
    // A missing key also comes back as an empty text, so tests for a key that must not exist ask
    // settings.contains instead.
    QString stored(const QString& key) const { return settings.values.value(QStringLiteral("Defaults/") + key); }
};

// The record as an empty store gives it.
Preferences factoryDefaults()
{
    // Built by hand and not by loadSettings, so comparing the two checks the defaults that loading
    // falls back to. A changed default has to be changed here too.
    Preferences p;
    // Text fields have a fixed width and are filled with blanks: an unset name is sixty blanks,
    // not an empty string, and would compare unequal without them.
    p.UserName = QString(60, QLatin1Char(' '));
    p.UserInitials = QString(3, QLatin1Char(' '));
    p.UserCompany = QString(60, QLatin1Char(' '));
    p.UserPhone = QString(30, QLatin1Char(' '));
    p.UserEmail = QString(80, QLatin1Char(' '));
    p.AutoUpdate = 1;
    p.UnitMeasure = 0;
    p.RecipeType = 0;
    p.VolumeUnits = 1;
    p.MaltUnits = 0;
    p.HopsUnits = 1;
    p.OtherUnits = 5;
    p.YeastUnits = 0;
    p.SupplyUnits = 4;
    p.SpargeUnits = 1;
    p.ShortFilenames = 0;
    p.UnixFilenames = 1;
    p.IncludeCost = 0;
    p.MashEff = 80;
    p.BoilTime = 60;
    p.InitialBoil = 3.5;
    p.InitialFerm = 5;
    p.MaltName = fixedField(QStringLiteral("Malt"), 50);
    p.MaltQty = 1;
    p.MaltCost = 1;
    p.MaltExtraction = 1.032;
    p.MaltColor = 4;
    p.MaltMash = 0;
    p.HopsName = fixedField(QStringLiteral("Hops"), 50);
    p.HopsQty = 1;
    p.HopsCost = 1.25;
    p.HopsAlpha = 5.5;
    p.HopsBoil = 60;
    p.OtherName = fixedField(QStringLiteral("Other"), 50);
    p.OtherQty = 1;
    p.OtherCost = 2;
    p.YeastName = fixedField(QStringLiteral("Yeast"), 50);
    p.YeastQty = 1;
    p.YeastCost = 1.5;
    // A fraction, shown as 72 in the dialog. Its increment below is 1 and not 0.01, because the
    // increment is kept without the factor of 100.
    p.YeastAttenuation = 0.72;
    p.SupplyName = fixedField(QStringLiteral("Item"), 50);
    p.SupplyQty = 1;
    p.SupplyCost = 2;
    p.MaltQtyIncrement = 0.2;
    p.MaltCostIncrement = 0.05;
    p.MaltExtractionIncrement = 0.001;
    p.MaltColorIncrement = 1;
    p.HopsQtyIncrement = 0.2;
    p.HopsCostIncrement = 0.05;
    p.HopsAlphaIncrement = 0.1;
    p.HopsBoilIncrement = 5;
    p.OtherQtyIncrement = 1;
    p.OtherCostIncrement = 0.05;
    p.YeastQtyIncrement = 1;
    p.YeastCostIncrement = 0.05;
    p.YeastAttenuationIncrement = 1;
    p.SupplyQtyIncrement = 1;
    p.SupplyCostIncrement = 1;
    p.EvaporationRate = 15;
    p.MashPerLbs = 0.4;
    p.WaterAbsorption = 0.12;
    p.SpargeRate = 0.4;
    p.SpargeTemp = 170;
    p.LeftInKettle = 0.12;
    p.KettleCapacity = 5;
    p.HoldInitialVolume = 1;
    p.HoldFinalVolume = 1;
    p.FullBoil = 0;
    p.ionCa = p.ionCl = p.ionCO3 = p.ionMg = p.ionNa = p.ionSO4 = 0;
    p.GramIncrement = 0.5;
    p.TspIncrement = 0.5;
    // Kept as a fraction in the record and as a percentage in the store: 0.25 is saved as 25.
    p.Threshold = 0.25;
    p.ActivateTessarolind = 0;
    p.TessarolindPath = QString(130, QLatin1Char(' '));
    p.chkTitle = 1;
    p.chkLabel = 0;
    p.chkExtra = 0;
    p.chkDate = 1;
    p.chkIDCode = 0;
    // Positions are seven characters wide and font sizes five, so "Top" carries four blanks and
    // "24" three.
    p.posTitle = QStringLiteral("Top    ");
    p.posLabel = QStringLiteral("Center ");
    p.posExtra = QStringLiteral("Center ");
    p.posDate = QStringLiteral("Bottom ");
    p.posIDCode = QStringLiteral("Bottom ");
    p.fontTitle = QStringLiteral("24   ");
    p.fontLabel = QStringLiteral("20   ");
    p.fontExtra = QStringLiteral("20   ");
    p.fontDate = QStringLiteral("12   ");
    p.fontIDCode = QStringLiteral("10   ");
    p.ExtraText = QString(120, QLatin1Char(' '));
    return p;
}

// Every key of the section in its order, with a stored text that differs from
// the default, and the field that text must land in.
struct KeyCase {
    // Must match the stored key letter for letter, "Incement" included: under another spelling the
    // text would not be found and the field would take its default.
    const char* key;
    const char* text;
    // False for the two keys that are loaded but not written back, Recipe Type and Sparge Temp.
    bool saved;
    // Compares one field of the loaded record with the value its text stands for; each row brings
    // its own check, since the field's name and type differ from row to row.
    std::function<bool(const Preferences&)> landed;
};

// The field is a macro argument because each lambda has to name a different member. The text must
// be a literal for QStringLiteral, and the loaded field is expected at its full width w.
#define TXT(k, t, f, w) KeyCase{k, t, true, [](const Preferences& p) { return p.f == fixedField(QStringLiteral(t), w); }}
#define INT(k, t, f, v) KeyCase{k, t, true, [](const Preferences& p) { return p.f == v; }}
// Exact comparison holds because the stored text and the literal round to the same double. It
// holds for the threshold too: 30 / 100 gives the double nearest to 0.3.
#define REAL(k, t, f, v) KeyCase{k, t, true, [](const Preferences& p) { return p.f == v; }}

const std::vector<KeyCase>& everyKey()
{
    // The row order is part of the check, as the expected save order is taken from it. A new key
    // goes in at the place where it is saved, and the counts of 93 and 95 in the tests move with
    // it.
    static const std::vector<KeyCase> cases = {
        TXT("User Name", "Ada Brewer", UserName, 60),
        TXT("User Initials", "AB", UserInitials, 3),
        TXT("User Company", "Cellar Works", UserCompany, 60),
        TXT("User Phone", "555-0100", UserPhone, 30),
        TXT("User Email", "ada@example.org", UserEmail, 80),
        INT("Auto Update", "0", AutoUpdate, 0),
        INT("Unit Measure", "2", UnitMeasure, 2),
        KeyCase{"Recipe Type", "3", false, [](const Preferences& p) { return p.RecipeType == 3; }},
        INT("Volume Units", "6", VolumeUnits, 6),
        INT("Malt Units", "2", MaltUnits, 2),
        INT("Hops Units", "3", HopsUnits, 3),
        INT("Other Units", "9", OtherUnits, 9),
        INT("Yeast Units", "2", YeastUnits, 2),
        INT("Supply Units", "13", SupplyUnits, 13),
        INT("Sparge Units", "7", SpargeUnits, 7),
        INT("Short Filenames", "1", ShortFilenames, 1),
        INT("Unix Filenames", "0", UnixFilenames, 0),
        INT("Include Cost", "1", IncludeCost, 1),
        REAL("Mash Eff", "72.5", MashEff, 72.5),
        REAL("Boil Time", "90", BoilTime, 90),
        REAL("Initial Boil", "14.25", InitialBoil, 14.25),
        REAL("Initial Ferm", "19.5", InitialFerm, 19.5),
        TXT("Malt Name", "Pale Malt", MaltName, 50),
        REAL("Malt Qty", "0.75", MaltQty, 0.75),
        REAL("Malt Cost", "1.99", MaltCost, 1.99),
        REAL("Malt Extraction", "1.037", MaltExtraction, 1.037),
        REAL("Malt Color", "3.5", MaltColor, 3.5),
        INT("Malt Mash", "1", MaltMash, 1),
        TXT("Hops Name", "Cascade", HopsName, 50),
        REAL("Hops Qty", "28", HopsQty, 28),
        REAL("Hops Cost", "0.07", HopsCost, 0.07),
        REAL("Hops Alpha", "6.25", HopsAlpha, 6.25),
        REAL("Hops Boil", "45", HopsBoil, 45),
        TXT("Other Name", "Irish Moss", OtherName, 50),
        REAL("Other Qty", "2.5", OtherQty, 2.5),
        REAL("Other Cost", "3.1", OtherCost, 3.1),
        TXT("Yeast Name", "Ale Yeast", YeastName, 50),
        REAL("Yeast Qty", "2", YeastQty, 2),
        REAL("Yeast Cost", "6.95", YeastCost, 6.95),
        REAL("Yeast Attenuation", "0.78", YeastAttenuation, 0.78),
        TXT("Supply Name", "Caps", SupplyName, 50),
        REAL("Supply Qty", "144", SupplyQty, 144),
        REAL("Supply Cost", "0.02", SupplyCost, 0.02),
        REAL("Malt Qty Incement", "0.1", MaltQtyIncrement, 0.1),
        REAL("Malt Cost Incement", "0.03", MaltCostIncrement, 0.03),
        REAL("Malt Extraction Incement", "0.002", MaltExtractionIncrement, 0.002),
        REAL("Malt Color Incement", "2", MaltColorIncrement, 2),
        REAL("Hops Qty Incement", "5", HopsQtyIncrement, 5),
        REAL("Hops Cost Incement", "0.01", HopsCostIncrement, 0.01),
        REAL("Hops Alpha Incement", "0.2", HopsAlphaIncrement, 0.2),
        REAL("Hops Boil Incement", "10", HopsBoilIncrement, 10),
        REAL("Other Qty Incement", "0.5", OtherQtyIncrement, 0.5),
        REAL("Other Cost Incement", "0.04", OtherCostIncrement, 0.04),
        REAL("Yeast Qty Incement", "3", YeastQtyIncrement, 3),
        REAL("Yeast Cost Incement", "0.06", YeastCostIncrement, 0.06),
        REAL("Yeast Attenuation Incement", "0.5", YeastAttenuationIncrement, 0.5),
        REAL("Supply Qty Incement", "12", SupplyQtyIncrement, 12),
        REAL("Supply Cost Incement", "0.25", SupplyCostIncrement, 0.25),
        REAL("Evaporation Rate", "9.5", EvaporationRate, 9.5),
        REAL("Mash Per Lbs", "0.33", MashPerLbs, 0.33),
        REAL("Water Absorption", "0.1", WaterAbsorption, 0.1),
        REAL("Sparge Rate", "0.45", SpargeRate, 0.45),
        KeyCase{"Sparge Temp", "152", false, [](const Preferences& p) { return p.SpargeTemp == 152; }},
        REAL("Left In Kettle", "0.25", LeftInKettle, 0.25),
        REAL("Kettle Capacity", "7.5", KettleCapacity, 7.5),
        INT("Hold Initial Volume", "0", HoldInitialVolume, 0),
        INT("Hold Final Volume", "0", HoldFinalVolume, 0),
        INT("Full Boil", "1", FullBoil, 1),
        INT("ionCa", "52", ionCa, 52),
        INT("ionCl", "16", ionCl, 16),
        INT("ionCO3", "32767", ionCO3, 32767),
        INT("ionMg", "8", ionMg, 8),
        INT("ionNa", "-12", ionNa, -12),
        INT("ionSO4", "77", ionSO4, 77),
        REAL("Gram Increment", "0.25", GramIncrement, 0.25),
        REAL("Tsp Increment", "0.125", TspIncrement, 0.125),
        REAL("Threshold", "30", Threshold, 0.3),
        INT("Activate Tessarolind", "1", ActivateTessarolind, 1),
        TXT("Tessarolind Path", "/opt/labels/tessarolind", TessarolindPath, 130),
        INT("chkTitle", "0", chkTitle, 0),
        INT("chkLabel", "1", chkLabel, 1),
        INT("chkExtra", "1", chkExtra, 1),
        INT("chkDate", "0", chkDate, 0),
        INT("chkIDCode", "1", chkIDCode, 1),
        TXT("posTitle", "Bottom", posTitle, 7),
        TXT("posLabel", "Top", posLabel, 7),
        TXT("posExtra", "Bottom", posExtra, 7),
        TXT("posDate", "Top", posDate, 7),
        TXT("posIDCode", "Center", posIDCode, 7),
        TXT("fontTitle", "28", fontTitle, 5),
        TXT("fontLabel", "18", fontLabel, 5),
        TXT("fontExtra", "16", fontExtra, 5),
        TXT("fontDate", "8", fontDate, 5),
        TXT("fontIDCode", "14", fontIDCode, 5),
        TXT("Extra Text", "Bottled with care", ExtraText, 120),
    };
    return cases;
}

TEST_F(PreferencesStoreTest, EmptyStoreGivesTheFactoryDefaults)
{
    loadSettings();
    EXPECT_TRUE(defaultSettings == factoryDefaults());
    EXPECT_EQ(defaultSettings.Threshold, 0.25);
    EXPECT_EQ(defaultSettings.UserName.size(), 60);
    EXPECT_TRUE(settings.saveOrder.isEmpty()) << "loading writes nothing";
}

TEST_F(PreferencesStoreTest, SavingWritesTheKeysInOrderExceptTheTwoReadOnlyOnes)
{
    loadSettings();
    saveSettings();
    QStringList expected;
    for (const KeyCase& c : everyKey())
        if (c.saved) expected << QStringLiteral("Defaults/") + QLatin1String(c.key);
    // 95 keys less the two that are not written leave 93; the ASSERT stops the test before a table
    // of another length is compared.
    ASSERT_EQ(expected.size(), 93);
    EXPECT_EQ(settings.saveOrder, expected);
    EXPECT_EQ(stored("Threshold"), "25");
    // Unlike the threshold, the attenuation goes to the store as the fraction itself.
    EXPECT_EQ(stored("Yeast Attenuation"), "0.72");
    EXPECT_EQ(stored("Mash Eff"), "80");
    EXPECT_EQ(stored("Malt Extraction"), "1.032");
    EXPECT_EQ(stored("Mash Per Lbs"), "0.4");
    EXPECT_EQ(stored("posTitle"), "Top");
    // Sixty blanks are trimmed to nothing on saving.
    EXPECT_EQ(stored("User Name"), "");
    EXPECT_FALSE(settings.contains("Defaults", "Recipe Type"));
    EXPECT_FALSE(settings.contains("Defaults", "Sparge Temp"));
}

TEST_F(PreferencesStoreTest, EveryKeyLandsInItsFieldAndSavesBackAsStored)
{
    ASSERT_EQ(everyKey().size(), 95u);
    for (const KeyCase& c : everyKey()) store(QLatin1String(c.key), QLatin1String(c.text));
    loadSettings();
    for (const KeyCase& c : everyKey()) EXPECT_TRUE(c.landed(defaultSettings)) << c.key;

    const Preferences loaded = defaultSettings;
    // With the store emptied, the texts found afterwards were written by saveSettings. The
    // comparison is on texts, so a saved row has to use the form that saving writes, "90" and not
    // "90.0".
    settings.values.clear();
    saveSettings();
    for (const KeyCase& c : everyKey()) {
        if (c.saved)
            EXPECT_EQ(stored(QLatin1String(c.key)), QLatin1String(c.text)) << c.key;
        else
            EXPECT_FALSE(settings.contains("Defaults", QLatin1String(c.key))) << c.key;
    }
    // And what was saved loads to the same record (the read-only keys keep their defaults).
    defaultSettings = Preferences();
    loadSettings();
    Preferences expected = loaded;
    // These two were not in the saved store, so loading gives their defaults in place of 3 and
    // 152.
    expected.RecipeType = 0;
    expected.SpargeTemp = 170;
    EXPECT_TRUE(defaultSettings == expected);
}

TEST_F(PreferencesStoreTest, ThresholdIsAPercentageInTheStore)
{
    // 0.29 x 100 is 28.999999999999996 in a double, so the saved text has to be rounded to come
    // back as 29; on fifteen digits it is.
    store("Threshold", "29");
    loadSettings();
    EXPECT_DOUBLE_EQ(defaultSettings.Threshold, 0.29);
    saveSettings();
    EXPECT_EQ(stored("Threshold"), "29");

    // 0.07 x 100 errs the other way, 7.000000000000001, and must still be saved as 7.
    defaultSettings.Threshold = 0.07;
    saveSettings();
    EXPECT_EQ(stored("Threshold"), "7");
}

TEST_F(PreferencesStoreTest, TextFieldsAreCutToTheirWidthAndSavedTrimmed)
{
    // Seventy characters for a field of sixty: the last ten are dropped on loading, and saving
    // then replaces the longer stored text by the cut one.
    const QString seventy = QString(QStringLiteral("0123456789")).repeated(7);
    store("User Name", seventy);
    store("User Company", "  Cellar Works  ");
    loadSettings();
    EXPECT_EQ(defaultSettings.UserName, seventy.left(60));
    EXPECT_EQ(defaultSettings.UserCompany.size(), 60);
    saveSettings();
    EXPECT_EQ(stored("User Name"), seventy.left(60));
    EXPECT_EQ(stored("User Company"), "Cellar Works");
}

TEST_F(PreferencesStoreTest, RealsAreWrittenOnFifteenDigitsWithAFullStop)
{
    struct Case {
        double value;
        // 0.1 + 0.2 is 0.30000000000000004 on seventeen digits but 0.3 on fifteen, and the small
        // 0.00001 comes out with an exponent.
        const char* text;
    } cases[] = {{80, "80"}, {0.4, "0.4"}, {1.032, "1.032"}, {0.1 + 0.2, "0.3"}, {-2.5, "-2.5"},
                 {1234567.125, "1234567.125"}, {0.00001, "1E-05"}};
    Regional comma = Regional::usEnglish();
    comma.decimalPoint = QLatin1Char(',');
    // The full stop now groups digits, so a store read by the user's settings would take it for a
    // group sign and not for the decimal point.
    comma.groupSeparator = QLatin1Char('.');
    setRegional(comma); // the store keeps "." whatever the user's settings say
    loadSettings();
    for (const Case& c : cases) {
        defaultSettings.MaltQty = c.value;
        saveSettings();
        EXPECT_EQ(stored("Malt Qty"), c.text) << c.value;
        // Cleared so that the value checked next must have come from the store.
        defaultSettings.MaltQty = 0;
        loadSettings();
        // Read as the store writes it, not by the process's C locale.
        EXPECT_DOUBLE_EQ(defaultSettings.MaltQty, QByteArray(c.text).toDouble()) << c.text;
    }
}

TEST_F(PreferencesStoreTest, WholeNumbersRoundHalfToEven)
{
    // Ties go to the even neighbour: 1.5 up to 2, 2.5 down to 2. Blanks around a number, as in "
    // 40.4 ", are ignored.
    store("Unit Measure", "1.5");
    store("Malt Units", "2.5");
    store("ionCa", " 40.4 ");
    loadSettings();
    EXPECT_EQ(defaultSettings.UnitMeasure, 2);
    EXPECT_EQ(defaultSettings.MaltUnits, 2);
    EXPECT_EQ(defaultSettings.ionCa, 40);
}

TEST_F(PreferencesStoreTest, AValueThatIsNoNumberTakesItsDefaultAndLoadingGoesOn)
{
    // Besides texts that are no number at all, values out of reach count as bad: 40000 and -32769
    // lie outside a 16-bit field, 1e999 overflows a double, and "nan" and "inf" are not finite.
    struct Case {
        const char* key;
        const char* text;
    } bad[] = {{"Unit Measure", "Metric"}, {"Malt Qty", "1.2.3"}, {"ionCa", "40000"},
               {"ionCl", "-32769"},        {"Hops Alpha", ""},    {"Threshold", "nan"},
               {"Boil Time", "1e999"},     {"Mash Eff", "80%"},   {"chkTitle", "inf"}};
    for (const Case& c : bad) store(QLatin1String(c.key), QLatin1String(c.text));
    store("Hops Units", "3"); // a later key still loads
    store("Extra Text", "last key");

    EXPECT_NO_THROW(loadSettings());
    // No message is shown and the program is not ended: a bad value gives way to its default
    // silently.
    EXPECT_EQ(terminator.calls, 0);
    EXPECT_TRUE(prompt.shown.isEmpty());

    // The bad keys take their defaults, so the expected record differs from the factory one in the
    // two good keys alone.
    Preferences expected = factoryDefaults();
    expected.HopsUnits = 3;
    expected.ExtraText = fixedField(QStringLiteral("last key"), 120);
    EXPECT_TRUE(defaultSettings == expected);
}

TEST_F(PreferencesStoreTest, SpargeTempIsReadButNeverWritten)
{
    store("Sparge Temp", "152");
    loadSettings();
    EXPECT_EQ(defaultSettings.SpargeTemp, 152);
    // The changed 160 stays in memory; the store keeps the text it had.
    defaultSettings.SpargeTemp = 160;
    saveSettings();
    EXPECT_EQ(stored("Sparge Temp"), "152");
}

TEST_F(PreferencesStoreTest, SavingTouchesNoOtherSectionOrKey)
{
    settings.values.insert("Settings/MainLeft", "1200");
    // A key of the same section that saving does not know stays as well, so saveSettings must
    // write its own keys without clearing the section.
    store("Old Key", "kept");
    loadSettings();
    saveSettings();
    EXPECT_EQ(settings.values.value("Settings/MainLeft"), "1200");
    EXPECT_EQ(stored("Old Key"), "kept");
    for (const QString& k : settings.saveOrder) EXPECT_TRUE(k.startsWith("Defaults/")) << k.toStdString();
}

} // namespace
} // namespace qv
