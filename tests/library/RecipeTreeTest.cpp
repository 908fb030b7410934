/*
 * Checks how recipes are named, ordered, keyed and shown as a tree, from free functions up to the
 * view's model. The first suite takes the parts one at a time: numbering of names, text
 * comparison, the group and text a sort mode gives a node, keys made from slots, single tree
 * edits, and reading the recipe file past bad records. The second suite puts a tree through bulk
 * builds and edits while a TreeModelAdapter follows, then walks the nodes and holds key lookup and
 * adapter to what the walk finds. Trees here have two levels: groups and loose recipes on top,
 * recipes under groups.
 */
#include "library/RecipeTree.h"
#include "kit/UiItemModels.h"
#include "support/SampleRecipes.h"
#include "services/Global.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeStore.h"
#include "support/QvTest.h"
#include "support/RecipeFileBuilders.h"

#include <QFileInfo>
#include <algorithm>

using namespace qv;
using test::rawRecipe;
using test::RawRecord;

namespace {

class RecipeTreeTest : public test::QvTest {};

// The defaults leave style and date null and type and mash 0, so a case spells out just the fields
// its sort mode reads.
RecipeRecord recipe(const QString& name, const QString& style = QString(), int type = 0, const QString& date = QString(),
                    int mash = 0)
{
    return test::sampleRecipe({0, name, style, type, date, mash});
}

TEST_F(RecipeTreeTest, NumberingRunsThroughTheDocumentedSequence)
{
    QStringList seen{QStringLiteral("Pale Ale")};
    // Each name is made from the one before, so one wrong step spoils all that follow. The
    // sequence is not plain counting (10 is followed by 12, then 22, 23, 33), which is why the
    // expected names are written out.
    for (int i = 0; i < 14; ++i) seen.append(*nextNumberedName(seen.last()));
    EXPECT_EQ(seen, (QStringList{"Pale Ale", "Pale Ale 1", "Pale Ale 2", "Pale Ale 3", "Pale Ale 4", "Pale Ale 5",
                                 "Pale Ale 6", "Pale Ale 7", "Pale Ale 8", "Pale Ale 9", "Pale Ale 10", "Pale Ale 12",
                                 "Pale Ale 22", "Pale Ale 23", "Pale Ale 33"}));
    // A name ending in 0, and a number beyond 16 bits.
    EXPECT_EQ(*nextNumberedName(QStringLiteral("Batch 0")), QStringLiteral("Batch 0 1"));
    EXPECT_EQ(*nextNumberedName(QStringLiteral("IPA")), QStringLiteral("IPA 1"));
    // The space before the number is added even when there is no name to put it behind.
    EXPECT_EQ(*nextNumberedName(QString()), QStringLiteral(" 1"));
    // The result is an optional that is empty when no next name can be given, so a caller has to
    // test it before dereferencing.
    EXPECT_FALSE(nextNumberedName(QStringLiteral("Batch 99999")).has_value());
}

TEST_F(RecipeTreeTest, OrderIgnoresCaseAndPutsMarksFirst)
{
    QStringList texts{"stout", "Amber", "<Not Specified>", "amber ale", "2008 Ale", "Bock"};
    std::sort(texts.begin(), texts.end(), treeTextLess);
    EXPECT_EQ(texts, (QStringList{"<Not Specified>", "2008 Ale", "Amber", "amber ale", "Bock", "stout"}));
    // std::sort needs a strict order: a text must not count as less than itself.
    EXPECT_FALSE(treeTextLess("IPA", "IPA"));
}

TEST_F(RecipeTreeTest, PlaceAndTextOfEachSortMode)
{
    // An empty group means the node stands at the top level. Style is trimmed before it becomes a
    // group, and both an empty style and "0" end up under "<Not Specified>". Only the date order
    // puts something before the name, and only when the date could be read.
    const struct {
        int mode;
        RecipeRecord r;
        const char* group;
        const char* text;
    } cases[] = {
        {sortByName, recipe("IPA", "American IPA"), "", "IPA - <Batch Log: 2>"},
        {sortByStyle, recipe("IPA", "  American IPA "), "American IPA", "IPA - <Batch Log: 2>"},
        {sortByStyle, recipe("IPA", ""), "<Not Specified>", "IPA - <Batch Log: 2>"},
        {sortByStyle, recipe("IPA", "0"), "<Not Specified>", "IPA - <Batch Log: 2>"},
        {sortByType, recipe("IPA", "", 1), "Lager", "IPA - <Batch Log: 2>"},
        {sortByDate, recipe("IPA", "", 0, "May-01-2008"), "Year 2008", "2008-05-01 - IPA - <Batch Log: 2>"},
        {sortByDate, recipe("IPA", "", 0, ""), "Unknown Creation Date", "IPA - <Batch Log: 2>"},
        // A date nobody can read is listed as unknown, not left out.
        {sortByDate, recipe("IPA", "", 0, "sometime"), "Unknown Creation Date", "IPA - <Batch Log: 2>"},
        {sortByMashType, recipe("IPA", "", 0, "", 2), "Infusion", "IPA - <Batch Log: 2>"},
    };
    for (const auto& c : cases) {
        const RecipeNodePlace p = recipeNodePlace(c.mode, c.r, QStringLiteral("IPA"), batchLogSuffix(2));
        EXPECT_EQ(p.group, QString::fromLatin1(c.group)) << c.mode;
        EXPECT_EQ(p.text, QString::fromLatin1(c.text)) << c.mode;
    }
    // Without batch logs the suffix is empty, so the node text is the bare name and not one with a
    // count of 0.
    EXPECT_EQ(batchLogSuffix(0), QString());
    // The slots sit at changes in the number of digits and on both sides of 1024 and 32768, with
    // zero and a negative one added.
    for (const auto& [slot, key] : {std::pair{12, "R12"}, {1, "R1"}, {9, "R9"}, {10, "R10"}, {1023, "R1023"},
                                    {1024, "R1024"}, {32767, "R32767"}, {0, "R0"}, {-5, "R-5"}, {32768, "R32768"}}) {
        QString made = recipeNodeKey(slot);
        EXPECT_EQ(made, QString::fromLatin1(key)) << slot;
        // 0 stands for "no recipe slot". "R0" and "R-5" can be made but read back as 0, while
        // 32768 reads back whole, so slots are not limited to 15 bits.
        EXPECT_EQ(slotOfNodeKey(made), slot > 0 ? slot : 0) << slot;
        // A key changed by its holder changes only there.
        made += QLatin1Char('x');
        made[0] = QLatin1Char('Q');
        EXPECT_EQ(recipeNodeKey(slot), QString::fromLatin1(key)) << slot;
        // fromUtf16 gets no length and reads up to the terminating null, so this also checks that
        // the key's characters end where its size says.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(recipeNodeKey(slot).utf16())), QString::fromLatin1(key)) << slot;
    }
    // A group key that does not have the form of a recipe key gives 0 too, so the result tells
    // groups from recipes.
    EXPECT_EQ(slotOfNodeKey(QStringLiteral("Year 2008")), 0);
}

// The bulk build orders each level as the one-by-one comparison does, for
// marks, digits, letters beyond ASCII and texts equal but for case.
TEST_F(RecipeTreeTest, BulkBuildOrdersAsTheComparison)
{
    // "Bock" is in the list twice on purpose: identical texts show whether the build keeps them in
    // the order they were given.
    const QStringList few{"stout", "Amber", "<Not Specified>", "amber ale", "2008 Ale", "Bock", "\u00c4pfel",
                          "apfel", "\u00e4pfel", "Zwickel", "_x", "AMBER", "amber", "9", "B\u00f6ck", "bock 2",
                          "Bock", "\u00e9t\u00e9", "Ete", "", " lead", "Bock Bock Bock 1", "Bock Bock Bock",
                          "bock bock bock 1", "Bock Bock Bocks", "Bock Bock Bock Bock b", "Bock Bock Bock Bock A",
                          "bock bock bock bock a"};
    // A level with more than 255 different characters (Greek and Cyrillic in
    // both cases, ideographs), texts that differ only far in, and in one character.
    QStringList many = few;
    // The Greek and Cyrillic loop puts its characters both first and behind "Ale ", so they matter
    // at different depths of the comparison.
    for (char16_t c = 0x391; c < 0x4ff; c += 3)
        many << QString(QChar(c)) + QStringLiteral("ale") << QStringLiteral("Ale ") + QChar(c) + QChar(c + 1);
    // 160 steps of two cover 320 ideographs, which alone is more than 255 different characters.
    for (char16_t c = 0x4e00; c < 0x4f40; c += 2) many << QStringLiteral("Ale ") + QChar(c) << QString(QChar(c + 1));
    many << QStringLiteral("Ale \u0391") << QStringLiteral("Ale \u03b1") << QStringLiteral("Ale \u0391\u0392x");
    // ASCII where the texts first differ, letters beyond it only far in.
    QStringList ascii;
    for (const QString& t : few)
        if (std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 128; })) ascii << t;
    // These share their first 20 characters, so the letters beyond ASCII decide only at the 21st,
    // where they meet a letter, a mark and a digit from ASCII.
    ascii << QStringLiteral("Bock Bock Bock Bock \u00e9") << QStringLiteral("Bock Bock Bock Bock E")
          << QStringLiteral("Bock Bock Bock Bock \u00c9t\u00e9") << QStringLiteral("Bock Bock Bock Bock e")
          << QStringLiteral("Bock Bock Bock Bock ~") << QStringLiteral("Bock Bock Bock Bock 7");
    // Bare, and all behind one shared beginning (as the texts of one date are).
    for (const auto& [texts, prefix] : {std::pair{few, QString()}, std::pair{few, QStringLiteral("2008-05-01 - ")},
                                        std::pair{many, QString()}, std::pair{many, QStringLiteral("Year ")},
                                        std::pair{ascii, QString()}, std::pair{ascii, QStringLiteral("2008-05-01 - ")}}) {
        QList<RecipeTreeNode> nodes;
        QStringList groups;
        // nodes and groups run in parallel: groups[i] is the parent key of nodes[i], and an empty
        // one puts the node at the top level. The key comes from the position, so nodes with the
        // same text can still be told apart in the result.
        for (int i = 0; i < texts.size(); ++i) {
            RecipeTreeNode n;
            n.key = recipeNodeKey(i + 1);
            n.text = n.tag = prefix + texts[i];
            nodes.append(n);
            groups.append(QString());
        }
        QList<RecipeTreeNode> expected = nodes;
        // The sort has to be stable, as the build is held to the input order for identical texts.
        // In the first list "Bock" is at positions 5 and 16, so R6 must come before R17.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const RecipeTreeNode& a, const RecipeTreeNode& b) { return treeTextLess(a.text, b.text); });
        QStringList expectedKeys;
        for (const RecipeTreeNode& n : expected) expectedKeys.append(n.key);
        RecipeTree tree;
        tree.build(nodes, groups);
        EXPECT_EQ(tree.childKeys(QString()), expectedKeys) << prefix.toStdString() << texts.size();
    }
}

