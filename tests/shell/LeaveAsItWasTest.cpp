// Leaving keeps nothing and holds nobody: a window that stepped aside for a
// dialog comes back as it was when the dialog is cancelled; a window modal
// to the whole program never hides minimised while it holds the others; and
// the boxes outside the calculators that took a number by its keys (Page
// Setup's margins, the preview's zoom) read the whole text or tell.
#include "EveryWindow.h"
#include "services/QtDrawTarget.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace qv::test {
namespace {

class LeaveAsItWasTest : public EveryWindowTest {
protected:
    void TearDown() override
    {
        setRegional(Regional::usEnglish());
        EveryWindowTest::TearDown();
    }
};

// Beer Styles steps aside for New Recipe; Cancel, Escape or the title bar's
// close bring it back with the style chosen, as it was.
TEST_F(LeaveAsItWasTest, CancelInNewRecipeBringsTheStylesBack)
{
    const std::vector<std::pair<const char*, std::function<void(dlgNewRecipe*)>>> leaves = {
        {"Cancel", [](dlgNewRecipe* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); }},
        {"Escape", [](dlgNewRecipe* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close", [](dlgNewRecipe* d) { d->close(); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        frmBeerStyles* styles = frmBeerStyles::instance();
        styles->show();
        QApplication::setActiveWindow(styles);
        QApplication::processEvents();
        const QRect placed = styles->geometry();
        styles->selectRow(2);
        const int row = styles->selectedRow();
        styles->mnuToolsCreate_Click();
        QApplication::processEvents();
        dlgNewRecipe* dialog = dlgNewRecipe::loaded();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(styles->isVisible()) << "it stepped aside";
        leave(dialog);
        QApplication::processEvents();
        EXPECT_TRUE(styles->isVisible()) << "back as it was";
        EXPECT_EQ(styles->selectedRow(), row);
        EXPECT_EQ(styles->geometry(), placed);
    }
}

// The Recipe Reader holds every other window while it is up: minimised, it
// would hold them out of sight, so it stays in sight.
TEST_F(LeaveAsItWasTest, AWindowModalToTheProgramIsNeverMinimised)
{
    frmRecReader* reader = frmRecReader::showFor(recipe());
    QApplication::processEvents();
    ASSERT_TRUE(reader->isVisible());
    ASSERT_EQ(QApplication::activeModalWidget(), reader);
    reader->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(reader->isMinimized());
    EXPECT_TRUE(reader->isVisible());
    // A window that holds nobody minimises as before.
    frmBeerStyles* styles = frmBeerStyles::instance();
    reader->close();
    QApplication::processEvents();
    styles->show();
    styles->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(styles->isMinimized());
    styles->showNormal();
}

// The preview's zoom is the whole text: "75x" is told and the zoom stays;
// "75 %" is a zoom.
TEST_F(LeaveAsItWasTest, ThePreviewsZoomIsReadWholeOrTold)
{
    frmPreview* preview = frmPreview::instance();
    preview->show();
    QApplication::processEvents();
    auto* zoom = preview->findChild<QComboBox*>();
    ASSERT_NE(zoom, nullptr);
    zoom->setCurrentText(QStringLiteral("75%"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(preview->zoomPercent(), 75);
    prompt.shown.clear();
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("120x"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QStringLiteral("120x")));
    EXPECT_EQ(preview->zoomPercent(), 75) << "never the number the text begins with";
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("120 %"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(preview->zoomPercent(), 120);
    preview->close();
}

// Page Setup's margins are number boxes of the program's: on a Swiss desktop
// "12,5" is 12.5 mm (never 125), and a text they cannot read is told and goes
// nowhere.
TEST_F(LeaveAsItWasTest, PageSetupMarginsReadTheWholeText)
{
    useRegional("de_CH");
    setPrintToPdf(path(QStringLiteral("page.pdf")));
    std::optional<double> left;
    int told = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Millimetres, whatever the dialog starts in.
        for (QComboBox* units : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < units->count(); ++i)
                if (units->itemText(i).contains(QStringLiteral("mm")) ||
                    units->itemText(i).contains(QStringLiteral("Millimet"), Qt::CaseInsensitive))
                    units->setCurrentIndex(i);
        QList<NumericBox*> margins;
        for (NumericBox* b : dialog->findChildren<NumericBox*>())
            if (b->objectName().contains(QStringLiteral("Margin"), Qt::CaseInsensitive)) margins.append(b);
        if (margins.isEmpty()) {
            dialog->reject();
            return;
        }
        NumericBox* box = dialog->findChild<NumericBox*>(QStringLiteral("leftMargin"));
        if (!box) box = margins.first();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1..2"));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        told = prompt.shown.size();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("12,5"));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        left = boxNumber(box);
        dialog->accept();
    });
    ASSERT_TRUE(runPageSetup(nullptr, QStringLiteral("Page Setup")));
    ASSERT_TRUE(left.has_value()) << "the dialog shows its margins in number boxes";
    EXPECT_EQ(*left, 12.5);
    EXPECT_EQ(told, 1);
    const QPageLayout chosen = defaultPageLayout();
    EXPECT_NEAR(chosen.margins(QPageLayout::Millimeter).left(), 12.5, 0.01);
}

} // namespace
} // namespace qv::test
