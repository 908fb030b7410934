/*
 * Runs the batch log window as a view of one shared document: the handlers pass what is typed or
 * chosen to the document, and the document's signals bring texts, results, status and the changed
 * state back to the controls. Two flags keep those directions apart: showing_ while a log is put
 * on show, loadingEntry while a mash step or reading is copied into its entry boxes. The current
 * row numbers tell which list row the entry boxes write to, with -1 for none. Leaving a box
 * applies its format or date rule, and closing first settles unsaved changes.
 */
#include "batchlog/frmBatchLog.h"
#include "kit/UiTextLength.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "kit/UiToolBar.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "services/frmPreview.h"
#include "batchlog/BatchLogCalc.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/frmBatchLogCmts.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "kit/UiRecipeIcons.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <QTimer>
#include <QToolBar>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kSection = QStringLiteral("Batch Log");

// The typing limit applies to what the user types; the loader's texts reach the box whole.
NumericBox* box(QWidget* parent, int typingLimit, int chars = 6, NumericBox::Keys keys = NumericBox::Keys::Number)
{
    auto* e = new NumericBox(parent);
    // Only boxes for Keys::Date are left-aligned. The brewed date uses Keys::Any and so stands on
    // the right, like the numbers.
    e->setKeys(keys).setTypingLimit(typingLimit).setSelectOnEntry().setRightAligned(keys != NumericBox::Keys::Date);
    e->setWidthForDigits(chars);
    return e;
}

// Builds a read-only list in which one whole row is selected at a time. The widths come in twips,
// one for each column from the left, and are turned into pixels for this view; the last column
// also takes the width that is left over.
QTableView* listView(QWidget* parent, RowModel* rows, const QList<int>& twips)
{
    auto* lv = new QTableView(parent);
    showRows(lv, rows);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->verticalHeader()->hide();
    // The row height follows the font with 4 pixels to spare, so a font 16 pixels high gives rows
    // of 20.
    lv->verticalHeader()->setDefaultSectionSize(lv->fontMetrics().height() + 4);
    lv->setShowGrid(false);
    lv->horizontalHeader()->setHighlightSections(false);
    lv->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < twips.size(); ++i) lv->setColumnWidth(i, twipsToPixels(twips[i], lv));
    return lv;
}

} // namespace

// ---------------------------------------------------------------------------
// Life

MsgAnswer frmBatchLog::askToSaveChanges()
{
    // Enter saves: a single key never throws the brewer's work away. Asked at
    // quitting from the main window too: F1 opens the batch log's own page.
    return platform::prompt().message(QStringLiteral("Batch Log has Changed, Save Changes?"), MsgButtons::YesNoCancel,
                                      MsgIcon::Information, QStringLiteral("Save Batch Log"), MsgDefault::First,
                                      messageHelp(paths::helpFilePath(), hcBatchLog));
}

// Answers true when no editor is open, since there is then no typed value to settle. False means
// that the box with the focus could not be settled, and the caller should not go on.
bool frmBatchLog::settleTypedValue()
{
    frmBatchLog* editor = loaded();
    return !editor || settleFocusedBox(editor);
}

frmBatchLog* frmBatchLog::instance() { return formInstance<frmBatchLog>(); }
frmBatchLog* frmBatchLog::loaded() { return findForm<frmBatchLog>(); }

// Hands over two functions, one that draws the report and one that writes it to a file. Both look
// the window up when they are called instead of keeping a pointer, so a window closed in the
// meantime gives an empty drawing or NotWritten, not a call on a deleted object.
void frmBatchLog::registerWithModule()
{
    registerReport(
        reportBatchLog,
        [](DrawTarget& target, double& scale) {
            if (frmBatchLog* f = loaded()) f->printBatchLogReport(target, scale);
        },
        [](const QString& fileName) {
            // A log closed since its preview leaves nothing to write: no file is no success.
            frmBatchLog* f = loaded();
            // The error number of the write, 0 for success, is turned into the outcome the print
            // module expects.
            return f ? reportFileOutcome(f->printBatchLogReportToFile(fileName)) : ReportFileOutcome::NotWritten;
        });
}

frmBatchLog::frmBatchLog()
    : QMainWindow(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      life_(this, QStringLiteral("frmBatchLog"), kSection, PlacementKeys::LeftTopState, false), doc_(batchLog())
{
    // The order of these steps matters: the handlers connect to controls that must exist, and
    // Form_Load measures the finished menu, tool bar and form. doc_ refers to the shared document,
    // so the window keeps no copy of the log that could drift from it.
    setWindowTitle(QStringLiteral("Batch Log"));
    buildMenus();
    buildToolBar();
    buildControls();
    connectHandlers();
    Form_Load();
    // F1 opens the window's help page.
    addHelpKey(this, hcBatchLog);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFileSave, QKeySequence::Save);
    // Only the direct print command gets the key; the preview has none.
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileClose, QKeySequence::Close);
    plainTextLabels(this);
    // The document may have loaded its log before this window was connected to it, so the first
    // showing is called by hand. Later loads arrive through logLoaded.
    showLog();
}

frmBatchLog::~frmBatchLog()
{
    // Deletes the controls while the members of this class still exist. Left to the base class,
    // they would go after the members, and a signal sent by a dying control could reach a handler
    // that uses a member already destroyed.
    delete centralWidget();
}

void frmBatchLog::buildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileSave = mnuFile->addAction(QStringLiteral("Save Changes"));
    mnuFile->addSeparator();
    // The index in this array is the one mnuFilePrint_Click takes: 0 for the preview, 1 for
    // printing at once.
    mnuFilePrint[0] = mnuFile->addAction(QStringLiteral("Print Preview..."));
    mnuFilePrint[1] = mnuFile->addAction(QStringLiteral("Print"));
    mnuFile->addSeparator();
    mnuFileClose = mnuFile->addAction(QStringLiteral("&Close"));
    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditComments = mnuEdit->addAction(QStringLiteral("&Comments..."));
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = mnuHelp->addAction(QStringLiteral("&Contents..."));
    QAction* index = mnuHelp->addAction(QStringLiteral("&Index..."));
    QAction* search = mnuHelp->addAction(QStringLiteral("&Search for Help On..."));

    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connectCommand(mnuFilePrint[0], this, [this] { mnuFilePrint_Click(0); });
    connectCommand(mnuFilePrint[1], this, [this] { mnuFilePrint_Click(1); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuEditComments, &QAction::triggered, this, [this] { mnuEditComments_Click(); });
    connect(contents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcBatchLog); });
    connect(index, &QAction::triggered, this, [] { showHelpIndex(paths::helpFilePath()); });
    connect(search, &QAction::triggered, this, [] { showHelpSearch(paths::helpFilePath()); });
}

