// The names of the reader's rows: what is cut out of a name because it is
// no part of it (and which number that takes), and what a name may hold.
#include "library/ReaderLedger.h"
#include "library/ReaderLexicon.h"
#include "library/ReaderNames.h"
#include "library/ReaderTokens.h"
#include "ReaderTestSink.h"

namespace qv::test {
namespace {

class ReaderNamesTest : public RecipeReaderTest {};

// A ledger over a line's numbers, as the reader opens one.
Ledger ledgerOf(const QString& line)
{
    Ledger ledger;
    const QString lower = line.toLower();
    ledger.open(lower, tokenize(lower));
    return ledger;
}

TEST_F(ReaderNamesTest, WhatIsNoPartOfANameIsCutWithItsNumbers)
{
    struct Case {
        const char* name;
        int16_t kind;
        const char* clean;
        QStringList numbers; // what the numbers cut out went to
    };
    using namespace lexicon;
    const Case cases[] = {
        {"Maris Otter (454 g)", kMalt, "Maris Otter", {"454=its amount in another unit"}},
        {"Pilsner Malt (88%)", kMalt, "Pilsner Malt", {"88=its share of the bill"}},
        {"Lactic Acid 88%", kOther, "Lactic Acid", {"88=its strength"}},
        {"Koriander, 10 Minuten Vor Ende", kOther, "Koriander", {"10=the time it goes in"}},
        {"Citra At High Krausen, Day 2", kHops, "Citra", {"2=the day it goes in"}},
        // Remarks that read as sentences, in brackets or after a comma.
        {"Vanilla Beans, Split And Scraped", kOther, "Vanilla Beans", {}},
        {"Peated Malt (Less Is More)", kMalt, "Peated Malt", {}},
        {"Juniper Branches, About 40 Cm Each, Soaked In The Water At 80 \u00B0C", kOther, "Juniper Branches",
         {"40=its size", "80=the temperature it goes in at"}},
        // A note of the name stays: an alternative in brackets, a form.
        {"Magnum (Or Warrior)", kHops, "Magnum (Or Warrior)", {}},
        {"Cascade (Whole Leaf)", kHops, "Cascade (Whole Leaf)", {}},
        // A remark with a number leaves the number to be told.
        {"Lalvin 71B (EC-1118 If You Want It Bone Dry)", kYeast, "Lalvin 71B", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        Ledger ledger = ledgerOf(name);
        EXPECT_EQ(cleanName(name, c.kind, ledger), QString::fromUtf8(c.clean));
        QStringList taken;
        for (const LedgerEntry& e : ledger.entries())
            if (e.field != Field::None) taken << e.text + QLatin1Char('=') + QString::fromLatin1(e.by);
        EXPECT_EQ(lines(taken), lines(c.numbers));
    }
}

TEST_F(ReaderNamesTest, ANameHoldsOnlyAName)
{
    struct Case {
        const char* name;
        int16_t kind;
        const char* line; // as the brewer wrote it: a word of sentences counts written small
        bool onlyAName;
    };
    using namespace lexicon;
    const Case cases[] = {
        // Numbers of codes, types and known names.
        {"Safale US-05", kYeast, "1 pack Safale US-05", true},
        {"Wyeast 1056 American Ale", kYeast, "Wyeast 1056 American Ale", true},
        {"Saflager W-34/70", kYeast, "2 packs Saflager W-34/70", true},
        {"M\u00FCnchner Malz Typ 2", kMalt, "1 kg M\u00FCnchner Malz Typ 2", true},
        {"Mosaic (HBC 369)", kHops, "1 oz Mosaic (HBC 369)", true},
        {"Idaho 7", kHops, "1 oz Idaho 7", true},
        {"2-Row", kMalt, "10 lb 2-row", true},
        {"CaCl2", kOther, "5 g CaCl2", true},
        // A letter written as a name's own.
        {"Malt A", kMalt, "1 lb malt A", true},
        {"Special B", kMalt, "4 oz Special B", true},
        // Other numbers, units, times, uses, targets, labels, sentences.
        {"Crystal 60", kMalt, "1 lb Crystal 60", false},
        {"Cascade Hops 4.5", kHops, "1 oz Cascade hops 4.5", false},
        {"Cascade Oz", kHops, "1 Cascade oz", false},
        {"Saaz Min", kHops, "1 oz Saaz min", false},
        {"Saaz Aroma", kHops, "1 oz Saaz aroma", false},
        {"Magnum Dry Hop", kHops, "1 oz Magnum dry hop", false},
        {"Pale IBU", kMalt, "1 lb pale IBU", false},
        {"Yeast: Safale", kYeast, "Yeast: Safale 1 pack", false},
        {"Saaz A Fine Bollitura", kHops, "20 g Saaz a fine bollitura", false},
        {"On The Pilot", kHops, "4 oz on the pilot", false},
        // A number glued to a sign, a unit or a scale is no code; a scale's or a count's word, a share,
        // a degree, a late word or an alternative outside brackets is no part of a name.
        {"Munich70%", kMalt, "3.5 kg Munich70%", false},
        {"Crystal15EBC", kMalt, "250 g Crystal15EBC", false},
        {"Pils4kg", kMalt, "Pils4kg", false},
        {"Special B Lovibond", kMalt, "0.5 lb Special B 140 Lovibond", false},
        {"Munich (10 \u00B0L)", kMalt, "1 lb Munich (10 \u00B0L)", false},
        {"Munich 70 %", kMalt, "1 kg Munich 70 %", false},
        {"Whirlfloc Tabs", kOther, "2 Whirlfloc tabs", false},
        {"Nutrient Caps", kOther, "3 nutrient caps", false},
        {"Fuggles Last", kHops, "Fuggles 30 g last 20 mins", false},
        {"Imperial A07 (Flagship) Or Wyeast 1272", kYeast, "Imperial A07 (Flagship) or Wyeast 1272", false},
        {"Safale US-05 Oder Nottingham", kYeast, "Safale US-05 oder Nottingham", false},
        {"Magnum (Or Warrior)", kHops, "20 g Magnum (or Warrior)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        Ledger ledger = ledgerOf(QString::fromUtf8(c.line));
        EXPECT_EQ(!notOnlyAName(name, c.kind, ledger, QString::fromUtf8(c.line)).has_value(), c.onlyAName);
    }
}

// What a line whose row's name would hold more tells, and that it adds no row.
TEST_F(ReaderNamesTest, ALineWhoseNameWouldHoldMoreIsTold)
{
    RecordingSink sink;
    LineTrace trace;
    parseRecipeLine(QStringLiteral("20 g Saaz a fine bollitura"), sink, &trace);
    EXPECT_EQ(lines(sink.log),
              lines({"message Recipe Reader: A line would name an ingredient \"Saaz A Fine Bollitura\", which holds words that are "
                     "no part of a name. Write the name alone after the amount (1 oz Cascade - 60 min)."}));
    EXPECT_EQ(sink.rows, 0);
    EXPECT_TRUE(trace.told);
    EXPECT_EQ(trace.rule, QStringLiteral("name holds more than a name"));
}

} // namespace
} // namespace qv::test
