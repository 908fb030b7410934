// The comma-separated style files: export, import in both formats, the field
// reader, the status log, and the browser's import and export commands.
#include "StyleFixture.h"
#include "styles/StyleExchange.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmBeerStyles.h"
#include "support/ImportProgressUser.h"
#include "support/RandomValues.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <optional>

using namespace qv;
using namespace qv::test;

namespace {

// Tests that push style data through the exchange format in both directions and check the
// resulting database, user message and status log. Most tests build file text in memory and call
// importStyleFile or exportStyleFile directly. The rest drive the browser window, where queued
// dialog paths and prompt answers stand for the user and results are read back from BeerStyles,
// the last prompt and QVStatus.log. Those queues must be filled before the command runs. The fixed
// time below keeps the date line of each log predictable.
const QDateTime kNow(QDate(2026, 12, 14), QTime(17, 30, 5));

class ExchangeTest : public StyleTest {
protected:
    // Runs an import with the path and time held constant, so a test varies only the text, the
    // mode and the source. The path is only a name for the log, since the content comes in as
    // text. The lambda stands in for the question an old-format file raises about where its styles
    // come from.
    StyleImport import(StyleDatabase& d, const QByteArray& text, bool replace = true, int source = 1)
    {
        return importStyleFile(d, text, replace, QStringLiteral("C:/in.csv"), kNow, [source] { return source; });
    }
    static QByteArray crlf(const QString& text)
    {
        // Expects text with bare line feeds. Text that already holds CRLF would come out as CR CR
        // LF, so each file must be converted once only. Characters outside Latin-1 are lost here,
        // which is why the byte order mark test builds its bytes with toUtf8 instead.
        QByteArray b = text.toLatin1();
        b.replace("\n", "\r\n");
        return b;
    }
    // An exchange file of one category, Ales, up to its first style row
    // ("Before", line 5).
    static QByteArray aleFileHead()
    {
        return crlf(QStringLiteral(
            "Beer Styles 2\n"
            "catdef,Category Index,Category Source,ID,Category,SubCategory\n"
            "cat,0,2,1,Ales,\n"
            "qvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,FG High,IBU Low,IBU High,"
            "SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\n"
            "qv,Before,1A,2,0,1.040,1.050,1.008,1.012,20,30,3,5,4,5,\n"));
    }
    // The browser's menu command of this text.
    static QAction* menuAction(QWidget* w, const QString& text)
    {
        // Matches the whole text including the ampersand of the shortcut, and takes the first hit.
        // A command that is renamed gives a null pointer, which callers that trigger it at once
        // would dereference.
        for (QAction* a : w->findChildren<QAction*>())
            if (a->text() == text) return a;
        return nullptr;
    }
};

// Walks one reader through a text field by field, so the order of the checks matters: each call to
// text, number or integer consumes a field, while lineEnded and row describe the field just
// consumed.
TEST_F(ExchangeTest, FieldReaderFollowsTheFileRules)
{
    StyleFieldReader r(QByteArray("  a , \"b, c\r\nd\"\"e\"f,g\r\n,\r\nf,.998,x,,7\r\n\"open"));
    EXPECT_EQ(r.text(), "a");
    EXPECT_FALSE(r.lineEnded());
    // A doubled quote is one, stored as the export writes it; text after the
    // closing quote is kept.
    EXPECT_EQ(r.text(), "b, c\r\nd'ef");
    // This field stands on the second physical line, yet row still answers 1, because the record
    // began there. Messages that name a line depend on this when a comment contains line breaks.
    EXPECT_EQ(r.text(), "g");
    // Each record is told by the line it starts on.
    EXPECT_EQ(r.row(), 1);
    EXPECT_TRUE(r.lineEnded());
    // A line holding a single comma is two empty fields, and the line end is reported only after
    // the second one.
    EXPECT_EQ(r.text(), "");
    EXPECT_FALSE(r.lineEnded());
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.row(), 3);
    EXPECT_TRUE(r.lineEnded());
    EXPECT_EQ(r.text(), "f");
    EXPECT_EQ(r.row(), 4);
    bool ok = false;
    EXPECT_DOUBLE_EQ(r.number(ok), 0.998);
    EXPECT_TRUE(ok);
    // A text that is no number also returns 0, so the value alone can't tell it from an empty
    // field. The ok flag is what separates the two, and a caller has to look at it before using
    // the figure.
    EXPECT_EQ(r.number(ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.number(ok), 0); // an empty field is 0 without complaint
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.integer(ok), 7);
    EXPECT_TRUE(r.lineEnded());
    EXPECT_EQ(r.text(), "open"); // a quote never closed runs to the end
    EXPECT_EQ(r.row(), 5);
    EXPECT_TRUE(r.lineEnded());
    EXPECT_TRUE(r.atEnd());

    // A quoted field keeps the line ends it runs over as the file has them;
    // a field is kept up to the longest line an import reads.
    QByteArray lines;
    // Builds a cell of 7000 times 11, or 77,000 characters, with line breaks throughout. The
    // expectation below cuts it at kMaxImportLine, so it follows the constant if that changes.
    for (int i = 0; i < 7000; ++i) lines += "abcdefghi\r\n";
    StyleFieldReader q("\"one\ntwo\rthree\r\n\",\"" + lines + "\",z");
    EXPECT_EQ(q.text(), "one\ntwo\rthree\r\n");
    EXPECT_EQ(q.text(), QString::fromLatin1(lines.left(kMaxImportLine)));
    // Shows that the reader runs on to the closing quote even when it keeps only part of a long
    // field. If it stopped at the limit, the remainder would be taken for further fields and "z"
    // would not come next.
    EXPECT_EQ(q.text(), "z");
    EXPECT_TRUE(q.atEnd());
}

// Changes the small database so that it holds the awkward cases: a separator inside two IDs,
// quotes and both kinds of line break in comments, a gravity under 1 and a style without a
// category. The exact bytes are checked first, then the import of those same bytes.
TEST_F(ExchangeTest, ExportThenReplaceImportGivesTheSameDatabase)
{
    loadSmallDatabase();
    StyleDatabase& d = BeerStyles::db;
    // Written as .998, without the leading zero, while 1.2 keeps its form. The reader has to
    // accept a number that begins with the point.
    d.styles[0].og = {0.998, 1.2};
    d.styles[0].styleId = fixedField(QStringLiteral("1A, x"), 20);
    d.categories[1].categoryId = fixedField(QStringLiteral("B,2"), 20);
    d.list[1].tag = QStringLiteral("Has, a comma\r\nand a \"quote\"");
    d.list[2].tag = QStringLiteral("typed\nin the editor"); // a bare line feed, as the editor gives it
    // An index of -1 means no category. It must survive the round trip unchanged, and it accounts
    // for one of the two warnings expected at the end.
    d.styles[2].categoryIndex = -1;
    const StyleExport ex = exportStyleFile(d, QStringLiteral("C:/out.csv"), kNow);
    const QByteArray file = ex.file;
    EXPECT_TRUE(file.startsWith("Beer Styles 2\r\ncatdef,Category Index,Category Source,ID,Category,SubCategory\r\n"
                                "cat,0,2,1A,Lager,American\r\ncat,1,1,\"B,2\",Ale,Pale\r\nqvdef,Style Name,"));
    EXPECT_TRUE(file.contains("qv,Lite Lager,\"1A, x\",2,0,.998,1.2,.998,1.008,8,12,2,3,2.8,4.2,Thin.\r\n"));
    EXPECT_TRUE(file.contains("\"Has, a comma\r\nand a 'quote'\""));
    // Compares the last three entries only, since the lines before them depend on the styles. The
    // blank before each count belongs to the log format.
    EXPECT_EQ(ex.log.mid(ex.log.size() - 3),
              QStringList({" 2 Categories Exported", " 3 Records Exported", "No Errors"}));

    auto back = std::make_unique<StyleDatabase>();
    const StyleImport in = import(*back, file);
    ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
    EXPECT_EQ(in.log.last(), "No Errors");
    // A fatal check, because the loop below indexes three styles and would otherwise compare empty
    // records.
    ASSERT_EQ(back->categoryCount, 2);
    ASSERT_EQ(back->styleCount, 3);
    EXPECT_EQ(trimBlanks(back->categories[1].categoryId), "B,2");
    for (int i = 0; i < 3; ++i) {
        const BeerStyleRec& a = d.styles[i];
        const BeerStyleRec& b = back->styles[i];
        EXPECT_EQ(trimBlanks(b.styleName), trimBlanks(a.styleName));
        EXPECT_EQ(trimBlanks(b.styleId), trimBlanks(a.styleId));
        EXPECT_EQ(b.styleSource, a.styleSource);
        EXPECT_EQ(b.categoryIndex, a.categoryIndex);
        // Compares the doubles exactly, not within a tolerance: the text the export writes must
        // parse back to the identical value.
        EXPECT_EQ(b.og, a.og);
        EXPECT_EQ(b.fg, a.fg);
        EXPECT_EQ(b.ibu, a.ibu);
        EXPECT_EQ(b.srm, a.srm);
        EXPECT_EQ(b.abv, a.abv);
    }
    // Two changes are accepted in a round trip: double quotes become single ones, and a bare line
    // feed becomes CRLF. Both happen once, as the result is already in the form the file uses.
    EXPECT_EQ(back->list[1].tag, "Has, a comma\r\nand a 'quote'");
    EXPECT_EQ(back->list[2].tag, "typed\r\nin the editor");
    EXPECT_EQ(back->list[2].text, "<None>");
    // Warnings (a gravity below 1.0, a row without category) never reject a row.
    EXPECT_EQ(in.warnings, 2);
    EXPECT_EQ(in.title, "Import Success w/Warnings");
}

