// The recipe reader on text where every line must be parsed (volumes,
// fermentation stages, targets of the beer and priming: lines that add no
// ingredient, so a full recipe never stops the reading), next to splitting
// the same text into its lines and lower-casing each, measured in the same
// run. In the core: 1 MB of such lines, each through the line parser, and the
// reader's whole-text path on the most text it reads; through the window:
// that text in the reader's box, Extract clicked, the recipe window filled.
// Long posts of prose as brewers paste them (a recipe of ten ingredients and
// its notes, the same up to the most text the reader reads, a chat export)
// are read the same ways: most of their lines are sentences, and long ones;
// so is a brew log whose lines are mostly numbers and units, and a mail
// thread whose every reply quotes the message before it.
#include "BenchFolder.h"
#include "FreshChild.h"
#include "ReaderTexts.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "library/RecipeReader.h"
#include "library/frmRecReader.h"
#include "platform/Platform.h"
#include "platform/Prompt.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>

using namespace qv;
using benchtexts::longText;

namespace {

constexpr qsizetype kCoreText = 1024 * 1024;

// Lines of a pasted recipe that the parser reads whole and that add no row;
// with `ingredientLast`, the last line adds one, so that the text makes a
// recipe only after every line was read.
QString readerText(qsizetype size, bool ingredientLast = false)
{
    const QLatin1String ingredient("1 oz Cascade hops - 60 min");
    if (ingredientLast) size -= ingredient.size() + 2;
    static const char* const lines[] = {
        "Primary fermentation: %1 days at 65 F in glass",
        "Secondary %1 days at 60F, stainless steel",
        "%1.5 gallons final volume",
        "Boil volume %1.5 gal",
        "Estimated OG: 1.0%1 SG",
        "Bitterness: %1 IBUs (Tinseth)",
        "Colour: %1 EBC",
        "3/4 cup corn sugar for priming",
        "Tertiary  %1 weeks at 50\tin plastic",
        "ABV: %1.2",
    };
    QString text;
    text.reserve(size + 100);
    // Whole lines only: a cut line may read as an ingredient.
    for (int n = 0;; ++n) {
        QString line = QString::fromLatin1(lines[n % 10]);
        if (line.contains(QLatin1String("%1"))) line = line.arg(n % 40 + 2);
        if (text.size() + line.size() + 2 > size) break;
        text += line;
        text += QLatin1String("\r\n");
    }
    if (ingredientLast) text += ingredient + QLatin1String("\r\n");
    return text;
}

// The reference: the text split at its line ends and each line lower-cased.
qsizetype splitAndLower(const QString& text)
{
    qsizetype total = 0;
    for (const QStringView line : QStringView(text).split(u"\r\n")) total += line.toString().toLower().size();
    return total;
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double referenceMs(const QString& text)
{
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(splitAndLower(text));
        best = std::min(best, msSince(t0));
    }
    return best;
}

// Takes every change and counts the calls.
class CountingSink : public reader::RecipeLineSink {
public:
    double fermentVolume() const override { return 5; }
    double initialBoilVolume() const override { return 6.5; }
    double boilTimeShown() const override { return 60; }
    int ingredientCount() const override { return 0; }
    void setFermentVolume(double) override { ++calls; }
    void setInitialBoilVolume(double) override { ++calls; }
    void setVolumeUnits(int16_t) override { ++calls; }
    void setBoilTime(double) override { ++calls; }
    int16_t mashType() const override { return 0; }
    void setMashType(int16_t) override { ++calls; }
    void setStageDuration(int, const QString&, int) override { ++calls; }
    void setStageVessel(int, int) override { ++calls; }
    void setStageTemp(int, const QString&) override { ++calls; }
    void setConditioning(const QString&) override { ++calls; }
    void addIngredient(int16_t, const QString&, double, int16_t, double, double, double, int16_t) override { ++rows; }
    void recChanged() override {}
    void recompute() override {}
    void setTitle(const QString&) override {}
    void showMessage(const QString&, const QString&) override { ++messages; }
    int calls = 0;
    int rows = 0;
    int messages = 0;
};

void setUp()
{
    static BenchFolder folder;
    static bool done = false;
    if (done) return;
    done = true;
    paths::setProgramFolder(folder.path());
    QDir().mkpath(paths::dataFolder());
    initMeasureTables();
    loadSettings();
}

void report(benchmark::State& state, double best, double ref, qsizetype chars)
{
    state.counters["best_ms"] = best;
    state.counters["split_ms"] = ref;
    state.counters["ratio"] = best / ref;
    state.counters["chars"] = double(chars);
}

// Every line of 1 MB through the line parser, as the reader takes each line.
void BM_ReaderEveryLine(benchmark::State& state)
{
    setUp();
    const QString text = readerText(kCoreText);
    double best = 1e9;
    for (auto _ : state) {
        CountingSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        for (const QStringView line : QStringView(text).split(u"\r\n"))
            if (!line.isEmpty()) reader::parseRecipeLine(line.toString(), sink);
        const double ms = msSince(t0);
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1000);
        if (sink.rows != 0 || sink.calls == 0) state.SkipWithError("the lines were not read as meant");
    }
    report(state, best, referenceMs(text), text.size());
}
BENCHMARK(BM_ReaderEveryLine)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole-text path on `text`, each run into a sink of its own; `after`
// checks and counts what a run read.
void wholeTextMeasure(benchmark::State& state, const QString& text, const std::function<void(const CountingSink&)>& after)
{
    double best = 1e9;
    for (auto _ : state) {
        CountingSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        reader::readRecipeText(text, sink);
        const double ms = msSince(t0);
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1000);
        after(sink);
    }
    report(state, best, referenceMs(text), text.size());
}

