#include <QApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// CTest runs each test executable as one test, so its timeout covers all the
// cases at once. A case that hangs (a modal dialog nobody answers) must still
// fail fast and say which case it was: this watchdog ends the run when one case
// takes longer than QV_TEST_CASE_TIMEOUT seconds (60 by default).
class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(int seconds) : limit_(seconds)
    {
        thread_ = std::thread([this] { watch(); });
    }
    ~CaseWatchdog() override
    {
        stop_ = true;
        thread_.join();
    }
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        started_ = std::chrono::steady_clock::now();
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
            if (running_ && std::chrono::steady_clock::now() - started_ > std::chrono::seconds(limit_)) {
                std::fprintf(stderr, "\n[  TIMEOUT ] %s ran longer than %d s (a dialog waiting for an answer?)\n",
                             name_.c_str(), limit_);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    int limit_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string name_;
    std::chrono::steady_clock::time_point started_;
    bool running_ = false;
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QV_TEST_CASE_TIMEOUT", &ok);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseWatchdog(ok && limit > 0 ? limit : 60));
    return RUN_ALL_TESTS();
}
