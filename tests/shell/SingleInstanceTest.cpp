#include "shell/UiInstanceLock.h"
#include "shell/QtInstanceServer.h"
#include "shell/UiProgramEnd.h"
#include "kit/UiForm.h"
#include "HandOverClient.h"
#include "support/QvTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QDateTime>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace qv;

namespace {

// A second start's hand-over, made on a thread of its own while this one
// serves the running program's events: whether it was answered.
bool handOverMeanwhile(const QString& name, const QStringList& args, int timeoutMs = 5000)
{
    std::atomic<int> answered{-1};
    std::thread second([&] { answered = int(InstanceServer::handOver(name, args, timeoutMs)); });
    while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    return answered == int(InstanceServer::HandOver::Taken);
}

// The text a program leaves in its lock file.
QByteArray lockText(qint64 pid)
{
    return QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}
QByteArray ownLockText() { return lockText(QCoreApplication::applicationPid()); }

// The id of a process that has ended.
qint64 goneProcessId()
{
    QProcess gone;
    gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    gone.waitForFinished(5000);
    return gone.readAllStandardOutput().trimmed().toLongLong();
}

// The kernel gives no lock, as on a network folder without a lock service.
InstanceLock::Faults withoutKernelLock() { return {{}, [] { return ENOLCK; }}; }

// The lock file may be opened only for reading, as one of another user's.
int denyWritingTheLockFile(const QString& path, int flags)
{
    return path.endsWith(QStringLiteral("/Quintavelo.lock")) && (flags & O_ACCMODE) != O_RDONLY ? EACCES : 0;
}

ino_t inodeOf(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Each test has a runtime folder of its own, as a session gives each user.
class SingleInstanceTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }
    void TearDown() override
    {
        InstanceLock::setStepHook(nullptr);
        InstanceLock::setFaults({});
        InstanceServer::setPeerUidSource(nullptr);
        if (oldRuntime_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", oldRuntime_);
        QvTest::TearDown();
    }
    QString runtimeFolder() const { return runtime_.path(); }

    // Waits for the holder to tell of a command line handed to it.
    static bool holderWasHanded(QProcess& holder, const QByteArray& line)
    {
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (!said.contains("handed " + line + '\n') && timer.elapsed() < 10000) {
            holder.waitForReadyRead(200);
            said += holder.readAllStandardOutput();
        }
        return said.contains("handed " + line + '\n');
    }

    // A program of its own (this test program, running only the case below)
    // that takes the data root, listens and waits to be killed, telling on
    // its output each command line handed to it.
    void startHolder(QProcess& holder, const QString& root, bool withoutKernelLock = false, bool ending = false,
                     const QString& dialogTitle = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!dialogTitle.isEmpty()) env.insert(QStringLiteral("QV_TEST_HOLD_DIALOG"), dialogTitle);
        env.insert(QStringLiteral("QV_TEST_HOLD_ROOT"), root);
        if (withoutKernelLock) env.insert(QStringLiteral("QV_TEST_HOLD_WITHOUT_KERNEL_LOCK"), QStringLiteral("1"));
        if (ending) env.insert(QStringLiteral("QV_TEST_HOLD_ENDING"), QStringLiteral("1"));
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SingleInstanceHolder.DISABLED_HoldsTheDataRootUntilKilled"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(holder.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("holding") && holder.state() == QProcess::Running) {
            holder.waitForReadyRead(1000);
            said += holder.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("holding")) << said.toStdString();
    }

private:
    QTemporaryDir runtime_;
    QByteArray oldRuntime_;
};

// Run only by the test above, in a process of its own.
TEST(SingleInstanceHolder, DISABLED_HoldsTheDataRootUntilKilled)
{
    const QString root = qEnvironmentVariable("QV_TEST_HOLD_ROOT");
    ASSERT_FALSE(root.isEmpty());
    if (qEnvironmentVariableIsSet("QV_TEST_HOLD_WITHOUT_KERNEL_LOCK"))
        InstanceLock::setFaults({{}, [] { return ENOLCK; }});
    InstanceLock lock(root);
    ASSERT_TRUE(lock.tryLock());
    InstanceServer server;
    ASSERT_TRUE(server.listen(InstanceLock::serverName(root)));
    // A program whose end is under way: it refuses what it is handed.
    std::optional<programEnd::RestoreUnderWay> ending;
    if (qEnvironmentVariableIsSet("QV_TEST_HOLD_ENDING")) ending.emplace();
    server.setHandler([](const QStringList& handed) {
        std::printf("handed %s\n", qPrintable(handed.join(u'|')));
        std::fflush(stdout);
    });
    std::printf("holding\n");
    std::fflush(stdout);
    // A dialog of the program waits for its user until the test leaves a file
    // named close-dialog in the data root.
    if (const QString title = qEnvironmentVariable("QV_TEST_HOLD_DIALOG"); !title.isEmpty()) {
        QDialog dialog;
        dialog.setWindowTitle(title);
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
            if (QFileInfo::exists(QDir(root).filePath(QStringLiteral("close-dialog")))) dialog.reject();
        });
        look.start();
        dialog.exec();
        std::printf("dialog closed\n");
        std::fflush(stdout);
    }
    for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(SingleInstanceTest, OneProgramPerDataRoot)
{
    QTemporaryDir a, b;
    InstanceLock first(a.path());
    InstanceLock second(a.path());
    InstanceLock other(b.path());
    EXPECT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock()); // the second start on the same data root
    EXPECT_TRUE(other.tryLock());   // two data roots side by side
    EXPECT_NE(InstanceLock::serverName(a.path()), InstanceLock::serverName(b.path()));
    EXPECT_EQ(InstanceLock::serverName(a.path()), InstanceLock::serverName(a.path() + QStringLiteral("/")));
}

