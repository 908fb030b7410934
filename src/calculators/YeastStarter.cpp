#include "calculators/YeastStarter.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString kStarterLabel = QStringLiteral("Yeast Starter Volume: ");

int unitWordIndex(int16_t unitType) { return unitType == 1 ? 9 : unitType == 2 ? 13 : 8; }

StarterResult result(float volume, int16_t unitType)
{
    StarterResult r;
    r.volume = volume;
    const QString unit = otherUnits.value(unitWordIndex(unitType));
    r.text = formatNumber(volume, unitType == 1 ? u"0.0" : u"0") + QLatin1Char(' ') + unit;
    r.unitLength = static_cast<int16_t>(unit.size());
    return r;
}

} // namespace

QString carbonationLevelName(int16_t level)
{
    static const char* names[3] = {"Low", "Medium", "High"};
    return level >= 0 && level <= 2 ? QLatin1String(names[level]) : QString();
}

std::optional<StarterResult> starterVolume(double volume, int16_t unitType)
{
    if (!(volume > 0)) return std::nullopt;
    double v = volume * 3.2;
    if (unitType == 1) v = 3.2 / 128 * volume;
    if (unitType == 2) v = volume * 3.07;
    return result(static_cast<float>(v), unitType);
}

std::optional<StarterResult> kraeuseningVolume(double gravity, double volume, int16_t level, int16_t unitType,
                                               int16_t volumeUnits)
{
    if (!(gravity > 1.0) || !(volume > 0)) return std::nullopt;
    const int u = volumeUnits >= 0 && volumeUnits < 8 ? volumeUnits : 1;
    const double gallons = volume * volumeConversion[u][1];
    const double f = 2.2 * level + 10.6;
    const double k = unitType == 1 ? gallons * f / 128 * 0.04 / (gravity - 1) : gallons * f * 0.04 / (gravity - 1);
    return result(static_cast<float>(k * volumeConversion[1][u]), unitType);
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
