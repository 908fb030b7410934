/*
 * Settles a change to the recipe files that was cut short, and words what the user is told about
 * it. Recovery hands the journal, the backups folder and the three recipe file names to
 * undoInPlaceChange, then passes the outcome on together with the function that builds the notice.
 * That function turns the outcome's places into recipe slots and names by reading the files again,
 * so its text describes them as they stand after the settling. Where the outcome names no place,
 * the slots are worked out by comparing the counts in the recipe records with the records the two
 * pools hold.
 */
#include "library/RecipeJournal.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/RecipeRecords.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "services/Global.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

namespace qv {

QString recipeJournalPath() { return paths::dataFile(QString::fromLatin1(kRecipeJournalFileName)); }

namespace {

// The slot a place of the change lies in, as the files show it now; 0 when they do not.
int slotOfPlace(const QString& file, qint64 offset)
{
    // Only the file name is compared, so the folder in `file` plays no part in choosing the record
    // length.
    const QString name = QFileInfo(file).fileName();
    // In the recipe file the record's position is the slot: offset 0 gives slot 1, and an offset
    // of kRecipeRecordLength gives slot 2. An offset inside a record rounds down to that record.
    if (name == QLatin1String(kRecipeFileName)) return int(offset / kRecipeRecordLength) + 1;
    const int length = name == QLatin1String(kRecipeItemFileName) ? kRecipeItemRecordLength
                       : name == QLatin1String(kCommentFileName)  ? kCommentRecordLength
                                                                  : 0;
    if (length == 0) return 0;
    // A pool record's position says nothing about its recipe, so the record itself is read for its
    // owner. A failed or short read gives 0, which the caller drops.
    RandomAccessFile f(file, length);
    QByteArray record;
    if (f.open(false) != errNone || f.read(int(offset / length) + 1, record) != errNone || record.size() < length)
        return 0;
    return recordOwner(record.constData());
}

// How many records of each slot a pool file holds.
std::vector<int> ownedPerSlot(const QString& name, int length)
{
    // One element more than the highest slot, so a slot number is its own index and element 0
    // stays unused.
    std::vector<int> owned(size_t(kMaxRecipeSlot) + 1, 0);
    RandomAccessFile f(paths::dataFile(name), length);
    // A missing or unopenable pool gives all zeros, the same answer as a pool without records.
    if (!QFileInfo::exists(f.path()) || f.open(false) != errNone) return owned;
    RecordScanner scan(f, [](const std::function<int()>& read) { return read(); });
    while (const char* p = scan.next()) {
        const int owner = recordOwner(p);
        // The range test on the owner also guards the index below, since the number comes straight
        // from the file.
        if (hasRecordCodes(p, length) && owner > 0 && owner <= kMaxRecipeSlot) ++owned[size_t(owner)];
    }
    return owned;
}

// The slots whose records the files show part written, for a journal that
// names no place: a stored recipe whose pools hold another number of its
// ingredient or comment records than it counts (a recipe with no comment
// may keep chunks of an earlier one), and a slot free or past the end of the
// recipe file that still owns records (a new recipe or a delete cut short).
QList<int> slotsShownPartWritten()
{
    const std::vector<int> items = ownedPerSlot(QString::fromLatin1(kRecipeItemFileName), kRecipeItemRecordLength);
    const std::vector<int> chunks = ownedPerSlot(QString::fromLatin1(kCommentFileName), kCommentRecordLength);
    QList<int> out;
    // Same size as the two counts, so one slot number indexes all three.
    std::vector<bool> stored(items.size(), false);
    RandomAccessFile recipes(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength);
    if (QFileInfo::exists(recipes.path()) && recipes.open(false) == errNone) {
        RecordScanner scan(recipes, [](const std::function<int()>& read) { return read(); });
        while (const char* p = scan.next()) {
            const int slot = scan.recordNumber();
            RecipeRecord r;
            // A record that does not decode or carries another slot's number leaves its slot
            // unmarked. The loop after the scan then lists that slot if a pool still holds records
            // for it.
            if (slot > kMaxRecipeSlot || !decodeRecipeRecord(QByteArray(p, kRecipeRecordLength), r) || r.recipeId != slot)
                continue;
            stored[size_t(slot)] = true;
            // A recipe counting 5 ingredients with 4 in the pool is listed. One counting 0 comment
            // chunks with 2 in the pool is not, provided its ingredients agree.
            if (items[size_t(slot)] != r.itemCount || (r.commentChunks > 0 && chunks[size_t(slot)] != r.commentChunks))
                out << slot;
        }
    }
    // Stored slots were judged above and are skipped here, so no slot is listed twice. If the
    // recipe file could not be opened, every slot that owns pool records is listed.
    for (size_t slot = 1; slot < items.size(); ++slot)
        if (!stored[slot] && (items[slot] > 0 || chunks[slot] > 0)) out << int(slot);
    return out;
}

// The recipes a change was writing: "Name" (slot n), as far as the recipe file shows them.
QStringList recipesTouched(const TransactionOutcome& o)
{
    QList<int> numbers;
    // One change can touch many records of the same recipe, so each slot is kept once; places that
    // lead to no slot are left out.
    for (const auto& [file, offset] : o.touched) {
        const int slot = slotOfPlace(file, offset);
        if (slot > 0 && !numbers.contains(slot)) numbers << slot;
    }
    // A journal that names no place: the files alone show where it wrote.
    if (o.notWhole && o.touched.isEmpty()) numbers = slotsShownPartWritten();
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    RandomAccessFile recipes(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength);
    const bool open = recipes.open(false) == errNone;
    for (int slot : numbers) {
        QByteArray bytes;
        RecipeRecord r;
        QString name;
        // The name is used only if the slot lies within the file and its record carries that
        // slot's number. Otherwise the name stays empty and the slot number alone identifies the
        // recipe.
        if (open && slot <= recipes.recordCount() && recipes.read(slot, bytes) == errNone &&
            decodeRecipeRecord(bytes, r) && r.recipeId == slot)
            name = r.recipeName.trimmed();
        out << (name.isEmpty() ? QStringLiteral("    The Recipe in Slot %1").arg(slot)
                               : QStringLiteral("    \"%1\" (Slot %2)").arg(name).arg(slot));
    }
    return out;
}

} // namespace

QString recipeChangeNotice(const TransactionOutcome& out)
{
    QStringList files;
    for (const auto& [file, why] : out.problems) files << QStringLiteral("    ") + QDir::toNativeSeparators(file);
    const QStringList recipes = recipesTouched(out);
    const QString where = QDir::toNativeSeparators(out.keptAt);
    // Tested before the problems, because the texts further down say the change was finished or
    // put back, and neither holds here.
    if (out.notWhole) {
        QString text = QStringLiteral("The Last Change to the Recipes, Begun Earlier, Could Not Be Put Back: Its "
                                      "Journal Is Not Whole, So Nothing Was Written, and These Recipe Files Were "
                                      "Left as Found, Perhaps Part Changed:\n\n%1")
                           .arg(files.join(QLatin1Char('\n')));
        if (!recipes.isEmpty())
            text += (out.touched.isEmpty()
                         ? QStringLiteral("\n\nThe Journal Names None of Its Records; the Files Show These Recipes "
                                          "Part Written:\n\n%1")
                         : QStringLiteral("\n\nThe Change Was Writing the Records of:\n\n%1"))
                        .arg(recipes.join(QLatin1Char('\n')));
        return text + QStringLiteral("\n\nIts Journal and a Copy of the Recipe Files as Found Were Moved to %1.")
                          .arg(where);
    }
    const QString recipeLines = recipes.join(QLatin1Char('\n'));
    // answeredMayBe is tested before committed, so with both set the text says the change was put
    // back.
    if (out.problems.isEmpty()) {
        // Settled whole, told because its answer may not have been what the files now show.
        QString text = out.answeredMayBe
                           ? QStringLiteral("The Last Change to the Recipes, Which May Have Been on Disk All the Same, "
                                            "Was Put Back: the Recipes It Wrote Are as They Were Before It")
                       : out.committed
                           ? QStringLiteral("The Last Change to the Recipes, Begun Earlier, Was Found Made but Not "
                                            "Confirmed, and Was Finished: the Recipes It Wrote Are as It Made Them")
                           : QStringLiteral("The Last Change to the Recipes, Begun Earlier, Was Found Written but Not "
                                            "Confirmed, and Was Put Back: the Recipes It Wrote Are as They Were "
                                            "Before It");
        // With no recipe to list, the sentence ends in a full stop instead of a colon with nothing
        // after it.
        return recipes.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(":\n\n") + recipeLines;
    }
    QString text =
        (out.committed
             ? QStringLiteral("The Last Change to the Recipes, Begun Earlier, Was Finished, Except in These Recipe "
                              "Files, Which Were Changed After It Began and Were Left as Found:\n\n%1")
             : QStringLiteral("The Last Change to the Recipes, Begun Earlier, Could Not Be Finished, So Every Recipe "
                              "File It Had Written Was Put Back as It Was Before It Began, Except These, Which Were "
                              "Changed After It Began and Were Left as Found:\n\n%1"))
            .arg(files.join(QLatin1Char('\n')));
    if (!recipes.isEmpty())
        text += QStringLiteral("\n\nThe Change Was Writing the Records of:\n\n%1").arg(recipes.join(QLatin1Char('\n')));
    return text + QStringLiteral("\n\nIts Journal, Holding What They Held Before, Was Moved to %1.").arg(where);
}

// Returns the error of the settling itself; the notice is passed along separately and does not
// alter that result.
int recoverRecipeFiles(QString* notice)
{
    // slotOfPlace knows these same three names. A file added here without a record length there
    // would give slot 0, and its recipes would be missing from the notice.
    const TransactionOutcome out =
        undoInPlaceChange(recipeJournalPath(), paths::backupsFolder(),
                          {QString::fromLatin1(kRecipeFileName), QString::fromLatin1(kRecipeItemFileName),
                           QString::fromLatin1(kCommentFileName)});
    tellSettledChange(out, notice, recipeChangeNotice);
    return out.error;
}

} // namespace qv