// The comparison is the plain rule: character by character, marks before
// digits before letters, then the case-folded character; then the shorter
// text; texts equal but for case in a fixed order.
TEST_F(RecipeTreeTest, ComparisonFollowsThePlainRule)
{
    // A slow, direct statement of the rule, used as the measure for treeTextLess. The kind is
    // compared before the character itself, so a digit goes before a letter whatever their code
    // values are.
    const auto plain = [](const QString& a, const QString& b) {
        const auto kind = [](QChar c) { return c.isDigit() ? 1 : c.isLetter() ? 2 : 0; };
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (kind(a[i]) != kind(b[i])) return kind(a[i]) < kind(b[i]);
            const char16_t fa = a[i].toCaseFolded().unicode(), fb = b[i].toCaseFolded().unicode();
            if (fa != fb) return fa < fb;
        }
        if (a.size() != b.size()) return a.size() < b.size();
        // Reached only when both texts have the same length and fold to the same characters. The
        // code values then decide, so "ALE" comes before "Ale", and only identical texts are
        // equal.
        return a < b;
    };
    // Some characters are not what they seem: superscript two is no decimal digit and counts as a
    // mark, the Arabic-Indic zero is a digit, the ideograph is a letter, and the last one is a
    // surrogate pair whose halves are compared one by one as marks.
    const QStringList chars{" ",      "!",      "0",      "9",      "A",      "a",      "Z",      "z",
                            "_",      "~",      "\u00c4", "\u00e4", "\u00df", "\u0391", "\u03b1", "\u0660",
                            "\u00b2", "\u4e00", "\u0130", "\u0131", "\U0001F37A"};
    // 21 single characters, 168 pairs and 4 words make 193 texts. Comparing each with each, itself
    // included, gives 37249 checks and covers both directions of every pair.
    QStringList texts = chars;
    for (const QString& x : chars)
        for (const QString& y : {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("-")})
            texts << x + y << y + x;
    texts << QString() << QStringLiteral("Ale") << QStringLiteral("ALE") << QStringLiteral("ale 2");
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(treeTextLess(a, b), plain(a, b)) << a.toStdString() << " / " << b.toStdString();
}

