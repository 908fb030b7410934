// Letters through the style windows: a category typed in the category editor
// and a style's name and comments typed in the style editor are, after they
// are saved and the style files read again, what the boxes showed: kept
// where the files hold the letters, else the nearest, told as typed.
#include "StyleFixture.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "support/LetterTexts.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace qv::test {
namespace {

class LettersKeptTest : public StyleTest {
protected:
    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
        if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->selectAll();
        typeLetters(box, text);
    }
};

TEST_F(LettersKeptTest, ACategoryTypedIsKeptOrToldAndReadBackAfterAStart)
{
    loadSmallDatabase();
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        {
            frmEditCategories ed;
            ed.show();
            QApplication::processEvents();
            ed.lstCategories->setCurrentRow(0);
            ed.lstCategories_Click();
            typeInto(ed.txtFields[2], QString::fromUtf8(c.typed));
            EXPECT_EQ(ed.txtFields[2]->text(), QString::fromUtf8(c.kept));
            EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
            leaveBox(ed.txtFields[2]);
            EXPECT_EQ(takeTold(prompt), toldOf(c));
            ed.close();
        }
        BeerStyles::LoadBeerStyles();
        EXPECT_EQ(trimBlanks(BeerStyles::db.categories[0].category), QString::fromUtf8(c.kept));
    }
}

TEST_F(LettersKeptTest, AStylesNameAndCommentsAreKeptOrToldAndReadBackAfterAStart)
{
    loadSmallDatabase();
    frmBeerStyles::instance();
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        {
            frmEditBeerStyle ed(1);
            ed.show();
            QApplication::processEvents();
            for (QWidget* box : std::initializer_list<QWidget*>{ed.txtBeerStyle, ed.txtComments}) {
                typeInto(box, QString::fromUtf8(c.typed));
                EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
                leaveBox(box);
                EXPECT_EQ(takeTold(prompt), toldOf(c));
            }
            ed.cmdAccept_Click();
        }
        BeerStyles::LoadBeerStyles();
        EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), QString::fromUtf8(c.kept));
        EXPECT_EQ(BeerStyles::db.list[1].tag, QString::fromUtf8(c.kept));
    }
}

} // namespace
} // namespace qv::test
