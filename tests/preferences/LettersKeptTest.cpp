// Letters through every text box of the Properties dialog: after OK and a
// new start each field is what its box showed. A text only the settings keep
// (who the brewer is, the label program's path and extra text) takes any
// letter; a default name a new ingredient carries into the recipe and the
// inventory files holds the letters those files hold, the others told.
#include "kit/UiFileText.h"
#include "preferences/Preferences.h"
#include "preferences/PropertiesBoxes.h"
#include "preferences/frmProperties.h"
#include "support/LetterTexts.h"
#include "support/QvTest.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

namespace qv::test {
namespace {

class LettersKeptTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        defaultSettings = Preferences();
        loadSettings();
    }
    void TearDown() override
    {
        dlg.reset();
        QApplication::processEvents();
        QvTest::TearDown();
    }
    static QString boxText(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        return static_cast<QPlainTextEdit*>(w)->toPlainText();
    }
    std::unique_ptr<frmProperties> dlg;
};

TEST_F(LettersKeptTest, EveryTextBoxKeepsOrTellsAndTheSettingsGiveItBackAfterAStart)
{
    // The boxes of text fields, from the dialog's own table.
    std::vector<const PropertiesBox*> texts;
    for (const PropertiesBox& b : propertiesBoxes())
        if (b.text) texts.push_back(&b);
    ASSERT_GE(texts.size(), 10u);
    QStringList anyText;
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        dlg = std::make_unique<frmProperties>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QApplication::processEvents();
        const QString typed = QString::fromUtf8(c.typed);
        QHash<QString, QString> shown;
        for (const PropertiesBox* b : texts) {
            SCOPED_TRACE(b->control);
            QWidget* box = dlg->box(QLatin1String(b->control));
            ASSERT_NE(box, nullptr);
            dlg->tbsOptions->setCurrentIndex(b->page);
            QApplication::processEvents();
            box->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
            if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->clear();
            // What the field holds: a text cut at its width.
            const QString words = typed.left(std::min(b->maxLength, b->width));
            typeLetters(box, words);
            const bool held = holdsFileText(box);
            const QString expected = held ? cp1252Text(words) : words;
            EXPECT_EQ(boxText(box), expected);
            EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
            const QString kept = boxText(box);
            leaveBox(box);
            EXPECT_EQ(takeTold(prompt).size(), held && expected != words ? 1 : 0);
            if (!held && !anyText.contains(QLatin1String(b->control))) anyText << QLatin1String(b->control);
            shown.insert(QLatin1String(b->control), kept);
        }
        // Labels stay off: the path box is then not checked for a program.
        dlg->cmdOK_Click();
        ASSERT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
        dlg.reset();
        defaultSettings = Preferences();
        loadSettings();
        for (const PropertiesBox* b : texts)
            EXPECT_EQ(trimBlanks(defaultSettings.*(b->text)), trimBlanks(shown.value(QLatin1String(b->control))))
                << b->control;
    }
    // Only texts the settings keep and no data file takes hold any letter.
    EXPECT_EQ(anyText, (QStringList{"txtUserName", "txtInitials", "txtCompany", "txtPhone", "txtEMail",
                                    "txtTessarolindPath", "txtExtra"}));
}

} // namespace
} // namespace qv::test
