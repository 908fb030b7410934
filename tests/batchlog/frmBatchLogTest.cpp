// The batch-log editor: a log filled through its boxes and lists, saved and
// opened again; the list limits; the numeric and date box rules; the changed
// flag and the closing question; a save that cannot write; the editor and
// the list as views of the document; a metric log and its report.
#include "BatchLogFixture.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogList.h"
#include "common/AppPaths.h"
#include "kit/UiForm.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "services/frmPreview.h"
#include "support/RandomValues.h"
#include "support/RecordingDrawTarget.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QFile>

namespace qv::test {
namespace {

class frmBatchLogTest : public BatchLogTest {
protected:
    void SetUp() override
    {
        BatchLogTest::SetUp();
        frmBatchLog::registerWithModule();
    }
    frmBatchLog* startNew()
    {
        listRecipeLogs();
        batchLog().newLog();
        return frmBatchLog::instance();
    }

};

TEST_F(frmBatchLogTest, NewLogFilledSavedAndOpenedAgain)
{
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    frmBatchLog* f = startNew();
    EXPECT_EQ(f->lblBatchNum->text(), "1");
    EXPECT_EQ(f->txtDateBrewed->text(), "Dec-14-2026");
    EXPECT_EQ(f->lblVol[0]->text(), "US Gallons");
    EXPECT_EQ(f->lblVol[2]->text(), "(US Gallons)");
    EXPECT_EQ(f->lblTempUnits[0]->text(), QString::fromUtf8("\u00B0F"));
    EXPECT_EQ(batchLog().weightUnit(), "Lbs");
    EXPECT_FALSE(batchLog().isChanged());
    EXPECT_EQ(f->txtSpargeVol->text(), ""); // the loader's zero is emptied at once

    type(f->txtSpargeVol, "4.5");
    EXPECT_TRUE(batchLog().isChanged());
    EXPECT_EQ(f->toolButtonImage("Save"), "Save-Changed");
    type(f->txtMashGravity, "1.040");
    type(f->txtMashTemp, "150");
    EXPECT_EQ(f->lblAdjSG1->text(), "1.058");
    type(f->txtMashVol, "6");
    type(f->txtLbsGrain, "10");
    // From the corrected gravity 1.0583 itself, not the "1.058" shown: 35.0, not 34.8.
    EXPECT_EQ(f->lblQualPts->text(), "35.0");

    f->cmdAddMash_Click();
    type(f->txtTime, "60");
    type(f->txtTemp, "152.4");
    type(f->txtInfusion, "2.5");
    f->cmdToday_Click();
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 1); // the first reading raises "New" to "Primary"
    type(f->txtReadGravity, "1.05");
    leave(f->txtReadGravity);
    type(f->txtReadNote, "pitched, vigorous");
    f->cboAgedIn->setEditText("Bottles");
    EXPECT_EQ(f->lblVolume->text(), "Bottle Volume");
    batchLog().setComments("Good day.");

    f->mnuFileSave_Click();
    EXPECT_FALSE(batchLog().isChanged());
    EXPECT_EQ(f->toolButtonImage("Save"), "Save");
    EXPECT_FALSE(batchLog().isNew());
    EXPECT_EQ(batchLog().key(), "B1");
    EXPECT_EQ(batchLog().maxBatchNo(), 1);
    ASSERT_EQ(batchLog().list().entries().size(), 1);
    EXPECT_EQ(batchLog().list().entries()[0].status, "Primary");
    EXPECT_EQ(readFile(logFile()).size(), kBatchLogRecordLength);
    EXPECT_FALSE(f->txtTime->isEnabled()); // Save leaves both entry lines idle
    EXPECT_EQ(f->mashRows().row(0), (QStringList{"60", "152.4", "2.5"}));

    // A second save rewrites the same record and updates the same entry.
    f->cboLogStatus->setCurrentIndex(2);
    f->mnuFileSave_Click();
    EXPECT_EQ(readFile(logFile()).size(), kBatchLogRecordLength);
    ASSERT_EQ(batchLog().list().entries().size(), 1);
    EXPECT_EQ(batchLog().list().entries()[0].status, "Secondary");
    EXPECT_EQ(batchLog().list().entries()[0].date, "Dec-14-2026");

