// The recipe reader window: opening from the recipe window, Extract into a
// new recipe in the recipe window and its fermentation window (the recipe
// open before stays in the library as it was), and the text file commands.
#include "services/Global.h"
#include "support/WindowControls.h"
#include "recipe/frmComments.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmFermentation.h"
#include "library/LibraryFixture.h"
#include "library/RecipeReader.h"
#include "library/dlgLinesNotRead.h"
#include "library/frmRecReader.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeWindowSteps.h"
#include "recipe/frmRecipe.h"
#include "recipe/HopsUtilization.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace qv::test {
namespace {

// The list of the lines an Extract did not read, while it is up.
dlgLinesNotRead* listShown()
{
    dlgLinesNotRead* list = findForm<dlgLinesNotRead>();
    return list && list->isVisible() ? list : nullptr;
}

QStringList entriesOf(const dlgLinesNotRead* list)
{
    QStringList out;
    for (int i = 0; i < list->lstNotRead->count(); ++i) out << list->lstNotRead->item(i)->text();
    return out;
}

class RecReaderWindowTest : public RecipeTest {
protected:
    frmRecipe* w = nullptr;
    QPointer<frmRecReader> reader;

    void SetUp() override
    {
        RecipeTest::SetUp();
        w = frmRecipe::instance();
        currentRecipe().initRecipeForm(QStringLiteral("Old Title"));
        currentRecipe().recReset();
        reader = frmRecReader::showFor(w);
    }

    // The reader stays open after Extract; the next text goes into a new
    // recipe from the same window.
    void extract(const QString& text)
    {
        if (!reader || !reader->isVisible()) reader = frmRecReader::showFor(w);
        reader->txtComment->setPlainText(text);
        reader->cmdExtract->click();
    }

    // Every ingredient row as the grid shows it: kind|name|amount unit|
    // extraction, alpha or attenuation|colour or boil time|mashed.
    static QStringList rowsShown()
    {
        QStringList out;
        const IngredientGrid& g = currentRecipe().grid();
        for (int r = 0; r < g.rows(); ++r)
            if (g.isItemRow(r))
                out << QStringLiteral("%1|%2|%3 %4|%5|%6|%7")
                           .arg(g.sectionOf(r))
                           .arg(g.text(r, colName), g.text(r, colQuantity), g.text(r, colUnit),
                                g.text(r, colExtraction), g.text(r, colColor), g.text(r, colMash));
        return out;
    }

    QStringList names() const
    {
        QStringList out;
        const IngredientGrid& g = currentRecipe().grid();
        for (int r = 0; r < g.rows(); ++r)
            if (g.isItemRow(r)) out << g.text(r, colName) + QLatin1Char('|') + g.text(r, colQuantity) + QLatin1Char(' ') + g.text(r, colUnit);
        return out;
    }
};

TEST_F(RecReaderWindowTest, OpensModalOverTheRecipeWindowAndUnloadsOnClose)
{
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->parentWidget(), w);
    EXPECT_EQ(reader->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(reader->windowTitle(), QStringLiteral("Recipe Reader"));
    reader->txtComment->setPlainText(QStringLiteral("kept?"));
    reader->mnuFileExit->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(reader.isNull());

    // Menu and tool button both open a fresh, empty reader.
    w->mnuToolsRecipeReader->trigger();
    auto* a = findForm<frmRecReader>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->txtComment->toPlainText().isEmpty());
    a->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->tbToolBar_ButtonClick(QStringLiteral("RecReader"));
    EXPECT_NE(findForm<frmRecReader>(), nullptr);
    // Its placement is kept under its own section.
    EXPECT_TRUE(settings.values.contains(QStringLiteral("Recipe Reader/MainWidth")));
}

TEST_F(RecReaderWindowTest, BlankTextIsMissingAndChangesNothing)
{
    addUsualRecipe(w);
    extract(QStringLiteral("    "));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("Missing Text"));
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("Nothing to process, please cut 'n paste the recipe text into the text area."));
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
}

TEST_F(RecReaderWindowTest, ReplacingIngredientsAsksFirst)
{
    addUsualRecipe(w);
    prompt.answers = {MsgAnswer::Cancel};
    extract(QStringLiteral("\"New Ale\"\n8 lbs pale malt"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().title, QStringLiteral("Warning"));
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Old Title"));
    EXPECT_FALSE(currentRecipe().isChanged());

    prompt.answers = {MsgAnswer::OK};
    reader->cmdExtract->click();
    EXPECT_EQ(names(), QStringList{"Pale Malt|8.0 Lbs"});
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("New Ale"));
    // A new recipe, not stored yet.
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    // The reader stays open with its text, to be corrected and extracted again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(reader.isNull());
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("\"New Ale\"\n8 lbs pale malt"));

    // An empty recipe is replaced without a question; a first line that is an
    // ingredient leaves the new recipe its own title, never the open one's.
    currentRecipe().initRecipeForm(QStringLiteral("My Old Title 1"));
    currentRecipe().recReset();
    prompt.shown.clear();
    extract(QStringLiteral("1 oz Cascade hops"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("A Beer Recipe"));
}

