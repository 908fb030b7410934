// The shell connects every link the lower folders own, so none of their
// commands silently does nothing in the program.
#include "common/Links.h"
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

} // namespace
} // namespace qv
