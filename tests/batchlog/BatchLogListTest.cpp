// The batch list of a recipe (open, add, delete, the editor's unsaved
// changes), the comments window, and the two reports.
#include "BatchLogFixture.h"
#include "services/Printing.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogCmts.h"
#include "batchlog/frmBatchLogList.h"
#include "library/RecipeStore.h"
#include "library/frmRecipeList.h"
#include "support/FullDisk.h"
#include "support/RecordingDrawTarget.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QComboBox>
#include <cmath>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

namespace qv::test {
namespace {

// Drives the batch list, editor and comments window through their click handlers, then checks what
// they show, ask and write to the log file. The fixture puts three records in the file and opens
// the list on recipe 4, so a test starts with two listed logs and no row selected. Double-clicking
// a selected row loads that log into the shared batch-log document, which the editor shows and the
// comments window changes. Questions are answered by scripted replies set before the click, except
// where a test puts up the real box. Report tests pass made-up data straight to the report
// functions.
class BatchLogListTest : public BatchLogTest {
protected:
    // The base fixture has to run first: it makes recipe 4 current, and showForRecipe lists the
    // logs of that recipe. The records must be in the file before the list opens, or it would open
    // empty.
    void SetUp() override
    {
        BatchLogTest::SetUp();
        // Logs 1 and 3 of recipe 4, a log of recipe 9 between them.
        for (auto [owner, batch] : {std::pair{4, 1}, {9, 1}, {4, 3}}) {
            // A record's number is its place in the file, counted from 1. The three passes give
            // record 1 to batch 1 of recipe 4, record 2 to recipe 9 and record 3 to batch 3 of
            // recipe 4.
            BatchLogRec r = newBatchLogRecord(int16_t(owner), int16_t(batch), QStringLiteral("May-03-2008"), 0);
            r.spargeVolume = batch;
            // The file is read back and written whole with one more record at its end, so the
            // order of the loop is the order of the records.
            QByteArray bytes = readFile(logFile());
            writeFile(logFile(), bytes + encodeBatchLog(r));
        }
        frmBatchLogList::showForRecipe(currentRecipe(), QStringLiteral("Stout"));
        list = frmBatchLogList::loaded();
    }
    // Joins what the user sees with the key behind it: "3:B3" is batch 3 kept in record 3. The two
    // numbers agree here just because the fixture was laid out that way; the key follows the
    // record, not the batch.
    QStringList batches() const
    {
        QStringList out;
        for (const BatchListEntry& e : batchLog().list().entries()) out << e.text + ':' + e.key;
        return out;
    }
    // Belongs to the window code, not to the test. The base TearDown unloads the windows, so the
    // pointer is good for one test.
    frmBatchLogList* list = nullptr;
};

TEST_F(BatchLogListTest, ListsOpensAddsAndDeletes)
{
    EXPECT_EQ(list->windowTitle(), "Batch Log List");
    // Record 2 belongs to recipe 9 and is left out, yet the key of the next log stays B3, since
    // skipped records still count towards the number.
    EXPECT_EQ(batches(), (QStringList{"1:B1", "3:B3"}));
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_FALSE(list->cmdDelete->isEnabled());

    list->selectRow(1);
    // Selecting a row in code does not stand in for the click: Delete is expected to be enabled
    // after the click handler has run.
    list->lvBatch_Click();
    EXPECT_TRUE(list->cmdDelete->isEnabled());
    list->lvBatch_DblClick();
    frmBatchLog* editor = frmBatchLog::loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lblBatchNum->text(), "3");
    EXPECT_EQ(editor->lblTitle->text(), "Stout");
    EXPECT_EQ(batchLog().key(), "B3");

    // Add New: batch 4 in the first free record, listed once saved.
    list->cmdAddNew_Click();
    // The new batch number is one above the highest in use, 3 + 1 = 4, although batch 2 was never
    // used. The record number is 4 for another reason: the three records have owners, so the next
    // place is at the end of the file.
    EXPECT_EQ(editor->lblBatchNum->text(), "4");
    EXPECT_EQ(batchLog().recordNumber(), 4);
    // Until the save the new log lives in the document alone, so the list still has two rows.
    EXPECT_EQ(batches().size(), 2);
    editor->mnuFileSave_Click();
    EXPECT_EQ(batches(), (QStringList{"1:B1", "3:B3", "4:B4"}));

