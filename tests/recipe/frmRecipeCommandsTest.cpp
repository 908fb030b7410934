#include "RecipeFixture.h"
#include "RecipeWindowSteps.h"
#include <QDialog>
#include "services/Printing.h"
#include "services/QtDrawTarget.h"
#include "services/Global.h"
#include "services/frmPreview.h"
#include "recipe/HopsUtilization.h"
#include "calculators/frmWaterMgmt.h"
#include "batchlog/frmBatchLogList.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "preferences/Measures.h"
#include "preferences/frmProperties.h"
#include "inventory/frmInventory.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmShoppingLst.h"
#include <QLabel>
#include "recipe/RecipeCommands.h"
#include "recipe/StyleCheck.h"
#include "services/Global.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmRecipe.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "styles/frmBeerStyles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace qv;

namespace {

class frmRecipeCommandsTest : public test::RecipeTest {
protected:
    frmRecipe* w = nullptr;
    // The style table: (source, name), index = position.
    QList<std::pair<int, QString>> styles = {{2, "Pale Ale"}, {1, "Dry Stout"}, {0, "House Amber"}};
    StyleRanges paleAle;

    void SetUp() override
    {
        RecipeTest::SetUp();
        LoadHopsUtilization(); // built-in curve, linear correction from 1.050
        styleNamesSource = [this] { return styles; };
        paleAle.og = {1.045, 1.056};
        paleAle.fg = {1.008, 1.016};
        paleAle.ibu = {20, 40};
        paleAle.srm = {4, 11};
        paleAle.abv = {4.5, 6};
        styleRangesSource = [this](int i) { return i == 0 ? std::optional<StyleRanges>(paleAle) : std::nullopt; };
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeVolumeUnits = 1; // US gallons
            r.mashEfficiency = 75;
        });
        w = frmRecipe::instance();
        w->txtFermentVolume->setText("5.0");
        w->txtInitalBoilVolume->setText("3.5");
        currentRecipe().recReset();
    }
    void TearDown() override
    {
        styleNamesSource = nullptr;
        styleRangesSource = nullptr;
        for (int id = 1; id <= 8; ++id) registerReport(id, {}, {});
        setPrintToPdf(QString());
        test::RecipeTest::TearDown();
    }

    IngredientGrid& grid() { return currentRecipe().grid(); }

    void clickRow(int row) { test::clickRow(w, row); }

    void addUsualRecipe() { test::addUsualRecipe(w); }

    void chooseStyle(const QString& text)
    {
        const int i = w->cboBeerStyle->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        w->cboBeerStyle->setCurrentIndex(i);
    }

    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < w->cboBeerStyle->count(); ++i) items << w->cboBeerStyle->itemText(i);
        return items;
    }
};

TEST_F(frmRecipeCommandsTest, ChoosingAStyleSetsTheRecipesStyleAndItsMarks)
{
    EXPECT_EQ(listed(), (QStringList{"<Not A Recognized Beer Style>", "<Not Specified>", "Dry Stout", "House Amber",
                                     "Pale Ale"}));
    chooseStyle("Pale Ale");
    EXPECT_EQ(currentRecipe().recipe().styleName, fixedField("Pale Ale", 60));
    EXPECT_EQ(currentRecipe().currentStyle(), 0);
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(w->lblTargetOG->text(), "Low"); // "N/A" reads as 0
    EXPECT_TRUE(w->cmdDetails->isEnabled());

    chooseStyle("Dry Stout");
    EXPECT_EQ(currentRecipe().currentStyle(), 1);

    // Both entries without a style clear it.
    for (const char* none : {"<Not Specified>", "<Not A Recognized Beer Style>"}) {
        chooseStyle("Pale Ale");
        currentRecipe().recReset();
        chooseStyle(none);
        EXPECT_EQ(currentRecipe().recipe().styleName, fixedField(QString(), 60)) << none;
        EXPECT_EQ(currentRecipe().currentStyle(), -1) << none;
        EXPECT_TRUE(currentRecipe().isChanged()) << none;
        EXPECT_EQ(w->lblTargetOG->text(), "N/A") << none;
        EXPECT_FALSE(w->cmdDetails->isEnabled()) << none;
    }

    // Another recipe type only marks the change; the save reads the list.
    currentRecipe().recReset();
    w->cboRecipeType->setCurrentIndex(2);
    EXPECT_TRUE(currentRecipe().isChanged());
}

