// The style browser: details, sorting, showStyle, Find, delete and the style
// editor; the printed report and the statistics.
#include "StyleFixture.h"
#include "services/FindOwner.h"
#include "services/Printing.h"
#include "services/frmFind.h"
#include "styles/StyleReport.h"
#include "styles/dlgBeerStyleStats.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmStyleMatch.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "common/AppPaths.h"
#include "support/FaultyFiles.h"
#include "support/LayoutCheck.h"
#include "support/RecordingDrawTarget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QLineEdit>

using namespace qv;
using namespace qv::test;

namespace {

class BrowserTest : public StyleTest {
protected:
    frmBeerStyles* browser()
    {
        loadSmallDatabase();
        return frmBeerStyles::instance();
    }
    QStringList names(frmBeerStyles* w) const
    {
        QStringList out;
        for (int r = 0; r < w->listCount(); ++r) out << w->listText(r, 2);
        return out;
    }
};

TEST_F(BrowserTest, EmptyDatabaseShowsNothingAndKeepsEditOff)
{
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* w = frmBeerStyles::instance();
    EXPECT_EQ(w->windowTitle(), "Beer Styles");
    EXPECT_EQ(w->listCount(), 0);
    EXPECT_FALSE(w->editCommandsEnabled());
    EXPECT_FALSE(w->setRecipeEnabled());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->detailValue(i), "");
    w->mnuEditEdit_Click(); // nothing selected: nothing happens
    w->mnuEditDelete_Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(BrowserTest, FirstStyleIsShownWithItsRangesAndComment)
{
    writeDatabase({makeCategory(QStringLiteral("1A"), QStringLiteral("Lager"), QStringLiteral("American"))},
                  {{QStringLiteral("Pils"), 0, 2, {1.04, 1.06}, {1.008, 1.012}, {20, 35}, {2.5, 4}, {4, 5.5},
                    QStringLiteral("Crisp.")}});
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* w = frmBeerStyles::instance();
    EXPECT_TRUE(w->editCommandsEnabled());
    EXPECT_EQ(w->selectedRow(), 0);
    const QStringList expected = {"1A", "Lager", "American", "BJCP", "Pils", "1.040-1.060", "1.008-1.012", "20-35",
                                  "2.5-4", "4.0-5.5"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->detailValue(i), expected[i]) << i;
    EXPECT_EQ(w->detailComment(), "Crisp.");
    EXPECT_EQ(w->listText(0, 0), "1A Lager - American");
}

TEST_F(BrowserTest, SortingByColumnAndByName)
{
    frmBeerStyles* w = browser();
    EXPECT_EQ(names(w), QStringList({"Lite Lager", "American IPA", "Cream Ale"}));
    w->lvBeerStyles_ColumnClick(2); // Source: AOB, BJCP, Custom
    EXPECT_EQ(names(w), QStringList({"American IPA", "Lite Lager", "Cream Ale"}));
    EXPECT_EQ(w->checkedSortItem(), -1);
    w->tbToolBar_ButtonClick(QStringLiteral("SortDes"));
    EXPECT_EQ(names(w), QStringList({"Lite Lager", "Cream Ale", "American IPA"}));
    EXPECT_EQ(w->checkedSortItem(), 1);
    w->mnuToolsSortBy_Click(0);
    EXPECT_EQ(names(w), QStringList({"American IPA", "Cream Ale", "Lite Lager"}));
    EXPECT_EQ(w->checkedSortItem(), 0);
}

TEST_F(BrowserTest, ShowStyleMatchesTheExactName)
{
    frmBeerStyles* w = browser();
    w->showStyle(QStringLiteral("american ipa"));
    EXPECT_EQ(w->selectedRow(), 0);
    w->showStyle(QStringLiteral("American IPA"));
    EXPECT_EQ(w->selectedRow(), 1);
    EXPECT_EQ(w->detailValue(4), "American IPA");
    EXPECT_EQ(w->detailValue(1), "Ale");
}

TEST_F(BrowserTest, FindOwnerReadsNamesAndCommentsAndSelects)
{
    frmBeerStyles* w = browser();
    FindOwner* owner = w;
    EXPECT_EQ(owner->findItemCount(0), 3);
    EXPECT_EQ(owner->findItemText(0, 2), "American IPA");
    EXPECT_EQ(owner->findItemTag(0, 2), "Hoppy, bitter.");
    owner->findSelectItem(0, 3);
    owner->findItemClick(0);
    EXPECT_EQ(w->detailValue(4), "Cream Ale");
}

TEST_F(BrowserTest, FindWindowWalksTheListAsShown)
{
    frmBeerStyles* w = browser();
    w->mnuToolsSortBy_Click(1); // Lite Lager, Cream Ale, American IPA
    w->mnuToolsFind_Click();
    frmFind* f = frmFind::instance();
    EXPECT_EQ(f->Mode(), findStyles);
    f->txtFind->setText(QStringLiteral("ale"));
    f->cmdFindNext_Click();
    EXPECT_EQ(w->detailValue(4), "Cream Ale");
    // Comments are searched too: "bitter" is only in American IPA's comment.
    f->optStyleSearch[1]->setChecked(true);
    f->txtFind->setText(QStringLiteral("bitter"));
    f->cmdFindNext_Click();
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(w->detailValue(4), "American IPA");
}

TEST_F(BrowserTest, DeleteMovesLaterStylesDownAndKeepsTheirKeys)
{
    frmBeerStyles* w = browser();
    w->selectRow(0);
    prompt.answers.push_back(MsgAnswer::Yes);
    w->mnuEditDelete_Click();
    EXPECT_EQ(prompt.last().text, "Do you want to Delete the \"Lite Lager\" Beer Style?");
    EXPECT_EQ(prompt.last().title, "Delete Beer Style");
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.styleCount, 2);
    EXPECT_EQ(d.styles[0].styleIndex, 1);
    EXPECT_EQ(d.list[0].key, "B1");
    EXPECT_EQ(w->detailValue(4), "American IPA");
    // A new style gets a number no style carries.
    frmEditBeerStyle add(-1);
    add.txtBeerStyle->setText(QStringLiteral("New One"));
    add.cmdAccept_Click();
    EXPECT_EQ(d.styles[2].styleIndex, 3);
    EXPECT_EQ(d.list.last().key, "B3");
    EXPECT_EQ(d.styles[2].styleSource, 0);
    // Both files were rewritten.
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::StyleCount, 3);
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[0].styleName), "American IPA");
}

