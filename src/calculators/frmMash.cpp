/*
 * Edits the mash schedule of the current recipe in a modal dialog with a step list, entry fields
 * and a chart. Form_Load() takes the schedule into mash_, the working copy; handlers change mash_
 * and then bring list, fields, buttons and chart into line with it. The flag updatingFields marks
 * the program's own writes to the fields, so that they are not taken for typing. The recipe is
 * written only in cmdOK_Click(). Cancel and the window's close button both pass through
 * Form_Unload(), which asks about unsaved changes.
 */
#include "calculators/frmMash.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "recipe/RecipeDocument.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The chart of the schedule, painted from its layout in the chart's own
// coordinates (minutes across, degrees up).
class MashChartView : public QWidget {
public:
    // The view keeps a reference to the dialog's layout. drawMashChart() assigns a new layout to
    // that same object and calls update(), so nothing has to be handed over.
    MashChartView(const MashChart& chart, QWidget* parent) : QWidget(parent), chart_(chart)
    {
        // The base class fills the white background before painting, so an empty chart still shows
        // as a white area.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setMinimumSize(260, 220);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const MashChart& c = chart_;
        // Without a real span in both directions the scales below would divide by zero. The
        // negated form also turns away values that are not numbers.
        if (!(c.right > c.xMin) || !(c.top > c.yMin)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QFontMetrics fm(font());
        // Room left of the axis for the vertical caption and the degrees, and
        // below it for the minutes and their caption, whatever the font.
        const double leftGutter = fm.horizontalAdvance(QStringLiteral("W9999.")) + 10;
        const double bottomGutter = 2.0 * fm.height() + 8;
        const double sx = (width() - leftGutter) / (c.right - c.xMin);
        const double sy = (height() - bottomGutter) / (c.top - c.yMin);
        // Turns minutes and degrees into pixels, with degrees growing upwards. With yMin 100, top
        // 200 and 300 pixels of height sy is 3, so 150 degrees fall on pixel 150 and 200 degrees
        // on pixel 0.
        auto at = [&](double x, double y) { return QPointF(leftGutter + (x - c.xMin) * sx, (c.top - y) * sy); };

        for (const MashChartLine& l : c.grid) {
            p.setPen(QPen(Qt::black, 1, l.dotted ? Qt::DotLine : Qt::SolidLine));
            p.drawLine(at(l.x1, l.y1), at(l.x2, l.y2));
        }
        p.setPen(Qt::black);
        for (double t : c.yTicks) {
            const QPointF pt = at(c.xMin, t);
            const QString text = QString::number(t);
            // The text ends 4 pixels left of the axis. drawText() takes the baseline, so half the
            // ascent is added to centre the figure on its tick.
            p.drawText(QPointF(pt.x() - fm.horizontalAdvance(text) - 4,
                               pt.y() + fm.ascent() / 2.0 - 1),
                       text);
        }
        for (double t : c.xTicks) {
            const QPointF pt = at(t, c.yMin);
            const QString text = QString::number(t);
            p.drawText(QPointF(pt.x() - fm.horizontalAdvance(text) / 2.0, pt.y() + fm.height() + 2), text);
        }
        const QString timeLabel = QStringLiteral("Time (Min)");
        // The caption is centred between xMin and xMax, while the scale runs on to c.right, so it
        // need not be the middle of the widget.
        const QPointF mid = at((c.xMin + c.xMax) / 2, c.yMin);
        p.drawText(QPointF(mid.x() - fm.horizontalAdvance(timeLabel) / 2.0, mid.y() + 2 * fm.height() + 4), timeLabel);
        const QString tempLabel = QStringLiteral("Temp Deg");
        const QPointF centre = at(c.xMin, (c.yMin + c.yMax) / 2);
        // The caption runs downwards, one letter to a line. Its 8 characters at a height of 16
        // take 128 pixels, so it starts 64 above the centre; the ascent is added because the first
        // letter is placed by its baseline.
        double y = centre.y() - tempLabel.size() * fm.height() / 2.0 + fm.ascent();
        for (const QChar ch : tempLabel) {
            p.drawText(QPointF(4, y), QString(ch));
            y += fm.height();
        }

        // The schedule is drawn last, over the grid.
        p.setPen(QPen(QColor(128, 0, 0), 3));
        for (const MashChartLine& l : c.curve) p.drawLine(at(l.x1, l.y1), at(l.x2, l.y2));
    }

private:
    const MashChart& chart_;
};

} // namespace

