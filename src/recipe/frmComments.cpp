/*
 * Shows and edits the comments of the current recipe: date, ID code, label and free text. Data
 * runs both ways: an edit in a box goes straight into the recipe document, and the document's
 * signals bring showComments to refill the boxes. The flag updating_ breaks that circle while the
 * code fills them. Import, smart instructions and the calendar only set the text of a box and
 * leave it to the change handlers to store it, so there is no separate save step.
 */
#include "recipe/frmComments.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"
#include "common/SettingsKeys.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "recipe/CommentText.h"
#include "recipe/UiCommentFiles.h"
#include "recipe/SmartComment.h"
#include "platform/Platform.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/RecipeDocument.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace qv {

namespace {

const QString& kSection = settingsKeys::comments::section;
// The design size in twips serves as the smallest size, the starting size and the size of the
// default placement.
constexpr int kDesignWidthTwips = 5775;
constexpr int kDesignHeightTwips = 3585;

// A small leaf of a wall calendar for the date button.
QIcon calendarIcon()
{
    QIcon icon;
    // The drawing is laid out on a 16 by 16 grid and scaled to each size, by 2 for 32 pixels, so
    // the coordinates below hold for all three.
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        p.setPen(QPen(QColor(40, 40, 48), 0.8));
        p.setBrush(QColor(252, 252, 248));
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(205, 45, 40));
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 130, 145));
        // Three rows of four day marks. The last one starts at x 12 and y 12.1 and ends at 13.8
        // and 13.6, just inside the sheet, whose edges are at 14.5.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF(3 + c * 3, 7.5 + r * 2.3, 1.8, 1.5));
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

frmComments* frmComments::instance() { return formInstance<frmComments>(); }

frmComments::frmComments()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmComments"), kSection, PlacementKeys::All, true),
      doc_(currentRecipe())
{
    setWindowTitle(QStringLiteral("Comments"));
    // Menus and controls come first: nameControls, showComments and the close key below all use
    // the pointers set here.
    buildMenus();
    buildControls();
    nameControls();
    showComments();
    // The window may stay open while another recipe is loaded or the comments are changed
    // elsewhere, so both signals refill the boxes.
    connect(&doc_, &RecipeDocument::recipeReplaced, this, [this] { showComments(); });
    connect(&doc_, &RecipeDocument::commentsChanged, this, [this] { showComments(); });
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcComments);
    closeOnEscape(this, [this] { mnuFileClose_Click(); });
    addCloseKey(this, mnuFileClose);
    plainTextLabels(this);
}

frmComments::~frmComments() = default;

