#include "inventory/InventoryFiles.h"

#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QFile>

namespace qv {

namespace {

const char* const kFileNames[kInvCategoryCount] = {"QVInvMalt.dat", "QVInvHops.dat", "QVInvOther.dat",
                                                   "QVInvYeast.dat", "QVInvSupplies.dat"};
const char* const kSavers[kInvCategoryCount] = {"saveMaltData", "saveHopsData", "saveOtherData", "saveYeastData",
                                                "saveSupplyData"};
const char* const kLoaders[kInvCategoryCount] = {"loadMaltData", "loadHopsData", "loadOtherData", "loadYeastData",
                                                 "loadSupplyData"};

QString col(const InvItem& item, int category, const char* key)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    return pos > 0 ? item.value(pos - 1) : QString();
}

void setCol(InvItem& item, int category, const char* key, const QString& text)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    if (pos > 0) item[pos - 1] = text;
}

void writeReorder(RecordWriter& w, const InvItem& item, int category)
{
    if (trimBlanks(col(item, category, "ReorderThresh")).isEmpty()) {
        w.f64(-1);
        w.f64(-1);
    } else {
        w.f64(invNumberValue(col(item, category, "ReorderThresh")));
        w.f64(invNumberValue(col(item, category, "ReorderQty")));
    }
}

// A number of the record, kept for its column (its text is made when shown).
void setNum(InvRow& row, int category, const char* key, double value)
{
    const int pos = invColumnPosition(category, QLatin1String(key));
    if (pos > 0) row.setNumber(pos - 1, value);
}

void readReorder(RecordReader& r, InvRow& row, int category)
{
    const double thresh = r.f64();
    const double qty = r.f64();
    if (thresh >= 0) {
        setNum(row, category, "ReorderThresh", thresh);
        setNum(row, category, "ReorderQty", qty);
    } else {
        setCol(row.texts, category, "ReorderThresh", QStringLiteral("0"));
        setCol(row.texts, category, "ReorderQty", QStringLiteral("0"));
    }
}

QString unitName(int category, int index)
{
    const QStringList& units = invUnitList(category);
    return units.value(checkedIndex(units, index, invFallbackUnit(category)));
}

int16_t unitIndex(int category, const QString& name)
{
    const QStringList& units = invUnitList(category);
    return findUnitIndex(units, static_cast<int>(units.size()) - 1, name, invFallbackUnit(category));
}

} // namespace

QString inventoryFileName(int category) { return isInvCategory(category) ? QLatin1String(kFileNames[category]) : QString(); }

int invRecordLength(int category)
{
    switch (category) {
    case invMalt: return kMaltInvRecordLength;
    case invHops:
    case invYeast: return kHopsInvRecordLength;
    default: return kOtherInvRecordLength;
    }
}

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

QByteArray encodeInvFileHeader()
{
    RecordWriter w(kInvHeaderLength);
    w.i16(kInvFormatVersion);
    w.bytes(QByteArray(1, '\r'));
    w.text(QStringLiteral("Home Brewing Inventory Data"), 70);
    w.bytes(QByteArray(1, '\x1a'));
    return w.data();
}

QByteArray encodeInvEntry(int category, const InvItem& item)
{
    RecordWriter w(invRecordLength(category) + 2);
    w.i16(controlCode);
    w.text(item.value(0), 50);
    if (category == invMalt) {
        w.f64(invNumberValue(col(item, category, "Qty")));
        w.i16(unitIndex(category, col(item, category, "Units")));
        w.f64(invCostValue(col(item, category, "Cost")));
        w.f64(invNumberValue(col(item, category, "Extract")));
        w.i16(1);
        w.f64(invNumberValue(col(item, category, "Color")));
        w.i16(1);
        w.i16(col(item, category, "Mash") == QLatin1String("Yes") ? 1 : 0);
        w.bytes(QByteArray(10, '\0'));
        writeReorder(w, item, category);
    } else {
        w.f32(static_cast<float>(invNumberValue(col(item, category, "Qty"))));
        w.i16(unitIndex(category, col(item, category, "Units")));
        w.f32(static_cast<float>(invCostValue(col(item, category, "Cost"))));
        if (category == invHops) {
            w.f32(static_cast<float>(invNumberValue(col(item, category, "Alpha"))));
            w.bytes(QByteArray(10, '\0'));
        } else if (category == invYeast) {
            w.f32(static_cast<float>(invNumberValue(col(item, category, "Atten")) / 100.0));
            w.text(col(item, category, "Type"), 10);
        } else {
            w.bytes(QByteArray(10, '\0'));
        }
        writeReorder(w, item, category);
    }
    w.text(col(item, category, "Vintage"), 50);
    w.bytes(QByteArray(30, '\0'));
    w.i16(endControlCode);

    // The comment's length is a 16-bit count: a longer comment is cut to fit.
    QByteArray comment = toCp1252(trimBlanks(col(item, category, "Comments")));
    if (comment.size() > 32767) comment.truncate(32767);
    w.i16(static_cast<int16_t>(comment.size()));
    w.bytes(comment);
    return w.data();
}

QByteArray encodeInventoryFile(int category, const std::vector<InvItem>& items)
{
    QByteArray out = encodeInvFileHeader();
    for (const InvItem& item : items) out.append(encodeInvEntry(category, item));
    return out;
}

InvFileContent decodeInventoryFile(int category, const QByteArray& bytes)
{
    InvFileContent result = decodeInventoryRows(category, bytes);
    result.items.reserve(result.rows.size());
    for (InvRow& row : result.rows) {
        row.makeTexts(category);
        result.items.push_back(std::move(row.texts));
    }
    result.rows.clear();
    return result;
}

