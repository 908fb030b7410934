#include "shell/UiInstanceLock.h"
#include "shell/QtInstanceServer.h"
#include "support/QvTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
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
    std::thread second([&] { answered = InstanceServer::handOver(name, args, timeoutMs); });
    while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    return answered == 1;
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
        InstanceServer::setPeerUidSource(nullptr);
        if (oldRuntime_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", oldRuntime_);
        QvTest::TearDown();
    }
    QString runtimeFolder() const { return runtime_.path(); }

    // A program of its own (this test program, running only the case below)
    // that takes the data root, listens and waits to be killed.
    void startHolder(QProcess& holder, const QString& root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_TEST_HOLD_ROOT"), root);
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
    InstanceLock lock(root);
    ASSERT_TRUE(lock.tryLock());
    InstanceServer server;
    ASSERT_TRUE(server.listen(InstanceLock::serverName(root)));
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;) ::pause();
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

TEST_F(SingleInstanceTest, ALockOfAnotherComputerIsToldAndTakenOverOnlyWhenTheUserSaysSo)
{
    QTemporaryDir root;
    const QString lockPath = InstanceLock::lockFilePath(root.path());
    // Our own process id: alive here, but the lock names another computer.
    const QByteArray other = QByteArray::number(QCoreApplication::applicationPid()) + "\nquintavelo\nbrewshed-pc\n";
    test::QvTest::writeFile(lockPath, other);

    InstanceLock lock(root.path());
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(lock.otherHost(), "brewshed-pc");

    prompt.answers = {MsgAnswer::No};
    EXPECT_FALSE(askToTakeOverLock(lock));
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
    InstanceLock next(root.path());
    EXPECT_FALSE(next.tryLock());
    EXPECT_TRUE(next.otherHost().isEmpty());
}

TEST_F(SingleInstanceTest, HandedOverCommandLineReachesTheRunningProgramOnce)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;

    // Handed over while the running program is still loading: kept until it is
    // ready. Each argument arrives as it was given: blanks, quotes, a line break.
    const QStringList args = {QStringLiteral("/home/me/My  Recipes/porter .qvr "), QStringLiteral("\"two\nlines\"")};
    EXPECT_TRUE(handOverMeanwhile(name, args));
    EXPECT_TRUE(received.isEmpty());
    server.setHandler([&](const QStringList& handed) { received.append(handed); });
    EXPECT_EQ(received, QList<QStringList>{args});

    // A start with no file just brings the program to the front.
    EXPECT_TRUE(handOverMeanwhile(name, {}));
    EXPECT_EQ(received, (QList<QStringList>{args, {}}));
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

// The start is held once its lock file is open, and again once it is locked,
// while a second start runs: only one of them ever holds the data root, the
// second never removes the first one's file, and neither asks about another computer.
TEST_F(SingleInstanceTest, TwoStartsAtOnceNeverBothHoldTheDataRoot)
{
    for (const InstanceLock::Step step : {InstanceLock::Step::Opened, InstanceLock::Step::Locked}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir root;
        InstanceLock first(root.path());
        InstanceLock second(root.path());
        bool secondHolds = false;
        bool ran = false;
        InstanceLock::setStepHook([&](InstanceLock::Step reached) {
            if (reached != step || ran) return;
            ran = true;
            secondHolds = second.tryLock();
        });
        const bool firstHolds = first.tryLock();
        InstanceLock::setStepHook(nullptr);
        ASSERT_TRUE(ran);
        EXPECT_NE(firstHolds, secondHolds);
        // Opened but not locked yet: the second start takes it, the first then finds it held.
        EXPECT_EQ(secondHolds, step == InstanceLock::Step::Opened);
        EXPECT_TRUE(first.otherHost().isEmpty());
        EXPECT_TRUE(second.otherHost().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(InstanceLock::lockFilePath(root.path())));
        // And a third start is refused either way.
        InstanceLock third(root.path());
        EXPECT_FALSE(third.tryLock());
    }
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
    EXPECT_FALSE(InstanceServer::handOver(name, {QStringLiteral("x.qvr")}, 5000));
    EXPECT_LT(timer.elapsed(), 4000);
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

TEST_F(SingleInstanceTest, ProgramThatDoesNotAnswerIsToldOf)
{
    QTemporaryDir root;
    EXPECT_FALSE(InstanceServer::handOver(InstanceLock::serverName(root.path()), {QStringLiteral("x.qvr")}, 300));
    EXPECT_TRUE(alreadyRunningMessage(root.path()).contains(root.path()));
}

} // namespace
