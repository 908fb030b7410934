#include "library/ReaderNames.h"
#include "library/ReaderHops.h"
#include "library/ReaderLine.h"
#include "library/RecipeReader.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"

#include <QRegularExpression>
#include <algorithm>
#include <span>

namespace qv::reader {

using namespace lexicon;

// Whether a line under a yeast heading reads as the name of a yeast: up to
// six words written as a name ("Nottingham", "London Ale III", "Imperial A38
// Juice": each starts with a capital or a digit, a short joining word such
// as "de" apart), and no sentence ("Rehydrate it first.", "Would brew again").
bool isYeastName(QStringView line)
{
    if (line.isEmpty() || line.back() == u'.' || line.back() == u'!' || line.back() == u'?') return false;
    const QList<QStringView> words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 6) return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar first = words[i].front();
        const bool nameLike = first.isUpper() || first.isDigit();
        if (!nameLike && (i == 0 || words[i].size() > 3)) return false;
    }
    return true;
}

QString titleCaps(const QString& text)
{
    QString t = text;
    if (t.isEmpty()) return t;
    t[0] = t[0].toUpper();
    int pos = 1;
    for (;;) {
        const int b = instr(pos + 1, t, QStringLiteral(" "));
        if (b == 0 || b + 1 > len(t)) break;
        t[b] = t[b].toUpper();
        pos = b + 1;
    }
    for (const QChar mark : {QLatin1Char('-'), QLatin1Char('(')}) {
        const qsizetype i = t.indexOf(mark);
        if (i >= 0 && i + 1 < t.size()) t[i + 1] = t[i + 1].toUpper();
    }
    return t;
}


namespace {

// Whether a remark reads as a sentence rather than a part of a name: it
// ends as one does, or holds a word of sentences.
bool readsAsRemark(QStringView text)
{
    if (text.contains(u'!') || text.contains(u'?')) return true;
    if (holdsSentenceWord(text)) return true;
    const QString lower = lowerKeepingPlaces(text);
    return firstWord(lower, true, [](QStringView word, qsizetype) { return oneOfWords(word, nameSentenceWords()); })
        .has_value();
}

// Whether a remark gives a time of the ingredient's use ("cold steeped 24
// hours", "boiled 10 min", "day 5 of fermentation", "in secondary for 1 week").
bool givesTimeOfUse(QStringView text)
{
    const QString lower = lowerKeepingPlaces(text);
    const LineTokens tokens = tokenize(lower);
    return std::any_of(tokens.numbers.begin(), tokens.numbers.end(), [&](const NumberToken& t) {
        if (t.role == NumberToken::Role::Time) return true;
        if (t.role != NumberToken::Role::Amount || t.unit) return false;
        const QStringView after = QStringView(lower).sliced(t.end).trimmed();
        const QStringView before = QStringView(lower).first(t.begin).trimmed();
        return std::any_of(timeWords().begin(), timeWords().end(), [&](const TimeWord& w) { return after.startsWith(QStringView(w.word)); }) ||
               std::any_of(dayWords().begin(), dayWords().end(), [&](std::u16string_view w) {
                   return before.endsWith(QStringView(w)) &&
                          (before.size() == qsizetype(w.size()) || !before[before.size() - qsizetype(w.size()) - 1].isLetter());
               });
    });
}

} // namespace

