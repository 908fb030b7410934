/*
 * Holds the binary recipe codec to golden bytes kept as annotated hex text. A record filled in
 * code must encode to exactly those bytes, and the bytes must decode to the same values and encode
 * back unchanged. Records with wrong codes, a short length or zeroed contents must be refused,
 * while reserved bytes pass through untouched and overlong text leaves the next field in place.
 * The last test compares the shorter list decoding with the full one. goldenRecipe and its hex
 * file describe one record, so a change to either needs the same change in the other.
 */
#include "library/RecipeCodec.h"
#include "common/TextRules.h"
#include "support/QvTest.h"
#include "support/RecipeFileBuilders.h"

#include <QFile>

using namespace qv;

namespace {

// Reads a hand-written hex file: byte pairs, "hh*n" repeats, "#" comments.
QByteArray readHexGolden(const QString& name)
{
    QFile f(test::testDataPath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray out;
    for (QByteArray line : f.readAll().split('\n')) {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0) line.truncate(hash);
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (token.isEmpty()) continue;
            const qsizetype star = token.indexOf('*');
            if (star >= 0) {
                // The count after the star is decimal and the byte before it is hex: 20*51 appends
                // fifty-one bytes of 0x20. Just the first byte left of the star is repeated, so
                // that part must hold a full byte.
                out.append(QByteArray(token.mid(star + 1).toInt(), char(QByteArray::fromHex(token.left(star))[0])));
            } else {
                out.append(QByteArray::fromHex(token));
            }
        }
    }
    return out;
}

// Expects s to be no longer than width, since it adds blanks and cuts nothing. "Amber Ale" at
// width 60 gets 51 blanks, the form in which the decoder returns a text field.
QString padded(const QString& s, int width) { return s + QString(width - s.size(), QLatin1Char(' ')); }

RecipeRecord goldenRecipe()
{
    RecipeRecord r;
    r.recipeId = 7;
    r.recipeType = 1;
    r.recipeUnitType = 2;
    r.itemCount = 3;
    r.recipeName = padded(QStringLiteral("Amber Ale"), 60);
    r.styleName = padded(QStringLiteral("M\u00e4rzen"), 60);
    r.initialVolume = 6.5;
    r.finalVolume = 5.25;
    r.recipeVolumeUnits = 1;
    r.color = 12.5;
    r.bitterness = 35;
    r.originalGravity = 1.052;
    r.finalGravity = 1.013;
    r.alcohol = 5.1;
    r.boilTime = 90;
    r.mashType = 3;
    r.mashTemp[0] = 152;
    r.mashTemp[1] = 168;
    r.mashTime[0] = 60;
    r.mashTime[1] = 10;
    // Fills every comment slot with blanks first, because a decoded record has no empty strings
    // here; the two real comments must be set after this loop or it would wipe them.
    for (QString& s : r.mashComments) s = padded(QString(), 40);
    r.mashComments[0] = padded(QStringLiteral("Sacch rest 152\u00b0F"), 40);
    r.mashComments[1] = padded(QStringLiteral("Mash out"), 40);
    r.mashRate = 1.25;
    r.mashWaterVolume = 3.75;
    r.mashEfficiency = 72;
    r.spareMashValues2[12] = -1.5;
    r.spareInteger = -2;
    r.spargeVolume = 4.5;
    r.spargeUnits = 4;
    r.spargeTemp = 170;
    r.spargeRate = 0.5;
    r.fermentDuration = {7, 14, 0};
    r.fermentUnits = {0, 1, -1};
    r.fermentTemp = {65, 60, 0};
    r.fermentVessel = {1, 2, -1};
    r.commentChunks = 2;
    r.primingContainer = 2;
    r.carbonation = 1;
    r.primingComments = padded(QStringLiteral("3/4 cup corn sugar"), 80);
    // Exactly 11 characters, so unlike the other texts it needs no padding to compare equal after
    // decoding.
    r.dateCreated = QStringLiteral("Dec-14-2026");
    r.idCode = padded(QStringLiteral("AA-07"), 10);
    r.labelText = padded(QStringLiteral("Autumn Amber"), 35);
    r.agingCount = 3;
    r.agingUnits = 1;
    r.agingTemp = -9999.0;
    r.spareText = padded(QString(), 150);
    return r;
}

class RecipeCodecTest : public test::QvTest {};

