// The printed inventory report: names wider than their column go on below
// them, whole, clear of the quantities, and a page that such a name's second
// line begins still starts with the category's headings.
#include "inventory/InventoryFixture.h"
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

} // namespace
