/*
 * Checks how records reach the disk and come back: fields packed into bytes, records of fixed
 * length reached by number, and whole files saved or copied into memory. File calls return a
 * number, 0 for success, which is compared with the named errors. Tests of a full disk make writes
 * to one named file fail after a set amount, and lift that again before they go on.
 */
#include "common/FileIO.h"
#include "common/RecordCodec.h"
#include "support/QvTest.h"

#include <QFile>
#include <cmath>
#include <functional>

using namespace qv;

namespace {

class RecordFilesTest : public test::QvTest {};

TEST_F(RecordFilesTest, CodecWritesLittleEndianPackedFields)
{
    RecordWriter w;
    w.i16(controlCode);
    w.i16(-2);
    w.i32(70000);
    w.f32(1.5f);
    w.f64(1.032);
    w.text(QString::fromUtf8("Café"), 6);
    w.text(QStringLiteral("Toolong"), 3);
    w.i16(endControlCode);
    // Low byte first and no padding between fields: 200 is c800 and 70000, hex 11170, is 70110100.
    // Text takes one byte a character, filled with blanks (20) or cut to its width.
    const QByteArray expected = QByteArray::fromHex("c800" "feff" "70110100" "0000c03f" "508d976e1283f03f"
                                                    "436166e92020" "546f6f" "2b01");
    EXPECT_EQ(w.data().toHex(), expected.toHex());

    // The bytes carry no types or lengths, so the reads must repeat the order and widths of the
    // writes.
    RecordReader r(w.data());
    EXPECT_EQ(r.i16(), 200);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 70000);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.f64(), 1.032);
    EXPECT_EQ(r.text(6), QString::fromUtf8("Café  "));
    EXPECT_EQ(r.text(3), QStringLiteral("Too"));
    EXPECT_EQ(r.i16(), 299);
    EXPECT_TRUE(r.ok());
    // A read past the end gives 0, which could be a real value; only ok() tells them apart.
    EXPECT_EQ(r.i16(), 0);
    EXPECT_FALSE(r.ok());
}

TEST_F(RecordFilesTest, RandomAccessByRecordNumber)
{
    const QString p = dataPath(QStringLiteral("T.dat"));
    RandomAccessFile f(p, 4);
    ASSERT_EQ(f.open(), 0);
    EXPECT_EQ(f.recordCount(), 0);
    // Records count from 1 and record n starts at byte (n - 1) * 4, so writing 2 before 1 still
    // ends as AAAABBBB.
    ASSERT_EQ(f.write(2, "BBBB"), 0);
    ASSERT_EQ(f.write(1, "AAAA"), 0);
    EXPECT_EQ(f.recordCount(), 2);
    QByteArray rec;
    ASSERT_EQ(f.read(2, rec), 0);
    EXPECT_EQ(rec, QByteArray("BBBB"));
    ASSERT_EQ(f.read(5, rec), 0); // past the end: zero bytes, no error
    EXPECT_EQ(rec, QByteArray(4, '\0'));
    EXPECT_EQ(f.read(0, rec), int(errBadRecordNumber));
    f.close();
    EXPECT_EQ(readFile(p), QByteArray("AAAABBBB"));
}

TEST_F(RecordFilesTest, OpenFailuresMapToPlatformNumbers)
{
    RandomAccessFile missingDir(path(QStringLiteral("NoSuchFolder/x.dat")), 4);
    EXPECT_EQ(missingDir.open(), int(errPathNotFound));
    RandomAccessFile missing(dataPath(QStringLiteral("none.dat")), 4);
    // With false a missing file is an error instead of being created.
    EXPECT_EQ(missing.open(false), int(errFileNotFound));
    QByteArray out;
    EXPECT_EQ(readWholeFile(dataPath(QStringLiteral("none.dat")), out), int(errFileNotFound));
    EXPECT_EQ(saveWholeFile(path(QStringLiteral("NoSuchFolder/x.dat")), "x"), int(errPathNotFound));
}

// A kept copy holds the file's bytes exactly, on either side of the size
// from which it asks for large pages, and tells the same errors as a read.
TEST_F(RecordFilesTest, AKeptFileCopyHoldsTheFilesBytes)
{
    const qsizetype large = qsizetype(2) << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), large - 1, large, large + 4097}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        // i * 7 alone repeats every 256 bytes, so all 4096-byte blocks would be alike; adding the
        // block number makes a swapped or repeated neighbour show.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 4096) & 0xff);
        const QString p = dataPath(QStringLiteral("QVInvMalt.dat"));
        ASSERT_EQ(saveWholeFile(p, bytes), 0);
        FileCopy copy;
        ASSERT_EQ(copy.read(p), int(errNone));
        ASSERT_EQ(copy.size(), size);
        EXPECT_TRUE(copy.bytes() == QByteArrayView(bytes));
    }
    FileCopy copy;
    EXPECT_EQ(copy.read(dataPath(QStringLiteral("none.dat"))), int(errFileNotFound));
    EXPECT_EQ(copy.size(), 0);
    EXPECT_EQ(copy.read(path(QStringLiteral("NoSuchFolder/x.dat"))), int(errPathNotFound));
}

TEST_F(RecordFilesTest, AFailedWholeFileSaveLeavesTheOldFile)
{
    const QString p = dataPath(QStringLiteral("QVStyle.dat"));
    ASSERT_EQ(saveWholeFile(p, "old contents"), 0);
    qv::testing::failWritesAfter(QStringLiteral("QVStyle.dat"), 3);
    EXPECT_EQ(saveWholeFile(p, "new contents that do not fit"), int(errDiskFull));
    qv::testing::failWritesAfter(QString(), 0);
    EXPECT_EQ(readFile(p), QByteArray("old contents"));
    ASSERT_EQ(saveWholeFile(p, "new"), 0);
    EXPECT_EQ(readFile(p), QByteArray("new"));
}

TEST_F(RecordFilesTest, FailingRecordWriteReportsDiskFull)
{
    RandomAccessFile f(dataPath(QStringLiteral("R.dat")), 4);
    ASSERT_EQ(f.open(), 0);
    // The first record's four bytes fit within 6, the second would need 8. The part of it that
    // fits must not count as a record.
    qv::testing::failWritesAfter(QStringLiteral("R.dat"), 6);
    EXPECT_EQ(f.write(1, "AAAA"), 0);
    EXPECT_EQ(f.write(2, "BBBB"), int(errDiskFull));
    qv::testing::failWritesAfter(QString(), 0);
    EXPECT_EQ(f.recordCount(), 1);
}

} // namespace
