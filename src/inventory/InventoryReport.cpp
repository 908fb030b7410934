#include "inventory/InventoryReport.h"

#include "services/Global.h"
#include "services/Printing.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "platform/Platform.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace qv {

namespace {

// Report columns of a category: 1 the item name, 2 the quantity and 4 the
// cost right-aligned, the others the list's texts as they stand.
constexpr int kQtyColumn = 2;
constexpr int kCostColumn = 4;
// The right edge of the quantity and cost values, past their column's x.
double rightAlignedEdge(int n) { return n == kQtyColumn ? 0.35 : 0.4; }
bool rightAligned(int n) { return n == kQtyColumn || n == kCostColumn; }
// A name gets at least this room, however wide the quantities are.
constexpr double kLeastNameRoom = 1.0;

bool admitted(int c, int row)
{
    return invPrintNonZeroOnly == 0 || inventory().number(c, row, QStringLiteral("Qty")) > 0;
}

// A cell as the report prints it: the quantity with the decimals the list
// shows ("0.92", not "0.9"), the cost in the currency form, any other column
// as the list holds it.
QString cellText(int c, int row, int n)
{
    if (n == kQtyColumn) return shownQuantity(inventory().number(c, row, QStringLiteral("Qty")));
    if (n == kCostColumn) return shownCurrency(inventory().number(c, row, QStringLiteral("Cost")));
    return inventory().subItem(c, row, n - 1);
}

// Where a category's columns print. The design's positions hold the usual
// texts; a wider one (a cost of four digits and more in the desktop's
// currency form, a long unit) moves its column and those after it right, so
// that no two columns run together. A name wraps in the room left before the
// quantities, and the last column wraps where it would pass the right edge:
// nothing is cut.
struct ColumnLayout {
    std::array<double, 9> x{};       // left edge of a text, or right edge of a right-aligned value
    std::array<double, 9> heading{}; // left edge of the heading
    double nameRoom = 0;
    double lastRoom = 0; // width the last column's texts wrap to
};

ColumnLayout layOut(DrawTarget& target, int c)
{
    const int count = invReportColumnCount[c];
    std::array<double, 9> widest{};
    for (int i = 0; i < inventory().count(c); ++i) {
        if (!admitted(c, i)) continue;
        for (int n = 2; n <= count; ++n) widest[n] = std::max(widest[n], target.textWidth(cellText(c, i, n)));
    }
    // Two blanks between columns: one reads as a blank inside a text ("Each 1.250,50 €").
    const double gap = target.textWidth(QStringLiteral("  "));
    ColumnLayout l;
    const double nameX = invReportColumnX[c][1];
    l.x[1] = nameX;
    l.heading[1] = nameX - invReportHeadingShift[1];
    // The headings share a line of their own, the values theirs.
    double headingsEnd = l.heading[1] + target.textWidth(invColumnCaption(c, 1));
    double valuesEnd = nameX + kLeastNameRoom;
    double shift = 0;
    for (int n = 2; n <= count; ++n) {
        const double design = invReportColumnX[c][n];
        const double headingLeft = design - invReportHeadingShift[n] + shift;
        const double valuesLeft = rightAligned(n) ? design + rightAlignedEdge(n) + shift - widest[n] : design + shift;
        const double more = std::max({0.0, headingsEnd + gap - headingLeft, valuesEnd + gap - valuesLeft});
        shift += more;
        if (n == 2) l.nameRoom = valuesLeft + more - gap - nameX;
        l.x[n] = rightAligned(n) ? design + rightAlignedEdge(n) + shift : design + shift;
        l.heading[n] = headingLeft + more;
        headingsEnd = l.heading[n] + target.textWidth(invColumnCaption(c, n));
        valuesEnd = rightAligned(n) ? l.x[n] : l.x[n] + widest[n];
    }
    // Where the last heading would pass the right edge, the columns move back
    // left into the name's room (the names wrap the more), as far as that
    // room and the first heading allow.
    const double overflow = headingsEnd - rightEdge;
    const double firstHeadingEnd = l.heading[1] + target.textWidth(invColumnCaption(c, 1));
    const double back = std::min({overflow, l.nameRoom - kLeastNameRoom, l.heading[2] - gap - firstHeadingEnd});
    if (back > 0) {
        for (int n = 2; n <= count; ++n) {
            l.x[n] -= back;
            l.heading[n] -= back;
        }
        l.nameRoom -= back;
    }
    l.lastRoom = std::max(rightEdge - l.x[count], gap);
    return l;
}

void printHeadings(DrawTarget& target, int c, const ColumnLayout& l)
{
    for (int n = 1; n <= invReportColumnCount[c]; ++n) {
        target.setCurrentX(l.heading[n]);
        target.print(invColumnCaption(c, n), false);
    }
}

} // namespace

