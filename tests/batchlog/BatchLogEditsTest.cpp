// The batch log's own edits, without its windows: adding, changing and
// removing mash steps and readings, the comments, the limits of both lists,
// the type a new reading starts with and the status a reading type raises.
#include "BatchLogFixture.h"
#include "common/TextRules.h"

#include <functional>

namespace qv::test {
namespace {

class BatchLogEditsTest : public BatchLogTest {
protected:
    static BatchLogDocument& startNew()
    {
        resetBatchLog();
        listRecipeLogs();
        batchLog().newLog();
        return batchLog();
    }
    // A full list refuses the row with its notice.
    static void expectRefused(const RowAdded& added, const char* text)
    {
        EXPECT_EQ(added.row, -1);
        ASSERT_TRUE(added.notice);
        EXPECT_EQ(added.notice->text, text);
        EXPECT_EQ(added.notice->title, "Batch Log Error");
        EXPECT_EQ(added.notice->icon, MsgIcon::Information);
    }
    static QStringList readingTypes(const BatchLogDocument& log)
    {
        QStringList out;
        for (int i = 0; i < log.readingRows().rowCount(); ++i) out << log.readingRows().cellText(i, 0);
        return out;
    }
};

// Every operation that changes the log marks it changed and says so; one
// that changes nothing leaves it unchanged.
TEST_F(BatchLogEditsTest, EachEditMarksTheLogChangedAndANoOpDoesNot)
{
    using Log = BatchLogDocument;
    const struct {
        const char* name;
        std::function<void(Log&)> edit;
        bool changes;
    } edits[] = {
        {"add a mash step", [](Log& l) { EXPECT_EQ(l.addMashStep().row, 1); }, true},
        {"change a mash cell", [](Log& l) { l.setMashCell(0, MashColumn::Infusion, 2.5); }, true},
        {"remove a mash step", [](Log& l) { EXPECT_TRUE(l.removeMashStep(0)); }, true},
        {"add a reading", [](Log& l) { EXPECT_EQ(l.addReading().row, 1); }, true},
        {"change a reading's type", [](Log& l) { l.setReadingType(0, 2); }, true},
        {"change a reading's gravity", [](Log& l) { l.setReadingNumber(0, ReadingColumn::Gravity, 1.012); }, true},
        {"remove a reading", [](Log& l) { EXPECT_TRUE(l.removeReading(0)); }, true},
        {"change the comments", [](Log& l) { EXPECT_TRUE(l.setComments("Good day!")); }, true},
        {"the comments in other letters", [](Log& l) { EXPECT_TRUE(l.setComments("good day.")); }, true},
        {"the same mash cell", [](Log& l) { l.setMashCell(0, MashColumn::Time, 60); }, false},
        {"the same note", [](Log& l) { l.setReadingCell(0, ReadingColumn::Note, "pitched"); }, false},
        {"the same comments", [](Log& l) { EXPECT_FALSE(l.setComments("Good day.")); }, false},
        {"a mash row past the end", [](Log& l) { l.setMashCell(1, MashColumn::Time, 5); }, false},
        {"a reading row before the start", [](Log& l) { l.setReadingCell(-1, ReadingColumn::Note, "x"); }, false},
        {"a type outside the list", [](Log& l) { l.setReadingType(0, 4); }, false},
        // The type has its own operation, which carries the status rule.
        {"a type as a plain cell",
         [](Log& l) {
             l.setReadingCell(0, ReadingColumn::Type, "Final");
             EXPECT_EQ(l.readingRows().cellText(0, 0), "Primary");
         },
         false},
        {"remove a step past the end", [](Log& l) { EXPECT_FALSE(l.removeMashStep(1)); }, false},
        {"remove a reading past the end", [](Log& l) { EXPECT_FALSE(l.removeReading(1)); }, false},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        // Each from a log of one mash step, one reading and its comments, unchanged.
        Log& log = startNew();
        log.addMashEntry(60, 152, 0);
        ASSERT_EQ(log.addReading().row, 0);
        log.setReadingCell(0, ReadingColumn::Note, QStringLiteral("pitched"));
        log.setComments(QStringLiteral("Good day."));
        log.logReset();
        QList<bool> told;
        int commentSignals = 0;
        QObject::connect(&log, &Log::changedStateChanged, [&](bool changed) { told << changed; });
        QObject::connect(&log, &Log::commentsChanged, [&] { ++commentSignals; });

        e.edit(log);
        EXPECT_EQ(log.isChanged(), e.changes);
        EXPECT_EQ(told, e.changes ? QList<bool>{true} : QList<bool>{});
        EXPECT_EQ(commentSignals, log.comments() != QLatin1String("Good day.") ? 1 : 0);
    }
}

TEST_F(BatchLogEditsTest, MashStepsAreEditedInTheirListUpToTheLimit)
{
    BatchLogDocument& log = startNew();
    int inserted = 0, cells = 0, removed = 0;
    QObject::connect(log.mashRowsModel(), &RowModel::rowInserted, [&] { ++inserted; });
    QObject::connect(log.mashRowsModel(), &RowModel::cellChanged, [&] { ++cells; });
    QObject::connect(log.mashRowsModel(), &RowModel::rowRemoved, [&] { ++removed; });

    for (int i = 0; i < kMaxAddedMashSteps; ++i) {
        const RowAdded added = log.addMashStep();
        ASSERT_EQ(added.row, i);
        EXPECT_FALSE(added.notice);
        EXPECT_EQ(log.mashRows().row(i), (QStringList{"", "", ""}));
        log.setMashCell(i, MashColumn::Time, 10 + i);
        log.setMashCell(i, MashColumn::Temp, 150);
    }
    EXPECT_EQ(inserted, 11);
    EXPECT_EQ(cells, 22);

    expectRefused(log.addMashStep(), "Limited to 11 Mash Steps");
    EXPECT_EQ(log.mashRows().rowCount(), 11);

    // The rows behind a removed one move up; a save keeps what the list shows.
    ASSERT_TRUE(log.removeMashStep(0));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(log.mashRows().rowCount(), 10);
    EXPECT_EQ(log.mashRows().row(0), (QStringList{"11", "150", ""}));
    log.setMashCell(0, MashColumn::Infusion, 2.5);
    ASSERT_TRUE(log.save().saved);
    BatchLogRec back;
    ASSERT_TRUE(readBatchLogRecord(1, back));
    EXPECT_EQ(back.mashTime[0], 11);
    EXPECT_EQ(back.mashInfusion[0], 2.5);
    EXPECT_EQ(back.mashTime[9], 20);
    EXPECT_EQ(back.mashTime[10], 0);
}

// The first and the second reading start as "Primary"; from the third on a
// new reading takes the type of the one before it. Each starts on today's
// date with nothing else, and its type raises the status.
TEST_F(BatchLogEditsTest, ANewReadingTakesItsTypeAndTodaysDate)
{
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    const struct {
        const char* name;
        QList<int16_t> typesBefore; // set on the readings added before, in order
        const char* newType;
        int16_t status; // after the new reading, from "New"
    } cases[] = {
        {"the first", {}, "Primary", 1},
        {"the second after a secondary", {1}, "Primary", 2},
        {"the third after a tertiary", {0, 2}, "Tertiary", 3},
        {"the fourth after a final", {1, 0, 3}, "Final", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchLogDocument& log = startNew();
        for (int16_t type : c.typesBefore) log.setReadingType(log.addReading().row, type);
        const RowAdded added = log.addReading();
        ASSERT_EQ(added.row, c.typesBefore.size());
        EXPECT_FALSE(added.notice);
        EXPECT_EQ(log.readingRows().row(added.row), (QStringList{c.newType, "Dec-14-2026", "", "", ""}));
        EXPECT_EQ(log.status(), c.status);
    }
}

TEST_F(BatchLogEditsTest, AReadingsTypeRaisesTheStatusAndNeverLowersIt)
{
    const struct {
        int16_t statusBefore;
        int16_t type;
        int16_t statusAfter;
    } cases[] = {
        {0, 0, 1}, // "Primary" raises "New"
        {3, 0, 3}, // and leaves "Tertiary"
        {1, 1, 2}, {2, 1, 2}, {1, 2, 3},
        {2, 3, 4}, // "Final" gives "Bottled"
        {4, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.statusBefore << ", type " << c.type);
        BatchLogDocument& log = startNew();
        const int row = log.addReading().row;
        log.setStatus(c.statusBefore);
        log.setReadingType(row, c.type);
        EXPECT_EQ(log.readingRows().cellText(row, 0), readingTypeNames().at(c.type));
        EXPECT_EQ(log.status(), c.statusAfter);
    }

    // Choosing the type a reading has raises the status all the same; a
    // removed reading leaves it.
    BatchLogDocument& log = startNew();
    log.addReading();
    log.setStatus(0);
    log.setReadingType(0, 0);
    EXPECT_EQ(log.status(), 1);
    log.setReadingType(0, 3);
    ASSERT_TRUE(log.removeReading(0));
    EXPECT_EQ(log.status(), 4);
}

TEST_F(BatchLogEditsTest, ReadingsAreEditedUpToTheLimitAndKeepWhatIsTyped)
{
    BatchLogDocument& log = startNew();
    for (int i = 0; i < kMaxBatchReadings; ++i) ASSERT_EQ(log.addReading().row, i);
    expectRefused(log.addReading(), "Limited to 15 Readings");
    EXPECT_EQ(log.readingRows().rowCount(), 15);

    // A typed 0 stays in the row; the save reads the numbers from the texts.
    log.setReadingType(1, 1);
    log.setReadingNumber(1, ReadingColumn::Temp, 0);
    log.setReadingNumber(1, ReadingColumn::Gravity, 1.012);
    log.setReadingCell(1, ReadingColumn::Note, QStringLiteral("racked"));
    EXPECT_EQ(log.readingRows().row(1), (QStringList{"Secondary", log.readingRows().cellText(1, 1), "0", "1.012", "racked"}));
    ASSERT_TRUE(log.removeReading(0));
    EXPECT_EQ(readingTypes(log).first(), "Secondary");
    EXPECT_EQ(log.addReading().row, 14); // room again
    ASSERT_TRUE(log.save().saved);
    BatchLogRec back;
    ASSERT_TRUE(readBatchLogRecord(1, back));
    EXPECT_EQ(back.readingCount, 15);
    EXPECT_EQ(back.readingType[1], 1);
    EXPECT_EQ(back.readingGravity[1], 1.012);
    EXPECT_EQ(trimBlanks(back.readingNote[1]), "racked");
}

// The comments are held whole while the log is open; the record keeps 512
// characters of them.
TEST_F(BatchLogEditsTest, LongCommentsAreHeldWholeAndStoredCut)
{
    BatchLogDocument& log = startNew();
    const QString longText = QString(500, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    EXPECT_TRUE(log.setComments(longText));
    EXPECT_EQ(log.comments(), longText);
    ASSERT_TRUE(log.save().saved);
    EXPECT_EQ(log.comments(), longText);
    log.openLog(log.key());
    EXPECT_EQ(log.comments(), longText.left(512));
    EXPECT_FALSE(log.isChanged());
}

} // namespace
} // namespace qv::test
