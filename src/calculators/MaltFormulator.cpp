#include "calculators/MaltFormulator.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"

#include <cmath>
#include <optional>

namespace qv {

namespace {

const QString kError = QStringLiteral("Error");
constexpr long kMaxAdjustPasses = 100000;

// A box or cell counts only when its whole text is a number, as a box reads
// it; otherwise the value in effect stays.
double strictOr(const QString& text, double fallback)
{
    const std::optional<double> v = parseBoxNumber(text);
    return v && std::isfinite(*v) ? *v : fallback;
}

// A gravity or an extraction: "1.050" is 1.05 on every desktop.
double gravityOr(const QString& text, double fallback)
{
    const std::optional<double> v = parseBoxNumber(text, NumberRange{0, 2});
    return v && std::isfinite(*v) ? *v : fallback;
}

// A value rounded through its display pattern, as the user then sees it.
double throughText(double value, QStringView pattern) { return strictOr(shownNumber(value, pattern), 0); }

// Pounds in one unit of the malt; 0 for a unit outside the list.
double poundsPerUnit(const FormulatorRow& r)
{
    return r.unitIndex >= 0 && r.unitIndex < 4 ? weightConversion[r.unitIndex][0] : 0.0;
}

double mashEfficiency(const Formulation& f) { return strictOr(f.mashEff, 100); }

} // namespace

double formulatorNumber(const QString& text)
{
    if (const std::optional<double> v = parseStrict(text); v && std::isfinite(*v)) return *v;
    return strictOr(text, 0);
}

namespace {

// Extract points of one pound, after the mash for a mashed malt.
double effectivePoints(const FormulatorRow& r, double efficiency)
{
    double p = gravityOr(r.extraction, 0) - 1;
    if (r.mashed()) p *= efficiency / 100;
    return p;
}

QString extractionMessage(const FormulatorRow& r) { return r.name + QStringLiteral(" Extraction must be greater than 1.000"); }

bool finite(double v) { return std::isfinite(v); }

// The checks both solvers share, in their order. False (with its message)
// when the run must end.
bool commonChecks(Formulation& f, bool withColor, double& targetOG, double& targetColor, double& efficiency,
                  QList<FormulatorMessage>& messages)
{
    if (withColor && static_cast<int>(f.rows.size()) > kMaxColorSolverMalts) {
        messages.append({QStringLiteral("Limited to using 20 malts for Malt Formulator"), kError});
        return false;
    }
    if (f.batchVolume == 0) {
        messages.append({QStringLiteral("Must have a Non-Zero Volume quantity"), kError});
        return false;
    }
    targetOG = gravityOr(f.targetOG, 0);
    if (targetOG < 1.001) {
        messages.append({QStringLiteral("OG less than 1.001 will not be computed"), kError});
        return false;
    }
    if (targetOG > 1.2) {
        messages.append({QStringLiteral("OG greater than 1.200 will not be computed"), kError});
        return false;
    }
    if (withColor) {
        targetColor = strictOr(f.targetColor, 0);
        if (targetColor < 1) {
            messages.append({QStringLiteral("Color less than 1 will not be computed, adjusted to 3.0"), QString()});
            f.targetColor = shownNumber(3, u"0.0");
            targetColor = 3;
        } else if (targetColor > 500) {
            messages.append({QStringLiteral("Color greater than 500 will not be computed, adjusted to 500.0"), QString()});
            f.targetColor = shownNumber(500, u"0.0");
            targetColor = 500;
        }
    }
    efficiency = mashEfficiency(f);
    if (efficiency < 30) {
        messages.append({QStringLiteral("Mash Efficiencies less than 30% are not reasonable"), kError});
        return false;
    }
    if (efficiency > 100) {
        messages.append({QStringLiteral("Mash Efficiencies greater than 100% are not reasonable"), kError});
        return false;
    }
    return true;
}

// The quantity of a share of the total weight, a multiple of 1 / R of the
// malt's own unit; nothing when the malt has no unit to divide by.
std::optional<double> shareQuantity(double totalWeight, double pct, int resolutionCount, double pounds)
{
    if (pounds == 0) return std::nullopt;
    const double steps = throughText(totalWeight * pct / 100 * resolutionCount / pounds, u"0");
    return steps / resolutionCount;
}

void writeQuantity(FormulatorRow& r, double q) { r.quantity = shownNumber(q, u"0.0#"); }

void writeShareOfTotal(FormulatorRow& r, double q, double totalWeight)
{
    const double pct = q / totalWeight * poundsPerUnit(r) * 100;
    if (finite(pct)) r.computedPct = shownNumber(pct, u"0");
}

// The raw colour the quantities give (what computeFormulation shows rounded).
double rawColor(const Formulation& f)
{
    const double g = formulationGallons(f);
    if (!(g > 0)) return 0;
    const double e = mashEfficiency(f);
    double colorSum = 0;
    for (const FormulatorRow& r : f.rows) {
        const double q = strictOr(r.quantity, 0);
        if (!(q > 0)) continue;
        const double w = q * poundsPerUnit(r);
        colorSum += strictOr(r.color, 0) * w * (r.mashed() ? e / 100 : 1.0);
    }
    return colorSum / g;
}

// The raw gravity points the quantities give (what computeFormulation shows
// rounded, less 1).
double rawGravity(const Formulation& f)
{
    const double g = formulationGallons(f);
    if (!(g > 0)) return 0;
    const double e = mashEfficiency(f);
    double extractSum = 0;
    for (const FormulatorRow& r : f.rows) {
        const double q = strictOr(r.quantity, 0);
        if (!(q > 0)) continue;
        double x = gravityOr(r.extraction, 0);
        if (r.mashed()) x = (x - 1) * e / 100 + 1;
        if (x > 0) extractSum += (x - 1) * q * poundsPerUnit(r);
    }
    return extractSum / g;
}

} // namespace

FormulatorRow makeFormulatorRow(const QString& name, const QString& quantity, int16_t unitIndex, const QString& cost,
                                const QString& targetPct, const QString& color, const QString& extraction,
                                const QString& mash)
{
    FormulatorRow r;
    r.name = name;
    r.quantity = quantity;
    r.unitIndex = unitIndex;
    r.units = weightUnits.value(unitIndex);
    r.cost = cost;
    r.targetPct = targetPct;
    r.computedPct = QStringLiteral("0");
    r.color = (QStringLiteral("      ") + color).right(6);
    r.extraction = extraction;
    r.mash = mash;
    return r;
}

double formulationGallons(const Formulation& f)
{
    if (f.batchVolumeUnit < 0 || f.batchVolumeUnit >= 8) return 0;
    return f.batchVolume * volumeConversion[f.batchVolumeUnit][1];
}

void computeFormulation(Formulation& f)
{
    const double e = mashEfficiency(f);
    const double g = formulationGallons(f);
    if (!(g > 0)) return;

    double totalPounds = 0;
    for (const FormulatorRow& r : f.rows) {
        const double q = strictOr(r.quantity, 0);
        if (q > 0) totalPounds += q * poundsPerUnit(r);
    }
    double colorSum = 0;
    double extractSum = 0;
    for (FormulatorRow& r : f.rows) {
        const double q = strictOr(r.quantity, 0);
        if (!(q > 0)) continue;
        const double w = q * poundsPerUnit(r);
        const double share = w / totalPounds * 100;
        if (finite(share)) r.computedPct = shownNumber(share, u"0");
        double x = gravityOr(r.extraction, 0);
        const double c = strictOr(r.color, 0);
        if (r.mashed()) {
            x = (x - 1) * e / 100 + 1;
            colorSum += c * w * e / 100;
        } else {
            colorSum += c * w;
        }
        if (x > 0) extractSum += (x - 1) * w;
    }
    f.compColor = shownNumber(colorSum / g, u"0.0");
    f.compOG = shownNumber(extractSum / g + 1, u"0.000");
}

double totalTargetPct(const Formulation& f)
{
    double total = 0;
    for (const FormulatorRow& r : f.rows) total += formulatorNumber(r.targetPct);
    return total;
}

SolveOutcome solveForOG(Formulation& f)
{
    SolveOutcome out;
    double targetOG = 0, targetColor = 0, e = 100;
    if (!commonChecks(f, false, targetOG, targetColor, e, out.messages)) return out;

    const int resolution = f.fineResolution ? 20 : 10;
    const double g = formulationGallons(f);
    int pctTotal = 0;
    double points = 0;
    std::vector<double> targets;
    for (const FormulatorRow& r : f.rows) {
        const double p = effectivePoints(r, e);
        if (p <= 0) out.messages.append({extractionMessage(r), QStringLiteral("Error - Invlaid Extraction")});
        const double t = strictOr(r.targetPct, 0);
        targets.push_back(t);
        // Each share bounded, so no sum of them can overflow.
        pctTotal += clampedInt(std::floor(t), -1000000, 1000000);
        points += t / 100 * p;
    }
    if (pctTotal != 100) {
        out.messages.append({QStringLiteral("Percentages must total to 100% for this calculation"), kError});
        return out;
    }
    out.ran = true;

    double totalWeight = 0;
    if (points != 0) {
        const double t = (targetOG - 1) * g / points;
        if (finite(t)) totalWeight = throughText(t, u"0.00");
    }
    for (size_t i = 0; i < f.rows.size(); ++i) {
        FormulatorRow& r = f.rows[i];
        const std::optional<double> q = shareQuantity(totalWeight, targets[i], resolution, poundsPerUnit(r));
        if (!q || !finite(*q)) continue;
        writeQuantity(r, *q);
        writeShareOfTotal(r, *q, totalWeight);
    }
    computeFormulation(f);
    return out;
}

SolveOutcome solveForOGAndColor(Formulation& f)
{
    SolveOutcome out;
    double targetOG = 0, targetColor = 0, e = 100;
    if (!commonChecks(f, true, targetOG, targetColor, e, out.messages)) return out;

    const int resolution = f.fineResolution ? 20 : 10;
    const double step = f.fineResolution ? 0.05 : 0.1;
    const double g = formulationGallons(f);
    const double referenceWeight = (targetOG - 1) / 0.03 * g;
    const size_t n = f.rows.size();

    // Colour weights: the weight of each malt alone that would give the target colour.
    std::vector<double> a(n, 0.0);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const FormulatorRow& r = f.rows[i];
        const double c = strictOr(r.color, 0);
        if (c == 0) continue;
        double w = targetColor / c * g;
        if (r.mashed()) w /= e / 100;
        if (finite(w)) a[i] = w;
        sum += a[i];
    }