    // Delete asks first; No keeps everything.
    list->selectRow(0);
    prompt.answers = {MsgAnswer::No};
    list->cmdDelete_Click();
    EXPECT_EQ(prompt.last().text, "Do you want to Delete BatchLog #1 of the \"Stout\" Recipe?");
    EXPECT_EQ(prompt.last().title, "Delete Batch Log");
    EXPECT_EQ(batches().size(), 3);
    prompt.answers = {MsgAnswer::Yes};
    list->cmdDelete_Click();
    // The remaining logs keep their batch numbers and keys after a delete; nothing is renumbered
    // or moved up.
    EXPECT_EQ(batches(), (QStringList{"3:B3", "4:B4"}));
    EXPECT_FALSE(list->cmdDelete->isEnabled());
    EXPECT_EQ(BatchLogCount(4), 2);
    // The deleted log's record stays in the file as a free one. Record 1 is therefore offered
    // next, before the file would grow to a fifth record.
    EXPECT_EQ(findFreeBatchLogRecord(), 1);
}

// A recipe title holding markup reads as typed: in the list's and the
// editor's titles, and in the real box of the delete question.
TEST_F(BatchLogListTest, ATitleWithMarkupIsShownAsText)
{
    // Holds a real message box prompt for the delete question. It is declared outside the loop so
    // that it outlives both passes.
    const std::unique_ptr<Prompt> boxes = makeQtPrompt();
    for (const QString& title : {QStringLiteral("<img src=x>"), QStringLiteral("<b>x</b>")}) {
        SCOPED_TRACE(title.toStdString());
        // Guards the test itself: a title that Qt would not take for markup would pass the checks
        // below without proving anything.
        ASSERT_TRUE(Qt::mightBeRichText(title)); // what a label would otherwise take for markup
        frmBatchLogList::showForRecipe(currentRecipe(), title);
        list->selectRow(0);
        list->lvBatch_DblClick();
        frmBatchLog* editor = frmBatchLog::loaded();
        ASSERT_NE(editor, nullptr);
        for (QLabel* l : {list->lblTitle, editor->lblTitle}) {
            EXPECT_EQ(l->text(), title);
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
            // As text it takes the room of its brackets; as markup it would not.
            EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(title));
        }

        QString boxText;
        Qt::TextFormat boxFormat = Qt::AutoText;
        // The delete question blocks inside cmdDelete_Click, so the box can be examined only from
        // its own event loop. The timer is set before the click, fires once that loop runs, copies
        // the text and format out, and presses No to let the click return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxText = box->text();
            boxFormat = box->textFormat();
            box->button(QMessageBox::No)->click();
        });
        // The real prompt is in place for this one click. The recording prompt goes back right
        // after it, so that it, and not a box waiting for a user, serves whatever follows.
        platform::setPrompt(boxes.get());
        list->cmdDelete_Click();
        platform::setPrompt(&prompt);
        EXPECT_EQ(boxText, "Do you want to Delete BatchLog #1 of the \"" + title + "\" Recipe?");
        EXPECT_EQ(boxFormat, Qt::PlainText);
        // No was pressed, so both logs are still there and the second title can open row 0 again.
        EXPECT_EQ(batches().size(), 2);
    }
}

// Follows the save question through its three answers: Cancel stays on the log, Yes saves and
// moves on, No moves on and drops the change. The file is read directly to tell the last two
// apart.
TEST_F(BatchLogListTest, OpeningAnotherLogAsksAboutUnsavedChanges)
{
    list->selectRow(0);
    list->lvBatch_DblClick();
    frmBatchLog* editor = frmBatchLog::loaded();
    // Setting the text runs the box's change rule, which marks the document as changed; without
    // that mark no question would be asked.
    editor->txtBoilTime->setText("75");
    ASSERT_TRUE(batchLog().isChanged());

    list->selectRow(1);
    prompt.answers = {MsgAnswer::Cancel};
    list->lvBatch_DblClick();
    EXPECT_EQ(prompt.last().text, "Batch Log has Changed, Save Changes?");
    EXPECT_EQ(editor->lblBatchNum->text(), "1"); // still the first log, still changed
    EXPECT_TRUE(batchLog().isChanged());

    prompt.answers = {MsgAnswer::Yes};
    list->lvBatch_DblClick();
    EXPECT_EQ(editor->lblBatchNum->text(), "3");
    BatchLogRec first;
    // Reads record 1 from the file and not from the document, which by now holds batch 3. The 75
    // can be there only if Yes saved the first log before the second was loaded.
    ASSERT_TRUE(readBatchLogRecord(1, first));
    EXPECT_EQ(first.boilTime, 75);

    editor->txtBoilTime->setText("90");
    prompt.answers = {MsgAnswer::No};
    // Add New replaces the open log just as a double-click does, so it has to ask the same
    // question.
    list->cmdAddNew_Click();
    EXPECT_EQ(editor->lblBatchNum->text(), "4");
    BatchLogRec third;
    ASSERT_TRUE(readBatchLogRecord(3, third));
    // The 90 typed into batch 3 was refused with No, so its record keeps the 0 that the fixture
    // wrote.
    EXPECT_EQ(third.boilTime, 0);
}

