// The checked whole-file writer on a full disk, the saves of file sets, and
// the temporary files that a save cut short leaves behind.
#include "common/FileIO.h"
#include "platform/Platform.h"
#include "support/FullDisk.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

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
}

TEST_F(WholeFileSaveTest, RecoveryFinishesAJournalledSetAndDropsAnUnjournalledOne)
{
    const QString a = dataPath(QStringLiteral("A.dat"));
    const QString b = dataPath(QStringLiteral("B.dat"));
    const QString journal = dataPath(QStringLiteral("AB.jnl"));
    // What an end of the program at each moment after the new files were
    // written leaves: with the journal the set is finished, without it dropped.
    const struct {
        const char* name;
        bool journal, aMoved, bMoved;
        const char *a, *b;
    } cases[] = {
        {"before the journal", false, false, false, "old a", "old b"},
        {"journal written", true, false, false, "new a", "new b"},
        {"first file moved", true, true, false, "new a", "new b"},
        {"both moved, journal still there", true, true, true, "new a", "new b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(a, c.aMoved ? "new a" : "old a");
        writeFile(b, c.bMoved ? "new b" : "old b");
        if (!c.aMoved) writeFile(a + ".qvsave-new", "new a");
        if (!c.bMoved) writeFile(b + ".qvsave-new", "new b");
        if (c.journal) writeFile(journal, "A.dat\nB.dat\n");
        ASSERT_EQ(recoverFileSet(journal, {a, b}), 0);
        EXPECT_EQ(readFile(a), c.a);
        EXPECT_EQ(readFile(b), c.b);
        EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}));
    }
    // A journal never moves a file that is not of the set.
    writeFile(dataPath(QStringLiteral("C.dat.qvsave-new")), "other");
    writeFile(journal, "C.dat\n");
    ASSERT_EQ(recoverFileSet(journal, {a, b}), 0);
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("C.dat"))));
    QFile::remove(dataPath(QStringLiteral("C.dat.qvsave-new")));

    // Without a journal a brewer's own "A.dat.new" is no new file of a set, and
    // stays; a journal written by an earlier version still finishes its set.
    writeFile(a + ".new", "my copy");
    ASSERT_EQ(recoverFileSet(journal, {a, b}), 0);
    EXPECT_EQ(readFile(a + ".new"), "my copy");
    writeFile(journal, "A.dat\n");
    ASSERT_EQ(recoverFileSet(journal, {a, b}), 0);
    EXPECT_EQ(readFile(a), "my copy");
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

} // namespace
