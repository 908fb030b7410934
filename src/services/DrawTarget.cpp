/*
 * Moves the report's position and keeps its font and line settings, leaving measuring and painting
 * to the virtual calls of the device. Whatever paints first starts a page still pending, then
 * paints, then moves the position. Font setters store the value before calling fontChanged, so the
 * device reads the new one.
 */
#include "services/DrawTarget.h"

namespace qv {

void DrawTarget::setFontName(const QString& name)
{
    fontName_ = name;
    fontChanged();
}

void DrawTarget::setFontSize(double points)
{
    fontSize_ = points;
    fontChanged();
}

void DrawTarget::setFontBold(bool on)
{
    fontBold_ = on;
    fontChanged();
}

void DrawTarget::setFontUnderline(bool on)
{
    fontUnderline_ = on;
    fontChanged();
}

double DrawTarget::textHeight(const QString& text)
{
    // Counts breaks, not filled lines: "a\nb" gives 2, an empty text 1, and "a\n" also 2.
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return fontHeight() * static_cast<double>(lines);
}

void DrawTarget::deferPage(std::function<void()> start) { pendingPage_ = std::move(start); }

bool DrawTarget::dropPendingPage()
{
    if (!pendingPage_) return false;
    pendingPage_ = nullptr;
    return true;
}

void DrawTarget::startPendingPage()
{
    if (!pendingPage_) return;
    // Emptied before the call, because start may itself draw or call newPage; a page still pending
    // would then start again without end.
    const std::function<void()> start = std::move(pendingPage_);
    pendingPage_ = nullptr;
    const double x = currentX_, y = currentY_;
    const QString name = fontName_;
    const double size = fontSize_;
    const bool bold = fontBold_, underline = fontUnderline_;
    const int width = drawWidth_;
    const DrawColor color = foreColor_;
    start();
    currentX_ = x;
    currentY_ = y;
    // Restored through the setters, so that a device caching the font hears of the change back.
    setFontName(name);
    setFontSize(size);
    setFontBold(bold);
    setFontUnderline(underline);
    drawWidth_ = width;
    foreColor_ = color;
}

void DrawTarget::line(double x1, double y1, double x2, double y2)
{
    startPendingPage();
    paintLine(x1, y1, x2, y2);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawTarget::box(double x, double y, double w, double h)
{
    startPendingPage();
    paintBox(x, y, w, h, foreColor_, false);
    currentX_ = x + w;
    currentY_ = y + h;
}

void DrawTarget::filledBox(double x, double y, double w, double h, DrawColor fill)
{
    startPendingPage();
    paintBox(x, y, w, h, fill, true);
    currentX_ = x + w;
    currentY_ = y + h;
}

void DrawTarget::print(const QString& text, bool lineEnd)
{
    // Line breaks are the engine's business; a stray control character would
    // only show as a box.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    shown.remove(QLatin1Char('\n'));
    const double width = shown.isEmpty() ? 0.0 : textWidth(shown);
    if (!shown.isEmpty()) {
        // Empty text paints nothing and leaves the page pending; only the position moves.
        startPendingPage();
        paintText(currentX_, currentY_, shown);
    }
    if (lineEnd) {
        currentX_ = scaleLeft();
        currentY_ += fontHeight();
    } else {
        currentX_ += width;
    }
}

void DrawTarget::newPage()
{
    // A page still pending is dropped here, never started.
    pendingPage_ = nullptr;
    startNextPage();
    currentX_ = 0;
    currentY_ = 0;
}

} // namespace qv
