#include "MainWindowFixture.h"
#include "shell/UiUpdateCheck.h"
#include "platform/QtPlatform.h"
#include "preferences/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <optional>

using namespace qv;
using namespace qv::test;

namespace {

// A web site on the loopback interface that answers every request with one
// canned reply, or never answers at all.
class CannedSite {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };

    CannedSite()
    {
        // Port 0 lets the system choose a free port, so folderUrl() has to read it back from the
        // server.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
        });
    }
    QString folderUrl() const { return QStringLiteral("http://127.0.0.1:%1/updates").arg(server_.serverPort()); }

    // Read when a request is complete, not when the client connects, so a test can change it
    // between checks on the same site.
    Reply reply;
    QStringList requests; // request lines, in order

private:
    // The socket belongs to the server it came from. The server is declared last and so destroyed
    // first, taking its open sockets with it while reply and requests still exist.
    void serve(QTcpSocket* s)
    {
        // One request may arrive in several pieces. The buffer is shared with the lambda so that
        // it survives from one readyRead to the next, until the blank line that ends the headers.
        auto received = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, received] {
            received->append(s->readAll());
            if (!received->contains("\r\n\r\n")) return;
            // Noted before the silent case returns, so a test can tell that a silent site was
            // really reached.
            requests << QString::fromLatin1(received->left(received->indexOf("\r\n")));
            if (reply.silent) return;
            const QByteArray reason = reply.status == 200 ? "OK" : "Error";
            // The length is taken from the body itself, so an empty body is sent as a complete
            // reply of 0 bytes rather than a broken one.
            s->write("HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + reply.body);
            // Closes after the pending bytes are written; the reply is not cut off.
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    QTcpServer server_;
};

class UpdateCheckTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        defaultSettings.AutoUpdate = 1;
        // Today for these tests. A check made now stores a date five days on, 12/19/2026, which
        // many expectations below name.
        clock.current = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    }
    // The program's own HTTP client, asking the loopback site.
    void useSite(const CannedSite& site)
    {
        // The platform is handed a plain pointer; this fixture stays the owner, so the client must
        // live as long as checks use it.
        realHttp_ = makeQtHttp(QStringLiteral(QV_NET_MODULE_DIR));
        platform::setHttp(realHttp_.get());
        settings.save(update::kSection, update::kUpdateSiteKey, site.folderUrl());
        // Forgets the save made just above, so that saveOrder holds what the check itself writes.
        settings.saveOrder.clear();
    }
    QString storedCheckDate() { return settings.get(QStringLiteral("Settings"), QStringLiteral("Check Update"), QString()); }
    // Runs a check, when due, until it is answered (the call itself returns at once).
    void check(int timeoutMs = update::kTimeoutMs)
    {
        QObject context;
        bool finished = false;
        // False means no check was started and the callback will not come, so waiting for it would
        // run into the limit.
        if (!update::checkForUpdate(&context, [&] { finished = true; }, timeoutMs)) return;
        EXPECT_FALSE(finished); // answered later, from the event loop
        // A failure here leaves this helper but not the test that called it, which goes on to its
        // own expectations.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    }

    std::unique_ptr<Http> realHttp_;
};