TEST_F(SingleInstanceTest, LockOfAProgramThatIsGoneIsTakenOver)
{
    QTemporaryDir root;
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    // A lock file as a program leaves it that ended without unlocking: it
    // names a process that is gone.
    QList<QByteArray> lines;
    {
        QLockFile held(lockPath);
        ASSERT_TRUE(held.tryLock(0));
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lines = f.readAll().split('\n');
    }
    QProcess gone;
    gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(gone.waitForFinished(5000));
    lines[0] = gone.readAllStandardOutput().trimmed();
    test::QvTest::writeFile(lockPath, lines.join('\n'));
    InstanceLock live(root.path());
    EXPECT_TRUE(live.tryLock());
    // And it is held now: the next start is refused.
    InstanceLock next(root.path());
    EXPECT_FALSE(next.tryLock());
}

TEST_F(SingleInstanceTest, AnEmptyOrUnreadableLockIsTakenOver)
{
    // An end between creating the lock file and writing it leaves it empty.
    for (const QByteArray& content : {QByteArray(), QByteArray("\n\n"), QByteArray("not a number\nx\ny\n")}) {
        SCOPED_TRACE(content.toStdString());
        QTemporaryDir root;
        test::QvTest::writeFile(InstanceLock::lockFilePath(root.path()), content);
        InstanceLock lock(root.path());
        EXPECT_TRUE(lock.tryLock());
        EXPECT_TRUE(lock.otherHost().isEmpty());
        InstanceLock next(root.path());
        EXPECT_FALSE(next.tryLock());
        EXPECT_TRUE(next.otherHost().isEmpty()); // held here: no question of another computer
    }
}

// With the kernel's lock and without it alike.
TEST_F(SingleInstanceTest, ALockOfAnotherComputerIsToldAndTakenOverOnlyWhenTheUserSaysSo)
{
    for (const bool kernelLock : {true, false}) {
        SCOPED_TRACE(kernelLock ? "kernel lock" : "no kernel lock");
        InstanceLock::setFaults(kernelLock ? InstanceLock::Faults{} : withoutKernelLock());
        prompt.shown.clear();
        QTemporaryDir root;
        const QString lockPath = InstanceLock::lockFilePath(root.path());
        // Our own process id: alive here, but the lock names another computer.
        const QByteArray other = QByteArray::number(QCoreApplication::applicationPid()) + "\nquintavelo\nbrewshed-pc\n";
        test::QvTest::writeFile(lockPath, other);

        InstanceLock lock(root.path());
        EXPECT_FALSE(lock.tryLock());
        EXPECT_EQ(lock.otherHost(), "brewshed-pc");

        prompt.answers = {MsgAnswer::No};
        EXPECT_FALSE(takeDataRoot(lock, {}));
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_TRUE(prompt.last().text.contains("\"brewshed-pc\""));
        EXPECT_TRUE(prompt.last().text.contains(QDir::toNativeSeparators(root.path())));
        EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
        // Taking over can cost the other program's changes: it is not the default.
        EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
        EXPECT_FALSE(lock.isLocked());
        EXPECT_EQ(test::QvTest::readFile(lockPath), other);

        prompt.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(askToTakeOverLock(lock));
        EXPECT_TRUE(lock.isLocked());
        EXPECT_EQ(readFile(lockPath), ownLockText());
        InstanceLock next(root.path());
        EXPECT_FALSE(next.tryLock());
        EXPECT_TRUE(next.otherHost().isEmpty());
    }
}

