// The batch-log file: the record at its byte offsets, listing, counting,
// free records and their reuse, damaged records, and saving.
#include "services/Global.h"
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogDocument.h"
#include "recipe/RecipeDocument.h"
#include "common/FileIO.h"
#include "library/RecipeStore.h"
#include "support/QvTest.h"
#include "support/RecipeFileBuilders.h"

#include <QFile>

namespace qv::test {
namespace {

// Offsets of BatchLogRec, written out apart from the codec.
namespace off {
// Checks the batch-log file at the level of bytes and records. Expected records are built by hand
// from the offsets below, so an error in the codec cannot hide behind the same error in the test.
// Tests write such records to the file, call the store functions and compare the listing, the
// counts, the free record or the raw bytes. A record is addressed by its place in the file,
// starting at 1, and an owner of 0 means it is free.
constexpr int recipeId = 2, batchNumber = 4, dateBrewed = 6, logStatus = 17, mashTime = 19, mashTemp = 123,
              mashInfusion = 227, spareNotes = 331, spargeVolume = 851, mashGravity = 875, pitchTemp = 931,
              readingCount = 939, readingType = 941, readingDate = 973, readingTemp = 1149, readingGravity = 1277,
              readingNote = 1405, dateConditioned = 2045, agedIn = 2056, conditioning = 2071,
              conditioningDetails = 2086, generalComments = 2126, mashVolume = 2638, grainWeight = 2646,
              qtyProduced = 2654, containerCapacity = 2670, containerUnits = 2686, spareText = 2690;
}

// Builds a sound record with the fields that listing and counting use. A test that needs a damaged
// one overwrites the codes afterwards.
RawRecord rawLog(int owner, int batch, int status = 0, const QByteArray& date = "May-03-2008")
{
    RawRecord r(kBatchLogRecordLength);
    r.codes().i16(off::recipeId, owner).i16(off::batchNumber, batch).text(off::dateBrewed, 11, date);
    r.i16(off::logStatus, status);
    // Both container units are set to -1, the value clampBatchLog falls back to for a unit out of
    // range.
    r.i16(off::containerUnits, -1).i16(off::containerUnits + 2, -1).text(off::spareText, 80, "");
    return r;
}

class BatchLogStoreTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        resetBatchLog();
        RecipeData recipe;
        recipe.recipe.recipeId = 4;
        currentRecipe().populateRecipeForm(recipe);
    }
    void TearDown() override
    {
        // Done first and in every case, so that a test stopped by a failed assertion cannot leave
        // writes failing for the next one.
        testing::failWritesAfter({}, 0);
        resetBatchLog();
        QvTest::TearDown();
    }
    QString logFile() const { return dataPath(QStringLiteral("QVBatchLog.dat")); }
    // The logs of recipe 4 listed; their highest batch number kept.
    void loadList() { maxBatchNo = LoadLogList(4, list); }
    BatchListModel list;
    // Starts at -1, so a 0 after loadList really came from LoadLogList.
    int16_t maxBatchNo = -1;
    // Replaces the whole file; the first entry in the list becomes record 1.
    void writeLogs(const QList<RawRecord>& records) { writeFile(logFile(), joinRecords(records)); }
    QStringList listed() const
    {
        QStringList out;
        for (const BatchListEntry& e : list.entries()) out << e.text + '|' + e.date + '|' + e.status + '|' + e.key;
        return out;
    }
};

