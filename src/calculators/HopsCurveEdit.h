#pragma once
// The hop-utilization editor's working copy: the 18 "Util %" cells, the three
// factor boxes, the gravity option and the curves of its chart, with every
// rule that keeps them consistent. The window only shows this state and passes
// the user's actions in; Accept hands the copy to saveHopsUtilization.
#include "recipe/HopsUtilization.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace qv {

// Published curves the editor offers, 5 .. 90 minutes.
inline constexpr std::array<double, 18> kGaretzCurve = {0.0,  0.0,  1.0,  4.0,  6.0,  11.0, 13.0, 19.0, 23.0,
                                                        24.0, 24.5, 25.0, 25.0, 25.0, 25.0, 25.0, 25.0, 25.0};
inline constexpr std::array<double, 18> kTinsethCurve = {7.2,  13.1, 17.9, 21.9, 25.1, 27.8, 30.0, 31.7, 33.2,
                                                         34.4, 35.4, 36.2, 36.8, 37.3, 37.8, 38.1, 38.4, 38.7};

enum class HopsPreset { Reset, Rager, Garetz, Tinseth };

// Chart geometry of the window, in twips: t minutes at x = 2760 + 48 t,
// u percent at y = 2400 - 48 u.
inline constexpr int kHopsChartLeft = 2760;
inline constexpr int kHopsChartBottom = 2400;
inline constexpr int kHopsChartScale = 48;

// The number a cell or factor text of the editor shows (the program's own
// text, or one its box passed), read whole; 0 for none.
double hopsFactorValue(const QString& text);

class HopsCurveEdit {
public:
    // What the window shows (column 1 of rows 1..18; index 0 unused).
    std::array<QString, 19> cell{};
    std::array<QString, 3> factor{};
    bool factorsEnabled = true;
    int factor2MaxLength = 5;
    // The formula display of modes 1 and 2 (index 0 unused).
    std::array<QString, 3> lblTop{};
    std::array<QString, 3> lblBottom{};
    std::array<QString, 3> lblGravity{};
    std::array<QString, 3> lblIncrement{};
    QString title;
    QString blueLabel;
    QString greenLabel;
    // End heights (twips) of the 18 segments of each curve; every curve starts at
    // the origin.
    std::array<int, 18> red{};
    std::array<int, 18> blue{};
    std::array<int, 18> green{};

    double editStartValue = 0;
    int16_t gravityMode = 0;
    double graphStep = 0;

    // Shown when a commit cannot compute its curves; the window puts up the message.
    std::function<void()> onInvalidFactor;

    // From the program-wide values. A stored gravity mode outside 0..2 opens as
    // the default mode 1.
    void load();

    // ---- the grid ----
    // Starts editing row 1..18: the value the edit starts from.
    void beginCellEdit(int row);
    // The number the cell's editor passed into row `row`, then the commit.
    void endCellEdit(int row, double value);
    // Keeps 0..40, one decimal, never decreasing; redraws; may mark the curve custom.
    void commitUtilCell(int row);

    // ---- the options and factor boxes ----
    void optGravity_Click(int index);
    // The change handler of any factor box (quiet while `initializing` is set).
    void txtFactor_Change();
    // Writes a box as the user or the window does: through its change handler.
    void setFactorText(int index, const QString& text);
    void txtFactor_GotFocus(int index);
    void txtFactor_LostFocus(int index);

    void applyPreset(HopsPreset preset);

    // The values Accept stores.
    HopsUtilizationValues values() const;

private:
    bool computeCurves();
};

} // namespace qv