TEST_F(SingleInstanceTest, HandedOverCommandLineReachesTheRunningProgramOnce)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;

    // Handed over while the running program is still loading: kept until it is
    // ready, the second start waiting for it. Each argument arrives as it was
    // given: blanks, quotes, a line break.
    const QStringList args = {QStringLiteral("/home/me/My  Recipes/porter .qvr "), QStringLiteral("\"two\nlines\"")};
    std::atomic<int> answered{-1};
    std::thread second([&] { answered = int(InstanceServer::handOver(name, args)); });
    QTest::qWait(300);
    EXPECT_EQ(answered, -1);
    EXPECT_TRUE(received.isEmpty());
    server.setHandler([&](const QStringList& handed) { received.append(handed); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered >= 0; }, 5000));
    second.join();
    EXPECT_EQ(answered, int(InstanceServer::HandOver::Taken));
    EXPECT_EQ(received, QList<QStringList>{args});

    // A start with no file just brings the program to the front.
    EXPECT_TRUE(handOverMeanwhile(name, {}));
    EXPECT_EQ(received, (QList<QStringList>{args, {}}));
}

// A hand-over that comes while a dialog or a box waits for its answer is
// answered at once but handed on only once the dialog has gone: the code that
// opened it still runs. The start waits its turn; the server lives on and
// takes the next.
TEST_F(SingleInstanceTest, AHandOverWaitsWhileADialogIsUp)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;
    server.setHandler([&](const QStringList& handed) { received.append(handed); });

    QDialog dialog; // waits for its answer in its own loop
    std::optional<test::WaitingStart> start;
    QList<QStringList> receivedWhileUp{{QStringLiteral("(not looked at)")}};
    int answeredWhileUp = -2;
    QTimer::singleShot(0, [&] { start.emplace(name, QStringList{QStringLiteral("stout.qvr")}); });
    QTimer::singleShot(500, &dialog, [&] {
        receivedWhileUp = received;
        answeredWhileUp = start ? start->answer() : -2;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(receivedWhileUp.isEmpty());
    EXPECT_EQ(answeredWhileUp, -1);
    ASSERT_TRUE(start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return start->answer() >= 0; }, 5000));
    EXPECT_EQ(start->answer(), int(InstanceServer::HandOver::Taken));
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("stout.qvr")}});

    EXPECT_TRUE(handOverMeanwhile(name, {QStringLiteral("porter.qvr")}));
    EXPECT_EQ(received, (QList<QStringList>{{QStringLiteral("stout.qvr")}, {QStringLiteral("porter.qvr")}}));
}

// A start that has gone before the program got to its line (it gave up
// waiting and told its brewer the program does not answer, or it was ended
// right after sending) handed nothing over: once the program is free again
// its file is not imported, so starting again imports it once. A start that
// waits has its file handled once and is told "taken" only after that.
TEST_F(SingleInstanceTest, OnlyAStartThatStillWaitsHasItsFileHandledAndOnce)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QStringList received;
    int answerWhileHandled = -2;
    std::optional<test::WaitingStart> waiting;
    server.setHandler([&](const QStringList& handed) {
        received += handed;
        if (waiting) answerWhileHandled = waiting->answer();
    });

    const struct {
        const char* name;
        std::function<void()> goneStart;
    } gone[] = {
        {"gave up waiting",
         [&] {
             // The program is stuck in a long step: the start waits its time and gives up.
             std::atomic<int> answer{-1};
             std::thread start([&] { answer = int(InstanceServer::handOver(name, {QStringLiteral("porter.qvr")}, 200)); });
             start.join();
             EXPECT_EQ(answer, int(InstanceServer::HandOver::NoAnswer));
         }},
        {"ended after sending",
         [&] { ASSERT_TRUE(test::handOverAndGo(InstanceServer::socketPath(name), {QStringLiteral("porter.qvr")})); }},
    };
    for (const auto& c : gone) {
        SCOPED_TRACE(c.name);
        received.clear();
        c.goneStart();
        // The program becomes free and reads what came meanwhile.
        QTest::qWait(300);
        EXPECT_TRUE(received.isEmpty());

        waiting.emplace(name, QStringList{QStringLiteral("porter.qvr")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return waiting->answer() >= 0; }, 5000));
        waiting->join();
        EXPECT_EQ(waiting->answer(), int(InstanceServer::HandOver::Taken));
        EXPECT_EQ(answerWhileHandled, -1) << "told before its file was handled";
        QTest::qWait(100);
        EXPECT_EQ(received, QStringList{QStringLiteral("porter.qvr")});
        waiting.reset();
    }
}

// The socket lies where the name puts it, only its owner may reach it, a
// socket file left by a program that is gone does not stop the next one, and
// a sender that never ends its line is cut off without holding up the next.
TEST_F(SingleInstanceTest, ServerSocketIsPrivateAndSurvivesStaleFilesAndOverlongMessages)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    const QByteArray path = QFile::encodeName(InstanceServer::socketPath(name));
    // In the user's own runtime folder, where no other user can make it first.
    EXPECT_EQ(QFileInfo(QFile::decodeName(path)).absolutePath(), runtimeFolder());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const auto connectRaw = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };

    // What a program that died leaves behind: the socket file, nobody listening.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(dead);

    auto server = std::make_unique<InstanceServer>();
    ASSERT_TRUE(server->listen(name));
    struct stat info{};
    ASSERT_EQ(::lstat(path.constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QList<QStringList> received;
    server->setHandler([&](const QStringList& handed) { received.append(handed); });
    const int flood = connectRaw();
    const QByteArray endless(70 * 1024, '[');
    ::send(flood, endless.constData(), size_t(endless.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    QByteArray answer(8, '\0');
    ssize_t got = -1;
    while (got < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        got = ::recv(flood, answer.data(), size_t(answer.size()), MSG_DONTWAIT);
    }
    EXPECT_EQ(got, 0); // closed, no answer
    ::close(flood);

    EXPECT_TRUE(handOverMeanwhile(name, {QStringLiteral("a.qvr")}));
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("a.qvr")}});

    // Closing takes the socket file away.
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(path)));
}