TEST_F(RecipeCodecTest, RecipeRecordMatchesTheGoldenBytes)
{
    const QByteArray golden = readHexGolden(QStringLiteral("recipe-record.hex"));
    ASSERT_EQ(golden.size(), kRecipeRecordLength);
    // Both sides are turned into hex strings so that a mismatch prints as readable digits instead
    // of raw bytes.
    EXPECT_EQ(encodeRecipeRecord(goldenRecipe()).toHex().toStdString(), golden.toHex().toStdString());

    RecipeRecord r;
    ASSERT_TRUE(decodeRecipeRecord(golden, r));
    const RecipeRecord g = goldenRecipe();
    EXPECT_EQ(r.recipeId, 7);
    EXPECT_EQ(r.itemCount, 3);
    EXPECT_EQ(r.recipeName, g.recipeName);
    EXPECT_EQ(r.styleName, g.styleName);
    EXPECT_EQ(r.originalGravity, 1.052);
    EXPECT_EQ(r.mashType, 3);
    EXPECT_EQ(r.mashComments[0], g.mashComments[0]);
    EXPECT_EQ(r.spareMashValues2[12], -1.5);
    EXPECT_EQ(r.spareInteger, -2);
    EXPECT_EQ(r.spargeUnits, 4);
    EXPECT_EQ(r.fermentUnits[2], -1);
    EXPECT_EQ(r.fermentVessel[1], 2);
    EXPECT_EQ(r.commentChunks, 2);
    EXPECT_EQ(r.dateCreated, g.dateCreated);
    EXPECT_EQ(r.labelText, g.labelText);
    EXPECT_EQ(r.agingTemp, -9999.0);
    // Covers the fields not compared one by one above: a value decoded wrongly there would
    // normally change the bytes when written again.
    EXPECT_EQ(encodeRecipeRecord(r), golden);
}

TEST_F(RecipeCodecTest, ItemAndCommentRecordsMatchTheGoldenBytes)
{
    const QByteArray itemGolden = readHexGolden(QStringLiteral("recipe-item.hex"));
    ASSERT_EQ(itemGolden.size(), kRecipeItemRecordLength);
    RecipeItemRecord item;
    item.recipeId = 7;
    item.itemType = 0;
    item.itemName = QStringLiteral("Pale Malt (2-row)");
    item.quantity = 8.5;
    item.units = 2;
    item.unitCost = 1.35;
    item.characteristic = 1.037;
    item.colorOrBoilTime = 2.0;
    item.mash = -1;
    EXPECT_EQ(encodeRecipeItem(item).toHex().toStdString(), itemGolden.toHex().toStdString());
    RecipeItemRecord back;
    ASSERT_TRUE(decodeRecipeItem(itemGolden, back));
    // The name went in without padding and comes back filled to 50 characters, so the expected
    // value has to be padded too.
    EXPECT_EQ(back.itemName, padded(item.itemName, 50));
    EXPECT_EQ(back.unitCost, 1.35);
    EXPECT_EQ(back.mash, -1);
    EXPECT_EQ(back.spareText, QByteArray(20, '\0'));
    EXPECT_EQ(encodeRecipeItem(back), itemGolden);

    const QByteArray commentGolden = readHexGolden(QStringLiteral("comment-record.hex"));
    ASSERT_EQ(commentGolden.size(), kCommentRecordLength);
    CommentRecord c;
    c.recipeId = 7;
    c.commentText = QStringLiteral("First line\r\nSecond line");
    EXPECT_EQ(encodeCommentRecord(c).toHex().toStdString(), commentGolden.toHex().toStdString());
    CommentRecord cback;
    ASSERT_TRUE(decodeCommentRecord(commentGolden, cback));
    // The text with its CR LF is 23 characters long, so 97 blanks follow it in the 120 character
    // field.
    EXPECT_EQ(cback.commentText, padded(c.commentText, 120));
}

