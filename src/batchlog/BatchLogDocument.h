#pragma once
// The batch log being edited: the log of one brewed batch (its record's
// fields as the editor shows them, its mash steps and gravity readings, its
// comments), the batch list of the recipe it belongs to, the values worked
// out from what the brewer typed, its changed flag, its save and its report
// data. It is given the recipe whose logs it shows and never looks for a
// recipe of its own.
//
// Every change goes through its operations; after each one the adjusted
// gravities, the extraction points, the target and the efficiency are worked
// out again in one place (recompute), in the recipe's own units, and the
// document says what changed. The editor, the batch list, the comments window
// and the report are views of it.
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/BatchLogRows.h"
#include "common/StateReset.h"
#include "preferences/Measures.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qv {

class RecipeDocument;

// The editor's boxes that hold a text of the record, in the order the loader
// fills them.
enum class BatchField : int {
    DateBrewed,
    Grain,
    SpargeVolume,
    SpargeTemp,
    MashVolume,
    MashGravity,
    MashTemp,
    BoilVolume,
    BoilTime,
    KraeusenVolume,
    FermentVolume,
    FermentGravity,
    FermentTemp,
    PitchTemp,
    DateConditioned,
    AgedIn,
    Conditioning,
    ConditioningDetails,
    Quantity0,
    Quantity1,
    Capacity0,
    Capacity1,
    Count
};
inline constexpr int kBatchFieldCount = static_cast<int>(BatchField::Count);

// What is worked out from the typed values, as the editor shows it.
struct BatchLogResults {
    QString adjustedMashGravity;    // the mash gravity as typed, or corrected for its temperature
    QString adjustedFermentGravity; // the same for the fermentation gravity
    QString extractionPoints;       // "N/A" unless gravity, mash volume and grain are all given
    QString targetPoints;           // the recipe's target at its mash efficiency, "N/A" without mashed grain
    // The target for one percent of mash efficiency, in the same units as the
    // extraction points; 0 without mashed grain.
    double targetExtraction = 0;
    // Actual mash efficiency in percent; negative when there is none to show.
    double efficiency = -1;
};

// The columns of the mash-step and reading lists.
enum class MashColumn : int { Time, Temp, Infusion };
enum class ReadingColumn : int { Type, Date, Temp, Gravity, Note };

// How many mash steps Add gives a log; the record has room for more, which a
// stored log may bring along.
inline constexpr int kMaxAddedMashSteps = 11;

// A row added to a list, or the notice that tells why none was.
struct RowAdded {
    int row = -1;
    std::optional<Notice> notice;
};

// The ten entries of the container-unit lists: US volumes, "US Oz", the
// metric and imperial volumes, "Imp Oz". A stored container unit indexes it.
QStringList containerUnitNames();

class BatchLogDocument : public QObject {
    Q_OBJECT
public:
    BatchLogDocument();
    ~BatchLogDocument() override;

    // ---- the recipe and its batch list ----

    // The recipe whose logs are listed, its title as the list shows it; the
    // list is filled from the file (bad records reported once).
    void showRecipeLogs(const RecipeDocument& recipe, const QString& title);
    // The list of the recipe's logs: "Batch #", "Brewing Date", "Status".
    BatchListModel& list() { return list_; }
    const BatchListModel& list() const { return list_; }
    const QString& title() const { return title_; }
    // Highest batch number of the listed recipe's logs.
    int16_t maxBatchNo() const { return maxBatchNo_; }

    // ---- opening, saving, deleting ----

    // A new log of the recipe, shown; nothing is written.
    void newLog();
    // The stored log of a list entry ("B" and its record number), shown.
    void openLog(const QString& key);
    // Writes the log and keeps the list in step. Not saved after a write
    // error (reported) or when the file has no room (the notice says so).
    BatchLogSave save();
    // Frees the log of a list entry and takes its entry away; false when the
    // record could not be freed (reported), the entry then stays. Deleting the
    // open log ends it (logClosed) without a question.
    bool deleteLog(const QString& key);

    // The open log is new (no list entry yet).
    bool isNew() const { return new_; }
    // Key of the open log's list entry, empty while it is new.
    const QString& key() const { return key_; }
    int32_t recordNumber() const { return recNo_; }
    // The record the next save writes (the store chooses it; a test forces a full file).
    void setRecordNumber(int32_t recNo) { recNo_ = recNo; }
    int16_t batchNumber() const { return batchNumber_; }

    // ---- the log's values ----

    // A field's text: what a text field holds, or the text that shows a
    // number field's number.
    const QString& text(BatchField f) const { return texts_[static_cast<size_t>(f)]; }
    // Whether the field holds a number (a volume, a gravity, a temperature ...).
    static bool isNumberField(BatchField f);
    // A number field's number, whole (a loaded value, the recipe's grain, the
    // number its box passed); 0 when none is given.
    double number(BatchField f) const;
    // A text field's text, as typed. Returns the text it holds now. A number
    // field takes only numbers (setNumber).
    QString setText(BatchField f, const QString& text);
    // A number field's number as its box passed it (nothing: an empty box),
    // and the text that shows it (by default the number in the desktop's
    // plain form). The log never reads a number from a text.
    void setNumber(BatchField f, std::optional<double> value, const QString& shown = QString());
    int16_t status() const { return status_; }
    void setStatus(int16_t status);
    int16_t containerUnit(int i) const { return containerUnits_[static_cast<size_t>(i)]; }
    void setContainerUnit(int i, int16_t unit);
    // The mash steps (time, temperature, infusion) and the readings (type,
    // date, temperature, gravity, note) as their lists show them. They change
    // only through the operations below; the models announce each change to
    // the views that show them.
    const TextRows& mashRows() const { return mashRows_; }
    const TextRows& readingRows() const { return readingRows_; }
    RowModel* mashRowsModel() { return &mashRows_; }
    RowModel* readingRowsModel() { return &readingRows_; }
    // Appends a stored step as the list shows it (the loader's own: no change of the log).
    void addMashEntry(double time, double temperature, double infusion);

