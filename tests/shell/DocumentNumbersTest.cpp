// The documents behind the windows (the recipe with its fermentation, the
// inventory, the batch log) and the calculators' states hold numbers, never
// a brewer's text: while a number box holds a text it cannot read, every
// document keeps the number from before the typing, every figure any open
// window shows stays as it was, and the commands of other windows, a
// window's own question and the commands the program runs itself store
// nothing from a part of the text.
#include "EveryWindow.h"
#include "kit/UiNumericBox.h"
#include "support/WindowControls.h"
#include "recipe/RecipeWindowSteps.h"
#include "inventory/InventoryFiles.h"
#include "calculators/MashSchedule.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <set>

namespace qv::test {
namespace {

// What a brewer types that a box cannot take as a number: no number, two
// separators, a unit, beyond what a field holds, more digits than it keeps.
const QStringList& typedTexts()
{
    static const QStringList texts = {QStringLiteral("1..2"), QStringLiteral("2,,5"), QStringLiteral("8 lb 8"),
                                      QStringLiteral("4e40"), QStringLiteral("123456789012345678901234")};
    return texts;
}

QString number(std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("-"); }

// Every number the documents hold, as numbers.
QStringList documentNumbers()
{
    QStringList out;
    const RecipeDocument& doc = currentRecipe();
    const FermentationForm& f = doc.fermentation();
    for (const StageValues& s : f.stages) out << number(s.duration) << number(s.temp);
    out << number(f.ageingRow.duration) << number(f.ageingRow.temp);
    const RecipeRecord& r = doc.recipe();
    for (size_t i = 0; i < r.mashTime.size(); ++i) out << number(r.mashTime[i]) << number(r.mashTemp[i]);
    out << number(r.boilTime) << number(r.mashRate) << number(r.spargeRate) << number(r.spargeTemp)
        << number(r.mashEfficiency) << number(r.finalVolume) << number(r.initialVolume);
    for (int row = 0; row <= doc.grid().lastRow(); ++row)
        for (const std::optional<double>& v : doc.grid().rowAt(row).values) out << number(v);
    for (int cat = 0; cat < kInvCategoryCount; ++cat)
        for (int row = 0; row < inventory().count(cat); ++row)
            for (const QString& key : invColumnKeys(cat))
                if (invNumberColumn(cat, invColumnPosition(cat, key) - 1))
                    out << number(inventory().number(cat, row, key));
    const BatchLogDocument& log = batchLog();
    for (int i = 0; i < kBatchFieldCount; ++i)
        if (BatchLogDocument::isNumberField(static_cast<BatchField>(i)))
            out << number(log.number(static_cast<BatchField>(i)));
    for (int row = 0; row < log.mashRows().rowCount(); ++row)
        for (int c = 0; c < 3; ++c) out << number(log.mashRows().cellNumber(row, c));
    for (int row = 0; row < log.readingRows().rowCount(); ++row)
        for (int c = 2; c < 4; ++c) out << number(log.readingRows().cellNumber(row, c));
    return out;
}

// Every figure the open windows show: their captions, the cells of their
// lists and grids, and their boxes but the one being typed in.
QStringList figures(const QLineEdit* typedIn)
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) out << l->objectName() + QLatin1Char('=') + l->text();
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e != typedIn && e->isVisibleTo(w)) out << e->objectName() + QLatin1Char('=') + e->text();
        for (const QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* m = v->model();
            if (!m || !v->isVisibleTo(w)) continue;
            for (int row = 0; row < m->rowCount(); ++row)
                for (int c = 0; c < m->columnCount(); ++c) out << m->index(row, c).data().toString();
        }
    }
    return out;
}

// The entries that differ, for the failure message.
std::string differences(const QStringList& now, const QStringList& before)
{
    QStringList out;
    for (qsizetype i = 0; i < std::max(now.size(), before.size()); ++i)
        if (now.value(i) != before.value(i)) out << QStringLiteral("[%1] %2 was %3").arg(i).arg(now.value(i), before.value(i));
    return out.join(QStringLiteral("; ")).toStdString();
}

// The number boxes of a window, found from the window: every line box that
// holds a number and can be typed in now.
QList<QLineEdit*> numberBoxes(QWidget* w)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box->window() == w && boxHoldsNumber(box) && !box->isReadOnly() && box->isVisible() && box->isEnabled())
            boxes.append(box);
    return boxes;
}