    batchLog().setComments({});
    batchLog().openLog("B1");
    EXPECT_EQ(f->txtSpargeVol->text(), "4.5");
    EXPECT_EQ(f->txtMashGravity->text(), "1.040");
    EXPECT_EQ(f->lblAdjSG1->text(), "1.058");
    EXPECT_EQ(f->txtLbsGrain->text(), "10.0");
    EXPECT_EQ(f->mashRows().row(0), (QStringList{"60", "152.4", "2.5"}));
    ASSERT_EQ(f->readingRows().rowCount(), 1);
    EXPECT_EQ(f->readingRows().row(0), (QStringList{"Primary", "Dec-14-2026", "", "1.050", "pitched, vigorous"}));
    EXPECT_EQ(f->cboAgedIn->currentText(), "Bottles");
    EXPECT_EQ(batchLog().comments(), "Good day.");
    EXPECT_FALSE(batchLog().isChanged());
}

// The record keeps 40 characters of a fermentation note: the note box takes
// no more, refuses the 41st with a beep and a paste that does not fit whole,
// so the note saved is the note shown.
TEST_F(frmBatchLogTest, AFermentationNoteTakesNoMoreThanTheRecordKeeps)
{
    frmBatchLog* f = startNew();
    f->cmdToday_Click();
    const QString note = QStringLiteral("pitched at 64F, airlock going by evening.");
    ASSERT_EQ(note.size(), 41);
    prompt.beeps = 0;
    type(f->txtReadNote, note);
    EXPECT_EQ(f->txtReadNote->text(), note.left(40));
    EXPECT_EQ(prompt.beeps, 1);
    f->txtReadNote->selectAll();
    QGuiApplication::clipboard()->setText(note);
    f->txtReadNote->paste();
    EXPECT_EQ(f->txtReadNote->text(), note.left(40));
    EXPECT_EQ(prompt.beeps, 2);

    f->mnuFileSave_Click();
    batchLog().openLog("B1");
    ASSERT_EQ(f->readingRows().rowCount(), 1);
    EXPECT_EQ(f->readingRows().row(0).value(4), note.left(40));
}

// Leaving the reading box with an unreasonable gravity tells so before the box
// is reset; a new log that finds the file full is told so and stays changed.
TEST_F(frmBatchLogTest, UnreasonableGravityAndAFullFileAreTold)
{
    frmBatchLog* f = startNew();
    f->cmdToday_Click();
    type(f->txtReadGravity, "1.5");
    prompt.onMessage = [&](const ShownMessage&) { EXPECT_EQ(f->txtReadGravity->text(), "1.5"); };
    leave(f->txtReadGravity);
    prompt.onMessage = nullptr;
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Unreasonable Specific Gravity Reading (1.5), reset to 1.000");
    EXPECT_EQ(prompt.last().title, "Specific Gravity Problem");
    EXPECT_EQ(f->txtReadGravity->text(), "1.000");

    batchLog().setRecordNumber(kMaxBatchLogRecords + 1);
    f->mnuFileSave_Click();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.last().text, "The Batch Log file is full, the Batch Log was not saved");
    EXPECT_EQ(prompt.last().title, "Batch Log Error");
    EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
    EXPECT_TRUE(batchLog().isChanged());
    EXPECT_TRUE(batchLog().list().entries().isEmpty());
    EXPECT_TRUE(readFile(logFile()).isEmpty());
}

