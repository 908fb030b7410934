#pragma once
// The one record of user preferences, kept in settings section "Defaults".
// Fields are in the order their keys are read and written. Text fields hold
// exactly their width (left-aligned, blank-padded); integers are 16-bit; reals
// are 64-bit. Before loadSettings runs, numbers are 0 and texts empty.
#include "common/StateReset.h"

#include <QString>
#include <cstdint>

namespace qv {

struct Preferences {
    QString UserName;                    // "User Name", text 60
    QString UserInitials;                // "User Initials", text 3
    QString UserCompany;                 // "User Company", text 60
    QString UserPhone;                   // "User Phone", text 30
    QString UserEmail;                   // "User Email", text 80
    int16_t AutoUpdate = 0;              // "Auto Update"
    int16_t UnitMeasure = 0;             // "Unit Measure"
    int16_t RecipeType = 0;              // "Recipe Type"
    int16_t VolumeUnits = 0;             // "Volume Units"
    int16_t MaltUnits = 0;               // "Malt Units"
    int16_t HopsUnits = 0;               // "Hops Units"
    int16_t OtherUnits = 0;              // "Other Units"
    int16_t YeastUnits = 0;              // "Yeast Units"
    int16_t SupplyUnits = 0;             // "Supply Units"
    int16_t SpargeUnits = 0;             // "Sparge Units"
    int16_t ShortFilenames = 0;          // "Short Filenames"
    int16_t UnixFilenames = 0;           // "Unix Filenames"
    int16_t IncludeCost = 0;             // "Include Cost"
    double MashEff = 0;                  // "Mash Eff"
    double BoilTime = 0;                 // "Boil Time"
    double InitialBoil = 0;              // "Initial Boil"
    double InitialFerm = 0;              // "Initial Ferm"
    QString MaltName;                    // "Malt Name", text 50
    double MaltQty = 0;                  // "Malt Qty"
    double MaltCost = 0;                 // "Malt Cost"
    double MaltExtraction = 0;           // "Malt Extraction"
    double MaltColor = 0;                // "Malt Color"
    int16_t MaltMash = 0;                // "Malt Mash"
    QString HopsName;                    // "Hops Name", text 50
    double HopsQty = 0;                  // "Hops Qty"
    double HopsCost = 0;                 // "Hops Cost"
    double HopsAlpha = 0;                // "Hops Alpha"
    double HopsBoil = 0;                 // "Hops Boil"
    QString OtherName;                   // "Other Name", text 50
    double OtherQty = 0;                 // "Other Qty"
    double OtherCost = 0;                // "Other Cost"
    QString YeastName;                   // "Yeast Name", text 50
    double YeastQty = 0;                 // "Yeast Qty"
    double YeastCost = 0;                // "Yeast Cost"
    double YeastAttenuation = 0;         // "Yeast Attenuation"
    QString SupplyName;                  // "Supply Name", text 50
    double SupplyQty = 0;                // "Supply Qty"
    double SupplyCost = 0;               // "Supply Cost"
    double MaltQtyIncrement = 0;         // "Malt Qty Incement"
    double MaltCostIncrement = 0;        // "Malt Cost Incement"
    double MaltExtractionIncrement = 0;  // "Malt Extraction Incement"
    double MaltColorIncrement = 0;       // "Malt Color Incement"
    double HopsQtyIncrement = 0;         // "Hops Qty Incement"
    double HopsCostIncrement = 0;        // "Hops Cost Incement"
    double HopsAlphaIncrement = 0;       // "Hops Alpha Incement"
    double HopsBoilIncrement = 0;        // "Hops Boil Incement"
    double OtherQtyIncrement = 0;        // "Other Qty Incement"
    double OtherCostIncrement = 0;       // "Other Cost Incement"
    double YeastQtyIncrement = 0;        // "Yeast Qty Incement"
    double YeastCostIncrement = 0;       // "Yeast Cost Incement"
    double YeastAttenuationIncrement = 0;// "Yeast Attenuation Incement"
    double SupplyQtyIncrement = 0;       // "Supply Qty Incement"
    double SupplyCostIncrement = 0;      // "Supply Cost Incement"
    // The water-management constants are kept in US gallons, pounds and
    // degrees Fahrenheit whatever the measure system (the Properties dialog
    // labels them so); a recipe's figures are converted from them
    // (RecipeMeasure).
    double EvaporationRate = 0;          // "Evaporation Rate", percent per hour
    double MashPerLbs = 0;               // "Mash Per Lbs", US gallons per pound
    double WaterAbsorption = 0;          // "Water Absorption", US gallons per pound
    double SpargeRate = 0;               // "Sparge Rate", US gallons per pound
    double SpargeTemp = 0;               // "Sparge Temp", degrees Fahrenheit
    double LeftInKettle = 0;             // "Left In Kettle", US gallons
    double KettleCapacity = 0;           // "Kettle Capacity", US gallons
    int16_t HoldInitialVolume = 0;       // "Hold Initial Volume"
    int16_t HoldFinalVolume = 0;         // "Hold Final Volume"
    int16_t FullBoil = 0;                // "Full Boil"
    int16_t ionCa = 0;                   // "ionCa"
    int16_t ionCl = 0;                   // "ionCl"
    int16_t ionCO3 = 0;                  // "ionCO3"
    int16_t ionMg = 0;                   // "ionMg"
    int16_t ionNa = 0;                   // "ionNa"
    int16_t ionSO4 = 0;                  // "ionSO4"
    double GramIncrement = 0;            // "Gram Increment"
    double TspIncrement = 0;             // "Tsp Increment"
    double Threshold = 0;                // "Threshold"
    int16_t ActivateTessarolind = 0;     // "Activate Tessarolind"
    QString TessarolindPath;             // "Tessarolind Path", text 130
    int16_t chkTitle = 0;                // "chkTitle"
    int16_t chkLabel = 0;                // "chkLabel"
    int16_t chkExtra = 0;                // "chkExtra"
    int16_t chkDate = 0;                 // "chkDate"
    int16_t chkIDCode = 0;               // "chkIDCode"
    QString posTitle;                    // "posTitle", text 7
    QString posLabel;                    // "posLabel", text 7
    QString posExtra;                    // "posExtra", text 7
    QString posDate;                     // "posDate", text 7
    QString posIDCode;                   // "posIDCode", text 7
    QString fontTitle;                   // "fontTitle", text 5
    QString fontLabel;                   // "fontLabel", text 5
    QString fontExtra;                   // "fontExtra", text 5
    QString fontDate;                    // "fontDate", text 5
    QString fontIDCode;                  // "fontIDCode", text 5
    QString ExtraText;                   // "Extra Text", text 120

