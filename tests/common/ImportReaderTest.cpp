// Import files read a line at a time: the same text as the whole file read at
// once, lines bounded, the encoding settled by the whole file. And what an
// import says at its end about the records it left out or changed.
#include "common/ImportReader.h"
#include "common/TextRules.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The lists run in step: entry i of each belongs to line i. An end is the text of that line's
// terminator, empty for a last line without one.
struct Read {
    QStringList lines;
    QStringList ends;
    QList<bool> cut;
    int replaced = 0;
};

// Drains a reader over an in-memory file, then checks that it stopped at the end of the bytes and
// without an error, so lines that match cannot hide a file read only halfway. The bytes are copied
// because QBuffer works on an array it may also write to.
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
        // The line end and the cut mark tell of the line just read, so both are taken before
        // next() moves on.
        r.ends << reader.lineEnd().toString();
        r.cut << reader.cut();
    }
    EXPECT_EQ(reader.position(), reader.size());
    EXPECT_EQ(reader.error(), 0);
    // Taken after the last line, when the count covers the whole file and can be held against the
    // one from decodeImportText.
    r.replaced = reader.replacedCharacters();
    return r;
}

// The lines of the whole file decoded at once.
QStringList wholeFileLines(const QByteArray& bytes, int* replaced)
{
    QString text = decodeImportText(bytes, replaced);
    // CR LF has to go first. Were single CRs turned into LF before it, "a\r\nb" would become
    // "a\n\nb" and give three lines for two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end leaves one empty piece after it, which is no line. Only one is dropped:
    // "a\r\n\r\n" splits into "a", "", "" and keeps its real empty second line, while an empty
    // file splits into one empty piece and ends with no lines.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(ImportReaderTest, LinesReadOneAtATimeAreTheWholeFilesLines)
{
    // With this in front, the next byte is the last of the first piece: in chunk + "\r\nb" the CR
    // ends one piece and the LF opens the next, and the two bytes of the "ü" are parted in the
    // same way.
    const QByteArray chunk(65535, 'a'); // one byte short of the reader's 64 KB pieces
    // Literals such as "1\x1A" "688,18" are in two parts because a hex escape takes in every hex
    // digit after it; joined, the 688 would become part of the escape.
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
        {"the substitute byte in Windows-1252", "1\x1A" "688,18\r\n\xfc\r\n"},
        {"the substitute byte in UTF-8", "1\x1A" "688,18\r\n\xc3\xbc\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a count no reader can return, so a decoder that never set it would fail the
        // comparison below.
        int replaced = -1;
        const QStringList expected = wholeFileLines(c.bytes, &replaced);
        const Read r = readAll(c.bytes);
        EXPECT_EQ(r.lines, expected);
        EXPECT_EQ(r.replaced, replaced);
        // Holds for the 65535-character lines too, so kMaxImportLine must not be set below that
        // length without changing these cases.
        EXPECT_FALSE(r.cut.contains(true));
    }
    EXPECT_EQ(readAll("a\r\nb\nc\rd").ends, (QStringList{"\r\n", "\n", "\r", ""}));
    // Older exports wrote the substitute byte for a grouping blank their code
    // page lacked: it reads as the no-break space whatever the file's
    // encoding, and is counted as replaced.
    for (const QByteArray& file : {QByteArray("1\x1A" "688,18 \xfc"), QByteArray("1\x1A" "688,18 \xc3\xbc")}) {
        int replaced = 0;
        EXPECT_EQ(decodeImportText(file, &replaced), QStringLiteral("1\u00A0" "688,18 \u00fc"));
        EXPECT_EQ(replaced, 1);
    }
    // The parted CR LF is still one line end. Taken as a CR and then an LF, it would add an empty
    // line between the two.
    EXPECT_EQ(readAll(chunk + "\r\nb").ends, (QStringList{"\r\n", ""}));
}

TEST(ImportReaderTest, ALineLongerThanTheBoundKeepsItsStartAndTheNextLineIsWhole)
{
    // The first line has 13 characters: ten are kept, "abc" is dropped, and its CR LF is still
    // reported. The last line has exactly ten and is not cut, so the bound itself is allowed.
    Read r = readAll("0123456789abc\r\nnext\r\n0123456789\r\n", 10);
    EXPECT_EQ(r.lines, (QStringList{"0123456789", "next", "0123456789"}));
    EXPECT_EQ(r.cut, (QList<bool>{true, false, false}));
    EXPECT_EQ(r.ends, (QStringList{"\r\n", "\r\n", "\r\n"}));
    // Characters, not bytes, in a UTF-8 file.
    r = readAll("\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\nx", 3);
    // Four letters of two bytes each, bound 3: three letters stay, which are six bytes. A bound on
    // bytes would have stopped within the second letter.
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("\u00fc\u00fc\u00fc"), "x"}));
    EXPECT_EQ(r.cut, (QList<bool>{true, false}));
}