// Reading a field strips the blanks around it, but a tab is part of the text and has to stay. The
// tabs sit at the end of a name, the start of an ID and the end of a comment, the places where
// trimming would take them.
TEST_F(ExchangeTest, TabsAroundTextsComeBackWholeAtEveryRoundTrip)
{
    loadSmallDatabase();
    StyleDatabase& d = BeerStyles::db;
    d.styles[0].styleName = fixedField(QStringLiteral("Lite Lager\t"), 60);
    d.styles[1].styleId = fixedField(QStringLiteral("\t21A"), 20);
    d.list[0].tag = QStringLiteral("Thin.\t");
    QByteArray file = exportStyleFile(d, QStringLiteral("C:/out.csv"), kNow).file;
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        auto back = std::make_unique<StyleDatabase>();
        ASSERT_EQ(import(*back, file).result, StyleImport::Result::Imported);
        // trimBlanks removes the padding of the fixed-length field and leaves the tab, so the
        // comparison does see whether the tab came back.
        EXPECT_EQ(trimBlanks(back->styles[0].styleName), "Lite Lager\t");
        EXPECT_EQ(trimBlanks(back->styles[1].styleId), "\t21A");
        EXPECT_EQ(back->list[0].tag, "Thin.\t");
        const QByteArray again = exportStyleFile(*back, QStringLiteral("C:/out.csv"), kNow).file;
        EXPECT_EQ(again, file);
        // Carries the newly written bytes into the next trip. The check above doesn't stop the
        // test, so a small loss would show up again, growing, in the second and third trip.
        file = again;
    }
}

// The file is UTF-8 and says so by its first three bytes, while the styles are kept in Latin-1. A
// character inside Latin-1 must arrive whole, and one outside it is replaced and counted in a
// note.
TEST_F(ExchangeTest, ACsvUtf8FileWithAByteOrderMarkImports)
{
    loadSmallDatabase();
    QByteArray file = exportStyleFile(BeerStyles::db, QStringLiteral("C:/out.csv"), kNow).file;
    // The o with umlaut exists in Latin-1 and is kept. The L with stroke doesn't and becomes a
    // plain L, so the note counts exactly one character.
    file.replace("Lite Lager", QStringLiteral("K\u00f6lsch \u0141agr").toUtf8());
    auto back = std::make_unique<StyleDatabase>();
    const StyleImport in = import(*back, "\xEF\xBB\xBF" + file);
    ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
    EXPECT_EQ(trimBlanks(back->styles[0].styleName), QStringLiteral("K\u00f6lsch Lagr"));
    EXPECT_EQ(in.log.filter("cannot be stored"),
              QStringList{"Note: 1 character(s) that cannot be stored were replaced by the nearest letter or '?'"});
}

// The old layout has no columns for final gravity, style ID, source or comment. The import fills
// in 1.0 for both final gravities and takes the source from the callback, here 2, which also
// decides the "Imported as" line of the log.
TEST_F(ExchangeTest, OldFormatTakesTheChosenSourceAndFinalGravityOne)
{
    loadSmallDatabase();
    StyleDatabase work = BeerStyles::db;
    // The row of bare commas is passed over without being counted, as the log ends with 0 records
    // skipped. "Old Dark" has colours of 300 and 600, which earn a warning but don't cost it its
    // place.
    const QByteArray file = crlf(QStringLiteral(
        "Beer Styles,Style Name,Category,OG Low,OG High,Alcohol Low,Alcohol High,IBU Low,IBU High,SRM Low,SRM High,,,\n"
        "qv,Old Pale,1,1.04,1.05,4,5,20,30,4,8\n"
        ",,,,\n"
        "qv,Old Dark,0,1.05,1.06,5,6,30,40,300,600\n"));
    const StyleImport in = import(work, file, false, 2);
    ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
    // Three styles were there and two are added, since replace is false. The new ones therefore
    // sit at positions 3 and 4, and their styleIndex and list key count from zero across the whole
    // list.
    ASSERT_EQ(work.styleCount, 5);
    const BeerStyleRec& s = work.styles[3];
    EXPECT_EQ(trimBlanks(s.styleName), "Old Pale");
    EXPECT_EQ(s.styleSource, 2);
    EXPECT_EQ(s.fg, (std::array<double, 2>{1.0, 1.0}));
    EXPECT_EQ(s.abv, (std::array<double, 2>{4, 5}));
    EXPECT_EQ(s.categoryIndex, 1); // the old format's index is not shifted
    EXPECT_EQ(s.styleIndex, 3);
    EXPECT_EQ(work.list[4].key, "B4");
    // The complete log, in order. Its numbering restarts at 1 for the import, although the styles
    // land at positions 3 and 4. The name in the colour warning is padded to the 60 characters of
    // its field, hence fixedField.
    const QStringList expected = {"Beer Style Import Status Log",
                                  statusLogDateLine(kNow),
                                  "",
                                  "Importing File: C:/in.csv",
                                  "",
                                  "Imported as Beer Judge Certification Program (BJCP) Beer Styles",
                                  "Loading Beer Styles",
                                  "",
                                  "1) Old Pale",
                                  "2) Old Dark",
                                  "WARNING: Color out of Range for: " + fixedField("Old Dark", 60),
                                  "",
                                  " 1 Warnings",
                                  " 0 Records Skipped",
                                  " 0 Categories Imported",
                                  " 2 Beer Styles Imported",
                                  "No Errors"};
    EXPECT_EQ(in.log, expected);
}

