/*
 * Turns inventory lists into their binary files and back, and loads and saves them with retries
 * and damage reports. A file is a header followed by entries: a fixed-length record, a 16-bit
 * comment length and the comment. Loading only indexes the bytes: InvFileIndexer finds where each
 * good entry starts, the list takes the bytes with these offsets, and decodeInvEntry turns one
 * entry into a row. Saving runs the other way, from rows through encodeInvEntry to a whole new
 * file. Encoders and decoders must keep the same fields in the same order and widths.
 */
#include "inventory/InventoryFiles.h"

#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/KeptChange.h"
#include "inventory/Inventory.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <vector>

namespace qv {

namespace {

// Indexed by category, so this table and the two below must keep one order. Those two hold only
// labels, passed along with the file name to the retry and damage calls.
const char* const kFileNames[kInvCategoryCount] = {"QVInvMalt.dat", "QVInvHops.dat", "QVInvOther.dat",
                                                   "QVInvYeast.dat", "QVInvSupplies.dat"};
const char* const kSavers[kInvCategoryCount] = {"saveMaltData", "saveHopsData", "saveOtherData", "saveYeastData",
                                                "saveSupplyData"};
const char* const kLoaders[kInvCategoryCount] = {"loadMaltData", "loadHopsData", "loadOtherData", "loadYeastData",
                                                 "loadSupplyData"};

// Column positions count from 1 and the texts from 0, hence pos - 1. A column the category lacks
// reads as empty.
QString col(const InvItem& item, int category, const char* key)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    return pos > 0 ? item.value(pos - 1) : QString();
}

// A column the category lacks is passed over. The item must already have all its columns, since
// item[pos - 1] does not add one; decodeInvEntry makes it with invColumnCount texts.
void setCol(InvItem& item, int category, const char* key, const QString& text)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    if (pos > 0) item[pos - 1] = text;
}

// A number column of a row: the number it holds, else what its text reads.
double numberOf(const InvRow& row, int category, const char* key)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    if (pos <= 0) return 0;
    // The held number comes first because it carries the full value, not the form made for
    // display. The text is read only where no number is held, as in a row built from texts alone.
    if (const std::optional<double> v = row.heldNumber(pos - 1)) return *v;
    const QString text = row.texts.value(pos - 1);
    return qstrcmp(key, "Cost") == 0 ? invCostValue(text) : invNumberValue(text);
}

// The reorder fields of an item: both -1 when its threshold is blank.
void reorderOf(const InvRow& row, int category, double& reorderThresh, double& reorderQty)
{
    const int pos = invColumnPosition(category, QStringLiteral("ReorderThresh"));
    // The held number has to be looked at first: its text may not have been made yet, and an empty
    // text would then pass for a blank threshold.
    if (!row.heldNumber(pos - 1) && trimBlanks(col(row.texts, category, "ReorderThresh")).isEmpty()) {
        reorderThresh = -1;
        reorderQty = -1;
    } else {
        reorderThresh = numberOf(row, category, "ReorderThresh");
        reorderQty = numberOf(row, category, "ReorderQty");
    }
}

// A number of the record, kept for its column (its text is made when shown).
void setNum(InvRow& row, int category, const char* key, double value)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    if (pos > 0) row.setNumber(pos - 1, value);
}

void showReorder(double reorderThresh, double reorderQty, InvRow& row, int category)
{
    // A negative threshold is how reorderOf marks a blank one. Both columns then show 0, and the
    // record's reorderQty is not used.
    if (reorderThresh >= 0) {
        setNum(row, category, "ReorderThresh", reorderThresh);
        setNum(row, category, "ReorderQty", reorderQty);
    } else {
        setCol(row.texts, category, "ReorderThresh", QStringLiteral("0"));
        setCol(row.texts, category, "ReorderQty", QStringLiteral("0"));
    }
}

// Files store a unit as its index in the list, so the order of a unit list is part of the file
// format: moving an entry would change the unit of stored items. An index outside the list takes
// fallbackUnit.
QString unitName(int category, int index, int16_t fallbackUnit)
{
    const QStringList& units = invUnitList(category);
    return units.value(checkedIndex(units, index, fallbackUnit));
}

int16_t unitIndex(int category, const QString& name)
{
    const QStringList& units = invUnitList(category);
    return findUnitIndex(units, static_cast<int>(units.size()) - 1, name, invFallbackUnit(category));
}

} // namespace

