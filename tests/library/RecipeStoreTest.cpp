/*
 * Runs a RecipeStore on real files in a data folder and checks both what its calls return and the
 * exact bytes they leave in the recipe file and the two pools. Ingredients and comment chunks lie
 * in those pools, each record naming its recipe's slot as owner, with 0 for a free one. Most tests
 * go through one `store` and one `current` recipe, which loads fill and saves write from, so a
 * recipe needed later is copied first. Faults, crashes and message answers are armed before a
 * change and disarmed before the results are read. The later tests compare the store with a plain
 * whole-pool model.
 */
#include "library/RecipeStore.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeJournal.h"
#include "library/RecipeTree.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"
#include "support/RecipeFileBuilders.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

using namespace qv;
using test::rawComment;
using test::rawItem;
using test::rawRecipe;
using test::RawRecord;

namespace {

// Two tests compare this with the shown message as a whole, so a change to the store's wording has
// to be made here as well.
const QString kNotAllItems = QStringLiteral("Not all the Recipe Items where loaded for this Recipe");

// The three data files as raw bytes. The defaulted comparison takes in all of them, so `files() ==
// before` says that not one byte of the recipe file or of either pool differs. File times play no
// part in it.
struct Files {
    QByteArray recipes, items, comments;
    bool operator==(const Files&) const = default;
};

// Shared state makes the order of calls matter: the store remembers its next free slot and where
// the pool records lie, while `current` keeps whatever the last load or save left in it. A test
// that writes files behind the store's back resets the slot with setNextFreeSlot, or assigns a new
// RecipeStore to start from nothing.
class RecipeStoreTest : public test::QvTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the settings below have the last word. The unit defaults
        // for malt, hops, other and yeast are 2, 3, 5 and 1, all different, so a fallback taken
        // from the wrong ingredient type shows up in the range check test.
        QvTest::SetUp();
        defaultSettings.RecipeType = 1;
        defaultSettings.UnitMeasure = 2;
        defaultSettings.VolumeUnits = 6;
        defaultSettings.InitialBoil = 3.5;
        defaultSettings.InitialFerm = 5.0;
        defaultSettings.BoilTime = 60;
        defaultSettings.MashEff = 80;
        defaultSettings.MaltUnits = 2;
        defaultSettings.HopsUnits = 3;
        defaultSettings.OtherUnits = 5;
        defaultSettings.YeastUnits = 1;
    }

    QString file(const char* name) const { return dataPath(QString::fromLatin1(name)); }
    // Reads the disk again at each call and goes through neither the store nor its indexes. Two
    // calls around an operation therefore show what that operation really wrote.
    Files files() const
    {
        return {readFile(file(kRecipeFileName)), readFile(file(kRecipeItemFileName)), readFile(file(kCommentFileName))};
    }
    // Replaces all three files whole without the store knowing. The store's remembered next free
    // slot is left alone, so a test that goes on to search for a slot sets it again first.
    void writeStore(const QList<RawRecord>& recipes, const QList<RawRecord>& items, const QList<RawRecord>& comments)
    {
        writeFile(file(kRecipeFileName), test::joinRecords(recipes));
        writeFile(file(kRecipeItemFileName), test::joinRecords(items));
        writeFile(file(kCommentFileName), test::joinRecords(comments));
    }
    // The list starts at 0 while records are counted from 1, so `itemRecords()[4]` is record 5 of
    // the file. Each call reads the file anew; keep the result in a variable when a before and an
    // after are compared.
    QList<QByteArray> itemRecords() const { return test::splitRecords(files().items, kRecipeItemRecordLength); }
    QList<QByteArray> commentRecords() const { return test::splitRecords(files().comments, kCommentRecordLength); }

    // Leaves the owner field unset, since a save gives each ingredient its recipe's slot. Code
    // that encodes such a record directly, without a save, has to set recipeId itself, as the
    // read-count test does.
    static RecipeItemRecord item(const QString& name, int type = 0, double quantity = 1, int units = 0)
    {
        RecipeItemRecord r;
        r.itemName = name;
        r.itemType = static_cast<int16_t>(type);
        r.quantity = quantity;
        r.units = static_cast<int16_t>(units);
        return r;
    }
    // Ingredients count from 1, so names[0] goes to items[1]. Entries past the new count keep
    // their old content: after five loaded ingredients and setItems of three, items[4] and
    // items[5] still hold the old ones and itemCount alone keeps them out. There is no range
    // check; the longest list used here has 25 names.
    void setItems(const QStringList& names)
    {
        current.recipe.itemCount = static_cast<int16_t>(names.size());
        for (int i = 0; i < names.size(); ++i) current.items[i + 1] = item(names[i]);
    }
    // Goes by itemCount, so comparing its result checks the count along with the names and their
    // order. Padding blanks are trimmed before the comparison.
    QStringList loadedItemNames() const
    {
        QStringList out;
        for (int i = 1; i <= current.recipe.itemCount; ++i) out << trimBlanks(current.items[i].itemName);
        return out;
    }
    // Stores a new recipe the way New and Save do; returns its slot.
    int storeNew(const QString& name, const QStringList& items, const QString& comment = QString())
    {
        // Has to come before the other assignments, because it resets the record, recipeId
        // included, and clears the comment. Whatever a test had in `current` is lost here.
        RecipeStore::initNewRecipe(current);
        current.recipe.recipeName = name;
        setItems(items);
        current.comments = comment;
        // The slot is asked for but not reserved; it becomes taken when the record is stored.
        // FirstSave makes the store check it again, which is why the slot returned is the one from
        // the outcome and not the one asked for.
        current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        const SaveOutcome out = store.saveRecipe(current, SaveKind::FirstSave);
        // An EXPECT, because the fatal ASSERT macros return without a value and so cannot be used
        // in a function that returns one. After a failure the test goes on with the slot of the
        // refused save.
        EXPECT_TRUE(out.saved) << name.toStdString();
        return out.slot;
    }
    // Keeps the boxes titled "Error" and passes over others, such as the "Warning" about missing
    // ingredients. A count of errors is then not upset by a warning shown in the same load. The
    // list grows until prompt.shown is cleared.
    QStringList errorTexts() const
    {
        QStringList out;
        for (const auto& m : prompt.shown)
            if (m.title == QStringLiteral("Error")) out << m.text;
        return out;
    }

    // Assigning a new RecipeStore to this stands for the program being started again: the
    // remembered slot and the pool indexes are gone, while the files stay.
    RecipeStore store;
    // The recipe the store reads into and writes from.
    RecipeData current;
};

TEST_F(RecipeStoreTest, NewRecipeTakesThePreferences)
{
    // Left-overs of an earlier recipe, planted to show what is reset. The comment is cleared; the
    // ingredient entry stays, and with itemCount at 0 nothing reads it.
    current.comments = QStringLiteral("old text");
    current.items[1] = item(QStringLiteral("Kept"));
    RecipeStore::initNewRecipe(current);
    EXPECT_EQ(current.recipe.controlCode, 200);
    EXPECT_EQ(current.recipe.recipeId, 0);
    EXPECT_EQ(current.recipe.recipeType, 1);
    EXPECT_EQ(current.recipe.recipeUnitType, 2);
    EXPECT_EQ(current.recipe.itemCount, 0);
    EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("A Beer Recipe"));
    EXPECT_EQ(trimBlanks(current.recipe.styleName), QString());
    EXPECT_EQ(current.recipe.initialVolume, 3.5);
    EXPECT_EQ(current.recipe.finalVolume, 5.0);
    EXPECT_EQ(current.recipe.recipeVolumeUnits, 6);
    EXPECT_EQ(current.recipe.boilTime, 60);
    EXPECT_EQ(current.recipe.mashType, 0);
    EXPECT_EQ(current.recipe.mashEfficiency, 80);
    EXPECT_EQ(current.recipe.dateCreated, QStringLiteral("Dec-14-2026"));
    EXPECT_EQ(current.recipe.fermentUnits[0], 0);
    EXPECT_EQ(current.recipe.agingTemp, 0);
    EXPECT_EQ(current.recipe.endControlCode, 299);
    EXPECT_TRUE(current.comments.isEmpty());
    EXPECT_EQ(trimBlanks(current.items[1].itemName), QStringLiteral("Kept")); // not counted, not cleared
}

// The search starts at the remembered slot and ends at the first record with owner 0 or, failing
// that, at the append position, which is the number of records plus one.
TEST_F(RecipeStoreTest, FindNextRecipeSlot)
{
    // With no recipe file yet the append position is 1. Asking for a slot creates the file but
    // puts no record in it, which the size check below pins down.
    EXPECT_EQ(store.findNextRecipeSlot(), 1);
    EXPECT_TRUE(QFileInfo::exists(file(kRecipeFileName))); // created empty
    EXPECT_EQ(QFileInfo(file(kRecipeFileName)).size(), 0);

    writeStore({rawRecipe(1, "A"), rawRecipe(0, "Deleted"), rawRecipe(3, "C")}, {}, {});
    // The file was just written behind the store's back, so the search is sent back to the start.
    // Record 1 is taken and record 2 has owner 0, which gives slot 2.
    store.setNextFreeSlot(0);
    EXPECT_EQ(store.findNextRecipeSlot(), 2);
    EXPECT_EQ(store.nextFreeSlot(), 2);
    EXPECT_EQ(store.findNextRecipeSlot(), 2); // not taken until stored
    // Starting at 3 skips the free slot 2: record 3 is taken and the file ends there, so the
    // answer is 3 + 1 = 4. Free slots before the starting point are not seen.
    store.setNextFreeSlot(3);
    EXPECT_EQ(store.findNextRecipeSlot(), 4); // the append position
    store.setNextFreeSlot(50);                // never past it: a gap would read as damaged records
    EXPECT_EQ(store.findNextRecipeSlot(), 4);
}

TEST_F(RecipeStoreTest, StoreAndLoadRoundTrip)
{
    RecipeStore::initNewRecipe(current);
    current.recipe.recipeName = QStringLiteral("Amber Ale");
    current.recipe.styleName = QStringLiteral("M\u00e4rzen");
    current.recipe.mashType = 2;
    current.recipe.mashTemp[12] = 158;
    // The -1 values, the -9999 temperature, the last-but-far mash temperature index and the
    // accented style name are the values a range check or a text conversion would most easily lose
    // on the way to disk and back.
    current.recipe.fermentUnits = {0, 1, -1};
    current.recipe.agingUnits = -1;
    current.recipe.agingTemp = -9999.0;
    current.recipe.itemCount = 3;
    current.items[1] = item(QStringLiteral("Pale Malt"), 0, 8.5, 0);
    current.items[2] = item(QStringLiteral("Cascade"), 1, 1.5, 1);
    current.items[2].characteristic = 5.5;
    current.items[3] = item(QStringLiteral("Ale Yeast"), 3, 1, 2);
    current.items[3].characteristic = 0.75;
    current.comments = QStringLiteral("Brewed on a cold day.\r\nDry hop 3 days.");
    current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    const SaveOutcome out = store.saveRecipe(current, SaveKind::FirstSave);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.slot, 1);
    EXPECT_FALSE(out.slotChanged());
    // The save works out the chunk count itself and writes it back into `current`. This text is
    // shorter than 120 characters, so it needs one chunk.
    EXPECT_EQ(current.recipe.commentChunks, 1);
    EXPECT_EQ(store.nextFreeSlot(), 2); // moved past the slot just written

    const Files f = files();
    ASSERT_EQ(f.recipes.size(), kRecipeRecordLength);
    EXPECT_EQ(test::ownerOf(f.recipes), 1);
    EXPECT_EQ(f.items.size(), 3 * kRecipeItemRecordLength);
    EXPECT_EQ(f.comments.size(), kCommentRecordLength);
    // Skips the first record and then goes to the name field inside the second one, so this checks
    // the ingredient's place in the file along with its text.
    EXPECT_EQ(test::textAt(f.items, kRecipeItemRecordLength + test::itemOffsets::itemName, 7), "Cascade");
    // The spare text is stored as zero bytes, unlike unused space in a comment chunk, which is
    // filled with blanks.
    EXPECT_EQ(f.items.mid(test::itemOffsets::spareText, 20), QByteArray(20, '\0'));

    // Wipes the recipe in memory, with a stale comment planted, so that whatever matches after the
    // load can only have come from the files.
    current.recipe = RecipeRecord();
    current.items = {};
    current.comments = QStringLiteral("stale");
    EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_EQ(current.recipe.recipeId, 1);
    EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Amber Ale"));
    EXPECT_EQ(trimBlanks(current.recipe.styleName), QStringLiteral("M\u00e4rzen"));
    EXPECT_EQ(current.recipe.mashType, 2);
    EXPECT_EQ(current.recipe.mashTemp[12], 158);
    EXPECT_EQ(current.recipe.fermentUnits[2], -1);
    EXPECT_EQ(current.recipe.agingUnits, -1);
    EXPECT_EQ(current.recipe.agingTemp, -9999.0);
    EXPECT_EQ(current.recipe.recipeVolumeUnits, 6);
    EXPECT_EQ(loadedItemNames(), (QStringList{"Pale Malt", "Cascade", "Ale Yeast"}));
    EXPECT_EQ(current.items[1].quantity, 8.5);
    EXPECT_EQ(current.items[2].units, 1);
    EXPECT_EQ(current.items[2].characteristic, 5.5);
    EXPECT_EQ(current.items[3].itemType, 3);
    EXPECT_EQ(current.comments, QStringLiteral("Brewed on a cold day.\r\nDry hop 3 days."));
    EXPECT_TRUE(prompt.shown.isEmpty());

    // Saved again unchanged, the files stay byte for byte the same.
    ASSERT_TRUE(store.saveRecipe(current).saved);
    // Holds because a re-save with the same number of pieces puts each one back into the record it
    // came from. A save that moved records or changed the padding would fail here even though the
    // recipe loads the same.
    EXPECT_EQ(files(), f);
}

