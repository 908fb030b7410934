#pragma once
// The recipe reader's words, one table per kind: the kinds of ingredient and
// their keywords, unit words and default units, hop varieties with their
// alpha, grains and fermentables brewers know by name with their extraction
// and colour, and the colour words of malts. The reader's rules look words up
// here and nowhere else.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qv::reader::lexicon {

enum Kind : int16_t { kNone = -1, kMalt = 0, kHops = 1, kOther = 2, kYeast = 3 };

struct KindRow {
    std::vector<const char*> keywords;
    int16_t kind;
    double cupsPerPound;
    bool extract;
    bool mashed;
};

// The kinds a line may name, with the malt values of each, tested top to
// bottom: the first row with a keyword the line holds gives its kind.
const std::vector<KindRow>& kindTable();

enum class UnitFlag { None, Weight, Volume, Can };
enum class UnitEffect { None, TimesThree, Thousandth };

struct UnitWord {
    const char* word;
    const char* unit;
    UnitFlag flag;
    UnitEffect effect;
    // Short metric marks ("g", "l", "ml") count only as a word of their own,
    // or "g" would take "gallons" and "l" would take "light".
    bool wholeWord = false;
};

// The unit words an amount is written with, tested top to bottom.
std::span<const UnitWord> unitWords();

struct DefaultUnit {
    std::vector<const char*> keywords;
    const char* unit;
};

// The unit a line takes when no unit word follows its amount.
const std::vector<DefaultUnit>& defaultUnitTable();

struct HopAlpha {
    const char* variety;
    double alpha;
};
// Hop varieties with the alpha a line takes when it gives none.
std::span<const HopAlpha> hopAlphas();

// Hop varieties brewers name without the word hops ("1 oz Cascade", "Citra
// 30 g"): a weight of one is a hop. Their alpha is the table's above where it
// has one, else the usual default. Words that are also plain English
// ("Target", "Summit") are left out.
std::span<const char* const> hopNames();

// Base and specialty grains that brewers name without the word malt ("4 kg
// Maris Otter", "250 g Biscuit"), with the colour of each in degrees
// Lovibond and its extraction. Every one of them is a mashed grain; a
// specialty grain is one an extract recipe steeps instead. A more particular
// name comes before the name it holds ("munich i" before "munich").
struct NamedGrain {
    const char* word;
    double colour;
    double extraction = 1.033;
    bool specialty = false;
};
std::span<const NamedGrain> namedGrains();

// Fermentables that are never mashed: malt extract, syrups, sugars and
// honey ("Light Dry Malt Extract" holds the word malt as well, "Light Brown
// Sugar" the word row), with the extraction each gives where brewers know
// it (0 leaves the extraction to the colour table). Each gives the row of
// the kind table its line is read by. A more particular name comes first.
struct Fermentable {
    const char* word;
    int kindRow;       // index into kindTable()
    double extraction; // 0: as the colour table gives it
    bool wholeWord = false;
    const char* unless = nullptr; // a grain whose name holds the word ("honey malt")
    double colour = 0;            // 0: as the colour table gives it
};
std::span<const Fermentable> fermentables();

// Words of pale base malts, and of malt itself ("pale", "pilsner", "2-row",
// "malt"): a malt named by one takes the pale colour of 2 degrees Lovibond;
// any other malt the tables do not know gets no colour made up.
std::span<const char* const> paleMaltWords();

// Colour and extraction of a malt by a word of its name, tested top to
// bottom: a row with a second word counts only when the name holds that word
// as well; beside malt extract a row's extract colour, when it has one, is
// its colour.
struct ColourWord {
    const char* word;
    const char* also;
    double colour;
    double extraction;
    bool mashed = false;
    double extractColour = 0;
};
std::span<const ColourWord> colourWords();

// Words that name a stage of the fermentation (0 primary, 1 secondary, 2
// tertiary), tested top to bottom: a more particular word comes before the
// word it holds ("hauptgärung" before "gärung"). A word that is also a kind
// of beer counts only as a word of its own and beside a number.
struct StageWord {
    std::u16string_view word;
    int stage;
    bool wholeWord = false;
    bool needsNumber = false;
};
std::span<const StageWord> stageWords();

// Words of the length of a stage: days, weeks and months (the fermentation
// window's time units 0, 1 and 2).
struct TimeWord {
    std::u16string_view word;
    int unit;
};
std::span<const TimeWord> timeWords();

