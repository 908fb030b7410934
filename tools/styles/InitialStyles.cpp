/*
 * Turns two published CSV style tables into a filled StyleDatabase and gathers whatever is wrong
 * as lines of text. build() drives the rest: rows are read as plain string cells, sections are
 * dropped from the second table, corrections are made on the cells, and then addGuide() turns
 * cells into category and style records that styleDataProblems() checks. That order matters, since
 * corrections compare text as published and the checks need finished records. Apart from an
 * unreadable table or a full database, a problem doesn't stop the work, so one run can report
 * many.
 */
#include "InitialStyles.h"
#include "common/TextRules.h"

#include <QFile>
#include <array>

namespace qv::initialstyles {

namespace {


// An empty cell is a range the guide gives no number for: 0.
double number(const QString& text) { return text.trimmed().isEmpty() ? 0.0 : text.trimmed().toDouble(); }

// A gravity written in points (1055 for 1.055) becomes a specific gravity.
double gravity(const QString& text)
{
    const double v = number(text);
    // The threshold of 2 tells the two notations apart: 1055 becomes 1.055, while 1.055 and the 0
    // of an empty cell stay as they are.
    return v >= 2.0 ? v / 1000.0 : v;
}

// A pair published high end first is stored low end first.
std::array<double, 2> pair(double a, double b) { return a <= b ? std::array<double, 2>{a, b} : std::array<double, 2>{b, a}; }

QString styleLabel(const BeerStyleRec& s)
{
    return BeerStyles::StyleSourceNames[static_cast<size_t>(s.styleSource)] + QStringLiteral(" \"") +
           trimBlanks(s.styleName) + QLatin1Char('"');
}

QString rangeText(const std::array<double, 2>& r) { return fileNumber(r[0]) + QStringLiteral(" to ") + fileNumber(r[1]); }

// Adds a table's rows; false when a table ran full before the rows ended.
bool addGuide(const QList<QStringList>& rows, int16_t source, StyleDatabase& d, QStringList& problems)
{
    for (const QStringList& r : rows) {
        const QString catId = r[colCategoryId].trimmed();
        const QString catName = r[colCategory].trimmed();
        int cat = -1;
        // A category is the same only when source, id and name all agree, so the two guides never
        // share one, and one id under two names makes two categories.
        for (int i = 0; i < d.categoryCount; ++i) {
            const BeerCategoryRec& c = d.categories[static_cast<size_t>(i)];
            if (c.categorySource == source && trimBlanks(c.categoryId) == catId && trimBlanks(c.category) == catName)
                cat = i;
        }
        if (cat < 0) {
            // The style limit is tested here as well as below, so a full style table doesn't gain
            // a category that no style belongs to.
            if (d.categoryCount >= kMaxCategories - 1 || d.styleCount >= kShippedStyleMost) return false;
            cat = d.categoryCount++;
            BeerCategoryRec& c = d.categories[static_cast<size_t>(cat)];
            c = BeerCategoryRec();
            c.categorySource = source;
            c.categoryId = fixedField(catId, 20);
            c.category = fixedField(catName, 50);
            c.subCategory = fixedField(QString(), 50);
            c.categoryIndex = static_cast<int16_t>(cat);
        }
        // Needed again for a row that joins an existing category and so skipped the test above.
        if (d.styleCount >= kShippedStyleMost) return false;
        // The style records hold colours in SRM.
        const bool colorGiven = !r[colColorMin].trimmed().isEmpty() || !r[colColorMax].trimmed().isEmpty();
        // The unit matters only when a colour is given. The row is still stored with its numbers
        // unconverted; it is the problem added here that keeps the database from being written.
        if (colorGiven && r[colColorUnit].trimmed() != QLatin1String("SRM"))
            problems << r[colGuide].trimmed() + QStringLiteral(" \"") + r[colName].trimmed() +
                            QStringLiteral("\": colour in ") + r[colColorUnit].trimmed() + QStringLiteral(", not SRM");
        const int n = d.styleCount++;
        BeerStyleRec& s = d.styles[static_cast<size_t>(n)];
        s = BeerStyleRec();
        s.styleSource = source;
        s.styleId = fixedField(r[colStyleId].trimmed(), 20);
        s.styleName = fixedField(r[colName].trimmed(), 60);
        s.categoryIndex = static_cast<int16_t>(cat);
        // Gravities are converted before they are ordered, so both ends are compared on one scale:
        // 1055 and 1.048 give 1.048 to 1.055.
        s.og = pair(gravity(r[colOgMin]), gravity(r[colOgMax]));
        s.fg = pair(gravity(r[colFgMin]), gravity(r[colFgMax]));
        s.ibu = pair(number(r[colIbuMin]), number(r[colIbuMax]));
        s.srm = pair(number(r[colColorMin]), number(r[colColorMax]));
        s.abv = pair(number(r[colAbvMin]), number(r[colAbvMax]));
        s.styleIndex = static_cast<int16_t>(n);
        d.list.append(BeerStyles::listItemFor(d, n, QString()));
    }
    return true;
}

} // namespace

// The names are compared whole and case-sensitively with the trimmed category cell, so they must
// be spelled as in the table.
const QStringList& leftOutSections()
{
    // Listed, with the reason, in data/styles/README.md.
    static const QStringList sections = {QStringLiteral("Other Origin Ale Styles"),
                                         QStringLiteral("Other Origin Lager Styles"),
                                         QStringLiteral("All Origin Hybrid/Mixed Lagers or Ales")};
    return sections;
}

QStringList leaveOutSections(QList<QStringList>& rows, const QStringList& sections)
{
    QStringList problems;
    for (const QString& section : sections) {
        // An unchanged row count is how a missing section is noticed. A section listed twice would
        // be reported the second time, its rows being gone already.
        const qsizetype before = rows.size();
        rows.removeIf([&](const QStringList& r) { return r[colCategory].trimmed() == section; });
        if (rows.size() == before)
            problems << QStringLiteral("the section \"%1\" left out of the second guide is not in it").arg(section);
    }
    return problems;
}

// Published values are matched as text, not as numbers: "25" wouldn't match a cell holding "25.0".
// The stored text goes back into the cell and is parsed later like any other, so 0.995 then passes
// the 0.990 check that 0.095 would fail.
const std::vector<Correction>& corrections()
{
    // Every entry is listed in data/styles/README.md. Only shipped styles are
    // corrected: a correction of a style left out finds no such value.
    static const std::vector<Correction> list = {
        // The catch-all styles' lowest final gravity lost its 9.
        {"BA 2017", colFgMin, "0.095", "0.995",
         {"Pale American-Belgo-Style Ale", "Dark American-Belgo-Style Ale", "American-Style Sour Ale",
          "Kellerbier or Zwickelbier Ale", "Other Belgian-Style Ale", "German-Style Eisbock",
          "Kellerbier or Zwickelbier Lager"}},
        // "Any alcohol" written as 25 %: more than their gravities allow, and
        // more than the style import takes. Stored as the most it takes.
        {"BA 2017", colAbvMax, "25", "15",
         {"Pale American-Belgo-Style Ale", "Dark American-Belgo-Style Ale", "American-Style Sour Ale",
          "Kellerbier or Zwickelbier Ale", "Other Belgian-Style Ale", "Kellerbier or Zwickelbier Lager"}},
    };
    return list;
}

// Splits on commas outside quotes, so a,"b, c",d gives three fields, the second being b, c without
// its quotes. Spaces are kept; the users of the cells trim them.
QStringList splitCsvLine(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote character; the second is
                // skipped so that it doesn't end the quoted part.
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. A line ending in a comma therefore
    // yields a final empty field, which keeps the column count right when the last cell is empty.
    out.append(field);
    return out;
}

// A row must fit on one line, as quotes are not followed across line breaks. On false, rows may
// already hold the rows read before the failure.
bool readTable(const QString& path, QList<QStringList>& rows)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        // The first line is dropped unseen, so a table without a header would lose its first
        // style.
        if (header) {
            header = false;
            continue;
        }
        if (line.isEmpty()) continue;
        QStringList fields = splitCsvLine(line);
        // The other functions index cells by Column without a bounds check and rely on this test.
        // Extra cells at the end are allowed.
        if (fields.size() < columnCount) return false;
        rows.append(fields);
    }
    return true;
}