TEST_F(RecipeStoreTest, SaveReusesFreeAndOwnRecordsInFileOrder)
{
    // Recipe 1 owns records 3, 4, 6, 7, 8; record 2 is free; recipe 2 owns 1 and 5.
    writeStore({rawRecipe(1, "Mine", 5), rawRecipe(2, "Other", 2)},
               {rawItem(2, "Other 1"), rawItem(0, "Free"), rawItem(1, "A1"), rawItem(1, "A2"), rawItem(2, "Other 2"),
                rawItem(1, "A3"), rawItem(1, "A4"), rawItem(1, "A5")},
               {});
    // Owners in file order are 2, 0, 1, 1, 2, 1, 1, 1. The records recipe 1 may take are therefore
    // 2, 3, 4, 6, 7 and 8, at list positions 1, 2, 3, 5, 6 and 7.
    const QList<QByteArray> before = itemRecords();
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), (QStringList{"A1", "A2", "A3", "A4", "A5"}));

    // Three pieces go into the first three records it may take, 2, 3 and 4. Its other records, 6,
    // 7 and 8, are then given back.
    setItems({"N1", "N2", "N3"});
    ASSERT_TRUE(store.saveRecipe(current).saved);
    const QList<QByteArray> after = itemRecords();
    ASSERT_EQ(after.size(), 8); // the file never shrinks
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[4], before[4]);
    EXPECT_EQ(test::textAt(after[1], test::itemOffsets::itemName, 2), "N1"); // the free record first
    EXPECT_EQ(test::textAt(after[2], test::itemOffsets::itemName, 2), "N2");
    EXPECT_EQ(test::textAt(after[3], test::itemOffsets::itemName, 2), "N3");
    for (int i : {1, 2, 3}) EXPECT_EQ(test::ownerOf(after[i]), 1);
    for (int i : {5, 6, 7}) {
        // Freed: only the owner changes.
        EXPECT_EQ(test::ownerOf(after[i]), 0);
        QByteArray expected = before[i];
        // Bytes 2 and 3 hold the 16-bit owner. Clearing both makes the record free, and the rest
        // of the old ingredient has to stay as it was.
        expected[2] = expected[3] = 0;
        EXPECT_EQ(after[i], expected);
    }
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), (QStringList{"N1", "N2", "N3"}));

    // More ingredients fill the free records again before anything is appended.
    setItems({"M1", "M2", "M3", "M4", "M5", "M6", "M7"});
    ASSERT_TRUE(store.saveRecipe(current).saved);
    const QList<QByteArray> grown = itemRecords();
    // Seven pieces meet six usable records, 2, 3, 4, 6, 7 and 8, so one is appended and the file
    // grows from 8 records to 9.
    ASSERT_EQ(grown.size(), 9);
    QStringList order;
    for (const QByteArray& r : grown)
        if (test::ownerOf(r) == 1) order << trimBlanks(fromCp1252(test::textAt(r, test::itemOffsets::itemName, 50)));
    // A load returns ingredients in file order, so the pieces have to be placed in ascending
    // record order. Any other choice among the free records would shuffle the recipe's
    // ingredients.
    EXPECT_EQ(order, (QStringList{"M1", "M2", "M3", "M4", "M5", "M6", "M7"}));
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), (QStringList{"Other 1", "Other 2"}));
}

// With no pieces to place, the save has no use for the free records and leaves both pools alone,
// although a free record stands first in each. The recipe takes slot 1 because the recipe file is
// empty.
TEST_F(RecipeStoreTest, RecipeWithoutItemsOrCommentWritesOnlyItsRecord)
{
    writeStore({}, {rawItem(0, "Free 1"), rawItem(4, "Someone")}, {rawComment(0, "Free chunk")});
    const Files before = files();
    const int slot = storeNew(QStringLiteral("Water"), {});
    EXPECT_EQ(slot, 1);
    const Files after = files();
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.comments, before.comments);
    EXPECT_EQ(after.recipes.size(), kRecipeRecordLength);
}

TEST_F(RecipeStoreTest, CommentChunks)
{
    struct Case {
        int length;
        int chunks;
    };
    // The count is the length divided by 120, rounded up. The lengths sit on both sides of each
    // boundary: 120 still fits one chunk, 121 needs two, 240 fits two and 241 needs three.
    const Case cases[] = {{0, 0}, {1, 1}, {120, 1}, {121, 2}, {240, 2}, {241, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        // The same store goes on through all cases while its files are wiped, so its slot search
        // is started over. The load at the end of the case relies on the recipe being in slot 1.
        store.setNextFreeSlot(0);
        const QString text = QString(c.length, QLatin1Char('x'));
        storeNew(QStringLiteral("Chunks"), {}, text);
        EXPECT_EQ(current.recipe.commentChunks, c.chunks);
        const QList<QByteArray> chunks = commentRecords();
        ASSERT_EQ(chunks.size(), c.chunks);
        if (c.chunks > 0) {
            // For 241 characters this is 241 - 2 * 120 = 1, so the last chunk has to hold one x
            // followed by 119 blanks. For 120 it is the whole chunk, with no blanks.
            const int lastLength = c.length - (c.chunks - 1) * 120;
            const QByteArray last = test::textAt(chunks.last(), test::commentOffsets::commentText, 120);
            EXPECT_EQ(last, QByteArray(lastLength, 'x') + QByteArray(120 - lastLength, ' '));
        }
        EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
        EXPECT_EQ(current.comments, text);
    }
}

TEST_F(RecipeStoreTest, CommentKeepsInnerBlanksAndLineBreaksButNotTrailingBlanks)
{
    // The line break straddles the first chunk boundary; blanks sit on the second.
    const QString text = QString(119, QLatin1Char('a')) + QStringLiteral("\r\n  b  \r\n") + QString(112, QLatin1Char(' ')) +
                         QStringLiteral("c   ");
    storeNew(QStringLiteral("Notes"), {}, text);
    // The text has 119 + 9 + 112 + 4 = 244 characters. The carriage return is character 120 and
    // ends the first chunk, the line feed opens the second, and the run of 112 blanks ends exactly
    // at 240, leaving "c" and its blanks to the third.
    EXPECT_EQ(current.recipe.commentChunks, 3);
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    // Only the three blanks after the "c" go. The blanks closing the second chunk are inside the
    // text, so trimming each chunk by itself would join the parts wrongly; the trimming belongs to
    // the end of the joined text.
    EXPECT_EQ(current.comments, text.chopped(3));
}

TEST_F(RecipeStoreTest, EmptiedCommentKeepsItsChunksForLater)
{
    // 200 characters take two chunks and the other recipe's note one, so the pool has three
    // records: two of recipe 1, then one of recipe 2.
    storeNew(QStringLiteral("Notes"), {}, QString(200, QLatin1Char('n')));
    storeNew(QStringLiteral("Other"), {}, QStringLiteral("other note"));
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    current.comments.clear();
    ASSERT_TRUE(store.saveRecipe(current).saved);
    // An empty comment is recorded by the count in the recipe record alone. The pool is not
    // touched, so a load must go by commentChunks and not by which chunks still carry the recipe's
    // slot.
    EXPECT_EQ(current.recipe.commentChunks, 0);
    QList<QByteArray> chunks = commentRecords();
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(test::ownerOf(chunks[0]), 1); // still its own, just not read
    EXPECT_EQ(test::ownerOf(chunks[1]), 1);
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_TRUE(current.comments.isEmpty());

    current.comments = QStringLiteral("short");
    // One piece is to be placed and the recipe still owns two chunks: the first is written over
    // and the second freed. The third record belongs to the other recipe and stays.
    ASSERT_TRUE(store.saveRecipe(current).saved);
    chunks = commentRecords();
    ASSERT_EQ(chunks.size(), 3); // reused, not appended
    EXPECT_EQ(test::textAt(chunks[0], test::commentOffsets::commentText, 6), "short ");
    EXPECT_EQ(test::ownerOf(chunks[1]), 0);
    EXPECT_EQ(test::textAt(chunks[1], test::commentOffsets::commentText, 3), "nnn"); // freed, text left
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(current.comments, QStringLiteral("other note"));
}

// A delete clears the owner field in the recipe's record and in each of its pool records and
// leaves all file lengths as they were. The old contents stay readable in the freed records until
// something is stored over them.
TEST_F(RecipeStoreTest, DeleteFreesOnlyOwnerFields)
{
    storeNew(QStringLiteral("One"), {"1a", "1b"}, QStringLiteral("first"));
    storeNew(QStringLiteral("Two"), {"2a", "2b", "2c"}, QString(130, QLatin1Char('t')));
    storeNew(QStringLiteral("Three"), {"3a"}, QStringLiteral("third"));
    const Files before = files();
    EXPECT_EQ(store.nextFreeSlot(), 4);

    EXPECT_TRUE(store.deleteRecipe(2));
    const Files after = files();
    ASSERT_EQ(after.recipes.size(), before.recipes.size());
    ASSERT_EQ(after.items.size(), before.items.size());
    ASSERT_EQ(after.comments.size(), before.comments.size());
    // Builds the expected file from the old one by clearing bytes 2 and 3 of the owner's records,
    // then compares record by record. The second list is indexed by positions of the first, so the
    // equal lengths asserted above have to hold before this is called.
    auto onlyOwnersCleared = [](const QByteArray& was, const QByteArray& now, int length, int owner) {
        const QList<QByteArray> a = test::splitRecords(was, length), b = test::splitRecords(now, length);
        for (int i = 0; i < a.size(); ++i) {
            QByteArray expected = a[i];
            if (test::ownerOf(expected) == owner) expected[2] = expected[3] = 0;
            EXPECT_EQ(b[i], expected) << "record " << i + 1;
        }
    };
    onlyOwnersCleared(before.recipes, after.recipes, kRecipeRecordLength, 2);
    onlyOwnersCleared(before.items, after.items, kRecipeItemRecordLength, 2);
    onlyOwnersCleared(before.comments, after.comments, kCommentRecordLength, 2);

    // The delete does not move the remembered slot back, so slot 2 is free on disk but the search
    // still starts at 4.
    EXPECT_EQ(store.nextFreeSlot(), 4);
    EXPECT_EQ(store.findNextRecipeSlot(), 4); // not offered before the list is rebuilt
    // Does by hand what a rebuild of the list does, which is to hand the store the first free slot
    // it came across.
    store.setNextFreeSlot(2);
    EXPECT_EQ(store.findNextRecipeSlot(), 2);

    ASSERT_EQ(store.loadRecipe(3, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), QStringList{"3a"});
    EXPECT_EQ(current.comments, QStringLiteral("third"));

    // A recipe stored later in the freed slot takes its old records first.
    const int slot = storeNew(QStringLiteral("Four"), {"4a", "4b", "4c", "4d"});
    EXPECT_EQ(slot, 2);
    // The three records freed from "Two" take the first three ingredients and the fourth is
    // appended, so the pool grows by exactly one record.
    EXPECT_EQ(files().items.size(), before.items.size() + kRecipeItemRecordLength);
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), (QStringList{"4a", "4b", "4c", "4d"}));
}

// The record claims four ingredients and the pool holds two for this recipe. The load keeps what
// it found, lowers itemCount to 2 so that no later code reads entries 3 and 4, and still goes on
// to read the comment.
TEST_F(RecipeStoreTest, MissingItemsWarnAndReduceTheCount)
{
    writeStore({rawRecipe(1, "Short", 4, 1)}, {rawItem(1, "x1"), rawItem(2, "other"), rawItem(1, "x2")},
               {rawComment(1, "still read")});
    EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::ItemsMissing);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, kNotAllItems);
    EXPECT_EQ(prompt.last().title, QStringLiteral("Warning"));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_EQ(current.recipe.itemCount, 2);
    EXPECT_EQ(loadedItemNames(), (QStringList{"x1", "x2"}));
    EXPECT_EQ(current.comments, QStringLiteral("still read"));
}

