// A modal dialog holding values the brewer typed, met by the program's end:
// File > Exit, the main window's close (held back by the dialog, as the
// window manager's close is), a close of every window (the desktop's
// closes, the dialog's first) and the log-out's request to save. The
// dialog asks whether to keep its values: Yes stores them as its OK does,
// No drops them, Cancel keeps the program whole with the dialog and what
// was typed in it.
#include "MainWindowFixture.h"
#include "../styles/StyleFixture.h"
#include "common/AppState.h"
#include "inventory/Inventory.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvChange.h"
#include "inventory/InventoryModel.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmInventory.h"
#include "library/frmRecipeList.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "recipe/dlgScale.h"
#include "recipe/frmRecipe.h"
#include "recipe/frmUnitMashData.h"
#include "services/DatabaseBackup.h"
#include "services/dlgSelectFolder.h"
#include "kit/UiForm.h"
#include "kit/UiTypedValues.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "shell/UiProgramEnd.h"
#include "shell/UiWindowSystemCloses.h"
#include "styles/BeerStyles.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

using namespace qv;
using namespace qv::test;

namespace {

enum class Request { FileExit, MainWindowClose, CloseEveryWindow, LogOut, BackupAll, RestoreAll };

const char* requestName(Request r)
{
    switch (r) {
    case Request::FileExit: return "FileExit";
    case Request::MainWindowClose: return "MainWindowClose";
    case Request::CloseEveryWindow: return "CloseEveryWindow";
    case Request::LogOut: return "LogOut";
    case Request::BackupAll: return "BackupAll";
    case Request::RestoreAll: return "RestoreAll";
    }
    return "";
}

const char* answerName(MsgAnswer a)
{
    return a == MsgAnswer::Yes ? "Keep" : a == MsgAnswer::No ? "Discard" : "Cancel";
}

// A dialog with typed input: how the brewer opens it, its title, the box
// typed into and what is typed, and where its OK stores the value: `read`
// gives what is stored now, and the value counts as stored when it reads
// `stored` at the dialog's close, at a question of the end or after the end.
struct TypedDialog {
    const char* name;
    QString title;
    std::function<void(frmMain*)> open; // runs the dialog's exec()
    std::function<QLineEdit*(QDialog*)> box;
    QString typed;
    std::function<QString()> read;
    QString stored;
};

// The dialog's box held in that member.
template <class Dialog, class Box>
std::function<QLineEdit*(QDialog*)> member(Box* Dialog::*box)
{
    return [box](QDialog* d) -> QLineEdit* {
        auto* dialog = dynamic_cast<Dialog*>(d);
        return dialog ? dialog->*box : nullptr;
    };
}

// The dialog's box of that name.
std::function<QLineEdit*(QDialog*)> named(const char* name)
{
    return [name](QDialog* d) { return d->findChild<QLineEdit*>(QLatin1String(name)); };
}

// The recipe window already open, or a new recipe in it, opened from the recipe list.
frmRecipe* newRecipe(frmMain* m)
{
    if (frmRecipe* open = findForm<frmRecipe>()) return open;
    m->mnuViewRecipeList->trigger();
    frmRecipeList::instance()->mnuFileNew->trigger();
    return frmRecipe::instance();
}

// What the open recipe holds; nothing once its window has gone.
QString fromRecipe(const std::function<QString(const RecipeDocument&)>& field)
{
    return findForm<frmRecipe>() ? field(currentRecipe()) : QString();
}

// An empty malt item in the inventory window's edit panel.
frmInventory* newMaltItem(frmMain* m)
{
    m->mnuViewInventory->trigger();
    frmInventory* inv = frmInventory::instance();
    inv->selectTab(invMalt);
    inv->mnuEditAddNew->trigger();
    return inv;
}

std::vector<TypedDialog> typedDialogs()
{
    return {
        {"AddNewBeerStyle", QStringLiteral("Edit Beer Style"),
         [](frmMain* m) {
             m->mnuViewBeerStyles->trigger();
             // Edit > Add New Beer Style in the browser's menu.
             for (QAction* a : frmBeerStyles::instance()->findChildren<QAction*>())
                 if (a->text() == QStringLiteral("&Add New Beer Style")) return a->trigger();
             ADD_FAILURE() << "no Add New Beer Style command";
         },
         member(&frmEditBeerStyle::txtBeerStyle), QStringLiteral("Handed Porter"),
         [] {
             for (const StyleListItem& item : BeerStyles::db.list)
                 if (item.styleName == QStringLiteral("Handed Porter")) return item.styleName;
             return QString();
         },
         QStringLiteral("Handed Porter")},
        {"Properties", QStringLiteral("Quintavelo Properties"), [](frmMain* m) { m->mnuFileProperties->trigger(); },
         member(&frmProperties::txtUserName), QStringLiteral("Brewer Bob"), [] { return defaultSettings.UserName.trimmed(); },
         QStringLiteral("Brewer Bob")},
        {"WaterManagement", QStringLiteral("Water Management"),
         [](frmMain* m) {
             frmRecipe* recipe = newRecipe(m);
             // Water management belongs to a recipe with a mash.
             currentRecipe().changeRecord([](RecipeRecord& r) { r.mashType = 1; });
             currentRecipe().recReset();
             recipe->mnuInstructWaterMgmt->trigger();
         },
         named("txtSpargeTemp"), QStringLiteral("165"),
         [] { return fromRecipe([](const RecipeDocument& d) { return QString::number(d.recipe().spargeTemp); }); },
         QStringLiteral("165")},
        {"Scale", QStringLiteral("Scale Recipe Quantities"),
         [](frmMain* m) { newRecipe(m)->mnuFileScaleQuantities->trigger(); }, member(&dlgScale::txtVolume), QStringLiteral("10"),
         [] { return fromRecipe([](const RecipeDocument& d) { return d.fermentVolumeText(); }); },
         QStringLiteral("10.0")},
        {"UnitsMashData", QStringLiteral("Recipe Units/Mash Data"),
         [](frmMain* m) { newRecipe(m)->cmdChgUnitMash->click(); }, named("txtBoilTime"), QStringLiteral("75"),
         [] { return fromRecipe([](const RecipeDocument& d) { return QString::number(d.recipe().boilTime); }); },
         QStringLiteral("75")},
        {"InventoryChange", QStringLiteral("Inventory Change"),
         [](frmMain* m) { newMaltItem(m)->cmdDelta[invMalt]->click(); }, member(&dlgInvChange::txtQty), QStringLiteral("2.5"),
         // Added to the new item's 1.0.
         [] { return inventory().count(invMalt) > 0 ? inventory().text(invMalt, 0, QStringLiteral("Qty")).trimmed() : QString(); },
         QStringLiteral("3.5")},
        {"AddToShoppingList", QStringLiteral("Add to Shopping List"),
         [](frmMain* m) {
             m->mnuViewInventory->trigger();
             frmInventory::instance()->mnuToolsShoppingListAdd->trigger();
         },
         member(&dlgAddToShopLst::txtItem), QStringLiteral("Handed Hops"),
         [] {
             for (const ShopRow& row : shoppingList().rows())
                 if (row.item == QStringLiteral("Handed Hops")) return row.item;
             return QString();
         },
         QStringLiteral("Handed Hops")},
        {"FilterBeerStyles", QStringLiteral("Filter the Beer Styles"),
         [](frmMain* m) { newRecipe(m)->cmdFilter->click(); }, member(&dlgFilterBeerStyles::txtFilter), QStringLiteral("Porter"),
         [] { return styleFilterText; }, QStringLiteral("Porter")},
    };
}

struct EndCase {
    TypedDialog dialog;
    Request request;
    MsgAnswer answer;
    // A recipe changed beside the dialog, and the answer to its own question
    // (none: no recipe is changed, and any window's question is answered No).
    std::optional<MsgAnswer> recipe = std::nullopt;
};

const QString kRecipeQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
const QString kBesideRecipe = QStringLiteral("Beside Brown");

// The desktop's session asking the program to save at log-out.
class LogOutSession : public SessionEnd {
public:
    bool allowsInteraction() override { return true; }
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

class TypedValuesAtTheEndTest : public MainWindowTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        resetInventoryForTests();
        BeerStyles::db = StyleDatabase();
        writeFile(dataPath(QString::fromLatin1(kCategoryFileName)),
                  BeerStyles::encodeCategory(makeCategory(QStringLiteral("1A"), QStringLiteral("Ale"))));
        writeFile(dataPath(QString::fromLatin1(kStyleFileName)),
                  styleEntry(makeStyle({QStringLiteral("Pale Ale"), 0, 2}), QByteArray()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        BeerStyles::db = StyleDatabase();
        resetInventoryForTests();
        shoppingList().clear();
        clearStyleFilter();
    }

    // The request of the case, made as the brewer or the desktop makes it.
    void request(QDialog* dialog)
    {
        switch (GetParam().request) {
        case Request::FileExit: mainForm->mnuFileExit->trigger(); break;
        case Request::MainWindowClose: closeAsTheWindowSystemDoes(mainForm); break;
        case Request::CloseEveryWindow: {
            QList<QPointer<QWidget>> windows{dialog};
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && !windows.contains(w)) windows << w;
            for (const QPointer<QWidget>& w : windows)
                QMetaObject::invokeMethod(
                    qApp, [w] { if (w && w->isVisible()) closeAsTheWindowSystemDoes(w); }, Qt::QueuedConnection);
            break;
        }
        case Request::LogOut: programEnd::logOut(session); break;
        case Request::BackupAll: mainForm->mnuFileBackupDB->trigger(); break;
        case Request::RestoreAll: {
            // From a backup made earlier, which the folder chooser proposes.
            const QString earlier = QDir(paths::backupsFolder()).filePath(QStringLiteral("2026-12-01"));
            for (const QString& name : databaseFileNames()) writeFile(QDir(earlier).filePath(name), "saved");
            settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), earlier);
            mainForm->mnuFileRestoreDB->trigger();
            break;
        }
        }
    }

    LogOutSession session;
};