TEST_F(ExchangeTest, StoppedImportsLogWhyAndChangeNothing)
{
    // Each case gives a file, the message shown and the end of the log. In the marker lines the
    // blanks count the characters before the faulty field: "catdef,Category Index,Category
    // Source,ID,Category," is 50 long. The markers take the length of the expected text, 11 for
    // "SubCategory", not that of the "SubCat" found. Some count lines begin with a blank and
    // others don't, which the comparison respects.
    const struct {
        const char* name;
        const char* file;
        const char* message;
        QStringList logTail;
    } cases[] = {
        // Every style file's first line is one field: its separator is no fault.
        {"a first line in other letters", "beer styles 2\r\n", "Wrong File Sturcture Type, Expected 'Beer Styles 2' but Read 'beer styles 2', Import Aborted (See Log File)",
         {"*** Error Found on line 1, Invalid file format ***", "", "The following was read from the file...",
          "beer styles 2", QString(13, '^'), QString(13, '|'), QString(13, '+') + "--- Expected the string 'Beer Styles 2'",
          "", "0 Warnings", "0 Records Skipped", "0 Categories Imported", "0 Beer Styles Imported",
          "Import processing was terminated."}},
        {"a first line in other letters before comma rows",
         "beer styles 2\r\ncatdef,Category Index,Category Source,ID,Category,SubCategory\r\n",
         "Wrong File Sturcture Type, Expected 'Beer Styles 2' but Read 'beer styles 2', Import Aborted (See Log File)",
         {QString(13, '+') + "--- Expected the string 'Beer Styles 2'", "", "0 Warnings", "0 Records Skipped",
          "0 Categories Imported", "0 Beer Styles Imported", "Import processing was terminated."}},
        {"wrong category field name", "Beer Styles 2\r\ncatdef,Category Index,Category Source,ID,Category,SubCat\r\n",
         "Invalid Field, Expected 'SubCategory' but Read 'SubCat', Import Aborted (See Log File)",
         {"*** Error Found near line  2  ***", "", "The following was read from the file...",
          "catdef,Category Index,Category Source,ID,Category,SubCat",
          QString(50, ' ') + QString(11, '^'), QString(50, ' ') + QString(11, '|'),
          QString(50, ' ') + QString(11, '+') + "--- Expected the string 'SubCategory'", "", " 0 Records Skipped",
          " 0 Categories Imported", " 0 Beer Styles Imported", "Import processing was terminated."}},
        {"unknown tag", "Beer Styles 2\r\nqvx,1\r\n",
         "Error in Column 1 of Import File (near line #2).  File May be Corrupted, Import Aborted (See Log File).",
         {"4. Verify that the expected data is in the proper fields (especially in line 1).",
          "5. Make corrections as needed.",
          "6. Save the file in CSV format to a different filename and try to import again.", "",
          "Note: you can export your old data to a file to get an idea of the format required."}},
        {"categories in the old format",
         "Beer Styles,Style Name,Category,OG Low,OG High,Alcohol Low,Alcohol High,IBU Low,IBU High,SRM Low,SRM High\r\ncat,0\r\n",
         "Invalid Field, Categories not supported in this format, Import Aborted (See Log File)",
         {"Categories not supported in this format, ignored", "", " 0 Records Skipped", " 0 Categories Imported",
          " 0 Beer Styles Imported", "Import processing was terminated."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto work = std::make_unique<StyleDatabase>();
        const StyleImport in = import(*work, QByteArray(c.file));
        EXPECT_EQ(in.result, StyleImport::Result::Aborted);
        EXPECT_EQ(in.message, QString::fromLatin1(c.message));
        EXPECT_EQ(in.title, "Import Error");
        EXPECT_TRUE(in.stopIcon);
        // Must be fatal: with a shorter log the start position below would be negative and the
        // comparison would no longer be of the tail.
        ASSERT_GE(in.log.size(), c.logTail.size());
        EXPECT_EQ(in.log.mid(in.log.size() - c.logTail.size()), c.logTail);
    }
}

// Mixes the two outcomes of a bad row in one file. A row whose figures can be read but look wrong
// is kept with warnings, while one with a blank name, a category index out of bounds or an
// unreadable number is left out.
TEST_F(ExchangeTest, RowChecksWarnSkipAndKeepTheTablesInBounds)
{
    auto work = std::make_unique<StyleDatabase>();
    const QByteArray file = crlf(QStringLiteral(
        "Beer Styles 2\n"
        "catdef,Category Index,Category Source,ID,Category,SubCategory\n"
        "cat,0,2,1,First,\n"
        "cat,60,2,9,Far away,\n"
        "qvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,FG High,IBU Low,IBU High,"
        "SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\n"
        "qv,,1A,2,0,1.04,1.05,1.01,1.02,10,20,2,4,4,5,\n"
        "qv,Bad Both,1B,5,0,1.3,1.05,1.01,1.02,10,20,2,600,4,5,\n"
        "qv,Not Number,1C,2,0,abc,1.05,1.01,1.02,10,20,2,4,4,5,ok\n"));
    const StyleImport in = import(*work, file);
    ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
    EXPECT_EQ(work->categoryCount, 1);
    ASSERT_EQ(work->styleCount, 1);
    // Source 5 matches no known source, so the list shows an empty name for it. The style itself
    // is kept.
    EXPECT_EQ(work->list[0].sourceName, "");
    EXPECT_TRUE(in.log.contains("2) \"\"<-- Blank Name, Skipped"));
    EXPECT_TRUE(in.log.contains("WARNING: Color out of Range for: " + fixedField("Bad Both", 60)));
    // The log is searched for a whole entry, not for part of one, so the blank at the end of this
    // text is needed for the match.
    EXPECT_TRUE(in.log.contains("WARNING: Category Index out of Range, Skipped: Far away "));
    // A number that is no number leaves its row out rather than reading as 0.
    EXPECT_TRUE(in.log.contains("WARNING: Line 8 not imported, OG Low='abc' is not a number: Not Number"));
    // Far away (1), Bad Both: source, gravity, colour (3).
    EXPECT_EQ(in.warnings, 4);
    // Skipped records and warnings are separate counts. "Far away" adds to both, the unnamed style
    // and "Not Number" only to the records skipped, and "Bad Both" only to the warnings, which
    // gives 3 and 4.
    EXPECT_TRUE(in.log.contains(" 3 Records Skipped"));
    EXPECT_EQ(in.message, "Imported 1 Beer Style\n\n3 Records Left Out (Lines 4, 6, 8)\n4 Warning(s) detected during "
                          "Import.\n\nSee QVStatus.log for Details");
    EXPECT_EQ(in.title, "Import Incomplete");
    EXPECT_TRUE(in.warnIcon);
}

// A row that cannot be stored as it stands is left out and named by its line;
// the rows after it are read as they stand. An empty range is 0 to 0, not
// given, and draws no warning.
TEST_F(ExchangeTest, RowsThatCannotBeStoredAsTheyStandAreLeftOutAndTold)
{
    const QByteArray head = aleFileHead();
    const QByteArray after = "qv,After,1C,2,0,1.040,1.050,1.008,1.012,20,30,3,5,4,5,\r\n";
    const QString leftOut = "Imported 2 Beer Styles\n\n1 Record Left Out (Line 6)\n\nSee QVStatus.log for Details";
    const QString name61 = QString(61, 'N');
    const struct {
        const char* name;
        QByteArray row;
        QString stored; // the name of the row's style; empty: left out
        std::array<double, 2> fg;
        QString message;
        QString logLine;
    } cases[] = {
        {"a letter in a number", "qv,Pale,1B,2,0,1.040,abc,1.008,1.012,20,30,3,5,4,5,ok", "", {}, leftOut,
         "WARNING: Line 6 not imported, OG High='abc' is not a number: Pale"},
        {"a missing column", "qv,Pale,1B,2,0,1.040,1.050,1.008,20,30,3,5,4,5,ok", "", {}, leftOut,
         "WARNING: Line 6 not imported, 14 of its 15 fields are there, a column is missing: Pale"},
        {"an extra column", "qv,Pale,1B,2,0,1.040,1.050,1.008,1.012,20,30,3,5,4,5,ok,extra", "", {}, leftOut,
         "WARNING: Line 6 not imported, it holds data after its last field, Comments ('extra'): Pale"},
        {"empty fields", "qv,Pale,,2,0,1.040,1.050,,,20,30,3,5,4,5,", "Pale", {0, 0},
         "Successfully Imported 3 Beer Styles", ""},
        {"empty columns after the last", "qv,Pale,1B,2,0,1.040,1.050,1.008,1.012,20,30,3,5,4,5,ok,,", "Pale",
         {1.008, 1.012}, "Successfully Imported 3 Beer Styles", ""},
        {"a name longer than its field", "qv," + name61.toLatin1() + ",1B,2,0,1.040,1.050,1.008,1.012,20,30,3,5,4,5,",
         name61.left(60), {1.008, 1.012},
         "Imported 3 Beer Styles\n\n1 Record Changed (Line 6)\n\nSee QVStatus.log for Details",
         "WARNING: Line 6 imported with its Style Name cut to 60 or its Style ID to 20 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto work = std::make_unique<StyleDatabase>();
        const StyleImport in = import(*work, head + c.row + "\r\n" + after);
        // Leaving a row out doesn't abort the import. The result is still Imported, and only the
        // message and the log tell of the loss.
        ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
        EXPECT_EQ(in.message, c.message);
        // The log line for a row left out or cut short starts with WARNING, yet it doesn't raise
        // this counter. Such rows are reported in the message by their line instead.
        EXPECT_EQ(in.warnings, 0);
        QStringList names;
        for (int i = 0; i < work->styleCount; ++i) names << trimBlanks(work->styles[i].styleName);
        // Checks the neighbours as well as the row itself: a row left out must leave no gap, and a
        // row kept must stand between the two others in file order.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(names, (QStringList{"Before", "After"}));
        } else {
            ASSERT_EQ(names, (QStringList{"Before", c.stored, "After"}));
            EXPECT_EQ(work->styles[1].fg, c.fg);
            EXPECT_EQ(work->styles[1].og, (std::array<double, 2>{1.040, 1.050}));
        }
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(in.log.contains(c.logLine)) << in.log.join('\n').toStdString();
        }
    }
}

// Number texts as spreadsheets and people write them, in a style's gravity
// beside an alcohol figure: read the same on every desktop, by the one rule
// every import follows. A value two decimal signs read differently is first
// what its field can hold (a gravity is never 1250), then what its own
// column shows, else the point the format writes; the alcohol's column never
// settles the gravity's. A value no reading puts in its field's range is left
// out and told. Never multiplied, never the desktop's guess.
TEST_F(ExchangeTest, NumberTextsAreReadByTheirColumnOnEveryDesktop)
{
    // An empty optional marks a style that must not be stored. In the case of 1.050 beside 150 the
    // gravity is readable, but the alcohol figure is out of its range, and one such field is
    // enough to leave out the whole row.
    const std::optional<double> out;
    const struct {
        const char* text; // the style's OG High
        const char* abv;  // its Alcohol High
        std::optional<double> read, abvRead;
    } cases[] = {
        {"1.5", "5", 1.5, 5},          {"1,5", "5", 1.5, 5},           {"1.250", "5", 1.25, 5},
        {"1,250", "5", 1.25, 5},       {"1.250", "5,5", 1.25, 5.5},    {"1,250", "5,5", 1.25, 5.5},
        {"1,250", "5.5", 1.25, 5.5},   {"1,5", "5.5", 1.5, 5.5},       {"1.050", "4.500", 1.05, 4.5},
        {"1250", "5", out, {}},        {"1.250,5", "5", out, {}},      {"$1,234.50", "5", out, {}},
        {"12.345.678", "5", out, {}},  {"abc", "5", out, {}},          {"1.050", "150", out, {}},
    };
    for (const char* desktop : test::kTravelDesktops) {
        // Set before the import, so that a reading that depended on the regional settings would
        // give different results from one pass of the outer loop to the next.
        test::useRegional(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ", " + c.text + " beside " + c.abv);
            auto work = std::make_unique<StyleDatabase>();
            // The two figures are put in quotes because the file is separated by commas. Without
            // them 1,5 would be split into two fields and the row would fail for its column count
            // instead of testing the number.
            const StyleImport in = import(*work, aleFileHead() + "qv,Pale,1B,2,0,1.040,\"" + c.text +
                                                     "\",1.008,1.012,20,30,3,5,4,\"" + c.abv + "\",\r\n");
            ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
            // The last style is "Pale" when the row was accepted and "Before" when it was not, so
            // one index serves both branches.
            const int pale = work->styleCount - 1;
            if (c.read) {
                ASSERT_EQ(trimBlanks(work->styles[pale].styleName), "Pale");
                EXPECT_DOUBLE_EQ(work->styles[pale].og[1], *c.read);
                EXPECT_DOUBLE_EQ(work->styles[pale].abv[1], *c.abvRead);
                EXPECT_TRUE(in.message.contains("Successfully Imported 2 Beer Styles")) << in.message.toStdString();
            } else {
                // The index is tested first because an empty list would make it -1.
                EXPECT_TRUE(pale < 0 || trimBlanks(work->styles[pale].styleName) != "Pale");
                EXPECT_TRUE(in.message.contains("1 Record Left Out (Line 6)")) << in.message.toStdString();
                EXPECT_FALSE(in.log.filter("WARNING: Line 6 not imported, ").isEmpty());
            }
        }
    }
}

