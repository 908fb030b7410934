// Start-up: the program (with the start-up watch built in, bench/StartTiming)
// and a bare widgets program (StartupBenchHello), each started from a fresh
// process, alternating in the same run, to its main window mapped and to the
// end of its first paint. Each round gives both a fresh user (own home, data
// and settings folders, as on a first start) and starts each twice: the first
// start and a second one that finds what the first kept. The figures are
// medians over the rounds, from just before the process is started; the
// splash is clicked as it shows, so its wait is not counted. Both platforms
// are measured: offscreen, and the xcb platform on an X server of its own
// (Xvfb, as users run the program on X); xcb is skipped where Xvfb is missing.
#include "BenchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRounds = 15;

enum Platform { Offscreen, Xcb, kPlatforms };
enum Program { Hello, Quintavelo, kPrograms };
enum Start { First, Second, kStarts };
enum Mark { Mapped, Painted, PeakMemory, kMarks };

struct Times {
    std::array<std::array<std::array<std::array<std::vector<double>, kMarks>, kStarts>, kPrograms>, kPlatforms> ms;
    QString error;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The user's runtime folder, private as the session's is.
QString runtimeFolder(const QString& home)
{
    const QString folder = home + QStringLiteral("/.runtime");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// An X server of the bench's own, on a display number nothing else uses; ended with the bench.
class XServer {
public:
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return;
        for (int n = 90 + int(QCoreApplication::applicationPid() % 100); n < 400; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
            server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted(5000)) return;
            for (int wait = 0; wait < 100 && server_.state() == QProcess::Running; ++wait) {
                if (QFile::exists(socket)) {
                    display_ = QStringLiteral(":%1").arg(n);
                    return;
                }
                QThread::msleep(50);
            }
            server_.kill();
            server_.waitForFinished();
        }
    }
    ~XServer()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished();
    }
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// One start of a program as the given user; false with error set when it did not report.
bool startOnce(const QString& exe, const QString& home, const QString& display, QString& error,
               std::array<double, kMarks>& marks)
{
    const QString report = home + QStringLiteral("/start-timing.txt");
    QFile::remove(report);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(home));
    env.insert(QStringLiteral("QV_START_TIMING"), report);
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    // What the program says on its error channel is shown only when the start fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 started = nowNs();
    p.start(exe, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        error = QStringLiteral("%1 did not end").arg(exe);
        return false;
    }
    QFile in(report);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 reported no start-up times: %2").arg(exe, QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    qint64 mapped = 0, painted = 0;
    double peakMb = 0;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2) continue;
        if (parts[0] == "mapped") mapped = parts[1].toLongLong();
        if (parts[0] == "painted") painted = parts[1].toLongLong();
        if (parts[0] == "peak_mb") peakMb = parts[1].toDouble();
    }
    if (mapped <= started || painted < mapped) {
        error = QStringLiteral("%1 reported times out of order").arg(exe);
        return false;
    }
    marks[Mapped] = (mapped - started) / 1e6;
    marks[Painted] = (painted - started) / 1e6;
    marks[PeakMemory] = peakMb;
    return true;
}

const Times& times()
{
    static const Times t = [] {
        Times r;
        const std::array<QString, kPrograms> exes = {QStringLiteral(QV_START_HELLO), QStringLiteral(QV_START_PROGRAM)};
        BenchFolder folder;
        const XServer x;
        for (int platform = 0; platform < kPlatforms; ++platform) {
            if (platform == Xcb && x.display().isEmpty()) continue;
            const QString display = platform == Xcb ? x.display() : QString();
            // What the earlier benchmarks wrote goes to the disk first: a first
            // start makes its own new files durable, and on this file system
            // that would wait for every write still pending, the bench's too.
            ::sync();
            for (int round = 0; round < kRounds && r.error.isEmpty(); ++round) {
                std::array<QString, kPrograms> homes;
                for (int p = 0; p < kPrograms; ++p) {
                    homes[p] = QStringLiteral("%1/start-%2-%3").arg(folder.path()).arg(round).arg(p);
                    QDir(homes[p]).removeRecursively();
                    QDir().mkpath(homes[p]);
                }
                for (int s = 0; s < kStarts && r.error.isEmpty(); ++s) {
                    for (int p = 0; p < kPrograms && r.error.isEmpty(); ++p) {
                        std::array<double, kMarks> marks{};
                        if (!startOnce(exes[p], homes[p], display, r.error, marks)) break;
                        for (int m = 0; m < kMarks; ++m) r.ms[platform][p][s][m].push_back(marks[m]);
                    }
                }
                for (const QString& home : homes) QDir(home).removeRecursively();
            }
        }
        return r;
    }();
    return t;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program's figure, with the bare program's of the same start and mark as
// the counters, and both programs' peak memory.
void BM_StartUp(benchmark::State& state, Platform platform, Program program, Start start, Mark mark)
{
    const Times& t = times();
    const auto& ms = t.ms[platform];
    if (!t.error.isEmpty() || ms[program][start][mark].empty()) {
        state.SkipWithError(t.error.isEmpty() ? "no X server (Xvfb) to start on" : t.error.toLocal8Bit().constData());
        for (auto _ : state) {
        }
        return;
    }
    const double figure = median(ms[program][start][mark]);
    const double hello = median(ms[Hello][start][mark]);
    for (auto _ : state) state.SetIterationTime(figure / 1000.0);
    state.counters["bare_ms"] = hello;
    state.counters["ratio"] = hello > 0 ? figure / hello : 0;
    state.counters["starts"] = static_cast<double>(ms[program][start][mark].size());
    state.counters["peak_mb"] = median(ms[program][start][PeakMemory]);
    state.counters["bare_peak_mb"] = median(ms[Hello][start][PeakMemory]);
}

#define QV_START_BENCH(name, ...) \
    BENCHMARK_CAPTURE(BM_StartUp, name, __VA_ARGS__)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)
QV_START_BENCH(offscreen_first_mapped, Offscreen, Quintavelo, First, Mapped);
QV_START_BENCH(offscreen_first_painted, Offscreen, Quintavelo, First, Painted);
QV_START_BENCH(offscreen_second_mapped, Offscreen, Quintavelo, Second, Mapped);
QV_START_BENCH(offscreen_second_painted, Offscreen, Quintavelo, Second, Painted);
QV_START_BENCH(xcb_first_mapped, Xcb, Quintavelo, First, Mapped);
QV_START_BENCH(xcb_first_painted, Xcb, Quintavelo, First, Painted);
QV_START_BENCH(xcb_second_mapped, Xcb, Quintavelo, Second, Mapped);
QV_START_BENCH(xcb_second_painted, Xcb, Quintavelo, Second, Painted);

} // namespace