TEST_F(RecipeCodecTest, ReservedBytesSurviveARoundTrip)
{
    // Whatever another writer left in the reserved fields goes back unchanged.
    QByteArray bytes = test::rawRecipe(3, "Stout").bytes();
    // Runs from 100 to 249 and so crosses byte values that Windows-1252 leaves undefined, such as
    // 0x81. The field is held as a QString, and a conversion that loses such bytes would fail the
    // comparison below.
    for (int i = 0; i < 150; ++i) bytes[test::recipeOffsets::spareText + i] = char(i + 100);
    RecipeRecord r;
    ASSERT_TRUE(decodeRecipeRecord(bytes, r));
    EXPECT_EQ(encodeRecipeRecord(r), bytes);

    QByteArray item = test::rawItem(3, "Hops", 1).bytes();
    for (int i = 0; i < 20; ++i) item[test::itemOffsets::spareText + i] = char(0x80 + i);
    RecipeItemRecord it;
    ASSERT_TRUE(decodeRecipeItem(item, it));
    EXPECT_EQ(encodeRecipeItem(it), item);
}

TEST_F(RecipeCodecTest, DamagedOrShortRecordsAreNotSound)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The first two cases alter one code each, so a decoder that looks at just the start or just
    // the end is caught.
    const Case cases[] = {
        {"start code 201", test::rawRecipe(1, "A").codes(201, 299).bytes()},
        {"end code 0", test::rawRecipe(1, "A").codes(200, 0).bytes()},
        {"truncated", test::rawRecipe(1, "A").bytes().left(1000)},
        {"zero bytes", QByteArray(kRecipeRecordLength, '\0')},
    };
    for (const Case& c : cases) {
        RecipeRecord r;
        EXPECT_FALSE(decodeRecipeRecord(c.bytes, r)) << c.what;
    }
    RecipeItemRecord item;
    EXPECT_FALSE(decodeRecipeItem(test::rawItem(1, "x").codes(200, 298).bytes(), item));
    EXPECT_FALSE(decodeRecipeItem(test::rawItem(1, "x").bytes().left(113), item));
    CommentRecord c;
    EXPECT_FALSE(decodeCommentRecord(test::rawComment(1, "x").codes(0, 299).bytes(), c));
    // The same builder with its codes untouched must decode, which shows that the refusal above
    // came from the code and not from the builder.
    EXPECT_TRUE(decodeCommentRecord(test::rawComment(1, "x").bytes(), c));
}

TEST_F(RecipeCodecTest, LongTextsAreCutToTheirWidth)
{
    RecipeRecord r = goldenRecipe();
    r.recipeName = QString(70, QLatin1Char('x'));
    const QByteArray bytes = encodeRecipeRecord(r);
    ASSERT_EQ(bytes.size(), kRecipeRecordLength);
    EXPECT_EQ(bytes.mid(test::recipeOffsets::recipeName, 60), QByteArray(60, 'x'));
    // The 70 character name must lose its last 10 characters and not run into the next field. In
    // the literal the hex escape ends at e4 because r is no hex digit; a letter from a to f there
    // would be swallowed.
    EXPECT_EQ(bytes.mid(test::recipeOffsets::styleName, 6), QByteArray("M\xe4rzen"));
}

// Texts from the list decoding come back trimmed, so the padded texts of the full record are
// trimmed before comparing; numbers must match as they are.
TEST(RecipeListFieldsTest, ListDecodingReadsTheSameFieldsAsTheWholeRecord)
{
    const QByteArray golden = readHexGolden(QStringLiteral("recipe-record.hex"));
    RecipeRecord whole, list;
    ASSERT_TRUE(decodeRecipeRecord(golden, whole));
    ASSERT_TRUE(decodeTrimmedRecipeListFields(golden, list));
    EXPECT_EQ(list.recipeId, whole.recipeId);
    EXPECT_EQ(list.recipeType, whole.recipeType);
    EXPECT_EQ(list.recipeUnitType, whole.recipeUnitType);
    EXPECT_EQ(list.itemCount, whole.itemCount);
    EXPECT_EQ(list.recipeName, trimBlanks(whole.recipeName));
    EXPECT_EQ(list.styleName, trimBlanks(whole.styleName));
    EXPECT_EQ(list.recipeVolumeUnits, whole.recipeVolumeUnits);
    EXPECT_EQ(list.mashType, whole.mashType);
    EXPECT_EQ(list.dateCreated, trimBlanks(whole.dateCreated));
    QByteArray damaged = golden;
    // Zeroes the final byte, far from the fields the list needs, to show that the short decoding
    // still checks the end of the record.
    damaged[kRecipeRecordLength - 1] = 0;
    EXPECT_FALSE(decodeTrimmedRecipeListFields(damaged, list));
}

} // namespace
