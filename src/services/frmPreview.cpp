#include "services/frmPreview.h"
#include "kit/UiNumericBox.h"
#include "kit/UiFileText.h"
#include "kit/UiMenuKeys.h"
#include "common/SettingsKeys.h"
#include "services/Printing.h"
#include "services/PrintedReports.h"
#include "services/QtDrawTarget.h"
#include "services/ShowHelp.h"
#include "kit/UiToolBar.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

namespace qv {

namespace {

const QString& kSection = settingsKeys::preview::section;
const QString kPageWidth = QStringLiteral("Page Width");
const QString kWholePage = QStringLiteral("Whole Page");
// The printer's own font, which a page picture starts with.
const QString kPrinterFontName = QStringLiteral("Arial");
constexpr double kPrinterFontSize = 10.0;

// The engine's printer offsets: how far the targets' coordinates begin
// inside the report's page, where the engine draws the frame.
void usePageInset()
{
    printerOffsetX = kReportTextInset;
    printerOffsetY = kReportTextInset;
}

void notImplemented()
{
    platform::prompt().message(QStringLiteral("This Report Not Implemented Yet"), MsgButtons::OK, MsgIcon::None,
                               QStringLiteral("Reports"));
}

// A printer for the Print button where the desktop theme has none.
QIcon drawnPrinterIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(60, 60, 60);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 2.5, 9, 7));
    p.setBrush(QColor(160, 160, 160));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
    p.drawLine(QPointF(8.5, 19.5), QPointF(13.5, 19.5));
    return QIcon(pm);
}

// The area that holds the view port and the scroll bars; it lays them out
// whenever the window changes size.
class ViewArea : public QWidget {
public:
    explicit ViewArea(frmPreview* owner) : QWidget(owner), owner_(owner) {}

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        owner_->Form_Resize();
    }

private:
    frmPreview* owner_;
};

// A report drawn on the preview: one page picture after another.
class PreviewPageTarget : public QtPainterTarget {
public:
    PreviewPageTarget(frmPreview* owner, PagePicture* page) : owner_(owner)
    {
        bindTo(page);
        setFontName(page->fontName);
        setFontSize(page->fontSize);
    }

protected:
    void startNextPage() override
    {
        end();
        bindTo(owner_->nextPagePicture(page_));
    }

private:
    void bindTo(PagePicture* page)
    {
        page_ = page;
        // The image shows the whole sheet from its corner.
        const double dpiX = page->paperWidth > 0 ? page->image.width() / page->paperWidth : 1.0;
        const double dpiY = page->paperHeight > 0 ? page->image.height() / page->paperHeight : 1.0;
        begin(&page->image, reportArea(page->report, 0, 0, dpiX, dpiY));
    }

    frmPreview* owner_;
    PagePicture* page_ = nullptr;
};

} // namespace

// ---- PagePicture -------------------------------------------------------------

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, true); }

void PagePicture::clear(double dotsPerInch)
{
    image = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    update();
}

void PagePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(QPoint(0, 0), image);
}

// ---- frmPreview --------------------------------------------------------------

frmPreview* frmPreview::instance() { return formInstance<frmPreview>(); }