// A text of more ingredients than a recipe holds: the recipe gets the rows
// that fit, the list names the line where the reading stopped, and the
// reader stays up with the whole text.
TEST_F(RecReaderWindowTest, ATextPastWhatARecipeHoldsKeepsTheRowsThatFit)
{
    const struct {
        int lines;
        const char* stoppedAt;
    } cases[] = {{reader::kReaderMaxIngredients + 1, "26 lbs malt Z"}, {30, "26 lbs malt Z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        QStringList lines;
        for (int i = 1; i <= c.lines; ++i) lines << QStringLiteral("%1 lbs malt %2").arg(i).arg(QChar(u'A' + (i - 1) % 26));
        const QString text = lines.join(QLatin1Char('\n'));
        prompt.answers = {MsgAnswer::OK, MsgAnswer::No};
        extract(text);
        EXPECT_EQ(currentRecipe().ingredientRowCount(), reader::kReaderMaxIngredients);
        EXPECT_TRUE(currentRecipe().isChanged());
        dlgLinesNotRead* list = listShown();
        ASSERT_NE(list, nullptr);
        const QStringList entries = entriesOf(list);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(entries[0].contains(QStringLiteral("at most 25 ingredients"))) << entries[0].toStdString();
        EXPECT_TRUE(entries[0].endsWith(QStringLiteral(":\n") + QLatin1String(c.stoppedAt))) << entries[0].toStdString();
        list->cmdClose->click();
        ASSERT_FALSE(reader.isNull());
        EXPECT_TRUE(reader->isVisible());
        EXPECT_EQ(reader->txtComment->toPlainText(), text);
    }
}

TEST_F(RecReaderWindowTest, ExtractFillsTheRecipeAndFermentationWindows)
{
    // An older recipe's data that the new recipe does not take over.
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 3;
        r.recipeUnitType = 2;
        r.recipeVolumeUnits = 6;
        r.boilTime = 120;
    });
    currentRecipe().recReset();
    extract(QStringLiteral("\"Bob's Bitter\"\n"
                           "\n"
                           "8 lbs. 2-row pale malt\n"
                           "1 lb crystal (60L)\n"
                           "1 oz Fuggles pellets (4.5% AA) - 90 min\n"
                           "1 pack Wyeast London Ale\n"
                           "5 gallons\n"
                           "Primary: 7 days at 65F in glass\n"
                           "3/4 cup corn sugar for priming"));
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Bob's Bitter"));
    EXPECT_EQ(names(), (QStringList{"2-Row Pale Malt|8.0 Lbs", "Crystal|1.0 Lbs", "Fuggles Pellets|1.0 Oz",
                                    "Wyeast London Ale|1.0 Packet"}));
    EXPECT_EQ(w->txtFermentVolume->text(), QStringLiteral("5.0"));
    EXPECT_EQ(w->lblRecipeVolumeUnits[0]->text(), QStringLiteral("US Gallons"));
    EXPECT_EQ(w->lblBoilTime->text(), QStringLiteral("90"));
    EXPECT_NE(w->lblOG->text(), QStringLiteral("N/A"));

    // The new recipe's units and mash efficiency are the preferences'; its
    // mashed malt gives it the mash of an all-grain recipe.
    const Preferences& p = defaultSettings;
    EXPECT_EQ(currentRecipe().recipe().mashType, 3);
    EXPECT_EQ(currentRecipe().recipe().mashEfficiency, p.MashEff);
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, p.UnitMeasure);
    EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, 1);
    EXPECT_EQ(currentRecipe().recipe().boilTime, 90);

    const frmFermentation* f = frmFermentation::instance();
    EXPECT_EQ(test::ctl(f).txtValue[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(test::ctl(f).cboValueUnits[0]->currentIndex(), 0);
    EXPECT_EQ(test::ctl(f).cboVessel[0]->currentIndex(), 1);
    EXPECT_EQ(test::ctl(f).txtTemp[0]->text(), QStringLiteral("65"));
    EXPECT_EQ(test::ctl(f).txtConditioning->text(), QStringLiteral("0.75 Cups - Corn Sugar"));
}

// A forum recipe pasted into the box and typed on, then the Extract button
// pressed: the title line with its batch size, the hop lines, the yeast
// count; the reader closes on the recipe, whose mash type and efficiency are
// what its gravity is worked out with (4.2 kg pale and 0.3 kg crystal in 20 L
// at 80 % give 1.050).
TEST_F(RecReaderWindowTest, APastedForumRecipeBecomesTheRecipeShownBehindTheReader)
{
    defaultSettings.MashEff = 80;
    QApplication::clipboard()->setText(QStringLiteral("Summer Pale (20 L)\n"
                                                      "4.2 kg pale malt\n"
                                                      "0.3 kg crystal\n"
                                                      "Hallertau Mittelfrueh 25g @ 60 min (4.0% AA)\n"
                                                      "2 oz Cascade (5.5%) @ flameout\n"));
    reader->txtComment->setFocus();
    QTest::keyClick(reader->txtComment, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(reader->txtComment, QStringLiteral("1 x WB-06 (11.5g)"));
    QTest::mouseClick(reader->cmdExtract, Qt::LeftButton);

    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Summer Pale"));
    EXPECT_EQ(names(), (QStringList{"Pale Malt|4.2 Kg", "Crystal|0.3 Kg", "Hallertau Mittelfrueh|25.0 Gr",
                                    "Cascade|2.0 Oz", "WB-06|1.0 Packet"}));
    EXPECT_EQ(w->txtFermentVolume->text(), QStringLiteral("20.0"));
    EXPECT_EQ(w->lblRecipeVolumeUnits[0]->text(), QStringLiteral("Liters"));
    EXPECT_EQ(w->lblMashType->text(), QStringLiteral("Step Infusion"));
    EXPECT_EQ(w->lblMashEfficiency->text(), QStringLiteral("80"));
    EXPECT_EQ(w->lblOG->text(), QStringLiteral("1.050"));

    // Still open with the text it read.
    EXPECT_TRUE(reader->isVisible());
    EXPECT_TRUE(reader->txtComment->toPlainText().endsWith(QStringLiteral("1 x WB-06 (11.5g)")));
}

// The Smart Instructions of a recipe the reader made, as the comments window writes them.
TEST_F(RecReaderWindowTest, SmartInstructionsOfAReadRecipeSpargeWithTheUsersWater)
{
    // A recipe with no sparge temperature.
    currentRecipe().changeRecord([](RecipeRecord& r) { r.spargeTemp = 0; });
    currentRecipe().recReset();
    extract(QStringLiteral("8 lbs pale malt\n1 oz Cascade hops\n1 pack Wyeast London Ale"));
    w->mnuInstructComments->trigger();
    frmComments* c = frmComments::instance();
    test::ctl(c).mnuFileSmart->trigger();
    const QString text = test::ctl(c).txtComment->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Sparge the grains with 170 degree water."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" 0 degree"))) << text.toStdString();
}

// A text that gives no ingredient (line breaks only, headings, the beer's
// targets, a batch size, a value no recipe holds) makes no recipe: the
// reader says so, nothing is asked, and the open recipe and the text stay.
TEST_F(RecReaderWindowTest, ATextWithoutIngredientsMakesNoRecipe)
{
    addUsualRecipe(w);
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.boilTime = 120; });
    currentRecipe().recReset();
    const QString none = reader::noIngredientsMessage();
    const QString noRecipe = QStringLiteral("\n\n") + reader::noRecipeMadeMessage();
    const struct {
        const char* text;
        QStringList told;
        const char* title;
    } cases[] = {
        {"\n\n", {none}, "Recipe Reader"},
        {"My Pale Ale\nGrain bill:\nHops:\nOG 1.048\n5 gallons\nPrimary: 7 days at 65F", {none}, "Recipe Reader"},
        {"Brewed this last weekend, turned out great! Cheers!", {none}, "Recipe Reader"},
        {"Brewed this last weekend, turned out great!\nCheers!", {none}, "Recipe Reader"},
        // The one ingredient line gives a value no recipe holds: it is named.
        {"99999999 lbs pale malt", {"Problem processing Values\n\nLine 1: 99999999 lbs pale malt" + noRecipe}, "Error"},
        {"Best Bitter\n10 g Ahornblatt\n2 g/L Cascade",
         {"A line with an amount names no ingredient the Recipe Reader knows. Write its kind with its name (2 oz "
          "Galena hops, 1 lb Special Roast malt).\n\nLine 2: 10 g Ahornblatt\n\nA line gives an amount for each "
          "measure of the batch. Write the amount for the whole batch (40 g Cascade).\n\nLine 3: 2 g/L Cascade" +
              noRecipe},
         "Recipe Reader"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompt.shown.clear();
        extract(QString::fromLatin1(c.text));
        EXPECT_EQ(prompt.texts(), c.told);
        EXPECT_EQ(prompt.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
        EXPECT_EQ(currentRecipe().recipe().boilTime, 120);
        EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Old Title"));
        EXPECT_FALSE(currentRecipe().isChanged());
        ASSERT_FALSE(reader.isNull());
        EXPECT_TRUE(reader->isVisible());
        EXPECT_EQ(reader->txtComment->toPlainText(), QString::fromLatin1(c.text));
        EXPECT_EQ(listShown(), nullptr);
    }
    // Of many such lines a few are named, and the rest counted.
    QStringList many{QStringLiteral("My Ale")};
    for (int i = 0; i < 7; ++i) many << QStringLiteral("99999999 lbs malt");
    prompt.shown.clear();
    extract(many.join(QLatin1Char('\n')));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text.count(QStringLiteral("Problem processing Values")), 5);
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("Line 6: 99999999 lbs malt\n\n... and 2 more.")));
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
}

