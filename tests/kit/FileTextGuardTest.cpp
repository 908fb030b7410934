// Text boxes hold what the data files can keep: a letter Windows-1252 lacks
// is replaced by its nearest as it comes in, however it comes, and told.
#include "common/TextRules.h"
#include "kit/UiFileText.h"
#include "kit/UiNumericBox.h"
#include "kit/UiTextLength.h"
#include "support/QvTest.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <functional>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace qv::test {
namespace {

class FileTextGuardTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        window = new QWidget;
        layout = new QVBoxLayout(window);
        line = add(new QLineEdit);
        lines = add(new QPlainTextEdit);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete window;
        QApplication::processEvents();
        QvTest::TearDown();
    }
    template <class T>
    T* add(T* w)
    {
        layout->addWidget(w);
        return w;
    }
    // What the brewer was told once the change is done (the event handled).
    QStringList toldAfterwards()
    {
        QApplication::processEvents();
        QStringList texts = prompt.texts();
        prompt.shown.clear();
        return texts;
    }
    static void paste(QWidget* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    QWidget* window = nullptr;
    QVBoxLayout* layout = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* lines = nullptr;
};

const QString kCzech = QString::fromUtf8("Pivo č");

// Typed, pasted or put in by the program: the box shows at once what the
// files will keep, and the brewer is told which letter became which.
TEST_F(FileTextGuardTest, ALetterTheFilesLackIsReplacedAndToldHoweverItComes)
{
    for (QWidget* box : std::initializer_list<QWidget*>{line, lines}) {
        SCOPED_TRACE(box->metaObject()->className());
        auto text = [box] {
            if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
            return static_cast<QPlainTextEdit*>(box)->toPlainText();
        };
        // The brewer is told as he leaves the box, never while he is in it.
        box->setFocus();
        typeLetters(box, kCzech);
        EXPECT_EQ(text(), QStringLiteral("Pivo c"));
        EXPECT_TRUE(toldAfterwards().isEmpty()) << "not while the brewer is still in the box";
        leaveBox(box);
        EXPECT_EQ(toldAfterwards(), QStringList{QString::fromUtf8("The data files cannot hold \"č\": it was entered as \"c\".")});
        EXPECT_EQ(prompt.shown.size(), 0);

        box->setFocus();
        paste(box, QString::fromUtf8(" ř 🍺 Grüße"));
        EXPECT_EQ(text(), QString::fromUtf8("Pivo c r ? Grüße"));
        EXPECT_TRUE(toldAfterwards().isEmpty());
        leaveBox(box);
        EXPECT_EQ(toldAfterwards(),
                  QStringList{QString::fromUtf8("The data files cannot hold \"ř\" and \"🍺\": they were entered as \"r\" and \"?\".")});

        // Letters Windows-1252 has are kept as typed, and nothing is told.
        box->setFocus();
        typeLetters(box, QString::fromUtf8(" Œ € ß Ž"));
        EXPECT_TRUE(text().endsWith(QString::fromUtf8(" Œ € ß Ž")));
        leaveBox(box);
        EXPECT_TRUE(toldAfterwards().isEmpty());
    }
    // What the program puts in (a file read from elsewhere) is held the same
    // way, and told once its change is done, in the box the brewer is in too.
    ASSERT_TRUE(line->hasFocus());
    lines->setPlainText(QString::fromUtf8("Hőség\nłan"));
    EXPECT_EQ(lines->toPlainText(), QString::fromUtf8("Hoség\nlan"));
    EXPECT_EQ(toldAfterwards(), QStringList{QString::fromUtf8("The data files cannot hold \"ő\" and \"ł\": they were entered as \"o\" and \"l\".")});
    line->setText(kCzech);
    EXPECT_EQ(line->text(), QStringLiteral("Pivo c"));
    EXPECT_EQ(toldAfterwards().size(), 1);
}

// Undo takes back what was pasted with the letters that replaced it, never
// leaving the letter the files lack.
TEST_F(FileTextGuardTest, UndoTakesThePasteBackWhole)
{
    lines->setFocus();
    typeLetters(lines, QStringLiteral("Hops"));
    paste(lines, QString::fromUtf8(" Žatec ř"));
    EXPECT_EQ(lines->toPlainText(), QString::fromUtf8("Hops Žatec r"));
    QTest::keyClick(lines, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("Hops"));
    toldAfterwards();

    line->setFocus();
    typeLetters(line, QStringLiteral("Ale "));
    paste(line, kCzech);
    EXPECT_EQ(line->text(), QStringLiteral("Ale Pivo c"));
    EXPECT_EQ(line->cursorPosition(), line->text().size());
    line->undo();
    EXPECT_FALSE(line->text().contains(QString::fromUtf8("č")));
}