// The two style files kept as links to one synced file can hold only one of
// them: a save from the style windows is refused, and the refusal is told
// naming the file; the program goes on with the window open and nothing
// written. What was refused is not kept in memory either: the list, the
// recipe's style check and the next save that goes through know only what
// the files hold.
TEST_F(BrowserTest, AOneFileStylePairIsToldAndTheProgramGoesOn)
{
    frmBeerStyles* w = browser();
    w->show();
    const QStringList listed = names(w);
    const QString synced = path(QStringLiteral("Sync/styles.dat"));
    QDir().mkpath(QFileInfo(synced).absolutePath());
    const QString category = dataPath(QStringLiteral("QVCategory.dat"));
    const QString style = dataPath(QStringLiteral("QVStyle.dat"));
    const QByteArray styleBytes = readFile(style);
    ASSERT_TRUE(QFile::rename(category, synced));
    QFile::remove(style);
    ASSERT_TRUE(QFile::link(synced, category));
    ASSERT_TRUE(QFile::link(synced, style));
    const QByteArray before = readFile(synced);
    const QString told = QStringLiteral("Path/File Access Error on File ") + style;

    // Delete from the Edit menu.
    w->selectRow(0);
    prompt.shown.clear();
    prompt.answers.push_back(MsgAnswer::Yes);
    QAction* del = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == QLatin1String("&Delete Beer Style")) del = a;
    ASSERT_NE(del, nullptr);
    del->trigger();
    // The question, then the refusal told once: pressing OK does not mend it.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].text, told);
    EXPECT_EQ(terminator.calls, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile(synced), before);
    EXPECT_EQ(names(w), listed);
    EXPECT_EQ(BeerStyles::StyleCount, 3);

    // A new style accepted in the editor.
    prompt.shown.clear();
    frmEditBeerStyle add(-1);
    add.txtBeerStyle->setText(QStringLiteral("New One"));
    QTest::mouseClick(add.cmdAccept, Qt::LeftButton);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown.first().text, told);
    EXPECT_EQ(terminator.calls, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile(synced), before);
    EXPECT_TRUE(QFileInfo(category).isSymLink());
    EXPECT_TRUE(QFileInfo(style).isSymLink());
    // The editor stays open with what was typed; the style is in no list.
    EXPECT_FALSE(add.accepted());
    EXPECT_EQ(names(w), listed);
    EXPECT_FALSE(BeerStyles::styleSourcesAndNames().contains({0, fixedField(QStringLiteral("New One"), 60)}));

    // An import that replaces the styles: told, and the styles stay as they
    // were; nothing says it succeeded.
    const QString in = path(QStringLiteral("styles.csv"));
    writeFile(in, "Beer Styles 2\r\nqvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,"
                  "FG High,IBU Low,IBU High,SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\r\n"
                  "qv,Imported One,,0,0,1.04,1.05,1,1.01,1,2,1,2,1,2,\r\n");
    dialogs.paths.push_back(in);
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileImportData_Click(0);
    EXPECT_EQ(prompt.texts(),
              (QStringList{prompt.shown.value(0).text, told,
                           QStringLiteral("The Imported Beer Styles Were Not Kept: the Style Files Could Not Be Written")}));
    EXPECT_TRUE(readFile(qv::paths::statusLogPath())
                    .endsWith("The Imported Beer Styles Were Not Kept: the Style Files Could Not Be Written\r\n"));
    EXPECT_EQ(names(w), listed);
    EXPECT_EQ(BeerStyles::StyleCount, 3);

    // The category editor: its close is refused and it stays open with the
    // change; Escape then leaves it, keeping nothing.
    {
        frmEditCategories cats;
        cats.show();
        cats.txtFields[2]->setText(QStringLiteral("Dark Lager"));
        cats.txtFields_LostFocus(2);
        prompt.shown.clear();
        cats.close();
        EXPECT_EQ(prompt.texts(), QStringList{told});
        EXPECT_TRUE(cats.isVisible());
        EXPECT_EQ(trimBlanks(BeerStyles::Categories[0].category), "Lager");
        QTest::keyClick(&cats, Qt::Key_Escape);
        EXPECT_FALSE(cats.isVisible());
    }
    EXPECT_EQ(trimBlanks(BeerStyles::Categories[0].category), "Lager");

    // The files made two again, an edit that is saved writes none of what was refused.
    QFile::remove(category);
    QFile::remove(style);
    ASSERT_TRUE(QFile::rename(synced, category));
    writeFile(style, styleBytes);
    frmEditBeerStyle edit(0);
    edit.txtComments->setPlainText(QStringLiteral("Thinner."));
    edit.cmdAccept_Click();
    ASSERT_TRUE(edit.accepted());
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::StyleCount, 3);
    EXPECT_EQ(BeerStyles::db.list[0].tag, "Thinner.");
    QStringList loaded;
    for (const StyleListItem& item : BeerStyles::db.list) loaded << item.styleName;
    EXPECT_EQ(loaded, (QStringList{"Lite Lager", "American IPA", "Cream Ale"}));
    EXPECT_EQ(trimBlanks(BeerStyles::Categories[0].category), "Lager");
}