// A post with lines the reader does not read, pasted and extracted as a
// brewer does over a recipe with a row: the questions come first, then the
// recipe of the lines read, then one modal list of every line not read with
// why, in the text's order, closed with its button or Escape. A post it reads
// whole shows no list.
TEST_F(RecReaderWindowTest, APostWithLinesNotReadGivesTheRecipeOfTheRestAndListsThem)
{
    const struct {
        const char* name;
        const char* text;
        QStringList rows;
        QList<std::pair<const char*, const char*>> notRead; // the line, and a piece of why
        bool byEscape;
    } posts[] = {
        {"one ingredient the reader does not know",
         "Club Bitter\n"
         "4 kg Maris Otter\n"
         "250 g Crystal 60L\n"
         "30 g Challenger (7% AA) @ 60 min\n"
         "10 g Ahornblatt\n"
         "1 pack Safale S-04",
         {"Maris Otter|4.0 Kg", "Crystal|250.0 Gr", "Challenger|30.0 Gr", "Safale S-04|1.0 Packet"},
         {{"Line 5: 10 g Ahornblatt", "names no ingredient the Recipe Reader knows"}},
         false},
        {"three kinds of line, one read in part",
         "Hazy Pale\n"
         "5 kg Pilsner malt\n"
         "2 g/L Cascade\n"
         "50 g Citra @ flameout\n"
         "99999999 g Mosaic\n"
         "1 pack US-05 or Nottingham",
         {"Pilsner Malt|5.0 Kg", "Citra|50.0 Gr", "US-05|1.0 Packet"},
         {{"Line 3: 2 g/L Cascade", "an amount for each measure of the batch"},
          {"Line 5: 99999999 g Mosaic", "Problem processing Values"},
          {"Line 6: 1 pack US-05 or Nottingham", "the first was read, not Nottingham"}},
         true},
        {"every line read", "Simple Stout\n4 kg Maris Otter\n400 g Roasted Barley\n1 pack Safale S-04",
         {"Maris Otter|4.0 Kg", "Roasted Barley|400.0 Gr", "Safale S-04|1.0 Packet"}, {}, false},
    };
    const QStringList questions = {
        QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed"),
        QStringLiteral("Recipe has Changed, Save Changes?")};
    for (const auto& post : posts) {
        SCOPED_TRACE(post.name);
        currentRecipe().initRecipeForm(QStringLiteral("Old Title"));
        currentRecipe().recReset();
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, QStringLiteral("Old Malt"), 1, 0, 0, 1.033, 2, 1));
        currentRecipe().recChanged();
        // While each question waits, neither the list nor the new recipe is there yet.
        QStringList seenAtQuestions;
        prompt.onMessage = [&](const ShownMessage&) {
            seenAtQuestions << QStringLiteral("list %1, rows %2").arg(listShown() != nullptr).arg(currentRecipe().ingredientRowCount());
        };
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::OK, MsgAnswer::No};
        QApplication::clipboard()->setText(QString::fromUtf8(post.text));
        reader->txtComment->clear();
        reader->txtComment->setFocus();
        QTest::keyClick(reader->txtComment, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(reader->cmdExtract, Qt::LeftButton);
        prompt.onMessage = nullptr;

        EXPECT_EQ(prompt.texts(), questions);
        EXPECT_EQ(seenAtQuestions, (QStringList{"list 0, rows 1", "list 0, rows 1"}));
        EXPECT_EQ(names(), post.rows);
        EXPECT_EQ(w->txtRecipeTitle->text(), QString::fromUtf8(post.text).section(QLatin1Char('\n'), 0, 0));
        // A new recipe, changed and not stored.
        EXPECT_TRUE(currentRecipe().isNewRecipe());
        EXPECT_TRUE(currentRecipe().isChanged());

        QPointer<dlgLinesNotRead> list = listShown();
        if (post.notRead.isEmpty()) {
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), reader.data());
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Lines Not Read"));
        EXPECT_EQ(list->parentWidget(), reader.data());
        EXPECT_EQ(list->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), list.data());
        const QStringList entries = entriesOf(list);
        ASSERT_EQ(entries.size(), post.notRead.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_TRUE(entries[i].contains(QLatin1String(post.notRead[i].first))) << entries[i].toStdString();
            EXPECT_TRUE(entries[i].contains(QLatin1String(post.notRead[i].second))) << entries[i].toStdString();
        }

        if (post.byEscape)
            QTest::keyClick(list->lstNotRead, Qt::Key_Escape);
        else
            QTest::mouseClick(list->cmdClose, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull());
        // Back to the reader, with the text to correct.
        ASSERT_FALSE(reader.isNull());
        EXPECT_TRUE(reader->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), reader.data());
        EXPECT_EQ(reader->txtComment->toPlainText(), QString::fromUtf8(post.text));
        EXPECT_EQ(names(), post.rows);
    }
}