TEST_F(RecipeStoreTest, DamagedFilesAreReportedAndNothingElseIsHarmed)
{
    const QByteArray recipeFile = QByteArray(kRecipeFileName);
    const QByteArray itemFile = QByteArray(kRecipeItemFileName);
    const QByteArray commentFile = QByteArray(kCommentFileName);
    // One damaged store. `code` is the error a save has to return and also picks the expected
    // message text; `fileName` has to be named in that message.
    struct Case {
        const char* what;
        QList<RawRecord> recipes, items, comments;
        int truncateItemsBy; // bytes cut off the item file's tail
        int slot;            // the recipe loaded
        LoadOutcome outcome;
        int code;
        QByteArray fileName;
    };
    // Recipe 1's records all lie before the damage; recipe 2's after it.
    const Case cases[] = {
        {"201 in the middle of the item file",
         {rawRecipe(1, "Before", 1, 1), rawRecipe(2, "After", 1, 1)},
         {rawItem(1, "b1"), rawItem(3, "bad").codes(201, 299), rawItem(2, "a1")},
         {rawComment(1, "c1"), rawComment(2, "c2")}, 0, 2, LoadOutcome::Damaged, errBadRecipeItem, itemFile},
        {"truncated tail of the item file",
         {rawRecipe(1, "Before", 1, 1), rawRecipe(2, "After", 2, 1)},
         {rawItem(1, "b1"), rawItem(2, "a1"), rawItem(2, "a2")},
         {rawComment(1, "c1"), rawComment(2, "c2")}, 60, 2, LoadOutcome::Damaged, errBadRecipeItem, itemFile},
        {"201 in the middle of the comment file",
         {rawRecipe(1, "Before", 1, 1), rawRecipe(2, "After", 1, 1)},
         {rawItem(1, "b1"), rawItem(2, "a1")},
         {rawComment(1, "c1"), rawComment(3, "bad").codes(201, 299), rawComment(2, "c2")}, 0, 2,
         LoadOutcome::Damaged, errBadCommentRecord, commentFile},
        {"damaged recipe record",
         {rawRecipe(1, "Before", 1, 1), rawRecipe(2, "After", 1, 1).codes(200, 201)},
         {rawItem(1, "b1"), rawItem(2, "a1")},
         {rawComment(1, "c1"), rawComment(2, "c2")}, 0, 2, LoadOutcome::NotLoaded, errBadRecipeRecord, recipeFile},
    };
    // Damage is met where a read gets to it, and recipe 1's records lie in front of it. That is
    // how the same files give a clean load of recipe 1 and a reported one of recipe 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.shown.clear();
        writeStore(c.recipes, c.items, c.comments);
        if (c.truncateItemsBy > 0) {
            QByteArray items = files().items;
            // Cuts into the third record, so the file ends in the middle of one. Recipe 2 claims
            // two ingredients, and of these only a1 is still whole.
            items.chop(c.truncateItemsBy);
            writeFile(file(kRecipeItemFileName), items);
        }
        const Files before = files();

        // The recipe before the damage loads whole.
        EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
        EXPECT_EQ(loadedItemNames(), QStringList{"b1"});
        EXPECT_EQ(current.comments, QStringLiteral("c1"));
        EXPECT_TRUE(prompt.shown.isEmpty());

        // The one behind it is reported with the file's code.
        current.items[2] = item(QStringLiteral("stale"));
        // The previous load left recipe 1 in `current`, and a stale second ingredient was just
        // planted. Both serve the checks below that nothing old passes for part of recipe 2.
        EXPECT_EQ(store.loadRecipe(c.slot, current), c.outcome);
        ASSERT_EQ(errorTexts().size(), 1);
        const QString expected = c.code == errBadRecipeRecord ? QStringLiteral("Corrupted Recipe Record in ")
                                 : c.code == errBadRecipeItem ? QStringLiteral("Corrupted Recipe Item in ")
                                                              : QStringLiteral("Corrupted Recipe Comment Record in ");
        // The comparison stops at "at Line", so the position that follows in the message is not
        // pinned down here.
        EXPECT_TRUE(errorTexts()[0].startsWith(expected + QString::fromLatin1(c.fileName) + QStringLiteral(" at Line")))
            << errorTexts()[0].toStdString();
        if (c.outcome == LoadOutcome::NotLoaded) {
            // When the recipe record itself is damaged, nothing is read into the caller's recipe.
            // A caller that gets NotLoaded still holds the recipe it had before, complete.
            EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Before")); // the recipe read into stays
        } else {
            EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("After"));
            // Only what was really read counts: no ingredient or comment of the previous recipe.
            EXPECT_LE(current.recipe.itemCount, 1);
            EXPECT_NE(current.comments, QStringLiteral("c1"));
        }
        EXPECT_EQ(terminator.calls, 0);

        // A save that meets the damage writes nothing at all.
        if (c.code != errBadRecipeRecord) {
            prompt.shown.clear();
            // Recipe 1 loads without trouble, yet its save is refused. In the comment case the one
            // new chunk would even fit into record 1, in front of the damage, so a save does not
            // stop looking once its pieces are placed: the recipe's further records would have to
            // be freed.
            ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
            setItems({"new 1", "new 2"});
            current.comments = QStringLiteral("changed");
            const SaveOutcome out = store.saveRecipe(current);
            EXPECT_FALSE(out.saved);
            EXPECT_EQ(out.error, c.code);
            ASSERT_EQ(errorTexts().size(), 1);
            EXPECT_TRUE(errorTexts()[0].startsWith(expected));
            EXPECT_EQ(files(), before);
        }
        // Covers the case left out above as well: loading, whether it succeeds or reports damage,
        // changes no file.
        EXPECT_EQ(files(), before);
    }
    // The log gathers the entries of all the cases, so it is read once after the loop. It has to
    // name the operation that met the damage, loading or saving, and the file concerned.
    const QString log = QString::fromLatin1(readFile(paths::errorLogPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("In Function frmRecipeList!loadRecipe")));
    EXPECT_TRUE(log.contains(QStringLiteral("In Function frmRecipeList!saveCurrentRecipe")));
    EXPECT_TRUE(log.contains(QStringLiteral("Affecting File: QVRItems.dat")));
}

TEST_F(RecipeStoreTest, DeleteStopsAtDamageBeforeWritingAnything)
{
    writeStore({rawRecipe(1, "Gone", 2, 0), rawRecipe(2, "Kept", 0).codes(201, 299)},
               {rawItem(1, "g1"), rawItem(4, "bad").codes(200, 0), rawItem(1, "g2")}, {});
    const Files before = files();
    EXPECT_FALSE(store.deleteRecipe(2)); // the damaged recipe record: nothing written
    EXPECT_EQ(files(), before);
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts()[0].startsWith(QStringLiteral("Corrupted Recipe Record in QVRecipe.dat")));

    // Damage in a pool is found before the first write: the recipe stays whole.
    EXPECT_FALSE(store.deleteRecipe(1));
    ASSERT_EQ(errorTexts().size(), 2);
    EXPECT_TRUE(errorTexts()[1].startsWith(QStringLiteral("Corrupted Recipe Item in QVRItems.dat")));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(terminator.calls, 0);
}

TEST_F(RecipeStoreTest, DamagedRecipeRecordIsPassedOverBySlotSearch)
{
    writeStore({rawRecipe(1, "A"), rawRecipe(0, "junk").codes(201, 299), rawRecipe(3, "C"), rawRecipe(0, "Free")},
               {}, {});
    const Files before = files();
    // The damaged record 2 has owner 0 and would pass for free by that field alone. The search has
    // to check the control codes first; it then passes slot 3, which is taken, and stops at the
    // free record 4.
    store.setNextFreeSlot(2); // where a rebuild that stopped at the damage leaves it
    EXPECT_EQ(store.findNextRecipeSlot(), 4);
    EXPECT_EQ(terminator.calls, 0);
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts()[0].startsWith(QStringLiteral("Corrupted Recipe Record(s) in QVRecipe.dat, Bad Records "
                                                          "Ignored (1 record: 2). A copy of the damaged file was put in ")))
        << errorTexts()[0].toStdString();
    store.setNextFreeSlot(2);
    EXPECT_EQ(store.findNextRecipeSlot(), 4);
    EXPECT_EQ(errorTexts().size(), 1); // reported once
    // Passing a damaged record over writes nothing to the three files. The copy mentioned in the
    // message is made elsewhere.
    EXPECT_EQ(files(), before);

    // A damaged last record: the search ends at the append position.
    writeStore({rawRecipe(1, "A"), rawRecipe(2, "junk").codes(200, 0)}, {}, {});
    store.setNextFreeSlot(0);
    // Two records, the second damaged, so the append position is 3. The damaged record still
    // counts as a place in the file; leaving it out would hand out slot 2 and write over it.
    EXPECT_EQ(store.findNextRecipeSlot(), 3);
    EXPECT_EQ(storeNew(QStringLiteral("New"), {"n"}), 3);
    // The new recipe went behind the damaged record, whose bytes have to be the same as before, so
    // whatever can still be read from it is kept.
    EXPECT_EQ(test::splitRecords(files().recipes, kRecipeRecordLength)[1],
              rawRecipe(2, "junk").codes(200, 0).bytes());
}

// findNextRecipeSlot reserves nothing, so two recipes can be given the same slot before either is
// stored. The check at the first save settles it, and the one stored later moves on.
TEST_F(RecipeStoreTest, NewRecipeSlotIsCheckedAgainAtItsFirstSave)
{
    storeNew(QStringLiteral("One"), {"1a"});
    storeNew(QStringLiteral("Two"), {"2a"});

    // New: the recipe gets slot 3 but is not stored yet.
    RecipeStore::initNewRecipe(current);
    current.recipe.recipeName = QStringLiteral("Unsaved New");
    setItems({"new a", "new b"});
    current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    ASSERT_EQ(current.recipe.recipeId, 3);
    // `current` is shared with storeNew, which is about to fill it with the imported recipe.
    // Record and ingredients are copied here and put back afterwards.
    const RecipeRecord keptRecipe = current.recipe;
    const auto keptItems = current.items;

    // An import in between is given the same free slot and stored there.
    const int imported = storeNew(QStringLiteral("Imported"), {"imp a"}, QStringLiteral("imported note"));
    ASSERT_EQ(imported, 3);

    // The new recipe's first save must not overwrite it.
    current.recipe = keptRecipe;
    current.items = keptItems;
    current.comments.clear();
    // Slot 3 was free when it was given out and is taken now, so the store looks again and uses 4.
    // The outcome carries both numbers, so a caller can tell that its recipe lies elsewhere than
    // it asked.
    const SaveOutcome out = store.saveRecipe(current, SaveKind::FirstSave);
    ASSERT_TRUE(out.saved);
    EXPECT_TRUE(out.slotChanged());
    EXPECT_EQ(out.requestedSlot, 3);
    EXPECT_EQ(out.slot, 4);
    // The new slot has to reach the recipe in memory as well; with 3 left in recipeId, the next
    // ordinary save would go over the imported recipe.
    EXPECT_EQ(current.recipe.recipeId, 4);

    ASSERT_EQ(store.loadRecipe(3, current), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Imported"));
    EXPECT_EQ(loadedItemNames(), QStringList{"imp a"});
    EXPECT_EQ(current.comments, QStringLiteral("imported note"));
    ASSERT_EQ(store.loadRecipe(4, current), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Unsaved New"));
    EXPECT_EQ(loadedItemNames(), (QStringList{"new a", "new b"}));

    // A later save of a stored recipe keeps its slot; a free slot is kept at a first save.
    EXPECT_FALSE(store.saveRecipe(current).slotChanged());
    RecipeStore::initNewRecipe(current);
    current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    // confirmNewRecipeSlot can be asked by itself and stores nothing. Slots 1 to 4 are taken and 5
    // is still free, so it is confirmed and the save that follows keeps it.
    EXPECT_EQ(store.confirmNewRecipeSlot(current.recipe), 5);
    EXPECT_FALSE(store.saveRecipe(current, SaveKind::FirstSave).slotChanged());

    // A recipe without a slot gets one rather than failing.
    RecipeStore::initNewRecipe(current);
    // Saved with the default kind, not as a first save: recipeId 0 is enough for the store to find
    // a slot. Slot 5 was just filled, so this recipe gets 6.
    const SaveOutcome noSlot = store.saveRecipe(current);
    EXPECT_TRUE(noSlot.saved);
    EXPECT_EQ(noSlot.slot, 6);
}

TEST_F(RecipeStoreTest, MoreThan25ItemsAreClamped)
{
    QList<RawRecord> items;
    for (int i = 1; i <= 30; ++i) items << rawItem(1, "i" + QByteArray::number(i));
    // Both the recipe's count and the pool say 30, while a recipe in memory takes 25. The load
    // stops there, lowers the count to match and reports the rest as missing.
    writeStore({rawRecipe(1, "Thirty", 30)}, items, {});
    EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::ItemsMissing);
    EXPECT_EQ(current.recipe.itemCount, 25);
    EXPECT_EQ(loadedItemNames().last(), QStringLiteral("i25"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, kNotAllItems);

    // Exactly 25 load without a word.
    prompt.shown.clear();
    // The pool still has 30 records of this recipe, but its count asks for 25 and all of these are
    // found. Surplus records in the pool are no reason for a warning.
    writeStore({rawRecipe(1, "Twentyfive", 25)}, items, {});
    EXPECT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_EQ(current.recipe.itemCount, 25);
    EXPECT_TRUE(prompt.shown.isEmpty());

    // A count past the array is never written past it.
    current.recipe.itemCount = 40;
    const SaveOutcome out = store.saveRecipe(current);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(current.recipe.itemCount, 25);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Only the first 25 Recipe Items were saved for this Recipe"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Warning"));
    int own = 0;
    for (const QByteArray& r : itemRecords()) own += test::ownerOf(r) == 1;
    // The recipe owned 30 records and 25 pieces were placed, so the last five were freed. Each
    // comparison adds 0 or 1 to the sum.
    EXPECT_EQ(own, 25);
}