// On every desktop a range box left with its own decimal sign, or with ".",
// shows the value in the desktop's form.
TEST_F(BrowserTest, EditorRangeBoxesTakeTheDesktopsDecimalSign)
{
    loadSmallDatabase();
    for (const char* desktop : test::kTravelDesktops) {
        SCOPED_TRACE(desktop);
        test::useRegional(desktop);
        frmEditBeerStyle ed(1);
        const QString point = regional().decimalPoint;
        for (const QString& typed : {QString("1" + point + "05"), QStringLiteral("1.05")}) {
            ed.txtOG[1]->setText(typed);
            ed.rangeBox_LostFocus(ed.txtOG[1]);
            EXPECT_EQ(ed.txtOG[1]->text(), "1" + point + "050") << typed.toStdString();
        }
    }
}

TEST_F(BrowserTest, EditorFillsFromTheStyleAndAcceptWritesEverywhere)
{
    frmBeerStyles* w = browser();
    BeerStyles::Styles[1].styleId = fixedField(QStringLiteral("21A"), 20);
    frmEditBeerStyle ed(1);
    EXPECT_EQ(ed.windowTitle(), "Edit Beer Style");
    EXPECT_EQ(ed.cboCategory->currentText(), "Ale - Pale");
    EXPECT_EQ(ed.txtBeerStyle->text(), "American IPA");
    EXPECT_EQ(ed.txtOG[1]->text(), "1.056");
    EXPECT_EQ(ed.txtIBU[1]->text(), "40");
    EXPECT_EQ(ed.txtABV[1]->text(), "5.5");
    EXPECT_TRUE(ed.optSource[1]->isChecked());
    ed.rangeBox_LostFocus(ed.txtIBU[1]);
    EXPECT_EQ(ed.txtIBU[1]->text(), "40.0");
    ed.txtSRM[1]->setText(QStringLiteral("abc"));
    ed.rangeBox_LostFocus(ed.txtSRM[1]);
    EXPECT_EQ(ed.txtSRM[1]->text(), "abc");
    ed.txtSRM[2]->setText(QStringLiteral("1.05x"));
    ed.cboCategory->setCurrentIndex(0);
    ed.txtComments->setPlainText(QStringLiteral("  New words.  "));
    ed.optSource[2]->setChecked(true);
    // A range whose text reads as no number, or as a number only in part, is
    // told and nothing is stored; once corrected, the style is.
    const BeerStyleRec before = BeerStyles::Styles[1];
    ed.cmdAccept_Click();
    EXPECT_EQ(prompt.last().text, "'abc' - invalid characters, number expected");
    EXPECT_EQ(BeerStyles::Styles[1].srm[0], before.srm[0]);
    EXPECT_EQ(BeerStyles::Styles[1].styleSource, before.styleSource);
    ed.txtSRM[1]->clear();
    ed.cmdAccept_Click();
    EXPECT_EQ(prompt.last().text, "'1.05x' - invalid characters, number expected");
    EXPECT_EQ(BeerStyles::Styles[1].styleSource, before.styleSource);
    ed.txtSRM[2]->setText(QStringLiteral("1.5"));
    ed.cmdAccept_Click();
    const BeerStyleRec& s = BeerStyles::Styles[1];
    EXPECT_EQ(s.srm[0], 0);
    EXPECT_DOUBLE_EQ(s.srm[1], 1.5);
    EXPECT_EQ(s.categoryIndex, 0);
    EXPECT_EQ(s.styleSource, 2);
    EXPECT_EQ(trimBlanks(s.styleId), "21A"); // the stored ID is kept
    EXPECT_EQ(BeerStyles::db.list[1].text, "1A Lager - American");
    EXPECT_EQ(BeerStyles::db.list[1].tag, "New words.");
    EXPECT_EQ(BeerStyles::db.list[1].sourceName, "BJCP");
    (void)w;
}

