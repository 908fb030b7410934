#include "services/Global.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "support/QvTest.h"

#include <QDir>
#include <QObject>

using namespace qv;
using qv::test::ProgramTerminated;

namespace {

// The log is read back as Latin-1, byte for byte, so the CR LF line ends stay visible to the
// comparisons.
class GlobalTest : public test::QvTest {
protected:
    QString logText() const { return QString::fromLatin1(readFile(paths::errorLogPath())); }
};

TEST_F(GlobalTest, FirstReportStartsTheLogAndASecondAppends)
{
    // The old text must be gone at the end: the first report of a run replaces the file, and only
    // later reports append to it.
    writeFile(paths::errorLogPath(), "an old log from an earlier run\r\n");
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0));
    EXPECT_EQ(logError(errMissingInventoryFile, 0, QStringLiteral("QVInvMalt.dat"), QStringLiteral("loadMaltData")),
              ReportAnswer::OK);
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(9, 6, 30));
    // Code 53 is fatal, so the call does not return an answer. The entry still has to be in the
    // log, which means it is written before the program ends.
    EXPECT_THROW(logError(errFileNotFound, 0, QStringLiteral("/x/Reference/Quin.enc"), QStringLiteral("frmMain!Form_Load")),
                 ProgramTerminated);

    const QString expected = QStringLiteral(
        "Quintavelo 2 Error Log\r\n"
        "Quintavelo Version 2.10.44\r\n"
        "Log Created 12/14/2026 9:05:00 AM\r\n"
        "\r\n"
        "Error # 32009 (Missing Inventory File)\r\n"
        "In Function loadMaltData\r\n"
        "Affecting File: QVInvMalt.dat\r\n"
        "Program Continued Execution\r\n"
        "\r\n"
        "New Error 12/14/2026 9:06:30 AM\r\n"
        "\r\n"
        "Error # 53 (File not found)\r\n"
        "In Function frmMain!Form_Load\r\n"
        "Affecting File: /x/Reference/Quin.enc\r\n"
        "Terminating\r\n");
    // Comparing the whole text also pins down that line number 0 gives no "Line #" entry, although
    // the box for the same error prints it.
    EXPECT_EQ(logText(), expected);
    ASSERT_EQ(prompt.shown.size(), 2);
    // The two spaces are intended: the number is printed with a leading blank in front of it.
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Missing Inventory File QVInvMalt.dat at Line  0, No Data Loaded"));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("/x/Reference/Quin.enc Not Found in frmMain!Form_Load"));
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("Terminating"));
    // Two reports but one termination, as the missing inventory file lets the program continue.
    EXPECT_EQ(terminator.calls, 1);
}

// The title does not tell whether an error is fatal: 55 is titled "Error" and still ends the
// program. Codes without a text of their own, such as 13 and 32018, get the general box and are
// fatal.
TEST_F(GlobalTest, EachCodeHasItsBoxAndFatality)
{
    const struct {
        int code;
        const char* text;
        const char* title;
        MsgButtons buttons;
        bool fatal;
    } cases[] = {
        {7, "Out of Memory", "Terminating", MsgButtons::OK, true},
        {53, "F.dat Not Found in P!q", "Terminating", MsgButtons::OK, true},
        {55, "F.dat Is Already Open in P!q at Line  0", "Error", MsgButtons::OK, true},
        {57, "Error # 57(Device I/O error) on File F.dat in P!q at Line  0", "Terminate Program", MsgButtons::OK, true},
        {61, "The Disk is Full", "Error", MsgButtons::OKCancel, false},
        {70, "Permission Denied on File F.dat", "Error", MsgButtons::OK, false},
        {71, "Disk Drive is Not Ready", "Error", MsgButtons::OKCancel, false},
        // A refused access (a folder in a file's place, two names of a set that are one file) is told, never fatal.
        {75, "Path/File Access Error on File F.dat", "Error", MsgButtons::OK, false},
        {76, "Path F.dat Not Found", "Error", MsgButtons::OKCancel, false},
        {32010, "Unknown Inventory Format in F.dat at Line  0, No Data Loaded", "Error", MsgButtons::OK, false},
        {32011, "Corrupted Inventory Record in F.dat at Line  0, Not Loaded", "Error", MsgButtons::OK, false},
        {32012, "Corrupted BatchLog Record(s) in F.dat, Bad Records Ignored", "Error", MsgButtons::OK, false},
        {32013, "Corrupted Beer Category Record(s) in F.dat, Bad Records Ignored", "Error", MsgButtons::OK, false},
        {32014, "Maximum Beer Category Records Reached in F.dat, Additional Records Ignored", "Error", MsgButtons::OK, false},
        {32015, "Corrupted Beer Style Record(s) in F.dat, Bad Records Ignored", "Error", MsgButtons::OK, false},
        {32016, "Maximum Number of Beer Styles Reached ( 250) in F.dat, no more accepted", "Error", MsgButtons::OK, false},
        {32020, "Corrupted Recipe Record in F.dat at Line  0, No More Recipes Loaded", "Error", MsgButtons::OK, false},
        {32021, "Corrupted Recipe Item in F.dat at Line  0, No More Recipe Items Loaded", "Error", MsgButtons::OK, false},
        {32022, "Corrupted Recipe Comment Record in F.dat at Line  0, No More Recipe Comments Loaded", "Error", MsgButtons::OK, false},
        {13, "Error # 13(Type mismatch) in P!q at Line  0", "Terminate Program", MsgButtons::OK, true},
        {32018, "Error # 32018(Application-defined or object-defined error) in P!q at Line  0", "Terminate Program", MsgButtons::OK, true},
    };
    for (const auto& c : cases) {
        // Emptied for each code, so that the size check below proves exactly one box per report.
        prompt.shown.clear();
        bool threw = false;
        try {
            logError(c.code, 0, QStringLiteral("F.dat"), QStringLiteral("P!q"));
        } catch (const ProgramTerminated&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.fatal) << c.code;
        // isFatalError has to agree with what logError really did, since the two could drift apart
        // when a code is added.
        EXPECT_EQ(isFatalError(c.code), c.fatal) << c.code;
        ASSERT_EQ(prompt.shown.size(), 1) << c.code;
        EXPECT_EQ(prompt.shown[0].text, QString::fromLatin1(c.text)) << c.code;
        EXPECT_EQ(prompt.shown[0].title, QString::fromLatin1(c.title)) << c.code;
        EXPECT_EQ(prompt.shown[0].buttons, c.buttons) << c.code;
        EXPECT_EQ(prompt.shown[0].icon, MsgIcon::None) << c.code;
    }
}

