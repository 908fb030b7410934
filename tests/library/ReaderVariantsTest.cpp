// The reader's lines one step beyond the posts: each ingredient line of the
// posts in tests/data/recipe-posts (those to come as well), written as
// brewers also write it, must give the row it gives as written, or the
// documented change, or be told; never a row of another name, amount or kind.
#include "ReaderTestSink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace qv::test {
namespace {

// A row as the recording sink writes it: its kind, name and amount with its unit.
struct Row {
    QString kind, name, amount;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) { *os << (r.kind + u'|' + r.name + u'|' + r.amount).toStdString(); }

QList<Row> rowsOf(const RecordingSink& sink)
{
    QList<Row> out;
    for (const QString& change : sink.log) {
        const QStringList f = change.split(u'|');
        if (f.size() >= 7) out.append(Row{f[0], f[1], f[2]});
    }
    return out;
}

bool primes(const RecordingSink& sink)
{
    return std::any_of(sink.log.begin(), sink.log.end(), [](const QString& c) { return c.startsWith(u"conditioning "); });
}

std::string describe(const Row& r) { return (r.kind + u'|' + r.name + u'|' + r.amount).toStdString(); }

// How a variant may read.
enum class Means {
    Same,    // the row of the line as written (a yeast in packets of a weight each: as many packets)
    Priming, // sugar a line primes with: the conditioning, never a malt row
};

struct Variant {
    QString text;
    Means means;
    const char* kind; // what the variant is, for the failure's message
};

// The variants of one line that gives the row r.
QList<Variant> variantsOf(const QString& line, const Row& r)
{
    QList<Variant> out;
    // A share of the bill, a colour with its scale's word.
    out.append({line + QStringLiteral(" 70%"), Means::Same, "share"});
    out.append({line + QStringLiteral(" 20 EBC"), Means::Same, "EBC"});
    out.append({line + QStringLiteral(" 120 Lovibond"), Means::Same, "Lovibond"});
    // Units glued to their numbers.
    static const QRegularExpression spaced(QStringLiteral("([0-9])\\s+(kg|g|gr|oz|lbs?|ml|l|min|mins|tsp)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (QString glued = line; !glued.replace(spaced, QStringLiteral("\\1\\2")).isEmpty() && glued != line)
        out.append({glued, Means::Same, "glued units"});
    // The prefixes of a chat and of a log.
    out.append({QStringLiteral("05/11/2025, 20:15 - Jonas: ") + line, Means::Same, "chat prefix"});
    out.append({QStringLiteral("[20:15] Mia: ") + line, Means::Same, "log prefix"});
    // Counts in their short forms.
    static const std::pair<QRegularExpression, QString> shortForms[] = {
        {QRegularExpression(QStringLiteral("\\btablets\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("tabs")},
        {QRegularExpression(QStringLiteral("\\btablet\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("tab")},
        {QRegularExpression(QStringLiteral("\\bcapsules?\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("caps")},
    };
    for (const auto& [word, shortForm] : shortForms)
        if (QString counted = line; counted.contains(word) && counted.replace(word, shortForm) != line)
            out.append({counted, Means::Same, "short count word"});
    // "N x size": two of half the amount; a yeast in packets of a weight each.
    static const QRegularExpression leading(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*(kg|g|oz|lbs?)\\b(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = leading.match(line); m.hasMatch() && r.kind != u"yeast")
        out.append({QStringLiteral("2 x %1 %2%3").arg(plainNumber(m.captured(1).toDouble() / 2), m.captured(2), m.captured(3)),
                    Means::Same, "N x size"});
    static const QRegularExpression packets(QStringLiteral("^([1-9]) Packet$"));
    if (const QRegularExpressionMatch m = packets.match(r.amount); m.hasMatch() && r.kind == u"yeast")
        out.append({QStringLiteral("%1 x 11.5 g %2").arg(m.captured(1), r.name), Means::Same, "N x size of a yeast"});
    // Sugar primed, bottled or carbonated with.
    static const QRegularExpression sugar(QStringLiteral("sugar|dextrose|zucker|honey|dme\\b"), QRegularExpression::CaseInsensitiveOption);
    if (r.kind == u"malt" && line.front().isDigit() && r.name.contains(sugar))
        for (const char* verb : {"Prime with ", "Bottled with ", "carbonate with ", "Primed the keg with "})
            out.append({QString::fromLatin1(verb) + line, Means::Priming, "priming verb"});
    return out;
}

TEST_F(RecipeReaderTest, VariantsOfEveryPostLineGiveItsRowOrAreTold)
{
    const QDir dir(testDataPath(QStringLiteral("recipe-posts")));
    const QStringList posts = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(posts.isEmpty());
    auto read = [](const QString& line) {
        RecordingSink sink;
        parseRecipeLine(line, sink);
        return sink;
    };
    int linesTried = 0;
    for (const QString& post : posts) {
        QFile f(dir.filePath(post));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty()) continue;
            // The lines that alone give one row and tell nothing.
            const RecordingSink plain = read(line);
            const QList<Row> rows = rowsOf(plain);
            if (rows.size() != 1 || !plain.messages.isEmpty()) continue;
            const Row& row = rows.front();
            ++linesTried;
            for (const Variant& v : variantsOf(line, row)) {
                SCOPED_TRACE(post.toStdString() + ": " + v.kind + ": " + v.text.toStdString());
                const RecordingSink got = read(v.text);
                const QList<Row> gotRows = rowsOf(got);
                const bool told = !got.messages.isEmpty();
                switch (v.means) {
                case Means::Same:
                    // The line's row, or told; never another row.
                    if (gotRows.isEmpty())
                        EXPECT_TRUE(told) << "no row and nothing told, for " << describe(row);
                    else
                        EXPECT_EQ(gotRows, QList<Row>{row}) << describe(gotRows.front()) << " for " << describe(row);
                    break;
                case Means::Priming:
                    EXPECT_TRUE(gotRows.isEmpty()) << describe(gotRows.front());
                    EXPECT_TRUE(primes(got) || told);
                    break;
                }
            }
        }
    }
    // The property holds over the posts' lines, not over none.
    EXPECT_GT(linesTried, 100);
}

} // namespace
} // namespace qv::test
