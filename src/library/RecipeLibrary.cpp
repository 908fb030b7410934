#include "library/RecipeLibrary.h"
#include "batchlog/BatchLog.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/SettingsKeys.h"
#include "common/TextRules.h"
#include "library/RecipeExchange.h"
#include "library/RecipeListReport.h"
#include "library/StoredRecipes.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "recipe/Recipes.h"
#include "services/Global.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

// A stored truth value: the words True and False as saved, or a number.
bool readStoredBool(const QString& text, bool fallback)
{
    const QString t = trimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (const std::optional<double> v = parseFileNumber(t)) return *v != 0;
    return fallback;
}

// A recipe that got no entry in the list.
void tellAddFailed(int err)
{
    reportWarning({QStringLiteral("In AddToRecipeList: ") + errorDescription(err), MsgIcon::None,
                   QStringLiteral("Error")});
}

} // namespace

RecipeLibrary& recipeLibrary() { return ProgramInstance<RecipeLibrary>::get(); }

void resetRecipeLibrary() { ProgramInstance<RecipeLibrary>::reset(); }

RecipeLibrary::RecipeLibrary() = default;

RecipeLibrary::~RecipeLibrary() = default;

void RecipeLibrary::refreshOpenRecipeNode()
{
    if (isLoaded()) updateRecipeNode(openRecipeKey_, currentRecipe().recipe());
}

// ---------------------------------------------------------------------------
// The tree

namespace {

// The sort mode and count setting the recipe list last closed with.
int storedSortMode()
{
    int mode = 0;
    const QString text = platform::settings().get(settingsKeys::recipeList::section, settingsKeys::recipeList::sortBy,
                                                  QStringLiteral("0"));
    if (const std::optional<double> v = parseFileNumber(text)) mode = clampedInt(roundHalfEven(*v));
    return mode;
}

bool storedShowLogCount()
{
    return readStoredBool(platform::settings().get(settingsKeys::recipeList::section,
                                                   settingsKeys::recipeList::showLogCount, QStringLiteral("False")),
                          false);
}

} // namespace

void RecipeLibrary::load()
{
    if (!isLoaded()) sortBy(storedSortMode());
}

void RecipeLibrary::unload()
{
    tree_.clear();
    sortMode_ = -1;
    recipeCount_ = 0;
    openRecipeKey_.clear();
    store_.setNextFreeSlot(0);
}

bool RecipeLibrary::sortBy(int mode)
{
    if (mode < 0 || mode >= kRecipeSortModes) mode = sortByName;
    if (mode == sortMode_) return false;
    if (!isLoaded()) showLogCount_ = storedShowLogCount();
    build(mode);
    return true;
}

void RecipeLibrary::reload()
{
    load();
    build(sortMode_);
}

void RecipeLibrary::setShowLogCount(bool show)
{
    load();
    showLogCount_ = show;
    build(sortMode_);
}

void RecipeLibrary::build(int mode)
{
    tree_.clear();
    store_.setNextFreeSlot(0);
    sortMode_ = mode;
    recipeCount_ = 0;

    // One reading, names numbered through a set of the names taken, one
    // sort per level, and the view filled at once.
    // The batch-log counts are checked against their file once for the whole build.
    std::optional<BatchLogCounts> counts;
    if (showLogCount_) counts = batchLogCounts();
    std::function<QString(int16_t)> suffixOf;
    if (counts) suffixOf = [&counts](int16_t slot) { return batchLogSuffix(counts->of(slot)); };
    RecipeListNodes read = readRecipeListNodes(sortMode_, suffixOf, &store_);
    if (read.numberingOverflowed) tellAddFailed(errOverflow);
    tree_.build(std::move(read.nodes), read.groupKeys);
    recipeCount_ = read.recipes;
    store_.setNextFreeSlot(read.nextFree);
    emit treeRebuilt();
}

void RecipeLibrary::setGroupOpen(const QString& key, bool open)
{
    // A recipe's "Leaf" is what marks it as a recipe for the list's commands and Find.
    const RecipeTreeNode* node = tree_.node(key);
    if (!node || !node->group) return;
    tree_.setImage(key, QString::fromLatin1(open ? kImageOpenBook : kImageClosedBook));
}

QString RecipeLibrary::nodeSuffix(int16_t recipeId) const
{
    return showLogCount_ ? batchLogSuffix(BatchLogCount(recipeId)) : QString();
}

