// Letters through the inventory: an item's name typed in the panel and its
// comments typed in the comments window are, after the lists are written and
// read again at a new start, what the boxes showed: kept where the files hold
// the letters, else the nearest, told as typed. A comment file is read in its
// own encoding.
#include "InventoryFixture.h"
#include "common/AppState.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "support/LetterTexts.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTimer>

namespace qv::test {
namespace {

class LettersKeptTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
    }
    void TearDown() override
    {
        unloadAllWindows();
        InventoryTest::TearDown();
    }
    // The program's inventory closed and opened again from its files.
    frmInventory* restart(frmInventory* w)
    {
        appClosing = true;
        w->close();
        appClosing = false;
        unloadAllWindows();
        resetInventoryForTests();
        startUp();
        return frmInventory::instance();
    }
};

TEST_F(LettersKeptTest, AnItemsNameAndCommentsAreKeptOrToldAndReadBackAfterAStart)
{
    frmInventory* w = frmInventory::instance();
    int added = 0;
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        w->show();
        QApplication::setActiveWindow(w);
        w->selectTab(invHops);
        w->mnuEditAddNew_Click();
        QApplication::processEvents();
        QLineEdit* name = (*w->txtFields[invHops])[0];
        name->setFocus();
        name->selectAll();
        typeLetters(name, QString::fromUtf8(c.typed));
        EXPECT_EQ(name->text(), QString::fromUtf8(c.kept));
        EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
        leaveBox(name);
        EXPECT_EQ(takeTold(prompt), toldOf(c));

        QStringList toldInWindow;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmInventoryCmts*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->txtComment->setFocus();
            typeLetters(d->txtComment, QString::fromUtf8(c.typed));
            EXPECT_EQ(d->txtComment->toPlainText(), QString::fromUtf8(c.kept));
            EXPECT_TRUE(takeTold(prompt).isEmpty());
            // The window keeps its text as it closes, and tells as it goes.
            d->close();
            toldInWindow = takeTold(prompt);
        });
        w->cmdComments_Click(invHops);
        EXPECT_EQ(toldInWindow, toldOf(c));
        w = restart(w);
        // The list is in its own order: the item is found by its name.
        int row = -1;
        for (int r = 0; r < inventory().count(invHops); ++r)
            if (field(invHops, r, "Item") == QString::fromUtf8(c.kept)) row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(field(invHops, row, "Comments"), QString::fromUtf8(c.kept));
        ++added;
        EXPECT_EQ(inventory().count(invHops), added);
    }
}

// File > Import: the same text in UTF-8 with and without a byte-order mark
// and in Windows-1252 comes in alike; a letter the inventory cannot keep is
// told as a typed one is.
TEST_F(LettersKeptTest, ACommentFileIsReadInItsOwnEncoding)
{
    const QString western = QString::fromUtf8("Grüße aus der Bräu € ½");
    QStringEncoder to1252("windows-1252");
    const QByteArray files[] = {western.toUtf8() + "\r\n", QByteArray(kByteOrderMark) + western.toUtf8() + "\r\n",
                                to1252.encode(western) + "\r\n"};
    frmInventoryCmts c;
    c.show();
    QApplication::processEvents();
    const QString in = path(QStringLiteral("note.txt"));
    for (const QByteArray& bytes : files) {
        c.txtComment->setPlainText(QStringLiteral("Kept"));
        writeFile(in, bytes);
        dialogs.paths = {in};
        c.mnuFileImport_Click();
        EXPECT_EQ(c.txtComment->toPlainText(), QStringLiteral("Kept\n") + western);
        EXPECT_TRUE(takeTold(prompt).isEmpty());
    }
    writeFile(in, QString::fromUtf8("Żywiec ł\r\n").toUtf8());
    c.txtComment->clear();
    dialogs.paths = {in};
    c.mnuFileImport_Click();
    EXPECT_EQ(c.txtComment->toPlainText(), QStringLiteral("\nZywiec l"));
    EXPECT_EQ(takeTold(prompt), QStringList{QString::fromUtf8("The data files cannot hold \"Ż\" and \"ł\": they were entered as \"Z\" and \"l\".")});
}

} // namespace
} // namespace qv::test