TEST_F(RecipeStoreTest, IndexesReadFromTheFileAreRangeChecked)
{
    // A record filled with indexes out of range. The repeated fields are 16-bit values one after
    // another, so offsets +2 and +4 reach the second and third entry of fermentUnits.
    RawRecord rec = rawRecipe(5, "Odd", 5);
    rec.i16(test::recipeOffsets::recipeId, 9) // the record's own slot wins
        .i16(test::recipeOffsets::recipeType, 7)
        .i16(test::recipeOffsets::recipeUnitType, -1)
        .i16(test::recipeOffsets::recipeVolumeUnits, 8)
        .i16(test::recipeOffsets::mashType, 6)
        .i16(test::recipeOffsets::fermentUnits, -1)
        .i16(test::recipeOffsets::fermentUnits + 2, 3)
        .i16(test::recipeOffsets::fermentUnits + 4, -2)
        .i16(test::recipeOffsets::fermentVessel, 2)
        .i16(test::recipeOffsets::fermentVessel + 2, 9)
        .i16(test::recipeOffsets::agingUnits, 5)
        .i16(test::recipeOffsets::primingContainer, 7)
        .i16(test::recipeOffsets::carbonation, -3)
        .i16(test::recipeOffsets::commentChunks, -4);
    // The record has to be the fifth in the file to be slot 5, because position decides and not
    // the 9 written into its own field. The ingredients are likewise looked up under owner 5.
    QList<RawRecord> recipes;
    for (int i = 1; i <= 4; ++i) recipes << rawRecipe(i, "Filler");
    recipes << rec;
    writeStore(recipes,
               {rawItem(5, "malt", 0, 1, 4), rawItem(5, "hops", 1, 1, -1), rawItem(5, "other", 2, 1, 14),
                rawItem(5, "yeast", 3, 1, 3), rawItem(5, "odd", 9, 1, 20)},
               {});
    // Kept to compare the raw record after the delete further down; the corrections made while
    // loading must not have reached the disk by then.
    const Files before = files();
    ASSERT_EQ(store.loadRecipe(5, current), LoadOutcome::Loaded);
    EXPECT_EQ(current.recipe.recipeId, 5);
    EXPECT_EQ(current.recipe.recipeType, 1);       // preference
    EXPECT_EQ(current.recipe.recipeUnitType, 2);   // preference
    EXPECT_EQ(current.recipe.recipeVolumeUnits, 6); // preference
    EXPECT_EQ(current.recipe.mashType, 0);
    EXPECT_EQ(current.recipe.fermentUnits[0], -1); // "unused" is allowed
    EXPECT_EQ(current.recipe.fermentUnits[1], 0);
    EXPECT_EQ(current.recipe.fermentUnits[2], 0);
    EXPECT_EQ(current.recipe.fermentVessel[0], 2);
    EXPECT_EQ(current.recipe.fermentVessel[1], 0);
    EXPECT_EQ(current.recipe.agingUnits, 0);
    EXPECT_EQ(current.recipe.primingContainer, 0);
    EXPECT_EQ(current.recipe.carbonation, 0);
    EXPECT_EQ(current.recipe.commentChunks, 0);
    // An index out of range is replaced by the preference of the ingredient's type: malt 4 becomes
    // 2, hops -1 becomes 3 and other 14 becomes 5. Yeast 3 is in range and stays, though the
    // preference is 1, so a good value is not replaced.
    EXPECT_EQ(current.items[1].units, 2);  // malt: MaltUnits
    EXPECT_EQ(current.items[2].units, 3);  // hops: HopsUnits
    EXPECT_EQ(current.items[3].units, 5);  // other: OtherUnits
    EXPECT_EQ(current.items[4].units, 3);  // yeast 3 ("Tube") is fine
    // The type is corrected before the unit: 9 becomes 2, "other", and only then is unit 20
    // checked and replaced by OtherUnits, 5. In the opposite order there would be no valid type to
    // take the unit from.
    EXPECT_EQ(current.items[5].itemType, 2);
    EXPECT_EQ(current.items[5].units, 5);

    // A bad preference does not make a bad index either.
    defaultSettings.VolumeUnits = 99;
    ASSERT_EQ(store.loadRecipe(5, current), LoadOutcome::Loaded);
    EXPECT_EQ(current.recipe.recipeVolumeUnits, 0);

    // Rewritten without loading (a delete), the raw values stay.
    ASSERT_TRUE(store.deleteRecipe(5));
    // A delete works on the stored bytes and not on a decoded recipe, so the odd indexes survive
    // and only the owner field changes. List position 4 is slot 5.
    QByteArray expected = test::splitRecords(before.recipes, kRecipeRecordLength)[4];
    expected[2] = expected[3] = 0;
    EXPECT_EQ(test::splitRecords(files().recipes, kRecipeRecordLength)[4], expected);
}

// A device that fails during a save: every file is left as it was before the
// save (a partial append cut back, records written in place put back), so the
// recipe still loads as it was and the others are untouched. Saving again once
// the device works stores the recipe whole.
TEST_F(RecipeStoreTest, FailingDeviceDuringSaveLeavesTheStoreConsistent)
{
    // `bytes` is how much may still be written to files matching `pathPart` before writing fails.
    // Answering OK retries, so a device that stays broken gives one box and then kMaxRetries more;
    // Cancel ends it after the first.
    struct Case {
        const char* what;
        const char* pathPart;
        qint64 bytes;
        MsgAnswer answer;  // to every "The Disk is Full" box
        int expectedBoxes; // one report, then the bounded retries unless cancelled
        bool loadsAsBefore;
    };
    // The budgets follow the order of writing. The re-save appends three ingredients and then
    // rewrites two, so a limit of three ingredient records fails at the first rewrite. Its comment
    // needs three chunks, two appended and one in place, so two records plus 7 bytes fails inside
    // the rewrite.
    const Case cases[] = {
        {"first item append", "QVRItems", 0, MsgAnswer::Cancel, 1, true},
        {"second item append", "QVRItems", kRecipeItemRecordLength, MsgAnswer::OK, 1 + kMaxRetries, true},
        {"comment append", "QVComment", 0, MsgAnswer::OK, 1 + kMaxRetries, true},
        {"recipe record", "QVRecipe", 0, MsgAnswer::Cancel, 1, true},
        {"item rewritten in place", "QVRItems", 3 * kRecipeItemRecordLength, MsgAnswer::Cancel, 1, true},
        {"half an item appended", "QVRItems", kRecipeItemRecordLength + 50, MsgAnswer::Cancel, 1, true},
        {"comment rewritten in place", "QVComment", 2 * kCommentRecordLength + 7, MsgAnswer::Cancel, 1, true},
        {"journal", "QVRecipe.jnl", 100, MsgAnswer::Cancel, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        store.setNextFreeSlot(0);
        prompt.shown.clear();
        storeNew(QStringLiteral("Mine"), {"m1", "m2"}, QStringLiteral("old note"));
        // Stored behind "Mine", so what the changed recipe appends comes after these records.
        // Undoing the appends must cut the file back to here and no further.
        storeNew(QStringLiteral("Other"), {"o1", "o2", "o3"}, QString(150, QLatin1Char('o')));
        const Files before = files();

        ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
        current.recipe.recipeName = QStringLiteral("Mine, changed");
        setItems({"n1", "n2", "n3", "n4", "n5"}); // two in place, three appended
        current.comments = QString(300, QLatin1Char('n'));
        // Copies of the changed recipe, because the loads in the checks below overwrite `current`
        // and the same save is made again at the end.
        const RecipeRecord changed = current.recipe;
        const auto changedItems = current.items;
        const QString changedComment = current.comments;

        qv::testing::failWritesAfter(QString::fromLatin1(c.pathPart), c.bytes);
        // Enough answers for all the boxes a case can bring up. What is left is cleared after the
        // save, so it cannot answer a box of a later step.
        for (int i = 0; i < 10; ++i) prompt.answers.push_back(c.answer);
        const SaveOutcome out = store.saveRecipe(current);
        qv::testing::failWritesAfter(QString(), 0);
        prompt.answers.clear();
        EXPECT_FALSE(out.saved);
        EXPECT_EQ(out.error, errDiskFull);
        EXPECT_EQ(errorTexts(), QStringList(c.expectedBoxes, QStringLiteral("The Disk is Full")));
        EXPECT_EQ(terminator.calls, 0);

        const Files after = files();
        // The heart of the test: appended bytes are cut off again and records already rewritten
        // get their old bytes back, at whatever point the device failed.
        EXPECT_EQ(after, before);
        // Once the change has been undone the journal has served its purpose. If it stayed, a
        // later operation would take it for a change still to be undone.
        EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("QVRecipe.jnl"))));
        for (const auto& [bytes, length] : {std::pair{after.recipes, kRecipeRecordLength},
                                            std::pair{after.items, kRecipeItemRecordLength},
                                            std::pair{after.comments, kCommentRecordLength}}) {
            // A length that is no multiple of the record length would mean half a record left at
            // the end, and each remaining record must still have its control codes at both ends.
            EXPECT_EQ(bytes.size() % length, 0);
            for (const QByteArray& r : test::splitRecords(bytes, length))
                EXPECT_TRUE(hasRecordCodes(r.constData(), length));
        }
        EXPECT_EQ(after.recipes.mid(kRecipeRecordLength), before.recipes.mid(kRecipeRecordLength));
        prompt.shown.clear();
        ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
        EXPECT_EQ(loadedItemNames(), (QStringList{"o1", "o2", "o3"}));
        EXPECT_EQ(current.comments, QString(150, QLatin1Char('o')));
        EXPECT_TRUE(prompt.shown.isEmpty());
        if (c.loadsAsBefore) {
            ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
            EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Mine"));
            EXPECT_EQ(loadedItemNames(), (QStringList{"m1", "m2"}));
            EXPECT_EQ(current.comments, QStringLiteral("old note"));
        }

        // With the device back, the same save stores the recipe whole.
        current.recipe = changed;
        current.items = changedItems;
        current.comments = changedComment;
        ASSERT_TRUE(store.saveRecipe(current).saved);
        ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
        EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Mine, changed"));
        EXPECT_EQ(loadedItemNames(), (QStringList{"n1", "n2", "n3", "n4", "n5"}));
        EXPECT_EQ(current.comments, changedComment);
        ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
        EXPECT_EQ(loadedItemNames(), (QStringList{"o1", "o2", "o3"}));
    }
}

// The device fails for the recipe file while the pools could still be written. With no recipe
// record stored the slot counts as free, and nothing of the failed recipe may turn up in the one
// stored there next.
TEST_F(RecipeStoreTest, NewRecipeInterruptedBeforeItsRecordLeavesItsSlotFree)
{
    storeNew(QStringLiteral("One"), {"1a"});
    RecipeStore::initNewRecipe(current);
    setItems({"x", "y"});
    current.comments = QStringLiteral("note");
    current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    qv::testing::failWritesAfter(QStringLiteral("QVRecipe"), 0);
    prompt.answers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(store.saveRecipe(current, SaveKind::FirstSave).saved);
    qv::testing::failWritesAfter(QString(), 0);
    // Still one record, that of "One", so the append position remains 2 and the same slot is
    // offered again.
    EXPECT_EQ(files().recipes.size(), kRecipeRecordLength);
    EXPECT_EQ(store.findNextRecipeSlot(), 2);
    // The records it had taken are adopted by the next recipe stored there.
    const int slot = storeNew(QStringLiteral("Two"), {"2a"});
    EXPECT_EQ(slot, 2);
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), QStringList{"2a"});
    // The recipe given up had a note. It must not show up here, although this recipe has the same
    // slot and so the same owner number.
    EXPECT_TRUE(current.comments.isEmpty());
}

TEST_F(RecipeStoreTest, FileThatCannotBeOpenedIsRetriedABoundedNumberOfTimes)
{
    storeNew(QStringLiteral("One"), {"1a"});
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    // The recipe stays loaded in `current` while the folder is removed under it, so the save has
    // something to write and nowhere to write it.
    QDir(paths::dataFolder()).removeRecursively();
    const QString pathNotFound = QStringLiteral("Path QVRecipe.dat Not Found");

    // OK on the report retries, a bounded number of times.
    SaveOutcome out = store.saveRecipe(current);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.error, errPathNotFound);
    EXPECT_EQ(errorTexts(), QStringList(1 + kMaxRetries, pathNotFound));

    // Cancel gives up at once.
    prompt.shown.clear();
    prompt.answers.push_back(MsgAnswer::Cancel);
    out = store.saveRecipe(current);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(errorTexts(), QStringList{pathNotFound});
    // The save may not create the folder anew: a store made from one recipe would stand where the
    // library used to be.
    EXPECT_FALSE(QFileInfo::exists(paths::dataFolder()));

    // The slot search hands its error to the caller without a report.
    prompt.shown.clear();
    int err = 0;
    // Slot 0 means failure, with the reason in the caller's variable. The remembered slot stays at
    // 2, so a failed search does not lose the place to go on from.
    EXPECT_EQ(store.findNextRecipeSlot(&err), 0);
    EXPECT_EQ(err, errPathNotFound);
    EXPECT_EQ(store.nextFreeSlot(), 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(terminator.calls, 0);
}

// ---- a save cut off by the end of the process ---------------------------------------

// Every recipe of the store as it loads: record, ingredients and comment.
using Snapshot = QMap<int, QByteArray>;

