// The rule table's line table: which rule decides a line, what it gives, and
// what each of its numbers went to, a field of what the line gives or a
// reason the rule gives; and the engine's account of a line's numbers: a
// number left over tells the line, facts joined on one line are each read.
#include "library/ReaderLedger.h"
#include "library/ReaderRules.h"
#include "library/ReaderTokens.h"
#include "library/ReaderWords.h"
#include "ReaderTestSink.h"

#include <QDir>
#include <QFile>

namespace qv::test {
namespace {

class ReaderRulesTest : public RecipeReaderTest {};

TEST_F(ReaderRulesTest, LedgerTakesEachNumberOnce)
{
    Ledger ledger;
    const QString line = QStringLiteral("1 oz cascade 5 min (8 ibu) 3-4");
    ledger.open(line, tokenize(line));
    ASSERT_EQ(ledger.entries().size(), 4u);
    EXPECT_TRUE(ledger.takeAt(0, Field::Amount));
    EXPECT_FALSE(ledger.takeAt(0, Field::Time)); // taken already
    EXPECT_TRUE(ledger.take(5, Field::Time));
    EXPECT_TRUE(ledger.take(3, Field::Reason, "a range by its first number"));
    ASSERT_NE(ledger.leftOver(), nullptr);
    EXPECT_EQ(ledger.leftOver()->text, QStringLiteral("8"));
    ledger.add(QStringLiteral("60"), 60, Field::None, "@");
    ledger.takeRest("a target");
    EXPECT_EQ(ledger.leftOver(), nullptr);
    EXPECT_EQ(ledger.trace(), (QList<std::pair<QString, QString>>{{QStringLiteral("1"), QStringLiteral("amount")},
                                                                   {QStringLiteral("5"), QStringLiteral("time")},
                                                                   {QStringLiteral("8"), QStringLiteral("a target")},
                                                                   {QStringLiteral("3-4"), QStringLiteral("a range by its first number")},
                                                                   {QStringLiteral("60"), QStringLiteral("a target")}}));
}

// Lines of every kind through the engine: the rule, the changes, the numbers.
TEST_F(ReaderRulesTest, LineTableWithWhatEachNumberWentTo)
{
    struct Case {
        const char* line;
        const char* rule;
        QStringList log;
        QStringList numbers;
    };
    const QString notRead = QStringLiteral("message Recipe Reader: A line gives a number the Recipe Reader did not read (%1). "
                                           "Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min).");
    const QString language = QStringLiteral(
        "message Recipe Reader: A line is written in a language the Recipe Reader does not read, so it was not read. "
        "Write it in English or German (1 oz Cascade hops - 60 min).");
    const QString sentence = QStringLiteral(
        "message Recipe Reader: A sentence gives an amount of an ingredient. Write it as a line of its own (1 oz Warrior - 60 min).");
    const Case cases[] = {
        // Targets, with a word for "about" between them.
        {"OG 1.048 - FG 1.010 - IBU 28", "target", {}, {"1.048=a gravity", "1.010=a gravity", "28=a target"}},
        {"Stammw\u00FCrze 11,5 \u00B0P, rund 25 IBU", "target", {}, {"11.5=a gravity in degrees Plato", "25=a target"}},
        // Facts joined by dashes, commas, semicolons or bullets are each read; "no boil" anywhere on a line.
        {"Batch 23 L - Boil 75 min - Efficiency 70 %", "batch, boil or efficiency",
         {"ferment 23.0", "boil 23.0", "units Liters", "efficiency 70", "boil time 75"},
         {"23=batch", "75=boil time", "70=efficiency"}},
        {"Batch size: 5 gal; boil volume 5.5 gal; efficiency 70%", "batch, boil or efficiency",
         {"ferment 5.0", "boil 5.5", "units US Gallons", "efficiency 70"}, {"5=batch", "5.5=boil", "70=efficiency"}},
        {"Batch 20 L \u2022 Efficiency 80 % \u2022 OG 1.052 \u2022 no boil", "batch, boil or efficiency",
         {"ferment 20.0", "boil 20.0", "units Liters", "efficiency 80", "boil time 0"},
         {"20=batch", "80=efficiency", "1.052=a gravity"}},
        {"OG 1.048, no boil this time", "no boil", {"boil time 0"}, {"1.048=a gravity"}},
        {"Ferment at 66F for 2 weeks, bottle with 3/4 cup corn sugar", "facts joined on a line",
         {"stage0 2 Weeks", "vessel0 0", "temp0 66", "conditioning 0.75 Cups - Corn Sugar"},
         {"66=stage temperature", "2=stage length", "3/4=amount"}},
        {"Brew length: 23 litres (about 40 pints)", "batch, boil or efficiency", {"ferment 23.0", "boil 23.0", "units Liters"},
         {"23=batch", "40=the batch in another measure"}},
        // A stage's other temperatures: in the other scale, or the one it rises to.
        {"Ferment at 66F (19C) for 2 weeks", "stage of the fermentation", {"stage0 2 Weeks", "vessel0 0", "temp0 66"},
         {"66=stage temperature", "19=the temperature in the other scale", "2=stage length"}},
        {"Ferment at 68\u00B0F for 10 days then let it free rise to 72\u00B0F", "stage of the fermentation",
         {"stage0 10 Days", "vessel0 0", "temp0 68"},
         {"68=stage temperature", "10=stage length", "72=a later temperature of the stage"}},
        {"Ferment 10-14 days at 64-68F", "stage of the fermentation", {"stage0 12 Days", "vessel0 0", "temp0 66"},
         {"10-14=stage length", "64-68=stage temperature"}},
        // Lines of no ingredient say why their numbers are none's.
        {"Diacetyl rest: 3 days at 65F", "rest on the way", {}, {"3=a rest on the way", "65=a rest on the way"}},
        {"Ca 100 / SO4 200 / Cl 50", "water profile", {},
         {"100=a water profile", "4=a water profile", "200=a water profile", "50=a water profile"}},
        {"Kegged 4/2 at 11 pm, 12 psi", "log line with its time of day", {},
         {"4/2=a time of day", "11=a time of day", "12=a pressure or gas of the serving"}},
        {"15 gal kettle", "equipment", {}, {"15=the size of a pot"}},
        // A kit's step that names ingredients without an amount is nothing; one with an amount is told.
        {"Step 6: at 5 minutes to go, stir in the Hallertau and the yeast nutrient.", "step of a numbered list", {},
         {"5=a step of the brewing", "6=the number of a step in a list"}},
        {"3. Add the first 1 oz of Saaz and the Fuggles.", "sentence gives an amount", {sentence},
         {"1=not read", "3.=the number of a step in a list"}},
        {"Years ago I put 3 lb of maple syrup in this and my friends loved it", "sentence gives an amount", {sentence},
         {"3=not read"}},
        // Finings and nutrients in tablets and teaspoons: the time is the addition's, the row has no field for it.
        {"Whirlfloc 2 tablets at 10 min", "kind word", {"other|Whirlfloc|2 Each|0|0|0|0"},
         {"2=amount", "10=the time it goes in"}},
        {"Campden 1 tablet at mash in", "kind word", {"other|Campden|1 Each|0|0|0|0"}, {"1=amount"}},
        {"1 Whirlfloc tablet at 10 min", "kind word", {"other|Whirlfloc|1 Each|0|0|0|0"}, {"1=amount", "10=the time it goes in"}},
        {"Yeast nutrient 1/2 tsp at 10 min", "kind word", {"other|Yeast Nutrient|0.5 Tsp|0|0|0|0"},
         {"1/2=amount", "10=the time it goes in"}},
        // An alternative after a pack in brackets is named, the first read.
        {"S-33 (1 packet) or Windsor", "yeast word",
         {"message Recipe Reader: A line gives an ingredient with an alternative: the first was read, not Windsor. "
          "Leave one ingredient on the line.",
          "yeast|S-33|1 Packet|0|0.7|0|0"},
         {"33=name (part of its name)", "1=amount"}},
        // Amounts in another unit, counts, a measure of a mash's pH.
        {"1 lb Maris Otter (454 g)", "grain by its name", {"malt|Maris Otter|1 Lbs|0|1.033|3|1"},
         {"1=amount", "454=its amount in another unit"}},
        {"7 lb 8 oz Pilsner malt", "kind word", {"malt|Pilsner Malt|7.5 Lbs|0|1.033|2|1"}, {"7=amount", "8=amount (its ounces)"}},
        {"2 x 1.5 oz Citra", "hop addition", {"boil time 60", "hops|Citra|3 Oz|0|5|60|0"},
         {"3=amount", "2=amount (counted)", "1.5=amount (counted)"}},
        {"Mash pH 5.4 with 2 g calcium chloride", "kind word", {"other|Calcium Chloride|2 Gr|0|0|0|0"}, {"5.4=a pH", "2=amount"}},
        // Another language is told, not read by its numbers; a word the tables know ("à", "jours") is read.
        {"20 g Cascade \u00E0 la fin de l'\u00E9bullition", "another language", {language}, {"20=not read"}},
        {"4 kg di malto Pilsner", "another language", {language}, {"4=not read"}},
        {"Fermentation : 10 jours \u00E0 20 \u00B0C", "stage of the fermentation", {"stage0 10 Days", "vessel0 0", "temp0 68"},
         {"10=stage length", "20=stage temperature"}},
        // A fining or additive counted in tablets or capsules reads the same whatever its order,
        // a count after the name or a measure with a time as well; a sentence that counts one is told.
        {"Protafloc 1 tablet at 15 min", "kind word", {"other|Protafloc|1 Each|0|0|0|0"}, {"1=amount", "15=the time it goes in"}},
        {"1 Protafloc tablet at 15 min", "kind word", {"other|Protafloc|1 Each|0|0|0|0"}, {"1=amount", "15=the time it goes in"}},
        {"Protafloc tablet x1 @ 15 min", "kind word", {"other|Protafloc|1 Each|0|0|0|0"}, {"1=amount", "15=the time it goes in"}},
        {"Servomyces 1 capsule at 10 min", "kind word", {"other|Servomyces|1 Each|0|0|0|0"}, {"1=amount", "10=the time it goes in"}},
        {"1 Servomyces capsule at 10 min", "kind word", {"other|Servomyces|1 Each|0|0|0|0"}, {"1=amount", "10=the time it goes in"}},
        {"1 Tablette Whirlfloc 10 Min. vor Kochende", "kind word", {"other|Whirlfloc|1 Each|0|0|0|0"},
         {"1=amount", "10=the time it goes in"}},
        {"Zinc 1/4 tsp at 10 min", "kind word", {"other|Zinc|0.25 Tsp|0|0|0|0"}, {"1/4=amount", "10=the time it goes in"}},
        {"Safale US-05 x2", "yeast word", {"yeast|Safale US-05|2 Packet|0|0.7|0|0"}, {"2=amount", "05=name (part of its name)"}},
        {"I usually add 1 tablet of Whirlfloc at 15 min", "sentence gives an amount", {sentence}, {"1=not read", "15=not read"}},
        // Every number a target, whatever words stand around them: no row.
        {"W\u00FCrze 12,5 \u00B0P, ungef\u00E4hr 30 IBU", "targets with words between", {},
         {"12.5=a gravity in degrees Plato", "30=a target"}},
        {"OG around 1.052 and about 35 IBU", "targets with words between", {}, {"1.052=a gravity", "35=a target"}},
        {"Aim for 5.2% ABV and 25 EBC", "targets with words between", {}, {"5.2=a target", "25=a target"}},
        {"ABV should end up around 6.5%", "targets with words between", {}, {"6.5=a target"}},
        // A late addition's time or use is no part of the name; a sugar at flameout still counts in the gravity.
        {"1.5 lb honey at flameout", "kind word", {"malt|Honey|1.5 Lbs|0|1.044|2|0"}, {"1.5=amount"}},
        {"2 lb DME last 10 min", "kind word", {"malt|DME|2 Lbs|0|1.044|2|0"}, {"2=amount", "10=the time it goes in"}},
        {"1 lb table sugar with 10 minutes left", "kind word", {"malt|Table Sugar|1 Lbs|0|1.047|1|0"},
         {"1=amount", "10=the time it goes in"}},
        // "Last" is no colour in degrees Lovibond.
        {"Candi syrup D-90 500 g last 15 min", "kind word", {"malt|Candi Syrup D-90|500 Gr|0|1.032|2|0"},
         {"90=name (part of its name)", "500=amount", "15=the time it goes in"}},
        {"Zest of 2 oranges at flameout", "kind word", {"other|Zest Of Oranges|2 Each|0|0|0|0"}, {"2=amount"}},
        {"1 tsp Fermaid K at 24 hours", "kind word", {"other|Fermaid K|1 Tsp|0|0|0|0"}, {"1=amount", "24=how long it is used"}},
        {"Peach puree 3 lb - day 4", "kind word", {"other|Peach Puree|3 Lbs|0|0|0|0"}, {"3=amount", "4=the day it goes in"}},
        {"Cocoa nibs 4 oz, secondary, 5 days", "kind word", {"other|Cocoa Nibs (Secondary)|4 Oz|0|0|0|0"},
         {"4=amount", "5=the day it goes in"}},
        {"1 vanilla bean, split", "kind word", {"other|Vanilla Bean|1 Each|0|0|0|0"}, {"1=amount"}},
        {"1 Campden tablet in the strike water", "kind word", {"other|Campden|1 Each|0|0|0|0"}, {"1=amount"}},
        {"Maple syrup 1 qt at flameout", "malt by volume",
         {"message Recipe Reader: A line gives a malt or sugar by volume, and a recipe weighs them. Write its weight (1 lb Maple Syrup)."},
         {"1=not read"}},
        {"1/4 tsp Fermcap-S per 5 gal", "amount per volume",
         {"message Recipe Reader: A line gives an amount for each measure of the batch. Write the amount for the whole batch (40 g Cascade)."},
         {"1/4=not read", "5=not read"}},
        // A hop's day or number before its amount, and a stand after the end of the boil.
        {"Dry hop #1 - 2 oz Citra", "kind word", {"hops|Citra (Dry Hop)|2 Oz|0|5|0|0"}, {"2=amount", "1=the number of an addition"}},
        {"2nd dry hop: 1 oz Mosaic", "kind word", {"hops|Mosaic (Dry Hop)|1 Oz|0|5|0|0"}, {"2=the number of an addition", "1=amount"}},
        {"DH @ day 5 - 50 g Nelson Sauvin", "weight added dry or in the whirlpool", {"hops|Nelson Sauvin (Dry Hop)|50 Gr|0|5|0|0"},
         {"5=the day it goes in", "50=amount"}},
        {"1 oz Amarillo at flameout, steep 15 min", "kind word", {"boil time 15", "hops|Amarillo (Whirlpool)|1 Oz|0|5|15|0"},
         {"1=amount", "15=time"}},
        // Facts joined to what a name would otherwise hold.
        {"Boil 90 minutes; OG 1.066", "facts joined on a line", {"boil time 90"}, {"90=boil time", "1.066=a gravity"}},
        {"Boil 60 minutes - 1 Whirlfloc tablet at 15 min", "facts joined on a line", {"boil time 60", "other|Whirlfloc|1 Each|0|0|0|0"},
         {"60=boil time", "1=amount", "15=the time it goes in"}},
        // An amount of more numbers than one is told, and the line adds no row of no amount.
        {"1-2-3 oz Fuggles hops", "amount not read", {"message Error: Problem processing Values"}, {"1-2-3=not read"}},
        // A number left over tells the line, which changes nothing.
        {"1 oz Simcoe 30 min 13", "number not read", {notRead.arg(13)}, {"1=amount", "30=time", "13=not read"}},
        {"Primary 14 days, 18 \u00B0C, then 21 \u00B0C", "number not read", {notRead.arg(21)},
         {"14=stage length", "18=stage temperature", "21=not read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        LineTrace trace;
        parseRecipeLine(QString::fromUtf8(c.line), sink, &trace);
        EXPECT_EQ(trace.rule, QString::fromUtf8(c.rule));
        EXPECT_EQ(lines(sink.log), lines(c.log));
        EXPECT_EQ(lines(uses(trace)), lines(c.numbers));
    }
}

// Labels and headings give the kind or the mash of the lines they cover.
TEST_F(ReaderRulesTest, LabelsAndHeadingsDecide)
{
    struct Case {
        const char* text;
        QStringList log;
    };
    const Case cases[] = {
        // A yeast under its label with a spoon measure is a yeast (counted as one of its unit).
        {"\"Kveik\"\nYeast: Lallemand Voss, 2 tsp", {"title Kveik", "yeast|Lallemand Voss|1 Packet|0|0.7|0|0"}},
        {"\"Kveik\"\nYeast\nVoss kveik 2 tsp", {"title Kveik", "yeast|Voss Kveik|1 Packet|0|0.7|0|0"}},
        // Sugar under a label of the bottling is the priming, whatever it is dissolved in.
        {"\"Pale\"\nFor bottling: 100 g sugar in 2 dl water", {"title Pale", "conditioning 100.0 gr - Sugar"}},
        {"\"Pale\"\nPriming:\n140 g dextrose", {"title Pale", "conditioning 140.0 gr - Dextrose"}},
        // A mini mash mashes its grains beside the extract; steeping grains are not mashed.
        {"\"Brown\"\n3 lb Light DME\nMini mash:\n1 lb Maris Otter\n8 oz Crystal (60L)\nSteeping grains:\n4 oz Chocolate malt",
         {"title Brown", "malt|Light DME|3 Lbs|0|1.044|2|0", "malt|Maris Otter|1 Lbs|0|1.033|3|1",
          "malt|Crystal|8 Oz|0|1.033|60|1", "malt|Chocolate Malt|4 Oz|0|1.029|350|0", "mash Partial"}},
        // A line of another kind than its label is told; below a heading, whose part may
        // have ended without a word, it is read by its own words.
        {"\"Pale\"\nYeast: 2 oz Cascade\nHops: 1 lb Maris Otter",
         {"title Pale",
          "message Recipe Reader: A line names a hop under a heading or label of yeast, so it was not read. Write it under "
          "a heading of its kind (Hops: 1 oz Cascade - 60 min).",
          "message Recipe Reader: A line names a malt under a heading or label of hops, so it was not read. Write it under "
          "a heading of its kind (Hops: 1 oz Cascade - 60 min)."}},
        // A whirlpool's or hop stand's minutes, on its label or after the list, are each hop's time;
        // the end of the boil as a label is as on the line.
        {"\"NEIPA\"\nHop stand 20 min at 80 \u00B0C: 50 g Citra\nWhirlpool: 1 oz Mosaic, 1 oz Galaxy (20 min)\n"
         "Hop stand: 2 oz Simcoe, 2 oz Amarillo (30 min, 170F)\nKochende: 30 g Saaz",
         {"title NEIPA", "boil time 20", "hops|Citra (Whirlpool)|50 Gr|0|5|20|0", "hops|Mosaic (Whirlpool)|1 Oz|0|5|20|0",
          "hops|Galaxy (Whirlpool)|1 Oz|0|5|20|0", "boil time 30", "hops|Simcoe (Whirlpool)|2 Oz|0|5|30|0",
          "hops|Amarillo (Whirlpool)|2 Oz|0|5|30|0", "hops|Saaz|30 Gr|0|3.5|0|0"}},
        // A label of fruit gives its stage to every item; a day's weight of a hop is read.
        {"\"Sour\"\nFruit (secondary): 2 kg raspberries, 1 kg blackberries\nTag 3: 50 g Citra hopfenstopfen",
         {"title Sour", "other|Raspberries (Secondary)|2 Kg|0|0|0|0", "other|Blackberries (Secondary)|1 Kg|0|0|0|0",
          "hops|Citra (Dry Hop)|50 Gr|0|5|0|0"}},
        {"\"Pale\"\nHops\n1 oz Cascade @ 60\n1 pack Wyeast 1056\n1/2 tsp yeast nutrient @ 10 min",
         {"title Pale", "boil time 60", "hops|Cascade|1 Oz|0|5|60|0", "yeast|Wyeast 1056|1 Packet|0|0.7|0|0",
          "other|Yeast Nutrient|0.5 Tsp|0|0|0|0"}},
        // A reply's subject is the title of a text that gives no other; "Re:" is no part of it.
        {"Re: My Oatmeal Stout\n\nThanks all, here it is.\n\n9 lb Maris Otter",
         {"title My Oatmeal Stout", "malt|Maris Otter|9 Lbs|0|1.033|3|1", "mash Step Infusion"}},
        {"Re: what yeast for an ESB?\n\nTap Room ESB\n9 lb Maris Otter",
         {"title Tap Room ESB", "malt|Maris Otter|9 Lbs|0|1.033|3|1", "mash Step Infusion"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        readRecipeText(QString::fromUtf8(c.text).replace(u'\n', QStringLiteral("\r\n")), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// A told line changes nothing of the recipe, not even what a part of it read.
TEST_F(ReaderRulesTest, ATextReadsOnPastAToldLineWhichChangesNothing)
{
    RecordingSink sink;
    readRecipeText(QStringLiteral("\"Lager\"\r\nPrimary 14 days, 18 \u00B0C, then 21 \u00B0C\r\nSecondary 4 weeks\r\n1 lb Pilsner malt"),
                   sink);
    EXPECT_EQ(lines(sink.log),
              lines({"title Lager",
                     "message Recipe Reader: A line gives a number the Recipe Reader did not read (21). Write one ingredient "
                     "or fact a line, with its amount, unit and time (1 oz Cascade - 60 min).",
                     "stage1 4 Weeks", "vessel1 0", "malt|Pilsner Malt|1 Lbs|0|1.033|2|1", "mash Step Infusion"}));
    // The message names the line it tells.
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_TRUE(sink.messages.first().endsWith(QStringLiteral("Line 2: Primary 14 days, 18 \u00B0C, then 21 \u00B0C")));
}

// The word tables are looked up by the words of a line, and a line is
// searched character by character: each look-up finds what searching the
// line for every word of its table, in the table's order, finds. Over every
// line of the fixture posts, and lines with a word at either end, inside
// another, of letters beyond plain English, with a mark or a blank in it.
TEST_F(ReaderRulesTest, ALineGivesTheTablesWordsASearchOfEachWordFinds)
{
    auto searched = [](QStringView lower, QStringView word) {
        for (qsizetype i = lower.indexOf(word); i >= 0; i = lower.indexOf(word, i + 1)) {
            const qsizetype end = i + word.size();
            if ((i == 0 || !lower[i - 1].isLetter()) && (end >= lower.size() || !lower[end].isLetter())) return true;
        }
        return false;
    };
    QStringList texts = {QString(), QStringLiteral("c"), QStringLiteral("citra"), QStringLiteral("citras and xcitra"),
                         QStringLiteral("1 oz citra, then cascade and maris otter"), QStringLiteral("special b-ish 2-row"),
                         QStringLiteral("caram\u00FCnchmalz typ 2"), QStringLiteral("gr\u00FC\u00DFe aus m\u00FCnchen"),
                         QStringLiteral("i'd say it's fine"), QStringLiteral("nelson sauvin\tor el dorado"),
                         QStringLiteral("hallertauer mittelfrueh"), QStringLiteral("munich ii and munich")};
    const QDir dir(testDataPath(QStringLiteral("recipe-posts")));
    for (const QString& post : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(post));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) texts << lowerKeepingPlaces(line);
    }
    for (const QString& lower : texts) {
        SCOPED_TRACE(lower.toStdString());
        const char* hop = nullptr;
        for (const char* h : lexicon::hopNames())
            if (!hop && searched(lower, QString::fromLatin1(h))) hop = h;
        EXPECT_EQ(hopNameIn(lower), hop);
        const lexicon::NamedGrain* grain = nullptr;
        for (const lexicon::NamedGrain& g : lexicon::namedGrains())
            if (!grain && (searched(lower, QString::fromLatin1(g.word)) ||
                           searched(lower, QString::fromLatin1(g.word) + QStringLiteral("malz"))))
                grain = &g;
        EXPECT_EQ(namedGrainIn(lower), grain);
        EXPECT_EQ(holdsSentenceWord(lower), std::any_of(lexicon::sentenceWords().begin(), lexicon::sentenceWords().end(),
                                                        [&](std::u16string_view w) { return searched(lower, QStringView(w)); }));
        for (const QStringView piece : {QStringView(u"i"), QStringView(u"ish"), QStringView(u" or "), QStringView(u""),
                                        QStringView(u"malz"), QStringView(lower).first(std::min<qsizetype>(3, lower.size()))})
            for (qsizetype from = 0; from <= lower.size() + 1; from += 5)
                EXPECT_EQ(findIn(lower, piece, from), QStringView(lower).indexOf(piece, from)) << from;
    }
}

} // namespace
} // namespace qv::test
