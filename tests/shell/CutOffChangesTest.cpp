// Every change of several files ended at every step, then the data folder
// copied, moved or touched as a brewer's tools do, then a start: the old set
// whole or the new set whole, and told when it is not the new one.
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "inventory/InventoryBackup.h"
#include "library/RecipeStore.h"
#include "services/DatabaseBackup.h"
#include "shell/StartUp.h"
#include "styles/BeerStyles.h"
#include "support/CutOffRestore.h"
#include "support/FullDisk.h"
#include "support/OrdinaryUser.h"
#include "support/QvTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <iostream>
#include <sys/time.h>

using namespace qv;

namespace {

using FileSet = QMap<QString, QByteArray>;

// The data files of a folder (journals, new files and copies aside).
FileSet dataFilesIn(const QString& folder)
{
    FileSet out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return out;
}

// A copy as a copying tool makes it: every file new, with new inodes and times.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString dest = QDir(to).filePath(e.fileName());
        if (e.isDir()) copyTree(e.filePath(), dest);
        else ASSERT_TRUE(QFile::copy(e.filePath(), dest)) << dest.toStdString();
    }
}

QStringList newFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.qvsave-new")}, QDir::Files | QDir::Hidden);
}

class CutOffChangesTest : public test::QvTest {
public:
    QString backup() const { return path(QStringLiteral("backup")); }
    QString firstRoot() const { return path(QStringLiteral("root")); }
    QString otherRoot() const { return path(QStringLiteral("elsewhere/root")); }

    void freshRoot(const FileSet& old)
    {
        QDir(firstRoot()).removeRecursively();
        QDir(path(QStringLiteral("elsewhere"))).removeRecursively();
        paths::setDataRoot(firstRoot());
        QDir().mkpath(paths::dataFolder());
        QDir().mkpath(paths::backupsFolder());
        for (auto it = old.cbegin(); it != old.cend(); ++it) writeFile(paths::dataFile(it.key()), it.value());
    }
};

// Stores a new recipe the way New and Save do.
void storeNew(RecipeStore& store, const QString& name, const QStringList& items, const QString& comment)
{
    RecipeData r;
    RecipeStore::initNewRecipe(r);
    r.recipe.recipeName = name;
    r.recipe.itemCount = static_cast<int16_t>(items.size());
    for (int i = 0; i < items.size(); ++i) r.items[i + 1].itemName = items[i];
    r.comments = comment;
    r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    ASSERT_TRUE(store.saveRecipe(r, SaveKind::FirstSave).saved) << name.toStdString();
}

// Three recipes; the middle one is re-saved or deleted.
void storeThreeRecipes()
{
    RecipeStore store;
    storeNew(store, QStringLiteral("Before"), {QStringLiteral("b1"), QStringLiteral("b2")}, QString(130, QLatin1Char('b')));
    storeNew(store, QStringLiteral("Mine"), {QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3")},
             QStringLiteral("old note"));
    storeNew(store, QStringLiteral("After"), {QStringLiteral("a1")}, QStringLiteral("after note"));
}

void addRecipe()
{
    RecipeStore store;
    storeNew(store, QStringLiteral("New"), {QStringLiteral("n1"), QStringLiteral("n2")}, QString(300, QLatin1Char('n')));
}

void resaveRecipe()
{
    RecipeStore store;
    RecipeData r;
    if (store.loadRecipe(2, r) != LoadOutcome::Loaded) return;
    r.recipe.recipeName = QStringLiteral("Mine, changed");
    r.recipe.itemCount = 5; // three in place, two appended
    for (int i = 1; i <= 5; ++i) r.items[i].itemName = QStringLiteral("r%1").arg(i);
    r.comments = QString(300, QLatin1Char('r'));
    store.saveRecipe(r);
}

void deleteRecipe() { RecipeStore().deleteRecipe(2); }

struct Change {
    const char* name;
    FileSet old;    // the data files before
    FileSet backup; // a restore's backup
    FileSet newSet; // the data files after
    QString journal;
    QString first; // the file touched or edited
    std::function<void(CutOffChangesTest&)> run;
    // Records written in place: the journal keeps the old set, and its removal is the commit.
    bool inPlace = false;
};

// A restore's backup folder holding just the change's backup files.
void layBackup(const QString& folder, const Change& change)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = change.backup.cbegin(); it != change.backup.cend(); ++it)
    {
        QFile f(QDir(folder).filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
    }
}