// Two starts at once: the first is held at a step of taking the data root
// while a second start runs through. Only one of them ever holds the data
// root, the lock file is never removed, and neither asks about another
// computer. So where the kernel gives locks, where the lock file may only be
// read (it is replaced by the one that holds it) and where the kernel gives
// no lock (the text decides, and a start putting its text in place keeps the
// other waiting).
TEST_F(SingleInstanceTest, TwoStartsAtOnceNeverBothHoldTheDataRoot)
{
    using Step = InstanceLock::Step;
    const InstanceLock::Faults kernelLock;
    const InstanceLock::Faults readOnlyFile{denyWritingTheLockFile, {}};
    const InstanceLock::Faults noKernelLock = withoutKernelLock();
    struct Case {
        const char* what;
        const InstanceLock::Faults& faults;
        Step step;
        bool secondHolds;
    };
    const Case cases[] = {
        // Opened but not locked yet: the second start takes it, the first then finds it held.
        {"kernel lock, opened", kernelLock, Step::Opened, true},
        {"kernel lock, locked", kernelLock, Step::Locked, false},
        // The first then locks the file that was replaced, and finds the new one held.
        {"read-only lock file, opened", readOnlyFile, Step::Opened, true},
        {"read-only lock file, locked", readOnlyFile, Step::Locked, false},
        {"read-only lock file, its replacement made", readOnlyFile, Step::Claimed, false},
        {"no kernel lock, opened", noKernelLock, Step::Opened, true},
        {"no kernel lock, looked at", noKernelLock, Step::Locked, true},
        // Found free, then taken by the second: the first looks again once its new file is made.
        {"no kernel lock, found free", noKernelLock, Step::Replacing, true},
        // The second waits for the first's new file, then gives up: the first is starting.
        {"no kernel lock, its text made", noKernelLock, Step::Claimed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString lockPath = InstanceLock::lockFilePath(root.path());
        writeFile(lockPath, {}); // as a start as another user leaves it
        InstanceLock::setFaults(c.faults);
        InstanceLock first(root.path());
        InstanceLock second(root.path());
        bool secondHolds = false;
        bool ran = false;
        InstanceLock::setStepHook([&](Step reached) {
            if (reached != c.step || ran) return;
            ran = true;
            secondHolds = second.tryLock();
        });
        const bool firstHolds = first.tryLock();
        InstanceLock::setStepHook(nullptr);
        ASSERT_TRUE(ran);
        EXPECT_NE(firstHolds, secondHolds);
        EXPECT_EQ(secondHolds, c.secondHolds);
        for (const InstanceLock* lock : {&first, &second}) {
            EXPECT_TRUE(lock->otherHost().isEmpty());
            EXPECT_EQ(lock->failure(), InstanceLock::Failure::None);
        }
        EXPECT_EQ(readFile(lockPath), ownLockText());
        EXPECT_FALSE(QFileInfo::exists(lockPath + QStringLiteral(".new")));
        // And a third start is refused either way.
        InstanceLock third(root.path());
        EXPECT_FALSE(third.tryLock());
        EXPECT_EQ(third.failure(), InstanceLock::Failure::None);
    }
}

// Two starts that both took a new lock file for a left-over one: the second
// removed the first's and made its own under the name before the first put
// its in place. The first then leaves the other's file alone and holds
// nothing; the lock file is as it was.
TEST_F(SingleInstanceTest, ANewLockFileReplacedByAnotherStartIsNotPutInPlace)
{
    InstanceLock::setFaults(withoutKernelLock());
    QTemporaryDir root;
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    const QString claimPath = lockPath + QStringLiteral(".new");
    const QByteArray before; // as a start as another user leaves it
    writeFile(lockPath, before);
    const QByteArray theirs = lockText(goneProcessId());
    InstanceLock::setStepHook([&](InstanceLock::Step reached) {
        if (reached != InstanceLock::Step::Claimed) return;
        ASSERT_TRUE(QFile::remove(claimPath));
        writeFile(claimPath, theirs);
    });
    InstanceLock first(root.path());
    EXPECT_FALSE(first.tryLock());
    InstanceLock::setStepHook(nullptr);
    EXPECT_EQ(first.failure(), InstanceLock::Failure::None);
    EXPECT_EQ(readFile(lockPath), before);
    EXPECT_EQ(readFile(claimPath), theirs);
}

// Where the kernel gives no lock, the lock file's text decides: only a live
// process of this computer that runs this program holds the data root. A
// text naming anything else is replaced whole by this start's own.
TEST_F(SingleInstanceTest, WithoutAKernelLockOnlyALiveProgramOfOursNamedInTheLockHoldsIt)
{
    InstanceLock::setFaults(withoutKernelLock());
    QProcess other; // a live process of another program, as one that took over a process id
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted(5000));
    const qint64 gone = goneProcessId();
    const qint64 own = QCoreApplication::applicationPid();
    struct Case {
        const char* what;
        QByteArray text;
        QByteArray newFile; // a new lock file left beside it
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"cut short", QByteArray::number(gone) + "\n", {}},
        {"a process that is gone", lockText(gone), {}},
        {"a live process of another program", lockText(other.processId()), {}},
        {"an earlier process of this one's id", lockText(own), {}},
        {"a new lock file of a start that ended", lockText(gone), lockText(gone)},
        {"a new lock file of another program", {}, lockText(other.processId())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString lockPath = InstanceLock::lockFilePath(root.path());
        writeFile(lockPath, c.text);
        if (!c.newFile.isNull()) writeFile(lockPath + QStringLiteral(".new"), c.newFile);
        InstanceLock lock(root.path());
        EXPECT_TRUE(lock.tryLock());
        EXPECT_TRUE(lock.otherHost().isEmpty());
        EXPECT_EQ(readFile(lockPath), ownLockText());
        EXPECT_FALSE(QFileInfo::exists(lockPath + QStringLiteral(".new")));
        // Now this process is named and holds it: the next start is refused.
        InstanceLock next(root.path());
        EXPECT_FALSE(next.tryLock());
        EXPECT_TRUE(next.otherHost().isEmpty());
        EXPECT_EQ(next.failure(), InstanceLock::Failure::None);
    }
    // A new lock file not written yet is waited for a while; an old one was left by a start that ended.
    QTemporaryDir root;
    const QString newFile = InstanceLock::lockFilePath(root.path()) + QStringLiteral(".new");
    other.kill();
    other.waitForFinished(5000);
    QFile left(newFile);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    left.close();
    // Waited for, it would stay and the lock would not be taken.
    InstanceLock lock(root.path());
    EXPECT_TRUE(lock.tryLock());
}

