// Phrase search over a topic file of 20 MB (about 5,000 topics of 4 KB of
// HTML each), the way the encyclopedia's Search tab runs it. Set
// QV_BENCH_DIR to keep the generated Quin.enc in that folder (to compare with
// other tools over the same file).
#include "BenchFolder.h"
#include "shell/Encyclopedia.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace qv;

namespace {

constexpr qint64 kFileBytes = 20 * 1024 * 1024;
// Sits at the end of every 500th topic's body, so a scan must reach the last character.
constexpr const char* kRarePhrase = "Irish Moss";
constexpr int kRareEvery = 500;

QByteArray number(qint64 v, int width)
{
    const QByteArray d = QByteArray::number(v);
    return QByteArray(qMax<qsizetype>(0, width - d.size()), '0') + d;
}

class TopicFile {
public:
    TopicFile()
    {
        path_ = QDir(folder_.path()).filePath(QStringLiteral("Quin.enc"));

        static const char* words[] = {
            "malt", "hops", "wort", "boil", "yeast", "mash", "sparge", "lauter", "gravity", "ferment",
            "bitterness", "aroma", "lager", "ale", "barley", "wheat", "crystal", "roast", "water", "calcium",
            "temperature", "enzymes", "starch", "sugar", "protein", "clarity", "carbonation", "bottle", "keg",
            "the", "and", "of", "to", "a", "in", "is", "that", "with", "for", "as", "it", "at", "by", "or",
            "brewer", "kettle", "chiller", "hydrometer", "pitch", "attenuation", "flocculation", "esters",
            "phenols", "diacetyl", "conditioning", "dry-hopping", "whirlpool", "decoction", "infusion", "rest",
        };
        constexpr int wordCount = sizeof(words) / sizeof(words[0]);
        QRandomGenerator rng(1214);
        QByteArray file = "Quintavelo Encyclopedia Topics\r\n";
        file.reserve(kFileBytes + 8192);
        while (file.size() < kFileBytes) {
            const int n = static_cast<int>(positions_.size());
            QByteArray body;
            while (body.size() < 3800) {
                body += "<P>";
                const int sentences = 3 + static_cast<int>(rng.bounded(4));
                for (int s = 0; s < sentences; ++s) {
                    const int length = 6 + static_cast<int>(rng.bounded(12));
                    for (int w = 0; w < length; ++w) {
                        QByteArray word = words[rng.bounded(wordCount)];
                        if (w == 0) word[0] = static_cast<char>(QChar::toUpper(word[0]));
                        if (rng.bounded(9) == 0) word = "<B>" + word + "</B>";
                        body += word + (w + 1 < length ? " " : ". ");
                    }
                }
                body += "</P>\r\n";
            }
            if (n % kRareEvery == kRareEvery - 1) body += QByteArray("<P>See ") + kRarePhrase + ".</P>";
            const QByteArray title = "Topic " + QByteArray::number(n + 1);
            positions_.append(file.size() + 1);
            file += number(title.size(), 2) + title + number(body.size(), 5) + "00" + body + "01" +
                    number(title.size(), 2) + title + "\r\n";
        }
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly)) f.write(file);
        bytes_ = file.size();
    }
    const QString& path() const { return path_; }
    const QList<qint64>& positions() const { return positions_; }
    qint64 bytes() const { return bytes_; }

private:
    BenchFolder folder_;
    QString path_;
    QList<qint64> positions_;
    qint64 bytes_ = 0;
};

TopicFile& topicFile()
{
    static TopicFile file;
    return file;
}

void searchFor(benchmark::State& state, const QString& phrase, qsizetype expectedHits)
{
    TopicFile& file = topicFile();
    enc::FieldReader reader;
    if (reader.open(file.path()) != 0) {
        state.SkipWithError("topic file not written");
        return;
    }
    for (auto _ : state) {
        const QList<enc::SearchHit> hits = enc::searchTopics(reader, file.positions(), phrase);
        if (expectedHits >= 0 && hits.size() != expectedHits) state.SkipWithError("unexpected number of hits");
        benchmark::DoNotOptimize(hits.size());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes());
    state.counters["topics"] = static_cast<double>(file.positions().size());
}

// A phrase of a few topics, typed in other letters than the text has.
void BM_SearchRarePhrase(benchmark::State& state)
{
    searchFor(state, QString::fromLatin1(kRarePhrase).toUpper(), topicFile().positions().size() / kRareEvery);
}
BENCHMARK(BM_SearchRarePhrase)->Unit(benchmark::kMillisecond);

// A phrase in no topic: every title and body is read to its end.
void BM_SearchMissingPhrase(benchmark::State& state) { searchFor(state, QStringLiteral("mash tun"), 0); }
BENCHMARK(BM_SearchMissingPhrase)->Unit(benchmark::kMillisecond);

// A short phrase in nearly every topic: most searches stop early in a body.
void BM_SearchCommonWord(benchmark::State& state) { searchFor(state, QStringLiteral("yeast"), -1); }
BENCHMARK(BM_SearchCommonWord)->Unit(benchmark::kMillisecond);

// The file read whole, once: the floor any search of it pays.
void BM_ReadTopicFileWhole(benchmark::State& state)
{
    TopicFile& file = topicFile();
    for (auto _ : state) {
        QFile f(file.path());
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("topic file not written");
        benchmark::DoNotOptimize(f.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_ReadTopicFileWhole)->Unit(benchmark::kMillisecond);

} // namespace