enum class Before { Nothing, Copied, Moved, Touched, Edited, NewFilesDeleted };

// Every kind of change, with its files before and after.
QList<Change> allChanges(CutOffChangesTest& t)
{
    const FileSet fullOld{{"QVRecipe.dat", "old recipes"},
                          {"QVRItems.dat", "old items"},
                          {"QVComment.dat", "old comments"},
                          {"QVBatchLog.dat", "old log"}};
    const FileSet fullBackup{{"QVRecipe.dat", "backup recipes"}, {"QVRItems.dat", "backup items"},
                             {"QVStyle.dat", "backup styles"}};
    const FileSet invOld{{"QVInvHops.dat", "old hops"}, {"QVInvMalt.dat", "old malt"}};
    const FileSet invBackup{{"QVInvHops.dat", "backup hops"}, {"QVInvMalt.dat", "backup malt"},
                            {"QVInvYeast.dat", "backup yeast"}};
    const FileSet pairOld{{"QVCategory.dat", "old categories"}, {"QVStyle.dat", "old styles"}};
    const FileSet pairNew{{"QVCategory.dat", "new categories"}, {"QVStyle.dat", "new styles"}};
    // The recipe files as the store leaves them, before and after each change made whole.
    const auto recipeFiles = [&t](void (*change)()) {
        t.freshRoot({});
        storeThreeRecipes();
        if (change) change();
        return dataFilesIn(paths::dataFolder());
    };
    const FileSet recipesOld = recipeFiles(nullptr);
    const FileSet recipesAdded = recipeFiles(addRecipe);
    const FileSet recipesResaved = recipeFiles(resaveRecipe);
    const FileSet recipesDeleted = recipeFiles(deleteRecipe);
    EXPECT_EQ(recipesOld.size(), 3);
    for (const FileSet* after : {&recipesAdded, &recipesResaved, &recipesDeleted})
        EXPECT_NE(*after, recipesOld);
    const QString recipeJournal = QStringLiteral("QVRecipe.jnl");
    const QString recipeFile = QStringLiteral("QVRecipe.dat");
    return {
        {"full restore", fullOld, fullBackup, fullBackup, QStringLiteral("QVRestore.jnl"), QStringLiteral("QVRecipe.dat"),
         [](CutOffChangesTest& t) { restoreDataSet(t.backup(), paths::dataFolder(), paths::backupsFolder()); }},
        {"inventory restore", invOld, invBackup, invBackup, QStringLiteral("QVInvRestore.jnl"),
         QStringLiteral("QVInvHops.dat"),
         [](CutOffChangesTest& t) {
             restoreDataSet(t.backup(), paths::dataFolder(), paths::backupsFolder(), inventoryRestoreSet());
         }},
        {"style pair", pairOld, {}, pairNew, QStringLiteral("QVStyle.jnl"), QStringLiteral("QVCategory.dat"),
         [](CutOffChangesTest&) {
             saveFileSet(paths::dataFile(QStringLiteral("QVStyle.jnl")),
                         {{paths::dataFile(QStringLiteral("QVCategory.dat")), "new categories"},
                          {paths::dataFile(QStringLiteral("QVStyle.dat")), "new styles"}});
         }},
        {"recipe store: new", recipesOld, {}, recipesAdded, recipeJournal, recipeFile,
         [](CutOffChangesTest&) { addRecipe(); }, true},
        {"recipe store: re-save", recipesOld, {}, recipesResaved, recipeJournal, recipeFile,
         [](CutOffChangesTest&) { resaveRecipe(); }, true},
        {"recipe store: delete", recipesOld, {}, recipesDeleted, recipeJournal, recipeFile,
         [](CutOffChangesTest&) { deleteRecipe(); }, true},
    };
}

