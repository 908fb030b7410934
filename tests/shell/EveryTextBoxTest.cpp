// Every text box of every window, found in the windows themselves: a letter
// the data files cannot hold, typed, is replaced by its nearest and told
// as the brewer leaves the box he typed it in, unless the box's text is never written to such a file;
// a letter they hold is kept as typed, untold.
#include "EveryWindow.h"
#include "common/TextRules.h"
#include "kit/UiFileText.h"
#include "kit/UiNumericBox.h"
#include "support/TypedLetters.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <algorithm>

namespace qv::test {
namespace {

class EveryTextBoxTest : public EveryWindowTest {
protected:
    QStringList told()
    {
        QApplication::processEvents();
        QStringList texts;
        for (const ShownMessage& m : prompt.shown)
            if (m.title == lettersChangedTitle({{}}) || m.title == lettersChangedTitle({{}, {}})) texts << m.text;
        prompt.shown.clear();
        return texts;
    }
};

// The boxes of a window a brewer types text into: line boxes (those of the
// lists one may type in too), boxes of several lines, not those that hold a
// number or belong to a spin box, and none the window shows only.
QList<QWidget*> textBoxes(QWidget* window)
{
    QList<QWidget*> boxes;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window) continue;
        bool spin = false;
        for (QWidget* p = w->parentWidget(); p && !spin; p = p->parentWidget()) spin = qobject_cast<QAbstractSpinBox*>(p);
        if (spin) continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!line->isReadOnly() && !boxHoldsNumber(line)) boxes << w;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly()) boxes << w;
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (!rich->isReadOnly()) boxes << w;
        }
    }
    return boxes;
}

QString textOf(QWidget* box)
{
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    return static_cast<QTextEdit*>(box)->toPlainText();
}

void setTextOf(QWidget* box, const QString& text)
{
    if (auto* l = qobject_cast<QLineEdit*>(box)) l->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(text);
    else static_cast<QTextEdit*>(box)->setPlainText(text);
}

// Brings the box into view: the page of each tab or stack it lies on.
void bringIntoView(QWidget* box)
{
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
    QApplication::processEvents();
}

// A box as a message names it: its window and its name, or its kind.
QString boxName(const char* window, QWidget* box)
{
    QString name = box->objectName();
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()))
        name = (combo->objectName().isEmpty() ? QStringLiteral("QComboBox") : combo->objectName()) + QStringLiteral("/edit");
    if (name.isEmpty()) name = QLatin1String(box->metaObject()->className());
    return QLatin1String(window) + QLatin1Char('/') + name;
}

// A date box takes only the keys of a date: no letter reaches it as text.
bool dateBox(QWidget* box)
{
    const auto* n = qobject_cast<NumericBox*>(box);
    return n && n->keys() == NumericBox::Keys::Date;
}

// What a box takes of a text: as much as its typing limit lets in.
QString fitting(QWidget* box, const QString& text)
{
    if (const auto* n = qobject_cast<NumericBox*>(box); n && n->typingLimit() > 0) return text.left(n->typingLimit());
    if (const auto* l = qobject_cast<QLineEdit*>(box)) return text.left(l->maxLength());
    return text;
}

// Puts a text in as a brewer does: typed where the box can be reached as the
// window opens, else as a paste lands (a box of an option not ticked, an
// item not chosen yet).
void enter(QWidget* box, const QString& text)
{
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        typeLetters(box, text);
    } else if (auto* l = qobject_cast<QLineEdit*>(box)) {
        l->insert(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        p->insertPlainText(text);
    } else {
        static_cast<QTextEdit*>(box)->insertPlainText(text);
    }
}

TEST_F(EveryTextBoxTest, EveryBoxKeepsOrTellsEachLetter)
{
    const QString czech = QString::fromUtf8("Pivo č");
    const QString western = QString::fromUtf8("Grüße €");
    int held = 0, typed = 0;
    QStringList anyText;
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        showActive(w);
        told();
        for (QWidget* box : textBoxes(w)) {
            if (dateBox(box)) continue;
            const QString name = boxName(c.name, box);
            SCOPED_TRACE(name.toStdString());
            bringIntoView(box);
            typed += box->isVisible() && box->isEnabled();
            const QString before = textOf(box);
            setTextOf(box, QString());
            told();
            const QString words = fitting(box, czech);
            const bool inBox = box->isVisible() && box->isEnabled();
            enter(box, words);
            // Typed, the letters are told as the brewer leaves the box, never
            // while he is in it (the message would take the keys that follow).
            const QStringList whileIn = told();
            const QString shown = textOf(box);
            // A window whose one box is the only place for the focus is left
            // as it hides.
            if (inBox && !leaveBox(box)) {
                w->hide();
                QApplication::processEvents();
            }
            if (holdsFileText(box)) {
                ++held;
                EXPECT_EQ(shown.toStdString(), cp1252Text(words).toStdString());
                QList<LetterChange> changes;
                cp1252Text(words, &changes);
                const QStringList expected = changes.isEmpty() ? QStringList() : QStringList{lettersChangedMessage(changes)};
                EXPECT_EQ(inBox ? told() : whileIn, expected);
                if (inBox) {
                    EXPECT_TRUE(whileIn.isEmpty());
                }
            } else {
                anyText << name;
                EXPECT_EQ(shown.toStdString(), words.toStdString());
                EXPECT_TRUE(whileIn.isEmpty());
                EXPECT_TRUE(told().isEmpty());
            }
            if (!w->isVisible()) showActive(w);
            setTextOf(box, QString());
            enter(box, fitting(box, western));
            EXPECT_EQ(textOf(box).toStdString(), fitting(box, western).toStdString());
            EXPECT_TRUE(told().isEmpty());
            setTextOf(box, before);
            told();
        }
        w->hide();
        QApplication::processEvents();
        prompt.shown.clear();
    }
    // The recipe's title, the comments, the styles' names, the inventory's
    // items, the batch log's texts, the default ingredient names ...
    EXPECT_GE(held, 40);
    EXPECT_GT(typed, 20);
    // Only boxes whose text no Windows-1252 file keeps hold any letter: the
    // searches, the reader's text, the page's options and the texts only the
    // settings keep.
    QStringList expected{"frmMain/QLineEdit",
                         "frmFind/txtFind",
                         "frmPreview/QComboBox/edit",
                         "frmProperties/txtUserName",
                         "frmProperties/txtInitials",
                         "frmProperties/txtCompany",
                         "frmProperties/txtPhone",
                         "frmProperties/txtEMail",
                         "frmProperties/txtTessarolindPath",
                         "frmProperties/txtExtra",
                         "frmRecReader/txtComment",
                         "frmGenHTML/QLineEdit",
                         "dlgFilterBeerStyles/QLineEdit"};
    anyText.removeDuplicates();
    std::sort(anyText.begin(), anyText.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(anyText.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A window that opens on a desktop whose currency or date has letters the
// files lack ("Kč") tells nothing: only what the brewer puts in is held.
TEST_F(EveryTextBoxTest, OpeningAWindowTellsNothing)
{
    useRegional("cs_CZ");
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        showActive(w);
        EXPECT_TRUE(told().isEmpty());
        w->hide();
        QApplication::processEvents();
        prompt.shown.clear();
    }
}

} // namespace
} // namespace qv::test