// Where the kernel gives no lock, a second start on this computer finds the
// first one named in the lock, hands its command line over and ends: the
// lock and the first one's socket stay as they are, and a socket somebody
// listens on is never taken away. Once the first one is gone, the next start
// takes the data root.
TEST_F(SingleInstanceTest, WithoutAKernelLockASecondStartHandsOverAndTheFirstKeepsItsSocket)
{
    QTemporaryDir root;
    QProcess holder;
    startHolder(holder, root.path(), true);
    InstanceLock::setFaults(withoutKernelLock());
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    const QByteArray heldText = readFile(lockPath);
    EXPECT_EQ(heldText, lockText(holder.processId()));
    const QString name = InstanceLock::serverName(root.path());
    const QString socket = InstanceServer::socketPath(name);

    InstanceLock second(root.path());
    EXPECT_FALSE(takeDataRoot(second, {QStringLiteral("porter.qvr")}));
    EXPECT_TRUE(holderWasHanded(holder, "porter.qvr"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(readFile(lockPath), heldText);
    EXPECT_TRUE(QFileInfo::exists(socket));

    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    InstanceServer intruder;
    EXPECT_FALSE(intruder.listen(name));
    qInstallMessageHandler(old);
    EXPECT_EQ(InstanceServer::handOver(name, {QStringLiteral("stout.qvr")}), InstanceServer::HandOver::Taken);
    EXPECT_TRUE(holderWasHanded(holder, "stout.qvr"));

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    InstanceLock next(root.path());
    EXPECT_TRUE(next.tryLock());
    EXPECT_EQ(readFile(lockPath), ownLockText());
}

// A lock file this user may not write (left by a start as another user, or
// made read-only) that nobody holds is replaced by one of this user's, with
// the kernel's lock and without; one that a running program holds is left
// as it is, and the start hands over as ever.
TEST_F(SingleInstanceTest, ALockFileOneMayNotWriteIsReplacedOnlyWhenNobodyHoldsIt)
{
    for (const bool kernelLock : {true, false}) {
        SCOPED_TRACE(kernelLock ? "kernel lock" : "no kernel lock");
        QTemporaryDir root;
        const QString lockPath = InstanceLock::lockFilePath(root.path());
        writeFile(lockPath, {});
        const ino_t before = inodeOf(lockPath);
        InstanceLock::Faults faults = kernelLock ? InstanceLock::Faults{} : withoutKernelLock();
        faults.open = denyWritingTheLockFile;
        InstanceLock::setFaults(faults);
        InstanceLock lock(root.path());
        EXPECT_TRUE(lock.tryLock());
        EXPECT_NE(inodeOf(lockPath), before);
        EXPECT_EQ(readFile(lockPath), ownLockText());
        EXPECT_FALSE(QFileInfo::exists(lockPath + QStringLiteral(".new")));
    }

    QTemporaryDir root;
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    QProcess holder;
    startHolder(holder, root.path());
    const QByteArray heldText = readFile(lockPath);
    const ino_t held = inodeOf(lockPath);
    InstanceLock::setFaults({denyWritingTheLockFile, {}});
    InstanceLock second(root.path());
    EXPECT_FALSE(takeDataRoot(second, {QStringLiteral("mild.qvr")}));
    EXPECT_TRUE(holderWasHanded(holder, "mild.qvr"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(inodeOf(lockPath), held);
    EXPECT_EQ(readFile(lockPath), heldText);
    holder.kill();
    holder.waitForFinished(10000);
}

// A lock file that cannot be made, opened or replaced: the start says so,
// naming the file, the cause and what to do, and ends; the file stays as it
// is. (The permissions are made through the seam: tests may run as root.)
TEST_F(SingleInstanceTest, ALockFileThatCannotBeUsedIsToldWithItsCause)
{
    const auto writing = [](int flags) { return (flags & O_ACCMODE) != O_RDONLY; };
    struct Case {
        const char* what;
        bool fileThere;
        std::function<int(const QString&, int)> open;
        const char* said;
        const char* advice;
    };
    const Case cases[] = {
        {"another user's lock file in a folder one may not write", true,
         [&](const QString&, int flags) { return writing(flags) ? EACCES : 0; },
         "cannot open its lock file %1 for writing: permission denied.", "as another user (for example with sudo)"},
        {"a lock file nobody may read", true,
         [](const QString& path, int) { return path.endsWith(QStringLiteral(".lock")) ? EACCES : 0; },
         "cannot open its lock file %1 for writing: permission denied.", "Remove it"},
        {"a folder one may not write", false, [&](const QString&, int flags) { return writing(flags) ? EACCES : 0; },
         "cannot create its lock file %1: permission denied.", "write permission on the data folder"},
        {"a read-only file system", true, [&](const QString&, int flags) { return writing(flags) ? EROFS : 0; },
         "cannot open its lock file %1 for writing: the data folder is on a read-only file system.",
         "naming a folder you may write to"},
        {"a read-only file system without a lock file", false,
         [&](const QString&, int flags) { return writing(flags) ? EROFS : 0; },
         "cannot create its lock file %1: the data folder is on a read-only file system.",
         "naming a folder you may write to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString lockPath = InstanceLock::lockFilePath(root.path());
        if (c.fileThere) writeFile(lockPath, lockText(goneProcessId()));
        const QByteArray before = c.fileThere ? readFile(lockPath) : QByteArray();
        InstanceLock::setFaults({c.open, {}});
        prompt.shown.clear();
        InstanceLock lock(root.path());
        EXPECT_FALSE(takeDataRoot(lock, {QStringLiteral("x.qvr")}));
        EXPECT_FALSE(lock.isLocked());
        ASSERT_EQ(prompt.shown.size(), 1);
        const QString text = prompt.last().text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.said).arg(QDir::toNativeSeparators(lockPath)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.advice))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(root.path())));
        EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
        EXPECT_EQ(QFileInfo::exists(lockPath), c.fileThere);
        if (c.fileThere) {
            EXPECT_EQ(readFile(lockPath), before);
        }
        EXPECT_FALSE(QFileInfo::exists(lockPath + QStringLiteral(".new")));
    }
}

// The same with the system's own permissions. Root passes every permission
// check, so there the seam of the tests above stands in for them.
TEST_F(SingleInstanceTest, TheSystemsPermissionsOfTheLockFileAndFolder)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root passes every permission check";
    QTemporaryDir root;
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    writeFile(lockPath, {});
    ASSERT_TRUE(QFile::setPermissions(lockPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    {
        InstanceLock lock(root.path());
        EXPECT_TRUE(lock.tryLock());
        EXPECT_EQ(readFile(lockPath), ownLockText());
        EXPECT_TRUE(QFileInfo(lockPath).isWritable());
    }
    QTemporaryDir readOnly;
    const QFileDevice::Permissions open = QFile::permissions(readOnly.path());
    ASSERT_TRUE(QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The data root itself, or a folder to be made in it.
    for (const QString& dataRoot : {readOnly.path(), readOnly.path() + QStringLiteral("/brewing/data")}) {
        SCOPED_TRACE(dataRoot.toStdString());
        InstanceLock lock(dataRoot);
        EXPECT_FALSE(lock.tryLock());
        EXPECT_EQ(lock.failure(), InstanceLock::Failure::Create);
        EXPECT_EQ(lock.failureError(), EACCES);
    }
    QFile::setPermissions(readOnly.path(), open);
}

// A program killed outright leaves its lock file and its socket file behind:
// the kernel let go of the lock, so the next start holds the data root, puts
// its socket in place of the stale one and is handed command lines.
TEST_F(SingleInstanceTest, AKilledProgramsLockAndSocketAreTakenByTheNextStart)
{
    QTemporaryDir root;
    QProcess holder;
    startHolder(holder, root.path());
    InstanceLock whileItRuns(root.path());
    EXPECT_FALSE(whileItRuns.tryLock());
    EXPECT_TRUE(whileItRuns.otherHost().isEmpty());
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));

    const QString name = InstanceLock::serverName(root.path());
    EXPECT_TRUE(QFileInfo::exists(InstanceServer::socketPath(name))); // left behind
    EXPECT_FALSE(QFile(InstanceLock::lockFilePath(root.path())).size() == 0);
    InstanceLock next(root.path());
    EXPECT_TRUE(next.tryLock());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;
    server.setHandler([&](const QStringList& handed) { received.append(handed); });
    EXPECT_TRUE(handOverMeanwhile(name, {QStringLiteral("b.qvr")}));
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("b.qvr")}});
}