// Words that put a temperature after them in a line of the fermentation
// (" at ", " bei ").
std::span<const std::u16string_view> atWords();

// Words of the length of the boil, and of its minutes and hours.
std::span<const std::u16string_view> boilWords();
std::span<const std::u16string_view> minuteWords();
std::span<const std::u16string_view> hourWords();

// Words that begin a line of the mash or sparge, or of their water.
std::span<const std::u16string_view> mashWords();

// Words of a rest or a crash on the way, and of the pitching ("diacetyl",
// "Rast", "crash", "pitch"): no stage of the fermentation.
std::span<const std::u16string_view> restWords();

// Words that say an efficiency; a short one counts only as a word of its own.
struct EfficiencyWord {
    std::u16string_view word;
    bool wholeWord = false;
};
std::span<const EfficiencyWord> efficiencyWords();

// Words of sentences and greetings that no ingredient's name holds ("I",
// "would", "next", "cheers", "hallo"): a line that holds one as a word of its
// own is chatter around a recipe, not a line of it.
std::span<const std::u16string_view> sentenceWords();

// Ingredients measured by volume ("4 gallons apple juice"): such a volume is
// an ingredient of the kind other, never the batch.
std::span<const std::u16string_view> volumeIngredientWords();

// The column names of a table pasted from a page or a program, and what each
// column holds (its role: 0 unused, 1 name, 2 amount, 3 time, 4 alpha, 5 use,
// 6 colour, 7 the unit of the amount, 8 a yeast's attenuation). A name column gives the table's kind; a colour column may give
// its scale ("ebc", "srm").
struct TableColumn {
    std::u16string_view word;
    int role;
    int16_t kind = kNone;
    std::u16string_view scale{};
};
std::span<const TableColumn> tableColumns();

// Words that say how an ingredient is used (1 steeped, 2 dry hopped, 3 in
// the whirlpool or at the end of the boil, 4 first wort), tested top to
// bottom; `boilEnd` marks the words of the end of the boil itself (flameout),
// which is the boil's last addition rather than a stage of its own.
struct UseWord {
    std::u16string_view word;
    int use;
    bool boilEnd = false;
    bool wholeWord = false; // a short word: as a word of its own ("DH1", "DH 2")
};
std::span<const UseWord> useWords();

// Words of a hop's use that give its time where its line gives none, each
// overriding the one before ("1 oz Cascade - aroma" boils 10 minutes).
struct UseTime {
    std::u16string_view word;
    double minutes;
};
std::span<const UseTime> useTimes();

// Words that put a time before the end of the boil as what is left of it
// ("last 10 min", "letzte 5 Minuten").
std::span<const std::u16string_view> lateWords();

// Words that make an addition at the end of the boil a hop stand of the
// minutes its line gives ("at flameout, steep 15 min").
std::span<const std::u16string_view> standWords();

// Words that put a time before the end of the boil rather than at it ("vor
// Kochende", "before flameout").
std::span<const std::u16string_view> beforeWords();

// Words that open a note on an ingredient after its amount rather than its
// name ("at 15 min", "pitched at 37 °C", "bei 20 °C").
std::span<const std::u16string_view> noteWords();

// Words that join an ingredient to its alternative (" or ", " oder "), with
// their blanks.
std::span<const std::u16string_view> alternativeWords();

// Makers of yeast: a line that names one without an amount names a yeast.
std::span<const char* const> yeastMakers();

// Words of a line that states what the beer should come to (its gravities,
// bitterness, colour, alcohol or size), and the words that may qualify them.
std::span<const char* const> targetWords();
std::span<const char* const> targetQualifiers();

// Headings of a recipe's parts ("Grain bill", "Hops", "Hefe"), as a line of
// their own, marks around them aside.
std::span<const std::u16string_view> headingWords();

// The words of a label of a part of a recipe before a colon ("Dry hop day 2:",
// "Whirlpool 20 min @ 170F:"): every word of a label is one of them.
std::span<const std::u16string_view> sectionLabelWords();

// Words of a heading or label that give its lines their kind, tested top to
// bottom after the uses and the words hop and yeast.
struct SectionWord {
    std::u16string_view word;
    int16_t kind;
    bool grain = false; // a grain bill's: its malts are mashed
};
std::span<const SectionWord> sectionWords();

// Words of the volume of a batch or its boil: a volume of a line is the
// batch's when its piece of the line names one of them, or holds nothing else.
std::span<const std::u16string_view> batchWords();