// Adds to the store fixture a way to end the process in the middle of a change and look at what
// the next start finds. makeStore gives identical files for each attempt, snapshot plays the next
// start, and killAtEveryPoint compares the result with runs that were not cut off.
class RecipeStoreCrashTest : public RecipeStoreTest {
protected:
    // Three recipes; the middle one is the one changed.
    void makeStore()
    {
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        // A new store, since the old one may have been left halfway through a change by the
        // simulated crash. The three recipes then take slots 1, 2 and 3.
        store = RecipeStore();
        storeNew(QStringLiteral("Before"), {"b1", "b2"}, QString(130, QLatin1Char('b')));
        storeNew(QStringLiteral("Mine"), {"m1", "m2", "m3"}, QStringLiteral("old note"));
        storeNew(QStringLiteral("After"), {"a1"}, QStringLiteral("after note"));
    }
    Snapshot snapshot()
    {
        // A fresh start: the list build comes first and undoes what was cut off.
        store = RecipeStore();
        QList<int> slots_;
        // The slots are collected during the reading and the recipes loaded after it. The value
        // returned is the first free slot, which the new store needs before it can be given new
        // recipes.
        store.setNextFreeSlot(readStoredRecipes([&](RecipeRecord& r) { slots_.append(r.recipeId); }));
        Snapshot out;
        for (int s : slots_) {
            EXPECT_EQ(store.loadRecipe(s, current), LoadOutcome::Loaded) << s;
            // Puts the loaded recipe back into bytes, so one comparison covers each encoded field,
            // each counted ingredient and the comment. It goes through `current`, which holds the
            // last recipe loaded when this returns.
            QByteArray b = encodeRecipeRecord(current.recipe);
            for (int i = 1; i <= current.recipe.itemCount; ++i) b += encodeRecipeItem(current.items[i]);
            out.insert(s, b + current.comments.toUtf8());
        }
        return out;
    }

    // Runs the change with the process "ending" after every `step` bytes
    // written in turn, and checks what the next start finds: every recipe as
    // before, or (for `changed`) as after the change.
    void killAtEveryPoint(const std::function<void()>& change, int changed, qint64 step)
    {
        makeStore();
        // Two undisturbed runs give the only results allowed later: all recipes as before the
        // change, and all as after it.
        const Snapshot before = snapshot();
        change();
        const Snapshot after = snapshot();
        // If the change did nothing, the two allowed results would be the same and the checks
        // below would prove nothing.
        ASSERT_NE(before, after);

        int cutOff = 0;
        // Has no upper bound: the byte limit grows by `step` until the change gets through without
        // being cut off, and that run ends the loop.
        for (qint64 n = 0;; n += step) {
            SCOPED_TRACE(n);
            makeStore();
            qv::testing::crashAfterBytes(n);
            bool crashed = false;
            try {
                change();
            } catch (const qv::testing::SimulatedCrash&) {
                crashed = true;
            }
            // Disarmed before the snapshot, because the recovery there writes to the files itself
            // and must be allowed to finish.
            qv::testing::crashAfterBytes(-1);
            const Snapshot found = snapshot();
            // The snapshot has undone or finished the change by now, so its journal must be gone,
            // whatever the point of the cut.
            EXPECT_FALSE(QFileInfo::exists(dataPath(QString::fromLatin1(kRecipeJournalFileName))));
            EXPECT_EQ(terminator.calls, 0);
            // The keys of both maps are needed: a deleted recipe is missing in one and a new
            // recipe in the other. A slot not in a map gives an empty value, so "not there" is
            // compared like any other state. A slot in both is just checked twice.
            for (int s : before.keys() + after.keys()) {
                if (s == changed) {
                    EXPECT_TRUE(found.value(s) == before.value(s) || found.value(s) == after.value(s)) << "slot " << s;
                } else {
                    EXPECT_EQ(found.value(s), before.value(s)) << "slot " << s;
                }
            }
            // Rules out recipes appearing from nowhere. For a new recipe the larger count is 4,
            // less one if slot 4 is not there; for a delete it is 3, less one if slot 2 is gone;
            // for a re-save slot 2 is there in both results, so it stays 3.
            EXPECT_EQ(found.keys().size(), std::max(before.size(), after.size()) - (found.contains(changed) ? 0 : 1));
            // Comes after the checks, so the run that reached its end is checked as well.
            if (!crashed) break;
            ++cutOff;
        }
        // Guards the test itself: a fault that never struck, or a step too wide for the change,
        // would otherwise pass without having tried anything.
        EXPECT_GT(cutOff, 15); // the change was cut off at many points
    }
};

TEST_F(RecipeStoreCrashTest, ResaveIsAllOrNothing)
{
    // Recipe 2 owns ingredient records 3 to 5 and chunk 3. Five ingredients rewrite those three
    // and append two, and 300 characters rewrite one chunk and append two, so the cuts fall into
    // appends and rewrites of both pools.
    killAtEveryPoint(
        [&] {
            ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
            current.recipe.recipeName = QStringLiteral("Mine, changed");
            setItems({"n1", "n2", "n3", "n4", "n5"}); // three in place, two appended
            current.comments = QString(300, QLatin1Char('n'));
            store.saveRecipe(current);
        },
        2, 127);
}

TEST_F(RecipeStoreCrashTest, ResaveWithFewerRecordsIsAllOrNothing)
{
    // The opposite case: one ingredient record is rewritten and two only lose their owner. The
    // emptied comment is recorded in the recipe record, so its old chunk has to load again if the
    // change is undone.
    killAtEveryPoint(
        [&] {
            ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
            setItems({"x"}); // one in place, two freed
            current.comments.clear();
            store.saveRecipe(current);
        },
        2, 97);
}

TEST_F(RecipeStoreCrashTest, FirstSaveIsAllOrNothing)
{
    // All of it is appended, into slot 4. Undone, the slot must not be in the snapshot at all,
    // which the map comparison treats as an empty value.
    killAtEveryPoint([&] { storeNew(QStringLiteral("Imported"), {"i1", "i2"}, QString(200, QLatin1Char('i'))); }, 4, 97);
}

TEST_F(RecipeStoreCrashTest, DeleteIsAllOrNothing)
{
    // The delete clears five owner fields, one in the recipe record, three for ingredients and one
    // for the chunk. So little is written that a small step is needed to cut it at more than 15
    // points.
    killAtEveryPoint([&] { store.deleteRecipe(2); }, 2, 5);
}

// A recipe journal emptied to nothing after its change was cut off (a copy
// or sync tool that made the file and stopped): never taken for one the
// program is done with. Kept with the files as found, told; the recipe the
// change was writing is named where the files show it, and no other ever is.
TEST_F(RecipeStoreCrashTest, AnEmptiedJournalIsKeptAndToldWithTheRecipeTheFilesShowPartWritten)
{
    // The three kinds of change, each with the slot it writes: an existing recipe changed, a new
    // one behind the others and one removed. Slot 4 is the next free one in the store makeStore
    // lays out.
    const struct {
        const char* name;
        std::function<void()> change;
        int slot; // the recipe it writes
    } changes[] = {
        {"a re-save with more records",
         [&] {
             ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
             current.recipe.recipeName = QStringLiteral("Mine, changed");
             setItems({"n1", "n2", "n3", "n4", "n5"});
             current.comments = QString(300, QLatin1Char('n'));
             store.saveRecipe(current);
         },
         2},
        {"a new recipe", [&] { storeNew(QStringLiteral("Imported"), {"i1", "i2"}, QString(200, QLatin1Char('i'))); }, 4},
        {"a delete", [&] { store.deleteRecipe(2); }, 2},
    };
    const QString jnl = dataPath(QString::fromLatin1(kRecipeJournalFileName));
    for (const auto& c : changes) {
        int shown = 0;
        for (int step = 0;; ++step) {
            SCOPED_TRACE(std::string(c.name) + ", ended after " + std::to_string(step) + " steps");
            makeStore();
            // Each pass expects exactly one kept folder, so those of earlier passes are removed
            // first.
            QDir(paths::backupsFolder()).removeRecursively();
            qv::testing::crashAfterSteps(step);
            bool ended = false;
            try {
                c.change();
            } catch (const qv::testing::SimulatedCrash&) {
                ended = true;
            }
            qv::testing::crashAfterSteps(-1);
            // The change ran to its end within this many steps, so there are no more points to cut
            // it at.
            if (!ended) break;
            // No journal in the folder at this point of the cut, so there is nothing to empty and
            // the pass is skipped.
            if (!QFileInfo::exists(jnl)) continue;
            writeFile(jnl, QByteArray());
            const Files found = files();
            prompt.shown.clear();

            // An emptied journal no longer says what to put back, so nothing is undone. The 0 says
            // that the program can go on, not that the change was reversed.
            EXPECT_EQ(recoverRecipeFiles(), 0);
            EXPECT_EQ(files(), found);
            EXPECT_FALSE(QFileInfo::exists(jnl));
            const QStringList kept =
                QDir(paths::backupsFolder()).entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
            ASSERT_EQ(kept.size(), 1);
            const QDir keptDir(QDir(paths::backupsFolder()).filePath(kept.first()));
            EXPECT_TRUE(QFileInfo::exists(keptDir.filePath(QStringLiteral("QVRecipe.jnl"))));
            // The kept copy has to show the pool as the cut left it, partly written or not, since
            // that is all that remains to tell what happened.
            EXPECT_EQ(readFile(keptDir.filePath(QString::fromLatin1(kRecipeItemFileName))), found.items);
            ASSERT_EQ(prompt.shown.size(), 1);
            const QString told = prompt.shown.first().text;
            EXPECT_TRUE(told.contains(QLatin1String("Not Whole"))) << told.toStdString();
            for (const char* name : {kRecipeFileName, kRecipeItemFileName, kCommentFileName})
                EXPECT_TRUE(told.contains(QLatin1String(name))) << told.toStdString();
            // Only ever the recipe it was writing.
            const auto names = [&told](int slot) { return told.contains(QRegularExpression(QStringLiteral("Slot %1\\b").arg(slot))); };
            // The store has slots 1 to 3 and at most a new fourth, so this covers every recipe
            // that could be named by mistake. The word boundary in the pattern keeps "Slot 1" from
            // matching a longer number.
            for (int other = 1; other <= 4; ++other) {
                if (other != c.slot) {
                    EXPECT_FALSE(names(other)) << told.toStdString();
                }
            }
            // Counted and not required at each step, because at some cuts the files do not show
            // which recipe was being written. Over all the steps it has to be named at least once.
            if (names(c.slot)) ++shown;
        }
        // Cut part-way, the files show it.
        EXPECT_GT(shown, 0) << c.name;
    }
}

TEST_F(RecipeStoreTest, FullDiskRetryWritesOnceThereIsRoomAgain)
{
    storeNew(QStringLiteral("Mine"), {"m1"}, QStringLiteral("old"));
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    setItems({"n1", "n2", "n3"});
    current.comments = QString(250, QLatin1Char('n'));
    // Half a record fits; the user makes room and answers OK.
    qv::testing::failWritesAfter(QStringLiteral("QVRItems"), 60);
    // Runs while the box is shown, before its answer takes effect, so the retry that OK asks for
    // finds a working disk. That is why exactly one error is expected.
    prompt.onMessage = [](const test::ShownMessage&) { qv::testing::failWritesAfter(QString(), 0); };
    prompt.answers.push_back(MsgAnswer::OK);
    const SaveOutcome out = store.saveRecipe(current);
    EXPECT_TRUE(out.saved);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("The Disk is Full")});
    EXPECT_EQ(terminator.calls, 0);
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames(), (QStringList{"n1", "n2", "n3"}));
    EXPECT_EQ(current.comments, QString(250, QLatin1Char('n')));
    // One record rewritten and two appended make three. The half record written before the disk
    // was full must not remain, or the length would be off and the records after it shifted.
    EXPECT_EQ(files().items.size(), 3 * kRecipeItemRecordLength);
}

TEST_F(RecipeStoreTest, ChangeCutOffBeforeItsJournalWasWholeIsDropped)
{
    storeNew(QStringLiteral("Mine"), {"m1"}, QStringLiteral("old"));
    const Files before = files();
    // A journal cut short guards nothing: no record had changed yet.
    writeFile(dataPath(QString::fromLatin1(kRecipeJournalFileName)), QByteArray("QVJ1\x02\x00"));
    // Nothing calls the recovery here; loading a recipe meets the journal by itself. The recipe
    // loads, the journal goes and the files are untouched.
    ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
    EXPECT_FALSE(QFileInfo::exists(dataPath(QString::fromLatin1(kRecipeJournalFileName))));
    EXPECT_EQ(files(), before);
}

TEST_F(RecipeStoreTest, EmptiedRecipeFileDoesNotLeadToOverwritingUnasked)
{
    storeNew(QStringLiteral("One"), {"1a", "1b"}, QStringLiteral("note"));
    const Files before = files();
    writeFile(file(kRecipeFileName), QByteArray());
    prompt.shown.clear();
    // With no recipe records the first free slot is 1, and pool records still say they belong to
    // slot 1. A recipe stored there would take those records over, so the damage is told and a
    // copy made before anything is stored.
    EXPECT_EQ(readStoredRecipes([](RecipeRecord&) {}), 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The data file QVRecipe.dat is damaged: it is missing or "
                                                             "empty")))
        << prompt.last().text.toStdString();
    // The copy holds the ingredients and comments as they were.
    const QStringList copies = QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The message and the copy belong together: one folder for the one report.
    ASSERT_EQ(copies.size(), 1);
    const QDir copy(QDir(paths::backupsFolder()).filePath(copies[0]));
    EXPECT_EQ(readFile(copy.filePath(QStringLiteral("QVRItems.dat"))), before.items);
    EXPECT_EQ(readFile(copy.filePath(QStringLiteral("QVComment.dat"))), before.comments);
    // Said once per run.
    EXPECT_EQ(readStoredRecipes([](RecipeRecord&) {}), 1);
    EXPECT_EQ(prompt.shown.size(), 1);
}

