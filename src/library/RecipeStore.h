#pragma once
// The recipe library on disk: QVRecipe.dat (one record per slot), QVRItems.dat
// and QVComment.dat (pools of ingredient and comment records, each owned by a
// slot or free). Moves one recipe at a time between those files and a
// RecipeData (its record, its ingredients and its comment text).
//
// The recipe library owns one store and forwards its procedures to it; the
// store keeps `nextFreeSlot`, where the search for a free recipe slot starts,
// and an index of each pool, so a load, save or delete reads about the records
// it reads or writes, not the pools whole.
#include "common/FileIO.h"
#include "common/RecipeRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>
#include <QString>

namespace qv {

inline constexpr char kRecipeFileName[] = "QVRecipe.dat";
inline constexpr char kRecipeItemFileName[] = "QVRItems.dat";
inline constexpr char kCommentFileName[] = "QVComment.dat";

// The slot is held in a 16-bit field.
inline constexpr int kMaxRecipeSlot = 32767;

// What a load left in the recipe read into.
enum class LoadOutcome {
    Loaded,       // the whole stored recipe was read
    ItemsMissing, // read, with fewer ingredients than the record counts (the warning was reported)
    Damaged,      // the ingredient or comment file is damaged (reported): the recipe, its
                  // ingredients up to the damage and no further comment text were read
    NotLoaded,    // the recipe record is damaged or unreadable (reported); nothing was read
};

// Whether the recipe's recipeId is its own stored slot, or a slot handed out
// for a recipe that is not stored yet (New, import, Save As).
enum class SaveKind { Stored, FirstSave };

struct SaveOutcome {
    bool saved = false;     // every record was written
    int error = 0;          // the error that stopped the save (already reported)
    int requestedSlot = 0;  // the recipe's recipeId when the save began
    int slot = 0;           // its recipeId now: the slot stored under
    // When the save filled slots past the end of a cut recipe file with free
    // records, the first of them: from there on the file holds no recipe but
    // this one, whatever a list read before the cut still shows.
    int firstLostSlot = 0;
    bool slotChanged() const { return slot != requestedSlot; }
};

// A new recipe from the preferences (slot 0, no ingredients): what
// initNewRecipe gives, for readers that fill a scratch recipe first.
RecipeRecord newRecipeRecord();

// Indexes read from a file are only trusted inside their lists; a bad one
// takes the preference default, or the new-recipe value where there is none.
struct RecipeRecord;
void checkLoadedRecipe(RecipeRecord& r);

// When the recipe file is missing, empty or cut short (it holds recipeCount
// records) while the ingredient or comment file still holds records owned by
// recipes past its end, a copy of the three files is put in the Backups
// folder and the user is told once per run (new recipes pass those slots
// over). True when such a copy was made. While the recipe file holds
// recipes, an ingredient or comment file found emptied, cut or damaged is
// told once per run too, naming it, with a copy kept in Backups.
bool guardOrphanedRecords(int recipeCount = 0);

// Where each recipe's records lie in a pool file and which records are free,
// learned from one scan of it and kept right by the saves and deletes of the
// store that holds it, so a save plans its records without reading the file
// whole. Trusted only while the file is as it was indexed: the same file,
// length and time, and no change of it by any store of this process since;
// otherwise it is learned again.
struct RecipePoolIndex {
    QString path;
    int recordLength = 0;
    FileStamp stamp;     // of the file as indexed; none while invalid
    quint64 changes = 0; // this process's changes of the file, as seen by the index
    // As scanned: the records of owner o (1..kMaxRecipeSlot) are
    // records[first[o]] up to records[first[o + 1]], in file order.
    std::vector<int32_t> first;
    std::vector<int32_t> records;
    // The owners whose records a save or delete of this store changed since.
    QHash<int, QList<int>> changed;
    std::set<int32_t> free; // the free records (owner 0), in file order
    int firstDamaged = std::numeric_limits<int>::max();
    QList<int> recordsOf(int owner) const;
    bool matches(const QString& path) const;
    void invalidate() { stamp = FileStamp(); }
};

class RecipeStore {
public:
    // A new recipe from the preferences (slot 0) with an empty comment text;
    // the caller gives it a slot.
    static void initNewRecipe(RecipeData& recipe);

    // The first free slot at or after nextFreeSlot (or the slot after the last
    // record); also becomes nextFreeSlot. Returns 0 when the file could not be
    // read or the library is full, with the error number in *errorNumber (not
    // reported: the caller decides). Damaged records are reported and passed over.
    int findNextRecipeSlot(int* errorNumber = nullptr);

    // For a recipe not stored yet: makes sure its recipeId is still free on
    // disk, and gives the recipe a fresh slot when another recipe has been
    // stored there meanwhile. Returns the slot (0 with *errorNumber on failure).
    // saveRecipe(SaveKind::FirstSave) does this itself; a caller that lists
    // the recipe under its slot before saving calls it first.
    int confirmNewRecipeSlot(RecipeRecord& recipe, int* errorNumber = nullptr);

    // Reads the recipe of a slot into `into` (untouched when NotLoaded).
    LoadOutcome loadRecipe(int slot, RecipeData& into);

    // Stores the recipe under its recipeId (its slot, control codes, item
    // count and comment chunk count are brought up to date in it). Everything
    // it will write is checked first; a damaged record in the pools, or a file
    // that cannot be read, stops the save before anything is written.
    SaveOutcome saveRecipe(RecipeData& recipe, SaveKind kind = SaveKind::Stored);

    // Frees the recipe record of the slot and the records it owns. False when
    // an error stopped it (reported).
    bool deleteRecipe(int slot);

    int nextFreeSlot() const { return nextFreeSlot_; }
    // The list rebuild sets where the search starts.
    void setNextFreeSlot(int slot) { nextFreeSlot_ = slot; }

    // The list's check at its build: guardOrphanedRecords, and an ingredient
    // or comment file found emptied or damaged while the recipe file holds
    // recipes, told once naming the file with a copy kept in Backups. The
    // indexes of the two pools are made here when not current, as the first
    // recipe opened from the list and the first save need them.
    bool guardOrphanedRecords(int recipeCount);

    using PoolIndex = RecipePoolIndex;

private:
    int nextFreeSlot_ = 0;
    QSet<int> reportedDamagedSlots_;
    PoolIndex itemIndex_;
    PoolIndex commentIndex_;
};

} // namespace qv