void frmBatchLog::buildToolBar()
{
    // "Save-Changed" has an image but no button: showChangedState puts it on the Save button while
    // the log has unsaved changes.
    for (const char* key : {"Save", "Save-Changed", "Print", "Preview", "Comments", "Help"})
        imlToolbarIcons.insert(QString::fromLatin1(key), recipeIcon(QString::fromLatin1(key)));
    imlToolbarIcons.insert(QStringLiteral("Close"), style()->standardIcon(QStyle::SP_DialogCloseButton));

    tbToolBar = addWindowToolBar(this, QStringLiteral("Tool Bar"), 24);
    // The buttons call the same handlers as the menu commands, so a rule added to a handler holds
    // for both ways in.
    const struct {
        const char* key;
        const char* tip;
        std::function<void()> handler;
    } tools[] = {{"Save", "Save Batch Log", [this] { mnuFileSave_Click(); }},
                 {"Print", "Print Batch Log", [this] { mnuFilePrint_Click(1); }},
                 {"Preview", "Print Preview", [this] { mnuFilePrint_Click(0); }},
                 {"Comments", "Add Comments", [this] { mnuEditComments_Click(); }},
                 {"Close", "Close", [this] { mnuFileClose_Click(); }},
                 {"Help", "Help", [] { showHelpContext(paths::helpFilePath(), hcBatchLog); }}};
    for (const auto& t : tools) {
        const QString key = QString::fromLatin1(t.key);
        QAction* a = addToolButton(tbToolBar, key, imlToolbarIcons.value(key), QString::fromLatin1(t.tip), toolButtons,
                                   t.handler);
        // An icon cannot tell which image it was made from, so the key is kept beside it for
        // toolButtonImage to read.
        a->setProperty("imageKey", key);
    }
}

