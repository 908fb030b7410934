// The change of several files as one: each state a start can find it in, and
// the journals of the version before.
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <tuple>

using namespace qv;

namespace {

class TransactionTest : public test::QvTest {
public:
    QString root() const { return path(QStringLiteral("root")); }
    QString data() const { return root() + QStringLiteral("/Data"); }
    QString at(const char* name) const { return data() + QLatin1Char('/') + QLatin1String(name); }
    QString journal() const { return at("AB.jnl"); }
    QStringList set() const { return {at("A.dat"), at("B.dat"), at("C.dat")}; }
    void SetUp() override
    {
        QvTest::SetUp();
        QDir().mkpath(data());
        writeFile(at("A.dat"), "old a");
        writeFile(at("B.dat"), "old b");
        // C.dat is made by the change.
    }
    QList<std::pair<QString, QByteArray>> change() const
    {
        return {{at("A.dat"), "new a"}, {at("B.dat"), "new b"}, {at("C.dat"), "new c"}};
    }
    // The set as the data folder holds it now ("-" for no file).
    QStringList now() const
    {
        QStringList out;
        for (const QString& p : set()) out << (QFileInfo::exists(p) ? QString::fromUtf8(readFile(p)) : QStringLiteral("-"));
        return out;
    }
    const QStringList oldSet{QStringLiteral("old a"), QStringLiteral("old b"), QStringLiteral("-")};
    const QStringList newSet{QStringLiteral("new a"), QStringLiteral("new b"), QStringLiteral("new c")};
    QStringList dataEntries() const { return QDir(data()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList unfinished() const
    {
        return QDir(root() + QStringLiteral("/Backups"))
            .entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs);
    }

    // The change ended after `steps` steps of the file code; true when it ended there.
    bool cutOffAfter(int steps)
    {
        qv::testing::crashAfterSteps(steps);
        bool ended = false;
        try {
            FileSetReplacement r;
            r.files = change();
            runTransaction(journal(), r);
        } catch (const qv::testing::SimulatedCrash&) {
            ended = true;
        }
        qv::testing::crashAfterSteps(-1);
        return ended;
    }
};

TEST_F(TransactionTest, EachStateFoundAtAStartEndsInTheOldSetOrTheNewSetWhole)
{
    // prepared (no journal): dropped; committed or moving: rolled forward;
    // done: nothing left. Every step of the change is a place it can end.
    bool sawPrepared = false, sawCommitted = false;
    for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        QDir(root()).removeRecursively();
        SetUp();
        const bool ended = cutOffAfter(step);
        // The journal stands, or went once every file was replaced (done).
        const bool committed = QFileInfo::exists(journal()) || readFile(at("A.dat")) == "new a";
        (committed ? sawCommitted : sawPrepared) |= ended;
        const TransactionOutcome out = finishTransaction(journal(), set());
        EXPECT_EQ(out.error, 0);
        EXPECT_FALSE(out.putBack);
        EXPECT_EQ(now(), committed || !ended ? newSet : oldSet);
        EXPECT_EQ(dataEntries(), committed || !ended
                                     ? (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat"), QStringLiteral("C.dat")})
                                     : (QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}));
        if (!ended) break;
    }
    EXPECT_TRUE(sawPrepared);
    EXPECT_TRUE(sawCommitted);
}

TEST_F(TransactionTest, AStartThatCannotFinishPutsBackEveryReplacedFileAndSaysWhy)
{
    // Each case: the change cut off once the first file was moved, then one
    // thing done to the folder before the start.
    const struct {
        const char* name;
        std::function<void(TransactionTest&)> disturb;
        QStringList expected;
        ChangeProblem why;
        const char* told; // the file named
        const char* kept; // a file kept in the unfinished folder
    } cases[] = {
        {"a file not yet moved edited", [](TransactionTest& t) { writeFile(t.at("B.dat"), "edited b"); },
         {QStringLiteral("old a"), QStringLiteral("edited b"), QStringLiteral("-")}, ChangeProblem::ChangedSince, "B.dat",
         "B.dat.qvsave-new"},
        {"the moved file edited", [](TransactionTest& t) { writeFile(t.at("A.dat"), "edited a"); },
         {QStringLiteral("old a"), QStringLiteral("old b"), QStringLiteral("-")}, ChangeProblem::ChangedSince, "A.dat",
         "A.dat"},
        {"a new copy deleted", [](TransactionTest& t) { QFile::remove(t.at("C.dat.qvsave-new")); },
         {QStringLiteral("old a"), QStringLiteral("old b"), QStringLiteral("-")}, ChangeProblem::NewCopyGone, "C.dat",
         "B.dat.qvsave-new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        SetUp();
        // Find the step where the first file has been moved and the second not.
        for (int step = 0;; ++step) {
            QDir(root()).removeRecursively();
            SetUp();
            ASSERT_TRUE(cutOffAfter(step));
            if (readFile(at("A.dat")) == "new a") break;
        }
        c.disturb(*this);
        const TransactionOutcome out = finishTransaction(journal(), set());
        EXPECT_EQ(out.error, 0);
        EXPECT_TRUE(out.putBack);
        EXPECT_EQ(now(), c.expected);
        ASSERT_EQ(out.problems.size(), 1);
        EXPECT_EQ(out.problems.first().first, at(c.told));
        EXPECT_EQ(out.problems.first().second, c.why);
        EXPECT_EQ(dataEntries(), (c.expected[2] == QLatin1String("-")
                                      ? QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat")}
                                      : QStringList{QStringLiteral("A.dat"), QStringLiteral("B.dat"), QStringLiteral("C.dat")}));
        ASSERT_EQ(unfinished().size(), 1);
        const QDir kept(root() + QStringLiteral("/Backups/") + unfinished().first());
        EXPECT_TRUE(kept.exists(QStringLiteral("AB.jnl")));
        EXPECT_TRUE(kept.exists(QLatin1String(c.kept))) << kept.entryList().join(QLatin1Char(' ')).toStdString();
        const QString notice = transactionNotice(QStringLiteral("The Save"), out);
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(at(c.told)))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QLatin1String("No Data File Was Changed"))) << notice.toStdString();
        // Nothing is left for the next start.
        const TransactionOutcome again = finishTransaction(journal(), set());
        EXPECT_FALSE(again.found);
        EXPECT_EQ(now(), c.expected);
    }
}

