/*
 * Converts a batch log between its fields and the fixed-length bytes kept on disk. Encoding and
 * decoding walk the same field order with the same widths, so a change in one has to be made in
 * the other and would shift what stored records mean. Decoding takes the stored numbers as they
 * come; clampBatchLog is a separate step, to be run before a status, count or type is used as an
 * index. The owner alone can be read from the raw bytes without decoding.
 */
#include "batchlog/BatchLogRecord.h"
#include "common/RecordCodec.h"

#include <QtEndian>
#include <algorithm>

namespace qv {

namespace {

// 520 bytes, offsets 331 to 850: encoding writes zeros there and decoding skips them, which keeps
// the fields behind them in place.
constexpr int kSpareNotesBytes = 40 * 13;

// Slot 0 is never in use. The count is cut here too, as encoding does not ask for a clamped
// record: 20 means slots 1 to 15, a negative count none.
bool readingInUse(const BatchLogRec& r, int i)
{
    return i >= 1 && i <= std::clamp<int>(r.readingCount, 0, kMaxBatchReadings);
}

} // namespace

QByteArray encodeBatchLog(const BatchLogRec& r)
{
    RecordWriter w(kBatchLogRecordLength);
    w.i16(r.controlCode);
    w.i16(r.recipeId);
    w.i16(r.batchNumber);
    w.text(r.dateBrewed, 11);
    w.i16(r.logStatus);
    for (double v : r.mashTime) w.f64(v);
    for (double v : r.mashTemp) w.f64(v);
    for (double v : r.mashInfusion) w.f64(v);
    w.bytes(QByteArray(kSpareNotesBytes, '\0'));
    for (double v : {r.spargeVolume, r.spargeTemp, r.initialBoilVolume, r.mashGravity, r.mashGravityTemp, r.boilTime,
                     r.kraeusenVolume, r.fermentVolume, r.fermentGravity, r.fermentGravityTemp, r.pitchTemp})
        w.f64(v);
    w.i16(r.readingCount);
    // The record length is fixed, so all 16 slots are written. With a count of 2, slots 1 and 2
    // carry data and the other 14 become zeros, whatever the arrays still hold there.
    for (int i = 0; i < kBatchReadingSlots; ++i) w.i16(readingInUse(r, i) ? r.readingType[i] : int16_t(0));
    for (int i = 0; i < kBatchReadingSlots; ++i) {
        if (readingInUse(r, i)) w.text(r.readingDate[i], 11);
        else w.bytes(QByteArray(11, '\0'));
    }
    for (int i = 0; i < kBatchReadingSlots; ++i) w.f64(readingInUse(r, i) ? r.readingTemp[i] : 0.0);
    for (int i = 0; i < kBatchReadingSlots; ++i) w.f64(readingInUse(r, i) ? r.readingGravity[i] : 0.0);
    for (int i = 0; i < kBatchReadingSlots; ++i) {
        if (readingInUse(r, i)) w.text(r.readingNote[i], 40);
        else w.bytes(QByteArray(40, '\0'));
    }
    w.text(r.dateConditioned, 11);
    w.text(r.agedIn, 15);
    w.text(r.conditioning, 15);
    w.text(r.conditioningDetails, 40);
    w.text(r.generalComments, 512);
    w.f64(r.mashVolume);
    w.f64(r.grainWeight);
    for (double v : r.qtyProduced) w.f64(v);
    for (double v : r.containerCapacity) w.f64(v);
    for (int16_t v : r.containerUnits) w.i16(v);
    w.text(r.spareText, 80);
    w.i16(r.endControlCode);
    return w.data();
}

// `r` is overwritten field by field before the result is known, so after false its contents are
// not to be used.
bool decodeBatchLog(const QByteArray& bytes, BatchLogRec& r)
{
    RecordReader d(bytes);
    r.controlCode = d.i16();
    r.recipeId = d.i16();
    r.batchNumber = d.i16();
    r.dateBrewed = d.text(11);
    r.logStatus = d.i16();
    for (double& v : r.mashTime) v = d.f64();
    for (double& v : r.mashTemp) v = d.f64();
    for (double& v : r.mashInfusion) v = d.f64();
    d.skip(kSpareNotesBytes);
    for (double* v : {&r.spargeVolume, &r.spargeTemp, &r.initialBoilVolume, &r.mashGravity, &r.mashGravityTemp,
                      &r.boilTime, &r.kraeusenVolume, &r.fermentVolume, &r.fermentGravity, &r.fermentGravityTemp,
                      &r.pitchTemp})
        *v = d.f64();
    r.readingCount = d.i16();
    for (int16_t& v : r.readingType) v = d.i16();
    for (QString& v : r.readingDate) v = d.text(11);
    for (double& v : r.readingTemp) v = d.f64();
    for (double& v : r.readingGravity) v = d.f64();
    for (QString& v : r.readingNote) v = d.text(40);
    r.dateConditioned = d.text(11);
    r.agedIn = d.text(15);
    r.conditioning = d.text(15);
    r.conditioningDetails = d.text(40);
    r.generalComments = d.text(512);
    r.mashVolume = d.f64();
    r.grainWeight = d.f64();
    for (double& v : r.qtyProduced) v = d.f64();
    for (double& v : r.containerCapacity) v = d.f64();
    for (int16_t& v : r.containerUnits) v = d.i16();
    r.spareText = d.text(80);
    r.endControlCode = d.i16();
    return d.ok() && recordCodesOk(r.controlCode, r.endControlCode);
}

// Needs at least four bytes at `record`; the length is not checked here.
int16_t batchLogOwner(const char* record) { return qFromLittleEndian<int16_t>(record + kBatchOwnerOffset); }

void clampBatchLog(BatchLogRec& r)
{
    if (r.logStatus < 0 || r.logStatus >= kBatchStates) r.logStatus = 0;
    r.readingCount = static_cast<int16_t>(std::clamp<int>(r.readingCount, 0, kMaxBatchReadings));
    for (int16_t& t : r.readingType)
        if (t < 0 || t >= kReadingTypes) t = 0;
    // -1 stays, as it stands for no unit; 9 is the last index and 10 becomes -1.
    for (int16_t& u : r.containerUnits)
        if (u < -1 || u >= kContainerUnits) u = -1;
}

} // namespace qv