// Creation dates in the stored form and near it, in the date order.
TEST_F(RecipeTreeTest, DateOrderReadsEveryFormOfTheDate)
{
    // The date must exist in the calendar: Feb-29 passes in 2008 and 2000 but not in 1900, and day
    // 0 and year 0 fail. Month names are read in either case and a one-digit day is accepted. A
    // two-digit year is taken literally: 08 is the year 8, padded to 0008 in the prefix but not in
    // the group.
    const struct {
        const char* date;
        const char* group;
        const char* prefix;
    } cases[] = {
        {"May-01-2008", "Year 2008", "2008-05-01 - "},
        {"may-01-2008", "Year 2008", "2008-05-01 - "},
        {"DEC-31-1999", "Year 1999", "1999-12-31 - "},
        {"Feb-30-2008", "Unknown Creation Date", ""},
        {"Feb-29-2008", "Year 2008", "2008-02-29 - "},
        {"Feb-29-2000", "Year 2000", "2000-02-29 - "},
        {"Feb-29-1900", "Unknown Creation Date", ""},
        {"Apr-31-2008", "Unknown Creation Date", ""},
        {"Jan-00-2008", "Unknown Creation Date", ""},
        {"Dec-31-9999", "Year 9999", "9999-12-31 - "},
        {"Jan-01-0000", "Unknown Creation Date", ""},
        {"Xyz-01-2008", "Unknown Creation Date", ""},
        {"May-1-2008", "Year 2008", "2008-05-01 - "},
        {"May-01-08", "Year 8", "0008-05-01 - "},
    };
    for (const auto& c : cases) {
        const QString date = QString::fromLatin1(c.date);
        // With an empty batch log suffix the text is just prefix and name, so it can be checked
        // against creationDatePrefix for the same date.
        const RecipeNodePlace p = recipeNodePlace(sortByDate, recipe("IPA", "", 0, date), QStringLiteral("IPA"), {});
        EXPECT_EQ(p.group, QString::fromLatin1(c.group)) << c.date;
        EXPECT_EQ(p.text, QString::fromLatin1(c.prefix) + QStringLiteral("IPA")) << c.date;
        EXPECT_EQ(creationDatePrefix(date), QString::fromLatin1(c.prefix)) << c.date;
    }
}