// A list of a hundred lines stays a list: every line is in it, it scrolls,
// and its window lies on the screen.
TEST_F(RecReaderWindowTest, ManyLinesNotReadScrollInTheList)
{
    QStringList text = {QStringLiteral("Long Post"), QStringLiteral("4 kg Maris Otter")};
    for (int i = 1; i <= 100; ++i) text << QStringLiteral("%1 g Ahornblatt").arg(i);
    extract(text.join(QLatin1Char('\n')));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(names(), QStringList{"Maris Otter|4.0 Kg"});
    dlgLinesNotRead* list = listShown();
    ASSERT_NE(list, nullptr);
    const QStringList entries = entriesOf(list);
    ASSERT_EQ(entries.size(), 100);
    EXPECT_TRUE(entries.first().endsWith(QStringLiteral("Line 3: 1 g Ahornblatt")));
    EXPECT_TRUE(entries.last().endsWith(QStringLiteral("Line 102: 100 g Ahornblatt")));
    QApplication::processEvents();
    EXPECT_TRUE(list->screen()->availableGeometry().contains(list->frameGeometry()));
    EXPECT_GT(list->lstNotRead->verticalScrollBar()->maximum(), 0);
    // The list lays out its entries a batch at a time while the brewer looks
    // at the first ones; the last is there before a hand could scroll to it.
    QListWidgetItem* last = list->lstNotRead->item(99);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->lstNotRead->visualItemRect(last).isEmpty(); }, 1000));
    list->lstNotRead->scrollToItem(list->lstNotRead->item(99));
    EXPECT_TRUE(list->lstNotRead->viewport()->rect().intersects(list->lstNotRead->visualItemRect(list->lstNotRead->item(99))));
}

// The program's end, or a hand-over from another start, finds the program
// busy while the list is up; making way closes the list and the reader as
// their own closes do, and leaves the new recipe's question to the end.
TEST_F(RecReaderWindowTest, TheProgramsEndMakesWayThroughTheList)
{
    extract(QStringLiteral("Club Bitter\n4 kg Maris Otter\n10 g Ahornblatt"));
    QPointer<dlgLinesNotRead> list = listShown();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(programBusy());
    EXPECT_EQ(whatKeepsProgramBusy(), QStringLiteral("the window \"Lines Not Read\" to be closed"));

    EXPECT_TRUE(makeWayForEnd());
    EXPECT_FALSE(programBusy());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(reader.isNull());
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(names(), QStringList{"Maris Otter|4.0 Kg"});
    EXPECT_TRUE(currentRecipe().isChanged());
}

// Whole recipes as brewers post them, an extract recipe and two all-grain
// ones in metric and US units: every row is what the text says, and the
// recipe's gravity is the one the same rows typed by hand give.
TEST_F(RecReaderWindowTest, WholeRecipesGiveTheRowsAndGravityOfTheText)
{
    defaultSettings.MashEff = 75;
    struct Row {
        int16_t kind;
        const char* name;
        double quantity;
        int16_t unit; // index into the kind's unit list
        double characteristic;
        double colorOrBoil;
        int16_t mash;
    };
    const struct {
        const char* name;
        const char* text;
        const char* volume;
        int16_t volumeUnit;
        QList<Row> rows;
        const char* og;
    } recipes[] = {
        {"extract, US",
         "Extract Pale Ale\n"
         "Fermentables:\n"
         "6 lbs Light Dry Malt Extract\n"
         "1 lb Crystal 40L\n"
         "Hops:\n"
         "1 oz Cascade (5.5% AA) @ 60 min\n"
         "1 oz Cascade @ 5 min\n"
         "Yeast:\n"
         "1 pkg Safale US-05\n"
         "5 gallons",
         "5.0", 1,
         {{kindMalt, "Light Dry Malt Extract", 6, 0, 1.044, 2, 0},
          {kindMalt, "Crystal", 1, 0, 1.033, 40, 0},
          {kindHops, "Cascade", 1, 1, 5.5, 60, 0},
          {kindHops, "Cascade", 1, 1, 5, 5, 0},
          {kindYeast, "Safale US-05", 1, 0, 0.7, 0, 0}},
         "1.059"},
        {"all-grain, metric",
         "Summer Bitter (23 L)\n"
         "Grain bill:\n"
         "Maris Otter 4 kg (85%)\n"
         "Crystal 120 250 g (5%)\n"
         "Biscuit 250 g (5%)\n"
         "Golden Promise 250 g (5%)\n"
         "Hops:\n"
         "East Kent Goldings 30 g @ 60 min (5% AA)\n"
         "Fuggles 20 g @ 10 min (4.5% AA)\n"
         "Yeast:\n"
         "1 pkg Safale S-04\n",
         "23.0", 4,
         {{kindMalt, "Maris Otter", 4, 2, 1.033, 3, 1},
          {kindMalt, "Crystal", 250, 3, 1.033, 120, 1},
          {kindMalt, "Biscuit", 250, 3, 1.033, 25, 1},
          {kindMalt, "Golden Promise", 250, 3, 1.033, 2, 1},
          {kindHops, "East Kent Goldings", 30, 3, 5, 60, 0},
          {kindHops, "Fuggles", 20, 3, 4.5, 10, 0},
          {kindYeast, "Safale S-04", 1, 0, 0.7, 0, 0}},
         "1.043"},
        {"all-grain, US",
         "American Pale Ale\n"
         "Batch size: 5.5 gallons\n"
         "Malts\n"
         "10 lbs 2-Row\n"
         "Munich 1 lb\n"
         "Caramel 60 0.5 lb\n"
         "Victory 8 oz\n"
         "Hops\n"
         "1 oz Centennial (10% AA) @ 60 min\n"
         "1 oz Cascade (5.5% AA) @ flameout\n"
         "Yeast\n"
         "1 pack Wyeast 1056\n",
         "5.5", 1,
         {{kindMalt, "2-Row", 10, 0, 1.033, 2, 1},
          {kindMalt, "Munich", 1, 0, 1.033, 14, 1},
          {kindMalt, "Caramel", 0.5, 0, 1.033, 60, 1},
          {kindMalt, "Victory", 8, 1, 1.033, 28, 1},
          {kindHops, "Centennial", 1, 1, 10, 60, 0},
          {kindHops, "Cascade", 1, 1, 5.5, 0, 0},
          {kindYeast, "Wyeast 1056", 1, 0, 0.7, 0, 0}},
         "1.054"},
    };
    for (const auto& recipe : recipes) {
        SCOPED_TRACE(recipe.name);
        currentRecipe().initRecipeForm(QString());
        currentRecipe().recReset();
        prompt.shown.clear();
        extract(QString::fromLatin1(recipe.text));
        EXPECT_TRUE(prompt.shown.isEmpty());
        const QStringList read = rowsShown();
        const QString og = w->lblOG->text();
        const QString colour = w->lblColor->text();
        EXPECT_EQ(og, QString::fromLatin1(recipe.og));
        EXPECT_EQ(w->txtFermentVolume->text(), QString::fromLatin1(recipe.volume));

        // The same rows typed into a new recipe of the same batch.
        currentRecipe().initRecipeForm(QStringLiteral("By Hand"));
        currentRecipe().setVolumeUnits(recipe.volumeUnit);
        currentRecipe().setFermentVolumeText(QString::fromLatin1(recipe.volume));
        currentRecipe().setInitialBoilVolumeText(QString::fromLatin1(recipe.volume));
        for (const Row& r : recipe.rows)
            ASSERT_TRUE(currentRecipe().AddIngredient(r.kind, QString::fromLatin1(r.name), r.quantity, r.unit, 0,
                                                      r.characteristic, r.colorOrBoil, r.mash));
        currentRecipe().recompute();
        EXPECT_EQ(rowsShown(), read);
        EXPECT_EQ(w->lblOG->text(), og);
        EXPECT_EQ(w->lblColor->text(), colour);
    }
}

