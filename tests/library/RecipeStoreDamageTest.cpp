#include "library/RecipeStore.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeTree.h"
#include "support/QvTest.h"
#include "support/RecipeFileBuilders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>

using namespace qv;
using test::rawComment;
using test::rawItem;
using test::rawRecipe;
using test::RawRecord;

namespace {

class RecipeStoreDamageTest : public test::QvTest {
protected:
    QString file(const char* name) const { return dataPath(QString::fromLatin1(name)); }

    // Three recipes with ingredients and comments, each stored whole.
    void writeThreeRecipes()
    {
        writeFile(file(kRecipeFileName),
                  test::joinRecords({rawRecipe(1, "Ale", 2, 1), rawRecipe(2, "Bock", 1, 1), rawRecipe(3, "Cider", 1, 1)}));
        writeFile(file(kRecipeItemFileName),
                  test::joinRecords({rawItem(1, "Pale"), rawItem(2, "Munich"), rawItem(1, "Hops"), rawItem(3, "Apple")}));
        writeFile(file(kCommentFileName),
                  test::joinRecords({rawComment(1, "ale note"), rawComment(2, "bock note"), rawComment(3, "cider note")}));
    }

    // The texts told while the list is built.
    QStringList buildList()
    {
        const qsizetype before = prompt.shown.size();
        readRecipeListNodes(sortByName, {}, &store);
        QStringList told;
        for (qsizetype i = before; i < prompt.shown.size(); ++i) told << prompt.shown[i].text;
        return told;
    }