// The time a malt or an other ingredient goes in at, at the end of its name.
void cutTimeOfUse(QString& name, Ledger& ledger)
{
    // A time ("Koriander, 10 Minuten vor Ende", "DME last 10 min", "table
    // sugar with 10 minutes left", "Fermaid K at 24 hours"), a day or a
    // length of days or weeks ("peach puree - day 4", "oak cubes for 3
    // weeks"), or the end of the boil or the whirlpool ("honey at flameout").
    static const QRegularExpression timeTail = [] {
        std::vector<std::u16string_view> lengths;
        for (const TimeWord& w : timeWords()) lengths.push_back(w.word);
        return QRegularExpression(
            QStringLiteral("[\\s,;:\\-\u2013\u2014]+(?:(?:at|after|with|for|during|in|on|\u00E0)\\s+|@\\s*)?(?:the\\s+)?"
                           "(?:%3\\s+)?(?:[0-9]+(?:\\.[0-9]+)?\\s*(?:%1|%2|(?:%4)\\w*)|(?:%5)\\s*[0-9]+)\\b.*$")
                .arg(alternatives(minuteWords()), alternatives(hourWords()), alternatives(lateWords()), alternatives(lengths),
                     alternatives(dayWords())),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    static const std::vector<std::u16string_view> boilEndWords = [] {
        std::vector<std::u16string_view> words;
        for (const UseWord& w : useWords())
            if (w.use == int(HopUse::Whirlpool)) words.push_back(w.word);
        return words;
    }();
    static const QRegularExpression boilEndTail = [] {
        return QRegularExpression(
            QStringLiteral("[\\s,;:\\-\u2013\u2014]+(?:(?:added|add)\\s+)?(?:(?:at|in|into|to|bei|zum|am|\u00E0)\\s+)?"
                           "(?:the\\s+)?%1(?![\\w]).*$").arg(alternatives(boilEndWords)),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    // Each tail is looked for only where it can be: a time holds a digit, the
    // end of the boil one of its words.
    const bool digit = std::any_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    for (const QRegularExpression* tail : {&timeTail, &boilEndTail}) {
        if (tail == &timeTail ? !digit : !mayHoldAnyOf(name, boilEndWords)) continue;
        const QRegularExpressionMatch m = tail->match(name);
        // A note in brackets ("(added at flameout)") is cleaned with the name's other brackets.
        const QStringView before = m.hasMatch() ? QStringView(name).first(m.capturedStart()) : QStringView();
        if (m.hasMatch() && m.capturedStart() > 0 && before.count(u'(') == before.count(u')')) {
            ledger.takeNote(m.capturedView());
            ledger.takeIn(m.capturedView(), Field::Reason, "the time it goes in");
            name = trimBlanks(QStringView(name).first(m.capturedStart()));
        }
    }
}

// What stays in a name that is not the name: a share of the bill or an alpha
// ("(70%)", "(4% AA)", "85%"), an amount or a time in brackets ("(11.5g)",
// "(60 min)"), an empty or unmatched bracket, blanks and marks at its ends.
// Shares and alphas are taken only from malt and hop names (88% lactic
// acid names its strength).
QString cleanName(const QString& name, int16_t kind, Ledger& ledger)
{
    static const QRegularExpression bracket(QStringLiteral("\\(([^()]*)\\)|\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression share(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*%(?:\\s*(?:aa|a\\.a\\.|alpha(?: acids?)?|of (?:the )?(?:bill|grist|grain bill|fermentables)))?$|"
        "^(?:aa|a\\.a\\.|alpha(?: acids?)?)[:\\s]*[0-9]+(?:[.,][0-9]+)?\\s*%?$"));
    static const QRegularExpression amount(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*(?:g|gr|grams?|kg|kilos?|oz|ounces?|lbs?|pounds?|ml|l|liters?|litres?|gal|gallons?)\\.?$|"
        "^(?:(?:boil|steep|whirlpool|hopstand|hop stand|for|at|last|final|mash|primary|secondary|tertiary)\\s+)?"
        "[0-9]+(?:[.,][0-9]+)?\\s*(?:min|mins|minutes?|days?)\\.?"
        "(?:\\s+(?:of\\s+)?(?:the\\s+)?boil)?$"));
    static const QRegularExpression bareShare(
        QStringLiteral("(?:^|(?<=\\s))~?[0-9]+(?:[.,][0-9]+)?\\s*%(?:\\s*(?:aa|a\\.a\\.|alpha(?: acids?)?)(?![a-z]))?"));
    // When or where an ingredient goes in ("(added at flameout)", "in the
    // mash"): no part of its name.
    static const QRegularExpression useNote(QStringLiteral(
        "^%1\\b(?:(?!\\b(?:lbs?|kg|oz|g)\\b)[^()\\[\\]0-9])*$").arg(alternatives(useNoteWords())));
    static const QRegularExpression useTail(
        QStringLiteral("\\s+(?:added\\s+)?%1\\s+(?:the\\s+|die\\s+|den\\s+)?%2$").arg(alternatives(intoWords()), alternatives(placeWords())),
        QRegularExpression::CaseInsensitiveOption);
    const bool sharesOut = kind == kMalt || kind == kHops;
    // The marks of the page are no part of a name ("Carapils ▪", "Munich[/b]",
    // "Pale Ale Malt ·", an emoji), wherever they stand; of the fields a
    // separator parts ("Gypsum · Mash"), one that says where the ingredient
    // goes in is none either.
    std::optional<QString> unmarked = withoutPageMarks(name);
    if (unmarked && (name.contains(u'\u00B7') || name.contains(u'|') || name.contains(u'\u2022'))) {
        static const QRegularExpression separator(QStringLiteral("[\u00B7|\u2022]"));
        QStringList kept;
        for (const QString& piece : name.split(separator)) {
            const QString field = lowerKeepingPlaces(trimBlanks(piece));
            if (!oneOfWords(field, placeWords()) && !oneOfWords(field, nameUseWords()) && !oneOfWords(field, nameBoilWords()))
                kept << piece;
        }
        const QString joined = kept.join(u' ');
        unmarked = withoutPageMarks(joined).value_or(joined);
    }
    QString out = unmarked ? oneBlankEach(*unmarked) : name;
    // Brackets that hold no part of the name go, innermost first.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = bracket.match(out, from);
        if (!m.hasMatch()) break;
        // What a colour cut out of it left beside a share ("( , 75 %)", "( / 3 %)") is marks.
        QString inside = trimBlanks(m.hasCaptured(1) ? m.captured(1) : m.captured(2)).toLower();
        {
            qsizetype b = 0, e = inside.size();
            auto joint = [](QChar c) {
                return c == u' ' || c == u',' || c == u';' || c == u'/' || c == u'|' || c == u'-' || c == u'\u2013' ||
                       c == u'\u2014';
            };
            while (b < e && joint(inside[b])) ++b;
            while (e > b && joint(inside[e - 1])) --e;
            if (b > 0 || e < inside.size()) inside = inside.mid(b, e - b);
        }
        // What the cuts left of a bracket whose contents were read ("( – )") is marks.
        if (std::none_of(inside.begin(), inside.end(), [](QChar c) { return c.isLetterOrNumber(); })) inside.clear();
        const QRegularExpressionMatch a = amount.match(inside);
        const bool isShare = sharesOut && share.match(inside).hasMatch();
        // A remark in brackets that reads as a sentence ("(less is more)",
        // "(UV pasteurized, no sorbate!)") is a note, no part of the name; a
        // number in it is left for the engine to tell.
        const bool remark = readsAsRemark(inside);
        if (inside.isEmpty() || a.hasMatch() || isShare || remark || useNote.match(inside).hasMatch()) {
            // An amount in brackets is the line's amount in another unit
            // ("1 lb (454 g)"), or the time it goes in ("(60 min)").
            if (a.hasMatch())
                ledger.takeIn(inside, Field::Reason, a.hasCaptured(1) || inside.contains(u"min") || inside.contains(u"day")
                                                         ? "the time it goes in"
                                                         : "its amount in another unit");
            else if (isShare)
                ledger.takeIn(inside, Field::Reason, "its share of the bill");
            out.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' '));
            from = std::max<qsizetype>(0, m.capturedStart() - 1);
        } else {
            from = m.capturedEnd();
        }
    }
    // The strength of an other ingredient ("lactic acid 88%") is no part of its name.
    if (kind == kOther && out.contains(u'%')) {
        static const QRegularExpression strength(QStringLiteral("\\s*~?[0-9]+(?:[.,][0-9]+)?\\s*%"));
        for (QRegularExpressionMatch m = strength.match(out); m.hasMatch(); m = strength.match(out)) {
            ledger.takeIn(m.capturedView(), Field::Reason, "its strength");
            out.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' '));
        }
    }
    // Each share blanked takes its "%" with it.
    for (qsizetype left = sharesOut ? out.count(QLatin1Char('%')) : 0; left > 0; --left) {
        const QRegularExpressionMatch m = bareShare.match(lowerKeepingPlaces(out));
        if (!m.hasMatch()) break;
        ledger.takeIn(m.capturedView(), Field::Reason, "its share of the bill");
        out.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    // A bracket the share's cut left without a word or a number ("( \u2013 )").
    static const QRegularExpression emptyBracket(QStringLiteral("\\([^()\\w]*\\)"), QRegularExpression::UseUnicodePropertiesOption);
    if (out.contains(u'(')) out.replace(emptyBracket, QStringLiteral(" "));
    // A closing bracket without its opening one, left where a time or an
    // alpha was cut out.
    int depth = 0;
    QString kept;
    kept.reserve(out.size());
    for (const QChar c : out) {
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) {
            if (depth == 0) continue;
            --depth;
        }
        kept += c;
    }
    out = oneBlankEach(kept);
    // A remark after a comma ("Magnum, that's 30 IBU", "vanilla beans, split
    // and scraped"), or a note of when it goes in (", at flameout", ",
    // pitched at 37 °C"), is no part of the name; a stage there is the
    // row's stage, which its name keeps in brackets ("4 oz, secondary").
    if (const qsizetype comma = out.indexOf(u','); comma > 0) {
        const QStringView rest = QStringView(out).sliced(comma + 1).trimmed();
        const QString restLower = lowerKeepingPlaces(rest);
        if (readsAsRemark(rest) || startsWithNoteWord(restLower) || startsWithWordOf(restLower, preparationWords()) ||
            givesTimeOfUse(rest) || (kind == kOther && namedStage(restLower) >= 0)) {
            ledger.takeNote(rest);
            out.truncate(comma);
        }
    }
    if (mayHoldAnyOf(out, placeWords())) out.remove(useTail);
    if (kind == kOther || kind == kMalt) cutTimeOfUse(out, ledger);
    // When a dry hop goes in ("at high krausen, day 2", "on day 7").
    static const QRegularExpression dryHopWhen(
        QStringLiteral("\\s+(?:at|on|after)\\s+(?:high\\s+krausen|the\\s+krausen|day\\s*[0-9]).*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (kind == kHops) {
        if (const QRegularExpressionMatch m = dryHopWhen.match(out); m.hasMatch()) {
            ledger.takeIn(m.capturedView(), Field::Reason, "the day it goes in");
            out.truncate(m.capturedStart());
        }
    }
    // Marks left at either end by what was cut.
    // A point too: a sentence's end ("1 lb honey after stabilizing.") or a
    // unit's ("1 Pck.").
    auto mark = [](QChar c) {
        return c == u' ' || c == u',' || c == u';' || c == u':' || c == u'-' || c == u'/' || c == u'@' ||
               c == u'.' || c == u'\u2013' || c == u'\u2014';
    };
    qsizetype b = 0, e = out.size();
    while (b < e && mark(out[b])) ++b;
    while (e > b && mark(out[e - 1])) --e;
    out = out.mid(b, e - b);
    // A word that opened a note, left at the end of a name by what was cut
    // ("Hallertau Mittelfrüh à", "Saaz at").
    for (bool cut = true; cut && !out.isEmpty();) {
        cut = false;
        const qsizetype blank = out.lastIndexOf(u' ');
        const QString last = lowerKeepingPlaces(QStringView(out).sliced(blank + 1));
        if (blank > 0 && std::any_of(noteWords().begin(), noteWords().end(),
                                     [&](std::u16string_view w) { return last == QStringView(w); })) {
            out = trimBlanks(out.first(blank));
            while (!out.isEmpty() && mark(out.back())) out.chop(1);
            cut = true;
        }
    }
    // A word that joined the name to its amount ("one ounce of Cluster",
    // "40 IBU with Target", "Base: 11 lb 2-row").
    static const QRegularExpression joining(QStringLiteral("^%1\\s+").arg(alternatives(joiningWords())),
                                            QRegularExpression::CaseInsensitiveOption);
    out.remove(joining);
    // A name of marks only is none.
    if (!std::any_of(out.begin(), out.end(), [](QChar c) { return c.isLetterOrNumber(); })) out.clear();
    return out;
}