// Style files made by hand on each desktop: gravities written with a comma
// and no other decimal are gravities, kept without a warning; a figure no
// reading puts in its field's range is refused with its line and field, not
// kept with a warning.
TEST_F(ExchangeTest, HandMadeStyleFilesReadEachFigureAsMeant)
{
    const QByteArray head = crlf(QStringLiteral(
        "Beer Styles 2\n"
        "catdef,Category Index,Category Source,ID,Category,SubCategory\n"
        "cat,0,2,1,Ales,\n"
        "qvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,FG High,IBU Low,IBU High,"
        "SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\n"));
    const QByteArray pale = "qv,Pale,1A,2,0,\"1,044\",\"1,048\",\"1,008\",\"1,012\",20,30,3,5,4,5,\r\n";
    const QByteArray dark = "qv,Dark,1B,2,0,\"1,050\",\"1,060\",\"1,010\",\"1,016\",30,40,20,30,5,6,\r\n";
    using Ranges = std::array<std::array<double, 2>, 2>; // OG, FG
    // The first case holds no figure with a decimal point, so 1,044 has to be recognised as 1.044
    // from what a gravity can be. In the second, 1044 has no decimal sign at all: it is refused as
    // above 2 and not divided by a thousand.
    const struct {
        const char* name;
        QByteArray rows;
        std::vector<std::pair<const char*, Ranges>> kept;
        QString message, logLine;
    } cases[] = {
        {"gravities alone, with a comma", pale + dark,
         {{"Pale", {{{1.044, 1.048}, {1.008, 1.012}}}}, {"Dark", {{{1.05, 1.06}, {1.01, 1.016}}}}},
         "Successfully Imported 2 Beer Styles", ""},
        {"an original gravity of a thousand", "qv,Thick,1C,2,0,1044,1.048,1.008,1.012,20,30,3,5,4,5,\r\n" + dark,
         {{"Dark", {{{1.05, 1.06}, {1.01, 1.016}}}}},
         "Imported 1 Beer Style\n\n1 Record Left Out (Line 5)\n\nSee QVStatus.log for Details",
         "WARNING: Line 5 not imported, OG Low='1044' is above 2, the most it can be: Thick"},
    };
    for (const char* desktop : test::kTravelDesktops) {
        test::useRegional(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ", " + c.name);
            auto work = std::make_unique<StyleDatabase>();
            const StyleImport in = import(*work, head + c.rows);
            ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
            EXPECT_EQ(in.message, c.message);
            EXPECT_EQ(in.warnings, 0);
            EXPECT_TRUE(in.log.filter("out of Range").isEmpty()) << in.log.join('\n').toStdString();
            if (!c.logLine.isEmpty()) {
                EXPECT_TRUE(in.log.contains(c.logLine)) << in.log.join('\n').toStdString();
            }
            // Fatal, because the loop uses the same index for the expected entries, and a surplus
            // style would read past the end of that vector.
            ASSERT_EQ(work->styleCount, int(c.kept.size()));
            for (int i = 0; i < work->styleCount; ++i) {
                EXPECT_EQ(trimBlanks(work->styles[i].styleName), c.kept[size_t(i)].first);
                for (int k = 0; k < 2; ++k) {
                    EXPECT_DOUBLE_EQ(work->styles[i].og[k], c.kept[size_t(i)].second[0][k]);
                    EXPECT_DOUBLE_EQ(work->styles[i].fg[k], c.kept[size_t(i)].second[1][k]);
                }
            }
        }
    }
}

