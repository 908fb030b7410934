#include "services/FindSearch.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"

#include <QFileInfo>
#include <array>
#include <optional>

namespace qv {

namespace {

const QString kFindTitle = QStringLiteral("Find");
const QString kProcFindNextRecipe = QStringLiteral("frmFind!findNextRecipe");
const QString kLeafImage = QStringLiteral("Leaf");
constexpr int kCategoryCount = 5;

int nextCategory(int c) { return (c + 1) % kCategoryCount; }

// The three recipe files, opened for one press of a "Titles && Recipes"
// search and closed when it ends. Nothing is written. A file that is not
// there reads as a file without records.
class StoredRecipes {
public:
    StoredRecipes()
        : files_{RandomAccessFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength),
                 RandomAccessFile(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), kRecipeItemRecordLength),
                 RandomAccessFile(paths::dataFile(QString::fromLatin1(kCommentFileName)), kCommentRecordLength)}
    {
    }

    // False after an error was reported.
    bool open()
    {
        for (RandomAccessFile& f : files_) {
            if (!QFileInfo::exists(f.path())) continue;
            if (const int err = f.open(false); err != 0) return report(err, f.path());
        }
        return true;
    }

    enum class Result { NoMatch, Match, Stopped };

    // The stored recipe n (record, ingredients, comment) against the target,
    // in that order; the first match ends it.
    Result matches(int n, const QString& target, const FindOptions& o)
    {
        auto hit = [&](const QString& field) { return findMatches(trimBlanks(field), target, o.matchCase, o.wholeWords); };

        RecipeRecord rec;
        QByteArray bytes(kRecipeRecordLength, '\0');
        if (recipes().isOpen()) {
            if (const int err = recipes().read(n, bytes); err != 0) return stop(err, recipes().path());
        }
        // The control codes are not the search's business: the fields are
        // compared as they stand.
        decodeRecipeRecord(bytes, rec);
        for (const QString* field : {&rec.dateCreated, &rec.idCode, &rec.labelText, &rec.primingComments})
            if (hit(*field)) return Result::Match;

        const QByteArray* items = wholeFile(1);
        if (!items) return Result::Stopped;
        for (qsizetype at = 0; at + kRecipeItemRecordLength <= items->size(); at += kRecipeItemRecordLength) {
            const char* p = items->constData() + at;
            if (recordOwner(p) != n) continue;
            RecipeItemRecord item;
            decodeRecipeItem(QByteArray(p, kRecipeItemRecordLength), item);
            if (hit(item.itemName)) return Result::Match;
        }

        // The comment's pieces are joined before the one comparison, so a
        // phrase running from one piece into the next is found.
        const QByteArray* comments = wholeFile(2);
        if (!comments) return Result::Stopped;
        QString text;
        int pieces = 0;
        for (qsizetype at = 0; at < comments->size() && pieces < rec.commentChunks; at += kCommentRecordLength) {
            const char* p = comments->constData() + at;
            if (!hasRecordCodes(p, kCommentRecordLength)) {
                logError(errBadCommentRecord, 0, commentFile().path(), kProcFindNextRecipe);
                return Result::Stopped;
            }
            if (recordOwner(p) != n) continue;
            CommentRecord chunk;
            decodeCommentRecord(QByteArray(p, kCommentRecordLength), chunk);
            text += chunk.commentText;
            ++pieces;
        }
        return hit(text) ? Result::Match : Result::NoMatch;
    }

private:
    RandomAccessFile& recipes() { return files_[0]; }
    RandomAccessFile& commentFile() { return files_[2]; }

    bool report(int err, const QString& path)
    {
        logError(err, 0, path, kProcFindNextRecipe);
        return false;
    }
    Result stop(int err, const QString& path)
    {
        report(err, path);
        return Result::Stopped;
    }

    // The records of the ingredient (1) or comment (2) file, read once per
    // press; a partial record at the end reads with zero bytes for its
    // missing part. nullptr after a reported read error.
    const QByteArray* wholeFile(int which)
    {
        std::optional<QByteArray>& cache = cache_[size_t(which)];
        if (!cache) {
            RandomAccessFile& f = files_[size_t(which)];
            QByteArray all;
            if (f.isOpen()) {
                if (const int err = f.readRecords(1, f.recordCount(), all); err != 0) {
                    report(err, f.path());
                    return nullptr;
                }
            }
            cache = std::move(all);
        }
        return &*cache;
    }

    std::array<RandomAccessFile, 3> files_;
    std::array<std::optional<QByteArray>, 3> cache_;
};

// The recipe number of a recipe node: the key's numeric value after its
// first character ("R12" is recipe 12); 0 when it names no record.
int recipeNumberOfKey(const QString& key)
{
    const double n = val(QStringView(key).mid(qMin<qsizetype>(1, key.size())));
    return (n >= 1 && n <= kMaxRecipeSlot) ? int(n) : 0;
}

} // namespace

QString prepareFindText(const QString& text, bool matchCase, bool wholeWords)
{
    QString s = matchCase ? text : text.toLower();
    if (wholeWords) s = QLatin1Char(' ') + s + QLatin1Char(' ');
    return s;
}

bool findMatches(const QString& candidate, const QString& preparedTarget, bool matchCase, bool wholeWords)
{
    return prepareFindText(candidate, matchCase, wholeWords).contains(preparedTarget, Qt::CaseSensitive);
}