TEST_F(frmRecipeCommandsTest, FilterRefillsTheListAndKeepsTheRecipesStyle)
{
    chooseStyle("Pale Ale");
    currentRecipe().recReset();
    QString filter;
    // The filter dialog runs modal: the text is typed into it and OK pressed.
    auto runFilter = [&] {
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<dlgFilterBeerStyles*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            dlg->txtFilter->setText(filter);
            dlg->cmdOK_Click();
        });
        w->cmdFilter->click();
    };

    // The style shown is still listed: it stays chosen.
    filter = "ale";
    runFilter();
    EXPECT_EQ(styleFilterText, "ale");
    EXPECT_EQ(listed(), (QStringList{"<Not A Recognized Beer Style>", "<Not Specified>", "Pale Ale"}));
    EXPECT_EQ(w->cboBeerStyle->currentText(), "Pale Ale");

    // It is filtered out: the list shows "<Not Specified>", the recipe keeps it.
    filter = "STOUT";
    runFilter();
    EXPECT_EQ(listed(), (QStringList{"<Not A Recognized Beer Style>", "<Not Specified>", "Dry Stout"}));
    EXPECT_EQ(w->cboBeerStyle->currentText(), "<Not Specified>");
    EXPECT_EQ(currentRecipe().recipe().styleName, fixedField("Pale Ale", 60));
    EXPECT_EQ(currentRecipe().currentStyle(), 0);
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(w->lblTargetOG->text(), "Low");
}

TEST_F(frmRecipeCommandsTest, StyleDetailsAndMatchingOpenTheStyleWindows)
{
    chooseStyle("House Amber");
    w->cmdDetails->setEnabled(true);
    w->cmdDetails->click();
    EXPECT_TRUE(frmBeerStyles::instance()->isVisible());
    w->cmdSearch->click();
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmStyleMatch")));
}

TEST_F(frmRecipeCommandsTest, UnitsAndMashDataFollowAConfirmedDialog)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 8, 0, 1, 1.036, 3, 1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();
    currentRecipe().recReset();
    const QString ogBefore = w->lblOG->text();
    const QString ibuBefore = w->lblIBU->text();

    struct Dialog {
        int16_t unitType, volumeUnits, mashType;
        double efficiency, boilTime;
    } dialog{1, 1, 2, 60, 90};
    bool confirm = false;
    // The real dialog comes up modal; the user's answer is played into it.
    auto press = [&] {
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (!confirm) {
                dlg->reject();
                return;
            }
            // What the dialog's OK hands the recipe.
            currentRecipe().setUnitMashData(
                {dialog.unitType, dialog.volumeUnits, dialog.mashType, dialog.efficiency, dialog.boilTime});
            dlg->accept();
        });
        w->cmdChgUnitMash->click();
    };

    // Left without confirming: nothing changes.
    const QString mashTypeBefore = w->lblMashType->text();
    press();
    EXPECT_EQ(w->lblMashType->text(), mashTypeBefore);
    EXPECT_FALSE(currentRecipe().isChanged());

    confirm = true;
    press();
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Metric Measures");
    for (QLabel* l : w->lblRecipeVolumeUnits) EXPECT_EQ(l->text(), "US Gallons");
    EXPECT_EQ(w->lblMashType->text(), "Infusion");
    EXPECT_EQ(w->lblMashEfficiency->text(), "60");
    EXPECT_EQ(w->lblBoilTime->text(), "90");
    EXPECT_TRUE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_TRUE(w->toolButton("WaterMgmt")->isEnabled());
    EXPECT_TRUE(currentRecipe().isChanged());
    // The lower efficiency of the mashed malt lowers the gravity, and the
    // bitterness follows the gravity.
    EXPECT_NE(w->lblOG->text(), ogBefore);
    EXPECT_NE(w->lblIBU->text(), ibuBefore);

    // Confirmed again with the same data: no caption changes, nothing to save.
    currentRecipe().recReset();
    press();
    EXPECT_FALSE(currentRecipe().isChanged());

    // No mash: no mash commands and no efficiency shown.
    dialog.mashType = 0;
    dialog.volumeUnits = 4;
    press();
    EXPECT_EQ(w->lblMashType->text(), "No Mash");
    EXPECT_EQ(w->lblMashEfficiency->text(), "N/A");
    EXPECT_EQ(w->lblRecipeVolumeUnits[0]->text(), volumeUnits.value(4));
    EXPECT_FALSE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_FALSE(w->mnuInstructWaterMgmt->isEnabled());
    EXPECT_FALSE(w->toolButton("Mash")->isEnabled());
    EXPECT_FALSE(w->toolButton("WaterMgmt")->isEnabled());
    EXPECT_TRUE(currentRecipe().isChanged());

    // A stored index outside its list shows nothing rather than failing.
    dialog.mashType = 42;
    press();
    EXPECT_EQ(w->lblMashType->text(), "");
}

