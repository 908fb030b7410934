// The batch log's boxes typed as a brewer types them on a US, German, Swiss
// German and French desktop: either decimal sign, a gravity written with a
// point or a comma, the desktop's short date. Each box shows, once left, what
// the log stores.
#include "BatchLogFixture.h"
#include "batchlog/frmBatchLog.h"
#include "common/TextRules.h"
#include "support/WindowControls.h"

#include <QPointer>
#include <cmath>
#include <limits>
#include <QTest>

namespace qv::test {
namespace {

class BatchLogBoxesTest : public BatchLogTest {};

TEST_F(BatchLogBoxesTest, EachBoxShowsWhatTheLogStoresOnEveryDesktop)
{
    const double kTold = std::numeric_limits<double>::quiet_NaN();
    // Per desktop: en_US, de_DE, de_CH, fr_FR.
    const struct {
        const char* name;
        QLineEdit* frmBatchLog::*box;
        int index; // of an array of boxes, -1 for a single box
        const char* typed;
        double value[4];
        double (*stored)(const BatchLogRec&);
    } cases[] = {
        {"kraeusening 0,8", &frmBatchLog::txtKraeusenVol, -1, "0,8", {0.8, 0.8, 0.8, 0.8},
         [](const BatchLogRec& r) { return r.kraeusenVolume; }},
        {"bottle volume 0,5", nullptr, 0, "0,5", {0.5, 0.5, 0.5, 0.5},
         [](const BatchLogRec& r) { return r.containerCapacity[0]; }},
        {"bottle volume 0.5", nullptr, 1, "0.5", {0.5, 0.5, 0.5, 0.5},
         [](const BatchLogRec& r) { return r.containerCapacity[1]; }},
        {"sparge volume ,8", &frmBatchLog::txtSpargeVol, -1, ",8", {0.8, 0.8, 0.8, 0.8},
         [](const BatchLogRec& r) { return r.spargeVolume; }},
        // Read two ways, no range: the desktop's decimal sign decides where
        // the other sign is the desktop's grouping; where it is neither (the
        // French ".", the Swiss ",") the box tells (told: NaN), never guesses.
        {"fermentation volume 1.500", &frmBatchLog::txtFinalVol, -1, "1.500", {1.5, 1500, 1.5, kTold},
         [](const BatchLogRec& r) { return r.fermentVolume; }},
        {"boil volume 1,500", &frmBatchLog::txtInitVol, -1, "1,500", {1500, 1.5, kTold, 1.5},
         [](const BatchLogRec& r) { return r.initialBoilVolume; }},
        // A gravity is a gravity on every desktop.
        {"mash gravity 1.050", &frmBatchLog::txtMashGravity, -1, "1.050", {1.05, 1.05, 1.05, 1.05},
         [](const BatchLogRec& r) { return r.mashGravity; }},
        {"fermentation gravity 1,050", &frmBatchLog::txtFinalGravity, -1, "1,050", {1.05, 1.05, 1.05, 1.05},
         [](const BatchLogRec& r) { return r.fermentGravity; }},
        {"reading gravity 1.050", &frmBatchLog::txtReadGravity, -1, "1.050", {1.05, 1.05, 1.05, 1.05},
         [](const BatchLogRec& r) { return r.readingGravity[1]; }},
        {"mash temperature 62,5", &frmBatchLog::txtMashTemp, -1, "62,5", {62.5, 62.5, 62.5, 62.5},
         [](const BatchLogRec& r) { return r.mashGravityTemp; }},
    };
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(test::kTravelDesktops[d]);
        test::useRegional(test::kTravelDesktops[d]);
        listRecipeLogs();
        batchLog().newLog();
        QPointer<frmBatchLog> f = frmBatchLog::instance();
        f->show();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        f->cmdToday_Click();
        QHash<const char*, QString> shown;
        for (const auto& c : cases) {
            QLineEdit* box = c.box ? f->*c.box : f->txtCapacity[static_cast<size_t>(c.index)];
            if (std::isnan(c.value[d])) {
                typeAndLeave(box, QString::fromLatin1(c.typed));
                EXPECT_EQ(prompt.shown.size(), 1) << c.name;
                EXPECT_TRUE(box->hasFocus()) << c.name << ": kept to correct";
                prompt.shown.clear();
                box->clear();
                continue;
            }
            typeAndLeave(box, QString::fromLatin1(c.typed));
            shown.insert(c.name, box->text());
            EXPECT_EQ(boxValue(box->text()), c.value[d]) << c.name << ": shows " << box->text().toStdString();
            // No text is cleared after a key: the box shows the desktop's sign.
            EXPECT_FALSE(box->text().contains(regional().decimalPoint == QLatin1Char('.') ? u',' : u'.'))
                << c.name << ": " << box->text().toStdString();
        }
        EXPECT_TRUE(prompt.shown.isEmpty());
        f->mnuFileSave_Click();
        BatchLogRec back;
        ASSERT_TRUE(readBatchLogRecord(batchLog().recordNumber(), back));
        for (const auto& c : cases) {
            if (std::isnan(c.value[d])) continue;
            EXPECT_EQ(c.stored(back), c.value[d]) << c.name;
            EXPECT_EQ(val(shown.value(c.name)), c.value[d]) << c.name << ": what the box shows is what is stored";
        }
        f->close();
        QApplication::processEvents();
    }
    setRegional(Regional::usEnglish());
}

// Every date box of the log: the desktop's short date, as the desktop writes
// it, and the stored form are taken and shown as the log keeps dates;
// anything else is refused with a message naming the forms the box takes on
// that desktop, and the box is cleared, never kept as a run of digits.
TEST_F(BatchLogBoxesTest, DateBoxesTakeTheDesktopsShortDate)
{
    const struct {
        const char* desktop;
        const char* typed;
        const char* shown; // "" where the date is refused
        const char* advice; // the message's second line where it is refused
    } cases[] = {
        {"en_US", "12/20/2026", "Dec-20-2026", ""},
        {"en_US", "3/5/26", "Mar-05-2026", ""},
        {"en_US", "Mar-05-2026", "Mar-05-2026", ""},
        {"en_US", "20.12.2026", "", "Enter Date as Month/Day/Year (12/14/2026) or Dec-14-2026"},
        {"en_GB", "05/03/2026", "Mar-05-2026", ""},
        {"en_GB", "03/05/2026", "May-03-2026", ""},
        {"en_GB", "Mar-05-2026", "Mar-05-2026", ""},
        {"en_GB", "12/20/2026", "", "Enter Date as Day/Month/Year (14/12/2026) or Dec-14-2026"},
        {"de_DE", "20.12.2026", "Dec-20-2026", ""},
        {"de_DE", "05.03.26", "Mar-05-2026", ""},
        {"de_DE", "Mar-05-2026", "Mar-05-2026", ""},
        {"de_DE", "12/20/2026", "", "Enter Date as Day.Month.Year (14.12.2026) or Dec-14-2026"},
        {"de_CH", "20.12.2026", "Dec-20-2026", ""},
        {"fr_FR", "20/12/2026", "Dec-20-2026", ""},
        {"fr_FR", "05/03/2026", "Mar-05-2026", ""},
        {"fr_FR", "mar-05-2026", "Mar-05-2026", ""},
        {"fr_FR", "32/03/2026", "", "Enter Date as Day/Month/Year (14/12/2026) or Dec-14-2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.typed);
        test::useRegional(c.desktop);
        listRecipeLogs();
        batchLog().newLog();
        QPointer<frmBatchLog> f = frmBatchLog::instance();
        f->show();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        f->cmdToday_Click();
        for (QLineEdit* box : {f->txtDateBrewed, f->txtReadDate, f->txtDateCond}) {
            prompt.shown.clear();
            typeAndLeave(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << box->objectName().toStdString();
            if (*c.shown) {
                EXPECT_TRUE(prompt.shown.isEmpty());
            } else {
                ASSERT_EQ(prompt.shown.size(), 1);
                EXPECT_EQ(prompt.last().text, QStringLiteral("   Invalid or Ambiguous Date\n\n") + QLatin1String(c.advice));
            }
        }
        f->mnuFileSave_Click();
        BatchLogRec back;
        ASSERT_TRUE(readBatchLogRecord(batchLog().recordNumber(), back));
        // A field left empty may be kept as blanks or as zero bytes.
        const auto text = [](QString field) { return trimBlanks(field.remove(QChar(0))); };
        EXPECT_EQ(text(back.dateBrewed), c.shown);
        EXPECT_EQ(text(back.readingDate[1]), c.shown);
        EXPECT_EQ(text(back.dateConditioned), c.shown);
        f->close();
        QApplication::processEvents();
    }
    setRegional(Regional::usEnglish());
}

} // namespace
} // namespace qv::test