TEST_F(CutOffChangesTest, EveryChangeEndedAtEveryStepStartsWholeWhereverTheFolderHasBeen)
{
    const QList<Change> changes = allChanges(*this);
    const struct {
        const char* name;
        Before what;
    } befores[] = {{"nothing", Before::Nothing},        {"data root copied", Before::Copied},
                   {"data root moved", Before::Moved},  {"one file touched", Before::Touched},
                   {"one file edited", Before::Edited}, {"new files deleted", Before::NewFilesDeleted}};

    for (const Change& change : changes) {
        layBackup(backup(), change);
        for (const auto& before : befores) {
            bool sawPutBack = false;
            for (int step = 0;; ++step) {
                SCOPED_TRACE(QStringLiteral("%1, ended after %2 steps, then %3")
                                 .arg(QLatin1String(change.name))
                                 .arg(step)
                                 .arg(QLatin1String(before.name))
                                 .toStdString());
                freshRoot(change.old);
                qv::testing::crashAfterSteps(step);
                bool ended = false;
                try {
                    change.run(*this);
                } catch (const qv::testing::SimulatedCrash&) {
                    ended = true;
                }
                qv::testing::crashAfterSteps(-1);

                const bool journalStands = QFileInfo::exists(paths::dataFile(change.journal));
                // An in-place journal marked finished has committed its change.
                const bool marked = change.inPlace && journalStands && readFile(paths::dataFile(change.journal)).startsWith("QVJF");
                const bool newCounts = change.inPlace
                                           ? marked || (!journalStands && dataFilesIn(paths::dataFolder()) == change.newSet)
                                           : journalStands || dataFilesIn(paths::dataFolder()) == change.newSet;
                const bool newFilesLeft = !newFilesIn(paths::dataFolder()).isEmpty();
                bool expectPutBack = false;
                switch (before.what) {
                case Before::Nothing: break;
                case Before::Copied:
                    copyTree(firstRoot(), otherRoot());
                    paths::setDataRoot(otherRoot());
                    break;
                case Before::Moved:
                    QDir().mkpath(path(QStringLiteral("elsewhere")));
                    ASSERT_TRUE(QDir().rename(firstRoot(), otherRoot()));
                    paths::setDataRoot(otherRoot());
                    break;
                case Before::Touched: {
                    const struct timeval times[2] = {{1000000, 0}, {1000000, 0}};
                    ASSERT_EQ(::utimes(QFile::encodeName(paths::dataFile(change.first)).constData(), times), 0);
                    break;
                }
                case Before::Edited:
                    writeFile(paths::dataFile(change.first), "edited");
                    // An in-place journal ended before its bytes were written guards
                    // nothing: no record had changed yet, and the edit simply stands.
                    expectPutBack = journalStands && !marked &&
                                    (!change.inPlace || QFileInfo(paths::dataFile(change.journal)).size() > 0);
                    break;
                case Before::NewFilesDeleted:
                    for (const QString& name : newFilesIn(paths::dataFolder()))
                        ASSERT_TRUE(QFile::remove(paths::dataFile(name)));
                    expectPutBack = journalStands && newFilesLeft;
                    break;
                }
                const FileSet original = dataFilesIn(firstRoot() + QStringLiteral("/Data"));

                const StartRecovery r = removeLeftoverSaveFiles();
                EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
                const FileSet now = dataFilesIn(paths::dataFolder());
                for (const QString& told : r.notices)
                    EXPECT_FALSE(told.contains(QLatin1String("No Data File Was Changed"))) << told.toStdString();
                EXPECT_FALSE(QFileInfo::exists(paths::dataFile(change.journal)));
                EXPECT_TRUE(newFilesIn(paths::dataFolder()).isEmpty());

                if (expectPutBack) {
                    sawPutBack = true;
                    // The old set whole; an edit of a file not yet replaced is the brewer's and stays.
                    FileSet expected = change.old;
                    if (before.what == Before::Edited && now.value(change.first) == "edited")
                        expected[change.first] = "edited";
                    EXPECT_EQ(now, expected);
                    EXPECT_EQ(r.notices.size(), 1);
                    if (!r.notices.isEmpty()) {
                        EXPECT_TRUE(r.notices.first().contains(QLatin1String("Put Back"))) << r.notices.first().toStdString();
                    }
                    // What the brewer wrote is kept, never lost.
                    if (before.what == Before::Edited && now.value(change.first) != "edited") {
                        const QDir backups(paths::backupsFolder());
                        const QStringList kept = backups.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
                        ASSERT_EQ(kept.size(), 1);
                        EXPECT_EQ(readFile(backups.filePath(kept.first() + QLatin1Char('/') + change.first)), "edited");
                    }
                } else {
                    FileSet expected = newCounts ? change.newSet : change.old;
                    if (before.what == Before::Edited) expected[change.first] = "edited";
                    EXPECT_EQ(now, expected);
                    // Nothing to tell, but a change the end met right at its
                    // commit (whole and not committed, or committed with
                    // nothing moved yet): told as the start settled it.
                    const auto settledAsShown = [&](const QString& told) {
                        return newCounts ? told.contains(QLatin1String("Was Finished"))
                                         : told.contains(QLatin1String("Was Not Made")) ||
                                               told.contains(QLatin1String("Was Put Back"));
                    };
                    EXPECT_TRUE(r.notices.isEmpty() || (r.notices.size() == 1 && settledAsShown(r.notices.first())))
                        << r.notices.join(QLatin1Char('\n')).toStdString();
                }
                // Nothing is written outside the data root in use.
                if (before.what == Before::Moved) {
                    EXPECT_FALSE(QFileInfo::exists(firstRoot()));
                }
                if (before.what == Before::Copied) {
                    EXPECT_EQ(dataFilesIn(firstRoot() + QStringLiteral("/Data")), original);
                }
                if (!ended) break;
            }
            if (before.what == Before::Edited) {
                EXPECT_TRUE(sawPutBack) << change.name;
            }
        }
    }
}

