/*
 * Tests the print preview window, and printing through it, by registering two small reports that
 * record how they were drawn. A test shows the window first, so that its zoom has settled, then
 * prints a report and works the zoom box, the page commands, the dialogs or the printer. The
 * recorded draw counts, scales and page numbers tell a real redraw from a change that just moves
 * or relabels pictures already there. The fixture pins paper, window size and locale beforehand
 * and takes its report callbacks out again afterwards, because the callbacks point into the
 * fixture itself.
 */
#include "services/Printing.h"
#include "services/QtDrawTarget.h"
#include "services/frmPreview.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "support/QvTest.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QFileInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTest>
#include <ostream>


using namespace qv;

namespace {

// A report of a given number of body lines, recording how it was asked for.
struct TestReport {
    // The default of 100 lines runs to three pages, a figure the paging, zoom and PDF tests count
    // on. The fixture cuts its short report to 5 lines, which fit on one page.
    int lines = 100;
    // Goes up with each draw, so an unchanged count proves that a command left the drawn pages
    // alone.
    int calls = 0;
    // Stays 0 until the first draw, then holds the factor handed in: 1.0 is full size and 0.75 is
    // the 75% zoom.
    double lastScale = 0;
    QList<int> footerPages; // page number of each page drawn, from the engine

    // Takes the scale by reference to match the callback the registry expects, but just reads it.
    // The frame of the first page is drawn before the body, and the body then starts at 1.4, below
    // the title band.
    void draw(DrawTarget& t, double& scale)
    {
        ++calls;
        lastScale = scale;
        // None of the drawing calls below is given the scale, so it is put into this shared
        // variable before the first of them runs.
        printScale = scale;
        printPageFrame(t, QStringLiteral("Quintavelo Test Report"), QStringLiteral("date"), QString(), 0.75);
        // Assigned rather than appended: a redraw starts a new list with its first page instead of
        // adding to the pages of the draw before.
        footerPages = {printJob.pageCount};
        t.setCurrentY(1.4);
        for (int i = 1; i <= lines; ++i) {
            t.print(QStringLiteral("Line %1 of the test report").arg(i), false);
            t.setCurrentX(5.0);
            printRightAligned(t, i * 1.25, QStringLiteral("Currency"), 7.5);
            lineFeed(t, 1, 12, 0);
            // Read straight after lineFeed, before the next feed can change the flag. With 100
            // lines this adds 2 and 3 to the 1 stored above, which gives the list 1, 2, 3 that the
            // tests expect.
            if (newPageStarted) footerPages.append(printJob.pageCount);
        }
    }
};

// Sets the shared printing state to known values for one test and gives it helpers that work the
// window as a user would.
class PreviewTest : public test::QvTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because path() and the settings store are used right below.
        QvTest::SetUp();
        // A known paper whatever printers the machine has: Letter, no margins.
        setPrintToPdf(path(QStringLiteral("printed.pdf")));
        // A window of 600 by 600 pixels at 96 dots per inch.
        settings.values.insert(QStringLiteral("Preview/MainWidth"), QStringLiteral("9000"));
        // The sizes are stored in twips, 1440 to the inch. At 96 dots per inch a pixel is 1440 /
        // 96 = 15 twips, so 9000 stands for 600 pixels. They have to be stored before a test asks
        // for the window.
        settings.values.insert(QStringLiteral("Preview/MainHeight"), QStringLiteral("9000"));
        settings.values.insert(QStringLiteral("Preview/MainLeft"), QStringLiteral("0"));
        settings.values.insert(QStringLiteral("Preview/MainTop"), QStringLiteral("0"));
        // The callbacks capture this fixture, so they must not stay registered once it is gone;
        // TearDown replaces them with empty ones.
        registerReport(reportBeerStyles, [this](DrawTarget& t, double& s) { longReport.draw(t, s); });
        registerReport(reportRecipe, [this](DrawTarget& t, double& s) { shortReport.draw(t, s); });
        // Setting the length after the registration is early enough, since the callback reaches
        // the member through the fixture when it draws.
        shortReport.lines = 5;
        // US measures: Letter paper until Page Setup chooses another.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        // Clears the whole run of numbers from 1 to 8 and not just the two from SetUp, because a
        // test may register a report of its own whose callbacks capture that test's local
        // variables.
        for (int id = 1; id <= 8; ++id) registerReport(id, {}, {});
        setPrintToPdf(QString());
        resetPrintChoices();
        QvTest::TearDown();
    }

    // The events are processed so that showing and resizing have taken effect on return. By then
    // the page has been fitted to the width; before the first show the box still reads 0%.
    frmPreview* shownPreview()
    {
        frmPreview* p = frmPreview::instance();
        p->show();
        QApplication::processEvents();
        return p;
    }

    // Picks a list entry when the text is one, such as 75%, and otherwise types the text and
    // presses Enter, as with 10 or 200. The signals are emitted by hand, because Qt sends
    // activated and returnPressed for a user's action and not when code sets the index or the
    // text.
    void chooseZoom(frmPreview* p, const QString& text)
    {
        const int index = p->cboViewSize->findText(text);
        if (index >= 0) {
            p->cboViewSize->setCurrentIndex(index);
            p->cboViewSize->setEditText(text);
            emit p->cboViewSize->activated(index);
        } else {
            p->cboViewSize->setEditText(text);
            emit p->cboViewSize->lineEdit()->returnPressed();
        }
    }

    // Answers from the menu entry and checks on the way that the toolbar button agrees. A key
    // other than Next is read from the Previous menu entry.
    static bool enabled(frmPreview* p, const QString& key)
    {
        const bool menu = key == QLatin1String("Next") ? p->mnuViewNext->isEnabled() : p->mnuViewPrevious->isEnabled();
        EXPECT_EQ(menu, p->toolButton(key)->isEnabled()) << key.toStdString();
        return menu;
    }

    // Drawn for reportBeerStyles and three pages long, unless a test changes its length.
    TestReport longReport;
    // Drawn for reportRecipe and one page long.
    TestReport shortReport;
};

