#pragma once
#include <optional>
// The print preview's arithmetic: zoom texts and scroll ranges, in twips.
#include <QString>
#include <QStringView>

namespace qv {

// The paper of the printer as reports see it.
struct PrinterPage {
    bool available = false;        // a printer (or a file to print into) is there
    double paperWidth = 8.5;       // inches
    double paperHeight = 11.0;
    double offsetX = 0;            // paper corner to printable corner, inches
    double offsetY = 0;
    double printableWidth = 8.5;   // inches
    double printableHeight = 11.0;
    int widthTwips() const;
    int heightTwips() const;
};
// Whether two pages are the same sheet with the same printable area (a report
// lays out alike on both), whatever prints on them.
bool sameSheet(const PrinterPage& a, const PrinterPage& b);

// How far inside its frame a report's text stands, in inches of the report's
// page. A target starts the report's coordinates this far inside the page on
// every side, as a printer's physical offsets would, and the engine draws the
// frame at paper positions (printerOffsetX and Y are this inset): text written
// at a report's leftmost or topmost place keeps this much room from the frame
// line, and the engine keeps as much room on the right (frameTextRight).
constexpr double kReportTextInset = 0.1;

// Where a report's page lies on the paper. Reports lay out in inches on a page
// of width by height whose frame stands half an inch inside its edges. That
// page is put on the paper so that its frame keeps to the margins chosen (and
// half an inch from the paper's edge where the margins are smaller); where the
// room between the margins is narrower than a letter page's frame, or lower
// than a useful page, the whole report is drawn smaller by scale, so that its
// columns keep their places and nothing is cut.
struct ReportPage {
    double width = 8.5;  // inches of the report's page
    double height = 11.0;
    double scale = 1.0;  // paper inches per inch of the report's page
    double left = 0;     // paper position of the report page's corner, inches
    double top = 0;
};
ReportPage reportPageOn(const PrinterPage& paper);

// The zoom a text gives: the whole text a number as a box reads it, a "%"
// after it allowed, its whole part ("75%" -> 75, "9.9" -> 9); nothing for a
// text that is no such number ("Page Width", "75x": never the number it
// begins with).
std::optional<int> zoomNumber(QStringView text);
// A zoom as the box shows it: 0.75 -> "75%".
QString zoomText(double factor);
// The zoom that fits paperInches into a view port side of viewPortTwips,
// keeping 250 twips free on each side: (9000, 8.5) -> "69%".
QString fitZoomText(int viewPortTwips, double paperInches);

// One scroll bar: page and view port sides in twips, pagesDown pages stacked.
struct ScrollRange {
    bool visible = false;
    int minimum = -250;
    int maximum = 0;
    int largeChange = 1;
    int smallChange = 1;
    int value = -250;
};
ScrollRange scrollRange(int pageTwips, int viewPortTwips, int pagesDown);

} // namespace qv
