#pragma once
// The water volume planner of one brew: mash water, grain absorption, sparge
// water, initial boil volume, boil-off, hop absorption and the volume that
// reaches the fermenter, with the kettle and fermenter top-ups that meet the
// recipe's targets. WaterVolumePlan is the planner window's whole state as the
// texts its boxes and labels show; the recipe's figures it opens with (its
// volumes, rates and sparge temperature) count whole while their labels and
// boxes show them as given. An addition the plan works out counts as its box
// shows it: that is what the brewer adds. Everything it shows is in the recipe's own
// units (volume unit, grain weight and temperature scale of its measure
// system); the water preferences, kept in US gallons and pounds, and the hop
// absorption per ounce are converted into them when the plan is worked out.
#include "recipe/RecipeCommands.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace qv {

// One line of the "Water Volume Report".
struct WaterReportLine {
    QString label;      // drawn first; "" for the empty line
    int tabJumps = 1;   // tab stops jumped after the label
    QString value;      // right-aligned in 7 characters
    QString unit;       // " Minutes", or a blank and the unit name
    bool underlined = false; // value and the blank after it: the last term of a sum
    bool warned = false;     // value, unit and warning in dark red
    QString warning;         // "  <- Over Kettle Capacity" / "  <- Over Target Volume"
};

enum class WaterBox { BoilTime, MashRate, SpargeTemp, SpargeRate, AddToKettle, AddToPrimary };

class WaterVolumePlan {
public:
    // ---- what the window shows ----
    QString txtBoilTime, txtMashRate, txtSpargeTemp, txtSpargeRate, txtAddToKettle, txtAddToPrimary;
    QString lblGrainMass, lblTargetInitialVolume, lblTargetFinalVolume;
    QString lblGrainUnits, lblTempUnits;
    std::array<QString, 2> lblVolMass;
    std::array<QString, 4> lblVolumeUnits;
    bool chkHoldInitialVolume = false;
    bool chkHoldFinalVolume = false;
    bool chkFullBoil = false;
    std::vector<WaterReportLine> report;

    // ---- public members of the window ----
    double grainMass = 0; // the weight lblGrainMass shows, whole
    double hopMass = 0;
    QString initialBoilText;
    QString finalVolumeText;
    // The same volumes, whole: OK writes these.
    double initialBoilVolume = 0;
    double finalVolume = 0;
    double mashWaterVolume = 0;
    double spargeWaterVolume = 0;
    bool volumesChanged = false;

    // Fills the window as the recipe window's opener does, in its order (the
    // check boxes through their click rules).
    void open(const WaterMgmtInputs& in);

    // A box's text as typed or written (its change handler).
    void setBox(WaterBox box, const QString& text);
    QString box(WaterBox box) const;
    // A box's number: the one the plan gave it while it shows it as given,
    // else the number of its text.
    double number(WaterBox box) const;
    // Leaving a box: its number in the box's pattern, then the computation.
    void lostFocus(WaterBox box);

    // Setting a check box runs its click rule when its state changes.
    void setHoldInitialVolume(bool checked);
    void setHoldFinalVolume(bool checked);
    void setFullBoil(bool checked);

    // The window was resized: recompute; the first resize (the one that comes
    // with showing the window) discards the marks the opener's writes left.
    void resized();

    void computeWaterVolumes();

    // OK: the recipe's water fields, and the two volumes when the initial
    // boil volume is above 0.
    struct WriteBack {
        bool writeVolumes = false;
        double initialBoilVolume = 0;
        double fermentVolume = 0;
        double mashRate = 0, spargeRate = 0, spargeTemp = 0, spargeVolume = 0, mashWaterVolume = 0;
        bool changed = false;
    };
    WriteBack ok() const;

private:
    void chkHoldInitialVolume_Click();
    void chkHoldFinalVolume_Click();
    void chkFullBoil_Click();
    QString* boxText(WaterBox box);
    // The box shows the text and counts with the number while it shows it.
    void showGiven(WaterBox box, const QString& text, double value);
    std::array<std::optional<double>, 6> given_;
    // The recipe's volumes, whole (the target labels show them).
    double targetInitialVolume_ = 0;
    double targetFinalVolume_ = 0;
    bool resizedOnce_ = false;
    RecipeMeasure measure_;
};

} // namespace qv