void frmBatchLog::buildControls()
{
    // On a small screen the window scrolls instead of running off it.
    auto* scroll = new QScrollArea(this);
    // The form widens with the window, and scroll bars appear only when the window is smaller than
    // the form needs.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* central = new QWidget(scroll);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    auto* outer = new QVBoxLayout(central);

    lblTitle = new QLabel(QStringLiteral("Recipe Title"), central);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblTitle->setFont(bold);
    outer->addWidget(lblTitle);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Batch #"), central));
    lblBatchNum = new QLabel(QStringLiteral("1"), central);
    header->addWidget(lblBatchNum);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("Date Brewed:"), central));
    txtDateBrewed = box(central, 11, 11, NumericBox::Keys::Any);
    holdText(txtDateBrewed);
    header->addWidget(txtDateBrewed);
    cmdDate1 = new QPushButton(QStringLiteral("..."), central);
    cmdDate1->setFixedWidth(28);
    header->addWidget(cmdDate1);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("Batch Log Status:"), central));
    cboLogStatus = new QComboBox(central);
    // The position in this list is the status number itself: the handler stores the chosen index,
    // and showLog sets the stored status as the index. Reordering the names would change what
    // stored logs show.
    cboLogStatus->addItems(batchStates);
    header->addWidget(cboLogStatus);
    header->addStretch(1);
    outer->addLayout(header);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // ---- Brewing Data ----
    Frame1 = new QGroupBox(QStringLiteral("Brewing Data"), central);
    auto* g = new QGridLayout(Frame1);
    // The next free grid row. The helpers below capture it by reference and advance it, so the
    // order of their calls is the order on the screen.
    int row = 0;
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, Frame1);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The unit words in these captions are only a start: showLog replaces them with the document's
    // weight, volume and temperature words.
    lblMash = caption(QStringLiteral("Lbs of Grain Mashed:"));
    txtLbsGrain = box(Frame1, 5, 6, NumericBox::Keys::Any);
    // No key filter, but a number all the same: it is shown as it was read.
    static_cast<NumericBox*>(txtLbsGrain)->setHoldsNumber();
    // box() turns on selection at entry for the boxes it makes; the grain box turns it off again.
    static_cast<NumericBox*>(txtLbsGrain)->setSelectOnEntry(false);
    lblTargetExt = new QLabel(shownNumber(0, u"0.0"), Frame1);
    g->addWidget(lblMash, row, 0);
    g->addWidget(txtLbsGrain, row, 1);
    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("Target Ext Points:"), Frame1));
    target->addWidget(lblTargetExt);
    target->addStretch(1);
    g->addLayout(target, row, 2, 1, 3);
    ++row;

    g->addWidget(new QLabel(QStringLiteral("Mash Steps"), Frame1), row, 0);
    lblMashSteps[0] = new QLabel(QStringLiteral("Minutes"), Frame1);
    lblMashSteps[1] = new QLabel(QStringLiteral("@"), Frame1);
    lblMashSteps[2] = new QLabel(QStringLiteral("Temp"), Frame1);
    lblMashSteps[3] = new QLabel(QStringLiteral("Infusion"), Frame1);
    txtTime = box(Frame1, 5);
    txtTemp = box(Frame1, 5);
    txtInfusion = box(Frame1, 5);
    // The indexes of the volume and temperature labels do not follow the screen order. This one
    // has to stay number 2, because showLog gives that label its parentheses.
    lblVol[2] = new QLabel(QStringLiteral("(US Gallons)"), Frame1);
    lblTempUnits[2] = new QLabel(QStringLiteral("\u00B0F"), Frame1);
    // The step boxes have a grid of their own, so their six narrow columns do not dictate the
    // column widths of the rows below.
    auto* mashHeads = new QGridLayout;
    mashHeads->addWidget(lblMashSteps[0], 0, 0);
    mashHeads->addWidget(lblMashSteps[2], 0, 2);
    mashHeads->addWidget(lblMashSteps[3], 0, 4);
    mashHeads->addWidget(txtTime, 1, 0);
    mashHeads->addWidget(lblMashSteps[1], 1, 1);
    mashHeads->addWidget(txtTemp, 1, 2);
    mashHeads->addWidget(lblTempUnits[2], 1, 3);
    mashHeads->addWidget(txtInfusion, 1, 4);
    mashHeads->addWidget(lblVol[2], 1, 5);
    mashHeads->setColumnStretch(6, 1);
    g->addLayout(mashHeads, row, 1, 1, 4);
    ++row;

    cmdAddMash = new QPushButton(QStringLiteral("Add"), Frame1);
    cmdDeleteMash = new QPushButton(QStringLiteral("Delete"), Frame1);
    auto* mashButtons = new QVBoxLayout;
    mashButtons->addWidget(cmdAddMash);
    mashButtons->addWidget(cmdDeleteMash);
    mashButtons->addStretch(1);
    g->addLayout(mashButtons, row, 0);
    lvMash = listView(Frame1, doc_.mashRowsModel(), {700, 700, 1000});
    lvMash->setFixedHeight(twipsToPixels(1215, lvMash));
    g->addWidget(lvMash, row, 1, 1, 4);
    ++row;

    // Puts a caption and its box in the first two columns. The optional widgets go beside them,
    // the second across two columns; a null leaves its place empty.
    auto addRow = [&](QLabel* label, QLineEdit* edit, QWidget* besides = nullptr, QWidget* more = nullptr) {
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1);
        if (besides) g->addWidget(besides, row, 2);
        if (more) g->addWidget(more, row, 3, 1, 2);
        ++row;
    };
    txtSpargeVol = box(Frame1, 5);
    lblVol[0] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    addRow(caption(QStringLiteral("Sparge Water Volume:")), txtSpargeVol, lblVol[0]);
    txtSpargeTemp = box(Frame1, 5);
    lblTempUnits[0] = new QLabel(QStringLiteral("\u00B0F"), Frame1);
    addRow(caption(QStringLiteral("Sparge Water Temp:")), txtSpargeTemp, lblTempUnits[0]);
    lblMashVol = caption(QStringLiteral("Total Mash Volume:"));
    txtMashVol = box(Frame1, 5);
    lblVol[3] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    addRow(lblMashVol, txtMashVol, lblVol[3]);

    // The computed figures keep room for their widest text, so the window
    // does not shift as one of them appears or changes.
    auto reserveWidth = [](QLabel* l, const QString& widest) {
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(widest) + 2);
    };
    // Builds a gravity box, its temperature box and the label for the adjusted figure, and hands
    // them back through the reference parameters. The members passed in are set only by this call,
    // so it must come before anything that uses them, such as boxOf or connectHandlers.
    auto gravityRow = [&](const QString& text, QLineEdit*& gravity, QLineEdit*& temp, QLabel*& tempUnits,
                          QLabel*& adjusted) {
        NumericBox* g = box(Frame1, 5);
        // Both gravity boxes built here share one range with the gravity box of the readings.
        g->setRange(kLogGravityRange);
        gravity = g;
        temp = box(Frame1, 5);
        adjusted = new QLabel(shownNumber(0, u"0.000"), Frame1);
        reserveWidth(adjusted, QStringLiteral("00000"));
        auto* at = new QWidget(Frame1);
        auto* h = new QHBoxLayout(at);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("@"), at));
        h->addWidget(temp);
        tempUnits = new QLabel(QStringLiteral("\u00B0F"), at);
        h->addWidget(tempUnits);
        h->addStretch(1);
        auto* adj = new QWidget(Frame1);
        auto* h2 = new QHBoxLayout(adj);
        h2->setContentsMargins(0, 0, 0, 0);
        h2->addWidget(new QLabel(QStringLiteral("Adjusted"), adj));
        h2->addWidget(adjusted);
        h2->addStretch(1);
        addRow(caption(text), gravity, at, adj);
    };
    gravityRow(QStringLiteral("Mash Specific Gravity:"), txtMashGravity, txtMashTemp, lblTempUnits[3], lblAdjSG1);
    txtInitVol = box(Frame1, 5);
    lblVol[4] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    lblQualPts = new QLabel(QStringLiteral("N/A"), Frame1);
    reserveWidth(lblQualPts, QStringLiteral("0000.0"));
    auto* ext = new QWidget(Frame1);
    {
        auto* h = new QHBoxLayout(ext);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Ext Pts."), ext));
        h->addWidget(lblQualPts);
        h->addStretch(1);
    }
    addRow(caption(QStringLiteral("Init Boil Vol:")), txtInitVol, lblVol[4], ext);
    txtBoilTime = box(Frame1, 4);
    addRow(caption(QStringLiteral("Boil Time:")), txtBoilTime, new QLabel(QStringLiteral("Minutes"), Frame1));
    txtKraeusenVol = box(Frame1, 5);
    lblVol[1] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    addRow(caption(QStringLiteral("For Kraeusening:")), txtKraeusenVol, lblVol[1]);
    txtFinalVol = box(Frame1, 5);
    lblVol[5] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    addRow(caption(QStringLiteral("Fermentation Volume:")), txtFinalVol, lblVol[5]);
    gravityRow(QStringLiteral("Ferm Specific Gravity:"), txtFinalGravity, txtFGTemp, lblTempUnits[4], lblAdjSG2);
    txtPitchTemp = box(Frame1, 5);
    lblTempUnits[1] = new QLabel(QStringLiteral("\u00B0F"), Frame1);
    addRow(caption(QStringLiteral("Yeast Pitching Temp:")), txtPitchTemp, lblTempUnits[1]);
    // After the last addRow, row names the first unused grid row. Giving it the stretch gathers
    // spare height below the fields instead of spreading it between them.
    g->setRowStretch(row, 1);
    columns->addWidget(Frame1);

    // ---- right column ----
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);

    fraFerment = new QGroupBox(QStringLiteral("Fermentation Data"), central);
    {
        auto* f = new QGridLayout(fraFerment);
        lblRead[0] = new QLabel(QStringLiteral("Date"), fraFerment);
        lblRead[1] = new QLabel(QStringLiteral("Temp"), fraFerment);
        lblRead[2] = new QLabel(QStringLiteral("Gravity"), fraFerment);
        lblRead[3] = new QLabel(QStringLiteral("Note:"), fraFerment);
        cboFermType = new QComboBox(fraFerment);
        cboFermType->addItems(readingTypeNames());
        // A combo box selects its first entry when it is filled. Setting -1 shows no type until a
        // reading is chosen.
        cboFermType->setCurrentIndex(-1);
        txtReadDate = box(fraFerment, 11, 11, NumericBox::Keys::Date);
        cmdDate2 = new QPushButton(QStringLiteral("..."), fraFerment);
        cmdDate2->setFixedWidth(28);
        txtReadTemp = box(fraFerment, 5);
        lblTempUnits[5] = new QLabel(QStringLiteral("\u00B0F"), fraFerment);
        txtReadGravity = box(fraFerment, 5);
        static_cast<NumericBox*>(txtReadGravity)->setRange(kLogGravityRange);
        txtReadNote = new QLineEdit(fraFerment);
        holdToLength(txtReadNote, 40);
        f->addWidget(lblRead[0], 0, 1);
        f->addWidget(lblRead[1], 0, 3);
        f->addWidget(lblRead[2], 0, 5);
        f->addWidget(cboFermType, 1, 0);
        f->addWidget(txtReadDate, 1, 1);
        f->addWidget(cmdDate2, 1, 2);
        f->addWidget(txtReadTemp, 1, 3);
        f->addWidget(lblTempUnits[5], 1, 4);
        f->addWidget(txtReadGravity, 1, 5);
        f->addWidget(lblRead[3], 2, 0, Qt::AlignRight);
        f->addWidget(txtReadNote, 2, 1, 1, 5);
        f->setColumnStretch(6, 1);
    }
    right->addWidget(fraFerment);

    auto* Frame4 = new QGroupBox(central);
    {
        auto* v = new QVBoxLayout(Frame4);
        // The widths belong to type, date, temperature, gravity and note, in that order;
        // showReadingRow reads the same five columns.
        lvReading = listView(Frame4, doc_.readingRowsModel(), {950, 1100, 700, 700, 1800});
        // The date column holds any reading date whole, and the list is wide
        // enough for every column and a few words of the note.
        int dateWidth = lvReading->columnWidth(1);
        // Month texts differ in width, so a date in each of the twelve months is measured and the
        // widest decides. If that text is 70 pixels wide, the column gets at least 82.
        for (int month = 1; month <= 12; ++month)
            dateWidth = std::max(dateWidth, lvReading->fontMetrics().horizontalAdvance(
                                                formatRecordDate(QDate(2028, month, 28))) + 12);
        lvReading->setColumnWidth(1, dateWidth);
        int columns = 0;
        for (int c = 0; c < 5; ++c) columns += lvReading->columnWidth(c);
        // The frame counts twice, for left and right, and the scroll bar's width is added so that
        // its appearance takes no room from the columns.
        lvReading->setMinimumWidth(columns + 2 * lvReading->frameWidth() +
                                   lvReading->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        v->addWidget(lvReading, 1);
        auto* h = new QHBoxLayout;
        cmdToday = new QPushButton(QStringLiteral("Add &Today's Reading"), Frame4);
        cmdDelete = new QPushButton(QStringLiteral("&Delete"), Frame4);
        h->addWidget(cmdToday);
        h->addWidget(cmdDelete);
        h->addStretch(1);
        v->addLayout(h);
    }
    right->addWidget(Frame4, 1);

    fraBottling = new QGroupBox(QStringLiteral("Bottling/Conditioning Data"), central);
    {
        auto* b = new QGridLayout(fraBottling);
        txtDateCond = box(fraBottling, 11, 11, NumericBox::Keys::Date);
        cmdDate3 = new QPushButton(QStringLiteral("..."), fraBottling);
        cmdDate3->setFixedWidth(28);
        cboAgedIn = new QComboBox(fraBottling);
        // The brewer may type a container that is not in the list, so the log keeps this field and
        // the conditioning as texts, while status and container units are kept as list positions.
        cboAgedIn->setEditable(true);
        cboAgedIn->addItems({QStringLiteral("Bottles"), QStringLiteral("Kegs")});
        cboAgedIn->setCurrentIndex(-1);
        holdToLength(cboAgedIn->lineEdit(), 15);
        cboCondition = new QComboBox(fraBottling);
        cboCondition->setEditable(true);
        cboCondition->addItems({QStringLiteral("Priming"), QStringLiteral("Kraeusening"), QStringLiteral("Forced CO2")});
        cboCondition->setCurrentIndex(-1);
        holdToLength(cboCondition->lineEdit(), 15);
        txtCondition = new QLineEdit(fraBottling);
        holdToLength(txtCondition, 40);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(txtDateCond);
        dateRow->addWidget(cmdDate3);
        dateRow->addStretch(1);
        b->addWidget(new QLabel(QStringLiteral("Date:"), fraBottling), 0, 0, Qt::AlignRight);
        b->addLayout(dateRow, 0, 1, 1, 2);
        b->addWidget(new QLabel(QStringLiteral("Aged In:"), fraBottling), 1, 0, Qt::AlignRight);
        b->addWidget(cboAgedIn, 1, 1, 1, 2);
        b->addWidget(new QLabel(QStringLiteral("Conditioning:"), fraBottling), 2, 0, Qt::AlignRight);
        b->addWidget(cboCondition, 2, 1, 1, 2);
        b->addWidget(new QLabel(QStringLiteral("Conditioning Detail:"), fraBottling), 3, 0, Qt::AlignRight);
        b->addWidget(txtCondition, 3, 1, 1, 2);
        lblVolume = new QLabel(QStringLiteral("Capacity"), fraBottling);
        b->addWidget(new QLabel(QStringLiteral("Qty Produced"), fraBottling), 4, 0);
        b->addWidget(lblVolume, 4, 1);
        b->addWidget(new QLabel(QStringLiteral("Container Units"), fraBottling), 4, 2);
        // Each pass builds one line of quantity, capacity and unit, and the shared index ties the
        // three together. The unit boxes stay empty until Form_Load fills them.
        for (int i = 0; i < 2; ++i) {
            txtQtyProd[i] = box(fraBottling, 5);
            txtCapacity[i] = box(fraBottling, 5);
            cboContainerUnits[i] = new QComboBox(fraBottling);
            b->addWidget(txtQtyProd[i], 5 + i, 0);
            b->addWidget(txtCapacity[i], 5 + i, 1);
            b->addWidget(cboContainerUnits[i], 5 + i, 2);
        }
        b->setColumnStretch(2, 1);
    }
    right->addWidget(fraBottling);

    // One calendar serves all three date buttons. It belongs to no layout, so cmdDate_Click can
    // move it over the box it is opened for, and it must be a child of the form for that position
    // to be right.
    monDate = new QCalendarWidget(central);
    monDate->setVisible(false);
    monDate->setWindowFlags(Qt::Widget);
}