// The closing message counts every record left out or changed and names the
// lines of the first few.
TEST(ImportReaderTest, TheClosingMessageTellsWhatWasLeftOutOrChanged)
{
    // Builds a tally from line numbers alone, in the order given, which is the order the message
    // names them in.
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
        // The 4 is the number imported and is shown as passed, whatever the tally holds. The noun
        // is passed in the plural, and a count of one makes it "1 Record" and "Line". Of seven
        // lines left out five are named, leaving "2 More". A record left out makes the title
        // "Import Incomplete"; the case with only a change and a note is still a success, with
        // warnings.
        const ImportClosing closing = importClosing(4, c.tally, QStringLiteral("Records"), c.notes);
        EXPECT_EQ(closing.text, QString::fromLatin1(c.text));
        EXPECT_EQ(closing.title, QString::fromLatin1(c.title));
        EXPECT_EQ(closing.warning, c.warning);
    }
}

// fields, lines and cut have one entry for each record. The separator is the sign the fields are
// split at; found is what the file showed, and is null where no line shows one, though the
// separator is then still a comma.
struct Records {
    QList<QStringList> fields;
    QList<int> lines;
    QList<bool> cut;
    QChar separator, found;
};

Records readRecords(const QByteArray& bytes, bool quotesAsExported = false)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CsvRecordReader reader(buffer);
    // Set before the first record is read, as it changes the text of the fields: 5" pipe stays as
    // it is by default and becomes 5' pipe with this on, and a doubled quote becomes one
    // apostrophe.
    reader.setQuotesAsExported(quotesAsExported);
    Records r;
    // Asked before any record is read, so the reader has to look ahead for the separator and still
    // deliver the first record whole.
    r.separator = reader.separator();
    r.found = reader.foundSeparator();
    CsvRecord record;
    while (reader.next(record)) {
        // Each field has its own quoted mark, so the two lists must stay equally long.
        EXPECT_EQ(record.quoted.size(), record.fields.size());
        r.fields << record.fields;
        r.lines << record.line;
        r.cut << record.cut;
    }
    EXPECT_EQ(reader.lines().error(), 0);
    return r;
}