// The stage a hop or an other ingredient goes in at, as its name keeps it.
QString stageNote(const Line& l)
{
    const QStringView lower = l.wholeLower.text;
    if (l.kind == kHops) {
        if (l.use == HopUse::Dry) return QStringLiteral("Dry Hop");
        if (l.use == HopUse::Mash) return QStringLiteral("Mash");
        // Hops at flameout are the boil's last addition; a whirlpool or hop
        // stand, named on the line or by its heading, is a stage of its own.
        if (l.use == HopUse::Whirlpool && (l.whirlpoolNamed || !l.boilEndNamed)) return QStringLiteral("Whirlpool");
        return QString();
    }
    if (l.kind == kOther) {
        // Named on the line, or by the heading above it ("Secondary additions:", "Secondary, 10 days:").
        const int stage = namedStage(lower) >= 0 ? namedStage(lower) : l.sectionStage;
        if (stage >= 0 && stage < fermentStages.size()) return fermentStages[stage];
    }
    return QString();
}

namespace {

// Whether the number at t of a lower-cased name is part of a name the
// tables know ("Caramünch Typ 2", "Idaho 7", "2 row").
bool numberOfAKnownName(QStringView lower, const NumberToken& t)
{
    // The known names that hold a digit, made once: a line of numbers asks
    // this for each of them, and the tables hold a few hundred words.
    static const QStringList withDigits = [] {
        QStringList out;
        auto keep = [&out](const char* w) {
            const QLatin1StringView word(w);
            if (std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) out << QString(word);
        };
        for (const char* h : hopNames()) keep(h);
        for (const NamedGrain& g : namedGrains()) keep(g.word);
        for (const char* w : paleMaltWords()) keep(w);
        return out;
    }();
    for (const QString& word : withDigits)
        for (qsizetype i = lower.indexOf(word); i >= 0; i = lower.indexOf(word, i + 1))
            if (i <= t.begin && t.end <= i + word.size()) return true;
    return false;
}


} // namespace