TEST_F(BrowserTest, EditorRefusesA251stStyle)
{
    QList<StyleDef> specs;
    for (int i = 0; i < 250; ++i) specs << StyleDef{QStringLiteral("S%1").arg(i)};
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))}, specs);
    BeerStyles::LoadBeerStyles();
    frmEditBeerStyle add(-1);
    add.txtBeerStyle->setText(QStringLiteral("One too many"));
    add.cmdAccept_Click();
    EXPECT_EQ(prompt.last().text, "Maximum Number of Beer Styles Reached ( 250), no more accepted");
    EXPECT_EQ(prompt.last().title, "Max Entries");
    EXPECT_EQ(BeerStyles::StyleCount, 250);
    EXPECT_FALSE(add.accepted());
    // Editing at the limit is accepted.
    frmEditBeerStyle edit(3);
    edit.cmdAccept_Click();
    EXPECT_TRUE(edit.accepted());
}

// A fresh data folder takes the shipped styles and leaves room for the
// brewer's own: Add New Beer Style, a name typed and Accept clicked, stores it.
TEST_F(BrowserTest, AFreshInstallTakesANewStyleFromTheEditor)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), dataPath(QString())));
    BeerStyles::LoadBeerStyles();
    const int shipped = BeerStyles::StyleCount;
    ASSERT_LT(shipped, kStyleLimit);
    frmBeerStyles* w = frmBeerStyles::instance();
    w->show();
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<frmEditBeerStyle*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->txtBeerStyle->setFocus();
        QTest::keyClicks(editor->txtBeerStyle, QStringLiteral("House Pale Ale"));
        QTest::mouseClick(editor->cmdAccept, Qt::LeftButton);
    });
    w->mnuEditAddNew_Click();

    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(BeerStyles::StyleCount, shipped + 1);
    BeerStyles::LoadBeerStyles(); // what the next start reads
    ASSERT_EQ(BeerStyles::StyleCount, shipped + 1);
    const BeerStyleRec& mine = BeerStyles::Styles[static_cast<size_t>(shipped)];
    EXPECT_EQ(trimBlanks(mine.styleName), "House Pale Ale");
    EXPECT_EQ(mine.styleSource, sourceCustom);
}