TEST_F(TransactionTest, PuttingBackCutOffGoesOnPuttingBackAtTheNextStart)
{
    for (int step = 0;; ++step) {
        QDir(root()).removeRecursively();
        SetUp();
        ASSERT_TRUE(cutOffAfter(step));
        if (readFile(at("B.dat")) == "new b") break; // A and B moved, C not
    }
    QFile::remove(at("C.dat.qvsave-new"));
    const QString saved = root() + QStringLiteral("-saved");
    // Each step of putting back cut off in turn, then a start that runs through.
    for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        QDir(saved).removeRecursively();
        ASSERT_TRUE(QDir().rename(root(), saved));
        QDir().mkpath(data());
        for (const QString& name : QDir(saved + QStringLiteral("/Data")).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(saved + QStringLiteral("/Data/") + name, data() + QLatin1Char('/') + name));
        qv::testing::crashAfterSteps(step);
        bool ended = false;
        try {
            finishTransaction(journal(), set());
        } catch (const qv::testing::SimulatedCrash&) {
            ended = true;
        }
        qv::testing::crashAfterSteps(-1);
        if (ended) {
            const TransactionOutcome out = finishTransaction(journal(), set());
            EXPECT_EQ(out.error, 0);
        }
        EXPECT_EQ(now(), oldSet);
        EXPECT_FALSE(QFileInfo::exists(journal()));
        QDir(root()).removeRecursively();
        ASSERT_TRUE(QDir().rename(saved, root()));
        if (!ended) break;
    }
}