QString inventoryFileName(int category) { return isInvCategory(category) ? QLatin1String(kFileNames[category]) : QString(); }

// Hops and yeast share one record layout, and so do other items and supplies. The reader steps
// through a file by this length, so it must equal the bytes the matching encoder writes.
int invRecordLength(int category)
{
    switch (category) {
    case invMalt: return kMaltInvRecordLength;
    case invHops:
    case invYeast: return kHopsInvRecordLength;
    default: return kOtherInvRecordLength;
    }
}

// The result is an index into the list invUnitList gives for the same category, so the two
// switches have to agree.
int16_t invFallbackUnit(int category)
{
    switch (category) {
    case invMalt: return defaultSettings.MaltUnits;
    case invHops: return defaultSettings.HopsUnits;
    case invOther: return defaultSettings.OtherUnits;
    case invYeast: return defaultSettings.YeastUnits;
    default: return defaultSettings.SupplyUnits;
    }
}

const QStringList& invUnitList(int category)
{
    switch (category) {
    case invMalt:
    case invHops: return weightUnits;
    case invYeast: return yeastUnits;
    default: return otherUnits;
    }
}

QByteArray encodeInvFileHeader(const InvFileHeader& header)
{
    // 2 + 1 + 70 + 1 bytes, 74 in all. No item count is stored, so a reader has to go on to the
    // end of the bytes.
    RecordWriter w(kInvHeaderLength);
    w.i16(header.formatVersion);
    w.bytes(QByteArray(1, '\r'));
    w.text(header.fileTitle, 70);
    w.bytes(QByteArray(1, '\x1a'));
    return w.data();
}

namespace {

// The end every inventory record shares: the reorder fields, the vintage,
// 30 spare bytes and the end control code.
template <class Rec>
void writeRecordEnd(RecordWriter& w, const Rec& rec)
{
    // 8 + 8 + 50 + 30 + 2 bytes, 98 in all, in the order readRecordEnd takes them. Without the
    // spare bytes the end code and all that follows would be read from the wrong place.
    w.f64(rec.reorderThresh);
    w.f64(rec.reorderQty);
    w.text(rec.vintage, 50);
    w.bytes(QByteArray(30, '\0')); // spareText30
    w.i16(rec.endControlCode);
}

template <class Rec>
void readRecordEnd(RecordReader& r, Rec& rec)
{
    rec.reorderThresh = r.f64();
    rec.reorderQty = r.f64();
    rec.vintage = r.text(50);
    r.skip(30); // spareText30
    rec.endControlCode = r.i16();
}

} // namespace

QByteArray encodeMaltInvRecord(const MaltInvRecord& rec)
{
    // The fields up to the shared end take 102 bytes, which with its 98 makes 200. Quantity and
    // cost are 8-byte numbers here, against 4-byte ones in the other two layouts.
    RecordWriter w(kMaltInvRecordLength);
    w.i16(rec.controlCode);
    w.text(rec.itemName, 50);
    w.f64(rec.qty);
    w.i16(rec.units);
    w.f64(rec.cost);
    w.f64(rec.extract);
    w.i16(1); // spareOne1
    w.f64(rec.color);
    w.i16(1); // spareOne2
    w.i16(rec.mash);
    w.bytes(QByteArray(10, '\0')); // spareText10
    writeRecordEnd(w, rec);
    return w.data();
}

QByteArray encodeHopsInvRecord(const HopsInvRecord& rec)
{
    // 76 bytes and the shared 98 make 174. The alphaOrAtten slot serves both kinds: a hop's Alpha
    // as it stands, a yeast's Atten divided by 100.
    RecordWriter w(kHopsInvRecordLength);
    w.i16(rec.controlCode);
    w.text(rec.itemName, 50);
    w.f32(rec.qty);
    w.i16(rec.units);
    w.f32(rec.cost);
    w.f32(rec.alphaOrAtten);
    // A hop's type field is never filled.
    if (rec.yeastType.isEmpty()) w.bytes(QByteArray(10, '\0'));
    else w.text(rec.yeastType, 10);
    writeRecordEnd(w, rec);
    return w.data();
}

QByteArray encodeOtherInvRecord(const OtherInvRecord& rec)
{
    // 72 bytes and the shared 98 make 170.
    RecordWriter w(kOtherInvRecordLength);
    w.i16(rec.controlCode);
    w.text(rec.itemName, 50);
    w.f32(rec.qty);
    w.i16(rec.units);
    w.f32(rec.cost);
    w.bytes(QByteArray(10, '\0')); // spareText10
    writeRecordEnd(w, rec);
    return w.data();
}

