#pragma once
// What the recipe reader's tests read a reading by: a sink that writes each
// change of the recipe as one short text ("malt|Name|2 Lbs|0|1.033|2|1",
// "boil time 60", "message Recipe Reader: ..."), and the fixture that sets
// the preferences the texts are written against.
#include "common/TextRules.h"
#include "library/RecipeReader.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"

#include <QStringList>
#include <string>

namespace qv::test {

using namespace qv::reader;

inline std::string lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// The numbers of a line's trace as "number=use", in the line's order.
inline QStringList uses(const LineTrace& t)
{
    QStringList out;
    for (const auto& [number, use] : t.numbers) out << number + QLatin1Char('=') + use;
    return out;
}

// Records every change as one short text.
class RecordingSink : public RecipeLineSink {
public:
    double ferment = 5.0;
    double boil = 6.0;
    double boilTime = 0;
    int rows = 0;
    int changed = 0;
    int recomputed = 0;
    bool tookDefaultMashTemps = false; // before any ingredient
    QStringList log;

    double fermentVolume() const override { return ferment; }
    double initialBoilVolume() const override { return boil; }
    double boilTimeShown() const override { return boilTime; }
    int ingredientCount() const override { return rows; }
    // A volume is logged whole to 12 significant digits: a reading that rounds
    // one shows (5.25 is not 5.3), a conversion's last-digit noise does not.
    static QString volume(double v) { return shownNumberWhole(QString::number(v, 'g', 12).toDouble(), u"0.0"); }
    void setFermentVolume(double v) override
    {
        ferment = v;
        log << QStringLiteral("ferment ") + volume(v);
    }
    void setInitialBoilVolume(double v) override
    {
        boil = v;
        log << QStringLiteral("boil ") + volume(v);
    }
    void setVolumeUnits(int16_t i) override
    {
        units = i;
        log << QStringLiteral("units ") + volumeUnits.value(i);
    }
    // The unit the recipe shows; -1 leaves a boil given alone its own unit.
    int16_t units = -1;
    int16_t volumeUnitsShown() const override { return units; }
    void setMashEfficiency(double percent) override { log << QStringLiteral("efficiency ") + plainNumber(percent); }
    int16_t mash = 0;
    int16_t mashType() const override { return mash; }
    void setMashType(int16_t t) override
    {
        mash = t;
        log << QStringLiteral("mash ") + mashTypes.value(t);
    }
    void setBoilTime(double m) override
    {
        boilTime = m;
        log << QStringLiteral("boil time ") + plainNumber(m);
    }
    void setStageDuration(int s, const QString& t, int u) override
    {
        log << QStringLiteral("stage%1 %2 %3").arg(s).arg(t, timeUnits.value(u));
    }
    void setStageVessel(int s, int v) override { log << QStringLiteral("vessel%1 %2").arg(s).arg(v); }
    void setStageTemp(int s, const QString& t) override { log << QStringLiteral("temp%1 %2").arg(s).arg(t); }
    void setConditioning(const QString& t) override { log << QStringLiteral("conditioning ") + t; }
    bool celsiusScale = false;
    bool celsius() const override { return celsiusScale; }
    void addIngredient(int16_t kind, const QString& name, double qty, int16_t unit, double cost, double ch,
                       double col, int16_t mash) override
    {
        static const char* kinds[] = {"malt", "hops", "other", "yeast"};
        const QStringList& units = kind <= 1 ? weightUnits : kind == 2 ? otherUnits : yeastUnits;
        log << QStringLiteral("%1|%2|%3 %4|%5|%6|%7|%8")
                   .arg(QLatin1String(kinds[kind]), name, plainNumber(qty), units.value(unit), plainNumber(cost),
                        plainNumber(ch), plainNumber(col), QString::number(mash));
        ++rows;
    }
    void recChanged() override { ++changed; }
    void recompute() override { ++recomputed; }
    void setTitle(const QString& t) override { log << QStringLiteral("title ") + t; }
    void takeDefaultMashTemps() override { tookDefaultMashTemps = rows == 0; }
    void showMessage(const QString& text, const QString& title) override
    {
        log << QStringLiteral("message %1: %2").arg(title, text.section(QLatin1Char('\n'), 0, 0));
        messages << text;
    }
    QStringList messages; // whole, as the window shows them
};

class RecipeReaderTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        defaultSettings.MaltUnits = 0;  // Lbs
        defaultSettings.HopsUnits = 1;  // Oz
        defaultSettings.OtherUnits = 5; // Tsp
        defaultSettings.YeastUnits = 0; // Packet
        defaultSettings.VolumeUnits = 1;
        defaultSettings.InitialBoil = 6.0;
    }
};

} // namespace qv::test
