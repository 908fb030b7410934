// The checked whole-file writer on a full disk, the saves of file sets, and
// the temporary files that a save cut short leaves behind.
#include "common/ErrorCodes.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "platform/Platform.h"
#include "support/FullDisk.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

class WholeFileSaveTest : public test::QvTest {
protected:
    QStringList dataFiles() const { return QDir(dataPath(QString())).entryList(QDir::Files, QDir::Name); }
};

TEST_F(WholeFileSaveTest, AFullDiskLeavesTheOldFileWholeAndIsToldEvenForASmallFile)
{
    const QString p = dataPath(QStringLiteral("QVInvMalt.dat"));
    const QByteArray old(5000, 'o');
    ASSERT_EQ(saveWholeFile(p, old), 0);
    // Far less than any write buffer: only a save that checks every byte sees it.
    const struct {
        const char* name;
        rlim_t free;
        int size;
    } cases[] = {{"no room at all", 0, 300}, {"room for part", 100, 300}, {"room for all but one byte", 299, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FullDisk disk(c.free);
        EXPECT_EQ(saveWholeFile(p, QByteArray(c.size, 'n')), int(errDiskFull));
        EXPECT_EQ(readFile(p), old);
        EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("QVInvMalt.dat")}); // no temporary left
        disk.makeRoom();
        ASSERT_EQ(saveWholeFile(p, "retried"), 0);
        EXPECT_EQ(readFile(p), "retried");
        ASSERT_EQ(saveWholeFile(p, old), 0);
    }
}

// Runs `check` in a child process that owns a mount namespace of its own,
// with a small file system at `folder` holding the file `name` and mounted
// read-only: a disk that takes no writes, made without touching the
// machine's. The child's exit code, or -1 where no such namespace can be
// made here.
int onAReadOnlyDisk(const QString& folder, const char* name, const std::function<int(const QString&)>& check)
{
    QDir().mkpath(folder);
    const QByteArray at = QFile::encodeName(folder);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const auto put = [](const char* file, const QByteArray& text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(100);
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1") ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("qvtest", at.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(100);
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write("old") != 3) ::_exit(100);
        f.close();
        if (::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(100);
        ::_exit(check(file));
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
    return WEXITSTATUS(status);
}

// A disk that takes no writes is told as read-only, whether the file is
// there to replace or new, never as a refused permission, and nothing on it
// changes.
TEST_F(WholeFileSaveTest, ADiskThatTakesNoWritesIsToldAsReadOnly)
{
    const int wrong = onAReadOnlyDisk(path(QStringLiteral("stick")), "QVInvMalt.dat", [](const QString& file) {
        const QDir folder = QFileInfo(file).dir();
        int wrong = 0;
        if (saveWholeFile(file, "new") != errReadOnlyDisk) wrong |= 1;
        if (saveWholeFile(folder.filePath(QStringLiteral("QVInvHops.dat")), "new") != errReadOnlyDisk) wrong |= 2;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != "old") wrong |= 4;
        if (folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
            QStringList{QStringLiteral("QVInvMalt.dat")})
            wrong |= 8;
        return wrong;
    });
    if (wrong < 0) GTEST_SKIP() << "no mount namespace of its own can be made here";
    EXPECT_EQ(wrong & 1, 0) << "a file replaced was not told as on a read-only disk";
    EXPECT_EQ(wrong & 2, 0) << "a new file was not told as on a read-only disk";
    EXPECT_EQ(wrong & 4, 0) << "the file changed";
    EXPECT_EQ(wrong & 8, 0) << "a file was left or removed";
}

TEST_F(WholeFileSaveTest, CopiesAreCheckedLikeSaves)
{
    const QString from = dataPath(QStringLiteral("from.dat"));
    const QString to = path(QStringLiteral("to.dat"));
    writeFile(from, "new bytes");
    writeFile(to, "old bytes");
    {
        test::FullDisk disk(2);
        EXPECT_EQ(copyWholeFile(from, to), int(errDiskFull));
    }
    EXPECT_EQ(readFile(to), "old bytes");
    EXPECT_EQ(copyWholeFile(dataPath(QStringLiteral("none.dat")), to), int(errFileNotFound));
    // A read the device fails part-way (a failing stick) is no short file to copy.
    QByteArray bytes("stale");
    EXPECT_EQ(readWholeFile(QStringLiteral("/proc/self/mem"), bytes), int(errDeviceIO));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(copyWholeFile(QStringLiteral("/proc/self/mem"), to), int(errDeviceIO));
    EXPECT_EQ(readFile(to), "old bytes");
    ASSERT_EQ(copyWholeFile(from, to), 0);
    EXPECT_EQ(readFile(to), "new bytes");
}

