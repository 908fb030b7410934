#pragma once
// The three stored records of the recipe library (files QVRecipe.dat,
// QVRItems.dat, QVComment.dat). The structs hold the fields in file order;
// RecipeStore's codec reads and writes them at their byte offsets. Texts hold
// the field as stored, blank padding included; writers pad and cut them.
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kRecipeRecordLength = 1546;
inline constexpr int kRecipeItemRecordLength = 114;
inline constexpr int kCommentRecordLength = 126;
inline constexpr int kMaxRecipeItems = 25;
inline constexpr int kMashSteps = 13;
inline constexpr int kCommentChunkLength = 120;
// The longest comment a recipe keeps: as many chunks as their 16-bit count holds.
inline constexpr qsizetype kMaxCommentText = qsizetype(32767) * kCommentChunkLength;

// A stage or ageing temperature the brewer left empty: no temperature, not 0.
inline constexpr double kNoTemperature = -9999.0;

struct RecipeRecord {
    int16_t controlCode = 200;
    int16_t recipeId = 0;          // own slot; 0 = free
    int16_t recipeType = 0;        // recipeTypes
    int16_t recipeUnitType = 0;    // measureSystems
    int16_t itemCount = 0;         // 0..25
    QString recipeName;            // T60
    QString styleName;             // T60, blank = none
    double initialVolume = 0;      // recipeVolumeUnits
    double finalVolume = 0;
    int16_t recipeVolumeUnits = 0; // volumeUnits
    double color = 0;              // degrees Lovibond
    int16_t bitterness = 0;        // IBU
    double originalGravity = 0;
    double finalGravity = 0;
    double alcohol = 0;            // percent
    double boilTime = 0;           // minutes
    int16_t mashType = 0;          // mashTypes
    // Temperatures, rates and water volumes are in the recipe's own units:
    // its volume unit, kilograms and Celsius in metric, pounds and Fahrenheit
    // otherwise (rates are volume per that grain weight).
    std::array<double, kMashSteps> mashTemp{};
    std::array<double, kMashSteps> mashTime{};
    std::array<QString, kMashSteps> mashComments; // T40 each
    double mashRate = 0;
    double mashWaterVolume = 0;
    double mashEfficiency = 0;     // percent
    std::array<double, kMashSteps> spareMashValues1{};
    std::array<double, kMashSteps> spareMashValues2{};
    int16_t spareInteger = 0;
    double spargeVolume = 0;
    int16_t spargeUnits = 0;
    double spargeTemp = 0;
    double spargeRate = 0;
    std::array<double, 3> fermentDuration{};
    std::array<int16_t, 3> fermentUnits{};  // timeUnits; -1 = stage unused
    std::array<double, 3> fermentTemp{};    // kNoTemperature = not given
    std::array<int16_t, 3> fermentVessel{}; // fermenterMaterials; -1 = unused
    int16_t commentChunks = 0;
    int16_t primingContainer = 0;  // 0 bottles, 1 kegs, 2 both, 3 other
    int16_t carbonation = 0;       // 0 priming, 1 kraeusening, 2 forced CO2, 3 none
    QString primingComments;       // T80
    QString dateCreated;           // T11 "mmm-dd-yyyy"
    QString idCode;                // T10
    QString labelText;             // T35
    int16_t agingCount = 0;        // 0 = no ageing
    int16_t agingUnits = 0;        // timeUnits; -1 = none
    double agingTemp = 0;          // kNoTemperature = not given
    QString spareText;             // T150
    int16_t endControlCode = 299;

    bool operator==(const RecipeRecord&) const = default;
};

struct RecipeItemRecord {
    int16_t controlCode = 200;
    int16_t recipeId = 0;          // owning slot; 0 = free
    int16_t itemType = 0;          // 0 malt, 1 hops, 2 other, 3 yeast
    QString itemName;              // T50
    double quantity = 0;           // in `units`
    int16_t units = 0;             // weightUnits / otherUnits / yeastUnits
    double unitCost = 0;
    double characteristic = 0;     // extraction SG / alpha % / attenuation fraction
    double colorOrBoilTime = 0;    // colour °L / boil minutes
    int16_t mash = 0;              // -1 mashed, 0 not
    QByteArray spareText;          // T20, kept as stored (zero bytes in a new record)
    int16_t endControlCode = 299;
};

struct CommentRecord {
    int16_t controlCode = 200;
    int16_t recipeId = 0;          // owning slot; 0 = free
    QString commentText;           // T120
    int16_t endControlCode = 299;
};

// One whole recipe as the store keeps it: its record, its ingredients and its
// comment text. Elements 1..recipe.itemCount of `items` are the ingredients in
// order; element 0 is not used.
struct RecipeData {
    RecipeRecord recipe;
    std::array<RecipeItemRecord, kMaxRecipeItems + 1> items{};
    QString comments;
};

} // namespace qv
