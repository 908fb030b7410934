#pragma once
// The print preview: shows a report page by page, zooms, pages, prints it and
// saves its comma-separated form. It is also the report dispatch: every window
// asks for its report here by number. One instance; closing only hides it.
#include "services/PreviewLayout.h"
#include "kit/UiForm.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMainWindow>
#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QScrollBar;
class QToolBar;

namespace qv {

// One page of the preview: an image that keeps its drawing while hidden, with
// the inch coordinates of a report's page on the whole sheet.
class PagePicture : public QWidget {
public:
    explicit PagePicture(QWidget* parent);

    QImage image;
    // The sheet the image shows, in inches, and where a report's page lies on it.
    double paperWidth = 8.5;
    double paperHeight = 11.0;
    ReportPage report;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;

    // A fresh white image of the picture's size at the given dots per inch.
    void clear(double dotsPerInch);

protected:
    void paintEvent(QPaintEvent* e) override;
};

class frmPreview : public QMainWindow {
    Q_OBJECT
public:
    frmPreview();
    ~frmPreview() override;
    static frmPreview* instance();

    // Draws report reportId (1 to 8) on the preview (toPrinter 0) or the
    // printer (otherwise); 0 draws the last report again on the preview.
    void printReport(int16_t reportId, int16_t toPrinter);
    // Saves the last report's comma-separated form (the argument is not used).
    void saveToFile(int16_t reportId);
    // Fits the scroll bars to the page on show; pagesDown pages stacked.
    void setScrollValues(int16_t pagesDown);

    // The next page picture for the report being drawn (the engine's new page).
    PagePicture* nextPagePicture(PagePicture* previous);

    // ---- controls ----
    QWidget* picViewPort = nullptr;
    QList<PagePicture*> picPageImage; // element i is page i + 1
    QScrollBar* HScrollBar = nullptr;
    QScrollBar* VScrollBar = nullptr;
    QLineEdit* txtPageNum = nullptr;
    QComboBox* cboViewSize = nullptr;
    QToolBar* tbToolBar = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuViewPrevious = nullptr;
    QAction* mnuViewNext = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpSearch = nullptr;
    // The tool bar's button by its key: "Print", "Save", "Previous", "Next", "Close".
    QAction* toolButton(const QString& key) const;

    // ---- handlers ----
    void mnuFilePrint_Click();
    void mnuFileSave_Click();
    void mnuFileClose_Click();
    void mnuViewPrevious_Click();
    void mnuViewNext_Click();
    void mnuHelpContents_Click();
    void mnuHelpIndex_Click();
    void mnuHelpSearch_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void cboViewSize_Click();
    void HScrollBar_Change();
    void VScrollBar_Change();
    void Form_Resize();

    // ---- state ----
    int zoomPercent() const { return zoomPercent_; }
    int viewMode() const { return viewMode_; }
    int lastReport() const { return lastReport_; }
    int pageLeft() const { return pageLeft_; }
    // The page picture reports are drawn from and scroll ranges measured on.
    PagePicture* pageImage() const { return pageImage_; }
    // The page on show (1-based index into picPageImage).
    int shownPage() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    // The zoom chosen in the box (or the view mode's own): the percentage,
    // the page's place and the view mode; false when refused.
    bool chooseZoom(const QString& zoom);
    // Page picture 1 sized for the zoom on the printer's paper now, with the
    // scale reports draw at (the zoom's steps before its redraw).
    void applyZoom();
    // The pictures fitted to the paper a print run would use now, when they
    // were fitted to other paper.
    void fitToPaper();
    // The zoom box's entry for the view mode in force.
    QString viewModeZoom() const;
    // The paper changed (Page Setup, a print dialog): the report on show is
    // laid out again on it.
    void paperChanged();
    void sizePageImage(PagePicture* page, double& scale);
    void startFreshPreview();
    void drawOnPreview();
    void printOnPrinter();
    void showPageOnly(int index);
    void setPreviousEnabled(bool on);
    void setNextEnabled(bool on);
    void zoomError(int errNumber);
    double pictureDpi() const;
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    std::unique_ptr<FormLife> life_;
    QMap<QString, QAction*> toolButtons_; // by key
    PagePicture* pageImage_ = nullptr;
    PrinterPage printerPage_;
    // The paper the page pictures were last fitted to.
    PrinterPage fittedPage_;
    int16_t zoomPercent_ = 0;
    int16_t viewMode_ = 0;
    int16_t pageLeft_ = 250;
    int16_t pageTop_ = 250;
    int16_t pageHeight_ = 0;
    int16_t lastReport_ = 0;
    // The scale the zoom fitted the pages to; a fresh preview draws at it.
    double zoomScale_ = 1.0;
    bool loaded_ = false;
};

} // namespace qv
