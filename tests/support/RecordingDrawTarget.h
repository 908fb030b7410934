#pragma once
// A drawing target that records what a report draws, with fixed text metrics:
// "W" and "M" are as wide as the font size, every other character half as wide
// (a 12-point "a" is 1/12 inch), and a line of the font is 1.2 times its size high.
#include "services/DrawTarget.h"

#include <QList>
#include <QString>

namespace qv::test {

struct DrawOp {
    enum Kind { Text, Line, Box, FilledBox, NewPage, EndDoc };
    Kind kind = Text;
    int page = 1; // 1-based page the operation landed on
    double x = 0, y = 0;   // start (text: where it was written)
    double x2 = 0, y2 = 0; // line end, or box width and height
    QString text;
    bool lineEnd = false;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool underline = false;
    int drawWidth = 0;
    DrawColor color;
};

class RecordingDrawTarget : public DrawTarget {
public:
    double left = 0;
    double top = 0;
    double width = 8.5;
    double height = 11.0;
    QList<DrawOp> ops;
    int page = 1;

    double scaleLeft() const override { return left; }
    double scaleTop() const override { return top; }
    double scaleWidth() const override { return width; }
    double scaleHeight() const override { return height; }
    double textWidth(const QString& text) override;
    double fontHeight() override;
    void endDoc() override;

    // The texts written, in order (optionally only those on one page).
    QList<DrawOp> texts(int onPage = 0) const;
    QStringList textStrings(int onPage = 0) const;
    // The first text op whose text equals (or, with contains, holds) the text.
    const DrawOp* findText(const QString& text, bool contains = false) const;
    QList<DrawOp> ofKind(DrawOp::Kind kind) const;
    // Pairs of texts on one page whose boxes (the width of what they show,
    // the font's size high) cover each other, as "a | b" entries.
    QStringList overlappingTexts() const;
    // Texts that reach right of x, as "text (ends at e)" entries.
    QStringList textsPast(double x) const;

protected:
    void paintLine(double x1, double y1, double x2, double y2) override;
    void paintBox(double x, double y, double w, double h, DrawColor color, bool filled) override;
    void paintText(double x, double y, const QString& text) override;
    void startNextPage() override;

private:
    DrawOp base(DrawOp::Kind kind) const;
    static double shownWidth(const DrawOp& op);
};

} // namespace qv::test
