// Hop times and uses: a line's use and its own time, a time after "@" or
// before the amount, an alpha, a hop's share of the bitterness and the days
// of a dry hop, each read by the field it belongs to, and the name left
// with the hop's name alone.
#include "library/ReaderHops.h"
#include "ReaderTestSink.h"

namespace qv::test {
namespace {

class ReaderHopsTest : public RecipeReaderTest {};

// Each hop line, what it gives, and what each of its numbers went to.
TEST_F(ReaderHopsTest, HopLineTable)
{
    struct Case {
        const char* line;
        QStringList log;
        QStringList numbers;
    };
    const QString notRead = QStringLiteral("message Recipe Reader: A line gives a number the Recipe Reader did not read (%1). "
                                           "Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min).");
    const Case cases[] = {
        // A hop's share of the bitterness is no part of its name or time.
        {"1 oz Cascade 5 min (8 IBU)", {"boil time 5", "hops|Cascade|1 Oz|0|5|5|0"},
         {"1=amount", "5=time", "8=its share of the bitterness"}},
        {"28 g Magnum 60 min - 35 IBU", {"boil time 60", "hops|Magnum|28 Gr|0|5|60|0"},
         {"28=amount", "60=time", "35=its share of the bitterness"}},
        // A whirlpool takes the minutes its line gives, after "@" or not; the temperature of the stand is its note.
        {"1 oz Cascade whirlpool 20 min", {"boil time 20", "hops|Cascade (Whirlpool)|1 Oz|0|5|20|0"}, {"1=amount", "20=time"}},
        {"1 oz Citra @ whirlpool 20 min", {"boil time 20", "hops|Citra (Whirlpool)|1 Oz|0|5|20|0"}, {"1=amount", "20=time"}},
        {"1 oz Citra whirlpool 20 min at 80C", {"boil time 20", "hops|Citra (Whirlpool)|1 Oz|0|5|20|0"},
         {"1=amount", "20=time", "80=the temperature it goes in at"}},
        // Flameout, a dry hop and a mash hop are not boiled; the day of a dry hop is its note.
        {"1 oz Mosaic @ flameout", {"hops|Mosaic|1 Oz|0|5|0|0"}, {"1=amount"}},
        {"50 g Citra hops, dry hop 3 days", {"hops|Citra Hops (Dry Hop)|50 Gr|0|5|0|0"}, {"50=amount", "3=the day it goes in"}},
        {"Galaxy 50 g DH day 4", {"hops|Galaxy (Dry Hop)|50 Gr|0|5|0|0"}, {"50=amount", "4=the day it goes in"}},
        {"0.5 oz Hallertau mash hop", {"hops|Hallertau (Mash)|0.5 Oz|0|5|0|0"}, {"0.5=amount"}},
        // A time before the amount or after "@" is the addition's; a use's word gives its documented time.
        {"15 min - 0.5 oz Tettnang", {"boil time 15", "hops|Tettnang|0.5 Oz|0|5|15|0"}, {"15=time", "0.5=amount"}},
        {"1 oz Centennial (10% AA) @ 60 min", {"boil time 60", "hops|Centennial|1 Oz|0|10|60|0"},
         {"1=amount", "10=alpha", "60=time (@)"}},
        {"1 oz Cascade - aroma", {"boil time 10", "hops|Cascade|1 Oz|0|5|10|0"}, {"1=amount"}},
        // A number no field takes tells the line: "13" may be an alpha without its mark.
        {"1 oz Simcoe 30 min 13", {notRead.arg(13)}, {"1=amount", "30=time", "13=not read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        LineTrace trace;
        parseRecipeLine(QString::fromUtf8(c.line), sink, &trace);
        EXPECT_EQ(lines(sink.log), lines(c.log));
        EXPECT_EQ(lines(uses(trace)), lines(c.numbers));
    }
}

// The words of a use, and the time after "@" taken out of a line.
TEST_F(ReaderHopsTest, UsesAndTimesAfterAnAt)
{
    const std::pair<const char*, HopUse> words[] = {
        {"dry hop day 3", HopUse::Dry}, {"@ flameout", HopUse::Whirlpool}, {"hop stand 20 min", HopUse::Whirlpool},
        {"first wort", HopUse::FirstWort}, {"mash hop", HopUse::Mash}, {"steep 10 min", HopUse::Steep},
        {"20 min. vor kochende", HopUse::None}, {"60 min", HopUse::None},
    };
    for (const auto& [text, use] : words) {
        SCOPED_TRACE(text);
        EXPECT_EQ(useIn(QString::fromUtf8(text)), use);
    }
    const std::tuple<const char*, const char*, std::optional<double>> ats[] = {
        {"1 oz Cascade @ 60 min", "1 oz Cascade", 60},
        {"1 oz Mosaic @ flameout", "1 oz Mosaic", 0},
        {"Citra (@ 15)", "Citra", 15},
        // No time: a temperature or days after "@" stay, and the "@" goes.
        {"Mash @ 66C", "Mash 66C", std::nullopt},
        {"Dry hop @ 3 days", "Dry hop 3 days", std::nullopt},
    };
    for (const auto& [line, left, time] : ats) {
        SCOPED_TRACE(line);
        std::optional<double> at;
        EXPECT_EQ(withoutAtMarks(QString::fromUtf8(line), at), QString::fromUtf8(left));
        EXPECT_EQ(at, time);
    }
}

} // namespace
} // namespace qv::test
