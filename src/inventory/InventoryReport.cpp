#include "inventory/InventoryReport.h"

#include "services/Global.h"
#include "services/Printing.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "platform/Platform.h"

#include <QStringList>

namespace qv {

namespace {

void printHeadings(DrawTarget& target, int c)
{
    for (int n = 1; n <= invReportColumnCount[c]; ++n) {
        target.setCurrentX(invReportColumnX[c][n] - invReportHeadingShift[n]);
        target.print(invColumnCaption(c, n), false);
    }
}

bool admitted(int c, int row)
{
    return invPrintNonZeroOnly == 0 || invNumberValue(inventory().text(c, row, QStringLiteral("Qty"))) > 0;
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
        lineFeed(target, 0.5f, 12, 0);
        printHeadings(target, c);
        target.setFontUnderline(false);
        lineFeed(target, 1, 12, 0);
        const int commentSub = invCommentColumn[c] - 1;
        const auto headingsAgain = [&] {
            target.setFontUnderline(true);
            printHeadings(target, c);
            target.setFontUnderline(false);
            lineFeed(target, 1, 12, 0);
        };
        for (int i = 0; i < inventory().count(c); ++i) {
            if (admitted(c, i)) {
                QStringList nameLines;
                for (int n = 1; n <= invReportColumnCount[c]; ++n) {
                    const double x = invReportColumnX[c][n];
                    const QString text = inventory().subItem(c, i, n - 1);
                    if (n == 1) {
                        // A name wider than its column goes on below, clear of the quantity.
                        const double room = invReportColumnX[c][2] - x - target.textWidth(QStringLiteral(" "));
                        nameLines = wrapTextToWidth(target, text, room);
                        target.setCurrentX(x);
                        target.print(nameLines.value(0), false);
                    } else if (n == 2) {
                        printRightAligned(target, invNumberValue(text), QStringLiteral("0.0"), x + 0.35);
                    } else if (n == 4) {
                        printRightAligned(target, invCostValue(text), QStringLiteral("Currency"), x + 0.4);
                    } else {
                        target.setCurrentX(x);
                        target.print(text, false);
                    }
                }
                printMoreLines(target, nameLines, invReportColumnX[c][1], headingsAgain);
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
            for (int n = 1; n <= invReportColumnCount[c]; ++n) {
                const QString text = inventory().subItem(c, i, n - 1);
                if (n == 1) fields << csvField(text);
                else if (n == 2) fields << csvField(formatNumber(invNumberValue(text), u"0.0"));
                else if (n == 4) fields << csvField(formatCurrency(invCostValue(text)));
                else fields << csvField(text);
            }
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