QStringList applyCorrections(QList<QStringList>& rows, const std::vector<Correction>& list)
{
    QStringList problems;
    for (const Correction& c : list) {
        for (const char* style : c.styles) {
            bool applied = false;
            for (QStringList& r : rows) {
                // Every row that matches is changed, not just the first. Since the published value
                // is then gone, applying the same list twice reports each correction as not found.
                if (r[colGuide].trimmed() != QLatin1String(c.guide) || r[colName].trimmed() != QLatin1String(style) ||
                    r[c.column].trimmed() != QLatin1String(c.published))
                    continue;
                r[c.column] = QLatin1String(c.stored);
                applied = true;
            }
            if (!applied)
                problems << QStringLiteral("%1 \"%2\": the correction of %3 to %4 finds no such value")
                                .arg(QLatin1String(c.guide), QLatin1String(style), QLatin1String(c.published),
                                     QLatin1String(c.stored));
        }
    }
    return problems;
}

QStringList styleDataProblems(const StyleDatabase& d)
{
    QStringList problems;
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
        bool numbers = false;
        // One number other than 0 is enough to have the whole style checked: with only an alcohol
        // range given, the final gravity of 0 is reported as below 0.990.
        for (const auto* r : {&s.og, &s.fg, &s.ibu, &s.srm, &s.abv}) numbers = numbers || (*r)[0] != 0 || (*r)[1] != 0;
        if (!numbers) continue;
        for (const BeerStyles::StyleRangeCheck& c : BeerStyles::styleRangeChecks()) {
            const std::array<double, 2>& r = s.*c.range;
            if (!BeerStyles::isRangeInvalid(r[0], r[1], c.min, c.max)) continue;
            // "WARNING: Final Gravity out of Range for: " says what is wrong.
            QString what = QString::fromLatin1(c.warning);
            // Cuts the first word and the ending, leaving "Final Gravity out of Range" in that
            // example. The ending is removed by length alone, so each warning must close with "
            // for: ".
            what = what.mid(what.indexOf(QLatin1Char(' ')) + 1).chopped(QStringLiteral(" for: ").size());
            problems << styleLabel(s) + QStringLiteral(": ") + what + QStringLiteral(" (") + rangeText(r) +
                            QLatin1Char(')');
        }
        // Testing the low end covers both, because pair() stored the lower value first.
        if (s.fg[0] < 0.990)
            problems << styleLabel(s) + QStringLiteral(": final gravity below 0.990 (") + rangeText(s.fg) +
                            QLatin1Char(')');
        // Low is compared with low and high with high, so the ranges may overlap: 1.010 to 1.046
        // after 1.044 to 1.052 passes.
        if (s.fg[0] > s.og[0] || s.fg[1] > s.og[1])
            problems << styleLabel(s) + QStringLiteral(": final gravity above the original gravity (") +
                            rangeText(s.fg) + QStringLiteral(" after ") + rangeText(s.og) + QLatin1Char(')');
    }
    return problems;
}