bool RecipeLibrary::addRecipeNode(RecipeRecord& recipe, bool selectNode)
{
    const QString key = recipeNodeKey(recipe.recipeId);
    if (tree_.contains(key)) {
        // The recipe has its node already (one slot, one node): it stays as it is.
        openRecipeKey_ = key;
        if (selectNode) emit recipeToSelect(key);
        return true;
    }
    const QString suffix = nodeSuffix(recipe.recipeId);
    const std::optional<QString> apart = numberNameApart(recipe);
    if (!apart) {
        tellAddFailed(errOverflow);
        return false;
    }
    const QString name = *apart;
    const RecipeNodePlace place = recipeNodePlace(sortMode_, recipe, name, suffix);
    if (!place.group.isEmpty() && !tree_.contains(place.group)) tree_.addGroup(place.group);
    if (!tree_.addRecipe(key, place.group, place.text, name)) {
        tellAddFailed(errSubscriptRange);
        return false;
    }
    openRecipeKey_ = key;
    ++recipeCount_;
    emit recipeAdded(key);
    if (selectNode) emit recipeToSelect(key);
    return true;
}

void RecipeLibrary::updateRecipeNode(const QString& key, const RecipeRecord& recipe)
{
    load();
    const RecipeTreeNode* node = tree_.node(key);
    if (!node || node->group) return;
    const RecipeNodePlace place =
        recipeNodePlace(sortMode_, recipe, trimBlanks(recipe.recipeName), nodeSuffix(recipe.recipeId));
    // A changed style, type, date or mash type belongs under another group.
    bool regrouped = false;
    if (!place.group.isEmpty() && tree_.parentOf(key) != place.group) {
        if (!tree_.contains(place.group)) tree_.addGroup(place.group);
        const QString left = tree_.parentOf(key);
        regrouped = tree_.moveRecipe(key, place.group);
        if (regrouped) removeGroupIfEmpty(left);
    }
    tree_.setText(key, place.text);
    emit recipeChanged(key);
    if (regrouped) emit recipeRegrouped(key);
}

QString RecipeLibrary::uniqueName(const QString& name) const { return tree_.uniqueName(name); }

std::optional<QString> RecipeLibrary::numberNameApart(RecipeRecord& recipe) const
{
    const QString name = trimBlanks(recipe.recipeName);
    const std::optional<QString> apart =
        numberedApart(name, [this](const QString& candidate) { return tree_.tagExists(candidate); });
    recipe.recipeName = fixedField(apart.value_or(name), 60);
    return apart;
}

// ---------------------------------------------------------------------------
// The store

int16_t RecipeLibrary::findNextRecipeSlot(int* errorNumber)
{
    load();
    const int slot = store_.findNextRecipeSlot(errorNumber);
    return static_cast<int16_t>(std::clamp(slot, 0, kMaxRecipeSlot));
}

SaveOutcome RecipeLibrary::saveRecipe(RecipeData& recipe, SaveKind kind)
{
    load();
    // The files now hold a restored backup that this recipe must not overwrite.
    if (dataRestored) {
        SaveOutcome none;
        none.requestedSlot = none.slot = recipe.recipe.recipeId;
        return none;
    }
    const SaveOutcome saved = store_.saveRecipe(recipe, kind);
    if (saved.firstLostSlot > 0) dropLostRecipes(saved.firstLostSlot, saved.slot);
    return saved;
}

LoadOutcome RecipeLibrary::loadRecipe(int slot, RecipeData& into)
{
    load();
    return store_.loadRecipe(slot, into);
}

bool RecipeLibrary::deleteRecipe(int slot)
{
    load();
    return !dataRestored && store_.deleteRecipe(slot);
}

bool RecipeLibrary::removeRecipeNode(const QString& key)
{
    const QString group = tree_.parentOf(key);
    if (!tree_.removeRecipe(key)) return false;
    removeGroupIfEmpty(group);
    return true;
}

void RecipeLibrary::removeGroupIfEmpty(const QString& group)
{
    if (!group.isEmpty()) tree_.removeEmptyGroup(group);
}

void RecipeLibrary::dropLostRecipes(int firstLost, int savedSlot)
{
    // Opened, such an entry would give the free record that took the lost
    // recipe's place as an empty recipe, and saving that would free the lost
    // recipe's ingredients and comment that the pools still keep.
    for (const QString& key : recipeKeysInTreeOrder(tree_)) {
        const int slot = slotOfNodeKey(key);
        if (slot >= firstLost && slot != savedSlot && removeRecipeNode(key)) {
            --recipeCount_;
            emit recipeRemoved(key);
        }
    }
}

int RecipeLibrary::batchLogCount(const QString& key) const
{
    const int slot = slotOfNodeKey(key);
    return slot > 0 ? BatchLogCount(static_cast<int16_t>(slot)) : 0;
}

bool RecipeLibrary::deleteListedRecipe(const QString& key)
{
    // A recipe that could not be deleted (reported) keeps its node.
    if (!deleteRecipe(slotOfNodeKey(key))) return false;
    if (removeRecipeNode(key)) {
        --recipeCount_;
        emit recipeRemoved(key);
    }
    return true;
}