TEST_F(frmBatchLogTest, ListLimitsAndEveryShownMashStepIsSaved)
{
    frmBatchLog* f = startNew();
    for (int i = 0; i < 11; ++i) {
        f->cmdAddMash_Click();
        type(f->txtTime, QString::number(10 + i));
        type(f->txtTemp, "150");
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
    f->cmdAddMash_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Limited to 11 Mash Steps");
    EXPECT_EQ(prompt.last().title, "Batch Log Error");
    EXPECT_EQ(f->mashRows().rowCount(), 11);

    for (int i = 0; i < 15; ++i) f->cmdToday_Click();
    EXPECT_EQ(prompt.shown.size(), 1);
    f->cmdToday_Click();
    EXPECT_EQ(prompt.last().text, "Limited to 15 Readings");
    EXPECT_EQ(f->readingRows().rowCount(), 15);

    // A stored log with 13 steps shows them all, and a save keeps them all.
    BatchLogRec rec = newBatchLogRecord(4, 2, "May-03-2008", 0);
    for (int i = 0; i < kBatchMashSteps; ++i) {
        rec.mashTime[i] = 5 + i;
        rec.mashTemp[i] = 140.5 + i;
    }
    ASSERT_EQ(writeBatchLogRecord(1, rec), 0);
    batchLog().openLog("B1");
    EXPECT_EQ(f->mashRows().rowCount(), 13);
    f->cmdAddMash_Click();
    EXPECT_EQ(f->mashRows().rowCount(), 13);
    f->mnuFileSave_Click();
    BatchLogRec back;
    ASSERT_TRUE(readBatchLogRecord(1, back));
    EXPECT_EQ(back.mashTime[12], 17);
    EXPECT_EQ(back.mashTemp[12], 152.5);
}

// Random stored logs on the five desktops, opened in the editor and saved
// as they are: every number comes back as it was stored, those typed with one
// to five decimals and those worked out (a grain weight from pounds, a
// temperature from Fahrenheit) alike.
TEST_F(frmBatchLogTest, AStoredLogOpenedAndSavedKeepsItsNumbers)
{
    RandomValues random(kPropertySeed + 4);
    auto positive = [&random](double below) {
        const double v = random.typed(5, below);
        return v > 0 ? v : below / 7;
    };
    auto celsius = [&random](double fahrenheit) { return random.chance(30) ? (fahrenheit - 32) * 5 / 9 : fahrenheit; };
    auto gravity = [&random] { return 1 + random.withDecimals(static_cast<int>(random.whole(3, 4)), 0.1); };
    frmBatchLog* f = startNew();
    int logs = 0;
    for (const char* desktop : kExportDesktops) {
        useRegional(desktop);
        for (int round = 0; round < 4; ++round, ++logs) {
            SCOPED_TRACE(std::string(desktop) + ", log " + std::to_string(round));
            BatchLogRec rec = newBatchLogRecord(4, 1, "May-03-2008", positive(20) * 0.45359237);
            for (int i = 0; i < 4; ++i) {
                rec.mashTime[i] = positive(90);
                rec.mashTemp[i] = celsius(positive(170));
                rec.mashInfusion[i] = random.chance(30) ? 0 : positive(5);
            }
            // Now and then a volume that shows as 0.0 and is kept all the same.
            rec.spargeVolume = random.chance(20) ? positive(0.004) : positive(10) / 3.785411784;
            rec.spargeTemp = celsius(positive(180));
            rec.initialBoilVolume = positive(10);
            rec.mashGravity = gravity();
            rec.mashGravityTemp = celsius(positive(160));
            rec.boilTime = positive(120);
            rec.kraeusenVolume = positive(2);
            rec.fermentVolume = positive(10);
            rec.fermentGravity = gravity();
            rec.fermentGravityTemp = celsius(positive(80));
            rec.pitchTemp = celsius(positive(80));
            rec.readingCount = 3;
            for (int i = 1; i <= rec.readingCount; ++i) {
                rec.readingType[i] = static_cast<int16_t>(i - 1);
                rec.readingDate[i] = fixedField(QStringLiteral("May-10-2008"), 11);
                rec.readingTemp[i] = celsius(40 + positive(40)); // a reading above 0 has a temperature
                rec.readingGravity[i] = gravity();
            }
            rec.mashVolume = positive(10);
            rec.qtyProduced = {positive(60), positive(3)};
            rec.containerCapacity = {positive(1), positive(20)};
            rec.containerUnits = {1, 4};
            ASSERT_EQ(writeBatchLogRecord(1, rec), 0);
            listRecipeLogs();
            batchLog().openLog(QStringLiteral("B1"));
            f->mnuFileSave_Click();
            BatchLogRec back;
            ASSERT_TRUE(readBatchLogRecord(1, back));
            EXPECT_EQ(back.mashTime, rec.mashTime);
            EXPECT_EQ(back.mashTemp, rec.mashTemp);
            EXPECT_EQ(back.mashInfusion, rec.mashInfusion);
            const std::pair<const char*, std::pair<double, double>> figures[] = {
                {"sparge volume", {rec.spargeVolume, back.spargeVolume}},
                {"sparge temperature", {rec.spargeTemp, back.spargeTemp}},
                {"boil volume", {rec.initialBoilVolume, back.initialBoilVolume}},
                {"mash gravity", {rec.mashGravity, back.mashGravity}},
                {"its temperature", {rec.mashGravityTemp, back.mashGravityTemp}},
                {"boil time", {rec.boilTime, back.boilTime}},
                {"kraeusen volume", {rec.kraeusenVolume, back.kraeusenVolume}},
                {"fermenter volume", {rec.fermentVolume, back.fermentVolume}},
                {"fermenter gravity", {rec.fermentGravity, back.fermentGravity}},
                {"its temperature", {rec.fermentGravityTemp, back.fermentGravityTemp}},
                {"pitching temperature", {rec.pitchTemp, back.pitchTemp}},
                {"mash volume", {rec.mashVolume, back.mashVolume}},
                {"grain", {rec.grainWeight, back.grainWeight}},
            };
            for (const auto& [name, pair] : figures) EXPECT_EQ(pair.second, pair.first) << name;
            EXPECT_EQ(back.readingTemp, rec.readingTemp);
            EXPECT_EQ(back.readingGravity, rec.readingGravity);
            EXPECT_EQ(back.qtyProduced, rec.qtyProduced);
            EXPECT_EQ(back.containerCapacity, rec.containerCapacity);
        }
    }
    EXPECT_EQ(logs, 20);
}

TEST_F(frmBatchLogTest, NumericBoxRules)
{
    frmBatchLog* f = startNew();
    // Nothing typed is cleared while it is typed ("0", "0." and "." begin a
    // number); a box that reads as zero is cleared when it is left.
    type(f->txtSpargeVol, ".");
    EXPECT_EQ(f->txtSpargeVol->text(), ".");
    type(f->txtSpargeVol, "5");
    EXPECT_EQ(f->txtSpargeVol->text(), ".5");
    type(f->txtBoilTime, "0.");
    EXPECT_EQ(f->txtBoilTime->text(), "0.");
    leave(f->txtBoilTime);
    EXPECT_EQ(f->txtBoilTime->text(), "");
    type(f->txtPitchTemp, "0");
    EXPECT_EQ(f->txtPitchTemp->text(), "0");
    leave(f->txtPitchTemp);
    EXPECT_EQ(f->txtPitchTemp->text(), "");

    // Every key stays as typed, so no other number forms ("-4a" is no 4):
    // the box tells such a text when the user leaves it.
    type(f->txtFinalVol, "-4a");
    EXPECT_EQ(f->txtFinalVol->text(), "-4a");
    EXPECT_EQ(prompt.beeps, 0);
    f->txtFinalVol->clear();
    type(f->txtFinalVol, "4");

    // Leaving a box formats it.
    leave(f->txtFinalVol);
    EXPECT_EQ(f->txtFinalVol->text(), "4.0");
    type(f->txtFinalGravity, "1.05");
    leave(f->txtFinalGravity);
    EXPECT_EQ(f->txtFinalGravity->text(), "1.050");
    EXPECT_EQ(f->lblAdjSG2->text(), "1.050"); // no temperature: the gravity as it stands
    type(f->txtFGTemp, "68");
    EXPECT_EQ(f->lblAdjSG2->text(), "1.051");

    // The grain box keeps its zero while the mash gravity is not adjusted.
    type(f->txtLbsGrain, "0");
    EXPECT_EQ(f->txtLbsGrain->text(), " 0"); // after the loader's blank
    EXPECT_EQ(f->lblQualPts->text(), "N/A");

    // Reading boxes write into their row; a typed 0 stays.
    f->cmdToday_Click();
    type(f->txtReadTemp, "0");
    EXPECT_EQ(f->readingRows().cellText(0, 2), "0");
    type(f->txtReadGravity, "2");
    leave(f->txtReadGravity);
    EXPECT_EQ(prompt.last().title, "Specific Gravity Problem");
    EXPECT_EQ(f->readingRows().cellText(0, 3), "1.000");
}

// Save with the focus in a box whose text reads as no number: the box says
// so and keeps the text, selected, and nothing is saved until it is corrected.
TEST_F(frmBatchLogTest, SaveWaitsForABoxItCannotRead)
{
    frmBatchLog* f = startNew();
    const QByteArray before = QFile::exists(logFile()) ? readFile(logFile()) : QByteArray();
    f->show();
    QApplication::setActiveWindow(f);
    f->txtLbsGrain->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->txtLbsGrain, QStringLiteral("12 lb"));
    f->mnuFileSave->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "'12 lb' - invalid characters, number expected");
    EXPECT_EQ(f->txtLbsGrain->text(), "12 lb");
    EXPECT_EQ(f->txtLbsGrain->selectedText(), "12 lb");
    EXPECT_TRUE(f->txtLbsGrain->hasFocus());
    EXPECT_TRUE(batchLog().isNew());
    EXPECT_EQ(QFile::exists(logFile()) ? readFile(logFile()) : QByteArray(), before) << "nothing saved";

    f->txtLbsGrain->selectAll();
    QTest::keyClicks(f->txtLbsGrain, QStringLiteral("12"));
    f->mnuFileSave->trigger();
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_FALSE(batchLog().isNew());
    EXPECT_EQ(f->txtLbsGrain->text(), "12.0");
    f->hide();
}

