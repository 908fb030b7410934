/*
 * Drives the Find search press by press against a fake list window, checking what each press
 * selects, how it ends and where the next one resumes. A test fills the fake's lists or tree, sets
 * the options and calls press, then compares the fake's call log and the search's position fields
 * with what it expects. The position stays in the search object between presses, so their order
 * matters, and newSearch sends the next press back to the start. The tests that look inside
 * recipes write record files to the data folder first.
 */
#include "services/FindSearch.h"
#include "support/SampleRecipes.h"
#include "support/QtPrinters.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "support/QvTest.h"
#include "FakeFindOwner.h"

#include <QDir>
#include <ostream>


using namespace qv;

namespace {

// Expected when a pass ends without a single hit; once a pass has had a hit, its end gives the
// next text instead.
const QString kNoMatches = QStringLiteral("Specified region searched, No matches");
const QString kNoMoreMatches = QStringLiteral("Specified region searched, No more matches");
// Expected for empty inventory lists only; an empty style list or recipe tree ends with the "No
// matches" text.
const QString kNothingToSearch = QStringLiteral("No inventory items to be searched");

// Each test gets a fresh owner, search and options, so no position or option carries over from one
// test to the next.
class FindSearchTest : public test::QvTest {
protected:
    // The base set-up runs first; the category is a global counted from 1, so 1 puts list 0 in
    // view.
    void SetUp() override
    {
        QvTest::SetUp();
        currentInvCategory = 1;
    }
    // Puts the global category back to 0 before the base tears down, because the fake's
    // findShowList may have changed it during the test.
    void TearDown() override
    {
        currentInvCategory = 0;
        QvTest::TearDown();
    }

    // Clears the call log first, so owner.calls holds only what this one press did. The search
    // position is left alone, so consecutive calls continue one search.
    FindOutcome press(int16_t mode)
    {
        owner.calls.clear();
        return search.findNext(mode, &owner, options);
    }
    // The key of the recipe node each press selects, until the region is
    // searched ("end") or the press stops ("stopped"); at most `presses`.
    QStringList recipeHits(int presses = 10)
    {
        QStringList out;
        // The bound turns a search that never ends into a list of hits that fails the comparison,
        // instead of a hang.
        for (int i = 0; i < presses; ++i) {
            const FindOutcome o = press(findRecipes);
            if (o == FindOutcome::Found) {
                // The fake logs "node R3" for a selected recipe; dropping the five characters of
                // "node " leaves the key "R3".
                out << owner.calls.last().mid(5);
                continue;
            }
            // Everything that is neither Found nor Stopped counts as "end", so NothingToSearch
            // would look the same here; tests that care also check lastMessage.
            out << (o == FindOutcome::Stopped ? QStringLiteral("stopped") : QStringLiteral("end"));
            break;
        }
        return out;
    }

    // The end message the last press handed back, else the last box shown.
    QString lastMessage() const
    {
        // The notice has to come first: the search hands its end message back through it, while
        // error reports go to the prompt. After a stopped press the notice is empty and the error
        // box is what counts.
        if (search.notice) return search.notice->text;
        return prompt.shown.isEmpty() ? QString() : prompt.last().text;
    }

    // Writes the three recipe files.
    void writeStore(const QList<RecipeRecord>& recipes, const QList<RecipeItemRecord>& items,
                    const QList<CommentRecord>& comments, const QByteArray& commentTail = QByteArray())
    {
        // The folder has to exist before the three files are written into it.
        QDir().mkpath(paths::dataFile(QString()));
        QByteArray r, i, c;
        // Records are joined in list order with nothing between them, so the order of the
        // arguments is the order in the file. The comment tests depend on that.
        for (const RecipeRecord& x : recipes) r += encodeRecipeRecord(x);
        for (const RecipeItemRecord& x : items) i += encodeRecipeItem(x);
        for (const CommentRecord& x : comments) c += encodeCommentRecord(x);
        writeFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), r);
        writeFile(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), i);
        // commentTail follows the encoded comments as raw bytes, which allows content that is not
        // a whole record.
        writeFile(paths::dataFile(QString::fromLatin1(kCommentFileName)), c + commentTail);
    }
    // commentChunks is the number of comment pieces the recipe claims to have. It is set apart
    // from the comment records written, so a test can make the two disagree.
    static RecipeRecord recipe(int id, const QString& name, int commentChunks = 0)
    {
        RecipeRecord r = test::sampleRecipe({id, name});
        r.commentChunks = int16_t(commentChunks);
        return r;
    }
    // The owner is the id of the recipe the ingredient belongs to; 0 marks a free record.
    static RecipeItemRecord item(int owner, const QString& name)
    {
        RecipeItemRecord r;
        r.recipeId = int16_t(owner);
        r.itemName = name;
        return r;
    }
    // Makes one comment piece. A longer comment is several of these with the same owner, in file
    // order.
    static CommentRecord comment(int owner, const QString& text)
    {
        CommentRecord r;
        r.recipeId = int16_t(owner);
        r.commentText = text;
        return r;
    }

    // Handed to the search by address on each press, so a test can change lists, tags or tree
    // between two presses.
    test::FakeFindOwner owner;
    FindSearch search;
    FindOptions options;
};