TEST_F(frmRecipeCommandsTest, NewUnitsOrMashDataMarkTheRecipeChanged)
{
    const std::function<void(RecipeDocument&)> changes[] = {
        [](RecipeDocument& d) { d.setRecipeUnits(2, d.recipe().recipeVolumeUnits); },
        [](RecipeDocument& d) { d.setVolumeUnits(4); },
        [](RecipeDocument& d) { d.setMashType(3); },
        [](RecipeDocument& d) {
            const RecipeRecord& r = d.recipe();
            d.setUnitMashData({r.recipeUnitType, r.recipeVolumeUnits, r.mashType, 66, r.boilTime});
        },
        [](RecipeDocument& d) { d.setBoilTime(45); },
    };
    for (const auto& change : changes) {
        currentRecipe().recReset();
        change(currentRecipe());
        EXPECT_TRUE(currentRecipe().isChanged());
        EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");
        // The same value again is no change.
        currentRecipe().recReset();
        change(currentRecipe());
        EXPECT_FALSE(currentRecipe().isChanged());
    }
    // The results do not mark it: they follow the ingredients.
    currentRecipe().computeRecipeColor();
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmRecipeCommandsTest, PreviewShowsTheRecipeSheetAndPrintGoesStraightToThePrinter)
{
    setPrintToPdf(path("printed.pdf"));
    QList<bool> drawn; // toPrinter of each drawing of the recipe sheet
    registerReport(reportRecipe, [&](DrawTarget& t, double& scale) {
        drawn << printJob.toPrinter;
        printScale = scale;
        printPageFrame(t, "Recipe", "date", QString(), 0.75);
    });

    w->mnuFilePrint[1]->trigger();
    frmPreview* preview = findForm<frmPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(drawn, QList<bool>{true});
    EXPECT_EQ(preview->lastReport(), reportRecipe);

    w->mnuFilePrint[0]->trigger();
    EXPECT_TRUE(preview->isVisible());
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_FALSE(drawn.last()) << "drawn on the preview";
    EXPECT_EQ(drawn.count(true), 1);

    // The tool bar's buttons run the same commands.
    preview->hide();
    w->tbToolBar_ButtonClick("Print");
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(drawn.count(true), 2);
    EXPECT_TRUE(drawn.last());
    w->tbToolBar_ButtonClick("Preview");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(drawn.last());
    EXPECT_EQ(preview->lastReport(), reportRecipe);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(frmRecipeCommandsTest, PropertiesOpenOnTheRecipeDefaultsPage)
{
    int page = -1;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmProperties*>(QApplication::activeModalWidget());
        if (!d) return;
        page = d->tbsOptions->currentIndex();
        owner = d->parentWidget();
        d->cmdCancel_Click();
    });
    w->mnuFileProperties->trigger();
    EXPECT_EQ(page, pgRecipeDefaults);
    EXPECT_EQ(owner, w);
}