TEST_F(UpdateCheckTest, VersionTextsAndDates)
{
    EXPECT_EQ(update::localVersionText(), QStringLiteral("2.10.044"));
    EXPECT_EQ(update::parseVersionText(update::localVersionText()), update::localVersion());
    // A version is exactly three groups of digits with nothing around them. Leading zeros do not
    // count, so 044 and 44 are both 44. The row with "2.1O" has a letter O, and the ten-digit
    // number is refused although it would fit a 32-bit int.
    const struct {
        const char* text;
        std::optional<update::VersionNumber> version;
    } cases[] = {
        {"2.10.044", update::VersionNumber{2, 10, 44}},
        {"2.10.44", update::VersionNumber{2, 10, 44}},
        {"10.0.0", update::VersionNumber{10, 0, 0}},
        {"2.10", std::nullopt},
        {"2.10.044.1", std::nullopt},
        {" 2.10.044", std::nullopt},
        {"2.10.044\n", std::nullopt},
        {"v2.10.044", std::nullopt},
        {"2.1O.044", std::nullopt},
        {"-2.10.044", std::nullopt},
        {"1234567890.0.0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(update::parseVersionText(QString::fromLatin1(c.text)), c.version) << c.text;

    // The first differing number decides: 9 is less than 10, so the 100 and the 44 are not
    // compared. Compared as text, "2.9" would come after "2.10".
    EXPECT_LT((update::VersionNumber{2, 9, 100}), (update::VersionNumber{2, 10, 44}));
    EXPECT_GT((update::VersionNumber{10, 0, 0}), (update::VersionNumber{2, 10, 44}));
    // Five days on from December 30 crosses the year, and the text has no leading zeros.
    EXPECT_EQ(update::nextCheckText(QDate(2026, 12, 30)), QStringLiteral("1/4/2027"));
}

TEST_F(UpdateCheckTest, CheckIsDueOnlyWhenTheStoredDateIsPast)
{
    // Today is 12/14/2026. Yesterday's date is due, today's is not, and a text that is no date
    // counts as due, such as 31/12/2026 with its month 31. A damaged setting therefore cannot stop
    // the checks for good.
    const struct {
        const char* stored; // nullptr: nothing stored yet
        bool due;
    } cases[] = {
        {nullptr, true}, {"1/1/2007", true}, {"12/13/2026", true}, {"12/14/2026", false},
        {"12/19/2026", false}, {"not a date", true}, {"", true}, {"31/12/2026", true},
    };
    for (const auto& c : cases) {
        settings.values.clear();
        settings.saveOrder.clear();
        http.requested.clear();
        // The nullptr row leaves the key out altogether, which differs from the row that stores an
        // empty text.
        if (c.stored) settings.save(QStringLiteral("Settings"), QStringLiteral("Check Update"), QString::fromLatin1(c.stored));
        // The save above must not be taken for one made by the check.
        settings.saveOrder.clear();
        check();
        EXPECT_EQ(http.requested.size(), c.due ? 1 : 0) << (c.stored ? c.stored : "(none)");
        if (c.due) {
            EXPECT_EQ(http.requested.first(), QStringLiteral("https://quintavelo.example/updates/QVCurrent.ver"));
            EXPECT_EQ(settings.saveOrder, QStringList{QStringLiteral("Settings/Check Update")});
            EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));
        } else {
            // The row without a stored text is due, so c.stored is not null on this branch.
            EXPECT_TRUE(settings.saveOrder.isEmpty()) << c.stored;
        }
    }
    // The list is not cleared in the loop, so this covers all eight rows.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(UpdateCheckTest, WithAutoUpdateOffNothingIsAskedOrStored)
{
    defaultSettings.AutoUpdate = 0;
    check();
    EXPECT_TRUE(http.requested.isEmpty());
    // A date stored here would put off the first check after the setting is turned on again.
    EXPECT_TRUE(settings.saveOrder.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(UpdateCheckTest, OnlyAHigherVersionFromAGoodReplyIsOffered)
{
    CannedSite site;
    useSite(site);
    // The installed version is 2.10.044. parseVersionText refuses blanks, so the check has to drop
    // those around the reply before parsing; text after the version still spoils it. The 404 and
    // 500 rows hold higher versions and show that the status decides before the body does.
    const struct {
        const char* what;
        int status;
        QByteArray body;
        bool offered;
    } cases[] = {
        {"next revision", 200, "2.10.045", true},
        {"next minor version", 200, "2.11.000", true},
        {"numbers compared, not characters", 200, "10.00.000", true},
        {"blanks and a line break around a newer version", 200, "  2.10.045\r\n", true},
        {"the same version", 200, "2.10.044", false},
        {"the same version with a line break", 200, "2.10.044\r\n", false},
        {"the same version without leading zeros", 200, "2.10.44", false},
        {"an older minor version", 200, "2.9.100", false},
        {"a page instead of a version", 200, "<html><body>Moved</body></html>", false},
        {"an empty file", 200, "", false},
        {"a version with more after it", 200, "2.10.045 beta", false},
        {"two versions", 200, "2.10.045\r\n2.10.046", false},
        {"an error page holding a version", 404, "9.99.999", false},
        {"a server error", 500, "3.00.000", false},
    };
    for (const auto& c : cases) {
        site.reply = CannedSite::Reply{c.status, c.body, false};
        site.requests.clear();
        // The round before stored 12/19/2026. Left in place, it would make this check not due, and
        // no request would be sent.
        settings.values.remove(QStringLiteral("Settings/Check Update"));
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::No};
        check(5000);

        EXPECT_EQ(site.requests, QStringList{QStringLiteral("GET /updates/QVCurrent.ver HTTP/1.1")}) << c.what;
        // Must stop the test on a mismatch, since prompt.last() below needs a question to be
        // there.
        ASSERT_EQ(prompt.shown.size(), c.offered ? 1 : 0) << c.what;
        if (c.offered) {
            EXPECT_EQ(prompt.last().text, QStringLiteral("A New Version of Quintavelo is available.  Download it Now?"));
            EXPECT_EQ(prompt.last().title, QStringLiteral("Quintavelo Updates"));
            EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
            EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
        }
        // Answered No or not asked: nothing opened, the next check in five days.
        EXPECT_TRUE(launcher.calls.isEmpty()) << c.what;
        EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026")) << c.what;
    }
}

TEST_F(UpdateCheckTest, YesOpensTheDownloadPage)
{
    CannedSite site;
    useSite(site);
    site.reply.body = "2.10.045";
    prompt.answers = {MsgAnswer::Yes};
    check(5000);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("url"));
    // The page is taken from the same configured folder as the version file, not from a fixed
    // address.
    EXPECT_EQ(launcher.calls[0].target, site.folderUrl() + QStringLiteral("/download.html"));
    EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));

    // A browser that does not start changes nothing else.
    settings.values.remove(QStringLiteral("Settings/Check Update"));
    launcher.calls.clear();
    launcher.result = false;
    prompt.answers = {MsgAnswer::Yes};
    check(5000);
    EXPECT_EQ(launcher.calls.size(), 1);
    // One question from each of the two checks; prompt.shown was not cleared between them.
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));
}