// A reading's gravity its box cannot read: Add Today's Reading by its key
// and Save by its key take none of it, and the reading's row never holds
// the number the text begins with; corrected, the gravity is saved.
TEST_F(frmBatchLogTest, AReadingTakesItsGravityOnlyAsItsWholeTextReads)
{
    frmBatchLog* f = startNew();
    f->show();
    QApplication::setActiveWindow(f);
    f->cmdToday_Click();
    QApplication::processEvents();
    QLineEdit* box = f->txtReadGravity;
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(box, QStringLiteral("1..2"));
    const auto rowGravity = [] { return batchLog().readingRows().cellText(0, static_cast<int>(ReadingColumn::Gravity)); };
    EXPECT_TRUE(rowGravity().isEmpty() || parseBoxNumber(rowGravity())) << rowGravity().toStdString();
    EXPECT_NE(rowGravity(), "1..2");
    const QString told = unreadableNumberMessage(QStringLiteral("1..2"));
    const struct {
        const char* route;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } routes[] = {{"Add Today's Reading", Qt::Key_T, Qt::AltModifier}, {"Save", Qt::Key_S, Qt::ControlModifier}};
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        prompt.shown.clear();
        QTest::keyClick(box, r.key, r.modifier);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(u'|').toStdString();
        EXPECT_EQ(prompt.last().text, told);
        EXPECT_EQ(box->text(), "1..2");
        EXPECT_EQ(box->selectedText(), "1..2");
        EXPECT_EQ(batchLog().readingRows().rowCount(), 1);
        EXPECT_TRUE(batchLog().isNew()) << "nothing saved";
    }

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1.012"));
    EXPECT_EQ(rowGravity(), "1.012");
    prompt.shown.clear();
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(u'|').toStdString();
    ASSERT_FALSE(batchLog().isNew());
    BatchLogRec back;
    ASSERT_TRUE(readBatchLogRecord(1, back));
    EXPECT_EQ(back.readingCount, 1);
    EXPECT_EQ(back.readingGravity[1], 1.012); // the first reading
    f->hide();
}