TEST_F(WholeFileSaveTest, AFileSetIsReplacedWholeOrNotAtAll)
{
    const QString a = dataPath(QStringLiteral("A.dat"));
    const QString b = dataPath(QStringLiteral("B.dat"));
    const QString journal = dataPath(QStringLiteral("AB.jnl"));
    writeFile(a, "old a");
    writeFile(b, "old b");
    const QList<std::pair<QString, QByteArray>> set{{a, "new a"}, {b, "new b"}};

    // A full disk at the second file: both old, nothing left over.
    {
        test::FullDisk disk(100);
        EXPECT_EQ(saveFileSet(journal, {{a, "new a"}, {b, QByteArray(200, 'b')}}), int(errDiskFull));
    }
    EXPECT_EQ(readFile(a), "old a");
    EXPECT_EQ(readFile(b), "old b");
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}));
    ASSERT_EQ(saveFileSet(journal, set), 0);
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(readFile(b), "new b");
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}));

    // Two names of one file (B a link to A) could keep only one: refused, named, nothing written.
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QFile::link(a, b));
    QString failedFile;
    EXPECT_EQ(saveFileSet(journal, {{a, "newer a"}, {b, "newer b"}}, &failedFile), int(errPathFileAccess));
    EXPECT_EQ(failedFile, b);
    EXPECT_EQ(readFile(a), "new a");
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}));
}

TEST_F(WholeFileSaveTest, RecoveryFinishesAJournalledSetAndDropsAnUnjournalledOne)
{
    const QString a = dataPath(QStringLiteral("A.dat"));
    const QString b = dataPath(QStringLiteral("B.dat"));
    const QString journal = dataPath(QStringLiteral("AB.jnl"));
    QByteArray ours;
    {
        // The journal exactly as a save writes it, seen on its way to the disk.
        struct Watching : FileWrites {
            QByteArray seen;
            qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64) override
            {
                if (path.endsWith(QLatin1String("/AB.jnl"))) seen.append(data, n);
                return file.write(data, n);
            }
        } watching;
        platform::setFileWrites(&watching);
        // The journal records each file by its content before and after.
        writeFile(a, "old a");
        writeFile(b, "old b");
        ASSERT_EQ(saveFileSet(journal, {{a, "new a"}, {b, "new b"}}), 0);
        platform::setFileWrites(&qv::testing::faultyFileWrites());
        ours = watching.seen;
    }
    const QByteArray earlier = "A.dat\nB.dat\n"; // what an earlier version wrote
    ASSERT_NE(ours, earlier);
    // What an end of the program at each moment after the new files were
    // written leaves: with the journal the set is finished, without it
    // dropped; a brewer's own "A.dat.new" beside it is never taken for one.
    const struct {
        const char* name;
        QByteArray journal;
        bool aMoved, bMoved;
        const char *a, *b;
    } cases[] = {
        {"before the journal", {}, false, false, "old a", "old b"},
        {"journal written", ours, false, false, "new a", "new b"},
        {"first file moved", ours, true, false, "new a", "new b"},
        {"both moved, journal still there", ours, true, true, "new a", "new b"},
        {"an earlier version's journal written", earlier, false, false, "new a", "new b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(a, c.aMoved ? "new a" : "old a");
        writeFile(b, c.bMoved ? "new b" : "old b");
        writeFile(a + ".new", "my draft");
        if (!c.aMoved) writeFile(a + ".qvsave-new", "new a");
        if (!c.bMoved) writeFile(b + ".qvsave-new", "new b");
        if (!c.journal.isEmpty()) writeFile(journal, c.journal);
        ASSERT_EQ(finishTransaction(journal, {a, b}).error, 0);
        EXPECT_EQ(readFile(a), c.a);
        EXPECT_EQ(readFile(b), c.b);
        EXPECT_EQ(readFile(a + ".new"), "my draft");
        EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("A.dat"), QStringLiteral("A.dat.new"), QStringLiteral("B.dat")}));
    }
    QFile::remove(a + ".new");
    // A journal never moves a file that is not of the set.
    writeFile(dataPath(QStringLiteral("C.dat.qvsave-new")), "other");
    writeFile(journal, "C.dat\n");
    ASSERT_EQ(finishTransaction(journal, {a, b}).error, 0);
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("C.dat"))));
    QFile::remove(dataPath(QStringLiteral("C.dat.qvsave-new")));

    // A brewer's own "A.dat.new" is no new file of a set, and stays: without
    // a journal, and beside a journal of an earlier version, which proves
    // nothing whole and is judged by the program's own new files alone.
    writeFile(a + ".new", "my copy");
    ASSERT_EQ(finishTransaction(journal, {a, b}).error, 0);
    EXPECT_EQ(readFile(a + ".new"), "my copy");
    const QByteArray before = readFile(a);
    writeFile(journal, "A.dat\n");
    const TransactionOutcome out = finishTransaction(journal, {a, b});
    ASSERT_EQ(out.error, 0);
    EXPECT_TRUE(out.notWhole);
    EXPECT_EQ(readFile(a), before);
    EXPECT_EQ(readFile(a + ".new"), "my copy");
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(WholeFileSaveTest, OnlyTheProgramsOwnTemporariesCountAsLeftovers)
{
    const QStringList own{QStringLiteral("QVStyle.dat"), QStringLiteral("QVInvMalt.dat")};
    const struct {
        const char* name;
        bool leftover;
    } cases[] = {
        {"QVStyle.dat.qvsave-aB3xY9", true},
        {"QVStyle.dat.qvsave-new.qvsave-Qq1234", true},
        {"QVInvMalt.dat.qvsave-000000", true},
        {"QVStyle.dat", false},
        {"QVStyle.dat.qvsave-new", false}, // its journal decides
        {"QVStyle.dat.qvsave-abc", false},
        {"QVStyle.dat.qvsave-abcdefg", false},
        {"Mine.dat.qvsave-aB3xY9", false},
        {"notes.QVStyle.dat.qvsave-aB3xY9", false},
        // A brewer's own copies, named as a save's temporaries once were.
        {"QVStyle.dat.aB3xY9", false},
        {"QVStyle.dat.new.Qq1234", false},
        {"QVStyle.dat.before", false},
        {"QVInvMalt.dat.202412", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLeftoverTemporary(QString::fromLatin1(c.name), own), c.leftover) << c.name;

    for (const auto& c : cases) writeFile(dataPath(QString::fromLatin1(c.name)), "x");
    EXPECT_EQ(removeLeftoverTemporaries(dataPath(QString()), own), 3);
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(dataPath(QString::fromLatin1(c.name))), !c.leftover) << c.name;
}