    // Every copy of the named file under Backups, by content.
    QList<QByteArray> copiesOf(const char* name) const
    {
        QList<QByteArray> out;
        QDirIterator it(paths::backupsFolder(), {QString::fromLatin1(name)}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << readFile(it.next());
        return out;
    }

    // A new recipe stored the way an import stores it; its slot, 0 when refused.
    int storeNewRecipe(const QString& name, const QStringList& items = {}, const QString& comment = QString())
    {
        RecipeData r;
        RecipeStore::initNewRecipe(r);
        r.recipe.recipeName = name;
        r.recipe.itemCount = static_cast<int16_t>(items.size());
        for (int i = 0; i < items.size(); ++i) r.items[i + 1].itemName = items[i];
        r.comments = comment;
        r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        const SaveOutcome out = store.saveRecipe(r, SaveKind::FirstSave);
        return out.saved ? out.slot : 0;
    }

    RecipeStore store;
};

// Each damage of a recipe file the list's build meets: told naming the file
// (the pools' at the first build of the run), a copy of the file as found kept
// once in Backups, and a later save leaves that copy as it was. The recipe
// files have no header or version, so the damages are a cut, a bad control
// code and an emptied file.
TEST_F(RecipeStoreDamageTest, EveryDamagedRecipeFileIsToldAndCopiedOnce)
{
    const struct {
        const char* what;
        const char* damagedFile;
        std::function<void()> damage;
        const char* told; // a part of the one message naming the file
        bool toldAtEveryBuild = false; // the recipe file's damage is told whenever the list is built
    } cases[] = {
        {"recipe file cut mid-record", kRecipeFileName,
         [this] {
             ASSERT_TRUE(QFile::resize(file(kRecipeFileName), 2 * kRecipeRecordLength + 100));
         },
         "The data file QVRecipe.dat is damaged: it ends in the middle of a recipe", true},
        {"recipe record with a bad control code", kRecipeFileName,
         [this] {
             writeFile(file(kRecipeFileName),
                         test::joinRecords({rawRecipe(1, "Ale", 2, 1), RawRecord(rawRecipe(2, "Bock", 1, 1)).codes(201),
                                            rawRecipe(3, "Cider", 1, 1)}));
         },
         "Corrupted Recipe Record(s) in QVRecipe.dat", true},
        {"ingredient file emptied", kRecipeItemFileName,
         [this] { writeFile(file(kRecipeItemFileName), QByteArray()); },
         "The data file QVRItems.dat is damaged: it is empty while QVRecipe.dat lists 3 recipes with ingredients"},
        {"ingredient file cut mid-record", kRecipeItemFileName,
         [this] {
             ASSERT_TRUE(QFile::resize(file(kRecipeItemFileName), 3 * kRecipeItemRecordLength + 40));
         },
         "The data file QVRItems.dat is damaged: it ends in the middle of a record"},
        {"ingredient record with a bad control code", kRecipeItemFileName,
         [this] {
             writeFile(file(kRecipeItemFileName),
                         test::joinRecords({rawItem(1, "Pale"), RawRecord(rawItem(2, "Munich")).codes(200, 7),
                                            rawItem(1, "Hops"), rawItem(3, "Apple")}));
         },
         "The data file QVRItems.dat is damaged: its record 2 is damaged"},
        {"comment file emptied", kCommentFileName,
         [this] { writeFile(file(kCommentFileName), QByteArray()); },
         "The data file QVComment.dat is damaged: it is empty while QVRecipe.dat lists 3 recipes with comments"},
        {"comment file cut mid-record", kCommentFileName,
         [this] {
             ASSERT_TRUE(QFile::resize(file(kCommentFileName), 2 * kCommentRecordLength + 1));
         },
         "The data file QVComment.dat is damaged: it ends in the middle of a record"},
        {"comment record with a bad control code", kCommentFileName,
         [this] {
             writeFile(file(kCommentFileName),
                         test::joinRecords({RawRecord(rawComment(1, "ale note")).codes(0, 299),
                                            rawComment(2, "bock note"), rawComment(3, "cider note")}));
         },
         "The data file QVComment.dat is damaged: its record 1 is damaged"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A data folder of its own: each damage is told once per folder and run.
        paths::setProgramFolder(path(QStringLiteral("case%1").arg(++n)));
        ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
        store = RecipeStore();
        writeThreeRecipes();
        c.damage();
        const QByteArray damaged = readFile(file(c.damagedFile));

        const QString name = QString::fromLatin1(c.damagedFile);
        const auto naming = [&name](const QStringList& told) {
            QStringList out;
            for (const QString& t : told)
                if (t.contains(name)) out << t;
            return out;
        };
        const QStringList first = naming(buildList());
        ASSERT_EQ(first.size(), 1);
        EXPECT_TRUE(first[0].contains(QString::fromLatin1(c.told))) << first[0].toStdString();
        EXPECT_EQ(naming(buildList()).size(), c.toldAtEveryBuild ? 1 : 0);

        ASSERT_EQ(copiesOf(c.damagedFile).size(), 1);
        EXPECT_EQ(copiesOf(c.damagedFile).first(), damaged);
        // A save (refused where a pool's damage stops it) leaves the copy.
        storeNewRecipe(QStringLiteral("Porter"), {"Black"}, QStringLiteral("dark"));
        EXPECT_EQ(copiesOf(c.damagedFile).first(), damaged);
    }
}

// An emptied pool is named at the build, and the recipe file whose counts
// say what was lost is kept beside it.
TEST_F(RecipeStoreDamageTest, EmptiedPoolKeepsTheRecipeFileToo)
{
    writeThreeRecipes();
    const QByteArray recipes = readFile(file(kRecipeFileName));
    writeFile(file(kRecipeItemFileName), QByteArray());
    buildList();
    ASSERT_EQ(copiesOf(kRecipeFileName).size(), 1);
    EXPECT_EQ(copiesOf(kRecipeFileName).first(), recipes);
    // Pools emptied while no recipe counts any records of them are no damage.
    paths::setProgramFolder(path(QStringLiteral("plain")));
    ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
    store = RecipeStore();
    writeFile(file(kRecipeFileName), test::joinRecords({rawRecipe(1, "Ale"), rawRecipe(2, "Bock")}));
    writeFile(file(kRecipeItemFileName), QByteArray());
    writeFile(file(kCommentFileName), QByteArray());
    EXPECT_TRUE(buildList().isEmpty());
    EXPECT_FALSE(QDir(paths::backupsFolder()).exists() &&
                 !QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// A recipe file cut short keeps the ingredients and comments of the recipes
// it lost in the pools: new recipes pass their slots over, so nothing of
// theirs is written over, and the file gets no gap.
TEST_F(RecipeStoreDamageTest, SlotsOfLostRecipesArePassedOverWhileTheirRecordsExist)
{
    for (const qint64 cutTo : {qint64(kRecipeRecordLength), qint64(kRecipeRecordLength) + 700}) {
        SCOPED_TRACE(cutTo);
        paths::setProgramFolder(path(QStringLiteral("cut%1").arg(cutTo)));
        ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
        store = RecipeStore();
        writeThreeRecipes();
        const QByteArray items = readFile(file(kRecipeItemFileName));
        const QByteArray comments = readFile(file(kCommentFileName));
        ASSERT_TRUE(QFile::resize(file(kRecipeFileName), cutTo));
        buildList();

        EXPECT_EQ(storeNewRecipe(QStringLiteral("Porter"), {"Black"}, QStringLiteral("dark")), 4);
        EXPECT_EQ(storeNewRecipe(QStringLiteral("Stout"), {"Roast"}), 5);
        // The lost recipes' records are as they were; the new ones come after.
        EXPECT_EQ(readFile(file(kRecipeItemFileName)).left(items.size()), items);
        EXPECT_EQ(readFile(file(kCommentFileName)).left(comments.size()), comments);
        // Slot 3 (and 2 when the file ended on a record) became a free record.
        const QList<QByteArray> records =
            test::splitRecords(readFile(file(kRecipeFileName)), kRecipeRecordLength);
        ASSERT_EQ(records.size(), 5);
        for (int slot = cutTo % kRecipeRecordLength == 0 ? 2 : 3; slot <= 3; ++slot) {
            const char* p = records[slot - 1].constData();
            EXPECT_TRUE(hasRecordCodes(p, kRecipeRecordLength)) << slot;
            EXPECT_EQ(recordOwner(p), 0) << slot;
        }
        // The list shows what is there; the free records are no damage (a
        // record cut short before stays damaged).
        prompt.shown.clear();
        const RecipeListNodes read = readRecipeListNodes(sortByName, {}, &store);
        EXPECT_EQ(read.recipes, 3);
        const QStringList told = prompt.texts();
        if (cutTo % kRecipeRecordLength == 0) {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QStringLiteral("(1 record: 2)"))) << told[0].toStdString();
        }
        // A rebuild starts the search again from the first free record: still passed over.
        store.setNextFreeSlot(read.nextFree);
        EXPECT_EQ(store.findNextRecipeSlot(), 6);
    }
}

// The recipe file cut to half while the list is open: the next build tells
// it naming the file, a recipe past the cut does not open and says so, the
// ones before it open, and nothing ends the program.
TEST_F(RecipeStoreDamageTest, RecipeFileCutWhileTheListIsOpen)
{
    QList<RawRecord> recipes;
    QList<RawRecord> items;
    for (int slot = 1; slot <= 6; ++slot) {
        recipes << rawRecipe(slot, QByteArray("Recipe ") + QByteArray::number(slot), 1);
        items << rawItem(slot, "Malt");
    }
    writeFile(file(kRecipeFileName), test::joinRecords(recipes));
    writeFile(file(kRecipeItemFileName), test::joinRecords(items));
    writeFile(file(kCommentFileName), QByteArray());
    EXPECT_TRUE(buildList().isEmpty());
    RecipeData open;
    ASSERT_EQ(store.loadRecipe(5, open), LoadOutcome::Loaded);

    const qint64 size = QFileInfo(file(kRecipeFileName)).size();
    ASSERT_TRUE(QFile::resize(file(kRecipeFileName), size / 2 + 10));
    const QStringList told = buildList();
    const QString all = told.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("The data file QVRecipe.dat is damaged: it ends in the middle of a recipe")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("The data file QVRecipe.dat is damaged: it has lost recipes at its end")))
        << all.toStdString();

    prompt.shown.clear();
    EXPECT_EQ(store.loadRecipe(5, open), LoadOutcome::NotLoaded);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("QVRecipe.dat"))) << prompt.last().text.toStdString();
    EXPECT_EQ(store.loadRecipe(2, open), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(open.recipe.recipeName), QStringLiteral("Recipe 2"));
}

} // namespace
