// The printed inventory report: names wider than their column go on below
// them, whole, clear of the quantities, and a page that such a name's second
// line begins still starts with the category's headings.
#include "inventory/InventoryFixture.h"
#include "common/TextRules.h"
#include "inventory/InventoryReport.h"
#include "services/Printing.h"
#include "support/RecordingDrawTarget.h"

#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

class InventoryReportTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        for (int c = 0; c < kInvCategoryCount; ++c) invPrintCategories[c] = c == invMalt ? 1 : 0;
        invPrintNonZeroOnly = 0;
        invPrintComments = 0;
        lineWidthFactor = 1;
    }

    RecordingDrawTarget print(const QStringList& names)
    {
        inventory().clear(invMalt);
        for (const QString& name : names) inventory().appendItem(invMalt, {name, "   10.0", "Lbs", "  $1.20", "1.036"});
        RecordingDrawTarget t;
        printJob.pageCount = 1;
        double scale = 1;
        printInventory(t, scale);
        return t;
    }
};

TEST_F(InventoryReportTest, LongNamesWrapInTheirColumnOverPageBreaks)
{
    const QString longName = QStringLiteral("Weyermann Carafa Special Type III Dehusked Malt");
    QStringList names;
    for (int n = 0; n < 80; ++n) names << QStringLiteral("Pale %1").arg(n);
    names[2] = longName;
    // The last row of the first page gets a name that needs a second line.
    const RecordingDrawTarget plain = print(names);
    ASSERT_GE(plain.page, 2);
    const QStringList onPage2 = plain.textStrings(2);
    const auto firstOnPage2 = std::find_if(onPage2.begin(), onPage2.end(),
                                           [](const QString& s) { return s.startsWith(QLatin1String("Pale ")); });
    ASSERT_NE(firstOnPage2, onPage2.end());
    const int lastOnPage1 = firstOnPage2->mid(5).toInt() - 1;
    names[lastOnPage1] = longName;

    const RecordingDrawTarget t = print(names);
    EXPECT_TRUE(t.overlappingTexts().isEmpty()) << t.overlappingTexts().join("; ").toStdString();
    // The names, read down their column: each one whole, in order.
    const double nameX = invReportColumnX[invMalt][1];
    QStringList read;
    int lines = 0;
    for (const DrawOp& op : t.texts()) {
        if (op.x != nameX || op.underline || op.fontName == QLatin1String("Arial")) continue;
        ++lines;
        if (!read.isEmpty() && read.last() != longName && longName.startsWith(read.last() + QLatin1Char(' ')))
            read.last() += QLatin1Char(' ') + op.text;
        else
            read << op.text;
    }
    EXPECT_EQ(read, names);
    EXPECT_GT(lines, names.size()) << "the long names take more than one line";
    // Page 2 goes on under the headings with the rest of the name.
    const QList<DrawOp> page2 = t.texts(2);
    const auto heading =
        std::find_if(page2.begin(), page2.end(), [](const DrawOp& op) { return op.text == QLatin1String("Malt"); });
    ASSERT_NE(heading, page2.end());
    EXPECT_TRUE(heading->underline);
    EXPECT_NEAR(heading->y, 0.5, 1e-9) << "at the top of the page";
    const auto next = std::find_if(heading, page2.end(), [&](const DrawOp& op) { return op.x == nameX && !op.underline; });
    ASSERT_NE(next, page2.end());
    EXPECT_TRUE(longName.contains(next->text) && !longName.startsWith(next->text)) << next->text.toStdString();
}

// Values of four digits and more in the desktop's own forms ("1.250,50 €",
// "CHF 1'250.50", "1 250,50 €") keep their columns apart on every page of
// the report, on Letter and A4 paper; nothing runs past the right edge, and a
// quantity prints with the decimals the list shows.
TEST_F(InventoryReportTest, ColumnsStandApartWithLargeValuesUnderEveryDesktop)
{
    for (int c = 0; c < kInvCategoryCount; ++c) invPrintCategories[c] = 1;
    const auto n = [](int cat, int sub, double v) { return invNumberText(cat, sub, v); };
    for (const char* locale : kTravelDesktops) {
        useRegional(locale);
        for (int c = 0; c < kInvCategoryCount; ++c) inventory().clear(c);
        inventory().appendItem(invMalt, {"Pilsner Malz (Weyermann)", n(invMalt, 1, 1250.5), "Kg", n(invMalt, 3, 1250.5),
                                         n(invMalt, 4, 1.037), n(invMalt, 5, 1234.5), "Yes",
                                         "Ernte 2024, Bamberg, Charge 7", ""});
        inventory().appendItem(invMalt, {"Carapils", n(invMalt, 1, 0.92), "Kg", n(invMalt, 3, 3.2), n(invMalt, 4, 1.033),
                                         n(invMalt, 5, 1.5), "Yes", "", ""});
        inventory().appendItem(invHops, {"Hallertauer Mittelfrüh", n(invHops, 1, 12345.67), "Gr", n(invHops, 3, 99999.99),
                                         n(invHops, 4, 4.5), "2024"});
        inventory().appendItem(invOther, {"Irish Moss", n(invOther, 1, 1500), "Imp Fl Oz", n(invOther, 3, 1250.5), "2024"});
        inventory().appendItem(invYeast, {"Weihenstephan 34/70 Lager", n(invYeast, 1, 1000), "Starter",
                                          n(invYeast, 3, 1250.5), "83.", "Lager/Ale", "2024"});
        inventory().appendItem(invSupplies, {"Kronkorken", n(invSupplies, 1, 10000), "Each", n(invSupplies, 3, 1250.5), ""});
        for (double width : {8.5, 8.27}) {
            SCOPED_TRACE(std::string(locale) + (width == 8.5 ? " Letter" : " A4"));
            RecordingDrawTarget t;
            t.width = width;
            printJob.pageCount = 1;
            double scale = 1;
            printInventory(t, scale);
            EXPECT_TRUE(t.overlappingTexts().isEmpty()) << t.overlappingTexts().join("; ").toStdString();
            EXPECT_TRUE(t.textsPast(rightEdge).isEmpty()) << t.textsPast(rightEdge).join("; ").toStdString();
            EXPECT_NE(t.findText(shownCurrency(1250.5)), nullptr);
            EXPECT_NE(t.findText(shownCurrency(99999.99)), nullptr);
            EXPECT_NE(t.findText(shownNumber(0.92, u"0.0#")), nullptr) << "not rounded to one decimal";
            EXPECT_NE(t.findText(shownNumber(12345.67, u"0.0#")), nullptr);
            // The last column, wrapped where it would pass the edge, reads whole down its column.
            const QString harvest = QStringLiteral("Ernte 2024, Bamberg, Charge 7");
            const DrawOp* first = t.findText(QStringLiteral("Ernte"), true);
            ASSERT_NE(first, nullptr);
            QStringList vintage;
            for (const DrawOp& op : t.texts())
                if (op.x == first->x && op.page == first->page && harvest.contains(op.text)) vintage << op.text;
            EXPECT_EQ(vintage.join(QLatin1Char(' ')), harvest);
        }
        // The file form gives the quantity the same decimals.
        EXPECT_TRUE(inventoryReportLines().join(QLatin1Char('\n')).contains(shownNumber(0.92, u"0.0#")));
    }
}

} // namespace