// Styles exported on each of four desktops and imported on each come back
// the same, a style whose every figure has three decimals or none among them.
TEST_F(ExchangeTest, ExportsTravelBetweenDesktops)
{
    loadSmallDatabase();
    StyleDatabase& d = BeerStyles::db;
    // Every gravity here has three decimals and every other figure has none, which makes a point
    // easy to mistake for a thousands sign. A reader that took it so would turn 1.045 into 1045.
    d.styles[2].og = {1.045, 1.055};
    d.styles[2].fg = {1.009, 1.013};
    d.styles[2].ibu = {18, 25};
    d.styles[2].srm = {2, 4};
    d.styles[2].abv = {4, 5};
    // A copy cut down to that one style, so its export contains no other row whose decimals could
    // settle the question. Lowering styleCount is what limits the export, and the records beyond
    // it are ignored.
    StyleDatabase alone = d;
    alone.styles[0] = d.styles[2];
    alone.styleCount = 1;
    for (const char* writer : test::kTravelDesktops) {
        test::useRegional(writer);
        const QByteArray whole = exportStyleFile(d, QStringLiteral("C:/out.csv"), kNow).file;
        const QByteArray single = exportStyleFile(alone, QStringLiteral("C:/out.csv"), kNow).file;
        for (const char* reader : test::kTravelDesktops) {
            SCOPED_TRACE(std::string(writer) + " to " + reader);
            // The export was made under the writer's settings and is read under the reader's.
            // Every pair is tried, a desktop with itself included.
            test::useRegional(reader);
            auto back = std::make_unique<StyleDatabase>();
            StyleImport in = import(*back, whole);
            ASSERT_EQ(in.result, StyleImport::Result::Imported) << in.log.join('\n').toStdString();
            ASSERT_EQ(back->styleCount, d.styleCount);
            for (int i = 0; i < d.styleCount; ++i) {
                EXPECT_EQ(back->styles[i].og, d.styles[i].og);
                EXPECT_EQ(back->styles[i].fg, d.styles[i].fg);
                EXPECT_EQ(back->styles[i].ibu, d.styles[i].ibu);
                EXPECT_EQ(back->styles[i].srm, d.styles[i].srm);
                EXPECT_EQ(back->styles[i].abv, d.styles[i].abv);
            }
            // Starts again from an empty database, so the single style can't be confused with what
            // the first import left.
            back = std::make_unique<StyleDatabase>();
            in = import(*back, single);
            EXPECT_EQ(in.message, "Successfully Imported 1 Beer Style");
            ASSERT_EQ(back->styleCount, 1);
            EXPECT_EQ(back->styles[0].og, (std::array<double, 2>{1.045, 1.055}));
            EXPECT_EQ(back->styles[0].fg, (std::array<double, 2>{1.009, 1.013}));
        }
    }
}

// The browser's export, imported through its menu on the desktop that wrote
// it, gives back every figure whatever its decimals: a colour of 2.125 or a
// bitterness of 30.125 is no thousand.
TEST_F(ExchangeTest, TheExportReadsBackThroughTheMenuOnItsDesktop)
{
    using Range = std::array<double, 2>;
    // Each set uses one number of decimals throughout. Three is the hard one, as 30.125 has the
    // shape of a grouped thousand, and for colour or bitterness the range of the field alone may
    // not rule that out.
    const struct {
        int decimals;
        Range og, fg, ibu, srm, abv;
    } figures[] = {
        {1, {1.1, 1.2}, {1.0, 1.1}, {18.5, 25.5}, {2.5, 4.5}, {4.5, 5.5}},
        {2, {1.04, 1.05}, {1.01, 1.02}, {18.25, 25.75}, {2.25, 4.75}, {4.25, 5.75}},
        {3, {1.045, 1.055}, {1.009, 1.013}, {18.125, 30.125}, {2.125, 4.375}, {4.125, 5.625}},
        {4, {1.0455, 1.0555}, {1.0095, 1.0135}, {18.1255, 30.1255}, {2.1255, 4.3755}, {4.1255, 5.6255}},
    };
    frmBeerStyles* w = frmBeerStyles::instance();
    const QString file = path(QStringLiteral("QVStyles2.csv"));
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (const auto& f : figures) {
            SCOPED_TRACE(std::string(desktop) + ", " + std::to_string(f.decimals) + " decimals");
            // The import at the end of the previous pass replaced the database, so it is loaded
            // afresh before the figures are set.
            loadSmallDatabase();
            for (int i = 0; i < BeerStyles::StyleCount; ++i) {
                // Changes the styles in memory only. The export has to write what the browser
                // currently holds, as these figures are not saved to the data files first.
                BeerStyleRec& s = BeerStyles::Styles[i];
                s.og = f.og;
                s.fg = f.fg;
                s.ibu = f.ibu;
                s.srm = f.srm;
                s.abv = f.abv;
            }
            // Taken before the import, which sets StyleCount anew. Comparing with the live value
            // afterwards would hide a lost style.
            const int count = BeerStyles::StyleCount;
            dialogs.paths.push_back(file);
            menuAction(w, "&Export Beer Styles")->trigger();
            ASSERT_EQ(prompt.last().title, "Export Success");
            // Yes agrees to deleting the existing styles and OK closes the result message. They
            // are set after the export, so that its own message can't use up an answer meant for
            // the import.
            prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
            dialogs.paths.push_back(file);
            menuAction(w, "&Replace Existing Styles...")->trigger();
            // On a failure the exported file itself is printed, which shows whether the export or
            // the import went wrong.
            ASSERT_EQ(prompt.last().text, "Successfully Imported " + QString::number(count) + " Beer Styles")
                << readFile(file).toStdString();
            ASSERT_EQ(BeerStyles::StyleCount, count);
            for (int i = 0; i < count; ++i) {
                const BeerStyleRec& s = BeerStyles::Styles[i];
                EXPECT_EQ(s.og, f.og);
                EXPECT_EQ(s.fg, f.fg);
                EXPECT_EQ(s.ibu, f.ibu);
                EXPECT_EQ(s.srm, f.srm);
                EXPECT_EQ(s.abv, f.abv);
            }
        }
    }
}

