// Every report printed into a PDF file on the pages a user may choose in
// Page Setup, its text read back from the file: every word stands inside the
// frame on the paper (inside the margins chosen), every page has its footer,
// and no word the report prints on an upright letter page is lost; no word
// stands on the frame line.
#include "EveryWindow.h"
#include "inventory/ShoppingList.h"
#include "library/RecipeStore.h"
#include "support/SampleRecipes.h"
#include "services/Printing.h"
#include "services/QtDrawTarget.h"
#include "support/QtPrinters.h"
#include "support/WindowControls.h"

#include "recipe/frmComments.h"
#include "services/frmPreview.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QAction>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace qv::test {
namespace {

struct PdfWord {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the paper's top-left corner
};

struct PdfText {
    double pageWidth = 0; // points
    double pageHeight = 0;
    int pages = 0;
    QList<PdfWord> words;

    QSet<QString> wordSet() const
    {
        QSet<QString> out;
        for (const PdfWord& w : words) out.insert(w.text);
        return out;
    }
    QString pageText(int page) const
    {
        QStringList out;
        for (const PdfWord& w : words)
            if (w.page == page) out << w.text;
        return out.join(QLatin1Char(' '));
    }
};

// The words of a PDF file with their boxes, as pdftotext reads them.
PdfText readPdf(const QString& pdf)
{
    PdfText out;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing (scripts/install-deps.sh installs poppler-utils)";
        return out;
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << pdf.toStdString();
        return out;
    }
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++out.pages;
            out.pageWidth = a.value(QLatin1String("width")).toDouble();
            out.pageHeight = a.value(QLatin1String("height")).toDouble();
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = out.pages;
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            w.text = xml.readElementText();
            out.words << w;
        }
    }
    return out;
}

struct PageCase {
    const char* name;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    double marginMm;
};

class ReportPageSetupTest : public EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        // Rows for the lists, with names as long as their fields take.
        RecipeStore store;
        RecipeData stored;
        RecipeStore::initNewRecipe(stored);
        applySample(stored.recipe, {1, "Dunkelweizenbock Aged On Toasted Oak With Vanilla And Cherries",
                                    "Weizenbock", 0, "May-01-2008", 2});
        ASSERT_TRUE(store.saveRecipe(stored).saved);
        inventory().append(invMalt, QStringLiteral("Weyermann Carafa Special Type III Dehusked Malt"));
        // Every report's window registers its report.
        recipe();
        frmRecipeList::instance();
        frmBeerStyles::instance();
        frmInventory::instance();
        frmHopsUtilization::registerReport();
        frmHopsUtilization::instance();
        frmBatchLog::registerWithModule();
        frmBatchLog::instance();
        frmBatchLogList::instance();
        shoppingList().addItem(0, QStringLiteral("American Crystal Malt  60L"), 1, true, QStringLiteral("Lbs"), 1.65);
        shoppingList().addItem(1, QStringLiteral("East Kent Goldings"), 2, true, QStringLiteral("Oz"), 2.1);
    }
    void TearDown() override
    {
        setPrintToPdf(QString());
        EveryWindowTest::TearDown();
    }

    // Chooses the page in Page Setup as the user does: the dialog returns it.
    void choosePage(const PageCase& c)
    {
        const QPageLayout layout(QPageSize(c.paper), c.orientation,
                                 QMarginsF(c.marginMm, c.marginMm, c.marginMm, c.marginMm), QPageLayout::Millimeter);
        setPageSetupDialogRunner([layout](QPrinter& printer, const QString&) {
            return printer.setPageLayout(layout);
        });
        ASSERT_TRUE(runPageSetup());
    }

    PdfText print(int reportId, const QString& name)
    {
        const QString pdf = path(name + QStringLiteral(".pdf"));
        setPrintToPdf(pdf);
        frmPreview::instance()->printReport(static_cast<int16_t>(reportId), 1);
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
        return readPdf(pdf);
    }
};

