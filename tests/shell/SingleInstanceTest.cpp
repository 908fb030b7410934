#include "shell/UiInstanceLock.h"
#include "shell/QtInstanceServer.h"
#include "support/QvTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace qv;

namespace {

class SingleInstanceTest : public test::QvTest {};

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
    std::atomic<int> answered{-1};
    std::thread second([&] { answered = InstanceServer::handOver(name, args, 5000); });
    while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(received.isEmpty());
    server.setHandler([&](const QStringList& handed) { received.append(handed); });
    EXPECT_EQ(received, QList<QStringList>{args});

    // A start with no file just brings the program to the front.
    answered = -1;
    std::thread third([&] { answered = InstanceServer::handOver(name, {}, 5000); });
    while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    third.join();
    EXPECT_EQ(received, (QList<QStringList>{args, {}}));
}

// The socket lies where the name puts it, only its owner may reach it, a
// socket file left by a program that is gone does not stop the next one, and
// a sender that never ends its line is cut off without holding up the next.
TEST_F(SingleInstanceTest, ServerSocketIsPrivateAndSurvivesStaleFilesAndOverlongMessages)
{
    QTemporaryDir root;
    const QString name = InstanceLock::serverName(root.path());
    const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + name);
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

    std::atomic<int> answered{-1};
    std::thread next([&] { answered = InstanceServer::handOver(name, {QStringLiteral("a.qvr")}, 5000); });
    while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    next.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(received, QList<QStringList>{{QStringLiteral("a.qvr")}});

    // Closing takes the socket file away.
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(path)));
}

TEST_F(SingleInstanceTest, ProgramThatDoesNotAnswerIsToldOf)
{
    QTemporaryDir root;
    EXPECT_FALSE(InstanceServer::handOver(InstanceLock::serverName(root.path()), {QStringLiteral("x.qvr")}, 300));
    EXPECT_TRUE(alreadyRunningMessage(root.path()).contains(root.path()));
}

} // namespace
