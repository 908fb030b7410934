// Letters through the recipe's boxes and files: what the brewer types in the
// title and the comments is, after a save and a new start, what the window
// showed: the very letters where the recipe files hold them, else the
// nearest, told as they came in. A comment file is read in its own encoding,
// and the recipe reader's text keeps every letter until a recipe takes it.
#include "LibraryFixture.h"
#include "support/LetterTexts.h"
#include "support/TypedLetters.h"
#include "support/WindowControls.h"
#include "library/frmRecReader.h"
#include "recipe/frmComments.h"
#include "recipe/frmRecipe.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringEncoder>

namespace qv::test {
namespace {

class LettersKeptTest : public LibraryTest {
protected:
    frmRecipe* recipe() { return frmRecipe::instance(); }
    frmComments* comments() { return frmComments::instance(); }
    static void showActive(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
};

TEST_F(LettersKeptTest, TheTitleAndTheCommentsAreKeptOrToldAndReadBackAfterAStart)
{
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString kept = QString::fromUtf8(c.kept);
        frmRecipeList::instance()->mnuFileNew_Click();
        frmRecipe* w = recipe();
        showActive(w);
        w->txtRecipeTitle->setFocus();
        w->txtRecipeTitle->selectAll();
        typeLetters(w->txtRecipeTitle, typed);
        EXPECT_EQ(w->txtRecipeTitle->text(), kept);
        EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
        leaveBox(w->txtRecipeTitle);
        EXPECT_EQ(takeTold(prompt), toldOf(c));

        frmComments* cm = comments();
        showActive(cm);
        ctl(cm).txtComment->setFocus();
        typeLetters(ctl(cm).txtComment, typed);
        EXPECT_EQ(ctl(cm).txtComment->toPlainText(), kept);
        EXPECT_TRUE(takeTold(prompt).isEmpty());
        ASSERT_TRUE(leaveBox(ctl(cm).txtComment));
        EXPECT_EQ(takeTold(prompt), toldOf(c));

        w->cmdAddNew_Click(kindMalt);
        w->cmdAddNew_Click(kindYeast);
        w->mnuFileSave_Click();
        EXPECT_FALSE(currentRecipe().isChanged());
        // A new start reads the files afresh.
        RecipeData stored;
        ASSERT_EQ(RecipeStore().loadRecipe(currentRecipe().recipe().recipeId, stored), LoadOutcome::Loaded);
        EXPECT_EQ(trimBlanks(stored.recipe.recipeName), kept);
        EXPECT_EQ(stored.comments, kept);
        prompt.shown.clear();
    }
}

// File > Import of the recipe comments: the same text in UTF-8 with and
// without a byte-order mark and in Windows-1252 comes in alike; a letter the
// recipe cannot keep is told as a typed one is.
TEST_F(LettersKeptTest, ACommentFileIsReadInItsOwnEncoding)
{
    const QString western = QString::fromUtf8("Grüße aus der Bräu € ½");
    QStringEncoder to1252("windows-1252");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"UTF-8", western.toUtf8() + "\r\n"},
        {"UTF-8 with a byte-order mark", QByteArray(kByteOrderMark) + western.toUtf8() + "\r\n"},
        {"Windows-1252", to1252.encode(western) + "\r\n"},
    };
    recipe();
    frmComments* cm = comments();
    showActive(cm);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ctl(cm).txtComment->setPlainText(QStringLiteral("Kept"));
        const QString in = path(QStringLiteral("in.txt"));
        writeFile(in, f.bytes);
        dialogs.paths = {in};
        ctl(cm).mnuFileImport->trigger();
        EXPECT_EQ(ctl(cm).txtComment->toPlainText(), QStringLiteral("Kept\n") + western);
        EXPECT_TRUE(takeTold(prompt).isEmpty());
    }
    const QString in = path(QStringLiteral("czech.txt"));
    writeFile(in, QString::fromUtf8("Pivo č\r\n").toUtf8());
    ctl(cm).txtComment->setPlainText(QString());
    dialogs.paths = {in};
    ctl(cm).mnuFileImport->trigger();
    EXPECT_EQ(ctl(cm).txtComment->toPlainText(), QStringLiteral("\nPivo c"));
    EXPECT_EQ(takeTold(prompt), QStringList{QString::fromUtf8("The data files cannot hold \"č\": it was entered as \"c\".")});
}

// The reader's text keeps every letter of a UTF-8 file; the recipe made from
// it holds its names to the recipe files' letters, told; an export of the
// text tells before it writes what its file cannot hold.
TEST_F(LettersKeptTest, TheReadersTextKeepsEveryLetterUntilARecipeTakesIt)
{
    recipe();
    auto* reader = new frmRecReader(recipe());
    showActive(reader);
    const QString post = QString::fromUtf8("Pivo č\r\n5 kg Plzeňský Pilsner malt\r\n50 g Saaz hops (Žatec ř) 60 min\r\n1 pkg Saflager W-34/70 yeast");
    const QString in = path(QStringLiteral("post.txt"));
    writeFile(in, QByteArray(kByteOrderMark) + post.toUtf8());
    dialogs.paths = {in};
    reader->mnuFileImport->trigger();
    EXPECT_EQ(reader->txtComment->toPlainText(), QStringLiteral("\n") + QString(post).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(takeTold(prompt).isEmpty());

    reader->cmdExtract->click();
    QApplication::processEvents();
    // The title and the malt's name, each with a letter the recipe files lack.
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8(
                                  "The data files cannot hold \"č\" and \"ň\": they were entered as \"c\" and \"n\".")});
    prompt.shown.clear();
    const IngredientGrid& g = currentRecipe().grid();
    QStringList names;
    for (int r = 0; r < g.rows(); ++r) names << g.text(r, colName);
    EXPECT_TRUE(names.contains(QString::fromUtf8("Plzenský Pilsner Malt"))) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(currentRecipe().title(), QStringLiteral("Pivo c"));

    const QString out = path(QStringLiteral("out.txt"));
    dialogs.paths = {out};
    reader->mnuFileExport->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QString::fromUtf8("The text file cannot hold \"č\", \"ň\" and \"ř\": they are "
                                                     "written as \"c\", \"n\" and \"r\"."));
    EXPECT_FALSE(readFile(out).contains('\x1A'));
    EXPECT_TRUE(readFile(out).contains("Pivo c\r\n"));
    reader->close();
}

} // namespace
} // namespace qv::test
