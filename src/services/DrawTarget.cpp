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
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return fontHeight() * static_cast<double>(lines);
}

void DrawTarget::line(double x1, double y1, double x2, double y2)
{
    paintLine(x1, y1, x2, y2);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawTarget::box(double x, double y, double w, double h)
{
    paintBox(x, y, w, h, foreColor_, false);
    currentX_ = x + w;
    currentY_ = y + h;
}

void DrawTarget::filledBox(double x, double y, double w, double h, DrawColor fill)
{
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
    if (!shown.isEmpty()) paintText(currentX_, currentY_, shown);
    if (lineEnd) {
        currentX_ = scaleLeft();
        currentY_ += fontHeight();
    } else {
        currentX_ += width;
    }
}

void DrawTarget::newPage()
{
    startNextPage();
    currentX_ = 0;
    currentY_ = 0;
}

} // namespace qv