    // A partial mash: no mashed malt beyond the cap; its excess goes to the
    // nearest extract malt before it, or failing that the next one after it.
    if (f.mashType == 1) {
        const double cap = sum / referenceWeight;
        double excess = 0;
        long lastExtract = -1;
        sum = 0;
        for (size_t i = 0; i < n; ++i) {
            if (f.rows[i].mashed()) {
                if (a[i] > cap) {
                    excess += a[i] - cap;
                    a[i] = cap;
                    if (lastExtract > -1) {
                        a[static_cast<size_t>(lastExtract)] += excess;
                        sum += excess;
                        excess = 0;
                    }
                }
            } else {
                lastExtract = static_cast<long>(i);
                if (excess > 0) {
                    a[i] += excess;
                    excess = 0;
                }
            }
            sum += a[i];
        }
        if (excess > 0) {
            if (lastExtract < 0) {
                out.messages.append({QStringLiteral("Partial Mash not possible with no extract malts"), QString()});
                return out;
            }
            a[static_cast<size_t>(lastExtract)] += excess;
            sum += excess;
        }
    }
    out.ran = true;

    // Percentages.
    double points = 0;
    for (size_t i = 0; i < n; ++i) {
        FormulatorRow& r = f.rows[i];
        const double u = a[i] / sum * 100;
        const double p = effectivePoints(r, e);
        if (p <= 0) out.messages.append({extractionMessage(r), QStringLiteral("Error - Invlaid Extraction")});
        if (!finite(u)) continue;
        r.computedPct = shownNumber(u, u"0.0");
        points += u / 100 * p;
    }
    double totalWeight = 0;
    if (points != 0) {
        const double t = (targetOG - 1) * g / points;
        if (finite(t)) totalWeight = throughText(t, u"0.00");
    }

