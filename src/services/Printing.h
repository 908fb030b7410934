#pragma once
// The one print engine. Every report lays itself out through these helpers
// on a drawing target (the printer or a preview page), in inches on the
// target's page (8.5 by 11 on a letter sheet, upright): the page frame with title and footer, line advance with automatic
// page breaks, word-wrapped text that continues over breaks, centred and
// right-aligned text, font and line-width scaling.
//
// A report procedure follows one order: printScale := its scale argument;
// printPageFrame(...); set CurrentY once, then write and advance with
// lineFeed, testing newPageStarted after each to repeat its headings.
#include "services/DrawTarget.h"
#include "common/StateReset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace qv {

// ---- engine state (lives for the whole run; every report sets it again) ----

// The state of the print job, kept for the preview window and read by the engine.
struct PrintJobState {
    bool toPrinter = false; // the report goes to the printer
    int pageCount = 0;      // number of the page being drawn, from 1
    int currentPage = 0;    // the preview page on show
};

struct PrintEngineState {
    // The printer's physical page offsets in inches (paper corner to printable corner).
    double printerOffsetX = 0;
    double printerOffsetY = 0;
    // Device pixels per nominal line width: 2.5 on the printer, 1.0 on a preview page.
    double lineWidthFactor = 0;
    // Drawing scale: 1.0 on the printer, the preview's zoom (1.0 = 100 %) on a page.
    double printScale = 0;
    // The report's body font size in points, unscaled.
    double currentFontSize = 0;
    // True when the last lineFeed began a new page.
    bool newPageStarted = false;
    // y at or below which the next line starts a new page.
    double pageBottom = 0;
    // x where a line starts when none is given.
    double leftMargin = 0;
    // Default right end of wrapped text.
    double rightEdge = 0;
    PrintJobState printJob;

    void reset() { *this = PrintEngineState{}; }
};
inline PrintEngineState printEngine;
inline const StateReset printEngineReset{[] { printEngine.reset(); }};

inline double& printerOffsetX = printEngine.printerOffsetX;
inline double& printerOffsetY = printEngine.printerOffsetY;
inline double& lineWidthFactor = printEngine.lineWidthFactor;
inline double& printScale = printEngine.printScale;
inline double& currentFontSize = printEngine.currentFontSize;
inline bool& newPageStarted = printEngine.newPageStarted;
inline double& pageBottom = printEngine.pageBottom;
inline double& leftMargin = printEngine.leftMargin;
inline double& rightEdge = printEngine.rightEdge;
inline PrintJobState& printJob = printEngine.printJob;

// ---- helpers ----

// currentFontSize := size; the target's font size := size x printScale.
void setPrintFontSize(DrawTarget& target, double size);
// Centres the text across the target's width and writes it with line end.
void printCentered(DrawTarget& target, const QString& text);
// A nominal line width as device pixels at the current scale; at least 1.
int16_t scaledDrawWidth(int16_t width);
// The formatted value with twelve blanks before it, cut to its rightmost width characters.
QString padLeft(double value, const QString& format, int16_t width);
// Writes the formatted value so that it ends at rightX (when it fits left of
// rightX), without line end.
void printRightAligned(DrawTarget& target, double value, const QString& format, double rightX);
// Border, grey title band, title, one or two subtitles ("date" in any case
// prints today's date) and the footer; sets up the body font and margins.
void printPageFrame(DrawTarget& target, const QString& title, const QString& subtitle1, const QString& subtitle2,
                    double margin);
// The furthest right a text may reach: as far inside the frame's right line
// as the printer offset puts the target's left edge inside its left line.
double frameTextRight(const DrawTarget& target);
// One text of a report line and the x (inches) the report's design gives it.
struct RowText {
    double x = 0;
    QString text;
    bool underline = false; // underlined, whatever the font says
};
// How the texts of a line keep out of each other's way where the design's
// positions are too narrow for the font's measured widths: Move (headings,
// a caption and its value) moves a text right, into the room the texts after
// it leave, and cuts only where the line runs out; Cut (the values under
// headings) cuts a text before the next one's position, so that every value
// stays under its heading.
enum class RowFit { Move, Cut };
// Writes the texts, left to right, on the current line (no line end), in the
// current font; no text overlaps another or passes rightLimit (rightEdge
// when negative). A text cut to its room ends with an ellipsis; texts that
// find no room at all are left out.
void printRow(DrawTarget& target, const QList<RowText>& texts, RowFit fit, double rightLimit = -1);
// The longest beginning of the text no wider than width in the current font.
QString fitTextToWidth(DrawTarget& target, const QString& text, double width);
// The text when it fits the width, else its longest beginning that fits
// with an ellipsis after it ("Maris Otter Floor-Mal…"); empty when not even
// the ellipsis fits.
QString fitTextWithEllipsis(DrawTarget& target, const QString& text, double width);
// The text broken at blanks into lines no wider than width in the current
// font; a word wider than a whole line is broken where the line is full.
// Every line takes at least one character, so an empty text gives no line.
QStringList wrapTextToWidth(DrawTarget& target, const QString& text, double width);