TEST_F(PreviewTest, LoadsWithItsControlsAndFitsThePageWidthWhenShown)
{
    frmPreview* p = frmPreview::instance();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Print Preview"));
    QStringList entries;
    for (int i = 0; i < p->cboViewSize->count(); ++i) entries << p->cboViewSize->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Page Width", "Whole Page", "150%", "100%", "75%", "50%"}));
    // Before the first show the box and the zoom differ: the text is 0% while the zoom in force is
    // 100.
    EXPECT_EQ(p->cboViewSize->currentText(), QStringLiteral("0%"));
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(p->zoomPercent(), 100);
    EXPECT_FALSE(enabled(p, QStringLiteral("Next")));
    EXPECT_FALSE(enabled(p, QStringLiteral("Previous")));
    for (const char* key : {"Print", "Save", "Previous", "Next", "Close"})
        EXPECT_NE(p->toolButton(QString::fromLatin1(key)), nullptr) << key;
    EXPECT_EQ(p->toolButton(QStringLiteral("Print"))->toolTip(), QStringLiteral("Print Report"));

    p->show();
    QApplication::processEvents();
    const int viewWidth = pixelsToTwips(p->picViewPort->width(), p);
    // The view port's width depends on the window's frame and bars, so the expected zoom is worked
    // out from the measured width and the 8.5 inches of paper instead of being written as a fixed
    // figure.
    EXPECT_EQ(p->cboViewSize->currentText(), fitZoomText(viewWidth, 8.5));
    EXPECT_EQ(p->zoomPercent(), zoomNumber(fitZoomText(viewWidth, 8.5)));
    // Mode 0 fits the page width. The zoom test below meets the other two: 1 for the whole page
    // and 2 for a percentage.
    EXPECT_EQ(p->viewMode(), 0);
    EXPECT_TRUE(p->HScrollBar->isHidden()) << "the page fits the width";
    EXPECT_FALSE(p->VScrollBar->isHidden());
}

