/*
 * Turns recipe, ingredient and comment records into fixed-length byte blocks and back. The blocks
 * carry no field names or lengths, so a field's place follows from the widths of those before it,
 * and each encoder and its decoder must list the same fields in the same order. Both ends of a
 * record hold a control code, and a decoder accepts the bytes after checking the pair along with
 * the reader's own state. A separate partial decoder jumps to fixed offsets to spare a list the
 * cost of full decoding.
 */
#include "library/RecipeCodec.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"

#include <QtEndian>

namespace qv {

namespace {

// Shared by writer and reader: a width changed on one side alone would shift every field behind
// it.
constexpr int kMashCommentWidth = 40;
constexpr int kItemSpareWidth = 20;

} // namespace

// Needs at least four readable bytes, as neither length nor control codes are checked here. The
// bytes 2C 01 at offset 2 give 300 on a machine of any byte order.
int16_t recordOwner(const char* record) { return qFromLittleEndian<int16_t>(record + kOwnerFieldOffset); }

QByteArray encodeRecipeRecord(const RecipeRecord& r)
{
    RecordWriter w(kRecipeRecordLength);
    w.i16(r.controlCode);
    w.i16(r.recipeId);
    w.i16(r.recipeType);
    w.i16(r.recipeUnitType);
    w.i16(r.itemCount);
    w.text(r.recipeName, 60);
    w.text(r.styleName, 60);
    w.f64(r.initialVolume);
    w.f64(r.finalVolume);
    w.i16(r.recipeVolumeUnits);
    w.f64(r.color);
    w.i16(r.bitterness);
    w.f64(r.originalGravity);
    w.f64(r.finalGravity);
    w.f64(r.alcohol);
    w.f64(r.boilTime);
    w.i16(r.mashType);
    // The arrays go out whole, without a count, so their lengths in RecipeRecord are part of the
    // layout: one more element would move all later fields.
    for (double v : r.mashTemp) w.f64(v);
    for (double v : r.mashTime) w.f64(v);
    for (const QString& s : r.mashComments) w.text(s, kMashCommentWidth);
    w.f64(r.mashRate);
    w.f64(r.mashWaterVolume);
    w.f64(r.mashEfficiency);
    for (double v : r.spareMashValues1) w.f64(v);
    for (double v : r.spareMashValues2) w.f64(v);
    w.i16(r.spareInteger);
    w.f64(r.spargeVolume);
    w.i16(r.spargeUnits);
    w.f64(r.spargeTemp);
    w.f64(r.spargeRate);
    for (double v : r.fermentDuration) w.f64(v);
    for (int16_t v : r.fermentUnits) w.i16(v);
    for (double v : r.fermentTemp) w.f64(v);
    for (int16_t v : r.fermentVessel) w.i16(v);
    w.i16(r.commentChunks);
    w.i16(r.primingContainer);
    w.i16(r.carbonation);
    w.text(r.primingComments, 80);
    w.text(r.dateCreated, 11);
    w.text(r.idCode, 10);
    w.text(r.labelText, 35);
    w.i16(r.agingCount);
    w.i16(r.agingUnits);
    w.f64(r.agingTemp);
    w.text(r.spareText, 150);
    w.i16(r.endControlCode);
    // Catches a field added, dropped or resized, in builds with assertions on; two fields of equal
    // width swapped would pass.
    Q_ASSERT(w.size() == kRecipeRecordLength);
    return w.data();
}

// On failure the numeric fields of `r` are already overwritten, while its texts are untouched.
bool decodeTrimmedRecipeListFields(const QByteArray& bytes, RecipeRecord& r, unsigned texts)
{
    // Field offsets of the recipe record (see decodeRecipeRecord).
    constexpr int kNameAt = 10;
    // Ten bytes of codes, 120 of texts, six doubles and two 16-bit numbers after them: 10 + 120 +
    // 48 + 4 = 182, and the boil time's 8 make 190.
    constexpr int kMashTypeAt = 190;
    // Not derived from the field list, so it must be moved by hand when a field before the date
    // changes width.
    constexpr int kDateAt = 1326;
    constexpr int kEndCodeAt = kRecipeRecordLength - 2;
    RecordReader rd(bytes);
    r.controlCode = rd.i16();
    r.recipeId = rd.i16();
    r.recipeType = rd.i16();
    r.recipeUnitType = rd.i16();
    r.itemCount = rd.i16();
    // Passes name, style and the two volumes: 60 + 60 + 8 + 8 = 136, from offset 10 to the volume
    // unit at 146.
    rd.skip(136);
    r.recipeVolumeUnits = rd.i16();
    rd.seek(kMashTypeAt);
    r.mashType = rd.i16();
    rd.seek(kEndCodeAt);
    r.endControlCode = rd.i16();
    // Must stay ahead of the slices below: QByteArrayView::sliced requires its range to lie inside
    // the data, and the end code read above shows the record reaches that far.
    if (!rd.ok() || !recordCodesOk(r.controlCode, r.endControlCode)) return false;
    // The texts straight from the record bytes (the reader has checked the length).
    const QByteArrayView b(bytes);
    // `texts` is a bit mask: 5 asks for name and date and leaves the style as it was.
    if (texts & listTextName) r.recipeName = fromCp1252Trimmed(b.sliced(kNameAt, 60));
    if (texts & listTextStyle) r.styleName = fromCp1252Trimmed(b.sliced(kNameAt + 60, 60));
    if (texts & listTextDate) r.dateCreated = fromCp1252Trimmed(b.sliced(kDateAt, 11));
    return true;
}

// The verdict comes after all fields are assigned, so a false result leaves `r` overwritten and
// not fit for use.
bool decodeRecipeRecord(const QByteArray& bytes, RecipeRecord& r)
{
    RecordReader rd(bytes);
    r.controlCode = rd.i16();
    r.recipeId = rd.i16();
    r.recipeType = rd.i16();
    r.recipeUnitType = rd.i16();
    r.itemCount = rd.i16();
    r.recipeName = rd.text(60);
    r.styleName = rd.text(60);
    r.initialVolume = rd.f64();
    r.finalVolume = rd.f64();
    r.recipeVolumeUnits = rd.i16();
    r.color = rd.f64();
    r.bitterness = rd.i16();
    r.originalGravity = rd.f64();
    r.finalGravity = rd.f64();
    r.alcohol = rd.f64();
    r.boilTime = rd.f64();
    r.mashType = rd.i16();
    for (double& v : r.mashTemp) v = rd.f64();
    for (double& v : r.mashTime) v = rd.f64();
    for (QString& s : r.mashComments) s = rd.text(kMashCommentWidth);
    r.mashRate = rd.f64();
    r.mashWaterVolume = rd.f64();
    r.mashEfficiency = rd.f64();
    for (double& v : r.spareMashValues1) v = rd.f64();
    for (double& v : r.spareMashValues2) v = rd.f64();
    r.spareInteger = rd.i16();
    r.spargeVolume = rd.f64();
    r.spargeUnits = rd.i16();
    r.spargeTemp = rd.f64();
    r.spargeRate = rd.f64();
    for (double& v : r.fermentDuration) v = rd.f64();
    for (int16_t& v : r.fermentUnits) v = rd.i16();
    for (double& v : r.fermentTemp) v = rd.f64();
    for (int16_t& v : r.fermentVessel) v = rd.i16();
    r.commentChunks = rd.i16();
    r.primingContainer = rd.i16();
    r.carbonation = rd.i16();
    r.primingComments = rd.text(80);
    r.dateCreated = rd.text(11);
    r.idCode = rd.text(10);
    r.labelText = rd.text(35);
    r.agingCount = rd.i16();
    r.agingUnits = rd.i16();
    r.agingTemp = rd.f64();
    r.spareText = rd.text(150);
    r.endControlCode = rd.i16();
    return rd.ok() && recordCodesOk(r.controlCode, r.endControlCode);
}

QByteArray encodeRecipeItem(const RecipeItemRecord& r)
{
    RecordWriter w(kRecipeItemRecordLength);
    w.i16(r.controlCode);
    w.i16(r.recipeId);
    w.i16(r.itemType);
    w.text(r.itemName, 50);
    w.f64(r.quantity);
    w.i16(r.units);
    w.f64(r.unitCost);
    w.f64(r.characteristic);
    w.f64(r.colorOrBoilTime);
    w.i16(r.mash);
    // The spare field is never filled by the program: it goes back as it came,
    // zero bytes in a record that never had any.
    QByteArray spare = r.spareText.left(kItemSpareWidth);
    // Together with the cut above this gives exactly 20 bytes: 25 lose their last five, 3 gain 17
    // zeros.
    spare.resize(kItemSpareWidth, '\0');
    w.bytes(spare);
    w.i16(r.endControlCode);
    Q_ASSERT(w.size() == kRecipeItemRecordLength);
    return w.data();
}

bool decodeRecipeItem(const QByteArray& bytes, RecipeItemRecord& r)
{
    RecordReader rd(bytes);
    r.controlCode = rd.i16();
    r.recipeId = rd.i16();
    r.itemType = rd.i16();
    r.itemName = rd.text(50);
    r.quantity = rd.f64();
    r.units = rd.i16();
    r.unitCost = rd.f64();
    r.characteristic = rd.f64();
    r.colorOrBoilTime = rd.f64();
    r.mash = rd.i16();
    // Copied as raw bytes, not decoded as text, so that encoding returns them unchanged. Taking
    // them does not advance the reader, hence the skip that follows; mid() shortens its result on
    // a truncated record instead of failing.
    r.spareText = bytes.mid(rd.pos(), kItemSpareWidth);
    rd.skip(kItemSpareWidth);
    r.endControlCode = rd.i16();
    return rd.ok() && recordCodesOk(r.controlCode, r.endControlCode);
}

// The record holds its recipe's id but no sequence number, so the order of several chunks has to
// be kept by the caller.
QByteArray encodeCommentRecord(const CommentRecord& r)
{
    RecordWriter w(kCommentRecordLength);
    w.i16(r.controlCode);
    w.i16(r.recipeId);
    w.text(r.commentText, kCommentChunkLength);
    w.i16(r.endControlCode);
    Q_ASSERT(w.size() == kCommentRecordLength);
    return w.data();
}

bool decodeCommentRecord(const QByteArray& bytes, CommentRecord& r)
{
    RecordReader rd(bytes);
    r.controlCode = rd.i16();
    r.recipeId = rd.i16();
    r.commentText = rd.text(kCommentChunkLength);
    r.endControlCode = rd.i16();
    // A cut-off record fails here even though its first fields were read.
    return rd.ok() && recordCodesOk(r.controlCode, r.endControlCode);
}

} // namespace qv