TEST_F(frmBatchLogTest, MetricLogCorrectsCelsiusReadings)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeUnitType = 1; });
    frmBatchLog* f = startNew();
    EXPECT_EQ(f->lblMash->text(), "Kgs of Grain Mashed:");
    EXPECT_EQ(f->lblTempUnits[1]->text(), QString::fromUtf8("\u00B0C"));
    type(f->txtMashGravity, "1.040");
    type(f->txtMashTemp, "20");
    EXPECT_EQ(f->lblAdjSG1->text(), "1.041"); // 20 °C read as 68 °F, not as 20 °F
}

// Every temperature and volume box names its unit beside it, in the recipe's
// measure; the panels keep their places as the computed figures appear.
TEST_F(frmBatchLogTest, BoxesNameTheirUnitsAndThePanelsStayPut)
{
    const struct {
        const char* name;
        int16_t unitType, volumeUnits;
        const char *temperature, *volume;
    } measures[] = {{"US", 0, 1, "\u00B0F", "US Gallons"}, {"metric", 1, 4, "\u00B0C", "Liters"}};
    for (const auto& m : measures) {
        SCOPED_TRACE(m.name);
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeUnitType = m.unitType;
            r.recipeVolumeUnits = m.volumeUnits;
        });
        frmBatchLog* f = startNew();
        f->show();
        QApplication::processEvents();
        const std::pair<QLineEdit*, QLabel*> temperatures[] = {
            {f->txtSpargeTemp, f->lblTempUnits[0]}, {f->txtPitchTemp, f->lblTempUnits[1]},
            {f->txtTemp, f->lblTempUnits[2]},       {f->txtMashTemp, f->lblTempUnits[3]},
            {f->txtFGTemp, f->lblTempUnits[4]},     {f->txtReadTemp, f->lblTempUnits[5]}};
        const std::pair<QLineEdit*, QLabel*> volumes[] = {
            {f->txtSpargeVol, f->lblVol[0]}, {f->txtKraeusenVol, f->lblVol[1]}, {f->txtMashVol, f->lblVol[3]},
            {f->txtInitVol, f->lblVol[4]},   {f->txtFinalVol, f->lblVol[5]}};
        const auto besideItsBox = [f](QLineEdit* box, QLabel* unit) {
            const QRect b(box->mapTo(f, QPoint()), box->size());
            const QRect u(unit->mapTo(f, QPoint()), unit->size());
            return unit->isVisible() && u.left() >= b.right() && u.left() - b.right() < 3 * b.height() &&
                   u.top() < b.bottom() && u.bottom() > b.top();
        };
        for (const auto& [box, unit] : temperatures) {
            EXPECT_EQ(unit->text(), QString::fromUtf8(m.temperature)) << box->objectName().toStdString();
            EXPECT_TRUE(besideItsBox(box, unit)) << unit->text().toStdString();
        }
        for (const auto& [box, unit] : volumes) {
            EXPECT_EQ(unit->text(), QLatin1String(m.volume));
            EXPECT_TRUE(besideItsBox(box, unit)) << unit->text().toStdString();
        }

        const int right = f->fraFerment->mapTo(f, QPoint()).x();
        type(f->txtLbsGrain, "10");
        type(f->txtMashVol, "6");
        type(f->txtMashGravity, "1.040");
        type(f->txtMashTemp, "150");
        type(f->txtFinalGravity, "1.048");
        type(f->txtFGTemp, "68");
        QApplication::processEvents();
        EXPECT_NE(f->lblQualPts->text(), "N/A");
        EXPECT_EQ(f->fraFerment->mapTo(f, QPoint()).x(), right);
        prompt.answers = {MsgAnswer::No};
        f->close();
        QApplication::processEvents();
    }
}

