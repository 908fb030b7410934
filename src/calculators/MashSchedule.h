#pragma once
// The mash schedule editor's working list: steps of time, temperature and
// comment, entered either as each step's duration ("per step") or as the time
// from the start of the mash ("from start"), always stored per step. Also the
// layout of the schedule's chart (axes, grid and the temperature curve).
#include "common/RecipeRecords.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

// The number a step's text holds (its box passes the schedule only a text it
// reads, or the program writes it), read whole; 0 for none.
double mashEntryNumber(const QString& text);

struct MashEntry {
    QString time;
    QString temp;
    QString comment;
    // A stored temperature with a fraction (62.5, or one converted between
    // scales) shows as its whole degrees; until the step's temperature is
    // typed again, OK stores the value as it was, not the whole degrees shown.
    std::optional<double> keptTemp {};
    friend bool operator==(const MashEntry&, const MashEntry&) = default;
};

class MashSchedule {
public:
    std::vector<MashEntry> entries;
    // The entry the fields edit; -1 none. A deleted entry stays "current" with
    // an empty time, so the next New goes after the first entry.
    int current = -1;
    bool currentDeleted = false;
    bool fromStart = false;
    bool mashChanged = false;
    // The entry fields are enabled (after New or a click on an entry).
    bool editing = false;
    // The recipe's temperatures are degrees Celsius (a metric recipe).
    bool celsius = false;

    // The recipe's steps (slots with a time above 0), per step.
    void load(const RecipeRecord& recipe);
    // Switches the list to the other time mode (nothing for an empty list).
    void setMode(bool toFromStart);

    // New: nothing is added and the message comes back when the mode's limit is reached.
    std::optional<QString> cmdNew();
    void cmdDelete();
    void cmdMoveUp();
    void cmdMoveDn();
    // A click on entry `index` (0-based).
    void select(int index);
    // The entry fields' change handlers.
    void setTime(const QString& text);
    void setTemp(const QString& text);
    void setComment(const QString& text);
    // The current entry, or nothing.
    const MashEntry* currentEntry() const;

    // OK: per step into the recipe's 13 slots.
    void store(RecipeRecord& recipe);

private:
    QString currentTimeText() const;
};

// ---- the chart -------------------------------------------------------------

// The longest step time the chart draws, in minutes: a time beyond it (of no
// mash) is drawn at it, so that the axis and its ticks stay bounded.
inline constexpr double kMashChartLongest = 100000;

struct MashChartLine {
    double x1, y1, x2, y2;
    bool dotted = false;
};
// The temperature scale of a chart: the axis it starts with and the band a
// temperature is plotted within, in the recipe's degrees.
struct MashTemperatureScale {
    double axisLow, axisHigh, plotLow, plotHigh;
    double newStep; // the temperature of a first new step: the axis' foot
};
MashTemperatureScale mashTemperatureScale(bool celsius);

struct MashChart {
    double xMin = 0, xMax = 60, yMin = 70, yMax = 175;
    double sx = 5, sy = 5;
    // The picture's coordinate system: left, right, top, bottom.
    double left = 0, right = 0, top = 0, bottom = 0;
    std::vector<MashChartLine> grid;
    std::vector<double> xTicks, yTicks;
    std::vector<MashChartLine> curve;
    std::vector<std::pair<double, double>> points;
    bool truncated = false; // more than 100 entries
};

// The chart for a picture of W x H twips, temperatures in degrees Fahrenheit
// or Celsius. A tick step is at least 5 (a very wide or tall picture for its
// range would round it to 0).
MashChart layoutMashChart(const std::vector<MashEntry>& entries, bool fromStart, int mashType, double widthTwips,
                          double heightTwips, bool celsius = false);

} // namespace qv
