#include "services/QtDrawTarget.h"
#include "kit/UiNumericBox.h"

#include "common/AppInfo.h"
#include "common/SettingsKeys.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPen>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

QString& pdfPath()
{
    static QString path;
    return path;
}

std::optional<QPageLayout>& pageSetup()
{
    static std::optional<QPageLayout> layout;
    return layout;
}

// Where the user sent print runs in the print dialog: a printer by name, or
// a PDF file. Empty until the dialog was accepted once.
struct PrinterChoice {
    QString printerName;
    bool toPdf = false;
    QString pdfFile;
};

PrinterChoice& choice()
{
    static PrinterChoice c;
    return c;
}

PrintDialogRunner& dialogOverride()
{
    static PrintDialogRunner runner;
    return runner;
}

PageSetupDialogRunner& pageSetupOverride()
{
    static PageSetupDialogRunner runner;
    return runner;
}

std::function<void()>& pageSetupHandler()
{
    static std::function<void()> handler;
    return handler;
}

namespace keys = settingsKeys::pageSetup;

// The page Page Setup chose in an earlier run, when one was kept.
std::optional<QPageLayout> rememberedLayout()
{
    auto& st = platform::settings();
    const QString paper = st.get(keys::section, keys::paperSize, QString());
    if (paper.isEmpty()) return std::nullopt;
    QPageSize size;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == paper) {
            size = QPageSize(sizeId);
            break;
        }
    }
    if (!size.isValid()) return std::nullopt;
    const QPageLayout::Orientation orientation =
        st.get(keys::section, keys::orientation, QString()) == QLatin1String("Landscape") ? QPageLayout::Landscape
                                                                                          : QPageLayout::Portrait;
    QMarginsF margins;
    const QStringList parts = st.get(keys::section, keys::margins, QString()).split(QLatin1Char(','));
    if (parts.size() == 4) {
        double m[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            const std::optional<double> v = parseFileNumber(parts[i]);
            ok = v && *v >= 0 && *v < 1000;
            m[i] = ok ? *v : 0;
        }
        if (ok) margins = QMarginsF(m[0], m[1], m[2], m[3]);
    }
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    // Margins the paper cannot take are left out: the page stays usable.
    layout.setMargins(margins);
    return layout;
}