frmMash::frmMash(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMash"));
    setWindowTitle(QStringLiteral("Mash Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    // The dialog is a local variable of showModal(), hence FormOwner::Caller: its lifetime belongs
    // to the caller.
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmMash"), QString(), PlacementKeys::None, false,
                                       FormOwner::Caller);
    // The controls come first, since Form_Load() fills the list and measures the chart widget.
    buildControls();
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcMash);
    plainTextLabels(this);
}

frmMash::~frmMash() = default;

// Blocks until the dialog ends and returns the code of exec(), which is Accepted after OK. The
// recipe has been written by then, so a caller has nothing to fetch.
int frmMash::showModal(QWidget* owner)
{
    frmMash w(owner);
    return w.exec();
}

void frmMash::buildControls()
{
    picChart = new MashChartView(chart_, this);
    picChart->setObjectName(QStringLiteral("picChart"));

    auto [entries, eg] = groupGrid(QStringLiteral("Mash Times/Temps"), this);
    txtTime = new NumericBox(entries);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    txtTemp = new NumericBox(entries);
    txtTemp->setObjectName(QStringLiteral("txtTemp"));
    // No key is refused; Enter moves on as Tab does (eventFilter).
    for (NumericBox* b : {txtTime, txtTemp}) {
        b->setSelectOnEntry().setHoldsNumber();
        b->installEventFilter(this);
    }
    // A step's time is whole minutes (the list and the record show it so),
    // at most what its three characters hold.
    txtTime->setKeys(NumericBox::Keys::WholeNumber).setRange(NumberRange{0, 999});
    txtTime->setTypingLimit(3).setWidthForDigits(4);
    // Room for a temperature with its decimal: "62,5".
    txtTemp->setRange(NumberRange{0, 99999});
    txtTemp->setTypingLimit(5).setWidthForDigits(6);
    txtComment = new QLineEdit(entries);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    // A comment holds at most 40 characters.
    holdToLength(txtComment, 40);
    lblTime = caption(QStringLiteral("Time"), entries, Qt::AlignCenter);
    lblTemp = caption(QStringLiteral("Temp"), entries, Qt::AlignCenter);
    lblComment = caption(QStringLiteral("Comment"), entries, Qt::AlignLeft | Qt::AlignVCenter);
    lvMash = new QTreeWidget(entries);
    lvMash->setObjectName(QStringLiteral("lvMash"));
    lvMash->setColumnCount(3);
    lvMash->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Temp"), QStringLiteral("Comment")});
    lvMash->setRootIsDecorated(false);
    lvMash->setColumnWidth(0, fontMetrics().averageCharWidth() * 7);
    lvMash->setColumnWidth(1, fontMetrics().averageCharWidth() * 7);
    lvMash->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto makeButton = [this](const QString& text, const char* name, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
        // then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdNew = makeButton(QStringLiteral("New"), "cmdNew", entries);
    cmdDelete = makeButton(QStringLiteral("Delete"), "cmdDelete", entries);
    cmdMoveUp = makeButton(QStringLiteral("Move Up"), "cmdMoveUp", entries);
    cmdMoveDn = makeButton(QStringLiteral("Move Dn"), "cmdMoveDn", entries);
    eg->addWidget(lblTime, 0, 0);
    eg->addWidget(lblTemp, 0, 1);
    eg->addWidget(lblComment, 0, 2);
    eg->addWidget(txtTime, 1, 0);
    eg->addWidget(txtTemp, 1, 1);
    eg->addWidget(txtComment, 1, 2);
    eg->addWidget(lvMash, 2, 0, 1, 3);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdDelete, cmdMoveUp, cmdMoveDn}) stepButtons->addWidget(b);
    eg->addLayout(stepButtons, 3, 0, 1, 3);
    eg->setColumnStretch(2, 1);

    auto [options, og] = groupGrid(QStringLiteral("Time Options"), this);
    // The index is the meaning, not the place: 0 counts times from the start of the mash, 1 counts
    // each step by itself. Option 1 is shown above option 0.
    optTime[1] = new QRadioButton(QStringLiteral("For Each Temp Separately"), options);
    optTime[0] = new QRadioButton(QStringLiteral("From the Start of the Mash"), options);
    optTime[1]->setObjectName(QStringLiteral("optTime1"));
    optTime[0]->setObjectName(QStringLiteral("optTime0"));
    og->addWidget(optTime[1], 0, 0);
    og->addWidget(optTime[0], 1, 0);
    optTime[1]->setChecked(true);

    cmdOK = makeButton(QStringLiteral("&OK"), "cmdOK", this);
    cmdCancel = makeButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdHelp = makeButton(QStringLiteral("&Help"), "cmdHelp", this);

    auto* left = new QVBoxLayout;
    left->addWidget(entries, 1);
    left->addWidget(options);
    auto* right = new QVBoxLayout;
    right->addWidget(picChart, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdHelp}) buttons->addWidget(b);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addLayout(right, 1);

    // The schedule and its chart take only the numbers the boxes pass: while
    // a box's text cannot be read, the number from before the typing.
    passNumbers(txtTime, [this](BoxValue v) { txtTime_Change(passedText(txtTime, v)); });
    passNumbers(txtTemp, [this](BoxValue v) { txtTemp_Change(passedText(txtTemp, v)); });
    // textChanged also comes when the program sets the text, which is why the handler checks
    // updatingFields.
    connect(txtComment, &QLineEdit::textChanged, this, [this] { txtComment_Change(); });
    // itemClicked comes from the mouse only, so choosing the current item in showList() does not
    // run lvMash_Click().
    connect(lvMash, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvMash_Click(lvMash->indexOfTopLevelItem(item)); });
    // clicked does not come from setChecked(), so the options can be set in code without changing
    // the mode in mash_.
    connect(optTime[0], &QRadioButton::clicked, this, [this] { optTime_Click(0); });
    connect(optTime[1], &QRadioButton::clicked, this, [this] { optTime_Click(1); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdMoveUp, &QPushButton::clicked, this, [this] { cmdMoveUp_Click(); });
    connect(cmdMoveDn, &QPushButton::clicked, this, [this] { cmdMoveDn_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    resize(twipsToPixels(8400, this), twipsToPixels(5600, this));
}

// Loads the recipe's schedule and shows it with the fields disabled; they wake when a step is
// clicked or a new one is made. The chart drawn here is laid out again when the dialog gets its
// size.
void frmMash::Form_Load()
{
    updatingFields = true;
    mash_.load(currentRecipe().recipe());
    optTime[1]->setChecked(true);
    showList();
    drawMashChart();
    ManageButtons(false);
    updatingFields = false;
}

// Gives the numbers and comment of one step. The index counts from 1, so 1 reads entries[0];
// outside the list the three outputs keep what the caller put in them.
void frmMash::getValues(int index, double& time, double& temp, QString& comment) const
{
    if (index < 1 || index > static_cast<int>(mash_.entries.size())) return;
    const MashEntry& e = mash_.entries[static_cast<size_t>(index - 1)];
    time = mashEntryNumber(e.time);
    temp = mashEntryNumber(e.temp);
    comment = e.comment;
}

// Enables or disables what works on a chosen step. The two move buttons also need the mode where
// each step has its own time, so they stay off in the other mode even with a step chosen. New is
// left alone and can always be used.
void frmMash::ManageButtons(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDelete, txtTime, txtTemp, txtComment, lblTime, lblTemp, lblComment})
        w->setEnabled(enable);
    const bool perStep = !mash_.fromStart;
    cmdMoveUp->setEnabled(enable && perStep);
    cmdMoveDn->setEnabled(enable && perStep);
}