    bool operator==(const Preferences&) const = default;
};

// The program-wide preferences.
inline Preferences defaultSettings;
// None loaded before the start-up.
inline const StateReset defaultSettingsReset{[] { defaultSettings = Preferences{}; }};

} // namespace qv

namespace qv {

// Start-up order: initMeasureTables; then the inventory set-up, where the
// inventory window's setDefaultUnits writes MaltUnits, HopsUnits, OtherUnits and
// YeastUnits straight into defaultSettings (each time that window loads); then
// loadSettings, which replaces those four with the stored ones.
//
// Reads the record from settings section "Defaults" (at start-up). A stored
// value that is not a number, or does not fit its 16-bit field, gives that
// field its default; the other keys still load.
void loadSettings();
// Writes the record back to section "Defaults" (the Properties dialog's Apply):
// every key but "Recipe Type" and "Sparge Temp", which are only read.
void saveSettings();

// Widths of the record's text fields.
inline constexpr int kUserNameWidth = 60;
inline constexpr int kUserInitialsWidth = 3;
inline constexpr int kUserCompanyWidth = 60;
inline constexpr int kUserPhoneWidth = 30;
inline constexpr int kUserEmailWidth = 80;
inline constexpr int kIngredientNameWidth = 50;
inline constexpr int kTessarolindPathWidth = 130;
inline constexpr int kLabelPositionWidth = 7;
inline constexpr int kLabelFontWidth = 5;
inline constexpr int kExtraTextWidth = 120;

} // namespace qv
