/*
 * Edits the beer category table in a working copy of the style database and hands that copy to
 * commitStyleDatabase when the window closes. List rows and table entries share one numbering, so
 * adding, deleting and moving must change the list and work_ together. Selecting a row fills the
 * boxes through lstCategories_Click, and leaving a box writes it back to the entry held in
 * currentCategory. Selections made by code go through selectEntry, which uses selecting_ so that
 * the list's own signal does not refresh the boxes a second time.
 */
#include "styles/frmEditCategories.h"
#include "kit/UiTextLength.h"
#include "kit/UiLayout.h"
#include "kit/UiForm.h"
#include "kit/UiMenuKeys.h"

#include "services/Global.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "styles/BeerStyles.h"
#include "styles/UiStyleSave.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

frmEditCategories::frmEditCategories(QWidget* parent)
    : QDialog(parent), work_(std::make_unique<StyleDatabase>(BeerStyles::db))
{
    setWindowTitle(QStringLiteral("Edit Beer Style Categories"));
    openAtUsefulSize(this);
    auto* grid = new QGridLayout(this);
    lblLabels[2] = new QLabel(QStringLiteral("Beer Category Key:"), this);
    lblKey = new QLabel(QStringLiteral("<Unknown>"), this);
    grid->addWidget(lblLabels[2], 0, 0);
    grid->addWidget(lblKey, 0, 1);
    const struct {
        int label;
        const char* caption;
        int box;
        int width;
        const char* tip;
    } rows[] = {{0, "Beer Category ID:", 1, 20, "Optional Text Identifier"},
                {1, "Beer Category:", 2, 50, "Common Beer Style Name"},
                {3, "Beer Subcategory:", 3, 50, "Common Beer Style Name"}};
    // Row 0 holds the key, so the boxes start at 1. Label and box numbers differ because label 2
    // is the key's caption: box 3 goes with label 3, but box 1 with label 0.
    int r = 1;
    for (const auto& row : rows) {
        lblLabels[static_cast<size_t>(row.label)] = new QLabel(QString::fromLatin1(row.caption), this);
        auto* box = new QLineEdit(this);
        // The widths 20, 50 and 50 must agree with the lengths txtFields_LostFocus passes to
        // fixedField.
        holdToLength(box, row.width);
        box->setToolTip(QString::fromLatin1(row.tip));
        box->installEventFilter(this);
        txtFields[static_cast<size_t>(row.box)] = box;
        // Copied by value for the handler, since row is gone once the loop ends.
        const int index = row.box;
        connect(box, &QLineEdit::editingFinished, this, [this, index] { txtFields_LostFocus(index); });
        grid->addWidget(lblLabels[static_cast<size_t>(row.label)], r, 0);
        grid->addWidget(box, r, 1);
        ++r;
    }
    auto* frame = new QGroupBox(QStringLiteral("Category Source"), this);
    auto* fh = new QHBoxLayout(frame);
    const char* sources[3] = {"Custom", "AOB", "BJCP"};
    // The button's place in the array is the categorySource value it stands for;
    // lstCategories_Click relies on that order.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(sources[i]), frame);
        // Shown only: a category's source is set by the import.
        o->setAttribute(Qt::WA_TransparentForMouseEvents);
        o->setFocusPolicy(Qt::NoFocus);
        optSource[static_cast<size_t>(i)] = o;
        fh->addWidget(o);
    }
    grid->addWidget(frame, r++, 0, 1, 2);

    auto* listRow = new QHBoxLayout;
    auto* moves = new QVBoxLayout;
    cmdUp = new QPushButton(QStringLiteral("Move Up"), this);
    cmdDown = new QPushButton(QStringLiteral("Move Down"), this);
    moves->addWidget(cmdUp);
    moves->addWidget(cmdDown);
    moves->addStretch();
    listRow->addLayout(moves);
    lstCategories = new QListWidget(this);
    lstCategories->setMinimumHeight(180);
    listRow->addWidget(lstCategories, 1);
    grid->addLayout(listRow, r++, 0, 1, 2);
    // r has already moved past the list: key 0, boxes 1 to 3, source frame 4, list 5, so r is 6
    // here and row 5 gets the spare height.
    grid->setRowStretch(r - 1, 1);

    auto* buttons = new QHBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    grid->addLayout(buttons, r, 0, 1, 2);

    // Handles rows picked by the user. While selecting_ is set the code is changing the list
    // itself and refreshes the boxes afterwards.
    connect(lstCategories, &QListWidget::currentRowChanged, this, [this] {
        if (!selecting_) lstCategories_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    // Starts disabled because the table may be empty; Form_Load enables the boxes once there is an
    // entry to show. The key is switched back on, as enableFields turns it off too.
    enableFields(false);
    lblKey->setEnabled(true);
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcEditCategories);
    plainTextLabels(this);
}

