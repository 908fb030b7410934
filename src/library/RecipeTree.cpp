/*
 * Keeps the recipe list as a tree of groups and recipes, and turns the stored recipe file into
 * nodes for it. readStoredRecipes scans the records and hands each used one to
 * readRecipeListNodes, which numbers its name through numberedApart, places it with
 * recipeNodePlace and fills two parallel lists, nodes and groupKeys, in the shape
 * RecipeTree::build takes. In the tree, top_ owns the nodes, while bySlot_ and byName_ map a key
 * to its group and a position that is only a hint. Later edits go through find and insertSorted,
 * so sortLevel and treeTextLess must order texts alike. Tag counts are made when first needed
 * after a build, and signals go out once the tree and its index agree again.
 */
#include "library/RecipeTree.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeJournal.h"
#include "library/RecipeStore.h"
#include "preferences/Measures.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <string>
#include <unordered_set>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qv {

namespace {

// Indexed by the RecipeSortMode value, so both arrays must keep the order of that enum.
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

// Looser than recipeKeyNumber: toInt also reads "R012" as 12. A caller that needs the exact key
// has to compare it with recipeNodeKey(slot), as keyTaken does in readRecipeListNodes.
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

namespace {
// A calendar date as the list shows it.
struct ListDate {
    int year = 0, month = 0, day = 0;
};

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A creation date (blanks trimmed) as parseRecordDate reads it, the stored
// form "Mmm-dd-yyyy" read straight from its characters.
std::optional<ListDate> readCreationDate(const QString& text)
{
    static const char months[12][4] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gives -1 for anything but an ASCII digit, so one test for negative values rejects every
    // stray character.
    const auto digit = [&text](int i) {
        const char16_t c = text.at(i).unicode();
        return c >= '0' && c <= '9' ? int(c - '0') : -1;
    };
    // The length test comes first, which keeps every fixed position read below inside the text.
    if (text.size() == 11 && text.at(3) == QLatin1Char('-') && text.at(6) == QLatin1Char('-')) {
        char lower[3];
        bool letters = true;
        for (int i = 0; i < 3; ++i) {
            const char16_t c = text.at(i).unicode();
            letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            // Setting bit 0x20 makes an ASCII letter lower case. For other characters the result
            // means nothing, but then letters is false and lower is not looked at.
            lower[i] = char(c | 0x20);
        }
        const int d1 = digit(4), d2 = digit(5), y1 = digit(7), y2 = digit(8), y3 = digit(9), y4 = digit(10);
        if (letters && d1 >= 0 && d2 >= 0 && y1 >= 0 && y2 >= 0 && y3 >= 0 && y4 >= 0) {
            for (int m = 0; m < 12; ++m) {
                if (std::memcmp(lower, months[m], 3) != 0) continue;
                // The month named, the date must be real (there is no year 0).
                const ListDate date{y1 * 1000 + y2 * 100 + y3 * 10 + y4, m + 1, d1 * 10 + d2};
                // February gains its day here: 2008 allows 28 + 1 = 29, while 2007 stays at 28 and
                // "Feb-29-2007" is refused.
                const int days = monthDays[m] + (m == 1 && isLeapYear(date.year) ? 1 : 0);
                if (date.year >= 1 && date.day >= 1 && date.day <= days) return date;
                // A known month with an impossible day or year ends here as unreadable and is not
                // passed on to parseRecordDate.
                return std::nullopt;
            }
        }
    }
    // Reached by texts of another shape, and by those of the right shape whose three letters name
    // no month.
    const std::optional<QDate> date = parseRecordDate(text);
    if (!date || !date->isValid()) return std::nullopt;
    return ListDate{date->year(), date->month(), date->day()};
}

// "2008-05-01 - " for a date, ahead of `rest`, in one string.
QString withDatePrefix(const ListDate& date, const QString& rest = QString())
{
    const int y = date.year, m = date.month, d = date.day;
    // The digit arithmetic below has room for exactly four year digits, so any other year is
    // formatted by QDate.
    if (y < 1 || y > 9999)
        return QDate(y, m, d).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") + rest;
    // Each digit is cut out by division: for 2008, 2008 / 1000 is 2, 2008 / 100 % 10 is 0, 2008 /
    // 10 % 10 is 0 and 2008 % 10 is 8. Month and day are padded to two digits, which makes text
    // order match date order.
    const char16_t prefix[] = {char16_t('0' + y / 1000), char16_t('0' + y / 100 % 10), char16_t('0' + y / 10 % 10),
                               char16_t('0' + y % 10),   u'-',                        char16_t('0' + m / 10),
                               char16_t('0' + m % 10),   u'-',                        char16_t('0' + d / 10),
                               char16_t('0' + d % 10),   u' ',                        u'-',
                               u' '};
    constexpr qsizetype n = sizeof prefix / sizeof prefix[0];
    // The string starts uninitialized, so the two copies below must fill it exactly: 13 prefix
    // characters, then all of rest.
    QString text(n + rest.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    std::memcpy(out, prefix, sizeof prefix);
    std::memcpy(out + n, rest.constData(), size_t(rest.size()) * sizeof(char16_t));
    return text;
}

// "Year 2008"; the last year asked is kept, as a library's recipes come in
// runs of one year.
QString yearGroup(int year)
{
    // Kept per thread, so calls from different threads do not share the remembered year or need a
    // lock. Repeated calls for one year also return the same shared string instead of building a
    // new one.
    thread_local int lastYear = 0;
    thread_local QString lastGroup;
    // The empty test covers the first call, when a year of 0 would otherwise match the starting
    // value and return no text.
    if (year != lastYear || lastGroup.isEmpty()) {
        lastGroup = QStringLiteral("Year ") + QString::number(year);
        lastYear = year;
    }
    return lastGroup;
}
} // namespace

QString creationDatePrefix(const QString& dateCreated)
{
    const QString text = trimBlanks(dateCreated);
    if (text.isEmpty()) return QString();
    const std::optional<ListDate> date = readCreationDate(text);
    return date ? withDatePrefix(*date) : QString();
}

// Sorting by name, or a mode outside the enum, leaves the group empty, which puts the recipe at
// the top level.
RecipeNodePlace recipeNodePlace(int mode, const RecipeRecord& recipe, const QString& name, const QString& suffix)
{
    RecipeNodePlace place;
    place.text = suffix.isEmpty() ? name : name + suffix; // shares the name when there is no suffix
    switch (mode) {
    case sortByStyle: {
        const QString style = trimBlanks(recipe.styleName);
        // A stored style of "0" counts as no style, just like a blank one.
        place.group = style.isEmpty() || style == QLatin1String("0") ? QStringLiteral("<Not Specified>") : style;
        break;
    }
    case sortByType: place.group = recipeTypes.value(checkedIndex(recipeTypes, recipe.recipeType, 0)); break;
    case sortByDate: {
        // A date that cannot be read is listed like a blank one rather than
        // leaving the recipe out of the tree.
        const std::optional<ListDate> date = readCreationDate(trimBlanks(recipe.dateCreated));
        if (date) {
            place.group = yearGroup(date->year);
            // The date goes ahead of the name and suffix, so the ordinary text sort lists the
            // recipes of a year by date, and those of one day by name.
            place.text = withDatePrefix(*date, place.text);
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
    // Reversing the name puts its trailing digits first, where val can read them. "Pale Ale 12"
    // becomes "21 elA elaP" and reads as 21, so the next name is "Pale Ale 22".
    for (qsizetype i = name.size() - 1; i >= 0; --i) reversed.append(name.at(i));
    const double read = roundHalfEven(val(reversed));
    // The range is tested before the cast because converting a non-finite or too large double to
    // int is undefined.
    if (!std::isfinite(read) || !fitsInt16(read)) return std::nullopt;
    const int n = static_cast<int>(read);
    // Two characters are dropped however many digits the number has, so the names jump after 99:
    // "Pale Ale 99" gives 100, then 102, 1202 and 122022. That last one reads backwards as 220221,
    // which is past 16 bits, and the numbering ends.
    if (n >= 11) return name.left(name.size() - 2) + QString::number(n + 1);
    if (n >= 1) return name.left(name.size() - 1) + QString::number(n + 1);
    // Also reached when the trailing digit is a lone 0, which reads as 0: "Ale 0" becomes "Ale 0
    // 1".
    return name + QStringLiteral(" 1");
}

std::optional<QString> numberedApart(QString name, const std::function<bool(const QString&)>& taken)
{
    // Each candidate is passed to taken once, and the loop ends at the first one refused as not
    // taken. A caller may therefore record the name inside taken, as readRecipeListNodes does.
    while (taken(name)) {
        const std::optional<QString> next = nextNumberedName(name);
        if (!next) return std::nullopt;
        name = *next;
    }
    return name;
}

namespace {

// One character's place in the tree order: its class above its case-folded
// code unit, so that comparing keys is comparing the characters.
char32_t charSortKey(QChar c)
{
    // The class sits above the 16 bits of the code unit, so it decides first: '<' gives 0x0003C,
    // '9' gives 0x10039 and 'a' gives 0x20061.
    return (char32_t(charClass(c)) << 16) | c.toCaseFolded().unicode();
}

// Sorts a level of the tree as treeTextLess orders it, with each text's key
// made once. Equal texts keep their order.
void sortLevel(QList<RecipeTreeNode>& list)
{
    const qsizetype n = list.size();
    if (n < 2) return;
    struct Entry {
        // Comparing two of these strings goes character by character and puts a shorter text
        // before a longer one that begins with it, the same rule as in treeTextLess.
        std::u32string key;
        qsizetype at;
    };
    std::vector<Entry> order;
    order.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString& text = list.at(i).text;
        std::u32string key;
        key.reserve(size_t(text.size()));
        for (const QChar c : text) key.push_back(charSortKey(c));
        order.push_back({std::move(key), i});
    }
    // Only the small entries are sorted. The nodes stay in place meanwhile, because the comparison
    // still reads their texts through the list.
    std::stable_sort(order.begin(), order.end(), [&list](const Entry& x, const Entry& y) {
        if (x.key != y.key) return x.key < y.key;
        // Equal but for case: a fixed order all the same.
        return list.at(x.at).text < list.at(y.at).text;
    });
    // The nodes are moved out only now that the order is final; each position occurs once in
    // order, so no node is taken twice.
    QList<RecipeTreeNode> sorted;
    sorted.reserve(n);
    for (const Entry& e : order) sorted.append(std::move(list[e.at]));
    list = std::move(sorted);
}

} // namespace

// insertSorted searches levels that sortLevel has ordered, so a change to the rule here must be
// made there as well, or new nodes land in the wrong place.
bool treeTextLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t ka = charSortKey(a.at(i)), kb = charSortKey(b.at(i));
        if (ka != kb) return ka < kb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal but for case: a fixed order all the same.
    return a < b;
}

// ---- RecipeTree ------------------------------------------------------------------

void RecipeTree::clear()
{
    top_.clear();
    bySlot_.clear();
    byName_.clear();
    tagCount_.clear();
    // An empty count is already right for an empty tree, so index may keep it up to date from here
    // on.
    tagsCounted_ = true;
    Q_EMIT cleared();
}

namespace {
// The number of a recipe key as recipeNodeKey writes it ("R12"), 0 for any
// other key (a group's name, "R012", "R0").
int recipeKeyNumber(const QString& key)
{
    const qsizetype n = key.size();
    // At most five digits are let through, which keeps the sum below far from overflowing an int.
    // Refusing a leading zero leaves each slot with a single key text; "R012" is filed by name
    // instead.
    if (n < 2 || n > 6 || key.at(0) != QLatin1Char('R') || key.at(1) == QLatin1Char('0')) return 0;
    int slot = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const char16_t c = key.at(i).unicode();
        if (c < '0' || c > '9') return 0;
        slot = slot * 10 + (c - '0');
    }
    return slot <= kMaxRecipeSlot ? slot : 0;
}
} // namespace

RecipeTree::Where* RecipeTree::whereOf(const QString& key)
{
    if (const int slot = recipeKeyNumber(key)) {
        // An entry may exist without being in use: the slot was never filled, lies in the spare
        // room left by growth, or its recipe was removed.
        if (size_t(slot) >= bySlot_.size() || !bySlot_[size_t(slot)].used) return nullptr;
        return &bySlot_[size_t(slot)];
    }
    const auto it = byName_.find(key);
    return it == byName_.end() ? nullptr : &it.value();
}

void RecipeTree::index(const RecipeTreeNode& n, const QString& group, qsizetype at)
{
    if (const int slot = recipeKeyNumber(n.key)) {
        // Growing to at least double the size keeps a run of added recipes from resizing each
        // time: with 13 entries, slot 13 makes room for 26.
        if (size_t(slot) >= bySlot_.size()) bySlot_.resize(std::max(size_t(slot) + 1, bySlot_.size() * 2));
        bySlot_[size_t(slot)] = Where{group, at, true, n.group};
    } else {
        byName_.insert(n.key, Where{group, at, true, n.group});
    }
    // While the tags are uncounted the count stays empty, and countTags will meet this node when
    // it walks the tree.
    if (tagsCounted_) ++tagCount_[n.tag];
}

// Takes the node by reference, so call it before the node leaves its list.
void RecipeTree::unindex(const RecipeTreeNode& n)
{
    if (const int slot = recipeKeyNumber(n.key)) {
        if (size_t(slot) < bySlot_.size()) bySlot_[size_t(slot)] = Where{};
    } else {
        byName_.remove(n.key);
    }
    if (!tagsCounted_) return;
    auto it = tagCount_.find(n.tag);
    // An entry is dropped at zero, so that contains on the hash means at least one node carries
    // the tag.
    if (it != tagCount_.end() && --it.value() <= 0) tagCount_.erase(it);
}

namespace {
// The node of that key in a level: where it was last found, or next to it
// (a node added or removed before it moves it by one), else looked for
// through the level (and where it is remembered).
RecipeTreeNode* findNear(QList<RecipeTreeNode>& list, const QString& key, qsizetype& at)
{
    // The key is compared at each guess, so a stale position costs time but does not give a wrong
    // node. With the -1 of a newly indexed node, the guesses come down to position 0 before the
    // full search.
    for (const qsizetype near : {at, at + 1, at - 1})
        if (near >= 0 && near < list.size() && list.at(near).key == key) {
            at = near;
            return &list[near];
        }
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).key == key) {
            at = i;
            return &list[i];
        }
    at = -1;
    return nullptr;
}
} // namespace