// Encodes a filled record and compares it byte for byte with one laid out by hand, then decodes it
// and encodes it again to show that nothing is lost on the way back.
TEST_F(BatchLogStoreTest, RecordFieldsSitAtTheirOffsets)
{
    BatchLogRec r;
    r.recipeId = 7;
    r.batchNumber = 3;
    r.dateBrewed = QStringLiteral("May-03-2008");
    r.logStatus = 2;
    r.mashTime[0] = 60;
    r.mashTemp[0] = 152.4;
    r.mashInfusion[0] = 2.5;
    r.mashTime[11] = 10;
    r.spargeVolume = 4.5;
    r.mashGravity = 1.042;
    r.pitchTemp = 68;
    r.readingCount = 2;
    r.readingType[1] = 0;
    r.readingType[2] = 3;
    r.readingDate[1] = QStringLiteral("May-05-2008");
    r.readingTemp[2] = 66;
    r.readingGravity[2] = 1.012;
    r.readingNote[2] = QStringLiteral("racked");
    r.readingNote[5] = QStringLiteral("not in use"); // past readingCount: stays zero bytes
    r.dateConditioned = QStringLiteral("Jun-01-2008");
    r.agedIn = QStringLiteral("Bottles");
    r.conditioning = QStringLiteral("Priming");
    r.conditioningDetails = QStringLiteral("3/4 cup corn sugar");
    r.generalComments = QStringLiteral("Good \xe9t\xe9"); // Windows-1252 text
    r.mashVolume = 6;
    r.grainWeight = 10;
    r.qtyProduced = {48, 0};
    r.containerCapacity = {12, 0};
    r.containerUnits = {3, -1};

    RawRecord want(kBatchLogRecordLength);
    want.codes().i16(off::recipeId, 7).i16(off::batchNumber, 3).text(off::dateBrewed, 11, "May-03-2008");
    want.i16(off::logStatus, 2).f64(off::mashTime, 60).f64(off::mashTemp, 152.4).f64(off::mashInfusion, 2.5);
    // Doubles take 8 bytes, so the twelfth step is at 19 + 11 * 8 = 107.
    want.f64(off::mashTime + 11 * 8, 10);
    want.f64(off::spargeVolume, 4.5).f64(off::mashGravity, 1.042).f64(off::pitchTemp, 68);
    want.i16(off::readingCount, 2).i16(off::readingType + 2 * 2, 3);
    // Readings are counted from 1, with slot 0 left unused: reading 1 has its date at 973 + 11 =
    // 984 and reading 2 at 995. Both are within readingCount, so the date missing from reading 2
    // is written as an empty text field and not left as zero bytes.
    want.text(off::readingDate + 11, 11, "May-05-2008").text(off::readingDate + 22, 11, "");
    want.f64(off::readingTemp + 2 * 8, 66).f64(off::readingGravity + 2 * 8, 1.012);
    want.text(off::readingNote + 40, 40, "").text(off::readingNote + 80, 40, "racked");
    want.text(off::dateConditioned, 11, "Jun-01-2008").text(off::agedIn, 15, "Bottles");
    want.text(off::conditioning, 15, "Priming").text(off::conditioningDetails, 40, "3/4 cup corn sugar");
    want.text(off::generalComments, 512, "Good \xe9t\xe9");
    want.f64(off::mashVolume, 6).f64(off::grainWeight, 10).f64(off::qtyProduced, 48).f64(off::containerCapacity, 12);
    want.i16(off::containerUnits, 3).i16(off::containerUnits + 2, -1).text(off::spareText, 80, "");

    const QByteArray bytes = encodeBatchLog(r);
    ASSERT_EQ(bytes.size(), kBatchLogRecordLength);
    // Compared as hex text, so a mismatch can be read in the test's output.
    EXPECT_EQ(bytes.toHex().toStdString(), want.bytes().toHex().toStdString());
    // The 520 bytes from 331 reach exactly to spargeVolume at 851 and are written as zeros.
    EXPECT_EQ(bytes.mid(off::spareNotes, 520), QByteArray(520, '\0'));

    BatchLogRec back;
    ASSERT_TRUE(decodeBatchLog(bytes, back));
    EXPECT_EQ(encodeBatchLog(back), bytes);
    // The text is trimmed because a decoded field may carry its padding up to the full 512
    // characters.
    EXPECT_EQ(back.generalComments.trimmed(), QStringLiteral("Good \xe9t\xe9"));
}

TEST_F(BatchLogStoreTest, DamagedIndexesAreClampedBeforeUse)
{
    BatchLogRec r;
    r.logStatus = 9;
    r.readingCount = 40;
    r.readingType[3] = -2;
    r.containerUnits = {10, -7};
    clampBatchLog(r);
    EXPECT_EQ(r.logStatus, 0);
    // Slots 1 to 15 are the ones in use, so 40 comes down to 15, while an unknown status or type
    // falls back to 0.
    EXPECT_EQ(r.readingCount, 15);
    EXPECT_EQ(r.readingType[3], 0);
    EXPECT_EQ(r.containerUnits[0], -1);
    EXPECT_EQ(r.containerUnits[1], -1);
    r.readingCount = -3;
    clampBatchLog(r);
    EXPECT_EQ(r.readingCount, 0);
}