TEST_P(TypedValuesAtTheEndTest, TheValueIsStoredOrDiscardedAsChosenAndTheProgramEndsOrStaysWhole)
{
    const EndCase& c = GetParam();
    start();
    QPointer<frmMain> main = mainForm;
    const QString question = QStringLiteral("Keep the Values Entered in \"%1\"?").arg(c.dialog.title);
    // The dialog's question takes the case's answer (a close of every window
    // asks it at the dialog's own close and, after a Cancel, again as the end
    // makes way); a window's question about its own work is answered No.
    // What the dialog stored is read at each question, as the end runs.
    QStringList seen;
    prompt.onMessage = [&](const ShownMessage& m) {
        seen << c.dialog.read();
        if (m.buttons != MsgButtons::YesNoCancel) return;
        prompt.answers.push_front(m.text == question                         ? c.answer
                                  : m.text == kRecipeQuestion && c.recipe ? *c.recipe
                                                                          : MsgAnswer::No);
    };
    bool typed = false;
    bool stayedWhole = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
        if (typed || !dialog || !dynamic_cast<TypedValues*>(dialog)) return;
        typed = true;
        // Its OK has stored the value by the time it is closed.
        QObject::connect(dialog, &QDialog::finished, [&] { seen << c.dialog.read(); });
        QLineEdit* box = c.dialog.box(dialog);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.dialog.typed);
        ASSERT_TRUE(dynamic_cast<TypedValues*>(dialog)->holdsTypedValues());
        const QPointer<QDialog> guard(dialog);
        if (c.recipe) {
            findForm<frmRecipe>()->txtRecipeTitle->setText(kBesideRecipe);
            ASSERT_TRUE(currentRecipe().isChanged());
        }
        request(dialog);
        if (c.recipe) {
            // The session may end the program as soon as its request returns:
            // the recipe has been asked about and saved or dropped by then,
            // though the dialog's caller is still on the stack.
            EXPECT_TRUE(prompt.texts().contains(kRecipeQuestion));
            const bool onDisk = readFile(dataPath(QStringLiteral("QVRecipe.dat"))).contains(kBesideRecipe.toLatin1());
            EXPECT_EQ(onDisk, *c.recipe == MsgAnswer::Yes);
            ASSERT_TRUE(findForm<frmRecipe>());
            EXPECT_EQ(currentRecipe().isChanged(), *c.recipe == MsgAnswer::Cancel);
            EXPECT_EQ(session.cancelled, *c.recipe == MsgAnswer::Cancel);
        }
        if (c.answer != MsgAnswer::Cancel) return;
        // The question was answered Cancel: nothing closes, the program goes on.
        // A close of every window asks at the dialog's own close and again as the end makes way.
        const int questions = c.request == Request::CloseEveryWindow ? 2 : 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return prompt.texts().count(question) == questions && !programEnd::underWay(); }, 5000));
        QTest::qWait(50);
        ASSERT_TRUE(guard);
        EXPECT_TRUE(guard->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), guard.data());
        EXPECT_EQ(box->text(), c.dialog.typed);
        EXPECT_TRUE(main && main->isVisible());
        EXPECT_FALSE(programEnd::ended());
        EXPECT_EQ(session.cancelled, c.request == Request::LogOut);
        stayedWhole = true;
        guard->reject();
    });
    watch.start();
    if (c.recipe) newRecipe(main);
    c.dialog.open(main);
    watch.stop();
    ASSERT_TRUE(typed) << "the dialog did not open";
    EXPECT_EQ(prompt.texts().value(0), question);
    EXPECT_EQ(prompt.shown.value(0).defaultButton, MsgDefault::First);

    const auto stored = [&] { return seen.contains(c.dialog.stored) || c.dialog.read() == c.dialog.stored; };
    if (c.answer == MsgAnswer::Cancel) {
        EXPECT_TRUE(stayedWhole);
        EXPECT_FALSE(stored()) << seen.join(u'|').toStdString();
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        QTest::qWait(50);
        EXPECT_FALSE(programEnd::underWay()) << "the end was called off";
        return;
    }
    if (c.recipe == MsgAnswer::Cancel) {
        // The dialog settled as answered; the recipe and the program stay.
        EXPECT_EQ(stored(), c.answer == MsgAnswer::Yes) << seen.join(u'|').toStdString();
        QTest::qWait(50);
        EXPECT_FALSE(programEnd::underWay()) << "the end was called off";
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        ASSERT_TRUE(findForm<frmRecipe>());
        EXPECT_TRUE(currentRecipe().isChanged());
        return;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnd::ended(); }, 5000));
    EXPECT_EQ(stored(), c.answer == MsgAnswer::Yes) << seen.join(u'|').toStdString();
    EXPECT_FALSE(session.cancelled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_TRUE(loadedForms().isEmpty());
}

