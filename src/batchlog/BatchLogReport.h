#pragma once
// The batch-log report (drawn through the print engine, or written as
// comma-separated text) and the blank Brewing Day Form. The editor gathers
// its controls' texts into BatchLogReportData, so unsaved edits are printed.
#include <QList>
#include <QString>
#include <array>

namespace qv {

class DrawTarget;

struct BatchLogReportData {
    QString title, batchNumber, dateBrewed, status;
    QString grain, spargeVolume, spargeTemp, mashVolume;
    QString mashGravity, mashTemp, adjustedMashGravity, extractionPoints, targetPoints;
    QString boilVolume, boilTime, kraeusenVolume, fermentVolume;
    QString fermentGravity, fermentTemp, adjustedFermentGravity, pitchTemp;
    QString volumeWord, infusionHeading, tempWord, pitchTempWord, weightWord;
    double targetExtraction = 0;
    double efficiency = -1; // actual mash efficiency in percent; negative when there is none
    struct Mash {
        QString time, temp, infusion;
    };
    struct Reading {
        QString type, date, temp, gravity, note;
    };
    QList<Mash> mash;
    QList<Reading> readings;
    QString bottlingDate, agedIn, conditioning, conditioningDetails;
    std::array<QString, 2> quantity, capacity, containerUnit;
    QString comments;
};

void drawBatchLogReport(DrawTarget& target, double scale, const BatchLogReportData& d);
// The comma-separated form, one line per element, without line ends.
QStringList batchLogReportLines(const BatchLogReportData& d, const QString& today);
// Writes the lines with CR LF; 0 or the error that stopped it.
int writeBatchLogReportFile(const QString& fileName, const BatchLogReportData& d);

struct BrewingDayFormData {
    QString title;
    bool metric = false;
    QString volumeWord;
    std::array<double, 13> mashTime{};
    std::array<double, 13> mashTemp{};
};
void drawBrewingDayForm(DrawTarget& target, double scale, const BrewingDayFormData& d);

} // namespace qv