    // Each operation below that changes a row marks the log changed. A row
    // out of range is left alone.

    // An empty mash step at the end; refused with a notice when the list
    // already holds kMaxAddedMashSteps (a stored log may show more).
    RowAdded addMashStep();
    // A mash step's number as its box passed it, and the text that shows it.
    void setMashCell(int row, MashColumn column, std::optional<double> value, const QString& shown = QString());
    bool removeMashStep(int row);

    // Today's reading at the end, with its type: "Primary" for the first and
    // the second reading, the type of the row before from the third on. Its
    // type raises the status. Refused with a notice at kMaxBatchReadings.
    RowAdded addReading();
    // A reading's type by its index in readingTypeNames(); it raises the
    // status to the type's index plus one, never lowers it.
    void setReadingType(int row, int16_t typeIndex);
    // Date or note of a reading, as typed.
    void setReadingCell(int row, ReadingColumn column, const QString& text);
    // Temperature or gravity of a reading as its box passed it (a 0 stays),
    // and the text that shows it.
    void setReadingNumber(int row, ReadingColumn column, std::optional<double> value,
                          const QString& shown = QString());
    // The status stays as it is.
    bool removeReading(int row);

    const QString& comments() const { return comments_; }
    // True when the text differs from the comments held (exactly, case and
    // blanks included); the log is then changed.
    bool setComments(const QString& text);

    // Leaving the bottling date sets the status from it and the readings.
    void settleStatusOnBottlingDate();

    const BatchLogResults& results() const { return results_; }

    // ---- units of the recipe, as the editor's captions name them ----
    bool metric() const { return measure_.celsius; }
    const QString& volumeWord() const { return volumeWord_; }
    // "Kgs" or "Lbs".
    const QString& weightUnit() const { return weightUnit_; }
    QString temperatureWord() const;

    // ---- changed flag ----
    bool isChanged() const { return changed_; }
    void markChanged();
    // Shown as unchanged (after a load, a save, or changes dropped).
    void logReset();

    // ---- reports ----
    BatchLogReportData reportData() const;
    // The blank form of the listed recipe, as it is now.
    BrewingDayFormData brewingDayFormData() const;

Q_SIGNALS:
    // A log was loaded: every value and both lists are new.
    void logLoaded();
    // One text changed (its box's rule may have changed it from what was typed).
    void textChanged(BatchField field);
    void statusChanged(int16_t status);
    void resultsChanged();
    void changedStateChanged(bool changed);
    void commentsChanged();
    // The list was filled for a recipe (its title may have changed).
    void listLoaded();
    // The open log was deleted: its editor closes without a question.
    void logClosed();

private:
    void show(BatchLogRec rec);
    BatchLogRec gatherRecord() const;
    QString assign(BatchField f, const QString& text);
    void recompute();
    void workOutTarget();
    void raiseStatusForReadingType(int16_t typeIndex);
    // A list's cell as typed: the log changes only when the text does.
    void editCell(TextRows& rows, int row, int col, const QString& text);
    // A list's number cell: the log changes when the number or its text does.
    void editNumberCell(TextRows& rows, int row, int col, std::optional<double> value, const QString& shown);
    bool removeRowOf(TextRows& rows, int row);

    QPointer<const RecipeDocument> recipe_;
    QString title_;
    int16_t listRecipeId_ = 0;
    BatchListModel list_;
    int16_t maxBatchNo_ = 0;

    // The open log: its record, owner, key and whether it is new.
    int32_t recNo_ = 0;
    int16_t owner_ = 0;
    QString key_;
    bool new_ = false;
    int16_t batchNumber_ = 0;
    std::array<QString, kBatchFieldCount> texts_;
    // The number of each number field, whole: its text only shows it.
    std::array<double, kBatchFieldCount> numbers_{};
    int16_t status_ = 0;
    std::array<int16_t, 2> containerUnits_{-1, -1};
    TextRows mashRows_{{QStringLiteral("Time"), QStringLiteral("Temp"), QStringLiteral("Infusion")}};
    TextRows readingRows_{{QStringLiteral("Ferm Type"), QStringLiteral("Date"), QStringLiteral("Temp"),
                           QStringLiteral("Gravity"), QStringLiteral("Note")}};
    QString comments_;

    // The recipe's units when the log was shown.
    RecipeMeasure measure_;
    QString volumeWord_;
    QString weightUnit_;
    // The recipe's target in points per pound and US gallon for one percent,
    // and its mash efficiency, taken when the log was opened.
    double targetPerPound_ = 0;
    double recipeEfficiency_ = 0;

    BatchLogResults results_;
    bool changed_ = false;
};

// The program's batch log being edited.
BatchLogDocument& batchLog();
// A fresh batch log on next use (its windows must be gone).
void resetBatchLog();
inline const StateReset batchLogReset{resetBatchLog};

} // namespace qv