std::vector<EndCase> endCases()
{
    std::vector<EndCase> cases;
    for (const TypedDialog& d : typedDialogs()) {
        for (Request r : {Request::FileExit, Request::MainWindowClose, Request::CloseEveryWindow, Request::LogOut})
            for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) cases.push_back({d, r, a});
        // At log-out a recipe changed beside the dialog is settled within the request.
        for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No})
            for (MsgAnswer recipe : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel})
                cases.push_back({d, Request::LogOut, a, recipe});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypedValuesAtTheEndTest, ::testing::ValuesIn(endCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             const std::optional<MsgAnswer>& recipe = info.param.recipe;
                             return std::string(info.param.dialog.name) + requestName(info.param.request) +
                                    answerName(info.param.answer) +
                                    (!recipe                        ? ""
                                     : *recipe == MsgAnswer::Yes ? "RecipeSaved"
                                     : *recipe == MsgAnswer::No  ? "RecipeDiscarded"
                                                                 : "RecipeKept");
                         });

} // namespace

namespace {

// A file dialog of the system cannot be answered for the brewer: the end is
// refused, the dialog comes to the front, nothing closes and nothing is asked.
class SystemDialogAtTheEndTest : public MainWindowTest {};

TEST_F(SystemDialogAtTheEndTest, TheEndIsRefusedAndTheProgramGoesOn)
{
    start();
    QPointer<frmMain> main = mainForm;
    QFileDialog files(main, QStringLiteral("Export Beer Styles to CSV File"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    bool looked = false;
    QTimer::singleShot(0, &files, [&] {
        main->mnuFileExit->trigger();
        QTest::qWait(50);
        looked = true;
        EXPECT_TRUE(files.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &files);
        EXPECT_FALSE(programEnd::underWay());
        EXPECT_TRUE(main && main->isVisible());
        EXPECT_TRUE(prompt.shown.isEmpty());
        files.reject();
    });
    files.exec();
    EXPECT_TRUE(looked);
    QTest::qWait(50);
    EXPECT_FALSE(programEnd::underWay());
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
}

} // namespace

namespace {

// A question box waiting for its answer at log-out cannot be answered before
// the session's request returns: the log-out is cancelled, the box stays in
// front, and once it is answered the program goes on with its work unsaved
// and unasked, rather than ending after the session stopped waiting.
class QuestionBoxAtLogOutTest : public MainWindowTest {};

TEST_F(QuestionBoxAtLogOutTest, TheLogOutIsCancelledAndTheProgramGoesOn)
{
    start();
    QPointer<frmMain> main = mainForm;
    newRecipe(main)->txtRecipeTitle->setText(kBesideRecipe);
    ASSERT_TRUE(currentRecipe().isChanged());
    prompt.shown.clear();
    LogOutSession session;
    QMessageBox box;
    bool looked = false;
    QTimer::singleShot(0, &box, [&] {
        programEnd::logOut(session);
        looked = true;
        EXPECT_TRUE(session.cancelled);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_FALSE(programEnd::underWay());
        box.done(0);
    });
    box.exec();
    ASSERT_TRUE(looked);
    QTest::qWait(50);
    EXPECT_FALSE(programEnd::underWay());
    EXPECT_TRUE(prompt.shown.isEmpty());
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(findForm<frmRecipe>());
    EXPECT_TRUE(currentRecipe().isChanged());
}

} // namespace

namespace {

// A number typed into a dialog's box that the box cannot read, met by the
// program's end, Backup All or Restore All: the dialog asks whether to keep its
// values, and Yes, as its OK would, takes no number its box cannot read:
// the brewer is told, the dialog stays with the text selected to correct,
// nothing is stored and what asked is called off. Corrected, the same
// request keeps the value.
class UnreadableTypedValueTest : public TypedValuesAtTheEndTest {};

TEST_P(UnreadableTypedValueTest, TheBrewerIsToldAndNothingIsKeptUntilCorrected)
{
    const TypedDialog& d = GetParam().dialog;
    const bool backup = GetParam().request == Request::BackupAll;
    start();
    QPointer<frmMain> main = mainForm;
    const QString question = QStringLiteral("Keep the Values Entered in \"%1\"?").arg(d.title);
    const QString unreadable = QStringLiteral("1..2");
    const QString told = unreadableNumberMessage(unreadable);
    const QString backupDone = QStringLiteral("The Full Database Backup Has Completed Successfully");
    // Every question is answered Yes, its default; what is stored is read at each.
    QStringList seen;
    prompt.onMessage = [&](const ShownMessage& m) {
        seen << d.read();
        if (m.buttons == MsgButtons::YesNoCancel || m.buttons == MsgButtons::YesNo)
            prompt.answers.push_front(MsgAnswer::Yes);
    };
    // The steps, each once the one before has had its effect: typed and
    // requested; told and looked at, corrected and requested again.
    enum class Step { Open, Requested, Corrected } step = Step::Open;
    QPointer<QDialog> dialog;
    QLineEdit* box = nullptr;
    QString before;
    const auto queueRequest = [&] {
        QMetaObject::invokeMethod(qApp, [&] { if (dialog) request(dialog); }, Qt::QueuedConnection);
    };
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<dlgSelectFolder*>(modal)) return chooser->cmdSave->click();
        if (step == Step::Open) {
            auto* typed = dynamic_cast<QDialog*>(modal);
            if (!typed || !dynamic_cast<TypedValues*>(typed)) return;
            dialog = typed;
            box = d.box(typed);
            ASSERT_NE(box, nullptr);
            before = d.read();
            // The brewer comes into the box of the dialog in front.
            QApplication::setActiveWindow(typed);
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            box->selectAll();
            QTest::keyClicks(box, unreadable);
            ASSERT_EQ(box->text(), unreadable);
            prompt.shown.clear();
            step = Step::Requested;
            queueRequest();
        } else if (step == Step::Requested) {
            if (!prompt.texts().contains(told) || programEnd::underWay() || modal != dialog) return;
            EXPECT_TRUE(prompt.texts().contains(question));
            EXPECT_EQ(prompt.texts().count(told), 1);
            EXPECT_FALSE(prompt.texts().contains(backupDone)) << "the backup was called off";
            // The dated folder it made for itself goes with it, empty as it is.
            if (backup) {
                EXPECT_FALSE(QFileInfo::exists(QDir(backupPath()).filePath(
                    platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd")))));
            }
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(box->text(), unreadable);
            EXPECT_EQ(box->selectedText(), unreadable);
            EXPECT_EQ(d.read(), before) << "nothing stored";
            EXPECT_FALSE(seen.contains(d.stored));
            EXPECT_TRUE(main && main->isVisible());
            // Corrected, the same request keeps it.
            box->selectAll();
            QTest::keyClicks(box, d.typed);
            prompt.shown.clear();
            step = Step::Corrected;
            queueRequest();
        }
    });
    watch.start();
    d.open(main);
    const bool finished = backup ? QTest::qWaitFor([&] { return prompt.texts().contains(backupDone); }, 5000)
                          : GetParam().request == Request::RestoreAll ? QTest::qWaitFor([&] { return dataRestored; }, 5000)
                                                                      : QTest::qWaitFor([&] { return programEnd::ended(); }, 5000);
    EXPECT_TRUE(finished);
    watch.stop();
    ASSERT_EQ(step, Step::Corrected) << prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(seen.contains(d.stored) || d.read() == d.stored) << seen.join(u'|').toStdString();
    if (backup) {
        EXPECT_TRUE(main && main->isVisible());
    }
}

std::vector<EndCase> unreadableCases()
{
    std::vector<EndCase> cases;
    for (const TypedDialog& d : typedDialogs()) {
        // The dialogs whose box of the case holds a number.
        if (QStringList{QStringLiteral("Scale"), QStringLiteral("InventoryChange"), QStringLiteral("WaterManagement")}
                .contains(QLatin1String(d.name)))
            for (Request r : {Request::FileExit, Request::BackupAll, Request::RestoreAll})
                cases.push_back({d, r, MsgAnswer::Yes});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, UnreadableTypedValueTest, ::testing::ValuesIn(unreadableCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.dialog.name) + requestName(info.param.request);
                         });

} // namespace
