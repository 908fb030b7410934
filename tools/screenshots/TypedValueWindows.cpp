// Pictures of the boxes that keep what a brewer types (a cost below a cent,
// dates as the desktop writes them, an empty fermentation temperature, the
// malt colour's unit) and of the Properties window at its opening size, on
// the regional settings of a desktop (QV_SHOT_DESKTOP, "de_DE"; US English
// when unset) and at a font size (QV_SHOT_FONT_POINTS; the tests' own when unset):
//   QV_SCREENSHOTS=<folder> QV_SHOT_DESKTOP=de_DE qv_screenshots --gtest_filter='TypedValueScreenshots.*'
// Under a real display with a window manager each picture has a picture of
// the whole screen beside it.
#include "ShotFolder.h"
#include "common/TextRules.h"
#include "preferences/frmProperties.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmRecipe.h"
#include "support/QvTest.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>

using namespace qv;

namespace {

class TypedValueScreenshots : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
        const QByteArray desktop = qgetenv("QV_SHOT_DESKTOP");
        if (!desktop.isEmpty()) test::useRegional(desktop.constData());
        if (const int points = qEnvironmentVariableIntValue("QV_SHOT_FONT_POINTS"); points > 0) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            QApplication::setFont(font);
        }
    }
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void save(QWidget* w, const QString& name)
    {
        w->show();
        w->raise();
        QApplication::setActiveWindow(w);
        settle();
        EXPECT_TRUE(w->grab().save(QDir(out_).filePath(name + QStringLiteral(".png"))));
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(out_).filePath(name + QStringLiteral("-screen.png")));
    }
    // Keys as a brewer types them into a box, then Tab away.
    static void typeAndLeave(QLineEdit* box, const QString& text)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    QString out_;
};

TEST_F(TypedValueScreenshots, Windows)
{
    const bool comma = regional().decimalPoint == QLatin1Char(',');
    frmRecipe* recipe = frmRecipe::instance();
    RecipeDocument& doc = currentRecipe();
    doc.AddIngredient(kindMalt, QStringLiteral("Pale Ale Malt"), 1500, 3, 0, 1.037, 3, 1);
    doc.AddIngredient(kindHops, QStringLiteral("Hallertau"), 30, 3, 0.05, 4.5, 60, 0);
    doc.AddIngredient(kindYeast, QStringLiteral("Ale Yeast"), 1, 0, 3.5, 0.75, 0, 0);
    recipe->txtFermentVolume->setText(QStringLiteral("20"));
    recipe->txtInitalBoilVolume->setText(QStringLiteral("25"));
    recipe->show();
    settle();
    doc.grid().setRow(1);
    recipe->grdIngredients_Click();
    typeAndLeave(recipe->txtCost, comma ? QStringLiteral("0,0016") : QStringLiteral("0.0016"));
    save(recipe, QStringLiteral("typed-cost"));

    frmFermentation* ferment = frmFermentation::instance();
    test::ctl(ferment).txtValue[0]->setText(QStringLiteral("7"));
    test::ctl(ferment).txtTemp[0]->setText(QString());
    test::ctl(ferment).txtValue[1]->setText(QStringLiteral("14"));
    test::ctl(ferment).txtTemp[1]->setText(QStringLiteral("10"));
    save(ferment, QStringLiteral("typed-fermentation"));
    ferment->hide();

    frmComments* comments = frmComments::instance();
    typeAndLeave(test::ctl(comments).txtDate, formatShortDate(QDate(2026, 3, 5)));
    save(comments, QStringLiteral("typed-date"));
    comments->hide();

    frmProperties properties(recipe);
    save(&properties, QStringLiteral("properties"));
    properties.tbsOptions->setCurrentIndex(pgRecipeDefaults);
    save(&properties, QStringLiteral("properties-recipe-defaults"));
    properties.hide();
}

} // namespace