// The pots and vessels of a brewery: their volumes are no batch.
std::span<const std::u16string_view> equipmentWords();

// Vessels whose size stands before their name ("15 gal kettle", "30 L
// Gäreimer"): such a volume is the vessel's, not the batch's.
std::span<const std::u16string_view> vesselWords();

// Words a step of the brewing begins with ("Add", "Stir in", "At 10 minutes
// left", "Zugeben"): a sentence that begins with one is an instruction.
std::span<const std::u16string_view> stepWords();

// Words that say a sugar primes the bottles or kegs ("for priming", "zur
// Karbonisierung"): its line is the fermentation's priming, no ingredient.
std::span<const std::u16string_view> primingWords();

// Verbs of the priming before the sugar they prime with ("Prime with",
// "Bottled with", "Carbonate with"): the sugar is the priming, no malt.
std::span<const std::u16string_view> primingVerbs();

// The words of a heading or a label of the priming ("Priming:", "Bottling:",
// "Carbonation -", "Bottle conditioning:"): in a heading of a few words,
// one of them makes the sugar below it the priming.
std::span<const std::u16string_view> primingLabelWords();

// Words that say a sugar or honey sweetens the finished drink ("to
// backsweeten", "nachsüßen"): it is added after the fermentation.
std::span<const std::u16string_view> sweeteningWords();

// What a line of a recipe without a boil says ("No boil", "Kein Kochen").
std::span<const std::u16string_view> noBoilWords();

// What helps the mash run off ("rice hulls", "Reisspelzen"): an other
// ingredient, never a fermentable, whatever grain word it holds.
std::span<const std::u16string_view> lauterAids();

// Words of grains that go through the mash of an all-grain recipe; a
// specialty grain among them is one an extract recipe steeps instead.
struct GrainWord {
    const char* word;
    bool specialty;
};
std::span<const GrainWord> grainWords();

// Words of malt extract: a text that holds one steeps its specialty grains.
std::span<const char* const> extractWords();

// The forms of hops ("pellet", "leaf"): a line that names one is a hop,
// whatever fermentable it names as well.
std::span<const char* const> hopFormWords();

// Marks of a hop's alpha after its percentage ("5.5% AA", "(12 % alpha)"),
// the longest first.
std::span<const char* const> alphaMarks();

// Words of minutes after "@" and a number ("@ 60 min", "@ 15 m").
std::span<const std::u16string_view> atMinuteWords();

// Words of a piece of a batch line that make its volume the boil's.
std::span<const char* const> boilVolumeWords();

// Words of a stage that an ingredient added in it keeps in its name
// ("1 vanilla bean in secondary"), with their stage.
struct StageNoteWord {
    std::u16string_view word;
    int stage;
};
std::span<const StageNoteWord> stageNoteWords();

// Words that part the stages of one line ("then", "dann", "followed by").
std::span<const std::u16string_view> stageMarks();

// Labels a first line gives a batch size with rather than a name ("Batch
// size", "Makes"): such a line is no title.
std::span<const char* const> batchLabelWords();

// Counts brewers write in words ("one ounce", "two packs"), and the value of each.
struct NumberWord {
    const char* word;
    int value;
};
std::span<const NumberWord> numberWords();

// Fragments of the words of a hop's use ("pool", "dh", "stopf"): a line that
// holds none of them names no use, and is passed by without a closer look.
std::span<const char* const> useFragments();

// Words that open a note of where or when an other ingredient goes in, in
// brackets after its name ("(added at flameout)", "(in the mash)").
std::span<const std::u16string_view> useNoteWords();

// Where an ingredient goes in, at the end of its name ("in the mash", "zum
// Kochen"): the joining words, and the places.
std::span<const std::u16string_view> intoWords();
std::span<const std::u16string_view> placeWords();

// Words that join a name to its amount ("one ounce of Cluster", "40 IBU
// with Target", "Base: 11 lb 2-row").
std::span<const std::u16string_view> joiningWords();

// Words of a line of a schedule by days ("Day 1-7: 50F", "Tag 3").
std::span<const std::u16string_view> dayWords();

// Words that make an amount one for each volume ("per", "pro", "je"), and
// the volumes of a batch they are written with ("l", "gal", "hl").
std::span<const std::u16string_view> perWords();
std::span<const std::u16string_view> batchVolumeWords();

// Labels of the head of a mail ("Re:", "Fwd:", "Betreff:"): no title.
std::span<const std::u16string_view> mailHeadWords();