void rememberLayout(const QPageLayout& layout)
{
    auto& st = platform::settings();
    if (layout.pageSize().id() == QPageSize::Custom) return;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    st.save(keys::section, keys::paperSize, QPageSize::key(layout.pageSize().id()));
    st.save(keys::section, keys::orientation,
            layout.orientation() == QPageLayout::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    st.save(keys::section, keys::margins,
            QStringList{fileNumber(m.left()), fileNumber(m.top()), fileNumber(m.right()), fileNumber(m.bottom())}
                .join(QLatin1Char(',')));
}

// The page chosen in Page Setup in this run or an earlier one, if any.
std::optional<QPageLayout> chosenLayout()
{
    if (pageSetup()) return pageSetup();
    return rememberedLayout();
}

bool runPageSetupDialog(QPrinter& printer, const QString& title, QWidget* parent)
{
    if (pageSetupOverride()) return pageSetupOverride()(printer, title);
    QPageSetupDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    // Its margins are number boxes of the program's: "12,5" is 12.5 or told.
    numberBoxesForSpinBoxes(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool runPrintDialog(QPrinter& printer, const QString& title, QWidget* parent = nullptr)
{
    if (dialogOverride()) return dialogOverride()(printer, title);
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

// The page a run on a PDF file starts from: the preview's own page (Letter,
// no margins, unless Page Setup chose another), so preview and file agree.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageLayout(chosenLayout().value_or(defaultPageLayout()));
    return printer;
}

// A file that does not exist yet in a folder that does: the folder of the
// last file printed into, else the documents folder, else the home folder.
// Each run proposes a fresh name, so that printing again never offers to
// write over the report printed before.
QString defaultPdfFile()
{
    const QString lastFolder = choice().pdfFile.isEmpty() ? QString() : QFileInfo(choice().pdfFile).absolutePath();
    const QDir folder(platform::dialogStartFolder(lastFolder));
    QString name = QStringLiteral("Quintavelo Report.pdf");
    for (int n = 2; QFileInfo::exists(folder.filePath(name)) && n < 10000; ++n)
        name = QStringLiteral("Quintavelo Report %1.pdf").arg(n);
    return folder.filePath(name);
}

void keepChoice(const QPrinter& printer)
{
    PrinterChoice& c = choice();
    c.toPdf = printer.outputFormat() == QPrinter::PdfFormat;
    c.pdfFile = c.toPdf ? printer.outputFileName() : QString();
    c.printerName = c.toPdf ? QString() : printer.printerName();
    pageSetup() = printer.pageLayout();
}

// The installed printer to use: the one chosen in the print dialog, else the
// default one, else the first there is.
QPrinterInfo chosenPrinter()
{
    if (!choice().printerName.isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(choice().printerName);
        if (!named.isNull()) return named;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) info = all.first();
    }
    return info;
}

std::unique_ptr<QPrinter> makePrinter()
{
    if (!pdfPath().isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath());
        // Letter without margins, unless Page Setup chose a page in this run.
        printer->setPageLayout(pageSetup().value_or(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
        return printer;
    }
    if (choice().toPdf) return pdfPrinter(choice().pdfFile);
    const QPrinterInfo info = chosenPrinter();
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (const std::optional<QPageLayout> layout = chosenLayout()) printer->setPageLayout(*layout);
    return printer;
}

// Text is measured at one resolution whatever it is drawn on: a font's
// metrics on a screen image of a few pixels per point are rounded to whole
// pixels, so the preview at one zoom, at another and the printer would break
// lines and pages in different places.
constexpr double kMeasureDpi = 1200;

const QPaintDevice* measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

PrinterPage pageOf(QPrinter& printer)
{
    PrinterPage page;
    page.available = true;
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    if (full.width() > 0 && full.height() > 0) {
        page.paperWidth = full.width();
        page.paperHeight = full.height();
        page.offsetX = paint.left() - full.left();
        page.offsetY = paint.top() - full.top();
        page.printableWidth = paint.width();
        page.printableHeight = paint.height();
    }
    return page;
}

} // namespace

void setPrintToPdf(const QString& path) { pdfPath() = path; }

void setPrintDialogRunner(PrintDialogRunner runner) { dialogOverride() = std::move(runner); }

void setPageSetupDialogRunner(PageSetupDialogRunner runner) { pageSetupOverride() = std::move(runner); }

void setPageSetupHandler(std::function<void()> handler) { pageSetupHandler() = std::move(handler); }

QPageLayout defaultPageLayout()
{
    if (const std::optional<QPageLayout> kept = rememberedLayout()) return *kept;
    QPageSize paper;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) paper = printer.defaultPageSize();
    if (!paper.isValid())
        paper = QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void resetPrintChoices()
{
    choice() = PrinterChoice{};
    pageSetup().reset();
    dialogOverride() = nullptr;
    pageSetupOverride() = nullptr;
}

bool runPageSetup(QWidget* parent, const QString& title)
{
    std::unique_ptr<QPrinter> printer = makePrinter();
    if (!printer) printer = pdfPrinter(defaultPdfFile());
    if (!runPageSetupDialog(*printer, title, parent)) return false;
    pageSetup() = printer->pageLayout();
    rememberLayout(*pageSetup());
    if (const std::function<void()> told = pageSetupHandler()) told();
    return true;
}

std::unique_ptr<QPrinter> printerForPrintRun(bool* cancelled)
{
    if (cancelled) *cancelled = false;
    if (!pdfPath().isEmpty()) return makePrinter();
    if (!choice().toPdf) {
        if (std::unique_ptr<QPrinter> printer = makePrinter()) return printer;
    }
    // A file to write: the user names it (and may pick a printer after all).
    std::unique_ptr<QPrinter> printer = pdfPrinter(defaultPdfFile());
    if (!runPrintDialog(*printer, QStringLiteral("Print"))) {
        if (cancelled) *cancelled = true;
        return nullptr;
    }
    keepChoice(*printer);
    return printer;
}

PrinterPage readPrinterPage()
{
    const std::unique_ptr<QPrinter> printer = makePrinter();
    if (!printer) {
        // No printer: the page a PDF file would get.
        PrinterPage page = pageOf(*pdfPrinter(QString()));
        page.available = false;
        return page;
    }
    return pageOf(*printer);
}

// ---- QtPainterTarget --------------------------------------------------------

QtPainterTarget::Area QtPainterTarget::reportArea(const ReportPage& page, double paperX, double paperY,
                                                  double dotsPerInchX, double dotsPerInchY)
{
    // The coordinates begin one text inset inside the report's page, with as
    // much kept free at the right and at the foot.
    Area area;
    area.left = 0;
    area.top = 0;
    area.width = page.width - 2 * kReportTextInset;
    area.height = page.height - 2 * kReportTextInset;
    area.originX = (paperX - page.left) / page.scale - kReportTextInset;
    area.originY = (paperY - page.top) / page.scale - kReportTextInset;
    area.pixelsPerInchX = dotsPerInchX * page.scale;
    area.pixelsPerInchY = dotsPerInchY * page.scale;
    area.fontScale = page.scale;
    return area;
}

QtPainterTarget::~QtPainterTarget() { end(); }

bool QtPainterTarget::begin(QPaintDevice* device, const Area& area)
{
    end();
    device_ = device;
    area_ = area;
    fontDirty_ = measureDirty_ = true;
    if (!device || !painter_.begin(device)) return false;
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

bool QtPainterTarget::end()
{
    if (!painter_.isActive()) return true;
    return painter_.end();
}

double QtPainterTarget::deviceDpi() const
{
    return device_ && device_->logicalDpiY() > 0 ? device_->logicalDpiY() : area_.pixelsPerInchY;
}

double QtPainterTarget::perInch() const { return area_.pixelsPerInchY > 0 ? area_.pixelsPerInchY : deviceDpi(); }

double QtPainterTarget::measurePoints() const
{
    // The drawn font's size in points of the area's own inches: its device
    // points, through the device's pixels per inch, in the area's inches. A
    // zero size is not a font: at least a readable dot.
    return std::max(0.25, fontSize() * area_.fontScale * deviceDpi() / perInch());
}

const QFont& QtPainterTarget::currentFont()
{
    if (fontDirty_) {
        // The measuring font's size in pixels on the device: drawn scaled down
        // to the area (paintText), its glyphs stand where they were measured.
        QFont f(fontName());
        f.setPointSizeF(measurePoints() * kMeasureDpi / deviceDpi());
        f.setBold(fontBold());
        f.setUnderline(fontUnderline());
        f.setHintingPreference(QFont::PreferNoHinting);
        font_ = device_ ? QFont(f, device_) : f;
        fontDirty_ = false;
    }
    return font_;
}

const QFont& QtPainterTarget::measureFont()
{
    if (measureDirty_) {
        QFont f(fontName());
        f.setPointSizeF(measurePoints());
        f.setBold(fontBold());
        f.setUnderline(fontUnderline());
        f.setHintingPreference(QFont::PreferNoHinting);
        measureFont_ = QFont(f, measureDevice());
        measureDirty_ = false;
    }
    return measureFont_;
}

QPointF QtPainterTarget::toDevice(double x, double y) const
{
    return QPointF((x - area_.originX) * area_.pixelsPerInchX, (y - area_.originY) * area_.pixelsPerInchY);
}

QPen QtPainterTarget::linePen(DrawColor color) const
{
    QPen pen(QColor(color.red, color.green, color.blue));
    pen.setWidthF(drawWidth());
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

double QtPainterTarget::textWidth(const QString& text)
{
    return QFontMetricsF(measureFont(), measureDevice()).horizontalAdvance(text) / kMeasureDpi;
}

double QtPainterTarget::fontHeight()
{
    return QFontMetricsF(measureFont(), measureDevice()).height() / kMeasureDpi;
}

void QtPainterTarget::paintLine(double x1, double y1, double x2, double y2)
{
    if (!painter_.isActive()) return;
    painter_.setPen(linePen(foreColor()));
    painter_.drawLine(toDevice(x1, y1), toDevice(x2, y2));
}

void QtPainterTarget::paintBox(double x, double y, double w, double h, DrawColor color, bool filled)
{
    if (!painter_.isActive()) return;
    const QRectF r = QRectF(toDevice(x, y), toDevice(x + w, y + h)).normalized();
    if (filled) painter_.fillRect(r, QColor(color.red, color.green, color.blue));
    painter_.setPen(linePen(color));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r);
}

void QtPainterTarget::paintText(double x, double y, const QString& text)
{
    if (!painter_.isActive()) return;
    const DrawColor c = foreColor();
    const double ascent = QFontMetricsF(measureFont(), measureDevice()).ascent();
    painter_.save();
    painter_.setFont(currentFont());
    painter_.setPen(QColor(c.red, c.green, c.blue));
    // Laid out at the measuring resolution and scaled to the device, the text
    // is as wide on a preview page at any zoom as on paper and as measured.
    // The position is the top of the text's line, as reports measure it.
    painter_.translate(toDevice(x, y));
    const double shrink = perInch() / kMeasureDpi;
    painter_.scale(shrink, shrink);
    painter_.drawText(QPointF(0, ascent), text);
    painter_.restore();
}

// ---- QtPrinterTarget -------------------------------------------------------

QtPrinterTarget::QtPrinterTarget() = default;

QtPrinterTarget::~QtPrinterTarget()
{
    // The painter must let go of the printer before the printer goes.
    end();
}

bool QtPrinterTarget::open(QString* whyNot)
{
    bool cancelled = false;
    printer_ = printerForPrintRun(&cancelled);
    if (!printer_) {
        // Cancelled in the print dialog: nothing to say.
        if (whyNot) *whyNot = cancelled ? QString() : QStringLiteral("No printer is installed.");
        return false;
    }
    printer_->setDocName(programTitle());
    const PrinterPage page = pageOf(*printer_);
    const double dpiX = printer_->logicalDpiX() > 0 ? printer_->logicalDpiX() : printer_->resolution();
    const double dpiY = printer_->logicalDpiY() > 0 ? printer_->logicalDpiY() : printer_->resolution();
    // The printer's first pixel is the corner of its printable area.
    const Area area = reportArea(reportPageOn(page), page.offsetX, page.offsetY, dpiX, dpiY);
    if (!begin(printer_.get(), area)) {
        if (whyNot) *whyNot = QStringLiteral("The printer could not be started.");
        return false;
    }
    return true;
}

void QtPrinterTarget::startNextPage()
{
    if (!printer_ || !isActive()) return;
    if (!printer_->newPage()) failed_ = true;
}

void QtPrinterTarget::endDoc()
{
    if (!end()) failed_ = true;
    if (printer_ && printer_->printerState() == QPrinter::Error) failed_ = true;
}

} // namespace qv