TEST_F(BatchLogListTest, DeletingTheOpenLogClosesTheEditorSoASaveCannotBringItBack)
{
    list->selectRow(0);
    list->lvBatch_DblClick();
    ASSERT_NE(frmBatchLog::loaded(), nullptr);
    frmBatchLog::loaded()->txtBoilTime->setText("75");
    // One answer is enough, because one question is expected: the delete itself. A save question
    // for the unsaved 75 would show up in the count of prompts below.
    prompt.answers = {MsgAnswer::Yes};
    list->cmdDelete_Click();
    // Lets pending events run before the test looks for the editor, so that a close still waiting
    // in the queue has taken effect.
    QApplication::processEvents();
    EXPECT_EQ(frmBatchLog::loaded(), nullptr);
    EXPECT_EQ(prompt.shown.size(), 1); // no save question for the deleted log
    BatchLogRec freed;
    ASSERT_TRUE(readBatchLogRecord(1, freed));
    // Owner 0 marks the record as free. The boil time of 0 shows that the unsaved 75 was not
    // written on the way out.
    EXPECT_EQ(freed.recipeId, 0);
    EXPECT_EQ(freed.boilTime, 0);
}

TEST_F(BatchLogListTest, FirstSaveShowsTheRecipesLogCountInTheRecipeList)
{
    RecipeStore store;
    RecipeData d;
    // Four recipes are saved so that the last one lands in slot 4, the recipe number the fixture's
    // logs carry. After the loop d still holds Stout, which the next check relies on.
    for (const char* name : {"Mild", "Porter", "Bitter", "Stout"}) { // slots 1 to 4
        RecipeStore::initNewRecipe(d);
        d.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        d.recipe.recipeName = fixedField(QString::fromLatin1(name), 60);
        ASSERT_TRUE(store.saveRecipe(d, SaveKind::FirstSave).saved);
    }
    ASSERT_EQ(d.recipe.recipeId, 4);
    frmRecipeList* recipes = frmRecipeList::instance();
    // The log count is part of a recipe's text in this sort order, so the order is chosen before
    // the text is read.
    recipes->mnuSortLogCount_Click();
    recipeLibrary().setOpenRecipeKey(QStringLiteral("R4"));
    ASSERT_TRUE(recipes->findNode(QStringLiteral("R4")).isValid());
    // Two of the three records belong to recipe 4; the one owned by recipe 9 does not count.
    EXPECT_EQ(recipes->findNode(QStringLiteral("R4")).data().toString(), QStringLiteral("Stout - <Batch Log: 2>"));

    // Logs 1 and 3 exist: the new log is batch 4, and the recipe has three logs.
    list->cmdAddNew_Click();
    frmBatchLog::loaded()->mnuFileSave_Click();
    // Highest number and count differ on purpose: batches 1, 3 and 4 make a highest number of 4
    // but a count of 3. A list showing the batch number as the count would fail on the next line.
    EXPECT_EQ(batchLog().maxBatchNo(), 4);
    EXPECT_EQ(recipes->findNode(QStringLiteral("R4")).data().toString(), QStringLiteral("Stout - <Batch Log: 3>"));
}