TEST_F(RecipeStoreTest, WhereEachRecipesRecordsLieStaysRightAcrossChanges)
{
    // Ingredients lie as a1 a2 b1 c1 c2 c3 and chunks as one of A, then two of B. The changes
    // below are chosen so that recipes end up with records scattered over the file.
    storeNew(QStringLiteral("A"), {"a1", "a2"}, QStringLiteral("note a"));
    storeNew(QStringLiteral("B"), {"b1"}, QString(130, QLatin1Char('b')));
    storeNew(QStringLiteral("C"), {"c1", "c2", "c3"});
    // Loads through the same store each time, so its remembered record positions are what is being
    // tested. An ASSERT that fails in here leaves the lambda only, and the test goes on.
    auto expectItems = [&](int slot, const QStringList& names, const QString& comment) {
        ASSERT_EQ(store.loadRecipe(slot, current), LoadOutcome::Loaded) << slot;
        EXPECT_EQ(loadedItemNames(), names) << slot;
        EXPECT_EQ(current.comments, comment) << slot;
    };
    expectItems(1, {"a1", "a2"}, QStringLiteral("note a"));

    // Save: more records, some appended.
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    // B owns one ingredient record, so b1 stays at record 3 and the other three go to the end,
    // behind C's. Its records are no longer side by side, which a load has to cope with.
    setItems({"b1", "b2", "b3", "b4"});
    current.comments = QString(300, QLatin1Char('B'));
    ASSERT_TRUE(store.saveRecipe(current).saved);
    expectItems(2, {"b1", "b2", "b3", "b4"}, QString(300, QLatin1Char('B')));
    expectItems(1, {"a1", "a2"}, QStringLiteral("note a"));
    expectItems(3, {"c1", "c2", "c3"}, QString());

    // Delete, then an import and a Save As take the freed records.
    ASSERT_TRUE(store.deleteRecipe(1));
    // The delete left the remembered slot where it was. Starting again from 0 lets the search find
    // the freed slot 1 for the import.
    store.setNextFreeSlot(0);
    const int imported = storeNew(QStringLiteral("Imported"), {"i1", "i2", "i3"}, QStringLiteral("imported"));
    EXPECT_EQ(imported, 1);
    ASSERT_EQ(store.loadRecipe(3, current), LoadOutcome::Loaded);
    // Giving a loaded recipe a new slot and storing it as a first save makes a copy. The original
    // in slot 3 must keep its own records, which is checked below along with the copy.
    current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    const SaveOutcome saveAs = store.saveRecipe(current, SaveKind::FirstSave);
    ASSERT_TRUE(saveAs.saved);
    expectItems(imported, {"i1", "i2", "i3"}, QStringLiteral("imported"));
    expectItems(saveAs.slot, {"c1", "c2", "c3"}, QString());
    expectItems(3, {"c1", "c2", "c3"}, QString());
    expectItems(2, {"b1", "b2", "b3", "b4"}, QString(300, QLatin1Char('B')));

    // A pool changed behind the store's back is read as it is now.
    Files f = files();
    QList<QByteArray> items = test::splitRecords(f.items, kRecipeItemRecordLength);
    // Two records change places while the file keeps its length, so remembered positions are wrong
    // though the size looks the same.
    std::swap(items[0], items[items.size() - 1]);
    writeFile(file(kRecipeItemFileName), items.join());
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(loadedItemNames().size(), 4);
}

// Once the pools are indexed, a load reads what a load with its own scan
// reads, whatever changed after the index was made.
TEST_F(RecipeStoreTest, IndexedLoadsReadWhatAFreshScanReads)
{
    storeNew(QStringLiteral("A"), {"a1", "a2"}, QStringLiteral("note a"));
    storeNew(QStringLiteral("B"), {"b1"}, QString(130, QLatin1Char('b')));
    storeNew(QStringLiteral("C"), {"c1", "c2", "c3"}, QStringLiteral("note c"));
    // Exchanges the first and the last ingredient record. Replacing the file goes through
    // saveWholeFile, the other way through writeFile; a store has to notice both.
    const auto swapFirstAndLastItems = [&](bool replaceFile) {
        QList<QByteArray> items = itemRecords();
        std::swap(items[0], items[items.size() - 1]);
        if (replaceFile)
            ASSERT_EQ(saveWholeFile(file(kRecipeItemFileName), items.join()), 0);
        else
            writeFile(file(kRecipeItemFileName), items.join());
    };
    const struct {
        const char* between;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a save by another store",
         [&] {
             // A second store in the same process, with a recipe of its own so that `current` is
             // not disturbed. It appends records the first store has no place for in its index.
             RecipeStore other;
             RecipeData b;
             ASSERT_EQ(other.loadRecipe(2, b), LoadOutcome::Loaded);
             b.recipe.itemCount = 4;
             for (int i = 1; i <= 4; ++i) b.items[i] = item(QStringLiteral("b%1").arg(i));
             b.comments = QString(300, QLatin1Char('B'));
             ASSERT_TRUE(other.saveRecipe(b).saved);
         }},
        {"the ingredient file replaced", [&] { swapFirstAndLastItems(true); }},
        {"the ingredient file rewritten in place", [&] { swapFirstAndLastItems(false); }},
    };
    // The files are carried over from case to case. After the other store's save the last
    // ingredient is b4 and the first a1, so the first exchange makes recipe 1 load as a2, a1 and
    // recipe 2 start with b4; the second exchange puts them back.
    for (const auto& c : cases) {
        store = RecipeStore();
        ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded); // both pools indexed
        c.change();
        for (int slot = 1; slot <= 3; ++slot) {
            RecipeData fresh;
            // A temporary store has no index from before the change, so what it reads is the
            // measure. The one under test made its index earlier and has to find the same.
            ASSERT_EQ(RecipeStore().loadRecipe(slot, fresh), LoadOutcome::Loaded) << c.between;
            ASSERT_EQ(store.loadRecipe(slot, current), LoadOutcome::Loaded) << c.between;
            EXPECT_EQ(current.recipe.itemCount, fresh.recipe.itemCount) << c.between << slot;
            for (int i = 1; i <= fresh.recipe.itemCount; ++i)
                EXPECT_EQ(current.items[i].itemName, fresh.items[i].itemName) << c.between << slot;
            EXPECT_EQ(current.comments, fresh.comments) << c.between << slot;
        }
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
}

} // namespace

namespace {

// The list's check for ingredients and comments of recipes past the end of
// the recipe file, answered from the store's indexes of the pools: it tells
// and copies exactly when a scan of the files would.
TEST_F(RecipeStoreTest, OrphanCheckFromThePoolScanTellsWhatTheFilesHold)
{
    const struct {
        const char* what;
        // The recipe slots in the file and the owners in each pool, in file order. An owner larger
        // than the number of recipe records points to a recipe that is no longer there: with one
        // record, an ingredient owned by 2 is enough.
        QList<int> recipes, itemOwners, commentOwners;
        int ownerAddedAfterScan; // a comment chunk written after the scan, 0 for none
        const char* told;        // the start of the warning, "" for none
    } cases[] = {
        {"ingredients past the end", {1}, {1, 2, 1}, {1}, 0,
         "The data file QVRecipe.dat is damaged: it has lost recipes"},
        {"comment chunks past the end", {1, 2}, {2, 1}, {1, 3}, 0,
         "The data file QVRecipe.dat is damaged: it has lost recipes"},
        {"nothing past the end", {1, 2}, {2, 1, 2}, {}, 0, ""},
        {"an empty recipe file", {}, {1}, {}, 0, "The data file QVRecipe.dat is damaged: it is missing or empty"},
        {"a chunk past the end written after the scan", {1}, {1}, {1}, 2,
         "The data file QVRecipe.dat is damaged: it has lost recipes"},
    };
    int n = 0;
    // Cases with a message also expect a copy of both pools as they stand at the check. The case
    // without one has to show nothing and return false.
    for (const auto& c : cases) {
        // A data folder of its own: the check is made once per folder and run.
        paths::setProgramFolder(path(QStringLiteral("case%1").arg(++n)));
        ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
        QList<RawRecord> recipes, items, comments;
        for (int slot : c.recipes) recipes << rawRecipe(slot, "Ale");
        for (int owner : c.itemOwners) items << rawItem(owner, "Malt");
        for (int owner : c.commentOwners) comments << rawComment(owner, "note");
        writeStore(recipes, items, comments);
        const Files before = files();
        prompt.shown.clear();
        store = RecipeStore();
        if (c.ownerAddedAfterScan) {
            // The indexes know the chunk owned by 1. The file then gets one owned by 2, and an
            // answer from the old index would miss it.
            store.loadRecipe(1, current); // the indexes are made
            comments << rawComment(c.ownerAddedAfterScan, "late");
            writeFile(file(kCommentFileName), test::joinRecords(comments));
        }
        // The argument is the number of records in the recipe file, so owners above it have lost
        // their recipe. The result says whether a copy was made.
        const bool copied = store.guardOrphanedRecords(int(c.recipes.size()));
        const QString told = QString::fromLatin1(c.told);
        EXPECT_EQ(copied, !told.isEmpty()) << c.what;
        ASSERT_EQ(prompt.shown.size(), told.isEmpty() ? 0 : 1) << c.what;
        if (told.isEmpty()) continue;
        EXPECT_TRUE(prompt.last().text.startsWith(told)) << c.what;
        const QStringList copies = QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(copies.size(), 1) << c.what;
        const QDir copy(QDir(paths::backupsFolder()).filePath(copies[0]));
        // Compared with the files as they are now, not with `before`: in the last case the chunk
        // added after the scan has to be in the copy too.
        EXPECT_EQ(readFile(copy.filePath(QStringLiteral("QVRItems.dat"))), files().items) << c.what;
        EXPECT_EQ(readFile(copy.filePath(QStringLiteral("QVComment.dat"))), files().comments) << c.what;
        EXPECT_EQ(before.recipes, files().recipes) << c.what;
    }
}

// With a damaged recipe record as well, the list built with the store's
// check tells the same things in the same order as the reading alone.
TEST_F(RecipeStoreTest, OrphanCheckFromThePoolScanTellsBeforeDamagedRecords)
{
    QList<QStringList> told;
    // Builds the same damaged store twice, each in a folder of its own because the check is made
    // once per folder and run. Without a store the reading checks the pools itself; with one it
    // asks the store.
    for (const bool withStore : {false, true}) {
        paths::setProgramFolder(path(withStore ? QStringLiteral("withStore") : QStringLiteral("alone")));
        ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
        // Two kinds of damage at once: record 2 has a bad control code, and an ingredient belongs
        // to slot 3 though there are two records. Both have to be told, the lost recipe first.
        writeStore({rawRecipe(1, "Ale"), RawRecord(rawRecipe(2, "Bock")).codes(201)},
                   {rawItem(1, "Malt"), rawItem(3, "Hops")}, {});
        prompt.shown.clear();
        store = RecipeStore();
        const RecipeListNodes read = readRecipeListNodes(sortByName, {}, withStore ? &store : nullptr);
        // Only the whole record counts as a recipe. The damaged one still takes up its slot.
        EXPECT_EQ(read.recipes, 1);
        told << prompt.texts();
    }
    ASSERT_EQ(told[0].size(), 2);
    EXPECT_TRUE(told[0][0].startsWith(QStringLiteral("The data file QVRecipe.dat is damaged: it has lost recipes")))
        << told[0][0].toStdString();
    // The messages name the folder of the copy, which differs from run to run. That name is cut
    // out, and then the data folder's own name is made the same, so that just the wording and the
    // order are compared.
    for (QStringList& texts : told)
        for (QString& text : texts) text.replace(QRegularExpression(QStringLiteral("Damaged files [^ ]+ [0-9.]+")), {});
    EXPECT_EQ(told[1].join(u'\n').replace(QStringLiteral("/withStore/"), QStringLiteral("/alone/")).toStdString(),
              told[0].join(u'\n').toStdString());
}

} // namespace