// Looks up the group first and then the node within it, refreshing both position hints on the way.
// The pointers returned point into the lists and hold only until a level changes. parent is left
// untouched when the group cannot be found, so callers set it to nullptr beforehand.
RecipeTreeNode* RecipeTree::find(const QString& key, RecipeTreeNode** parent)
{
    const Where* w = whereOf(key);
    if (!w) return nullptr;
    RecipeTreeNode* group = nullptr;
    if (!w->group.isEmpty()) {
        const Where* g = whereOf(w->group);
        if (!g) return nullptr;
        group = findNear(top_, w->group, g->at);
        if (!group) return nullptr;
    }
    if (parent) *parent = group;
    return findNear(group ? group->children : top_, key, w->at);
}

void RecipeTree::build(QList<RecipeTreeNode> nodes, const QStringList& groupKeys)
{
    top_.clear();
    bySlot_.clear();
    byName_.clear();
    tagCount_.clear();
    // The tag counts serve later edits only: counted when first asked for.
    tagsCounted_ = false;
    // All recipes at the top level (no groups): the nodes stay where they are.
    const bool flat = std::none_of(nodes.cbegin(), nodes.cend(), [](const RecipeTreeNode& n) {
        return n.group || n.key.isEmpty();
    }) && std::all_of(groupKeys.cbegin(), groupKeys.cend(), [](const QString& g) { return g.isEmpty(); });
    if (flat) {
        top_ = std::move(nodes);
        // With nodes emptied, the loops that distribute them do nothing and the flat list goes
        // straight to sorting and indexing.
        nodes.clear();
    }
    // Group key to position in top_. The positions hold until the sort, since groups go in first
    // and top-level recipes are only appended after them.
    QHash<QString, qsizetype> groupAt;
    for (RecipeTreeNode& n : nodes) {
        if (n.group) {
            groupAt.insert(n.key, top_.size());
            top_.append(std::move(n));
        }
    }
    // The group of a node, -1 at the top level and -2 for no such group.
    // Recipes of one group come in runs: the last answer is kept.
    QString lastKey;
    qsizetype lastAt = -1;
    const auto groupOf = [&](const QString& g) -> qsizetype {
        if (g.isEmpty()) return -1;
        if (lastAt >= 0 && g == lastKey) return lastAt;
        const auto at = groupAt.constFind(g);
        if (at == groupAt.constEnd()) return -2;
        lastKey = g;
        lastAt = *at;
        return lastAt;
    };
    // Each level's room at once: no list regrows (and moves its nodes) on the way.
    {
        // One counter per group, and a last one for recipes at the top level.
        std::vector<qsizetype> sizes(size_t(top_.size()) + 1);
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const RecipeTreeNode& n = nodes.at(i);
            if (n.group || n.key.isEmpty()) continue;
            const qsizetype at = groupOf(groupKeys.value(i));
            if (at == -1)
                ++sizes.back();
            else if (at >= 0)
                ++sizes[size_t(at)];
        }
        for (qsizetype t = 0; t < top_.size(); ++t) top_[t].children.reserve(sizes[size_t(t)]);
        top_.reserve(top_.size() + sizes.back());
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        RecipeTreeNode& n = nodes[i];
        // The moved-out groups are still recognised here, because moving a node copies its group
        // flag and leaves it set.
        if (n.group || n.key.isEmpty()) continue; // groups were moved out above
        // A node whose group does not exist gets -2, matches neither branch and is left out of the
        // tree.
        const qsizetype at = groupOf(groupKeys.value(i));
        if (at == -1)
            top_.append(std::move(n));
        else if (at >= 0)
            top_[at].children.append(std::move(n));
    }
    // Stable: equal texts stay in reading order.
    for (RecipeTreeNode& t : top_)
        if (t.group) sortLevel(t.children);
    // Indexing has to wait for this sort, as it records each node's final position.
    sortLevel(top_);
    // The slots' room at once.
    int lastSlot = 0;
    for (const RecipeTreeNode& t : std::as_const(top_)) {
        lastSlot = std::max(lastSlot, recipeKeyNumber(t.key));
        for (const RecipeTreeNode& c : t.children) lastSlot = std::max(lastSlot, recipeKeyNumber(c.key));
    }
    // Slots serve directly as indexes, so entry 0 exists but is not used by any recipe key.
    bySlot_.resize(size_t(lastSlot) + 1);
    for (qsizetype i = 0; i < top_.size(); ++i) {
        const RecipeTreeNode& t = top_.at(i);
        index(t, QString(), i);
        for (qsizetype j = 0; j < t.children.size(); ++j) index(t.children.at(j), t.key, j);
    }
    Q_EMIT treeReset();
}

