// The style browser's first opening, on the shipped initial style database,
// in a process of its own.
#include "BenchFolder.h"
#include "FreshChild.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StyleBrowserFreshProcess(benchmark::State& state)
{
    const BenchFolder folder(QStringLiteral("styles"));
    QDir().mkpath(folder.path() + QStringLiteral("/Data"));
    freshWindowMeasure(state, {QStringLiteral("styles"), folder.path()});
}
BENCHMARK(BM_StyleBrowserFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