MaltInvRecord decodeMaltInvRecord(RecordReader& r)
{
    // The reader must stand at the start of a record. Spare fields are skipped whatever they hold,
    // but their widths have to match the encoder's.
    MaltInvRecord rec;
    rec.controlCode = r.i16();
    rec.itemName = r.text(50);
    rec.qty = r.f64();
    rec.units = r.i16();
    rec.cost = r.f64();
    rec.extract = r.f64();
    r.skip(2); // spareOne1
    rec.color = r.f64();
    r.skip(2); // spareOne2
    rec.mash = r.i16();
    r.skip(10); // spareText10
    readRecordEnd(r, rec);
    return rec;
}

HopsInvRecord decodeHopsInvRecord(RecordReader& r)
{
    HopsInvRecord rec;
    rec.controlCode = r.i16();
    rec.itemName = r.text(50);
    rec.qty = r.f32();
    rec.units = r.i16();
    rec.cost = r.f32();
    rec.alphaOrAtten = r.f32();
    // Read for hops as well, to bring the reader to the end fields; decodeInvEntry uses the text
    // for yeast only.
    rec.yeastType = r.text(10);
    readRecordEnd(r, rec);
    return rec;
}

OtherInvRecord decodeOtherInvRecord(RecordReader& r)
{
    OtherInvRecord rec;
    rec.controlCode = r.i16();
    rec.itemName = r.text(50);
    rec.qty = r.f32();
    rec.units = r.i16();
    rec.cost = r.f32();
    r.skip(10); // spareText10
    readRecordEnd(r, rec);
    return rec;
}

QByteArray encodeInvEntry(int category, const InvItem& item) { return encodeInvEntry(category, InvRow(item)); }

// Builds the record from the row, then adds the comment with its length, so entries of one
// category differ in size. The control codes are left at the record type's own defaults.
QByteArray encodeInvEntry(int category, const InvRow& row)
{
    QByteArray out;
    out.reserve(invRecordLength(category) + 2);
    const InvItem& item = row.texts;
    auto number = [&](const char* key) { return numberOf(row, category, key); };
    if (category == invMalt) {
        MaltInvRecord rec;
        rec.itemName = item.value(0);
        rec.qty = number("Qty");
        rec.units = unitIndex(category, col(item, category, "Units"));
        rec.cost = number("Cost");
        rec.extract = number("Extract");
        rec.color = number("Color");
        // Only the exact text Yes is stored as 1; anything else, an empty text too, becomes 0.
        rec.mash = col(item, category, "Mash") == QLatin1String("Yes") ? 1 : 0;
        reorderOf(row, category, rec.reorderThresh, rec.reorderQty);
        rec.vintage = col(item, category, "Vintage");
        out = encodeMaltInvRecord(rec);
    } else if (category == invHops || category == invYeast) {
        HopsInvRecord rec;
        rec.itemName = item.value(0);
        rec.qty = static_cast<float>(number("Qty"));
        rec.units = unitIndex(category, col(item, category, "Units"));
        rec.cost = static_cast<float>(number("Cost"));
        if (category == invHops) {
            rec.alphaOrAtten = static_cast<float>(number("Alpha"));
        } else {
            // The list holds a percentage and the file a fraction: 75 is stored as 0.75, and
            // decodeInvEntry multiplies it back.
            rec.alphaOrAtten = static_cast<float>(number("Atten") / 100.0);
            // Blank-padded, so a yeast's type field is always filled.
            rec.yeastType = fixedField(col(item, category, "Type"), 10);
        }
        reorderOf(row, category, rec.reorderThresh, rec.reorderQty);
        rec.vintage = col(item, category, "Vintage");
        out = encodeHopsInvRecord(rec);
    } else {
        OtherInvRecord rec;
        rec.itemName = item.value(0);
        rec.qty = static_cast<float>(number("Qty"));
        rec.units = unitIndex(category, col(item, category, "Units"));
        rec.cost = static_cast<float>(number("Cost"));
        reorderOf(row, category, rec.reorderThresh, rec.reorderQty);
        rec.vintage = col(item, category, "Vintage");
        out = encodeOtherInvRecord(rec);
    }

    // The comment's length is a 16-bit count: a longer comment is cut to fit.
    QByteArray comment = toCp1252(trimBlanks(col(item, category, "Comments")));
    // The code page has one byte per character, so the cut falls between characters: of 40000
    // bytes the first 32767 stay.
    if (comment.size() > 32767) comment.truncate(32767);
    RecordWriter w(2 + static_cast<int>(comment.size()));
    w.i16(static_cast<int16_t>(comment.size()));
    w.bytes(comment);
    return out + w.data();
}