const RecipeTreeNode* RecipeTree::node(const QString& key) const
{
    // find is not const because it hands out a changeable node; on this path it alters only the
    // mutable position hints.
    return const_cast<RecipeTree*>(this)->find(key);
}

bool RecipeTree::contains(const QString& key) const { return node(key) != nullptr; }

QString RecipeTree::parentOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    // An empty result stands both for an unknown key and for a node at the top level; use contains
    // to tell them apart.
    if (!const_cast<RecipeTree*>(this)->find(key, &parent) || !parent) return QString();
    return parent->key;
}

int RecipeTree::indexOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    const RecipeTreeNode* n = const_cast<RecipeTree*>(this)->find(key, &parent);
    if (!n) return -1;
    const QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    // find returned a pointer into this same list, so the difference of the two addresses is the
    // row.
    return int(n - list.constData());
}

QString RecipeTree::nodeText(const QString& key, int col) const
{
    const RecipeTreeNode* n = node(key);
    return n && col == 0 ? n->text : QString();
}

QString RecipeTree::nodeImage(const QString& key) const
{
    const RecipeTreeNode* n = node(key);
    return n ? n->image : QString();
}

QString RecipeTree::nodeTag(const QString& key) const
{
    const RecipeTreeNode* n = node(key);
    return n ? n->tag : QString();
}

