/*
 * Runs a modal text editor for one comment and hands the result back through the caller's string.
 * The static entry builds the dialog on the stack, fills the box, blocks in exec() and copies the
 * box's text back however the dialog ended, so there is no way to cancel the edits. Import adds a
 * decoded file to the box and export writes the box out; neither touches the caller's string,
 * which changes only after the dialog closes. The box works with bare line feeds, the caller's
 * string with carriage return and line feed pairs.
 */
#include "inventory/frmInventoryCmts.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"

#include "services/Global.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "recipe/CommentText.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {
// Names the section for the window's placement and also for the file dialogs' remembered folder,
// so import and export share one folder.
const QString kSection = QStringLiteral("Inventory Comments");
const QString kFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
// Default size in twips, 1440 to the inch: about 4 by 2 inches.
constexpr int kWidth = 5775;
constexpr int kHeight = 2880;
} // namespace

// The menus are wired before txtComment exists. That works because their handlers look for the box
// only when they are triggered.
frmInventoryCmts::frmInventoryCmts(QWidget* owner)
    : QDialog(owner), life_(this, QStringLiteral("frmInventoryCmts"), kSection, PlacementKeys::All, false,
            FormOwner::Caller)
{
    setObjectName(QStringLiteral("frmInventoryCmts"));
    setWindowTitle(QStringLiteral("Inventory Comments"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    v->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuFileImport = file->addAction(QStringLiteral("&Import..."), this, [this] { mnuFileImport_Click(); });
    mnuFileExport = file->addAction(QStringLiteral("&Export..."), this, [this] { mnuFileExport_Click(); });
    file->addSeparator();
    mnuFileCLose = file->addAction(QStringLiteral("&Close"), this, [this] { close(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    // Turns one generic action into a slot for whichever box has the focus at that moment. The
    // action is compiled for both box classes, so it may only call members that QPlainTextEdit and
    // QLineEdit share, such as undo() or paste().
    auto onFocused = [this](auto action) {
        return [this, action] {
            QWidget* w = focusedBox();
            if (auto* p = qobject_cast<QPlainTextEdit*>(w)) action(p);
            else if (auto* l = qobject_cast<QLineEdit*>(w)) action(l);
        };
    };
    mnuEditUndo = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this, onFocused([](auto* b) { b->undo(); }));
    edit->addSeparator();
    mnuEditCut = edit->addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, this, onFocused([](auto* b) { b->cut(); }));
    mnuEditCopy = edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, this, onFocused([](auto* b) { b->copy(); }));
    mnuEditPaste = edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, this, onFocused([](auto* b) { b->paste(); }));
    edit->addSeparator();
    mnuEditAll = edit->addAction(QStringLiteral("Select &All"), QKeySequence::SelectAll, this, [this] { mnuEditAll_Click(); });
    // The box's own shortcuts do the work; the menu entries must not run twice.
    for (QAction* a : {mnuEditUndo, mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditAll}) a->setShortcutContext(Qt::WidgetShortcut);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = help->addAction(QStringLiteral("Contents..."), this,
                                      [] { showHelpContext(paths::helpFilePath(), hcInventoryCmts); });

    txtComment = new QPlainTextEdit(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    // The inventory file keeps a comment of up to 32767 characters, each line break two.
    holdToLength(txtComment, 32767, 2);
    v->addWidget(txtComment);
    // The window can shrink to half its default size, which at 15 twips a pixel is 192 by 96
    // pixels.
    setMinimumSize(twipsToPixels(kWidth, this) / 2, twipsToPixels(kHeight, this) / 2);
    // Centres the default placement in twips: on an area 1920 pixels wide, at 15 twips a pixel,
    // the left edge is (28800 - 5775) / 2 = 11512.
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    life_.restorePlacement(QRect((pixelsToTwips(avail.width(), this) - kWidth) / 2,
                                 (pixelsToTwips(avail.height(), this) - kHeight) / 2, kWidth, kHeight));
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcInventoryCmts);
    addCloseKey(this, mnuFileCLose);
}

frmInventoryCmts::~frmInventoryCmts() = default;

// The result of exec() is ignored, so every way of closing keeps the edits. The string is written
// after the dialog's event loop ends and must live that long. A text of "a", line feed, "b" goes
// back as four characters instead of three, which is why the box counts each line break as two.
void frmInventoryCmts::editComment(QWidget* owner, QString& comment)
{
    frmInventoryCmts w(owner);
    w.txtComment->setPlainText(comment);
    w.exec();
    // The program's comments keep their line breaks as carriage return and line feed.
    comment = w.txtComment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A focus widget in another window, or none at all, falls back to the comment box, so the result
// is not null once the window is built. It may still be some other kind of widget, in which case
// the callers' casts fail and nothing happens.
QWidget* frmInventoryCmts::focusedBox() const
{
    QWidget* w = QApplication::focusWidget();
    return (w && isAncestorOf(w)) ? w : txtComment;
}

void frmInventoryCmts::mnuFileExport_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Export Comments to File");
    r.fileName = QStringLiteral("*.txt");
    r.filter = kFilter;
    const QString path = platform::saveFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    // A full disk is told and may be retried; the old file stays whole meanwhile.
    saveUserFile(path, commentFileBytes(txtComment->toPlainText()), path, QStringLiteral("mnuFileExport_Click"));
}

// Adds the file's lines below the present comment instead of replacing it. A cancelled dialog
// leaves the box untouched.
void frmInventoryCmts::mnuFileImport_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Import Text File");
    r.filter = kFilter;
    const QString path = platform::openFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    QByteArray bytes;
    if (readWholeFile(path, bytes) != errNone) return; // unreadable: the comment stays as it was
    // Read in its own encoding; the box holds it to the letters the inventory can keep, and tells.
    QString text = decodeTextFile(bytes);
    // Pairs go first, then lone carriage returns; the other way round each pair would become two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // "a", "b" with a final line end splits into "a", "b" and an empty piece, which is dropped. An
    // empty file gives just the empty piece, so nothing is added.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the final line end ends no line
    QString comment = txtComment->toPlainText();
    for (const QString& line : lines) comment += QLatin1Char('\n') + line;
    // Setting the whole text also resets the box's undo history, so Undo does not step back over
    // an import.
    txtComment->setPlainText(comment);
}

void frmInventoryCmts::mnuEditAll_Click()
{
    QWidget* w = focusedBox();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->selectAll();
    else if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
}

void frmInventoryCmts::closeEvent(QCloseEvent* e) { life_.finishClose(e); }

} // namespace qv
