/*
 * Keeps the open batch log in memory between its record in the file and the editor. openLog and
 * newLog obtain a record and show spreads it over texts, numbers, row lists and derived results;
 * the setters change these and mark the log changed, and save gathers them back into a record.
 * Each number is held beside the text that shows it, so rounding for display does not reach the
 * file. showRecipeLogs comes first, because the recipe it remembers supplies the units, the target
 * and the next batch number.
 */
#include "batchlog/BatchLogDocument.h"
#include "batchlog/BatchLogCalc.h"
#include "batchlog/BatchLogLinks.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// How a loaded value of zero is shown: an empty box (Z), the same but a lone
// "." stays (ZPoint), or as it stands. A box the user types in is never
// cleared while it is typed; it clears a zero when it is left.
enum class ZeroRule { None, Z, ZPoint };

// This table also decides which fields are numbers: isNumberField asks only whether the rule is
// other than None. A number box left out of it would have its setNumber ignored and would be saved
// as 0.
ZeroRule zeroRuleOf(BatchField f)
{
    switch (f) {
    case BatchField::Grain:
    case BatchField::SpargeVolume:
    case BatchField::MashVolume:
    case BatchField::MashGravity:
    case BatchField::BoilVolume:
    case BatchField::KraeusenVolume:
    case BatchField::FermentVolume:
    case BatchField::FermentGravity: return ZeroRule::ZPoint;
    case BatchField::SpargeTemp:
    case BatchField::MashTemp:
    case BatchField::BoilTime:
    case BatchField::FermentTemp:
    case BatchField::PitchTemp:
    case BatchField::Quantity0:
    case BatchField::Quantity1:
    case BatchField::Capacity0:
    case BatchField::Capacity1: return ZeroRule::Z;
    default: return ZeroRule::None;
    }
}

// "0.0#; ; ": one or two decimals, a single blank for zero and below.
QString volumeText(double v) { return v > 0 ? shownNumber(v, u"0.0#") : QStringLiteral(" "); }

// A stored number in a box or a row that the save reads back: as typed
// ("67.5", "60"), with every digit the number has, so a log opened and saved
// keeps its numbers.
QString storedText(double v) { return shownNumberWhole(v, u"0"); }

} // namespace

QStringList containerUnitNames()
{
    // Two ounce units are put in among the volume units, so an index here is not an index into
    // volumeUnits: entry 3 is "US Oz", and what volumeUnits holds at 3 moves to 4. Container units
    // are stored as positions in this list, so its order must not change.
    QStringList out = volumeUnits.mid(0, 3);
    out << QStringLiteral("US Oz");
    out << volumeUnits.mid(3, 5);
    out << QStringLiteral("Imp Oz");
    return out;
}

BatchLogDocument& batchLog() { return ProgramInstance<BatchLogDocument>::get(); }

void resetBatchLog() { ProgramInstance<BatchLogDocument>::reset(); }

BatchLogDocument::BatchLogDocument()
{
    const QString na = QStringLiteral("N/A");
    results_.extractionPoints = na;
    results_.targetPoints = na;
    // The editor's design captions until a log of a recipe is shown.
    volumeWord_ = QStringLiteral("US Gallons");
    weightUnit_ = QStringLiteral("Lbs");
}

BatchLogDocument::~BatchLogDocument() = default;

// ---------------------------------------------------------------------------
// The recipe and its list

void BatchLogDocument::showRecipeLogs(const RecipeDocument& recipe, const QString& title)
{
    // Only a pointer is kept, so the recipe must outlive its use here. Later calls read it again
    // and see it as it is by then.
    recipe_ = &recipe;
    title_ = title;
    listRecipeId_ = recipe.recipe().recipeId;
    // The highest number found is kept because newLog counts on from it.
    maxBatchNo_ = LoadLogList(listRecipeId_, list_);
    Q_EMIT listLoaded();
}

// The target of the recipe as it is now: per pound and US gallon, for one
// percent of efficiency.
void BatchLogDocument::workOutTarget()
{
    // Without a recipe the target is 0, which recompute shows as "N/A".
    if (!recipe_) {
        targetPerPound_ = 0;
        recipeEfficiency_ = 0;
        return;
    }
    const TargetExtraction t =
        calcTargetExtraction(recipe_->grid(), recipe_->recipe().mashEfficiency, defaultSettings.MaltUnits);
    // Only the value is taken. The efficiency passed above goes into the result's text alone, so
    // it is kept separately and multiplied in by recompute.
    targetPerPound_ = t.value;
    recipeEfficiency_ = recipe_->recipe().mashEfficiency;
}