// A style just added is the one selected and shown, wherever the list's
// order puts it, however far down a list of the shipped styles.
TEST_F(BrowserTest, ANewStyleIsSelectedAndScrolledIntoView)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), dataPath(QString())));
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* w = frmBeerStyles::instance();
    auto* list = w->findChild<QTableView*>();
    ASSERT_NE(list, nullptr);
    w->show();
    w->resize(w->minimumSize());
    QApplication::processEvents();
    const struct {
        int sort; // -1 as stored, else the Sort menu's item
        const char* name;
    } cases[] = {{-1, "House Mild"}, {0, "Zwickel House Lager"}, {1, "Abbey House Ale"}, {0, "Mild House Ale"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sort >= 0) w->mnuToolsSortBy_Click(c.sort);
        list->scrollToTop();
        const QString name = QString::fromLatin1(c.name);
        QTimer::singleShot(0, [name] {
            auto* editor = qobject_cast<frmEditBeerStyle*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->txtBeerStyle->setText(name);
            QTest::mouseClick(editor->cmdAccept, Qt::LeftButton);
        });
        w->mnuEditAddNew_Click();
        QApplication::processEvents();
        const int row = w->selectedRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(w->listText(row, 2), name);
        EXPECT_EQ(w->detailValue(4), name);
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(shown))
            << "row " << row << " at y " << shown.y() << ", the list shows " << list->viewport()->height();
    }
}

TEST_F(BrowserTest, CategoryEditorMovesDeletesAndSavesOnClose)
{
    loadSmallDatabase();
    {
        frmEditCategories ed;
        EXPECT_EQ(ed.lstCategories->count(), 2);
        EXPECT_EQ(ed.lblKey->text(), "0");
        ed.lstCategories->setCurrentRow(1);
        ed.cmdUp_Click();
        EXPECT_EQ(ed.lblKey->text(), "0");
        EXPECT_EQ(ed.lstCategories->item(0)->text(), "Ale - Pale");
        ed.cmdAdd_Click();
        EXPECT_EQ(ed.txtFields[2]->text(), "New");
        ed.txtFields[2]->setText(QStringLiteral("Stout")); // still being typed when closed
        ed.show();
        ed.close();
    }
    BeerStyles::LoadBeerStyles();
    const StyleDatabase& d = BeerStyles::db;
    ASSERT_EQ(d.categoryCount, 3);
    EXPECT_EQ(trimBlanks(d.categories[2].category), "Stout");
    // The styles still point at their own categories after the move.
    EXPECT_EQ(d.list[0].text, "1A Lager - American");
    EXPECT_EQ(d.list[1].text, "Ale - Pale");
}