frmPreview::frmPreview()
{
    setWindowTitle(QStringLiteral("Print Preview"));
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmPreview"), kSection, PlacementKeys::All, true);
    buildControls();

    // The first page picture, the sheet at 100 %.
    printerPage_ = readPrinterPage();
    PagePicture* first = new PagePicture(picViewPort);
    picPageImage.append(first);
    first->setGeometry(toPixels(250), toPixels(250), toPixels(printerPage_.widthTwips()),
                       toPixels(printerPage_.heightTwips()));
    pageImage_ = first;
    // Give it its inch coordinates at once, so that a report asked for before
    // the window was ever shown still has a scale to draw at.
    sizePageImage(first, zoomScale_);
    fittedPage_ = printerPage_;

    life_->restorePlacement(QRect(1000, 1000, 4635, 5745));
    // A first opening shows a whole page: most of the screen's height, a sheet's
    // proportions, in the middle of the screen.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const int h = s->availableGeometry().height() * 85 / 100;
        placeUsefullyWhenNew(this, kSection, QSize(h * 85 / 100, h), true);
    }

    // Selecting the entry only shows "0%" while no zoom has been set.
    cboViewSize->setCurrentIndex(0);
    cboViewSize_Click();

    txtPageNum->setText(QStringLiteral("Page 1 of 1"));
    zoomPercent_ = 100;
    // The preview loaded at the time hears of it: one being unloaded (and
    // deleted later) never takes the place of one opened since.
    setPageSetupHandler([] {
        if (frmPreview* shown = findForm<frmPreview>()) shown->paperChanged();
    });
    printJob.pageCount = 1;
    printJob.currentPage = 1;
    loaded_ = true;
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcPreview);
    closeOnEscape(this, [this] { mnuFileClose_Click(); });
    addCloseKey(this, mnuFileClose);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFilePrint, QKeySequence::Print);
    giveStandardKey(mnuViewPrevious, QKeySequence::MoveToPreviousPage);
    giveStandardKey(mnuViewNext, QKeySequence::MoveToNextPage);
    // Home and End turn to the first and the last page.
    addWindowKey(this, {QKeySequence(Qt::Key_Home)}, [this] {
        while (printJob.currentPage > 1) mnuViewPrevious_Click();
    });
    addWindowKey(this, {QKeySequence(Qt::Key_End)}, [this] {
        while (printJob.currentPage < picPageImage.size()) mnuViewNext_Click();
    });
}

frmPreview::~frmPreview() = default;