TEST_F(UpdateCheckTest, ASiteThatIsDownOrSilentShowsNothing)
{
    {
        CannedSite down;
        // The address stays in the settings after the site is gone, so the check below asks a
        // closed port.
        useSite(down);
    } // the port is closed again: connections are refused
    check(5000);
    EXPECT_TRUE(prompt.shown.isEmpty());
    // A failed check moves the date on too, so a site that is down is not asked again at each
    // start.
    EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));

    CannedSite silent;
    useSite(silent);
    silent.reply.silent = true;
    settings.values.remove(QStringLiteral("Settings/Check Update"));
    QElapsedTimer waited;
    waited.start();
    check(300);
    // Ended by its own time-out: the program's usual one would take longer
    // than this on any machine.
    EXPECT_LT(waited.elapsed(), update::kTimeoutMs);
    // The request did arrive, so the time was spent waiting for the reply and not for a
    // connection.
    EXPECT_EQ(silent.requests.size(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));

    // Without the network module beside the program a request fails as one to
    // a site that is down: answered later from the event loop, nothing shown.
    CannedSite newer;
    // This version would be offered if it were read, so a missing question shows that the request
    // failed.
    newer.reply.body = "9.99.999";
    useSite(newer);
    QTemporaryDir noModule;
    // Replaces the working client that useSite() installed, but keeps the site address it saved.
    // The folder is empty, so no network module is found there.
    realHttp_ = makeQtHttp(noModule.path());
    platform::setHttp(realHttp_.get());
    settings.values.remove(QStringLiteral("Settings/Check Update"));
    check(5000);
    EXPECT_TRUE(newer.requests.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(storedCheckDate(), QStringLiteral("12/19/2026"));
    std::optional<HttpReply> reply;
    realHttp_->get(newer.folderUrl(), 5000, nullptr, [&](const HttpReply& r) { reply = r; });
    // The callback must not run inside get() itself, even when the failure is known at once.
    EXPECT_FALSE(reply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
    EXPECT_FALSE(reply->ok);
    // Status 0 stands for no HTTP reply at all, unlike a 404 or 500 sent by a site.
    EXPECT_EQ(reply->status, 0);
    EXPECT_FALSE(reply->error.isEmpty());
}

class StartUpUpdateTest : public MainWindowTest {};

TEST_F(StartUpUpdateTest, StartUpShowsTheMainWindowFirstAndAsksWhenTheAnswerComes)
{
    HttpReply newer;
    newer.ok = true;
    newer.status = 200;
    newer.body = "2.11.000\r\n";
    http.replies.insert(QStringLiteral("https://quintavelo.example/updates/QVCurrent.ver"), newer);
    bool shownWhenAsked = false;
    // Runs while the question is being shown, which is the moment at which the window must already
    // be visible.
    prompt.onMessage = [&](const ShownMessage&) { shownWhenAsked = mainForm && mainForm->isVisible(); };
    prompt.answers = {MsgAnswer::Yes};
    start();
    // The start did not wait for the site: the check starts once the main
    // window has painted, and the question comes with its answer.
    ASSERT_NE(mainForm, nullptr);
    // Ends as soon as a question appears. The 500 rounds of at most 10 ms each bound the wait to
    // about five seconds.
    for (int i = 0; i < 500 && prompt.shown.isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("A New Version of Quintavelo is available.  Download it Now?")});
    EXPECT_TRUE(shownWhenAsked);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].target, QStringLiteral("https://quintavelo.example/updates/download.html"));
    EXPECT_EQ(settings.get(QStringLiteral("Settings"), QStringLiteral("Check Update"), QString()), QStringLiteral("12/19/2026"));

    // The next start, on the same day, does not ask again.
    unloadAllWindows();
    http.requested.clear();
    start();
    EXPECT_FALSE(mainForm->updateCheckRunning());
    EXPECT_TRUE(http.requested.isEmpty());
    // Still the question from the first start, as the list was not cleared.
    EXPECT_EQ(prompt.shown.size(), 1);
}