// Runs prepareFindText and findMatches together, since the target has to be prepared with the same
// two options that the match is then given.
TEST_F(FindSearchTest, MatchingFollowsCaseAndWholeWordOptions)
{
    // With whole words on, the target becomes " ale " and the candidate is matched as if it had a
    // space at both ends. That is why "Pale Ale" and "Ale Yeast" hit, while "Pale Ales" and "ale,
    // brown" miss: an "s" or a comma stands where the space should be.
    struct Case {
        const char* candidate;
        const char* typed;
        bool matchCase;
        bool wholeWords;
        bool hit;
    } cases[] = {
        {"Pale Ale Malt", "pale", false, false, true},
        {"Pale Ale Malt", "pale", true, false, false},
        {"Pale Ale Malt", "Pale", true, false, true},
        {"Pale Ale", "ale", false, true, true},  // a word at the end
        {"Ale Yeast", "ale", false, true, true}, // a word at the start
        {"Pale Ales", "ale", false, true, false},
        {"ale, brown", "ale", false, true, false}, // punctuation belongs to the word
        {"Pale Ales", "ale", false, false, true},
        {"Ale", " ale", false, false, false}, // the typed text is not trimmed
        {"Pale Ale", " ale", false, false, true},
    };
    for (const Case& c : cases) {
        const QString target = prepareFindText(QString::fromLatin1(c.typed), c.matchCase, c.wholeWords);
        EXPECT_EQ(findMatches(QString::fromLatin1(c.candidate), target, c.matchCase, c.wholeWords), c.hit)
            << c.candidate << " / " << c.typed << " case " << c.matchCase << " words " << c.wholeWords;
    }
    // Shows both steps of the preparation: "Ale" is lowered because case is ignored, then gets one
    // space on each side.
    EXPECT_EQ(prepareFindText(QStringLiteral("Ale"), false, true), QStringLiteral(" ale "));
}

// The tab is counted from 1 and the lists from 0, so tab 5 starts at list 4 and goes on with 0, 1,
// 2, 3. Each list is visited once before the region counts as searched.
TEST_F(FindSearchTest, InventoryAllCategoriesGoesRoundFromTheCurrentTab)
{
    // One hit per category, behind an item that does not match.
    for (int c = 0; c < 5; ++c) owner.lists[size_t(c)] = {QStringLiteral("Other"), QStringLiteral("Crystal %1").arg(c)};
    options.text = QStringLiteral("crystal");

    struct Start {
        int tab;
        QList<int> order;
    } starts[] = {{5, {4, 0, 1, 2, 3}}, {2, {1, 2, 3, 4, 0}}};
    for (const Start& s : starts) {
        currentInvCategory = s.tab;
        // The tab was just changed by hand, and only a new search takes its starting category from
        // the tab.
        search.newSearch = true;
        prompt.shown.clear();
        QList<int> order;
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(press(findInventory), FindOutcome::Found);
            order << search.searchCategory;
            // Items are counted from 1, so 2 is the "Crystal" entry behind "Other".
            EXPECT_EQ(search.searchItem, 2);
            const QString sel = QStringLiteral("select %1 2").arg(search.searchCategory);
            const QString click = QStringLiteral("click %1").arg(search.searchCategory);
            // A hit in another category switches the tab before the item is selected.
            const QStringList expected = i == 0 ? QStringList{sel, click}
                                                : QStringList{QStringLiteral("show %1").arg(search.searchCategory), sel, click};
            EXPECT_EQ(owner.calls, expected) << "hit " << i;
        }
        EXPECT_EQ(order, s.order) << "starting on tab " << s.tab;
        // The sixth press would be back at the starting list; it ends the search there instead of
        // finding the first hit again.
        EXPECT_EQ(press(findInventory), FindOutcome::RegionSearched);
        EXPECT_EQ(lastMessage(), kNoMoreMatches);
        EXPECT_EQ(search.notice->title, QStringLiteral("Find"));
        EXPECT_EQ(search.notice->icon, MsgIcon::None);
        EXPECT_TRUE(search.newSearch);
    }
    // After the end the next press starts over, from the tab now in view.
    EXPECT_EQ(press(findInventory), FindOutcome::Found);
    // The last round ended in list 0, and showing that list made the fake set the category to 1.
    // The new search therefore starts in list 0, not on the tab that the round began with.
    EXPECT_EQ(search.searchCategory, currentInvCategory - 1);
}