TEST_F(frmRecipeCommandsTest, WaterManagementGetsTheRecipesFiguresAndValidRates)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 8, 0, 1, 1.036, 3, 1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Crystal", 16, 1, 1, 1.034, 40, 1)); // 16 oz
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Extract", 3, 0, 1, 1.036, 3, 0));   // not mashed
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Saaz", 28.35, 3, 1.25, 3, 5, 0)); // grams
    defaultSettings.MashPerLbs = 0.4;
    defaultSettings.SpargeRate = 0.5;
    defaultSettings.SpargeTemp = 170;
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 2; // the command is there for a mashed recipe
        r.mashRate = 0;
        r.spargeRate = 1.25;
        r.spargeTemp = 250;
        r.boilTime = 60;
    });
    currentRecipe().recReset();

    int opened = 0;
    auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<frmWaterMgmt*>(QApplication::activeModalWidget())) {
                ++opened;
                d->cmdCancel_Click();
            }
        });
    };
    closeWhenOpen();
    w->mnuInstructWaterMgmt->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashRate, 0.4);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeRate, 1.25);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeTemp, 170);
    EXPECT_FALSE(currentRecipe().isChanged());

    const WaterMgmtInputs in = currentRecipe().waterMgmtInputs();
    EXPECT_EQ(in.grainMass, "9.0");
    EXPECT_NEAR(in.hopMass, 2.0, 0.001);
    EXPECT_EQ(in.boilTime, "60");
    EXPECT_EQ(in.targetInitialVolume, "3.5");
    EXPECT_EQ(in.targetFinalVolume, "5.0");
    EXPECT_EQ(in.mashRate, "0.40");
    EXPECT_EQ(in.spargeRate, "1.25");
    EXPECT_EQ(in.spargeTemp, "170");
    EXPECT_EQ(in.tempUnits, QStringLiteral("°F"));

    closeWhenOpen();
    w->tbToolBar_ButtonClick("WaterMgmt");
    EXPECT_EQ(opened, 2);
}

TEST_F(frmRecipeCommandsTest, QuantityMenuStepsTheShownIngredient)
{
    addUsualRecipe();
    clickRow(1);
    const struct {
        QAction* action;
        const char* from;
        const char* to;
    } cases[] = {
        {w->mnuQtyNextWhole, "2.9995", "4"}, {w->mnuQtyNextHalf, "1.2", "1.5"},  {w->mnuQtyNextHalf, "1.5", "2"},
        {w->mnuQtyNextQtr, "1.3", "1.5"},    {w->mnuQtyNextTenth, "0.25", "0.3"}, {w->mnuQtyPrevWhole, "3.0005", "2"},
        {w->mnuQtyPrevWhole, "0.5", "0"},    {w->mnuQtyPrevHalf, "1.2", "1"},    {w->mnuQtyPrevQtr, "1.3", "1.25"},
        {w->mnuQtyPrevTenth, "0.7", "0.6"},  {w->mnuQtyNextWhole, "12.0", "13"},
    };
    for (const auto& c : cases) {
        w->txtQty->setText(c.from);
        currentRecipe().recReset();
        c.action->trigger();
        EXPECT_EQ(w->txtQty->text(), c.to) << c.from;
        EXPECT_EQ(grid().text(1, colQuantity), c.to) << c.from;
        EXPECT_TRUE(currentRecipe().isChanged()) << c.from;
    }

    // The malt's new quantity is in the results and the cost.
    w->txtQty->setText("7.5");
    w->mnuQtyNextWhole->trigger();
    EXPECT_EQ(w->lblOG->text(), "1.058");
    EXPECT_EQ(grid().text(grid().lastRow(), colCost), "$11.25");

    // Nothing to step: at 0, or no number in the box.
    for (const char* text : {"0", "", "abc", "-1"}) {
        w->txtQty->setText(text);
        currentRecipe().recReset();
        w->mnuQtyPrevWhole->trigger();
        w->mnuQtyPrevTenth->trigger();
        EXPECT_EQ(w->txtQty->text(), text);
        EXPECT_FALSE(currentRecipe().isChanged()) << text;
    }

    // A hop's quantity steps its bitterness.
    clickRow(3);
    const QString ibu = w->lblIBU->text();
    w->mnuQtyNextWhole->trigger();
    EXPECT_EQ(grid().text(3, colQuantity), "2");
    EXPECT_NE(w->lblIBU->text(), ibu);

    // No ingredient shown: the menu changes nothing.
    clickRow(0);
    currentRecipe().recReset();
    w->mnuQtyNextWhole->trigger();
    EXPECT_EQ(w->txtQty->text(), "");
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmRecipeCommandsTest, WithTheGravityCorrectionMaltChangesKeepTheBitternessCurrent)
{
    addUsualRecipe();
    ASSERT_NE(hopsGravityMode, 0);
    clickRow(1);
    // A curve changed behind the recipe's back: a bitterness worked out again
    // shows a new figure, one left alone keeps the stale one.
    const auto changeCurve = [] {
        for (int i = 1; i <= 18; ++i) hopsUtilTable[i] *= 1.5;
        deriveHopsUtilization();
    };

    // Mashing the malt moves the gravity: the bitterness follows.
    changeCurve();
    const QString stale = w->lblIBU->text();
    w->chkMash->setChecked(true);
    const QString afterMash = w->lblIBU->text();
    EXPECT_NE(afterMash, stale);
    currentRecipe().computeRecipeBitterness();
    EXPECT_EQ(w->lblIBU->text(), afterMash);

    // So does a change of the malt's weight unit.
    changeCurve();
    const QString staleAgain = w->lblIBU->text();
    w->cboUnits->setCurrentIndex(2); // Kg
    EXPECT_NE(w->lblIBU->text(), staleAgain);

    // Without the correction the malts leave the bitterness alone.
    hopsGravityMode = 0;
    changeCurve();
    const QString staleWithout = w->lblIBU->text();
    w->chkMash->setChecked(false);
    EXPECT_EQ(w->lblIBU->text(), staleWithout);
}

