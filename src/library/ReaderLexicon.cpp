/*
 * Holds the vocabulary the reader compares recipe text with: words for ingredients, units, times,
 * uses, headings and ordinary prose, some with the figures that go with them. Each table is
 * constant and lives as long as the program, and a small function hands it out as a read-only span
 * or reference, so callers can keep the result but not change it. The words to look for are in
 * lower case, so text has to be lower-cased before it is compared. Narrow strings write umlauts as
 * Latin-1 bytes (\xe4 for ä) and must not be read as UTF-8, while the u"" strings are UTF-16.
 * Where one word is contained in another, the order of rows can decide which is found first.
 */
#include "library/ReaderLexicon.h"

namespace qv::reader::lexicon {

// Words that give an ingredient its kind. One text can hold words of several rows: "wheat malt
// extract" holds "wheat", "malt" and "extract", each from a different row. Moving a word or a row
// can therefore change how a line is read, even when no word is added or removed.
const std::vector<KindRow>& kindTable()
{
    // Built at the first call and kept from then on; C++ makes that first call safe between
    // threads. Some words are stems, so "raspberr" is part of both raspberry and raspberries. The
    // blank before " min" and " aa" keeps them from being found inside a longer word, as "min"
    // would be in "vitamin".
    static const std::vector<KindRow> t = {
        {{"malt", "malz"}, kMalt, 3.5, false, true},
        {{"extract", "dme", "crystal"}, kMalt, 3.5, true, false},
        {{"syrup"}, kMalt, 1.3, true, false},
        {{"barley", "row", "flaked", "wheat", "oats"}, kMalt, 3.5, false, true},
        {{"rice"}, kMalt, 2.5, false, true},
        {{"rye", "munich", "vienna"}, kMalt, 3.5, false, true},
        {{"sugar", "dextrose"}, kMalt, 2.0, false, false},
        {{"cara"}, kMalt, 3.5, false, false},
        {{"honey"}, kMalt, 1.3, false, false},
        {{"molasses"}, kMalt, 1.3, true, false},
        {{"each", "stick", "pinch", "tsp", "teaspoon", "tbs", "tablespoon", "rind", "jar", "gypsum", "chalk", "salt",
          "moss", "polyclar", "tablet", "capsule", "kapsel", "finings", "lactic", "chips", "nutrient",
          // Water salts and spices: never a malt or a hop, whatever their
          // amount or time ("5 g CaCl2", "1 oz coriander @ 5 min").
          "cacl", "chloride", "epsom", "sulfate", "sulphate", "sulfite", "sulphite", "whirlfloc", "campden", "coriander", "paradise",
          "zest", "peel", "spice", "cinnamon", "nutmeg", "ginger", "vanilla", "star anise", "peppercorn",
          // Fruit and the like go into the fermenter or the boil: never a
          // mashed malt.
          "raspberr", "strawberr", "blueberr", "blackberr", "cherries", "cherry", "apricot", "mango",
          "passion fruit", "passionfruit", "fruit", "puree", "plum", "grapefruit", "pineapple",
          "coconut", "cocoa", "cacao", "coffee", "pumpkin",
          // German spices.
          "koriander", "orangenschale", "vanille", "zimt", "ingwer", "muskat", "n\xe4hrstoff", "naehrstoff",
          // German fruit.
          "himbeer", "kirsche", "kirschen", "erdbeer", "heidelbeer", "brombeer", "aprikose", "pfirsich",
          // Peppers and woods.
          "habanero", "jalapeno", "jalape\xf1o", "chipotle", "chili", "juniper", "wacholder", "oak", "eiche"},
         kOther, 0, false, false},
        {{"hop", "aau", "hbu", "ibu", "boil", "pellet", "plug", "leaf", " aa", " min"}, kHops, 0, false, false},
        {{"yeast", "pack", "culture", "safale", "saflager", "safbrew", "fermentis", "lallemand", "lalbrew", "wlp",
          "white labs", "mangrove jack", "nottingham", "windsor", "hefe",
          // Dry yeasts known by their codes.
          "lalvin", "red star", "us-05", "s-04", "s-33", "t-58", "wb-06", "k-97", "be-256", "be-134", "s-23", "w-34/70", "bry-97",
          "kveik"},
         kYeast, 0, false, false},
    };
    return t;
}

// Each row gives a written unit, the name it is kept under, what it can measure and how its number
// changes. With TimesThree, "2 tbs" stands for 6 tsp; with Thousandth, "500 mg" stands for 0.5 gr.
// The final `true` marks short words such as "g", "l" or "c", which also begin many ordinary
// words. Longer forms stand before the shorter ones they contain: "imperial gallon" before
// "gallon", "gramm" before "gram" before "gr". In "p\xe4" "ckli" the literal is split because "c"
// is a hex digit and would otherwise be read as part of the escape.
const UnitWord kUnitWords[] = {
    {"lbs", "lbs", UnitFlag::Weight, UnitEffect::None},
    {"lb.", "lbs", UnitFlag::Weight, UnitEffect::None},
    {"lb ", "lbs", UnitFlag::Weight, UnitEffect::None},
    // "6-Row 2 lb": the word at the end of the line, or before a mark.
    {"lb", "lbs", UnitFlag::Weight, UnitEffect::None, true},
    {"pound", "lbs", UnitFlag::Weight, UnitEffect::None},
    {"oz", "oz", UnitFlag::Weight, UnitEffect::None},
    {"ounce", "oz", UnitFlag::Weight, UnitEffect::None},
    {"kg", "kg", UnitFlag::Weight, UnitEffect::None},
    {"kilogram", "kg", UnitFlag::Weight, UnitEffect::None},
    {"kilo", "kg", UnitFlag::Weight, UnitEffect::None},
    // A thousandth of a gram each: the weight lists stop at grams.
    {"mg", "gr", UnitFlag::Weight, UnitEffect::Thousandth},
    {"gramm", "gr", UnitFlag::Weight, UnitEffect::None},
    {"gram", "gr", UnitFlag::Weight, UnitEffect::None},
    {"gr", "gr", UnitFlag::Weight, UnitEffect::None},
    {"g.", "gr", UnitFlag::Weight, UnitEffect::None},
    {"g", "gr", UnitFlag::Weight, UnitEffect::None, true},
    {"imperial gallon", "Imperial Gallons", UnitFlag::Volume, UnitEffect::None},
    {"imp gal", "Imperial Gallons", UnitFlag::Volume, UnitEffect::None},
    {"us gallon", "US Gallons", UnitFlag::Volume, UnitEffect::None},
    {"us gal", "US Gallons", UnitFlag::Volume, UnitEffect::None},
    {"gallon", "US Gallons", UnitFlag::Volume, UnitEffect::None},
    {"gal", "US Gallons", UnitFlag::Volume, UnitEffect::None},
    {"us quart", "US Quarts", UnitFlag::Volume, UnitEffect::None},
    {"quart", "US Quarts", UnitFlag::Volume, UnitEffect::None},
    {"qt", "US Quarts", UnitFlag::Volume, UnitEffect::None, true},
    {"liter", "Liters", UnitFlag::Volume, UnitEffect::None},
    {"litre", "Liters", UnitFlag::Volume, UnitEffect::None},
    {"l", "Liters", UnitFlag::Volume, UnitEffect::None, true},
    // Millilitres are an amount of an ingredient, never a batch volume.
    {"ml", "mL", UnitFlag::None, UnitEffect::None, true},
    {"milliliter", "mL", UnitFlag::None, UnitEffect::None},
    {"millilitre", "mL", UnitFlag::None, UnitEffect::None},
    {"cup", "Cups", UnitFlag::None, UnitEffect::None},
    // "2 c honey"; a temperature ("66 c") is read before a unit.
    {"c", "Cups", UnitFlag::None, UnitEffect::None, true},
    {"stick", "each", UnitFlag::None, UnitEffect::None},
    {"pinch", "each", UnitFlag::None, UnitEffect::None},
    {"tsp", "tsp", UnitFlag::None, UnitEffect::None},
    {"teaspoon", "tsp", UnitFlag::None, UnitEffect::None},
    {"tbs", "tsp", UnitFlag::None, UnitEffect::TimesThree},
    {"tablespoon", "tsp", UnitFlag::None, UnitEffect::TimesThree},
    {"aau", "hbu", UnitFlag::None, UnitEffect::None},
    {"hbu", "hbu", UnitFlag::None, UnitEffect::None},
    {"ibu", "ibu", UnitFlag::None, UnitEffect::None},
    {"rind", "each", UnitFlag::None, UnitEffect::None},
    {"each", "each", UnitFlag::None, UnitEffect::None},
    {"pack", "packets", UnitFlag::None, UnitEffect::None},
    {"pkg", "packets", UnitFlag::None, UnitEffect::None},
    {"pck", "packets", UnitFlag::None, UnitEffect::None},
    {"pkt", "packets", UnitFlag::None, UnitEffect::None},
    {"pk", "packets", UnitFlag::None, UnitEffect::None, true},
    {"sachet", "packets", UnitFlag::None, UnitEffect::None},
    {"zakje", "packets", UnitFlag::None, UnitEffect::None},
    {"vial", "packets", UnitFlag::None, UnitEffect::None},
    {"pouch", "packets", UnitFlag::None, UnitEffect::None},
    {"beutel", "packets", UnitFlag::None, UnitEffect::None},
    {"packerl", "packets", UnitFlag::None, UnitEffect::None},
    // Words for a pack of yeast: a smack pack, the Swiss and Swabian "Päckli"
    // and "Päckle", a "Tütchen".
    {"smack pack", "packets", UnitFlag::None, UnitEffect::None},
    {"smackpack", "packets", UnitFlag::None, UnitEffect::None},
    {"p\xe4" "ckli", "packets", UnitFlag::None, UnitEffect::None},
    {"p\xe4" "ckle", "packets", UnitFlag::None, UnitEffect::None},
    {"t\xfc" "tchen", "packets", UnitFlag::None, UnitEffect::None},
    {"sackerl", "packets", UnitFlag::None, UnitEffect::None},
    {"p\xe4" "ckchen", "packets", UnitFlag::None, UnitEffect::None},
    {"item", "each", UnitFlag::None, UnitEffect::None},
    {"can", "lbs", UnitFlag::Can, UnitEffect::None},
    {"jar", "each", UnitFlag::None, UnitEffect::None},
    // "10# 2-row": pounds.
    {"#", "lbs", UnitFlag::Weight, UnitEffect::None},
    // German: teaspoons, tablespoons and pieces.
    {"tl", "tsp", UnitFlag::None, UnitEffect::None, true},
    {"el", "tsp", UnitFlag::None, UnitEffect::TimesThree, true},
    {"st\xfc" "ck", "each", UnitFlag::None, UnitEffect::None},
    {"stk", "each", UnitFlag::None, UnitEffect::None, true},
};

std::span<const UnitWord> unitWords() { return kUnitWords; }

// Pairs words of an ingredient with a unit. The units are spelled as in the second column of
// kUnitWords, and a new row should use one of those names too, so that both tables speak of the
// same unit.
const std::vector<DefaultUnit>& defaultUnitTable()
{
    // "jalape" stops before the n, so it is part of the word with and without the tilde.
    static const std::vector<DefaultUnit> t = {
        {{"yeast", "culture"}, "packets"},
        {{"chips"}, "oz"},
        {{"hops"}, "oz"},
        {{"gypsum", "chalk", "salt", "moss", "crystals", "polyclar"}, "tsp"},
        {{"tablet", "capsule", "kapsel", "zest", "bean", "stick", "whirlfloc", "branch", "habanero", "jalape", "chili", "chipotle"}, "each"},
        {{"malt"}, "lbs"},
        {{"finings", "lactic"}, "tsp"},
    };
    return t;
}

// Alpha acid in percent by a part of the hop's name, so "brewer" is also found in "northern
// brewer". The list is much shorter than kHopNames: "citra" is a known hop there but has no alpha
// here, and a caller must be ready to find none.
const HopAlpha kHopAlpha[] = {
    {"bullion", 9.0},  {"fuggles", 6.5}, {"brewer", 7.5},     {"nugget", 7.5},   {"saaz", 3.5},
    {"liberty", 4.0},  {"spalt", 4.0},   {"styrian", 6.0},    {"centennial", 9.5}, {"chinook", 12.0},
    {"cluster", 6.5},  {"galena", 12.0}, {"perle", 7.5},      {"ringwood", 9.0},
};

std::span<const HopAlpha> hopAlphas() { return kHopAlpha; }

// Names that tell a hop without the word "hop". Some varieties are listed in two forms, such as
// "hallertau" and "hallertauer" or "spalt" and "spalter". The shorter form is contained in the
// longer one, so a search by parts finds both in "hallertauer", while a comparison of whole words
// needs each form.
const char* const kHopNames[] = {
    "cascade",   "citra",      "mosaic",     "simcoe",      "amarillo",  "centennial", "columbus",  "ctz",
    "magnum",    "hallertau",  "hallertauer", "tettnang",   "tettnanger", "goldings",  "ekg",       "fuggle",
    "fuggles",   "saaz",       "chinook",    "warrior",     "nugget",    "perle",      "willamette", "northern brewer",
    "galaxy",    "nelson sauvin", "motueka", "sorachi ace", "el dorado", "azacca",     "sabro",     "strata",
    "cluster",   "liberty",    "mount hood", "sterling",    "spalt",     "spalter",    "styrian",   "challenger",
    "bramling cross", "herkules", "polaris", "mandarina",   "hersbrucker", "mittelfrueh",
    "jarrylo",   "ekuanot",    "calypso",    "apollo",      "zeus",      "vic secret", "enigma",    "riwaka",
    "wakatu",    "nectaron",   "loral",      "galena",      "bullion",   "ringwood",   "idaho 7",   "talus",
    // Czech varieties.
    "premiant",  "sladek",     "kazbek",     "agnus",       "harmonie"};

std::span<const char* const> hopNames() { return kHopNames; }

// Grains known by name, with the colour first and then, where given, a gravity; rows without one
// use the default of their type. German names appear in several spellings that must stay in step:
// grade three of Caramünch has 57 as "typ 3" and as "iii", with ü, with "ue" and as "caramunich".
// A name without a grade has the figure of grade two: 46 for "caramunich" and 425 for "carafa".
const NamedGrain kNamedGrains[] = {
    {"melanoidin", 25},  {"biscuit", 25},      {"victory", 28},   {"aromatic", 20},     {"special b", 120, 1.033, true},
    {"munich i", 6},     {"munich ii", 9},     {"munich", 14},    {"vienna", 8, 1.034},  {"wiener", 8, 1.034},        {"mild", 4},
    {"maris otter", 3},  {"pale ale", 3},      {"golden promise", 2}, {"optic", 2},     {"pilsner", 2},
    {"pilsener", 2},     {"pilsen", 2},        {"pils", 2},       {"2-row", 2},         {"6-row", 2},
    {"two-row", 2},      {"six-row", 2},       {"carapils", 1.5, 1.033, true}, {"cara-pils", 1.5, 1.033, true},
    {"carafoam", 1.5, 1.033, true}, {"acidulated", 2}, {"sauermalz", 2}, {"dextrin malt", 1.5, 1.033, true}, {"black patent", 400, 1.022, true},
    {"honey malt", 25, 1.033, true},
    // English specialty malts.
    {"pale chocolate", 200, 1.029, true}, {"brown malt", 65, 1.032, true}, {"pale crystal", 25, 1.033, true},
    {"golden naked oats", 10, 1.033, true}, {"special roast", 50, 1.033, true}, {"torrefied wheat", 2, 1.036},
    {"chit malt", 1.5, 1.033},
    // German crystal and roasted malts by their trade names, the most
    // particular first ("Carafa Spezial III" before "Carafa").
    {"carahell", 10, 1.033, true},       {"carared", 20, 1.033, true},        {"caraamber", 30, 1.033, true},
    // Types written as numbers ("Caramünch Typ 2", "Carafa Spezial Typ 1").
    {"caram\xfc" "nch typ 3", 57, 1.033, true}, {"caram\xfc" "nch typ 2", 46, 1.033, true},
    {"caram\xfc" "nch typ 1", 34, 1.033, true}, {"carafa spezial typ 3", 525, 1.025, true},
    {"carafa spezial typ 2", 425, 1.025, true}, {"carafa spezial typ 1", 340, 1.025, true},
    {"carafa typ 3", 525, 1.025, true},   {"carafa typ 2", 425, 1.025, true},  {"carafa typ 1", 340, 1.025, true},
    {"caram\xfc" "nch iii", 57, 1.033, true}, {"caram\xfc" "nch ii", 46, 1.033, true}, {"caram\xfc" "nch i", 34, 1.033, true},
    {"caram\xfc" "nch", 46, 1.033, true}, {"caramuench iii", 57, 1.033, true}, {"caramuench ii", 46, 1.033, true},
    {"caramuench i", 34, 1.033, true},   {"caramuench", 46, 1.033, true},     {"caramunich iii", 57, 1.033, true},
    {"caramunich ii", 46, 1.033, true},  {"caramunich i", 34, 1.033, true},   {"caramunich", 46, 1.033, true},
    {"carabohemian", 75, 1.033, true},   {"caraaroma", 150, 1.033, true},     {"cara aroma", 150, 1.033, true},
    {"carafa spezial iii", 525, 1.025, true}, {"carafa special iii", 525, 1.025, true},
    {"carafa spezial ii", 425, 1.025, true},  {"carafa special ii", 425, 1.025, true},
    {"carafa spezial i", 340, 1.025, true},   {"carafa special i", 340, 1.025, true},
    {"carafa iii", 525, 1.025, true},    {"carafa ii", 425, 1.025, true},     {"carafa i", 340, 1.025, true},
    {"carafa", 425, 1.025, true},        {"r\xf6" "stmalz", 500, 1.026, true}, {"roestmalz", 500, 1.026, true},
    {"r\xf6" "stgerste", 500, 1.026, true}, {"roestgerste", 500, 1.026, true}, {"farbmalz", 500, 1.025, true},
    {"schokomalz", 350, 1.029, true},    {"schokoladenmalz", 350, 1.029, true}, {"karamellmalz hell", 10, 1.033, true},
    {"karamellmalz dunkel", 60, 1.033, true}, {"karamellmalz", 40, 1.033, true}, {"caramelmalz", 40, 1.033, true},
    {"rauchmalz", 3},                    {"weizenmalz", 2, 1.037},            {"roggenmalz", 3, 1.032},
    {"dinkelmalz", 2, 1.036},            {"haferflocken", 1, 1.033},          {"gerstenflocken", 1, 1.028},
};

std::span<const NamedGrain> namedGrains() { return kNamedGrains; }

// Extracts, syrups, sugars and honey. Particular names stand before the general ones they contain:
// "dry malt extract" before "extract", "candi syrup" before "syrup" and "candi", "brown sugar"
// before "sugar", "traubenzucker" before "zucker". A new sugar belongs above "sugar" for the same
// reason. The gravity of 0 for "syrup", "brown sugar" and "maltodextrin" is no real gravity, since
// water already has 1.000, and has to be handled as such. The text beside "honey" and "honig"
// names the malt that contains the same word but is a grain, "honey malt" or "honigmalz".
const Fermentable kFermentables[] = {
    {"dry malt extract", 1, 1.044},   {"dry extract", 1, 1.044},        {"spraymalt", 1, 1.044},
    {"spray malt", 1, 1.044},         {"dme", 1, 1.044},                {"liquid malt extract", 1, 1.036},
    {"liquid extract", 1, 1.036},     {"lme", 1, 1.036, true},          {"malt syrup", 2, 1.036},
    {"extract syrup", 2, 1.036},      {"extract", 1, 1.036},            {"candi syrup", 2, 1.032},
    {"candy syrup", 2, 1.032},        {"golden syrup", 2, 1.036},       {"maple syrup", 2, 1.030, false, nullptr, 10},
    {"syrup", 2, 0},                  {"treacle", 2, 1.036, false, nullptr, 100},
    {"corn sugar", 6, 1.042},         {"dextrose", 6, 1.042},           {"glucose", 6, 1.042},
    {"lactose", 6, 1.033},            {"milk sugar", 6, 1.033},         {"invert sugar", 6, 1.046},
    {"demerara", 6, 1.046, false, nullptr, 2.5}, {"muscovado", 6, 1.045, false, nullptr, 30},
    {"turbinado", 6, 1.046, false, nullptr, 2.5},
    {"brown sugar", 6, 0},            {"sugar", 6, 1.047},              {"maltodextrin", 6, 0},
    {"candi", 6, 1.047},              {"molasses", 9, 1.039},           {"honey", 8, 1.044, false, "honey malt"},
    // German: malt extract, sugars and honey.
    {"trockenmalzextrakt", 1, 1.044}, {"malzextrakt", 1, 1.036},        {"traubenzucker", 6, 1.042},
    {"milchzucker", 6, 1.033},        {"kandiszucker", 6, 1.047},       {"kandis", 6, 1.047},
    {"rohrzucker", 6, 1.047},         {"zucker", 6, 1.047},             {"honig", 8, 1.044, false, "honigmalz"},
};

std::span<const Fermentable> fermentables() { return kFermentables; }

// Words of pale grains and words that say nothing of roasting, such as "base" or "standard", in
// English, German, French and Dutch. None names a crystal, caramel or roasted grain, and adding
// one would put a dark malt among the pale ones. "2-row" and "2 row" are different texts, so both
// are listed.
const char* const kPaleMaltWords[] = {
    "malt",    "malts",   "malz",     "pale",      "pils",     "pilsner", "pilsener", "pilsen",  "lager",
    "2-row",   "6-row",   "two-row",  "six-row",   "2 row",    "6 row",   "base",     "brewers", "distillers",
    "standard", "light",  "extra light", "hell",   "helles",   "extract", "extrakt",  "dme",     "lme",
    "wheat",   "weizen",  "rye",      "roggen",    "oat",      "oats",    "hafer",    "barley",  "gerste",
    "rice",    "reis",    "corn",     "mais",      "maize",    "spelt",   "dinkel",   "grain",   "grains",
    "spraymalt", "golden", "plain", "froment", "avoine", "orge", "pilsmout", "tarwemout", "gerstemout",
    "havermout", "weizenmalz", "wheat malt"};
std::span<const char* const> paleMaltWords() { return kPaleMaltWords; }

// Colour and gravity by a word in the name, some rows asking for a second word as well. A row with
// a second word stands before the row with the first word alone: "crystal" with "light" has 20,
// "crystal" by itself 40. In the other order, a search from the top would stop at 40 for a light
// crystal. "dark brown" stands before "dark" for the same reason. "nchner" begins after the vowel,
// which is why one row serves both spellings.
const ColourWord kColourWords[] = {
    {"roast", nullptr, 500, 1.026},           {"black", nullptr, 400, 1.022},
    {"choc", nullptr, 350, 1.029},            {"stout", nullptr, 120, 1.030},
    {"light brown", nullptr, 20, 1.038},      {"dark brown", nullptr, 60, 1.036},
    {"honey", nullptr, 2, 1.044},             {"sugar", "corn", 1, 1.033},
    {"sugar", nullptr, 1, 1.047},             {"molasses", "light", 10, 1.039},
    {"molasses", nullptr, 60, 1.039},         {"dark", nullptr, 120, 1.030, false, 60},
    {"amber", nullptr, 30, 1.031, false, 10}, {"munich", nullptr, 14, 1.033, true},
    // German names: Muenchner or Münchner, Wiener.
    {"nchner", nullptr, 14, 1.033, true},     {"wiener", nullptr, 8, 1.034, true},
    {"vienna", nullptr, 8, 1.034, true},      {"flaked", "barley", 1, 1.028, true},
    {"flaked", nullptr, 1, 1.037, true},      {"caramel", nullptr, 60, 1.033},
    {"wheat", nullptr, 2, 1.037},             {"oats", nullptr, 1, 1.037},
    {"rice", nullptr, 1, 1.037},              {"rye", nullptr, 1.5, 1.032},
    {"crystal", "light", 20, 1.033},          {"crystal", nullptr, 40, 1.033},
};

std::span<const ColourWord> colourWords() { return kColourWords; }

// The number is the stage, counted from 0 for the primary. "nachgärung" contains "gärung" but is
// stage 1, so it has to stand above the "gärung" row, which gives 0. In the same way "lagerung"
// and "lagering" stand above "lager". "second" is cut short so that it is also part of
// "secondary".
const StageWord kStageWords[] = {
    {u"primary", 0},     {u"second", 1},      {u"tertiary", 2},    {u"ferment", 0},
    {u"hauptgärung", 0}, {u"nachgärung", 1},  {u"gärung", 0},      {u"lagerung", 1},
    {u"lagering", 1, false, true}, {u"lager", 1, true, true}, {u"gärtemp", 0}, {u"reifung", 1},
};
std::span<const StageWord> stageWords() { return kStageWords; }

// Unit 0 is days, 1 weeks and 2 months. Ledger::takeNote compares these as beginnings of a word,
// so "week" also serves "weeks", and it passes over unit 0 because it has tested for days before.
const TimeWord kTimeWords[] = {
    {u"day", 0}, {u"tag", 0}, {u"jour", 0}, {u"dag", 0}, {u"week", 1}, {u"woche", 1}, {u"semaine", 1},
    {u"month", 2}, {u"monat", 2}, {u"mois", 2},
};
std::span<const TimeWord> timeWords() { return kTimeWords; }

// The blanks on both sides belong to the word: without them "at" would be found in "wheat" and
// "oats". A text that begins with "at" does not hold this form.
const std::u16string_view kAtWords[] = {u" at ", u" bei "};
std::span<const std::u16string_view> atWords() { return kAtWords; }

// Words of the boil in full forms, with "würzekochen" listed beside "kochen". "boil" also occurs
// in phrases that deny a boil; those are in kNoBoilWords.
const std::u16string_view kBoilWords[] = {u"boil", u"boiling", u"boiled", u"kochzeit", u"kochdauer", u"kochen", u"würzekochen"};
std::span<const std::u16string_view> boilWords() { return kBoilWords; }
// Each form has its own row, plural and short forms included, for comparison with a whole word.
// Ledger::takeNote uses the list to tell a note's minutes from its other numbers. A lone "m" is
// missing here and is found in kAtMinuteWords.
const std::u16string_view kMinuteWords[] = {u"min", u"mins", u"minute", u"minutes", u"minuten"};
std::span<const std::u16string_view> minuteWords() { return kMinuteWords; }
// Hours are kept apart from minutes because the two are treated differently: Ledger::takeNote
// offers minutes to its callback, but records hours as how long the ingredient is used.
const std::u16string_view kHourWords[] = {u"hr", u"hrs", u"hour", u"hours", u"std", u"stunde", u"stunden"};
std::span<const std::u16string_view> hourWords() { return kHourWords; }

// Mash and sparge water: u"Hauptguss" and u"Nachguss" in German.
const std::u16string_view kMashWords[] = {u"mash",      u"sparge",  u"strike",  u"hauptguss", u"nachguss",
                                          u"maische",   u"einmaischen", u"water", u"wasser"};
std::span<const std::u16string_view> mashWords() { return kMashWords; }

// Words of a rest or of another step at a set temperature, such as a cold crash or pitching.
// "anstell" is a stem and also serves "anstellen" and "anstelltemperatur".
const std::u16string_view kRestWords[] = {u"rest", u"rast", u"diacetyl", u"crash", u"pitch", u"anstell"};
std::span<const std::u16string_view> restWords() { return kRestWords; }

// Words that make a percentage an efficiency. Just one row has the flag set: "sha", which is also
// how ordinary words such as "share" and "shake" begin.
const EfficiencyWord kEfficiencyWords[] = {
    {u"eff"}, {u"bhe"}, {u"brewhouse"}, {u"ausbeute"}, {u"sha", true}, {u"rendement"},
};
std::span<const EfficiencyWord> efficiencyWords() { return kEfficiencyWords; }

const std::u16string_view kSentenceWords[] = {
    u"i'm", u"i've", u"i'd", u"we", u"we're", u"next", u"maybe", u"would", u"will", u"was", u"were", u"is", u"it",
    u"it's", u"love", u"think", u"really", u"honestly", u"cheers", u"thanks", u"hello", u"hi", u"hey", u"hallo",
    u"gruß", u"grüße", u"prost", u"danke", u"ich", u"wir", u"habe", u"zusammen", u"grüezi", u"servus", u"moin",
    u"notes", u"notizen", u"that's", u"are", u"you", u"depending", u"sorry", u"here's", u"pasted", u"posted", u"posting",
    u"never", u"again", u"haben", u"hatte", u"hat",
    // Swiss German
    u"hoi", u"zäme", u"grüessech", u"sali", u"händ", u"gäh", u"nächscht", u"chli", u"gruess"};
std::span<const std::u16string_view> sentenceWords() { return kSentenceWords; }

// Liquids that are themselves ingredients. Litres and gallons carry the Volume flag in kUnitWords,
// as a batch size does, so a word from this list is needed to see that "4 l Apfelsaft" is an
// amount.
const std::u16string_view kVolumeIngredientWords[] = {u"juice", u"cider", u"concentrate", u"saft", u"apfelsaft"};
std::span<const std::u16string_view> volumeIngredientWords() { return kVolumeIngredientWords; }

// The number says what a column holds: 1 the name, 2 the amount, 3 the time, 4 the alpha, 5 the
// use, 6 the colour, 7 the unit, 8 the attenuation. 0 is a heading that is known but whose cells
// are not read. A heading can also give the kind of its rows or the colour scale. "Hops, Amount,
// Min, AA%" thus reads as 1 with kHops, then 2, 3 and 4. "aa%", "aa %" and "% aa" are separate
// texts and each needs its row.
const TableColumn kTableColumns[] = {
    {u"hop", 1, kHops},         {u"hops", 1, kHops},        {u"variety", 1, kHops},     {u"hopfen", 1, kHops},
    {u"name", 1},               {u"ingredient", 1},         {u"sorte", 1},              {u"zutat", 1},
    {u"malt", 1, kMalt},        {u"grain", 1, kMalt},       {u"fermentable", 1, kMalt}, {u"fermentables", 1, kMalt},
    {u"malz", 1, kMalt},        {u"yeast", 1, kYeast},      {u"hefe", 1, kYeast},
    {u"amount", 2},             {u"qty", 2},                {u"quantity", 2},           {u"weight", 2},
    {u"amt", 2},                {u"menge", 2},              {u"gewicht", 2},
    {u"time", 3},               {u"boil time", 3},          {u"min", 3},                {u"mins", 3},
    {u"minutes", 3},            {u"zeit", 3},               {u"kochzeit", 3},
    {u"alpha", 4},              {u"aa", 4},                 {u"aa%", 4},                {u"%aa", 4},
    {u"alpha %", 4},            {u"aa %", 4},               {u"% aa", 4},            {u"alpha acid", 4},         {u"a.a.", 4},               {u"alphasäure", 4},
    {u"use", 5},                {u"type", 5},               {u"stage", 5},              {u"addition", 5},
    {u"color", 6},              {u"colour", 6},             {u"lovibond", 6},           {u"farbe", 6},
    {u"ebc", 6, kNone, u"ebc"}, {u"srm", 6, kNone, u"srm"},
    {u"ibu", 0},                {u"ibus", 0},               {u"%", 0},                  {u"percent", 0},
    {u"share", 0},              {u"anteil", 0},             {u"ppg", 0},                {u"form", 0},
    {u"#", 0},                  {u"%/ibu", 0},              {u"notes", 0},              {u"note", 0},
    {u"comment", 0},            {u"bemerkung", 0},          {u"\u03B1-s\u00E4ure", 4},  {u"alpha-s\u00E4ure", 4},
    {u"\u03B1", 4},             {u"unit", 7},               {u"einheit", 7},
    // A yeast's attenuation; what a line cost, which the reader does not read.
    {u"attenuation", 8},        {u"atten", 8},              {u"att", 8},                {u"verg\u00E4rungsgrad", 8},
    {u"cost", 0},               {u"price", 0},              {u"preis", 0},              {u"kosten", 0},
};
std::span<const TableColumn> tableColumns() { return kTableColumns; }

// The numbers follow the order of HopUse: 1 Steep, 2 Dry, 3 Whirlpool, 4 FirstWort, 5 Mash, so the
// enum and this table must change together. The first row found in a text decides: "whirlpool,
// steep 20 min" is a whirlpool hop because "steep" stands further down. The first flag marks the
// words for the end of the boil, such as "flameout" and "kochende"; "whirlpool" and "hop stand"
// lack it, as they name what comes after.
const UseWord kUseWords[] = {
    {u"dry hop", 2},           {u"dry-hop", 2},        {u"dryhop", 2},          {u"dry hopped", 2},
    {u"dry-hopped", 2},        {u"hopfenstopfen", 2},  {u"kalthopfung", 2},     {u"gestopft", 2},
    {u"stopfen", 2},
    {u"dh", 2, false, true},
    {u"whirlpool", 3},         {u"hop stand", 3},      {u"hopstand", 3},        {u"hop-stand", 3},
    {u"flameout", 3, true},    {u"flame out", 3, true}, {u"flame-out", 3, true}, {u"knockout", 3, true},
    {u"knock out", 3, true},   {u"knock-out", 3, true}, {u"bei kochende", 3, true}, {u"zum kochende", 3, true},
    {u"am kochende", 3, true}, {u"kochende", 3, true},
    // "20 Min. vor Kochende" is 20 minutes before it: see beforeWords.
    {u"mash hop", 5},          {u"maischehopfung", 5},
    {u"steep", 1},
    {u"first wort", 4},        {u"fwh", 4},            {u"vorderwürze", 4},     {u"kochbeginn", 4},
};
std::span<const UseWord> useWords() { return kUseWords; }

// Minutes in the boil that go with a word for the purpose of a hop: "bittering" 60, "flavor" 15,
// "aroma" 10. "steep" and "dry" have 0 because those hops are not boiled at all.
const UseTime kUseTimes[] = {
    {u"bittering", 60}, {u"finish", 15}, {u"flavor", 15}, {u"flavour", 15}, {u"geschmack", 15}, {u"aroma", 10}, {u"steep", 0}, {u"dry", 0},
};
std::span<const UseTime> useTimes() { return kUseTimes; }

// Words as in "last 10 min" or "letzte 10 Minuten", where the minutes are counted back from the
// end of the boil.
const std::u16string_view kLateWords[] = {u"last", u"final", u"letzte", u"letzten"};
std::span<const std::u16string_view> lateWords() { return kLateWords; }

// Words of standing in hot wort. In "steep 20 min" the minutes are the length of the stand and not
// a time in the boil.
const std::u16string_view kStandWords[] = {u"steep", u"steeped", u"steeping", u"stand", u"standing"};
std::span<const std::u16string_view> standWords() { return kStandWords; }

// Needed beside kUseWords, whose "kochende" row names the end of the boil. In "20 Min. vor
// Kochende" the word "vor" makes it an addition with 20 minutes still to boil.
const std::u16string_view kBeforeWords[] = {u"vor", u"before"};
std::span<const std::u16string_view> beforeWords() { return kBeforeWords; }

const std::u16string_view kNoteWords[] = {u"at", u"pitched", u"added", u"add", u"for", u"bei", u"vor", u"nach", u"zum", u"zu", u"\u00E0", u"in", u"into", u"im", u"zur", u"rehydrated", u"rehydriert", u"auf"};
std::span<const std::u16string_view> noteWords() { return kNoteWords; }

// The blanks are part of the words, since "or" is also found inside "flavor" and "oder" inside
// "moderate". With them, "Citra or Mosaic" is seen as a choice between two.
const std::u16string_view kAlternativeWords[] = {u" or ", u" oder "};
std::span<const std::u16string_view> alternativeWords() { return kAlternativeWords; }

// Makers whose name tells a yeast. Each of them also holds a word from the yeast row of kindTable,
// some through "yeast" itself, so a maker added here should be found there too. Names of two words
// are written with a single blank.
const char* const kYeastMakers[] = {"wyeast", "safale", "saflager", "safbrew", "fermentis", "lallemand", "lalbrew",
                                    "white labs", "mangrove jack", "imperial yeast", "omega yeast"};
std::span<const char* const> yeastMakers() { return kYeastMakers; }

// Words for values of the finished beer or of the whole recipe, such as a gravity, a bitterness or
// a strength. A number beside one of them is a target and no ingredient's. "ibu" is also a unit in
// kUnitWords and "ebc" also a colour scale, so the word alone does not settle what its number is.
const char* const kTargetWords[] = {"og",      "fg",         "sg",         "ibu",   "ibus",   "srm",     "ebc",
                                    "abv",     "gravity",    "bitterness", "color", "colour", "alcohol", "size",
                                    "carbonation", "type", "stammw\xfcrze", "stammwuerze", "restextrakt",
                                    "alkohol", "bittere", "bittereinheiten", "farbe", "evg"};
std::span<const char* const> targetWords() { return kTargetWords; }
// Words that can stand around a target without changing what it is: "estimated", "final",
// "approx", the names of bitterness and colour formulas, or scales such as "plato" and "l". Short
// rows such as "p", "l" and "co" make sense when compared with a whole word, because they are
// contained in a great many others.
const char* const kTargetQualifiers[] = {
    "original", "final",    "specific", "starting", "est",        "estimated", "target",
    "expected", "measured", "actual",   "approx",   "calculated", "pre",       "post",
    "batch",    "boil",     "volume",   "vol",      "by",         "plato",     "p",
    "l",        "lovibond", "tinseth",  "rager",    "garetz",     "morey",     "vols",
    "volumes",  "co",       "extract",  "all",      "grain",      "partial",   "mash",
    "biab",     "about",    "approximately", "around", "ca",        "circa",     "etwa",
    "rund",     "ungef\xe4hr", "soll", "ziel", "cca",  "roughly", "nearly", "almost", "zirka", "knapp"};
std::span<const char* const> targetQualifiers() { return kTargetQualifiers; }

// Complete headings, phrases included, so singular and plural each have a row. "hop schedule" is a
// heading here, while kSectionLabelWords has its two words one by one. That list serves labels put
// together freely, this one the fixed ones.
const std::u16string_view kHeadingWords[] = {
    u"grain bill", u"grain", u"grains", u"grist", u"fermentables", u"fermentable", u"malt bill", u"malt", u"malts",
    u"hops", u"hop", u"hop schedule", u"hop additions", u"yeast", u"yeasts", u"other", u"others",
    u"other ingredients", u"extras", u"misc", u"miscellaneous", u"adjuncts", u"water", u"water additions", u"mash",
    u"mash schedule", u"ingredients", u"boil", u"fermentation", u"steeping grains", u"steeping grain", u"steeping",
    u"specialty grains", u"dry hop", u"dry hops", u"dry hopping", u"whirlpool", u"whirlpool hops", u"hop stand",
    u"hopstand", u"spices", u"salts", u"water salts", u"kettle additions", u"boil additions",
    // Yeasts and the other microbes of a mixed fermentation.
    u"cultures", u"culture", u"bugs", u"bacteria", u"microbes", u"adjunct", u"spice", u"fruit", u"fruits", u"sugars",
    u"finings", u"nutrients",
    // German
    u"schüttung", u"malz", u"malze", u"hopfen", u"hopfengabe", u"hopfengaben", u"hefe", u"wasser", u"gewürze",
    u"zutaten", u"maischplan", u"gärung", u"kulturen", u"bakterien"};
std::span<const std::u16string_view> headingWords() { return kHeadingWords; }

// The single words a section label may be made of. "Hops at 170 F" uses "hops", "at" and "f", all
// listed; "Mosaic hops at 170 F" has one word that is not, so it names an ingredient. For that
// reason no variety, malt or other product may be added here.
const std::u16string_view kSectionLabelWords[] = {
    u"dry",      u"hop",      u"hops",     u"hopping",  u"hopped",   u"day",       u"days",    u"whirlpool",
    u"hopstand", u"stand",    u"flameout", u"flame",    u"out",      u"knockout",  u"min",     u"mins",
    u"minute",   u"minutes",  u"at",       u"for",      u"f",        u"c",         u"yeast",   u"yeasts",
    u"water",    u"salts",    u"salt",     u"additions", u"addition", u"grain",    u"grains",  u"bill",
    u"malt",     u"malts",    u"fermentables", u"steeping", u"steeped", u"steep",  u"specialty", u"other",
    u"others",   u"misc",     u"miscellaneous", u"spices", u"extras", u"adjuncts", u"the",     u"in",
    u"to",       u"mash",     u"kettle",   u"late",     u"aroma",    u"bittering", u"and",     u"schedule",
    u"profile",  u"chemistry", u"of",      u"dh",      u"ro",
    u"fruit",    u"fruits",   u"finings",  u"fining",   u"nutrients", u"nutrient", u"primary", u"secondary",
    u"tertiary",
    // German
    u"schüttung", u"malz",    u"hopfen",   u"hopfengabe", u"hefe",   u"wasser",    u"gewürze", u"hopfenstopfen",
    u"tag",      u"tage",     u"bei",      u"zum",      u"kochende", u"vorderwürze", u"priming",  u"karbonisierung",
    u"bottling", u"bottle",   u"kegging",  u"kalthopfung", u"gestopft",
    u"sugar",    u"zucker",   u"speise",   u"frucht",   u"früchte",  u"obst",     u"nachgärung",
    u"cultures", u"culture",  u"bugs",     u"bacteria", u"microbes", u"kulturen", u"bakterien", u"and", u"und"};
std::span<const std::u16string_view> sectionLabelWords() { return kSectionLabelWords; }

// The kind that a word in a heading gives to the lines below it. There is no row for hops. Among
// the malt rows, "fermentable" and "adjunct" lack the flag that "grain", "grist" and "malt" have;
// such headings can also stand over sugars and extracts. "früchte" has its own row because the
// umlaut keeps "frucht" from being found in it.
const SectionWord kSectionWords[] = {
    {u"culture", kYeast}, {u"bugs", kYeast}, {u"bacteria", kYeast}, {u"microbe", kYeast}, {u"kultur", kYeast},
    {u"bakterien", kYeast},
    {u"grain", kMalt, true}, {u"grist", kMalt, true}, {u"fermentable", kMalt}, {u"adjunct", kMalt},
    {u"malt", kMalt, true},  {u"schüttung", kMalt, true}, {u"malz", kMalt, true}, {u"hefe", kYeast},   {u"water", kOther},      {u"salt", kOther},
    {u"spice", kOther}, {u"other", kOther},  {u"misc", kOther},   {u"extra", kOther},      {u"finings", kOther},
    {u"addition", kOther}, {u"wasser", kOther}, {u"gewürz", kOther}, {u"fruit", kOther}, {u"frucht", kOther},
    {u"früchte", kOther}, {u"obst", kOther}, {u"nutrient", kOther}, {u"fining", kOther},
};
std::span<const SectionWord> sectionWords() { return kSectionWords; }

// Words that connect a volume with the size of the brew. "boil", "kettle" and "initial" are also
// in kBoilVolumeWords, so a hit here does not yet tell the volume before the boil from the batch.
// "ausbeute" is also an efficiency word, and there the unit has to tell litres from percent.
const std::u16string_view kBatchWords[] = {
    u"batch",  u"size",    u"volume", u"vol",     u"fermenter", u"fermentor", u"makes",    u"make",   u"yield",
    u"length", u"for",     u"into",   u"final",   u"boil",      u"kettle",    u"initial",  u"brew",    u"total",  u"sud",     u"ausschlag", u"gärvolumen", u"anstellw", u"volumen", u"für",
    u"menge",  u"ausbeute", u"pilot"};
std::span<const std::u16string_view> batchWords() { return kBatchWords; }

// Words that make a volume the size of a piece of equipment: "10 gal pot" says what the pot can
// hold and not how much beer is made.
const std::u16string_view kEquipmentWords[] = {u"equipment", u"pot", u"cooler", u"tun", u"capacity", u"topf"};
std::span<const std::u16string_view> equipmentWords() { return kEquipmentWords; }

// Vessels in the words of a brewer's kit, with German names. "pot", "cooler", "tun" and "topf" are
// also in kEquipmentWords. "mash tun" is listed beside "tun", and "sudkessel" beside "kessel", so
// each can be compared as a whole.
const std::u16string_view kVesselWords[] = {
    u"kettle", u"pot", u"fermenter", u"fermentor", u"fermentation vessel", u"carboy", u"bucket", u"keg",
    u"cooler", u"mash tun", u"tun", u"demijohn", u"topf", u"kessel", u"sudkessel", u"gäreimer", u"gärbottich",
    u"eimer", u"fass", u"glasballon"};
std::span<const std::u16string_view> vesselWords() { return kVesselWords; }

// Words that open an instruction, mostly verbs, with some words of time such as "when", "once" and
// "danach". "Add the hops and stir" begins with one. Past forms such as "tossed" and "threw" are
// there for brewers who tell what they did.
const std::u16string_view kStepWords[] = {
    u"add", u"stir", u"bring", u"heat", u"steep", u"remove", u"turn", u"cool", u"chill", u"pitch", u"transfer",
    u"rack", u"top", u"fill", u"take", u"return", u"place", u"put", u"let", u"wait", u"when", u"once", u"after",
    u"at", u"then", u"dissolve", u"sanitize", u"mix", u"pour", u"start", u"begin", u"continue", u"keep", u"hold",
    u"leave", u"cover", u"allow", u"aerate", u"oxygenate", u"threw", u"tossed", u"used", u"added", u"primed", u"backsweetened",
    u"sweetened", u"stabilized", u"gib", u"gebe", u"degas", u"swirl",
    u"zugeben", u"hinzufügen", u"einrühren", u"rühren", u"dann", u"danach", u"jetzt", u"nun"};
std::span<const std::u16string_view> stepWords() { return kStepWords; }

// Phrases that say a sugar is for carbonation, as in "120 g sugar for priming". Such sugar goes in
// after the fermentation, so it must not be counted with the fermentables of the wort. Bare
// "bottling" and "keg" are left to the two lists below.
const std::u16string_view kPrimingWords[] = {
    u"for priming", u"priming", u"zur karbonisierung", u"zum karbonisieren", u"karbonisierung", u"karbonisieren",
    u"zum abfüllen", u"zur flaschengärung", u"flaschengärung", u"zum aufkarbonisieren", u"aufkarbonisieren",
    u"for bottling", u"at bottling", u"to carbonate", u"for carbonation", u"speise"};
std::span<const std::u16string_view> primingWords() { return kPrimingWords; }

// English verb forms for carbonating and packaging. "bottle" and "keg" are nouns as well, so a hit
// alone does not prove that the line is about priming.
const std::u16string_view kPrimingVerbs[] = {u"prime",     u"primed",     u"priming",  u"bottle",      u"bottled",
                                             u"bottling",  u"carbonate",  u"carbonated", u"carbonating", u"keg",
                                             u"kegged",    u"kegging"};
std::span<const std::u16string_view> primingVerbs() { return kPrimingVerbs; }

// Single words for a label such as "Priming:" or "Bottling:". The list contains every word of
// kPrimingVerbs and adds nouns and German words, so a verb added there should be added here as
// well.
const std::u16string_view kPrimingLabelWords[] = {
    u"prime",      u"primed",      u"priming",     u"bottle",        u"bottled",       u"bottling",
    u"carbonate",  u"carbonated",  u"carbonating", u"carbonation",   u"keg",           u"kegged",
    u"kegging",    u"karbonisierung", u"karbonisieren", u"aufkarbonisieren", u"speise", u"abfüllen",
    u"abfüllung",  u"flaschengärung"};
std::span<const std::u16string_view> primingLabelWords() { return kPrimingLabelWords; }

// Signs of sugar that sweetens the finished drink instead of fermenting. Most are stems:
// "backsweeten" is also part of "backsweetened", and "rücksüß" of "rücksüßen". "after stabiliz"
// stops early to serve "stabilizing" and "stabilization".
const std::u16string_view kSweeteningWords[] = {
    u"backsweeten", u"back-sweeten", u"back sweeten", u"to sweeten", u"sweetened", u"after stabiliz",
    u"after fermentation", u"rücksüß", u"nachsüß", u"zum süßen", u"zum nachsüßen"};
std::span<const std::u16string_view> sweeteningWords() { return kSweeteningWords; }

// These phrases contain words of kBoilWords, "no boil" for example "boil". A caller has to look
// for them before it takes such a word as a sign of a boil.
const std::u16string_view kNoBoilWords[] = {u"no boil", u"no-boil", u"kein kochen", u"ohne kochen", u"not boiled"};
std::span<const std::u16string_view> noBoilWords() { return kNoBoilWords; }

// Names that would mislead kindTable: "rice hull" contains "rice", a malt word, and "hop extract"
// contains both "hop" and "extract". Hulls only loosen the mash and give no sugar.
const std::u16string_view kLauterAids[] = {u"rice hull", u"oat hull", u"hulls", u"spelzen", u"hop extract",
                                           u"co2 extract", u"hopfenextrakt"};
std::span<const std::u16string_view> lauterAids() { return kLauterAids; }

// The flag marks crystal, caramel and roasted grains, which can be steeped without a mash. These
// rows come first, so that in "crystal malt" a search from the top meets "crystal" before the
// general "malt".
const GrainWord kGrainWords[] = {
    {"crystal", true}, {"caramel", true}, {"cara", true}, {"roast", true}, {"black", true}, {"choc", true},
    {"malt", false},   {"barley", false}, {"row", false},  {"flaked", false}, {"wheat", false}, {"oat", false},
    {"rice", false},   {"rye", false}};
std::span<const GrainWord> grainWords() { return kGrainWords; }

// Parts of names for malt extract. "spray" is short enough to be found in "spraymalt" as well as
// in "spray malt".
const char* const kExtractWords[] = {"extract", "dme", "lme", "spray", "syrup"};
std::span<const char* const> extractWords() { return kExtractWords; }

// The forms hops are sold in, with the word itself. They tell that a line is about hops, but not
// which variety it names.
const char* const kHopFormWords[] = {"hop", "pellet", "plug", "leaf"};
std::span<const char* const> hopFormWords() { return kHopFormWords; }

// The longer mark stands first. If "alpha" were found before "alpha acid", cutting it from "5%
// alpha acid" would leave "acid" behind in the name.
const char* const kAlphaMarks[] = {"alpha acid", "alpha", "a.a.", "aa"};
std::span<const char* const> alphaMarks() { return kAlphaMarks; }

// The words of kMinuteWords and a lone "m", for a time written as "@ 60m". Elsewhere a single "m"
// would say too little to be taken for minutes.
const std::u16string_view kAtMinuteWords[] = {u"m", u"min", u"mins", u"minute", u"minutes", u"minuten"};
std::span<const std::u16string_view> atMinuteWords() { return kAtMinuteWords; }

// Words that make a volume the one in the kettle and not the batch. "pre-boil" and "preboil"
// contain "boil", but are listed for comparison as a whole.
const char* const kBoilVolumeWords[] = {"boil", "kettle", "initial", "pre-boil", "preboil", "kochen", "pfannevoll"};
std::span<const char* const> boilVolumeWords() { return kBoilVolumeWords; }

// Full words for a stage in a note such as "3 days in secondary". The numbers agree with
// kStageWords, 0 primary, 1 secondary and 2 tertiary, and have to stay so, or the same word would
// mean two stages.
const StageNoteWord kStageNoteWords[] = {
    {u"secondary", 1}, {u"primary", 0}, {u"tertiary", 2}, {u"nachgärung", 1}, {u"hauptgärung", 0}};
std::span<const StageNoteWord> stageNoteWords() { return kStageNoteWords; }

// Words that part one stage from the next, as in "1 week at 18 °C, then 2 weeks at 2 °C".
const std::u16string_view kStageMarks[] = {u"then", u"danach", u"dann", u"followed by"};
std::span<const std::u16string_view> stageMarks() { return kStageMarks; }

// Whole labels in front of a batch volume, as in "Yields: 5 gal". Both "yield" and "yields" are
// needed, and "batch size" as well as each of its words.
const char* const kBatchLabelWords[] = {"for",    "makes",       "yield",        "yields",         "batch", "batch size",
                                        "size",   "volume",      "brew length",  "final volume",   "into fermenter"};
std::span<const char* const> batchLabelWords() { return kBatchLabelWords; }

// Numbers written as words: each from one to twenty, then the tens up to ninety. Compounds have no
// row, so "twenty-five" is found only as "twenty" and "five", 20 and 5.
const NumberWord kNumberWords[] = {
    {"one", 1},        {"two", 2},        {"three", 3},     {"four", 4},      {"five", 5},       {"six", 6},
    {"seven", 7},      {"eight", 8},      {"nine", 9},      {"ten", 10},      {"eleven", 11},    {"twelve", 12},
    {"thirteen", 13},  {"fourteen", 14},  {"fifteen", 15},  {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18},
    {"nineteen", 19},  {"twenty", 20},    {"thirty", 30},   {"forty", 40},    {"fifty", 50},     {"sixty", 60},
    {"seventy", 70},   {"eighty", 80},    {"ninety", 90}};
std::span<const NumberWord> numberWords() { return kNumberWords; }

// Pieces of the words for a use, a wider net than kUseWords: "pool" is found in a misspelt
// "wirlpool", "stopf" in "gestopft" and "hopfenstopfen". A hit is a hint and does not say which
// use is meant.
const char* const kUseFragments[] = {"pool", "dh", "dry", "stand", "stopf", "kalt", "flame", "knock"};
std::span<const char* const> useFragments() { return kUseFragments; }

// Words that can open a remark on the use of an ingredient, such as "late", "during" or "added".
// "bitter to" and "bittering to" lead up to the value that the hop should reach.
const std::u16string_view kUseNoteWords[] = {u"add", u"added", u"adding", u"at", u"in", u"into", u"late", u"last",
                                             u"during", u"steeped", u"steep", u"bitter to", u"bittering to"};
std::span<const std::u16string_view> useNoteWords() { return kUseNoteWords; }

// Goes with kPlaceWords: "into" here and "mash" there make up "into the mash".
const std::u16string_view kIntoWords[] = {u"in", u"to", u"into", u"zur", u"zum"};
std::span<const std::u16string_view> intoWords() { return kIntoWords; }
// Where an ingredient can go. "mash water" stands before "mash" and "sparge water" before
// "sparge", so a search from the top finds the full place first and leaves no stray "water".
const std::u16string_view kPlaceWords[] = {u"strike water", u"sparge water", u"mash water", u"liquor",
                                           u"mash",      u"boil",        u"kettle",      u"sparge", u"fermenter",
                                           u"whirlpool", u"primary",     u"secondary",   u"nachgärung",
                                           u"hauptgärung", u"gärung"};
std::span<const std::u16string_view> placeWords() { return kPlaceWords; }

// Words that join an amount to its ingredient, as "of" does in "2 kg of pale malt", and are no
// part of the name. "base:" has its colon in the row, so it stands beside plain "base".
const std::u16string_view kJoiningWords[] = {u"of", u"with", u"von", u"mit", u"base:", u"base"};
std::span<const std::u16string_view> joiningWords() { return kJoiningWords; }

// Ledger::takeNote looks for these on both sides of a number, as in "day 4" and "4 day". It tests
// the plurals "days" and "tage" by itself, so a new language needs its plural there too.
const std::u16string_view kDayWords[] = {u"day", u"tag"};
std::span<const std::u16string_view> dayWords() { return kDayWords; }

// Words that turn an amount into a rate: "5 g per l" is 100 g in a batch of 20 l, not 5 g.
const std::u16string_view kPerWords[] = {u"per", u"pro", u"je"};
std::span<const std::u16string_view> perWords() { return kPerWords; }
// Volumes spelled out in each form, for comparison with a whole word. They include barrels and
// hectolitres, which have no row in kUnitWords.
const std::u16string_view kBatchVolumeWords[] = {u"l",      u"ltr",     u"liter",  u"liters", u"litre",  u"litres",
                                                 u"gal",    u"gallon",  u"gallons", u"bbl",   u"barrel", u"barrels",
                                                 u"hl",     u"hektoliter"};
std::span<const std::u16string_view> batchVolumeWords() { return kBatchVolumeWords; }

// Labels from the head of a mail, in English and German, such as "Subject:" or "Betreff:". "from",
// "to", "von" and "an" are everyday words too, so they say little without the mark after them.
const std::u16string_view kMailHeadWords[] = {u"re",   u"fw",   u"fwd",  u"aw",   u"wg",   u"tr",      u"sv",   u"from",
                                              u"to",   u"subject", u"date", u"sent", u"von", u"an",      u"betreff",
                                              u"datum"};
std::span<const std::u16string_view> mailHeadWords() { return kMailHeadWords; }

// Labels whose text is the recipe's title. "name" is also a column heading in kTableColumns, where
// it stands over the ingredients.
const std::u16string_view kTitleLabelWords[] = {u"recipe", u"recipe name", u"name", u"rezept"};
std::span<const std::u16string_view> titleLabelWords() { return kTitleLabelWords; }

// Small words that show a text to be in a language other than English or German. They are very
// short and have to be compared as whole words: "la" is found in "flaked" and "de" in "dextrose".
// Some are German words as well, "des" and "das" among them, so a single hit is weak evidence.
const std::u16string_view kForeignWords[] = {
    // French
    u"de", u"du", u"des", u"le", u"la", u"les", u"et", u"au", u"aux", u"pour", u"avec", u"dans", u"sur", u"une",
    u"puis", u"fin",
    // Italian
    u"di", u"del", u"della", u"delle", u"dei", u"degli", u"il", u"lo", u"gli", u"ed", u"nel", u"nella", u"alla",
    u"alle", u"dal", u"dalla", u"sul", u"uno", u"una", u"dopo",
    // Spanish and Portuguese
    u"el", u"los", u"las", u"y", u"para", u"al", u"con", u"da", u"das", u"dos", u"em", u"com", u"um", u"uma",
    // Dutch
    u"het", u"een", u"van", u"voor", u"met", u"bij", u"tot", u"uit", u"naar", u"aan",
    // Danish, Norwegian, Swedish
    u"och", u"med", u"til", u"på", u"af", u"efter", u"eller", u"ved", u"ikke",
    // Czech and Polish
    u"na", u"ze", u"při", u"ve", u"se", u"oraz", u"lub", u"w", u"z"};
std::span<const std::u16string_view> foreignWords() { return kForeignWords; }

// Shortened articles and prepositions that are joined to the next word, so a comparison of whole
// words would miss them. The typographic apostrophe is a different character from the straight one
// and needs rows of its own.
const std::u16string_view kForeignElisions[] = {u"l'", u"d'", u"dell'", u"all'", u"nell'", u"sull'", u"dall'", u"qu'",
                                                u"l’", u"d’", u"dell’", u"all’"};
std::span<const std::u16string_view> foreignElisions() { return kForeignElisions; }

// Units that do not belong in an ingredient's name. If one is left in it, as in "oz Cascade", a
// part of the amount was not taken out. Unlike kUnitWords, this list needs each form in full and
// converts nothing.
const std::u16string_view kNameUnitWords[] = {
    u"g",    u"gr",     u"gram",  u"grams",    u"kg",     u"oz",        u"ounce",       u"ounces", u"lb",
    u"lbs",  u"pound",  u"pounds", u"ml",      u"l",      u"liter",     u"liters",      u"litre",  u"litres",
    u"gal",  u"gallon", u"gallons", u"tsp",    u"tbsp",   u"tbs",       u"teaspoon",    u"teaspoons",
    u"tablespoon", u"tablespoons", u"cup", u"cups", u"qt", u"quart", u"quarts", u"gramm",
    // Counts: a name holds no tablet, capsule, sachet or pack it was counted in.
    u"tab", u"tabs", u"tablet", u"tablets", u"cap", u"caps", u"capsule", u"capsules", u"sachet", u"sachets",
    u"pack", u"packs", u"packet", u"packets", u"pkg", u"pk", u"vial", u"vials"};
std::span<const std::u16string_view> nameUnitWords() { return kNameUnitWords; }

// Words of time that do not belong in a name. "Cascade 15 min" still has its time of addition in
// it, which would make it a different name from "Cascade".
const std::u16string_view kNameTimeWords[] = {
    u"min",  u"mins",  u"minute", u"minutes", u"minuten", u"hr",   u"hrs",   u"hour", u"hours", u"std",
    u"stunde", u"stunden", u"day", u"days",  u"tage",    u"week", u"weeks", u"woche", u"wochen"};
std::span<const std::u16string_view> nameTimeWords() { return kNameTimeWords; }

// Words of use that a finished name should not hold, because "Citra whirlpool" is the hop "Citra"
// and the place where it goes in.
const std::u16string_view kNameUseWords[] = {
    u"whirlpool", u"flameout", u"knockout", u"dh",    u"fwh",   u"hopstand", u"aroma",     u"bittering",
    u"flavor",    u"flavour",  u"finish",   u"boil",  u"kochende", u"hopfenstopfen", u"dryhop", u"stopfen"};
std::span<const std::u16string_view> nameUseWords() { return kNameUseWords; }

// A part of kNameUseWords, limited to the boil, its end and the hot stand after it. A word added
// here should stand in the longer list as well.
const std::u16string_view kNameBoilWords[] = {u"whirlpool", u"flameout", u"knockout", u"hopstand", u"boil", u"kochende"};
std::span<const std::u16string_view> nameBoilWords() { return kNameBoilWords; }

// Names of targets. One of them in an ingredient's name suggests that the line gives a value of
// the beer and no ingredient.
const std::u16string_view kNameTargetWords[] = {u"og", u"fg", u"ibu", u"ibus", u"abv", u"srm", u"ebc", u"plato"};
std::span<const std::u16string_view> nameTargetWords() { return kNameTargetWords; }

// Colour scales that can stay behind in a malt's name when its colour is cut out. "ebc" and "srm"
// are also in kNameTargetWords, since the colour of the beer is given in the same units.
const std::u16string_view kNameScaleWords[] = {u"lovibond", u"lovi", u"ebc", u"srm"};
std::span<const std::u16string_view> nameScaleWords() { return kNameScaleWords; }

// Words of grammar that hint at a sentence where a name should be. The list goes further than
// kSentenceWords, with "the", "and" and "mit", because a name is short and hardly needs them,
// while a whole line may well have them.
const std::u16string_view kNameSentenceWords[] = {
    u"a",     u"an",    u"the",   u"to",    u"at",    u"for",   u"with",  u"from",   u"into",  u"on",
    u"by",    u"my",    u"our",   u"your",  u"this",  u"that",  u"if",    u"when",   u"then",  u"but",
    u"so",    u"because", u"after", u"before", u"until", u"we",    u"you",    u"it",    u"they",
    u"was",   u"were",  u"is",    u"are",   u"will",  u"would", u"should", u"could", u"have",  u"has",
    u"had",   u"did",   u"put",   u"added", u"used",  u"again", u"loved", u"never",  u"maybe", u"next",
    u"and",   u"ich",   u"wir",   u"habe",  u"hatte", u"und",   u"mit",   u"beim",   u"zum",   u"zur",
    u"vom",   u"dem",   u"den",   u"der",   u"die",   u"das",   u"ein",   u"eine",   u"einen", u"nach",
    u"vor"};
std::span<const std::u16string_view> nameSentenceWords() { return kNameSentenceWords; }

// Words for a change of temperature between steps, up as well as down. "steig", "erhöh" and
// "senken" are the German ones, the first two as stems for their several endings.
const std::u16string_view kRampWords[] = {u"rise",  u"raise", u"ramp",   u"up to",  u"increase", u"warm",
                                         u"bring", u"steig", u"erhöh", u"anheben", u"cool",     u"drop",
                                         u"lower", u"senken", u"climb"};
std::span<const std::u16string_view> rampWords() { return kRampWords; }

// The point in "in." belongs to the word, because "in" without it is far more often the
// preposition, as in "5 days in primary". Ledger::takeNote records a number before one of these as
// a size.
const std::u16string_view kSizeWords[] = {u"cm", u"mm", u"inch", u"inches", u"in."};
std::span<const std::u16string_view> sizeWords() { return kSizeWords; }

// Measures of drink and counts of packages. Pints and bottles have no row in kUnitWords, so "12
// bottles" has no unit there and would otherwise look like a bare number.
const std::u16string_view kOtherVolumeWords[] = {u"pint", u"pints", u"pt", u"bottles", u"bottle", u"cans", u"kegs"};
std::span<const std::u16string_view> otherVolumeWords() { return kOtherVolumeWords; }

// Words between a count and the size of each piece. "2 cans 1.5 kg" and "2 x 500 g" hold two
// numbers that belong together, 3 kg and 1000 g in all.
const std::u16string_view kContainerWords[] = {u"can",    u"cans",  u"jar",  u"jars", u"bag",  u"bags", u"pack",
                                               u"packs",  u"bottle", u"bottles", u"tin", u"tins", u"box", u"boxes",
                                               u"x"};
std::span<const std::u16string_view> containerWords() { return kContainerWords; }

// Things taken by the piece, in English and German and in short and full forms. The number before
// them is a count and no weight: "1 tablet" says nothing in grams.
const std::u16string_view kCountWords[] = {u"tablets",  u"tablet",  u"tabletten", u"tablette", u"tabs", u"tab",
                                           u"capsules", u"capsule", u"kapseln",   u"kapsel",   u"caps", u"cap"};
std::span<const std::u16string_view> countWords() { return kCountWords; }

// How an ingredient is prepared and not what it is. In "2 vanilla beans, split" the last word is
// no second ingredient and no part of the name.
const std::u16string_view kPreparationWords[] = {
    u"split",   u"crushed", u"cracked", u"chopped", u"sliced",  u"scraped", u"toasted", u"ground",
    u"grated",  u"zested",  u"peeled",  u"pureed",  u"thawed",  u"whole",   u"fresh",   u"frozen",
    u"zerstoßen", u"geschrotet", u"gehackt", u"frisch", u"gefroren"};
std::span<const std::u16string_view> preparationWords() { return kPreparationWords; }

// Adjectives that contain the word of an ingredient without naming one: "hoppy" holds "hop",
// "malty" holds "malt" and "fruity" holds "fruit". A search by parts, as the stems of kindTable
// suggest, would take them for ingredients.
const std::u16string_view kDescribingWords[] = {
    u"hopped",   u"prehopped", u"unhopped", u"hoppy",    u"hoppier",  u"hoppiest", u"hoppiness", u"malty",
    u"maltier",  u"maltiness", u"malted",   u"fruity",   u"fruitier", u"fruitiness", u"yeasty",  u"salty",
    u"salted",   u"sugary",    u"sugared",  u"honeyed",  u"oaky",     u"oaked",     u"spiced",   u"roasty",
    u"roastier", u"chocolatey", u"chocolaty", u"gehopft", u"vorgehopft", u"ungehopft", u"hopfig", u"malzig"};
std::span<const std::u16string_view> describingWords() { return kDescribingWords; }

// Words for an extract or kit that already has hops in it, so its bitterness does not come from
// the listed additions alone.
const std::u16string_view kHoppedWords[] = {u"hopped", u"prehopped", u"gehopft", u"vorgehopft"};
std::span<const std::u16string_view> hoppedWords() { return kHoppedWords; }
// Words that undo a hit in kHoppedWords. "un", "non" and "not" deny it, as in "un-hopped", and
// "dry" makes it "dry hopped", which is a use and gives no bitterness.
const std::u16string_view kNotHoppedWords[] = {u"un", u"non", u"not", u"dry", u"ungehopft", u"unhopped"};
std::span<const std::u16string_view> notHoppedWords() { return kNotHoppedWords; }
// Words for a beer kit, with the German compounds written out, because "kit" is at the end of
// "bierkit" and not a word by itself there.
const std::u16string_view kKitWords[] = {u"kit", u"kits", u"bierkit", u"braukit"};
std::span<const std::u16string_view> kitWords() { return kKitWords; }

// Marks that mail programs put before a subject when it is answered or forwarded. Single letters
// such as "r" and "i" are among them, so they have to be compared as whole words. The list shares
// "re", "fw", "wg" and others with kMailHeadWords.
const std::u16string_view kReplyWords[] = {
    // Replies: English, German, Dutch, the Scandinavian languages, Finnish,
    // Polish, Czech, Italian, Portuguese, Spanish, French, Turkish, Greek.
    u"re", u"aw", u"antw", u"antwort", u"sv", u"vs", u"odp", u"odg", u"r", u"rif", u"res", u"ref", u"réf", u"rép",
    u"ynt", u"απ", u"σχετ",
    // Forwards.
    u"fw", u"fwd", u"wg", u"doorst", u"tr", u"vb", u"vl", u"pd", u"enc", u"rv", u"i", u"fs", u"trs", u"ileti", u"πρθ"};
std::span<const std::u16string_view> replyWords() { return kReplyWords; }

// Names of tags without their brackets, from HTML and from the markup of forums, where "*" is an
// item of a list. Words such as "size", "color" and "left" are ordinary too, so the brackets
// around them have to be checked first.
const std::u16string_view kMarkupTags[] = {
    u"b", u"i", u"u", u"s", u"em", u"strong", u"strike", u"del", u"ins", u"mark", u"small", u"big", u"sub", u"sup",
    u"quote", u"blockquote", u"code", u"pre", u"list", u"ul", u"ol", u"li", u"*", u"url", u"a", u"img", u"color",
    u"colour", u"size", u"font", u"span", u"div", u"p", u"br", u"hr", u"center", u"left", u"right", u"spoiler",
    u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"table", u"tr", u"td", u"th", u"highlight", u"indent", u"tt"};
std::span<const std::u16string_view> markupTags() { return kMarkupTags; }

// Words that place a volume in the kettle, before or during the boil. "boil" is also a part of
// "boil-off", which is a loss; kNotWortWords has such phrases.
const std::u16string_view kKettleWords[] = {u"kettle", u"boiler", u"boil", u"boiled", u"boiling", u"pre-boil", u"preboil", u"copper", u"pot",
                                            u"collected", u"collect", u"kochkessel", u"sudpfanne", u"pfannevoll"};
std::span<const std::u16string_view> kettleWords() { return kKettleWords; }
// Words that place a volume in the fermenter. "topped up to" and its like count here because the
// volume after them is the one reached at the end, with the added water in it.
const std::u16string_view kFermenterWords[] = {u"fermenter", u"fermentor", u"fv", u"bucket", u"carboy", u"demijohn",
                                               u"made up to", u"topped up to", u"top up to", u"topped off to",
                                               u"into the fermenter", u"gäreimer", u"gärbottich", u"gärfass"};
std::span<const std::u16string_view> fermenterWords() { return kFermenterWords; }

// Words that make a temperature or a time one of the fermentation. Noun and verb forms are written
// out, and so are short ones such as "ferm".
const std::u16string_view kFermentingWords[] = {
    u"pitch",   u"pitched",    u"pitching",    u"ferment",   u"fermented", u"fermenting", u"fermentation", u"ferm",
    u"primary", u"secondary",  u"anstellen",   u"angestellt", u"gärung",   u"vergoren",   u"gären",
    u"gärtemperatur"};
std::span<const std::u16string_view> fermentingWords() { return kFermentingWords; }

// Words that show a volume to be no wort: water, losses, what is left behind, or a rate such as "3
// l per hour". They are needed beside kKettleWords and kFermenterWords, since "boil-off 3 l" holds
// "boil" but says what is lost, not what the kettle has in it.
const std::u16string_view kNotWortWords[] = {
    u"boil-off", u"boiloff", u"boils off", u"boiled off", u"evaporat", u"per hour", u"an hour", u"/h", u"trub", u"loss",
    u"lost",     u"left",    u"behind",    u"dead space", u"deadspace", u"water", u"wasser", u"holds", u"capacity",
    u"sparge",   u"strike",  u"mash",      u"starter",    u"less",      u"more",  u"short",  u"too much", u"extra",
    u"runnings", u"boil down", u"boiled down", u"reduce",   u"reduced",   u"stove", u"add", u"added", u"adding"};
std::span<const std::u16string_view> notWortWords() { return kNotWortWords; }

} // namespace qv::reader::lexicon
