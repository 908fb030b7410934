// A link a lower folder calls must have been connected by the shell: a call of
// an unconnected one names the link and stops (debug build), instead of
// silently doing nothing.
#include "common/Links.h"

#include <QString>
#include <gtest/gtest.h>
#include <algorithm>

namespace qv {
namespace {

TEST(Links, ConnectedLinkPassesItsArgumentsAndResult)
{
    Link<int(int, const QString&)> link{"test.sizeOf"};
    EXPECT_FALSE(link.connected());
    link = [](int base, const QString& text) { return base + int(text.size()); };
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link(10, QStringLiteral("malt")), 14);
}

TEST(Links, EveryLinkIsListedWhileItLives)
{
    const auto listed = [](const LinkBase* l) {
        const auto& all = LinkBase::all();
        return std::find(all.begin(), all.end(), l) != all.end();
    };
    const LinkBase* seen = nullptr;
    {
        Link<void()> link{"test.listed"};
        seen = &link;
        EXPECT_TRUE(listed(seen));
    }
    EXPECT_FALSE(listed(seen));
}

#ifndef NDEBUG
TEST(LinksDeathTest, UnconnectedLinkStopsWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Link<int()> link{"test.nobodyConnectedMe"};
    EXPECT_DEATH(link(), "test\\.nobodyConnectedMe");
}
#endif

} // namespace
} // namespace qv
