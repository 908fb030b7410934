/*
 * Keeps the account of where a line's numbers went, as a list of entries that the rules mark one
 * by one. Opening the ledger clears that list and fills it in line order, so numbers taken out
 * beforehand must be added after it. Apart from the retaking of a field, marking touches only
 * entries still at Field::None, so the first rule to claim a number keeps it. What stays at None
 * is what leftOver reports. The `by` texts are kept as bare pointers and must outlive the ledger,
 * as string literals do.
 */
#include "library/ReaderLedger.h"
#include "library/ReaderNumbers.h"
#include "library/ReaderWords.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace qv::reader {

namespace {

// The tolerance is relative, with a floor for small numbers: 60 and 60.00000001 differ by 1e-8,
// within 6e-8, so they agree.
bool same(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

} // namespace

// The places in `tokens` index into `lower`, so both must come from the same text.
void Ledger::open(QStringView lower, const LineTokens& tokens)
{
    entries_.clear();
    for (const NumberToken& t : tokens.numbers) {
        if (t.role == NumberToken::Role::Point) continue;
        LedgerEntry e;
        e.text = lower.sliced(t.begin, t.end - t.begin).toString();
        e.first = valueFrom(e.text, 1);
        // Only a fraction, a range or a mixed number reads as other than its first number.
        const bool plain = std::all_of(e.text.begin(), e.text.end(), [](QChar c) { return isNumberChar(c); });
        e.value = plain ? e.first : parseValue(e.text).value;
        e.begin = t.begin;
        // Kept because the token's role is gone later, when takeNameParts looks for these entries.
        e.namePart = t.role == NumberToken::Role::ProductCode || t.role == NumberToken::Role::NamePart;
        // A date or a time of day is no field's, whatever the line is.
        if (t.role == NumberToken::Role::Clock) {
            // Marked at once, so no take method can claim a clock time as an amount.
            e.field = Field::Reason;
            e.by = "a date or a time of day";
        }
        entries_.push_back(std::move(e));
    }
}

// `begin` stays -1 and `namePart` false, so takeAt(-1) can find the entry and takeNameParts passes
// it by.
void Ledger::add(const QString& text, double value, Field field, const char* by)
{
    LedgerEntry e;
    e.text = text;
    e.value = value;
    e.first = valueFrom(text, 1);
    e.field = field;
    e.by = by;
    entries_.push_back(std::move(e));
}

// Repeated calls with -1 walk through the added numbers in order, since those already marked are
// skipped.
bool Ledger::takeAt(qsizetype begin, Field field, const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.begin != begin || e.field != Field::None) continue;
        e.field = field;
        e.by = by;
        return true;
    }
    return false;
}

bool Ledger::take(double value, Field field, const char* by)
{
    // A number written as it reads first ("60"), then one that starts with it ("3-4").
    for (const bool whole : {true, false}) {
        // With "3-4" and a later "3" both free, 3 goes to the plain "3"; a second call for 3 then
        // gets "3-4".
        for (LedgerEntry& e : entries_) {
            if (e.field != Field::None || !(whole ? same(e.value, value) : same(e.first, value))) continue;
            e.field = field;
            e.by = by;
            return true;
        }
    }
    return false;
}

bool Ledger::takeText(QStringView text, Field field, const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.field != Field::None || QStringView(e.text).compare(text, Qt::CaseInsensitive) != 0) continue;
        e.field = field;
        e.by = by;
        return true;
    }
    return false;
}

// The piece has places of its own, so its numbers are matched by text or value, not by where they
// start.
void Ledger::takeIn(QStringView piece, Field field, const char* by)
{
    QString lower = piece.toString().toLower();
    const LineTokens tokens = tokenize(lower);
    for (const NumberToken& t : tokens.numbers) {
        if (t.role == NumberToken::Role::Point || t.role == NumberToken::Role::Clock) continue; // taken at open
        const QStringView text = QStringView(lower).sliced(t.begin, t.end - t.begin);
        // By value, a code's digits could claim a plain number elsewhere in the line.
        if (t.role == NumberToken::Role::ProductCode || t.role == NumberToken::Role::NamePart)
            takeText(text, field, by);
        else
            take(parseValue(text).value, field, by) || take(valueFrom(text.toString(), 1), field, by);
    }
}