// Ties each document field to the box that shows it, for showText and connectHandlers alike. An
// editable combo box answers with its inner line edit. With no default branch, a compiler that
// warns about switches can point out a field added without a box.
QLineEdit* frmBatchLog::boxOf(BatchField f) const
{
    switch (f) {
    case BatchField::DateBrewed: return txtDateBrewed;
    case BatchField::Grain: return txtLbsGrain;
    case BatchField::SpargeVolume: return txtSpargeVol;
    case BatchField::SpargeTemp: return txtSpargeTemp;
    case BatchField::MashVolume: return txtMashVol;
    case BatchField::MashGravity: return txtMashGravity;
    case BatchField::MashTemp: return txtMashTemp;
    case BatchField::BoilVolume: return txtInitVol;
    case BatchField::BoilTime: return txtBoilTime;
    case BatchField::KraeusenVolume: return txtKraeusenVol;
    case BatchField::FermentVolume: return txtFinalVol;
    case BatchField::FermentGravity: return txtFinalGravity;
    case BatchField::FermentTemp: return txtFGTemp;
    case BatchField::PitchTemp: return txtPitchTemp;
    case BatchField::DateConditioned: return txtDateCond;
    case BatchField::AgedIn: return cboAgedIn->lineEdit();
    case BatchField::Conditioning: return cboCondition->lineEdit();
    case BatchField::ConditioningDetails: return txtCondition;
    case BatchField::Quantity0: return txtQtyProd[0];
    case BatchField::Quantity1: return txtQtyProd[1];
    case BatchField::Capacity0: return txtCapacity[0];
    case BatchField::Capacity1: return txtCapacity[1];
    case BatchField::Count: break;
    }
    // Reached only for Count or a value outside the list. The loops over the fields use the result
    // without a check, so each field before Count needs its case above.
    return nullptr;
}