TEST_F(BrowserTest, CategoryEditorRefusesA52ndCategory)
{
    QList<BeerCategoryRec> cats;
    for (int i = 0; i < 50; ++i) cats << makeCategory(QString(), QStringLiteral("C%1").arg(i));
    writeDatabase(cats, {});
    BeerStyles::LoadBeerStyles();
    frmEditCategories ed;
    ed.cmdAdd_Click();
    EXPECT_EQ(ed.edited().categoryCount, 51);
    ed.cmdAdd_Click();
    EXPECT_EQ(ed.edited().categoryCount, 51);
    EXPECT_EQ(prompt.last().title, "Max Entries");
}

// Deleting a category that styles use asks first, naming how many; No, the
// default, keeps it, and an unused one goes without a question. Escape leaves
// the editor keeping nothing of its changes; closing it keeps them. A style
// left without a category keeps none in the style editor.
TEST_F(BrowserTest, ACategoryInUseIsDeletedOnlyWhenAskedAndEscapeKeepsNothing)
{
    loadSmallDatabase();
    const QString catPath = dataPath(QString::fromLatin1(kCategoryFileName));
    const QByteArray catFile = readFile(catPath);
    {
        frmEditCategories ed;
        ed.show();
        ed.cmdAdd->click();
        ed.cmdDelete->click(); // the new one, which no style uses
        EXPECT_TRUE(prompt.shown.isEmpty());
        ed.lstCategories->setCurrentRow(0);
        prompt.answers = {MsgAnswer::No};
        ed.cmdDelete->click();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, "Delete the Category \"1A Lager - American\"?  2 Beer Styles Use It and Will Be "
                                      "Left Without a Category.");
        EXPECT_EQ(prompt.last().title, "Delete Beer Category");
        EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
        EXPECT_EQ(ed.lstCategories->count(), 2);
        prompt.answers = {MsgAnswer::Yes};
        ed.cmdDelete->click();
        EXPECT_EQ(ed.lstCategories->count(), 1);
        ed.txtFields[2]->setText(QStringLiteral("Porter"));
        ed.txtFields_LostFocus(2);
        QTest::keyClick(&ed, Qt::Key_Escape);
        EXPECT_FALSE(ed.isVisible());
    }
    EXPECT_EQ(BeerStyles::CategoryCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Categories[1].category), "Ale");
    EXPECT_EQ(readFile(catPath), catFile);

    {
        frmEditCategories ed;
        ed.show();
        ed.lstCategories->setCurrentRow(1);
        prompt.answers = {MsgAnswer::Yes};
        ed.cmdDelete->click();
        EXPECT_EQ(prompt.last().text,
                  "Delete the Category \"Ale - Pale\"?  1 Beer Style Uses It and Will Be Left Without a Category.");
        ed.close();
    }
    EXPECT_EQ(BeerStyles::CategoryCount, 1);
    EXPECT_NE(readFile(catPath), catFile);
    // American IPA has no category now, and Accept keeps it so.
    frmEditBeerStyle edit(1);
    EXPECT_EQ(edit.cboCategory->currentText(), "<None>");
    edit.cmdAccept_Click();
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), "American IPA");
    EXPECT_EQ(BeerStyles::getCategoryName(BeerStyles::Styles[1].categoryIndex, true), "<None>");
    EXPECT_EQ(BeerStyles::getCategoryName(BeerStyles::Styles[0].categoryIndex, true), "1A Lager - American");
}

// A category added in place of one just deleted takes a number of its own:
// the style left without a category does not join the new one.
TEST_F(BrowserTest, ACategoryAddedAfterADeleteTakesNoStyleOfTheDeletedOne)
{
    loadSmallDatabase();
    {
        frmEditCategories ed;
        ed.show();
        ed.lstCategories->setCurrentRow(1);
        prompt.answers = {MsgAnswer::Yes};
        ed.cmdDelete->click();
        ed.cmdAdd->click();
        ed.close();
    }
    EXPECT_EQ(BeerStyles::CategoryCount, 2);
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), "American IPA");
    EXPECT_EQ(BeerStyles::getCategoryName(BeerStyles::Styles[1].categoryIndex, true), "<None>");
    EXPECT_EQ(BeerStyles::getCategoryName(BeerStyles::Styles[0].categoryIndex, true), "1A Lager - American");
}

