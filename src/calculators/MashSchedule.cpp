/*
 * Keeps a mash schedule as editable texts, converts it between step durations and times from the
 * start, and works out the geometry of its chart. A recipe's slots come in through load, the
 * commands and field setters then change the entry that current points at, and store turns the
 * list back into durations and fills the slots. The setters and the delete and move commands go
 * through currentEntry, so they do nothing while no entry is current. layoutMashChart holds no
 * state: it needs the entries together with the mode their times are in, and returns lines in axis
 * units.
 */
#include "calculators/MashSchedule.h"
#include "common/TextRules.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Rounds down, so 62.5 shows as "62"; load keeps the fraction separately in keptTemp.
QString wholeText(double v) { return QString::number(clampedInt(std::floor(v))); }

} // namespace

double mashEntryNumber(const QString& text) { return parseBoxNumber(text).value_or(0); }

MashTemperatureScale mashTemperatureScale(bool celsius)
{
    // 70 to 175 on the axis and 70 to 200 plotted in Fahrenheit; the same
    // band in Celsius, to whole fives.
    if (celsius) return {20, 80, 20, 95, 21};
    return {70, 175, 70, 200, 70};
}

void MashSchedule::load(const RecipeRecord& recipe)
{
    // The time slots set the loop's length, and the temperature and comment slots are read with
    // the same index, so they must be at least as many.
    entries.clear();
    celsius = recipe.recipeUnitType == 1;
    for (size_t i = 0; i < recipe.mashTime.size(); ++i) {
        // Written as a negated test so that a time that is not a number is skipped as well as zero
        // and negative ones.
        if (!(recipe.mashTime[i] > 0)) continue;
        const double temp = recipe.mashTemp[i];
        // A temperature of 62.5 gives the text "62" and a keptTemp of 62.5; a temperature of 62
        // gives "62" and no keptTemp.
        entries.push_back({wholeText(recipe.mashTime[i]), wholeText(temp), trimBlanks(recipe.mashComments[i]),
                           std::floor(temp) != temp ? std::optional<double>(temp) : std::nullopt});
    }
    current = entries.empty() ? -1 : static_cast<int>(entries.size()) - 1;
    currentDeleted = false;
    mashChanged = false;
    // Must be false before the two calls below, because setMode returns at once when the mode it
    // is asked for is already set.
    fromStart = false;
    // Through from-start and back: the stored steps, the first one current.
    setMode(true);
    setMode(false);
    editing = false;
}

void MashSchedule::setMode(bool toFromStart)
{
    // Converting into the mode the list is already in would read its times wrongly.
    if (toFromStart == fromStart) return;
    // The flag flips even for an empty list, so entries added later are read in the new mode.
    fromStart = toFromStart;
    editing = false;
    const int n = static_cast<int>(entries.size());
    if (n == 0) return;
    double prevTime = mashEntryNumber(entries[0].time);
    // A step's temperature moves with its text and the value it keeps.
    MashEntry prev = entries[0];
    // Kept aside because the loop overwrites entries[0], whose temperature and comment are still
    // needed for the entry inserted at time 0.
    const MashEntry first = prev;
    MashEntry cur;
    for (int i = 1; i < n; ++i) {
        const double curTime = mashEntryNumber(entries[static_cast<size_t>(i)].time);
        cur = entries[static_cast<size_t>(i)];
        MashEntry& before = entries[static_cast<size_t>(i - 1)];
        // To from-start, the temperatures move one place forward: steps of 30 min at 150 and 60
        // min at 158 become 0 at 150, 30 at 158 and 90 at 158. Here entry 0 becomes "30" with the
        // second step's temperature, and prevTime grows to 90.
        if (toFromStart) {
            before = {plainNumber(prevTime), cur.temp, cur.comment, cur.keptTemp};
            prevTime += curTime;
        } else {
            // The way back takes differences: 0, 30 and 90 give durations of 30 and 60, each with
            // the temperature that held from the start of that span.
            before = {plainNumber(curTime - prevTime), prev.temp, prev.comment, prev.keptTemp};
            prevTime = curTime;
            prev = cur;
        }
    }
    if (toFromStart) {
        // The closing entry marks the end of the mash and repeats the last temperature. A single
        // step skips this and keeps its own text as the end, so 60 becomes 0 and 60.
        if (n > 1) entries.back() = {plainNumber(prevTime), cur.temp, QString(), cur.keptTemp};
        entries.insert(entries.begin(), MashEntry{QStringLiteral("0"), first.temp, first.comment, first.keptTemp});
        current = 0;
        currentDeleted = false;
    } else if (n >= 2) {
        // The last from-start entry closes the final span and starts none, so n times leave n - 1
        // durations.
        entries.pop_back();
        // The removed entry was the one being edited: New goes after the first.
        if (current >= static_cast<int>(entries.size())) currentDeleted = true;
    } else {
        // A lone from-start entry has no later time to measure against, so its duration is 0.
        entries[0].time = QStringLiteral("0");
    }
}