// Checks that the restricted search stays in its tab, and that an empty region gives another
// outcome than a region without a match.
TEST_F(FindSearchTest, InventoryCurrentCategoryAndEmptyRegions)
{
    // "c" fits items 1 and 3 here but not "Saaz". The "Crystal 40" in list 0 would be a third hit
    // if the search left the current category.
    owner.lists[1] = {QStringLiteral("Cascade"), QStringLiteral("Saaz"), QStringLiteral("Centennial")};
    owner.lists[0] = {QStringLiteral("Crystal 40")};
    currentInvCategory = 2;
    options.currentCategoryOnly = true;
    options.text = QStringLiteral("c");
    ASSERT_EQ(press(findInventory), FindOutcome::Found);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("select 1 1"), QStringLiteral("click 1")}));
    ASSERT_EQ(press(findInventory), FindOutcome::Found);
    EXPECT_EQ(search.searchItem, 3);
    EXPECT_EQ(press(findInventory), FindOutcome::RegionSearched) << "Malt is not searched";
    EXPECT_EQ(lastMessage(), kNoMoreMatches);

    // The previous press ended its search, so this text starts a new one without newSearch being
    // set by hand. The earlier hits no longer count, hence "No matches".
    options.text = QStringLiteral("wheat");
    EXPECT_EQ(press(findInventory), FindOutcome::RegionSearched);
    EXPECT_EQ(lastMessage(), kNoMatches);

    // An empty current category, and all five empty.
    currentInvCategory = 3;
    // Tab 3 is list 2, which was never filled. The full lists 0 and 1 do not help while only the
    // current category is searched.
    EXPECT_EQ(press(findInventory), FindOutcome::NothingToSearch);
    EXPECT_EQ(lastMessage(), kNothingToSearch);
    EXPECT_TRUE(search.newSearch);
    options.currentCategoryOnly = false;
    // With all categories allowed, one filled list would be enough to search, so all five have to
    // be emptied.
    for (QStringList& l : owner.lists) l.clear();
    prompt.shown.clear();
    EXPECT_EQ(press(findInventory), FindOutcome::NothingToSearch);
    EXPECT_EQ(lastMessage(), kNothingToSearch);
    EXPECT_TRUE(owner.calls.isEmpty());
}

// The styles are list 0 of the fake, and the comment of style n is entry n of tags, counted from
// 1.
TEST_F(FindSearchTest, StylesSearchNamesThenCommentsAndNeverWrap)
{
    // "roasted" occurs in the third comment only, so it can be found only when comments are
    // searched too.
    owner.lists[0] = {QStringLiteral("American Pale Ale"), QStringLiteral("Irish Red Ale"), QStringLiteral("Dry Stout")};
    owner.tags = {QStringLiteral("Hoppy and bright."), QString(), QStringLiteral("  roasted barley  ")};

    options.text = QStringLiteral("roasted");
    EXPECT_EQ(press(findStyles), FindOutcome::RegionSearched) << "names only";
    EXPECT_EQ(lastMessage(), kNoMatches);
    options.namesAndComments = true;
    options.wholeWords = true;
    // Whole words is on and the comment has blanks around it; "roasted" still counts as a word,
    // and the hit selects style 3, whose comment it is.
    ASSERT_EQ(press(findStyles), FindOutcome::Found);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("select 0 3"), QStringLiteral("click 0")}));

    options.text = QStringLiteral("ale");
    // The last hit was style 3, the last one; without a new search the next press would go on
    // behind it and miss styles 1 and 2.
    search.newSearch = true;
    EXPECT_EQ(press(findStyles), FindOutcome::Found);
    EXPECT_EQ(search.styleItem, 1);
    EXPECT_EQ(press(findStyles), FindOutcome::Found);
    EXPECT_EQ(search.styleItem, 2);
    EXPECT_EQ(press(findStyles), FindOutcome::RegionSearched);
    EXPECT_EQ(lastMessage(), kNoMoreMatches);
    EXPECT_EQ(press(findStyles), FindOutcome::Found);
    EXPECT_EQ(search.styleItem, 1) << "a new search starts at the first style";

    owner.lists[0].clear();
    search.newSearch = true;
    // Unlike an empty inventory, an empty style list is a region searched without a match.
    EXPECT_EQ(press(findStyles), FindOutcome::RegionSearched);
    EXPECT_EQ(lastMessage(), kNoMatches);
}