// Random figures on the five desktops (gravities of three to five decimals,
// colours of two, bitterness and alcohol of one to five, figures worked out
// as a third or a mean of others): the export read back by the import gives
// the very same numbers.
TEST_F(ExchangeTest, RandomFiguresComeBackWhole)
{
    RandomValues random(kPropertySeed + 2);
    // A figure as typed, or now and then one worked out from others.
    auto figure = [&random](double typed) { return random.chance(20) ? typed / 3 : typed; };
    int styles = 0;
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(desktop) + ", round " + std::to_string(round));
            QList<StyleDef> defs;
            for (int i = 0; i < 8; ++i, ++styles) {
                StyleDef d;
                d.name = QStringLiteral("Style %1").arg(i);
                d.category = static_cast<int16_t>(random.whole(0, 1));
                d.source = static_cast<int16_t>(random.whole(0, 2));
                const double og = 1 + random.withDecimals(static_cast<int>(random.whole(3, 5)), 0.12);
                // The high value is either the mean of the low one and 1.1 or a little above the
                // low one. With a low of 1.045 the mean is 1.0725. With a low above 1.1, say 1.12,
                // it is 1.11 and lies below the low one, and such a style must come through as
                // well.
                d.og = {og, random.chance(20) ? (og + 1.1) / 2 : og + random.withDecimals(3, 0.02)};
                d.fg = {1 + random.withDecimals(static_cast<int>(random.whole(3, 5)), 0.01), 1.012};
                d.ibu = {figure(random.typed(5, 60)), random.typed(5, 120)};
                d.srm = {random.withDecimals(2, 20), figure(random.withDecimals(2, 40))};
                d.abv = {random.typed(5, 6), figure(random.typed(5, 14))};
                defs << d;
            }
            writeDatabase({makeCategory(QStringLiteral("1"), QStringLiteral("Lager")),
                           makeCategory(QStringLiteral("2"), QStringLiteral("Ale"))},
                          defs);
            BeerStyles::LoadBeerStyles();
            // The reference is the database after loading, not the definitions written above. The
            // test therefore measures the exchange file alone, and not what saving and loading may
            // do to a figure.
            const StyleDatabase& d = BeerStyles::db;
            ASSERT_EQ(d.styleCount, 8);
            const QByteArray file = exportStyleFile(d, QStringLiteral("C:/out.csv"), kNow).file;
            auto back = std::make_unique<StyleDatabase>();
            ASSERT_EQ(import(*back, file).result, StyleImport::Result::Imported) << file.toStdString();
            ASSERT_EQ(back->styleCount, d.styleCount);
            for (int i = 0; i < d.styleCount; ++i) {
                const BeerStyleRec &a = d.styles[size_t(i)], &b = back->styles[size_t(i)];
                SCOPED_TRACE(file.split('\n').value(6 + i).toStdString());
                EXPECT_EQ(b.og, a.og);
                EXPECT_EQ(b.fg, a.fg);
                EXPECT_EQ(b.ibu, a.ibu);
                EXPECT_EQ(b.srm, a.srm);
                EXPECT_EQ(b.abv, a.abv);
                EXPECT_EQ(b.styleSource, a.styleSource);
                // Compares the category each index leads to, not the index itself, since that is
                // what the style means by it.
                EXPECT_EQ(back->findCategory(b.categoryIndex), d.findCategory(a.categoryIndex));
            }
        }
    }
    // Five desktops, three rounds and eight styles make 120. This guards against a list of
    // desktops that shrinks and quietly leaves cases out, and it has to be adjusted when one is
    // added.
    EXPECT_EQ(styles, 120);
}

// A style sheet as a spreadsheet saves it on each desktop (its separator and
// decimal sign, a quote doubled inside a cell, the separator and a line
// break inside quotes, empty last cells), through the browser's command.
TEST_F(ExchangeTest, SpreadsheetSheetsImportThroughTheMenuOnEveryDesktop)
{
    // Covers three pairings of separator and decimal sign. Where the decimal sign is a comma the
    // separator is a semicolon, so the figures need no quotes.
    const struct {
        const char* locale;
        char sep;
        char dec;
    } desktops[] = {{"en_US", ',', '.'}, {"de_DE", ';', ','}, {"de_CH", ';', '.'}, {"fr_FR", ';', ','}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.locale);
        useRegional(d.locale);
        loadSmallDatabase();
        // A template in which the bar stands for the separator and the hash for the decimal sign.
        // The first line carries five empty cells, as a sheet pads its short rows, and must still
        // be accepted as the title. The bar within the quoted comment becomes a real separator
        // that must not split the cell.
        QString text = QStringLiteral(
            "Beer Styles 2|||||\n"
            "catdef|Category Index|Category Source|ID|Category|SubCategory\n"
            "cat|0|2|1|Ales|\n"
            "qvdef|Style Name|Style ID|Style Source|Category Index|OG Low|OG High|FG Low|FG High|IBU Low|IBU High|"
            "SRM Low|SRM High|Alcohol Low|Alcohol High|Comments\n"
            "qv|\"Brown \"\"Nut\"\"\"|1A|2|0|1#040|1#050|1#008|1#012|20|30|3|5|4#5|5#5|\"a comment\nover two | lines\"\n"
            "qv|Pale|1B|2|0|1#040|1#050|1#008|1#012|20|30|3|5|4|5|\n");
        text.replace(QLatin1Char('|'), QLatin1Char(d.sep)).replace(QLatin1Char('#'), QLatin1Char(d.dec));
        // Also changes the break inside the quoted comment, which is why the comment is expected
        // with CRLF further down.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString in = path(QStringLiteral("sheet.csv"));
        writeFile(in, text.toLatin1());
        frmBeerStyles* w = frmBeerStyles::instance();
        prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
        dialogs.paths.push_back(in);
        menuAction(w, "&Replace Existing Styles...")->trigger();
        EXPECT_EQ(prompt.last().text, "Successfully Imported 2 Beer Styles")
            << readFile(programDir() + "/QVStatus.log").toStdString();
        ASSERT_EQ(BeerStyles::StyleCount, 2);
        EXPECT_EQ(trimBlanks(BeerStyles::Styles[0].styleName), "Brown 'Nut'");
        EXPECT_EQ(BeerStyles::Styles[0].og, (std::array<double, 2>{1.04, 1.05}));
        EXPECT_EQ(BeerStyles::Styles[0].abv, (std::array<double, 2>{4.5, 5.5}));
        // The separator inside the quotes comes back as plain text, so the expected comment
        // differs from desktop to desktop.
        EXPECT_EQ(BeerStyles::db.list[0].tag, "a comment\r\nover two " + QString(QLatin1Char(d.sep)) + " lines");
        EXPECT_EQ(trimBlanks(BeerStyles::Styles[1].styleName), "Pale");
        EXPECT_EQ(BeerStyles::Styles[1].abv, (std::array<double, 2>{4, 5}));
    }
    // A file the import cannot split names the separator it found.
    StyleDatabase work = BeerStyles::db;
    // The first line is correct here and the tabs begin on the second, so the stop comes from the
    // field names and not from the title.
    const StyleImport tabs = import(work, "Beer Styles 2\r\ncatdef\tCategory Index\tCategory Source\r\n");
    EXPECT_EQ(tabs.result, StyleImport::Result::Aborted);
    // A tab doesn't separate fields, so the message quotes the whole line, tab included, as the
    // one field it read. The extra paragraph then names the separator that was found.
    const StyleImport wrong = import(work, "Beer Styles 3\tx\r\n");
    EXPECT_EQ(wrong.message, "Wrong File Sturcture Type, Expected 'Beer Styles 2' but Read 'Beer Styles 3\tx', Import "
                             "Aborted (See Log File)\n\nExpected Fields Separated by Commas or Semicolons, Found Fields "
                             "Separated by Tabs");
}

