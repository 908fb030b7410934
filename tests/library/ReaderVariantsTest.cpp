// The reader's lines one step beyond the posts: each ingredient line of the
// posts in tests/data/recipe-posts (those to come as well), written as
// brewers also write it, must give the row it gives as written, or the
// documented change, or be told; never a row of another name, amount or kind.
// Each form of what a rule names is made here: a box of a task list, one
// amount in two units however joined, a colour and a share in brackets in
// each scale's word, the marks of a page around a line and between its
// fields (bullets, stars, emoji, markup tags, separators), words that
// describe an ingredient, a kit's or an extract's hops; and, read in a text,
// every heading and label of the priming, a reply's subject above the line
// in every mail program's form and with a list's tag, the line quoted below
// itself; the facts of the posts in other verbs and orders, and their
// temperatures without a scale in metric and US posts.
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
    Same,     // the row of the line as written (a yeast in packets of a weight each: as many packets)
    Priming,  // sugar a line primes with: the conditioning, never a malt row
    SameKind, // the row's kind and amount, its name the line's with a note after it
    Told,     // told, and no row: an extract whose hops no line gives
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
    // The marks of a page around the line: bullets, boxes, stars, arrows,
    // emoji, the tags of a forum's or a page's markup.
    for (const auto& [before, after] : std::initializer_list<std::pair<const char*, const char*>>{
             {"▪ ", " ▪"}, {"• ", ""}, {"★ ", " ★"}, {"✔ ", ""}, {"→ ", ""},
             {"☐ ", ""}, {"🍺 ", ""}, {"", " 👍"}, {"[b]", "[/b]"}, {"[*]", ""},
             {"**", "**"}, {"<b>", "</b>"}, {"[color=green]", "[/color]"}, {"▶️ ", ""}})
        out.append({QString::fromUtf8(before) + line + QString::fromUtf8(after), Means::Same, "marks around the line"});
    // Between its amount and its name: a separator of a share-as-text export,
    // a column's bar, a tag around the name.
    if (const std::optional<std::pair<QString, QString>> two = inTwoUnits(line)) {
        const QString name = line.sliced(two->first.size()).trimmed();
        for (const char* mark : {" · ", " | ", " • "})
            out.append({two->first + QString::fromUtf8(mark) + name, Means::Same, "a separator between amount and name"});
        out.append({two->first + QStringLiteral(" [b]") + name + QStringLiteral("[/b]"), Means::Same, "a tag around the name"});
        out.append({two->first + QStringLiteral(" · ") + name + QStringLiteral(" ·"), Means::Same, "separators around the name"});
    }
    // Words that describe the ingredient make no other kind of it.
    for (const char* note : {" (fruity, malty)", " (hoppy)", " (a bit roasty)", " (unhopped)"})
        out.append({line + QString::fromLatin1(note), Means::SameKind, "described"});
    // An extract whose hops are in it already: their bitterness is not known.
    static const QRegularExpression extract(QStringLiteral("\\b(?:extract|dme|lme|spraymalt|spray malt)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (r.kind == u"malt" && r.name.contains(extract)) {
        out.append({line + QStringLiteral(" (pre-hopped)"), Means::Told, "a hopped extract"});
        if (const std::optional<std::pair<QString, QString>> two = inTwoUnits(line))
            out.append({two->first + QStringLiteral(" hopped ") + line.sliced(two->first.size()).trimmed(), Means::Told,
                        "a hopped extract"});
    }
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
            case Means::SameKind:
                if (gotRows.isEmpty()) {
                    EXPECT_TRUE(told) << "no row and nothing told, for " << describe(row);
                } else {
                    ASSERT_EQ(gotRows.size(), 1) << describe(gotRows.front());
                    // The note may stay beside the name, as notes in brackets do.
                    const Row& got1 = gotRows.front();
                    EXPECT_TRUE(got1.kind == row.kind && got1.amount == row.amount) << describe(got1) << " for " << describe(row);
                }
                break;
            case Means::Told:
                EXPECT_TRUE(gotRows.isEmpty()) << describe(gotRows.front());
                EXPECT_TRUE(told);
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

namespace qv::test {
namespace {

// The changes a text makes, but its title and the figures worked out.
QStringList changesOf(const QStringList& lines)
{
    RecordingSink sink;
    readRecipeText(lines.join(QStringLiteral("\r\n")), sink);
    QStringList out;
    for (const QString& change : sink.log)
        if (!change.startsWith(u"title ") && !change.startsWith(u"mash ")) out << change;
    return out;
}

bool tells(const QStringList& changes)
{
    return std::any_of(changes.begin(), changes.end(), [](const QString& c) { return c.startsWith(u"message "); });
}

// A reply's subject in every mail program's form names the recipe as the
// plain subject does: a reply's or a forward's word in other languages, a
// count after it in any brackets, several of them, a mailing list's tag
// before or after them; and a title among the marks of a page.
TEST_F(RecipeReaderTest, SubjectsInEveryMailFormAndTitlesAmongMarksNameTheRecipe)
{
    const QStringList prefixes = {
        QStringLiteral("Re: "),         QStringLiteral("Re(2): "),           QStringLiteral("RE[3]: "),
        QStringLiteral("Re^2: "),       QStringLiteral("AW: WG: "),          QStringLiteral("Antw: "),
        QStringLiteral("SV: VS: "),     QStringLiteral("Odp: "),             QStringLiteral("R: "),
        QStringLiteral("Fwd: Re: "),    QStringLiteral("Re: [brewclub] "),   QStringLiteral("[brewclub] Re: "),
        QStringLiteral("Re(2): [homebrew-l] "), QStringLiteral("Subject: Re: "), QStringLiteral("TR: RE: ")};
    struct Subject {
        QString name, title, volume;
    };
    const QList<Subject> subjects = {
        {QStringLiteral("Mild - 20 L"), QStringLiteral("Mild"), QStringLiteral("ferment 20.0")},
        {QStringLiteral("Koelsch - 20 L"), QStringLiteral("Koelsch"), QStringLiteral("ferment 20.0")},
        {QStringLiteral("Irish Red Ale - 5 gallons"), QStringLiteral("Irish Red Ale"), QStringLiteral("ferment 5.0")},
        {QStringLiteral("Stout (20 L)"), QStringLiteral("Stout"), QStringLiteral("ferment 20.0")},
        {QStringLiteral("Summer Wheat \u2013 my second all grain"), QStringLiteral("Summer Wheat"), QString()},
    };
    // A few lines of each post that read alone as one row.
    QList<QString> sample;
    QString lastPost;
    for (const auto& [post, line] : postLines()) {
        if (post == lastPost || line.startsWith(u'>')) continue;
        const TextRead plain = readText({QStringLiteral("Test Brew"), line});
        if (plain.rows.size() != 1 || plain.told || plain.primes || readText({line}).rows != plain.rows) continue;
        sample << line;
        lastPost = post;
    }
    ASSERT_GT(sample.size(), 50);
    for (const Subject& subject : subjects) {
        for (const QString& prefix : prefixes) {
            SCOPED_TRACE((prefix + subject.name).toStdString());
            for (const QString& line : sample) {
                SCOPED_TRACE(line.toStdString());
                const TextRead got = readText({prefix + subject.name, line});
                EXPECT_EQ(lines(got.titles), subject.title.toStdString());
                EXPECT_EQ(lines(got.volumes), subject.volume.toStdString());
                EXPECT_EQ(got.rows.size(), 1);
            }
        }
    }
    // A title among the marks of a page: its words alone.
    for (const char* title : {"**Best Bitter** - 23 litres", "\U0001F37A Best Bitter \U0001F37A - 23 litres", "[b]Best Bitter - 23 litres[/b]",
                              "Best Bitter \u00B7 Ordinary Bitter \u00B7 23 litres", "\u25AA Best Bitter \u25AA - 23 litres",
                              "Best Bitter | English Bitter | 23 litres", "<h2>Best Bitter - 23 litres</h2>"}) {
        SCOPED_TRACE(title);
        const TextRead got = readText({QString::fromUtf8(title), sample.front()});
        EXPECT_EQ(lines(got.titles), "Best Bitter");
        EXPECT_EQ(lines(got.volumes), "ferment 23.0");
    }
}

// The facts of the posts (a batch, a boil, a stage of the fermentation)
// said in other verbs and orders, as brewers write them in sentences: each
// gives the fact its line gives, or is told; never another value, and never
// nothing without a word.
TEST_F(RecipeReaderTest, FactsOfEveryPostInOtherVerbsAndOrdersAreReadOrTold)
{
    const QString title = QStringLiteral("Test Brew");
    static const QRegularExpression batchChange(QStringLiteral("^(ferment|boil) ([0-9.]+)$"));
    static const QRegularExpression unitChange(QStringLiteral("^units (.+)$"));
    static const QRegularExpression stageChange(QStringLiteral("^stage([0-2]) ([0-9]+) (Days|Weeks|Months)$"));
    static const QRegularExpression tempChange(QStringLiteral("^temp([0-2]) ([0-9]+)$"));
    const QStringList batchForms = {"We got %1 into the fermenter", "%1 went into the fermenter", "Into the fermenter went %1",
                                    "Made up to %1 in the fermenter.", "Ended up with %1 in the fermenter",
                                    "I topped up to %1 in the bucket."};
    const QStringList boilForms = {"We got %1 into the boiler", "%1 went into the kettle", "Into the kettle went %1",
                                   "Collected %1 in the kettle", "Pre-boil volume was %1", "The kettle had %1 in it before the boil"};
    // %1 the stage's length, %2 its temperature.
    const QStringList stageForms = {"Ferment at %2 for %1", "%1 at %2 in %3", "Fermented for %1 at %2",
                                    "Held it at %2 for %1 in the %3", "%3 fermentation was %1 at %2",
                                    "Let it ferment at %2 for %1.", "Pitched at %2 and held there for %1"};
    int facts = 0, read = 0, tried = 0;
    for (const auto& [post, line] : postLines()) {
        if (line.startsWith(u'>')) continue;
        const QStringList plain = changesOf({title, line});
        if (plain.isEmpty() || tells(plain) || std::any_of(plain.begin(), plain.end(), [](const QString& c) { return c.contains(u'|'); }))
            continue;
        SCOPED_TRACE(post.toStdString() + ": " + line.toStdString());
        // A batch or a boil, and its unit.
        QString unit;
        for (const QString& c : plain)
            if (const QRegularExpressionMatch m = unitChange.match(c); m.hasMatch()) unit = m.captured(1);
        const QString unitWord = unit == u"Liters" ? QStringLiteral("litres") : unit == u"US Gallons" ? QStringLiteral("gallons") : QString();
        QList<std::pair<QString, QStringList>> variants; // the text, and the changes it must give where it is not told
        for (const QString& c : plain) {
            const QRegularExpressionMatch m = batchChange.match(c);
            if (!m.hasMatch() || unitWord.isEmpty()) continue;
            const QString amount = plainNumber(m.captured(2).toDouble()) + u' ' + unitWord;
            for (const QString& form : m.captured(1) == u"ferment" ? batchForms : boilForms)
                variants.append({form.arg(amount), {c}});
        }
        // A stage with its length and temperature (in the recipe's degrees Fahrenheit).
        QString stage, length, temperature;
        for (const QString& c : plain) {
            if (const QRegularExpressionMatch m = stageChange.match(c); m.hasMatch()) {
                stage = m.captured(1);
                length = m.captured(2) + u' ' + m.captured(3).toLower();
            }
            if (const QRegularExpressionMatch m = tempChange.match(c); m.hasMatch() && m.captured(1) == stage)
                temperature = m.captured(2) + QStringLiteral(" \u00B0F");
        }
        if (!stage.isEmpty() && !temperature.isEmpty() && stage != u"2") {
            const QString stageWord = stage == u"0" ? QStringLiteral("primary") : QStringLiteral("secondary");
            const QStringList expected = {QStringLiteral("stage%1 ").arg(stage) + length.section(u' ', 0, 0) + u' ' +
                                              (length.endsWith(u"days") ? QStringLiteral("Days") : length.endsWith(u"weeks") ? QStringLiteral("Weeks") : QStringLiteral("Months")),
                                          QStringLiteral("temp%1 ").arg(stage) + temperature.section(u' ', 0, 0)};
            for (const QString& form : stageForms) {
                // The primary's forms name no stage, or name it; the secondary's name it.
                if (stage == u"1" && !form.contains(u"%3")) continue;
                QString text = form;
                text.replace(QStringLiteral("%1"), length).replace(QStringLiteral("%2"), temperature).replace(QStringLiteral("%3"), stageWord);
                if (text.front().isLower()) text[0] = text[0].toUpper();
                variants.append({text, expected});
            }
        }
        if (variants.isEmpty()) continue;
        ++facts;
        for (const auto& [text, expected] : variants) {
            SCOPED_TRACE(text.toStdString());
            ++tried;
            const QStringList got = changesOf({title, text});
            if (tells(got)) {
                // A told line changes nothing.
                EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](const QString& c) { return c.startsWith(u"message "); }))
                    << lines(got);
                continue;
            }
            ++read;
            for (const QString& fact : expected) EXPECT_TRUE(got.contains(fact)) << fact.toStdString() << " not in " << lines(got);
            // No other value of the same fact.
            for (const QString& c : got) {
                const QString field = c.section(u' ', 0, 0);
                if (field == u"units" || field.startsWith(u"vessel")) continue;
                EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const QString& e) { return e.section(u' ', 0, 0) == field; }) ||
                            (field == u"boil" && expected.front().startsWith(u"ferment")))
                    << c.toStdString() << " for " << lines(expected);
            }
        }
    }
    // The property holds over the posts' facts, and the reader takes most of them.
    EXPECT_GT(facts, 20);
    EXPECT_GT(read * 4, tried * 3) << read << " of " << tried << " read";
}