// The order is the tree's from top to bottom: the recipes of a group, then the next top-level
// node, whether group or recipe.
TEST_F(FindSearchTest, RecipeTitlesAreSearchedInDisplayOrder)
{
    QStandardItem* ales = owner.addGroup(QStringLiteral("Ales"));
    owner.addRecipe(ales, QStringLiteral("Amber Ale"), 1);
    owner.addRecipe(ales, QStringLiteral("Brown Ale"), 2);
    owner.addGroup(QStringLiteral("Empty"));
    owner.addRecipe(nullptr, QStringLiteral("Blonde Ale"), 5);
    QStandardItem* lagers = owner.addGroup(QStringLiteral("Lagers"));
    owner.addRecipe(lagers, QStringLiteral("Pale Lager"), 3);
    owner.addRecipe(lagers, QStringLiteral("Bock"), 4);

    options.text = QStringLiteral("ale");
    // "Ales" contains the text but is a group, and "Empty" has nothing to enter. R3 hits because
    // "Pale Lager" contains "ale"; R4, "Bock", does not.
    EXPECT_EQ(recipeHits(), (QStringList{"R1", "R2", "R5", "R3", "end"})) << "group names are not candidates";
    EXPECT_EQ(lastMessage(), kNoMoreMatches);
    // After the end the search starts again at the top.
    EXPECT_EQ(recipeHits(1), QStringList{"R1"});

    // A rebuilt tree cannot be continued: the next press starts over.
    owner.tree.clear();
    // Clearing the model deleted its items, so ales and lagers must not be used from here on. The
    // search still stood on R1 of the old tree.
    QStandardItem* all = owner.addGroup(QStringLiteral("All"));
    owner.addRecipe(all, QStringLiteral("Pale Lager"), 3);
    owner.addRecipe(all, QStringLiteral("Amber Ale"), 1);
    // R3 comes first in the new tree, which shows a start from the top and not a continuation
    // behind R1.
    EXPECT_EQ(recipeHits(1), QStringList{"R3"});
    // Nor can a node that was removed.
    all->removeRow(0);
    // Row 0 was R3, the node of the last hit. The search begins again with the remaining recipe,
    // and that hit makes the end message "No more matches".
    EXPECT_EQ(recipeHits(), (QStringList{"R1", "end"}));
    EXPECT_EQ(lastMessage(), kNoMoreMatches);

    owner.tree.clear();
    EXPECT_EQ(recipeHits(), QStringList{"end"});
    EXPECT_EQ(lastMessage(), kNoMatches);
}