// A box that holds a number, a read-only one and one whose text no data file
// keeps are left as they are; a box made later is held as the others.
TEST_F(FileTextGuardTest, OnlyBoxesWhoseTextTheFilesKeepAreHeld)
{
    auto* number = add(new NumericBox);
    number->setKeys(NumericBox::Keys::Number);
    auto* search = add(new QLineEdit);
    holdsAnyText(search);
    auto* shown = add(new QPlainTextEdit);
    shown->setReadOnly(true);
    auto* editable = add(new QComboBox);
    editable->setEditable(true);
    QApplication::processEvents();

    EXPECT_TRUE(holdsFileText(line));
    EXPECT_TRUE(holdsFileText(lines));
    EXPECT_TRUE(holdsFileText(editable->lineEdit()));
    EXPECT_FALSE(holdsFileText(number));
    EXPECT_FALSE(holdsFileText(search));
    EXPECT_FALSE(holdsFileText(shown));

    search->setText(kCzech);
    shown->setPlainText(kCzech);
    EXPECT_EQ(search->text(), kCzech);
    EXPECT_EQ(shown->toPlainText(), kCzech);
    EXPECT_TRUE(toldAfterwards().isEmpty());

    editable->setFocus();
    typeLetters(editable->lineEdit(), kCzech);
    EXPECT_EQ(editable->currentText(), QStringLiteral("Pivo c"));
    EXPECT_TRUE(toldAfterwards().isEmpty());
    leaveBox(editable->lineEdit());
    EXPECT_EQ(toldAfterwards().size(), 1);

    // A whole area marked: every box in it, and one added to it later.
    auto* area = add(new QWidget);
    auto* inArea = new QLineEdit(area);
    holdsAnyText(area);
    auto* later = new QLineEdit(window);
    layout->addWidget(later);
    later->show();
    QApplication::processEvents();
    EXPECT_FALSE(holdsFileText(inArea));
    later->setText(kCzech);
    EXPECT_EQ(later->text(), QStringLiteral("Pivo c"));
    EXPECT_EQ(toldAfterwards().size(), 1);
}

// A box held to a length refuses a paste too long for it whole (with a beep),
// and one that fits has its letters replaced as in any box.
TEST_F(FileTextGuardTest, ABoxHeldToALengthStillRefusesAPasteTooLong)
{
    auto* comment = add(new QPlainTextEdit);
    holdToLength(comment, 10, 1);
    QApplication::processEvents();
    comment->setFocus();
    paste(comment, QString::fromUtf8("ř and far too long"));
    EXPECT_EQ(comment->toPlainText(), QString());
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_TRUE(toldAfterwards().isEmpty());
    paste(comment, QString::fromUtf8("ř 🍺"));
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("r ?"));
    leaveBox(comment);
    EXPECT_EQ(toldAfterwards().size(), 1);
}

// A text a box was given before it was first shown (a setting an earlier
// version kept) is held as the box comes up, before anything can save it.
TEST_F(FileTextGuardTest, ATextGivenBeforeTheBoxIsShownIsHeldAsItComesUp)
{
    auto* early = new QLineEdit(kCzech);
    auto* earlyLines = new QPlainTextEdit(QString::fromUtf8("Žatec ř"));
    auto* free = new QLineEdit(kCzech);
    holdsAnyText(free);
    EXPECT_EQ(early->text(), kCzech);
    add(early);
    add(earlyLines);
    add(free);
    QApplication::processEvents();
    EXPECT_EQ(early->text(), QStringLiteral("Pivo c"));
    EXPECT_EQ(earlyLines->toPlainText(), QString::fromUtf8("Žatec r"));
    EXPECT_EQ(free->text(), kCzech);
    EXPECT_EQ(toldAfterwards(),
              QStringList{QString::fromUtf8("The data files cannot hold \"č\" and \"ř\": they were entered as \"c\" and \"r\".")});
}

// Several changes before the brewer is told make one message.
TEST_F(FileTextGuardTest, ChangesMadeTogetherAreToldTogether)
{
    line->setText(kCzech);
    lines->setPlainText(QString::fromUtf8("ř"));
    line->setText(QString::fromUtf8("č again"));
    EXPECT_EQ(toldAfterwards(),
              QStringList{QString::fromUtf8("The data files cannot hold \"č\" and \"ř\": they were entered as \"c\" and \"r\".")});
    // A box gone before the message still has its change told.
    QPointer<QLineEdit> gone = add(new QLineEdit);
    QApplication::processEvents();
    gone->setText(QString::fromUtf8("ł"));
    delete gone;
    EXPECT_EQ(toldAfterwards().size(), 1);
}

// The window goes while the brewer is told (the message runs a loop of its
// own): whatever route told him, nothing touches it afterwards.
TEST_F(FileTextGuardTest, AWindowDeletedWhileTheMessageIsUpIsNeverTouchedAgain)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> take;
    } routes[] = {
        {"Tab", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Tab); }},
        {"Enter", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"the window's check before a command", [](QLineEdit* box) { settleFocusedBox(box->window()); }},
        {"the window hides", [](QLineEdit* box) { box->window()->hide(); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        QPointer<QWidget> other = new QWidget;
        auto* box = new QLineEdit(other);
        new QLineEdit(other);
        auto* l = new QVBoxLayout(other);
        l->addWidget(box);
        other->show();
        QApplication::setActiveWindow(other);
        box->setFocus();
        QApplication::processEvents();
        typeLetters(box, QString::fromUtf8("Pivo č Pils"));
        EXPECT_EQ(box->text(), QStringLiteral("Pivo c Pils"));
        EXPECT_TRUE(toldAfterwards().isEmpty());
        prompt.onMessage = [&other](const ShownMessage&) { delete other.data(); };
        route.take(box);
        QApplication::processEvents();
        prompt.onMessage = {};
        EXPECT_EQ(toldAfterwards().size(), 1) << "told once";
        EXPECT_FALSE(other) << "the message came";
        EXPECT_FALSE(typedLettersUntold());
        delete other.data();
    }
}

} // namespace
} // namespace qv::test
