/*
 * Edits the comments of the current batch log in a modal dialog and moves text to and from files.
 * showModal runs a dialog held on the stack; its constructor builds the menus and the box, then
 * Form_Load fills the box from batchLog(). Until the window closes, typing and importing change
 * only the box. closeEvent and done both lead to Form_Unload, which writes the text back once, so
 * closing by menu, window button or Escape keeps the edits.
 */
#include "batchlog/frmBatchLogCmts.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "batchlog/BatchLogDocument.h"
#include "batchlog/BatchLogRecord.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "recipe/CommentText.h"
#include "common/DialogFolders.h"
#include "services/Global.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {
// Handed to life_ for the placement and to both file dialogs for the remembered folder, so import
// and export share one key.
const QString kSection = QStringLiteral("Batch Log Comments");
const QString kFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
} // namespace

frmBatchLogCmts::frmBatchLogCmts(QWidget* owner)
    : QDialog(owner), life_(this, QStringLiteral("frmBatchLogCmts"), kSection, PlacementKeys::All, false, FormOwner::Caller)
{
    setWindowTitle(QStringLiteral("Batch Log Comments"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QAction* imp = file->addAction(QStringLiteral("File &Import..."));
    QAction* exp = file->addAction(QStringLiteral("File &Export..."));
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    QAction* undo = edit->addAction(QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    edit->addSeparator();
    QAction* cut = edit->addAction(QStringLiteral("Cu&t"));
    cut->setShortcut(QKeySequence::Cut);
    QAction* copy = edit->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = edit->addAction(QStringLiteral("&Paste"));
    paste->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    QAction* all = edit->addAction(QStringLiteral("Select &All"));
    all->setShortcut(QKeySequence::SelectAll);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QAction* contents = help->addAction(QStringLiteral("Contents..."));
    // The narrower context keeps these keys from being window-wide shortcuts; the text box handles
    // the same standard keys itself while it has the focus.
    for (QAction* a : {undo, cut, copy, paste, all}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    txtComment = new QPlainTextEdit(this);
    // The batch-log record keeps 512 characters of the comments.
    holdToLength(txtComment, kBatchCommentLength, 1);
    layout->addWidget(txtComment);

    connect(imp, &QAction::triggered, this, [this] { mnuFileImport_Click(); });
    connect(exp, &QAction::triggered, this, [this] { mnuFileExport_Click(); });
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    // The edit commands act on the box itself rather than sending keys.
    connect(undo, &QAction::triggered, txtComment, &QPlainTextEdit::undo);
    connect(cut, &QAction::triggered, txtComment, &QPlainTextEdit::cut);
    connect(copy, &QAction::triggered, txtComment, &QPlainTextEdit::copy);
    connect(paste, &QAction::triggered, txtComment, &QPlainTextEdit::paste);
    connect(all, &QAction::triggered, this, [this] { mnuEditAll_Click(); });
    connect(contents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcBatchLogCmts); });
    // Form_Load writes into txtComment, so it has to run after the box is created.
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcBatchLogCmts);
    addCloseKey(this, close);
}

frmBatchLogCmts::~frmBatchLogCmts() = default;

void frmBatchLogCmts::showModal(QWidget* owner)
{
    frmBatchLogCmts dlg(owner);
    // The zero timer fires once exec() has shown the dialog and runs its event loop. With the
    // dialog as context, the call is dropped if the dialog is destroyed first.
    if (onShown) QTimer::singleShot(0, &dlg, [&dlg] { onShown(&dlg); });
    dlg.exec();
}

void frmBatchLogCmts::Form_Load()
{
    setMinimumSize(twipsToPixels(5775, this) / 2, twipsToPixels(3585, this) / 2);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int w = 5775, h = 3585;
    // Placement is in twips, so the screen size is converted before centring. At 15 twips a pixel,
    // a 1024 by 768 area is 15360 by 11520 twips, which puts the corner at 4792, 3967.
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
    txtComment->setPlainText(batchLog().comments());
    QTextCursor c = txtComment->textCursor();
    // A position past the end of the text is out of range for the cursor, so the smaller value is
    // taken: 300 characters give 300, an empty text gives 0.
    c.setPosition(std::min<int>(1000, int(txtComment->toPlainText().size())));
    txtComment->setTextCursor(c);
}

// Runs its body once, because closing the window passes through closeEvent and then done. A direct
// call uses up that one run too: text typed after it is not stored. The base class is called after
// this, so the placement is saved while the window is still up.
void frmBatchLogCmts::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    // A changed text changes the log; an unchanged one leaves it as it was.
    batchLog().setComments(txtComment->toPlainText());
    life_.savePlacement();
}

void frmBatchLogCmts::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

// Escape ends a dialog through reject() and done(), so saving in closeEvent alone would not cover
// it.
void frmBatchLogCmts::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

FileDialogRequest frmBatchLogCmts::request(const QString& title) const
{
    FileDialogRequest r;
    r.title = title;
    r.filter = kFilter;
    r.filterIndex = 1;
    return r;
}

void frmBatchLogCmts::mnuFileExport_Click()
{
    FileDialogRequest r = request(QStringLiteral("Export Comments to File"));
    r.fileName = QStringLiteral("*.txt");
    r.defaultExt = QStringLiteral("txt");
    const QString path = platform::saveFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    // A full disk is told and may be retried; the old file stays whole meanwhile.
    saveUserFile(path, commentFileBytes(txtComment->toPlainText()), path, QStringLiteral("mnuFileExport_Click"));
}

void frmBatchLogCmts::mnuFileImport_Click()
{
    FileDialogRequest r = request(QStringLiteral("Import Text File"));
    const QString path = platform::openFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    QByteArray bytes;
    if (readWholeFile(path, bytes) != 0) return; // the comments stay as they were
    // Read in its own encoding; the box holds what it takes to the letters the log can keep, and tells.
    QString text = decodeTextFile(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece that is no line of its own: "a\nb\n" splits
    // into a, b and an empty string, and only a and b are kept.
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    QString out = txtComment->toPlainText();
    // The file is added after the present comments, with a break before each line, so an import
    // into an empty box starts with a blank line.
    for (const QString& l : lines) out += QLatin1Char('\n') + l;
    // Measured on the joined text before the box is touched: 500 characters already held and a
    // line of 20 more exceed 512, so the import is refused whole.
    if (storedLength(cp1252Text(out), 1) > kBatchCommentLength) {
        // The record could keep only part of it: nothing is added rather than a part lost on saving.
        platform::prompt().message(QStringLiteral("The Comments of a Batch Log Hold at Most %1 Characters: the Text of %2 "
                                                  "Does Not Fit and Was Not Added")
                                       .arg(kBatchCommentLength)
                                       .arg(path),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Import Text File"));
        return;
    }
    // Replacing the whole text also clears the box's undo history, so Undo cannot take an import
    // back.
    txtComment->setPlainText(out);
}

void frmBatchLogCmts::mnuEditAll_Click()
{
    // Selects in whichever text field has the focus, and falls back to the comments box when none
    // has it.
    if (auto* e = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) e->selectAll();
    else if (auto* l = qobject_cast<QLineEdit*>(QApplication::focusWidget())) l->selectAll();
    else txtComment->selectAll();
}

} // namespace qv
