// The reader's lines one step beyond the posts: each ingredient line of the
// posts in tests/data/recipe-posts (those to come as well), written as
// brewers also write it, must give the row it gives as written, or the
// documented change, or be told; never a row of another name, amount or kind.
// Each form of what a rule names is made here: a box of a task list, one
// amount in two units however joined, a colour and a share in brackets in
// each scale's word; and, read in a text, every heading and label of the
// priming, a reply's subject above the line, the line quoted below itself.
#include "ReaderTestSink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <optional>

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

// Every line of the posts in tests/data/recipe-posts, trimmed, with its post's name; blank lines left out.
QList<std::pair<QString, QString>> postLines()
{
    QList<std::pair<QString, QString>> out;
    const QDir dir(testDataPath(QStringLiteral("recipe-posts")));
    for (const QString& post : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(post));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << post.toStdString();
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (const QString line = raw.trimmed(); !line.isEmpty()) out.append({post, line});
    }
    return out;
}

// The sugars a line may prime with.
const QRegularExpression& sugarWords()
{
    static const QRegularExpression sugar(QStringLiteral("sugar|dextrose|zucker|honey|dme\\b"), QRegularExpression::CaseInsensitiveOption);
    return sugar;
}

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

// The line's leading amount, and the same amount in the other system's
// unit ("1.4 kg" and "3.09 lb"); none when the line does not begin so.
std::optional<std::pair<QString, QString>> inTwoUnits(const QString& line)
{
    static const QRegularExpression leading(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*(kg|g|oz|lbs?)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = leading.match(line);
    if (!m.hasMatch()) return std::nullopt;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    auto written = [](double x) { return plainNumber(std::round(x * 100) / 100); };
    const QString other = unit == u"kg" ? written(v * 2.2046) + QStringLiteral(" lb")
                          : unit == u"g" ? written(v / 28.35) + QStringLiteral(" oz")
                          : unit == u"oz" ? written(v * 28.35) + QStringLiteral(" g")
                                          : written(v * 0.4536) + QStringLiteral(" kg");
    return std::pair{m.captured(), other};
}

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
    // The box of a task list, ticked or not.
    out.append({QStringLiteral("- [ ] ") + line, Means::Same, "open task box"});
    out.append({QStringLiteral("- [x] ") + line, Means::Same, "ticked task box"});
    // One amount in two units, joined by a slash, brackets or "or".
    if (const std::optional<std::pair<QString, QString>> two = inTwoUnits(line); two && r.kind != u"yeast")
        for (const char* join : {"%1 / %2 ", "%1 (%2) ", "%1 or %2 ", "%1/%2 "})
            out.append({QString::fromLatin1(join).arg(two->first, two->second) + line.sliced(two->first.size()).trimmed(),
                        Means::Same, "one amount in two units"});
    // A malt's colour and its share of the bill, in brackets or after the
    // name, in each scale's word.
    if (r.kind == u"malt")
        for (const char* colour : {" (20 EBC, 5 %)", " (20 EBC / 5 %)", " (8 SRM, 5%)", " (40 Lovibond, 5 %)", " (40L, 5%)",
                                   " (5 %, 20 EBC)", " (5 %)", " 20 EBC colour", " 40 Lovibond colour"})
            out.append({line + QString::fromLatin1(colour), Means::Same, "colour and share"});
    // Sugar primed, bottled or carbonated with.
    if (r.kind == u"malt" && line.front().isDigit() && r.name.contains(sugarWords()))
        for (const char* verb : {"Prime with ", "Bottled with ", "carbonate with ", "Primed the keg with "})
            out.append({QString::fromLatin1(verb) + line, Means::Priming, "priming verb"});
    return out;
}

