/*
 * Turns each drawing call into a DrawOp in one list, and answers questions about that list. The
 * paint methods start from base(), which stamps the page and the pen and font settings of the
 * moment, then add their own coordinates. The queries read only the finished ops, so they can run
 * after the report has moved on to other fonts and pages. Widths and heights are in inches, worked
 * out from the font size at 72 points to the inch.
 */
#include "support/RecordingDrawTarget.h"

#include <QStringList>

namespace qv::test {

// At 12 points "Wa" is 1.5 ems, so 1.5 * 12 / 72 = 0.25 inch.
double RecordingDrawTarget::textWidth(const QString& text)
{
    double ems = 0;
    for (QChar c : text) ems += (c == QLatin1Char('W') || c == QLatin1Char('M')) ? 1.0 : 0.5;
    return ems * fontSize() / 72.0;
}

double RecordingDrawTarget::fontHeight() { return fontSize() * 1.2 / 72.0; }

DrawOp RecordingDrawTarget::base(DrawOp::Kind kind) const
{
    DrawOp op;
    op.kind = kind;
    op.page = page;
    op.fontName = fontName();
    op.fontSize = fontSize();
    op.bold = fontBold();
    op.underline = fontUnderline();
    op.drawWidth = drawWidth();
    op.color = foreColor();
    return op;
}

void RecordingDrawTarget::paintLine(double x1, double y1, double x2, double y2)
{
    DrawOp op = base(DrawOp::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops.append(op);
}

void RecordingDrawTarget::paintBox(double x, double y, double w, double h, DrawColor color, bool filled)
{
    DrawOp op = base(filled ? DrawOp::FilledBox : DrawOp::Box);
    op.x = x;
    op.y = y;
    op.x2 = w;
    op.y2 = h;
    // The box's own colour replaces the pen colour that base() filled in.
    op.color = color;
    ops.append(op);
}

void RecordingDrawTarget::paintText(double x, double y, const QString& text)
{
    DrawOp op = base(DrawOp::Text);
    op.x = x;
    op.y = y;
    op.text = text;
    ops.append(op);
}

void RecordingDrawTarget::startNextPage()
{
    // Recorded before the count goes up, so the NewPage op carries the number of the page being
    // left.
    ops.append(base(DrawOp::NewPage));
    ++page;
}

void RecordingDrawTarget::endDoc() { ops.append(base(DrawOp::EndDoc)); }

QList<DrawOp> RecordingDrawTarget::texts(int onPage) const
{
    QList<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text && (onPage == 0 || op.page == onPage)) out.append(op);
    return out;
}

QStringList RecordingDrawTarget::textStrings(int onPage) const
{
    QStringList out;
    for (const DrawOp& op : texts(onPage)) out.append(op.text);
    return out;
}

// The pointer leads into ops, so it holds only until that list is changed; null means no text
// matched.
const DrawOp* RecordingDrawTarget::findText(const QString& text, bool contains) const
{
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text && (contains ? op.text.contains(text) : op.text == text)) return &op;
    return nullptr;
}

double RecordingDrawTarget::shownWidth(const DrawOp& op)
{
    // Trailing blanks show nothing, so a padded field counts only up to its last visible character
    // and an all-blank one is 0 wide. The op's own font size is used, as the target's may have
    // changed since.
    QString shown = op.text;
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    double ems = 0;
    for (QChar c : shown) ems += (c == QLatin1Char('W') || c == QLatin1Char('M')) ? 1.0 : 0.5;
    return ems * op.fontSize / 72.0;
}

QStringList RecordingDrawTarget::overlappingTexts() const
{
    QStringList hits;
    const QList<DrawOp> all = texts();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Starting after i lists each pair once and never sets a text against itself.
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            const DrawOp& a = all[i];
            const DrawOp& b = all[j];
            if (a.page != b.page) continue;
            const double aw = shownWidth(a), bw = shownWidth(b);
            if (aw <= 0 || bw <= 0) continue;
            // A text's glyphs stand within its size; its line adds the leading below.
            const double ah = a.fontSize / 72.0, bh = b.fontSize / 72.0;
            // The small tolerance lets texts touch: one from 1.0 to 1.5 and another starting at
            // 1.5 do not overlap, even with rounding in the last digits.
            const bool across = a.x < b.x + bw - 1e-9 && b.x < a.x + aw - 1e-9;
            const bool down = a.y < b.y + bh - 1e-9 && b.y < a.y + ah - 1e-9;
            if (across && down) hits << a.text.trimmed() + QStringLiteral(" | ") + b.text.trimmed();
        }
    }
    return hits;
}

QStringList RecordingDrawTarget::textsPast(double x) const
{
    QStringList out;
    for (const DrawOp& op : texts())
        if (op.x + shownWidth(op) > x + 1e-9)
            out << QStringLiteral("%1 (ends at %2)").arg(op.text.trimmed()).arg(op.x + shownWidth(op));
    return out;
}

QList<DrawOp> RecordingDrawTarget::ofKind(DrawOp::Kind kind) const
{
    QList<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.kind == kind) out.append(op);
    return out;
}

} // namespace qv::test