TEST_F(TransactionTest, AJournalOfTheVersionBeforeIsRolledForwardOnlyWhereItsFilesShowItSafe)
{
    const QString kept = root() + QStringLiteral("/Backups/Set aside");
    const struct {
        const char* name;
        QByteArray journal;
        bool aMoved;
        bool putBack;
        QStringList expected;
    } cases[] = {
        // A restore's journal: the old copies in its folder, device and inode states.
        {"restore, nothing replaced yet",
         "#qvsave-set\nA.dat\nB.dat\n#keep " + kept.toUtf8().toPercentEncoding() + "\n#was A.dat 1 2 5 7\n#was B.dat 1 3 5 7\n",
         false, false, {QStringLiteral("new a"), QStringLiteral("new b"), QStringLiteral("-")}},
        {"restore, one file replaced",
         "#qvsave-set\nA.dat\nB.dat\n#keep " + kept.toUtf8().toPercentEncoding() + "\n#was A.dat 1 2 5 7\n#was B.dat 1 3 5 7\n",
         true, true, {QStringLiteral("old a"), QStringLiteral("old b"), QStringLiteral("-")}},
        // A pair's journal moves its files in order: the first moved, the second waiting.
        {"pair, moved in order", "#qvsave-set\nA.dat\nB.dat\n", true, false,
         {QStringLiteral("new a"), QStringLiteral("new b"), QStringLiteral("-")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        SetUp();
        QDir().mkpath(kept);
        writeFile(kept + QStringLiteral("/A.dat"), "old a");
        writeFile(kept + QStringLiteral("/B.dat"), "old b");
        if (c.aMoved) writeFile(at("A.dat"), "new a");
        else writeFile(at("A.dat.qvsave-new"), "new a");
        writeFile(at("B.dat.qvsave-new"), "new b");
        writeFile(journal(), c.journal);
        const TransactionOutcome out = finishTransaction(journal(), set());
        EXPECT_EQ(out.error, 0);
        EXPECT_EQ(out.putBack, c.putBack);
        EXPECT_EQ(now(), c.expected);
        EXPECT_FALSE(QFileInfo::exists(journal()));
        if (c.putBack) {
            ASSERT_EQ(out.problems.size(), 1);
            EXPECT_EQ(out.problems.first(), std::make_pair(at("A.dat"), ChangeProblem::OlderJournal));
        }
    }
    // A pair's journal whose first file waits while the second was moved: not in
    // the order it moves them; nothing is moved, what it left is kept and told.
    QDir(root()).removeRecursively();
    SetUp();
    writeFile(at("A.dat.qvsave-new"), "new a");
    writeFile(at("B.dat"), "new b");
    writeFile(journal(), "#qvsave-set\nA.dat\nB.dat\n");
    const TransactionOutcome out = finishTransaction(journal(), set());
    EXPECT_TRUE(out.putBack);
    EXPECT_EQ(readFile(at("A.dat")), "old a");
    ASSERT_EQ(unfinished().size(), 1);

    // A journal of this program's form with a line it does not know is never acted on.
    QDir(root()).removeRecursively();
    SetUp();
    writeFile(at("A.dat.qvsave-new"), "new a");
    writeFile(journal(), "#qvsave-change\n#file A.dat - F:5:00\n#something else\n");
    const TransactionOutcome unknown = finishTransaction(journal(), set());
    EXPECT_TRUE(unknown.foreign);
    EXPECT_EQ(readFile(at("A.dat")), "old a");
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

} // namespace

namespace {

// The journal the version before wrote for records written in place: each
// file's name and old length and the old bytes of each place, no content hash.
QByteArray firstVersionInPlaceJournal(const QList<std::pair<QByteArray, qint64>>& files,
                                      const QList<std::tuple<quint32, qint64, QByteArray>>& places)
{
    const auto u32 = [](QByteArray& out, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto i64 = [](QByteArray& out, qint64 v) {
        char b[8];
        qToLittleEndian(v, b);
        out.append(b, 8);
    };
    QByteArray out("QVJ1");
    u32(out, quint32(files.size()));
    for (const auto& [name, size] : files) {
        u32(out, quint32(name.size()));
        out += name;
        i64(out, size);
    }
    u32(out, quint32(places.size()));
    for (const auto& [file, offset, old] : places) {
        u32(out, file);
        i64(out, offset);
        u32(out, quint32(old.size()));
        out += old;
    }
    quint32 h = 2166136261u;
    for (char c : out) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    u32(out, h);
    return out + "QVJ$";
}

} // namespace

TEST_F(TransactionTest, AnInPlaceChangeCutOffIsUndoneOnlyWhereThatGivesBackWhatTheFileHeld)
{
    enum class Then { Nothing, OneFileEdited, OneFileGone, WrittenByTheVersionBefore };
    const struct {
        const char* name;
        Then then;
        QByteArray a, b; // the files after the start
        bool told;
    } cases[] = {
        {"nothing", Then::Nothing, "old a", "old b", false},
        {"one file edited", Then::OneFileEdited, "edited", "old b", true},
        {"one file gone", Then::OneFileGone, "-", "old b", true},
        {"a journal of the version before", Then::WrittenByTheVersionBefore, "old a", "old b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QDir().mkpath(data());
        writeFile(at("A.dat"), "old a");
        writeFile(at("B.dat"), "old b");
        const QString jnl = at("R.jnl");
        {
            RandomAccessFile a(at("A.dat"), 1), b(at("B.dat"), 1);
            ASSERT_EQ(a.open(), 0);
            ASSERT_EQ(b.open(), 0);
            InPlaceChange change(jnl);
            change.addFile(QStringLiteral("A.dat"), &a);
            change.addFile(QStringLiteral("B.dat"), &b);
            change.protect(&a, 0, 3);
            change.protect(&b, 4, 4); // over the end: the cut puts it back
            ASSERT_EQ(change.begin(), 0);
            ASSERT_EQ(a.writeAt(0, "NEW"), 0);
            ASSERT_EQ(b.writeAt(4, "NEWB"), 0);
            // Ended here: neither committed nor rolled back.
        }
        switch (c.then) {
        case Then::Nothing: break;
        case Then::OneFileEdited: writeFile(at("A.dat"), "edited"); break;
        case Then::OneFileGone: ASSERT_TRUE(QFile::remove(at("A.dat"))); break;
        case Then::WrittenByTheVersionBefore:
            writeFile(jnl, firstVersionInPlaceJournal({{"A.dat", 5}, {"B.dat", 5}}, {{0, 0, "old"}, {1, 4, "b"}}));
            break;
        }
        const TransactionOutcome out = undoInPlaceChange(jnl);
        EXPECT_EQ(out.error, 0);
        EXPECT_EQ(out.putBack, c.told);
        EXPECT_EQ(QFileInfo::exists(at("A.dat")) ? readFile(at("A.dat")) : QByteArray("-"), c.a);
        EXPECT_EQ(readFile(at("B.dat")), c.b);
        EXPECT_FALSE(QFileInfo::exists(jnl));
        if (c.told) {
            ASSERT_EQ(out.problems.size(), 1);
            EXPECT_EQ(out.problems.first().first, at("A.dat"));
            // The journal, holding what the file held, is kept.
            ASSERT_EQ(unfinished().size(), 1);
            EXPECT_TRUE(QFileInfo::exists(out.keptAt + QStringLiteral("/R.jnl")));
        } else {
            EXPECT_TRUE(unfinished().isEmpty());
        }
    }
}
