#include "batchlog/frmBatchLog.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "kit/UiToolBar.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "kit/UiNumericBox.h"
#include "services/frmPreview.h"
#include "batchlog/BatchLogCalc.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/frmBatchLogCmts.h"
#include "common/AppPaths.h"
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
constexpr int kMaxMashRows = 11;

const QStringList kFermTypeNames{QStringLiteral("Primary"), QStringLiteral("Secondary"), QStringLiteral("Tertiary"),
                                QStringLiteral("Final")};

QStringList containerUnitNames()
{
    QStringList out = volumeUnits.mid(0, 3);
    out << QStringLiteral("US Oz");
    out << volumeUnits.mid(3, 5);
    out << QStringLiteral("Imp Oz");
    return out;
}

// The typing limit applies to what the user types; the loader's texts reach the box whole.
NumericBox* box(QWidget* parent, int typingLimit, int chars = 6, NumericBox::Keys keys = NumericBox::Keys::Number)
{
    auto* e = new NumericBox(parent);
    e->setKeys(keys).setTypingLimit(typingLimit).setSelectOnEntry().setRightAligned(keys != NumericBox::Keys::Date);
    e->setWidthForDigits(chars);
    return e;
}

QTableView* listView(QWidget* parent, TextRows* rows, const QList<int>& twips)
{
    auto* lv = new QTableView(parent);
    showRows(lv, rows);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->verticalHeader()->hide();
    lv->verticalHeader()->setDefaultSectionSize(lv->fontMetrics().height() + 4);
    lv->setShowGrid(false);
    lv->horizontalHeader()->setHighlightSections(false);
    lv->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < twips.size(); ++i) lv->setColumnWidth(i, twipsToPixels(twips[i], lv));
    return lv;
}

// "0.0#; ; ": one or two decimals, a single blank for zero and below.
QString volumeText(double v) { return v > 0 ? formatNumber(v, u"0.0#") : QStringLiteral(" "); }

} // namespace

// ---------------------------------------------------------------------------
// Life

MsgAnswer frmBatchLog::askToSaveChanges()
{
    // Enter saves: a single key never throws the brewer's work away.
    return platform::prompt().message(QStringLiteral("Batch Log has Changed, Save Changes?"), MsgButtons::YesNoCancel,
                                      MsgIcon::Information, QStringLiteral("Save Batch Log"), MsgDefault::First);
}

frmBatchLog* frmBatchLog::instance() { return FormInstance<frmBatchLog>::get(); }
frmBatchLog* frmBatchLog::loaded() { return FormInstance<frmBatchLog>::loaded(); }

void frmBatchLog::registerWithModule()
{
    setBatchLogEditorProvider([]() -> BatchLogEditorView* { return instance(); });
    registerReport(
        reportBatchLog,
        [](DrawTarget& target, double& scale) {
            if (frmBatchLog* f = loaded()) f->printBatchLogReport(target, scale);
        },
        [](const QString& fileName) {
            frmBatchLog* f = loaded();
            return !f || f->printBatchLogReportToFile(fileName);
        });
}

frmBatchLog::frmBatchLog()
    : QMainWindow(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      life_(this, QStringLiteral("frmBatchLog"), kSection, PlacementKeys::LeftTopState, false)
{
    setAttribute(Qt::WA_DeleteOnClose);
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
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileClose, QKeySequence::Close);
    plainTextLabels(this);
}

frmBatchLog::~frmBatchLog()
{
    // The lists show rows this window owns: the views go before the rows do.
    delete centralWidget();
}

void frmBatchLog::buildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileSave = mnuFile->addAction(QStringLiteral("Save Changes"));
    mnuFile->addSeparator();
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
    connect(mnuFilePrint[0], &QAction::triggered, this, [this] { mnuFilePrint_Click(0); });
    connect(mnuFilePrint[1], &QAction::triggered, this, [this] { mnuFilePrint_Click(1); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuEditComments, &QAction::triggered, this, [this] { mnuEditComments_Click(); });
    connect(contents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcBatchLog); });
    connect(index, &QAction::triggered, this, [] { showHelpIndex(paths::helpFilePath()); });
    connect(search, &QAction::triggered, this, [] { showHelpSearch(paths::helpFilePath()); });
}

void frmBatchLog::buildToolBar()
{
    for (const char* key : {"Save", "Save-Changed", "Print", "Preview", "Comments", "Help"})
        imlToolbarIcons.insert(QString::fromLatin1(key), recipeIcon(QString::fromLatin1(key)));
    imlToolbarIcons.insert(QStringLiteral("Close"), style()->standardIcon(QStyle::SP_DialogCloseButton));

    tbToolBar = addWindowToolBar(this, QStringLiteral("Tool Bar"), 24);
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
        a->setProperty("imageKey", key);
    }
}

