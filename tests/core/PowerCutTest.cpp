// Every kind of change that writes the brewer's data, with the power cut
// after each of its steps and right after it answered done: the data root
// rebuilt as the disk holds it (support/PowerCut.h), then a start. Before
// done, the old data or the new, whole (a start's own keeping of a change:
// kept and told); once done was answered, the new, always.
#include "CoreFixture.h"
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogRecord.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/FileIODetail.h"
#include "common/StateReset.h"
#include "common/Transaction.h"
#include "inventory/InventoryBackup.h"
#include "inventory/InventoryFiles.h"
#include "library/RecipeStore.h"
#include "services/DatabaseBackup.h"
#include "shell/StartUp.h"
#include "support/PowerCut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>
#include <sys/stat.h>

using namespace qv;
using qv::testing::PowerCut;

namespace {

// Files by their path under the data root, and their bytes.
using Files = QMap<QString, QByteArray>;

// Set by a kind whose change answers "may be on disk" through a value rather
// than through the error sink's words.
bool answeredMayBe = false;

Files filesUnder(const QString& root, const QString& folder, const QStringList& patterns = {})
{
    Files out;
    QDirIterator it(QDir(root).filePath(folder), patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out[QDir(root).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return out;
}

// Each file with its size and how its bytes begin, one a line: what a failure shows.
std::string described(const Files& files)
{
    std::string out;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QByteArray start = it.value().left(24);
        for (char& c : start)
            if (c < 0x20 || c > 0x7e) c = '.';
        out += "  " + it.key().toStdString() + ": " + std::to_string(it.value().size()) + " bytes \"" +
               start.toStdString() + "\"\n";
    }
    return out.empty() ? "  (nothing)\n" : out;
}

// The data files of Data as they stand.
Files dataFiles() { return filesUnder(paths::dataRoot(), QStringLiteral("Data"), {QStringLiteral("*.dat")}); }

// The same but those empty: a data file a first save made and put back
// empty holds as little as none.
Files nonEmptyDataFiles()
{
    Files out = dataFiles();
    out.removeIf([](const auto& file) { return file.value().isEmpty(); });
    return out;
}

QStringList foldersIn(const QString& folder, const QString& stem)
{
    return QDir(folder).entryList({stem + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether what a start left of a change cut before it answered is whole: by
// default the old data or the new.
using Whole = std::function<bool(const Files& now, const Files& old, const Files& fresh)>;

// One kind of change: the data root before it, the change, and what its promise is about.
struct Kind {
    const char* name = "";
    Files before = {}; // every file of the data root before the change
    std::function<bool()> change = {}; // true when it answered done
    // What the promise is about, as a start left it; the data files by default.
    std::function<Files()> state = dataFiles;
    Whole whole = nullptr;
    // The change is a start that keeps a change it may not act on under
    // Backups: whatever a start finds after the cut, it keeps it and tells it once.
    bool keeps = false;
    QString refusedRemoval = {}; // a name whose removal the data folder refuses
    // The change reports its own failures (and offers Retry) through the error reporter.
    bool tells = false;
    // What a change answered done may leave besides the new data, whole.
    Whole doneLeaves = nullptr;
    // A start settles a change answered "may be on disk", and tells which;
    // false: the change tells no more than that (a file saved whole where no
    // start looks).
    bool startSettles = true;
    // On a file system without hard links (a USB stick's).
    bool noHardLinks = false;
};

class PowerCutTest : public coretest::CoreTest {
protected:
    QString root() const { return dir.filePath(QStringLiteral("root")); }

    // The data root holding exactly `files` (a name ending in "/" a folder).
    void lay(const Files& files)
    {
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        paths::setDataRoot(root());
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = QDir(root()).filePath(it.key());
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!it.key().endsWith(QLatin1Char('/'))) writeFile(path, it.value());
        }
    }
    // The data root as some work left it, made with no sync of its own.
    Files made(const Files& from, const std::function<void()>& work)
    {
        lay(from);
        {
            PowerCut quiet(root());
            work();
        }
        resetAllState();
        return filesUnder(root(), QString());
    }
    // A start, as a fresh process makes it.
    StartRecovery start()
    {
        resetAllState();
        return removeLeftoverSaveFiles();
    }

    // The data before the change (as a start leaves it, unless the change is
    // that start) and after the change made whole, on the disk of the model.
    void bothSides(const Kind& kind, PowerCut& disk, Files& old, Files& fresh)
    {
        disk.refuse(FileStep::Remove, kind.refusedRemoval);
        disk.refuseHardLinks(kind.noHardLinks);
        if (!kind.keeps) start();
        old = kind.state();
        disk.rewind();
        resetAllState();
        EXPECT_TRUE(kind.change()) << kind.name;
        start();
        fresh = kind.state();
        ASSERT_NE(old, fresh) << kind.name << "\n" << described(old);
    }

    // The kind cut after every step, and right after it answered done.
    void cutAtEveryStep(const Kind& kind)
    {
        lay(kind.before);
        PowerCut disk(root());
        Files old, fresh;
        bothSides(kind, disk, old, fresh);
        if (::testing::Test::HasFatalFailure()) return;

        for (int step = 0;; ++step) {
            SCOPED_TRACE(std::string(kind.name) + ", the power cut after " + std::to_string(step) + " steps");
            disk.rewind();
            disk.endAt(step);
            resetAllState();
            bool ended = false, done = false;
            try {
                done = kind.change();
            } catch (const qv::testing::SimulatedCrash&) {
                ended = true;
            }
            disk.cut();
            const StartRecovery r = start();
            EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
            const Files now = kind.state();
            const QString told = r.notices.join(QLatin1Char('\n'));
            const auto shown = [&] { return "found:\n" + described(now) + "the new:\n" + described(fresh); };
            if (kind.keeps) {
                // Kept whole by whichever start came to it, and told by the
                // first start that answered.
                EXPECT_TRUE(now == fresh) << shown();
                EXPECT_EQ(r.notices.size(), done ? 0 : 1) << told.toStdString();
            } else {
                if (done) {
                    EXPECT_TRUE(now == fresh) << "answered done, then undone by the power cut\n" << shown();
                } else {
                    EXPECT_TRUE(kind.whole ? kind.whole(now, old, fresh) : now == old || now == fresh)
                        << "neither the old data nor the new, whole\n"
                        << shown() << "the old:\n"
                        << described(old);
                }
                // The old data or the new has nothing to tell, but which of
                // them a start settled a change found unconfirmed on.
                const bool isNew = now == fresh || (kind.doneLeaves && kind.doneLeaves(now, old, fresh));
                EXPECT_TRUE(toldWhatItSettled(r.notices, isNew, done, bool(kind.doneLeaves))) << told.toStdString();
            }
            if (!ended) break;
        }
    }

    // The kind with each sync it makes failing in turn, with EIO and with
    // ENOSPC, the file's writes since its last sync dropped by the system or
    // still read as written: the syncs are counted as the change makes them,
    // so a sync added to it later is failed too. The answer must be what the next
    // start shows, and what the power cut right after leaves: done, the new
    // data; not done (told, where the kind tells), the old (or what the kind
    // counts as whole). A kind that offers Retry is retried once too: the
    // whole change is made again, and answered done it stays done.
    void failEachSync(const Kind& kind)
    {
        if (kind.keeps) return;
        lay(kind.before);
        PowerCut disk(root());
        Files old, fresh;
        bothSides(kind, disk, old, fresh);
        if (::testing::Test::HasFatalFailure()) return;
        enum class Then { Start, Cut, RetryThenCut };
        for (const auto& [error, drops] : {std::pair{EIO, true}, std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
            for (int sync = 0;; ++sync) {
                bool failed = true;
                for (const Then then : {Then::Start, Then::Cut, Then::RetryThenCut}) {
                    if (then == Then::RetryThenCut && !kind.tells) continue;
                    SCOPED_TRACE(std::string(kind.name) + ", sync " + std::to_string(sync) + " failing (" +
                                 std::strerror(error) + (drops ? ", its writes dropped)" : ")") +
                                 (then == Then::Start ? ", then a start" : then == Then::Cut ? ", then the power cut"
                                                                                              : ", Retry, then the power cut"));
                    disk.rewind();
                    resetAllState();
                    sink.reports.clear();
                    sink.retries = then == Then::RetryThenCut ? 1 : 0;
                    disk.failSync(sync, error, drops);
                    const bool done = kind.change();
                    failed = disk.syncsTaken() > sync;
                    sink.retries = 0;
                    if (!failed) {
                        // Every sync made: the change has no more to fail.
                        EXPECT_TRUE(done);
                        break;
                    }
                    if (!done && kind.tells) {
                        EXPECT_FALSE(sink.reports.isEmpty()) << "not done, and not told";
                    }
                    if (then == Then::RetryThenCut) {
                        EXPECT_TRUE(done) << "Retry did not make the change";
                    }
                    if (then != Then::Start) disk.cut();
                    const StartRecovery r = start();
                    EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
                    const Files now = kind.state();
                    const auto shown = [&] {
                        return "found:\n" + described(now) + "the old:\n" + described(old) + "the new:\n" + described(fresh);
                    };
                    if (done)
                        EXPECT_TRUE(now == fresh || (kind.doneLeaves && kind.doneLeaves(now, old, fresh)))
                            << "answered done, but not what the start shows\n" << shown();
                    else
                        EXPECT_TRUE(kind.whole ? kind.whole(now, old, fresh) : now == old)
                            << "answered not done, but not what the start shows\n" << shown();
                }
                if (!failed) break;
            }
        }
    }

    // Whether a start's notices are none, or one that says which way it
    // settled a change it found unconfirmed, and that way is the one the data
    // shows: finished, the new data (`isNew`); put back, not the new. A
    // change answered done is never told put back, unless it left a change
    // of its own after it (`secondary`: a deleted recipe's batch logs freed).
    static bool toldWhatItSettled(const QStringList& notices, bool isNew, bool answeredDone, bool secondary = false)
    {
        if (notices.isEmpty()) return true;
        if (notices.size() != 1) return false;
        const QString& n = notices.first();
        const bool finished = n.contains(QLatin1String("Was Finished"));
        const bool putBack = n.contains(QLatin1String("Was Put Back")) || n.contains(QLatin1String("Was Not Made"));
        if (finished == putBack) return false;
        if (secondary) return true;
        return finished ? isNew : !isNew && !answeredDone;
    }

    // The kind on a disk that stays bad: from each sync it makes in turn
    // (counted as the change makes them, file and folder syncs alike), every
    // sync fails with each of EIO, ENOSPC, EROFS and EDQUOT, the writes since
    // a file's last sync dropped by the system or still read as written, and
    // with every write and step after the first failure refused too (a file
    // system gone read-only) or not. Then the disk is mended and a start
    // runs, on the files as the system holds them, or after a power cut. The
    // answer must be what that start shows: done, the new data; not done, the
    // old (or what the kind counts as whole); "may be on disk", either, and
    // the start tells which.
    void failFromSync(const Kind& kind)
    {
        if (kind.keeps) return;
        lay(kind.before);
        PowerCut disk(root());
        Files old, fresh;
        bothSides(kind, disk, old, fresh);
        if (::testing::Test::HasFatalFailure()) return;
        const struct {
            int error;
            bool drops;
        } errors[] = {{EIO, true}, {EIO, false}, {ENOSPC, true}, {EROFS, true}, {EDQUOT, false}};
        for (const auto& [error, drops] : errors) {
            for (const bool refusesAll : {false, true}) {
                for (int sync = 0;; ++sync) {
                    bool failed = true;
                    for (const bool cut : {false, true}) {
                        SCOPED_TRACE(std::string(kind.name) + ", every sync from " + std::to_string(sync) +
                                     " failing (" + std::strerror(error) + (drops ? ", its writes dropped" : "") +
                                     (refusesAll ? ", every write and step after it refused" : "") + "), then " +
                                     (cut ? "the power cut and a start" : "a start"));
                        disk.rewind();
                        resetAllState();
                        sink.reports.clear();
                        sink.warnings.clear();
                        sink.told.clear();
                        answeredMayBe = false;
                        disk.failSyncsFrom(sync, error, drops, refusesAll);
                        const bool done = kind.change();
                        failed = disk.failed();
                        if (!failed) {
                            EXPECT_TRUE(done);
                            break;
                        }
                        const bool mayBe =
                            answeredMayBe || sink.told.join(QLatin1Char('\n')).contains(QLatin1String("May Be on Disk"));
                        if (!done && kind.tells) {
                            EXPECT_FALSE(sink.reports.isEmpty()) << "not done, and not told";
                        }
                        // (A deleted recipe's batch logs are freed after it is
                        // answered deleted: that change may be on disk on its own.)
                        EXPECT_FALSE(done && mayBe && !kind.doneLeaves) << sink.told.join(QLatin1Char('\n')).toStdString();
                        disk.heal();
                        if (cut) disk.cut();
                        const StartRecovery r = start();
                        EXPECT_EQ(r.error, 0) << r.failedFile.toStdString();
                        const Files now = kind.state();
                        const QString told = r.notices.join(QLatin1Char('\n'));
                        const auto shown = [&] {
                            return "found:\n" + described(now) + "the old:\n" + described(old) + "the new:\n" +
                                   described(fresh) + "told:\n" + sink.told.join(QLatin1Char('\n')).toStdString() +
                                   "\nthe start told:\n" + told.toStdString();
                        };
                        // The new data, or what a change finished may leave besides it.
                        const bool isNew = now == fresh || (kind.doneLeaves && kind.doneLeaves(now, old, fresh));
                        if (done) {
                            EXPECT_TRUE(isNew) << "answered done, but not what the start shows\n" << shown();
                        } else if (mayBe) {
                            EXPECT_TRUE(isNew || (kind.whole ? kind.whole(now, old, fresh) : now == old))
                                << "answered \"may be on disk\", but neither the old data nor the new\n"
                                << shown();
                            if (kind.startSettles) {
                                EXPECT_EQ(r.notices.size(), 1) << "answered \"may be on disk\", and the start told nothing\n"
                                                               << shown();
                            }
                        } else {
                            EXPECT_TRUE(kind.whole ? kind.whole(now, old, fresh) : now == old)
                                << "answered not done, but not what the start shows\n" << shown();
                        }
                        EXPECT_TRUE(toldWhatItSettled(r.notices, isNew, done, bool(kind.doneLeaves))) << shown();
                    }
                    if (!failed) break;
                }
            }
        }
    }

    std::vector<Kind> recipeKinds();
    std::vector<Kind> batchLogKinds();
    std::vector<Kind> fileKinds();
    std::vector<Kind> restoreKinds();
};

// ---- the model itself ------------------------------------------------------------------

// The root as a tree: each file and its bytes, each folder as "<path>/".
Files treeUnder(const QString& root)
{
    Files out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (QFileInfo(path).isDir()) {
            out[name + QLatin1Char('/')] = {};
        } else {
            QFile f(path);
            out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        }
    }
    return out;
}

// A file made and written around the seam, then synced through it.
void writeAndSync(const QString& path, const QByteArray& bytes, bool sync)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
    if (sync) {
        ASSERT_EQ(fileio::syncStep(f.handle(), path), 0);
    }
}

TEST_F(PowerCutTest, ThePowerCutKeepsWhatWasSyncedAndNothingElse)
{
    const auto at = [this](const char* name) { return QDir(root()).filePath(QLatin1String(name)); };
    const Files before{{QStringLiteral("A"), "old a"}, {QStringLiteral("B"), "old b"}, {QStringLiteral("F/"), {}}};
    const auto with = [&](std::initializer_list<std::pair<const char*, QByteArray>> changes) {
        Files out = before;
        for (const auto& [name, bytes] : changes) {
            if (bytes == "-") out.remove(QLatin1String(name));
            else out[QLatin1String(name)] = bytes;
        }
        return out;
    };
    const struct {
        const char* what;
        std::function<void()> act;
        Files found;
    } cases[] = {
        {"a whole-file save", [&] { ASSERT_EQ(saveWholeFile(at("A"), "new a"), 0); }, with({{"A", "new a"}})},
        {"bytes written in place, not synced", [&] { writeAndSync(at("A"), "new a", false); }, before},
        {"bytes written in place and synced", [&] { writeAndSync(at("A"), "new a", true); }, with({{"A", "new a"}})},
        {"a file made and synced, its folder not", [&] { writeAndSync(at("C"), "c", true); }, before},
        {"a file made, its folder synced, the file not",
         [&] {
             writeAndSync(at("C"), "c", false);
             ASSERT_EQ(fileio::syncFolder(root()), 0);
         },
         with({{"C", ""}})},
        {"a file made, synced, then its folder",
         [&] {
             writeAndSync(at("C"), "c", true);
             ASSERT_EQ(fileio::syncFolder(root()), 0);
         },
         with({{"C", "c"}})},
        {"a rename, its folder not synced", [&] { ASSERT_EQ(fileio::renameStep(at("A"), at("C")), 0); }, before},
        {"a rename and its folder synced",
         [&] {
             ASSERT_EQ(fileio::renameStep(at("A"), at("C")), 0);
             ASSERT_EQ(fileio::syncFolder(root()), 0);
         },
         with({{"A", "-"}, {"C", "old a"}})},
        {"a rename into another folder, only that folder synced",
         [&] {
             ASSERT_EQ(fileio::renameStep(at("A"), at("F/A")), 0);
             ASSERT_EQ(fileio::syncFolder(at("F")), 0);
         },
         with({{"F/A", "old a"}})},
        {"a removal, its folder not synced", [&] { ASSERT_EQ(fileio::removeStep(at("A")), 0); }, before},
        {"a removal and its folder synced",
         [&] {
             ASSERT_EQ(fileio::removeStep(at("A")), 0);
             ASSERT_EQ(fileio::syncFolder(root()), 0);
         },
         with({{"A", "-"}})},
        {"a folder made, its parent not synced", [&] { ASSERT_TRUE(QDir().mkdir(at("G"))); }, before},
        {"a folder made and its parent synced, a file saved in it", [&] {
             ASSERT_TRUE(makeFolders(at("G/H")));
             ASSERT_EQ(saveWholeFile(at("G/H/D"), "d"), 0);
         },
         with({{"G/", {}}, {"G/H/", {}}, {"G/H/D", "d"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lay(before);
        ASSERT_EQ(treeUnder(root()), before);
        PowerCut disk(root());
        c.act();
        disk.cut();
        EXPECT_EQ(treeUnder(root()), c.found) << described(treeUnder(root()));
    }
    // One file under two names (a hard link) stays one file.
    lay({{QStringLiteral("A"), "old a"}});
    PowerCut disk(root());
    ASSERT_EQ(fileio::keepUnderSecondName(at("A"), "old a", at("A2"), {}), 0);
    ASSERT_EQ(fileio::syncFolder(root()), 0);
    disk.cut();
    struct stat a{}, b{};
    ASSERT_EQ(::stat(QFile::encodeName(at("A")).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(at("A2")).constData(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
}

// ---- the recipe store ---------------------------------------------------------------

void storeNew(RecipeStore& store, const QString& name, int items, const QString& comment)
{
    RecipeData r;
    RecipeStore::initNewRecipe(r);
    r.recipe.recipeName = name;
    r.recipe.itemCount = static_cast<int16_t>(items);
    for (int i = 1; i <= items; ++i) r.items[i].itemName = name + QStringLiteral(" item %1").arg(i);
    r.comments = comment;
    r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
    ASSERT_TRUE(store.saveRecipe(r, SaveKind::FirstSave).saved) << name.toStdString();
}

// A batch log of recipe `owner`.
QByteArray batchLog(int16_t owner, int16_t number)
{
    BatchLogRec rec;
    rec.recipeId = owner;
    rec.batchNumber = number;
    rec.dateBrewed = QStringLiteral("01/02/2024");
    return encodeBatchLog(rec);
}

std::vector<Kind> PowerCutTest::recipeKinds()
{
    // Three recipes, and a batch log of the middle one (a delete frees it).
    const Files library = made({{QStringLiteral("Data/QVBatchLog.dat"), batchLog(2, 1) + batchLog(1, 1)}}, [] {
        RecipeStore store;
        storeNew(store, QStringLiteral("Before"), 2, QString(130, QLatin1Char('b')));
        storeNew(store, QStringLiteral("Mine"), 3, QStringLiteral("old note"));
        storeNew(store, QStringLiteral("After"), 1, QStringLiteral("after note"));
    });
    const auto addRecipe = [] {
        RecipeStore store;
        RecipeData r;
        RecipeStore::initNewRecipe(r);
        r.recipe.recipeName = QStringLiteral("New");
        r.recipe.itemCount = 2;
        r.items[1].itemName = QStringLiteral("n1");
        r.items[2].itemName = QStringLiteral("n2");
        r.comments = QString(300, QLatin1Char('n'));
        r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        return r.recipe.recipeId > 0 && store.saveRecipe(r, SaveKind::FirstSave).saved;
    };
    const auto resave = [] {
        RecipeStore store;
        RecipeData r;
        if (store.loadRecipe(2, r) != LoadOutcome::Loaded) return false;
        r.recipe.recipeName = QStringLiteral("Mine, changed");
        r.recipe.itemCount = 5; // three in place, two appended
        for (int i = 1; i <= 5; ++i) r.items[i].itemName = QStringLiteral("r%1").arg(i);
        r.comments = QString(300, QLatin1Char('r'));
        return store.saveRecipe(r).saved;
    };
    const auto remove = [] { return RecipeStore().deleteRecipe(2); };
    // A delete commits the recipe's records, then frees its batch logs: cut
    // between the two, the logs are still the empty slot's.
    const Whole recipeThenLogs = [](const Files& now, const Files& old, const Files& fresh) {
        const QString log = QStringLiteral("Data/QVBatchLog.dat");
        Files recipes = now, oldRecipes = old, newRecipes = fresh;
        for (Files* f : {&recipes, &oldRecipes, &newRecipes}) f->remove(log);
        const bool logFreed = now.value(log) == fresh.value(log);
        if (!logFreed && now.value(log) != old.value(log)) return false;
        return recipes == newRecipes || (recipes == oldRecipes && !logFreed);
    };
    // Deleted, its logs freed or (where freeing them failed, told on its own) still the empty slot's.
    const Whole deletedLogsEither = [](const Files& now, const Files& old, const Files& fresh) {
        const QString log = QStringLiteral("Data/QVBatchLog.dat");
        Files recipes = now, newRecipes = fresh;
        recipes.remove(log);
        newRecipes.remove(log);
        return recipes == newRecipes && (now.value(log) == fresh.value(log) || now.value(log) == old.value(log));
    };
    const QString journal = QStringLiteral("QVRecipe.jnl");
    const Files empty{{QStringLiteral("Data/"), {}}};
    return {
        {.name = "a new recipe", .before = library, .change = addRecipe, .tells = true},
        {.name = "a recipe re-saved", .before = library, .change = resave, .tells = true},
        {.name = "a recipe deleted, its batch log freed", .before = library, .change = remove, .whole = recipeThenLogs,
         .tells = true, .doneLeaves = deletedLogsEither},
        {.name = "the first recipe of an empty library", .before = empty, .change = addRecipe,
         .state = nonEmptyDataFiles, .tells = true},
        // Where the journal cannot be removed, its done mark commits.
        {.name = "a new recipe, the journal marked done", .before = library, .change = addRecipe,
         .refusedRemoval = journal, .tells = true},
        {.name = "a recipe re-saved, the journal marked done", .before = library, .change = resave,
         .refusedRemoval = journal, .tells = true},
        {.name = "a recipe deleted, the journal marked done", .before = library, .change = remove,
         .whole = recipeThenLogs, .refusedRemoval = journal, .tells = true, .doneLeaves = deletedLogsEither},
    };
}

TEST_F(PowerCutTest, ARecipeAnsweredSavedOrDeletedStaysSoAndOneCutBeforeIsTheOldLibraryOrTheNew)
{
    for (const Kind& kind : recipeKinds()) cutAtEveryStep(kind);
}

// ---- the batch logs ------------------------------------------------------------------

std::vector<Kind> PowerCutTest::batchLogKinds()
{
    const Files two{{QStringLiteral("Data/QVBatchLog.dat"), batchLog(1, 1) + batchLog(1, 2)}};
    BatchLogRec changed;
    decodeBatchLog(batchLog(1, 2), changed);
    changed.generalComments = QStringLiteral("Bottled after two weeks");
    return {
        {.name = "a log saved again", .before = two, .change = [changed] { return writeBatchLogRecord(2, changed) == 0; },
         .tells = true},
        {.name = "a new log", .before = two, .change = [changed] { return writeBatchLogRecord(3, changed) == 0; },
         .tells = true},
        // The record a new log takes is looked for first: that scan makes the file.
        {.name = "the first log", .before = {{QStringLiteral("Data/"), {}}},
         .change = [changed] { return writeBatchLogRecord(findFreeBatchLogRecord(), changed) == 0; },
         .state = nonEmptyDataFiles, .tells = true},
        {.name = "a log deleted", .before = two, .change = [] { return freeBatchLog(1) == 0; }, .tells = true},
    };
}

TEST_F(PowerCutTest, ABatchLogAnsweredSavedOrDeletedStaysSo)
{
    for (const Kind& kind : batchLogKinds()) cutAtEveryStep(kind);
}

// ---- files replaced whole, and sets of them --------------------------------------------

std::vector<Kind> PowerCutTest::fileKinds()
{
    const auto stylePair = [] {
        bool committed = false;
        return saveFileSet(paths::dataFile(QStringLiteral("QVStyle.jnl")),
                           {{paths::dataFile(QStringLiteral("QVCategory.dat")), "new categories"},
                            {paths::dataFile(QStringLiteral("QVStyle.dat")), "new styles"}},
                           nullptr, &committed, &answeredMayBe) == 0 ||
               committed;
    };
    const Files pair{{QStringLiteral("Data/QVCategory.dat"), "old categories"},
                     {QStringLiteral("Data/QVStyle.dat"), "old styles"},
                     {QStringLiteral("Data/QVInvHops.dat"), "old hops"}};
    return {
        {.name = "a file saved whole", .before = pair,
         .change = [] { return saveWholeFile(paths::dataFile(QStringLiteral("QVInvHops.dat")), "new hops", &answeredMayBe) == 0; },
         .startSettles = false},
        {.name = "a file saved whole for the first time", .before = pair,
         .change = [] { return saveWholeFile(paths::dataFile(QStringLiteral("QVInvMalt.dat")), "new malt", &answeredMayBe) == 0; },
         .startSettles = false},
        // A data file a start reads: one the disk may hold either way is settled by the next start.
        {.name = "a data file saved", .before = pair,
         .change = [] { return saveDataFile(paths::dataFile(QStringLiteral("QVInvHops.dat")), "new hops", &answeredMayBe) == 0; }},
        {.name = "a data file saved for the first time", .before = pair,
         .change = [] { return saveDataFile(paths::dataFile(QStringLiteral("QVInvMalt.dat")), "new malt", &answeredMayBe) == 0; }},
        // Where no hard link can be made the file as it was is kept as a copy.
        {.name = "a file saved whole, no hard links", .before = pair,
         .change = [] { return saveWholeFile(paths::dataFile(QStringLiteral("QVInvHops.dat")), "new hops", &answeredMayBe) == 0; },
         .startSettles = false, .noHardLinks = true},
        {.name = "a data file saved, no hard links", .before = pair,
         .change = [] { return saveDataFile(paths::dataFile(QStringLiteral("QVInvHops.dat")), "new hops", &answeredMayBe) == 0; },
         .noHardLinks = true},
        {.name = "an inventory list saved again, no hard links", .before = pair,
         .change = [] { return saveInventory(0) == 0; }, .tells = true, .noHardLinks = true},
        {.name = "an inventory list saved on a first start (no Data folder yet)",
         .before = {}, .change = [] { return saveInventory(0) == 0; }, .tells = true},
        {.name = "an inventory list saved again", .before = pair, .change = [] { return saveInventory(0) == 0; },
         .tells = true},
        // Once its journal stands the pair counts (the next start finishes it).
        {.name = "the style pair", .before = pair, .change = stylePair},
        {.name = "the style pair, no hard links", .before = pair, .change = stylePair, .noHardLinks = true},
        // A folder made for the brewer's files, and a file saved in it.
        {.name = "a folder made", .before = pair,
         .change =
             [] {
                 const QString folder = QDir(paths::dataRoot()).filePath(QStringLiteral("Backups/Made/Here"));
                 return makeFolders(folder) &&
                        saveWholeFile(QDir(folder).filePath(QStringLiteral("QVInvHops.dat")), "hops", &answeredMayBe) == 0;
             },
         .state = [] { return filesUnder(paths::dataRoot(), QStringLiteral("Backups")); }, .startSettles = false},
    };
}

TEST_F(PowerCutTest, AFileOrASetOfFilesAnsweredSavedStaysSo)
{
    for (const Kind& kind : fileKinds()) cutAtEveryStep(kind);
}

// ---- the restores, and the backups they are made from ------------------------------------

std::vector<Kind> PowerCutTest::restoreKinds()
{
    const Files full{{QStringLiteral("Data/QVRecipe.dat"), "old recipes"},
                     {QStringLiteral("Data/QVRItems.dat"), "old items"},
                     {QStringLiteral("Data/QVComment.dat"), "old comments"},
                     {QStringLiteral("Data/QVBatchLog.dat"), "old log"},
                     {QStringLiteral("Data/QVInvHops.dat"), "old hops"},
                     {QStringLiteral("Data/QVInvMalt.dat"), "old malt"},
                     {QStringLiteral("Backups/"), {}},
                     {QStringLiteral("backup/QVRecipe.dat"), "backup recipes"},
                     {QStringLiteral("backup/QVRItems.dat"), "backup items"},
                     {QStringLiteral("backup/QVStyle.dat"), "backup styles"},
                     {QStringLiteral("backup/QVBatchLog.dat"), batchLog(1, 1)},
                     {QStringLiteral("backup/QVInvHops.dat"), "backup hops"},
                     {QStringLiteral("backup/QVInvYeast.dat"), "backup yeast"}};
    // The data files and, once the backup's stand, the data as it was in the
    // folder the restore set it aside in.
    const auto restored = [](const QStringList& names) {
        return [names] {
            Files out = dataFiles();
            const QStringList aside = foldersIn(paths::backupsFolder(), QStringLiteral("Set aside by restore"));
            if (out.value(QStringLiteral("Data/") + names.first()).startsWith("backup")) {
                EXPECT_EQ(aside.size(), 1);
                for (const QString& folder : aside) {
                    const Files kept = filesUnder(paths::dataRoot(), QStringLiteral("Backups/") + folder);
                    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                        out[QStringLiteral("kept/") + QFileInfo(it.key()).fileName()] = it.value();
                }
            }
            return out;
        };
    };
    const QString backup = QStringLiteral("backup");
    const QString dated = QStringLiteral("Backups/Backups of today");
    // The backup's data restored, the batch log saved after it not.
    const Whole restoredOnly = [](const Files& now, const Files&, const Files& fresh) {
        Files only = fresh;
        only[QStringLiteral("Data/QVBatchLog.dat")] = batchLog(1, 1);
        return now == only;
    };
    return {
        {.name = "Restore All", .before = full,
         .change =
             [backup] {
                 const DataSetRestore r = restoreDataSet(QDir(paths::dataRoot()).filePath(backup), paths::dataFolder(),
                                                         paths::backupsFolder());
                 answeredMayBe = r.mayBeOnDisk;
                 return r.changed() && !r.mayBeOnDisk;
             },
         .state = restored(databaseFileNames())},
        {.name = "the inventory restore", .before = full,
         .change =
             [backup] {
                 const DataSetRestore r = restoreDataSet(QDir(paths::dataRoot()).filePath(backup), paths::dataFolder(),
                                                         paths::backupsFolder(), inventoryRestoreSet());
                 answeredMayBe = r.mayBeOnDisk;
                 return r.changed() && !r.mayBeOnDisk;
             },
         .state = restored(inventoryFileNames())},
        // A batch log is written in place and syncs its file alone: the
        // restore's journal must not come back to find it changed and put
        // the whole restore back.
        {.name = "Restore All, then a batch log saved", .before = full,
         .change =
             [backup] {
                 // One the next start finishes ends the program first, as the window does.
                 const DataSetRestore r = restoreDataSet(QDir(paths::dataRoot()).filePath(backup),
                                                         paths::dataFolder(), paths::backupsFolder());
                 answeredMayBe = r.mayBeOnDisk;
                 if (r.error != 0) return r.changed() && !r.mayBeOnDisk;
                 BatchLogRec log;
                 log.recipeId = 1;
                 log.batchNumber = 7;
                 return writeBatchLogRecord(1, log) == 0;
             },
         .state = restored(databaseFileNames()),
         .whole = [restoredOnly](const Files& now, const Files& old,
                                 const Files& fresh) { return now == old || now == fresh || restoredOnly(now, old, fresh); },
         // The restore done (at the next start), its batch log not saved.
         .doneLeaves = restoredOnly},
        // Into a dated folder made for it, as Backup makes one. Cut before it
        // answered, what it copied is whole.
        {.name = "a backup", .before = full,
         .change =
             [dated] {
                 const QString folder = QDir(paths::dataRoot()).filePath(dated);
                 return makeFolders(folder) && copyFileSet(databaseFileNames(), paths::dataFolder(), folder).failed.isEmpty();
             },
         .state = [dated] { return filesUnder(paths::dataRoot(), dated); },
         .whole =
             [](const Files& now, const Files&, const Files& fresh) {
                 for (auto it = now.cbegin(); it != now.cend(); ++it)
                     if (fresh.value(it.key()) != it.value()) return false;
                 return true;
             }},
    };
}

TEST_F(PowerCutTest, ARestoreAnsweredDoneStaysSoWithTheDataAsItWasKeptAndABackupStaysWhole)
{
    for (const Kind& kind : restoreKinds()) cutAtEveryStep(kind);
}

// ---- a sync that fails ---------------------------------------------------------------

TEST_F(PowerCutTest, ASyncThatFailsIsAChangeNotDoneAndTheAnswerIsWhatTheNextStartShows)
{
    for (const std::vector<Kind>& kinds : {recipeKinds(), batchLogKinds(), fileKinds(), restoreKinds()})
        for (const Kind& kind : kinds) failEachSync(kind);
}

TEST_F(PowerCutTest, OnADiskThatStaysBadTheAnswerIsWhatTheNextStartShowsAndAMayBeIsSettledAndTold)
{
    for (const std::vector<Kind>& kinds : {recipeKinds(), batchLogKinds(), fileKinds(), restoreKinds()})
        for (const Kind& kind : kinds) failFromSync(kind);
}

// ---- a change that may be on disk, saved again ------------------------------------------

// A new recipe whose finish mark could not be taken back is told as one that
// may be on disk; saved again by this program (the disk mended), it is put
// back first and told, and stored once, never twice.
TEST_F(PowerCutTest, ANewRecipeThatMayBeOnDiskIsStoredOnceWhenSavedAgain)
{
    const Files library = made({{QStringLiteral("Data/"), {}}}, [] {
        RecipeStore store;
        storeNew(store, QStringLiteral("Before"), 2, QStringLiteral("before note"));
    });
    const auto named = [](const QString& name) {
        RecipeStore store;
        int count = 0;
        for (int slot = 1; slot <= 8; ++slot) {
            RecipeData r;
            if (store.loadRecipe(slot, r) == LoadOutcome::Loaded && r.recipe.recipeName.trimmed() == name) ++count;
        }
        return count;
    };
    bool seen = false;
    for (int sync = 0; sync < 20 && !seen; ++sync) {
        lay(library);
        PowerCut disk(root());
        resetAllState();
        sink.told.clear();
        RecipeData r;
        RecipeStore::initNewRecipe(r);
        r.recipe.recipeName = QStringLiteral("New");
        RecipeStore store;
        r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        disk.failSyncsFrom(sync, EROFS, true, true);
        if (store.saveRecipe(r, SaveKind::FirstSave).saved) break;
        if (!sink.told.join(QLatin1Char('\n')).contains(QLatin1String("May Be on Disk"))) continue;
        seen = true;
        disk.heal();
        sink.told.clear();
        ASSERT_TRUE(store.saveRecipe(r, SaveKind::FirstSave).saved);
        EXPECT_TRUE(sink.told.join(QLatin1Char('\n')).contains(QLatin1String("Was Put Back")))
            << sink.told.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(named(QStringLiteral("New")), 1);
        EXPECT_EQ(named(QStringLiteral("Before")), 1);
    }
    EXPECT_TRUE(seen) << "no sync of a new recipe left it \"may be on disk\"";
}

// ---- the words of a failure -------------------------------------------------------------

// A failure is told by its cause, in the reporter's words where it has them:
// a read-only disk as read-only and a failing device as failing, naming the
// file; a full disk (or quota) as full; never a read-only disk as a refused
// permission.
TEST_F(PowerCutTest, AFailureIsToldByItsCause)
{
    const Files pair{{QStringLiteral("Data/QVInvMalt.dat"), "old malt"}};
    const struct {
        int error;
        const char* told;
    } causes[] = {
        {EIO, "The Disk Holding QVInvMalt.dat Is Failing (an Input/Output Error)"},
        {EROFS, "The Disk Holding QVInvMalt.dat Is Read-Only: Nothing Can Be Written to It"},
        {ENOSPC, "The Disk is Full"},
        {EDQUOT, "The Disk is Full"},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(std::strerror(c.error));
        lay(pair);
        PowerCut disk(root());
        resetAllState();
        sink.told.clear();
        disk.failSyncsFrom(0, c.error, true, true);
        EXPECT_NE(saveInventory(0), 0);
        ASSERT_FALSE(sink.told.isEmpty());
        EXPECT_EQ(sink.told.first().toStdString(), c.told);
        for (const QString& text : sink.told) EXPECT_FALSE(text.contains(QLatin1String("Permission"))) << text.toStdString();
    }
}

// ---- what a save leaves outside the data -------------------------------------------------

// An export over last time's file, and a backup into a folder that holds an
// earlier one, ended at every step (the second name of the file replaced
// included), with the power cut then or not, and with hard links or without:
// the next save into that folder, or the next start, leaves nothing of the
// program's beside the brewer's files, and never touches a file it did not
// make, however its name looks.
TEST_F(PowerCutTest, WhatASaveOutsideTheDataLeavesIsRemovedByTheNextSaveThereOrTheNextStart)
{
    const QString exports = QStringLiteral("Exports");
    const QString backup = QStringLiteral("Backups/2024-05-01");
    // The brewer's own files, some named much as the program's are.
    const Files brewers{{QStringLiteral("Exports/amber.qvr.backup"), "mine 1"},
                        {QStringLiteral("Exports/amber.qvr.qvsave-old-abcdef1234"), "mine 2"},
                        {QStringLiteral("Exports/amber.qvr.qvsave-AbCdEf"), "mine 3"},
                        {QStringLiteral("Exports/notes.qvsave-was-Qq12Zz9876"), "mine 4"},
                        {QStringLiteral("Backups/2024-05-01/readme.txt"), "mine 5"},
                        {QStringLiteral("Backups/2024-05-01/QVRecipe.dat.qvsave-Zz9Yy8Xx77"), "mine 6"}};
    Files before = brewers;
    before[QStringLiteral("Exports/amber.qvr")] = "last time's export";
    for (const QString& name : {QStringLiteral("QVRecipe.dat"), QStringLiteral("QVStyle.dat"), QStringLiteral("QVInvHops.dat")}) {
        before[QStringLiteral("Data/") + name] = "data " + name.toLatin1();
        before[backup + QLatin1Char('/') + name] = "earlier backup";
    }
    const struct {
        const char* what;
        std::function<void()> save;
        std::function<void()> then;
        QString folder;
    } cases[] = {
        {"an export over last time's file, then the next export into its folder",
         [&] { (void)saveWholeFile(QDir(root()).filePath(exports + QStringLiteral("/amber.qvr")), "this export"); },
         [&] { ASSERT_EQ(saveWholeFile(QDir(root()).filePath(exports + QStringLiteral("/pale.qvr")), "pale"), 0); },
         exports},
        {"a backup into a folder holding an earlier one, then a start",
         [&] { (void)copyFileSet(databaseFileNames(), paths::dataFolder(), QDir(root()).filePath(backup)); },
         [&] { EXPECT_EQ(start().error, 0); }, backup},
    };
    // Whatever the program may leave there: only files of these names.
    const auto programs = [](const QString& name) {
        return !name.contains(QLatin1String(".qvsave-")) && !name.endsWith(QLatin1String(".backup"));
    };
    for (const auto& c : cases) {
        for (const bool noLinks : {false, true}) {
            for (const bool cut : {false, true}) {
                for (int step = 0;; ++step) {
                    SCOPED_TRACE(std::string(c.what) + (noLinks ? ", no hard links" : "") + ", ended after " +
                                 std::to_string(step) + " steps" + (cut ? " and the power cut" : ""));
                    lay(before);
                    resetAllState();
                    bool ended = false;
                    {
                        PowerCut disk(root());
                        disk.refuseHardLinks(noLinks);
                        disk.endAt(step);
                        try {
                            c.save();
                        } catch (const qv::testing::SimulatedCrash&) {
                            ended = true;
                        }
                        if (cut) disk.cut();
                    }
                    resetAllState();
                    c.then();
                    const Files now = filesUnder(root(), c.folder);
                    for (auto it = now.cbegin(); it != now.cend(); ++it) {
                        const QString name = QFileInfo(it.key()).fileName();
                        if (brewers.contains(it.key())) {
                            EXPECT_EQ(it.value(), brewers.value(it.key())) << name.toStdString();
                        } else {
                            EXPECT_TRUE(programs(name)) << "left behind: " << name.toStdString();
                        }
                    }
                    for (auto it = brewers.cbegin(); it != brewers.cend(); ++it)
                        if (it.key().startsWith(c.folder)) {
                            EXPECT_TRUE(now.contains(it.key())) << it.key().toStdString();
                        }
                    if (!ended) break;
                }
            }
        }
    }
}

// ---- a start's own keeping of a change ----------------------------------------------------

TEST_F(PowerCutTest, AChangeAStartKeptUnderBackupsStaysKeptAndIsToldOnce)
{
    const Files recipes = made({{QStringLiteral("Backups/"), {}}, {QStringLiteral("Data/"), {}}}, [] {
        RecipeStore store;
        storeNew(store, QStringLiteral("Mine"), 3, QStringLiteral("old note"));
    });
    Files damagedRecipeJournal = recipes;
    damagedRecipeJournal[QStringLiteral("Data/QVRecipe.jnl")] = QByteArray("QVJ3\x02\x00\x00\x00garbage", 15);
    Files damagedStyleJournal{{QStringLiteral("Backups/"), {}},
                              {QStringLiteral("Data/QVCategory.dat"), "categories"},
                              {QStringLiteral("Data/QVStyle.dat"), "styles"},
                              {QStringLiteral("Data/QVStyle.jnl"), "#qvsave-change\n#file QVCat"}};
    // The journal where a start finds it, and what was kept of the change.
    const auto kept = [](const QString& journal) {
        return [journal] {
            Files out = dataFiles();
            if (QFileInfo::exists(paths::dataFile(journal))) out[QStringLiteral("journal in Data")] = {};
            const QStringList folders = foldersIn(paths::backupsFolder(), QStringLiteral("Unfinished change"));
            out[QStringLiteral("kept folders")] = QByteArray::number(folders.size());
            for (const QString& folder : folders) {
                const Files in = filesUnder(paths::dataRoot(), QStringLiteral("Backups/") + folder);
                for (auto it = in.cbegin(); it != in.cend(); ++it)
                    if (!it.key().endsWith(QLatin1String("QVUntold.txt")))
                        out[QStringLiteral("kept/") + QFileInfo(it.key()).fileName()] = it.value();
            }
            return out;
        };
    };
    // The change here is a start that keeps a journal it may not act on; it
    // has answered once its notices were told.
    const auto aStart = [] {
        const StartRecovery r = removeLeftoverSaveFiles();
        if (r.error != 0 || r.notices.size() != 1) return false;
        forgetToldChanges(r);
        return true;
    };
    const Kind kinds[] = {
        {.name = "a recipe journal not whole", .before = damagedRecipeJournal, .change = aStart,
         .state = kept(QStringLiteral("QVRecipe.jnl")), .keeps = true},
        {.name = "a style journal not whole", .before = damagedStyleJournal, .change = aStart,
         .state = kept(QStringLiteral("QVStyle.jnl")), .keeps = true},
    };
    for (const Kind& kind : kinds) cutAtEveryStep(kind);
}

} // namespace
