// Letters through the batch log: the comments and the conditioning typed in
// its windows are, after the log is saved and read again at a new start,
// what the boxes showed: kept where the log file holds the letters, else the
// nearest, told as typed. A comment file is read in its own encoding.
#include "BatchLogFixture.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogCmts.h"
#include "support/LetterTexts.h"
#include "support/TypedLetters.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QStringEncoder>

namespace qv::test {
namespace {

class LettersKeptTest : public BatchLogTest {};

TEST_F(LettersKeptTest, TheCommentsAndTheConditioningAreKeptOrToldAndReadBackAfterAStart)
{
    for (const LetterText& c : kLetterTexts) {
        SCOPED_TRACE(c.typed);
        listRecipeLogs();
        batchLog().newLog();
        frmBatchLog* f = frmBatchLog::instance();
        f->show();
        QApplication::processEvents();
        f->cboCondition->setFocus();
        f->cboCondition->lineEdit()->selectAll();
        typeLetters(f->cboCondition->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(f->cboCondition->currentText(), QString::fromUtf8(c.kept));
        EXPECT_TRUE(takeTold(prompt).isEmpty()) << "not while the brewer is in the box";
        leaveBox(f->cboCondition->lineEdit());
        EXPECT_EQ(takeTold(prompt), toldOf(c));

        QStringList toldInWindow;
        frmBatchLogCmts::onShown = [&](frmBatchLogCmts* w) {
            w->txtComment->setFocus();
            typeLetters(w->txtComment, QString::fromUtf8(c.typed));
            EXPECT_EQ(w->txtComment->toPlainText(), QString::fromUtf8(c.kept));
            EXPECT_TRUE(takeTold(prompt).isEmpty());
            // The window keeps its text as it closes, and tells as it goes.
            w->close();
            toldInWindow = takeTold(prompt);
        };
        f->mnuEditComments_Click();
        frmBatchLogCmts::onShown = {};
        EXPECT_EQ(toldInWindow, toldOf(c));
        f->mnuFileSave_Click();
        EXPECT_FALSE(batchLog().isChanged());
        const QString key = batchLog().key();

        // A new start: the log read from its file.
        unloadAllWindows();
        resetBatchLog();
        listRecipeLogs();
        batchLog().openLog(key);
        EXPECT_EQ(batchLog().comments(), QString::fromUtf8(c.kept));
        f = frmBatchLog::instance();
        EXPECT_EQ(f->cboCondition->currentText(), QString::fromUtf8(c.kept));
        unloadAllWindows();
    }
}

// File > Import: the same text in UTF-8 with and without a byte-order mark
// and in Windows-1252 comes in alike (before, UTF-8 came in as "GrÃ¼ÃŸe");
// a letter the log cannot keep is told as a typed one is.
TEST_F(LettersKeptTest, ACommentFileIsReadInItsOwnEncoding)
{
    const QString western = QString::fromUtf8("Grüße aus der Bräu € ½");
    QStringEncoder to1252("windows-1252");
    const QByteArray files[] = {western.toUtf8() + "\r\n", QByteArray(kByteOrderMark) + western.toUtf8() + "\r\n",
                                to1252.encode(western) + "\r\n"};
    listRecipeLogs();
    batchLog().newLog();
    frmBatchLog* f = frmBatchLog::instance();
    const QString in = path(QStringLiteral("notes.txt"));
    for (const QByteArray& bytes : files) {
        batchLog().setComments(QStringLiteral("Kept"));
        writeFile(in, bytes);
        dialogs.paths = {in};
        frmBatchLogCmts::onShown = [](frmBatchLogCmts* w) {
            w->mnuFileImport_Click();
            w->close();
        };
        f->mnuEditComments_Click();
        frmBatchLogCmts::onShown = {};
        EXPECT_EQ(batchLog().comments(), QStringLiteral("Kept\n") + western);
        EXPECT_TRUE(takeTold(prompt).isEmpty());
    }
    writeFile(in, QString::fromUtf8("Hőség ř\r\n").toUtf8());
    batchLog().setComments(QString());
    dialogs.paths = {in};
    frmBatchLogCmts::onShown = [](frmBatchLogCmts* w) {
        w->mnuFileImport_Click();
        w->close();
    };
    f->mnuEditComments_Click();
    frmBatchLogCmts::onShown = {};
    EXPECT_EQ(batchLog().comments(), QString::fromUtf8("\nHoség r"));
    EXPECT_EQ(takeTold(prompt), QStringList{QString::fromUtf8("The data files cannot hold \"ő\" and \"ř\": they were entered as \"o\" and \"r\".")});
}

} // namespace
} // namespace qv::test