// Defined here because the header only declares StyleDatabase, and unique_ptr needs the full type
// to delete it.
frmEditCategories::~frmEditCategories() = default;

void frmEditCategories::Form_Load()
{
    const StyleDatabase& d = *work_;
    for (int i = 0; i < d.categoryCount; ++i) lstCategories->addItem(d.getCategoryName(i, false));
    if (d.categoryCount > 0) {
        selectEntry(0);
        enableFields(true);
    }
}

void frmEditCategories::enableFields(bool enable)
{
    for (QLabel* l : {lblLabels[0], lblLabels[1], lblLabels[3]}) l->setEnabled(enable);
    for (int i = 1; i <= 3; ++i) txtFields[static_cast<size_t>(i)]->setEnabled(enable);
    lblKey->setEnabled(enable);
}

// The list signals only when its row number changes. After a delete the next entry may already sit
// at the same number, so the refresh is called directly and runs once either way.
void frmEditCategories::selectEntry(int i)
{
    selecting_ = true;
    lstCategories->setCurrentRow(i);
    selecting_ = false;
    lstCategories_Click();
}

void frmEditCategories::lstCategories_Click()
{
    const int i = lstCategories->currentRow();
    if (i < 0 || i >= work_->categoryCount) return;
    currentCategory = static_cast<int16_t>(i);
    // Shows the position in the table, which changes with a move, not the categoryIndex that
    // styles refer to.
    lblKey->setText(QString::number(i));
    const BeerCategoryRec& c = work_->categories[static_cast<size_t>(i)];
    // Filling a box by code does not raise editingFinished, so nothing is written back from here.
    txtFields[1]->setText(trimBlanks(c.categoryId));
    txtFields[2]->setText(trimBlanks(c.category));
    txtFields[3]->setText(trimBlanks(c.subCategory));
    for (int k = 0; k < 3; ++k) optSource[static_cast<size_t>(k)]->setChecked(c.categorySource == k);
}

// Writes to currentCategory, the entry the boxes were filled from, rather than to the list's
// current row. The list text is rebuilt at once because it is made from the stored fields.
void frmEditCategories::txtFields_LostFocus(int index)
{
    if (currentCategory < 0 || currentCategory >= work_->categoryCount) return;
    BeerCategoryRec& c = work_->categories[static_cast<size_t>(currentCategory)];
    const QString text = txtFields[static_cast<size_t>(index)]->text();
    if (index == 1) c.categoryId = fixedField(text, 20);
    if (index == 2) c.category = fixedField(text, 50);
    if (index == 3) c.subCategory = fixedField(text, 50);
    if (QListWidgetItem* entry = lstCategories->item(currentCategory))
        entry->setText(work_->getCategoryName(currentCategory, false));
}