void frmBatchLog::buildControls()
{
    // On a small screen the window scrolls instead of running off it.
    auto* scroll = new QScrollArea(this);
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
    header->addWidget(txtDateBrewed);
    cmdDate1 = new QPushButton(QStringLiteral("..."), central);
    cmdDate1->setFixedWidth(28);
    header->addWidget(cmdDate1);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("Batch Log Status:"), central));
    cboLogStatus = new QComboBox(central);
    cboLogStatus->addItems(batchStates);
    header->addWidget(cboLogStatus);
    header->addStretch(1);
    outer->addLayout(header);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // ---- Brewing Data ----
    Frame1 = new QGroupBox(QStringLiteral("Brewing Data"), central);
    auto* g = new QGridLayout(Frame1);
    int row = 0;
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, Frame1);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lblMash = caption(QStringLiteral("Lbs of Grain Mashed:"));
    txtLbsGrain = box(Frame1, 5, 6, NumericBox::Keys::Any);
    static_cast<NumericBox*>(txtLbsGrain)->setSelectOnEntry(false);
    lblTargetExt = new QLabel(QStringLiteral("0.0"), Frame1);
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
    lblVol[2] = new QLabel(QStringLiteral("(US Gallons)"), Frame1);
    auto* mashHeads = new QGridLayout;
    mashHeads->addWidget(lblMashSteps[0], 0, 0);
    mashHeads->addWidget(lblMashSteps[2], 0, 2);
    mashHeads->addWidget(lblMashSteps[3], 0, 3);
    mashHeads->addWidget(txtTime, 1, 0);
    mashHeads->addWidget(lblMashSteps[1], 1, 1);
    mashHeads->addWidget(txtTemp, 1, 2);
    mashHeads->addWidget(txtInfusion, 1, 3);
    mashHeads->addWidget(lblVol[2], 1, 4);
    mashHeads->setColumnStretch(5, 1);
    g->addLayout(mashHeads, row, 1, 1, 4);
    ++row;

    cmdAddMash = new QPushButton(QStringLiteral("Add"), Frame1);
    cmdDeleteMash = new QPushButton(QStringLiteral("Delete"), Frame1);
    auto* mashButtons = new QVBoxLayout;
    mashButtons->addWidget(cmdAddMash);
    mashButtons->addWidget(cmdDeleteMash);
    mashButtons->addStretch(1);
    g->addLayout(mashButtons, row, 0);
    lvMash = listView(Frame1, &mashRows_, {700, 700, 1000});
    lvMash->setFixedHeight(twipsToPixels(1215, lvMash));
    g->addWidget(lvMash, row, 1, 1, 4);
    ++row;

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
    addRow(lblMashVol, txtMashVol);

    auto gravityRow = [&](const QString& text, QLineEdit*& gravity, QLineEdit*& temp, QLabel*& adjusted) {
        gravity = box(Frame1, 5);
        temp = box(Frame1, 5);
        adjusted = new QLabel(QStringLiteral("0.000"), Frame1);
        auto* at = new QWidget(Frame1);
        auto* h = new QHBoxLayout(at);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("@"), at));
        h->addWidget(temp);
        h->addStretch(1);
        auto* adj = new QWidget(Frame1);
        auto* h2 = new QHBoxLayout(adj);
        h2->setContentsMargins(0, 0, 0, 0);
        h2->addWidget(new QLabel(QStringLiteral("Adjusted"), adj));
        h2->addWidget(adjusted);
        h2->addStretch(1);
        addRow(caption(text), gravity, at, adj);
    };
    gravityRow(QStringLiteral("Mash Specific Gravity:"), txtMashGravity, txtMashTemp, lblAdjSG1);
    txtInitVol = box(Frame1, 5);
    lblQualPts = new QLabel(QStringLiteral("N/A"), Frame1);
    auto* ext = new QWidget(Frame1);
    {
        auto* h = new QHBoxLayout(ext);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Ext Pts."), ext));
        h->addWidget(lblQualPts);
        h->addStretch(1);
    }
    addRow(caption(QStringLiteral("Init Boil Vol:")), txtInitVol, nullptr, ext);
    txtBoilTime = box(Frame1, 4);
    addRow(caption(QStringLiteral("Boil Time:")), txtBoilTime, new QLabel(QStringLiteral("Minutes"), Frame1));
    txtKraeusenVol = box(Frame1, 5);
    lblVol[1] = new QLabel(QStringLiteral("US Gallons"), Frame1);
    addRow(caption(QStringLiteral("For Kraeusening:")), txtKraeusenVol, lblVol[1]);
    txtFinalVol = box(Frame1, 5);
    addRow(caption(QStringLiteral("Fermentation Volume:")), txtFinalVol);
    gravityRow(QStringLiteral("Ferm Specific Gravity:"), txtFinalGravity, txtFGTemp, lblAdjSG2);
    txtPitchTemp = box(Frame1, 5);
    lblTempUnits[1] = new QLabel(QStringLiteral("\u00B0F"), Frame1);
    addRow(caption(QStringLiteral("Yeast Pitching Temp:")), txtPitchTemp, lblTempUnits[1]);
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
        cboFermType->addItems(kFermTypeNames);
        cboFermType->setCurrentIndex(-1);
        txtReadDate = box(fraFerment, 11, 11, NumericBox::Keys::Date);
        cmdDate2 = new QPushButton(QStringLiteral("..."), fraFerment);
        cmdDate2->setFixedWidth(28);
        txtReadTemp = box(fraFerment, 5);
        txtReadGravity = box(fraFerment, 5);
        txtReadNote = new QLineEdit(fraFerment);
        txtReadNote->setMaxLength(40);
        f->addWidget(lblRead[0], 0, 1);
        f->addWidget(lblRead[1], 0, 3);
        f->addWidget(lblRead[2], 0, 4);
        f->addWidget(cboFermType, 1, 0);
        f->addWidget(txtReadDate, 1, 1);
        f->addWidget(cmdDate2, 1, 2);
        f->addWidget(txtReadTemp, 1, 3);
        f->addWidget(txtReadGravity, 1, 4);
        f->addWidget(lblRead[3], 2, 0, Qt::AlignRight);
        f->addWidget(txtReadNote, 2, 1, 1, 4);
        f->setColumnStretch(5, 1);
    }
    right->addWidget(fraFerment);

    auto* Frame4 = new QGroupBox(central);
    {
        auto* v = new QVBoxLayout(Frame4);
        lvReading = listView(Frame4, &readingRows_, {950, 1100, 700, 700, 1800});
        // The date column holds any reading date whole, and the list is wide
        // enough for every column and a few words of the note.
        int dateWidth = lvReading->columnWidth(1);
        for (int month = 1; month <= 12; ++month)
            dateWidth = std::max(dateWidth, lvReading->fontMetrics().horizontalAdvance(
                                                formatRecordDate(QDate(2028, month, 28))) + 12);
        lvReading->setColumnWidth(1, dateWidth);
        int columns = 0;
        for (int c = 0; c < 5; ++c) columns += lvReading->columnWidth(c);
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
        cboAgedIn->setEditable(true);
        cboAgedIn->addItems({QStringLiteral("Bottles"), QStringLiteral("Kegs")});
        cboAgedIn->setCurrentIndex(-1);
        cboAgedIn->lineEdit()->setMaxLength(15);
        cboCondition = new QComboBox(fraBottling);
        cboCondition->setEditable(true);
        cboCondition->addItems({QStringLiteral("Priming"), QStringLiteral("Kraeusening"), QStringLiteral("Forced CO2")});
        cboCondition->setCurrentIndex(-1);
        cboCondition->lineEdit()->setMaxLength(15);
        txtCondition = new QLineEdit(fraBottling);
        txtCondition->setMaxLength(40);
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

    monDate = new QCalendarWidget(central);
    monDate->setVisible(false);
    monDate->setWindowFlags(Qt::Widget);
}