// Fields as spreadsheet programs write them, each file read into its records.
TEST(ImportReaderTest, CsvRecordsAreTheFieldsASpreadsheetWrote)
{
    using L = QList<QStringList>;
    const struct {
        const char* name;
        QByteArray bytes;
        L records;
        QList<int> lines; // the line each record starts on
        // "a,b;c,d" is split at its commas, and the commas inside quotes in "a,b,c";d;e leave the
        // semicolon as the sign. Where the first line has neither, the second decides, so "1,5" in
        // the style file stays one field.
        char separator;
    } cases[] = {
        {"plain", "a,b,c\r\nd,e,f\r\n", L{{"a", "b", "c"}, {"d", "e", "f"}}, {1, 2}, ','},
        {"an empty last cell is its own line's", "qv,Malt,A1,2,Lbs,3,\r\nqv,Hops,B,1,Oz,2,\r\n",
         L{{"qv", "Malt", "A1", "2", "Lbs", "3", ""}, {"qv", "Hops", "B", "1", "Oz", "2", ""}}, {1, 2}, ','},
        {"a doubled quote is one quote", "qv,\"Crystal \"\"Dark\"\"\",2\r\n", L{{"qv", "Crystal \"Dark\"", "2"}}, {1}, ','},
        {"a quoted separator", "\"Crystal, 60L\",1.5\r\n", L{{"Crystal, 60L", "1.5"}}, {1}, ','},
        {"a line break in quotes", "h,x\r\n\"first\r\nsecond\",2\r\nnext,3\r\n",
         L{{"h", "x"}, {"first\r\nsecond", "2"}, {"next", "3"}}, {1, 2, 4}, ','},
        {"a line feed in quotes in a CR LF file", "h,x\r\n\"a\nb\",2\r\n", L{{"h", "x"}, {"a\nb", "2"}}, {1, 2}, ','},
        {"LF line ends", "a,b\nc,\n", L{{"a", "b"}, {"c", ""}}, {1, 2}, ','},
        {"no line end at the end", "a,b\r\nc,d", L{{"a", "b"}, {"c", "d"}}, {1, 2}, ','},
        {"a byte-order mark", "\xEF\xBB\xBFInventory,Malt\r\n", L{{"Inventory", "Malt"}}, {1}, ','},
        {"an empty line", "a\r\n\r\nb\r\n", L{{"a"}, {""}, {"b"}}, {1, 2, 3}, ','},
        {"blanks stay, blanks before a quote go", " x , \"y\" ,z\r\n", L{{" x ", "y", "z"}}, {1}, ','},
        {"text after a closing quote is kept", "\"ab\"cd,e\r\n", L{{"abcd", "e"}}, {1}, ','},
        {"a quote inside a field is a quote", "5\" pipe,x\r\n", L{{"5\" pipe", "x"}}, {1}, ','},
        {"a quote never closed runs to the end", "a,\"open\r\nmore\r\n", L{{"a", "open\r\nmore"}}, {1}, ','},
        {"semicolons of a German sheet", "Inventory;Malt;Quantity\r\nqv;Pale;\"1,5\";\r\n",
         L{{"Inventory", "Malt", "Quantity"}, {"qv", "Pale", "1,5", ""}}, {1, 2}, ';'},
        {"a first line of one field leaves it to the next", "Beer Styles 2\r\ncatdef;a;b\r\ncat;1,5;x\r\n",
         L{{"Beer Styles 2"}, {"catdef", "a", "b"}, {"cat", "1,5", "x"}}, {1, 2, 3}, ';'},
        {"commas in quotes do not count", "\"a,b,c\";d;e\r\n", L{{"a,b,c", "d", "e"}}, {1}, ';'},
        {"a semicolon inside a comma file", "a,b;c,d\r\n", L{{"a", "b;c", "d"}}, {1}, ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Records r = readRecords(c.bytes);
        EXPECT_EQ(r.fields, c.records);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.separator, QLatin1Char(c.separator));
        EXPECT_FALSE(r.cut.contains(true));
    }
    // What the program's exports write for a quote.
    EXPECT_EQ(readRecords("\"Crystal \"\"Dark\"\"\",5\" pipe\r\n", true).fields,
              (L{{"Crystal 'Dark'", "5' pipe"}}));
}

TEST(ImportReaderTest, TheSeparatorFoundIsTold)
{
    const struct {
        QByteArray bytes;
        // 0 stands for a null QChar: one field a line shows no separator.
        char found;
        const char* finding;
    } cases[] = {
        {"Inventory,Malt\r\n", ',', "Fields Separated by Commas"},
        {"Inventory;Malt\r\n", ';', "Fields Separated by Semicolons"},
        {"Inventory\tMalt\tQuantity\r\n", '\t', "Fields Separated by Tabs"},
        {"Inventory\r\n", 0, "One Field a Line"},
    };
    for (const auto& c : cases) {
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        CsvRecordReader reader(buffer);
        EXPECT_EQ(reader.foundSeparator(), QChar(QLatin1Char(c.found)));
        EXPECT_EQ(reader.separatorFinding(),
                  "Expected Fields Separated by Commas or Semicolons, Found " + QString::fromLatin1(c.finding));
    }
}