TEST_F(PreviewTest, NothingToRedrawBeforeAnyReportAndUnknownReportsSaySo)
{
    frmPreview* p = shownPreview();
    // Number 0 means that there is no report yet: nothing is drawn and no message appears.
    p->printReport(0, 0);
    EXPECT_EQ(longReport.calls, 0);
    EXPECT_TRUE(prompt.shown.isEmpty());

    p->printReport(9, 0);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("This Report Not Implemented Yet"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Reports"));

    // A report whose window is not built yet shows an empty preview.
    p->printReport(reportInventory, 0);
    // The count stays at the one message from number 9. This report has no callback here, yet its
    // number is accepted and remembered as the last report.
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(p->lastReport(), reportInventory);
}

TEST_F(PreviewTest, PagesThroughAMultiPageReport)
{
    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    EXPECT_EQ(longReport.calls, 1);
    // Stops the test on a wrong count, because the lines below index the list up to its third
    // picture.
    ASSERT_EQ(p->picPageImage.size(), 3);
    EXPECT_EQ(longReport.footerPages, (QList<int>{1, 2, 3}));
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_TRUE(enabled(p, QStringLiteral("Next")));
    EXPECT_FALSE(enabled(p, QStringLiteral("Previous")));
    EXPECT_EQ(p->shownPage(), 1);
    // Every page keeps the size of the first.
    EXPECT_EQ(p->picPageImage[2]->size(), p->picPageImage[0]->size());

    p->mnuViewNext_Click();
    EXPECT_EQ(p->shownPage(), 2);
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 2 of 3"));
    EXPECT_TRUE(enabled(p, QStringLiteral("Previous")));
    // Turning the page hides the picture that was on show; the picture itself stays in the list
    // for the way back.
    EXPECT_TRUE(p->picPageImage[0]->isHidden());
    p->tbToolBar_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(p->shownPage(), 3);
    EXPECT_FALSE(enabled(p, QStringLiteral("Next")));
    p->mnuViewNext_Click(); // nothing beyond the last page
    EXPECT_EQ(p->shownPage(), 3);
    p->mnuViewPrevious_Click();
    p->mnuViewPrevious_Click();
    EXPECT_EQ(p->shownPage(), 1);
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(enabled(p, QStringLiteral("Previous")));
    EXPECT_TRUE(enabled(p, QStringLiteral("Next")));

    // A fresh one-page report drops the extra pages.
    p->printReport(reportRecipe, 0);
    // The three pictures shrink to one, and both page commands go off because the only page is the
    // first and the last at once.
    EXPECT_EQ(p->picPageImage.size(), 1);
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(enabled(p, QStringLiteral("Next")));
    EXPECT_FALSE(enabled(p, QStringLiteral("Previous")));
}

// The page keys turn the pages wherever the focus is in the preview.
TEST_F(PreviewTest, PageKeysTurnThePages)
{
    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    ASSERT_EQ(p->picPageImage.size(), 3);
    p->activateWindow();
    // activateWindow is a request to the window system that may not be met at once, so Qt is told
    // directly when the window is not active yet. Without an active window the keys below could
    // miss their target.
    if (QApplication::activeWindow() != p) QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    // The steps depend on their order, each starting from the page the one before left. The third
    // PageDown stays on page 3 and the PageUp after Home stays on page 1, so both ends are tried
    // as well.
    const struct {
        int key;
        int page;
    } steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3}, {Qt::Key_Home, 1},
                 {Qt::Key_PageUp, 1},   {Qt::Key_End, 3},      {Qt::Key_PageUp, 2},   {Qt::Key_Home, 1}};
    for (const auto& step : steps) {
        // The focus is looked up anew for each key, as a page turn may move it. The window takes
        // the key itself when none of its widgets has the focus.
        QTest::keyClick(p->focusWidget() ? p->focusWidget() : p, static_cast<Qt::Key>(step.key));
        EXPECT_EQ(p->shownPage(), step.page) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page %1 of 3").arg(step.page));
    }
}

