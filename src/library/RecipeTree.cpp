#include "library/RecipeTree.h"
#include "app/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeJournal.h"
#include "library/RecipeStore.h"
#include "preferences/Measures.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

const char* const kSortNames[kRecipeSortModes] = {"By Name", "By Beer Style", "By Type", "By Date", "By Mash Type"};
const char* const kSortCaptions[kRecipeSortModes] = {"By &Name", "By Beer &Style", "By &Type", "By &Date",
                                                      "By &Mash Type"};

const QString kProcRebuild = QStringLiteral("RecipeList!mnuSortBy_Click");

// Sorting weight of one character: marks, then digits, then letters.
int charClass(QChar c)
{
    if (c.isDigit()) return 1;
    if (c.isLetter()) return 2;
    return 0;
}

} // namespace

QString sortModeName(int mode)
{
    return mode >= 0 && mode < kRecipeSortModes ? QString::fromLatin1(kSortNames[mode]) : QString();
}

QString sortModeCaption(int mode)
{
    return mode >= 0 && mode < kRecipeSortModes ? QString::fromLatin1(kSortCaptions[mode]) : QString();
}

QString recipeNodeKey(int slot) { return QStringLiteral("R") + QString::number(slot); }

int slotOfNodeKey(const QString& key)
{
    if (!key.startsWith(QLatin1Char('R'))) return 0;
    bool ok = false;
    const int slot = key.mid(1).toInt(&ok);
    return ok && slot > 0 ? slot : 0;
}

QString batchLogSuffix(int batchCount)
{
    return batchCount > 0 ? QStringLiteral(" - <Batch Log: ") + QString::number(batchCount) + QStringLiteral(">")
                          : QString();
}

QString creationDatePrefix(const QString& dateCreated)
{
    const QString text = trimBlanks(dateCreated);
    if (text.isEmpty()) return QString();
    const std::optional<QDate> date = parseRecordDate(text);
    if (!date || !date->isValid()) return QString();
    return date->toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ");
}

RecipeNodePlace recipeNodePlace(int mode, const RecipeRecord& recipe, const QString& name, const QString& suffix)
{
    RecipeNodePlace place;
    place.text = name + suffix;
    switch (mode) {
    case sortByStyle: {
        const QString style = trimBlanks(recipe.styleName);
        place.group = style.isEmpty() || style == QLatin1String("0") ? QStringLiteral("<Not Specified>") : style;
        break;
    }
    case sortByType: place.group = recipeTypes.value(checkedIndex(recipeTypes, recipe.recipeType, 0)); break;
    case sortByDate: {
        // A date that cannot be read is listed like a blank one rather than
        // leaving the recipe out of the tree.
        const std::optional<QDate> date = parseRecordDate(trimBlanks(recipe.dateCreated));
        if (date && date->isValid()) {
            place.group = QStringLiteral("Year ") + QString::number(date->year());
            place.text = creationDatePrefix(recipe.dateCreated) + place.text;
        } else {
            place.group = QStringLiteral("Unknown Creation Date");
        }
        break;
    }
    case sortByMashType: place.group = mashTypes.value(checkedIndex(mashTypes, recipe.mashType, 0)); break;
    default: break;
    }
    return place;
}

std::optional<QString> nextNumberedName(const QString& name)
{
    QString reversed;
    reversed.reserve(name.size());
    for (qsizetype i = name.size() - 1; i >= 0; --i) reversed.append(name.at(i));
    const double read = roundHalfEven(val(reversed));
    if (!std::isfinite(read) || !fitsInt16(read)) return std::nullopt;
    const int n = static_cast<int>(read);
    if (n >= 11) return name.left(name.size() - 2) + QString::number(n + 1);
    if (n >= 1) return name.left(name.size() - 1) + QString::number(n + 1);
    return name + QStringLiteral(" 1");
}

bool treeTextLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i), cb = b.at(i);
        const int ka = charClass(ca), kb = charClass(cb);
        if (ka != kb) return ka < kb;
        const QChar la = ca.toCaseFolded(), lb = cb.toCaseFolded();
        if (la != lb) return la.unicode() < lb.unicode();
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal but for case: a fixed order all the same.
    return a < b;
}

// ---- RecipeTree ------------------------------------------------------------------

void RecipeTree::clear()
{
    top_.clear();
    Q_EMIT cleared();
}

RecipeTreeNode* RecipeTree::find(const QString& key, RecipeTreeNode** parent)
{
    for (RecipeTreeNode& n : top_) {
        if (n.key == key) {
            if (parent) *parent = nullptr;
            return &n;
        }
        for (RecipeTreeNode& c : n.children) {
            if (c.key == key) {
                if (parent) *parent = &n;
                return &c;
            }
        }
    }
    return nullptr;
}

const RecipeTreeNode* RecipeTree::node(const QString& key) const
{
    return const_cast<RecipeTree*>(this)->find(key);
}

bool RecipeTree::contains(const QString& key) const { return node(key) != nullptr; }

QString RecipeTree::parentOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    if (!const_cast<RecipeTree*>(this)->find(key, &parent) || !parent) return QString();
    return parent->key;
}

int RecipeTree::indexOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    if (!const_cast<RecipeTree*>(this)->find(key, &parent)) return -1;
    const QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].key == key) return i;
    return -1;
}

QStringList RecipeTree::childKeys(const QString& groupKey) const
{
    QStringList keys;
    const QList<RecipeTreeNode>* list = const_cast<RecipeTree*>(this)->siblingsOf(groupKey);
    if (list)
        for (const RecipeTreeNode& n : *list) keys.append(n.key);
    return keys;
}

