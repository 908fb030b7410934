#include "library/frmRecipeList.h"
#include "app/ShowHelp.h"
#include "app/StubTrace.h"

#include <QFile>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

frmRecipeList::frmRecipeList()
    : life_(this, QStringLiteral("frmRecipeList"), QStringLiteral("Recipe List"), PlacementKeys::SizesNoState, true)
{
    setWindowTitle(QStringLiteral("Recipe List"));
    auto* layout = new QVBoxLayout(this);
    tvRecipes = new QTreeWidget(this);
    tvRecipes->setHeaderHidden(true);
    layout->addWidget(tvRecipes);
    resize(twipsToPixels(5400, this), twipsToPixels(6000, this));
    life_.restorePlacement(QRect(600, 600, 5400, 6000));
}

frmRecipeList::~frmRecipeList() = default;

// Stand-ins until the recipe library is built: they note the call and do nothing.
int frmRecipeList::importRecipe(QIODevice& file, bool& recognized)
{
    const auto* f = qobject_cast<QFile*>(&file);
    noteStubCall(QStringLiteral("importRecipe(%1)").arg(f ? f->fileName() : QString()));
    recognized = true;
    return 0;
}

int16_t frmRecipeList::findNextRecipeSlot()
{
    noteStubCall(QStringLiteral("findNextRecipeSlot"));
    return 1;
}

void frmRecipeList::addToRecipeList(bool) { noteStubCall(QStringLiteral("addToRecipeList")); }

void frmRecipeList::saveCurrentRecipe() { noteStubCall(QStringLiteral("saveCurrentRecipe")); }

void frmRecipeList::tvRecipes_Click() { noteStubCall(QStringLiteral("tvRecipes_Click")); }

void frmRecipeList::closeEvent(QCloseEvent* e) { life_.finishClose(e); }

} // namespace qv