int RecipeTree::childCount(const QString& groupKey) const
{
    // A recipe has no children: known without looking for its node.
    if (!groupKey.isEmpty()) {
        const Where* w = whereOf(groupKey);
        if (!w || !w->isGroup) return 0;
    }
    const QList<RecipeTreeNode>* list = const_cast<RecipeTree*>(this)->siblingsOf(groupKey);
    return list ? int(list->size()) : 0;
}

QStringList RecipeTree::childKeys(const QString& groupKey) const
{
    QStringList keys;
    const QList<RecipeTreeNode>* list = const_cast<RecipeTree*>(this)->siblingsOf(groupKey);
    if (list) {
        keys.reserve(list->size());
        for (const RecipeTreeNode& n : *list) keys.append(n.key);
    }
    return keys;
}

int RecipeTree::recipeNodeCount() const
{
    int count = 0;
    // Groups themselves are not counted: groups of 3 and 0 recipes plus one recipe at the top
    // level make 4.
    for (const RecipeTreeNode& n : top_) count += n.group ? int(n.children.size()) : 1;
    return count;
}

// Gives the list that holds a group's recipes, or the top level for an empty key; nullptr for a
// recipe or an unknown key. The pointer into a group goes stale once top_ changes.
QList<RecipeTreeNode>* RecipeTree::siblingsOf(const QString& groupKey)
{
    if (groupKey.isEmpty()) return &top_;
    RecipeTreeNode* parent = find(groupKey);
    return parent && parent->group ? &parent->children : nullptr;
}

