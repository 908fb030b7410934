#include "library/RecipeExchange.h"
#include "services/Global.h"
#include "common/FileIO.h"
#include "common/ImportReader.h"
#include "common/TextRules.h"
#include "library/RecipeStore.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/Recipes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

namespace qv::exchange {

namespace {

const QString kHeader = QStringLiteral("<Recipe_Format_1.0>");
const QLatin1String kCrLf("\r\n");
// Stands for a comma inside comments (byte 0xB8 in the file).
const QChar kCedilla(0x00B8);

// ---- writing helpers ---------------------------------------------------------

// Every number of the file is written whole, so that the recipe read back
// has the very numbers it was written from; "." is the point on every desktop.
// A number in the form of its display pattern where that reads back as the
// number itself, else with every digit it needs: a volume of 5.25 is no 5.3,
// an amount of 0.025 kg no 0.03.
QString number(double value, const char16_t* pattern) { return fileNumber(value, pattern); }

// The general form: the shortest that reads back, no zero before the point (".5").
QString general(double value) { return fileGeneralNumber(value); }

// A positive number in its pattern's form (whole as number() writes it); zero
// or less as the text that stands for the reader's default.
QString positiveOr(double value, const char16_t* pattern, const QString& none)
{
    return value > 0 ? number(value, pattern) : none;
}

// A yeast's attenuation, a fraction, in percent: the fraction's own digits
// with the point moved two places ("0.725" is "72.5"), which the reader moves
// back, so the very fraction is read.
QString percentOf(double fraction)
{
    QString t = fileNumber(fraction);
    if (t.contains(QLatin1Char('E'))) return number(fraction * 100, u"0");
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString decimals = dot < 0 ? QString() : t.mid(dot + 1);
    decimals = decimals.leftJustified(2, QLatin1Char('0'));
    whole += decimals.left(2);
    decimals = decimals.mid(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + whole + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals);
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The name of a list entry; an index outside the list has none and is written
// as empty quotes, which the reader takes as its default.
QString nameOf(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QString withTildes(const QString& text)
{
    QString t = trimBlanks(text);
    return commasToTildes(t);
}

QString withCedillas(const QString& text)
{
    QString t = trimBlanks(text);
    t.replace(QLatin1Char(','), kCedilla);
    return t;
}

// Every line break of the comment becomes CR LF, the file's line end.
QString crLfLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kCrLf;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

class LineWriter {
public:
    void line(const QString& tag, const QStringList& pairs = {})
    {
        text_ += tag;
        if (!pairs.isEmpty()) text_ += QLatin1Char(' ') + pairs.join(QStringLiteral(", "));
        text_ += kCrLf;
    }
    void raw(const QString& text) { text_ += text + kCrLf; }
    const QString& text() const { return text_; }

private:
    QString text_;
};

QString pair(const char* key, const QString& value) { return QLatin1String(key) + QLatin1Char('=') + value; }

const char* const kItemTags[4] = {"<Malt>", "<Hops>", "<Other>", "<Yeast>"};

QStringList itemPairs(const RecipeItemRecord& it)
{
    QStringList p;
    p << pair("Type", quoted(withTildes(it.itemName))) << pair("Quantity", number(it.quantity, u"0.0#"));
    switch (it.itemType) {
    case 0:
        p << pair("Units", quoted(nameOf(weightUnits, it.units))) << pair("Extraction", number(it.characteristic, u"0.000"))
          << pair("Mash", quoted(it.mash != 0 ? QStringLiteral("Yes") : QStringLiteral("No")))
          // A malt's colour as the recipe holds it, no more decimals than it
          // has: rounded to a whole number (1.8 to 2), the recipe read back
          // would have another colour.
          << pair("Color", general(it.colorOrBoilTime));
        break;
    case 1:
        p << pair("Units", quoted(nameOf(weightUnits, it.units))) << pair("Alpha", number(it.characteristic, u"0.0"))
          << pair("BoilTime", number(it.colorOrBoilTime, u"0"));
        break;
    case 2: p << pair("Units", quoted(nameOf(otherUnits, it.units))); break;
    default:
        p << pair("Units", quoted(nameOf(yeastUnits, it.units)))
          << pair("Attenuation", percentOf(it.characteristic));
        break;
    }
    // A cost below a cent keeps the decimals it has (0.0016 "0.0016", 1.25 "1.25").
    if (defaultSettings.IncludeCost == 1 && it.unitCost > 0) p << pair("UnitCost", number(it.unitCost, u"0.00"));
    return p;
}

QString containerName(int v)
{
    switch (v) {
    case 0: return QStringLiteral("Bottles");
    case 1: return QStringLiteral("Kegs");
    case 2: return QStringLiteral("Bottles & Kegs");
    default: return QStringLiteral("Other");
    }
}

QString carbonationName(int v)
{
    switch (v) {
    case 0: return QStringLiteral("Priming");
    case 1: return QStringLiteral("Kraeusening");
    case 2: return QStringLiteral("Forced CO2");
    default: return QStringLiteral("None");
    }
}

// ---- reading -------------------------------------------------------------------

QString overlongText(const QString& fileName)
{
    return QStringLiteral("The Text of ") + fileName + QStringLiteral(" Runs Past ") + QString::number(kMaxExchangeText) +
           QStringLiteral(" Characters Without an End");
}

// The file as a stream of fields, read line by line: only the text of the
// field being read is held (a comment over many lines at most), never the file.
class FieldReader {
public:
    explicit FieldReader(ImportLineReader& lines) : lines_(lines) {}

    bool atEnd() { return !has(pos_); }
    // 0, kOverlongText once the text ran past what the format holds, or the
    // error number of a read that failed; the reading ends there.
    int error() const { return error_; }

    QString next()
    {
        // What was read is let go before the next field.
        t_.remove(0, pos_);
        pos_ = 0;
        skipBlanks();
        if (atEnd()) return {};
        return t_.at(pos_) == QLatin1Char('"') ? quotedField() : plainField();
    }

private:
    // Whether the text holds index i, reading lines up to it as needed.
    bool has(qsizetype i)
    {
        while (i >= t_.size())
            if (!readLine()) return false;
        return true;
    }

    bool readLine()
    {
        if (ended_) return false;
        QString line;
        if (!lines_.next(line)) {
            ended_ = true;
            error_ = lines_.error();
            return false;
        }
        if (lines_.cut() || t_.size() + line.size() > kMaxExchangeText) {
            ended_ = true;
            error_ = kOverlongText;
            return false;
        }
        t_ += line;
        t_ += lines_.lineEnd();
        return true;
    }

    static bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
    bool isBlank(qsizetype i) { return has(i) && (t_.at(i) == QLatin1Char(' ') || t_.at(i) == QLatin1Char('\t')); }

    void consumeLineEnd()
    {
        if (t_.at(pos_) == QLatin1Char('\r')) {
            ++pos_;
            if (has(pos_) && t_.at(pos_) == QLatin1Char('\n')) ++pos_;
        } else {
            ++pos_;
        }
    }

    // Runs to the closing quote, commas and line breaks included; a doubled
    // quote inside stands for one quote.
    QString quotedField()
    {
        QString f;
        ++pos_;
        while (has(pos_)) {
            const QChar c = t_.at(pos_);
            if (c == QLatin1Char('"')) {
                if (has(pos_ + 1) && t_.at(pos_ + 1) == QLatin1Char('"')) {
                    f += c;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            f += c;
            ++pos_;
        }
        // Up to and including the comma or line end after the closing quote.
        while (has(pos_)) {
            const QChar c = t_.at(pos_);
            if (c == QLatin1Char(',')) {
                ++pos_;
                break;
            }
            if (isLineEnd(c)) {
                consumeLineEnd();
                break;
            }
            ++pos_;
        }
        return f;
    }

    // A key=value pair. A value in quotes runs to its closing quote, commas
    // and line breaks inside it included ("Porter, Smith & Jones"); the
    // closing quote is the one followed by a comma, a line end or the end.
    QString plainField()
    {
        const qsizetype start = pos_;
        while (has(pos_) && t_.at(pos_) != QLatin1Char(',') && !isLineEnd(t_.at(pos_))) {
            if (t_.at(pos_) == QLatin1Char('=')) {
                ++pos_;
                skipBlanks();
                if (has(pos_) && t_.at(pos_) == QLatin1Char('"')) {
                    if (const qsizetype close = closingQuote(pos_ + 1); close >= 0) {
                        pos_ = close + 1;
                        skipBlanks();
                        break;
                    }
                }
                continue;
            }
            ++pos_;
        }
        const QString f = t_.mid(start, pos_ - start);
        if (has(pos_)) {
            if (t_.at(pos_) == QLatin1Char(','))
                ++pos_;
            else
                consumeLineEnd();
        }
        return f;
    }

    void skipBlanks()
    {
        while (isBlank(pos_)) ++pos_;
    }

    // The first quote from `from` on that is followed by blanks and then a
    // comma, a line end or the end of the text; -1 when there is none. A value
    // never runs into the next tag line, so a quote left open costs one line
    // only (and the search reads no further than that line).
    qsizetype closingQuote(qsizetype from)
    {
        for (qsizetype q = from;; ++q) {
            for (; has(q) && t_.at(q) != QLatin1Char('"'); ++q)
                if (isLineEnd(t_.at(q)) && has(q + 1) && t_.at(q + 1) == QLatin1Char('<')) return -1;
            if (!has(q)) return -1;
            qsizetype i = q + 1;
            while (isBlank(i)) ++i;
            if (!has(i) || t_.at(i) == QLatin1Char(',') || isLineEnd(t_.at(i))) return q;
        }
    }

    ImportLineReader& lines_;
    QString t_;
    qsizetype pos_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// What one reading fills before it becomes the current recipe.
using ScratchRecipe = RecipeData;

// The whole number of a value: nearest, halves to the even neighbour.
int16_t wholeNumber(const QString& value) { return toInt16(val(value)); }

// BoilTime must be a number as a whole.
std::optional<double> strictNumber(const QString& value)
{
    if (auto n = parseFileNumber(value)) return n;
    return parseStrict(value);
}

QString unCedilla(QString text)
{
    text.replace(kCedilla, QLatin1Char(','));
    return text;
}

bool soundsUnmashed(const QString& name)
{
    const QString n = name.toLower();
    for (const char* w : {"dme", "honey", "sugar", "syrup", "ext"})
        if (n.contains(QLatin1String(w))) return true;
    return false;
}

// The measure system a volume unit belongs to: 0-2 US, 3-4 metric, 5-7 imperial.
int16_t measureSystemOfVolumeUnit(int unit) { return unit <= 2 ? 0 : unit <= 4 ? 1 : 2; }

class Reader {
public:
    Reader(FieldReader& in, ScratchRecipe& s, const UniqueNameFn& uniqueName) : in_(in), s_(s), uniqueName_(uniqueName)
    {
    }

    // Reads the fields after the header; 0 or the error that stopped it.
    int run()
    {
        s_.recipe.recipeVolumeUnits = -1;
        do {
            QString field = in_.next();
            bool firstOfLine = false;
            if (field.startsWith(QLatin1Char('<'))) {
                const qsizetype gt = field.indexOf(QLatin1Char('>'), 1);
                tag_ = gt < 0 ? QString() : field.left(gt + 1);
                field = trimBlanks(QStringView(field).mid(gt + 1));
                index_ = 0;
                firstOfLine = true;
            }
            QString key, value;
            const qsizetype eq = field.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                key = field.left(eq);
                value = trimBlanks(QStringView(field).mid(eq + 1));
                if (value.startsWith(QLatin1Char('"'))) {
                    value.remove(0, 1);
                    if (value.endsWith(QLatin1Char('"'))) value.chop(1);
                }
                value.replace(QLatin1Char('~'), QLatin1Char(','));
            }
            if (const int err = apply(firstOfLine, key, value)) return err;
        } while (!in_.atEnd());
        return 0;
    }

    int itemCount() const { return count_; }

private:
    bool is(const char* t) const { return tag_ == QLatin1String(t); }

    int apply(bool firstOfLine, const QString& key, const QString& value)
    {
        RecipeRecord& r = s_.recipe;
        auto k = [&](const char* name) { return key == QLatin1String(name); };

        // What works whether reading is on or not.
        if (is("<Recipe>") && k("Name")) {
            r.recipeName = fixedField(uniqueName_ ? uniqueName_(value) : value, 60);
            reading_ = true;
            return 0;
        }
        if (is("<Recipe>") && k("Type")) {
            r.recipeType = findUnitIndex(recipeTypes, 6, value, 0);
            reading_ = true;
            return 0;
        }
        if (is("<Comments_Start>")) {
            s_.comments = in_.next();
            return 0;
        }
        if (is("<End_Recipe_Format>")) {
            reading_ = false;
            return 0;
        }
        if (!reading_) return 0;

        const double n = val(value);
        if (is("<Recipe>")) {
            if (k("Code")) r.idCode = fixedField(value, 10);
            else if (k("Label")) r.labelText = fixedField(value, 35);
            else if (k("Date")) r.dateCreated = fixedField(value, 11);
            else if (k("Style")) r.styleName = fixedField(value, 60);
            else if (k("BoilTime")) {
                const std::optional<double> b = strictNumber(value);
                if (!b) return errTypeMismatch;
                r.boilTime = *b;
            }
        } else if (is("<Volume>")) {
            if (k("Initial")) r.initialVolume = n;
            else if (k("Final")) r.finalVolume = n;
            else if (k("Units")) readVolumeUnits(value);
        } else if (is("<Color>")) {
            if (k("Value")) r.color = n;
        } else if (is("<Bitterness>")) {
            if (k("Value")) r.bitterness = wholeNumber(value);
        } else if (is("<Gravity>")) {
            if (k("Original")) r.originalGravity = n;
            else if (k("Final")) r.finalGravity = n;
            else if (k("Alcohol")) r.alcohol = n;
        } else if (const int kind = itemKind(); kind >= 0) {
            if (firstOfLine) {
                if (count_ >= kMaxRecipeItems) return errSubscriptRange;
                ++count_;
                RecipeItemRecord& it = s_.items[count_];
                it.itemType = static_cast<int16_t>(kind);
                it.itemName = fixedField(QString(), 50);
                it.quantity = 0;
                it.units = -1;
                it.unitCost = 0;
                it.characteristic = 0;
                it.colorOrBoilTime = 0;
                it.mash = 0;
            }
            if (count_ > 0) itemKey(kind, s_.items[count_], key, value, n);
        } else if (is("<Mash>")) {
            const bool step = index_ >= 0 && index_ < kMashSteps;
            if (k("Type")) r.mashType = findUnitIndex(mashTypes, 5, value, 0);
            else if (k("Efficiency")) r.mashEfficiency = n;
            else if (k("Rate")) r.mashRate = n;
            else if (k("Index")) index_ = wholeNumber(value);
            else if (k("Temp") && step) r.mashTemp[index_] = n;
            else if (k("Time") && step) r.mashTime[index_] = n;
            else if (k("Comments") && step) r.mashComments[index_] = fixedField(unCedilla(value), 40);
        } else if (is("<Sparge>")) {
            if (k("Volume")) r.spargeVolume = n;
            else if (k("Quarts")) {
                r.spargeVolume = n / 4;
                r.spargeUnits = 1;
            } else if (k("Units")) {
                const qsizetype i = qv::volumeUnits.indexOf(value);
                r.spargeUnits = static_cast<int16_t>(i >= 0 && i <= 7 ? i : 1);
            } else if (k("Temp")) r.spargeTemp = n;
            else if (k("Rate")) r.spargeRate = n;
        } else if (is("<Fermentation>")) {
            if (k("Primary") || k("Secondary") || k("Tertiary")) {
                index_ = k("Primary") ? 0 : k("Secondary") ? 1 : 2;
                r.fermentDuration[index_] = n;
                // A used stage without a Temp pair has no temperature given.
                r.fermentTemp[index_] = n > 0 ? kNoTemperature : 0;
            } else if (index_ >= 0 && index_ < 3) {
                if (k("Units")) r.fermentUnits[index_] = findUnitIndex(timeUnits, 2, value, 0);
                else if (k("Temp")) r.fermentTemp[index_] = n;
                else if (k("Vessel")) r.fermentVessel[index_] = findUnitIndex(fermenterMaterials, 2, value, 0);
            }
        } else if (is("<Priming>") || is("<Conditioning>")) {
            if (k("Container")) {
                r.primingContainer = value == QLatin1String("Other")            ? 3
                                     : value == QLatin1String("Bottles & Kegs") ? 2
                                     : value == QLatin1String("Kegs")           ? 1
                                                                                : 0;
            } else if (k("Carbonation")) {
                r.carbonation = value == QLatin1String("None")          ? 3
                                : value == QLatin1String("Forced CO2")  ? 2
                                : value == QLatin1String("Kraeusening") ? 1
                                                                        : 0;
            } else if (k("Comments")) {
                r.primingComments = fixedField(unCedilla(value), 80);
            }
        } else if (is("<Aging>")) {
            if (k("Count")) r.agingCount = wholeNumber(value);
            else if (k("Units")) r.agingUnits = findUnitIndex(timeUnits, 2, value, 0);
            else if (k("Temp")) r.agingTemp = n;
        }
        return 0;
    }

    int itemKind() const
    {
        for (int i = 0; i < 4; ++i)
            if (is(kItemTags[i])) return i;
        return -1;
    }

    void itemKey(int kind, RecipeItemRecord& it, const QString& key, const QString& value, double n) const
    {
        auto k = [&](const char* name) { return key == QLatin1String(name); };
        const Preferences& p = defaultSettings;
        if (k("Type")) {
            it.itemName = fixedField(value, 50);
            if (kind == 0) it.mash = soundsUnmashed(value) ? 0 : -1;
        } else if (k("Quantity")) {
            it.quantity = n;
        } else if (k("UnitCost")) {
            it.unitCost = n;
        } else if (k("Units")) {
            switch (kind) {
            case 0: it.units = findUnitIndex(weightUnits, 3, value, p.MaltUnits); break;
            case 1: it.units = findUnitIndex(weightUnits, 3, value, p.HopsUnits); break;
            case 2: it.units = findUnitIndex(otherUnits, 13, value, p.OtherUnits); break;
            default: it.units = findUnitIndex(yeastUnits, 3, value, p.YeastUnits); break;
            }
        } else if (kind == 0) {
            if (k("Extraction")) it.characteristic = n;
            else if (k("Mash")) it.mash = value == QLatin1String("Yes") ? -1 : 0;
            else if (k("Color")) it.colorOrBoilTime = n;
        } else if (kind == 1) {
            if (k("Alpha")) it.characteristic = n;
            else if (k("BoilTime")) {
                it.colorOrBoilTime = n;
                if (s_.recipe.boilTime < n) s_.recipe.boilTime = n;
            }
        } else if (kind == 3) {
            if (k("Attenuation")) {
                // Percent as written: the point moved back in its digits.
                const double a = valScaled(value, -2);
                it.characteristic = a < 0.5 || a > 0.95 ? p.YeastAttenuation : a;
            }
        }
    }

    // A volume unit's name (what the writer writes) gives the unit and its
    // measure system; a number (older files) is the measure system.
    void readVolumeUnits(const QString& value)
    {
        RecipeRecord& r = s_.recipe;
        if (value.isEmpty()) return;
        const int16_t unit = findUnitIndex(qv::volumeUnits, 7, value, -1);
        if (unit >= 0) {
            r.recipeVolumeUnits = unit;
            r.recipeUnitType = measureSystemOfVolumeUnit(unit);
            return;
        }
        const double system = std::floor(val(value));
        r.recipeUnitType = system > 2 ? 0 : static_cast<int16_t>(std::max(system, -1.0));
        static const int16_t systemUnit[3] = {1, 4, 6};
        if (r.recipeVolumeUnits == -1 && r.recipeUnitType >= 0) r.recipeVolumeUnits = systemUnit[r.recipeUnitType];
    }

    FieldReader& in_;
    ScratchRecipe& s_;
    const UniqueNameFn& uniqueName_;
    bool reading_ = false;
    int count_ = 0;
    QString tag_;
    int index_ = 0; // mash step or fermentation stage
};

int16_t validOr(const QStringList& list, int index, int16_t preferred)
{
    if (index >= 0 && index < list.size()) return static_cast<int16_t>(index);
    return checkedIndex(list, preferred, 0);
}

// Units the file left unset (or gave as a negative number) become the
// preference units: they are used as list indexes everywhere.
void fillMissingUnits(ScratchRecipe& s, int itemCount)
{
    const Preferences& p = defaultSettings;
    RecipeRecord& r = s.recipe;
    r.recipeVolumeUnits = validOr(qv::volumeUnits, r.recipeVolumeUnits, p.VolumeUnits);
    r.recipeUnitType = validOr(measureSystems, r.recipeUnitType, p.UnitMeasure);
    for (int i = 1; i <= itemCount; ++i) {
        RecipeItemRecord& it = s.items[i];
        switch (it.itemType) {
        case 0: it.units = validOr(weightUnits, it.units, p.MaltUnits); break;
        case 1: it.units = validOr(weightUnits, it.units, p.HopsUnits); break;
        case 2: it.units = validOr(otherUnits, it.units, p.OtherUnits); break;
        default: it.units = validOr(yeastUnits, it.units, p.YeastUnits); break;
        }
    }
}

} // namespace

// ---- writing -----------------------------------------------------------------------

QString exchangeText(const RecipeData& recipe)
{
    const RecipeRecord& r = recipe.recipe;
    LineWriter w;
    w.line(kHeader);

    QStringList head{pair("Type", quoted(nameOf(recipeTypes, r.recipeType))),
                       pair("Name", quoted(withTildes(r.recipeName))), pair("BoilTime", number(r.boilTime, u"0"))};
    const std::pair<const char*, const QString*> optional[] = {
        {"Date", &r.dateCreated}, {"Code", &r.idCode}, {"Label", &r.labelText}, {"Style", &r.styleName}};
    for (const auto& [key, text] : optional)
        if (!trimBlanks(*text).isEmpty()) head << pair(key, quoted(withTildes(*text)));
    w.line(QStringLiteral("<Recipe>"), head);

    const QString volumeUnit = quoted(nameOf(volumeUnits, r.recipeVolumeUnits));
    w.line(QStringLiteral("<Volume>"), {pair("Initial", number(r.initialVolume, u"0.0")),
                                        pair("Final", number(r.finalVolume, u"0.0")), pair("Units", volumeUnit)});
    w.line(QStringLiteral("<Color>"), {pair("Value", number(r.color, u"0")), pair("Units", quoted(QStringLiteral("Lovi")))});
    w.line(QStringLiteral("<Bitterness>"),
           {pair("Value", QString::number(r.bitterness)), pair("Units", quoted(QStringLiteral("IBU")))});
    w.line(QStringLiteral("<Gravity>"), {pair("Original", number(r.originalGravity, u"0.000")),
                                         pair("Final", number(r.finalGravity, u"0.000")),
                                         pair("Alcohol", number(r.alcohol, u"0.0"))});

    const int count = std::clamp<int>(r.itemCount, 0, kMaxRecipeItems);
    for (int i = 1; i <= count; ++i) {
        const RecipeItemRecord& it = recipe.items[i];
        // A kind outside the four has no line of its own.
        if (it.itemType < 0 || it.itemType > 3) continue;
        w.line(QLatin1String(kItemTags[it.itemType]), itemPairs(it));
    }

    QStringList mash{pair("Type", quoted(nameOf(mashTypes, r.mashType)))};
    const bool mashed = r.mashType != 0;
    if (mashed) {
        // No efficiency or rate is written as the reader's default.
        mash << pair("Efficiency", positiveOr(r.mashEfficiency, u"0", QStringLiteral("100")))
             << pair("Rate", positiveOr(r.mashRate, u"0.00", QStringLiteral("0.40")));
    }
    w.line(QStringLiteral("<Mash>"), mash);
    if (mashed) {
        for (int s = 0; s < kMashSteps; ++s) {
            if (!(r.mashTime[s] > 0)) continue;
            QStringList step{pair("Index", QString::number(s)), pair("Temp", general(r.mashTemp[s])),
                             pair("Time", general(r.mashTime[s]))};
            if (!trimBlanks(r.mashComments[s]).isEmpty()) step << pair("Comments", quoted(withCedillas(r.mashComments[s])));
            w.line(QStringLiteral("<Mash>"), step);
        }
        w.line(QStringLiteral("<Sparge>"),
               {pair("Volume", number(r.spargeVolume, u"0.0")), pair("Units", volumeUnit),
                pair("Temp", general(r.spargeTemp)), pair("Rate", positiveOr(r.spargeRate, u"0.00", QStringLiteral("0.40")))});
    }

    for (int s = 0; s < 3; ++s) {
        if (!(r.fermentDuration[s] > 0)) continue;
        QStringList stage{fermentStages.value(s) + QLatin1Char('=') + general(r.fermentDuration[s]),
                          pair("Units", quoted(nameOf(timeUnits, r.fermentUnits[s])))};
        // A temperature not given is left out, never written as a number.
        if (r.fermentTemp[s] != kNoTemperature) stage << pair("Temp", general(r.fermentTemp[s]));
        stage << pair("Vessel", quoted(nameOf(fermenterMaterials, r.fermentVessel[s])));
        w.line(QStringLiteral("<Fermentation>"), stage);
    }

    w.line(QStringLiteral("<Priming>"), {pair("Container", quoted(containerName(r.primingContainer))),
                                         pair("Carbonation", quoted(carbonationName(r.carbonation))),
                                         pair("Comments", quoted(withCedillas(r.primingComments)))});

    if (r.agingCount > 0) {
        QStringList aging{pair("Count", QString::number(r.agingCount)),
                          pair("Units", quoted(nameOf(timeUnits, r.agingUnits)))};
        if (r.agingTemp > 0) aging << pair("Temp", number(r.agingTemp, u"0"));
        w.line(QStringLiteral("<Aging>"), aging);
    }

    w.line(QStringLiteral("<Comments_Start>"));
    QString comment = crLfLines(trimBlanks(recipe.comments));
    comment.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    w.raw(quoted(comment));
    w.line(QStringLiteral("<Comments_End>"));
    w.line(QStringLiteral("<End_Recipe_Format>"));
    return w.text();
}

int exportRecipe(const RecipeData& recipe, QIODevice& out)
{
    const QByteArray bytes = toCp1252(exchangeText(recipe));
    errno = 0;
    if (out.write(bytes) != bytes.size()) return errno == ENOSPC ? errDiskFull : errDeviceIO;
    if (auto* f = qobject_cast<QFileDevice*>(&out); f && !f->flush()) return errno == ENOSPC ? errDiskFull : errDeviceIO;
    return errNone;
}

bool exportRecipeToFile(const RecipeData& recipe, const QString& path)
{
    // A failure names the file, as every save of a file the brewer named does.
    return saveUserFile(path, toCp1252(exchangeText(recipe)), QDir::toNativeSeparators(path),
                        QString::fromLatin1(kExportProcName)) == errNone;
}

// ---- reading ---------------------------------------------------------------------------

ImportResult importRecipe(QIODevice& file, RecipeData& into, const UniqueNameFn& uniqueName)
{
    ImportResult result;
    // Windows-1252 by the format, whatever the bytes might pass for.
    ImportLineReader lines(file, kMaxExchangeText, ImportEncoding::Cp1252);
    FieldReader in(lines);
    bool found = false;
    while (!in.atEnd()) {
        if (in.next() == kHeader) {
            found = true;
            break;
        }
    }
    if (!found || in.atEnd()) {
        result.error = in.error();
        return result;
    }
    result.recognized = true;

    ScratchRecipe s{newRecipeRecord(), into.items, QString()};
    Reader reader(in, s, uniqueName);
    result.error = reader.run();
    if (result.error == 0) result.error = in.error();
    // A reading that stopped part-way keeps the ingredients read so far.
    s.recipe.itemCount = static_cast<int16_t>(reader.itemCount());
    fillMissingUnits(s, reader.itemCount());
    into = s;
    return result;
}

ImportResult importRecipe(const QByteArray& bytes, RecipeData& into, const UniqueNameFn& uniqueName)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return importRecipe(buffer, into, uniqueName);
}

ImportResult importRecipeFromFile(const QString& path, RecipeData& into, const UniqueNameFn& uniqueName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return importRecipe(f, into, uniqueName);
}

QString notRecognizedMessage(const ImportResult& result, const QString& fileName)
{
    if (result.error == kOverlongText) return overlongText(fileName) + QStringLiteral(": ") + QLatin1String(kNotRecognizedMessage);
    // Named: a file handed over by another start comes without a dialog that showed it.
    if (!fileName.isEmpty()) return fileName + QStringLiteral(": ") + QLatin1String(kNotRecognizedMessage);
    return QString::fromLatin1(kNotRecognizedMessage);
}

QString partialReadMessage(int error, const QString& fileName)
{
    switch (error) {
    case errSubscriptRange:
        return QStringLiteral("More Than 25 Ingredients in ") + fileName +
               QStringLiteral(", the Recipe is Imported Up to the 26th Ingredient");
    case errTypeMismatch:
        return QStringLiteral("Boil Time is Not a Number in ") + fileName +
               QStringLiteral(", the Recipe is Imported Up to the Boil Time");
    case kOverlongText: return overlongText(fileName) + QStringLiteral(", the Recipe is Imported Up to There");
    default:
        return QStringLiteral("Error #") + QString::number(error) + QStringLiteral(" (") + errorDescription(error) +
               QStringLiteral(") Reading ") + fileName + QStringLiteral(", the Recipe is Imported as Read");
    }
}

} // namespace qv::exchange