TEST_F(frmBatchLogTest, DateBoxes)
{
    frmBatchLog* f = startNew();
    f->txtDateBrewed->setText("5/3/2004");
    leave(f->txtDateBrewed);
    EXPECT_EQ(f->txtDateBrewed->text(), "May-03-2004");
    type(f->txtDateCond, "q2/30/2008");
    EXPECT_EQ(prompt.beeps, 1);
    leave(f->txtDateCond);
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.last().text, "   Invalid or Ambiguous Date\n\nEnter Date as Month/Day/Year (12/14/2026) or Dec-14-2026");
    EXPECT_EQ(f->txtDateCond->text(), "");

    // The bottling date sets "Bottled"; erasing it falls back to the last reading.
    f->cmdToday_Click();
    f->cmdToday_Click();
    f->cmdToday_Click();
    f->txtDateCond->setText("Jun-01-2008");
    leave(f->txtDateCond);
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 4);
    f->txtDateCond->clear();
    leave(f->txtDateCond);
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 1);

    f->cmdDate_Click(2);
    EXPECT_TRUE(f->monDate->isVisible() || f->monDate->isVisibleTo(f));
    f->monDate_DateClick(QDate(2004, 5, 3));
    EXPECT_EQ(f->txtReadDate->text(), "May-03-2004");
    EXPECT_FALSE(f->monDate->isVisibleTo(f));
}

TEST_F(frmBatchLogTest, ClosingAsksAndAFailedWriteKeepsTheChanges)
{
    frmBatchLog* f = startNew();
    f->show();
    type(f->txtBoilTime, "60");
    prompt.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(f->close());
    EXPECT_EQ(prompt.last().text, "Batch Log has Changed, Save Changes?");
    EXPECT_EQ(prompt.last().title, "Save Batch Log");
    EXPECT_EQ(prompt.last().defaultButton, MsgDefault::First); // Enter saves, never discards
    EXPECT_TRUE(batchLog().isChanged());

    // Asked when the program quits (from the main window, in front), F1 and
    // Help open the batch log's own page.
    prompt.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(settleUnsavedWorkBeforeQuitting());
    EXPECT_EQ(prompt.last().text, "Batch Log has Changed, Save Changes?");
    EXPECT_EQ(prompt.last().help.helpFile, paths::helpFilePath());
    EXPECT_EQ(prompt.last().help.page, helpPageForContext(hcBatchLog));
    EXPECT_TRUE(batchLog().isChanged());

    // Yes, but the disk is full: the window stays with its changes, nothing listed.
    testing::failWritesAfter("QVBatchLog", 10);
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(batchLog().isChanged());
    EXPECT_TRUE(batchLog().isNew());
    EXPECT_TRUE(batchLog().list().entries().isEmpty());
    EXPECT_EQ(f->toolButtonImage("Save"), "Save-Changed");
    EXPECT_FALSE(QFile::exists(logFile()) && readFile(logFile()).size() > 0);

    testing::failWritesAfter({}, 0);
    prompt.answers = {MsgAnswer::No};
    EXPECT_TRUE(f->close());
    EXPECT_EQ(settings.values.value("Batch Log/WindowState"), "0");
    EXPECT_TRUE(batchLog().list().entries().isEmpty());
}

