#pragma once
// Reading and writing the three records of the recipe library at their byte
// offsets. Decoding fills every field as stored (texts with their padding);
// range checks belong to whoever puts a record to use.
#include "common/RecipeRecords.h"
#include "common/RecordCodec.h"

#include <QByteArray>
#include <cstdint>

namespace qv {

// Byte offset of the owner field (`recipeId`) in each of the three records.
inline constexpr int kOwnerFieldOffset = 2;

QByteArray encodeRecipeRecord(const RecipeRecord& r);
QByteArray encodeRecipeItem(const RecipeItemRecord& r);
QByteArray encodeCommentRecord(const CommentRecord& r);

// Each decoder fills `r` from the bytes and returns whether the record is
// sound: long enough and carrying the control codes 200 and 299.
bool decodeRecipeRecord(const QByteArray& bytes, RecipeRecord& r);
// The texts the list may show: a list that groups by neither style nor date
// needs only the name.
enum RecipeListTexts : unsigned {
    listTextName = 1,
    listTextStyle = 2,
    listTextDate = 4,
    listTextsAll = 7,
};
// Only what the recipe list shows and sorts by: codes, slot, type, unit type,
// item count, volume unit, mash type, and of name, style and creation date
// those asked for, without leading and trailing blanks as the list shows them
// (decoded without an untrimmed copy); the other fields keep their values.
// False for a damaged record, as above.
bool decodeTrimmedRecipeListFields(const QByteArray& bytes, RecipeRecord& r, unsigned texts = listTextsAll);
bool decodeRecipeItem(const QByteArray& bytes, RecipeItemRecord& r);
bool decodeCommentRecord(const QByteArray& bytes, CommentRecord& r);

// Quick looks at one raw record, without decoding it (hasRecordCodes: common/RecordCodec.h).
int16_t recordOwner(const char* record);

} // namespace qv