void frmBatchLog::connectHandlers()
{
    // Connects the fields by number or by text. A new field that has a case in boxOf is connected
    // here without further code.
    for (int i = 0; i < kBatchFieldCount; ++i) {
        const auto f = static_cast<BatchField>(i);
        // These two are heard through their combo boxes further down. Connecting the inner line
        // edits as well would report each edit twice.
        if (f == BatchField::AgedIn || f == BatchField::Conditioning) continue;
        QLineEdit* e = boxOf(f);
        // A number field takes only the numbers its box passes.
        if (BatchLogDocument::isNumberField(f))
            passNumbers(e, [this, f, e](BoxValue v) {
                // While showLog fills the boxes their numbers come from the document, and sending
                // them back would count as an edit. The text goes along with the number so that
                // the document can keep it as it was typed.
                if (!showing_) doc_.setNumber(f, v, passedText(e, v));
            });
        else
            connect(e, &QLineEdit::textChanged, this, [this, f](const QString& t) { boxChanged(f, t); });
        // The conditioning detail is a plain line edit without a left signal, so the cast fails
        // for it and it gets no rule on leaving.
        if (auto* n = qobject_cast<NumericBox*>(e)) connect(n, &NumericBox::left, this, [this, e] { leaveBox(e); });
    }
    // The entry boxes belong to a list row, not to a log field, so the loop above does not reach
    // them. The note is left out because it is no NumericBox and the static cast would be wrong
    // for it.
    for (QLineEdit* e : {txtTime, txtTemp, txtInfusion, txtReadDate, txtReadTemp, txtReadGravity})
        connect(static_cast<NumericBox*>(e), &NumericBox::left, this, [this, e] { leaveBox(e); });
    const std::pair<QLineEdit*, MashColumn> mashBoxes[] = {
        {txtTime, MashColumn::Time}, {txtTemp, MashColumn::Temp}, {txtInfusion, MashColumn::Infusion}};
    // A row takes a number only as its whole text reads: never the number a
    // text being typed begins with ("1..2").
    for (const auto& [e, column] : mashBoxes)
        passNumbers(e, [this, e, column](BoxValue v) { writeMashCell(column, v, passedText(e, v)); });
    // Temperature and gravity go to the reading as numbers with their texts; date and note,
    // connected next, go as plain text at each change.
    for (const auto& [e, column] : {std::pair{txtReadTemp, ReadingColumn::Temp}, std::pair{txtReadGravity, ReadingColumn::Gravity}})
        passNumbers(e, [this, e, column](BoxValue v) { writeReadingNumber(column, v, passedText(e, v)); });
    for (const auto& [e, column] : {std::pair{txtReadDate, ReadingColumn::Date}, std::pair{txtReadNote, ReadingColumn::Note}})
        connect(e, &QLineEdit::textChanged, this, [this, column](const QString& t) { writeReadingCell(column, t); });
    // This signal also fires when code sets the index, so the flag is needed to tell showLog from
    // the brewer's choice.
    connect(cboLogStatus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_) doc_.setStatus(static_cast<int16_t>(i));
    });
    // The text signal of an editable combo box covers both typing and picking from the list.
    connect(cboCondition, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { boxChanged(BatchField::Conditioning, t); });
    connect(cboAgedIn, &QComboBox::currentTextChanged, this, [this] { cboAgedIn_Change(); });
    for (int i = 0; i < 2; ++i)
        connect(cboContainerUnits[i], &QComboBox::currentIndexChanged, this, [this, i](int unit) {
            if (!showing_) doc_.setContainerUnit(i, static_cast<int16_t>(unit));
        });
    // activated comes only from the user's choice, not from setCurrentIndex. Showing another
    // reading therefore does not write its type back.
    connect(cboFermType, &QComboBox::activated, this, [this] { cboFermType_Click(); });
    connect(cmdAddMash, &QPushButton::clicked, this, [this] { cmdAddMash_Click(); });
    connect(cmdDeleteMash, &QPushButton::clicked, this, [this] { cmdDeleteMash_Click(); });
    connect(lvMash, &QTableView::clicked, this, [this] { lvMash_Click(); });
    connect(cmdToday, &QPushButton::clicked, this, [this] { cmdToday_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(lvReading, &QTableView::clicked, this, [this] { lvReading_Click(); });
    connect(cmdDate1, &QPushButton::clicked, this, [this] { cmdDate_Click(1); });
    connect(cmdDate2, &QPushButton::clicked, this, [this] { cmdDate_Click(2); });
    connect(cmdDate3, &QPushButton::clicked, this, [this] { cmdDate_Click(3); });
    connect(monDate, &QCalendarWidget::clicked, this, [this](QDate d) { monDate_DateClick(d); });

    // The window follows the document.
    connect(&doc_, &BatchLogDocument::logLoaded, this, [this] { showLog(); });
    connect(&doc_, &BatchLogDocument::textChanged, this, [this](BatchField f) { showText(f); });
    connect(&doc_, &BatchLogDocument::resultsChanged, this, [this] { showResults(); });
    connect(&doc_, &BatchLogDocument::statusChanged, this, [this](int16_t status) {
        // A choice made in this box comes back here once the document takes it up. The comparison
        // ends that circle.
        if (cboLogStatus->currentIndex() != status) cboLogStatus->setCurrentIndex(status);
    });
    // The document alone decides whether the log counts as changed; the window just shows it.
    connect(&doc_, &BatchLogDocument::changedStateChanged, this, [this](bool changed) { showChangedState(changed); });
    // A deleted log's editor closes; the document has dropped its changes.
    connect(&doc_, &BatchLogDocument::logClosed, this, [this] { close(); });
}

void frmBatchLog::Form_Load()
{
    // A window may have no screen yet. The primary screen stands in, and failing that a fixed 1024
    // by 768.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The whole form when the screen has room for it; it never grows beyond.
    const QSize content = static_cast<QScrollArea*>(centralWidget())->widget()->sizeHint();
    // The form's size hint knows nothing of the menu and tool bar, so their heights are added
    // before the window size is worked out.
    const int chrome = menuBar()->sizeHint().height() + tbToolBar->sizeHint().height();
    const QSize full(content.width() + 4, content.height() + chrome + 4);
    // Shorter than the form, the window scrolls: room for the scroll bar, so
    // that the right-hand frames are not cut off.
    const int bar = static_cast<QScrollArea*>(centralWidget())->verticalScrollBar()->sizeHint().width();
    // The largest width includes the scroll bar, because a window shorter than the form needs that
    // much more to show the same content.
    setMaximumSize(full.width() + bar, full.height());
    // Suppose the form needs 1000 by 900, the scroll bar 17, and the screen offers 1024 by 768.
    // The height becomes 728, which is less than 900, so the width asked for is 1017; the screen's
    // limit of 1008 then applies.
    const int fittedHeight = std::min(full.height(), avail.height() - 40);
    resize(std::min(full.width() + (fittedHeight < full.height() ? bar : 0), avail.width() - 16), fittedHeight);
    // The placement is worked in twips, so window and screen are both converted. A window 9000
    // twips wide on a screen of 15360 starts at 3180, which centres it.
    const int w = pixelsToTwips(width(), this);
    const int h = pixelsToTwips(height(), this);
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
    // Filling the lists is no edit of the log.
    showing_ = true;
    const QStringList units = containerUnitNames();
    for (QComboBox* c : cboContainerUnits) {
        // Filling an empty combo box selects its first entry and fires the handler, which without
        // showing_ would store unit 0 in the log. The index then goes back to -1 until showLog
        // sets the log's own unit.
        c->addItems(units);
        c->setCurrentIndex(-1);
    }
    showing_ = false;
    // No row is chosen at the start, so the entry boxes begin empty and disabled.
    resetMashEntry(false);
    resetReadingEntry(false);
    loadingEntry = false;
}

// After a restore of the data files nothing is saved, so nothing is asked.
bool frmBatchLog::hasUnsavedWork() const { return doc_.isChanged() && !dataRestored; }

MsgAnswer frmBatchLog::askToSaveWork() { return askToSaveChanges(); }

// Any answer but Yes drops the changes and counts as settled. A Cancel must therefore be dealt
// with by the caller and not be passed in. After Yes the result is that of the save, so a failed
// save keeps the changes.
bool frmBatchLog::settleUnsavedWork(MsgAnswer answer)
{
    if (answer == MsgAnswer::Yes) return saveLog();
    doc_.logReset();
    return true;
}

void frmBatchLog::closeEvent(QCloseEvent* event)
{
    // A Cancel, or a save that could not write, keeps the window open with the changes.
    if (!settleUnsavedWorkOf({this})) {
        event->ignore();
        return;
    }
    // Reached only when nothing is unsaved any more, so the window's own closing steps cannot run
    // and then be called off.
    life_.finishClose(event);
}

// ---------------------------------------------------------------------------
// Changed flag

void frmBatchLog::logReset() { doc_.logReset(); }

// The Save button changes only when the flag does.
void frmBatchLog::showChangedState(bool changed)
{
    // A missing button gives a null pointer here and the call does nothing.
    if (QAction* save = toolButtons.value(QStringLiteral("Save"))) {
        const QString key = changed ? QStringLiteral("Save-Changed") : QStringLiteral("Save");
        save->setIcon(imlToolbarIcons.value(key));
        // Image name and icon are changed together; otherwise toolButtonImage would report the
        // earlier one.
        save->setProperty("imageKey", key);
        save->setToolTip(changed ? QStringLiteral("Save Batch Log - Changed") : QStringLiteral("Save Batch Log"));
    }
}

QString frmBatchLog::toolButtonImage(const QString& key) const
{
    // A key without a button gives an empty text.
    const QAction* a = toolButtons.value(key);
    return a ? a->property("imageKey").toString() : QString();
}

// ---------------------------------------------------------------------------
// Binding

void frmBatchLog::showLog()
{
    // Setting the controls fires their change signals, and this flag keeps the handlers from
    // writing half-shown values back. It is a plain flag, not a counter, so the functions called
    // below must not clear it.
    showing_ = true;
    lblTitle->setText(doc_.title());
    lblBatchNum->setText(QString::number(doc_.batchNumber()));
    cboLogStatus->setCurrentIndex(doc_.status());
    const QString volume = doc_.volumeWord();
    for (QLabel* l : lblVol) l->setText(volume);
    // Comes after the loop, which has just written the bare word into this label too. With "US
    // Gallons" it becomes "(US Gallons)".
    lblVol[2]->setText(QLatin1Char('(') + volume + QLatin1Char(')'));
    lblMash->setText(doc_.weightUnit() + QStringLiteral(" of Grain Mashed:"));
    for (QLabel* l : lblTempUnits) l->setText(doc_.temperatureWord());
    // Row numbers of the log shown before mean nothing in the new lists, so no mash step is
    // current until one is chosen or added.
    currentMashItem = -1;
    for (int i = 0; i < kBatchFieldCount; ++i) showText(static_cast<BatchField>(i));
    // The handlers of the entry boxes test loadingEntry, not showing_. Without it, clearing the
    // boxes would blank the reading that currentReadingItem still points to.
    loadingEntry = true;
    cboFermType->setCurrentIndex(-1);
    for (QLineEdit* e : {txtReadDate, txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
    loadingEntry = false;
    currentReadingItem = -1;
    for (int i = 0; i < 2; ++i) cboContainerUnits[i]->setCurrentIndex(doc_.containerUnit(i));
    // The combo box's own signal refreshes this caption only when the text changes. The direct
    // call covers a log whose text equals the one shown before, an empty one included.
    showAgedInCaption();
    showResults();
    // The changed signal need not come with a load, so the Save button is set from the document's
    // present state.
    showChangedState(doc_.isChanged());
    showing_ = false;
}

// Writes a box only when its text differs. Setting a line edit moves the cursor to the end and
// drops the selection and undo history, which would disturb someone typing when the document
// answers each change.
void frmBatchLog::showText(BatchField f)
{
    const QString& t = doc_.text(f);
    if (f == BatchField::AgedIn || f == BatchField::Conditioning) {
        QComboBox* c = f == BatchField::AgedIn ? cboAgedIn : cboCondition;
        // The text may be one that is not in the list, so it is set as edited text and not looked
        // up as an entry.
        if (c->currentText() != t) c->setEditText(t);
        return;
    }
    QLineEdit* box = boxOf(f);
    if (BatchLogDocument::isNumberField(f)) {
        // A blank text is passed as no value, not as the number the document holds for it, so an
        // unfilled field stays distinct from a 0 that was entered. The document's text goes along,
        // so the box shows the number as it was written.
        showNumber(box, trimBlanks(t).isEmpty() ? BoxValue{} : BoxValue{doc_.number(f)}, t);
        return;
    }
    // Outside showLog this comes back through boxChanged, carrying the text the document already
    // has.
    if (box->text() != t) box->setText(t);
}

void frmBatchLog::showResults()
{
    // The figures arrive as finished texts, "N/A" or the like included, so the window does no
    // rounding of its own.
    const BatchLogResults& r = doc_.results();
    lblAdjSG1->setText(r.adjustedMashGravity);
    lblAdjSG2->setText(r.adjustedFermentGravity);
    lblQualPts->setText(r.extractionPoints);
    lblTargetExt->setText(r.targetPoints);
}

void frmBatchLog::boxChanged(BatchField f, const QString& text)
{
    // showLog reaches this handler through the boxes it fills; those texts are the document's own.
    if (showing_) return;
    doc_.setText(f, text);
}

// ---------------------------------------------------------------------------
// Commands

void frmBatchLog::mnuFileSave_Click()
{
    // The box that had the focus finishes its own rule first, before the
    // step and reading boxes are emptied. A number it cannot read stays for
    // the brewer to correct: nothing is saved.
    if (!settleFocusedBox(this)) return;
    // Emptying the entry boxes does not touch the rows, because both resets set loadingEntry while
    // they clear. They also disable the boxes, so nothing more can be typed into a row until one
    // is chosen again.
    resetReadingEntry(false);
    resetMashEntry(false);
    // Disabling a box that has the focus can pass the focus on, so the box that has it now is
    // finished too. The window test keeps a box of another window out of these rules.
    if (QWidget* w = QApplication::focusWidget(); w && w->window() == this) leaveBox(w);
    // The brewed date, unlike the entry boxes, is still enabled and can take the focus.
    txtDateBrewed->setFocus();
    saveLog();
}

bool frmBatchLog::saveLog()
{
    // A notice may come with either outcome, so it is shown before the result is looked at. The
    // result tells a closing window whether it may go.
    const BatchLogSave s = batchLog().save();
    if (s.notice) showNotice(*s.notice);
    return s.saved;
}

void frmBatchLog::mnuFilePrint_Click(int index)
{
    // The preview window does the work in both cases, but it is brought to the front only for
    // index 0. The report id is the one registerWithModule registered, which leads back to this
    // window's drawing function.
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportBatchLog, static_cast<int16_t>(index));
}

// The comments window hands its text to the document, which marks the log changed.
void frmBatchLog::mnuEditComments_Click() { frmBatchLogCmts::showModal(this); }

// Goes through closeEvent, so this command asks about unsaved changes just as the window's own
// close button does.
void frmBatchLog::mnuFileClose_Click() { close(); }

void frmBatchLog::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

// ---------------------------------------------------------------------------
// Calendar and dates

void frmBatchLog::cmdDate_Click(int which)
{
    // The buttons count from 1, so the first entry is a filler and the number serves directly as
    // the index. The tag chosen here is what monDate_DateClick compares later; the spellings must
    // match.
    static const char* const tags[] = {"", "Date Brewed", "Ferm Date", "Cond Date"};
    QLineEdit* box = which == 1 ? txtDateBrewed : which == 2 ? txtReadDate : txtDateCond;
    // Comes before the table is read, so a number outside 1 to 3 ends here.
    if (which < 1 || which > 3) return;
    calendarTag_ = QString::fromLatin1(tags[which]);
    // The box sits in a group box, so its corner is converted to the coordinates of the calendar's
    // parent. That parent has to be an ancestor of the box, as the form is for all three.
    monDate->move(box->mapTo(monDate->parentWidget(), QPoint(0, 0)));
    const QDate today = platform::clock().now().date();
    const std::optional<QDate> d = readDate(trimBlanks(box->text()), today);
    // The calendar opens on the date in the box, or on today when the text is blank or cannot be
    // read.
    monDate->setSelectedDate(d ? *d : today);
    monDate->adjustSize();
    // The calendar overlaps its sibling widgets and would be drawn beneath some of them if it were
    // not raised.
    monDate->raise();
    monDate->setVisible(true);
}

void frmBatchLog::monDate_DateClick(const QDate& date)
{
    // The date is put in as text, so it reaches the document or the current reading through the
    // same signals as a typed one.
    const QString text = formatRecordDate(date);
    if (calendarTag_ == QLatin1String("Date Brewed")) {
        txtDateBrewed->setText(text);
        txtDateBrewed->setFocus();
    } else if (calendarTag_ == QLatin1String("Ferm Date")) {
        txtReadDate->setText(text);
        // For a reading the focus moves on to the temperature, the next box to fill. The other two
        // dates keep it in their own box.
        txtReadTemp->setFocus();
    } else if (calendarTag_ == QLatin1String("Cond Date")) {
        txtDateCond->setText(text);
        txtDateCond->setFocus();
    }
    monDate->setVisible(false);
}

void frmBatchLog::reformatDateBox(QLineEdit* box, bool onlyWhenNotBlank)
{
    // The brewed date is left alone when blank. The other date boxes pass false, so for them a
    // blank text is judged by reformatDateText as well.
    if (onlyWhenNotBlank && trimBlanks(box->text()).isEmpty()) return;
    QString out;
    const QDate today = platform::clock().now().date();
    switch (reformatDateText(box->text(), today, out)) {
    case DateText::Unchanged: break;
    case DateText::Reformatted:
        // An equal text is not set again, which would send a needless change and move the cursor.
        if (out != box->text()) box->setText(out);
        break;
    case DateText::Invalid:
        platform::prompt().message(invalidDateMessage(today), MsgButtons::OK, MsgIcon::None, QStringLiteral("Quintavelo 2"));
        // Clearing fires the box's change signal, so the rejected date also leaves the document or
        // the reading's row. The focus then returns for another try.
        box->clear();
        box->setFocus();
        break;
    }
}

// Runs after the bottling date has been reformatted, so the document judges the date that will
// stay. If it sets another status, statusChanged brings the status box along.
void frmBatchLog::txtDateCond_Validate() { doc_.settleStatusOnBottlingDate(); }

void frmBatchLog::cboAgedIn_Change()
{
    // Comes before the test of showing_, because the caption must follow the text while a log is
    // loading too.
    showAgedInCaption();
    if (showing_) return;
    doc_.setText(BatchField::AgedIn, cboAgedIn->currentText());
}

void frmBatchLog::showAgedInCaption()
{
    QString t = cboAgedIn->currentText();
    // Drops one closing "s" to get a singular: "Bottles" gives "Bottle Volume" and "Kegs" gives
    // "Keg Volume". The text in the combo box itself stays as it is.
    if (t.endsWith(QLatin1Char('s'))) t.chop(1);
    lblVolume->setText(t + QStringLiteral(" Volume"));
}

// ---------------------------------------------------------------------------
// Numeric boxes

void frmBatchLog::leaveBox(QWidget* w)
{
    // mnuFileSave_Click passes whatever widget has the focus, which may be a button or a list;
    // those have no rule.
    auto* box = qobject_cast<QLineEdit*>(w);
    if (!box) return;
    // A box is left only with a text it reads (the box tells of any other).
    auto reformat = [box](const char16_t* pattern) {
        // Reads the number before the text is rewritten, so the later test for zero uses what was
        // typed and not the formatted text. A typed 0 in the grain box first becomes a formatted
        // zero and is then cleared.
        const std::optional<double> v = boxNumber(box);
        // A blank box holds no number and keeps its empty text, so leaving it does not turn it
        // into a zero.
        if (!v) return;
        const QString f = shownNumber(*v, pattern);
        if (f != box->text()) box->setText(f);
        // In these boxes a zero stands for nothing entered. The clear also passes the blank on to
        // the document or the row.
        if (*v == 0) box->clear();
    };
    // Each box is compared by pointer to find its rule. A box that is not named in this chain
    // keeps its text as typed.
    if (box == txtDateBrewed) reformatDateBox(box, true);
    else if (box == txtDateCond) {
        reformatDateBox(box, false);
        // Has to follow the reformatting, which may have emptied the box after an invalid date.
        txtDateCond_Validate();
    } else if (box == txtReadDate) reformatDateBox(box, false);
    else if (box == txtReadGravity) {
        // The gravity of a reading goes through checkGravity, which can return a corrected text
        // with a notice. The two gravities of the brewing data only get three decimals.
        const GravityReading checked = checkGravity(box->text());
        if (checked.notice) showNotice(*checked.notice);
        if (checked.text != box->text()) box->setText(checked.text);
    } else if (box == txtInfusion) reformat(u"0.0#");
    else if (box == txtLbsGrain || box == txtSpargeVol || box == txtMashVol || box == txtInitVol ||
             box == txtKraeusenVol || box == txtFinalVol)
        reformat(u"0.0#");
    else if (box == txtMashGravity || box == txtFinalGravity) reformat(u"0.000");
    else if (box == txtSpargeTemp || box == txtMashTemp || box == txtBoilTime || box == txtFGTemp ||
             box == txtPitchTemp || box == txtQtyProd[0] || box == txtQtyProd[1] || box == txtCapacity[0] ||
             box == txtCapacity[1]) {
        // A zero is cleared when the box is left, never while it is typed ("0,5").
        if (boxNumber(box) == std::optional<double>(0)) box->clear();
    }
}

// ---------------------------------------------------------------------------
// Mash steps and readings

void frmBatchLog::resetMashEntry(bool enable)
{
    // True opens the entry boxes for a row that the caller then shows; false closes and empties
    // them. The current row number is not changed here, so callers that remove a row set it to -1
    // themselves.
    cmdDeleteMash->setEnabled(enable);
    for (QLabel* l : lblMashSteps) l->setEnabled(enable);
    for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->setEnabled(enable);
    if (!enable) {
        // The row may still be current when this runs, as it is during a save. Without the flag,
        // each cleared box would blank its cell in that row.
        loadingEntry = true;
        for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->clear();
        loadingEntry = false;
    }
}

void frmBatchLog::resetReadingEntry(bool enable)
{
    cmdDelete->setEnabled(enable);
    // Disabling the group box disables everything in it, the type list and the date button
    // included. The mash boxes are switched one by one instead, because they share their frame
    // with the rest of the brewing data.
    fraFerment->setEnabled(enable);
    if (!enable) {
        loadingEntry = true;
        // The type list is not emptied here; cmdDelete_Click and showLog do that themselves.
        for (QLineEdit* e : {txtReadDate, txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
        loadingEntry = false;
    }
}

void frmBatchLog::showMashRow(int row)
{
    // Each setText fires the box's signal, and the flag keeps it from being stored in the row as
    // an edit. Setting currentMashItem before or after this call therefore makes no difference.
    loadingEntry = true;
    const TextRows& rows = doc_.mashRows();
    txtTime->setText(rows.cellText(row, int(MashColumn::Time)));
    txtTemp->setText(rows.cellText(row, int(MashColumn::Temp)));
    txtInfusion->setText(rows.cellText(row, int(MashColumn::Infusion)));
    loadingEntry = false;
}

void frmBatchLog::showReadingRow(int row)
{
    loadingEntry = true;
    const TextRows& rows = doc_.readingRows();
    // The row holds the type's name, so its place in the list is looked up. A name that is not
    // there gives -1, and the box shows no type.
    cboFermType->setCurrentIndex(int(readingTypeNames().indexOf(rows.cellText(row, int(ReadingColumn::Type)))));
    txtReadDate->setText(rows.cellText(row, int(ReadingColumn::Date)));
    txtReadTemp->setText(rows.cellText(row, int(ReadingColumn::Temp)));
    txtReadGravity->setText(rows.cellText(row, int(ReadingColumn::Gravity)));
    txtReadNote->setText(rows.cellText(row, int(ReadingColumn::Note)));
    loadingEntry = false;
}

void frmBatchLog::writeMashCell(MashColumn column, std::optional<double> value, const QString& shown)
{
    // A value counts as an edit only when a row is current and the box is not being filled from
    // it. An empty value is passed on, so clearing a box also clears the cell.
    if (loadingEntry || currentMashItem < 0) return;
    doc_.setMashCell(currentMashItem, column, value, shown);
}

void frmBatchLog::writeReadingNumber(ReadingColumn column, std::optional<double> value, const QString& shown)
{
    // The same two conditions as for a mash step. The shown text is stored beside the number, so
    // the list repeats what the box says.
    if (loadingEntry || currentReadingItem < 0) return;
    doc_.setReadingNumber(currentReadingItem, column, value, shown);
}

void frmBatchLog::writeReadingCell(ReadingColumn column, const QString& text)
{
    // For date and note, which carry no number. The row follows each keystroke, so a date stands
    // there half-typed until leaving the box reformats it.
    if (loadingEntry || currentReadingItem < 0) return;
    doc_.setReadingCell(currentReadingItem, column, text);
}

void frmBatchLog::cmdAddMash_Click()
{
    // The document decides whether another step may be added. When it answers with a notice, the
    // current row and the entry boxes stay as they were.
    const RowAdded added = doc_.addMashStep();
    if (added.notice) {
        showNotice(*added.notice);
        return;
    }
    currentMashItem = added.row;
    // Selecting a row in code sends no clicked signal, so lvMash_Click does not run and the steps
    // it would take follow here.
    lvMash->selectRow(currentMashItem);
    lvMash->scrollTo(lvMash->model()->index(currentMashItem, 0));
    resetMashEntry(true);
    showMashRow(currentMashItem);
    txtTime->setFocus();
}

void frmBatchLog::cmdDeleteMash_Click()
{
    // No is the default button, so pressing Enter by habit deletes nothing.
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Delete this Data Entry?"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("Delete Data"), MsgDefault::Second) == MsgAnswer::No)
        return;
    doc_.removeMashStep(currentMashItem);
    // The rows behind the deleted one move up. With steps 0, 1 and 2, deleting 1 turns the old 2
    // into 1, and a row number kept here would send later typing into that step.
    currentMashItem = -1;
    resetMashEntry(false);
}

void frmBatchLog::lvMash_Click()
{
    const int row = lvMash->currentIndex().row();
    // The view's current index has row -1 when there is none, and that must not become the current
    // step.
    if (doc_.mashRows().rowCount() == 0 || row < 0) return;
    currentMashItem = row;
    resetMashEntry(true);
    showMashRow(row);
    txtTime->setFocus();
}

void frmBatchLog::cmdToday_Click()
{
    // Works as for mash steps: a notice means no reading was added, and the entry boxes keep what
    // they show.
    const RowAdded added = doc_.addReading();
    if (added.notice) {
        showNotice(*added.notice);
        return;
    }
    currentReadingItem = added.row;
    lvReading->selectRow(currentReadingItem);
    lvReading->scrollTo(lvReading->model()->index(currentReadingItem, 0));
    resetReadingEntry(true);
    showReadingRow(currentReadingItem);
    // The focus skips type and date and goes to the temperature, whereas a click on an existing
    // reading starts at its date.
    txtReadTemp->setFocus();
}

void frmBatchLog::cmdDelete_Click()
{
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Delete this Data Entry?"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("Delete Data"), MsgDefault::Second) == MsgAnswer::No)
        return;
    // Set in code, the list sends no activated signal, so the reading about to go is not given
    // another type first.
    cboFermType->setCurrentIndex(-1);
    doc_.removeReading(currentReadingItem);
    // As with the mash steps, the number would now point to the following reading, so it is
    // dropped at once.
    currentReadingItem = -1;
    resetReadingEntry(false);
}

void frmBatchLog::lvReading_Click()
{
    const int row = lvReading->currentIndex().row();
    // A click that leaves no current row changes nothing, so the reading being edited stays open.
    if (doc_.readingRows().rowCount() == 0 || row < 0) return;
    currentReadingItem = row;
    // Enables the frame first; a disabled date box could not take the focus at the end.
    resetReadingEntry(true);
    showReadingRow(row);
    txtReadDate->setFocus();
}

void frmBatchLog::cboFermType_Click()
{
    // An index of -1 is no type and is not stored. The position in the list is the number the
    // document gets, so it must follow the order of readingTypeNames.
    if (loadingEntry || currentReadingItem < 0 || cboFermType->currentIndex() < 0) return;
    doc_.setReadingType(currentReadingItem, static_cast<int16_t>(cboFermType->currentIndex()));
}

// ---------------------------------------------------------------------------
// Reports

void frmBatchLog::printBatchLogReport(DrawTarget& target, double& scale)
{
    // The data is gathered at each drawing, so the report shows the log as it stands then, unsaved
    // edits included. The scale is passed on by value, and the caller's variable keeps its
    // setting.
    drawBatchLogReport(target, scale, doc_.reportData());
}

int frmBatchLog::printBatchLogReportToFile(const QString& fileName)
{
    // Uses the same data as the drawn report, so print and file agree. The result is 0 or the
    // error that stopped the writing, which registerWithModule turns into an outcome.
    return writeBatchLogReportFile(fileName, doc_.reportData());
}

} // namespace qv