TEST_F(ReportPageSetupTest, EveryReportKeepsToThePageAndMarginsChosen)
{
    const PageCase pages[] = {
        {"A4 landscape", QPageSize::A4, QPageLayout::Landscape, 0},
        {"letter, 20 mm margins", QPageSize::Letter, QPageLayout::Portrait, 20},
        {"A4 landscape, 20 mm margins", QPageSize::A4, QPageLayout::Landscape, 20},
        {"letter landscape", QPageSize::Letter, QPageLayout::Landscape, 0},
        {"A4", QPageSize::A4, QPageLayout::Portrait, 0},
    };
    // What each report prints on an upright letter page without margins.
    QMap<int, QSet<QString>> letterWords;
    for (int id = reportInventory; id <= reportBrewingDayForm; ++id) {
        const PdfText text = print(id, QStringLiteral("letter-%1").arg(id));
        ASSERT_GE(text.pages, 1) << "report " << id;
        letterWords[id] = text.wordSet();
        EXPECT_TRUE(letterWords[id].contains(QStringLiteral("Generated"))) << "report " << id;
    }
    EXPECT_TRUE(letterWords[reportShoppingList].contains(QStringLiteral("60L"))) << "the grade to buy";

    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        choosePage(c);
        const double edge = std::max(36.0, c.marginMm / 25.4 * 72.0); // the frame, in points from the paper's edge
        for (int id = reportInventory; id <= reportBrewingDayForm; ++id) {
            SCOPED_TRACE(::testing::Message() << "report " << id);
            const PdfText text = print(id, QStringLiteral("%1-%2").arg(QString::fromLatin1(c.name)).arg(id));
            ASSERT_GE(text.pages, 1);
            const bool wide = c.orientation == QPageLayout::Landscape;
            EXPECT_EQ(text.pageWidth > text.pageHeight, wide) << "the paper chosen";
            // Nothing outside the frame: no word in the margins or off the paper.
            for (const PdfWord& w : text.words) {
                EXPECT_TRUE(w.xMin >= edge - 1 && w.xMax <= text.pageWidth - edge + 1 && w.yMin >= edge - 1 &&
                            w.yMax <= text.pageHeight - edge + 1)
                    << "'" << w.text.toStdString() << "' at " << w.xMin << "," << w.yMin << " - " << w.xMax << ","
                    << w.yMax << " on a page of " << text.pageWidth << " x " << text.pageHeight;
            }
            // Each page has its footer.
            for (int page = 1; page <= text.pages; ++page) {
                const QString onPage = text.pageText(page);
                EXPECT_TRUE(onPage.contains(QStringLiteral("Generated by Quintavelo2 Software"))) << page;
                EXPECT_TRUE(onPage.contains(QStringLiteral("Page %1").arg(page))) << page << ": " << onPage.toStdString();
            }
            // Nothing the upright letter page shows is lost.
            QStringList lost;
            const QSet<QString> words = text.wordSet();
            static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
            for (const QString& w : letterWords[id])
                if (!words.contains(w) && !pageNumber.match(w).hasMatch()) lost << w; // pages differ in number
            EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// On the pages a user sets up most (upright Letter, A4 landscape with 20 mm
// margins) no word of any report stands on or past the frame line: each keeps
// clear of it. A reading's long note is printed whole, wrapped in its column.
TEST_F(ReportPageSetupTest, TextKeepsClearOfTheFrameAndLongNotesWrap)
{
    const QString note = QStringLiteral("KRAUSEN FELL, AIRLOCK STILL ACTIVE NEXT");
    frmBatchLog* log = frmBatchLog::instance();
    log->cmdToday_Click();
    log->txtReadGravity->setText(QStringLiteral("1.020"));
    log->txtReadNote->setText(note);
    ASSERT_EQ(log->readingRows().cellText(0, 4), note);

    const PageCase pages[] = {
        {"letter", QPageSize::Letter, QPageLayout::Portrait, 0},
        {"A4 landscape, 20 mm margins", QPageSize::A4, QPageLayout::Landscape, 20},
    };
    // The least room between a word and the frame line, in points.
    constexpr double kClearance = 2.0;
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        choosePage(c);
        const double edge = std::max(36.0, c.marginMm / 25.4 * 72.0); // the frame line, from the paper's edge
        for (int id = reportInventory; id <= reportBrewingDayForm; ++id) {
            SCOPED_TRACE(::testing::Message() << "report " << id);
            const PdfText text = print(id, QStringLiteral("clear-%1-%2").arg(c.marginMm).arg(id));
            ASSERT_GE(text.pages, 1);
            QStringList close;
            for (const PdfWord& w : text.words) {
                const double room = std::min({w.xMin - edge, text.pageWidth - edge - w.xMax, w.yMin - edge,
                                              text.pageHeight - edge - w.yMax});
                if (room < kClearance)
                    close << QStringLiteral("'%1' (%2 pt)").arg(w.text).arg(room, 0, 'f', 1);
            }
            EXPECT_TRUE(close.isEmpty()) << close.join(QLatin1Char(' ')).toStdString();
            if (id == reportBatchLog) {
                QStringList all;
                for (const PdfWord& w : text.words) all << w.text;
                EXPECT_TRUE(all.join(QLatin1Char(' ')).contains(note)) << all.join(QLatin1Char(' ')).toStdString();
            }
        }
    }
}

// The recipe sheet as a brewer prints it on upright Letter paper without a
// printer installed: Print Preview, then Print into a PDF file through the
// print dialog. The file has the pages the preview shows, at any zoom, and no
// page with only its frame and footer (a sheet whose last line ends at the
// foot of its page ends there).
TEST_F(ReportPageSetupTest, ThePrintedRecipeSheetHasThePreviewsPages)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    setPrintToPdf(QString());
    QString pdf;
    setPrintDialogRunner([&pdf](QPrinter& printer, const QString&) {
        printer.setOutputFileName(pdf);
        return true;
    });
    choosePage({"letter", QPageSize::Letter, QPageLayout::Portrait, 0});
    frmRecipe* w = recipe();
    w->show();
    frmPreview* preview = frmPreview::instance();
    for (const char* zoom : {"Page Width", "50%", "150%"}) {
        SCOPED_TRACE(zoom);
        // Comments from none to some that reach a second page, a line at a time.
        for (int n = 0; n <= 30; ++n) {
            SCOPED_TRACE(::testing::Message() << n << " comment lines");
            QStringList lines;
            for (int i = 1; i <= n; ++i) lines << QStringLiteral("Mash note %1: stirred and rested ten minutes").arg(i);
            test::ctl(frmComments::instance()).txtComment->setPlainText(lines.join(QLatin1Char('\n')));
            w->mnuFilePrint[0]->trigger();
            ASSERT_TRUE(preview->isVisible());
            if (n == 0) {
                const int index = preview->cboViewSize->findText(QString::fromLatin1(zoom));
                preview->cboViewSize->setCurrentIndex(index);
                emit preview->cboViewSize->activated(index);
            }
            const int shown = static_cast<int>(preview->picPageImage.size());
            pdf = path(QStringLiteral("sheet-%1.pdf").arg(n));
            w->mnuFilePrint[1]->trigger();
            ASSERT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
            const PdfText printed = readPdf(pdf);
            ASSERT_EQ(printed.pages, shown);
            EXPECT_EQ(printed.pageWidth, 612);
            EXPECT_EQ(printed.pageHeight, 792);
            for (int page = 1; page <= printed.pages; ++page) {
                const QString text = printed.pageText(page);
                EXPECT_TRUE(text.contains(QStringLiteral("Generated by Quintavelo2 Software"))) << page;
                EXPECT_GT(text.size(), QStringLiteral("Generated by Quintavelo2 Software Page 2").size() + 5)
                    << "page " << page << " holds only its frame and footer: " << text.toStdString();
            }
            EXPECT_EQ(preview->txtPageNum->text(), QStringLiteral("Page 1 of %1").arg(shown));
        }
    }
}