// A style edit whose save fails at any one step (each write, rename, sync and
// removal; the failure told and given up at Cancel): what the program then
// holds is what the files hold at the next start. A save whose journal stood
// counts, so the editor closes; one that never reached it changed nothing.
TEST_F(BrowserTest, AStyleEditFailingAtAnyStepLeavesMemoryAsTheFilesHoldIt)
{
    const int steps = qv::testing::faultAtEveryStep(
        false, [&] { loadSmallDatabase(); },
        [&] {
            prompt.answers = std::deque<MsgAnswer>(8, MsgAnswer::Cancel);
            frmEditBeerStyle edit(0);
            edit.txtComments->setPlainText(QStringLiteral("Changed."));
            edit.cmdAccept_Click();
        },
        [&](bool) {
            const QString held = BeerStyles::db.list.value(BeerStyles::db.listRow(QStringLiteral("B0"))).tag;
            BeerStyles::LoadBeerStyles(); // the next start
            EXPECT_EQ(BeerStyles::db.list.value(BeerStyles::db.listRow(QStringLiteral("B0"))).tag, held);
        });
    EXPECT_GT(steps, 8);
}

// A save that fails, is tried again and fails again, then is given up: a
// change whose journal stood in either try counts, so memory holds the edit
// exactly when the files (after the next start) do. Each step of the first try
// failed in turn, and with it each step of the second.
TEST_F(BrowserTest, AStyleEditRetriedThenCanceledLeavesMemoryAsTheFilesHoldIt)
{
    bool sawEditKept = false, sawEditDropped = false;
    for (int first = 0;; ++first) {
        bool firstReached = true;
        for (int second = 0;; ++second) {
            SCOPED_TRACE(QStringLiteral("first try failing at step %1, the second at %2").arg(first).arg(second).toStdString());
            loadSmallDatabase();
            int messages = 0;
            prompt.answers = {MsgAnswer::OK, MsgAnswer::Cancel, MsgAnswer::Cancel, MsgAnswer::Cancel};
            prompt.onMessage = [&](const ShownMessage&) {
                // The box of the first failure: the try after it fails at its own
                // step (after the one write of the error log that follows the box).
                if (messages++ == 0) qv::testing::failStepOnce(second + 1);
            };
            qv::testing::failStepOnce(first);
            {
                frmEditBeerStyle edit(0);
                edit.txtComments->setPlainText(QStringLiteral("Changed."));
                edit.cmdAccept->click();
            }
            // Steps counted from the last arming: the first try's, or the second's.
            const int steps = qv::testing::stepsTaken();
            qv::testing::failStepOnce(-1);
            prompt.onMessage = nullptr;
            const bool secondFailed = messages > 1;
            const QString held = BeerStyles::db.list.value(BeerStyles::db.listRow(QStringLiteral("B0"))).tag;
            BeerStyles::LoadBeerStyles(); // the next start
            EXPECT_EQ(BeerStyles::db.list.value(BeerStyles::db.listRow(QStringLiteral("B0"))).tag, held);
            if (secondFailed) (held == QLatin1String("Changed.") ? sawEditKept : sawEditDropped) = true;
            // A step whose failure is only a folder's sync tells nothing: go on
            // until the fault lies past the last step.
            if (messages == 0) firstReached = steps > first;
            if (messages == 0 || (messages == 1 && steps <= second + 1)) break;
        }
        if (!firstReached) break;
    }
    // Both ends are met: a journal that stood in the first try, and none.
    EXPECT_TRUE(sawEditKept);
    EXPECT_TRUE(sawEditDropped);
}