void frmComments::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileImport = file->addAction(QStringLiteral("&Import..."));
    mnuFileExport = file->addAction(QStringLiteral("&Export..."));
    file->addSeparator();
    mnuFileSmart = file->addAction(QStringLiteral("S&mart Instructions"));
    file->addSeparator();
    mnuFileClose = file->addAction(QStringLiteral("&Close"));

    // These entries name no box. Their handlers ask activeBox which one is meant, so one menu
    // serves the three lines and the comment.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditUndo = edit->addAction(QStringLiteral("&Undo"));
    mnuEditUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addSeparator();
    mnuEditCut = edit->addAction(QStringLiteral("Cu&t"));
    mnuEditCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    mnuEditCopy = edit->addAction(QStringLiteral("&Copy"));
    mnuEditCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste = edit->addAction(QStringLiteral("&Paste"));
    mnuEditPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    mnuEditAll = edit->addAction(QStringLiteral("Select &All"));
    mnuEditAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = help->addAction(QStringLiteral("Contents..."));

    connect(mnuFileImport, &QAction::triggered, this, [this] { mnuFileImport_Click(); });
    connect(mnuFileExport, &QAction::triggered, this, [this] { mnuFileExport_Click(); });
    connect(mnuFileSmart, &QAction::triggered, this, [this] { mnuFileSmart_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuEditUndo, &QAction::triggered, this, [this] { mnuEditUndo_Click(); });
    connect(mnuEditCut, &QAction::triggered, this, [this] { mnuEditCut_Click(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
    connect(mnuEditAll, &QAction::triggered, this, [this] { mnuEditAll_Click(); });
    connect(mnuHelpContents, &QAction::triggered, this, [this] { mnuHelpContents_Click(); });
}

void frmComments::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* g = new QGridLayout(central);

    // Text boxes that select all on entry, so typing replaces the value.
    const auto textBox = [central](int length) {
        auto* e = new NumericBox(central);
        e->setRightAligned(false).setSelectOnEntry();
        holdToLength(e, length);
        return e;
    };
    txtDate = textBox(11);
    txtDate->setKeys(NumericBox::Keys::Date);
    // The width is measured from a sample date in the box's own font, plus 12 pixels for the frame
    // and margins, so it follows the font.
    txtDate->setFixedWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("MMM-00-00000")) + 12);
    cmdDate1 = new QToolButton(central);
    cmdDate1->setToolTip(QStringLiteral("Pick the Creation Date"));
    cmdDate1->setIcon(calendarIcon());
    txtIDCode = textBox(10);
    txtIDCode->setFixedWidth(txtIDCode->fontMetrics().averageCharWidth() * 12 + 12);
    txtLabel = textBox(35);
    txtComment = new QPlainTextEdit(central);
    txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    g->addWidget(caption(QStringLiteral("Creation Date:"), central), 0, 0);
    auto* date = new QHBoxLayout;
    date->setSpacing(2);
    date->addWidget(txtDate);
    date->addWidget(cmdDate1);
    date->addSpacing(12);
    date->addWidget(caption(QStringLiteral("ID Code:"), central));
    date->addWidget(txtIDCode);
    date->addStretch(1);
    g->addLayout(date, 0, 1);
    g->addWidget(caption(QStringLiteral("Label Text:"), central), 1, 0);
    g->addWidget(txtLabel, 1, 1);
    g->addWidget(txtComment, 2, 0, 1, 2);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);

    // The month view opens over the date box as a pop-up, so the window's
    // edge does not cut it; a click elsewhere closes it.
    monDate = new QCalendarWidget(this);
    // The flag makes the calendar a window of its own, though this form still owns and deletes it.
    // Its position is therefore given in screen coordinates, see cmdDate1_Click.
    monDate->setWindowFlags(Qt::Popup);
    monDate->setGridVisible(true);
    monDate->hide();

    // Every edit goes into the recipe.
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_) doc_.setComment(commentFromBox(txtComment->toPlainText()));
    });
    connect(txtDate, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!updating_) doc_.setDateCreated(t);
    });
    connect(txtIDCode, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!updating_) doc_.setIdCode(t);
    });
    connect(txtLabel, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!updating_) doc_.setLabelText(t);
    });
    // The date is only checked and tidied when the box is left. Until then the recipe holds it
    // just as typed, half finished or not.
    connect(txtDate, &NumericBox::left, this, [this] { txtDate_LostFocus(); });
    connect(cmdDate1, &QToolButton::clicked, this, [this] { cmdDate1_Click(); });
    connect(monDate, &QCalendarWidget::clicked, this, [this](QDate d) { monDate_DateClick(d); });
}

void frmComments::nameControls()
{
    const std::pair<QObject*, const char*> named[] = {
        {txtDate, "txtDate"},           {cmdDate1, "cmdDate1"},           {monDate, "monDate"},
        {txtIDCode, "txtIDCode"},       {txtLabel, "txtLabel"},           {txtComment, "txtComment"},
        {mnuFileImport, "mnuFileImport"}, {mnuFileExport, "mnuFileExport"}, {mnuFileSmart, "mnuFileSmart"},
        {mnuFileClose, "mnuFileClose"}, {mnuEditUndo, "mnuEditUndo"},     {mnuEditCut, "mnuEditCut"},
        {mnuEditCopy, "mnuEditCopy"},   {mnuEditPaste, "mnuEditPaste"},   {mnuEditAll, "mnuEditAll"},
        {mnuHelpContents, "mnuHelpContents"},
    };
    // The names repeat the member names, so a control can be found by name with findChild.
    for (const auto& [control, name] : named) control->setObjectName(QLatin1String(name));
}

