/*
 * Lays out recipe, item and comment records as raw little-endian bytes, and cuts a file's bytes
 * back into records. RawRecord holds one record, and its chained setters write at the offsets the
 * namespaces name. rawRecipe, rawItem and rawComment give a minimal record that a test can go on
 * changing before joinRecords puts several end to end. splitRecords, ownerOf and textAt read the
 * other way.
 */
#pragma once
// Builders for the recipe library's record files that put each field at its
// byte offset by hand, apart from the program's own codec, so tests can lay
// out a store (damaged or not) and read back what the program wrote.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace qv::test {

namespace recipeOffsets {
// Offsets count from the record's first byte, and neighbouring fields must meet: recipeName at 10
// takes 60 bytes, so styleName starts at 70 and initialVolume at 130.
inline constexpr int recipeId = 2, recipeType = 4, recipeUnitType = 6, itemCount = 8, recipeName = 10,
                     styleName = 70, initialVolume = 130, recipeVolumeUnits = 146, mashType = 190,
                     fermentUnits = 1204, fermentVessel = 1234, commentChunks = 1240, primingContainer = 1242,
                     carbonation = 1244, dateCreated = 1326, agingUnits = 1384, spareText = 1394, end = 1544;
}
namespace itemOffsets {
inline constexpr int recipeId = 2, itemType = 4, itemName = 6, quantity = 56, units = 64, unitCost = 66,
                     characteristic = 74, colorOrBoilTime = 82, mash = 90, spareText = 92, end = 112;
}
namespace commentOffsets {
inline constexpr int recipeId = 2, commentText = 4, end = 124;
}

class RawRecord {
public:
    // The length is fixed here: the setters neither grow the buffer nor check the offset, so a
    // field must end within it.
    explicit RawRecord(int length) : bytes_(length, '\0') {}

    RawRecord& i16(int offset, int value)
    {
        qToLittleEndian<int16_t>(static_cast<int16_t>(value), bytes_.data() + offset);
        return *this;
    }
    RawRecord& f64(int offset, double value)
    {
        // The bits pass through an integer of the same size so that the byte order is
        // little-endian on every machine.
        uint64_t u;
        std::memcpy(&u, &value, 8);
        qToLittleEndian<uint64_t>(u, bytes_.data() + offset);
        return *this;
    }
    // Latin-1 text, blank-padded to the width.
    RawRecord& text(int offset, int width, const QByteArray& s)
    {
        // Cutting first keeps a long text out of the next field and the padding count from going
        // negative.
        QByteArray t = s.left(width);
        t.append(QByteArray(width - t.size(), ' '));
        std::memcpy(bytes_.data() + offset, t.constData(), size_t(width));
        return *this;
    }
    RawRecord& codes(int first = 200, int last = 299)
    {
        // The closing code takes the last two bytes: 1544 in a recipe of 1546 bytes.
        i16(0, first);
        return i16(static_cast<int>(bytes_.size()) - 2, last);
    }
    const QByteArray& bytes() const { return bytes_; }
    int16_t i16At(int offset) const { return qFromLittleEndian<int16_t>(bytes_.constData() + offset); }

private:
    QByteArray bytes_;
};

inline RawRecord rawRecipe(int slot, const QByteArray& name, int itemCount = 0, int commentChunks = 0)
{
    RawRecord r(1546);
    r.codes().i16(recipeOffsets::recipeId, slot).i16(recipeOffsets::itemCount, itemCount);
    r.text(recipeOffsets::recipeName, 60, name).text(recipeOffsets::styleName, 60, "");
    r.i16(recipeOffsets::commentChunks, commentChunks).i16(recipeOffsets::recipeVolumeUnits, 1);
    return r;
}

inline RawRecord rawItem(int owner, const QByteArray& name, int itemType = 0, double quantity = 1, int units = 0)
{
    RawRecord r(114);
    r.codes().i16(itemOffsets::recipeId, owner).i16(itemOffsets::itemType, itemType);
    r.text(itemOffsets::itemName, 50, name).f64(itemOffsets::quantity, quantity).i16(itemOffsets::units, units);
    return r;
}

inline RawRecord rawComment(int owner, const QByteArray& text)
{
    RawRecord r(126);
    r.codes().i16(commentOffsets::recipeId, owner).text(commentOffsets::commentText, 120, text);
    return r;
}

inline QByteArray joinRecords(const QList<RawRecord>& records)
{
    QByteArray out;
    for (const RawRecord& r : records) out += r.bytes();
    return out;
}

// Splits a record file into its records (a partial tail kept as it is).
inline QList<QByteArray> splitRecords(const QByteArray& file, int length)
{
    // 250 bytes cut at 114 give pieces of 114, 114 and 22. The length must be above 0, or the loop
    // would not advance.
    QList<QByteArray> out;
    for (qsizetype at = 0; at < file.size(); at += length) out.append(file.mid(at, length));
    return out;
}

// The owner stands at offset 2 in all three record kinds; the record must hold at least 4 bytes.
inline int16_t ownerOf(const QByteArray& record) { return qFromLittleEndian<int16_t>(record.constData() + 2); }

inline QByteArray textAt(const QByteArray& record, int offset, int width) { return record.mid(offset, width); }

} // namespace qv::test
