#pragma once
// The program-wide hop-utilization curve: how much of a hop's bitterness a boil
// of a given length extracts, and how a high boil gravity lowers it. Loaded at
// start-up from settings section "Hops Utilization", replaced when the user
// accepts the hop-utilization editor, read by the recipe's bitterness.
#include "common/StateReset.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qv {

struct HopsTableState {
    // Element i (1..18) is the utilization in percent after a boil of 5 x i
    // minutes; element 0 is unused so the numbers read as the curve's steps.
    QString hopsUtilTitle;
    double hopsUtilTable[19]{};
    // Derived from the table at every load and save, never stored: the
    // utilization at the start of step i and its rise per minute inside the step.
    double hopsUtilBase[19]{};
    double hopsUtilSlope[19]{};
    // 0 no high-gravity correction, 1 linear, 2 exponential.
    int16_t hopsGravityMode = 0;
    // The boil gravity above which the correction applies (1.050).
    double hopsGravityFactor1 = 0;
    // Divisor of the linear rule, base of the exponential one.
    double hopsGravityFactor2 = 0;
    // The gravity step between the curves of the chart and report; no part of any
    // bitterness.
    double hopsGravityFactor3 = 0;

    // Nothing loaded yet (loadHopsUtilization fills it at start-up).
    void reset() { *this = HopsTableState{}; }
};
inline HopsTableState hopsTable;
inline const StateReset hopsTableReset{[] { hopsTable.reset(); }};

inline QString& hopsUtilTitle = hopsTable.hopsUtilTitle;
inline double (&hopsUtilTable)[19] = hopsTable.hopsUtilTable;
inline double (&hopsUtilBase)[19] = hopsTable.hopsUtilBase;
inline double (&hopsUtilSlope)[19] = hopsTable.hopsUtilSlope;
inline int16_t& hopsGravityMode = hopsTable.hopsGravityMode;
inline double& hopsGravityFactor1 = hopsTable.hopsGravityFactor1;
inline double& hopsGravityFactor2 = hopsTable.hopsGravityFactor2;
inline double& hopsGravityFactor3 = hopsTable.hopsGravityFactor3;

// The built-in curve (its values are also the defaults of the stored keys).
inline constexpr std::array<double, 18> kRagerCurve = {5.0,  6.0,  8.0,  10.1, 12.1, 15.3, 18.8, 22.8, 26.9,
                                                       28.1, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0};

// Fills every value above from settings section "Hops Utilization"; a key that
// is missing, or that holds no number, gives its default. Returns 0 (the
// start-up's retry wants an error number).
int LoadHopsUtilization();

// What the hop-utilization editor hands over when the user accepts it.
struct HopsUtilizationValues {
    QString title;
    std::array<double, 18> table{}; // 5 .. 90 minutes
    int16_t gravityMode = 0;
    std::array<double, 3> factors{}; // factor 1 .. 3
};

// Makes the values the program's curve and writes the whole section.
void saveHopsUtilization(const HopsUtilizationValues& values);

// Base and slope from the table.
void deriveHopsUtilization();

// Utilization in percent after a boil of `minutes`: 0 up to 0 minutes, straight
// lines between the table's 5-minute points, flat from 90 minutes on.
double hopsUtilizationAt(double minutes);

// The divisor of a hop addition's bitterness for a boil gravity of
// 1 + boilGravityPoints: 1 unless the gravity exceeds factor 1 and a correction
// mode is on. A factor 2 that cannot make a correction (0 or negative) gives 1.
double hopsGravityCorrection(double boilGravityPoints);

} // namespace qv