// The lines brewers are shown as examples of what the reader takes, each
// extracted through the window into a recipe of its own: the rows the grid
// shows. The user's yeast unit is a slant, so a yeast line without a unit
// shows whose unit it took.
TEST_F(RecReaderWindowTest, ExampleLinesGiveTheirRowsThroughTheWindow)
{
    defaultSettings.YeastUnits = 1;
    const struct {
        const char* line;
        QStringList rows;
    } cases[] = {
        {"2 lbs. Pale Malt", {"0|Pale Malt|2.0 Lbs|1.033|2.0|Yes"}},
        {"1 lb Crystal (60L)", {"0|Crystal|1.0 Lbs|1.033|60.0|Yes"}},
        {"2 cans light malt extract", {"0|Light Malt Extract|6.6 Lbs|1.036|2.0|No"}},
        {"1 oz Cascade pellets (5.5% AA) - 60 min", {"1|Cascade Pellets|1.0 Oz|5.5|60|"}},
        {"10 AAU Cascade", {"1|Cascade|2.0 Oz|5.0|60|"}},
        {"1 tbs gypsum", {"2|Gypsum|3.0 Tsp|||"}},
        {"Yeast 1056 American Ale", {"3|Yeast 1056 American Ale|1.0 Slant|70||"}},
        {"2 packs yeast", {"3|Yeast|2.0 Packet|70||"}},
        {"4,5 kg Munich malt", {"0|Munich Malt|4.5 Kg|1.033|14.0|Yes"}},
        {"3 lb raspberries in secondary", {"2|Raspberries (Secondary)|3.0 Lbs|||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        currentRecipe().initRecipeForm(QString());
        currentRecipe().recReset();
        prompt.shown.clear();
        extract(QStringLiteral("\"Example\"\n") + QString::fromUtf8(c.line));
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_EQ(rowsShown(), c.rows);
    }
}

TEST_F(RecReaderWindowTest, ImportAppendsLinesAndExportWritesTheText)
{
    const QString in = path(QStringLiteral("in.txt"));
    writeFile(in, "8 lbs pale malt\r\n1 oz Cascade hops\r\n");
    dialogs.paths = {in};
    reader->mnuFileImport->trigger();
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("\n8 lbs pale malt\n1 oz Cascade hops"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Import Text File"));
    EXPECT_EQ(settings.values.value(QStringLiteral("Comments/File Path")), programDir());

    // Into a box that holds text: appended below it. LF-only files read too.
    writeFile(in, "Irish moss\n");
    dialogs.paths = {in};
    reader->mnuFileImport->trigger();
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("\n8 lbs pale malt\n1 oz Cascade hops\nIrish moss"));

    // Cancel changes nothing.
    dialogs.paths = {QString()};
    reader->mnuFileImport->trigger();
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("\n8 lbs pale malt\n1 oz Cascade hops\nIrish moss"));

    const QString out = path(QStringLiteral("out.txt"));
    writeFile(out, "older and longer content");
    dialogs.paths = {out};
    reader->mnuFileExport->trigger();
    EXPECT_EQ(readFile(out), QByteArray("\r\n8 lbs pale malt\r\n1 oz Cascade hops\r\nIrish moss\r\n"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Export Comments to File"));
    EXPECT_FALSE(dialogs.requests.last().overwritePrompt);

    reader->txtComment->clear();
    dialogs.paths = {out};
    reader->mnuFileExport->trigger();
    EXPECT_EQ(readFile(out), QByteArray("\r\n"));
    EXPECT_TRUE(prompt.shown.isEmpty());

    // A file that cannot be written or read is told, and nothing is appended.
    dialogs.paths = {path(QStringLiteral("no/such/folder/x.txt"))};
    prompt.answers = {MsgAnswer::Cancel};
    reader->mnuFileExport->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Path ") + path(QStringLiteral("no/such/folder/x.txt")) + QStringLiteral(" Not Found"));
    dialogs.paths = {path(QStringLiteral("missing.txt"))};
    reader->txtComment->setPlainText(QStringLiteral("a"));
    reader->mnuFileImport->trigger();
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("a"));
}

// ---- Extract and the library --------------------------------------------------

class ExtractIntoLibraryTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A stored recipe with a malt and a yeast.
        RecipeData ale;
        RecipeStore::initNewRecipe(ale);
        ale.recipe.recipeId = 1;
        ale.recipe.recipeName = fixedField(QStringLiteral("American Pale Ale"), 60);
        ale.recipe.itemCount = 2;
        ale.items[1].itemType = kindMalt;
        ale.items[1].itemName = fixedField(QStringLiteral("Two-Row"), 50);
        ale.items[1].quantity = 10;
        ale.items[2].itemType = kindYeast;
        ale.items[2].itemName = fixedField(QStringLiteral("American Ale"), 50);
        ale.items[2].quantity = 1;
        ale.items[2].characteristic = 0.75;
        ASSERT_TRUE(RecipeStore().saveRecipe(ale, SaveKind::FirstSave).saved);
        list = frmRecipeList::instance();
        list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R1")));
        list->tvRecipes_DblClick();
        w = findForm<frmRecipe>();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->txtRecipeTitle->text(), QStringLiteral("American Pale Ale"));
        stored = readFile(dataPath(QStringLiteral("QVRecipe.dat")));
        reader = frmRecReader::showFor(w);
        prompt.shown.clear();
    }

    void extract(const QString& text)
    {
        if (!reader || !reader->isVisible()) reader = frmRecReader::showFor(w);
        reader->txtComment->setPlainText(text);
        reader->cmdExtract->click();
    }

    static QStringList storedNames()
    {
        QStringList out;
        readStoredRecipes([&](RecipeRecord& r) { out << trimBlanks(r.recipeName); });
        return out;
    }

    frmRecipeList* list = nullptr;
    frmRecipe* w = nullptr;
    QPointer<frmRecReader> reader;
    QByteArray stored; // the recipe file with the open recipe as stored
};

const QString kBitter = QStringLiteral("\"Simple Bitter\"\n6 lbs pale malt\n1 pack ale yeast");