class DocumentNumbersTest : public EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        recipe();
        currentRecipe().changeRecord([](RecipeRecord& r) {
            r.mashType = 3;
            r.mashTime[0] = 45;
            r.mashTemp[0] = 152;
        });
        currentRecipe().setStageDuration(0, 7.0);
        currentRecipe().setStageTemp(0, 68.0);
        currentRecipe().AddIngredient(2, QStringLiteral("Gypsum"), 1, 5, 0, 0, 0, 0);
        // The water figures a plan fills in, filled in already.
        currentRecipe().applyWaterDefaults();
    }

    // Types the text as a brewer does; whether the box then holds a text it
    // cannot read (a box whose rule reads it as a number is no case here).
    static bool typeUnreadable(QLineEdit* box, const QString& text)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->window()->focusWidget(), box) << "the brewer is in the box";
        box->selectAll();
        QTest::keyClicks(box, text);
        return box->window()->focusWidget() == box && focusedBoxUnreadable(box->window());
    }

    // The windows of the documents and calculators, each showing the boxes
    // of an item (a new inventory item, a mash step, a log with a step and a
    // reading, a malt in the formulator).
    std::vector<std::pair<std::string, std::function<QWidget*()>>> documentWindows()
    {
        const std::set<std::string> names = {"frmRecipe",         "frmFermentation", "frmInventory", "frmBatchLog",
                                             "frmWaterTreatment", "frmStarter",      "frmMash",      "frmWaterMgmt",
                                             "frmHopsUtilization", "frmAdvMaltFormulator"};
        const std::map<std::string, std::function<void(QWidget*)>> chosen = {
            {"frmRecipe", [](QWidget* w) { clickRow(static_cast<frmRecipe*>(w), 1); }},
            {"frmInventory", [](QWidget* w) { static_cast<frmInventory*>(w)->tbToolBar_ButtonClick(QStringLiteral("New")); }},
            {"frmMash", [](QWidget* w) { static_cast<frmMash*>(w)->lvMash_Click(0); }},
            {"frmBatchLog",
             [](QWidget* w) {
                 batchLog().showRecipeLogs(currentRecipe(), QStringLiteral("Stout"));
                 batchLog().newLog();
                 auto* log = static_cast<frmBatchLog*>(w);
                 log->cmdAddMash_Click();
                 log->cmdToday_Click();
             }},
            {"frmAdvMaltFormulator",
             [](QWidget* w) {
                 auto* f = static_cast<frmAdvMaltFormulator*>(w);
                 f->addMalt(QStringLiteral("Pale Malt"), QStringLiteral("9"), 0, QStringLiteral("$1.20"),
                            QStringLiteral("100"), QStringLiteral("3"), QStringLiteral("1.037"), QStringLiteral("Yes"));
                 f->lvMalts_Click();
             }},
        };
        std::vector<std::pair<std::string, std::function<QWidget*()>>> out;
        for (const WindowCase& c : windows()) {
            if (!names.count(c.name)) continue;
            const auto choose = chosen.find(c.name);
            std::function<void(QWidget*)> pick = choose == chosen.end() ? std::function<void(QWidget*)>() : choose->second;
            out.push_back({c.name, [open = c.open, pick] {
                               QWidget* w = open();
                               w->show();
                               QApplication::setActiveWindow(w);
                               QApplication::processEvents();
                               if (pick) pick(w);
                               QApplication::processEvents();
                               return w;
                           }});
        }
        return out;
    }
};

// Every number box of every document's window, every text of the table:
// while the text cannot be read, the documents and every figure on the
// screen are those from before the typing; corrected, the box's number goes in.
TEST_F(DocumentNumbersTest, WhileABoxCannotReadItsTextTheDocumentsAndFiguresKeepTheirNumbers)
{
    int cases = 0;
    std::set<std::string> windowsSeen;
    for (const auto& [name, open] : documentWindows()) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> w = open();
        ASSERT_TRUE(w);
        for (QLineEdit* box : numberBoxes(w)) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString start = box->text();
            for (const QString& text : typedTexts()) {
                SCOPED_TRACE(text.toStdString());
                // The box is in as the brewer comes to it, the item it shows chosen.
                box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                const QStringList numbers = documentNumbers();
                if (!typeUnreadable(box, text)) {
                    box->setText(start);
                    continue;
                }
                ++cases;
                windowsSeen.insert(name);
                EXPECT_TRUE(documentNumbers() == numbers) << differences(documentNumbers(), numbers);
                const QStringList shown = figures(box);
                // Typed back as it was: the figures are those the text showed
                // while it could not be read, so none came from a part of it.
                prompt.shown.clear();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, start);
                QApplication::processEvents();
                EXPECT_TRUE(documentNumbers() == numbers) << differences(documentNumbers(), numbers);
                EXPECT_TRUE(figures(box) == shown) << differences(figures(box), shown);
                if (HasFatalFailure()) return;
            }
        }
        prompt.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        w->close();
        QApplication::processEvents();
        prompt.answers.clear();
    }
    EXPECT_EQ(windowsSeen.size(), documentWindows().size());
    EXPECT_GT(cases, 100);
}

