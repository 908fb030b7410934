#pragma once
// Measures taken in a process of their own, so they include what a first time
// in a run costs (page faults, fonts, caches, the heap's growth): the child
// programs beside qv_bench print their milliseconds, separated by blanks.
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

// Runs the child `program` (a file beside qv_bench) with `args`; its printed
// numbers, none when it failed.
inline QList<double> runFreshChild(const QString& program, const QStringList& args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return {};
    QList<double> out;
    for (const QByteArray& n : child.readAllStandardOutput().simplified().split(' ')) out.append(n.toDouble());
    return out;
}

// A window child's measure (bench/fresh/WindowChild.cpp), best of five runs:
// its milliseconds and the peak memory of its process as counters.
inline void freshWindowMeasure(benchmark::State& state, const QStringList& args)
{
    double best = 1e9, peak = 0;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const QList<double> r = runFreshChild(QStringLiteral("qv_bench_window_child"), args);
            if (r.size() < 2) {
                state.SkipWithError("a fresh-process run failed");
                return;
            }
            best = std::min(best, r[0]);
            peak = std::max(peak, r[1]);
        }
        state.SetIterationTime(best / 1000);
    }
    state.counters["best_ms"] = best;
    state.counters["peak_mb"] = peak;
}
