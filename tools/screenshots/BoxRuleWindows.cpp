// Pictures of the boxes that read a whole text by their field's rule where
// Qt's own boxes dropped keys: Page Setup's margins on a Swiss desktop with
// "12,5" typed, and the screen as a whole while it is up:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='BoxRuleScreenshots.*'
#include "ShotFolder.h"
#include "kit/UiNumericBox.h"
#include "services/QtDrawTarget.h"
#include "support/QvTest.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace qv;

namespace {

class BoxRuleScreenshots : public test::QvTest {
protected:
    void TearDown() override
    {
        setRegional(Regional::usEnglish());
        QvTest::TearDown();
    }
};

TEST_F(BoxRuleScreenshots, PageSetupMargins)
{
    const QString out = shots::shotFolder();
    ASSERT_FALSE(out.isEmpty()) << "set QV_SCREENSHOTS";
    test::useRegional("de_CH");
    setPrintToPdf(path(QStringLiteral("page.pdf")));
    bool shown = false;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (QComboBox* units : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < units->count(); ++i)
                if (units->itemText(i).contains(QStringLiteral("Millimet"), Qt::CaseInsensitive))
                    units->setCurrentIndex(i);
        if (auto* box = dialog->findChild<NumericBox*>(QStringLiteral("leftMargin"))) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("12,5"));
            QTest::keyClick(box, Qt::Key_Tab);
        }
        QTest::qWait(300);
        shown = shots::saveShot(dialog, out, QStringLiteral("page-setup-margins.png"));
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(out).filePath(QStringLiteral("page-setup-screen.png")));
        dialog->accept();
    });
    runPageSetup(nullptr, QStringLiteral("Page Setup"));
    EXPECT_TRUE(shown);
}

} // namespace