void BatchLogDocument::newLog()
{
    // Must run before show, whose recompute calls use the target and efficiency worked out here.
    workOutTarget();
    new_ = true;
    key_.clear();
    const int16_t recipeId = recipe_ ? recipe_->recipe().recipeId : listRecipeId_;
    owner_ = recipeId;
    // Nothing is written yet, so the record is not reserved in the file. The number is 0 when none
    // was found, and save then searches again.
    recNo_ = findFreeBatchLogRecord();
    // The number is held in 16 bits, so counting stops at the top: after 41 comes 42, but after
    // 32767 comes 32767 again rather than a wrapped negative number.
    const int16_t next = maxBatchNo_ < 32767 ? static_cast<int16_t>(maxBatchNo_ + 1) : maxBatchNo_;
    // The grain is given in the unit the editor names beside it.
    const int16_t grainUnit = recipe_ ? measureOf(recipe_->recipe()).weightUnit : int16_t{0};
    const double grain = recipe_ ? getMashGrainWeight(recipe_->grid(), grainUnit) : 0;
    show(newBatchLogRecord(recipeId, next, formatRecordDate(platform::clock().now().date()), grain));
}

void BatchLogDocument::openLog(const QString& key)
{
    // Worked out anew on each opening, so the log is compared with the recipe as it is now, not as
    // it was when the list was loaded.
    workOutTarget();
    const int32_t recNo = recordNumberOfKey(key);
    new_ = false;
    key_ = key;
    recNo_ = recNo;
    BatchLogRec rec;
    if (!readBatchLogRecord(recNo, rec)) return;
    owner_ = rec.recipeId;
    show(rec);
}

