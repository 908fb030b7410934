#include "styles/frmStyleMatch.h"

#include "app/Global.h"
#include "app/ShowHelp.h"
#include "app/UiForm.h"
#include "common/AppPaths.h"
#include "platform/Platform.h"
#include "recipe/frmRecipe.h"
#include "styles/frmBeerStyles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

frmStyleMatch::frmStyleMatch(const std::array<double, 5>& recipe, const QString& recipeStyle, QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Matching Beer Styles"));
    setAttribute(Qt::WA_DeleteOnClose);
    registerForm(this, QStringLiteral("frmStyleMatch"));
    auto* v = new QVBoxLayout(this);
    auto* label2 = new QLabel(
        QStringLiteral("These Beer Styles match the current recipe or are within 10% of the style characteristics"), this);
    label2->setWordWrap(true);
    v->addWidget(label2);
    lvStyle = new QTreeWidget(this);
    lvStyle->setRootIsDecorated(false);
    lvStyle->setAllColumnsShowFocus(true);
    lvStyle->setHeaderLabels({QStringLiteral("Beer Style"), QStringLiteral("O.G."), QStringLiteral("F.G."),
                              QStringLiteral("Bitter"), QStringLiteral("Color"), QStringLiteral("Alc %")});
    lvStyle->setColumnWidth(0, 260);
    for (int c = 1; c < 6; ++c) lvStyle->setColumnWidth(c, 55);
    lvStyle->header()->setSectionsClickable(true);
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
    connect(lvStyle->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvStyle_ColumnClick(c); });
    connect(lvStyle, &QTreeWidget::itemDoubleClicked, this, [this] { lvStyle_DblClick(); });
    connect(cmdSetRecipe, &QPushButton::clicked, this, [this] { cmdSetRecipe_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    Form_Load(recipe, recipeStyle);
}

frmStyleMatch::~frmStyleMatch() { unregisterForm(this); }

void frmStyleMatch::Form_Load(const std::array<double, 5>& recipe, const QString& recipeStyle)
{
    rows_ = matchStyles(BeerStyles::db, recipe);
    showRows();
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].name == recipeStyle) {
            selectRow(r);
            break;
        }
    if (rows_.isEmpty()) {
        lvStyle->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("No Matching Styles Found")}));
        cmdSetRecipe->setEnabled(false);
    }
}

void frmStyleMatch::showRows()
{
    const int keep = selectedRow();
    const QString keepName = keep >= 0 && keep < rows_.size() ? rows_[keep].name : QString();
    lvStyle->clear();
    for (const StyleMatchRow& r : rows_) {
        QStringList cells{r.name};
        for (const QString& s : r.results) cells << s;
        lvStyle->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    if (!keepName.isEmpty())
        for (int r = 0; r < rows_.size(); ++r)
            if (rows_[r].name == keepName) selectRow(r);
}

int frmStyleMatch::rowCount() const { return lvStyle->topLevelItemCount(); }
QString frmStyleMatch::rowText(int row, int column) const
{
    const QTreeWidgetItem* it = lvStyle->topLevelItem(row);
    return it ? it->text(column) : QString();
}
int frmStyleMatch::selectedRow() const
{
    QTreeWidgetItem* it = lvStyle->currentItem();
    return it ? lvStyle->indexOfTopLevelItem(it) : -1;
}
void frmStyleMatch::selectRow(int row)
{
    if (QTreeWidgetItem* it = lvStyle->topLevelItem(row)) lvStyle->setCurrentItem(it);
}
bool frmStyleMatch::setRecipeEnabled() const { return cmdSetRecipe->isEnabled(); }

void frmStyleMatch::lvStyle_ColumnClick(int column)
{
    if (rows_.isEmpty()) return;
    sortMatchRows(rows_, column);
    showRows();
}

void frmStyleMatch::lvStyle_DblClick()
{
    if (!cmdSetRecipe->isEnabled()) {
        platform::prompt().message(QStringLiteral("No Matching Beer Styles Found"), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Matching Beer Styles"));
        return;
    }
    const int row = selectedRow();
    if (row < 0) return;
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->raise();
    browser->showStyle(rowText(row, 0));
}

void frmStyleMatch::cmdSetRecipe_Click()
{
    const int row = selectedRow();
    if (row < 0) return;
    frmRecipe* recipe = FormInstance<frmRecipe>::loaded();
    if (!recipe) return;
    recipe->setBeerStyleText(rowText(row, 0).trimmed());
    close();
}

void frmStyleMatch::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFilterStyles); }

} // namespace qv