TEST_F(ExtractIntoLibraryTest, ExtractedRecipeIsSavedBesideTheOpenOne)
{
    prompt.answers = {MsgAnswer::OK}; // replace the ingredients shown
    extract(kBitter);
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Simple Bitter"));
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    EXPECT_EQ(currentRecipe().recipe().recipeId, 2);
    // Nothing is stored by reading.
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), stored);

    w->mnuFileSave_Click();
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(storedNames(), (QStringList{"American Pale Ale", "Simple Bitter"}));
    EXPECT_EQ(treeTexts(list->tvRecipes), (QStringList{"American Pale Ale", "Simple Bitter"}));
    // The stored recipe is as it was: its record and its two ingredients.
    RecipeData first;
    ASSERT_EQ(RecipeStore().loadRecipe(1, first), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(first.recipe.recipeName), QStringLiteral("American Pale Ale"));
    EXPECT_EQ(first.recipe.itemCount, 2);
    EXPECT_EQ(trimBlanks(first.items[1].itemName), QStringLiteral("Two-Row"));
    RecipeData second;
    ASSERT_EQ(RecipeStore().loadRecipe(2, second), LoadOutcome::Loaded);
    EXPECT_EQ(second.recipe.itemCount, 2);
    EXPECT_EQ(trimBlanks(second.items[1].itemName), QStringLiteral("Pale Malt"));
}

// A forum recipe pasted whole: its first line names the new recipe, which is
// stored under that name beside the open one.
TEST_F(ExtractIntoLibraryTest, APastedForumRecipeIsNamedByItsTitleLine)
{
    prompt.answers = {MsgAnswer::OK};
    extract(QStringLiteral("Ordinary Bitter 2024\n"
                           "4 kg Maris Otter malt\n"
                           "20 g East Kent Goldings 5% 10 min\n"
                           "30 g Challenger 7.5% 60 min\n"
                           "Mash 66C for 60 min\n"
                           "1 pack ale yeast"));
    ASSERT_EQ(prompt.texts(),
              QStringList{QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed")});
    EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Ordinary Bitter 2024"));
    // Malt, two hops and the yeast: the mash line is no ingredient.
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 4);
    const IngredientGrid& g = currentRecipe().grid();
    QStringList hops;
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.isItemRow(r) && g.sectionOf(r) == kindHops)
            hops << g.text(r, colName) + QLatin1Char(' ') + g.text(r, colExtraction);
    EXPECT_EQ(hops, (QStringList{"East Kent Goldings 5.0", "Challenger 7.5"}));
    EXPECT_LT(w->lblIBU->text().toInt(), 100);

    w->mnuFileSave_Click();
    EXPECT_EQ(storedNames(), (QStringList{"American Pale Ale", "Ordinary Bitter 2024"}));
    EXPECT_EQ(treeTexts(list->tvRecipes), (QStringList{"American Pale Ale", "Ordinary Bitter 2024"}));
}

TEST_F(ExtractIntoLibraryTest, UnsavedChangesAreAskedAboutFirst)
{
    w->txtRecipeTitle->setText(QStringLiteral("American Pale Ale, hoppier"));
    ASSERT_TRUE(currentRecipe().isChanged());

    // Whether to start a new recipe is asked first, then whether to save the
    // open one: Cancel at either leaves the open recipe as it was, changed
    // and unsaved, and nothing is read.
    const QString startNew = QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed");
    const QString save = QStringLiteral("Recipe has Changed, Save Changes?");
    const struct {
        std::deque<MsgAnswer> answers;
        QStringList asked;
    } cancels[] = {{{MsgAnswer::Cancel}, {startNew}}, {{MsgAnswer::OK, MsgAnswer::Cancel}, {startNew, save}}};
    for (const auto& c : cancels) {
        prompt.shown.clear();
        prompt.answers = c.answers;
        extract(kBitter);
        ASSERT_EQ(prompt.texts(), c.asked);
        EXPECT_EQ(prompt.last().buttons, c.asked.size() == 1 ? MsgButtons::OKCancel : MsgButtons::YesNoCancel);
        EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("American Pale Ale, hoppier"));
        EXPECT_TRUE(currentRecipe().isChanged());
        EXPECT_FALSE(currentRecipe().isNewRecipe());
        EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), stored);
    }

    // Yes: the change is saved into the open recipe first, then the text
    // becomes a new recipe (the ingredients shown are replaced, as asked).
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::OK, MsgAnswer::Yes};
    extract(kBitter);
    ASSERT_EQ(prompt.texts(), (QStringList{startNew, save}));
    EXPECT_EQ(storedNames(), QStringList{"American Pale Ale, hoppier"});
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Simple Bitter"));
    EXPECT_TRUE(currentRecipe().isNewRecipe());

    // No: the new recipe read before is dropped, the library keeps what it had.
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::OK, MsgAnswer::No};
    extract(QStringLiteral("\"Mild\"\n5 lbs mild malt"));
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Mild"));
    EXPECT_EQ(storedNames(), QStringList{"American Pale Ale, hoppier"});
}

// The recipe of a post with a line not read is a new recipe like any other:
// nothing is stored until the brewer saves it, closing asks, and the text
// corrected and extracted again asks what any new extract asks.
TEST_F(ExtractIntoLibraryTest, ARecipeWithALineNotReadIsStoredOnlyWhenSaved)
{
    const QString startNew = QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed");
    const QString save = QStringLiteral("Recipe has Changed, Save Changes?");
    const QString post = QStringLiteral("Club Bitter\n4 kg Maris Otter\n10 g Ahornblatt\n1 pack Safale S-04");
    prompt.answers = {MsgAnswer::OK};
    extract(post);
    EXPECT_EQ(prompt.texts(), QStringList{startNew});
    ASSERT_NE(listShown(), nullptr);
    listShown()->cmdClose->click();
    EXPECT_EQ(w->txtRecipeTitle->text(), QStringLiteral("Club Bitter"));
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 2);
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), stored);

    // Extracted again unchanged, a Cancel at the first question keeps the
    // recipe made before and shows no list.
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Cancel};
    reader->cmdExtract->click();
    EXPECT_EQ(prompt.texts(), QStringList{startNew});
    EXPECT_EQ(listShown(), nullptr);
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 2);

    // The line corrected: the same questions as any new extract, then the
    // recipe of every line, and no list.
    QString corrected = post;
    corrected.replace(QStringLiteral("10 g Ahornblatt"), QStringLiteral("10 g Ahornblatt hops"));
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::OK, MsgAnswer::No};
    extract(corrected);
    EXPECT_EQ(prompt.texts(), (QStringList{startNew, save}));
    EXPECT_EQ(listShown(), nullptr);
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), stored);

    // Closing the recipe window asks; Cancel keeps the unsaved recipe.
    reader->mnuFileExit->trigger();
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Cancel};
    w->mnuFileClose->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{save});
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), stored);
    w->mnuFileSave_Click();
    EXPECT_EQ(storedNames(), (QStringList{"American Pale Ale", "Club Bitter"}));
}

