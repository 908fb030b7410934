// The change of several files as one: each state a start can find it in, and
// the journals of the version before.
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "platform/Platform.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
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

    // Where the change keeps the old files: beside them (empty), or a folder of their own.
    QString keeping;
    QString keepingFolder() const { return root() + QStringLiteral("/Backups/Set aside"); }

    // The change ended after `steps` steps of the file code; true when it ended there.
    bool cutOffAfter(int steps)
    {
        qv::testing::crashAfterSteps(steps);
        bool ended = false;
        try {
            FileSetReplacement r;
            r.files = change();
            r.keptFolder = keeping;
            if (!keeping.isEmpty()) QDir().mkpath(keeping);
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

// Every way a journal can fail to be whole, at every step where one stands:
// cut after each of its lines and at half, bytes of it overwritten, or of a
// version before. Never read as a smaller change: the old set or the new set
// whole, told, the journal kept.
TEST_F(TransactionTest, AJournalThatIsNotWholeIsJudgedByTheFilesBesideTheData)
{
    const auto damages = [](const QByteArray& j) {
        QList<std::pair<QString, QByteArray>> out;
        const QList<QByteArray> lines = j.split('\n');
        QByteArray upTo;
        for (int i = 0; i + 2 < lines.size(); ++i) {
            upTo += lines[i] + '\n';
            out.append({QStringLiteral("cut after line %1").arg(i + 1), upTo});
        }
        out.append({QStringLiteral("cut at half"), j.left(j.size() / 2)});
        QByteArray overwritten = j;
        overwritten.replace(j.size() / 3, 6, "XXXXXX");
        out.append({QStringLiteral("bytes overwritten"), overwritten});
        QByteArray noEnd = j.left(j.lastIndexOf("#end"));
        out.append({QStringLiteral("written by the version before (no end line)"), noEnd});
        out.append({QStringLiteral("an earlier version's form"), "#qvsave-set\nA.dat\nB.dat\nC.dat\n"});
        return out;
    };
    int judged = 0;
    bool sawPutBack = false, sawFinished = false;
    for (int step = 0;; ++step) {
        QDir(root()).removeRecursively();
        SetUp();
        const bool ended = cutOffAfter(step);
        if (!ended) break;
        if (!QFileInfo::exists(journal())) continue;
        const QByteArray whole = readFile(journal());
        const QString saved = root() + QStringLiteral("-saved");
        QDir(saved).removeRecursively();
        ASSERT_TRUE(QDir().rename(root(), saved));
        for (const auto& [name, damaged] : damages(whole)) {
            for (const bool newCopyGone : {false, true}) {
                SCOPED_TRACE(QStringLiteral("ended after %1 steps, journal %2%3")
                                 .arg(step)
                                 .arg(name, newCopyGone ? QStringLiteral(", a new copy deleted") : QString())
                                 .toStdString());
                QDir(root()).removeRecursively();
                QDir().mkpath(data());
                for (const QString& f : QDir(saved + QStringLiteral("/Data")).entryList(QDir::Files | QDir::Hidden))
                    ASSERT_TRUE(QFile::copy(saved + QStringLiteral("/Data/") + f, data() + QLatin1Char('/') + f));
                writeFile(journal(), damaged);
                if (newCopyGone) {
                    const QStringList left = QDir(data()).entryList({QStringLiteral("*.qvsave-new")}, QDir::Files);
                    if (left.isEmpty()) continue;
                    ASSERT_TRUE(QFile::remove(data() + QLatin1Char('/') + left.first()));
                }
                const TransactionOutcome out = finishTransaction(journal(), set());
                ++judged;
                EXPECT_EQ(out.error, 0);
                EXPECT_TRUE(out.notWhole);
                // A created file whose new copy went is the one thing the files cannot show.
                QStringList expected = out.putBack ? oldSet : newSet;
                if (!out.putBack && newCopyGone && now()[2] == QLatin1String("-")) expected[2] = QStringLiteral("-");
                EXPECT_EQ(now(), expected);
                (out.putBack ? sawPutBack : sawFinished) = true;
                EXPECT_FALSE(QFileInfo::exists(journal()));
                EXPECT_TRUE(QDir(data()).entryList({QStringLiteral("*.qvsave-*")}, QDir::Files).isEmpty())
                    << dataEntries().join(QLatin1Char(' ')).toStdString();
                ASSERT_EQ(unfinished().size(), 1);
                EXPECT_EQ(readFile(out.keptAt + QStringLiteral("/AB.jnl")), damaged);
                const QString notice = transactionNotice(QStringLiteral("The Save"), out);
                EXPECT_TRUE(notice.contains(QLatin1String(out.putBack ? "Put Back" : "Was Finished")))
                    << notice.toStdString();
                EXPECT_FALSE(finishTransaction(journal(), set()).found);
            }
        }
        QDir(root()).removeRecursively();
        ASSERT_TRUE(QDir().rename(saved, root()));
    }
    EXPECT_GT(judged, 0);
    EXPECT_TRUE(sawPutBack);
    EXPECT_TRUE(sawFinished);
}

// A committed change needs no kept copy to be finished. Copies kept in a
// folder of their own are the data as it was: those gone are told. Those
// beside the data serve only to put back, and finishing without them is
// the change as made. One that must be put back but cannot (its kept copy
// gone) writes nothing, keeps its journal, tells which set each file holds,
// and ends no start.
TEST_F(TransactionTest, KeptCopiesGoneNeitherStopAStartNorAreKeptQuiet)
{
    const struct {
        const char* name;
        bool ownFolder;
    } keepings[] = {{"beside the data", false}, {"in a folder of their own", true}};
    for (const auto& k : keepings) {
        SCOPED_TRACE(k.name);
        keeping = k.ownFolder ? keepingFolder() : QString();
        for (int step = 0;; ++step) {
            QDir(root()).removeRecursively();
            SetUp();
            ASSERT_TRUE(cutOffAfter(step));
            if (readFile(at("A.dat")) == "new a") break; // A moved, B and C waiting
        }
        const QString saved = root() + QStringLiteral("-saved");
        QDir(saved).removeRecursively();
        ASSERT_TRUE(QDir().rename(root(), saved));
        const auto fromSaved = [&] {
            QDir(root()).removeRecursively();
            QDir().mkpath(data());
            for (const QString& f : QDir(saved + QStringLiteral("/Data")).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::copy(saved + QStringLiteral("/Data/") + f, data() + QLatin1Char('/') + f));
            for (const QString& f : QDir(data()).entryList({QStringLiteral("*.qvsave-old")}, QDir::Files))
                ASSERT_TRUE(QFile::remove(data() + QLatin1Char('/') + f));
            // The folder of its own holds nothing of the data as it was any more.
            if (k.ownFolder) QDir().mkpath(keepingFolder());
        };
        const QStringList keptCopies = k.ownFolder ? QStringList{keepingFolder() + QStringLiteral("/A.dat"),
                                                                 keepingFolder() + QStringLiteral("/B.dat")}
                                                   : QStringList();

        fromSaved();
        TransactionOutcome out = finishTransaction(journal(), set());
        EXPECT_EQ(out.error, 0);
        EXPECT_FALSE(out.putBack);
        EXPECT_EQ(now(), newSet);
        EXPECT_EQ(out.keptCopiesGone, keptCopies);
        EXPECT_EQ(needsNotice(out), k.ownFolder);
        if (k.ownFolder) {
            EXPECT_TRUE(transactionNotice(QStringLiteral("The Save"), out).contains(QLatin1String("Are Gone")));
        }

        // Now with a new copy gone as well: neither finished nor put back.
        fromSaved();
        ASSERT_TRUE(QFile::remove(at("B.dat.qvsave-new")));
        out = finishTransaction(journal(), set());
        EXPECT_EQ(out.error, 0);
        EXPECT_TRUE(out.keptAsFound);
        EXPECT_EQ(now(), (QStringList{QStringLiteral("new a"), QStringLiteral("old b"), QStringLiteral("-")}));
        EXPECT_TRUE(out.sides.contains(std::make_pair(at("A.dat"), FileSide::New)));
        EXPECT_TRUE(out.sides.contains(std::make_pair(at("B.dat"), FileSide::Old)));
        EXPECT_TRUE(QFileInfo::exists(out.keptAt + QStringLiteral("/AB.jnl")));
        EXPECT_TRUE(QFileInfo::exists(out.keptAt + QStringLiteral("/C.dat.qvsave-new")));
        EXPECT_FALSE(finishTransaction(journal(), set()).found);
        QDir(saved).removeRecursively();
    }
    keeping.clear();
}

// A start cut off once it had kept a change under Backups, before its
// notice: the next start finds the mark it left and tells it.
TEST_F(TransactionTest, APutBackIsToldByTheNextStartWhenItsOwnWasCutOffBeforeTelling)
{
    for (int step = 0;; ++step) {
        QDir(root()).removeRecursively();
        SetUp();
        ASSERT_TRUE(cutOffAfter(step));
        if (readFile(at("A.dat")) == "new a") break;
    }
    writeFile(at("B.dat"), "edited b");
    const TransactionOutcome out = finishTransaction(journal(), set());
    ASSERT_TRUE(out.putBack);
    // Its notice never shown: the mark is there for the next start.
    const QList<UntoldChange> untold = untoldChanges(root() + QStringLiteral("/Backups"));
    ASSERT_EQ(untold.size(), 1);
    EXPECT_EQ(untold.first().journalName, QStringLiteral("AB.jnl"));
    EXPECT_TRUE(untold.first().outcome.putBack);
    EXPECT_EQ(transactionNotice(QStringLiteral("The Save"), untold.first().outcome),
              transactionNotice(QStringLiteral("The Save"), out));
    forgetUntold(untold.first().outcome.keptAt);
    EXPECT_TRUE(untoldChanges(root() + QStringLiteral("/Backups")).isEmpty());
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
            change.protect(&a, 0, "NEW");
            change.protect(&b, 4, "NEWB"); // over the end: the cut puts it back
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

// The program's own "done" has a sign of its own: a journal it could not
// remove once its change was committed guards nothing and goes quietly. A
// journal at its name that is empty, of this version or one before, came
// from outside: records may have been written under it, so it is kept with
// the files as found and told.
TEST_F(TransactionTest, AnInPlaceJournalIsDoneOnlyByItsOwnSignNeverByBeingEmpty)
{
    enum class Then { CommittedButNotRemoved, EmptiedAfterItsWrites, EmptiedBeforeAnyWrite };
    const struct {
        const char* name;
        Then then;
        QByteArray a; // A.dat after the start
        bool kept;
    } cases[] = {
        {"committed, but the journal could not be removed", Then::CommittedButNotRemoved, "NEW a", false},
        {"emptied after its writes", Then::EmptiedAfterItsWrites, "NEW a", true},
        {"emptied before any write", Then::EmptiedBeforeAnyWrite, "old a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QDir().mkpath(data());
        writeFile(at("A.dat"), "old a");
        const QString jnl = at("R.jnl");
        {
            RandomAccessFile a(at("A.dat"), 1);
            ASSERT_EQ(a.open(), 0);
            InPlaceChange change(jnl);
            change.addFile(QStringLiteral("A.dat"), &a);
            change.protect(&a, 0, "NEW");
            ASSERT_EQ(change.begin(), 0);
            if (c.then != Then::EmptiedBeforeAnyWrite) {
                ASSERT_EQ(a.writeAt(0, "NEW"), 0);
            }
            if (c.then == Then::CommittedButNotRemoved) {
                // The sync of A, the finish mark and its sync, then the
                // removal of the journal, refused once: marked over instead.
                qv::testing::failStepOnce(3);
                EXPECT_EQ(change.commit(), 0);
                qv::testing::failStepOnce(-1);
                ASSERT_TRUE(QFileInfo::exists(jnl));
            } else {
                writeFile(jnl, QByteArray());
            }
        }
        const TransactionOutcome out = undoInPlaceChange(jnl, {}, {QStringLiteral("A.dat")});
        EXPECT_EQ(out.error, 0);
        EXPECT_EQ(readFile(at("A.dat")), c.a);
        EXPECT_FALSE(QFileInfo::exists(jnl));
        EXPECT_EQ(out.notWhole, c.kept);
        EXPECT_EQ(needsNotice(out), c.kept);
        ASSERT_EQ(unfinished().size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(readFile(out.keptAt + QStringLiteral("/A.dat")), c.a);
            EXPECT_TRUE(QFileInfo::exists(out.keptAt + QStringLiteral("/R.jnl")));
        }
    }
}

namespace {

// Every step of the file code in order, as "<what> <file name>", passed on
// to the test's own file writes.
class StepLog : public FileWrites {
public:
    StepLog() : inner_(platform::fileWrites()) { platform::setFileWrites(this); }
    ~StepLog() override { platform::setFileWrites(&inner_); }
    qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) override
    {
        steps << QStringLiteral("write ") + QFileInfo(path).fileName();
        return inner_.write(file, path, data, n, growth);
    }
    int step(FileStep kind, const QString& path, const std::function<int()>& run) override
    {
        static const char* const names[] = {"rename", "sync", "remove", "link"};
        steps << QLatin1String(names[int(kind)]) + QLatin1Char(' ') + QFileInfo(path).fileName();
        return inner_.step(kind, path, run);
    }
    // Where a step stands: the first (or last) at or after `from` that is `step`; -1 when none.
    qsizetype first(const QString& step, qsizetype from = 0) const { return steps.indexOf(step, from); }
    qsizetype last(const QString& step) const { return steps.lastIndexOf(step); }
    QStringList steps;

private:
    FileWrites& inner_;
};

} // namespace

// The syncs a change makes are those its journal's promise needs, each
// before the step that relies on it: a power cut at any moment leaves the
// old set or the new one, never a journal that counts over files not on
// disk, nor a journal gone before the files it guarded.
TEST_F(TransactionTest, EachSyncAChangeNeedsComesBeforeTheStepThatReliesOnIt)
{
    {
        StepLog log;
        ASSERT_EQ(saveFileSet(journal(), {{at("A.dat"), "new a"}, {at("B.dat"), "new b"}}), 0);
        const QStringList& s = log.steps;
        const QString folder = QStringLiteral("sync Data");
        const qsizetype commit = log.first(QStringLiteral("rename AB.jnl"));
        ASSERT_GE(commit, 0) << s.join(QLatin1Char('\n')).toStdString();
        // Each new file's bytes on disk before the journal counts; the
        // journal, its folder (with the new and old files' names) before any move.
        for (const char* name : {"sync A.dat.qvsave-new", "sync B.dat.qvsave-new", "sync AB.jnl"}) {
            EXPECT_GE(log.first(QLatin1String(name)), 0) << name;
            EXPECT_LT(log.first(QLatin1String(name)), commit) << name;
        }
        const qsizetype firstMove = std::min(log.first(QStringLiteral("rename A.dat")), log.first(QStringLiteral("rename B.dat")));
        const qsizetype committedSync = log.first(folder, commit);
        EXPECT_GT(committedSync, commit);
        EXPECT_LT(committedSync, firstMove);
        // The moves on disk before the journal may go.
        const qsizetype lastMove = std::max(log.last(QStringLiteral("rename A.dat")), log.last(QStringLiteral("rename B.dat")));
        const qsizetype done = log.first(QStringLiteral("remove AB.jnl"));
        const qsizetype movedSync = log.first(folder, lastMove);
        EXPECT_GT(movedSync, lastMove);
        EXPECT_LT(movedSync, done);
        // The old files keep a second name: nothing of them is written.
        EXPECT_LT(log.first(QStringLiteral("write A.dat.qvsave-old")), 0) << s.join(QLatin1Char('\n')).toStdString();
    }
    {
        RandomAccessFile a(at("A.dat"), 1), b(at("B.dat"), 1);
        ASSERT_EQ(a.open(), 0);
        ASSERT_EQ(b.open(), 0);
        StepLog log;
        InPlaceChange change(at("R.jnl"));
        change.addFile(QStringLiteral("A.dat"), &a);
        change.addFile(QStringLiteral("B.dat"), &b);
        change.protect(&a, 0, "NEW");
        change.protect(&b, 4, "NEWB");
        ASSERT_EQ(change.begin(), 0);
        ASSERT_EQ(a.writeAt(0, "NEW"), 0);
        ASSERT_EQ(b.writeAt(4, "NEWB"), 0);
        ASSERT_EQ(change.commit(), 0);
        const QStringList& s = log.steps;
        // The journal and its folder on disk before a record is written over.
        const qsizetype firstWrite = std::min(log.first(QStringLiteral("write A.dat")), log.first(QStringLiteral("write B.dat")));
        const qsizetype placed = log.first(QStringLiteral("rename R.jnl"));
        EXPECT_GE(log.first(QStringLiteral("sync R.jnl")), 0);
        EXPECT_LT(log.first(QStringLiteral("sync R.jnl")), placed);
        const qsizetype placedSync = log.first(QStringLiteral("sync Data"), placed);
        EXPECT_GT(placedSync, placed);
        EXPECT_LT(placedSync, firstWrite) << s.join(QLatin1Char('\n')).toStdString();
        // Every file written on disk before the journal's removal commits.
        const qsizetype done = log.first(QStringLiteral("remove R.jnl"));
        for (const char* name : {"sync A.dat", "sync B.dat"}) {
            EXPECT_GT(log.last(QLatin1String(name)), firstWrite) << name;
            EXPECT_LT(log.last(QLatin1String(name)), done) << name;
        }
    }
}
