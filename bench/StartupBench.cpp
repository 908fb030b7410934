// Start-up: the program and a bare widgets program (StartupBenchHello), each
// started from a fresh process, alternating in the same run, to its main
// window mapped and to the end of its first paint. Each round gives both a
// fresh user (own home, data and settings folders, as on a first start) and
// starts each twice: the first start and a second one that finds what the
// first kept. The figures are medians over the rounds, from just before the
// process is started; the splash is clicked away as it shows, so its wait
// is not counted.
#include "BenchFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kRounds = 15;

enum Program { Hello, Quintavelo, kPrograms };
enum Start { First, Second, kStarts };
enum Mark { Mapped, Painted, kMarks };

struct Times {
    std::array<std::array<std::array<std::vector<double>, kMarks>, kStarts>, kPrograms> ms;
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

// One start of a program as the given user; false with error set when it did not report.
bool startOnce(const QString& exe, const QString& home, QString& error, double& mappedMs, double& paintedMs)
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
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2) continue;
        if (parts[0] == "mapped") mapped = parts[1].toLongLong();
        if (parts[0] == "painted") painted = parts[1].toLongLong();
    }
    if (mapped <= started || painted < mapped) {
        error = QStringLiteral("%1 reported times out of order").arg(exe);
        return false;
    }
    mappedMs = (mapped - started) / 1e6;
    paintedMs = (painted - started) / 1e6;
    return true;
}

const Times& times()
{
    static const Times t = [] {
        Times r;
        const std::array<QString, kPrograms> exes = {QStringLiteral(QV_START_HELLO), QStringLiteral(QV_START_PROGRAM)};
        BenchFolder folder;
        for (int round = 0; round < kRounds && r.error.isEmpty(); ++round) {
            std::array<QString, kPrograms> homes;
            for (int p = 0; p < kPrograms; ++p) {
                homes[p] = QStringLiteral("%1/start-%2-%3").arg(folder.path()).arg(round).arg(p);
                QDir(homes[p]).removeRecursively();
                QDir().mkpath(homes[p]);
            }
            for (int s = 0; s < kStarts && r.error.isEmpty(); ++s) {
                for (int p = 0; p < kPrograms && r.error.isEmpty(); ++p) {
                    double mapped = 0, painted = 0;
                    if (!startOnce(exes[p], homes[p], r.error, mapped, painted)) break;
                    r.ms[p][s][Mapped].push_back(mapped);
                    r.ms[p][s][Painted].push_back(painted);
                }
            }
            for (const QString& home : homes) QDir(home).removeRecursively();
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

// The program's figure, with the bare program's of the same start and mark as the counters.
void BM_StartUp(benchmark::State& state, Program program, Start start, Mark mark)
{
    const Times& t = times();
    if (!t.error.isEmpty()) {
        state.SkipWithError(t.error.toLocal8Bit().constData());
        for (auto _ : state) {
        }
        return;
    }
    const double ms = median(t.ms[program][start][mark]);
    const double hello = median(t.ms[Hello][start][mark]);
    for (auto _ : state) state.SetIterationTime(ms / 1000.0);
    state.counters["bare_ms"] = hello;
    state.counters["ratio"] = hello > 0 ? ms / hello : 0;
    state.counters["starts"] = static_cast<double>(t.ms[program][start][mark].size());
}

} // namespace

BENCHMARK_CAPTURE(BM_StartUp, bare_first_mapped, Hello, First, Mapped)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, bare_first_painted, Hello, First, Painted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, bare_second_mapped, Hello, Second, Mapped)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, bare_second_painted, Hello, Second, Painted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, program_first_mapped, Quintavelo, First, Mapped)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, program_first_painted, Quintavelo, First, Painted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, program_second_mapped, Quintavelo, Second, Mapped)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, program_second_painted, Quintavelo, Second, Painted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