// Copies a folder's whole tree over a fresh one at `to`.
void replaceTree(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    copyTree(from, to);
}

// A journal damaged as a sync tool, a copy cut short or a bad block leaves it:
// cut after each of its lines (a set's text journal) or fields (the recipe
// journal), cut at half, emptied to nothing, bytes of it overwritten.
QList<std::pair<QString, QByteArray>> damagedJournals(const QByteArray& whole, bool inPlace)
{
    QList<std::pair<QString, QByteArray>> out;
    if (inPlace) {
        for (const qsizetype at : {qsizetype(4), qsizetype(8), qsizetype(12), whole.size() - 12, whole.size() - 1})
            if (at > 0 && at < whole.size()) out.append({QStringLiteral("cut after %1 bytes").arg(at), whole.left(at)});
    } else {
        const QList<QByteArray> lines = whole.split('\n');
        QByteArray upTo;
        for (int i = 0; i + 2 < lines.size(); ++i) {
            upTo += lines[i] + '\n';
            out.append({QStringLiteral("cut after line %1").arg(i + 1), upTo});
        }
    }
    out.append({QStringLiteral("cut at half"), whole.left(whole.size() / 2)});
    out.append({QStringLiteral("emptied to nothing"), QByteArray()});
    QByteArray overwritten = whole;
    overwritten.replace(whole.size() / 3, 4, "\xff\x00XX");
    out.append({QStringLiteral("bytes overwritten"), overwritten});
    return out;
}

// Every file a change may touch, as its path in the data folder: the files of both sets.
QStringList filesOf(const Change& change)
{
    QStringList names = change.old.keys() + change.newSet.keys();
    names.removeDuplicates();
    QStringList out;
    for (const QString& name : names) out << paths::dataFile(name);
    return out;
}