TEST_F(frmRecipeCommandsTest, AddingTheRecipeToTheShoppingList)
{
    addUsualRecipe();
    w->mnuShopListAddRecipe->trigger();
    w->mnuShopListAddRecipe->trigger(); // a second time adds to the same rows
    const ShoppingList& list = shoppingList();
    ASSERT_EQ(list.rowCount(), 3);
    const QStringList expected[] = {{"Malt", "Extract", "16.0", "Lbs", "$1.00", "$16.00"},
                                    {"Hops", "Cascade", "2.0", "Oz", "$1.25", "$2.50"},
                                    {"Yeast", "Ale", "2.0", "Packet", "$2.00", "$4.00"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(list.cellText(r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(frmShoppingLst::instance()->lblTotalCost->text(), "$22.50");
    EXPECT_FALSE(frmShoppingLst::instance()->isVisible());
    EXPECT_FALSE(currentRecipe().isChanged());
    // Each time the user is told what went to the list.
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("3 items added to the Shopping List."),
                                           QStringLiteral("3 items added to the Shopping List.")}));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Shopping List"));
}

// A unit cost worked out for another unit shows three significant digits,
// never fewer decimals than the currency's, on every desktop: in the recipe
// grid and its edit panel after the unit was changed, and on the shopping list
// that takes the recipe and sums it in the smaller unit. The number kept is
// whole: the costs are worked out from it.
TEST_F(frmRecipeCommandsTest, AConvertedUnitCostShowsThreeDigitsOnEveryDesktop)
{
    const struct {
        const char* desktop;
        const char* perGram;  // $1.00 an ounce, per gram
        const char* cost;     // 10 oz of it
        const char* listCost; // the list's 20 oz, per gram
        const char* listTotal;
    } cases[] = {
        {"en_US", "$0.0353", "$10.00", "$0.0353", "$20.00"},
        {"en_GB", "\u00A30.0353", "\u00A310.00", "\u00A30.0353", "\u00A320.00"},
        {"de_DE", "0,0353 \u20AC", "10,00 \u20AC", "0,0353 \u20AC", "20,00 \u20AC"},
        {"de_CH", "0.0353 CHF", "10.00 CHF", "0.0353 CHF", "20.00 CHF"},
        {"fr_FR", "0,0353 \u20AC", "10,00 \u20AC", "0,0353 \u20AC", "20,00 \u20AC"},
    };
    const double perGram = 1 / weightConversion[1][3]; // the table's grams in an ounce
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        test::useRegional(c.desktop);
        shoppingList().clear();
        currentRecipe().recReset();
        grid().clearIngredientRows();
        ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 10, 1, 1.0, 5, 60, 0));
        clickRow(2);
        w->cboUnits->setCurrentIndex(3); // Gr
        EXPECT_EQ(grid().text(2, colQuantity), shownQuantity(283.5));
        EXPECT_EQ(grid().text(2, colCost), QString::fromUtf8(c.perGram));
        EXPECT_EQ(w->txtCost->text(), QString::fromUtf8(c.perGram));
        EXPECT_DOUBLE_EQ(grid().value(2, colCost), perGram);
        // 283.5 g at the whole cost is $10.00; at "$0.0353" read back it would be $10.01.
        EXPECT_EQ(grid().text(grid().lastRow(), colCost), QString::fromUtf8(c.cost));
        // Passing through the cost box leaves the cost whole.
        w->txtCost->setFocus();
        w->txtCost_LostFocus();
        EXPECT_DOUBLE_EQ(grid().value(2, colCost), perGram);
        EXPECT_EQ(grid().text(grid().lastRow(), colCost), QString::fromUtf8(c.cost));

        // The list holds 10 oz without a cost; the recipe's 283.5 g join them in grams.
        shoppingList().addItem(kindHops, "Cascade", 10, true, "Oz", std::nullopt);
        w->mnuShopListAddRecipe->trigger();
        ASSERT_EQ(shoppingList().rowCount(), 1);
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colQuantity), shownQuantity(567));
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colUnits), "Gr");
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colUnitCost), QString::fromUtf8(c.listCost));
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colTotal), QString::fromUtf8(c.listTotal));
        EXPECT_EQ(frmShoppingLst::instance()->lblTotalCost->text(), QString::fromUtf8(c.listTotal));
        EXPECT_DOUBLE_EQ(shoppingList().row(0).unitCost->amount, perGram);
    }
}