// The order of the tests decides: an ordinal comes before a day, a day before a temperature, and
// that before minutes and longer times.
void Ledger::takeNote(QStringView note, bool (*minutes)(double, void*), void* context)
{
    const QString lower = note.toString().toLower();
    const LineTokens tokens = tokenize(lower);
    for (const NumberToken& t : tokens.numbers) {
        if (t.role == NumberToken::Role::Point || t.role == NumberToken::Role::Clock) continue;
        const QStringView text = QStringView(lower).sliced(t.begin, t.end - t.begin);
        const double v = parseValue(text).value;
        // Skipping blanks and hyphens makes "15-min" and "15 min" read alike.
        qsizetype k = t.end;
        while (k < lower.size() && (lower[k] == u' ' || lower[k] == u'-')) ++k;
        const QStringView after = QStringView(lower).sliced(k);
        const QStringView before = QStringView(lower).first(t.begin).trimmed();
        bool dayBefore = false;
        for (const std::u16string_view w : lexicon::dayWords())
            if (before.endsWith(QStringView(w))) dayBefore = true;
        // A lone "d" counts when no letter follows: "3 d" is a day, "3 dry" is not.
        const bool day = dayBefore || startsWithWordOf(after, lexicon::dayWords()) || after.startsWith(u"days") ||
                         after.startsWith(u"tage") || (after.startsWith(u'd') && (after.size() == 1 || !after[1].isLetter()));
        // An ordinal ("2nd dry hop") numbers the addition.
        const bool ordinal = t.role == NumberToken::Role::NamePart &&
                             (after.startsWith(u"st") || after.startsWith(u"nd") || after.startsWith(u"rd") ||
                              after.startsWith(u"th")) &&
                             (after.size() == 2 || !after[2].isLetter());
        if (ordinal) {
            takeText(text, Field::Reason, "the number of an addition");
        } else if (day) {
            take(v, Field::Reason, "the day it goes in");
        } else if (t.temperature || t.scale != Scale::None) {
            take(v, Field::Reason, "the temperature it goes in at");
        } else if (startsWithWordOf(after, lexicon::minuteWords())) {
            // When the callback accepts the minutes, the entry stays unmarked here and its owner
            // has to claim it.
            if (!(minutes && minutes(v, context))) take(v, Field::Reason, "the time it goes in");
        } else if (startsWithWordOf(after, lexicon::hourWords()) ||
                   std::any_of(lexicon::timeWords().begin(), lexicon::timeWords().end(),
                               [&](const lexicon::TimeWord& w) { return w.unit > 0 && after.startsWith(QStringView(w.word)); })) {
            // Hours, or weeks or months ("in secondary for 1 week").
            take(v, Field::Reason, "how long it is used");
        } else if (startsWithWordOf(after, lexicon::sizeWords())) {
            take(v, Field::Reason, "its size");
        } else if (t.unit && after.indexOf(u"water") >= 0 && after.indexOf(u"water") < 20) {
            // "water" must begin within 20 characters after the number.
            take(v, Field::Reason, "the water it is made with");
        }
    }
}

void Ledger::takeNameParts(const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.field != Field::None || !e.namePart) continue;
        e.field = Field::Reason;
        e.by = by;
    }
}

// Belongs after the other rules, as nothing is left for them to take afterwards.
void Ledger::takeRest(const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.field != Field::None) continue;
        e.field = Field::Reason;
        e.by = by;
    }
}

// The range is half open: a number starting at `to` is not taken.
void Ledger::takeWithin(qsizetype from, qsizetype to, Field field, const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.field != Field::None || e.begin < from || e.begin >= to) continue;
        e.field = field;
        e.by = by;
    }
}

// Moves every entry of the field; from Reason that includes the clock times marked by open.
void Ledger::retake(Field from, Field to, const char* by)
{
    for (LedgerEntry& e : entries_) {
        if (e.field != from) continue;
        e.field = to;
        e.by = by;
    }
}

// The pointer leads into the entry list, so a later open or add can invalidate it.
const LedgerEntry* Ledger::leftOver() const
{
    for (const LedgerEntry& e : entries_)
        if (e.field == Field::None) return &e;
    return nullptr;
}

// Asked for Field::None, it tells whether a number is still unclaimed.
bool Ledger::taken(Field field) const
{
    for (const LedgerEntry& e : entries_)
        if (e.field == field) return true;
    return false;
}

QList<std::pair<QString, QString>> Ledger::trace() const
{
    QList<std::pair<QString, QString>> out;
    for (const LedgerEntry& e : entries_) {
        // A reason is shown alone, while a field gets its rule in brackets, as in "amount (rule)".
        QString use = e.field == Field::Reason && e.by ? QString::fromUtf8(e.by) : fieldName(e.field);
        if (e.field != Field::Reason && e.by) use += QStringLiteral(" (%1)").arg(QString::fromUtf8(e.by));
        out.append({e.text, use});
    }
    return out;
}

QString fieldName(Field field)
{
    // Without a default case, a compiler can warn when a new Field has no name here.
    switch (field) {
    case Field::None: return QStringLiteral("not read");
    case Field::Amount: return QStringLiteral("amount");
    case Field::Time: return QStringLiteral("time");
    case Field::Alpha: return QStringLiteral("alpha");
    case Field::Colour: return QStringLiteral("colour");
    case Field::Attenuation: return QStringLiteral("attenuation");
    case Field::Batch: return QStringLiteral("batch");
    case Field::Boil: return QStringLiteral("boil");
    case Field::BoilTime: return QStringLiteral("boil time");
    case Field::Efficiency: return QStringLiteral("efficiency");
    case Field::StageLength: return QStringLiteral("stage length");
    case Field::StageTemp: return QStringLiteral("stage temperature");
    case Field::Priming: return QStringLiteral("priming");
    case Field::Name: return QStringLiteral("name");
    case Field::Reason: return QStringLiteral("no ingredient's");
    }
    return QString();
}

} // namespace qv::reader