// The shipped styles, exported and imported back untouched through the
// browser, come back without a single warning.
TEST_F(ExchangeTest, ShippedStylesExportedAndImportedBackAreQuiet)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    // A copy taken before the import overwrites the shared database. Without it the comparison at
    // the end would hold the result against itself.
    const auto shipped = std::make_unique<StyleDatabase>(BeerStyles::db);
    // Guards the test against passing on nothing: with no styles installed the loops and counts
    // below would agree trivially.
    ASSERT_GT(shipped->styleCount, 0);
    frmBeerStyles* w = frmBeerStyles::instance();
    const QString file = path(QStringLiteral("QVStyles2.csv"));
    dialogs.paths.push_back(file);
    menuAction(w, "&Export Beer Styles")->trigger();
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
    dialogs.paths.push_back(file);
    menuAction(w, "&Replace Existing Styles...")->trigger();
    EXPECT_EQ(prompt.last().text, "Successfully Imported " + QString::number(shipped->styleCount) + " Beer Styles");
    EXPECT_EQ(prompt.last().title, "Import Success");
    const QStringList log = QString::fromLatin1(readFile(programDir() + "/QVStatus.log")).split("\r\n");
    // Searches the log as well as the message, because some WARNING lines, such as those for a row
    // left out, don't enter the warning count.
    EXPECT_TRUE(log.filter("WARNING").isEmpty()) << log.filter("WARNING").join('\n').toStdString();
    EXPECT_TRUE(log.contains(" 0 Warnings"));
    ASSERT_EQ(BeerStyles::StyleCount, shipped->styleCount);
    for (int i = 0; i < shipped->styleCount; ++i) {
        // Compares the fixed-length names without trimming, so the padding has to be restored too.
        EXPECT_EQ(BeerStyles::Styles[i].styleName, shipped->styles[i].styleName);
        EXPECT_EQ(BeerStyles::Styles[i].fg, shipped->styles[i].fg);
        EXPECT_EQ(BeerStyles::Styles[i].og, shipped->styles[i].og);
    }
}

// In add mode the category numbers of the file are relative to the file. They are moved up by the
// number of categories already there, so that new styles point at their own categories and not at
// the old ones.
TEST_F(ExchangeTest, AddShiftsCategoriesButKeepsStylesWithoutOne)
{
    loadSmallDatabase();
    StyleDatabase work = BeerStyles::db;
    // The category line carries three empty cells after its last name, which must not count as
    // wrong fields.
    const QByteArray file = crlf(QStringLiteral(
        "Beer Styles 2\n"
        "catdef,Category Index,Category Source,ID,Category,SubCategory,,,\n"
        "cat,0,0,,Mine,\n"
        "qvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,FG High,IBU Low,IBU High,"
        "SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\n"
        "qv,House,,0,0,1.04,1.05,1.01,1.02,10,20,2,4,4,5,\n"
        "qv,Loose,,0,-1,1.04,1.05,1.01,1.02,10,20,2,4,4,5,\n"));
    const StyleImport in = import(work, file, false);
    ASSERT_EQ(in.result, StyleImport::Result::Imported);
    EXPECT_EQ(work.categoryCount, 3);
    EXPECT_EQ(trimBlanks(work.categories[2].category), "Mine");
    // Two categories exist, so index 0 of the file becomes 2, which is "Mine".
    EXPECT_EQ(work.styles[3].categoryIndex, 2);
    // Adding 2 here as well would give 1 and quietly place the style under an existing category,
    // so -1 has to be exempt from the shift.
    EXPECT_EQ(work.styles[4].categoryIndex, -1);
    EXPECT_EQ(trimBlanks(work.categories[0].category), "Lager");
}

TEST_F(ExchangeTest, BrowserExportWritesTheFileAndTheLog)
{
    loadSmallDatabase();
    frmBeerStyles* w = frmBeerStyles::instance();
    const QString out = path(QStringLiteral("QVStyles2.csv"));
    // The path the file dialog will hand back. It has to be queued before the click, because the
    // command asks for it while running.
    dialogs.paths.push_back(out);
    w->mnuFileExport_Click();
    EXPECT_EQ(dialogs.requests.last().title, "Export Beer Styles to CSV File");
    EXPECT_EQ(dialogs.requests.last().fileName, "QVStyles2.csv");
    EXPECT_EQ(dialogs.requests.last().filter,
              "CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(prompt.last().text, "Successfully Exported 3 Records");
    EXPECT_EQ(prompt.last().title, "Export Success");
    EXPECT_TRUE(readFile(out).startsWith("Beer Styles 2\r\n"));
    const QByteArray log = readFile(programDir() + "/QVStatus.log");
    EXPECT_TRUE(log.startsWith("Beer Style Export Status Log (Style Format 2)\r\n"));
    EXPECT_TRUE(log.contains("\r\nExporting to File: " + out.toLatin1() + "\r\n"));
    // The folder of the chosen file is remembered, without the file name.
    EXPECT_EQ(settings.values.value("Beer Styles/File Path"), programDir());

    // A file that cannot be written is told, never reported as exported.
    dialogs.paths.push_back(programDir() + "/no/such/folder/x.csv");
    // Clears the success message of the first export. Otherwise the check that something was shown
    // would be met by the old one.
    prompt.shown.clear();
    w->mnuFileExport_Click();
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_NE(prompt.last().title, "Export Success");
}

TEST_F(ExchangeTest, AbortedReplaceLeavesTheDatabaseAsItWas)
{
    loadSmallDatabase();
    frmBeerStyles* w = frmBeerStyles::instance();
    // The bytes on disk before the command, kept to show later that an aborted import writes
    // nothing to the style file.
    const QByteArray filesBefore = readFile(dataPath(QString::fromLatin1(kStyleFileName)));
    const QString in = path(QStringLiteral("half.csv"));
    writeFile(in, crlf(QStringLiteral("Beer Styles 2\nqvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG "
                                      "High,FG Low,FG High,IBU Low,IBU High,SRM Low,SRM High,Alcohol Low,Alcohol "
                                      "High,Comments\nqv,Taken,,0,0,1,1,1,1,1,1,1,1,1,1,\nbogus\n")));
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
    dialogs.paths.push_back(in);
    // Index 0 is the replace command and asks before deleting. Index 1, used for the old-format
    // file, adds to the styles.
    w->mnuFileImportData_Click(0);
    EXPECT_EQ(prompt.shown[0].text,
              "WARNING: This will DELETE all the existing beer styles!\n\n       Are you sure you want to proceed?");
    EXPECT_EQ(prompt.shown[0].title, "Replace Existing Beer Styles");
    EXPECT_EQ(prompt.last().title, "Import Error");
    EXPECT_EQ(BeerStyles::StyleCount, 3);
    EXPECT_EQ(w->listCount(), 3);
    EXPECT_EQ(w->listText(0, 2), "Lite Lager");
    EXPECT_EQ(readFile(dataPath(QString::fromLatin1(kStyleFileName))), filesBefore);
    // The log is written for an aborted import too, since the message sends the user there for the
    // reason.
    EXPECT_TRUE(readFile(programDir() + "/QVStatus.log").startsWith("Beer Style Import Status Log\r\n"));

    // A good file replaces the styles and is saved.
    writeFile(in, crlf(QStringLiteral("Beer Styles 2\nqvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG "
                                      "High,FG Low,FG High,IBU Low,IBU High,SRM Low,SRM High,Alcohol Low,Alcohol "
                                      "High,Comments\nqv,Taken,,0,0,1.04,1.05,1,1.01,1,2,1,2,1,2,kept\n")));
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
    dialogs.paths.push_back(in);
    w->mnuFileImportData_Click(0);
    EXPECT_EQ(prompt.last().text, "Successfully Imported 1 Beer Style");
    EXPECT_EQ(BeerStyles::StyleCount, 1);
    EXPECT_EQ(w->listText(0, 2), "Taken");
    EXPECT_EQ(w->detailComment(), "kept");
    // Loads from disk again, so the count below proves that the import was saved and not merely
    // shown.
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::StyleCount, 1);
}