namespace {

// A change cut off, then files changed by another program. Undoing gives
// back what the change wrote over: an edit elsewhere in a file stays and is
// no reason to stop; an edit of a place the change wrote (neither its old nor
// its new bytes) leaves that file as found, told, its journal kept.
TEST_F(RecipeStoreTest, ChangeCutOffThenAFileChangedElsewhereIsUndoneWhereItCanBeAndTold)
{
    // The notes are runs of one letter so that the edit further down can find its place in the
    // first recipe's chunk.
    storeNew(QStringLiteral("One"), {"1a"}, QStringLiteral("aaaaaaaa"));
    storeNew(QStringLiteral("Two"), {"2a"}, QStringLiteral("bbbbbbbb"));
    const Files before = files();
    const auto cutOff = [&] {
        // A change cut off after writing over the second recipe's record.
        RandomAccessFile recipes(file(kRecipeFileName), kRecipeRecordLength);
        RandomAccessFile comments(file(kCommentFileName), kCommentRecordLength);
        ASSERT_EQ(recipes.open(), 0);
        ASSERT_EQ(comments.open(), 0);
        // Declared after the two files and so destroyed before them, which matters because it is
        // given pointers to them. Leaving the lambda without finishing the journal is what makes
        // this a change cut off: the journal file stays behind.
        RecipeJournal journal;
        journal.addFile(QString::fromLatin1(kRecipeFileName), &recipes);
        journal.addFile(QString::fromLatin1(kCommentFileName), &comments);
        // The place and its new bytes are given before begin() writes the journal, and the record
        // is written last. In any other order a cut could leave a changed record that no journal
        // describes. The offset of one record length is the start of record 2.
        journal.protect(&recipes, kRecipeRecordLength, QByteArray(kRecipeRecordLength, '\0'));
        ASSERT_EQ(journal.begin(), 0);
        ASSERT_EQ(recipes.writeAt(kRecipeRecordLength, QByteArray(kRecipeRecordLength, '\0')), 0);
    };
    cutOff();
    // Then another program changes the comment file where the change had not written.
    QByteArray edited = before.comments;
    const qsizetype at = edited.indexOf("aaaa");
    ASSERT_GE(at, 0);
    // One byte of the first recipe's note. The journal covers the comment file too, but protects
    // no place in it, so this edit is not in the way of undoing.
    edited[at] = 'z';
    writeFile(file(kCommentFileName), edited);

    // The next operation undoes the recipe file; the comment file keeps its edit.
    ASSERT_EQ(store.loadRecipe(2, current), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(current.recipe.recipeName), QStringLiteral("Two"));
    EXPECT_EQ(files().recipes, before.recipes);
    EXPECT_EQ(files().comments, edited);
    EXPECT_FALSE(QFileInfo::exists(dataPath(QString::fromLatin1(kRecipeJournalFileName))));
    EXPECT_TRUE(prompt.shown.isEmpty());

    // Cut off again, then the record it was writing changed by another program.
    cutOff();
    QByteArray recipes = readFile(file(kRecipeFileName));
    // The change left zeros in this record. One other byte among them makes the place neither the
    // old record nor the new one, so putting the old bytes back would destroy someone else's edit.
    recipes[kRecipeRecordLength + 10] = 'Q';
    writeFile(file(kRecipeFileName), recipes);
    EXPECT_EQ(recoverRecipeFiles(), 0);
    EXPECT_EQ(files().recipes, recipes);
    EXPECT_FALSE(QFileInfo::exists(dataPath(QString::fromLatin1(kRecipeJournalFileName))));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.shown.first().text.contains(QLatin1String("Left as Found")));
    EXPECT_TRUE(prompt.shown.first().text.contains(QLatin1String(kRecipeFileName)));
    const QStringList kept = QDir(paths::backupsFolder()).entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(paths::backupsFolder()).filePath(kept.first()) + QStringLiteral("/QVRecipe.jnl")));
}

// A recipe journal that is not whole is never acted on and never deleted:
// kept under Backups with the recipe files as found, told with the recipe
// it was writing where the files still show it.
TEST_F(RecipeStoreTest, ARecipeJournalNotWholeIsKeptWithTheFilesAndToldWithItsRecipe)
{
    storeNew(QStringLiteral("One"), {"1a"}, QStringLiteral("aaaaaaaa"));
    storeNew(QStringLiteral("Two"), {"2a"}, QStringLiteral("bbbbbbbb"));
    {
        // The block ends the journal and closes the file before the bytes are read and changed
        // from outside below.
        RandomAccessFile recipes(file(kRecipeFileName), kRecipeRecordLength);
        ASSERT_EQ(recipes.open(), 0);
        RecipeJournal journal;
        journal.addFile(QString::fromLatin1(kRecipeFileName), &recipes);
        QByteArray record = readFile(file(kRecipeFileName)).mid(kRecipeRecordLength, kRecipeRecordLength);
        // Changes three bytes and leaves the control codes alone, so the half-done record still
        // looks whole. Only the journal tells that a change was under way.
        record.replace(4, 3, "Tw0");
        journal.protect(&recipes, kRecipeRecordLength, record);
        ASSERT_EQ(journal.begin(), 0);
        ASSERT_EQ(recipes.writeAt(kRecipeRecordLength, record), 0);
    }
    const QString jnl = dataPath(QString::fromLatin1(kRecipeJournalFileName));
    QByteArray damaged = readFile(jnl);
    damaged.chop(6); // a copy cut short
    writeFile(jnl, damaged);
    // Taken after the record was written, so it holds the changed record. Without a whole journal
    // that is how the file has to stay.
    const Files found = files();

    EXPECT_EQ(recoverRecipeFiles(), 0);
    EXPECT_EQ(files().recipes, found.recipes);
    EXPECT_FALSE(QFileInfo::exists(jnl));
    const QStringList kept = QDir(paths::backupsFolder()).entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    const QDir keptDir(QDir(paths::backupsFolder()).filePath(kept.first()));
    // The journal is kept with the very bytes it was found with, not repaired or shortened
    // further, next to the recipe file of the same moment.
    EXPECT_EQ(readFile(keptDir.filePath(QStringLiteral("QVRecipe.jnl"))), damaged);
    EXPECT_EQ(readFile(keptDir.filePath(QString::fromLatin1(kRecipeFileName))), found.recipes);
    ASSERT_EQ(prompt.shown.size(), 1);
    const QString told = prompt.shown.first().text;
    EXPECT_TRUE(told.contains(QLatin1String("Not Whole"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Slot 2"))) << told.toStdString();
    // The user is given the full path of the kept folder, in the platform's own notation, so the
    // files can be found from the message alone.
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(keptDir.absolutePath()))) << told.toStdString();
}

} // namespace

namespace {

// ---- which pool records a save takes ------------------------------------------------

// The three files as a change leaves them when it chooses its records by
// reading each pool whole in file order: the recipe's own records and the
// free ones take its pieces, the rest of its own are freed (their owner field
// only), and pieces left over are appended.
struct ScanningStore {
    // The bytes the three files should have. When another program changes the files, the test
    // copies them in here, as the model works out just the store's own changes.
    Files f;

    // Pieces go into own and free records alike, in file order. With owners 2, 0, 1, 1 and one
    // piece for recipe 1, the free record 2 takes the piece, records 3 and 4 are freed and record
    // 1 is passed over. Giving no pieces frees all of the recipe's records.
    static void place(QByteArray& pool, int length, int owner, const QList<QByteArray>& pieces)
    {
        qsizetype placed = 0;
        for (qsizetype at = 0; at + length <= pool.size(); at += length) {
            const int16_t o = qFromLittleEndian<int16_t>(pool.constData() + at + 2);
            if (o != owner && o != 0) continue;
            // Placing is tried first, for both kinds of record. Once the pieces run out, own
            // records lose their owner and records already free are left as they are.
            if (placed < pieces.size())
                pool.replace(at, length, pieces[placed++]);
            else if (o == owner)
                pool[at + 2] = pool[at + 3] = '\0';
        }
        for (; placed < pieces.size(); ++placed) pool += pieces[placed];
    }
    // What a save of `saved`, as the store left it, writes.
    void save(const RecipeData& saved)
    {
        // Called after the store's save, because the store may have changed the slot, the counts
        // and the owner in each ingredient. The model encodes those final values.
        const int slot = saved.recipe.recipeId;
        const qsizetype at = qsizetype(slot - 1) * kRecipeRecordLength;
        // A slot may lie at most one past the last record. Further out the file would get a gap,
        // which reads as damaged records.
        ASSERT_LE(at, f.recipes.size());
        if (at == f.recipes.size())
            f.recipes += encodeRecipeRecord(saved.recipe);
        else
            f.recipes.replace(at, kRecipeRecordLength, encodeRecipeRecord(saved.recipe));
        QList<QByteArray> items;
        for (int i = 1; i <= saved.recipe.itemCount; ++i) items << encodeRecipeItem(saved.items[i]);
        place(f.items, kRecipeItemRecordLength, slot, items);
        QList<QByteArray> chunks;
        // Cuts the comment into pieces of kCommentChunkLength characters, the last with what is
        // left. An empty comment gives no pieces.
        for (qsizetype c = 0; c < saved.comments.size(); c += kCommentChunkLength) {
            CommentRecord r;
            r.recipeId = static_cast<int16_t>(slot);
            r.commentText = saved.comments.mid(c, kCommentChunkLength);
            chunks << encodeCommentRecord(r);
        }
        // Mirrors the store's rule that an emptied comment keeps its chunks. Ingredients have no
        // such exception: a recipe saved with none gives all its records back.
        if (!chunks.isEmpty()) place(f.comments, kCommentRecordLength, slot, chunks);
    }
    void remove(int slot)
    {
        // The recipe record keeps its contents, and clearing the two owner bytes frees it. The
        // empty lists below do the same to its pool records.
        const qsizetype at = qsizetype(slot - 1) * kRecipeRecordLength;
        f.recipes[at + 2] = f.recipes[at + 3] = '\0';
        place(f.items, kRecipeItemRecordLength, slot, {});
        place(f.comments, kCommentRecordLength, slot, {});
    }
};

// Where two files first differ, by record; empty when they are the same.
std::string firstDifference(const char* name, const QByteArray& found, const QByteArray& expected, int length)
{
    // Gives a short text in place of the raw bytes, so a failed comparison says which record to
    // look at and how many each side has. Equal files give an empty text, which is what the tests
    // expect.
    if (found == expected) return {};
    // Runs to the end of the longer file. Past the end of the shorter one mid() gives nothing, so
    // a missing or extra record counts as a difference.
    for (qsizetype at = 0; at < std::max(found.size(), expected.size()); at += length)
        if (found.mid(at, length) != expected.mid(at, length))
            return QStringLiteral("%1: record %2 of %3 (expected %4)")
                .arg(QLatin1String(name))
                .arg(at / length + 1)
                .arg(found.size() / length)
                .arg(expected.size() / length)
                .toStdString();
    return name;
}

// Sets a file's times back to what they were: a rewrite its stamp cannot tell.
void restoreTimes(const QString& path, const struct stat& before)
{
    // utimensat takes the access time first and the modification time second. Both go back with
    // their nanoseconds, so comparing times cannot show that the file was written.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A long run of new recipes, re-saves and deletes leaves the three files byte
// for byte as a store that reads the pools whole at every change leaves them,
// whatever comes between the changes: another store's changes, the files
// changed or replaced by another program, a change that failed and was put
// back, a change cut off and undone, the store opened again.
TEST_F(RecipeStoreTest, ChangesChooseTheRecordsAReadOfTheWholePoolsChooses)
{
    // Fixed seeds, so a failure comes back at the same step of the same run. The generator's
    // number sequence is laid down by the C++ standard.
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        store = RecipeStore();
        ScanningStore model;
        std::mt19937 rng(seed);
        // Gives 0 up to n - 1, so n must be above 0. Taking the remainder keeps the choice the
        // same with any standard library, which the library's own distributions do not promise.
        const auto below = [&](int n) { return int(rng() % unsigned(n)); };
        QList<int> stored;
        // One recipe in eight gets the full 25 ingredients, the others 0 to 9. One comment in four
        // is empty, and the rest have 1 to 600 characters, so up to five chunks. Names carry the
        // step number, so a record left from an older step can be recognised.
        const auto fill = [&](int step) {
            QStringList names;
            const int count = below(8) == 0 ? 25 : below(10);
            for (int i = 0; i < count; ++i) names << QStringLiteral("i%1.%2").arg(step).arg(i);
            setItems(names);
            const int length = below(4) == 0 ? 0 : 1 + below(600);
            current.comments = QString(length, QLatin1Char('a' + char(step % 26)));
        };
        // Needs at least one stored recipe. The first branch below sees to that by storing a new
        // one whenever the list is empty.
        const auto anyStored = [&] { return stored[below(int(stored.size()))]; };
        for (int step = 0; step < 300; ++step) {
            // Of twenty values, 0 to 6 store a new recipe, 7 to 12 save one again, 13 to 15
            // delete, and the last four bring in another store, another program, a full disk and a
            // crash.
            const int kind = below(20);
            std::string what;
            if (kind <= 6 || stored.isEmpty()) {
                what = "new";
                RecipeStore::initNewRecipe(current);
                fill(step);
                current.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
                const SaveOutcome out = store.saveRecipe(current, SaveKind::FirstSave);
                ASSERT_TRUE(out.saved);
                stored << out.slot;
                // The model follows after the store has saved, so it uses the slot really taken
                // and the comment as the store left it.
                model.save(current);
            } else if (kind <= 12) {
                what = "re-save";
                // Any result but NotLoaded will do, since ingredients and comment are about to be
                // replaced and just the recipe record has to be there.
                ASSERT_NE(store.loadRecipe(anyStored(), current), LoadOutcome::NotLoaded);
                fill(step);
                ASSERT_TRUE(store.saveRecipe(current).saved);
                model.save(current);
            } else if (kind <= 15) {
                what = "delete";
                const int slot = anyStored();
                ASSERT_TRUE(store.deleteRecipe(slot));
                stored.removeOne(slot);
                model.remove(slot);
            } else if (kind == 16) {
                what = "another store's re-save, then the list built again";
                RecipeStore other;
                ASSERT_NE(other.loadRecipe(anyStored(), current), LoadOutcome::NotLoaded);
                fill(step);
                ASSERT_TRUE(other.saveRecipe(current).saved);
                model.save(current);
                // The other store changed the pools without this one taking part. Resetting the
                // slot is what a rebuild of the list amounts to here; the pool changes it has to
                // notice by itself.
                store.setNextFreeSlot(0);
            } else if (kind == 17) {
                what = "a pool changed by another program";
                const bool items = below(2);
                const char* name = items ? kRecipeItemFileName : kCommentFileName;
                QList<QByteArray> records = items ? itemRecords() : commentRecords();
                // Nothing to exchange. The step ends here without the comparison, as no file was
                // changed.
                if (records.size() < 2) continue;
                std::swap(records[below(int(records.size()))], records[below(int(records.size()))]);
                if (below(2)) {
                    // Replaced, as a sync tool does.
                    const QString fresh = file(name) + QStringLiteral(".synced");
                    writeFile(fresh, records.join());
                    // Renaming puts a different file under the old name, while the other branch
                    // writes into the existing one. A store that watched the file by just one of
                    // these signs would miss the other.
                    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file(name)).constData()), 0);
                } else {
                    // Rewritten in place with a time of its own, as a copy that keeps its time does.
                    writeFile(file(name), records.join());
                    const struct timespec times[2] = {{1000000000 + step, 0}, {1000000000 + step, 0}};
                    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file(name)).constData(), times, 0), 0);
                }
                // The model cannot work out what another program did, so it takes the files as
                // they are. From here on the store must choose its records from the new order.
                model.f = files();
            } else if (kind == 18) {
                what = "a re-save that fails on a full disk and is put back";
                ASSERT_NE(store.loadRecipe(anyStored(), current), LoadOutcome::NotLoaded);
                fill(step);
                // Up to 299 bytes may still be written to one of the pools. A small re-save can
                // get by with that and succeed, so the outcome decides whether the model follows.
                qv::testing::failWritesAfter(below(2) ? QStringLiteral("QVRItems") : QStringLiteral("QVComment"),
                                             below(300));
                prompt.answers.push_back(MsgAnswer::Cancel);
                const bool saved = store.saveRecipe(current).saved;
                qv::testing::failWritesAfter(QString(), 0);
                prompt.answers.clear();
                if (saved) model.save(current);
            } else {
                what = "a change cut off, undone by the next one";
                const bool remove = below(2);
                const int slot = anyStored();
                if (!remove) {
                    ASSERT_NE(store.loadRecipe(slot, current), LoadOutcome::NotLoaded);
                    fill(step);
                }
                // A change may take fewer steps than the number drawn, and then it simply
                // completes. Both outcomes are sorted out below by looking at the files.
                qv::testing::crashAfterSteps(below(30));
                try {
                    if (remove)
                        store.deleteRecipe(slot);
                    else
                        store.saveRecipe(current);
                } catch (const qv::testing::SimulatedCrash&) {
                }
                qv::testing::crashAfterSteps(-1);
                // A copy of the model with the change applied, set beside the untouched model.
                // Which of the two holds is known once the next operation has dealt with the
                // journal.
                ScanningStore after = model; // with the change as the store made it ready
                if (remove)
                    after.remove(slot);
                else
                    after.save(current);
                if (below(2)) store = RecipeStore(); // the program started again
                // Any operation of the store deals with an unfinished change first; the slot
                // search does so without changing the pools in other ways. In half of the cases
                // the store that was cut off goes on, in the others a new one.
                store.findNextRecipeSlot();
                // Undone, or finished (a change that reached its end counts).
                if (files() == after.f) {
                    model = after;
                    if (remove) stored.removeOne(slot);
                }
            }
            SCOPED_TRACE(step);
            SCOPED_TRACE(what);
            const Files found = files();
            // Compared after each step and not just at the end, so the first wrong choice of a
            // record is reported at the step that made it, before later changes cover it.
            ASSERT_EQ(firstDifference("recipes", found.recipes, model.f.recipes, kRecipeRecordLength), "");
            ASSERT_EQ(firstDifference("items", found.items, model.f.items, kRecipeItemRecordLength), "");
            ASSERT_EQ(firstDifference("comments", found.comments, model.f.comments, kCommentRecordLength), "");
        }
    }
    EXPECT_EQ(terminator.calls, 0);
}