int RecipeTree::recipeNodeCount() const
{
    int count = 0;
    for (const RecipeTreeNode& n : top_) count += n.group ? int(n.children.size()) : 1;
    return count;
}

QList<RecipeTreeNode>* RecipeTree::siblingsOf(const QString& groupKey)
{
    if (groupKey.isEmpty()) return &top_;
    RecipeTreeNode* parent = find(groupKey);
    return parent && parent->group ? &parent->children : nullptr;
}

int RecipeTree::insertSorted(QList<RecipeTreeNode>& list, RecipeTreeNode node)
{
    const auto at = std::upper_bound(list.begin(), list.end(), node.text, [](const QString& text, const RecipeTreeNode& n) {
        return treeTextLess(text, n.text);
    });
    const int index = int(at - list.begin());
    list.insert(index, std::move(node));
    return index;
}

bool RecipeTree::addGroup(const QString& name)
{
    if (contains(name)) return false;
    RecipeTreeNode n;
    n.key = name;
    n.text = name;
    n.image = QString::fromLatin1(kImageClosedBook);
    n.tag = QString::fromLatin1(kGroupTag);
    n.group = true;
    insertSorted(top_, n);
    Q_EMIT nodeAdded(name);
    return true;
}

bool RecipeTree::addRecipe(const QString& key, const QString& groupKey, const QString& text, const QString& tag)
{
    if (key.isEmpty() || contains(key)) return false;
    QList<RecipeTreeNode>* list = siblingsOf(groupKey);
    if (!list) return false;
    RecipeTreeNode n;
    n.key = key;
    n.text = text;
    n.image = QString::fromLatin1(kImageLeaf);
    n.tag = tag;
    insertSorted(*list, n);
    Q_EMIT nodeAdded(key);
    return true;
}

bool RecipeTree::removeRecipe(const QString& key)
{
    RecipeTreeNode* parent = nullptr;
    RecipeTreeNode* n = find(key, &parent);
    if (!n || n->group) return false;
    QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    list.removeAt(indexOf(key));
    Q_EMIT nodeRemoved(key);
    return true;
}

bool RecipeTree::setText(const QString& key, const QString& text)
{
    RecipeTreeNode* parent = nullptr;
    RecipeTreeNode* n = find(key, &parent);
    if (!n) return false;
    QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    RecipeTreeNode moved = list.takeAt(indexOf(key));
    moved.text = text;
    insertSorted(list, std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::moveRecipe(const QString& key, const QString& groupKey)
{
    RecipeTreeNode* n = find(key);
    if (!n || n->group || !siblingsOf(groupKey)) return false;
    if (parentOf(key) == groupKey) return true;
    RecipeTreeNode* parent = nullptr;
    find(key, &parent);
    QList<RecipeTreeNode>& from = parent ? parent->children : top_;
    RecipeTreeNode moved = from.takeAt(indexOf(key));
    insertSorted(*siblingsOf(groupKey), std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::setImage(const QString& key, const QString& image)
{
    RecipeTreeNode* n = find(key);
    if (!n) return false;
    if (n->image == image) return true;
    n->image = image;
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::tagExists(const QString& tag) const
{
    for (const RecipeTreeNode& n : top_) {
        if (n.tag == tag) return true;
        for (const RecipeTreeNode& c : n.children)
            if (c.tag == tag) return true;
    }
    return false;
}

QString RecipeTree::uniqueName(const QString& name) const
{
    // Group nodes are passed over: only a recipe's own name counts here.
    for (const RecipeTreeNode& n : top_) {
        if (!n.group && n.tag == name) return name + QStringLiteral(" (Duplicate)");
        for (const RecipeTreeNode& c : n.children)
            if (c.tag == name) return name + QStringLiteral(" (Duplicate)");
    }
    return name;
}

// ---- reading the stored recipes -------------------------------------------------

int readStoredRecipes(const std::function<void(RecipeRecord&)>& add)
{
    const QString fileName = QString::fromLatin1(kRecipeFileName);
    // A change cut off by the end of the process is undone before anything is read.
    if (runWithRetry([] { return recoverRecipeFiles(); }, QString::fromLatin1(kRecipeJournalFileName), kProcRebuild) != 0)
        return 1;
    RandomAccessFile file(paths::dataFile(fileName), kRecipeRecordLength);
    const bool missing = !QFileInfo::exists(file.path());
    if (runWithRetry([&] { return file.open(missing); }, fileName, kProcRebuild) != 0) return 1;
    const int count = file.recordCount();
    if (count == 0) guardOrphanedRecords();

    // The whole file in one read.
    QByteArray all;
    if (runWithRetry([&] { return file.readRecords(1, count, all); }, fileName, kProcRebuild) != 0) return 1;
    file.close();

    int nextFree = 0;
    QList<int> damaged;
    for (int r = 1; r <= count; ++r) {
        const QByteArray bytes =
            QByteArray::fromRawData(all.constData() + qsizetype(r - 1) * kRecipeRecordLength, kRecipeRecordLength);
        RecipeRecord scratch;
        // A damaged record is passed over; the recipes after it are listed.
        if (!decodeRecipeRecord(bytes, scratch)) {
            damaged.append(r);
            continue;
        }
        if (scratch.recipeId > 0) {
            scratch.recipeId = static_cast<int16_t>(std::min(r, kMaxRecipeSlot));
            checkLoadedRecipe(scratch);
            add(scratch);
        } else if (nextFree == 0) {
            nextFree = r;
        }
    }
    logDamagedRecords(errBadRecipeRecord, fileName, kProcRebuild, damaged);
    return nextFree != 0 ? nextFree : count + 1;
}

} // namespace qv
