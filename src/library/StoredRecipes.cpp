#include "library/StoredRecipes.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/RecipeRecords.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"

#include <QFileInfo>
#include <array>
#include <optional>

namespace qv {

namespace {

const QString kProcFindNextRecipe = QStringLiteral("frmFind!findNextRecipe");

// The recipe number of a recipe node: the key's numeric value after its
// first character ("R12" is recipe 12); 0 when it names no record.
int recipeNumberOfKey(const QString& key)
{
    const double n = val(QStringView(key).mid(qMin<qsizetype>(1, key.size())));
    return (n >= 1 && n <= kMaxRecipeSlot) ? int(n) : 0;
}

// The three recipe files, opened for one press of a "Titles && Recipes"
// search and closed when it ends. Nothing is written. A file that is not
// there reads as a file without records.
class StoredRecipes : public StoredRecipeSearch {
public:
    StoredRecipes()
        : files_{RandomAccessFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength),
                 RandomAccessFile(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), kRecipeItemRecordLength),
                 RandomAccessFile(paths::dataFile(QString::fromLatin1(kCommentFileName)), kCommentRecordLength)}
    {
    }

    bool open() override
    {
        for (RandomAccessFile& f : files_) {
            if (!QFileInfo::exists(f.path())) continue;
            if (const int err = f.open(false); err != 0) return report(err, f.path());
        }
        return true;
    }

    Result matches(const QString& nodeKey, const std::function<bool(const QString&)>& hit) override
    {
        const int n = recipeNumberOfKey(nodeKey);
        if (n <= 0) return Result::NoMatch;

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
                reportDamage({errBadCommentRecord, commentFile().path(), kProcFindNextRecipe});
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

} // namespace

std::unique_ptr<StoredRecipeSearch> storedRecipeSearch() { return std::make_unique<StoredRecipes>(); }

} // namespace qv
