// The test worlds' own check: an error left over when a world ends fails the test unless the test
// declared it, and a declared error that never came fails it too.
#include "support/TestWorld.h"

#include "platform/runtime/Diagnostics.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(TestWorld, AnUndeclaredErrorFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::TestWorld w;
            platform::diagnostics::reportError("enterFrame", "boom");
        },
        "the world ended with an error no test expected: [ERROR] enterFrame: boom");
}

TEST(TestWorld, ADeclaredErrorPassesAndOneThatNeverCameFails) {
    {
        testsupport::TestWorld w;
        w.expectError("boom");
        platform::diagnostics::reportError("enterFrame", "boom");
        platform::diagnostics::reportError("timer", "boom again");
        EXPECT_EQ(w.errors.size(), 2u);
    }
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::TestWorld w;
            w.expectError("boom");
        },
        "an error holding \"boom\" was expected and never reported");
}
