// The shell connects every link the lower folders own and registers every
// report, so none of their commands silently does nothing in the program.
#include "common/Links.h"
#include "services/Printing.h"
#include "shell/UiWindowLinks.h"
#include "support/QvTest.h"

#include <QStringList>

namespace qv {
namespace {

using WindowLinksTest = test::QvTest;

TEST_F(WindowLinksTest, ShellConnectsEveryLink)
{
    connectWindowLinks();
    QStringList unconnected;
    for (const LinkBase* link : LinkBase::all())
        if (!link->connected()) unconnected << QString::fromLatin1(link->name());
    EXPECT_TRUE(unconnected.isEmpty()) << unconnected.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(LinkBase::all().size(), 20u);
}

TEST_F(WindowLinksTest, ShellRegistersEveryReport)
{
    // From nothing registered, as at the program's start.
    for (int id = 0; id <= 32; ++id) registerReport(id, {}, {});
    registerReports();
    QStringList unregistered;
    int known = 0;
    for (int id = 0; id <= 32; ++id) {
        if (!isKnownReport(id)) continue;
        ++known;
        if (!isReportRegistered(id)) unregistered << QString::fromLatin1(reportName(id));
    }
    EXPECT_TRUE(unregistered.isEmpty()) << unregistered.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(known, 8);
}

} // namespace
} // namespace qv