TEST_F(BatchLogListTest, CommentsWindowEditsTheOpenLogsComments)
{
    list->cmdAddNew_Click();
    frmBatchLog* editor = frmBatchLog::loaded();
    const QString file = path("notes.txt");
    writeFile(file, "first line\r\nsecond, line\r\n");
    dialogs.paths = {file};
    // The hook works the window from inside while mnuEditComments_Click is under way, and closes
    // it so that the call comes back with the text.
    frmBatchLogCmts::onShown = [](frmBatchLogCmts* c) {
        c->mnuFileImport_Click();
        c->close();
    };
    editor->mnuEditComments_Click();
    // The hook is static and would run again the next time the window opens, so it is cleared
    // after use.
    frmBatchLogCmts::onShown = {};
    // The imported text starts on a new line even when the comments were empty, hence the leading
    // break. The file's CR LF pairs become single line feeds, and the break at its end is dropped.
    EXPECT_EQ(batchLog().comments(), "\nfirst line\nsecond, line");
    EXPECT_TRUE(batchLog().isChanged());
    // The folder of the chosen file is remembered, not the file itself.
    EXPECT_EQ(settings.values.value("Batch Log Comments/File Path"), programDir());

    // Clears the changed mark but keeps the comments, so the second visit can show that opening
    // and closing the window without an edit changes neither.
    editor->logReset();
    frmBatchLogCmts::onShown = [](frmBatchLogCmts* c) { c->close(); };
    editor->mnuEditComments_Click();
    frmBatchLogCmts::onShown = {};
    EXPECT_EQ(batchLog().comments(), "\nfirst line\nsecond, line");
    EXPECT_FALSE(batchLog().isChanged());
}

// The record keeps 512 characters of the comments: the window takes no more
// by typing or by an imported text file, and says so rather than have the
// save cut them.
TEST_F(BatchLogListTest, CommentsTakeNoMoreThanTheRecordKeeps)
{
    list->cmdAddNew_Click();
    frmBatchLog* editor = frmBatchLog::loaded();
    // Starts two characters below the limit of 512, so that of the three keys typed below, d and e
    // fit and f does not.
    batchLog().setComments(QString(510, 'c'));
    const QString file = path("long.txt");
    writeFile(file, "a longer note\r\n");
    dialogs.paths = {file};
    frmBatchLogCmts::onShown = [](frmBatchLogCmts* c) {
        // Typing has to go after the 510 characters already there, since the expected text ends in
        // "de".
        c->txtComment->moveCursor(QTextCursor::End);
        for (const char ch : {'d', 'e', 'f'}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(ch)));
            QApplication::sendEvent(c->txtComment, &press);
        }
        c->mnuFileImport_Click();
        c->close();
    };
    // Beeps and messages from opening the editor must not count, as the checks below expect exact
    // numbers.
    prompt.beeps = 0;
    prompt.shown.clear();
    editor->mnuEditComments_Click();
    frmBatchLogCmts::onShown = {};
    // 510 + 2 = 512 characters: the third key was refused, and the import was refused whole rather
    // than cut to fit.
    EXPECT_EQ(batchLog().comments(), QString(510, 'c') + "de");
    // The one beep is for the f. The refused import puts up a message instead, so it adds no
    // second beep.
    EXPECT_EQ(prompt.beeps, 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "The Comments of a Batch Log Hold at Most 512 Characters: the Text of " + file +
                                      " Does Not Fit and Was Not Added");
}

// An export that cannot be written says so, as a data file's write does:
// OK tries again, Cancel gives up; the earlier file stays whole until the
// export can be written.
TEST_F(BatchLogListTest, CommentsExportOnAFullDiskIsToldAndRetried)
{
    list->cmdAddNew_Click();
    batchLog().setComments(QStringLiteral("Mashed in at eight, a long and steady boil."));
    const QString file = path("notes.txt");
    writeFile(file, "earlier notes");
    // One path for each of the two exports; both write to the same file.
    dialogs.paths = {file, file};
    frmBatchLogCmts::onShown = [&](frmBatchLogCmts* c) {
        {
            // The inner block ends this disk's life before the second one is set up, so the two
            // attempts do not mix.
            FullDisk disk(20);
            prompt.answers = {MsgAnswer::Cancel};
            c->mnuFileExport_Click();
        }
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, "The Disk is Full");
        EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
        // Checked between the attempts: a failed export that had already emptied or half replaced
        // the file would be caught here.
        EXPECT_EQ(readFile(file), "earlier notes");

        // Room made while the box is up: OK writes the comments.
        FullDisk disk(20);
        prompt.answers = {MsgAnswer::OK};
        // Room is made at the moment the message appears, so the write fails first and the retry
        // after OK succeeds.
        prompt.onMessage = [&](const ShownMessage&) { disk.makeRoom(); };
        c->mnuFileExport_Click();
        // The handler holds a reference to the local disk and must be gone before this function
        // returns.
        prompt.onMessage = nullptr;
        c->close();
    };
    frmBatchLog::loaded()->mnuEditComments_Click();
    frmBatchLogCmts::onShown = {};
    EXPECT_EQ(readFile(file), "Mashed in at eight, a long and steady boil.\r\n");
}