// Labels of a recipe's name ("Recipe:", "Rezept:").
std::span<const std::u16string_view> titleLabelWords();

// Short words of sentences in languages the reader does not read (French,
// Italian, Spanish, Portuguese, Dutch, the Scandinavian languages, Czech,
// Polish), and the elided articles of some ("l'", "d'", "dell'"): a line
// that holds one, written in small letters, around an amount is told rather
// than read by its numbers. Words English and German brewers write are not
// among them.
std::span<const std::u16string_view> foreignWords();
std::span<const std::u16string_view> foreignElisions();

// Words a row's name never holds as words of their own: units, times, a
// hop's uses, targets, and the words of sentences ("the", "was", "after").
std::span<const std::u16string_view> nameUnitWords();
std::span<const std::u16string_view> nameTimeWords();
std::span<const std::u16string_view> nameUseWords();
// The words of the end of the boil and of the whirlpool, which no row's name
// of any kind holds ("Honey At Flameout", "Boil").
std::span<const std::u16string_view> nameBoilWords();
std::span<const std::u16string_view> nameTargetWords();
// The scales of a malt's colour ("Lovibond", "EBC", "SRM"): a name holds none,
// and a number glued to one is a colour, no code.
std::span<const std::u16string_view> nameScaleWords();
std::span<const std::u16string_view> nameSentenceWords();

// Words that raise or lower a stage's temperature on the way ("free rise
// to 72F", "ramp to 68F", "raise to 20 °C"): the later temperature is no
// temperature of its own stage.
std::span<const std::u16string_view> rampWords();

// Measures of a size ("40 cm each") and of volumes the unit lists do not
// keep ("40 pints", "50 bottles"), as notes of a line.
std::span<const std::u16string_view> sizeWords();
std::span<const std::u16string_view> otherVolumeWords();

// Containers counted with a weight each ("2 cans (29 oz each)").
std::span<const std::u16string_view> containerWords();

// Words of how an ingredient is made ready ("split", "crushed", "toasted"):
// after a comma, a note of it, no part of its name ("1 vanilla bean, split").
std::span<const std::u16string_view> preparationWords();

// Words that count an ingredient in pieces ("2 tablets", "1 capsule", "1
// Tablette"), with their plurals: the unit is each, and the word is no part
// of the ingredient's name.
std::span<const std::u16string_view> countWords();

// Words that describe an ingredient with a word of a kind and name none
// ("pre-hopped", "malty", "fruity", "roasty"): a kind or a colour is never
// read from them ("1.8 kg tin of bitter kit (pre-hopped)" is no hop, "US-05
// (fruity)" no fruit).
std::span<const std::u16string_view> describingWords();

// Words that say an extract or a kit holds its hops already ("hopped",
// "pre-hopped", "gehopft"), and the words before them that say it does not
// ("unhopped", "non-hopped") or say how hops are used ("dry hopped"); and
// the words of a kit ("kit"). The bitterness of such hops is not known.
std::span<const std::u16string_view> hoppedWords();
std::span<const std::u16string_view> notHoppedWords();
std::span<const std::u16string_view> kitWords();

// What a mail program puts before a subject: the words of a reply or a
// forward in the languages mail is written in ("Re", "AW", "Antw", "Odp",
// "Fwd", "WG", "Doorst"), each with a count after it or not ("Re(2):",
// "RE[3]:", "Re^2:").
std::span<const std::u16string_view> replyWords();

// The names of the tags of forum and page markup ("[b]", "[/quote]",
// "<strong>"): marks of the page, no part of a line's words.
std::span<const std::u16string_view> markupTags();

// Where the wort of a recipe stands, by the words of a line that gives its
// volume: the kettle it is boiled in ("boiler", "kettle", "pre-boil"), or the
// fermenter it goes into ("fermenter", "bucket", "made up to"). A volume
// stated beside one is a fact of the recipe: its boil or its batch.
std::span<const std::u16string_view> kettleWords();
std::span<const std::u16string_view> fermenterWords();

// Words of the pitching and the fermentation ("pitch", "ferment",
// "Gärung"): a temperature beside one is a fact of the recipe.
std::span<const std::u16string_view> fermentingWords();

// Words of a volume that is no volume of the wort itself, though a kettle
// or a fermenter stands beside it: what boils off, is lost or left behind,
// is added as water, or what a vessel holds ("boil-off", "trub", "holds").
std::span<const std::u16string_view> notWortWords();

} // namespace qv::reader::lexicon