// The same code 7 gives plain "Out of Memory" in the table above; initializing changes only the
// wording, not that it is fatal.
TEST_F(GlobalTest, OutOfMemoryWhileTheHopTableInitializes)
{
    initializing = true;
    EXPECT_THROW(logError(7, 0, QString(), QString()), ProgramTerminated);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Out of Memory During Initialization"));
}

TEST_F(GlobalTest, OptionalLogLines)
{
    logError(61, 12, QString(), QString());
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error # 61 (Disk full)\r\nLine # 12 \r\nProgram Continued Execution")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("In Function")));
    EXPECT_FALSE(log.contains(QStringLiteral("Affecting File")));
}

TEST_F(GlobalTest, RetriesAreBoundedAndCancelStopsThem)
{
    int calls = 0;
    // The statement fails each time and no Cancel is queued, so it runs once and then kMaxRetries
    // times more before the last error is returned. Without that bound the loop would not end.
    EXPECT_EQ(runWithRetry([&] { ++calls; return int(errDiskFull); }, QStringLiteral("QVRecipe.dat"), QStringLiteral("x!y")),
              int(errDiskFull));
    EXPECT_EQ(calls, 1 + kMaxRetries);

    calls = 0;
    prompt.answers = {MsgAnswer::Cancel};
    EXPECT_EQ(runWithRetry([&] { ++calls; return int(errDiskFull); }, QStringLiteral("QVRecipe.dat"), QStringLiteral("x!y")),
              int(errDiskFull));
    // Cancel on the first box means no second run, but the caller still gets the error code.
    EXPECT_EQ(calls, 1);

    // A statement that succeeds on its second run.
    calls = 0;
    // The first run returns the error and the second 0, so the retry ends early and reports
    // success.
    EXPECT_EQ(runWithRetry([&] { return ++calls < 2 ? int(errDiskNotReady) : 0; }, QString(), QString()), 0);
    EXPECT_EQ(calls, 2);

    // The program's own codes continue after the statement: no retry.
    calls = 0;
    EXPECT_EQ(runWithRetry([&] { ++calls; return int(errBadRecipeItem); }, QString(), QString()), int(errBadRecipeItem));
    EXPECT_EQ(calls, 1);
}

// Outer blanks are dropped, and a comma, a double quote or a CR LF puts the field in quotes. Inner
// double quotes become single ones instead of being doubled; a lone line feed does not cause
// quoting.
TEST_F(GlobalTest, CsvFields)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  Pale Malt  ", "Pale Malt"},
        {"Malt, Pale", "\"Malt, Pale\""},
        {"the \"best\" hop", "\"the 'best' hop\""},
        {"line one\r\nline two", "\"line one\r\nline two\""},
        {"line one\nline two", "line one\nline two"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// fileExists accepts a wildcard pattern but rejects folders and an empty path.
TEST_F(GlobalTest, FileAndFolderTests)
{
    const QString file = path(QStringLiteral("Data/a.dat"));
    writeFile(file, "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(paths::dataFolder()));
    EXPECT_FALSE(fileExists(QString()));
    EXPECT_FALSE(fileExists(path(QStringLiteral("Data/none.dat"))));
    EXPECT_TRUE(fileExists(path(QStringLiteral("Data/*.dat"))));
    EXPECT_TRUE(dirExists(paths::dataFolder()));
    // dirExists is also true for a plain file, so a true answer alone does not prove that the path
    // is a folder.
    EXPECT_TRUE(dirExists(file));
    EXPECT_FALSE(dirExists(QString()));
    EXPECT_FALSE(dirExists(path(QStringLiteral("Nowhere"))));
}

} // namespace