TEST_F(BatchLogStoreTest, EmptyOrMissingFileListsNothingAndCountsZero)
{
    loadList();
    EXPECT_TRUE(list.entries().isEmpty());
    EXPECT_EQ(maxBatchNo, 0);
    EXPECT_EQ(BatchLogCount(4), 0);
    // With no file at all the first record is the free one, and a missing file is no reason for a
    // message.
    EXPECT_EQ(findFreeBatchLogRecord(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(BatchLogStoreTest, FreedLogIsNeitherListedNorCountedAndIsReusedFirst)
{
    writeLogs({rawLog(4, 1, 1), rawLog(0, 2, 2, "Jun-10-2008"), rawLog(4, 3, 4, "7/4/2008"), rawLog(9, 1)});
    loadList();
    // The date "7/4/2008" is listed as Jul-04-2008, the form the other dates have. Batch 2 has
    // owner 0 and is missing, but its place still counts, so batch 3 keeps key B3.
    EXPECT_EQ(listed(), (QStringList{"1|May-03-2008|Primary|B1", "3|Jul-04-2008|Bottled|B3"}));
    EXPECT_EQ(maxBatchNo, 3);
    EXPECT_EQ(BatchLogCount(4), 2);
    EXPECT_EQ(BatchLogCount(9), 1);
    EXPECT_EQ(BatchLogCount(0), 1); // the free record still carries its codes
    // Record 2 is free, so it is offered before a fifth record is added at the end.
    EXPECT_EQ(findFreeBatchLogRecord(), 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(BatchLogStoreTest, DamagedRecordsAreSkippedAndReportedOnce)
{
    RawRecord badEnd = rawLog(4, 2);
    // A record has a code in its first two and its last two bytes; spoiling either one is enough
    // to have it ignored.
    badEnd.i16(kBatchLogRecordLength - 2, 298);
    RawRecord badStart = rawLog(4, 5);
    badStart.i16(0, 0);
    writeLogs({rawLog(4, 1), badEnd, badStart, rawLog(4, 3)});
    loadList();
    // Batch 3 is in record 4, so its key is B4: damaged records are skipped but keep their places.
    // Numbering only the good ones would point a later save or delete at the wrong record.
    EXPECT_EQ(listed(), (QStringList{"1|May-03-2008|New|B1", "3|May-03-2008|New|B4"}));
    // The damaged record with batch 5 does not raise the highest number.
    EXPECT_EQ(maxBatchNo, 3);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("Corrupted BatchLog Record(s) in QVBatchLog.dat, Bad Records "
                                                             "Ignored. A copy of the damaged file was put in ")));
    // Counting reads the file on its own and reports the damage again, once for both bad records.
    prompt.shown.clear();
    EXPECT_EQ(BatchLogCount(4), 2);
    EXPECT_EQ(prompt.shown.size(), 1);
}

TEST_F(BatchLogStoreTest, DamagedStatusInAValidRecordListsAsNew)
{
    writeLogs({rawLog(4, 1, 77)});
    loadList();
    // A status out of range does not make the record damaged; it is listed, with status 0 shown as
    // New.
    EXPECT_EQ(listed(), (QStringList{"1|May-03-2008|New|B1"}));
}

TEST_F(BatchLogStoreTest, AppendThatFailsLeavesTheFileAsItWas)
{
    writeLogs({rawLog(4, 1)});
    const QByteArray before = readFile(logFile());
    BatchLogRec r = newBatchLogRecord(4, 2, QStringLiteral("Dec-14-2026"), 0);
    // The failing write puts up a question, and Cancel ends the attempts.
    prompt.answers = {MsgAnswer::Cancel};
    testing::failWritesAfter(QStringLiteral("QVBatchLog"), 100);
    EXPECT_NE(writeBatchLogRecord(2, r), 0);
    testing::failWritesAfter({}, 0);
    // No part of the new record may stay behind, as a partial record would spoil the file's even
    // division into records.
    EXPECT_EQ(readFile(logFile()), before);
    EXPECT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(writeBatchLogRecord(2, r), 0);
    EXPECT_EQ(readFile(logFile()).size(), 2 * kBatchLogRecordLength);
}

TEST_F(BatchLogStoreTest, FreeingALogChangesOnlyItsOwner)
{
    writeLogs({rawLog(4, 1), rawLog(4, 2)});
    const QByteArray before = readFile(logFile());
    EXPECT_EQ(freeBatchLog(2), 0);
    QByteArray after = readFile(logFile());
    EXPECT_EQ(ownerOf(after.mid(kBatchLogRecordLength)), 0);
    // The owner starts 2 bytes into the record with its low byte first. Going from 4 to 0 changes
    // that byte alone, so putting it back must make the files equal.
    after[kBatchLogRecordLength + 2] = before[kBatchLogRecordLength + 2];
    EXPECT_EQ(after, before);
}

TEST_F(BatchLogStoreTest, DeletingARecipeFreesItsLogs)
{
    writeFile(dataPath(QStringLiteral("QVRecipe.dat")), joinRecords({rawRecipe(1, "Other"), rawRecipe(2, "Stout")}));
    writeLogs({rawLog(2, 1), rawLog(1, 1), rawLog(2, 2)});
    RecipeStore store;
    ASSERT_TRUE(store.deleteRecipe(2));
    // Records 1 and 3 belonged to recipe 2 and are freed; record 2 of recipe 1 stays. The lowest
    // freed record is the next to be used.
    EXPECT_EQ(BatchLogCount(2), 0);
    EXPECT_EQ(BatchLogCount(1), 1);
    EXPECT_EQ(findFreeBatchLogRecord(), 1);
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

TEST_F(BatchLogStoreTest, CountsFollowEveryChangeOfTheFile)
{
    writeLogs({rawLog(4, 1), rawLog(4, 2), rawLog(9, 1)});
    EXPECT_EQ(BatchLogCount(4), 2);
    EXPECT_EQ(freeBatchLog(2), 0);
    EXPECT_EQ(BatchLogCount(4), 1);
    // Record 4 is one past the end, so this write appends. Record 2, freed above, could have been
    // used but is not required.
    EXPECT_EQ(writeBatchLogRecord(4, newBatchLogRecord(4, 3, "Jun-01-2008", 0)), 0);
    EXPECT_EQ(BatchLogCount(4), 2);
    // A file replaced from outside (a restored backup) is read again.
    writeLogs({rawLog(4, 1)});
    // This change did not go through the store's own functions, so a count remembered from before
    // would still give 2 here.
    EXPECT_EQ(BatchLogCount(4), 1);
    EXPECT_EQ(BatchLogCount(9), 0);
}

} // namespace
} // namespace qv::test