QString MashSchedule::currentTimeText() const
{
    // An empty result means no current entry or one whose time text is blank; cmdNew treats both
    // alike.
    if (currentDeleted || current < 0 || current >= static_cast<int>(entries.size())) return QString();
    return entries[static_cast<size_t>(current)].time;
}

const MashEntry* MashSchedule::currentEntry() const
{
    if (currentDeleted || current < 0 || current >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(current)];
}

std::optional<QString> MashSchedule::cmdNew()
{
    const int n = static_cast<int>(entries.size());
    // The from-start limit is one higher because that list carries the closing entry: 12 times
    // convert to 11 durations.
    if (fromStart && n >= 12) return QStringLiteral("Limitied to 12 Time/Temp Entries in this Mode");
    if (!fromStart && n >= 11) return QStringLiteral("Limitied to 11 Time/Temp Entries in this Mode");
    int at = 0;
    // An empty list inserts at 0. Otherwise the new entry follows the current one, or the first
    // one when the current time is empty; n > 0 keeps position 1 within the list.
    if (n > 0) at = currentTimeText().isEmpty() ? 1 : current + 1;
    // A later step starts with the temperature text of the entry before it, the first with 70
    // Fahrenheit or 21 Celsius. The text is copied before the insert moves the entries.
    const QString temp =
        at == 0 ? plainNumber(mashTemperatureScale(celsius).newStep) : entries[static_cast<size_t>(at - 1)].temp;
    entries.insert(entries.begin() + at, MashEntry{});
    current = at;
    currentDeleted = false;
    // The fields write through into the new entry.
    setTime(QStringLiteral("0"));
    // Passes the text alone, so a step added after one that shows "62" for 62.5 starts at a plain
    // 62.
    setTemp(temp);
    setComment(QString());
    editing = true;
    mashChanged = true;
    return std::nullopt;
}

void MashSchedule::cmdDelete()
{
    if (!currentEntry()) return;
    entries.erase(entries.begin() + current);
    // current keeps its index, but currentEntry now returns null, so typing, moving and deleting
    // do nothing until cmdNew or select picks an entry.
    currentDeleted = true;
    editing = false;
    mashChanged = true;
}

void MashSchedule::cmdMoveUp()
{
    if (!currentEntry() || current < 1) return;
    // Whole entries trade places, keptTemp included, and current follows the one that moved.
    std::swap(entries[static_cast<size_t>(current)], entries[static_cast<size_t>(current - 1)]);
    --current;
    editing = false;
    mashChanged = true;
}

void MashSchedule::cmdMoveDn()
{
    if (!currentEntry() || current + 1 >= static_cast<int>(entries.size())) return;
    std::swap(entries[static_cast<size_t>(current)], entries[static_cast<size_t>(current + 1)]);
    ++current;
    editing = false;
    mashChanged = true;
}

void MashSchedule::select(int index)
{
    // A click beside the entries selects nothing and enables nothing.
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    current = index;
    currentDeleted = false;
    editing = true;
}