void BatchLogDocument::show(BatchLogRec rec)
{
    // The record is taken by value, so bringing it into range here leaves the caller's copy as it
    // was.
    clampBatchLog(rec);
    const RecipeRecord* r = recipe_ ? &recipe_->recipe() : nullptr;
    // The units are set before the boxes are filled, since assign recomputes on the way and
    // converts the target with them.
    measure_ = r ? measureOf(*r) : RecipeMeasure{};
    volumeWord_ = r ? volumeUnits.value(r->recipeVolumeUnits) : QString();
    weightUnit_ = measure_.celsius ? QStringLiteral("Kgs") : QStringLiteral("Lbs");

    batchNumber_ = rec.batchNumber;
    status_ = rec.logStatus;
    // A step without a time gets no row, so the rows close up: with times 30, 0 and 60 the third
    // step becomes the second row, and is saved as the second step.
    mashRows_.clear();
    for (int i = 0; i < kBatchMashSteps; ++i)
        if (rec.mashTime[i] > 0) addMashEntry(rec.mashTime[i], rec.mashTemp[i], rec.mashInfusion[i]);

    // In the loader's order, each through its box's rule, as the boxes take them.
    numbers_ = {};
    const std::pair<BatchField, QString> values[] = {
        {BatchField::DateBrewed, trimBlanks(rec.dateBrewed)},
        {BatchField::Grain, volumeText(rec.grainWeight)},
        {BatchField::SpargeVolume, volumeText(rec.spargeVolume)},
        {BatchField::SpargeTemp, storedText(rec.spargeTemp)},
        {BatchField::MashVolume, volumeText(rec.mashVolume)},
        {BatchField::MashGravity, shownNumber(rec.mashGravity, u"0.000")},
        {BatchField::MashTemp, storedText(rec.mashGravityTemp)},
        {BatchField::BoilVolume, volumeText(rec.initialBoilVolume)},
        {BatchField::BoilTime, storedText(rec.boilTime)},
        {BatchField::KraeusenVolume, volumeText(rec.kraeusenVolume)},
        {BatchField::FermentVolume, volumeText(rec.fermentVolume)},
        {BatchField::FermentGravity, shownNumber(rec.fermentGravity, u"0.000")},
        {BatchField::FermentTemp, storedText(rec.fermentGravityTemp)},
        {BatchField::PitchTemp, storedText(rec.pitchTemp)},
        {BatchField::DateConditioned, trimBlanks(rec.dateConditioned)},
        {BatchField::AgedIn, trimBlanks(rec.agedIn)},
        {BatchField::Conditioning, trimBlanks(rec.conditioning)},
        {BatchField::ConditioningDetails, trimBlanks(rec.conditioningDetails)},
        {BatchField::Quantity0, storedText(rec.qtyProduced[0])},
        {BatchField::Capacity0, storedText(rec.containerCapacity[0])},
        {BatchField::Quantity1, storedText(rec.qtyProduced[1])},
        {BatchField::Capacity1, storedText(rec.containerCapacity[1])},
    };
    // The numbers are kept whole: the volumes and the grain are shown with two decimals.
    const std::pair<BatchField, double> numbers[] = {
        {BatchField::Grain, rec.grainWeight},
        {BatchField::SpargeVolume, rec.spargeVolume},
        {BatchField::SpargeTemp, rec.spargeTemp},
        {BatchField::MashVolume, rec.mashVolume},
        {BatchField::MashGravity, rec.mashGravity},
        {BatchField::MashTemp, rec.mashGravityTemp},
        {BatchField::BoilVolume, rec.initialBoilVolume},
        {BatchField::BoilTime, rec.boilTime},
        {BatchField::KraeusenVolume, rec.kraeusenVolume},
        {BatchField::FermentVolume, rec.fermentVolume},
        {BatchField::FermentGravity, rec.fermentGravity},
        {BatchField::FermentTemp, rec.fermentGravityTemp},
        {BatchField::PitchTemp, rec.pitchTemp},
        {BatchField::Quantity0, rec.qtyProduced[0]},
        {BatchField::Capacity0, rec.containerCapacity[0]},
        {BatchField::Quantity1, rec.qtyProduced[1]},
        {BatchField::Capacity1, rec.containerCapacity[1]},
    };
    // Looks up the unrounded number behind a box. A text field has no entry in the table and gives
    // 0, which is not used for it.
    auto loaded = [&numbers](BatchField f) {
        for (const auto& [field, value] : numbers)
            if (field == f) return value;
        return 0.0;
    };
    for (const auto& [field, value] : values) {
        QString t = value;
        ZeroRule rule = zeroRuleOf(field);
        // The grain and the mash volume keep a zero while the extraction points
        // cannot be worked out from them.
        const bool mashGravityGiven = parseBoxNumber(results_.adjustedMashGravity).value_or(0) > 0;
        if ((field == BatchField::Grain && !mashGravityGiven) || (field == BatchField::MashVolume && mashGravityGiven))
            rule = ZeroRule::None;
        // A number shown rounded to nothing ("0.0" for 0.004) is not nothing: its box keeps it.
        const double v = loaded(field);
        // Two cases empty the box: a true zero, and a negative volume, which volumeText has
        // already turned into a blank. A negative temperature such as -2 has a visible text and
        // stays.
        if (rule != ZeroRule::None && !t.isEmpty() && (v == 0 || (v < 0 && trimBlanks(t).isEmpty())))
            t.clear();
        // The number goes in before assign, because assign may recompute and reads numbers_, not
        // the text. A box left blank counts as 0, so text and number agree.
        if (isNumberField(field)) numbers_[static_cast<size_t>(field)] = trimBlanks(t).isEmpty() ? 0 : v;
        assign(field, t);
    }

    readingRows_.clear();
    // Readings are counted from 1 in the record and from 0 in the rows; gatherRecord shifts them
    // back by one.
    for (int i = 1; i <= rec.readingCount; ++i) {
        // A temperature or gravity of zero or below becomes an empty cell with the number 0, and
        // is stored as 0 by the next save.
        const double temp = rec.readingTemp[i] > 0 ? rec.readingTemp[i] : 0;
        const double gravity = rec.readingGravity[i] > 0 ? rec.readingGravity[i] : 0;
        // The second list holds the numbers by column, with temperature at 2 and gravity at 3.
        // gatherRecord reads these and not the cell texts.
        readingRows_.append({readingTypeNames().value(rec.readingType[i]), trimBlanks(rec.readingDate[i]),
                             temp > 0 ? storedText(temp) : QString(),
                             gravity > 0 ? shownNumberWhole(gravity, u"0.000") : QString(), trimBlanks(rec.readingNote[i])},
                            {0, 0, temp, gravity, 0});
    }
    containerUnits_ = rec.containerUnits;
    comments_ = trimBlanks(rec.generalComments);
    // Settles the figures once more now that all the boxes are filled; those worked out during the
    // loop used only part of the log.
    recompute();
    Q_EMIT logLoaded();
    // Comes after the signal, so that a change marked while logLoaded is being handled does not
    // leave a freshly opened log flagged as changed.
    logReset();
}