// The lines after the first of a text wrapped in a column (wrapTextToWidth),
// each on the next body line at x. A line feed that begins a page first runs
// atNewPage (a report's headings, ending with its own line feed).
void printMoreLines(DrawTarget& target, const QStringList& lines, double x,
                    const std::function<void()>& atNewPage = {});

// Advances by lines of a font of the given size; a line that would end on or
// below pageBottom goes to a new page. x <= 0 starts the line at leftMargin.
void lineFeed(DrawTarget& target, float lines, double fontSize, double x);
// A long text word-wrapped between x1 and x2 (-1 = leftMargin / rightEdge);
// after a page break the heading is repeated with " (continued):".
void printWrappedText(DrawTarget& target, const QString& text, double x1, double x2, const QString& heading);
// Ends the page and goes on at the top of the next one, which gets its
// border and footer when the report first draws on it (a page nothing is
// drawn on is not printed, and runReport does not count it).
void newPage(DrawTarget& target);
// Lines of the given font size still above pageBottom (fractional, never negative).
float linesLeftOnPage(DrawTarget& target, double fontSize);
// Moves the bottom when newBottom > 0; returns the bottom.
double setPageBottom(double newBottom);

// ---- the report interface ----

// Report numbers and the windows that own them.
enum ReportId : int16_t {
    reportInventory = 1,      // frmInventory.printInventory, file form printInventoryToFile
    reportRecipeList = 2,     // frmRecipeList.printRecipeList, file form printRecipeListToFile
    reportRecipe = 3,         // frmRecipe.printRecipe
    reportHopsUtilization = 4,// frmHopsUtilization.printHopsUtilization
    reportBeerStyles = 5,     // frmBeerStyles.printBeerStyles
    reportBatchLog = 6,       // frmBatchLog.printBatchLogReport, file form printBatchLogReportToFile
    reportShoppingList = 7,   // frmShoppingLst.printShoppingListReport
    reportBrewingDayForm = 8, // frmBatchLogList.printBrewingDayForm
};

// A report procedure draws the whole report on the target at the scale.
using ReportProcedure = std::function<void(DrawTarget& target, double& scale)>;
// What a report's file writer did.
enum class ReportFileOutcome {
    Written,
    NotWritten, // not told yet: the window that asked tells the user
    GivenUp,    // the brewer was told (a full disk) and chose not to write it
};
// The outcome of a writer's 0 or error number from saveUserFile.
ReportFileOutcome reportFileOutcome(int err);
// A file writer writes the report's comma-separated form to the file.
using ReportFileWriter = std::function<ReportFileOutcome(const QString& fileName)>;

// The window that owns a report gives its procedure (and for reports 1, 2 and
// 6 its file writer); the shell registers every report at start
// (shell/UiWindowLinks.cpp), so a report is drawn by its window even before
// the window is opened: the procedure reaches the window's single instance,
// loading it hidden when it is not loaded yet. An empty procedure or writer
// leaves the report unregistered. Ids outside 1 to 8 are ignored.
void registerReport(int reportId, ReportProcedure draw, ReportFileWriter writeFile = {});
// Whether a report number is one of the eight.
bool isKnownReport(int reportId);
// Reports 1, 2 and 6 have a comma-separated form.
bool reportHasFileForm(int reportId);
// The report's name in the code ("reportRecipe"), for the check's messages;
// empty for a number that is not one of the eight.
const char* reportName(int reportId);
// Whether a known report has its procedure, and its file writer when it has a
// file form, so that a test can check that the shell registers every report.
bool isReportRegistered(int reportId);
// Draws a report. Ids outside 1 to 8 draw nothing. Running a report that
// nothing registered stops a debug build with its name; a release build logs
// it, tells the user and draws nothing.
void runReport(int reportId, DrawTarget& target, double& scale);
// Writes a report's file form. NotWritten when the report has no file form,
// when its writer could not write the file, and when nothing registered a
// writer (which stops a debug build with the report's name, as runReport does).
ReportFileOutcome runReportFileWriter(int reportId, const QString& fileName);

} // namespace qv