// A site that does not answer keeps nothing waiting: the program is used and
// closed meanwhile, and the late answer finds nobody to ask.
TEST_F(StartUpUpdateTest, QuittingNeverWaitsOnTheSite)
{
    CannedSite silent;
    silent.reply.silent = true;
    // Declared after the site, so the client is destroyed before the server it is talking to.
    const std::unique_ptr<Http> realHttp = makeQtHttp(QStringLiteral(QV_NET_MODULE_DIR));
    platform::setHttp(realHttp.get());
    settings.save(update::kSection, update::kUpdateSiteKey, silent.folderUrl());
    start();
    ASSERT_TRUE(mainForm->updateCheckRunning());
    // Closing must happen with a request under way, so wait until the site has noted it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !silent.requests.isEmpty(); }, 5000));
    QElapsedTimer closing;
    closing.start();
    unloadAllWindows();
    // Waiting on the silent site would take the whole time-out.
    EXPECT_LT(closing.elapsed(), update::kTimeoutMs);
    // Gives a late callback time to run, so that a question wrongly asked after closing would be
    // seen.
    QTest::qWait(200);
    EXPECT_TRUE(prompt.shown.isEmpty());
    // The local client dies at the end of this test; the platform must not keep a pointer to it.
    platform::setHttp(&http);
}

TEST_F(StartUpUpdateTest, StartUpWithAutoUpdateOffAsksNothing)
{
    // Set in the stored settings, and before start(), because the program takes the value from
    // there as it starts.
    settings.save(QStringLiteral("Defaults"), QStringLiteral("Auto Update"), QStringLiteral("0"));
    start();
    EXPECT_TRUE(http.requested.isEmpty());
    EXPECT_FALSE(settings.contains(QStringLiteral("Settings"), QStringLiteral("Check Update")));
}

} // namespace