// The reverse of show. The control codes and the owner are left to save, so the result is not yet
// a record that can be stored.
BatchLogRec BatchLogDocument::gatherRecord() const
{
    BatchLogRec r;
    r.batchNumber = batchNumber_;
    r.dateBrewed = fixedField(text(BatchField::DateBrewed), 11);
    // A negative status is stored as 0.
    r.logStatus = std::max<int16_t>(0, status_);
    // Every row the list shows is kept, with its decimals.
    const int steps = std::min(mashRows_.rowCount(), kBatchMashSteps);
    // A row added but left without a time is stored with time 0, and show leaves such a step out
    // when the log is opened again.
    for (int i = 0; i < steps; ++i) {
        r.mashTime[i] = mashRows_.cellNumber(i, 0);
        r.mashTemp[i] = mashRows_.cellNumber(i, 1);
        r.mashInfusion[i] = mashRows_.cellNumber(i, 2);
    }
    // Written with this-> because inside its own initializer the plain name means the variable
    // being declared, not the member function.
    auto number = [this](BatchField f) { return this->number(f); };
    r.spargeVolume = number(BatchField::SpargeVolume);
    r.spargeTemp = number(BatchField::SpargeTemp);
    r.initialBoilVolume = number(BatchField::BoilVolume);
    r.mashGravity = number(BatchField::MashGravity);
    r.mashGravityTemp = number(BatchField::MashTemp);
    r.boilTime = number(BatchField::BoilTime);
    r.kraeusenVolume = number(BatchField::KraeusenVolume);
    r.fermentVolume = number(BatchField::FermentVolume);
    r.fermentGravity = number(BatchField::FermentGravity);
    r.fermentGravityTemp = number(BatchField::FermentTemp);
    r.pitchTemp = number(BatchField::PitchTemp);
    const int readings = std::min(readingRows_.rowCount(), kMaxBatchReadings);
    r.readingCount = static_cast<int16_t>(readings);
    // Reading 1 comes from row 0, and index 0 of the record's arrays is not filled here.
    for (int i = 1; i <= readings; ++i) {
        r.readingType[i] = fermTypeIndex(readingRows_.cellText(i - 1, 0));
        r.readingDate[i] = fixedField(readingRows_.cellText(i - 1, 1), 11);
        r.readingTemp[i] = readingRows_.cellNumber(i - 1, 2);
        r.readingGravity[i] = readingRows_.cellNumber(i - 1, 3);
        r.readingNote[i] = fixedField(readingRows_.cellText(i - 1, 4), 40);
    }
    r.dateConditioned = fixedField(text(BatchField::DateConditioned), 11);
    r.agedIn = fixedField(text(BatchField::AgedIn), 15);
    r.conditioning = fixedField(text(BatchField::Conditioning), 15);
    r.conditioningDetails = fixedField(text(BatchField::ConditioningDetails), 40);
    r.generalComments = fixedField(comments_, kBatchCommentLength);
    r.mashVolume = number(BatchField::MashVolume);
    r.grainWeight = number(BatchField::Grain);
    r.qtyProduced = {number(BatchField::Quantity0), number(BatchField::Quantity1)};
    r.containerCapacity = {number(BatchField::Capacity0), number(BatchField::Capacity1)};
    r.containerUnits = containerUnits_;
    return r;
}

