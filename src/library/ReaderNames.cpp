#include "library/ReaderNames.h"
#include "library/ReaderLine.h"
#include "library/RecipeReader.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"

#include <QRegularExpression>
#include <algorithm>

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


// What stays in a name that is not the name: a share of the bill or an alpha
// ("(70%)", "(4% AA)", "85%"), an amount or a time in brackets ("(11.5g)",
// "(60 min)"), an empty or unmatched bracket, blanks and marks at its ends.
// Shares and alphas are taken only from malt and hop names (88% lactic
// acid names its strength).
QString cleanName(const QString& name, int16_t kind)
{
    static const QRegularExpression bracket(QStringLiteral("\\(([^()]*)\\)|\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression share(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*%(?:\\s*(?:aa|a\\.a\\.|alpha(?: acids?)?|of (?:the )?(?:bill|grist|grain bill|fermentables)))?$|"
        "^(?:aa|a\\.a\\.|alpha(?: acids?)?)[:\\s]*[0-9]+(?:[.,][0-9]+)?\\s*%?$"));
    static const QRegularExpression amount(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*(?:g|gr|grams?|kg|kilos?|oz|ounces?|lbs?|pounds?|ml|l|liters?|litres?)\\.?$|"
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
    // The time an other ingredient goes in at ("Koriander, 10 Minuten vor
    // Ende", "koriander – 5 min"): its row has no field for it.
    static const QRegularExpression timeTail(
        QStringLiteral("[\\s,;:\\-\u2013\u2014]+(?:at\\s+|@\\s*|\u00E0\\s+)?[0-9]+(?:\\.[0-9]+)?\\s*"
                       "%1\\b.*$").arg(alternatives(minuteWords())),
        QRegularExpression::CaseInsensitiveOption);
    const bool sharesOut = kind == kMalt || kind == kHops;
    QString out = name;
    // Brackets that hold no part of the name go, innermost first.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = bracket.match(out, from);
        if (!m.hasMatch()) break;
        const QString inside = trimBlanks(m.hasCaptured(1) ? m.captured(1) : m.captured(2)).toLower();
        if (inside.isEmpty() || amount.match(inside).hasMatch() || (sharesOut && share.match(inside).hasMatch()) ||
            useNote.match(inside).hasMatch()) {
            out.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' '));
            from = std::max<qsizetype>(0, m.capturedStart() - 1);
        } else {
            from = m.capturedEnd();
        }
    }
    // Each share blanked takes its "%" with it.
    for (qsizetype left = sharesOut ? out.count(QLatin1Char('%')) : 0; left > 0; --left) {
        const QRegularExpressionMatch m = bareShare.match(lowerKeepingPlaces(out));
        if (!m.hasMatch()) break;
        out.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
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
    out.remove(useTail);
    if (kind == kOther) out.remove(timeTail);
    // When a dry hop goes in ("at high krausen, day 2", "on day 7").
    static const QRegularExpression dryHopWhen(
        QStringLiteral("\\s+(?:at|on|after)\\s+(?:high\\s+krausen|the\\s+krausen|day\\s*[0-9]).*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (kind == kHops) out.remove(dryHopWhen);
    // A remark after a comma ("Magnum, that's 30 IBU", "Fuggles, depending how bitter you like it").
    if (const qsizetype comma = out.indexOf(u','); comma > 0 && holdsSentenceWord(QStringView(out).sliced(comma + 1)))
        out.truncate(comma);
    if (kind == kOther || kind == kYeast) {
        const qsizetype comma = out.indexOf(u',');
        if (comma > 0 && startsWithNoteWord(lowerKeepingPlaces(QStringView(out).sliced(comma + 1).trimmed())))
            out.truncate(comma);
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

} // namespace qv::reader