// Whatever the journal, and with one new copy gone as well: a set change
// ends as its old set or its new set whole, never a mix, told with each of
// its files; a recipe change whose journal is not whole is kept as found
// with a copy of the files. One folder under Backups keeps what was found.
TEST_F(CutOffChangesTest, AJournalNotWholeOrItsKeptCopiesGoneEndsWholeOrKeptAndToldAndTheDataOpens)
{
    const QList<Change> changes = allChanges(*this);
    const QString crashed = path(QStringLiteral("crashed"));
    for (const Change& change : changes) {
        layBackup(backup(), change);
        int rows = 0;
        for (int step = 0;; ++step) {
            freshRoot(change.old);
            qv::testing::crashAfterSteps(step);
            bool ended = false;
            try {
                change.run(*this);
            } catch (const qv::testing::SimulatedCrash&) {
                ended = true;
            }
            qv::testing::crashAfterSteps(-1);
            if (!ended) break;
            const QString journal = paths::dataFile(change.journal);
            if (!QFileInfo::exists(journal)) continue;
            replaceTree(firstRoot(), crashed);
            const QByteArray whole = readFile(journal);

            struct Row {
                QString what;
                QByteArray journal;
                bool copiesDeleted = false;
                bool newCopyGone = false;
                bool deleted = false;
            };
            QList<Row> rowsHere;
            for (const auto& [what, damaged] : damagedJournals(whole, change.inPlace)) {
                rowsHere.append({what, damaged});
                if (!change.inPlace) rowsHere.append({what + QStringLiteral(", one new copy gone"), damaged, false, true});
            }
            if (!change.inPlace) {
                rowsHere.append({QStringLiteral("whole, kept copies deleted"), whole, true});
                rowsHere.append({QStringLiteral("whole, one new copy gone"), whole, false, true});
            }
            // Deleted outright: a restore's plan, beside the data as it was,
            // still shows the change; without one, the files do.
            if (!change.inPlace) rowsHere.append({QStringLiteral("deleted"), {}, false, false, true});
            for (const Row& row : rowsHere) {
                SCOPED_TRACE(QStringLiteral("%1, ended after %2 steps, journal %3")
                                 .arg(QLatin1String(change.name))
                                 .arg(step)
                                 .arg(row.what)
                                 .toStdString());
                replaceTree(crashed, firstRoot());
                paths::setDataRoot(firstRoot());
                writeFile(journal, row.journal);
                if (row.deleted) {
                    ASSERT_TRUE(QFile::remove(journal));
                }
                if (row.newCopyGone) {
                    const QStringList left = newFilesIn(paths::dataFolder());
                    if (left.isEmpty()) continue;
                    ASSERT_TRUE(QFile::remove(paths::dataFile(left.first())));
                }
                if (row.copiesDeleted) {
                    for (const QString& name :
                         QDir(paths::dataFolder()).entryList({QStringLiteral("*.qvsave-old")}, QDir::Files))
                        ASSERT_TRUE(QFile::remove(paths::dataFile(name)));
                    const QDir backups(paths::backupsFolder());
                    for (const QString& folder : backups.entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs))
                        ASSERT_TRUE(QDir(backups.filePath(folder)).removeRecursively());
                }
                ++rows;
                const FileSet found = dataFilesIn(paths::dataFolder());

                const StartRecovery r = removeLeftoverSaveFiles();
                // The data opens: no start ends on this.
                EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
                EXPECT_FALSE(QFileInfo::exists(journal));
                EXPECT_TRUE(newFilesIn(paths::dataFolder()).isEmpty());
                const FileSet now = dataFilesIn(paths::dataFolder());
                const QDir backups(paths::backupsFolder());
                const QStringList kept = backups.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
                // Never a second copy of the data set aside.
                EXPECT_LE(backups.entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs).size(), 1);
                if (row.deleted) {
                    // Judged by the plan or the files once a file moved, else
                    // dropped as never committed: whole either way.
                    EXPECT_TRUE(now == change.newSet || now == change.old);
                    EXPECT_LE(r.notices.size(), 1);
                    // Kept and told, or, prepared whole right before its
                    // journal, told not made (nothing kept: nothing of it stays).
                    const bool notMade = r.notices.size() == 1 && r.notices.first().contains(QLatin1String("Was Not Made"));
                    EXPECT_EQ(kept.size(), notMade ? 0 : r.notices.size());
                    if (notMade) {
                        EXPECT_EQ(now, change.old);
                    }
                    continue;
                }
                if (row.copiesDeleted) {
                    // Committed: finished without them. A restore's copies are
                    // the data as it was, and told gone; those beside the data
                    // only ever served to put back.
                    EXPECT_EQ(now, change.newSet);
                    EXPECT_TRUE(kept.isEmpty());
                    if (change.backup.isEmpty()) {
                        // (Found with nothing moved yet: told finished.)
                        EXPECT_TRUE(r.notices.isEmpty() ||
                                    (r.notices.size() == 1 && r.notices.first().contains(QLatin1String("Was Finished"))))
                            << r.notices.join(QLatin1Char('\n')).toStdString();
                    } else {
                        ASSERT_EQ(r.notices.size(), 1);
                        EXPECT_TRUE(r.notices.first().contains(QLatin1String("Are Gone"))) << r.notices.first().toStdString();
                    }
                    continue;
                }
                ASSERT_EQ(r.notices.size(), 1) << r.notices.join(QLatin1Char('\n')).toStdString();
                const QString told = r.notices.first();
                // Never deleted: the journal as found is kept, and told where.
                ASSERT_EQ(kept.size(), 1);
                const QDir keptDir(backups.filePath(kept.first()));
                // (A whole one is marked as being put back before it goes.)
                if (row.journal == whole) {
                    EXPECT_TRUE(QFileInfo::exists(keptDir.filePath(change.journal)));
                } else {
                    EXPECT_EQ(readFile(keptDir.filePath(change.journal)), row.journal);
                }
                EXPECT_TRUE(told.contains(QDir::toNativeSeparators(keptDir.absolutePath()))) << told.toStdString();
                if (change.inPlace) {
                    // Nothing acted on: the files as found, a copy of them kept beside the journal.
                    EXPECT_EQ(now, found);
                    for (auto it = found.cbegin(); it != found.cend(); ++it)
                        EXPECT_EQ(readFile(keptDir.filePath(it.key())), it.value()) << it.key().toStdString();
                    EXPECT_TRUE(told.contains(QLatin1String("Not Whole"))) << told.toStdString();
                } else if (now == change.newSet) {
                    EXPECT_TRUE(told.contains(QLatin1String("Was Finished"))) << told.toStdString();
                } else {
                    // Never a mix: the old set whole.
                    EXPECT_EQ(now, change.old);
                    EXPECT_TRUE(told.contains(QLatin1String("Put Back"))) << told.toStdString();
                }
                // Each file is named, by the set it holds or why.
                if (row.journal != whole || change.inPlace) {
                    for (const QString& file : filesOf(change))
                        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << file.toStdString() << "\n"
                                                                                    << told.toStdString();
                }
                // Told once: the next start has nothing more to say.
                forgetToldChanges(r);
                const StartRecovery again = removeLeftoverSaveFiles();
                EXPECT_TRUE(again.notices.isEmpty()) << again.notices.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(dataFilesIn(paths::dataFolder()), now);
            }
        }
        EXPECT_GT(rows, 0) << change.name;
    }
}