// Rebuilds the list from mash_ and marks the current entry. Rows and entries share the same index
// from 0, which the change handlers rely on to find the row they update.
void frmMash::showList()
{
    // Signals stay quiet, as clearing and refilling would otherwise report changes of the current
    // item.
    const QSignalBlocker quiet(lvMash);
    lvMash->clear();
    for (const MashEntry& e : mash_.entries) lvMash->addTopLevelItem(new QTreeWidgetItem({e.time, e.temp, e.comment}));
    if (mash_.currentEntry()) {
        QTreeWidgetItem* item = lvMash->topLevelItem(mash_.current);
        lvMash->setCurrentItem(item);
        lvMash->scrollToItem(item);
    }
}

// Shows the current entry in the fields, or empties them when there is none. It ends with
// updatingFields false whatever it was before, so a caller that still needs the flag has to set it
// again.
void frmMash::fillFields()
{
    updatingFields = true;
    const MashEntry* e = mash_.currentEntry();
    txtTime->setText(e ? e->time : QString());
    txtTemp->setText(e ? e->temp : QString());
    txtComment->setText(e ? e->comment : QString());
    updatingFields = false;
}

void frmMash::drawMashChart()
{
    // The layout is worked out in twips from the widget's present size, so it has to be made again
    // whenever the size or the schedule changes.
    const double w = pixelsToTwips(picChart->width(), picChart);
    const double h = pixelsToTwips(picChart->height(), picChart);
    // Assigned into chart_ in place, because the view holds a reference to it.
    chart_ = layoutMashChart(mash_.entries, mash_.fromStart, currentRecipe().recipe().mashType, w, h, mash_.celsius);
    if (chart_.truncated) platform::prompt().message(QStringLiteral("Max plot points is limited to 100"), MsgButtons::OK);
    picChart->update();
}