TEST_F(RecipeTreeTest, TreeKeepsEveryLevelSortedAndGroupsStay)
{
    RecipeTree t;
    int added = 0;
    // Connected before the first add, so the count takes in groups as well as recipes. Two groups
    // and two recipes make 4; the refused adds must not emit.
    QObject::connect(&t, &RecipeTree::nodeAdded, [&] { ++added; });
    // Groups have to exist before recipes are put under them: addRecipe refuses an unknown group
    // and does not create it.
    ASSERT_TRUE(t.addGroup("Stout"));
    ASSERT_TRUE(t.addGroup("<Not Specified>"));
    ASSERT_TRUE(t.addRecipe("R3", "Stout", "oatmeal", "oatmeal"));
    ASSERT_TRUE(t.addRecipe("R1", "Stout", "Dry", "Dry"));
    EXPECT_FALSE(t.addRecipe("R1", "Stout", "Again", "Again")); // one node per slot
    EXPECT_FALSE(t.addRecipe("R9", "Porter", "X", "X"));        // no such group
    EXPECT_EQ(t.childKeys(QString()), (QStringList{"<Not Specified>", "Stout"}));
    EXPECT_EQ(t.childKeys("Stout"), (QStringList{"R1", "R3"}));
    EXPECT_EQ(added, 4);
    EXPECT_EQ(t.node("Stout")->image, "ClosedBook");
    EXPECT_EQ(t.node("Stout")->tag, "Parent");
    EXPECT_EQ(t.node("R3")->image, "Leaf");

    // A new text moves the node to its place.
    ASSERT_TRUE(t.setText("R1", "Sweet"));
    EXPECT_EQ(t.childKeys("Stout"), (QStringList{"R3", "R1"}));
    ASSERT_TRUE(t.moveRecipe("R1", "<Not Specified>"));
    EXPECT_EQ(t.parentOf("R1"), "<Not Specified>");

    // The tags count for the numbering; uniqueName passes group nodes over.
    EXPECT_TRUE(t.tagExists("Parent"));
    EXPECT_EQ(t.uniqueName("Parent"), "Parent");
    EXPECT_EQ(t.uniqueName("oatmeal"), "oatmeal (Duplicate)");
    // Tags are matched by exact case, unlike the sort order, so "Oatmeal" is free although
    // "oatmeal" is taken.
    EXPECT_EQ(t.uniqueName("Oatmeal"), "Oatmeal");

    // Removing the last recipe of a group leaves the group.
    ASSERT_TRUE(t.removeRecipe("R3"));
    // A group's key is refused here, so a group cannot be taken away by the call meant for
    // recipes.
    EXPECT_FALSE(t.removeRecipe("Stout"));
    EXPECT_TRUE(t.contains("Stout"));
    EXPECT_TRUE(t.childKeys("Stout").isEmpty());
    // Only R1 is left, now under "<Not Specified>"; the two groups are not counted.
    EXPECT_EQ(t.recipeNodeCount(), 1);
    // Removing R3 also released its tag, so the name can be used again without an addition.
    EXPECT_EQ(t.uniqueName("oatmeal"), "oatmeal");
}