BatchLogSave BatchLogDocument::save()
{
    BatchLogRec rec = gatherRecord();
    // A scan counts a record without these two codes as bad, so both are set on each save.
    rec.controlCode = 200;
    rec.endControlCode = 299;
    // The owner noted when the log was begun or opened goes before the recipe listed now, which
    // may be another one by this time. Owner 0 would mark the record as free.
    rec.recipeId = owner_ != 0 ? owner_ : listRecipeId_;
    rec.spareText.clear();
    // Only a new log looks for a place. A deleted log has number 0 as well, but it is not new, so
    // the range check below stops it from being stored again elsewhere.
    if (new_ && recNo_ < 1) recNo_ = findFreeBatchLogRecord();
    if (recNo_ < 1 || recNo_ > kMaxBatchLogRecords)
        return {false, Notice{QStringLiteral("The Batch Log file is full, the Batch Log was not saved"),
                              MsgIcon::Information, QStringLiteral("Batch Log Error")}};
    // The error has been reported already, so the result carries no notice. The changed flag and
    // the new state stay as they are, and the save can be tried again.
    if (writeBatchLogRecord(recNo_, rec) != 0) return {};

    // The first successful save makes the log an existing one: it gets its key here, and later
    // saves update its list row instead of adding another.
    if (new_) {
        key_ = QStringLiteral("B") + QString::number(recNo_);
        new_ = false;
        // The list may show another recipe's logs by now; the log is stored all the same.
        if (rec.recipeId == listRecipeId_) {
            list_.add(entryOf(recNo_, rec, listDateText(rec.dateBrewed)));
            // Keeps the next newLog counting above this number without reading the file again.
            if (rec.batchNumber > maxBatchNo_) maxBatchNo_ = rec.batchNumber;
            if (recipe_ && recipe_->recipe().recipeId == rec.recipeId) batchLogLinks.refreshRecipeNode();
        }
    } else {
        list_.update(key_, fixedField(rec.dateBrewed, 11), batchStateName(rec.logStatus));
    }
    // Reached only after the record is written, so a failed save leaves the log marked as changed.
    logReset();
    return {true, std::nullopt};
}