// The change ended at the first step its journal stands, then the journal cut at half.
void endAtItsJournalAndCutIt(const Change& change, CutOffChangesTest& t)
{
    const QString journal = paths::dataFile(change.journal);
    for (int step = 0; step < 1000; ++step) {
        t.freshRoot(change.old);
        qv::testing::crashAfterSteps(step);
        try {
            change.run(t);
        } catch (const qv::testing::SimulatedCrash&) {
        }
        qv::testing::crashAfterSteps(-1);
        if (QFileInfo(journal).size() > 0) break;
    }
    ASSERT_TRUE(QFileInfo::exists(journal)) << change.name;
    ASSERT_TRUE(QFile::resize(journal, QFileInfo(journal).size() / 2));
}

// A start cut off at any step of its own recovery, the journal not whole:
// the next start ends the work, and whatever was put back or kept is told.
TEST_F(CutOffChangesTest, AStartCutOffBeforeItsNoticeLeavesItForTheNextStart)
{
    const QList<Change> changes = allChanges(*this);
    const QString crashed = path(QStringLiteral("crashed"));
    for (const Change& change : changes) {
        layBackup(backup(), change);
        endAtItsJournalAndCutIt(change, *this);
        const QString journal = paths::dataFile(change.journal);
        replaceTree(firstRoot(), crashed);
        for (int step = 0;; ++step) {
            SCOPED_TRACE(QStringLiteral("%1, the start ended after %2 steps").arg(QLatin1String(change.name)).arg(step).toStdString());
            replaceTree(crashed, firstRoot());
            paths::setDataRoot(firstRoot());
            qv::testing::crashAfterSteps(step);
            bool ended = false;
            StartRecovery first;
            try {
                first = removeLeftoverSaveFiles();
            } catch (const qv::testing::SimulatedCrash&) {
                ended = true;
            }
            qv::testing::crashAfterSteps(-1);
            if (!ended) {
                EXPECT_EQ(first.notices.size(), 1);
                break;
            }
            const StartRecovery next = removeLeftoverSaveFiles();
            EXPECT_EQ(next.error, 0);
            EXPECT_FALSE(QFileInfo::exists(journal));
            // What a start moved under Backups is always told, by it or the next.
            const QDir backups(paths::backupsFolder());
            if (!backups.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs).isEmpty()) {
                EXPECT_GE(next.notices.size(), 1);
            }
        }
    }
}