FindOutcome FindSearch::findNext(int16_t mode, FindOwner* owner, const FindOptions& options)
{
    notice.reset();
    if (!owner) return FindOutcome::NoSearch;
    switch (mode) {
    case findInventory: return findNextInventory(*owner, options);
    case findRecipes: return findNextRecipe(*owner, options);
    case findStyles: return findNextStyle(*owner, options);
    default: return FindOutcome::NoSearch;
    }
}

FindOutcome FindSearch::regionSearched()
{
    notice = Notice{foundAny ? QStringLiteral("Specified region searched, No more matches")
                             : QStringLiteral("Specified region searched, No matches"),
                    MsgIcon::None, kFindTitle};
    newSearch = true;
    return FindOutcome::RegionSearched;
}

FindOutcome FindSearch::findNextInventory(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    const bool allCategories = !o.currentCategoryOnly;
    // The inventory window keeps its tab at 1 to 5; anything else starts at Malt.
    const int current = (currentInvCategory >= 1 && currentInvCategory <= kCategoryCount) ? currentInvCategory - 1 : 0;
    auto inRange = [](int c) { return c >= 0 && c < kCategoryCount; };

    if (newSearch) {
        startCategory = searchCategory = int16_t(current);
        searchItem = 1;
        newSearch = false;
        foundAny = false;
        while (owner.findItemCount(searchCategory) <= 0) {
            if (allCategories) searchCategory = int16_t(nextCategory(searchCategory));
            if (!allCategories || searchCategory == startCategory) {
                notice = Notice{QStringLiteral("No inventory items to be searched"), MsgIcon::None, kFindTitle};
                newSearch = true;
                return FindOutcome::NothingToSearch;
            }
        }
    } else {
        if (!inRange(searchCategory)) searchCategory = 0;
        if (!inRange(startCategory)) startCategory = 0;
        ++searchItem;
    }

    for (;;) {
        // End of a list: the next category that has items, unless the
        // search keeps to one category or has come round to where it began.
        while (searchItem > owner.findItemCount(searchCategory)) {
            if (!allCategories) return regionSearched();
            searchCategory = int16_t(nextCategory(searchCategory));
            searchItem = 1;
            if (searchCategory == startCategory) return regionSearched();
        }
        if (findMatches(owner.findItemText(searchCategory, searchItem), target, o.matchCase, o.wholeWords)) break;
        ++searchItem;
    }

    foundAny = true;
    if (searchCategory != current) owner.findShowList(searchCategory);
    owner.findSelectItem(searchCategory, searchItem);
    owner.findItemClick(searchCategory);
    return FindOutcome::Found;
}

FindOutcome FindSearch::findNextRecipe(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    std::optional<StoredRecipes> stored;
    if (o.titlesAndRecipes) {
        stored.emplace();
        if (!stored->open()) return FindOutcome::Stopped;
    }

    const QModelIndex first = owner.findFirstNode();
    auto nodeAfter = [&](QModelIndex node) {
        for (;;) {
            const QModelIndex next = owner.findNextSibling(node);
            if (next.isValid()) return next;
            node = owner.findParentNode(node);
            if (!node.isValid()) return QModelIndex();
        }
    };

    // A kept node that has left the tree (rebuilt, or its recipe deleted)
    // cannot be continued from: the search starts over.
    const bool nodeKept = searchNode.isValid() && first.isValid() && searchNode.model() == first.model();
    QModelIndex node;
    if (newSearch || !nodeKept) {
        node = first;
        newSearch = false;
        foundAny = false;
    } else {
        node = nodeAfter(searchNode);
    }

    while (node.isValid()) {
        searchNode = node;
        if (owner.findNodeImage(node) != kLeafImage) {
            // A group hands over to its first recipe; an empty one is passed over.
            const QModelIndex child = owner.findFirstChild(node);
            node = child.isValid() ? child : nodeAfter(node);
            continue;
        }
        bool hit = findMatches(owner.findNodeText(node), target, o.matchCase, o.wholeWords);
        if (!hit && stored) {
            const int n = recipeNumberOfKey(owner.findNodeKey(node));
            if (n > 0) {
                const StoredRecipes::Result r = stored->matches(n, target, o);
                if (r == StoredRecipes::Result::Stopped) return FindOutcome::Stopped;
                hit = r == StoredRecipes::Result::Match;
            }
        }
        if (hit) {
            foundAny = true;
            owner.findSelectNode(node);
            return FindOutcome::Found;
        }
        node = nodeAfter(node);
    }
    searchNode = QPersistentModelIndex();
    return regionSearched();
}

FindOutcome FindSearch::findNextStyle(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    if (newSearch) {
        styleItem = 1;
        newSearch = false;
        foundAny = false;
    } else {
        ++styleItem;
    }
    for (; styleItem <= owner.findItemCount(0); ++styleItem) {
        if (findMatches(owner.findItemText(0, styleItem), target, o.matchCase, o.wholeWords) ||
            (o.namesAndComments &&
             findMatches(trimBlanks(owner.findItemTag(0, styleItem)), target, o.matchCase, o.wholeWords))) {
            foundAny = true;
            owner.findSelectItem(0, styleItem);
            owner.findItemClick(0);
            return FindOutcome::Found;
        }
    }
    // The style search does not wrap.
    return regionSearched();
}

} // namespace qv