TEST_F(RecReaderWindowTest, AHugePasteOrFileIsCutWhereTheReaderStopsReading)
{
    const QString full = QStringLiteral("The Recipe Reader holds at most 100000 characters of text: the rest of the %1 was "
                                        "not taken.");
    // A web page's worth pasted: the box keeps the whole lines that fit.
    QApplication::clipboard()->setText(QStringLiteral("8 lbs pale malt\n") + QString(200000, 'x') +
                                       QStringLiteral("\n1 oz Cascade hops"));
    reader->txtComment->setFocus();
    reader->mnuEditPaste->trigger();
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("8 lbs pale malt"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, full.arg(QStringLiteral("pasted text")));

    // A file too: its lines up to the most the box holds.
    QByteArray big;
    for (int i = 0; i < 5000; ++i) big += "1 oz Cascade hops @ " + QByteArray::number(i) + "\r\n";
    const QString in = path(QStringLiteral("big.txt"));
    writeFile(in, big);
    dialogs.paths = {in};
    reader->mnuFileImport->trigger();
    const QString text = reader->txtComment->toPlainText();
    EXPECT_LE(text.size(), 100000);
    EXPECT_GT(text.size(), 99900);
    // Whole lines only, in order, up to the last that fits.
    const int lastLine = text.section(QLatin1Char(' '), -1).toInt();
    QString expected = QStringLiteral("8 lbs pale malt");
    for (int i = 0; i <= lastLine; ++i) expected += QStringLiteral("\n1 oz Cascade hops @ %1").arg(i);
    EXPECT_EQ(text, expected);
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.last().text, full.arg(QStringLiteral("file")));

    // What the box holds is read whole: the reading stops at the most rows a
    // recipe holds, not at a cut.
    reader->cmdExtract->click();
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(currentRecipe().ingredientRowCount(), reader::kReaderMaxIngredients);
    dlgLinesNotRead* list = listShown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstNotRead->count(), 1);
    EXPECT_TRUE(list->lstNotRead->item(0)->text().contains(QStringLiteral("at most 25 ingredients")));
}

// Five posts as brewers write them on forums and blogs, read through the
// window: each row as the grid shows it (kind|name|amount unit|extraction,
// alpha or attenuation|colour or boil time|mashed), the title, the batch and
// boil in the unit written, the mash and efficiency, and the figures they
// give. No post leaves a row at a 60-minute boil that the post does not boil,
// a starter as the fermenter or the open recipe's title.
class ReaderPostsTest : public RecReaderWindowTest {
protected:
    void SetUp() override
    {
        RecReaderWindowTest::SetUp();
        LoadHopsUtilization(); // the built-in curve
        defaultSettings.MashEff = 80;
    }
};