void frmMash::lvMash_Click(int index)
{
    // The index is negative when the clicked item is not a top-level row.
    if (mash_.entries.empty() || index < 0) return;
    updatingFields = true;
    mash_.select(index);
    fillFields();
    // fillFields() has cleared the flag, so it is set again for the rest of this handler.
    updatingFields = true;
    // The fields must be enabled before the focus is set, as a disabled box cannot take it.
    ManageButtons(true);
    txtTime->setFocus();
    updatingFields = false;
}

void frmMash::optTime_Click(int index)
{
    // A click selects its option; the option "From the Start" decides the mode.
    if (index == 0 || index == 1) optTime[static_cast<size_t>(index)]->setChecked(true);
    // The two options exclude each other, so looking at option 0 alone settles the mode. The list
    // is then built again from the entries, and a step must be chosen anew before it can be
    // edited.
    mash_.setMode(optTime[0]->isChecked());
    showList();
    ManageButtons(false);
}

void frmMash::cmdNew_Click()
{
    // A text in return is the reason for the refusal; it is shown, and list, fields and chart stay
    // as they are.
    if (const std::optional<QString> refused = mash_.cmdNew()) {
        platform::prompt().message(*refused, MsgButtons::OK);
        return;
    }
    showList();
    fillFields();
    ManageButtons(true);
    txtTime->setFocus();
    drawMashChart();
}

void frmMash::cmdDelete_Click()
{
    // The default answer is the second button, No, so a hasty Enter deletes nothing.
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Delete this Data Entry?"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("Delete Data"), MsgDefault::Second) == MsgAnswer::No)
        return;
    mash_.cmdDelete();
    // The fields follow whatever entry is current after the deletion and are emptied if none is
    // left. They stay disabled until a step is chosen.
    fillFields();
    showList();
    drawMashChart();
    ManageButtons(false);
}

void frmMash::cmdMoveUp_Click()
{
    // After a move the list shows the new order and the buttons go off, so the step has to be
    // clicked again before the next move.
    mash_.cmdMoveUp();
    showList();
    drawMashChart();
    ManageButtons(false);
}

void frmMash::cmdMoveDn_Click()
{
    mash_.cmdMoveDn();
    showList();
    drawMashChart();
    ManageButtons(false);
}