QByteArray encodeInventoryFile(int category, const std::vector<InvItem>& items)
{
    QByteArray out = encodeInvFileHeader();
    for (const InvItem& item : items) out.append(encodeInvEntry(category, item));
    return out;
}

QByteArray encodeInventoryFile(int category, const std::vector<InvRow>& rows)
{
    QByteArray out = encodeInvFileHeader();
    for (const InvRow& row : rows) out.append(encodeInvEntry(category, row));
    return out;
}

// Decodes every item at once, where loadInventoryCategory leaves that to the list. The result has
// the texts in file order and no entries; the error and the cut flags stay as the indexer set
// them.
InvFileContent decodeInventoryFile(int category, const QByteArray& bytes)
{
    InvFileContent result = indexInventoryFile(category, bytes);
    const int16_t fallback = invFallbackUnit(category);
    result.items.reserve(result.entries.size());
    for (const int32_t entry : result.entries) {
        InvRow row = decodeInvEntry(category, bytes, entry, fallback);
        row.makeTexts(category);
        result.items.push_back(std::move(row.texts));
    }
    result.entries.clear();
    return result;
}

InvFileIndexer::InvFileIndexer(int category) : length_(invRecordLength(category)) {}

// The argument is all that has been read so far, from the first byte of the file and not just the
// new part, since pos_ and the stored entries are offsets from the start. pos_ is the next entry
// to look at; 0 means that no header has been accepted yet.
void InvFileIndexer::advance(QByteArrayView bytes)
{
    if (pos_ == 0) {
        if (bytes.size() < kInvHeaderLength) return;
        if (qFromLittleEndian<int16_t>(bytes.data()) != kInvFormatVersion) return; // told by finish
        pos_ = kInvHeaderLength;
        // An upper bound for these bytes, as no entry is shorter than a record with an empty
        // comment.
        result_.entries.reserve(static_cast<size_t>(bytes.size() / (length_ + 2)));
    }
    // Only whole entries: what a cut at the end of the file means is decided
    // by finish, with all the bytes.
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    while (size - pos_ >= length_ + 2) {
        const qsizetype start = pos_;
        const int16_t commentLength = qFromLittleEndian<int16_t>(data + start + length_);
        // A negative comment length counts as none, as in finish, so both walk the file alike.
        // With a 200-byte record at 74 and a comment of 5, the next entry starts at 74 + 200 + 2 +
        // 5 = 281.
        const qsizetype end = start + length_ + 2 + std::max<int16_t>(commentLength, 0);
        if (end > size) break;
        if (hasRecordCodes(data + start, length_)) result_.entries.push_back(static_cast<int32_t>(start));
        else ++result_.badRecords;
        pos_ = end;
    }
}

// Completes the walk from where advance stopped, or from the end of the header when advance was
// not called, as in indexInventoryFile. The view must begin with the bytes advance saw. A short or
// unknown header drops whatever was found and returns the error alone.
InvFileContent InvFileIndexer::finish(QByteArrayView view)
{
    InvFileContent result = std::move(result_);
    result_ = {};
    if (view.size() < kInvHeaderLength) {
        result = {};
        result.error = errMissingInventoryFile;
        return result;
    }
    const QByteArray bytes = QByteArray::fromRawData(view.data(), view.size());
    RecordReader r(bytes);
    if (r.i16() != kInvFormatVersion) {
        result = {};
        result.error = errUnknownInventoryFormat;
        return result;
    }
    r.seek(pos_ > 0 ? static_cast<int>(pos_) : kInvHeaderLength);
    pos_ = 0;
    const int length = length_;
    if (result.entries.empty()) result.entries.reserve(static_cast<size_t>(bytes.size() / (length + 2)));
    while (r.remaining() > 0) {
        // Too few bytes for a record cannot be an item: 150 left where 200 are needed set
        // cutRecord and end the walk. The entries found before stay.
        if (r.remaining() < length) {
            result.cutRecord = true;
            break;
        }
        const int start = r.pos();
        const bool good = hasRecordCodes(bytes.constData() + start, length);
        if (!good) ++result.badRecords;
        r.seek(start + length);

        // The comment follows every record, a bad one too: skipping it keeps
        // the next read on the next record.
        if (r.remaining() < 2) {
            // A file that ends exactly after a record counts as whole; a single byte left is half
            // a comment length. The record is complete either way, so its item is kept.
            if (r.remaining() > 0) result.cutComment = true;
            if (good) result.entries.push_back(start);
            break;
        }
        const int16_t commentLength = r.i16();
        if (commentLength > 0) {
            if (commentLength > r.remaining()) result.cutComment = true;
            r.skip(std::min<int>(commentLength, r.remaining()));
        }
        if (good) result.entries.push_back(start);
    }
    // A cut alone does not set the error; loadInventoryCategory gives it a report and a return
    // value of its own.
    if (result.badRecords > 0) result.error = errBadInventoryRecord;
    return result;
}

