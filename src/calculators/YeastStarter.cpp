#include "calculators/YeastStarter.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString kStarterLabel = QStringLiteral("Yeast Starter Volume: ");

int unitWordIndex(int16_t unitType) { return unitType == 1 ? 9 : unitType == 2 ? 13 : 8; }

// The volume unit the result's unit word is a part of: US gallons, liters,
// imperial gallons.
int16_t standardVolume(int16_t unitType) { return unitType == 1 ? 4 : unitType == 2 ? 6 : 1; }

// A volume in US gallons told in the unit word of the measure system.
double inUnitWord(double gallons, int16_t unitType)
{
    if (unitType == 1) return gallons * volumeConversion[1][4];
    if (unitType == 2) return gallons * volumeConversion[1][6] * 160; // imperial fluid ounces
    return gallons * 128;
}

StarterResult result(float volume, int16_t unitType)
{
    StarterResult r;
    r.volume = volume;
    const QString unit = otherUnits.value(unitWordIndex(unitType));
    r.text = shownNumber(volume, unitType == 1 ? u"0.0" : u"0") + QLatin1Char(' ') + unit;
    r.unitLength = static_cast<int16_t>(unit.size());
    return r;
}

} // namespace

QString carbonationLevelName(int16_t level)
{
    static const char* names[3] = {"Low", "Medium", "High"};
    return level >= 0 && level <= 2 ? QLatin1String(names[level]) : QString();
}

std::optional<StarterResult> starterVolume(double volume, int16_t unitType, int16_t volumeUnits)
{
    if (!(volume > 0)) return std::nullopt;
    // A fortieth of the batch: 3.2 fluid ounces to the US gallon, 4 to the
    // imperial gallon, 0.025 liters to the liter. The batch is first put in
    // the system's gallon or liter.
    const int16_t standard = standardVolume(unitType);
    const double v = convertVolume(volume, volumeUnits < 0 ? standard : volumeUnits, standard);
    double starter = v * 3.2;
    if (unitType == 1) starter = 3.2 / 128 * v;
    if (unitType == 2) starter = v * 4;
    return result(static_cast<float>(starter), unitType);
}

std::optional<StarterResult> kraeuseningVolume(double gravity, double volume, int16_t level, int16_t unitType,
                                               int16_t volumeUnits)
{
    if (!(gravity > 1.0) || !(volume > 0)) return std::nullopt;
    const int u = volumeUnits >= 0 && volumeUnits < 8 ? volumeUnits : 1;
    const double gallons = volume * volumeConversion[u][1];
    const double f = 2.2 * level + 10.6;
    // f US fluid ounces to the US gallon at 1.040; the result in the unit
    // word of the measure system, whatever the recipe's volume unit.
    const double k = unitType == 0 ? gallons * f * 0.04 / (gravity - 1)
                                   : inUnitWord(gallons * f / 128 * 0.04 / (gravity - 1), unitType);
    return result(static_cast<float>(k), unitType);
}

QString insertStarterLine(const QString& comment, const QString& starterText)
{
    const qsizetype at = comment.indexOf(kStarterLabel);
    if (at >= 0) {
        const qsizetype valueStart = at + kStarterLabel.size();
        QStringList words;
        for (int i : {8, 9, 13}) words << QRegularExpression::escape(otherUnits.value(i));
        static const QString pattern = QStringLiteral("\\d+(\\.\\d+)? (%1)");
        const QRegularExpression value(pattern.arg(words.join(QLatin1Char('|'))));
        const QRegularExpressionMatch m =
            value.match(comment, valueStart, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch()) return comment.left(valueStart) + starterText + comment.mid(m.capturedEnd());
    }
    QString out = comment;
    if (!out.isEmpty()) out += QStringLiteral("\r\n\r\n");
    return out + kStarterLabel + starterText;
}

bool setYeastRowsToStarter(IngredientGrid& grid)
{
    bool current = false;
    for (int row = grid.rows() - 2; row >= 1; --row) {
        if (!grid.text(row, colMarker).isEmpty()) break;
        grid.setText(row, colQuantity, QStringLiteral("1"));
        grid.setText(row, colUnit, yeastUnits.value(2));
        // The row's unit index follows its unit name.
        grid.setRowData(row, 2);
        if (row == grid.row()) current = true;
    }
    return current;
}

} // namespace qv
