/*
 * Checks where the program looks for its shipped files and where it keeps the user's data. The
 * data root is chosen in order: the folder given on the command line, then the program folder if
 * it holds a Data folder, then the per-user folder. The chosen folders are process-wide settings,
 * so a test sets the program folder and data root first, creates the data folders next and asks
 * for file paths last.
 */
#include "common/AppPaths.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace qv;

namespace {

class AppPathsTest : public test::QvTest {
protected:
    void TearDown() override
    {
        // The tests point the program folder at a temporary one that is deleted with the fixture,
        // so the real one is put back for later tests.
        paths::setProgramFolder(programDir());
        test::QvTest::TearDown();
    }
    QTemporaryDir exe;
    QTemporaryDir user;
};

TEST_F(AppPathsTest, FreshInstallKeepsDataInThePerUserFolder)
{
    const QString perUser = user.path() + QStringLiteral("/Quintavelo 2");
    paths::setProgramFolder(exe.path());
    paths::setDataRoot(paths::chooseDataRoot(exe.path(), QString(), perUser));
    // The per-user folder does not exist yet; this call creates it together with Data and Backups.
    ASSERT_TRUE(paths::ensureDataFolders());

    EXPECT_EQ(paths::programFolder(), exe.path());
    EXPECT_EQ(paths::dataRoot(), perUser);
    EXPECT_TRUE(QDir(perUser + QStringLiteral("/Data")).exists());
    EXPECT_TRUE(QDir(perUser + QStringLiteral("/Backups")).exists());
    EXPECT_FALSE(QDir(exe.path() + QStringLiteral("/Data")).exists()) << "nothing is written beside the program";
    // Shipped files are read beside the program.
    EXPECT_EQ(paths::referenceFile(QStringLiteral("QVTopics.dat")), exe.path() + QStringLiteral("/Reference/QVTopics.dat"));
    EXPECT_EQ(paths::initialDataFile(QStringLiteral("QVStyle.dat")), exe.path() + QStringLiteral("/InitialData/QVStyle.dat"));
    EXPECT_EQ(paths::errorLogPath(), perUser + QStringLiteral("/QVError.log"));
    EXPECT_EQ(paths::statusLogPath(), perUser + QStringLiteral("/QVStatus.log"));
}

TEST_F(AppPathsTest, ProgramFolderHoldingDataIsUsedAsIs)
{
    // An existing Data folder is what marks the program folder as the data root; without it the
    // per-user folder passed last would be chosen.
    QDir(exe.path()).mkpath(QStringLiteral("Data"));
    EXPECT_EQ(paths::chooseDataRoot(exe.path(), QString(), user.path()), exe.path());
    // The command line wins over both.
    EXPECT_EQ(paths::chooseDataRoot(exe.path(), user.path() + QStringLiteral("/elsewhere"), user.path()),
              user.path() + QStringLiteral("/elsewhere"));
}

TEST_F(AppPathsTest, RebuildingTheProgramFolderLeavesRecipesWhereTheyWere)
{
    const QString perUser = user.path() + QStringLiteral("/Quintavelo 2");
    // The program gets a subfolder, so that it can be deleted and made again while the temporary
    // folder itself remains.
    const QString program = exe.path() + QStringLiteral("/program");
    QDir().mkpath(program);
    paths::setProgramFolder(program);
    paths::setDataRoot(paths::chooseDataRoot(program, QString(), perUser));
    ASSERT_TRUE(paths::ensureDataFolders());
    writeFile(paths::dataFile(QStringLiteral("QVRecipe.dat")), QByteArray("recipes"));

    // A clean rebuild deletes and recreates the program folder.
    ASSERT_TRUE(QDir(program).removeRecursively());
    QDir().mkpath(program);
    paths::setProgramFolder(program);
    // The choice is made afresh, as at a new start. The recreated folder has no Data in it, so the
    // per-user folder is chosen again and the recipe file is found there.
    paths::setDataRoot(paths::chooseDataRoot(program, QString(), perUser));
    EXPECT_EQ(readFile(paths::dataFile(QStringLiteral("QVRecipe.dat"))), QByteArray("recipes"));
}

TEST_F(AppPathsTest, DataRootOptionIsTakenOffTheCommandLine)
{
    // The option works with "=" or with its value as the next argument. It takes exactly one
    // argument, so "/tmp/y y" stays whole and "my" and "file.qvr" remain. Without a value it is
    // still removed, and the root is empty.
    const struct {
        QStringList args;
        QString root;
        QStringList rest;
    } cases[] = {
        {{QStringLiteral("a.qvr")}, QString(), {QStringLiteral("a.qvr")}},
        {{QStringLiteral("--data-root=/tmp/x"), QStringLiteral("a.qvr")}, QStringLiteral("/tmp/x"), {QStringLiteral("a.qvr")}},
        {{QStringLiteral("--data-root"), QStringLiteral("/tmp/y y"), QStringLiteral("my"), QStringLiteral("file.qvr")},
         QStringLiteral("/tmp/y y"),
         {QStringLiteral("my"), QStringLiteral("file.qvr")}},
        {{QStringLiteral("--data-root")}, QString(), {}},
    };
    for (const auto& c : cases) {
        // The function removes the option from the list it is given, so it works on a copy and the
        // messages can still show the original arguments.
        QStringList args = c.args;
        EXPECT_EQ(paths::takeDataRootOption(args), c.root) << c.args.join(' ').toStdString();
        EXPECT_EQ(args, c.rest) << c.args.join(' ').toStdString();
    }
}

} // namespace