void MashSchedule::setTime(const QString& text)
{
    if (!currentEntry()) return;
    // The text goes in unchecked; it becomes a number when the mode changes, the chart is laid out
    // or the schedule is stored.
    entries[static_cast<size_t>(current)].time = text;
    mashChanged = true;
}

void MashSchedule::setTemp(const QString& text)
{
    if (!currentEntry()) return;
    entries[static_cast<size_t>(current)].temp = text;
    // Once a temperature is typed, the kept fraction no longer belongs to the text and would
    // otherwise win over it in store.
    entries[static_cast<size_t>(current)].keptTemp.reset();
    mashChanged = true;
}

void MashSchedule::setComment(const QString& text)
{
    if (!currentEntry()) return;
    entries[static_cast<size_t>(current)].comment = text;
    mashChanged = true;
}

void MashSchedule::store(RecipeRecord& recipe)
{
    // This converts the list itself, so the editor is in per-step mode afterwards.
    if (fromStart) setMode(false);
    // Entries beyond the recipe's slots are not written.
    const int count = std::min<int>(static_cast<int>(entries.size()), static_cast<int>(recipe.mashTime.size()));
    for (int i = 0; i < static_cast<int>(recipe.mashTime.size()); ++i) {
        const auto k = static_cast<size_t>(i);
        if (i < count) {
            recipe.mashTime[k] = mashEntryNumber(entries[k].time);
            recipe.mashTemp[k] = entries[k].keptTemp.value_or(mashEntryNumber(entries[k].temp));
            recipe.mashComments[k] = fixedField(entries[k].comment, 40);
        } else {
            // A time of 0 is how load recognises an unused slot, so leftovers of a longer schedule
            // have to be cleared.
            recipe.mashTime[k] = 0;
            recipe.mashTemp[k] = 0;
            recipe.mashComments[k] = QString(40, QLatin1Char(' '));
        }
    }
    mashChanged = false;
}

// ---------------------------------------------------------------------------
// The chart

namespace {

// A tick step for `range` over `size` twips at `twipsPerTick`: a multiple of
// 5, and never below 5 (0 would be no step at all).
double tickStep(double range, double size, double twipsPerTick)
{
    // For a range of 90 over 6000 twips at 600 a tick there is room for 10 ticks, so raw is 9, and
    // 9 / 5 + 0.5 rounds down to 2, a step of 10.
    const double raw = size > 0 ? range / (size / twipsPerTick) : range;
    double step = 5 * std::floor(raw / 5 + 0.5);
    if (!(step >= 5) || !std::isfinite(step)) step = 5;
    return step;
}

} // namespace