std::optional<QString> notOnlyAName(const QString& name, int16_t kind, Ledger& ledger, QStringView line)
{
    const QString lower = lowerKeepingPlaces(name);
    std::optional<QString> problem;
    const LineTokens tokens = tokenize(lower);
    for (const NumberToken& t : tokens.numbers) {
        if (t.role == NumberToken::Role::Point) continue;
        const QStringView text = QStringView(lower).sliced(t.begin, t.end - t.begin);
        // A yeast's product number stands in its name ("Wyeast 1056 American Ale").
        const bool productNumber = kind == kYeast && t.role == NumberToken::Role::Amount &&
                                   std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) >= 3;
        // A maltster's type ("Münchner Typ 2") is part of the malt's name,
        // and so is the number of a code in capitals ("HBC 369").
        const QStringView before = QStringView(lower).first(t.begin).trimmed();
        qsizetype w = before.size();
        while (w > 0 && before[w - 1].isLetter()) --w;
        const QStringView code = QStringView(name).sliced(w, before.size() - w);
        const bool type = before.endsWith(u"typ") || before.endsWith(u"type") ||
                          (code.size() >= 2 && code.size() <= 5 &&
                           std::all_of(code.begin(), code.end(), [](QChar c) { return c.isUpper(); }));
        // A number glued to a sign, a unit or a colour's scale ("Munich70%",
        // "Crystal15EBC", "Pils4kg") is no code, whatever letters stand before it.
        const QStringView after = QStringView(lower).sliced(t.end);
        const bool glued = !after.isEmpty() && (after[0] == u'%' || after[0] == u'\u00B0' || after[0] == u'\u00BA' ||
                                                (after[0].isLetter() && (unitWordAt(after) || startsWithWordOf(after, nameScaleWords()))));
        if (glued) {
            if (!problem) problem = name;
        } else if (t.role == NumberToken::Role::ProductCode || t.role == NumberToken::Role::NamePart || productNumber || type ||
            numberOfAKnownName(lower, t)) {
            ledger.takeText(text, Field::Name, "part of its name");
        } else if (!problem) {
            problem = name;
        }
    }
    if (problem) return problem;
    // A share, an alpha or a strength left over ("Munich 70 %"), a degree's
    // sign ("Munich (10 °L)"), a label, a sentence's end.
    for (const QChar c : {u':', u'!', u'?', u'%', u'\u00B0', u'\u00BA'})
        if (name.contains(c)) return name;
    // An alternative outside brackets ("Imperial A07 or Wyeast 1272"); one in
    // brackets is a note of the name ("Magnum (or Warrior)").
    if (hasWord(lower, "or") || hasWord(lower, "oder")) {
        static const QRegularExpression bracket(QStringLiteral("\\([^()]*\\)"));
        const QString outside = QString(lower).remove(bracket);
        if (hasWord(outside, "or") || hasWord(outside, "oder")) return name;
    }
    // A word with its digits ("A38", "S-04") is a code, none of these words.
    if (firstWord(lower, true, [&](QStringView word, qsizetype) {
            // A letter alone is a unit where the line writes it small ("g", "l"), a name's own in capitals ("Malt G").
            const bool unit = oneOfWords(word, nameUnitWords()) && (word.size() > 1 || hasWord(line, word));
            return unit || oneOfWords(word, nameTimeWords()) || oneOfWords(word, nameTargetWords()) ||
                   oneOfWords(word, nameScaleWords()) || oneOfWords(word, lateWords()) ||
                   (oneOfWords(word, nameSentenceWords()) && hasWord(line, word)) ||
                   oneOfWords(word, nameBoilWords()) || (kind == kHops && oneOfWords(word, nameUseWords()));
        }))
        return name;
    if (kind == kHops) {
        for (const char* phrase : {"dry hop", "dry-hop", "first wort", "hop stand", "mash hop"})
            if (lower.contains(QLatin1StringView(phrase))) return name;
    }
    return std::nullopt;
}

} // namespace qv::reader
