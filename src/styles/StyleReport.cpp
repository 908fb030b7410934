/*
 * Draws the beer-style report onto a DrawTarget and counts the styles of each source for the
 * statistics dialog. The report walks the list in its shown order and starts a bold heading
 * wherever an item's text differs from the one before it. Room on the page is tested before any
 * part of a heading or row is drawn, and each new page repeats the column captions. The ranges
 * come from the style table, reached from a list row through styleOfRow.
 */
#include "styles/StyleReport.h"

#include "services/Printing.h"
#include "common/TextRules.h"
#include "styles/BeerStyles.h"

namespace qv {

namespace {

constexpr double kFontSize = 12;

void printStyleReportHeader(DrawTarget& target)
{
    target.setFontUnderline(true);
    target.setFontBold(true);
    // Captions wider than their columns move right rather than run together.
    printRow(target,
             {{0.7, QStringLiteral("Beer Style Name")},
              {3.2, QStringLiteral("Orig Gravity")},
              {4.2, QStringLiteral("Fin Gravity")},
              {5.2, QStringLiteral("Alc %")},
              {5.9, QStringLiteral("Bitterness")},
              {6.8, QStringLiteral("Color")}},
             RowFit::Move, frameTextRight(target));
    target.setFontBold(false);
    target.setFontUnderline(false);
    lineFeed(target, 1, kFontSize, 0);
}

// Formats each bound on its own, so a range of 0 to 0 is printed as two zeros here and not as
// "N/A".
QString pair(const std::array<double, 2>& p, const char* pattern)
{
    const QString f = QString::fromLatin1(pattern);
    return shownNumber(p[0], f) + QLatin1Char('-') + shownNumber(p[1], f);
}

} // namespace

void printBeerStyles(DrawTarget& target, double zoom) { printBeerStyles(target, zoom, BeerStyles::db); }

void printBeerStyles(DrawTarget& target, double zoom, const StyleDatabase& d)
{
    // printScale lives outside this function, so it is set before the page frame or any text is
    // drawn.
    printScale = zoom;
    printPageFrame(target, QStringLiteral("Quintavelo Beer Styles Report"), QStringLiteral("date"), QString(), 0.75);
    printStyleReportHeader(target);
    QString previousCategory;
    int rowsInGroup = 0;
    for (int row = 0; row < d.list.size(); ++row) {
        const StyleListItem& item = d.list[row];
        // A small gap follows every fifth row of a group: the test is true before the sixth row,
        // and the count then starts again from 0.
        if (rowsInGroup > 4) {
            lineFeed(target, 0.8F, kFontSize, 0);
            rowsInGroup = 0;
        }
        if (item.text != previousCategory) {
            // The first heading stands right under the column captions and takes the smaller gap,
            // as does a heading moved to a new page.
            float gap = previousCategory.isEmpty() ? 0.3F : 0.8F;
            // 3.8 lines hold the 0.8 gap, the heading and two more lines, so a heading is not left
            // alone at the foot of a page.
            if (linesLeftOnPage(target, kFontSize) < 3.8F) {
                newPage(target);
                printStyleReportHeader(target);
                gap = 0.3F;
            }
            lineFeed(target, gap, kFontSize, 0.5);
            target.setFontBold(true);
            target.print(item.text, false);
            target.setFontBold(false);
            lineFeed(target, 1, kFontSize, 0.7);
            previousCategory = item.text;
            rowsInGroup = 0;
        } else {
            if (linesLeftOnPage(target, kFontSize) < 1.8F) {
                newPage(target);
                printStyleReportHeader(target);
                rowsInGroup = 0;
            }
            target.setCurrentX(0.7);
        }
        const int i = d.styleOfRow(row);
        target.print(item.styleName, false);
        // A name that runs past 3.0 would reach into the gravity column, so its ranges go on the
        // next line at 3.2.
        if (target.currentX() > 3.0)
            lineFeed(target, 1, kFontSize, 3.2);
        else
            target.setCurrentX(3.2);
        // An item without its style (kept out by the editors) prints its name only.
        if (i >= 0) {
            const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
            target.print(pair(s.og, "0.000"), false);
            target.setCurrentX(4.2);
            target.print(pair(s.fg, "0.000"), false);
            target.setCurrentX(5.2);
            target.print(pair(s.abv, "0.0"), false);
            target.setCurrentX(5.9);
            target.print(pair(s.ibu, "0.0"), false);
            target.setCurrentX(6.8);
            target.print(pair(s.srm, "0.0"), false);
        }
        lineFeed(target, 1, kFontSize, 0);
        ++rowsInGroup;
    }
}

// The total is the table's own count. A style whose source is not 0, 1 or 2 is in it but in none
// of the three source counts, so those may add up to less.
StyleStatistics styleStatistics(const StyleDatabase& d)
{
    StyleStatistics s;
    s.categories = d.categoryCount;
    s.total = d.styleCount;
    for (int i = 0; i < d.styleCount; ++i) {
        switch (d.styles[static_cast<size_t>(i)].styleSource) {
        case 0: ++s.custom; break;
        case 1: ++s.aob; break;
        case 2: ++s.bjcp; break;
        default: break;
        }
    }
    return s;
}

} // namespace qv
