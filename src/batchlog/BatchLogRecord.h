#pragma once
// One brewed batch as stored in QVBatchLog.dat: 2772 bytes, owner `recipeId`
// (0 = a free record), read and written field by field at its offsets.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kBatchLogRecordLength = 2772;
inline constexpr int kBatchMashSteps = 13;   // stored steps 0..12
inline constexpr int kBatchReadingSlots = 16; // stored readings 0..15; 1..15 in use
inline constexpr int kMaxBatchReadings = 15;
inline constexpr int kBatchStates = 5;        // "New" .. "Bottled"
inline constexpr int kReadingTypes = 4;       // "Primary" .. "Final"
inline constexpr int kContainerUnits = 10;    // the editor's container-unit list
inline constexpr int kBatchCommentLength = 512; // characters of `generalComments`
// Byte offset of `recipeId`; Delete frees a log by zeroing only this field.
inline constexpr int kBatchOwnerOffset = 2;

struct BatchLogRec {
    int16_t controlCode = 200;
    int16_t recipeId = 0;
    int16_t batchNumber = 0;
    QString dateBrewed; // T11
    int16_t logStatus = 0;
    std::array<double, kBatchMashSteps> mashTime{};
    std::array<double, kBatchMashSteps> mashTemp{};
    std::array<double, kBatchMashSteps> mashInfusion{};
    // spareNotes: 13 x 40 zero bytes, not kept
    double spargeVolume = 0;
    double spargeTemp = 0;
    double initialBoilVolume = 0;
    double mashGravity = 0;
    double mashGravityTemp = 0;
    double boilTime = 0;
    double kraeusenVolume = 0;
    double fermentVolume = 0;
    double fermentGravity = 0;
    double fermentGravityTemp = 0;
    double pitchTemp = 0;
    int16_t readingCount = 0;
    std::array<int16_t, kBatchReadingSlots> readingType{};
    std::array<QString, kBatchReadingSlots> readingDate{}; // T11; empty = zero bytes
    std::array<double, kBatchReadingSlots> readingTemp{};
    std::array<double, kBatchReadingSlots> readingGravity{};
    std::array<QString, kBatchReadingSlots> readingNote{}; // T40; empty = zero bytes
    QString dateConditioned;     // T11
    QString agedIn;              // T15
    QString conditioning;        // T15
    QString conditioningDetails; // T40
    QString generalComments;     // T512
    double mashVolume = 0;
    double grainWeight = 0;
    std::array<double, 2> qtyProduced{};
    std::array<double, 2> containerCapacity{};
    std::array<int16_t, 2> containerUnits{-1, -1};
    QString spareText; // T80, written as blanks
    int16_t endControlCode = 299;
};

// The record's bytes. Texts are blank-padded and cut to their widths, except
// the reading slots past readingCount, which stay zero bytes.
QByteArray encodeBatchLog(const BatchLogRec& r);
// Fills `r` from the bytes (texts with their padding); true when the record is
// long enough and carries the codes 200 and 299.
bool decodeBatchLog(const QByteArray& bytes, BatchLogRec& r);

// Quick looks at a raw record (its framing codes: hasRecordCodes in common/RecordCodec.h).
int16_t batchLogOwner(const char* record);

// A stored index is trusted only inside its list: a status outside 0..4 reads
// as "New", a reading count outside 0..15 is cut into that range, a reading
// type outside 0..3 reads as "Primary", a container unit outside the list as none.
void clampBatchLog(BatchLogRec& r);

} // namespace qv
