/*
 * Pure arithmetic for placing reports on paper and for the preview's zoom and scroll bars; nothing
 * here keeps state. Paper measures come in inches and scroll measures in twips, 1440 to the inch.
 * Results depend on the arguments alone, so the calls need no order.
 */
#include "services/PreviewLayout.h"
#include "common/NumberKinds.h"
#include "common/TextRules.h"

#include <algorithm>
#include <cmath>

namespace qv {

int PrinterPage::widthTwips() const { return static_cast<int>(roundHalfEven(paperWidth * 1440.0)); }
int PrinterPage::heightTwips() const { return static_cast<int>(roundHalfEven(paperHeight * 1440.0)); }

bool sameSheet(const PrinterPage& a, const PrinterPage& b)
{
    // Compared exactly, with no tolerance; `available` is left out, so it cannot make two sheets
    // differ.
    return a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.printableWidth == b.printableWidth && a.printableHeight == b.printableHeight;
}

ReportPage reportPageOn(const PrinterPage& paper)
{
    // The widths the reports' columns were laid out for, and the least height
    // of frame a page needs for a title, its headings and some lines.
    constexpr double kFrameWidth = 7.5;
    constexpr double kLeastFrameHeight = 7.0;
    constexpr double kEdge = 0.5;
    const double right = paper.paperWidth - paper.offsetX - paper.printableWidth;
    const double bottom = paper.paperHeight - paper.offsetY - paper.printableHeight;
    const double ml = std::max(kEdge, paper.offsetX);
    const double mt = std::max(kEdge, paper.offsetY);
    const double mr = std::max(kEdge, right);
    const double mb = std::max(kEdge, bottom);
    // Margins that leave no room are not a page; the frame keeps an inch.
    const double frameWidth = std::max(1.0, paper.paperWidth - ml - mr);
    const double frameHeight = std::max(1.0, paper.paperHeight - mt - mb);
    ReportPage page;
    // The tighter side sets the scale, and 1.0 caps it so that a report is never enlarged. Paper
    // 6.5 wide without margins leaves a frame of 5.5, so scale is at most 5.5 / 7.5 = 0.733.
    page.scale = std::min({1.0, frameWidth / kFrameWidth, frameHeight / kLeastFrameHeight});
    page.width = frameWidth / page.scale + 2 * kEdge;
    page.height = frameHeight / page.scale + 2 * kEdge;
    // The frame stands kEdge inside the report's page, which is kEdge * scale on paper; stepping
    // back by that puts the frame line exactly at ml.
    page.left = ml - kEdge * page.scale;
    page.top = mt - kEdge * page.scale;
    return page;
}

std::optional<int> zoomNumber(QStringView text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    const std::optional<double> v = parseBoxNumber(t, kInt32Range);
    // Tested before the cast, which is undefined for a double outside int's range.
    if (!v || std::fabs(*v) > 1000000) return std::nullopt;
    return static_cast<int>(std::floor(*v));
}

QString zoomText(double factor) { return shownNumber(factor, u"0%"); }

QString fitZoomText(int viewPortTwips, double paperInches)
{
    if (paperInches <= 0) return zoomText(0);
    return zoomText((static_cast<double>(viewPortTwips) - 500.0) / 1440.0 / paperInches);
}

ScrollRange scrollRange(int pageTwips, int viewPortTwips, int pagesDown)
{
    ScrollRange r;
    if (!(viewPortTwips < pageTwips) || viewPortTwips <= 0) return r;
    r.visible = true;
    const int n = pagesDown < 1 ? 1 : pagesDown;
    // Two pages of 15840 in a view port of 9000 give 31680 - 9000 + 500 = 23180; span is then
    // 23430, largeChange 11981 and smallChange 1198.
    r.maximum = toInt16(static_cast<double>(n) * pageTwips - viewPortTwips + n * 250.0);
    r.minimum = -250;
    const double k = pageTwips / (viewPortTwips * 0.9);
    const double span = r.maximum + 250.0;
    // A step below one would leave the bar without a way to move.
    r.largeChange = std::max<int>(1, toInt16(span / k));
    r.smallChange = std::max<int>(1, toInt16(span / (k * 10.0)));
    r.value = r.minimum;
    return r;
}

} // namespace qv