QList<QLineEdit*> numericBoxesOf(frmBatchLog* f)
{
    return {f->txtLbsGrain,  f->txtSpargeVol,    f->txtSpargeTemp, f->txtMashVol,    f->txtMashGravity,
            f->txtMashTemp,  f->txtInitVol,      f->txtBoilTime,   f->txtKraeusenVol, f->txtFinalVol,
            f->txtFinalGravity, f->txtFGTemp,    f->txtPitchTemp,  f->txtQtyProd[0], f->txtQtyProd[1],
            f->txtCapacity[0], f->txtCapacity[1]};
}

void frmBatchLog::connectHandlers()
{
    for (QLineEdit* e : numericBoxesOf(this))
        connect(e, &QLineEdit::textChanged, this, [this, e] { numericChanged(e); });
    for (QLineEdit* e : numericBoxesOf(this) + QList<QLineEdit*>{txtTime, txtTemp, txtInfusion, txtReadDate, txtReadTemp,
                                                                 txtReadGravity, txtDateBrewed, txtDateCond})
        connect(static_cast<NumericBox*>(e), &NumericBox::left, this, [this, e] { leaveBox(e); });
    connect(txtTime, &QLineEdit::textChanged, this, [this](const QString& t) { writeMashCell(0, t); });
    connect(txtTemp, &QLineEdit::textChanged, this, [this](const QString& t) { writeMashCell(1, t); });
    connect(txtInfusion, &QLineEdit::textChanged, this, [this](const QString& t) { writeMashCell(2, t); });
    connect(txtReadDate, &QLineEdit::textChanged, this, [this](const QString& t) { writeReadingCell(1, t); });
    connect(txtReadTemp, &QLineEdit::textChanged, this, [this](const QString& t) { writeReadingCell(2, t); });
    connect(txtReadGravity, &QLineEdit::textChanged, this, [this](const QString& t) { writeReadingCell(3, t); });
    connect(txtReadNote, &QLineEdit::textChanged, this, [this](const QString& t) { writeReadingCell(4, t); });
    connect(txtDateBrewed, &QLineEdit::textChanged, this, [this] { markChanged(); });
    connect(txtDateCond, &QLineEdit::textChanged, this, [this] { markChanged(); });
    connect(txtCondition, &QLineEdit::textChanged, this, [this] { markChanged(); });
    connect(cboLogStatus, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    connect(cboCondition, &QComboBox::currentTextChanged, this, [this] { markChanged(); });
    connect(cboAgedIn, &QComboBox::currentTextChanged, this, [this] { cboAgedIn_Change(); });
    for (QComboBox* c : cboContainerUnits) connect(c, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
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
}

void frmBatchLog::Form_Load()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The whole form when the screen has room for it; it never grows beyond.
    const QSize content = static_cast<QScrollArea*>(centralWidget())->widget()->sizeHint();
    const int chrome = menuBar()->sizeHint().height() + tbToolBar->sizeHint().height();
    const QSize full(content.width() + 4, content.height() + chrome + 4);
    // Shorter than the form, the window scrolls: room for the scroll bar, so
    // that the right-hand frames are not cut off.
    const int bar = static_cast<QScrollArea*>(centralWidget())->verticalScrollBar()->sizeHint().width();
    setMaximumSize(full.width() + bar, full.height());
    const int fittedHeight = std::min(full.height(), avail.height() - 40);
    resize(std::min(full.width() + (fittedHeight < full.height() ? bar : 0), avail.width() - 16), fittedHeight);
    const int w = pixelsToTwips(width(), this);
    const int h = pixelsToTwips(height(), this);
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
    const QStringList units = containerUnitNames();
    for (QComboBox* c : cboContainerUnits) {
        c->addItems(units);
        c->setCurrentIndex(-1);
    }
    resetMashEntry(false);
    resetReadingEntry(false);
    loadingEntry = false;
    registerWithModule();
}

bool frmBatchLog::hasUnsavedWork() const { return gBatchLogChanged; }

MsgAnswer frmBatchLog::askToSaveWork() { return askToSaveChanges(); }

bool frmBatchLog::settleUnsavedWork(MsgAnswer answer)
{
    if (answer == MsgAnswer::Yes) return saveLog();
    gBatchLogChanged = false;
    return true;
}

void frmBatchLog::closeEvent(QCloseEvent* event)
{
    if (hasUnsavedWork()) {
        const MsgAnswer a = askToSaveWork();
        // A save that could not write keeps the window open with the changes.
        if (a == MsgAnswer::Cancel || !settleUnsavedWork(a)) {
            event->ignore();
            return;
        }
    }
    life_.finishClose(event);
}

// ---------------------------------------------------------------------------
// Changed flag

void frmBatchLog::logReset()
{
    if (gBatchLogChanged) {
        if (QAction* save = toolButtons.value(QStringLiteral("Save"))) {
            save->setIcon(imlToolbarIcons.value(QStringLiteral("Save")));
            save->setProperty("imageKey", QStringLiteral("Save"));
            save->setToolTip(QStringLiteral("Save Batch Log"));
        }
    }
    gBatchLogChanged = false;
}

void frmBatchLog::markChanged()
{
    if (!gBatchLogChanged) {
        if (QAction* save = toolButtons.value(QStringLiteral("Save"))) {
            save->setIcon(imlToolbarIcons.value(QStringLiteral("Save-Changed")));
            save->setProperty("imageKey", QStringLiteral("Save-Changed"));
            save->setToolTip(QStringLiteral("Save Batch Log - Changed"));
        }
    }
    gBatchLogChanged = true;
}

QString frmBatchLog::toolButtonImage(const QString& key) const
{
    const QAction* a = toolButtons.value(key);
    return a ? a->property("imageKey").toString() : QString();
}

double frmBatchLog::adjustSG(double tempF) { return qv::adjustSG(tempF); }

// ---------------------------------------------------------------------------
// Binding

void frmBatchLog::showRecord(const BatchLogRec& rec, const BatchLogCaptions& c)
{
    lblTitle->setText(c.title);
    lblBatchNum->setText(QString::number(rec.batchNumber));
    txtDateBrewed->setText(trimBlanks(rec.dateBrewed));
    cboLogStatus->setCurrentIndex(rec.logStatus);

    // The captions first, so that the gravity labels correct in the right unit.
    metric_ = c.metric;
    lblVol[0]->setText(c.volumeUnit);
    lblVol[1]->setText(c.volumeUnit);
    lblVol[2]->setText(QLatin1Char('(') + c.volumeUnit + QLatin1Char(')'));
    lblMash->setText(c.metric ? QStringLiteral("Kgs of Grain Mashed:") : QStringLiteral("Lbs of Grain Mashed:"));
    for (QLabel* l : lblTempUnits) l->setText(c.metric ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F"));
    lblTargetExt->setText(c.targetExtraction);

    mashRows_.clear();
    currentMashItem = -1;
    for (int i = 0; i < kBatchMashSteps; ++i)
        if (rec.mashTime[i] > 0) addMashEntry(rec.mashTime[i], rec.mashTemp[i], rec.mashInfusion[i]);

    txtLbsGrain->setText(volumeText(rec.grainWeight));
    txtSpargeVol->setText(volumeText(rec.spargeVolume));
    txtSpargeTemp->setText(plainNumber(rec.spargeTemp));
    txtMashVol->setText(volumeText(rec.mashVolume));
    txtMashGravity->setText(formatNumber(rec.mashGravity, u"0.000"));
    txtMashTemp->setText(plainNumber(rec.mashGravityTemp));
    txtInitVol->setText(volumeText(rec.initialBoilVolume));
    txtBoilTime->setText(plainNumber(rec.boilTime));
    txtKraeusenVol->setText(volumeText(rec.kraeusenVolume));
    txtFinalVol->setText(volumeText(rec.fermentVolume));
    txtFinalGravity->setText(formatNumber(rec.fermentGravity, u"0.000"));
    txtFGTemp->setText(plainNumber(rec.fermentGravityTemp));
    txtPitchTemp->setText(plainNumber(rec.pitchTemp));

    loadingEntry = true;
    cboFermType->setCurrentIndex(-1);
    for (QLineEdit* e : {txtReadDate, txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
    loadingEntry = false;
    readingRows_.clear();
    currentReadingItem = -1;
    for (int i = 1; i <= rec.readingCount; ++i) {
        readingRows_.append({kFermTypeNames.value(rec.readingType[i]), trimBlanks(rec.readingDate[i]),
                             rec.readingTemp[i] > 0 ? plainNumber(rec.readingTemp[i]) : QString(),
                             rec.readingGravity[i] > 0 ? formatNumber(rec.readingGravity[i], u"0.000") : QString(),
                             trimBlanks(rec.readingNote[i])});
    }

    txtDateCond->setText(trimBlanks(rec.dateConditioned));
    cboAgedIn->setEditText(trimBlanks(rec.agedIn));
    cboCondition->setEditText(trimBlanks(rec.conditioning));
    txtCondition->setText(trimBlanks(rec.conditioningDetails));
    for (int i = 0; i < 2; ++i) {
        txtQtyProd[i]->setText(plainNumber(rec.qtyProduced[i]));
        txtCapacity[i]->setText(plainNumber(rec.containerCapacity[i]));
        cboContainerUnits[i]->setCurrentIndex(rec.containerUnits[i]);
    }
}

BatchLogRec frmBatchLog::gatherRecord() const
{
    BatchLogRec r;
    r.batchNumber = toInt16(val(lblBatchNum->text()));
    r.dateBrewed = fixedField(txtDateBrewed->text(), 11);
    r.logStatus = static_cast<int16_t>(std::max(0, cboLogStatus->currentIndex()));
    // Every row the list shows is kept, with its decimals.
    const int steps = std::min(mashRows_.rowCount(), kBatchMashSteps);
    for (int i = 0; i < steps; ++i) {
        r.mashTime[i] = val(mashRows_.cellText(i, 0));
        r.mashTemp[i] = val(mashRows_.cellText(i, 1));
        r.mashInfusion[i] = val(mashRows_.cellText(i, 2));
    }
    r.spargeVolume = val(txtSpargeVol->text());
    r.spargeTemp = val(txtSpargeTemp->text());
    r.initialBoilVolume = val(txtInitVol->text());
    r.mashGravity = val(txtMashGravity->text());
    r.mashGravityTemp = val(txtMashTemp->text());
    r.boilTime = val(txtBoilTime->text());
    r.kraeusenVolume = val(txtKraeusenVol->text());
    r.fermentVolume = val(txtFinalVol->text());
    r.fermentGravity = val(txtFinalGravity->text());
    r.fermentGravityTemp = val(txtFGTemp->text());
    r.pitchTemp = val(txtPitchTemp->text());
    const int readings = std::min(readingRows_.rowCount(), kMaxBatchReadings);
    r.readingCount = static_cast<int16_t>(readings);
    for (int i = 1; i <= readings; ++i) {
        r.readingType[i] = fermTypeIndex(readingRows_.cellText(i - 1, 0));
        r.readingDate[i] = fixedField(readingRows_.cellText(i - 1, 1), 11);
        r.readingTemp[i] = val(readingRows_.cellText(i - 1, 2));
        r.readingGravity[i] = val(readingRows_.cellText(i - 1, 3));
        r.readingNote[i] = fixedField(readingRows_.cellText(i - 1, 4), 40);
    }
    r.dateConditioned = fixedField(txtDateCond->text(), 11);
    r.agedIn = fixedField(cboAgedIn->currentText(), 15);
    r.conditioning = fixedField(cboCondition->currentText(), 15);
    r.conditioningDetails = fixedField(txtCondition->text(), 40);
    r.generalComments = fixedField(gBatchLogComments, 512);
    r.mashVolume = val(txtMashVol->text());
    r.grainWeight = val(txtLbsGrain->text());
    for (int i = 0; i < 2; ++i) {
        r.qtyProduced[i] = val(txtQtyProd[i]->text());
        r.containerCapacity[i] = val(txtCapacity[i]->text());
        r.containerUnits[i] = static_cast<int16_t>(cboContainerUnits[i]->currentIndex());
    }
    return r;
}

// ---------------------------------------------------------------------------
// Commands

void frmBatchLog::mnuFileSave_Click()
{
    resetReadingEntry(false);
    resetMashEntry(false);
    // The box that had the focus finishes its own rule first.
    if (QWidget* w = QApplication::focusWidget(); w && w->window() == this) leaveBox(w);
    txtDateBrewed->setFocus();
    saveLog();
}

bool frmBatchLog::saveLog()
{
    const BatchLogSave s = SaveBatchLog();
    if (s.notice) showNotice(*s.notice);
    return s.saved;
}

void frmBatchLog::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportBatchLog, static_cast<int16_t>(index));
}

void frmBatchLog::mnuEditComments_Click()
{
    commentsChanged = false;
    frmBatchLogCmts::showModal(this);
    if (commentsChanged) markChanged();
}

void frmBatchLog::mnuFileClose_Click() { close(); }

void frmBatchLog::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

// ---------------------------------------------------------------------------
// Calendar and dates

void frmBatchLog::cmdDate_Click(int which)
{
    static const char* const tags[] = {"", "Date Brewed", "Ferm Date", "Cond Date"};
    QLineEdit* box = which == 1 ? txtDateBrewed : which == 2 ? txtReadDate : txtDateCond;
    if (which < 1 || which > 3) return;
    calendarTag_ = QString::fromLatin1(tags[which]);
    monDate->move(box->mapTo(monDate->parentWidget(), QPoint(0, 0)));
    const std::optional<QDate> d = parseRecordDate(trimBlanks(box->text()));
    monDate->setSelectedDate(d ? *d : platform::clock().now().date());
    monDate->adjustSize();
    monDate->raise();
    monDate->setVisible(true);
}

void frmBatchLog::monDate_DateClick(const QDate& date)
{
    const QString text = formatRecordDate(date);
    if (calendarTag_ == QLatin1String("Date Brewed")) {
        txtDateBrewed->setText(text);
        txtDateBrewed->setFocus();
    } else if (calendarTag_ == QLatin1String("Ferm Date")) {
        txtReadDate->setText(text);
        txtReadTemp->setFocus();
    } else if (calendarTag_ == QLatin1String("Cond Date")) {
        txtDateCond->setText(text);
        txtDateCond->setFocus();
    }
    monDate->setVisible(false);
}

void frmBatchLog::reformatDateBox(QLineEdit* box, bool onlyWhenNotBlank)
{
    if (onlyWhenNotBlank && trimBlanks(box->text()).isEmpty()) return;
    QString out;
    switch (reformatDateText(box->text(), out)) {
    case DateText::Unchanged: break;
    case DateText::Reformatted:
        if (out != box->text()) box->setText(out);
        break;
    case DateText::Invalid:
        platform::prompt().message(QStringLiteral("   Invalid or Ambiguous Date\n\nEnter Date as Month/Day/Year"),
                                   MsgButtons::OK, MsgIcon::None, QStringLiteral("Quintavelo 2"));
        box->clear();
        box->setFocus();
        break;
    }
}

void frmBatchLog::txtDateCond_Validate()
{
    QStringList types;
    for (int i = 0; i < readingRows_.rowCount(); ++i) types << readingRows_.cellText(i, 0);
    const int16_t status =
        statusOnBottlingDate(txtDateCond->text(), types, static_cast<int16_t>(cboLogStatus->currentIndex()));
    if (status != cboLogStatus->currentIndex()) cboLogStatus->setCurrentIndex(status);
}

void frmBatchLog::cboAgedIn_Change()
{
    markChanged();
    QString t = cboAgedIn->currentText();
    if (t.endsWith(QLatin1Char('s'))) t.chop(1);
    lblVolume->setText(t + QStringLiteral(" Volume"));
}

// ---------------------------------------------------------------------------
// Numeric boxes

void frmBatchLog::applyZeroRule(QLineEdit* box, bool keepPoint)
{
    const QString t = box->text();
    if (val(t) == 0 && !(keepPoint && t == QLatin1String(".")) && !t.isEmpty()) box->clear();
}

void frmBatchLog::numericChanged(QLineEdit* box)
{
    const bool zOnly = box == txtSpargeTemp || box == txtMashTemp || box == txtBoilTime || box == txtFGTemp ||
                       box == txtPitchTemp || box == txtQtyProd[0] || box == txtQtyProd[1] || box == txtCapacity[0] ||
                       box == txtCapacity[1];
    if (box == txtLbsGrain || box == txtMashVol) {
        const double a = val(lblAdjSG1->text());
        if (box == txtLbsGrain) {
            if (a > 0) {
                applyZeroRule(box, true);
                lblQualPts->setText(extractionPointsText(a, val(txtMashVol->text()), val(txtLbsGrain->text())));
            } else {
                lblQualPts->setText(QStringLiteral("N/A"));
            }
        } else if (a > 0) {
            lblQualPts->setText(extractionPointsText(a, val(txtMashVol->text()), val(txtLbsGrain->text())));
        } else {
            applyZeroRule(box, true);
            lblQualPts->setText(QStringLiteral("N/A"));
        }
        markChanged();
        return;
    }
    if (box == txtMashGravity || box == txtMashTemp) {
        lblAdjSG1->setText(txtMashGravity->text());
        applyZeroRule(box, !zOnly);
        lblAdjSG1->setText(adjustedGravityText(txtMashGravity->text(), txtMashTemp->text(), metric_));
        recomputeMash();
    } else if (box == txtFinalGravity || box == txtFGTemp) {
        lblAdjSG2->setText(txtFinalGravity->text());
        applyZeroRule(box, !zOnly);
        recomputeFerment();
    } else {
        applyZeroRule(box, !zOnly);
    }
    markChanged();
}

void frmBatchLog::recomputeMash()
{
    lblQualPts->setText(extractionPointsText(val(lblAdjSG1->text()), val(txtMashVol->text()), val(txtLbsGrain->text())));
}

void frmBatchLog::recomputeFerment()
{
    lblAdjSG2->setText(adjustedGravityText(txtFinalGravity->text(), txtFGTemp->text(), metric_));
}

void frmBatchLog::leaveBox(QWidget* w)
{
    auto* box = qobject_cast<QLineEdit*>(w);
    if (!box) return;
    auto reformat = [box](const char16_t* pattern) {
        const QString t = box->text();
        if (!trimBlanks(t).isEmpty()) {
            const QString f = formatNumber(val(t), pattern);
            if (f != t) box->setText(f);
        }
        if (val(box->text()) == 0 && !box->text().isEmpty()) box->clear();
    };
    if (box == txtDateBrewed) reformatDateBox(box, true);
    else if (box == txtDateCond) {
        reformatDateBox(box, false);
        txtDateCond_Validate();
    } else if (box == txtReadDate) reformatDateBox(box, false);
    else if (box == txtReadGravity) {
        const GravityReading checked = checkGravity(box->text());
        if (checked.notice) showNotice(*checked.notice);
        if (checked.text != box->text()) box->setText(checked.text);
    } else if (box == txtInfusion) reformat(u"0.0#");
    else if (box == txtLbsGrain || box == txtSpargeVol || box == txtMashVol || box == txtInitVol ||
             box == txtKraeusenVol || box == txtFinalVol)
        reformat(u"0.0#");
    else if (box == txtMashGravity || box == txtFinalGravity) reformat(u"0.000");
    else if (box == txtSpargeTemp || box == txtMashTemp || box == txtBoilTime || box == txtFGTemp ||
             box == txtPitchTemp) {
        if (val(box->text()) == 0 && !box->text().isEmpty()) box->clear();
    }
}

// ---------------------------------------------------------------------------
// Mash steps and readings

void frmBatchLog::addMashEntry(double time, double temperature, double infusion)
{
    // Decimals are kept: the row is what Save stores.
    mashRows_.append({plainNumber(time), plainNumber(temperature),
                      infusion > 0 ? formatNumber(infusion, u"0.0#") : QString()});
}

void frmBatchLog::resetMashEntry(bool enable)
{
    cmdDeleteMash->setEnabled(enable);
    for (QLabel* l : lblMashSteps) l->setEnabled(enable);
    for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->setEnabled(enable);
    if (!enable) {
        loadingEntry = true;
        for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->clear();
        loadingEntry = false;
    }
}

void frmBatchLog::resetReadingEntry(bool enable)
{
    cmdDelete->setEnabled(enable);
    fraFerment->setEnabled(enable);
    if (!enable) {
        loadingEntry = true;
        for (QLineEdit* e : {txtReadDate, txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
        loadingEntry = false;
    }
}

void frmBatchLog::writeMashCell(int column, const QString& text)
{
    if (loadingEntry || currentMashItem < 0) return;
    mashRows_.setCell(currentMashItem, column, text);
    markChanged();
}

void frmBatchLog::writeReadingCell(int column, const QString& text)
{
    if (loadingEntry || currentReadingItem < 0) return;
    readingRows_.setCell(currentReadingItem, column, text);
    markChanged();
}

void frmBatchLog::cmdAddMash_Click()
{
    if (mashRows_.rowCount() >= kMaxMashRows) {
        platform::prompt().message(QStringLiteral("Limited to") + strInt(kMaxMashRows) + QStringLiteral(" Mash Steps"),
                                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Batch Log Error"));
        return;
    }
    currentMashItem = mashRows_.append({});
    lvMash->selectRow(currentMashItem);
    lvMash->scrollTo(lvMash->model()->index(currentMashItem, 0));
    resetMashEntry(true);
    for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->clear();
    txtTime->setFocus();
    markChanged();
}

void frmBatchLog::cmdDeleteMash_Click()
{
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Delete this Data Entry?"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("Delete Data"), MsgDefault::Second) == MsgAnswer::No)
        return;
    for (QLineEdit* e : {txtTime, txtTemp, txtInfusion}) e->clear();
    mashRows_.removeRow(currentMashItem);
    currentMashItem = -1;
    resetMashEntry(false);
    markChanged();
}

void frmBatchLog::lvMash_Click()
{
    const int row = lvMash->currentIndex().row();
    if (mashRows_.rowCount() == 0 || row < 0) return;
    loadingEntry = true;
    currentMashItem = row;
    resetMashEntry(true);
    loadingEntry = true;
    txtTime->setText(mashRows_.cellText(row, 0));
    txtTemp->setText(mashRows_.cellText(row, 1));
    txtInfusion->setText(mashRows_.cellText(row, 2));
    txtTime->setFocus();
    loadingEntry = false;
}

void frmBatchLog::cmdToday_Click()
{
    const int rows = readingRows_.rowCount();
    if (rows >= kMaxBatchReadings) {
        platform::prompt().message(QStringLiteral("Limited to 15 Readings"), MsgButtons::OK, MsgIcon::Information,
                                   QStringLiteral("Batch Log Error"));
        return;
    }
    const QString previous = rows > 0 ? readingRows_.cellText(rows - 1, 0) : QString();
    currentReadingItem = readingRows_.append({});
    lvReading->selectRow(currentReadingItem);
    lvReading->scrollTo(lvReading->model()->index(currentReadingItem, 0));
    if (rows + 1 >= 3) {
        readingRows_.setCell(currentReadingItem, 0, previous);
        cboFermType->setCurrentIndex(kFermTypeNames.indexOf(previous));
    } else {
        cboFermType->setCurrentIndex(-1);
        cboFermType->setCurrentIndex(0);
    }
    cboFermType_Click();
    resetReadingEntry(true);
    txtReadDate->clear();
    txtReadDate->setText(formatRecordDate(platform::clock().now().date()));
    for (QLineEdit* e : {txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
    txtReadTemp->setFocus();
    markChanged();
}

void frmBatchLog::cmdDelete_Click()
{
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Delete this Data Entry?"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("Delete Data"), MsgDefault::Second) == MsgAnswer::No)
        return;
    cboFermType->setCurrentIndex(-1);
    for (QLineEdit* e : {txtReadDate, txtReadTemp, txtReadGravity, txtReadNote}) e->clear();
    readingRows_.removeRow(currentReadingItem);
    currentReadingItem = -1;
    resetReadingEntry(false);
    markChanged();
}

void frmBatchLog::lvReading_Click()
{
    const int row = lvReading->currentIndex().row();
    if (readingRows_.rowCount() == 0 || row < 0) return;
    loadingEntry = true;
    currentReadingItem = row;
    resetReadingEntry(true);
    loadingEntry = true;
    cboFermType->setCurrentIndex(kFermTypeNames.indexOf(readingRows_.cellText(row, 0)));
    txtReadDate->setText(readingRows_.cellText(row, 1));
    txtReadTemp->setText(readingRows_.cellText(row, 2));
    txtReadGravity->setText(readingRows_.cellText(row, 3));
    txtReadNote->setText(readingRows_.cellText(row, 4));
    txtReadDate->setFocus();
    loadingEntry = false;
}

void frmBatchLog::cboFermType_Click()
{
    if (loadingEntry || currentReadingItem < 0 || cboFermType->currentIndex() < 0) return;
    readingRows_.setCell(currentReadingItem, 0, cboFermType->currentText());
    markChanged();
    const int16_t status = statusAfterReadingType(static_cast<int16_t>(cboLogStatus->currentIndex()),
                                                  static_cast<int16_t>(cboFermType->currentIndex()));
    if (status != cboLogStatus->currentIndex()) cboLogStatus->setCurrentIndex(status);
}

// ---------------------------------------------------------------------------
// Reports

BatchLogReportData frmBatchLog_reportData(const frmBatchLog& f);

void frmBatchLog::printBatchLogReport(DrawTarget& target, double& scale)
{
    drawBatchLogReport(target, scale, frmBatchLog_reportData(*this));
}

bool frmBatchLog::printBatchLogReportToFile(const QString& fileName)
{
    return writeBatchLogReportFile(fileName, frmBatchLog_reportData(*this));
}

BatchLogReportData frmBatchLog_reportData(const frmBatchLog& f)
{
    BatchLogReportData d;
    d.title = f.lblTitle->text();
    d.batchNumber = f.lblBatchNum->text();
    d.dateBrewed = f.txtDateBrewed->text();
    d.status = f.cboLogStatus->currentText();
    d.grain = f.txtLbsGrain->text();
    d.spargeVolume = f.txtSpargeVol->text();
    d.spargeTemp = f.txtSpargeTemp->text();
    d.mashVolume = f.txtMashVol->text();
    d.mashGravity = f.txtMashGravity->text();
    d.mashTemp = f.txtMashTemp->text();
    d.adjustedMashGravity = f.lblAdjSG1->text();
    d.extractionPoints = f.lblQualPts->text();
    d.targetPoints = f.lblTargetExt->text();
    d.boilVolume = f.txtInitVol->text();
    d.boilTime = f.txtBoilTime->text();
    d.kraeusenVolume = f.txtKraeusenVol->text();
    d.fermentVolume = f.txtFinalVol->text();
    d.fermentGravity = f.txtFinalGravity->text();
    d.fermentTemp = f.txtFGTemp->text();
    d.adjustedFermentGravity = f.lblAdjSG2->text();
    d.pitchTemp = f.txtPitchTemp->text();
    d.volumeWord = f.lblVol[0]->text();
    d.infusionHeading = f.lblVol[2]->text();
    d.tempWord = f.lblTempUnits[0]->text();
    d.pitchTempWord = f.lblTempUnits[1]->text();
    d.weightWord = gWeightUnit;
    d.targetExtraction = gTargetExtraction;
    const TextRows& mash = f.mashRows();
    for (int i = 0; i < mash.rowCount(); ++i) d.mash.append({mash.cellText(i, 0), mash.cellText(i, 1), mash.cellText(i, 2)});
    const TextRows& readings = f.readingRows();
    for (int i = 0; i < readings.rowCount(); ++i)
        d.readings.append({readings.cellText(i, 0), readings.cellText(i, 1), readings.cellText(i, 2),
                           readings.cellText(i, 3), readings.cellText(i, 4)});
    d.bottlingDate = f.txtDateCond->text();
    d.agedIn = f.cboAgedIn->currentText();
    d.conditioning = f.cboCondition->currentText();
    d.conditioningDetails = f.txtCondition->text();
    for (int i = 0; i < 2; ++i) {
        d.quantity[i] = f.txtQtyProd[i]->text();
        d.capacity[i] = f.txtCapacity[i]->text();
        d.containerUnit[i] = f.cboContainerUnits[i]->currentText();
    }
    d.comments = gBatchLogComments;
    return d;
}

} // namespace qv