// A temperature written without its scale takes the scale the post writes
// its other temperatures or its measures in: degrees Celsius in a post of
// kilograms and litres, Fahrenheit in one of pounds and gallons. Where the
// post gives neither, it is told and sets nothing; never the recipe's scale
// by default. Read into recipes kept in either scale.
TEST_F(RecipeReaderTest, BareDegreesTakeTheScaleOfTheirPost)
{
    const QStringList metric = {QStringLiteral("Helles"), QStringLiteral("Batch: 20 litres"), QStringLiteral("4 kg Pilsner malt")};
    const QStringList us = {QStringLiteral("Helles"), QStringLiteral("Batch: 5 gallons"), QStringLiteral("8 lb Pilsner malt")};
    const QStringList metricMarked = {QStringLiteral("Helles"), QStringLiteral("Mash at 152 F for 60 min"), QStringLiteral("4 kg Pilsner malt"),
                                      QStringLiteral("5 kg Pilsner malt")};
    // The lengths of the posts' stages.
    QStringList lengths;
    static const QRegularExpression stageChange(QStringLiteral("^stage0 ([0-9]+) (Days|Weeks)$"));
    for (const auto& [post, line] : postLines()) {
        RecordingSink sink;
        readRecipeText(QStringLiteral("T\r\n") + line, sink);
        for (const QString& c : sink.log)
            if (const QRegularExpressionMatch m = stageChange.match(c); m.hasMatch())
                lengths << m.captured(1) + u' ' + m.captured(2).toLower();
    }
    lengths.removeDuplicates();
    ASSERT_GT(lengths.size(), 5);
    // Each form of a temperature without its scale; %1 the temperature, %2 the length.
    const QStringList forms = {"Ferment at %1 degrees for %2", "Primary: %2 at %1\u00B0", "Fermented %2 at %1 deg",
                               "Primary %2 at %1", "Ferment at %1 for %2"};
    for (const bool celsiusRecipe : {false, true}) {
        for (const QString& length : lengths) {
            for (const QString& form : forms) {
                auto read = [&](QStringList post, int degrees) {
                    post << form.arg(degrees).arg(length);
                    RecordingSink sink;
                    sink.celsiusScale = celsiusRecipe;
                    readRecipeText(post.join(QStringLiteral("\r\n")), sink);
                    QStringList temps;
                    for (const QString& c : sink.log)
                        if (c.startsWith(u"temp0 ") || c.startsWith(u"message ")) temps << c;
                    return lines(temps);
                };
                SCOPED_TRACE((QString(form).replace(QStringLiteral("%1"), QStringLiteral("T")).replace(QStringLiteral("%2"), length) + (celsiusRecipe ? " (recipe in C)" : " (recipe in F)")).toStdString());
                EXPECT_EQ(read(metric, 19), celsiusRecipe ? "temp0 19" : "temp0 66");
                EXPECT_EQ(read(us, 66), celsiusRecipe ? "temp0 19" : "temp0 66");
                // The post's other temperatures decide before its measures.
                EXPECT_EQ(read(metricMarked, 66), celsiusRecipe ? "temp0 19" : "temp0 66");
                const std::string alone = read({QStringLiteral("Helles")}, 19);
                EXPECT_TRUE(alone.starts_with("message Recipe Reader: A line gives a temperature without its scale")) << alone;
            }
        }
    }
}

} // namespace
} // namespace qv::test