TEST_F(BatchLogListTest, BrewingDayFormLinesSitAtTheirHeights)
{
    // The list is already open when the recipe changes, so the form has to print the recipe as it
    // is now. Step 2 is left unset to put a gap between the filled steps.
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashTime[0] = 60;
        r.mashTemp[0] = 152.5;
        r.mashTime[2] = 10;
        r.mashTemp[2] = 168;
        r.mashTime[11] = 5; // step 12 is never printed
    });
    RecordingDrawTarget t;
    double scale = 1.0;
    list->printBrewingDayForm(t, scale);
    const struct {
        const char* text;
        double top;
    } lines[] = {
        {"Date Brewed: _________________", 1.5},
        {"Grains Mashed: _________________ Lbs", 1.889},
        {"Mash Times and Temperatures", 2.278},
        {"Item", 2.569},
        {"Sparge Water Data: _____________ US Gallons @ _____________ \u00B0F", 5.970},
        {"Yeast Pitching Temp: _____________ \u00B0F", 9.081},
        {"You can enter all this data into the Batch Log in Quintavelo", 9.665},
    };
    for (const auto& l : lines) {
        // The texts are looked up by their exact wording, so a changed caption fails here as
        // missing before its height is compared.
        const DrawOp* op = t.findText(QString::fromUtf8(l.text));
        ASSERT_NE(op, nullptr) << l.text;
        EXPECT_NEAR(op->y, l.top, 0.001) << l.text;
        EXPECT_EQ(op->page, 1);
    }
    EXPECT_NE(t.findText(QString::fromUtf8(" 60 Minutes @ 152.5 \u00B0F")), nullptr);
    EXPECT_NE(t.findText(QString::fromUtf8(" 10 Minutes @ 168 \u00B0F")), nullptr);
    EXPECT_EQ(t.findText(QStringLiteral(" 5 Minutes @"), true), nullptr);
    int rows = 0;
    // For a box, x2 and y2 hold its width and height, so this counts the table rows 6.5 wide and
    // 0.25 high. For the line measured below, y2 is an end position and the start has to be
    // subtracted.
    for (const DrawOp& b : t.ofKind(DrawOp::Box)) rows += std::abs(b.x2 - 6.5) < 1e-9 && std::abs(b.y2 - 0.25) < 1e-9;
    EXPECT_EQ(rows, 12);
    const QList<DrawOp> rules = t.ofKind(DrawOp::Line);
    ASSERT_GE(rules.size(), 4);
    EXPECT_NEAR(rules.last().y2 - rules.last().y, 3.012, 1e-9);
    EXPECT_NE(t.findText(QStringLiteral("Grains Mashed: _________________ Lbs")), nullptr);
}

// Values are text, as the editor's boxes hold them. The data carries the awkward cases: a note
// with a comma and quotation marks, a comment with a line break, a mash step without infusion and
// a first container line without quantity.
BatchLogReportData sampleReport()
{
    BatchLogReportData d;
    d.title = "Dry Stout";
    d.batchNumber = "3";
    d.dateBrewed = "May-03-2008";
    d.status = "Bottled";
    d.grain = "10";
    d.spargeVolume = "4.5";
    d.spargeTemp = "168";
    d.mashVolume = "6";
    d.mashGravity = "1.040";
    d.mashTemp = "150";
    d.adjustedMashGravity = "1.058";
    d.extractionPoints = "25.2";
    d.targetPoints = "27.0";
    d.targetExtraction = 0.36;
    d.efficiency = 70;
    d.boilTime = "60";
    d.fermentVolume = "5.25";
    d.fermentGravity = "1.048";
    d.fermentTemp = "68";
    d.adjustedFermentGravity = "1.049";
    d.pitchTemp = "70";
    d.volumeWord = "US Gallons";
    d.infusionHeading = "(US Gallons)";
    d.tempWord = QString::fromUtf8("\u00B0F");
    d.pitchTempWord = QString::fromUtf8("\u00B0F");
    d.weightWord = "Lbs";
    d.mash = {{"60", "152.4", "2.5"}, {"10", "168", ""}};
    d.readings = {{"Primary", "May-05-2008", "66", "1.020", "racked, \"clean\""}};
    d.bottlingDate = "Jun-01-2008";
    d.agedIn = "Bottles";
    d.quantity = {"", "48"};
    d.capacity = {"", "12"};
    d.containerUnit = {"", "US Oz"};
    d.comments = "Good day,\nno trouble.";
    return d;
}