    // Quantities; the largest malt (in its own unit's figures) gives way when
    // the gravity runs over.
    double largestQty = 0;
    long largest = -1;
    for (size_t i = 0; i < n; ++i) {
        FormulatorRow& r = f.rows[i];
        const double t = strictOr(r.computedPct, 0);
        const std::optional<double> q = shareQuantity(totalWeight, t, resolution, poundsPerUnit(r));
        if (!q || !finite(*q)) continue;
        writeQuantity(r, *q);
        if (*q > largestQty) {
            largestQty = *q;
            largest = static_cast<long>(i);
        }
        writeShareOfTotal(r, *q, totalWeight);
    }
    computeFormulation(f);

    // Step-wise colour adjustment. A cycle runs from the last malt up the
    // list and back. Its moves depend only on the colour, the gravity and the
    // largest malt's quantity, so a cycle that leaves all three as they were
    // repeats for ever: the run ends there as when the largest malt is used
    // up. (Quantities may still have moved, of malts that add neither colour
    // nor gravity.) A cycle that moves any of them is progress, even when the
    // colour did not rise: the largest malt then shrinks towards its end.
    // A list that creeps on by tiny steps ends after a fixed number of passes.
    const QString closeAsItGets = QStringLiteral("That's as close was the Formulator can get with these malts");
    if (n == 0) return out;
    struct CycleState {
        double color, gravity, largestQuantity;
        bool operator==(const CycleState&) const = default;
    };
    auto cycleState = [&] {
        return CycleState{rawColor(f), rawGravity(f),
                          largest < 0 ? 0.0 : strictOr(f.rows[static_cast<size_t>(largest)].quantity, 0)};
    };
    size_t k = n; // 1-based
    std::optional<CycleState> cycleStart;
    for (long pass = 0; strictOr(f.compColor, 0) < targetColor - kColorTolerance; ++pass) {
        if (pass >= kMaxAdjustPasses) {
            out.messages.append({closeAsItGets, QString()});
            return out;
        }
        if (k == n) {
            const CycleState now = cycleState();
            if (cycleStart && now == *cycleStart) {
                out.messages.append({closeAsItGets, QString()});
                return out;
            }
            cycleStart = now;
        }
        FormulatorRow& raised = f.rows[k - 1];
        writeQuantity(raised, strictOr(raised.quantity, 0) + step);
        computeFormulation(f);
        if (gravityOr(f.compOG, 0) > targetOG) {
            if (largest < 0 || !(strictOr(f.rows[static_cast<size_t>(largest)].quantity, 0) > 0)) {
                out.messages.append({closeAsItGets, QString()});
                return out;
            }
            FormulatorRow& big = f.rows[static_cast<size_t>(largest)];
            writeQuantity(big, strictOr(big.quantity, 0) - step);
            computeFormulation(f);
        }
        --k;
        if (k < 1 || strictOr(f.rows[k - 1].color, 0) < targetColor) k = n;
    }
    // The adjustment only adds colour: shares that already give more than the
    // tolerance above the target stay there, and the brewer is told so rather
    // than left to take the result for the target.
    const double reached = strictOr(f.compColor, 0);
    if (reached > targetColor + kColorTolerance) {
        out.messages.append({QStringLiteral("The computed color of ") + shownNumber(reached, u"0.0") +
                                 QStringLiteral(" is more than ") + shownNumber(kColorTolerance, u"0.0") +
                                 QStringLiteral(" above the target of ") + shownNumber(targetColor, u"0.0") +
                                 QStringLiteral(". The Formulator can only raise the color, by adding darker malt: "
                                                "lower the Target % of the darker malts and compute For Target OG "
                                                "Only, or choose lighter malts."),
                             QString()});
    }
    return out;
}

} // namespace qv