// The preview outlives the log it shows: once the log is closed, Save to File
// has nothing to write and says so instead of passing for done.
TEST_F(frmBatchLogTest, SaveToFileOfAClosedLogIsToldNotDone)
{
    frmBatchLog* f = startNew();
    f->show();
    f->mnuFilePrint_Click(0);
    frmPreview* preview = frmPreview::instance();
    ASSERT_EQ(preview->lastReport(), reportBatchLog);
    const QString out = path("Report.csv");
    dialogs.paths = {out};
    preview->saveToFile(0);
    EXPECT_TRUE(readFile(out).startsWith("Quintavelo Batch Log Report\r\n"));
    ASSERT_TRUE(QFile::remove(out));

    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmBatchLog::loaded(), nullptr);
    const qsizetype told = prompt.shown.size();
    dialogs.paths = {out};
    preview->saveToFile(0);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(prompt.shown.size(), told + 1);
    EXPECT_EQ(prompt.last().text, "Unable to Generate Output File");
}

TEST_F(frmBatchLogTest, ReadingTypesFollowTheRules)
{
    frmBatchLog* f = startNew();
    f->cmdToday_Click();
    f->cboFermType->setCurrentIndex(1);
    f->cboFermType_Click(); // "Secondary"
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 2);
    f->cmdToday_Click(); // the second reading starts as "Primary"
    EXPECT_EQ(f->readingRows().cellText(1, 0), "Primary");
    f->cmdToday_Click(); // from the third on, the type of the row before
    EXPECT_EQ(f->readingRows().cellText(2, 0), "Primary");
    f->cboFermType->setCurrentIndex(3);
    f->cboFermType_Click();
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 4);
    f->cboFermType->setCurrentIndex(0);
    f->cboFermType_Click();
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 4); // never lowered here

    prompt.answers = {MsgAnswer::No};
    f->cmdDelete_Click();
    EXPECT_EQ(f->readingRows().rowCount(), 3);
    prompt.answers = {MsgAnswer::Yes};
    f->cmdDelete_Click();
    EXPECT_EQ(f->readingRows().rowCount(), 2);
    EXPECT_FALSE(f->cmdDelete->isEnabled());
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

TEST_F(frmBatchLogTest, ALogStaysWithItsRecipeWhenAnotherRecipeIsOpened)
{
    ASSERT_EQ(writeBatchLogRecord(1, newBatchLogRecord(4, 1, "May-03-2008", 0)), 0);
    listRecipeLogs();
    batchLog().openLog("B1");
    frmBatchLog* f = frmBatchLog::instance();
    f->txtBoilTime->setText("60");
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeId = 9; }); // the recipe window now holds another recipe
    f->mnuFileSave_Click();
    BatchLogRec back;
    ASSERT_TRUE(readBatchLogRecord(1, back));
    EXPECT_EQ(back.recipeId, 4);
    EXPECT_EQ(back.boilTime, 60);
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