Result build(const QString& firstGuide, const QString& secondGuide, const std::vector<Correction>& list,
             const QStringList& sections)
{
    Result out;
    QList<QStringList> first, second;
    if (!readTable(firstGuide, first) || !readTable(secondGuide, second)) {
        out.problems << QStringLiteral("cannot read the style tables");
        return out;
    }
    // Counted before sections are dropped, so main() can print how many of the guide's styles were
    // kept.
    out.secondGuideRows = static_cast<int>(second.size());
    out.problems << leaveOutSections(second, sections);
    // The corrections name styles of either guide.
    QList<QStringList> both = first + second;
    out.problems << applyCorrections(both, list);
    // Corrections change cells but never add, remove or reorder rows, so the joined list can be
    // cut again at the first table's old length.
    first = both.mid(0, first.size());
    second = both.mid(first.size());

    BeerStyles::initStyleFieldNames();
    StyleDatabase& d = *out.db;
    // The first guide goes in first and takes the lower indexes. When either doesn't fit, the
    // database stays partly filled and unchecked, so callers must look at problems before using
    // it.
    if (!addGuide(first, sourceBJCP, d, out.problems) || !addGuide(second, sourceAOB, d, out.problems)) {
        out.problems << QStringLiteral("the styles chosen do not fit in %1 styles and %2 categories: leave out more")
                            .arg(kShippedStyleMost)
                            .arg(kMaxCategories - 1);
        return out;
    }
    out.problems << styleDataProblems(d);
    return out;
}

} // namespace qv::initialstyles