// Page Setup lays the preview on show out again on the paper chosen, at once:
// no change of zoom is needed, and what prints then is what it shows.
TEST_F(ReportPageSetupTest, PageSetupLaysThePreviewOutAgainAtOnce)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i) lines << QStringLiteral("Fermentation note %1").arg(i);
    frmRecipe* w = recipe();
    w->show();
    test::ctl(frmComments::instance()).txtComment->setPlainText(lines.join(QLatin1Char('\n')));
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    setPrintToPdf(pdf);
    choosePage({"letter", QPageSize::Letter, QPageLayout::Portrait, 0});
    w->mnuFilePrint[0]->trigger();
    frmPreview* preview = frmPreview::instance();
    const int viewMode = preview->viewMode();
    const PageCase pages[] = {
        {"letter landscape", QPageSize::Letter, QPageLayout::Landscape, 0},
        {"A4", QPageSize::A4, QPageLayout::Portrait, 0},
        {"A5, 20 mm margins", QPageSize::A5, QPageLayout::Portrait, 20},
    };
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        choosePage(c);
        const PagePicture* first = preview->picPageImage.first();
        const QSizeF paper = QPageSize(c.paper).size(QPageSize::Inch);
        const double upright = paper.width() / paper.height();
        EXPECT_NEAR(first->paperWidth / first->paperHeight,
                    c.orientation == QPageLayout::Landscape ? 1 / upright : upright, 0.01);
        EXPECT_NEAR(double(first->image.width()) / first->image.height(), first->paperWidth / first->paperHeight, 0.01);
        const int shown = static_cast<int>(preview->picPageImage.size());
        EXPECT_EQ(preview->txtPageNum->text(), QStringLiteral("Page 1 of %1").arg(shown));
        w->mnuFilePrint[1]->trigger();
        EXPECT_EQ(readPdf(pdf).pages, shown);
    }
    EXPECT_EQ(preview->viewMode(), viewMode) << "the page still fits the view's width";
}

} // namespace
} // namespace qv::test