InvFileContent decodeInventoryRows(int category, const QByteArray& bytes)
{
    InvFileContent result;
    if (bytes.size() < kInvHeaderLength) {
        result.error = errMissingInventoryFile;
        return result;
    }
    RecordReader r(bytes);
    if (r.i16() != kInvFormatVersion) {
        result.error = errUnknownInventoryFormat;
        return result;
    }
    r.seek(kInvHeaderLength);
    const int length = invRecordLength(category);
    const int columns = invColumnCount(category);
    result.rows.reserve(static_cast<size_t>(bytes.size() / (length + 2)));
    while (r.remaining() > 0) {
        if (r.remaining() < length) {
            result.cutRecord = true;
            break;
        }
        const int start = r.pos();
        const int16_t code = r.i16();
        r.seek(start + length - 2);
        const int16_t endCode = r.i16();
        r.seek(start + 2);

        const bool good = recordCodesOk(code, endCode);
        InvRow row{InvItem(columns)};
        InvItem& item = row.texts;
        if (good) {
            item[0] = trimBlanks(r.text(50));
            if (category == invMalt) {
                setNum(row, category, "Qty", r.f64());
                setCol(item, category, "Units", unitName(category, r.i16()));
                setNum(row, category, "Cost", r.f64());
                setNum(row, category, "Extract", r.f64());
                r.skip(2);
                setNum(row, category, "Color", r.f64());
                r.skip(2);
                setCol(item, category, "Mash", r.i16() == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
                r.skip(10);
            } else {
                setNum(row, category, "Qty", r.f32());
                setCol(item, category, "Units", unitName(category, r.i16()));
                setNum(row, category, "Cost", r.f32());
                if (category == invHops) {
                    setNum(row, category, "Alpha", r.f32());
                    r.skip(10);
                } else if (category == invYeast) {
                    setNum(row, category, "Atten", double(r.f32()) * 100.0);
                    setCol(item, category, "Type", trimBlanks(r.text(10)));
                } else {
                    r.skip(10);
                }
            }
            readReorder(r, row, category);
            setCol(item, category, "Vintage", trimBlanks(r.text(50)));
        } else {
            ++result.badRecords;
        }
        r.seek(start + length);

        // The comment follows every record, a bad one too: skipping it keeps
        // the next read on the next record.
        if (r.remaining() < 2) {
            if (r.remaining() > 0) result.cutComment = true;
            if (good) result.rows.push_back(std::move(row));
            break;
        }
        const int16_t commentLength = r.i16();
        QString comment;
        if (commentLength > 0) {
            if (commentLength > r.remaining()) result.cutComment = true;
            const int n = std::min<int>(commentLength, r.remaining());
            comment = fromCp1252(QByteArrayView(bytes.constData() + r.pos(), n));
            r.skip(n);
        }
        if (good) {
            setCol(item, category, "Comments", trimBlanks(comment));
            result.rows.push_back(std::move(row));
        }
    }
    if (result.badRecords > 0) result.error = errBadInventoryRecord;
    return result;
}

int loadInventoryCategory(int category)
{
    if (!isInvCategory(category)) return 0;
    const QString name = inventoryFileName(category);
    const QString proc = QLatin1String(kLoaders[category]);
    const QString path = paths::dataFile(name);

    if (!QFile::exists(path)) {
        // A first start has no inventory: an empty category file, header only.
        paths::ensureDataFolders();
        return runWithRetry([&] { return saveWholeFile(path, encodeInvFileHeader()); }, name, proc);
    }
    QByteArray bytes;
    if (const int err = runWithRetry([&] { return readWholeFile(path, bytes); }, name, proc); err != errNone) return err;
    if (bytes.size() < kInvHeaderLength) {
        // The file is there, so it is no missing file: it was emptied or cut.
        reportDamagedFile(errBadInventoryRecord, path,
                          bytes.isEmpty() ? QStringLiteral("it is empty, so every item of the category is lost")
                                          : QStringLiteral("it ends inside its header, so no item could be read"),
                          proc);
        return errBadInventoryRecord;
    }
    InvFileContent content = decodeInventoryRows(category, bytes);
    inventory().appendRows(category, std::move(content.rows));
    if (content.error == errBadInventoryRecord) keepDamagedFile(path);
    if (content.error != 0) logError(content.error, 0, name, proc);
    if (content.cutRecord)
        reportDamagedFile(errBadInventoryRecord, path,
                          QStringLiteral("it ends in the middle of an item, so its last item could not be read"), proc);
    else if (content.cutComment)
        reportDamagedFile(errBadInventoryRecord, path,
                          QStringLiteral("it ends in the middle of the comment of its last item, so the end of that "
                                         "comment is lost"),
                          proc);
    if (content.error == 0 && (content.cutRecord || content.cutComment)) return errBadInventoryRecord;
    return content.error;
}

int saveInventory(int category)
{
    if (!isInvCategory(category)) return 0;
    // Files restored from a backup under the running program are newer than
    // the lists: they are not written over.
    if (dataRestored) return 0;
    const QString name = inventoryFileName(category);
    paths::ensureDataFolders();
    const QByteArray bytes = encodeInventoryFile(category, inventory().items(category));
    return runWithRetry([&] { return saveWholeFile(paths::dataFile(name), bytes); }, name,
                        QLatin1String(kSavers[category]));
}

} // namespace qv