// A box of one window holds a text it cannot read; a command of another
// window reads or stores the same document, a window's own question is
// answered Yes, or the program runs a command itself: nothing is stored or
// shown from a part of the text; where a save is asked for, the brewer is
// told first, once, and the text stays selected to correct. Escape keeps
// nothing of the text: a window that asks as it goes asks about the values
// it holds, those from before the typing.
TEST_F(DocumentNumbersTest, OtherWindowsQuestionsAndTheProgramsOwnCommandsTakeNoPartOfAText)
{
    struct Route {
        std::string name;
        std::string window;                    // the window typed in
        std::function<QLineEdit*(QWidget*)> box; // its box
        std::function<void(QWidget*)> take;      // the route
        int told;                                // messages: the box's (and the question before it)
        std::function<QStringList()> stored;     // what the route stores or shows
        bool takenBefore = false;                // a save taken once before the typing: its files stand
        bool leaves = false;                     // a leave (Escape): the text is dropped, the window asks and goes
    };
    const auto named = [](const char* n) {
        return [n](QWidget* w) { return w->findChild<QLineEdit*>(QLatin1String(n)); };
    };
    const std::vector<Route> routes = {
        {"the recipe window's Save", "frmFermentation", named("txtValue(0)"),
         [](QWidget*) { frmRecipe::instance()->mnuFileSave->trigger(); }, 0,
         [] { return QStringList{number(currentRecipe().recipe().fermentDuration[0])}; }, true},
        {"the recipe's Smart Instructions read the ageing", "frmFermentation", named("txtTemp(1)"),
         [](QWidget*) { currentRecipe().buildSmartInstructions(); }, 0,
         [] { return QStringList{number(currentRecipe().fermentation().stages[1].temp)}; }},
        {"the recipe adds an inventory item", "frmInventory", named("txtMaltItem1"),
         [](QWidget* w) { static_cast<frmInventory*>(w)->mnuEditAddRecipe_Click(); }, 0,
         [] {
             QStringList q;
             for (int row = 0; row <= currentRecipe().grid().lastRow(); ++row)
                 q << number(currentRecipe().grid().rowAt(row).values[colQuantity]);
             return q;
         }},
        {"the inventory saved by the program", "frmInventory", named("txtMaltItem1"),
         [](QWidget*) { saveInventory(invMalt); }, 0,
         [] { return QStringList{number(inventory().number(invMalt, inventory().count(invMalt) - 1, QStringLiteral("Qty")))}; },
         true},
        {"the batch list's Add New answered Yes", "frmBatchLog", [](QWidget* w) { return static_cast<frmBatchLog*>(w)->txtMashGravity; },
         [](QWidget*) { frmBatchLogList::instance()->cmdAddNew_Click(); }, 1,
         [] { return QStringList{number(batchLog().number(BatchField::MashGravity)), batchLog().key()}; }},
        {"the batch log saved by the program", "frmBatchLog", [](QWidget* w) { return static_cast<frmBatchLog*>(w)->txtReadGravity; },
         [](QWidget*) { frmBatchLog::saveLog(); }, 0,
         [] { return QStringList{number(batchLog().readingRows().cellNumber(0, 3))}; }, true},
        {"the batch log's Save run by the program", "frmBatchLog", [](QWidget* w) { return static_cast<frmBatchLog*>(w)->txtTime; },
         [](QWidget* w) { static_cast<frmBatchLog*>(w)->mnuFileSave_Click(); }, 1,
         [] { return QStringList{number(batchLog().mashRows().cellNumber(0, 0))}; }},
        {"Water Treatment's question answered Yes", "frmWaterTreatment", named("txtTsp1"),
         [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }, 1,
         [] {
             QStringList q;
             for (int row = 0; row <= currentRecipe().grid().lastRow(); ++row)
                 q << currentRecipe().grid().rowAt(row).cells[colName] << number(currentRecipe().grid().rowAt(row).values[colQuantity]);
             return q;
         },
         false, true},
        {"Mash Information's question answered Yes", "frmMash", named("txtTime"),
         [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }, 1,
         [] { return QStringList{number(currentRecipe().recipe().mashTime[0]), number(currentRecipe().recipe().mashTemp[0])}; },
         false, true},
    };
    std::map<std::string, std::function<QWidget*()>> opens;
    for (const auto& [name, open] : documentWindows()) opens[name] = open;
    // Saved once as they stand, so a save of the same numbers writes the same bytes.
    frmRecipe::instance()->mnuFileSave->trigger();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        for (const QString& text : typedTexts()) {
            SCOPED_TRACE(text.toStdString());
            const QPointer<QWidget> w = opens.at(route.window)();
            ASSERT_TRUE(w);
            QLineEdit* box = route.box(w);
            ASSERT_NE(box, nullptr);
            if (route.takenBefore) {
                route.take(w);
                QApplication::processEvents();
            }
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QString start = box->text();
            const QStringList before = route.stored();
            const QStringList numbers = documentNumbers();
            if (!typeUnreadable(box, text)) {
                // Read as a number by the box's rule: typed back as it was.
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, start);
                prompt.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
                unloadAllWindows();
                prompt.answers.clear();
                continue;
            }
            const auto files = filesUnder(programDir());
            prompt.shown.clear();
            prompt.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
            route.take(w);
            QApplication::processEvents();
            prompt.answers.clear();
            EXPECT_TRUE(route.stored() == before) << differences(route.stored(), before);
            EXPECT_TRUE(documentNumbers() == numbers) << differences(documentNumbers(), numbers);
            EXPECT_TRUE(filesUnder(programDir()) == files) << "a file changed";
            EXPECT_EQ(prompt.shown.size(), route.told) << prompt.texts().join(QStringLiteral("; ")).toStdString();
            if (route.leaves) {
                // Escape keeps nothing of the text: the window asks about the
                // values it holds, and Yes stores those from before the typing.
                EXPECT_FALSE(w && w->isVisible()) << "the window leaves";
            } else if (route.told > 0 && !prompt.shown.isEmpty()) {
                EXPECT_EQ(prompt.last().text, typedNumberMessage(text, boxNumberRule(box)));
                EXPECT_TRUE(w && w->isVisible()) << "the window stays for the correction";
                if (w) {
                    EXPECT_EQ(box->text(), text);
                    EXPECT_EQ(box->selectedText(), text);
                }
            }
            prompt.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
            unloadAllWindows();
            prompt.answers.clear();
        }
    }
}