// Each recipe has its text in another place: R1 in header fields, R2 in an ingredient, R3 in a
// comment cut into pieces.
TEST_F(FindSearchTest, TitlesAndRecipesLooksIntoTheStoredRecipes)
{
    RecipeRecord amber = recipe(1, QStringLiteral("Amber"));
    amber.dateCreated = QStringLiteral("Mar-14-2021");
    amber.idCode = QStringLiteral("AMB-7");
    amber.labelText = QStringLiteral("Sunset Amber");
    amber.primingComments = QStringLiteral("corn sugar, 3/4 cup");
    // The phrase "dry hopping" runs from the first comment piece into the
    // second; a piece of another recipe lies between them.
    const QString first = QString(114, QLatin1Char('x')) + QStringLiteral(" dry h");
    // The phrase is cut correctly only if the first piece is exactly 120 characters: 114 of "x"
    // plus the six of " dry h".
    ASSERT_EQ(first.size(), 120);
    // Only recipe 3 counts comment pieces, two of them. Recipe 2 counts none, so the piece written
    // for it must not be found, and the pieces of recipe 3 have to be picked by owner and joined
    // without a gap.
    writeStore({amber, recipe(2, QStringLiteral("Brown")), recipe(3, QStringLiteral("IPA"), 2)},
               {item(1, QStringLiteral("Crystal 60")), item(2, QStringLiteral("Cascade Whole Hops")), item(0, QStringLiteral("Freed Malt"))},
               {comment(3, first), comment(2, QStringLiteral("Brown has no piece counted")),
                comment(3, QStringLiteral("opping for a week"))});
    owner.addRecipe(nullptr, QStringLiteral("Amber"), 1);
    owner.addRecipe(nullptr, QStringLiteral("Brown"), 2);
    owner.addRecipe(nullptr, QStringLiteral("IPA"), 3);

    struct Case {
        const char* typed;
        bool wholeWords;
        QStringList hits;
    } cases[] = {
        {"mar-14-2021", false, {"R1", "end"}},
        {"amb-7", false, {"R1", "end"}},
        {"sunset", false, {"R1", "end"}},
        {"3/4 cup", false, {"R1", "end"}},
        {"cascade", false, {"R2", "end"}},
        {"dry hopping", false, {"R3", "end"}},
        {"week", true, {"R3", "end"}},   // the last word of the comment
        {"week ", false, {"end"}},       // the joined text is trimmed of its padding
        {"freed", false, {"end"}},     // a free ingredient record belongs to no recipe
        {"piece counted", false, {"end"}},
    };
    options.titlesAndRecipes = true;
    for (const Case& c : cases) {
        options.text = QString::fromLatin1(c.typed);
        options.wholeWords = c.wholeWords;
        search.newSearch = true;
        EXPECT_EQ(recipeHits(), c.hits) << c.typed;
    }
    options.titlesAndRecipes = false;
    options.wholeWords = false;
    options.text = QStringLiteral("dry hopping");
    search.newSearch = true;
    // The same phrase hit R3 above; with titles only, the stored comment is not consulted.
    EXPECT_EQ(recipeHits(), QStringList{"end"}) << "titles only";
    EXPECT_EQ(lastMessage(), kNoMatches);
}

// A press that meets a damaged record reports it and gives up, but keeps its place, so that one
// bad recipe does not block those behind it.
TEST_F(FindSearchTest, DamagedCommentRecordStopsThePressAndTheNextGoesOn)
{
    // Recipe 1 counts one comment piece, but the comment file's first record is damaged.
    CommentRecord bad = comment(1, QStringLiteral("lost"));
    // A changed end code is enough to make the record count as corrupted, although its owner and
    // text are intact.
    bad.endControlCode = 0;
    writeStore({recipe(1, QStringLiteral("Amber"), 1), recipe(2, QStringLiteral("Target"))}, {}, {bad});
    owner.addRecipe(nullptr, QStringLiteral("Amber"), 1);
    owner.addRecipe(nullptr, QStringLiteral("Target"), 2);
    options.text = QStringLiteral("target");

    // "Titles Only" opens no file, so the damage goes unnoticed.
    EXPECT_EQ(recipeHits(), (QStringList{"R2", "end"}));
    // The log file is made by an error report, so its absence shows that none was made.
    EXPECT_FALSE(QFile::exists(paths::errorLogPath()));

    options.titlesAndRecipes = true;
    search.newSearch = true;
    prompt.shown.clear();
    // "Amber" does not match by title, so its contents are read, and that is where the damaged
    // piece is met.
    EXPECT_EQ(press(findRecipes), FindOutcome::Stopped);
    ASSERT_EQ(prompt.shown.size(), 1) << "only the error report, no message of the search";
    // The empty notice makes lastMessage fall back to the prompt, so the next check reads the
    // error box.
    EXPECT_FALSE(search.notice);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Corrupted Recipe Comment Record in ")));
    const QString log = QString::fromLatin1(readFile(paths::errorLogPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("Error # 32022 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("In Function frmFind!findNextRecipe")));
    EXPECT_TRUE(log.contains(QStringLiteral("QVComment.dat")));
    // With newSearch true the next press would begin at "Amber" again, stop at the same record and
    // never reach "Target".
    EXPECT_FALSE(search.newSearch);
    EXPECT_TRUE(owner.calls.isEmpty());
    // The next press continues after that recipe.
    EXPECT_EQ(recipeHits(), (QStringList{"R2", "end"}));
}

} // namespace
