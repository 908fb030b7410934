#pragma once
// Drawing targets over QPainter: the printer (the system's print service, or a
// PDF file) and, through the preview window, an image per preview page.
#include "services/DrawTarget.h"
#include "services/PreviewLayout.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QPageLayout;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace qv {

// The default printer's paper, offsets and printable area. With no printer
// installed: Letter paper, no offsets, available false.
PrinterPage readPrinterPage();

// Sends print runs into a PDF file instead of the system's printer (Letter
// without margins, unless Page Setup chose a page in this run); an empty path
// goes back to the printer.
void setPrintToPdf(const QString& path);


// The print dialog: where a run goes (an installed printer, or a PDF file,
// which is what a machine without printers offers), its paper and margins.
// Runs it on the printer given; true when the user accepted. Tests replace it.
// An empty runner brings the real dialog back.
using PrintDialogRunner = std::function<bool(QPrinter& printer, const QString& title)>;
void setPrintDialogRunner(PrintDialogRunner runner);
// Forgets the dialog's choices and the page set up (a fresh program's printing).
void resetPrintChoices();

// The page print runs start from until Page Setup chose one: the page chosen
// in an earlier run of the program (kept in the settings), else the default
// printer's paper, else the paper of the regional settings (Letter where US
// measures are used, A4 elsewhere), upright, without margins.
QPageLayout defaultPageLayout();

// The page-setup dialog (paper, orientation, margins) on the printer given,
// under the title; true when the user accepted. Tests replace it; an empty
// runner brings the real dialog back.
using PageSetupDialogRunner = std::function<bool(QPrinter& printer, const QString& title)>;
void setPageSetupDialogRunner(PageSetupDialogRunner runner);

// Page Setup: the page-setup dialog under that title. What the user chooses is
// used by every later print run and by the preview's page, and kept for the
// next start; Cancel changes nothing. Returns whether the user accepted.
bool runPageSetup(QWidget* parent = nullptr, const QString& title = QStringLiteral("Page Setup"));
// Told after Page Setup was accepted, so that a preview on show lays out its
// report again on the page chosen. An empty handler tells nobody.
void setPageSetupHandler(std::function<void()> handler);

// The printer of one print run. On an installed printer (the one chosen in
// Page Setup, else the default) it prints at once; where the run would go to
// a PDF file (chosen so, or no printer installed) the print dialog asks for
// the file first. Null when the user cancelled (`cancelled` set) or nothing
// can print.
std::unique_ptr<QPrinter> printerForPrintRun(bool* cancelled);

// A target that paints on any paint device. The area gives the coordinate
// area in inches, which inch coordinates the device's top-left pixel has, how
// many device pixels an inch is and how much smaller than the device's points
// a font is drawn (a report page drawn smaller than the paper).
class QtPainterTarget : public DrawTarget {
public:
    struct Area {
        double left = 0;
        double top = 0;
        double width = 8.5;
        double height = 11.0;
        double originX = 0;
        double originY = 0;
        double pixelsPerInchX = 96;
        double pixelsPerInchY = 96;
        double fontScale = 1.0;
    };
    // The area of a report page on a device whose top-left pixel is at the
    // paper position (paperX, paperY), with dotsPerInchX/Y pixels per inch of
    // paper: the page less kReportTextInset on every side.
    static Area reportArea(const ReportPage& page, double paperX, double paperY, double dotsPerInchX,
                           double dotsPerInchY);

    QtPainterTarget() = default;
    ~QtPainterTarget() override;

    // Starts painting on the device; false when the device refuses.
    bool begin(QPaintDevice* device, const Area& area);
    // Ends painting; false when the device reports a failure.
    bool end();
    bool isActive() const { return painter_.isActive(); }

    double scaleLeft() const override { return area_.left; }
    double scaleTop() const override { return area_.top; }
    double scaleWidth() const override { return area_.width; }
    double scaleHeight() const override { return area_.height; }
    double textWidth(const QString& text) override;
    double fontHeight() override;
    void endDoc() override { end(); }

protected:
    void paintLine(double x1, double y1, double x2, double y2) override;
    void paintBox(double x, double y, double w, double h, DrawColor color, bool filled) override;
    void paintText(double x, double y, const QString& text) override;
    void startNextPage() override {}
    void fontChanged() override { fontDirty_ = measureDirty_ = true; }

    QPainter painter_;

private:
    const QFont& currentFont();
    // The current font as text is measured: the same size in inches of the
    // area on every device, at one fixed resolution.
    const QFont& measureFont();
    double deviceDpi() const;
    // Device pixels per inch of the area.
    double perInch() const;
    double measurePoints() const;
    QPointF toDevice(double x, double y) const;
    QPen linePen(DrawColor color) const;

    QPaintDevice* device_ = nullptr;
    Area area_;
    QFont font_;
    QFont measureFont_;
    bool fontDirty_ = true;
    bool measureDirty_ = true;
};

// The printer: one print run from open() to endDoc().
class QtPrinterTarget : public QtPainterTarget {
public:
    QtPrinterTarget();
    ~QtPrinterTarget() override;

    // Starts the run on the default printer (or the PDF file). On failure the
    // reason is given for the user.
    bool open(QString* whyNot);
    // A page could not be started or the document could not be finished.
    bool failed() const { return failed_; }
    void endDoc() override;

protected:
    void startNextPage() override;

private:
    std::unique_ptr<QPrinter> printer_;
    bool failed_ = false;
};

} // namespace qv