InvFileContent indexInventoryFile(int category, QByteArrayView bytes) { return InvFileIndexer(category).finish(bytes); }

// The entry is a byte offset found by the indexer, which made sure a whole record is there.
// Numbers go into the row as numbers and the other fields as texts, and the row keeps no pointer
// into the view.
InvRow decodeInvEntry(int category, QByteArrayView view, int entry, int16_t fallbackUnit)
{
    const QByteArray bytes = QByteArray::fromRawData(view.data(), view.size());
    RecordReader r(bytes);
    r.seek(entry);
    InvRow row{InvItem(invColumnCount(category))};
    InvItem& item = row.texts;
    if (category == invMalt) {
        const MaltInvRecord rec = decodeMaltInvRecord(r);
        item[0] = trimBlanks(rec.itemName);
        setNum(row, category, "Qty", rec.qty);
        setCol(item, category, "Units", unitName(category, rec.units, fallbackUnit));
        setNum(row, category, "Cost", rec.cost);
        setNum(row, category, "Extract", rec.extract);
        setNum(row, category, "Color", rec.color);
        setCol(item, category, "Mash", rec.mash == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
        showReorder(rec.reorderThresh, rec.reorderQty, row, category);
        setCol(item, category, "Vintage", trimBlanks(rec.vintage));
    } else if (category == invHops || category == invYeast) {
        const HopsInvRecord rec = decodeHopsInvRecord(r);
        item[0] = trimBlanks(rec.itemName);
        setNum(row, category, "Qty", rec.qty);
        setCol(item, category, "Units", unitName(category, rec.units, fallbackUnit));
        setNum(row, category, "Cost", rec.cost);
        if (category == invHops) {
            setNum(row, category, "Alpha", rec.alphaOrAtten);
        } else {
            setNum(row, category, "Atten", double(rec.alphaOrAtten) * 100.0);
            setCol(item, category, "Type", trimBlanks(rec.yeastType));
        }
        showReorder(rec.reorderThresh, rec.reorderQty, row, category);
        setCol(item, category, "Vintage", trimBlanks(rec.vintage));
    } else {
        const OtherInvRecord rec = decodeOtherInvRecord(r);
        item[0] = trimBlanks(rec.itemName);
        setNum(row, category, "Qty", rec.qty);
        setCol(item, category, "Units", unitName(category, rec.units, fallbackUnit));
        setNum(row, category, "Cost", rec.cost);
        showReorder(rec.reorderThresh, rec.reorderQty, row, category);
        setCol(item, category, "Vintage", trimBlanks(rec.vintage));
    }
    // Finds the comment by the fixed record length, not by where the decoder stopped.
    r.seek(entry + invRecordLength(category));
    // A file cut right after the record leaves the item without a comment.
    if (r.remaining() < 2) return row;
    const int16_t commentLength = r.i16();
    QString comment;
    if (commentLength > 0) {
        // A length that runs past the end of the file is held to the bytes left: 40 announced with
        // 10 left gives a comment of 10.
        const int n = std::min<int>(commentLength, r.remaining());
        comment = fromCp1252(QByteArrayView(bytes.constData() + r.pos(), n));
    }
    setCol(item, category, "Comments", trimBlanks(comment));
    return row;
}

namespace {
// One try of a save: the Data folder on disk with its name (made again where
// an earlier try could not sync it), then the file; a list the brewer keeps
// (`mayBeOnDisk` given) settled by the next start where the disk cannot show
// which it holds. (An empty list made for a first start is empty either way.)
int saveInDataFolder(const QString& path, const QByteArray& bytes, bool* mayBeOnDisk = nullptr)
{
    int err = errNone;
    if (!makeFolders(paths::dataFolder(), &err)) return err;
    return mayBeOnDisk ? saveDataFile(path, bytes, mayBeOnDisk) : saveWholeFile(path, bytes);
}
} // namespace

// Returns 0 for an unknown category, a whole file or a newly made empty one. A damaged file gives
// an error code even though its readable items are in the list.
int loadInventoryCategory(int category)
{
    if (!isInvCategory(category)) return 0;
    const QString name = inventoryFileName(category);
    const QString proc = QLatin1String(kLoaders[category]);
    const QString path = paths::dataFile(name);

    if (!QFile::exists(path)) {
        // A first start has no inventory: an empty category file, header only.
        paths::ensureDataFolders();
        return runWithRetry([&] { return saveInDataFolder(path, encodeInvFileHeader()); }, name, proc);
    }
    FileCopy file;
    if (const int err = runWithRetry([&] { return file.read(path); }, name, proc); err != errNone) return err;
    const QByteArrayView bytes = file.bytes();
    if (bytes.size() < kInvHeaderLength) {
        // The file is there, so it is no missing file: it was emptied or cut.
        reportDamage({errBadInventoryRecord, path, proc,
                      bytes.size() == 0 ? QStringLiteral("it is empty, so every item of the category is lost")
                                        : QStringLiteral("it ends inside its header, so no item could be read")});
        return errBadInventoryRecord;
    }
    // Indexing has to come before the file is moved into the list, because bytes is a view of what
    // the file object holds.
    InvFileContent content = indexInventoryFile(category, bytes);
    // The list keeps the bytes read and decodes an item when it is first asked for.
    inventory().appendFileEntries(category, std::move(file), std::move(content.entries), invFallbackUnit(category));
    // The list holds only what could be read, and its next save replaces the file.
    if (content.error != 0) reportDamage({content.error, path, proc, {}, name});
    // The two cuts cannot occur together, as either one ends the walk. Bad records and a cut can,
    // and then two reports are made.
    if (content.cutRecord)
        reportDamage({errBadInventoryRecord, path, proc,
                      QStringLiteral("it ends in the middle of an item, so its last item could not be read")});
    else if (content.cutComment)
        reportDamage({errBadInventoryRecord, path, proc,
                      QStringLiteral("it ends in the middle of the comment of its last item, so the end of that "
                                     "comment is lost")});
    if (content.error == 0 && (content.cutRecord || content.cutComment)) return errBadInventoryRecord;
    return content.error;
}

void loadInventoryCategories()
{
    // A failure in one category does not keep the others from loading, and its code is not passed
    // on.
    for (int c = 0; c < kInvCategoryCount; ++c) loadInventoryCategory(c);
}

// Writes the whole category anew. 0 also comes back when nothing was written, for an unknown
// category or while restored files must be kept, so it does not prove a write. dataChanged is not
// touched here and is left to the caller.
int saveInventory(int category)
{
    if (!isInvCategory(category)) return 0;
    // Files restored from a backup under the running program are newer than
    // the lists: they are not written over.
    if (dataRestored || inventoryRestorePending) return 0;
    const QString name = inventoryFileName(category);
    paths::ensureDataFolders();
    // The numbers the lists hold, not the texts that show them.
    const QByteArray bytes = encodeInventoryFile(category, inventory().rows(category));
    // Once a try may have left the new file, only a later try that is done says otherwise.
    bool mayBeOnDisk = false;
    // The bytes were made before the first try, so each retry writes the same content.
    const int err = runWithRetry(
        [&] {
            const int e = saveInDataFolder(paths::dataFile(name), bytes, &mayBeOnDisk);
            if (e == errNone) mayBeOnDisk = false;
            return e;
        },
        name, QLatin1String(kSavers[category]));
    if (err != errNone && mayBeOnDisk)
        reportWarning({mayBeOnDiskText(QStringLiteral("The Save of ") + name, paths::dataFile(name), err,
                                       MayBeSettled::ByNextSave),
                       MsgIcon::Exclamation});
    return err;
}

} // namespace qv