// What a save leaves while it writes is exactly what a later start takes for
// its leftover; the file's permissions survive the replacement.
TEST_F(WholeFileSaveTest, ASavesTemporaryCarriesTheMarkerAndTheFileKeepsItsMode)
{
    const QString p = dataPath(QStringLiteral("QVInvHops.dat"));
    writeFile(p, "old");
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct Watching : FileWrites {
        QStringList seen;
        qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64) override
        {
            seen += QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files, QDir::Name);
            return file.write(data, n);
        }
    } watching;
    platform::setFileWrites(&watching);
    ASSERT_EQ(saveWholeFile(p, "new"), 0);
    platform::setFileWrites(&qv::testing::faultyFileWrites());
    QStringList temporaries;
    for (const QString& name : watching.seen)
        if (name != QLatin1String("QVInvHops.dat")) temporaries << name;
    ASSERT_EQ(temporaries.size(), 1);
    EXPECT_TRUE(isLeftoverTemporary(temporaries.first(), {QStringLiteral("QVInvHops.dat")})) << temporaries.first().toStdString();
    EXPECT_EQ(readFile(p), "new");
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("QVInvHops.dat")});
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A save through a link leaves its temporary beside the real file, under the
// real file's name; a start finds it there, and nothing else of that folder.
TEST_F(WholeFileSaveTest, LeftoversBesideALinkedFilesRealFileAreRemoved)
{
    const QString shelf = path(QStringLiteral("Shelf"));
    QDir().mkpath(shelf);
    writeFile(shelf + "/malt.dat", "malt");
    ASSERT_EQ(::symlink("../Shelf/malt.dat", QFile::encodeName(dataPath(QStringLiteral("QVInvMalt.dat"))).constData()), 0);
    const struct {
        const char* name;
        bool leftover;
    } cases[] = {
        {"malt.dat.qvsave-Ab12Cd", true},
        {"malt.dat.qvsave-new.qvsave-Xy98Zz", true},
        {"malt.dat.qvsave-new", false}, // its set's journal decides
        {"malt.dat.before", false},
        {"QVInvMalt.dat.qvsave-Ab12Cd", false}, // no save of this folder's makes it
        {"hops.dat.qvsave-Ab12Cd", false},
    };
    for (const auto& c : cases) writeFile(shelf + QLatin1Char('/') + QLatin1String(c.name), "x");
    EXPECT_EQ(removeLeftoverTemporariesBeside({dataPath(QStringLiteral("QVInvMalt.dat")), dataPath(QStringLiteral("QVInvHops.dat"))}), 2);
    for (const auto& c : cases) EXPECT_EQ(QFile::exists(shelf + QLatin1Char('/') + QLatin1String(c.name)), !c.leftover) << c.name;
    EXPECT_EQ(readFile(shelf + "/malt.dat"), "malt");
    EXPECT_TRUE(QFileInfo(dataPath(QStringLiteral("QVInvMalt.dat"))).isSymLink());
}

} // namespace