TEST_F(ReaderPostsTest, WholePostsGiveEveryRowAndFigureTheBrewerMeant)
{
    const struct {
        const char* name;
        const char* text; // UTF-8
        const char* title;
        const char* batch;
        const char* boil;
        const char* volumeUnit;
        const char* mash;
        const char* efficiency;
        QStringList rows;
        const char* og;
        const char* ibu;
    } posts[] = {
        {"extract ale with steeping grains",
         "Amber Ale #2 (extract with steeping grains)\n"
         "Batch size: 5 gal, boil 3 gal\n"
         "OG 1.066 / FG 1.016, ~30 IBU\n"
         "\n"
         "Steeping grains (30 min at 155F):\n"
         "8 oz Crystal 60L\n"
         "4 oz Carapils\n"
         "2 oz Chocolate malt\n"
         "\n"
         "Fermentables:\n"
         "6 lbs Light DME\n"
         "1 lb corn sugar\n"
         "\n"
         "Hops:\n"
         "1 oz Cascade (5.5% AA) - 60 min\n"
         "0.5 oz Cascade - 15 min\n"
         "0.5 oz Cascade @ flameout\n"
         "\n"
         "Yeast: Safale US-05 with a 1.5 L starter\n"
         "1 tsp Irish moss @ 15 min\n"
         "Ferment at 66F for 2 weeks, bottle with 3/4 cup corn sugar\n",
         "Amber Ale #2 (extract with steeping grains)", "5.0", "3.0", "US Gallons", "No Mash", "N/A",
         {"0|Crystal|8.0 Oz|1.033|60.0|No", "0|Carapils|4.0 Oz|1.033|1.5|No",
          "0|Chocolate Malt|2.0 Oz|1.029|350.0|No", "0|Light DME|6.0 Lbs|1.044|2.0|No",
          "0|Corn Sugar|1.0 Lbs|1.042|1.0|No", "1|Cascade|1.0 Oz|5.5|60|", "1|Cascade|0.5 Oz|5.0|15|",
          "1|Cascade|0.5 Oz|5.0|0|", "2|Irish Moss|1.0 Tsp|||", "3|Safale US-05|1.0 Packet|70||"},
         // 6 lb DME, 1 lb sugar and 14 oz of steeped grain in 5 gallons.
         "1.067", "21"},
        {"metric step-mash lager",
         "Munich Helles 2.0\n"
         "All grain, 23 litres into the fermenter, 28 L boil, 72% BHE\n"
         "\n"
         "Malt\n"
         "4.2 kg Pilsner malt (88%)\n"
         "0.4 kg Munich I (8%)\n"
         "0.2 kg Carapils (4%)\n"
         "\n"
         "Mash schedule\n"
         "Protein rest 52°C 15 min\n"
         "Beta rest 63°C 40 min\n"
         "Alpha rest 72°C 20 min\n"
         "Mash out 78°C 10 min\n"
         "\n"
         "Hops\n"
         "25 g Hallertauer Mittelfrüh (4.5% AA) - 60 min\n"
         "15 g Hallertauer Mittelfrüh (4.5% AA) - 15 min\n"
         "20 g Tettnanger (4% AA) - 5 min\n"
         "\n"
         "Yeast\n"
         "2 packs Saflager W-34/70\n"
         "5 g CaCl2 in the mash\n",
         "Munich Helles 2.0", "23.0", "28.0", "Liters", "Step Infusion", "72",
         {"0|Pilsner Malt|4.2 Kg|1.033|2.0|Yes", "0|Munich I|0.4 Kg|1.033|6.0|Yes", "0|Carapils|0.2 Kg|1.033|1.5|Yes",
          "1|Hallertauer Mittelfrüh|25.0 Gr|4.5|60|", "1|Hallertauer Mittelfrüh|15.0 Gr|4.5|15|",
          "1|Tettnanger|20.0 Gr|4.0|5|", "2|CaCl2|5.0 Gr|||", "3|Saflager W-34/70|2.0 Packet|70||"},
         "1.041", "19"},
        {"BIAB stout",
         "BIAB Dry Stout - 5.5 gal\n"
         "(all grain, 5.5 gallons)\n"
         "Boil 7 gal, 65% eff\n"
         "\n"
         "7 lb 8 oz Maris Otter\n"
         "1 lb Flaked Barley\n"
         "12 oz Roasted Barley\n"
         "8 oz Black Patent\n"
         "4 oz Chocolate Malt\n"
         "\n"
         "1.5 oz East Kent Goldings (5% AA) @ 60 min\n"
         "0.5 oz Fuggles @ 15 min\n"
         "\n"
         "Wyeast 1084 Irish Ale with a 1.5 L starter\n"
         "1/2 tsp gypsum\n"
         "1 tsp CaCl2\n"
         "1/2 tsp Epsom salt\n"
         "Mash 152F 60 min, mash out 168F\n",
         "BIAB Dry Stout", "5.5", "7.0", "US Gallons", "Step Infusion", "65",
         {"0|Maris Otter|7.5 Lbs|1.033|3.0|Yes", "0|Flaked Barley|1.0 Lbs|1.028|1.0|Yes",
          "0|Roasted Barley|12.0 Oz|1.026|500.0|Yes", "0|Black Patent|8.0 Oz|1.022|400.0|Yes",
          "0|Chocolate Malt|4.0 Oz|1.029|350.0|Yes", "1|East Kent Goldings|1.5 Oz|5.0|60|", "1|Fuggles|0.5 Oz|6.5|15|",
          "2|Gypsum|0.5 Tsp|||", "2|CaCl2|1.0 Tsp|||", "2|Epsom Salt|0.5 Tsp|||", "3|Wyeast 1084 Irish Ale|1.0 Packet|70||"},
         "1.037", "34"},
        {"hazy IPA with whirlpool and dry hops",
         "Hazy Daze NEIPA v3 - 6 gal\n"
         "Batch size: 6 gal / Boil: 7.5 gal / Efficiency: 70%\n"
         "\n"
         "Grain bill:\n"
         "10 lb Pilsner malt\n"
         "3 lb Flaked oats\n"
         "2 lb White wheat malt\n"
         "8 oz Honey malt\n"
         "\n"
         "Hops:\n"
         "0.5 oz Magnum @ 60 min (12% AA)\n"
         "Whirlpool 20 min @ 170F: 3 oz Citra, 2 oz Mosaic\n"
         "Dry hop day 2: 50 g Citra, 50 g Galaxy\n"
         "Dry hop day 6: 2 oz Citra, 1 oz Mosaic\n"
         "\n"
         "Yeast: Imperial A38 Juice, 2L starter\n"
         "Water: 5 g CaCl2, 2 g gypsum\n",
         "Hazy Daze NEIPA v3", "6.0", "7.5", "US Gallons", "Step Infusion", "70",
         {"0|Pilsner Malt|10.0 Lbs|1.033|2.0|Yes", "0|Flaked Oats|3.0 Lbs|1.037|1.0|Yes",
          "0|White Wheat Malt|2.0 Lbs|1.037|2.0|Yes", "0|Honey Malt|8.0 Oz|1.033|25.0|Yes", "1|Magnum|0.5 Oz|12.0|60|",
          "1|Citra (Whirlpool)|3.0 Oz|5.0|20|", "1|Mosaic (Whirlpool)|2.0 Oz|5.0|20|",
          "1|Citra (Dry Hop)|50.0 Gr|5.0|0|", "1|Galaxy (Dry Hop)|50.0 Gr|5.0|0|", "1|Citra (Dry Hop)|2.0 Oz|5.0|0|",
          "1|Mosaic (Dry Hop)|1.0 Oz|5.0|0|", "2|CaCl2|5.0 Gr|||", "2|Gypsum|2.0 Gr|||",
          "3|Imperial A38 Juice|1.0 Packet|70||"},
         // The whirlpool's 20 minutes are its hops' time, as a hop line's own
         // minutes are ("1 oz Citra whirlpool 20 min"): they count in the bitterness.
         "1.062", "54"},
        {"Belgian ale with sugar, honey and spices",
         "Belgian Tripel with honey and spice (5 gallons)\n"
         "OG 1.080 FG 1.010\n"
         "\n"
         "12 lb Belgian Pilsner malt\n"
         "1 lb clear candi sugar\n"
         "1 lb honey (added at flameout)\n"
         "8 oz table sugar\n"
         "8 oz dextrose\n"
         "\n"
         "1.5 oz Styrian Goldings @ 60 min\n"
         "1 oz Saaz @ 15 min\n"
         "\n"
         "1 oz crushed coriander @ 5 min\n"
         "1/4 tsp grains of paradise @ 5 min\n"
         "zest of 1 orange @ 5 min\n"
         "\n"
         "Wyeast 3787 Trappist High Gravity\n"
         "Primary 2 weeks at 68F, then let it rise to 75F\n",
         "Belgian Tripel with honey and spice", "5.0", "5.0", "US Gallons", "Step Infusion", "80",
         {"0|Belgian Pilsner Malt|12.0 Lbs|1.033|2.0|Yes", "0|Clear Candi Sugar|1.0 Lbs|1.047|1.0|No",
          "0|Honey|1.0 Lbs|1.044|2.0|No", "0|Table Sugar|8.0 Oz|1.047|1.0|No", "0|Dextrose|8.0 Oz|1.042|2.0|No",
          "1|Styrian Goldings|1.5 Oz|6.0|60|", "1|Saaz|1.0 Oz|3.5|15|", "2|Crushed Coriander|1.0 Oz|||",
          "2|Grains Of Paradise|0.25 Tsp|||", "2|Zest Of Orange|1.0 Each|||",
          "3|Wyeast 3787 Trappist High Gravity|1.0 Packet|70||"},
         "1.090", "37"},
    };
    for (const auto& post : posts) {
        SCOPED_TRACE(post.name);
        // The recipe open before has rows and a title of its own.
        currentRecipe().initRecipeForm(QStringLiteral("My Old Title 1"));
        currentRecipe().recReset();
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, QStringLiteral("Old Malt"), 1, 0, 0, 1.033, 2, 1));
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::OK, MsgAnswer::No};
        extract(QString::fromUtf8(post.text));
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_EQ(prompt.shown.first().text,
                  QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed"));
        EXPECT_EQ(rowsShown(), post.rows);
        EXPECT_EQ(w->txtRecipeTitle->text(), QString::fromUtf8(post.title));
        EXPECT_EQ(w->txtFermentVolume->text(), QString::fromLatin1(post.batch));
        EXPECT_EQ(w->txtInitalBoilVolume->text(), QString::fromLatin1(post.boil));
        EXPECT_EQ(w->lblRecipeVolumeUnits[0]->text(), QString::fromLatin1(post.volumeUnit));
        EXPECT_EQ(w->lblMashType->text(), QString::fromLatin1(post.mash));
        EXPECT_EQ(w->lblMashEfficiency->text(), QString::fromLatin1(post.efficiency));
        EXPECT_EQ(w->lblOG->text(), QString::fromLatin1(post.og));
        EXPECT_EQ(w->lblIBU->text(), QString::fromLatin1(post.ibu));
        EXPECT_TRUE(reader->isVisible());
    }
}

} // namespace
} // namespace qv::test