// Changes the pools' stamps cannot show (their length and times as before, as
// when two writes fall within one tick of the file system's clock): records
// moved in place by another program, another store's change. The records a
// change writes over or frees are read first, and the store knows its
// process's changes, so the next change takes the records a whole read of the
// pools takes, never another recipe's.
TEST_F(RecipeStoreTest, ChangesAStampCannotShowAreNeverWrittenOver)
{
    // Takes the times of both pools, runs the change and sets the times back. The exchange of
    // records keeps the file's length too, so neither size nor time gives it away.
    const auto withTimesKept = [&](const std::function<void()>& change) {
        struct stat items {}, comments {};
        ASSERT_EQ(::stat(QFile::encodeName(file(kRecipeItemFileName)).constData(), &items), 0);
        ASSERT_EQ(::stat(QFile::encodeName(file(kCommentFileName)).constData(), &comments), 0);
        change();
        restoreTimes(file(kRecipeItemFileName), items);
        restoreTimes(file(kCommentFileName), comments);
    };
    // The first three records of A and the next three of B change places.
    const auto swapAAndB = [&](bool inComments) {
        const char* name = inComments ? kCommentFileName : kRecipeItemFileName;
        QList<QByteArray> records = inComments ? commentRecords() : itemRecords();
        // A has records 1 to 3 and B records 4 to 6 in both pools, as 300 characters make three
        // chunks. Afterwards B's lie where the store remembers A's, so a save that trusted its
        // memory would write over B.
        for (int i = 0; i < 3; ++i) std::swap(records[i], records[i + 3]);
        writeFile(file(name), records.join());
    };
    const auto resaveA = [&](ScanningStore& model) {
        ASSERT_EQ(store.loadRecipe(1, current), LoadOutcome::Loaded);
        setItems({"x1", "x2", "x3"});
        current.comments = QString(300, QLatin1Char('x'));
        ASSERT_TRUE(store.saveRecipe(current).saved);
        model.save(current);
    };
    const auto deleteA = [&](ScanningStore& model) {
        ASSERT_TRUE(store.deleteRecipe(1));
        model.remove(1);
    };
    const struct {
        const char* what;
        std::function<void()> between;
        std::function<void(ScanningStore&)> change;
        // What recipe B must still load at the end. The order b1, b2, b3 survives the exchange, as
        // its three records move together.
        QStringList bItems;
    } cases[] = {
        {"ingredients moved, then a re-save", [&] { swapAAndB(false); }, resaveA, {"b1", "b2", "b3"}},
        {"ingredients moved, then a delete", [&] { swapAAndB(false); }, deleteA, {"b1", "b2", "b3"}},
        {"comments moved, then a re-save", [&] { swapAAndB(true); }, resaveA, {"b1", "b2", "b3"}},
        {"comments moved, then a delete", [&] { swapAAndB(true); }, deleteA, {"b1", "b2", "b3"}},
        {"another store frees records, then a new recipe",
         [&] {
             // B goes from three ingredients to one and from three chunks to one, so two records
             // of each pool become free without the first store's index having been told by the
             // files' times.
             RecipeStore other;
             RecipeData b;
             ASSERT_EQ(other.loadRecipe(2, b), LoadOutcome::Loaded);
             b.recipe.itemCount = 1;
             b.comments = QStringLiteral("b");
             ASSERT_TRUE(other.saveRecipe(b).saved);
         },
         [&](ScanningStore& model) {
             // Three ingredients and three chunks are needed. In each pool two go into the records
             // just freed and the third to the end, which is the choice a whole read makes.
             storeNew(QStringLiteral("D"), {"d1", "d2", "d3"}, QString(250, QLatin1Char('d')));
             model.save(current);
         },
         {"b1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        store = RecipeStore();
        storeNew(QStringLiteral("A"), {"a1", "a2", "a3"}, QString(300, QLatin1Char('a')));
        storeNew(QStringLiteral("B"), {"b1", "b2", "b3"}, QString(300, QLatin1Char('b')));
        storeNew(QStringLiteral("C"), {"c1"}, QStringLiteral("c"));
        withTimesKept(c.between);
        // Made after the files were rearranged, so the model starts from what is really on disk,
        // which is exactly what the store has to find out.
        ScanningStore model{files()};
        c.change(model);
        EXPECT_EQ(firstDifference("items", files().items, model.f.items, kRecipeItemRecordLength), "");
        EXPECT_EQ(firstDifference("comments", files().comments, model.f.comments, kCommentRecordLength), "");
        // A fresh store reads recipe 2 here, so the check rests on the files and not on what the
        // tested store remembers.
        ASSERT_EQ(RecipeStore().loadRecipe(2, current), LoadOutcome::Loaded);
        EXPECT_EQ(loadedItemNames(), c.bItems);
    }
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join(QLatin1Char('\n')).toStdString();
}

// The bytes this thread has read from files so far, as the system counts
// them; -1 where it does not say.
qint64 bytesReadSoFar()
{
    // This Linux file counts per thread, so reading done by other threads does not disturb the
    // measurement. Its rchar line counts the bytes asked for through read calls, whether or not
    // they came from the disk cache.
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Once the library is open, a new recipe, a re-save and a delete read about
// the records they write: no more in a library of thousands of recipes than
// in one of a few dozen.
TEST_F(RecipeStoreTest, ChangesReadAboutWhatTheyWriteWhateverTheLibrarysSize)
{
    if (bytesReadSoFar() < 0) GTEST_SKIP() << "the system does not count the bytes read";
    struct Reads {
        qint64 fresh = 0, resave = 0, remove = 0;
    };
    // Lays the files down by encoding records directly, as storing thousands of recipes one by one
    // is not what is measured. Each recipe has eight ingredients and two full chunks; owner and
    // counts have to be set by hand because no save fills them in.
    const auto measure = [&](int recipes, Reads& reads) {
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        Files laid;
        for (int slot = 1; slot <= recipes; ++slot) {
            RecipeRecord r = newRecipeRecord();
            r.recipeId = static_cast<int16_t>(slot);
            r.itemCount = 8;
            r.commentChunks = 2;
            laid.recipes += encodeRecipeRecord(r);
            for (int i = 1; i <= 8; ++i) {
                RecipeItemRecord it = item(QStringLiteral("Malt %1").arg(i));
                it.recipeId = r.recipeId;
                laid.items += encodeRecipeItem(it);
            }
            for (int c = 0; c < 2; ++c) {
                CommentRecord chunk;
                chunk.recipeId = r.recipeId;
                chunk.commentText = QString(kCommentChunkLength, QLatin1Char('n'));
                laid.comments += encodeCommentRecord(chunk);
            }
        }
        writeFile(file(kRecipeFileName), laid.recipes);
        writeFile(file(kRecipeItemFileName), laid.items);
        writeFile(file(kCommentFileName), laid.comments);
        // Opened as the recipe list opens it.
        store = RecipeStore();
        // Building the list with the store reads the pools whole once. That happens before the
        // counting starts, so the numbers below are those of a library already open.
        store.setNextFreeSlot(readRecipeListNodes(0, {}, &store).nextFree);

        // The difference of two counts around one change. Reading the counter is itself a read and
        // adds a little, which the comparison at the end allows for.
        const auto read = [&](qint64& into, const std::function<void()>& change) {
            const qint64 from = bytesReadSoFar();
            change();
            into = bytesReadSoFar() - from;
        };
        // Loaded outside the measurement, so the re-save's number holds the reads of the save
        // alone. A recipe from the middle of the library is taken: 20 of 40, or 2000 of 4000.
        ASSERT_EQ(store.loadRecipe(recipes / 2, current), LoadOutcome::Loaded);
        current.recipe.recipeName = QStringLiteral("Changed");
        read(reads.resave, [&] { ASSERT_TRUE(store.saveRecipe(current).saved); });
        int slot = 0;
        // Includes the search for a slot, since storeNew does both. The recipe stored here is the
        // one deleted next, so the delete has three ingredients and three chunks in both
        // libraries.
        read(reads.fresh, [&] { slot = storeNew(QStringLiteral("New"), {"n1", "n2", "n3"}, QString(300, QLatin1Char('n'))); });
        read(reads.remove, [&] { ASSERT_TRUE(store.deleteRecipe(slot)); });
    };
    Reads small, large;
    measure(40, small);
    measure(4000, large); // 3.6 MB of ingredients, 1 MB of comments
    const std::pair<const char*, qint64 Reads::*> kinds[] = {
        {"new", &Reads::fresh}, {"re-save", &Reads::resave}, {"delete", &Reads::remove}};
    for (const auto& [what, reads] : kinds) {
        // The fixed limit of 32 KB lies far below the megabytes of the large pools, so one whole
        // read of a pool would break it. The second check is tighter: a hundred times the recipes
        // may add no more than 64 bytes.
        EXPECT_LT(large.*reads, 32 * 1024) << what;
        // The same records are read; the count's own reading may be a few digits longer.
        EXPECT_LE(large.*reads, small.*reads + 64) << what;
    }
    EXPECT_TRUE(errorTexts().isEmpty());
}

} // namespace
