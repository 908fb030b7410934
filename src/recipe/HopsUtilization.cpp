/*
 * Keeps the program-wide hop curve and high-gravity rule in globals, moves them between the
 * settings store and memory, and computes utilization and the gravity divisor from them. Loading
 * and saving both end in deriveHopsUtilization, because below 90 minutes hopsUtilizationAt reads
 * only the derived base and slope. Code that changes the table must derive again, or the curve
 * keeps its old shape.
 */
#include "recipe/HopsUtilization.h"
#include "common/SettingsKeys.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <cmath>

namespace qv {

namespace {

namespace keys = settingsKeys::hopsUtilization;
const QString& kSection = keys::section;

QString utilizationKey(int i) { return keys::utilization(i); }

// A stored number; the default when the text is no number. A hand-edited or
// damaged store must not keep the program from starting.
double readStored(const QString& key, double defaultValue, const QString& defaultText)
{
    const QString text = platform::settings().get(kSection, key, defaultText);
    return parseFileNumber(text).value_or(defaultValue);
}

} // namespace

void deriveHopsUtilization()
{
    hopsUtilSlope[1] = hopsUtilTable[1] / 5;
    hopsUtilBase[1] = 0;
    // Each step starts where the one before ended. In the built-in curve step 4 runs from 8.0 to
    // 10.1, so its slope is 0.42 per minute.
    for (int i = 2; i <= 18; ++i) {
        hopsUtilBase[i] = hopsUtilTable[i - 1];
        hopsUtilSlope[i] = (hopsUtilTable[i] - hopsUtilBase[i]) / 5;
    }
}

int LoadHopsUtilization()
{
    // The built-in curve goes in first because the loop below takes each element as the default of
    // its own key.
    for (int i = 1; i <= 18; ++i) hopsUtilTable[i] = kRagerCurve[static_cast<size_t>(i - 1)];
    hopsUtilTitle = platform::settings().get(kSection, keys::title, QStringLiteral("Rager"));
    for (int i = 1; i <= 18; ++i)
        hopsUtilTable[i] = readStored(utilizationKey(i), hopsUtilTable[i], fileNumber(hopsUtilTable[i]));
    const double mode = readStored(keys::gravityAdjustment, 1, QStringLiteral("1"));
    // A number beyond 16 bits falls back to the linear rule. One that fits but is neither 1 nor 2
    // is kept and corrects nothing.
    hopsGravityMode = fitsInt16(mode) ? toInt16(mode) : int16_t{1};
    hopsGravityFactor1 = readStored(keys::factor(1), 1.05, QStringLiteral("1.050"));
    hopsGravityFactor2 = readStored(keys::factor(2), 0.2, QStringLiteral("0.200"));
    hopsGravityFactor3 = readStored(keys::factor(3), 0.02, QStringLiteral("0.020"));
    deriveHopsUtilization();
    return 0;
}

void saveHopsUtilization(const HopsUtilizationValues& values)
{
    SettingsStore& store = platform::settings();
    hopsUtilTitle = values.title;
    store.save(kSection, keys::title, hopsUtilTitle);
    for (int i = 1; i <= 18; ++i) {
        hopsUtilTable[i] = values.table[static_cast<size_t>(i - 1)];
        store.save(kSection, utilizationKey(i), fileNumber(hopsUtilTable[i]));
    }
    hopsGravityMode = values.gravityMode;
    store.save(kSection, keys::gravityAdjustment, QString::number(hopsGravityMode));
    double* factors[3] = {&hopsGravityFactor1, &hopsGravityFactor2, &hopsGravityFactor3};
    for (int i = 0; i < 3; ++i) {
        *factors[i] = values.factors[static_cast<size_t>(i)];
        store.save(kSection, keys::factor(i + 1), fileNumber(*factors[i]));
    }
    deriveHopsUtilization();
}

double hopsUtilizationAt(double minutes)
{
    // Written as a negation so that NaN also gives 0 and never reaches the cast to int.
    if (!(minutes > 0)) return 0;
    if (minutes >= 90) return hopsUtilTable[18];
    const int k = static_cast<int>(std::floor(minutes / 5)); // 0..17
    // For 12 minutes in the built-in curve k is 2: base 6.0 plus 2 minutes at 0.4 gives 6.8.
    return hopsUtilBase[k + 1] + (minutes - 5.0 * k) * hopsUtilSlope[k + 1];
}

double hopsGravityCorrection(double boilGravityPoints)
{
    // The boil gravity 1 + points does not exceed factor 1: no correction.
    if (!(hopsGravityFactor1 - 1 < boilGravityPoints)) return 1;
    // With factors 1.05 and 0.2 a boil gravity of 1.070 has an excess of 0.02: the linear rule
    // gives 1.1, the exponential one 5 to the power 0.02, about 1.033.
    const double excess = 1 + boilGravityPoints - hopsGravityFactor1;
    double cf = 1;
    if (hopsGravityMode == 1) {
        if (hopsGravityFactor2 > 0) cf = 1 + excess / hopsGravityFactor2;
    } else if (hopsGravityMode == 2) {
        if (hopsGravityFactor2 > 0) cf = std::pow(1 / hopsGravityFactor2, excess);
    }
    // The result is used as a divisor, so 0, infinity and NaN become 1.
    if (cf == 0 || !std::isfinite(cf)) cf = 1;
    return cf;
}

} // namespace qv