TEST_F(ExchangeTest, OldFormatAsksForTheSourceAndCancelStops)
{
    loadSmallDatabase();
    frmBeerStyles* w = frmBeerStyles::instance();
    const QString in = path(QStringLiteral("old.csv"));
    writeFile(in, crlf(QStringLiteral("Beer Styles,Style Name,Category,OG Low,OG High,Alcohol Low,Alcohol High,IBU "
                                      "Low,IBU High,SRM Low,SRM High\nqv,Old,0,1.04,1.05,4,5,20,30,4,8\n")));
    // Queued before the click because the source dialog is modal: the command doesn't return until
    // it closes, and the timer fires in the dialog's own event loop. A failed ASSERT_TRUE inside
    // the lambda leaves only the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<dlgStyleSource*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->optStyleSource[0]->isChecked());
        dlg->close(); // the frame's close counts as Cancel
    });
    dialogs.paths.push_back(in);
    w->mnuFileImportData_Click(1);
    // -1 is the mark of a cancelled choice, distinct from source 0, which is the option
    // preselected in the dialog.
    EXPECT_EQ(w->importStyleSource, -1);
    EXPECT_EQ(prompt.last().text, "Import Canceled at User Request");
    EXPECT_EQ(BeerStyles::StyleCount, 3);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<dlgStyleSource*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // Choosing the option and then pressing OK follows the order of a user. The number passed
        // here is the one that must turn up as the source of the added style.
        dlg->optStyleSource_Click(1);
        dlg->OKButton_Click();
    });
    dialogs.paths.push_back(in);
    w->mnuFileImportData_Click(1);
    EXPECT_EQ(BeerStyles::StyleCount, 4);
    EXPECT_EQ(BeerStyles::Styles[3].styleSource, 1);
}

} // namespace

namespace {

// Covers the cases where an import ends early without a fault in the file, because the list is
// full or the user cancels. Inherits the helpers of ExchangeTest and adds a file of any length.
class StyleImportLimitsTest : public ExchangeTest {
protected:
    static QByteArray styleFile(int styles)
    {
        QByteArray text = crlf(QStringLiteral(
            "Beer Styles 2\n"
            "catdef,Category Index,Category Source,ID,Category,SubCategory\n"
            "cat,0,0,1,Ales,\n"
            "qvdef,Style Name,Style ID,Style Source,Category Index,OG Low,OG High,FG Low,FG High,IBU Low,IBU High,"
            "SRM Low,SRM High,Alcohol Low,Alcohol High,Comments\n"));
        // Names count from 0, so the last style of a file of n is "Style n-1". The rows carry
        // their own CRLF and are appended after crlf has run on the header, which keeps the line
        // ends from being converted twice.
        for (int i = 0; i < styles; ++i)
            text += "qv,Style " + QByteArray::number(i) + ",,0,0,1.04,1.05,1.01,1.02,10,20,2,4,4,5,\r\n";
        return text;
    }
};

TEST_F(StyleImportLimitsTest, AnImportStopsWhereTheStyleListIsFull)
{
    auto work = std::make_unique<StyleDatabase>();
    // Offers 254 styles to an empty list. "Style 0" to "Style 249" fill it, "Style 250" is the
    // first one refused, and reading stops there with a single warning and not one for each of the
    // four.
    const StyleImport in = import(*work, styleFile(kStyleLimit + 4));
    ASSERT_EQ(in.result, StyleImport::Result::Imported);
    EXPECT_EQ(work->styleCount, kStyleLimit);
    EXPECT_EQ(work->list.size(), kStyleLimit);
    // The limit appears as a number in this name and in the texts below, so they need changing
    // together with kStyleLimit.
    EXPECT_EQ(trimBlanks(work->styles[kStyleLimit - 1].styleName), "Style 249");
    EXPECT_EQ(in.title, "Import Success w/Warnings");
    EXPECT_EQ(in.message, "    Successfully Imported 250 Beer Styles\n\n     1 Warning(s) detected during Import.\n"
                          "Please check the QVStatus.log file for details\n\nMaximum Number of Beer Styles Reached ( "
                          "250), the Rest of the File Was Not Read");
    EXPECT_TRUE(in.log.contains(
        "WARNING: Maximum Number of Beer Styles Reached ( 250), Style 250 and the rest of the file were not read"));
}

// The editor, the import and the load keep to one limit and tell it in the
// same words: a list at the limit takes no style from either, and a file over
// it (an earlier import wrote 251) loads whole and is told at the start.
TEST_F(StyleImportLimitsTest, EditorImportAndLoadTellOneLimitInTheSameWords)
{
    const QString words = QStringLiteral("Maximum Number of Beer Styles Reached ( 250)");
    const QString stylePath = dataPath(QString::fromLatin1(kStyleFileName));
    QList<StyleDef> full;
    // Fills the list exactly to the limit, which must load without a message. Being full is no
    // fault, only going beyond it is.
    for (int i = 0; i < 250; ++i) full << StyleDef{QStringLiteral("S%1").arg(i)};
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))}, full);
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
    ASSERT_EQ(BeerStyles::StyleCount, 250);

    // The editor opened with -1 works on a new style and not on an existing one, so accepting it
    // would need a free place.
    frmEditBeerStyle add(-1);
    add.txtBeerStyle->setText(QStringLiteral("One too many"));
    add.cmdAccept_Click();
    EXPECT_EQ(prompt.last().text, words + QStringLiteral(", no more accepted"));
    EXPECT_EQ(BeerStyles::StyleCount, 250);

    auto work = std::make_unique<StyleDatabase>(BeerStyles::db);
    // Adds one sound style to the full copy. The start of the message isn't checked, only that it
    // ends with the shared wording, and the count must stay at 250.
    const StyleImport in = import(*work, styleFile(1), /*replace=*/false);
    EXPECT_TRUE(in.message.endsWith(words + QStringLiteral(", the Rest of the File Was Not Read"))) << in.message.toStdString();
    EXPECT_EQ(work->styleCount, 250);

    prompt.shown.clear();
    // One style over the limit. The load must keep all 251, so the storage has to have room beyond
    // kStyleLimit, which bounds what may be added and not what may be read.
    full << StyleDef{QStringLiteral("S250")};
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))}, full);
    BeerStyles::LoadBeerStyles();
    EXPECT_EQ(BeerStyles::StyleCount, 251);
    // Compares the whole list of messages, so the limit must be told exactly once. This relies on
    // the prompts having been cleared before the load.
    ASSERT_EQ(prompt.texts(), QStringList{words + QStringLiteral(" in ") + stylePath + QStringLiteral(", no more accepted")});
    EXPECT_EQ(prompt.last().title, "Error");
}

TEST_F(StyleImportLimitsTest, CancelOnTheProgressDialogLeavesTheStyles)
{
    loadSmallDatabase();
    frmBeerStyles* w = frmBeerStyles::instance();
    const QByteArray filesBefore = readFile(dataPath(QString::fromLatin1(kStyleFileName)));
    const QString in = path(QStringLiteral("many.csv"));
    writeFile(in, styleFile(20));
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::OK};
    dialogs.paths.push_back(in);
    // Must exist before the command is triggered, as the import runs to its end inside that call
    // and the progress dialog is gone when it returns.
    CancelImportWhenShown user;
    QAction* replace = menuAction(w, "&Replace Existing Styles...");
    ASSERT_NE(replace, nullptr);
    replace->trigger();
    // Confirms that the dialog did appear and named the file without its folder. Otherwise the
    // unchanged styles could come from an import that never started.
    EXPECT_EQ(user.shown(), "Importing Beer Styles from many.csv");
    EXPECT_EQ(prompt.last().text, "Import Canceled at User Request");
    EXPECT_EQ(prompt.last().title, "Import Canceled");
    EXPECT_EQ(BeerStyles::StyleCount, 3);
    EXPECT_EQ(w->listCount(), 3);
    // The styles in memory, the list and the file on disk all have to be as before, although the
    // user had already agreed to delete the existing styles.
    EXPECT_EQ(readFile(dataPath(QString::fromLatin1(kStyleFileName))), filesBefore);
    EXPECT_TRUE(readFile(programDir() + "/QVStatus.log").endsWith("Import processing was terminated at user request.\r\n"));
}

} // namespace