void frmMash::txtTime_Change(const QString& shown)
{
    // Texts set by fillFields() are already in mash_; passing them on would count as an edit by
    // the user.
    if (updatingFields) return;
    mash_.setTime(shown);
    // Only the one cell is rewritten, which keeps the list's selection and position during typing.
    // topLevelItem() gives null for an index outside the list, so typing without a current entry
    // changes no row.
    if (QTreeWidgetItem* item = lvMash->topLevelItem(mash_.current); item && mash_.currentEntry())
        item->setText(0, shown);
    drawMashChart();
}

void frmMash::txtTemp_Change(const QString& shown)
{
    if (updatingFields) return;
    mash_.setTemp(shown);
    if (QTreeWidgetItem* item = lvMash->topLevelItem(mash_.current); item && mash_.currentEntry())
        item->setText(1, shown);
    drawMashChart();
}

void frmMash::txtComment_Change()
{
    if (updatingFields) return;
    mash_.setComment(txtComment->text());
    // No chart is drawn here, since it shows times and temperatures but no comments.
    if (QTreeWidgetItem* item = lvMash->topLevelItem(mash_.current); item && mash_.currentEntry())
        item->setText(2, txtComment->text());
}

// Fills the boxes without setting updatingFields, so the change handlers run as they do for typing
// and the current entry follows.
void frmMash::setFields(const QString& time, const QString& temp, const QString& comment)
{
    txtTime->setText(time);
    txtTemp->setText(temp);
    txtComment->setText(comment);
}

void frmMash::cmdOK_Click()
{
    // This changes the button only: setChecked() gives no click, so optTime_Click() does not run
    // and mash_ keeps its mode for store().
    optTime[1]->setChecked(true);
    currentRecipe().setMashSchedule([this](RecipeRecord& r) { mash_.store(r); });
    // Set before accept(), so that a close event following it passes Form_Unload() without a
    // question.
    closing_ = true;
    accept();
}

// Escape in a dialog also ends in reject(), so both take the same way out.
void frmMash::cmdCancel_Click() { reject(); }

void frmMash::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcMash); }

// Answers whether the window may close now. It asks only when the schedule was changed and no
// decision has been made yet; Cancel gives false and leaves everything as it was.
bool frmMash::Form_Unload()
{
    if (closing_ || !mash_.mashChanged) return true;
    const MsgAnswer a = platform::prompt().message(QStringLiteral("Mash Data Changed.  Save to Recipe?"),
                                                   MsgButtons::YesNoCancel, MsgIcon::Information,
                                                   QStringLiteral("Data Changed"));
    if (a == MsgAnswer::Cancel) return false;
    if (a == MsgAnswer::Yes) {
        // Yes stores the schedule as OK does: a text a box cannot read is
        // told, kept selected, and nothing is stored.
        if (!settleFocusedBox(this)) return false;
        cmdOK_Click();
        return false; // OK has closed the window already
    }
    // No was answered. Remembering it keeps the question from coming twice when a close event
    // follows reject().
    closing_ = true;
    return true;
}

void frmMash::reject()
{
    if (Form_Unload()) QDialog::reject();
}

void frmMash::closeEvent(QCloseEvent* event)
{
    if (!Form_Unload()) {
        // An ignored close event keeps the window open. After a Yes the answer is also false, but
        // there accept() has ended the dialog already.
        event->ignore();
        return;
    }
    life_->finishClose(event);
}

bool frmMash::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtTime || watched == txtTemp) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the time or temperature box moves to the next control. The event is used
            // up, so it does not reach the dialog's default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMash::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimized window has no useful size for a layout; the chart is made again at the next real
    // resize.
    if (windowState() & Qt::WindowMinimized) return;
    drawMashChart();
}

QStringList frmMash::listRows() const
{
    QStringList out;
    for (int i = 0; i < lvMash->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvMash->topLevelItem(i);
        // A row of 30, 150 and no comment reads "30|150|"; the separators stay even around empty
        // texts.
        out << it->text(0) + "|" + it->text(1) + "|" + it->text(2);
    }
    return out;
}

// One box can speak for all the fields, because ManageButtons() sets them together.
bool frmMash::fieldsEnabled() const { return txtTime->isEnabled(); }

// Both move buttons get the same state in ManageButtons(), so asking one is enough.
bool frmMash::moveEnabled() const { return cmdMoveUp->isEnabled(); }

} // namespace qv