// A file at the socket's path that is not a socket of this user's is never
// removed and never handed anything: the listen fails, is told once, and the
// program runs on without the hand-over.
TEST_F(SingleInstanceTest, AForeignFileAtTheSocketPathIsLeftAloneAndToldOnce)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    const QString socketFile = InstanceServer::socketPath(name);
    writeFile(socketFile, "someone's notes");
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg) warnings << m;
    });
    InstanceServer server;
    const bool listening = server.listen(name);
    qInstallMessageHandler(old);
    EXPECT_FALSE(listening);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), server.errorString());
    EXPECT_TRUE(server.errorString().contains(socketFile));
    EXPECT_EQ(readFile(socketFile), "someone's notes");
    // A second start does not wait on it, and sends nothing to it.
    QElapsedTimer timer;
    timer.start();
    const int timeoutMs = 5000;
    EXPECT_EQ(InstanceServer::handOver(name, {QStringLiteral("x.qvr")}, timeoutMs), InstanceServer::HandOver::NoAnswer);
    // Waiting on it would take the whole time-out.
    EXPECT_LT(timer.elapsed(), timeoutMs);
}

// A program at the socket that runs as another user is handed nothing.
TEST_F(SingleInstanceTest, ASocketOfAnotherUserIsHandedNothing)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;
    server.setHandler([&](const QStringList& handed) { received.append(handed); });
    InstanceServer::setPeerUidSource([](int) { return qint64(::getuid()) + 1; });
    EXPECT_FALSE(handOverMeanwhile(name, {QStringLiteral("secret.qvr")}, 2000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(received.isEmpty());
    // The same user's program is handed the line as ever.
    InstanceServer::setPeerUidSource(nullptr);
    EXPECT_TRUE(handOverMeanwhile(name, {QStringLiteral("mine.qvr")}));
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("mine.qvr")}});
}