TEST_F(BatchLogListTest, ReportAsCommaSeparatedText)
{
    // The date is passed in, so the expected file does not depend on the day of the run.
    const QStringList lines = batchLogReportLines(sampleReport(), QStringLiteral("12/14/2026"));
    QString golden = QString::fromUtf8(readFile(testDataPath(QStringLiteral("batchlog/batch-log-report.csv"))));
    golden.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // join puts breaks between the lines only, so the last one is added to match a file that ends
    // in a break.
    QString text = lines.join('\n') + '\n';
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // the comment's own line break
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    const QString out = path("Report.csv");
    EXPECT_EQ(writeBatchLogReportFile(out, sampleReport()), 0);
    // The file writer takes no date from the caller, so only the opening lines, which carry none,
    // are compared.
    EXPECT_TRUE(readFile(out).startsWith("Quintavelo Batch Log Report\r\nRecipe,Dry Stout\r\n"));

    BatchLogReportData empty;
    empty.title = "Dry Stout";
    empty.batchNumber = "1";
    // Sections without values are left out, but the heading lines stay even when their value is
    // empty, as in "Date Brewed,".
    EXPECT_EQ(batchLogReportLines(empty, "12/14/2026"),
              (QStringList{"Quintavelo Batch Log Report", "Recipe,Dry Stout", "Batch #,1", "Date Brewed,",
                           "Batch Log Status,", "Date,12/14/2026", ""}));
}

// A gravity read at no temperature given was not adjusted: the report gives
// the gravity alone, printed and in the file.
TEST_F(BatchLogListTest, AGravityWithoutATemperatureStandsAlone)
{
    // Pointers to members let one body test both gravities. Each row names the fields to blank,
    // the text expected for that gravity, and the text of the other one, which must come out
    // unchanged.
    const struct {
        const char* name;
        QString BatchLogReportData::*temp;
        QString BatchLogReportData::*adjusted;
        const char *label, *alone, *withTemp;
    } gravities[] = {
        {"mash", &BatchLogReportData::mashTemp, &BatchLogReportData::adjustedMashGravity, "Mash SG", "1.040",
         ": 1.048 @ 68\u00B0F (Adjusted: 1.049)"},
        {"fermentation", &BatchLogReportData::fermentTemp, &BatchLogReportData::adjustedFermentGravity,
         "Initial Fermentation SG", "1.048", ": 1.040 @ 150\u00B0F (Adjusted: 1.058)"},
    };
    for (const auto& g : gravities) {
        // An empty box and a typed 0 both count as no temperature.
        for (const char* noTemp : {"", "0"}) {
            SCOPED_TRACE(std::string(g.name) + " at \"" + noTemp + "\"");
            BatchLogReportData d = sampleReport();
            d.*g.temp = QString::fromLatin1(noTemp);
            d.*g.adjusted = QString::fromLatin1(g.alone); // what the log works out without a temperature
            RecordingDrawTarget t;
            drawBatchLogReport(t, 1.0, d);
            EXPECT_NE(t.findText(QStringLiteral(": ") + QLatin1String(g.alone)), nullptr);
            EXPECT_NE(t.findText(QString::fromUtf8(g.withTemp)), nullptr); // the other gravity keeps its temperature
            const QStringList lines = batchLogReportLines(d, QStringLiteral("12/14/2026"));
            // indexOf matches whole entries, so the label must stand alone and the entry after it
            // must be the bare gravity. Any temperature or adjusted value there would make the
            // comparison fail.
            const qsizetype at = lines.indexOf(QLatin1String(g.label));
            ASSERT_GE(at, 0);
            EXPECT_EQ(lines.value(at + 1), QLatin1String(g.alone));
        }
    }
}

