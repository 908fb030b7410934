#include "support/TestEnvironment.h"
#include "kit/UiFileText.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>
#include <QThreadPool>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// CTest runs each test executable as one test, so its timeout covers all the
// cases at once. A case that hangs must still fail fast and say which case it
// was: this watchdog ends the run when one case has waited for events longer
// than QV_TEST_CASE_TIMEOUT seconds in all (60 by default), which is what a
// modal dialog nobody answers does. Time the case spends working does not
// count, so a slow or busy machine's long case runs to its end; one that
// works on without end is ended at five times the limit, well inside
// CTest's own limit on the executable, so that it is named.
class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(int seconds) : limit_(seconds)
    {
        // The main thread's event loops, nested ones too, report when they
        // go to sleep for want of events and when they wake.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        toBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            blockedSince_ = Clock::now();
            blocked_ = true;
        });
        awake_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            if (blocked_) waited_ += Clock::now() - blockedSince_;
            blocked_ = false;
        });
        thread_ = std::thread([this] { watch(); });
    }
    ~CaseWatchdog() override
    {
        QObject::disconnect(toBlock_);
        QObject::disconnect(awake_);
        stop_ = true;
        thread_.join();
    }
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        started_ = Clock::now();
        waited_ = Clock::duration::zero();
        blocked_ = false;
        running_ = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }

private:
    void watch()
    {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard<std::mutex> lock(mutex_);
            if (!running_) continue;
            const Clock::time_point now = Clock::now();
            const Clock::duration waited = waited_ + (blocked_ ? now - blockedSince_ : Clock::duration::zero());
            if (waited > std::chrono::seconds(limit_))
                end("waited for events " + std::to_string(limit_) + " s in all (a dialog waiting for an answer?)");
            else if (now - started_ > std::chrono::seconds(5 * limit_))
                end("ran longer than " + std::to_string(5 * limit_) + " s");
        }
    }
    [[noreturn]] void end(const std::string& why)
    {
        std::fprintf(stderr, "\n[  TIMEOUT ] %s %s\n", name_.c_str(), why.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    int limit_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string name_;
    Clock::time_point started_;
    Clock::time_point blockedSince_;
    Clock::duration waited_{};
    bool blocked_ = false;
    bool running_ = false;
    std::thread thread_;
    QMetaObject::Connection toBlock_;
    QMetaObject::Connection awake_;
};

// The font windows are laid out in: the one the build's dependencies install
// (fonts-dejavu-core), at the size Qt gives by default, hinted as most
// desktops hint. Left to the machine it is whichever font its font
// configuration puts first for "Sans Serif" (Noto Sans on many a Debian
// desktop), hinted as it says.
void setTestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qv::test::setTestEnvironment();
    QApplication app(argc, argv);
    setTestFont();
    // As the program's start does: every text box keeps what the data files hold.
    qv::installFileTextGuard();
    ::testing::InitGoogleTest(&argc, argv);
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QV_TEST_CASE_TIMEOUT", &ok);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    CaseWatchdog* watchdog = new CaseWatchdog(ok && limit > 0 ? limit : 60);
    listeners.Append(watchdog);
    const int result = RUN_ALL_TESTS();
    // The leak check runs here, with every thread the run started ended and
    // the pool's workers idle, not among the exit's teardown: the checker
    // stops the other threads while it reads memory, and one ending under it
    // now and then crashed the checker itself on a good run.
    delete listeners.Release(watchdog);
    QThreadPool::globalInstance()->waitForDone();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    return result;
}
