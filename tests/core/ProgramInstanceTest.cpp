// The program's one document: made on first use and fresh after a reset. A
// reset while a window still holds it (a wrong tear-down order) stops the
// program with a message, in every build, instead of leaving the window
// showing a deleted document.
#include "common/StateReset.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct Document {
    int edits = 0;
};

TEST(ProgramInstance, AResetGivesAFreshOneOnceNoWindowHoldsIt)
{
    ProgramInstance<Document>::get().edits = 3;
    {
        const ProgramInstance<Document>::Hold window;
        EXPECT_EQ(ProgramInstance<Document>::get().edits, 3);
    }
    ProgramInstance<Document>::reset();
    EXPECT_EQ(ProgramInstance<Document>::get().edits, 0);
}

TEST(ProgramInstanceDeathTest, AResetWhileAWindowHoldsItStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ProgramInstance<Document>::get().edits = 1;
    const ProgramInstance<Document>::Hold window;
    EXPECT_DEATH(ProgramInstance<Document>::reset(), "still hold the instance");
    EXPECT_EQ(ProgramInstance<Document>::get().edits, 1);
}

} // namespace
} // namespace qv
