#pragma once
// "Hops Utilization Curves": the hop-utilization editor's state on one page,
// with the chart of the curve (and its two gravity-adjusted variants), the
// table of the 18 values and the gravity rule with its factors.
#include "services/DrawTarget.h"
#include "calculators/HopsCurveEdit.h"

namespace qv {

// Where the chart frame came to lie, in inches.
struct HopsChartFrame {
    double chartLeft = 0;
    double chartTop = 0;
    double chartHeight = 0;
    double chartWidth = 0;
    double chartYStep = 0;
    double chartXStep = 0;
};

// Frame, grid and axis labels of the chart.
HopsChartFrame drawUtilizationChart(DrawTarget& target, double x, double y, double w, double h, int xDivisions,
                                    int yDivisions);

// The whole report, drawn from the editor's state as it stands.
void printHopsUtilization(DrawTarget& target, double scale, const HopsCurveEdit& edit);

} // namespace qv
