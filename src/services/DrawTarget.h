#pragma once
// What a report draws on: the printer or one page of the print preview. All
// positions are inches in the target's own coordinate area, font sizes points,
// line widths device pixels. The base keeps the drawing state (position, font,
// line width, colour) so that every target moves its position the same way;
// the devices only measure and paint.
#include <QString>

#include <functional>

namespace qv {

struct DrawColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const DrawColor&, const DrawColor&) = default;
};

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    // ---- current position (inches) ----
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // ---- font ----
    QString fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    bool fontBold() const { return fontBold_; }
    bool fontUnderline() const { return fontUnderline_; }
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontUnderline(bool on);

    // ---- lines ----
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    DrawColor foreColor() const { return foreColor_; }
    void setForeColor(DrawColor c) { foreColor_ = c; }

    // ---- the coordinate area ----
    virtual double scaleLeft() const = 0;
    virtual double scaleTop() const = 0;
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    // ---- measuring in the current font (inches) ----
    virtual double textWidth(const QString& text) = 0;
    // The height of one line of the current font.
    virtual double fontHeight() = 0;
    // The height of a text: one font height per line it holds.
    double textHeight(const QString& text);

    // ---- drawing ----
    // A line from (x1, y1) to (x2, y2) in the foreground colour; the position
    // ends at (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    // A line from the current position to (x2, y2).
    void lineTo(double x2, double y2) { line(currentX_, currentY_, x2, y2); }
    // An outline box from (x, y), width w and height h, in the foreground
    // colour; the position ends at the corner opposite (x, y).
    void box(double x, double y, double w, double h);
    // The same box filled with a colour.
    void filledBox(double x, double y, double w, double h, DrawColor fill);
    // Text at the current position. With lineEnd the position goes back to the
    // left edge of the area and one font height down; without, it stands
    // behind the text on the same line.
    void print(const QString& text, bool lineEnd = true);

    // ---- pages ----
    // Ends the page and goes on on a fresh one; the position returns to (0, 0),
    // the font and line settings stay.
    void newPage();
    // A page begun but not started yet: `start` starts it (the page break and
    // what every page carries) just before the first thing is drawn on it, so
    // that a report whose last line ends at the foot of a page gets no empty
    // page after it. Position, font and line settings are the report's, as it
    // set them, when its drawing goes on. A page still pending at the end is
    // never started (dropPendingPage).
    void deferPage(std::function<void()> start);
    bool pagePending() const { return static_cast<bool>(pendingPage_); }
    // Forgets a page begun but never drawn on; true when there was one.
    bool dropPendingPage();
    // Ends the document (the pages go to the device).
    virtual void endDoc() = 0;

protected:
    virtual void paintLine(double x1, double y1, double x2, double y2) = 0;
    virtual void paintBox(double x, double y, double w, double h, DrawColor color, bool filled) = 0;
    virtual void paintText(double x, double y, const QString& text) = 0;
    virtual void startNextPage() = 0;
    // The font has changed; a device that caches it picks it up again.
    virtual void fontChanged() {}

private:
    // Starts a pending page before drawing, keeping the report's own settings.
    void startPendingPage();

    std::function<void()> pendingPage_;
    double currentX_ = 0;
    double currentY_ = 0;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool fontBold_ = false;
    bool fontUnderline_ = false;
    int drawWidth_ = 1;
    DrawColor foreColor_;
};

} // namespace qv