// A program whose end is under way refuses a hand-over: the second start
// waits for it to end, then takes the data root and runs itself (its file is
// then opened as at any start). One that has not ended in time is told of.
// The same refusal reaches a start whose hand-over still waited for its turn
// when the program's server went.
TEST_F(SingleInstanceTest, AStartThatMeetsAnEndingProgramRunsOnceItHasEnded)
{
    QTemporaryDir root;
    QProcess holder;
    startHolder(holder, root.path(), false, true);
    const int wait = endingWaitMs;
    endingWaitMs = 600;
    InstanceLock second(root.path());
    EXPECT_FALSE(takeDataRoot(second, {QStringLiteral("porter.qvr")}));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, stillEndingMessage(root.path(), QStringLiteral("porter.qvr")));
    holder.waitForReadyRead(100);
    EXPECT_FALSE(holder.readAllStandardOutput().contains("handed"));

    prompt.shown.clear();
    endingWaitMs = 30000;
    const qint64 pid = holder.processId();
    std::thread ends([pid] {
        QThread::msleep(500);
        ::kill(pid_t(pid), SIGKILL);
    });
    EXPECT_TRUE(takeDataRoot(second, {QStringLiteral("porter.qvr")}));
    ends.join();
    endingWaitMs = wait;
    EXPECT_TRUE(second.isLocked());
    EXPECT_TRUE(prompt.shown.isEmpty());
    holder.waitForFinished(10000);

    // In this process: a hand-over that waits while a dialog is up, and the
    // server goes before the program got to it.
    QTemporaryDir other;
    const QString name = InstanceLock::serverName(other.path());
    auto server = std::make_unique<InstanceServer>();
    ASSERT_TRUE(server->listen(name));
    QStringList received;
    server->setHandler([&](const QStringList& handed) { received << handed; });
    std::atomic<int> answered{-1};
    std::thread waits([&] { answered = int(InstanceServer::handOver(name, {QStringLiteral("stout.qvr")})); });
    QDialog dialog;
    QTimer::singleShot(300, &dialog, [&] {
        server.reset();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered >= 0; }, 5000));
    waits.join();
    EXPECT_EQ(answered, int(InstanceServer::HandOver::Ending));
    EXPECT_TRUE(received.isEmpty());
}