TEST_F(RecipeReaderTest, VariantsOfEveryPostLineGiveItsRowOrAreTold)
{
    auto read = [](const QString& line) {
        RecordingSink sink;
        parseRecipeLine(line, sink);
        return sink;
    };
    int linesTried = 0;
    for (const auto& [post, line] : postLines()) {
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
    // The property holds over the posts' lines, not over none.
    EXPECT_GT(linesTried, 100);
}

// What a text gives: its rows, whether it primes, what it titles the recipe
// and whether it tells anything.
struct TextRead {
    QList<Row> rows;
    bool primes = false;
    QStringList titles;
    QStringList volumes;
    bool told = false;
};

TextRead readText(const QStringList& lines)
{
    RecordingSink sink;
    readRecipeText(lines.join(QStringLiteral("\r\n")), sink);
    TextRead out{rowsOf(sink), primes(sink), {}, {}, !sink.messages.isEmpty()};
    for (const QString& change : sink.log) {
        if (change.startsWith(u"title ")) out.titles << change.mid(6);
        if (change.startsWith(u"ferment ")) out.volumes << change;
    }
    return out;
}

// Read in a text below a title, each post line that gives one row and tells
// nothing keeps its row under every form of what stands around it: a
// heading or a label of the priming makes a sugar the priming; a reply's
// subject above it titles the recipe and gives its batch, and changes no
// row; the line quoted below itself adds nothing, and a line quoted alone
// reads as written.
TEST_F(RecipeReaderTest, VariantsAroundEveryPostLineKeepItsRowOrPrime)
{
    const QString title = QStringLiteral("Test Brew");
    // Every word of the priming, as a heading of one to three words, with a colon or a dash.
    const QStringList primingHeads = {QStringLiteral("Priming"),          QStringLiteral("Bottling"),
                                      QStringLiteral("Carbonation"),      QStringLiteral("Bottle conditioning"),
                                      QStringLiteral("Keg priming sugar"), QStringLiteral("Kegging"),
                                      QStringLiteral("Karbonisierung"),   QStringLiteral("Carbonating")};
    // A subject's name, of one word or several, and what follows it.
    // The subject reads as its name and batch on a first line of their own
    // would (a hop given by its bitterness weighs what the batch needs).
    struct Subject {
        QString line, title, volume, sameAs;
    };
    const QList<Subject> subjects = {
        {QStringLiteral("Re: American Amber Ale - 22 litres"), QStringLiteral("American Amber Ale"), QStringLiteral("ferment 22.0"),
         QStringLiteral("American Amber Ale - 22 litres")},
        {QStringLiteral("Re: Irish Red Ale - 5 gallons"), QStringLiteral("Irish Red Ale"), QStringLiteral("ferment 5.0"),
         QStringLiteral("Irish Red Ale - 5 gallons")},
        {QStringLiteral("Re: Best Bitter - 23 litres"), QStringLiteral("Best Bitter"), QStringLiteral("ferment 23.0"),
         QStringLiteral("Best Bitter - 23 litres")},
        {QStringLiteral("Re: Stout (20 L)"), QStringLiteral("Stout"), QStringLiteral("ferment 20.0"), QStringLiteral("Stout (20 L)")},
        {QStringLiteral("Fwd: My Imperial Oatmeal Coffee Stout - 19 L"), QStringLiteral("My Imperial Oatmeal Coffee Stout"),
         QStringLiteral("ferment 19.0"), QStringLiteral("My Imperial Oatmeal Coffee Stout - 19 L")},
        {QStringLiteral("Re: Irish Red Ale - first try, thoughts?"), QStringLiteral("Irish Red Ale"), QString(),
         QStringLiteral("Irish Red Ale")},
        {QStringLiteral("Re: Summer Wheat \u2013 my second all grain"), QStringLiteral("Summer Wheat"), QString(),
         QStringLiteral("Summer Wheat")},
    };
    static const QRegularExpression listNumber(QStringLiteral("^[0-9]{1,2}[.)]\\s"));
    int linesTried = 0;
    for (const auto& [post, line] : postLines()) {
        if (line.startsWith(u'>')) continue;
        const TextRead plain = readText({title, line});
        if (plain.rows.size() != 1 || plain.told || plain.primes) continue;
        const Row& row = plain.rows.front();
        ++linesTried;
        SCOPED_TRACE(post.toStdString() + ": " + line.toStdString());
        if (row.kind == u"malt" && line.front().isDigit() && row.name.contains(sugarWords())) {
            // A label on the line stands before its amount, not before the number of a list.
            const bool labelled = !listNumber.match(line).hasMatch();
            for (const QString& head : primingHeads) {
                QList<QStringList> texts = {{title, head + u':', line}, {title, head + QStringLiteral(" -"), line}};
                if (labelled) texts += {{title, head + QStringLiteral(": ") + line}, {title, head + QStringLiteral(" - ") + line}};
                for (const QStringList& text : texts) {
                    SCOPED_TRACE(text.join(u" / ").toStdString());
                    const TextRead got = readText(text);
                    EXPECT_TRUE(got.rows.isEmpty()) << describe(got.rows.value(0));
                    EXPECT_TRUE(got.primes || got.told);
                }
            }
        }
        // A line that reads as its row where it stands first is read so below a subject.
        const bool readFirst = readText({line}).rows == plain.rows;
        for (const Subject& subject : readFirst ? subjects : QList<Subject>()) {
            SCOPED_TRACE(subject.line.toStdString());
            const TextRead got = readText({subject.line, line});
            const TextRead same = readText({subject.sameAs, line});
            EXPECT_EQ(got.rows, same.rows);
            // The same ingredient; its amount may follow the batch.
            EXPECT_EQ((got.rows.value(0).kind + u'|' + got.rows.value(0).name).toStdString(),
                      (row.kind + u'|' + row.name).toStdString());
            EXPECT_EQ(lines(got.titles), subject.title.toStdString());
            EXPECT_EQ(lines(got.volumes), subject.volume.toStdString());
        }
        {
            SCOPED_TRACE("quoted below itself");
            const TextRead got = readText({title, line, QStringLiteral("> ") + line, QStringLiteral("> > ") + line});
            EXPECT_EQ(got.rows, plain.rows);
        }
        {
            SCOPED_TRACE("quoted alone");
            EXPECT_EQ(readText({title, QStringLiteral("> ") + line}).rows, plain.rows);
        }
    }
    EXPECT_GT(linesTried, 100);
}

} // namespace
} // namespace qv::test