// Restore All and the inventory restore ended after their commit, before
// they set anything aside or moved a file; then the journal cut or emptied,
// a new copy lost. A restore is finished only when every file can be the
// backup's (the files it lacks set aside with the data as it was), put back
// only when every file can be as it was: never the backup's recipes with the
// comments of the data before, nor a style pair of two sets. Told with every
// file, the journal kept once.
TEST_F(CutOffChangesTest, ARestoreCutOffAfterItsCommitEndsWholeWhateverHappenedToItsJournal)
{
    const FileSet fullOld{{"QVRecipe.dat", "old recipes"},      {"QVRItems.dat", "old items"},
                          {"QVComment.dat", "old comments"},    {"QVCategory.dat", "old categories"},
                          {"QVStyle.dat", "old styles"},        {"QVBatchLog.dat", "old log"}};
    const FileSet fullBackup{{"QVRecipe.dat", "backup recipes"},
                             {"QVRItems.dat", "backup items"},
                             {"QVCategory.dat", "backup categories"},
                             {"QVStyle.dat", "backup styles"}};
    const FileSet invOld{{"QVInvHops.dat", "old hops"}, {"QVInvMalt.dat", "old malt"}, {"QVInvOther.dat", "old other"}};
    const FileSet invBackup{{"QVInvHops.dat", "backup hops"}, {"QVInvMalt.dat", "backup malt"}};
    // The inventory restore leaves the files its backup lacks as they are.
    const FileSet invRestored{{"QVInvHops.dat", "backup hops"}, {"QVInvMalt.dat", "backup malt"}, {"QVInvOther.dat", "old other"}};
    const struct {
        const char* name;
        const RestoreSet& set;
        FileSet old, backup, restored;
    } restores[] = {{"Restore All", fullRestoreSet(), fullOld, fullBackup, fullBackup},
                    {"the inventory restore", inventoryRestoreSet(), invOld, invBackup, invRestored}};
    const struct {
        const char* name;
        bool cut, emptied, newCopyGone;
    } rows[] = {
        {"its journal cut at half", true, false, false},
        {"its journal emptied", false, true, false},
        {"its journal cut at half and a new copy gone", true, false, true},
        {"its journal emptied and a new copy gone", false, true, true},
        {"a new copy gone", false, false, true},
    };
    const QString crashed = path(QStringLiteral("crashed"));
    for (const auto& restore : restores) {
        QDir(backup()).removeRecursively();
        for (auto it = restore.backup.cbegin(); it != restore.backup.cend(); ++it)
            writeFile(QDir(backup()).filePath(it.key()), it.value());
        freshRoot(restore.old);
        test::restoreCutOffAfterItsJournal(backup(), restore.set);
        replaceTree(firstRoot(), crashed);
        const QString journal = paths::dataFile(restore.set.journalName);
        ASSERT_TRUE(QFileInfo::exists(journal));
        const QByteArray whole = readFile(journal);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(restore.name) + ", " + row.name);
            replaceTree(crashed, firstRoot());
            paths::setDataRoot(firstRoot());
            if (row.cut) writeFile(journal, whole.left(whole.size() / 2));
            if (row.emptied) writeFile(journal, QByteArray());
            if (row.newCopyGone) {
                // The last of them, as a copying tool that stopped short leaves it.
                const QStringList left = newFilesIn(paths::dataFolder());
                ASSERT_FALSE(left.isEmpty());
                ASSERT_TRUE(QFile::remove(paths::dataFile(left.last())));
            }

            const StartRecovery r = removeLeftoverSaveFiles();
            EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
            const FileSet now = dataFilesIn(paths::dataFolder());
            EXPECT_EQ(now, row.newCopyGone ? restore.old : restore.restored);
            EXPECT_TRUE(QDir(paths::dataFolder()).entryList({QStringLiteral("*.qvsave-*")}, QDir::Files).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(journal));
            const QDir backups(paths::backupsFolder());
            // The data as it was, whole in the one folder set aside, and nothing else of the change there.
            const QStringList setAside = backups.entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs);
            ASSERT_EQ(setAside.size(), 1);
            const FileSet keptData = dataFilesIn(backups.filePath(setAside.first()));
            for (auto it = restore.old.cbegin(); it != restore.old.cend(); ++it) {
                if (restore.backup.contains(it.key()) || (restore.set.setAsideMissing && !row.newCopyGone)) {
                    EXPECT_EQ(keptData.value(it.key()), it.value()) << it.key().toStdString();
                }
            }
            EXPECT_EQ(QDir(backups.filePath(setAside.first())).entryList({QStringLiteral("*.qvsave-*")}, QDir::Files),
                      QStringList());
            // Told once; judged without a whole journal, with every file of
            // the change; the journal kept as found.
            ASSERT_EQ(r.notices.size(), 1);
            const QString told = r.notices.first();
            EXPECT_TRUE(told.contains(QLatin1String(row.newCopyGone ? "Put Back" : "Was Finished"))) << told.toStdString();
            QStringList names = restore.old.keys() + restore.backup.keys();
            names.removeDuplicates();
            for (const QString& name : names) {
                if ((row.cut || row.emptied) && (restore.set.setAsideMissing || restore.backup.contains(name))) {
                    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(paths::dataFile(name))))
                        << name.toStdString() << "\n" << told.toStdString();
                }
            }
            const QStringList kept = backups.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
            ASSERT_EQ(kept.size(), 1);
            if (row.cut || row.emptied) {
                EXPECT_EQ(readFile(backups.filePath(kept.first()) + QLatin1Char('/') + restore.set.journalName),
                          row.cut ? whole.left(whole.size() / 2) : QByteArray());
            }
        }
    }
}