TEST_F(RecipeTreeTest, ReadingPassesOverDamagedRecordsAndFindsTheFreeSlot)
{
    const QString file = dataPath(QString::fromLatin1(kRecipeFileName));
    // A record with number 0 is free, and the first of them is the next slot: 1, 0, 3, 0 gives 2.
    // Without one, the next slot lies behind the last record. A damaged record is skipped but not
    // offered as free, so damage in record 2 of 3 gives 4, not 2.
    const struct {
        QList<RawRecord> records;
        QStringList names;
        int nextFree;
        bool damageReported;
    } cases[] = {
        {{}, {}, 1, false},
        {{rawRecipe(1, "A"), rawRecipe(2, "B")}, {"A", "B"}, 3, false},
        {{rawRecipe(1, "A"), rawRecipe(0, "gone"), rawRecipe(3, "C"), rawRecipe(0, "gone")}, {"A", "C"}, 2, false},
        {{rawRecipe(1, "A"), RawRecord(rawRecipe(2, "B")).codes(201), rawRecipe(3, "C")}, {"A", "C"}, 4, true},
        {{rawRecipe(0, "gone"), RawRecord(rawRecipe(2, "B")).codes(200, 0)}, {}, 1, true},
    };
    for (const auto& c : cases) {
        // Messages from the case before would otherwise be taken for damage reported by this one.
        prompt.shown.clear();
        writeFile(file, test::joinRecords(c.records));
        QStringList names;
        QList<int> recordSlots;
        const int next = readStoredRecipes([&](RecipeRecord& r) {
            names.append(trimBlanks(r.recipeName));
            recordSlots.append(r.recipeId);
        });
        EXPECT_EQ(names, c.names);
        // Each is handed over under the record it was read from.
        for (qsizetype i = 0; i < recordSlots.size(); ++i) EXPECT_EQ(recordSlots[i], trimBlanks(names[i]) == "C" ? 3 : i + 1);
        EXPECT_EQ(next, c.nextFree);
        EXPECT_EQ(!prompt.shown.isEmpty(), c.damageReported);
        if (c.damageReported) {
            EXPECT_TRUE(prompt.last().text.startsWith("Corrupted Recipe Record(s) in QVRecipe.dat, Bad Records Ignored"));
        }
    }
    // A missing file is created empty.
    QFile::remove(file);
    EXPECT_EQ(readStoredRecipes([](RecipeRecord&) {}), 1);
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace

namespace {

// Every key the tree holds, found through its hash where a walk finds it.
// The view's adapter shows the same node at the same place, found by its key.
void expectViewMatches(const TreeModelAdapter& view, const QString& key, int row, const QString& parentKey)
{
    const QModelIndex at = view.indexOfKey(key);
    // A failed ASSERT returns from this helper only; the caller goes on with its next node.
    ASSERT_TRUE(at.isValid()) << key.toStdString();
    EXPECT_EQ(at.row(), row) << key.toStdString();
    // The parent of a top-level node is an invalid index, for which keyOf must give the empty key
    // the tree itself uses for the top level.
    EXPECT_EQ(TreeModelAdapter::keyOf(at.parent()), parentKey) << key.toStdString();
    EXPECT_EQ(TreeModelAdapter::keyOf(view.index(row, 0, at.parent())), key);
}

// Takes the walk over the node lists as the truth and checks every lookup against it. Call it
// after each change: an edit shifts the rows of neighbours that were not touched themselves, and
// stale places show up only there.
void expectIndexMatchesAWalk(const RecipeTree& tree, const TreeModelAdapter* view = nullptr)
{
    if (view) {
        EXPECT_EQ(view->rowCount(), tree.topLevel().size());
    }
    int recipes = 0;
    for (int i = 0; i < tree.topLevel().size(); ++i) {
        const RecipeTreeNode& n = tree.topLevel()[i];
        // Compares addresses, not contents: the lookup has to return the very node held in the
        // list, so an entry left pointing to an old place fails even if the text is the same.
        ASSERT_EQ(tree.node(n.key), &n) << n.key.toStdString();
        EXPECT_EQ(tree.parentOf(n.key), QString());
        EXPECT_EQ(tree.indexOf(n.key), i);
        EXPECT_TRUE(tree.tagExists(n.tag));
        if (view) {
            expectViewMatches(*view, n.key, i, QString());
            EXPECT_EQ(view->rowCount(view->indexOfKey(n.key)), n.children.size());
            EXPECT_EQ(view->indexOfKey(n.key).data().toString(), n.text);
            EXPECT_EQ(view->indexOfKey(n.key).data(imageRole).toString(), n.image);
        }
        // Loose recipes at the top level count as recipes, groups do not.
        if (!n.group) ++recipes;
        for (int j = 0; j < n.children.size(); ++j) {
            const RecipeTreeNode& c = n.children[j];
            ASSERT_EQ(tree.node(c.key), &c) << c.key.toStdString();
            EXPECT_EQ(tree.parentOf(c.key), n.key);
            EXPECT_EQ(tree.indexOf(c.key), j);
            EXPECT_TRUE(tree.tagExists(c.tag));
            if (view) expectViewMatches(*view, c.key, j, n.key);
            ++recipes;
        }
    }
    EXPECT_EQ(tree.recipeNodeCount(), recipes);
}

TEST(RecipeTreeIndexTest, KeyToNodeStaysRightAcrossEveryChange)
{
    RecipeTree tree;
    // A bulk build as the list makes it: groups, equal texts, several levels.
    QList<RecipeTreeNode> nodes;
    QStringList groups;
    // A group's key is its name, which is how recipes refer to it as their parent. All groups
    // carry the same tag, so tags do not identify nodes.
    auto group = [&](const QString& name) {
        RecipeTreeNode g;
        g.key = g.text = name;
        g.tag = QString::fromLatin1(kGroupTag);
        g.group = true;
        nodes.append(g);
        groups.append(QString());
    };
    // Hides the function of the same name above: this one adds a finished tree node under a given
    // key and does not make a record.
    auto recipe = [&](int slot, const QString& groupKey, const QString& text) {
        RecipeTreeNode n;
        n.key = recipeNodeKey(slot);
        n.text = n.tag = text;
        nodes.append(n);
        groups.append(groupKey);
    };
    group(QStringLiteral("Stout"));
    recipe(1, QStringLiteral("Stout"), QStringLiteral("Dry"));
    group(QStringLiteral("Ale"));
    recipe(2, QStringLiteral("Ale"), QStringLiteral("pale"));
    // Differs from R2 only in case. Capital P has the lower code value, so R3 must end up ahead of
    // R2 although it was added later.
    recipe(3, QStringLiteral("Ale"), QStringLiteral("Pale"));
    recipe(4, QStringLiteral("Stout"), QStringLiteral("Oatmeal"));
    recipe(5, QString(), QStringLiteral("Loose"));
    // Group names that look like recipe keys, or nearly.
    group(QStringLiteral("R8"));
    group(QStringLiteral("R09"));
    recipe(9, QStringLiteral("R09"), QStringLiteral("Nine"));
    // The view follows from here on; it finds its nodes as the tree places them.
    const TreeModelAdapter view(&tree);
    tree.build(nodes, groups);
    expectIndexMatchesAWalk(tree, &view);
    // The group named "R8" already holds the key that slot 8 would get, so the recipe is refused.
    // "R09" and "R9" are different keys, though both numbers read as 9.
    EXPECT_FALSE(tree.addRecipe(QStringLiteral("R8"), QString(), QStringLiteral("Taken"), QStringLiteral("Taken")));
    EXPECT_EQ(tree.childCount(QStringLiteral("R8")), 0);
    EXPECT_EQ(tree.childCount(QStringLiteral("R09")), 1);
    EXPECT_EQ(tree.childCount(QStringLiteral("R9")), 0);
    // Texts equal but for case take one fixed order.
    EXPECT_EQ(tree.childKeys(QStringLiteral("Ale")), (QStringList{"R3", "R2"}));

    // Save (a renamed recipe moves), Save As and import (added), delete.
    ASSERT_TRUE(tree.setText(QStringLiteral("R4"), QStringLiteral("Attic")));
    // "Attic" now sorts ahead of "Dry", so R1 drops from row 0 to row 1 without having been
    // edited.
    expectIndexMatchesAWalk(tree, &view);
    ASSERT_TRUE(tree.moveRecipe(QStringLiteral("R1"), QStringLiteral("Ale")));
    expectIndexMatchesAWalk(tree, &view);
    ASSERT_TRUE(tree.addRecipe(QStringLiteral("R6"), QStringLiteral("Stout"), QStringLiteral("Dry"), QStringLiteral("Dry 1")));
    ASSERT_TRUE(tree.addGroup(QStringLiteral("Cider")));
    ASSERT_TRUE(tree.addRecipe(QStringLiteral("R7"), QStringLiteral("Cider"), QStringLiteral("Apple"), QStringLiteral("Apple")));
    expectIndexMatchesAWalk(tree, &view);
    // Keys are unique in the whole tree, not per group: R7 is under "Cider" and is refused at the
    // top level as well.
    EXPECT_FALSE(tree.addRecipe(QStringLiteral("R7"), QString(), QStringLiteral("Again"), QStringLiteral("Again")));
    ASSERT_TRUE(tree.removeRecipe(QStringLiteral("R2")));
    EXPECT_EQ(tree.node(QStringLiteral("R2")), nullptr);
    // "pale" went with R2 while "Pale" still belongs to R3, so the tags of texts equal but for
    // case are kept apart.
    EXPECT_FALSE(tree.tagExists(QStringLiteral("pale")));
    EXPECT_TRUE(tree.tagExists(QStringLiteral("Pale")));
    expectIndexMatchesAWalk(tree, &view);
    EXPECT_EQ(tree.uniqueName(QStringLiteral("Pale")), QStringLiteral("Pale (Duplicate)"));
    EXPECT_EQ(tree.uniqueName(QStringLiteral("Parent")), QStringLiteral("Parent"));
    // An empty parent key moves the recipe to the top level; the group "R09" stays behind without
    // children.
    ASSERT_TRUE(tree.moveRecipe(QStringLiteral("R9"), QString()));
    ASSERT_TRUE(tree.setText(QStringLiteral("R3"), QStringLiteral("Zebra")));
    expectIndexMatchesAWalk(tree, &view);
    // Several added ahead of the others at once: every place moves by more than one.
    for (int slot = 20; slot < 25; ++slot)
        ASSERT_TRUE(
            tree.addRecipe(recipeNodeKey(slot), QString(), QStringLiteral("A%1").arg(slot), QStringLiteral("A")));
    // These three agree in everything but the key, so only the key can tell their rows apart.
    for (int slot = 25; slot < 28; ++slot)
        ASSERT_TRUE(
            tree.addRecipe(recipeNodeKey(slot), QStringLiteral("Ale"), QStringLiteral("A"), QStringLiteral("B")));
    expectIndexMatchesAWalk(tree, &view);
    tree.clear();
    EXPECT_EQ(tree.node(QStringLiteral("R3")), nullptr);
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_FALSE(view.indexOfKey(QStringLiteral("R3")).isValid());
    EXPECT_FALSE(tree.tagExists(QStringLiteral("Pale")));
}

// A library larger than the view's nodes come in at once: nodes made before
// and after the first thousands stay where the view finds them through later
// adds, moves and removes, and a second build replaces them all.
TEST(RecipeTreeIndexTest, ViewOfALargeTreeFollowsEditsAndRebuilds)
{
    // Fills the tree with three groups and the given number of recipes in consecutive slots from
    // firstSlot. It can be called again on the same tree, since build replaces what was there.
    const auto build = [](RecipeTree& tree, int recipes, int firstSlot) {
        QList<RecipeTreeNode> nodes;
        QStringList groups;
        for (const char* name : {"Ale", "Lager", "Stout"}) {
            RecipeTreeNode g;
            g.key = g.text = QString::fromLatin1(name);
            g.tag = QString::fromLatin1(kGroupTag);
            g.group = true;
            nodes.append(g);
            groups.append(QString());
        }
        for (int i = 0; i < recipes; ++i) {
            RecipeTreeNode n;
            n.key = recipeNodeKey(firstSlot + i);
            // 7919 is prime and divides neither 2600 nor 1500, so each number below recipes comes
            // up exactly once, but scattered: with 2600 the texts begin 0, 119, 238. The build
            // thus gets unsorted input without repeated texts.
            n.text = n.tag = QStringLiteral("Brew %1").arg((i * 7919) % recipes);
            nodes.append(n);
            // Recipes go in turn to the three groups and the top level, so 2600 of them put 650 in
            // each place.
            groups.append(i % 4 == 3 ? QString() : QString::fromLatin1(i % 4 == 0 ? "Ale" : i % 4 == 1 ? "Lager" : "Stout"));
        }
        tree.build(nodes, groups);
    };
    RecipeTree tree;
    const TreeModelAdapter view(&tree);
    build(tree, 2600, 1);
    expectIndexMatchesAWalk(tree, &view);
    ASSERT_TRUE(tree.addRecipe(recipeNodeKey(3000), QStringLiteral("Lager"), QStringLiteral("Aaa"), QStringLiteral("Aaa")));
    // The edits reach both ends and the middle of the slots: 1 goes from "Ale" to "Stout", 2600
    // from the top level into "Ale", and 1300 becomes the last top-level row with "Zzz".
    ASSERT_TRUE(tree.moveRecipe(recipeNodeKey(1), QStringLiteral("Stout")));
    ASSERT_TRUE(tree.moveRecipe(recipeNodeKey(2600), QStringLiteral("Ale")));
    ASSERT_TRUE(tree.setText(recipeNodeKey(1300), QStringLiteral("Zzz")));
    ASSERT_TRUE(tree.removeRecipe(recipeNodeKey(2)));
    ASSERT_TRUE(tree.removeRecipe(recipeNodeKey(2599)));
    expectIndexMatchesAWalk(tree, &view);
    // Other slots: no node of the first build is left in the view.
    build(tree, 1500, 5000);
    expectIndexMatchesAWalk(tree, &view);
    // Slot 1 came from the first build and 3000 from a single add; the second build uses 5000 to
    // 6499, so neither key may be found any more.
    EXPECT_FALSE(view.indexOfKey(recipeNodeKey(1)).isValid());
    EXPECT_FALSE(view.indexOfKey(recipeNodeKey(3000)).isValid());
}

} // namespace