bool BatchLogDocument::deleteLog(const QString& key)
{
    // The file comes first: when freeing the record fails, the list row and the open log stay as
    // they were.
    if (freeBatchLog(recordNumberOfKey(key)) != 0) return false;
    list_.removeKey(key);
    // The freed record must not be written back by a later save.
    if (!new_ && key_ == key) {
        // The flag is cleared before logClosed, so a listener finds no unsaved changes. With
        // number 0 and new_ false, save then refuses to write.
        logReset();
        key_.clear();
        recNo_ = 0;
        Q_EMIT logClosed();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Values

bool BatchLogDocument::isNumberField(BatchField f) { return zeroRuleOf(f) != ZeroRule::None; }

double BatchLogDocument::number(BatchField f) const
{
    // A text field answers 0, and its slot in numbers_ is never read.
    return isNumberField(f) ? numbers_[static_cast<size_t>(f)] : 0;
}

// Stores the text without a signal and without marking a change, which lets show use it while
// loading. For a number field the caller must have set numbers_ first.
QString BatchLogDocument::assign(BatchField f, const QString& typed)
{
    // A text is kept as typed: "0", "0," and "," begin "0,5", and a box
    // clears a zero when it is left.
    const QString& t = typed;
    texts_[static_cast<size_t>(f)] = t;
    // These six are exactly the boxes recompute reads. A further input to recompute must be added
    // here, or the results will lag behind it.
    if (f == BatchField::MashGravity || f == BatchField::MashTemp || f == BatchField::Grain ||
        f == BatchField::MashVolume || f == BatchField::FermentGravity || f == BatchField::FermentTemp)
        recompute();
    return t;
}

QString BatchLogDocument::setText(BatchField f, const QString& typed)
{
    // A number field is refused and its present text returned: changing the text alone would part
    // it from its number, so such a box goes through setNumber.
    if (isNumberField(f) || text(f) == typed) return text(f);
    const QString t = assign(f, typed);
    Q_EMIT textChanged(f);
    markChanged();
    return t;
}

void BatchLogDocument::setNumber(BatchField f, std::optional<double> value, const QString& shown)
{
    if (!isNumberField(f)) return;
    // The shown text wins when there is one. A value with no text gets its plain form, and no
    // value with no text gives an empty box and the number 0.
    const QString t = value && shown.isEmpty() ? plainNumber(*value) : shown;
    const double v = value.value_or(0);
    // Both parts are compared: "1.0" turned into "1.00" changes only the text, while a value finer
    // than its rounded text changes only the number. Either counts as a change.
    if (text(f) == t && number(f) == v) return;
    numbers_[static_cast<size_t>(f)] = v;
    assign(f, t);
    Q_EMIT textChanged(f);
    markChanged();
}

void BatchLogDocument::setStatus(int16_t status)
{
    // Setting the same status again sends no signal and does not mark the log changed.
    if (status == status_) return;
    status_ = status;
    Q_EMIT statusChanged(status);
    markChanged();
}

void BatchLogDocument::setContainerUnit(int i, int16_t unit)
{
    // The range is tested before the index is used, so the order of the conditions matters.
    if (i < 0 || i > 1 || containerUnits_[static_cast<size_t>(i)] == unit) return;
    containerUnits_[static_cast<size_t>(i)] = unit;
    markChanged();
}

void BatchLogDocument::addMashEntry(double time, double temperature, double infusion)
{
    // Decimals are kept: the row is what Save stores.
    // Each number whole: the rows are saved as they read.
    mashRows_.append({storedText(time), storedText(temperature), infusion > 0 ? shownNumberWhole(infusion, u"0.0#") : QString()},
                     {time, temperature, infusion > 0 ? infusion : 0});
}

// ---------------------------------------------------------------------------
// Mash steps and readings

namespace {

// A full list refuses a new row with this notice; nothing changes.
RowAdded refusedRow(const QString& text)
{
    // Row -1 tells the caller that no row was added.
    return {-1, Notice{text, MsgIcon::Information, QStringLiteral("Batch Log Error")}};
}

} // namespace

void BatchLogDocument::editCell(TextRows& rows, int row, int col, const QString& text)
{
    // The row is checked before its cell is read, and writing back the same text does not mark the
    // log changed.
    if (row < 0 || row >= rows.rowCount() || rows.cellText(row, col) == text) return;
    rows.setCell(row, col, text);
    markChanged();
}

void BatchLogDocument::editNumberCell(TextRows& rows, int row, int col, std::optional<double> value,
                                      const QString& shown)
{
    // The same rule as in setNumber: text and number are stored together, and a difference in
    // either is a change.
    const QString t = value && shown.isEmpty() ? plainNumber(*value) : shown;
    const double v = value.value_or(0);
    if (row < 0 || row >= rows.rowCount() || (rows.cellText(row, col) == t && rows.cellNumber(row, col) == v)) return;
    rows.setCell(row, col, t, v);
    markChanged();
}

bool BatchLogDocument::removeRowOf(TextRows& rows, int row)
{
    // A row outside the list changes nothing and leaves the flag alone.
    if (row < 0 || row >= rows.rowCount()) return false;
    rows.removeRow(row);
    markChanged();
    return true;
}

RowAdded BatchLogDocument::addMashStep()
{
    if (mashRows_.rowCount() >= kMaxAddedMashSteps)
        return refusedRow(QStringLiteral("Limited to") + strInt(kMaxAddedMashSteps) + QStringLiteral(" Mash Steps"));
    // The empty row is a change at once, before a value is entered in it.
    const int row = mashRows_.append({});
    markChanged();
    return {row, std::nullopt};
}

void BatchLogDocument::setMashCell(int row, MashColumn column, std::optional<double> value, const QString& shown)
{
    editNumberCell(mashRows_, row, static_cast<int>(column), value, shown);
}

bool BatchLogDocument::removeMashStep(int row) { return removeRowOf(mashRows_, row); }

RowAdded BatchLogDocument::addReading()
{
    const int rows = readingRows_.rowCount();
    // The 15 is written out in the text and must be kept in step with kMaxBatchReadings.
    if (rows >= kMaxBatchReadings) return refusedRow(QStringLiteral("Limited to 15 Readings"));
    // The second reading starts as "Primary" too, whatever the first one is.
    const QString type = rows >= 2 ? readingRows_.cellText(rows - 1, 0) : readingTypeNames().first();
    const int row = readingRows_.append({type, formatRecordDate(platform::clock().now().date())});
    markChanged();
    // A type that is not one of the names gives index -1, which leaves the status alone.
    // "Secondary" is index 1 and raises a status of 0 or 1 to 2.
    raiseStatusForReadingType(static_cast<int16_t>(readingTypeNames().indexOf(type)));
    return {row, std::nullopt};
}

void BatchLogDocument::setReadingType(int row, int16_t typeIndex)
{
    // A bad row or type stops here, so it does not raise the status either.
    if (row < 0 || row >= readingRows_.rowCount() || typeIndex < 0 || typeIndex >= readingTypeNames().size()) return;
    editCell(readingRows_, row, static_cast<int>(ReadingColumn::Type), readingTypeNames().at(typeIndex));
    // Choosing the type a reading already has still raises the status.
    raiseStatusForReadingType(typeIndex);
}

void BatchLogDocument::setReadingCell(int row, ReadingColumn column, const QString& text)
{
    // The type has its own operation: it carries the status rule; the
    // numbers theirs.
    if (column != ReadingColumn::Date && column != ReadingColumn::Note) return;
    editCell(readingRows_, row, static_cast<int>(column), text);
}

void BatchLogDocument::setReadingNumber(int row, ReadingColumn column, std::optional<double> value, const QString& shown)
{
    if (column != ReadingColumn::Temp && column != ReadingColumn::Gravity) return;
    editNumberCell(readingRows_, row, static_cast<int>(column), value, shown);
}

bool BatchLogDocument::removeReading(int row) { return removeRowOf(readingRows_, row); }

bool BatchLogDocument::setComments(const QString& text)
{
    // The result tells whether the text differed; the same text again sends no signal.
    if (text == comments_) return false;
    comments_ = text;
    Q_EMIT commentsChanged();
    markChanged();
    return true;
}

void BatchLogDocument::raiseStatusForReadingType(int16_t typeIndex)
{
    setStatus(statusAfterReadingType(status_, typeIndex));
}

void BatchLogDocument::settleStatusOnBottlingDate()
{
    // The types are gathered in row order because the last row decides. Unlike the rule for
    // choosing a type, this one can lower the status: at 3, with no bottling date and a last
    // reading of "Primary", it becomes 1.
    QStringList types;
    for (int i = 0; i < readingRows_.rowCount(); ++i) types << readingRows_.cellText(i, 0);
    setStatus(statusOnBottlingDate(text(BatchField::DateConditioned), types, status_));
}

// Every figure in the recipe's units: the extraction points are gravity
// points per grain weight unit and volume unit of the recipe, so the target,
// worked out per pound and US gallon, is brought into the same units before
// the two are compared.
void BatchLogDocument::recompute()
{
    BatchLogResults r;
    // Each figure from the numbers the one before it was worked out from, not
    // from the text that shows it rounded.
    const AdjustedGravity mash = adjustedGravity(number(BatchField::MashGravity), number(BatchField::MashTemp), metric());
    // Without a correction the typed text is shown as it stands, not reformatted.
    r.adjustedMashGravity = mash.corrected ? mash.text() : text(BatchField::MashGravity);
    const AdjustedGravity ferment =
        adjustedGravity(number(BatchField::FermentGravity), number(BatchField::FermentTemp), metric());
    r.adjustedFermentGravity = ferment.corrected ? ferment.text() : text(BatchField::FermentGravity);
    // Uses the unrounded gravity. 1.050 read at 77 degrees Fahrenheit is 1.0517, and with volume 6
    // and grain 10 gives 31.02 points; the displayed "1.052" would give 31.2.
    const std::optional<double> points =
        extractionPoints(mash.value, number(BatchField::MashVolume), number(BatchField::Grain));
    r.extractionPoints = points ? shownNumber(*points, u"0.0") : QStringLiteral("N/A");
    r.targetExtraction = targetPerPound_ > 0 ? measure_.rateFromGallonsPerPound(targetPerPound_) : 0;
    // The target is per percent of efficiency: 0.36 at 75 percent shows "27.0". The efficiency
    // below divides by the same 0.36, so 31.02 points come out at about 86 percent.
    r.targetPoints =
        r.targetExtraction > 0 ? shownNumber(r.targetExtraction * recipeEfficiency_, u"0.0") : QStringLiteral("N/A");
    r.efficiency = mashEfficiency(points, r.targetExtraction);
    const bool differs = r.adjustedMashGravity != results_.adjustedMashGravity ||
                         r.adjustedFermentGravity != results_.adjustedFermentGravity ||
                         r.extractionPoints != results_.extractionPoints || r.targetPoints != results_.targetPoints ||
                         r.targetExtraction != results_.targetExtraction || r.efficiency != results_.efficiency;
    // Stored before the signal, so a listener reads the new figures. Loading a log recomputes
    // several times, and the comparison keeps repeats without a difference quiet.
    results_ = r;
    if (differs) Q_EMIT resultsChanged();
}

QString BatchLogDocument::temperatureWord() const { return measure_.temperatureName(); }

// ---------------------------------------------------------------------------
// Changed flag

void BatchLogDocument::markChanged()
{
    // The signal goes out on the first change only; further edits stay silent until logReset.
    if (changed_) return;
    changed_ = true;
    Q_EMIT changedStateChanged(true);
}

void BatchLogDocument::logReset()
{
    if (!changed_) return;
    changed_ = false;
    Q_EMIT changedStateChanged(false);
}

// ---------------------------------------------------------------------------
// Reports

BatchLogReportData BatchLogDocument::reportData() const
{
    BatchLogReportData d;
    d.title = title_;
    d.batchNumber = QString::number(batchNumber_);
    d.dateBrewed = text(BatchField::DateBrewed);
    // An unknown status prints as an empty text.
    d.status = status_ >= 0 ? batchStates.value(status_) : QString();
    d.grain = text(BatchField::Grain);
    d.spargeVolume = text(BatchField::SpargeVolume);
    d.spargeTemp = text(BatchField::SpargeTemp);
    d.mashVolume = text(BatchField::MashVolume);
    d.mashGravity = text(BatchField::MashGravity);
    d.mashTemp = text(BatchField::MashTemp);
    d.adjustedMashGravity = results_.adjustedMashGravity;
    d.extractionPoints = results_.extractionPoints;
    d.targetPoints = results_.targetPoints;
    d.boilVolume = text(BatchField::BoilVolume);
    d.boilTime = text(BatchField::BoilTime);
    d.kraeusenVolume = text(BatchField::KraeusenVolume);
    d.fermentVolume = text(BatchField::FermentVolume);
    d.fermentGravity = text(BatchField::FermentGravity);
    d.fermentTemp = text(BatchField::FermentTemp);
    d.adjustedFermentGravity = results_.adjustedFermentGravity;
    d.pitchTemp = text(BatchField::PitchTemp);
    d.volumeWord = volumeWord_;
    d.infusionHeading = QLatin1Char('(') + volumeWord_ + QLatin1Char(')');
    d.tempWord = temperatureWord();
    d.pitchTempWord = temperatureWord();
    d.weightWord = weightUnit_;
    d.targetExtraction = results_.targetExtraction;
    // Passed on as a number, negative when there is no efficiency to show.
    d.efficiency = results_.efficiency;
    for (int i = 0; i < mashRows_.rowCount(); ++i)
        d.mash.append({mashRows_.cellText(i, 0), mashRows_.cellText(i, 1), mashRows_.cellText(i, 2)});
    for (int i = 0; i < readingRows_.rowCount(); ++i)
        d.readings.append({readingRows_.cellText(i, 0), readingRows_.cellText(i, 1), readingRows_.cellText(i, 2),
                           readingRows_.cellText(i, 3), readingRows_.cellText(i, 4)});
    d.bottlingDate = text(BatchField::DateConditioned);
    d.agedIn = text(BatchField::AgedIn);
    d.conditioning = text(BatchField::Conditioning);
    d.conditioningDetails = text(BatchField::ConditioningDetails);
    const QStringList units = containerUnitNames();
    d.quantity = {text(BatchField::Quantity0), text(BatchField::Quantity1)};
    d.capacity = {text(BatchField::Capacity0), text(BatchField::Capacity1)};
    // The stored unit is a position in containerUnitNames, and one outside that list prints as an
    // empty text.
    for (int i = 0; i < 2; ++i) d.containerUnit[static_cast<size_t>(i)] = units.value(containerUnits_[static_cast<size_t>(i)]);
    d.comments = comments_;
    return d;
}

BrewingDayFormData BatchLogDocument::brewingDayFormData() const
{
    BrewingDayFormData d;
    d.title = title_;
    // Without a recipe the form carries the title alone.
    if (!recipe_) return d;
    const RecipeRecord& r = recipe_->recipe();
    // Taken from the recipe as it is now, not from the units kept for the open log, so the form
    // does not depend on a log having been shown.
    d.metric = r.recipeUnitType == 1;
    d.volumeWord = volumeUnits.value(r.recipeVolumeUnits);
    for (int i = 0; i < 13; ++i) {
        d.mashTime[static_cast<size_t>(i)] = r.mashTime[i];
        d.mashTemp[static_cast<size_t>(i)] = r.mashTemp[i];
    }
    return d;
}

} // namespace qv