// The reader's whole-text path on the most text it reads.
void BM_ReaderWholeText(benchmark::State& state)
{
    setUp();
    wholeTextMeasure(state, readerText(reader::kReaderMaxText), [&state](const CountingSink& sink) {
        if (sink.rows != 0) state.SkipWithError("the text was not read whole");
        state.counters["messages"] = sink.messages;
    });
}
BENCHMARK(BM_ReaderWholeText)->UseManualTime()->Unit(benchmark::kMillisecond);

// A long text read whole, as Extract first reads it: into a reading kept
// apart from any recipe.
void BM_ReaderLongText(benchmark::State& state)
{
    setUp();
    wholeTextMeasure(state, longText(int(state.range(0))), [&state](const CountingSink& sink) {
        state.counters["rows"] = sink.rows;
        state.counters["messages"] = sink.messages;
    });
}
BENCHMARK(BM_ReaderLongText)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Answers OK, and No to saving the recipe filled by the run before.
class NoSavePrompt : public Prompt {
public:
    MsgAnswer message(const QString&, MsgButtons buttons, MsgIcon, const QString&, MsgDefault,
                      const MsgHelp&) override
    {
        return buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// Through the window: the text in the reader's box, Extract clicked, the
// recipe window filled (built once before the runs, as a program has it).
void readerWindowMeasure(benchmark::State& state, const QString& text, bool oneRow)
{
    setUp();
    NoSavePrompt prompt;
    platform::setPrompt(&prompt);
    // Each run opens a reader of its own and closes it after Extract.
    auto open = [&text] {
        auto* window = new frmRecReader();
        window->show();
        window->txtComment->setPlainText(text);
        return QPointer<frmRecReader>(window);
    };
    open()->cmdExtract->click(); // the recipe window is built by the first
    QApplication::processEvents();
    double best = 1e9;
    for (auto _ : state) {
        const QPointer<frmRecReader> window = open();
        const auto t0 = std::chrono::steady_clock::now();
        window->cmdExtract->click();
        QApplication::processEvents();
        const double ms = msSince(t0);
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1000);
        const int rows = currentRecipe().ingredientRowCount();
        if (oneRow ? rows != 1 : rows == 0) state.SkipWithError("the recipe was not filled");
        state.counters["rows"] = rows;
        if (window) window->close();
    }
    platform::setPrompt(nullptr);
    report(state, best, referenceMs(text), text.size());
}

// Every line read, the one ingredient last.
void BM_ReaderWindow(benchmark::State& state)
{
    readerWindowMeasure(state, readerText(reader::kReaderMaxText, true), true);
}
BENCHMARK(BM_ReaderWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// A post of ten ingredients and its notes, up to the most text the reader reads.
void BM_ReaderLongPostWindow(benchmark::State& state)
{
    readerWindowMeasure(state, longText(1), false);
}
BENCHMARK(BM_ReaderLongPostWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// A brew log of numbers and units, up to the most text the reader reads.
void BM_ReaderNumbersLogWindow(benchmark::State& state)
{
    readerWindowMeasure(state, benchtexts::numbersLog(reader::kReaderMaxText), false);
}
BENCHMARK(BM_ReaderNumbersLogWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// A mail thread of quoted replies, up to the most text the reader reads.
void BM_ReaderThreadWindow(benchmark::State& state)
{
    readerWindowMeasure(state, benchtexts::mailThread(reader::kReaderMaxText), false);
}
BENCHMARK(BM_ReaderThreadWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same through a window opened for it in a process of its own: the
// reader opened, the text in its box, Extract clicked.
void readerFreshMeasure(benchmark::State& state, const QString& text)
{
    const BenchFolder folder(QStringLiteral("reader-fresh"));
    QDir().mkpath(folder.path() + QStringLiteral("/Data"));
    const QString file = folder.path() + QStringLiteral("/pasted.txt");
    if (saveWholeFile(file, text.toUtf8()) != 0) state.SkipWithError("no text file");
    freshWindowMeasure(state, {QStringLiteral("reader"), folder.path(), file});
}

void BM_ReaderWindowFreshProcess(benchmark::State& state)
{
    readerFreshMeasure(state, readerText(reader::kReaderMaxText, true));
}
BENCHMARK(BM_ReaderWindowFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReaderLongPostWindowFreshProcess(benchmark::State& state)
{
    readerFreshMeasure(state, longText(1));
}
BENCHMARK(BM_ReaderLongPostWindowFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReaderNumbersLogWindowFreshProcess(benchmark::State& state)
{
    readerFreshMeasure(state, benchtexts::numbersLog(reader::kReaderMaxText));
}
BENCHMARK(BM_ReaderNumbersLogWindowFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReaderThreadWindowFreshProcess(benchmark::State& state)
{
    readerFreshMeasure(state, benchtexts::mailThread(reader::kReaderMaxText));
}
BENCHMARK(BM_ReaderThreadWindowFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