TEST_F(PreviewTest, ZoomRedrawsTheLastReportAndKeepsThePageOnShow)
{
    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    p->mnuViewNext_Click();
    // Taken after the page turn, so the differences below measure the zoom alone.
    const int callsBefore = longReport.calls;

    chooseZoom(p, QStringLiteral("75%"));
    EXPECT_EQ(p->zoomPercent(), 75);
    EXPECT_EQ(p->viewMode(), 2);
    EXPECT_EQ(p->cboViewSize->currentText(), QStringLiteral("75%"));
    EXPECT_EQ(longReport.calls, callsBefore + 1);
    EXPECT_NEAR(longReport.lastScale, 0.75, 0.01);
    EXPECT_EQ(p->picPageImage.size(), 3);
    EXPECT_EQ(p->shownPage(), 2);
    EXPECT_EQ(p->txtPageNum->text(), QStringLiteral("Page 2 of 3"));
    // The page is 8.5 * 1440 = 12240 twips wide, and 75% of that is 9180 twips, or 612 pixels at
    // 96 dots per inch.
    EXPECT_EQ(p->picPageImage[0]->width(), twipsToPixels(9180, p)); // 75 % of 8.5 inches

    // The entry that is already the zoom only rewrites the box.
    chooseZoom(p, QStringLiteral("75%"));
    EXPECT_EQ(longReport.calls, callsBefore + 1);

    // At 150 % the page is wider than the view port: both bars scroll it.
    chooseZoom(p, QStringLiteral("150%"));
    EXPECT_EQ(longReport.calls, callsBefore + 2);
    ASSERT_FALSE(p->HScrollBar->isHidden());
    // The bars count in twips and reach 250 beyond the page on either side. At 96 dots per inch a
    // page at 150% is 1224 pixels or 18360 twips wide; in a view of 9000 twips the range would be
    // -250 to 18360 - 9000 + 250 = 9610.
    EXPECT_EQ(p->HScrollBar->minimum(), -250);
    const int pageTwips = pixelsToTwips(p->pageImage()->width(), p);
    EXPECT_EQ(p->HScrollBar->maximum(), pageTwips - pixelsToTwips(p->picViewPort->width(), p) + 250);
    p->HScrollBar->setValue(1000);
    // Scrolling right moves the page left by the same distance. The picture checked is the second,
    // since the zoom kept page 2 on show.
    EXPECT_EQ(p->picPageImage[1]->x(), twipsToPixels(-1000, p)) << "the page on show moves";

    // Whole page centres the sheet.
    chooseZoom(p, QStringLiteral("Whole Page"));
    EXPECT_EQ(p->viewMode(), 1);
    const int viewWidth = pixelsToTwips(p->picViewPort->width(), p);
    const int viewHeight = pixelsToTwips(p->picViewPort->height(), p);
    // The whole page is fitted by its height of 11 inches, whereas the page width entry goes by
    // the 8.5 inches.
    EXPECT_EQ(p->cboViewSize->currentText(), fitZoomText(viewHeight, 11.0));
    // The room left beside the sheet is halved. At 50%, for example, the sheet is 6120 twips wide,
    // and a view of 9000 leaves (9000 - 6120) / 2 = 1440 on the left.
    EXPECT_EQ(p->pageLeft(), roundHalfEven((viewWidth - 12240 * p->zoomPercent() / 100.0) / 2));
}

