// Import files read a line at a time: the same text as the whole file read at
// once, lines bounded, the encoding settled by the whole file. And what an
// import says at its end about the records it left out or changed.
#include "common/ImportReader.h"
#include "common/TextRules.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Read {
    QStringList lines;
    QStringList ends;
    QList<bool> cut;
    int replaced = 0;
};

Read readAll(const QByteArray& bytes, qsizetype maxLine = kMaxImportLine)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ImportLineReader reader(buffer, maxLine);
    Read r;
    QString line;
    while (reader.next(line)) {
        r.lines << line;
        r.ends << reader.lineEnd().toString();
        r.cut << reader.cut();
    }
    EXPECT_EQ(reader.position(), reader.size());
    EXPECT_EQ(reader.error(), 0);
    r.replaced = reader.replacedCharacters();
    return r;
}

// The lines of the whole file decoded at once.
QStringList wholeFileLines(const QByteArray& bytes, int* replaced)
{
    QString text = decodeImportText(bytes, replaced);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(ImportReaderTest, LinesReadOneAtATimeAreTheWholeFilesLines)
{
    const QByteArray chunk(65535, 'a'); // one byte short of the reader's 64 KB pieces
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"every line end", "a\r\nb\nc\rd"},
        {"a last line end", "a\r\n"},
        {"an empty last line", "a\r\n\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBFx,y\r\n"},
        {"Windows-1252", "Gr\xfcn\r\n\x80 5\r\n"},
        {"UTF-8 with characters replaced", "Gr\xc3\xbcn \xe2\x98\x83 \xc5\x81\r\n"},
        {"CR LF across two pieces", chunk + "\r\nb"},
        {"a UTF-8 letter across two pieces", chunk + "\xc3\xbc\r\n"},
        // Valid UTF-8 for many pieces, then a byte that is not: the whole
        // file is Windows-1252, its first lines too.
        {"UTF-8 broken far on", "\xc3\xbc\r\n" + chunk + "\r\n" + chunk + "\xff\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int replaced = -1;
        const QStringList expected = wholeFileLines(c.bytes, &replaced);
        const Read r = readAll(c.bytes);
        EXPECT_EQ(r.lines, expected);
        EXPECT_EQ(r.replaced, replaced);
        EXPECT_FALSE(r.cut.contains(true));
    }
    EXPECT_EQ(readAll("a\r\nb\nc\rd").ends, (QStringList{"\r\n", "\n", "\r", ""}));
    EXPECT_EQ(readAll(chunk + "\r\nb").ends, (QStringList{"\r\n", ""}));
}

TEST(ImportReaderTest, ALineLongerThanTheBoundKeepsItsStartAndTheNextLineIsWhole)
{
    Read r = readAll("0123456789abc\r\nnext\r\n0123456789\r\n", 10);
    EXPECT_EQ(r.lines, (QStringList{"0123456789", "next", "0123456789"}));
    EXPECT_EQ(r.cut, (QList<bool>{true, false, false}));
    EXPECT_EQ(r.ends, (QStringList{"\r\n", "\r\n", "\r\n"}));
    // Characters, not bytes, in a UTF-8 file.
    r = readAll("\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\nx", 3);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("\u00fc\u00fc\u00fc"), "x"}));
    EXPECT_EQ(r.cut, (QList<bool>{true, false}));
}

// The closing message counts every record left out or changed and names the
// lines of the first few.
TEST(ImportReaderTest, TheClosingMessageTellsWhatWasLeftOutOrChanged)
{
    auto tally = [](QList<int> leftOut, QList<int> changed) {
        ImportTally t;
        for (int line : leftOut) t.leaveOut(line);
        for (int line : changed) t.change(line);
        return t;
    };
    const struct {
        const char* name;
        ImportTally tally;
        QStringList notes;
        const char* text;
        const char* title;
        bool warning;
    } cases[] = {
        {"clean", {}, {}, "Successfully Imported 4 Records", "Import Success", false},
        {"one left out", tally({7}, {}), {},
         "Imported 4 Records\n\n1 Record Left Out (Line 7)\n\nSee QVStatus.log for Details", "Import Incomplete", true},
        {"more than are named", tally({2, 3, 5, 8, 13, 21, 34}, {9, 10}), {},
         "Imported 4 Records\n\n7 Records Left Out (Lines 2, 3, 5, 8, 13 and 2 More)\n2 Records Changed (Lines 9, "
         "10)\n\nSee QVStatus.log for Details",
         "Import Incomplete", true},
        {"only changed, with a note", tally({}, {4}), {"2 Warning(s) detected during Import."},
         "Imported 4 Records\n\n1 Record Changed (Line 4)\n2 Warning(s) detected during Import.\n\nSee QVStatus.log "
         "for Details",
         "Import Success w/Warnings", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportClosing closing = importClosing(4, c.tally, QStringLiteral("Records"), c.notes);
        EXPECT_EQ(closing.text, QString::fromLatin1(c.text));
        EXPECT_EQ(closing.title, QString::fromLatin1(c.title));
        EXPECT_EQ(closing.warning, c.warning);
    }
}

} // namespace