// The hops table's cell editor is a number box of its field: a text it
// cannot read, then Enter, is told and stores nothing in the curve.
TEST_F(DocumentNumbersTest, TheHopsTablesCellEditorTellsAndStoresNothing)
{
    frmHopsUtilization* w = frmHopsUtilization::instance();
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    w->setCurrentRow(12);
    const QString cell = w->cellText(12);
    for (const QString& text : typedTexts()) {
        SCOPED_TRACE(text.toStdString());
        w->grdUtil_DblClick();
        ASSERT_TRUE(w->editorVisible());
        auto* editor = w->findChild<NumericBox*>(QStringLiteral("txtEdit"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(boxHoldsNumber(editor));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (!focusedBoxUnreadable(w)) {
            QTest::keyClick(editor, Qt::Key_Escape);
            continue;
        }
        prompt.shown.clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, typedNumberMessage(text, boxNumberRule(editor)));
        EXPECT_TRUE(w->editorVisible());
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(w->cellText(12), cell);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(w->cellText(12), cell);
    }
    // A number it reads goes in.
    w->grdUtil_DblClick();
    auto* editor = w->findChild<NumericBox*>(QStringLiteral("txtEdit"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w->cellText(12), shownNumber(12.5, u"0.0"));
}

// The mash chart is laid out from bounded numbers only: a time far beyond
// any mash is drawn at the chart's longest, its ticks few.
TEST_F(DocumentNumbersTest, TheMashChartStaysBoundedForAnyTime)
{
    for (const char* time : {"4e40", "1e308", "999"}) {
        const MashChart c = layoutMashChart({{QString::fromLatin1(time), QStringLiteral("152"), QString(), std::nullopt}}, false, 3, 4215, 4935);
        EXPECT_LE(c.xTicks.size(), 200u) << time;
        EXPECT_LE(c.xMax, 2 * kMashChartLongest) << time;
    }
}

} // namespace
} // namespace qv::test