void frmComments::Form_Load()
{
    const int minW = twipsToPixels(kDesignWidthTwips, this);
    const int minH = twipsToPixels(kDesignHeightTwips, this);
    setMinimumSize(minW, minH);
    resize(minW, minH);
    // A window may have no screen to report. The primary screen stands in for it, and failing that
    // an area of 1024 by 768, so the placement below can still be worked out.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The default place is the middle of the available area, in twips. At 15 twips to the pixel, a
    // width of 1024 pixels is 15360 twips, which puts the left edge at (15360 - 5775) / 2 = 4792.
    life_.restorePlacement(QRect((pixelsToTwips(avail.width(), this) - kDesignWidthTwips) / 2,
                                 (pixelsToTwips(avail.height(), this) - kDesignHeightTwips) / 2, kDesignWidthTwips,
                                 kDesignHeightTwips));
}

void frmComments::showComments()
{
    const CommentsForm& c = doc_.comments();
    // Stays set for the whole refill, so that no handler writes a box back while the others still
    // show the earlier recipe.
    updating_ = true;
    // Each text is compared first because setText moves the cursor to the end. If an edit comes
    // back here through commentsChanged, the box already matches and typing goes on undisturbed.
    if (txtDate->text() != c.date) txtDate->setText(c.date);
    if (txtIDCode->text() != c.idCode) txtIDCode->setText(c.idCode);
    if (txtLabel->text() != c.label) txtLabel->setText(c.label);
    // The text being typed keeps its cursor: only another text is shown.
    if (commentFromBox(txtComment->toPlainText()) != c.comment) txtComment->setPlainText(commentForBox(c.comment));
    updating_ = false;
}

