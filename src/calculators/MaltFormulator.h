#pragma once
// The malt formulator's arithmetic: the gravity, colour and shares that the
// quantities of a malt list give, and the two solvers that turn targets into
// quantities (gravity alone from the user's percentages; gravity and colour
// from percentages chosen by the malt colours, then adjusted step by step).
// The formulation is held as the window shows it, as texts; the solvers read
// those texts and write their results back as texts, so rounding through a
// display pattern carries into the next step exactly as the user sees it.
#include "common/TextRules.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

struct FormulatorRow {
    QString name;
    QString quantity;    // in the malt's own weight unit
    int16_t unitIndex = 0; // into weightUnits (the row tag)
    QString units;       // weightUnits(unitIndex)
    QString cost;        // as the caller gave it
    // The cost the text shows, whole, with the digits it is shown at, where
    // the caller had a number: the recipe's malts go back with it.
    std::optional<UnitCost> costValue;
    QString targetPct;   // "Tar %"
    QString computedPct; // "Com %"
    QString color;       // degrees Lovibond, right-aligned in 6 characters
    QString extraction;  // specific gravity of one pound in one US gallon
    QString mash;        // "Yes" when mashed (exact)

    bool mashed() const { return mash == QLatin1String("Yes"); }
};

struct Formulation {
    std::vector<FormulatorRow> rows;
    double batchVolume = 0;
    int16_t batchVolumeUnit = 1;
    int16_t mashType = 0;
    // The texts as the boxes show them, in the regional form.
    QString targetOG = shownNumber(1.045, u"0.000");
    QString targetColor = shownNumber(8, u"0.0");
    QString mashEff = QStringLiteral("85");
    QString compOG = shownNumber(1, u"0.000");
    QString compColor = shownNumber(0, u"0.0");
    bool fineResolution = false; // steps of 0.05 instead of 0.1
};

// A message the window shows with an OK button, in the order the run met it.
struct FormulatorMessage {
    QString text;
    QString title; // empty: the application title
};

struct SolveOutcome {
    // The checks passed and the run wrote into the formulation: the window
    // marks the formulation changed.
    bool ran = false;
    QList<FormulatorMessage> messages;
};

// How near the gravity-and-colour solver brings the colour to its target
// (degrees Lovibond, either side); a result further off is told.
inline constexpr double kColorTolerance = 0.5;

// The most malts the gravity-and-colour solver takes.
inline constexpr int kMaxColorSolverMalts = 20;

// The row appended by addMalt: "Com %" "0", the colour right-aligned in 6.
FormulatorRow makeFormulatorRow(const QString& name, const QString& quantity, int16_t unitIndex, const QString& cost,
                                const QString& targetPct, const QString& color, const QString& extraction,
                                const QString& mash);

// The batch volume in US gallons.
// A number of a row or box of the formulator (the program's own text, or one
// its box passed), read whole as a box reads it; 0 for none.
double formulatorNumber(const QString& text);
double formulationGallons(const Formulation& f);

// Recomputes "Com %" of every malt with a positive quantity and the computed
// gravity and colour. Nothing changes without a positive volume.
void computeFormulation(Formulation& f);

// The total of the "Tar %" cells (the leading number of each, 0 without one).
double totalTargetPct(const Formulation& f);

// Quantities for the target gravity from the target percentages.
SolveOutcome solveForOG(Formulation& f);

// Percentages from the malt colours, quantities for the target gravity, then
// the darker malts raised step by step until the colour comes within
// kColorTolerance of the target; a colour it cannot bring within it, above or
// below, ends the run with a message. May correct an out-of-range target
// colour in f.targetColor.
SolveOutcome solveForOGAndColor(Formulation& f);

} // namespace qv