void printInventory(DrawTarget& target, double& scale)
{
    printScale = scale;
    printPageFrame(target, QStringLiteral("Quintavelo Inventory Report"), QStringLiteral("date"), QString(), 0.75);
    target.setCurrentY(1.4);
    for (int c = 0; c < kInvCategoryCount; ++c) {
        if (invPrintCategories[c] == 0) continue;
        setPrintFontSize(target, 14);
        target.setFontBold(true);
        target.setFontUnderline(true);
        printCentered(target, invCategoryNames.value(c) + QStringLiteral(" Inventory"));
        target.setFontBold(false);
        setPrintFontSize(target, 12);
        const ColumnLayout l = layOut(target, c);
        lineFeed(target, 0.5f, 12, 0);
        printHeadings(target, c, l);
        target.setFontUnderline(false);
        lineFeed(target, 1, 12, 0);
        const int count = invReportColumnCount[c];
        const int commentSub = invCommentColumn[c] - 1;
        const auto headingsAgain = [&] {
            target.setFontUnderline(true);
            printHeadings(target, c, l);
            target.setFontUnderline(false);
            lineFeed(target, 1, 12, 0);
        };
        for (int i = 0; i < inventory().count(c); ++i) {
            if (admitted(c, i)) {
                QStringList nameLines, lastLines;
                for (int n = 1; n <= count; ++n) {
                    const QString text = cellText(c, i, n);
                    if (n == 1) {
                        nameLines = wrapTextToWidth(target, text, l.nameRoom);
                        target.setCurrentX(l.x[n]);
                        target.print(nameLines.value(0), false);
                    } else if (rightAligned(n)) {
                        target.setCurrentX(l.x[n] - target.textWidth(text));
                        target.print(text, false);
                    } else if (n == count && target.textWidth(text) > l.lastRoom) {
                        lastLines = wrapTextToWidth(target, text, l.lastRoom);
                        target.setCurrentX(l.x[n]);
                        target.print(lastLines.value(0), false);
                    } else {
                        target.setCurrentX(l.x[n]);
                        target.print(text, false);
                    }
                }
                // The rest of a wrapped name and last column, line under line.
                for (qsizetype k = 1; k < std::max(nameLines.size(), lastLines.size()); ++k) {
                    lineFeed(target, 1, 12, 0);
                    if (newPageStarted) headingsAgain();
                    if (k < nameLines.size()) {
                        target.setCurrentX(l.x[1]);
                        target.print(nameLines[k], false);
                    }
                    if (k < lastLines.size()) {
                        target.setCurrentX(l.x[count]);
                        target.print(lastLines[k], false);
                    }
                }
                if (invPrintComments == 1) {
                    const QString t = trimBlanks(inventory().subItem(c, i, commentSub));
                    if (!t.isEmpty()) {
                        lineFeed(target, 1, 12, 0);
                        printWrappedText(target, t, -1, -1, inventory().subItem(c, i, 0) + QStringLiteral(" Comments"));
                    }
                }
                lineFeed(target, (i + 1) % 5 == 0 ? 2 : 1, 12, 0);
            }
            if (newPageStarted) headingsAgain();
        }
        if (c != invSupplies) {
            if (invPrintNewPage != 0) newPage(target);
            else lineFeed(target, 1, 12, 0);
        }
    }
}

QStringList inventoryReportLines()
{
    QStringList out;
    out << QStringLiteral("Quintavelo Inventory Report");
    out << QStringLiteral("Date:") + QString(9, QLatin1Char(' ')) + formatShortDate(platform::clock().now().date());
    for (int c = 0; c < kInvCategoryCount; ++c) {
        if (invPrintCategories[c] == 0) continue;
        out << QString();
        QStringList heading;
        for (int n = 1; n <= invReportColumnCount[c]; ++n) heading << invColumnCaption(c, n);
        QString headingLine = heading.join(QLatin1Char(','));
        if (invPrintComments == 1) headingLine += QStringLiteral(",Comments");
        out << headingLine;
        for (int i = 0; i < inventory().count(c); ++i) {
            if (!admitted(c, i)) continue;
            QStringList fields;
            for (int n = 1; n <= invReportColumnCount[c]; ++n) fields << csvField(cellText(c, i, n));
            const QString comment = trimBlanks(inventory().subItem(c, i, invCommentColumn[c] - 1));
            if (invPrintComments == 1 && !comment.isEmpty()) fields << csvField(comment);
            out << fields.join(QLatin1Char(','));
        }
    }
    return out;
}

int printInventoryToFile(const QString& fileName)
{
    // A failure a retry cannot mend is told by the one who asked.
    return saveUserFile(fileName, cp1252Lines(inventoryReportLines()), fileName,
                        QStringLiteral("frmInventory!printInventoryToFile"), WriteFailureTold::ByCaller);
}

} // namespace qv