void frmPreview::buildControls()
{
    setMinimumSize(toPixels(4635), toPixels(5745));

    auto addAction = [this](QMenu* menu, const QString& text, void (frmPreview::*handler)()) {
        return addMenuCommand(menu, text, this, handler);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFilePrint = addAction(file, QStringLiteral("&Print"), &frmPreview::mnuFilePrint_Click);
    file->addSeparator();
    mnuFileSave = addAction(file, QStringLiteral("&Save to File"), &frmPreview::mnuFileSave_Click);
    file->addSeparator();
    mnuFileClose = addAction(file, QStringLiteral("&Close"), &frmPreview::mnuFileClose_Click);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    mnuViewPrevious = addAction(view, QStringLiteral("&Previous Page"), &frmPreview::mnuViewPrevious_Click);
    mnuViewNext = addAction(view, QStringLiteral("&Next Page"), &frmPreview::mnuViewNext_Click);
    mnuViewPrevious->setEnabled(false);
    mnuViewNext->setEnabled(false);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = addAction(help, QStringLiteral("&Contents"), &frmPreview::mnuHelpContents_Click);
    mnuHelpIndex = addAction(help, QStringLiteral("&Index..."), &frmPreview::mnuHelpIndex_Click);
    mnuHelpSearch = addAction(help, QStringLiteral("&Search for Help On..."), &frmPreview::mnuHelpSearch_Click);

    tbToolBar = addToolBar(QStringLiteral("Preview"));
    tbToolBar->setMovable(false);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Small buttons, so that the whole bar fits the window's smallest width.
    tbToolBar->setIconSize(QSize(16, 16));
    QStyle* st = style();
    const auto themed = [](const char* name, const QIcon& fallback) {
        return QIcon::fromTheme(QString::fromLatin1(name), fallback);
    };
    const struct {
        const char* key;
        const char* tip;
        QIcon icon;
        void (frmPreview::*handler)();
    } buttons[] = {
        {"Print", "Print Report", themed("document-print", drawnPrinterIcon()), &frmPreview::mnuFilePrint_Click},
        {"Save", "Save Report to Disk", themed("document-save", st->standardIcon(QStyle::SP_DialogSaveButton)),
         &frmPreview::mnuFileSave_Click},
        {"Previous", "Show Previous Page", themed("go-previous", st->standardIcon(QStyle::SP_ArrowLeft)),
         &frmPreview::mnuViewPrevious_Click},
        {"Next", "Show Next Page", themed("go-next", st->standardIcon(QStyle::SP_ArrowRight)),
         &frmPreview::mnuViewNext_Click},
        {"Close", "Close Preview Window", themed("window-close", st->standardIcon(QStyle::SP_DialogCloseButton)),
         &frmPreview::mnuFileClose_Click},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        addToolButton(tbToolBar, key, b.icon, QString::fromLatin1(b.tip), toolButtons_,
                      [this, handler = b.handler] { (this->*handler)(); })
            ->setObjectName(key);
    }
    toolButton(QStringLiteral("Previous"))->setEnabled(false);
    toolButton(QStringLiteral("Next"))->setEnabled(false);
    // The page number stands between the page buttons, the zoom before Close.
    txtPageNum = new QLineEdit(this);
    holdText(txtPageNum);
    txtPageNum->setReadOnly(true);
    txtPageNum->setAlignment(Qt::AlignCenter);
    txtPageNum->setFixedWidth(txtPageNum->fontMetrics().horizontalAdvance(QStringLiteral("Page 99 of 99")) + 6);
    txtPageNum->setFocusPolicy(Qt::NoFocus);
    tbToolBar->insertWidget(toolButton(QStringLiteral("Next")), txtPageNum);
    cboViewSize = new QComboBox(this);
    cboViewSize->setEditable(true);
    // A zoom's name or its percentage, read whole (zoomNumber) when applied.
    holdText(cboViewSize->lineEdit());
    // A zoom, never saved as text.
    holdsAnyText(cboViewSize);
    cboViewSize->setInsertPolicy(QComboBox::NoInsert);
    cboViewSize->addItems({kPageWidth, kWholePage, QStringLiteral("150%"), QStringLiteral("100%"),
                           QStringLiteral("75%"), QStringLiteral("50%")});
    cboViewSize->setFixedWidth(cboViewSize->fontMetrics().horizontalAdvance(QStringLiteral("Page W")) + 32);
    // The list opens wide enough for its entries even when the box is narrow.
    cboViewSize->view()->setMinimumWidth(cboViewSize->fontMetrics().horizontalAdvance(kWholePage) + 24);
    tbToolBar->insertWidget(toolButton(QStringLiteral("Close")), cboViewSize);
    connect(cboViewSize, &QComboBox::activated, this, [this](int) { cboViewSize_Click(); });
    // A zoom typed into the box applies when Enter is pressed.
    connect(cboViewSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { cboViewSize_Click(); });

    auto* area = new ViewArea(this);
    // The page area holds the focus when the preview opens, so the page keys
    // turn pages instead of moving in the zoom box.
    area->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(area);
    area->setFocus();
    picViewPort = new QWidget(area);
    picViewPort->setAutoFillBackground(true);
    QPalette pal = picViewPort->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    picViewPort->setPalette(pal);
    HScrollBar = new QScrollBar(Qt::Horizontal, area);
    VScrollBar = new QScrollBar(Qt::Vertical, area);
    HScrollBar->hide();
    VScrollBar->hide();
    connect(HScrollBar, &QScrollBar::valueChanged, this, [this] { HScrollBar_Change(); });
    connect(VScrollBar, &QScrollBar::valueChanged, this, [this] { VScrollBar_Change(); });
}

QAction* frmPreview::toolButton(const QString& key) const { return toolButtons_.value(key); }

double frmPreview::pictureDpi() const { return static_cast<double>(twipsToPixels(1440, this)); }

int frmPreview::toPixels(int twips) const { return twipsToPixels(twips, this); }

int frmPreview::toTwips(int pixels) const { return pixelsToTwips(pixels, this); }

int frmPreview::shownPage() const
{
    for (int i = 0; i < picPageImage.size(); ++i)
        if (!picPageImage[i]->isHidden()) return i + 1;
    return 1;
}

// ---- report dispatch ---------------------------------------------------------

void frmPreview::printReport(int16_t reportId, int16_t toPrinter)
{
    if (reportId == 0 && lastReport_ == 0) return;
    printerPage_ = readPrinterPage();
    // The targets put the report's page on the paper themselves (margins
    // included) and begin its coordinates one text inset inside it.
    usePageInset();
    printJob.pageCount = 1;

    if (reportId == 0) {
        // Drawn again after a zoom: the pictures and the page on show stay.
        printJob.toPrinter = false;
        lineWidthFactor = 1.0;
        pageImage_ = picPageImage.first();
        drawOnPreview();
        return;
    }

    lastReport_ = reportId;
    printJob.currentPage = 1;
    if (toPrinter != 0) {
        printOnPrinter();
        // The print dialog may have chosen other paper: the preview shows
        // what was printed, on that paper.
        paperChanged();
        return;
    }
    // The pages are laid out on the paper a print run would use now.
    fitToPaper();
    startFreshPreview();
    pageImage_ = picPageImage.first();
    lineWidthFactor = 1.0;
    printJob.toPrinter = false;
    // A print run in between left the scale at the printer's; the preview
    // draws at the scale its pages were sized for.
    printScale = zoomScale_;
    drawOnPreview();
}

void frmPreview::drawOnPreview()
{
    if (!isKnownReport(lastReport_)) {
        notImplemented();
        return;
    }
    {
        PreviewPageTarget target(this, pageImage_);
        double scale = printScale;
        runReport(lastReport_, target, scale);
        target.endDoc();
    }
    for (PagePicture* p : picPageImage) p->update();
}

void frmPreview::printOnPrinter()
{
    printScale = 1.0;
    lineWidthFactor = 2.5;
    printJob.toPrinter = true;
    if (!isKnownReport(lastReport_)) {
        notImplemented();
        return;
    }
    QtPrinterTarget target;
    QString whyNot;
    if (!target.open(&whyNot)) {
        if (whyNot.isEmpty()) return; // cancelled in the print dialog
        platform::prompt().message(QStringLiteral("Unable to Print Report. ") + whyNot, MsgButtons::OK,
                                   MsgIcon::Exclamation, QStringLiteral("Reports"));
        return;
    }
    double scale = printScale;
    runReport(lastReport_, target, scale);
    target.endDoc();
    if (target.failed())
        platform::prompt().message(QStringLiteral("Unable to Print Report. The printer reported an error."),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Reports"));
    else
        reportPrinted(lastReport_);
}

void frmPreview::saveToFile(int16_t /*reportId*/)
{
    if (!reportHasFileForm(lastReport_)) {
        platform::prompt().message(QStringLiteral("Function Not Available. Try Export"), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Save to File"));
        return;
    }
    const QString& section = settingsKeys::saveToFile::section;
    FileDialogRequest request;
    request.startFolder = platform::dialogStartFolder(platform::settings().get(section, settingsKeys::saveToFile::filePath, QString()));
    request.title = QStringLiteral("Save Report to CSV File");
    request.fileName = QStringLiteral("Report.csv");
    request.filter = QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.defaultExt = QStringLiteral("csv");
    request.overwritePrompt = true;
    const QString fileName = platform::fileDialogs().saveFile(request);
    if (fileName.isEmpty()) return;
    platform::settings().save(section, settingsKeys::saveToFile::filePath, QFileInfo(fileName).absolutePath());
    // A full disk the brewer gave up on was told by its own box.
    if (runReportFileWriter(lastReport_, fileName) == ReportFileOutcome::NotWritten)
        platform::prompt().message(QStringLiteral("Unable to Generate Output File"), MsgButtons::OK,
                                   MsgIcon::Information, QStringLiteral("Error"));
}

// ---- page pictures -----------------------------------------------------------

void frmPreview::sizePageImage(PagePicture* page, double& scale)
{
    printerPage_ = readPrinterPage();
    usePageInset();
    const double pw = printerPage_.widthTwips() / 1440.0;
    const double ph = printerPage_.heightTwips() / 1440.0;
    const double dpi = pictureDpi();
    const double rY = page->height() / dpi / ph;
    const double rX = page->width() / dpi / pw;
    if (rY < rX) {
        scale = rY;
        page->resize(qRound(pw * rY * dpi), page->height());
    } else {
        scale = rX;
        page->resize(page->width(), qRound(ph * rX * dpi));
    }
    page->paperWidth = pw;
    page->paperHeight = ph;
    page->report = reportPageOn(printerPage_);
    page->fontName = kPrinterFontName;
    page->fontSize = kPrinterFontSize * scale;
    page->clear(dpi);
}

void frmPreview::startFreshPreview()
{
    PagePicture* first = picPageImage.first();
    pageImage_ = first;
    while (picPageImage.size() > 1) delete picPageImage.takeLast();
    first->show();
    first->clear(pictureDpi());
    HScrollBar->setValue(HScrollBar->minimum());
    VScrollBar->setValue(VScrollBar->minimum());
    txtPageNum->setText(QStringLiteral("Page 1 of 1"));
    setPreviousEnabled(false);
    setNextEnabled(false);
}

PagePicture* frmPreview::nextPagePicture(PagePicture* previous)
{
    const int n = std::max(1, printJob.pageCount);
    while (picPageImage.size() < n) {
        auto* page = new PagePicture(picViewPort);
        page->hide();
        picPageImage.append(page);
        setNextEnabled(true);
    }
    PagePicture* page = picPageImage[n - 1];
    if (page != previous && previous) {
        page->setGeometry(previous->geometry());
        page->paperWidth = previous->paperWidth;
        page->paperHeight = previous->paperHeight;
        page->report = previous->report;
        page->fontName = previous->fontName;
        page->fontSize = previous->fontSize;
    }
    page->clear(pictureDpi());
    txtPageNum->setText(QStringLiteral("Page %1 of %2").arg(printJob.currentPage).arg(n));
    return page;
}

void frmPreview::showPageOnly(int index)
{
    for (int i = 0; i < picPageImage.size(); ++i) picPageImage[i]->setVisible(i + 1 == index);
}

void frmPreview::setPreviousEnabled(bool on)
{
    mnuViewPrevious->setEnabled(on);
    toolButton(QStringLiteral("Previous"))->setEnabled(on);
}

void frmPreview::setNextEnabled(bool on)
{
    mnuViewNext->setEnabled(on);
    toolButton(QStringLiteral("Next"))->setEnabled(on);
}

// ---- scrolling ---------------------------------------------------------------

void frmPreview::setScrollValues(int16_t pagesDown)
{
    PagePicture* page = pageImage_ ? pageImage_ : picPageImage.first();
    auto apply = [](QScrollBar* bar, const ScrollRange& r) {
        if (!r.visible) {
            bar->hide();
            return;
        }
        bar->show();
        bar->setRange(r.minimum, r.maximum);
        bar->setPageStep(r.largeChange);
        bar->setSingleStep(r.smallChange);
        bar->setValue(r.value);
    };
    apply(HScrollBar, scrollRange(toTwips(page->width()), toTwips(picViewPort->width()), 1));
    apply(VScrollBar, scrollRange(toTwips(page->height()), toTwips(picViewPort->height()), pagesDown));
    // The value may have been at its start already; the page stands there all the same.
    HScrollBar_Change();
    VScrollBar_Change();
}

void frmPreview::HScrollBar_Change()
{
    if (HScrollBar->isHidden()) return;
    PagePicture* page = picPageImage[shownPage() - 1];
    page->move(toPixels(-HScrollBar->value()), page->y());
}

void frmPreview::VScrollBar_Change()
{
    if (VScrollBar->isHidden()) return;
    PagePicture* page = picPageImage[shownPage() - 1];
    page->move(page->x(), toPixels(-VScrollBar->value()));
}

// ---- zoom and size -----------------------------------------------------------

void frmPreview::zoomError(int errNumber)
{
    platform::prompt().message(QStringLiteral("Error ") + QString::number(errNumber) +
                                   QStringLiteral(" in function Preview!cboViewSize_Click"),
                               MsgButtons::OK, MsgIcon::None, QString());
}

void frmPreview::cboViewSize_Click()
{
    const QString text = cboViewSize->currentText();
    // A name ("Page Width") counts as no zoom here, as it always has.
    if (zoomNumber(text).value_or(0) == zoomPercent_) {
        cboViewSize->setEditText(zoomText(zoomPercent_ / 100.0));
        return;
    }
    if (!chooseZoom(text)) return;
    applyZoom();
    printReport(0, 0);
}

QString frmPreview::viewModeZoom() const
{
    if (viewMode_ == 0) return kPageWidth;
    if (viewMode_ == 1) return kWholePage;
    return zoomText(zoomPercent_ / 100.0);
}

void frmPreview::paperChanged()
{
    // A preview not on show is laid out afresh with the next report it is
    // asked for; one on the paper chosen stays as it is.
    if (!isVisible() || sameSheet(readPrinterPage(), fittedPage_)) return;
    if (lastReport_ != 0)
        printReport(lastReport_, 0);
    else
        fitToPaper();
}

void frmPreview::fitToPaper()
{
    if (sameSheet(readPrinterPage(), fittedPage_)) return;
    // On show, a fitting view fits the new paper; a preview not shown yet
    // has no view port to fit and keeps its zoom.
    if (isVisible() && !chooseZoom(viewModeZoom())) return;
    applyZoom();
}

bool frmPreview::chooseZoom(const QString& text)
{
    printerPage_ = readPrinterPage();
    const double pw = printerPage_.widthTwips() / 1440.0;
    const double ph = printerPage_.heightTwips() / 1440.0;
    const int viewWidth = toTwips(picViewPort->width());
    const int viewHeight = toTwips(picViewPort->height());

    if (text == kPageWidth) {
        cboViewSize->setEditText(fitZoomText(viewWidth, pw));
        pageLeft_ = 250;
        pageTop_ = 250;
        viewMode_ = 0;
    } else if (text == kWholePage) {
        cboViewSize->setEditText(fitZoomText(viewHeight, ph));
        pageLeft_ = toInt16(
            (viewWidth - printerPage_.widthTwips() * zoomNumber(cboViewSize->currentText()).value_or(0) / 100.0) / 2);
        pageTop_ = 250;
        viewMode_ = 1;
    } else {
        const std::optional<int> read = zoomNumber(text);
        if (!read) {
            // A zoom is the whole text, never the number it begins with.
            platform::prompt().message(unreadableNumberMessage(text), MsgButtons::OK, MsgIcon::None, QString());
            cboViewSize->setEditText(zoomText(zoomPercent_ / 100.0));
            cboViewSize->setFocus(Qt::OtherFocusReason);
            cboViewSize->lineEdit()->selectAll();
            return false;
        }
        const int p = *read;
        if (p < 10 || p > 150) {
            platform::prompt().message(QStringLiteral("Scaling Factor Must be Between 10% - 150%"), MsgButtons::OK,
                                       MsgIcon::None, QString());
            cboViewSize->setEditText(zoomText(zoomPercent_ / 100.0));
            return false;
        }
        cboViewSize->setEditText(zoomText(p / 100.0));
        pageLeft_ = 250;
        pageTop_ = 250;
        viewMode_ = 2;
    }

    const int zoom = zoomNumber(cboViewSize->currentText()).value_or(0);
    if (fitsInt16(zoom)) zoomPercent_ = static_cast<int16_t>(zoom);
    else zoomError(6);
    return true;
}

void frmPreview::applyZoom()
{
    if (pageImage_) pageImage_->clear(pictureDpi());
    printerPage_ = readPrinterPage();
    const double height = roundHalfEven(zoomPercent_ / 100.0 * printerPage_.heightTwips());
    if (fitsInt16(height)) pageHeight_ = static_cast<int16_t>(height);
    else zoomError(6); // the page is taller than a picture can be; it keeps its last height

    PagePicture* first = picPageImage.first();
    const int width = static_cast<int>(roundHalfEven(zoomPercent_ / 100.0 * printerPage_.widthTwips()));
    first->setGeometry(toPixels(pageLeft_), toPixels(pageTop_), std::max(1, toPixels(width)),
                       std::max(1, toPixels(pageHeight_)));
    setScrollValues(1);
    double r = 0;
    sizePageImage(first, r);
    printScale = r;
    zoomScale_ = r;
    fittedPage_ = printerPage_;
}

void frmPreview::Form_Resize()
{
    if (!loaded_ || isMinimized()) return;
    QWidget* area = centralWidget();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int w = std::max(1, area->width() - bar);
    const int h = std::max(1, area->height() - bar);
    picViewPort->setGeometry(0, 0, w, h);
    VScrollBar->setGeometry(w, 0, bar, h);
    HScrollBar->setGeometry(0, h, w, bar);
    if (viewMode_ == 0 || viewMode_ == 1) {
        cboViewSize->setCurrentIndex(viewMode_);
        cboViewSize->setEditText(cboViewSize->itemText(viewMode_));
        cboViewSize_Click();
    } else {
        setScrollValues(1);
    }
}

// ---- commands ----------------------------------------------------------------

void frmPreview::mnuFilePrint_Click() { printReport(lastReport_, 1); }

void frmPreview::mnuFileSave_Click() { saveToFile(lastReport_); }

void frmPreview::mnuFileClose_Click() { hide(); }

void frmPreview::mnuViewNext_Click()
{
    int& current = printJob.currentPage;
    if (current >= picPageImage.size()) return;
    current = std::max(1, current + 1);
    pageImage_ = picPageImage[current - 1];
    HScrollBar->setValue(HScrollBar->minimum());
    VScrollBar->setValue(VScrollBar->minimum());
    pageImage_->move(toPixels(pageLeft_), toPixels(pageTop_));
    showPageOnly(current);
    setNextEnabled(current < picPageImage.size());
    setPreviousEnabled(true);
    txtPageNum->setText(QStringLiteral("Page %1 of %2").arg(current).arg(printJob.pageCount));
}

void frmPreview::mnuViewPrevious_Click()
{
    int& current = printJob.currentPage;
    if (current <= 1) return;
    current = std::min<int>(current - 1, picPageImage.size());
    pageImage_ = picPageImage[current - 1];
    HScrollBar->setValue(HScrollBar->minimum());
    VScrollBar->setValue(VScrollBar->minimum());
    pageImage_->move(toPixels(pageLeft_), toPixels(pageTop_));
    showPageOnly(current);
    setPreviousEnabled(current > 1);
    setNextEnabled(true);
    txtPageNum->setText(QStringLiteral("Page %1 of %2").arg(current).arg(printJob.pageCount));
}

void frmPreview::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcPreview); }

void frmPreview::mnuHelpIndex_Click() { showHelpIndex(paths::helpFilePath()); }

void frmPreview::mnuHelpSearch_Click() { showHelpSearch(paths::helpFilePath()); }

void frmPreview::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons_, key); }

void frmPreview::closeEvent(QCloseEvent* e) { life_->finishClose(e); }

} // namespace qv