int RecipeTree::insertSorted(QList<RecipeTreeNode>& list, RecipeTreeNode node)
{
    // upper_bound places the node behind those with equal text, which matches the stable sort in
    // build. The list must already be in treeTextLess order.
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
    // Indexed without a position; the first find searches for the node and remembers where it is.
    index(n, QString());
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
    // index touches only the lookup tables and the tag count, so the list pointer taken above is
    // still good for the insert.
    index(n, groupKey);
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
    const qsizetype at = n - list.constData();
    // The position was taken first and the index entry goes now, while n still points at the node;
    // removeAt ends its life.
    unindex(*n);
    list.removeAt(at);
    Q_EMIT nodeRemoved(key);
    return true;
}

bool RecipeTree::removeEmptyGroup(const QString& key)
{
    RecipeTreeNode* n = find(key);
    if (!n || !n->group || !n->children.isEmpty()) return false;
    // Groups stand only at the top level, so the group test above also makes this subtraction from
    // the start of top_ valid.
    const qsizetype at = n - top_.constData();
    unindex(*n);
    top_.removeAt(at);
    Q_EMIT nodeRemoved(key);
    return true;
}

bool RecipeTree::setText(const QString& key, const QString& text)
{
    RecipeTreeNode* parent = nullptr;
    RecipeTreeNode* n = find(key, &parent);
    if (!n) return false;
    QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    // The node is taken out and inserted again to keep the level sorted. A group takes its
    // children along, and the index needs no change because key and group stay the same; findNear
    // corrects the position.
    RecipeTreeNode moved = list.takeAt(n - list.constData());
    moved.text = text;
    insertSorted(list, std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::moveRecipe(const QString& key, const QString& groupKey)
{
    RecipeTreeNode* n = find(key);
    // The target group is checked before anything is taken out, so a refused move leaves the tree
    // as it was.
    if (!n || n->group || !siblingsOf(groupKey)) return false;
    // Already in that group: success, but with no signal because nothing changed.
    if (parentOf(key) == groupKey) return true;
    RecipeTreeNode* parent = nullptr;
    find(key, &parent);
    QList<RecipeTreeNode>& from = parent ? parent->children : top_;
    RecipeTreeNode moved = from.takeAt(indexOf(key));
    // Without this, find would keep searching the old group and miss the node.
    whereOf(key)->group = groupKey;
    // The target list is looked up again at this point, because taking a recipe out of top_ may
    // have shifted the groups behind it and their children lists with them.
    insertSorted(*siblingsOf(groupKey), std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::setImage(const QString& key, const QString& image)
{
    RecipeTreeNode* n = find(key);
    if (!n) return false;
    // Setting the same image again succeeds without a signal, which spares the view a needless
    // update.
    if (n->image == image) return true;
    n->image = image;
    Q_EMIT nodeChanged(key);
    return true;
}

void RecipeTree::countTags() const
{
    // Uncounted also means empty: build clears the hash, and index and unindex leave it alone
    // until this has run, so no node is counted twice.
    if (tagsCounted_) return;
    tagCount_.reserve(recipeNodeCount() + top_.size());
    for (const RecipeTreeNode& t : top_) {
        ++tagCount_[t.tag];
        for (const RecipeTreeNode& c : t.children) ++tagCount_[c.tag];
    }
    tagsCounted_ = true;
}

bool RecipeTree::tagExists(const QString& tag) const
{
    countTags();
    return tagCount_.contains(tag);
}

QString RecipeTree::uniqueName(const QString& name) const
{
    countTags();
    if (!tagCount_.contains(name)) return name;
    // A group's tag is the fixed group tag, so a match on any other name must come from a recipe.
    // Only that one name needs the walk below.
    if (name != QLatin1String(kGroupTag)) return name + QStringLiteral(" (Duplicate)");
    // Group nodes are passed over: only a recipe's own name counts here.
    for (const RecipeTreeNode& n : top_) {
        if (!n.group && n.tag == name) return name + QStringLiteral(" (Duplicate)");
        for (const RecipeTreeNode& c : n.children)
            if (c.tag == name) return name + QStringLiteral(" (Duplicate)");
    }
    return name;
}

// ---- reading the stored recipes -------------------------------------------------

int readStoredRecipes(const std::function<void(RecipeRecord&)>& add, unsigned texts,
                      const std::function<void(int)>& checkOrphans)
{
    const QString fileName = QString::fromLatin1(kRecipeFileName);
    // A change cut off by the end of the process is undone before anything is read.
    if (runWithRetry([] { return recoverRecipeFiles(); }, QString::fromLatin1(kRecipeJournalFileName), kProcRebuild) != 0)
        return 1;
    RandomAccessFile file(paths::dataFile(fileName), kRecipeRecordLength);
    const bool missing = !QFileInfo::exists(file.path());
    if (runWithRetry([&] { return file.open(missing); }, fileName, kProcRebuild) != 0) return 1;
    const int count = file.recordCount();
    // The check, ahead of any error or damage this reading reports.
    if (checkOrphans)
        checkOrphans(count);
    else
        guardOrphanedRecords(count);

    // A last record cut short is lost damage of its own: it is told with the
    // file's name and a copy is kept before the next save appends after it.
    const bool cut = file.size() % kRecipeRecordLength != 0;

    int nextFree = 0;
    QList<int> damaged;
    RecordScanner scan(file, [&fileName](const std::function<int()>& read) {
        return runWithRetry(read, fileName, kProcRebuild);
    });
    while (const char* record = scan.next()) {
        const int r = scan.recordNumber();
        // Wraps the scanner's bytes without copying them, so they are used only within this turn
        // of the loop.
        const QByteArray bytes = QByteArray::fromRawData(record, kRecipeRecordLength);
        RecipeRecord scratch;
        // A damaged record is passed over; the recipes after it are listed.
        if (!decodeTrimmedRecipeListFields(bytes, scratch, texts)) {
            // The record cut off at the end has its own report below and is kept out of this list,
            // so it is not told twice.
            if (!(cut && r == count)) damaged.append(r);
            continue;
        }
        if (scratch.recipeId > 0) {
            // The stored id only tells a used record from a free one; the record number replaces
            // it. Records past kMaxRecipeSlot all get that slot, and readRecipeListNodes keeps the
            // first recipe it lists there.
            scratch.recipeId = static_cast<int16_t>(std::min(r, kMaxRecipeSlot));
            checkLoadedRecipe(scratch);
            add(scratch);
        } else if (nextFree == 0) {
            nextFree = r;
        }
    }
    // By now add may already have received the recipes ahead of the failed read.
    if (scan.error() != 0) return 1;
    file.close();
    if (cut)
        reportDamage({errBadRecipeRecord, file.path(), kProcRebuild,
                      QStringLiteral("it ends in the middle of a recipe, so its last recipe could not be read")});
    // Damaged records are never written over; a copy is kept all the same.
    if (!damaged.isEmpty()) reportDamage({errBadRecipeRecord, file.path(), kProcRebuild, {}, fileName, damaged});
    // With five records of which the third is free this gives 3; with none free it gives 6, the
    // place after the last record.
    return nextFree != 0 ? nextFree : count + 1;
}

RecipeListNodes readRecipeListNodes(int mode, const std::function<QString(int16_t)>& suffixOf, RecipeStore* store)
{
    RecipeListNodes out;
    // Keys taken: recipe keys by their slot, group keys by name (a group whose
    // name reads like a recipe key takes that key too).
    std::vector<bool> slotTaken(size_t(kMaxRecipeSlot) + 1);
    QSet<QString> groups;
    bool groupLikeRecipeKey = false;
    QString lastGroup;
    // An estimate for reserving room only: one node per record and a few more for groups. A
    // missing file has size 0 and leaves just the 16.
    const qsizetype expected =
        qsizetype(QFileInfo(paths::dataFile(QString::fromLatin1(kRecipeFileName))).size() / kRecipeRecordLength) + 16;
    // The names given out so far: an insert tells whether a name was free.
    std::unordered_set<QString> tags;
    tags.reserve(size_t(expected));
    out.nodes.reserve(expected);
    const auto keyTaken = [&](const QString& key) {
        if (groups.contains(key)) return true;
        const int slot = slotOfNodeKey(key);
        // The key is written out again for the comparison because slotOfNodeKey also accepts forms
        // such as "R012", which are not the key of slot 12.
        return slot > 0 && slot <= kMaxRecipeSlot && slotTaken[size_t(slot)] && recipeNodeKey(slot) == key;
    };
    static const QString leaf = QString::fromLatin1(kImageLeaf);
    static const QString closedBook = QString::fromLatin1(kImageClosedBook);
    static const QString groupTag = QString::fromLatin1(kGroupTag);
    out.nextFree = readStoredRecipes([&](RecipeRecord& recipe) {
        const int slot = recipe.recipeId;
        QString key = recipeNodeKey(slot);
        // The flag spares the hash lookup for each recipe as long as no group name begins with
        // "R".
        if (slotTaken[size_t(slot)] || (groupLikeRecipeKey && groups.contains(key))) return; // one slot, one node
        // The insert both asks and claims: it fails for a name in use, and the first one that
        // succeeds is recorded in the same step.
        std::optional<QString> apart = numberedApart(
            trimBlanks(recipe.recipeName), [&tags](const QString& name) { return !tags.insert(name).second; });
        if (!apart) {
            out.numberingOverflowed = true;
            return;
        }
        QString name = std::move(*apart);
        RecipeNodePlace place = recipeNodePlace(mode, recipe, name, suffixOf ? suffixOf(recipe.recipeId) : QString());
        // Recipes of one group share the group's one name string.
        if (!place.group.isEmpty() && place.group == lastGroup) {
            place.group = lastGroup;
        } else if (!place.group.isEmpty()) {
            // Takes the string already held in the set, so recipes of a group met again later
            // share its text as well.
            if (const auto known = groups.constFind(place.group); known != groups.constEnd()) place.group = *known;
            if (!keyTaken(place.group)) {
                RecipeTreeNode g;
                g.key = g.text = place.group;
                g.image = closedBook;
                g.tag = groupTag;
                g.group = true;
                // The group keys of the nodes so far, now that one has a group.
                if (out.groupKeys.isEmpty()) {
                    out.groupKeys.reserve(expected + 16);
                    // groupKeys starts only with the first group. The nodes read before it get
                    // empty keys, so that entry i still belongs to node i.
                    out.groupKeys.resize(out.nodes.size());
                }
                out.nodes.append(std::move(g));
                out.groupKeys.append(QString());
                groups.insert(place.group);
                if (place.group.startsWith(QLatin1Char('R'))) groupLikeRecipeKey = true;
                // Claims the group tag as a name, so a recipe called "Parent" read after this is
                // listed as "Parent 1" and its tag differs from that of the groups.
                tags.insert(groupTag);
            }
            lastGroup = place.group;
        }
        RecipeTreeNode n;
        n.key = std::move(key);
        n.text = std::move(place.text);
        n.image = leaf;
        n.tag = std::move(name);
        out.nodes.append(std::move(n));
        if (!out.groupKeys.isEmpty() || !place.group.isEmpty()) {
            // The new node is already in nodes, so one less is the number of keys due before its
            // own is appended.
            out.groupKeys.resize(out.nodes.size() - 1);
            out.groupKeys.append(std::move(place.group));
        }
        // Marked only once the node exists; a recipe left out because its numbering ran out does
        // not hold the slot.
        slotTaken[size_t(slot)] = true;
        ++out.recipes;
    }, listTextName | (mode == sortByStyle ? listTextStyle : 0u) | (mode == sortByDate ? listTextDate : 0u),
       store ? std::function<void(int)>([store](int count) { store->guardOrphanedRecords(count); }) : nullptr);
    return out;
}

} // namespace qv