// The window a start shows while the running program cannot take its file yet.
QWidget* handOverWaitWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HandOverWait") && w->isVisible()) return w;
    return nullptr;
}

// What the holder said until it said `until` (or a while passed).
QByteArray holderSaid(QProcess& holder, QByteArray& said, const QByteArray& until, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!said.contains(until) && timer.elapsed() < ms) {
        holder.waitForReadyRead(100);
        said += holder.readAllStandardOutput();
    }
    return said;
}

// A recipe file opened from the file manager while the running program has a
// dialog open: the start shows a window naming the file and what the program
// waits for; a second start with the same file meanwhile adds nothing and
// ends; once the dialog closes the file is handled once and the window goes.
TEST_F(SingleInstanceTest, AStartThatWaitsTellsWhatForAndTheSameFileTwiceIsHandledOnce)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath(QStringLiteral("porter.qvr"));
    writeFile(file, "recipe");
    QProcess holder;
    startHolder(holder, root.path(), false, false, QStringLiteral("Water Management"));
    InstanceLock start(root.path());

    QString shown;
    std::optional<test::WaitingStart> again;
    int step = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = handOverWaitWindow();
        if (step == 0 && window) {
            shown = window->findChild<QLabel*>(QStringLiteral("lblWaiting"))->text();
            // The same file opened again, named another way.
            again.emplace(InstanceLock::serverName(root.path()),
                          QStringList{QDir(root.path()).filePath(QStringLiteral("./porter.qvr"))});
            step = 1;
        } else if (step == 1 && again->answer() >= 0) {
            writeFile(QDir(root.path()).filePath(QStringLiteral("close-dialog")), "");
            step = 2;
        }
    });
    watch.start();
    // Never longer than a bounded wait: the window's Cancel ends it.
    QTimer::singleShot(15000, [] {
        if (QWidget* w = handOverWaitWindow()) w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_FALSE(takeDataRoot(start, {file}));
    watch.stop();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(shown, handOverWaitMessage(file, QStringLiteral("the window \"Water Management\" to be closed")));
    ASSERT_TRUE(again);
    again->join();
    EXPECT_EQ(again->answer(), int(InstanceServer::HandOver::Same));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(handOverWaitWindow(), nullptr);
    QByteArray said;
    holderSaid(holder, said, "handed ", 5000);
    holderSaid(holder, said, "never said", 300);
    EXPECT_EQ(said.count("handed "), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("handed " + file.toUtf8() + '\n')) << said.toStdString();
    holder.kill();
    holder.waitForFinished(5000);
}

// Cancel in the window gives up, as a start that gave up waiting does: the
// program handles nothing once its dialog closes, and nothing more is told.
TEST_F(SingleInstanceTest, CancelInTheWaitWindowHandsNothingOver)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath(QStringLiteral("stout.qvr"));
    QProcess holder;
    startHolder(holder, root.path(), false, false, QStringLiteral("Quintavelo Properties"));
    InstanceLock start(root.path());
    bool cancelled = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = handOverWaitWindow();
        if (cancelled || !window) return;
        cancelled = true;
        window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    watch.start();
    EXPECT_FALSE(takeDataRoot(start, {file}));
    watch.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(handOverWaitWindow(), nullptr);

    // Opened again while the dialog is still open: this start is not turned
    // away for the one that gave up, and is handled once the dialog closes.
    test::WaitingStart again(InstanceLock::serverName(root.path()), {file});
    QTest::qWait(300);
    EXPECT_EQ(again.answer(), -1);
    writeFile(QDir(root.path()).filePath(QStringLiteral("close-dialog")), "");
    QByteArray said;
    holderSaid(holder, said, "handed ");
    again.join();
    EXPECT_EQ(again.answer(), int(InstanceServer::HandOver::Taken));
    holderSaid(holder, said, "never said", 300);
    EXPECT_TRUE(said.contains("dialog closed"));
    EXPECT_EQ(said.count("handed "), 1) << said.toStdString();
    holder.kill();
    holder.waitForFinished(5000);
}

TEST_F(SingleInstanceTest, ProgramThatDoesNotAnswerIsToldOf)
{
    QTemporaryDir root;
    EXPECT_EQ(InstanceServer::handOver(InstanceLock::serverName(root.path()), {QStringLiteral("x.qvr")}, 300),
              InstanceServer::HandOver::NoAnswer);
    EXPECT_TRUE(alreadyRunningMessage(root.path()).contains(root.path()));
}

} // namespace