TEST_F(BrowserTest, ReportGroupsRowsUnderCategories)
{
    QList<StyleDef> specs;
    for (int i = 0; i < 12; ++i) specs << StyleDef{QStringLiteral("Style %1").arg(i)};
    specs[1].name = QStringLiteral("A style name long enough to pass three inches");
    writeDatabase({makeCategory(QString(), QStringLiteral("Lager"))}, specs);
    BeerStyles::LoadBeerStyles();
    RecordingDrawTarget t;
    double scale = 1;
    runReport(reportBeerStyles, t, scale);
    EXPECT_TRUE(t.findText(QStringLiteral("Quintavelo Beer Styles Report")));
    const QStringList texts = t.textStrings();
    EXPECT_EQ(texts.count(QStringLiteral("Lager")), 1);
    const DrawOp* og = t.findText(QStringLiteral("1.040-1.060"));
    ASSERT_TRUE(og);
    EXPECT_DOUBLE_EQ(og->x, 3.2);
    EXPECT_TRUE(t.findText(QStringLiteral("20.0-35.0")));
    // The long name puts its ranges on the next line.
    const DrawOp* longName = t.findText(specs[1].name);
    ASSERT_TRUE(longName);
    const QList<DrawOp> rows = t.texts();
    int at = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].text == specs[1].name) at = i;
    ASSERT_GE(at, 0);
    EXPECT_GT(rows[at + 1].y, longName->y);
    // Gaps after 5 and 10 rows: the 6th row stands lower than the plain step.
    auto yOf = [&](int i) { return t.findText(QStringLiteral("Style %1").arg(i))->y; };
    const double step = yOf(4) - yOf(3);
    EXPECT_NEAR(yOf(5) - yOf(4), step * 1.8, 1e-6);
    EXPECT_NEAR(yOf(10) - yOf(9), step * 1.8, 1e-6);
}

// The statistics are only read: they open over the browser, which stays in
// use (the command does not wait), and go away when closed.
TEST_F(BrowserTest, StatisticsOpenOverTheBrowserWithoutWaiting)
{
    frmBeerStyles* w = browser();
    w->show();
    w->mnuToolsStats_Click();
    QPointer<dlgBeerStyleStats> stats = qobject_cast<dlgBeerStyleStats*>(QApplication::activeModalWidget());
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->parentWidget(), w);
    EXPECT_EQ(stats->windowModality(), Qt::WindowModal);
    stats->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stats.isNull(); }, 2000));
}

TEST_F(BrowserTest, StyleWindowsHaveNoOverlappingControls)
{
    frmBeerStyles* w = browser();
    frmEditBeerStyle edit(1);
    frmEditCategories categories;
    dlgBeerStyleStats stats;
    dlgFilterBeerStyles filter;
    dlgStyleSource source(w);
    frmStyleMatch match({1.050, 1.010, 30, 4, 5}, QString(), nullptr);
    const QList<QWidget*> windows = {w, &edit, &categories, &stats, &filter, &source, &match};
    for (QWidget* window : windows) {
        window->show();
        for (const QSize& size : {window->minimumSizeHint(), QSize(1200, 900)}) {
            window->resize(size.expandedTo(window->minimumSize()));
            QApplication::processEvents();
            const QStringList hits = test::overlappingControls(window);
            EXPECT_TRUE(hits.isEmpty()) << window->windowTitle().toStdString() << " " << size.width() << "x"
                                        << size.height() << ": " << hits.join(QStringLiteral("; ")).toStdString();
        }
    }
}

TEST_F(BrowserTest, StatisticsCountSources)
{
    loadSmallDatabase();
    BeerStyles::Styles[2].styleSource = 9;
    dlgBeerStyleStats dlg;
    EXPECT_EQ(dlg.windowTitle(), "Beer Style Statistics");
    EXPECT_EQ(dlg.lblCategories->text(), "2");
    EXPECT_EQ(dlg.lblTotal->text(), "3");
    EXPECT_EQ(dlg.lblCustom->text(), "0");
    EXPECT_EQ(dlg.lblAOB->text(), "1");
    EXPECT_EQ(dlg.lblBJCP->text(), "1");
}

} // namespace