MashChart layoutMashChart(const std::vector<MashEntry>& entries, bool fromStart, int mashType, double widthTwips,
                          double heightTwips, bool celsius)
{
    MashChart c;
    const MashTemperatureScale scale = mashTemperatureScale(celsius);
    c.yMin = scale.axisLow;
    c.yMax = scale.axisHigh;
    // A picture without a size counts as 1 twip, which keeps the divisions below defined.
    const double w = widthTwips > 0 ? widthTwips : 1;
    const double h = heightTwips > 0 ? heightTwips : 1;
    const float kx = static_cast<float>(864 / w);
    const float ky = static_cast<float>(720 / h);

    size_t n = entries.size();
    if (n > 100) {
        c.truncated = true;
        n = 100;
    }
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < n; ++i) {
        // A time beyond any mash is drawn at the chart's longest: the axis
        // and its ticks never grow with an unbounded number.
        const float t = static_cast<float>(std::clamp(mashEntryNumber(entries[i].time), 0.0, kMashChartLongest));
        // A text that reads as no number counts as 0 and is drawn at the low end of the band.
        const float temp = std::clamp(static_cast<float>(mashEntryNumber(entries[i].temp)), static_cast<float>(scale.plotLow),
                                      static_cast<float>(scale.plotHigh));
        pts.emplace_back(t, temp);
    }
    // Steps of 30 min at 150 and 60 min at 158 become the points (0, 150), (30, 158) and (90,
    // 158).
    if (!fromStart && !pts.empty()) {
        // Durations into elapsed times, with one point more for the end.
        std::vector<std::pair<double, double>> elapsed;
        float sum = 0;
        for (const auto& [d, temp] : pts) {
            elapsed.emplace_back(sum, temp);
            sum += static_cast<float>(d);
        }
        elapsed.emplace_back(sum, pts.back().second);
        pts = elapsed;
    }
    c.points = pts;

    // The axes grow past their starting ends but do not shrink, so a 40 minute mash still gets 60
    // minutes. The low end needs no check, as plotLow equals axisLow in both scales.
    for (const auto& [t, temp] : pts) {
        if (t > c.xMax) c.xMax = t;
        if (temp > c.yMax) c.yMax = temp;
    }
    c.sx = tickStep(c.xMax - c.xMin, w, 600);
    // Extends the axis to a whole number of steps: 62 minutes at a step of 10 gives 6.2 + 0.99,
    // rounded down to 7, so it ends at 70. The step has to be settled first.
    c.xMax = c.xMin + c.sx * std::floor((c.xMax - c.xMin) / c.sx + 0.99);
    c.sy = tickStep(c.yMax - c.yMin, h, 500);
    c.yMax = c.yMin + c.sy * std::floor((c.yMax - c.yMin) / c.sy + 0.99);
    const double mx = (c.xMax - c.xMin) * kx;
    const double my = (c.yMax - c.yMin) * ky;
    // The margins are in axis units, a full one at the left and bottom for the labels' side and
    // 0.3 of it opposite. At 8640 twips wide, 60 minutes give about 6, so the picture runs from
    // about -6 to 61.8.
    c.left = c.xMin - mx;
    c.right = c.xMax + 0.3 * mx;
    c.top = c.yMax + 0.3 * my;
    c.bottom = c.yMin - my;

    // The small tolerance keeps the tick at the very end of the axis. Grid lines at either end are
    // solid, those between are dotted.
    for (double t = c.yMin; t <= c.yMax + 1e-9; t += c.sy) {
        c.yTicks.push_back(t);
        c.grid.push_back({c.xMin - 0.04 * my, t, c.xMax, t, !(t <= c.yMin || t >= c.yMax)});
    }
    for (double t = c.xMin; t <= c.xMax + 1e-9; t += c.sx) {
        c.xTicks.push_back(t);
        c.grid.push_back({t, c.yMin - 0.2 * mx, t, c.yMax, !(t <= c.xMin || t >= c.xMax)});
    }

    const int last = static_cast<int>(pts.size()) - 1;
    // A curve needs two points; mash type 0, or one outside 1 to 5, leaves it empty.
    if (last >= 1 && mashType != 0) {
        double ramp = 0;
        for (int i = 1; i <= last; ++i) {
            const auto& p0 = pts[static_cast<size_t>(i - 1)];
            const auto& p1 = pts[static_cast<size_t>(i)];
            if (mashType >= 1 && mashType <= 3) {
                // Starts where the previous ramp ended, which is why ramp lives outside the loop.
                c.curve.push_back({p0.first + ramp, p0.second, p1.first, p0.second});
                if (i < last) {
                    const double gap = pts[static_cast<size_t>(i + 1)].first - p1.first;
                    // A rise takes up to 2 minutes and a fall up to 10, shortened when the next
                    // point is near. From 150 to 158 at minute 30 with 60 minutes to go, the ramp
                    // ends at 32; a fall with a gap of 12 takes 6.
                    ramp = p0.second <= p1.second ? std::min(2.0, gap) : std::min(10.0, gap / 2);
                    c.curve.push_back({p1.first, p0.second, p1.first + ramp, p1.second});
                }
            } else if (mashType == 4 || mashType == 5) {
                // These types join the points with straight lines and have no holds.
                c.curve.push_back({p1.first, p1.second, p0.first, p0.second});
            }
        }
    }
    return c;
}

} // namespace qv