// ---------------------------------------------------------------------------
// What the current recipe asks of the library

bool RecipeLibrary::storeRecipe(RecipeData& recipe, bool firstSave, bool select)
{
    load();
    // A new recipe is stored under the name its entry will show; when the
    // numbers ran out the entry's own numbering tells it.
    if (firstSave) numberNameApart(recipe.recipe);
    const SaveOutcome saved = saveRecipe(recipe, firstSave ? SaveKind::FirstSave : SaveKind::Stored);
    // A save that failed leaves the list as it was.
    if (!saved.saved) return false;
    // A recipe now in a slot of its own gets its entry there.
    if (firstSave || saved.slotChanged()) {
        addRecipeNode(recipe.recipe, select);
    } else {
        openRecipeKey_ = recipeNodeKey(recipe.recipe.recipeId);
        updateRecipeNode(openRecipeKey_, recipe.recipe);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Exchange files

ImportOutcome RecipeLibrary::importRecipe(QIODevice& file, const QString& fileName)
{
    load();
    RecipeData recipe;
    const exchange::ImportResult read =
        exchange::importRecipe(file, recipe, [this](const QString& name) { return uniqueName(name); });
    return storeImported(read, recipe, fileName);
}

ImportOutcome RecipeLibrary::importRecipeFile(const QString& path)
{
    load();
    RecipeData recipe;
    const exchange::ImportResult read =
        exchange::importRecipeFromFile(path, recipe, [this](const QString& name) { return uniqueName(name); });
    return storeImported(read, recipe, QFileInfo(path).fileName());
}

ImportOutcome RecipeLibrary::storeImported(const exchange::ImportResult& read, RecipeData& recipe,
                                           const QString& fileName)
{
    // A file that is not a recipe exchange file gives its message and adds nothing.
    if (!read.recognized) {
        reportWarning({exchange::notRecognizedMessage(read, fileName)});
        return ImportOutcome::NotRecognized;
    }
    // A file that stops part-way still gives the recipe as read; the user is told.
    if (read.error != 0)
        reportWarning({exchange::partialReadMessage(read.error, fileName), MsgIcon::Exclamation,
                       QString::fromLatin1(exchange::kPartialReadTitle)});
    int err = 0;
    const int slot = store_.findNextRecipeSlot(&err);
    if (slot <= 0) {
        reportWarning({QStringLiteral("The Recipe cannot be Imported: ") + errorDescription(err), MsgIcon::Exclamation,
                       QStringLiteral("Quintavelo Recipes")});
        return ImportOutcome::NotStored;
    }
    recipe.recipe.recipeId = static_cast<int16_t>(slot);
    // The name the list will give it is stored with it, and the recipe is
    // listed only once it is stored: a refused save leaves no node behind.
    // (When the numbers ran out, the list's own numbering reports it.)
    numberNameApart(recipe.recipe);
    // A save that fails is reported by the store.
    if (!saveRecipe(recipe, SaveKind::FirstSave).saved) return ImportOutcome::NotStored;
    // The recipe window keeps its recipe: the imported one is only listed.
    const QString open = openRecipeKey_;
    const bool listed = addRecipeNode(recipe.recipe, true);
    openRecipeKey_ = open;
    return listed ? ImportOutcome::Stored : ImportOutcome::NotListed;
}

QString RecipeLibrary::exportFileName(const RecipeData& recipe)
{
    const Preferences& p = defaultSettings;
    const QString name = recipe.recipe.recipeName;
    const QString base = p.ShortFilenames == 1 ? makeShortName(name) : makeSafeFileName(name, p.UnixFilenames == 1);
    return base + QLatin1String(exchange::kRecipeFileExtension);
}

bool RecipeLibrary::exportRecipe(const RecipeData& recipe, const QString& path)
{
    return exchange::exportRecipeToFile(recipe, path);
}

// ---------------------------------------------------------------------------
// Search and report

std::unique_ptr<StoredRecipeSearch> RecipeLibrary::storedRecipes() const { return storedRecipeSearch(); }

void RecipeLibrary::printRecipeList(DrawTarget& target, double& scale)
{
    load();
    drawRecipeList(target, scale, readRecipeListLines(recipeKeysInTreeOrder(tree_)).lines);
}

int RecipeLibrary::printRecipeListToFile(const QString& fileName)
{
    load();
    const RecipeListRead read = readRecipeListLines(recipeKeysInTreeOrder(tree_));
    if (read.error != 0) return read.error;
    // A failure a retry cannot mend is told by the one who asked.
    return saveUserFile(fileName, recipeListCsv(read.lines, platform::clock().now().date()), fileName,
                        QStringLiteral("frmRecipeList!printRecipeListToFile"), WriteFailureTold::ByCaller);
}

} // namespace qv
