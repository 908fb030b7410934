#include "calculators/WaterVolumes.h"
#include "services/Printing.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "preferences/Preferences.h"

#include <cmath>

namespace qv {

namespace {

QStringView patternOf(WaterBox box)
{
    switch (box) {
    case WaterBox::BoilTime:
    case WaterBox::SpargeTemp: return u"0";
    case WaterBox::MashRate:
    case WaterBox::SpargeRate: return u"0.00";
    default: return u"0.0";
    }
}

// The water a hold rule adds, as its box shows it: nothing when the target
// is already met. A need just below zero would round to "-0.0", which reads
// back as -0 and so would pass for a real addition.
QString holdAddition(double needed) { return !(needed > 0) ? shownNumber(0, u"0.0") : shownNumber(needed, u"0.0"); }

// The number a box's text holds: its boxes pass the plan only texts they
// read (or the program's own), read whole; 0 for none.
double boxTextNumber(const QString& text) { return parseBoxNumber(text).value_or(0); }

// A computed volume at full precision, "." as the point.
QString fullText(double v) { return fileNumber(v); }

} // namespace

QString* WaterVolumePlan::boxText(WaterBox box)
{
    switch (box) {
    case WaterBox::BoilTime: return &txtBoilTime;
    case WaterBox::MashRate: return &txtMashRate;
    case WaterBox::SpargeTemp: return &txtSpargeTemp;
    case WaterBox::SpargeRate: return &txtSpargeRate;
    case WaterBox::AddToKettle: return &txtAddToKettle;
    case WaterBox::AddToPrimary: return &txtAddToPrimary;
    }
    return &txtBoilTime;
}

QString WaterVolumePlan::box(WaterBox b) const { return *const_cast<WaterVolumePlan*>(this)->boxText(b); }

void WaterVolumePlan::setBox(WaterBox b, const QString& text)
{
    QString* t = boxText(b);
    if (*t == text) return;
    *t = text;
    given_[static_cast<size_t>(b)].reset();
    volumesChanged = true;
}

void WaterVolumePlan::showGiven(WaterBox b, const QString& text, double value)
{
    setBox(b, text);
    given_[static_cast<size_t>(b)] = value;
}

double WaterVolumePlan::number(WaterBox b) const
{
    if (const std::optional<double>& v = given_[static_cast<size_t>(b)]) return *v;
    return boxTextNumber(box(b));
}

void WaterVolumePlan::lostFocus(WaterBox b)
{
    setBox(b, shownNumber(boxTextNumber(box(b)), patternOf(b)));
    computeWaterVolumes();
}

void WaterVolumePlan::open(const WaterMgmtInputs& in)
{
    measure_ = in.measure;
    lblGrainMass = in.grainMass;
    grainMass = in.grainWeight;
    hopMass = in.hopMass;
    setBox(WaterBox::BoilTime, in.boilTime);
    lblTargetInitialVolume = in.targetInitialVolume;
    lblTargetFinalVolume = in.targetFinalVolume;
    targetInitialVolume_ = in.whole.initialBoilVolume;
    targetFinalVolume_ = in.whole.fermentVolume;
    // The recipe's own figures: shown rounded, counted whole until the user
    // types into their boxes.
    showGiven(WaterBox::MashRate, in.mashRate, in.whole.mashRate);
    showGiven(WaterBox::SpargeRate, in.spargeRate, in.whole.spargeRate);
    showGiven(WaterBox::SpargeTemp, in.spargeTemp, in.whole.spargeTemp);
    setBox(WaterBox::AddToKettle, in.addToKettle);
    setBox(WaterBox::AddToPrimary, in.addToPrimary);
    setHoldInitialVolume(in.holdInitialVolume);
    setHoldFinalVolume(in.holdFinalVolume);
    setFullBoil(in.fullBoil);
    lblGrainUnits = in.grainUnits;
    lblTempUnits = in.tempUnits;
    lblVolMass = in.volMass;
    lblVolumeUnits = in.volumeUnits;
}

// ---- check boxes: a rule may set another box, whose own rule then runs ----

void WaterVolumePlan::setHoldInitialVolume(bool checked)
{
    if (chkHoldInitialVolume == checked) return;
    chkHoldInitialVolume = checked;
    chkHoldInitialVolume_Click();
}

void WaterVolumePlan::setHoldFinalVolume(bool checked)
{
    if (chkHoldFinalVolume == checked) return;
    chkHoldFinalVolume = checked;
    chkHoldFinalVolume_Click();
}

void WaterVolumePlan::setFullBoil(bool checked)
{
    if (chkFullBoil == checked) return;
    chkFullBoil = checked;
    chkFullBoil_Click();
}

void WaterVolumePlan::chkFullBoil_Click()
{
    if (chkFullBoil) {
        setHoldInitialVolume(false);
        setHoldFinalVolume(true);
    }
    computeWaterVolumes();
    volumesChanged = true;
}

void WaterVolumePlan::chkHoldInitialVolume_Click()
{
    if (!chkHoldInitialVolume)
        setBox(WaterBox::AddToKettle, shownNumber(0, u"0.0"));
    else
        setFullBoil(false);
    computeWaterVolumes();
    volumesChanged = true;
}

void WaterVolumePlan::chkHoldFinalVolume_Click()
{
    if (!chkHoldFinalVolume) {
        setBox(WaterBox::AddToPrimary, shownNumber(0, u"0.0"));
        setFullBoil(false);
    }
    computeWaterVolumes();
    volumesChanged = true;
}

void WaterVolumePlan::resized()
{
    computeWaterVolumes();
    // Only the resize of the first show: a later one must not drop the user's
    // edits, or OK would not mark the recipe changed.
    if (!resizedOnce_) volumesChanged = false;
    resizedOnce_ = true;
}

void WaterVolumePlan::computeWaterVolumes()
{
    if (initializing) return;
    const bool changedBefore = volumesChanged;
    const Preferences& p = defaultSettings;
    // The preferences' gallons and pounds in the recipe's units, read afresh
    // so that new constants take effect at the next computation.
    const double absorption = measure_.rateFromGallonsPerPound(p.WaterAbsorption);
    const double leftInKettle = measure_.volumeFromGallons(p.LeftInKettle);
    const double kettleCapacity = measure_.volumeFromGallons(p.KettleCapacity);

    if (chkFullBoil) setBox(WaterBox::AddToKettle, shownNumber(0, u"0.0"));
    // The grain's weight, not the label that shows it rounded.
    const double g = grainMass;
    const double t = number(WaterBox::BoilTime);
    mashWaterVolume = number(WaterBox::MashRate) * g;
    const double absorbed = absorption * g;
    spargeWaterVolume = number(WaterBox::SpargeRate) * g;
    const double runoff = mashWaterVolume - absorbed + spargeWaterVolume;
    double k = runoff + number(WaterBox::AddToKettle);

    if (chkHoldInitialVolume) {
        setBox(WaterBox::AddToKettle, holdAddition(targetInitialVolume_ - runoff));
        k = runoff + number(WaterBox::AddToKettle);
    }

    const double boiledShare = p.EvaporationRate / 100 * t / 60;
    double b = p.EvaporationRate * k / 100 * t / 60;
    // The hops hold back 0.03 US gallons per ounce.
    const double h = measure_.volumeFromGallons(hopMass * 0.03);
    double f = k - b - h - leftInKettle + number(WaterBox::AddToPrimary);

    // The top-up makes good what the hops keep too: the fermenter gets its
    // volume and the report adds up.
    if (chkHoldFinalVolume) {
        setBox(WaterBox::AddToPrimary, holdAddition(targetFinalVolume_ - (k - b - h - leftInKettle)));
        f = k - b - h - leftInKettle + number(WaterBox::AddToPrimary);
    }

    // Boiling the fermenter's top-up along: the kettle must hold what the boil
    // leaves of it. When the boil takes the whole kettle there is no such
    // amount, and the water stays a fermenter top-up.
    const double x = number(WaterBox::AddToPrimary);
    if (chkFullBoil && x > 0 && std::fabs(1 - boiledShare) > 1e-9) {
        setBox(WaterBox::AddToKettle, shownNumber(x / (1 - boiledShare), u"0.0"));
        k = runoff + number(WaterBox::AddToKettle);
        b = p.EvaporationRate * k / 100 * t / 60;
        setBox(WaterBox::AddToPrimary, shownNumber(0, u"0.0"));
        f = k - b - h - leftInKettle;
    }

    // The report.
    const QString weightUnit = QLatin1Char(' ') + lblGrainUnits;
    const QString volumeUnit = QLatin1Char(' ') + lblVolumeUnits[0];
    auto line = [](const char* label, double v, const char* pattern, const QString& unit) {
        WaterReportLine l;
        l.label = QLatin1String(label);
        l.value = padLeft(v, QLatin1String(pattern), 7);
        l.unit = unit;
        return l;
    };
    report.clear();
    report.push_back(line("  Mashable Grains:", g, "0.0", weightUnit));
    report.push_back(line("  Mash Water Volume:", mashWaterVolume, "0.0", volumeUnit));
    report.push_back(line("  Water Absorbed by Grains:", absorbed, "0.0", volumeUnit));
    report.push_back(line("  Sparge Water Volume:", spargeWaterVolume, "0.0", volumeUnit));
    WaterReportLine kettle = line("  Water Added to Kettle:", number(WaterBox::AddToKettle), "0.0", volumeUnit);
    kettle.underlined = true;
    report.push_back(kettle);
    WaterReportLine initial = line("  Initial Boil Volume:", k, "0.0", volumeUnit);
    const double kr = roundDecimals(k, 1);
    const bool overKettle = kettleCapacity + 0.05 < kr;
    const bool overInitialTarget = targetInitialVolume_ + 0.05 < kr;
    if (overKettle || overInitialTarget) {
        initial.warned = true;
        initial.warning = overKettle ? QStringLiteral("  <- Over Kettle Capacity") : QStringLiteral("  <- Over Target Volume");
    }
    report.push_back(initial);
    report.push_back(WaterReportLine{QString(), 0, QString(), QString(), false, false, QString()});
    WaterReportLine boil = line("  Boil Time:", t, "0", QStringLiteral(" Minutes"));
    boil.tabJumps = 2;
    report.push_back(boil);
    report.push_back(line("  Water Boiled Away:", b, "0.0", volumeUnit));
    report.push_back(line("  Water Absorbed by Hops:", h, "0.0", volumeUnit));
    report.push_back(line("  Volume Left in Kettle:", leftInKettle, "0.0", volumeUnit));
    WaterReportLine primary = line("  Water Added to Primary:", number(WaterBox::AddToPrimary), "0.0", volumeUnit);
    primary.underlined = true;
    report.push_back(primary);
    WaterReportLine toPrimary = line("  Volume to Primary:", f, "0.0", volumeUnit);
    if (targetFinalVolume_ + 0.05 < f) {
        toPrimary.warned = true;
        toPrimary.warning = QStringLiteral("  <- Over Target Volume");
    }
    report.push_back(toPrimary);

    initialBoilText = fullText(k);
    finalVolumeText = fullText(f);
    initialBoilVolume = k;
    finalVolume = f;
    volumesChanged = changedBefore;
}

WaterVolumePlan::WriteBack WaterVolumePlan::ok() const
{
    WriteBack w;
    if (initialBoilVolume > 0) {
        w.writeVolumes = true;
        w.initialBoilVolume = initialBoilVolume;
        w.fermentVolume = finalVolume;
    }
    w.mashRate = number(WaterBox::MashRate);
    w.spargeRate = number(WaterBox::SpargeRate);
    w.spargeTemp = number(WaterBox::SpargeTemp);
    w.spargeVolume = spargeWaterVolume;
    w.mashWaterVolume = mashWaterVolume;
    w.changed = volumesChanged;
    return w;
}

} // namespace qv
