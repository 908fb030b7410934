/*
 * Lists the beer styles that matchStyles finds for a recipe's five values, and lets the user sort
 * them, open one in the style browser or give one to the recipe. Form_Load fills the model once;
 * after that only the order of its rows changes. Row numbers from the view index straight into
 * model_->rows, so both must keep the same order. Sorting makes row numbers stale, and the style's
 * position is what identifies a row across a sort.
 */
#include "styles/frmStyleMatch.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"

#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiForm.h"
#include "common/AppPaths.h"
#include "platform/Platform.h"
#include "styles/frmBeerStyles.h"
#include "styles/StyleLinks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include "kit/UiItemModels.h"
#include <QVBoxLayout>

namespace qv {

frmStyleMatch::frmStyleMatch(const std::array<double, 5>& recipe, const QString& recipeStyle, QWidget* owner)
    : QDialog(owner), life_(this, QStringLiteral("frmStyleMatch"), QString(), PlacementKeys::None, false)
{
    setWindowTitle(QStringLiteral("Matching Beer Styles"));
    auto* v = new QVBoxLayout(this);
    auto* label2 = new QLabel(
        QStringLiteral("These Beer Styles match the current recipe or are within 10% of the style characteristics"), this);
    label2->setWordWrap(true);
    v->addWidget(label2);
    lvStyle = new QTableView(this);
    model_ = new StyleMatchModel(this);
    // Comes before the column widths, since a view can size only columns its model already gives
    // it.
    showRows(lvStyle, model_);
    lvStyle->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvStyle->setSelectionMode(QAbstractItemView::SingleSelection);
    lvStyle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvStyle->setShowGrid(false);
    lvStyle->verticalHeader()->hide();
    lvStyle->verticalHeader()->setDefaultSectionSize(lvStyle->fontMetrics().height() + 4);
    lvStyle->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvStyle->horizontalHeader()->setHighlightSections(false);
    // Without this the header sends no sectionClicked, and sorting by column would not work.
    lvStyle->horizontalHeader()->setSectionsClickable(true);
    lvStyle->setColumnWidth(0, 260);
    // One name column of 260 and five of 55 make 535, which fits the minimum width of 560.
    for (int c = 1; c < 6; ++c) lvStyle->setColumnWidth(c, 55);
    lvStyle->setMinimumSize(560, 260);
    v->addWidget(lvStyle, 1);
    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("Double-click a Beer Style to see Details"), this));
    hints->addStretch();
    hints->addWidget(new QLabel(QStringLiteral("Click a Column Header to Sort Results"), this));
    v->addLayout(hints);
    auto* buttons = new QHBoxLayout;
    cmdSetRecipe = new QPushButton(QStringLiteral("Set Recipe to Selected Style"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(cmdSetRecipe);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    v->addLayout(buttons);
    connect(lvStyle->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { lvStyle_ColumnClick(c); });
    connect(lvStyle, &QTableView::doubleClicked, this, [this] { lvStyle_DblClick(); });
    connect(cmdSetRecipe, &QPushButton::clicked, this, [this] { cmdSetRecipe_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Runs after the buttons exist, because an empty result disables cmdSetRecipe.
    Form_Load(recipe, recipeStyle);
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcFilterStyles);
    addCloseKey(this, nullptr);
    plainTextLabels(this);
}

frmStyleMatch::~frmStyleMatch() = default;

void frmStyleMatch::Form_Load(const std::array<double, 5>& recipe, const QString& recipeStyle)
{
    // The view learns of the new rows only through reset, so the selection has to come after it.
    model_->rows = matchStyles(BeerStyles::db, recipe);
    model_->reset();
    const QList<StyleMatchRow>& rows = model_->rows;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].name == recipeStyle) {
            // Takes the first row with the recipe's style name; if none has it, nothing is
            // selected.
            selectRow(r);
            break;
        }
    // The disabled button also serves as the sign for "no matches" that lvStyle_DblClick tests.
    if (rows.isEmpty()) cmdSetRecipe->setEnabled(false);
}

int frmStyleMatch::rowCount() const { return model_->rowCount(); }
QString frmStyleMatch::rowText(int row, int column) const { return model_->cellText(row, column); }
int frmStyleMatch::selectedRow() const
{
    // Gives -1 when there is no current row; callers must check before indexing the rows.
    const QModelIndex at = lvStyle->selectionModel()->currentIndex();
    return at.isValid() ? at.row() : -1;
}
void frmStyleMatch::selectRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex at = lvStyle->model()->index(row, 0);
    // Sets the current cell and highlights its full row in one step, so selectedRow and the
    // visible selection agree.
    lvStyle->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvStyle->scrollTo(at);
}
bool frmStyleMatch::setRecipeEnabled() const { return cmdSetRecipe->isEnabled(); }

void frmStyleMatch::lvStyle_ColumnClick(int column)
{
    if (model_->rows.isEmpty()) return;
    const int keep = selectedRow();
    // Remembers the style by position, as its row is about to change and names may repeat. If row
    // 0 holds position 12 and the sort puts that style in row 3, row 3 is selected afterwards.
    // With nothing selected the value stays -1 and no row is chosen.
    const int keepPosition = keep >= 0 ? model_->rows[keep].position : -1;
    sortMatchRows(model_->rows, column);
    model_->reset();
    for (int r = 0; r < model_->rows.size(); ++r)
        if (keepPosition >= 0 && model_->rows[r].position == keepPosition) selectRow(r);
}

void frmStyleMatch::lvStyle_DblClick()
{
    if (!cmdSetRecipe->isEnabled()) {
        platform::prompt().message(QStringLiteral("No Matching Beer Styles Found"), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Matching Beer Styles"));
        return;
    }
    // The signal's cell is not passed on; the row comes from the current selection, which the
    // first click of the double-click has set.
    const int row = selectedRow();
    if (row < 0) return;
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->raise();
    // Column 0 holds the style name, by which the browser looks it up.
    browser->showStyle(rowText(row, 0));
}

void frmStyleMatch::cmdSetRecipe_Click()
{
    // With no row selected, or no recipe window loaded, the window stays open. The close comes
    // last because the row is still read from the model before it.
    const int row = selectedRow();
    if (row < 0 || row >= model_->rows.size()) return;
    // Only a recipe open in the recipe window takes a style.
    if (!styleLinks.recipeWindowLoaded()) return;
    // The style of that row, also where two guides give one name.
    styleLinks.setRecipeStyle(model_->rows[row].name, model_->rows[row].position);
    close();
}

void frmStyleMatch::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFilterStyles); }

} // namespace qv