TEST_F(frmRecipeCommandsTest, ToolWindowCommandsReachTheirWindows)
{
    // "From Inventory" and the View menu open the inventory ready to add to the recipe.
    for (auto open : {std::function<void()>([&] { w->cmdAddIngredients->click(); }),
                      std::function<void()>([&] { w->mnuViewInventoryLists->trigger(); })}) {
        if (frmInventory* inv = findForm<frmInventory>()) inv->switchOffAddToRecipe();
        open();
        frmInventory* inv = findForm<frmInventory>();
        ASSERT_NE(inv, nullptr);
        EXPECT_TRUE(inv->isVisible());
        EXPECT_TRUE(inv->addToRecipeEnabled());
    }
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmRecipeCommandsTest, BatchLogCommandAndButtonOpenTheRecipesBatchList)
{
    w->txtRecipeTitle->setText(QStringLiteral("Dry Stout"));
    for (const std::function<void()>& open : std::initializer_list<std::function<void()>>{
             [&] { w->mnuFileBatchLog->trigger(); }, [&] { w->tbToolBar_ButtonClick(QStringLiteral("BatchLog")); }}) {
        open();
        ASSERT_TRUE(isFormLoaded(QStringLiteral("frmBatchLogList")));
        EXPECT_TRUE(frmBatchLogList::loaded()->isVisible());
        EXPECT_EQ(frmBatchLogList::loaded()->title(), QStringLiteral("Dry Stout"));
    }
}

TEST_F(frmRecipeCommandsTest, FermentationAndCommentsOpenTheirWindowsModeless)
{
    w->mnuInstructFermetationPriming->trigger();
    ASSERT_TRUE(isFormLoaded(QStringLiteral("frmFermentation")));
    EXPECT_TRUE(frmFermentation::instance()->isVisible());
    EXPECT_FALSE(frmFermentation::instance()->isModal());
    w->tbToolBar_ButtonClick(QStringLiteral("Comments"));
    ASSERT_TRUE(isFormLoaded(QStringLiteral("frmComments")));
    EXPECT_TRUE(frmComments::instance()->isVisible());
    EXPECT_EQ(frmComments::instance()->parentWidget(), nullptr);
}

TEST_F(frmRecipeCommandsTest, ScalingStartsWithNoIngredientInTheEditPanel)
{
    addUsualRecipe();
    clickRow(1);
    ASSERT_EQ(w->currentEditKind(), kindMalt);
    // The scaling dialog comes up modal over the emptied edit panel; Cancel.
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        poll.stop();
        shown = dlg->objectName() == "dlgScale" && dlg->parentWidget() == w;
        EXPECT_EQ(w->currentEditKind(), -1);
        dlg->reject();
    });
    poll.start(10);
    w->tbToolBar_ButtonClick("Rescale");
    EXPECT_TRUE(shown);
    EXPECT_EQ(grid().row(), 0);
    EXPECT_FALSE(w->txtQty->isEnabled());
    EXPECT_FALSE(currentRecipe().isChanged());
}

} // namespace
