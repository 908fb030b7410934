// Every change of several files ended at every step, then the data folder
// copied, moved or touched as a brewer's tools do, then a start: the old set
// whole or the new set whole, and told when it is not the new one.
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "inventory/InventoryBackup.h"
#include "services/DatabaseBackup.h"
#include "shell/StartUp.h"
#include "styles/BeerStyles.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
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

struct Change {
    const char* name;
    FileSet old;    // the data files before
    FileSet backup; // a restore's backup
    FileSet newSet; // the data files after
    QString journal;
    QString first; // the file touched or edited
    std::function<void(CutOffChangesTest&)> run;
};

enum class Before { Nothing, Copied, Moved, Touched, Edited, NewFilesDeleted };

TEST_F(CutOffChangesTest, EveryChangeEndedAtEveryStepStartsWholeWhereverTheFolderHasBeen)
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
    const Change changes[] = {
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
    };
    const struct {
        const char* name;
        Before what;
    } befores[] = {{"nothing", Before::Nothing},        {"data root copied", Before::Copied},
                   {"data root moved", Before::Moved},  {"one file touched", Before::Touched},
                   {"one file edited", Before::Edited}, {"new files deleted", Before::NewFilesDeleted}};

    for (const Change& change : changes) {
        QDir(backup()).removeRecursively();
        QDir().mkpath(backup());
        for (auto it = change.backup.cbegin(); it != change.backup.cend(); ++it)
            writeFile(QDir(backup()).filePath(it.key()), it.value());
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
                const bool newCounts = journalStands || dataFilesIn(paths::dataFolder()) == change.newSet;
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
                    expectPutBack = journalStands;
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
                    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.join(QLatin1Char('\n')).toStdString();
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

} // namespace