TEST_F(PreviewTest, ZoomOutsideItsLimitsIsRefused)
{
    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    chooseZoom(p, QStringLiteral("100%"));
    const int calls = longReport.calls;
    // Two kinds of refusal are mixed here: 200 and 9% are numbers outside the limits, while abc
    // and 120x are no numbers, although 120x starts with one that would be allowed.
    for (const char* typed : {"200", "9%", "abc", "120x"}) {
        SCOPED_TRACE(typed);
        // Emptied in each round, so the count of one below belongs to this text alone.
        prompt.shown.clear();
        chooseZoom(p, QString::fromLatin1(typed));
        ASSERT_EQ(prompt.shown.size(), 1);
        // A text that is no zoom is told as a box tells it, never read by its start.
        const bool number = QByteArray(typed).back() != 'c' && QByteArray(typed).back() != 'x';
        // The last character tells the kinds apart: c and x end the two texts that are no numbers.
        // A new text with another ending needs that condition extended.
        EXPECT_EQ(prompt.last().text, number ? QStringLiteral("Scaling Factor Must be Between 10% - 150%")
                                             : unreadableNumberMessage(QString::fromLatin1(typed)));
        // A refused text does not stay in the box; the zoom in force is written back and nothing
        // is redrawn.
        EXPECT_EQ(p->cboViewSize->currentText(), QStringLiteral("100%"));
        EXPECT_EQ(p->zoomPercent(), 100);
        EXPECT_EQ(longReport.calls, calls);
    }
    prompt.shown.clear();
    // The lower limit itself is allowed, and a number typed without its percent sign gets one in
    // the box.
    chooseZoom(p, QStringLiteral("10"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(p->zoomPercent(), 10);
    EXPECT_EQ(p->cboViewSize->currentText(), QStringLiteral("10%"));
}

TEST_F(PreviewTest, PrintingGoesToThePrinterAndLaterPreviewsUseTheZoomAgain)
{
    frmPreview* p = shownPreview();
    chooseZoom(p, QStringLiteral("50%"));
    p->printReport(reportRecipe, 0);
    // The zoom was chosen before there was a report to redraw, and the first report is still drawn
    // at it.
    ASSERT_NEAR(shortReport.lastScale, 0.5, 0.01);

    // Printed from its window: the preview's pictures stay as they were.
    p->printReport(reportBeerStyles, 1);
    // The second argument of printReport is 1 for the printer and 0 for the preview. The printer
    // draws at full size whatever zoom the preview has.
    EXPECT_EQ(longReport.calls, 1);
    EXPECT_DOUBLE_EQ(longReport.lastScale, 1.0);
    EXPECT_EQ(longReport.footerPages, (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(lineWidthFactor, 2.5);
    // The one picture is still that of the short report; the three printed pages made none.
    EXPECT_EQ(p->picPageImage.size(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QByteArray pdf = readFile(path(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Counts the page objects by their text in the file. The character after Page is part of the
    // pattern because the node that groups them is written as /Type /Pages and would be counted
    // too.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);

    // The preview's own commands act on the printed report.
    EXPECT_EQ(p->lastReport(), reportBeerStyles);
    // The zoom redraws the last report, which is now the printed one, although the pictures on
    // show were those of the short report.
    chooseZoom(p, QStringLiteral("75%"));
    EXPECT_EQ(longReport.calls, 2);
    EXPECT_NEAR(longReport.lastScale, 0.75, 0.01);

    // A fresh preview after a print draws at the zoom's scale, not the printer's.
    p->printReport(reportBeerStyles, 1);
    p->printReport(reportRecipe, 0);
    EXPECT_NEAR(shortReport.lastScale, 0.75, 0.01);
}

// Without a printer, Print offers the print dialog, whose choice is a PDF
// file; Cancel prints nothing and says nothing; the file holds the pages the
// preview shows.
TEST_F(PreviewTest, WithoutAPrinterPrintingAsksForAPdfFileWithThePreviewsPages)
{
    // The PDF target from SetUp has to go first, since the test is about having no printer at all.
    // On a machine with a printer installed it is skipped.
    setPrintToPdf(QString());
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    const PrinterPage page = readPrinterPage();
    EXPECT_FALSE(page.available);
    EXPECT_DOUBLE_EQ(page.paperWidth, 8.5);
    EXPECT_DOUBLE_EQ(page.paperHeight, 11.0);
    EXPECT_DOUBLE_EQ(page.offsetX, 0.0);

    QStringList dialogTitles;
    bool accept = false;
    // A folder of the user's (the program folder is never proposed).
    QDir().mkpath(path(QStringLiteral("Reports")));
    const QString pdf = path(QStringLiteral("Reports/report.pdf"));
    QStringList proposed;
    // Takes the place of the print dialog: it notes the title and the proposed file, puts in a
    // file of its own and answers with accept, where false is Cancel. The file name is set on a
    // cancel too, and even then nothing may be written to it.
    setPrintDialogRunner([&](QPrinter& printer, const QString& title) {
        dialogTitles << title;
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        proposed << printer.outputFileName();
        printer.setOutputFileName(pdf);
        return accept;
    });

    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    EXPECT_EQ(p->picPageImage.size(), 3);
    p->mnuFilePrint_Click();
    EXPECT_EQ(dialogTitles, QStringList{QStringLiteral("Print")});
    // The one draw counted is the preview's own.
    EXPECT_EQ(longReport.calls, 1) << "cancelled: nothing was drawn for the printer";
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));

    accept = true;
    p->mnuFilePrint_Click();
    // Printing draws the report again for the printer instead of copying the preview's pictures,
    // hence one more draw.
    EXPECT_EQ(longReport.calls, 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QByteArray bytes = readFile(pdf);
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3)
        << "one PDF page per preview page";
    // The program goes on: the preview still redraws.
    chooseZoom(p, QStringLiteral("50%"));
    EXPECT_EQ(longReport.calls, 3);

    // Printing again proposes a fresh file beside the last one, never the
    // report printed before.
    accept = false;
    p->mnuFilePrint_Click();
    // Three dialogs were opened: cancelled, accepted and cancelled again. The third proposal is
    // the one made after a file had been printed.
    ASSERT_EQ(proposed.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(proposed[2])) << proposed[2].toStdString();
    EXPECT_EQ(QFileInfo(proposed[2]).absolutePath(), QFileInfo(pdf).absolutePath());
    EXPECT_TRUE(proposed[2].endsWith(QLatin1String(".pdf")));
}

TEST_F(PreviewTest, SaveToFileAsksForACsvFileForReportsThatHaveOne)
{
    QStringList written;
    bool writable = true;
    // The third argument writes the report to a file; the reports from SetUp have none. Both
    // variables are captured by reference, so the test can make a later write fail by changing
    // writable.
    registerReport(reportInventory, [](DrawTarget&, double&) {}, [&](const QString& file) {
        written << file;
        return writable ? ReportFileOutcome::Written : ReportFileOutcome::NotWritten;
    });
    frmPreview* p = shownPreview();

    p->printReport(reportRecipe, 0);
    p->mnuFileSave_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Function Not Available. Try Export"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Save to File"));
    // The report without a writer is turned down before a file dialog opens.
    EXPECT_TRUE(dialogs.requests.isEmpty());

    p->printReport(reportInventory, 0);
    const QString target = path(QStringLiteral("Reports/stock.csv"));
    QDir().mkpath(path(QStringLiteral("Reports"))); // the folder the user picks the file in
    // Answers for the next two file dialogs in turn: a file for the first, a cancel for the
    // second.
    dialogs.paths = {target, QString()};
    p->tbToolBar_ButtonClick(QStringLiteral("Save"));
    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.title, QStringLiteral("Save Report to CSV File"));
    EXPECT_EQ(r.fileName, QStringLiteral("Report.csv"));
    EXPECT_EQ(r.filter, QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.defaultExt, QStringLiteral("csv"));
    EXPECT_TRUE(r.overwritePrompt);
    // Nothing remembered: a folder of the user's, never the program folder.
    EXPECT_TRUE(QFileInfo(r.startFolder).isDir()) << r.startFolder.toStdString();
    EXPECT_NE(QDir(r.startFolder), QDir(programDir()));
    EXPECT_EQ(written, QStringList{target});
    // What is remembered is the folder, not the file chosen in it.
    EXPECT_EQ(settings.values.value(QStringLiteral("Save To File/File Path")), path(QStringLiteral("Reports")));

    // Next time it starts in that folder; a cancel writes nothing.
    p->saveToFile(0);
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].startFolder, path(QStringLiteral("Reports")));
    EXPECT_EQ(written.size(), 1);
    // The cancel is silent: the one message is still that of the first report.
    EXPECT_EQ(prompt.shown.size(), 1);

    // A file the report could not write is told of.
    writable = false;
    dialogs.paths = {target};
    p->saveToFile(0);
    // The writer was called and noted the file, and it is its NotWritten result that brings up the
    // message.
    EXPECT_EQ(written.size(), 2);
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Unable to Generate Output File"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
}

TEST_F(PreviewTest, ClosingHidesAndKeepsThePagesAndZoom)
{
    frmPreview* p = shownPreview();
    p->printReport(reportBeerStyles, 0);
    chooseZoom(p, QStringLiteral("75%"));
    p->mnuViewNext_Click();
    p->close();
    EXPECT_TRUE(p->isHidden());
    // Closing hides the window and does not delete it, so the pointer stays good and the same
    // object is handed out again.
    EXPECT_EQ(frmPreview::instance(), p);
    EXPECT_TRUE(settings.values.contains(QStringLiteral("Preview/MainWidth")));
    EXPECT_EQ(settings.values.value(QStringLiteral("Preview/WindowState")), QStringLiteral("0"));

    p->show();
    QApplication::processEvents();
    // Showing the window a second time does not fit the page to the width again, as the first show
    // did; the chosen zoom stays.
    EXPECT_EQ(p->zoomPercent(), 75);
    EXPECT_EQ(p->shownPage(), 2);
    EXPECT_EQ(p->picPageImage.size(), 3);
}

TEST_F(PreviewTest, APreviewPageShowsTheFrameWhereThePaperHasIt)
{
    frmPreview* p = shownPreview();
    chooseZoom(p, QStringLiteral("100%"));
    p->printReport(reportBeerStyles, 0);
    // A copy of the first page as drawn. The zoom was set to 100% before the report was drawn, so
    // at 96 dots per inch it is 816 pixels wide.
    const QImage page = p->picPageImage[0]->image;
    ASSERT_FALSE(page.isNull());
    // To look at the page: QV_PREVIEW_PNG=/some/file.png keeps a copy outside the test's folder.
    ASSERT_TRUE(page.save(path(QStringLiteral("preview-page1.png"))));
    if (qEnvironmentVariableIsSet("QV_PREVIEW_PNG")) page.save(qEnvironmentVariable("QV_PREVIEW_PNG"));

    // Taken from the picture's own width, so positions in inches hold at other densities too. A
    // width of 816 gives 96 pixels per inch, and x = 0.5 reads column 48.
    const double ppi = page.width() / 8.5; // pixels per inch of paper
    auto at = [&](double x, double y) { return page.pixelColor(qRound(x * ppi), qRound(y * ppi)); };
    EXPECT_EQ(at(0.25, 0.25), QColor(Qt::white)) << "outside the border";
    EXPECT_EQ(at(0.5, 5.0), QColor(Qt::black)) << "left border";
    EXPECT_EQ(at(8.0, 5.0), QColor(Qt::black)) << "right border";
    EXPECT_EQ(at(4.0, 10.5), QColor(Qt::black)) << "bottom border";
    EXPECT_EQ(at(0.7, 0.7), QColor(200, 200, 200)) << "title band";
    EXPECT_EQ(at(0.7, 1.35), QColor(Qt::white)) << "below the band of one subtitle";
    // Some ink in the title, the footer and the first body line.
    auto inkIn = [&](double x1, double y1, double x2, double y2) {
        // Counts pixels of a lightness below 100 on a scale up to 255. The title band, at 200, is
        // not taken for ink.
        int dark = 0;
        for (int y = qRound(y1 * ppi); y < qRound(y2 * ppi); ++y)
            for (int x = qRound(x1 * ppi); x < qRound(x2 * ppi); ++x)
                if (page.pixelColor(x, y).lightness() < 100) ++dark;
        return dark;
    };
    // The amounts of ink have just a lower bound, because the exact number depends on the
    // machine's fonts. The gap checked last must hold none at all.
    EXPECT_GT(inkIn(2.0, 0.5, 6.5, 0.85), 100) << "title";
    EXPECT_GT(inkIn(0.5, 10.36, 2.5, 10.5), 10) << "product line";
    EXPECT_GT(inkIn(7.2, 10.3, 7.9, 10.5), 10) << "page number";
    EXPECT_GT(inkIn(0.75, 1.4, 3.0, 1.6), 50) << "first body line";
    EXPECT_EQ(inkIn(3.2, 1.4, 6.0, 1.6), 0) << "gap before the amounts";
}

} // namespace