// A damaged journal that a start cannot keep (the data folder read-only, the
// disk full), met by start after start: nothing stacks up under Backups,
// each start says why it stops, and once it can, one start keeps the change
// in one folder and tells it once.
TEST_F(CutOffChangesTest, ADamagedJournalMetAgainAndAgainLeavesOneKeptFolder)
{
    const QList<Change> changes = allChanges(*this);
    enum class Hindrance { ReadOnlyData, FullDisk };
    const struct {
        const char* name;
        Hindrance what;
    } hindrances[] = {{"the data folder read-only", Hindrance::ReadOnlyData}, {"the disk full", Hindrance::FullDisk}};
    const QString crashed = path(QStringLiteral("crashed"));
    for (const Change& change : changes) {
        if (QLatin1String(change.name) != QLatin1String("recipe store: re-save") &&
            QLatin1String(change.name) != QLatin1String("style pair") &&
            QLatin1String(change.name) != QLatin1String("full restore"))
            continue;
        layBackup(backup(), change);
        endAtItsJournalAndCutIt(change, *this);
        const QString journal = paths::dataFile(change.journal);
        replaceTree(firstRoot(), crashed);

        for (const auto& h : hindrances) {
            SCOPED_TRACE(std::string(change.name) + ", " + h.name);
            replaceTree(crashed, firstRoot());
            paths::setDataRoot(firstRoot());
            const QDir backups(paths::backupsFolder());
            const auto keptFolders = [&] {
                return backups.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
            };
            QStringList told;
            int stopped = 0;
            const auto start = [&] {
                const StartRecovery r = removeLeftoverSaveFiles();
                told += r.notices;
                forgetToldChanges(r);
                if (r.error != 0) ++stopped;
                // Nothing begun and left: a folder under Backups holds a change kept whole.
                for (const QString& folder : keptFolders())
                    EXPECT_TRUE(QFileInfo::exists(backups.filePath(folder) + QLatin1Char('/') + change.journal))
                        << folder.toStdString();
                EXPECT_LE(keptFolders().size(), 1);
            };
            if (h.what == Hindrance::ReadOnlyData) {
                if (!test::OrdinaryUser::canLend()) {
                    std::cout << "[ SKIPPED  ] " << h.name << ": only root can lend the folders to another user\n";
                    continue;
                }
                // The user may go through the root and keep things under Backups, not write the data folder.
                ASSERT_TRUE(test::OrdinaryUser::letThrough(programDir()));
                ASSERT_TRUE(test::OrdinaryUser::letThrough(firstRoot()));
                QDirIterator all(paths::backupsFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                ASSERT_TRUE(test::OrdinaryUser::lend(paths::backupsFolder()));
                while (all.hasNext()) ASSERT_TRUE(test::OrdinaryUser::lend(all.next()));
                test::OrdinaryUser user;
                if (!user.ok()) GTEST_SKIP() << "root could not become an ordinary user here";
                for (int i = 0; i < 3; ++i) start();
            } else {
                test::FullDisk full(1000);
                for (int i = 0; i < 3; ++i) start();
            }
            EXPECT_TRUE(stopped == 3 || keptFolders().size() == 1) << stopped;
            // Room again, or the folder writable: the next start keeps it, once.
            start();
            start();
            EXPECT_EQ(keptFolders().size(), 1);
            EXPECT_FALSE(QFileInfo::exists(journal));
            ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(backups.filePath(keptFolders().first()))))
                << told.first().toStdString();
        }
    }
}

} // namespace