bool frmEditCategories::eventFilter(QObject* watched, QEvent* event)
{
    // Selects the whole text when focus arrives from within the window. The zero timer lets a
    // mouse click finish placing its cursor first, which would otherwise drop the selection; with
    // box as context, the call lapses if the box is destroyed.
    if (auto* box = qobject_cast<QLineEdit*>(watched);
        box && event->type() == QEvent::FocusIn && focusMovedWithinWindow(static_cast<QFocusEvent*>(event)))
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmEditCategories::cmdAdd_Click()
{
    StyleDatabase& d = *work_;
    if (d.categoryCount >= kMaxCategories) {
        platform::prompt().message(QStringLiteral("Maximum Number of Beer Categories Reached ( 51), no more accepted"),
                                   MsgButtons::OK, MsgIcon::None, QStringLiteral("Max Entries"));
        return;
    }
    const int n = d.categoryCount;
    // A number no category and no style carries, so no style is linked to
    // the new one (a style of a deleted category keeps that number).
    int top = -1;
    // With three categories numbered 0, 1, 2 and a leftover style carrying 7, top ends at 7 and
    // the new category gets 8. The later max with n keeps the number from falling below the new
    // entry's position.
    for (int i = 0; i < n; ++i) top = std::max(top, int(d.categories[static_cast<size_t>(i)].categoryIndex));
    for (int i = 0; i < d.styleCount; ++i) top = std::max(top, int(d.styles[static_cast<size_t>(i)].categoryIndex));
    BeerCategoryRec c;
    c.categorySource = sourceCustom;
    c.categoryId = fixedField(QString(), 20);
    c.category = fixedField(QStringLiteral("New"), 50);
    c.subCategory = fixedField(QString(), 50);
    c.categoryIndex = static_cast<int16_t>(std::max(top + 1, n));
    d.categories[static_cast<size_t>(n)] = c;
    ++d.categoryCount;
    lstCategories->addItem(QStringLiteral("New"));
    selectEntry(n);
    // Needed when the table was empty, and before setFocus, because a disabled box cannot take
    // focus.
    enableFields(true);
    txtFields[1]->setFocus();
}

void frmEditCategories::cmdDelete_Click()
{
    StyleDatabase& d = *work_;
    const int i = lstCategories->currentRow();
    if (i < 0 || i >= d.categoryCount) return;
    // Styles of the category would be left without one: asked first, No the default.
    const int16_t number = d.categories[static_cast<size_t>(i)].categoryIndex;
    // Styles are matched by categoryIndex, not by the row, since moves make the two differ.
    int users = 0;
    for (int k = 0; k < d.styleCount; ++k) users += d.styles[static_cast<size_t>(k)].categoryIndex == number ? 1 : 0;
    if (users > 0 &&
        platform::prompt().message(
            QStringLiteral("Delete the Category \"%1\"?  %2 %3 It and Will Be Left Without a Category.")
                .arg(d.getCategoryName(i, false), countOf(users, u"Beer Style", u"Beer Styles"),
                     users == 1 ? QStringLiteral("Uses") : QStringLiteral("Use")),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Beer Category"),
            MsgDefault::Second) != MsgAnswer::Yes)
        return;
    --d.categoryCount;
    // Removing the item can move the list's current row while the table is not yet shifted, so its
    // signal is held back. takeItem hands the item over, hence the delete.
    selecting_ = true;
    delete lstCategories->takeItem(i);
    selecting_ = false;
    // The count is already lowered: deleting entry 1 of 5 leaves 4, copies entries 2, 3 and 4 down
    // to 1, 2 and 3, and clears slot 4.
    for (int j = i; j < d.categoryCount; ++j) d.categories[static_cast<size_t>(j)] = d.categories[static_cast<size_t>(j + 1)];
    d.categories[static_cast<size_t>(d.categoryCount)] = BeerCategoryRec();
    if (i < d.categoryCount) {
        selectEntry(i);
    } else if (d.categoryCount > 0) {
        selectEntry(d.categoryCount - 1);
    } else {
        // With no entry left, -1 makes txtFields_LostFocus return without storing anything.
        currentCategory = -1;
        lblKey->clear();
        for (int k = 1; k <= 3; ++k) txtFields[static_cast<size_t>(k)]->clear();
        enableFields(false);
    }
}

void frmEditCategories::cmdUp_Click()
{
    const int i = lstCategories->currentRow();
    if (i <= 0) return;
    auto& cats = work_->categories;
    // The whole record moves, categoryIndex included, so the number that styles are matched by
    // goes with its category. The selection follows the moved entry.
    std::swap(cats[static_cast<size_t>(i - 1)], cats[static_cast<size_t>(i)]);
    lstCategories->item(i - 1)->setText(work_->getCategoryName(i - 1, false));
    lstCategories->item(i)->setText(work_->getCategoryName(i, false));
    selectEntry(i - 1);
}

void frmEditCategories::cmdDown_Click()
{
    const int i = lstCategories->currentRow();
    // The last row has nothing below it: with 4 entries, row 3 returns here. No selection (-1)
    // returns too.
    if (i < 0 || i >= lstCategories->count() - 1) return;
    auto& cats = work_->categories;
    std::swap(cats[static_cast<size_t>(i)], cats[static_cast<size_t>(i + 1)]);
    lstCategories->item(i)->setText(work_->getCategoryName(i, false));
    lstCategories->item(i + 1)->setText(work_->getCategoryName(i + 1, false));
    selectEntry(i + 1);
}

void frmEditCategories::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcEditCategories); }

void frmEditCategories::closeEvent(QCloseEvent* e)
{
    // A window that is already hidden closes without writing the files. Below, disabled boxes are
    // skipped, as they show no entry.
    if (!isVisible()) {
        e->accept();
        return;
    }
    // The box being typed in counts before the files are written.
    for (int k = 1; k <= 3; ++k)
        if (txtFields[static_cast<size_t>(k)]->isEnabled()) txtFields_LostFocus(k);
    // A save that was refused (and told) keeps the window open with its
    // changes, to close again or leave with Escape.
    if (BeerStyles::commitStyleDatabase(*work_, QStringLiteral("Form_Unload")) != 0) {
        e->ignore();
        return;
    }
    // Reached only after commitStyleDatabase returned 0, so an accepted result means the save went
    // through.
    accept();
    e->accept();
}

} // namespace qv