// Captions longer than their places and long values never run into each
// other, on Letter or A4 paper: a long caption moves its value right, the
// readings' headings move past their caption, a long note wraps in its column.
TEST_F(BatchLogListTest, PrintedReportTextsNeverOverlap)
{
    BatchLogReportData d = sampleReport();
    d.boilVolume = "6.5";
    d.kraeusenVolume = "0.75";
    d.conditioning = "Priming";
    d.conditioningDetails = "3/4 cup of corn sugar boiled in a pint of water and stirred in gently before bottling";
    d.mash.append({"120", "212.5", "12.75"});
    const QString note = QStringLiteral("racked onto two ounces of oak cubes soaked in bourbon for a week, tasted sharp");
    d.readings.append({"Secondary", "May-12-2008", "64", "1.012", note});
    // The checks run once for each paper width, because the drawing may place its texts by the
    // width of the target.
    for (double width : {8.5, 8.27}) {
        SCOPED_TRACE(width);
        RecordingDrawTarget t;
        t.width = width;
        drawBatchLogReport(t, 1.0, d);
        EXPECT_TRUE(t.overlappingTexts().isEmpty()) << t.overlappingTexts().join("; ").toStdString();
        EXPECT_TRUE(t.textsPast(8.0).isEmpty()) << t.textsPast(8.0).join("; ").toStdString();
        const DrawOp* type = t.findText(QStringLiteral("Type"));
        ASSERT_NE(type, nullptr);
        EXPECT_GT(type->x, 2.4); // moved past "Fermentation Readings:"
        const DrawOp* secondary = t.findText(QStringLiteral("Secondary"));
        ASSERT_NE(secondary, nullptr);
        EXPECT_NEAR(secondary->x, 2.4, 1e-9); // the values keep their column
        // The note whole, line under line in its column, inside the margin.
        QStringList noteLines;
        bool inRow = false;
        for (const DrawOp& op : t.texts()) {
            // Once "Secondary" has been drawn the flag stays set. This keeps out the first
            // reading's note, which is drawn earlier in the same column at 5.25.
            inRow = inRow || op.text == QLatin1String("Secondary");
            if (inRow && std::abs(op.x - 5.25) < 1e-9) noteLines << op.text;
        }
        EXPECT_GT(noteLines.size(), 1);
        // Joining the pieces with single spaces gives back the note, so it was broken at spaces
        // and no word was lost or repeated.
        EXPECT_EQ(noteLines.join(QLatin1Char(' ')), note);
        EXPECT_TRUE(t.textsPast(rightEdge).isEmpty()) << t.textsPast(rightEdge).join("; ").toStdString();
    }
}

TEST_F(BatchLogListTest, PrintedReport)
{
    RecordingDrawTarget t;
    drawBatchLogReport(t, 1.0, sampleReport());
    EXPECT_NE(t.findText(QStringLiteral(": 1.040 @ 150\u00B0F (Adjusted: 1.058)")), nullptr);
    // The grain was given as "10" and is printed with one decimal.
    EXPECT_NE(t.findText(QStringLiteral(": 10.0 Lbs")), nullptr);
    EXPECT_NE(t.findText(QStringLiteral(": 4.5 US Gallons @ 168\u00B0F")), nullptr);
    EXPECT_NE(t.findText(QStringLiteral(": 70%")), nullptr);
    EXPECT_NE(t.findText(QStringLiteral(":  Bottles")), nullptr); // container line 0 has no quantity
    EXPECT_NE(t.findText(QStringLiteral(": 48 - 12 US Oz Bottles")), nullptr);
    EXPECT_NE(t.findText(QStringLiteral("General Comments:")), nullptr);
    // A line break typed into the comments starts a line of its own.
    const DrawOp* first = t.findText(QStringLiteral("Good day,"));
    const DrawOp* second = t.findText(QStringLiteral("no trouble."));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Heights grow down the page, so the larger y is the lower line.
    EXPECT_GT(second->y, first->y);
    const DrawOp* label = t.findText(QStringLiteral("Mash SG"));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->x, 0.75, 1e-9);
    // With captions that fit, the values start in their usual column at 2.4.
    EXPECT_NEAR(t.findText(QStringLiteral(": 1.040 @ 150\u00B0F (Adjusted: 1.058)"))->x, 2.4, 1e-9);

    RecordingDrawTarget bare;
    BatchLogReportData empty;
    empty.title = "Dry Stout";
    drawBatchLogReport(bare, 1.0, empty);
    EXPECT_EQ(bare.findText(QStringLiteral("Grains Mashed")), nullptr);
    // The status line belongs to the fixed heading and is printed even without a value, while an
    // empty grain weight removes its line.
    EXPECT_NE(bare.findText(QStringLiteral("Batch Log Status")), nullptr);
}

} // namespace
} // namespace qv::test
