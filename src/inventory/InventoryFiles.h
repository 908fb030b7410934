#pragma once
// The five inventory files: a 74-byte header, then per item one fixed record
// of its category's layout, a 16-bit comment length and the comment. A file
// is always written whole from its list, by a whole-file save (saveWholeFile):
// a kill or a power cut leaves it old or new, whole, and new once the save
// has answered; the Data folder a first save makes is on disk before it.
#include "common/RecordCodec.h"
#include "inventory/InventoryModel.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace qv {

inline constexpr int kInvHeaderLength = 74;
inline constexpr int kMaltInvRecordLength = 200;
inline constexpr int kHopsInvRecordLength = 174; // hops and yeast
inline constexpr int kOtherInvRecordLength = 170; // other and supplies
inline constexpr int16_t kInvFormatVersion = 200;

// "QVInvMalt.dat" ... "QVInvSupplies.dat".
QString inventoryFileName(int category);
int invRecordLength(int category);

// The preferred unit of a category, the fallback of a unit name that is not in its list.
int16_t invFallbackUnit(int category);
// The category's unit names (weightUnits, otherUnits, yeastUnits).
const QStringList& invUnitList(int category);

// The 74 bytes at the start of every file. Readers check only formatVersion.
struct InvFileHeader {
    int16_t formatVersion = kInvFormatVersion;
    // Between a carriage return (returnMark) and byte 26 (eofMark); 70 characters.
    QString fileTitle = QStringLiteral("Home Brewing Inventory Data");
};

// The records of the five files, field by field at their offsets. A reorder
// threshold of -1 means none; texts are blank-padded to their width on disk.
struct MaltInvRecord { // QVInvMalt.dat, 200 bytes
    int16_t controlCode = 200;
    QString itemName; // 50
    double qty = 0;
    int16_t units = 0; // index into weightUnits
    double cost = 0;
    double extract = 0; // specific gravity
    double color = 0;
    int16_t mash = 0; // 1 when it must be mashed
    double reorderThresh = -1;
    double reorderQty = -1;
    QString vintage; // 50
    int16_t endControlCode = 299;
};
// Hops and yeast share one layout (174 bytes): alphaOrAtten is the hop's alpha
// acid in percent or the yeast's attenuation as a fraction; yeastType is only
// filled for yeast.
struct HopsInvRecord {
    int16_t controlCode = 200;
    QString itemName; // 50
    float qty = 0;
    int16_t units = 0; // hops: weightUnits; yeast: yeastUnits
    float cost = 0;
    float alphaOrAtten = 0;
    QString yeastType; // 10
    double reorderThresh = -1;
    double reorderQty = -1;
    QString vintage; // 50
    int16_t endControlCode = 299;
};
using YeastInvRecord = HopsInvRecord;
struct OtherInvRecord { // other ingredients and supplies, 170 bytes
    int16_t controlCode = 200;
    QString itemName; // 50
    float qty = 0;
    int16_t units = 0; // index into otherUnits
    float cost = 0;
    double reorderThresh = -1;
    double reorderQty = -1;
    QString vintage; // 50
    int16_t endControlCode = 299;
};

QByteArray encodeInvFileHeader(const InvFileHeader& header = {});
QByteArray encodeMaltInvRecord(const MaltInvRecord& rec);
QByteArray encodeHopsInvRecord(const HopsInvRecord& rec);
QByteArray encodeOtherInvRecord(const OtherInvRecord& rec);
// Each reads one whole record from the reader's position.
MaltInvRecord decodeMaltInvRecord(RecordReader& r);
HopsInvRecord decodeHopsInvRecord(RecordReader& r);
OtherInvRecord decodeOtherInvRecord(RecordReader& r);

// One item's record, comment length and comment. A row's numbers are written
// whole; a column without one, as its text reads.
QByteArray encodeInvEntry(int category, const InvRow& row);
QByteArray encodeInvEntry(int category, const InvItem& item);
QByteArray encodeInventoryFile(int category, const std::vector<InvRow>& rows);
QByteArray encodeInventoryFile(int category, const std::vector<InvItem>& items);

struct InvFileContent {
    std::vector<InvItem> items;
    // Or where each good item's entry (record, comment length, comment)
    // starts in the file's bytes (indexInventoryFile).
    std::vector<int32_t> entries;
    // 0, or 32009 (no whole header), 32010 (other format version),
    // 32011 (some records had wrong control codes; the good ones are in items).
    int error = 0;
    int badRecords = 0;
    // The file ends inside an item's record (the item is lost) or inside the
    // last item's comment (the comment is cut).
    bool cutRecord = false;
    bool cutComment = false;
};
InvFileContent decodeInventoryFile(int category, const QByteArray& bytes);
// The same walk over the entries' control codes and lengths, without
// decoding a text: the good entries' offsets, the errors and cuts.
InvFileContent indexInventoryFile(int category, QByteArrayView bytes);
// indexInventoryFile as the file's bytes arrive: advance is given all the
// bytes read so far after each block and walks the entries they hold whole;
// finish, given all of them, walks the rest and gives the same result as
// indexInventoryFile of the same bytes.
class InvFileIndexer {
public:
    explicit InvFileIndexer(int category);
    void advance(QByteArrayView bytesSoFar);
    InvFileContent finish(QByteArrayView bytes);

private:
    int length_;
    qsizetype pos_ = 0; // where the next entry starts; 0 before the header was seen
    InvFileContent result_;
};
// The row of the good entry at `entry`, its numbers' texts made when first
// asked for. A unit index outside the category's list reads as `fallbackUnit`.
// Both ways of reading a file decode every item through this one function.
InvRow decodeInvEntry(int category, QByteArrayView bytes, int entry, int16_t fallbackUnit);

// Reads a category's file and appends its items to the program's inventory;
// the loaders' codes and file errors go to the error reporter. A missing file
// is created holding only the header. Returns the code reported (0 when none).
int loadInventoryCategory(int category);
// Every category, as loadInventoryCategory reads each, in turn.
void loadInventoryCategories();

// Writes a category's file from the program's inventory. A failure is
// reported (a full disk may be retried) and returned; the old file then stays
// as it was.
int saveInventory(int category);

} // namespace qv