// A refusal tells of the separator only where it is at fault: tabs, or the
// expected word run on by another sign. A misspelt word, another category's
// file or a header in another order is told by its words alone.
TEST(ImportReaderTest, TheSeparatorIsToldOnlyWhereItIsAtFault)
{
    const QString tabs = "Expected Fields Separated by Commas or Semicolons, Found Fields Separated by Tabs";
    const QStringList inventory = {"Inventory", "Malt"};
    const struct {
        const char* name;
        QByteArray bytes;
        // The first field as an import would see it, given by hand because no record is read here.
        // Where the sign is not one the reader splits at, it is the whole line.
        QString firstValue;
        // The words the first field may be; one of them followed directly by '|' puts the
        // separator at fault, while a colon after it does not.
        QStringList expected;
        // Empty where the separator is not to blame, so the caller has only its own words to show.
        QString fault;
    } cases[] = {
        {"tabs", "Inventory\tMalt\tQuantity\r\n", "Inventory\tMalt\tQuantity", inventory, tabs},
        {"tabs and a misspelt word", "Inventroy\tMalt\r\n", "Inventroy\tMalt", inventory, tabs},
        {"bars", "Inventory|Malt|Quantity\r\n", "Inventory|Malt|Quantity", inventory,
         "Expected Fields Separated by Commas or Semicolons, Found Fields Separated by '|'"},
        {"a misspelt word", "Shoping List,Type,Item\r\n", "Shoping List", {"Shopping List"}, ""},
        {"another category", "Inventory,Hops,Quantity\r\n", "Inventory", inventory, ""},
        {"another order", "Type,Shopping List,Item\r\n", "Type", {"Shopping List"}, ""},
        {"semicolons", "Inventory;Malt;Quantity\r\n", "Inventory", inventory, ""},
        {"a word and a colon", "Shopping List: May,Type\r\n", "Shopping List: May", {"Shopping List"}, ""},
        {"a first line in other letters", "beer styles 2\r\ncatdef,Category Index\r\n", "beer styles 2",
         {"Beer Styles 2", "Beer Styles"}, ""},
        {"one field a line", "Pale\r\nCrystal\r\n", "Pale", inventory, ""},
        {"empty", "", "", inventory, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const CsvRecordReader reader(buffer);
        EXPECT_EQ(reader.separatorFault(c.firstValue, c.expected), c.fault);
    }
}

// A field holds at most kMaxImportLine characters, however many lines its
// quotes run over, and a longer record is told as cut.
TEST(ImportReaderTest, ARecordIsBounded)
{
    // 7000 lines of 11 characters make a quoted field of 77000, beyond kMaxImportLine.
    QByteArray lines;
    for (int i = 0; i < 7000; ++i) lines += "abcdefghi\r\n";
    const Records r = readRecords("x,\"" + lines + "\",y\r\nnext,1\r\n");
    ASSERT_EQ(r.fields.size(), 2);
    EXPECT_EQ(r.cut, (QList<bool>{true, false}));
    // The line breaks inside the quotes count towards the bound, as the expected text is cut from
    // the raw bytes. What is over is dropped, but reading goes on to the closing quote, so the
    // field after it and the next record come out whole.
    EXPECT_EQ(r.fields[0].value(1), QString::fromLatin1(lines.left(kMaxImportLine)));
    EXPECT_EQ(r.fields[0].value(2), "y");
    EXPECT_EQ(r.fields[1], (QStringList{"next", "1"}));
    EXPECT_EQ(r.lines[1], 7002);
}

} // namespace