// The comment box's change handling puts the text into the recipe.
void frmComments::mnuFileImport_Click()
{
    // No more than a recipe keeps of its comment is read.
    bool cut = false;
    QString file;
    const std::optional<QString> text = importCommentText(txtComment->toPlainText(), kMaxCommentText, &cut, &file);
    // Nothing was chosen or the file could not be read, which importCommentText has already told:
    // the box keeps its text.
    if (!text) return;
    // The text returned already begins with what the box held, so replacing the whole loses
    // nothing. It does clear the box's undo history.
    txtComment->setPlainText(*text);
    if (cut)
        platform::prompt().message(QStringLiteral("A comment holds at most %1 characters: the rest of '%2' was not taken.")
                                       .arg(kMaxCommentText)
                                       .arg(file),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Import Text File"));
}

void frmComments::mnuFileExport_Click() { exportCommentText(txtComment->toPlainText()); }

void frmComments::txtDate_LostFocus()
{
    // The trimmed text is only for reading the date. The box itself is rewritten just when a date
    // is recognised, and an empty box passes without a message.
    const QString t = trimBlanks(txtDate->text());
    const QDate today = platform::clock().now().date();
    if (const std::optional<QDate> d = readDate(t, today)) {
        const QString shown = formatRecordDate(*d);
        // Compared with the untrimmed text, so blanks around a date are tidied away too. Setting
        // the text runs the change handler, which gives the recipe the date in its record form.
        if (shown != txtDate->text()) txtDate->setText(shown);
        return;
    }
    // A text that is no date stays as typed; the brewer is told which forms
    // the box reads, so a date meant is not kept as a plain text unnoticed.
    if (!t.isEmpty())
        platform::prompt().message(invalidDateMessage(today), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Quintavelo 2"));
}

void frmComments::cmdDate1_Click()
{
    const QDate today = platform::clock().now().date();
    const std::optional<QDate> d = readDate(trimBlanks(txtDate->text()), today);
    // Without a readable date in the box the calendar opens on today.
    monDate->setSelectedDate(d ? *d : today);
    monDate->adjustSize();
    // Mapped to screen coordinates because the pop-up is not placed relative to this window.
    monDate->move(txtDate->mapToGlobal(QPoint(0, 0)));
    monDate->show();
    monDate->raise();
    monDate->setFocus(Qt::OtherFocusReason);
}

void frmComments::monDate_DateClick(const QDate& date)
{
    // This alone stores the date, through the change handler of the box. The focus then returns to
    // the box, so leaving it runs the usual check on the picked date.
    txtDate->setText(formatRecordDate(date));
    txtDate->setFocus(Qt::OtherFocusReason);
    monDate->hide();
}

void frmComments::mnuFileSmart_Click()
{
    const SmartInstructions instructions = doc_.buildSmartInstructions();
    // Shown before the test for an empty text, so the warnings are seen even when there are no
    // instructions to put in.
    showNotices(instructions.warnings);
    // A recipe without fermentables has no instructions: the comment is kept
    // rather than replaced by nothing.
    if (instructions.text.isEmpty()) return;
    putSmartInstructions(instructions.text);
}

void frmComments::putSmartInstructions(const QString& instructions)
{
    // Brought into the form of the box first, because it is set into the box directly or joined to
    // the text already there.
    const QString text = commentForBox(instructions);
    // With nothing to lose, the instructions go in without a question.
    if (txtComment->toPlainText().isEmpty()) {
        txtComment->setPlainText(text);
        return;
    }
    // Yes replaces the comment and No adds the instructions to it. The second button, No, is the
    // default, so a hasty Enter does not cost the brewer the existing text.
    switch (platform::prompt().message(smartInstructionsQuestion(), MsgButtons::YesNoCancel, MsgIcon::Question,
                                       QStringLiteral("Smart Instructions"), MsgDefault::Second)) {
    case MsgAnswer::Yes: txtComment->setPlainText(text); break;
    case MsgAnswer::No:
        txtComment->setPlainText(appendSmartInstructions(txtComment->toPlainText(), text, QStringLiteral("\n")));
        break;
    // Cancel, or closing the question, leaves the comment as it is.
    default: break;
    }
}

// Only hides the window. There is nothing to save at this point, since each edit went into the
// recipe as it was made.
void frmComments::mnuFileClose_Click() { hide(); }

QWidget* frmComments::activeBox() const
{
    // The window's own focusWidget() remembers the child that last had the focus, so the box is
    // still found while a menu is open. The date, ID code and label boxes count as QLineEdit.
    QWidget* w = focusWidget();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    return nullptr;
}

void frmComments::mnuEditUndo_Click()
{
    // At most one of the two casts succeeds, and with no text box in focus neither does, so the
    // command then does nothing. Cut, copy and paste work the same way.
    if (auto* e = qobject_cast<QLineEdit*>(activeBox())) e->undo();
    if (auto* p = qobject_cast<QPlainTextEdit*>(activeBox())) p->undo();
}

void frmComments::mnuEditCut_Click()
{
    if (auto* e = qobject_cast<QLineEdit*>(activeBox())) e->cut();
    if (auto* p = qobject_cast<QPlainTextEdit*>(activeBox())) p->cut();
}

void frmComments::mnuEditCopy_Click()
{
    if (auto* e = qobject_cast<QLineEdit*>(activeBox())) e->copy();
    if (auto* p = qobject_cast<QPlainTextEdit*>(activeBox())) p->copy();
}

void frmComments::mnuEditPaste_Click()
{
    if (auto* e = qobject_cast<QLineEdit*>(activeBox())) e->paste();
    if (auto* p = qobject_cast<QPlainTextEdit*>(activeBox())) p->paste();
}

void frmComments::mnuEditAll_Click()
{
    if (auto* e = qobject_cast<QLineEdit*>(activeBox())) {
        if (!e->text().isEmpty()) e->selectAll();
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(activeBox())) {
        if (!p->toPlainText().isEmpty()) p->selectAll();
    }
}

void frmComments::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcComments); }

void frmComments::closeEvent(QCloseEvent* event)
{
    // The calendar is a separate pop-up and is put away first, so that it does not outlast the
    // window on the screen.
    monDate->hide();
    life_.finishClose(event);
}

} // namespace qv
