// The watchdog every test executable runs (support/TestMain.cpp): a case that
// waits on a dialog nobody answers is ended and named, a case that works on
// past the limit, as a long one does on a slow machine, is not.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The two cases of the inner run, with a limit of one second.
TEST(CaseWatchdogTest, DISABLED_WorksLongerThanTheLimit)
{
    QElapsedTimer working;
    working.start();
    while (working.elapsed() < 2500) QCoreApplication::processEvents();
}

TEST(CaseWatchdogTest, DISABLED_WaitsOnADialogNobodyAnswers)
{
    QDialog dialog;
    dialog.exec();
}

TEST(CaseWatchdogTest, EndsACaseThatWaitsOnADialogNotOneThatWorks)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_TEST_CASE_TIMEOUT"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=CaseWatchdogTest.DISABLED_*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(run.waitForFinished(50000));
    const QByteArray out = run.readAll();
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(out.contains("[       OK ] CaseWatchdogTest.DISABLED_WorksLongerThanTheLimit")) << out.toStdString();
    EXPECT_TRUE(out.contains("[  TIMEOUT ] CaseWatchdogTest.DISABLED_WaitsOnADialogNobodyAnswers waited for events 1 s in all"))
        << out.toStdString();
}

} // namespace