// The editor shows what the document holds, whoever changed it.
TEST_F(frmBatchLogTest, TheEditorAndTheListFollowTheDocument)
{
    ASSERT_EQ(writeBatchLogRecord(1, newBatchLogRecord(4, 1, "May-03-2008", 0)), 0);
    frmBatchLog* f = startNew();
    f->show();
    BatchLogDocument& log = batchLog();
    EXPECT_EQ(f->lblBatchNum->text(), "2");

    log.setNumber(BatchField::MashGravity, 1.040, "1.040");
    EXPECT_EQ(f->txtMashGravity->text(), "1.040");
    EXPECT_EQ(f->lblAdjSG1->text(), "1.040");
    log.setNumber(BatchField::MashTemp, 150);
    EXPECT_EQ(f->lblAdjSG1->text(), "1.058");
    log.setNumber(BatchField::MashVolume, 6);
    log.setNumber(BatchField::Grain, 10);
    EXPECT_EQ(f->lblQualPts->text(), "35.0");
    EXPECT_EQ(f->toolButtonImage("Save"), "Save-Changed");
    log.setStatus(3);
    EXPECT_EQ(f->cboLogStatus->currentIndex(), 3);
    log.logReset();
    EXPECT_EQ(f->toolButtonImage("Save"), "Save");
    log.addMashEntry(60, 152, 0);
    EXPECT_EQ(f->lvMash->model()->rowCount(), 1);

    // Another log opened replaces every value; the list follows a new recipe title.
    frmBatchLogList::showForRecipe(currentRecipe(), "Oatmeal Stout");
    frmBatchLogList* list = frmBatchLogList::loaded();
    EXPECT_EQ(list->lblTitle->text(), "Oatmeal Stout");
    log.openLog("B1");
    EXPECT_EQ(f->lblBatchNum->text(), "1");
    EXPECT_EQ(f->lblTitle->text(), "Oatmeal Stout");
    EXPECT_EQ(f->txtMashGravity->text(), "");
    EXPECT_EQ(f->lblQualPts->text(), "N/A");
    EXPECT_EQ(f->lvMash->model()->rowCount(), 0);

    // Deleting the open log ends its editor without a question.
    f->txtBoilTime->setText("60");
    ASSERT_TRUE(log.deleteLog("B1"));
    QApplication::processEvents();
    EXPECT_EQ(frmBatchLog::loaded(), nullptr);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(list->lvBatch->model()->rowCount(), 0);
}

// The extraction points and their target in the recipe's units: a metric
// mash is compared with a target in points per kilogram and litre.
TEST_F(frmBatchLogTest, MetricAndUsLogsThroughTheEditorAndTheReport)
{
    const struct {
        const char* name;
        int16_t unitType, volumeUnits;
        double grain;
        int16_t grainUnit;
        const char *volume, *gravity, *grainShown, *points, *target, *efficiency;
    } brews[] = {
        {"US", 0, 1, 10, 0, "6", "1.042", "10.0", "25.2", "27.0", ": 70%"},
        // 5.05 kg in 25 L at 1.047 is 27.9 US points of 36: 77 %.
        {"metric", 1, 4, 5.05, 2, "25", "1.047", "5.05", "232.7", "225.3", ": 77%"},
    };
    for (const auto& b : brews) {
        SCOPED_TRACE(b.name);
        RecipeData d;
        d.recipe.recipeId = 4;
        d.recipe.recipeName = QStringLiteral("Stout");
        d.recipe.recipeUnitType = b.unitType;
        d.recipe.recipeVolumeUnits = b.volumeUnits;
        d.recipe.mashType = 2;
        d.recipe.mashEfficiency = 75;
        currentRecipe().populateRecipeForm(d);
        ASSERT_TRUE(currentRecipe().AddIngredient(0, "Pale", b.grain, b.grainUnit, 1, 1.036, 3, 1));
        frmBatchLog* f = startNew();
        EXPECT_EQ(f->txtLbsGrain->text(), b.grainShown);
        EXPECT_EQ(f->lblTargetExt->text(), b.target);
        type(f->txtMashVol, b.volume);
        type(f->txtMashGravity, b.gravity);
        EXPECT_EQ(f->lblQualPts->text(), b.points);

        RecordingDrawTarget page;
        double scale = 1;
        f->printBatchLogReport(page, scale);
        EXPECT_NE(page.findText(QStringLiteral(": ") + b.points + " (Target: " + b.target + ")"), nullptr);
        EXPECT_NE(page.findText(b.efficiency), nullptr);
        prompt.answers = {MsgAnswer::No};
        f->close();
        QApplication::processEvents();
    }
}

// The batch-log window holds the log being edited for its life: resetting it
// under the window is a wrong tear-down order and stops at once.
using frmBatchLogDeathTest = frmBatchLogTest;

TEST_F(frmBatchLogDeathTest, ResettingTheLogWhileItsWindowShowsItStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    frmBatchLog* f = startNew();
    EXPECT_DEATH(resetBatchLog(), "still hold the instance");
    delete f;
    resetBatchLog();
}

} // namespace
} // namespace qv::test
