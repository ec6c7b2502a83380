/*
 * Drives delayed calls through a Juggler whose time is advanced by hand, so no test waits for a
 * real clock. Time counts towards the delay only while the call is on the juggler. When the delay
 * has passed, the call is taken off first and run second, and then lets go of its function. To run
 * again it needs a reset and has to be added again.
 */
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

TEST(DelayedCall, FiresOnceAfterItsDelayOffTheClockWithArguments) {
    Juggler j;
    std::vector<std::string> calls;
    bool onClockAtCall = true;
    std::shared_ptr<DelayedCall> d;
    d = std::make_shared<DelayedCall>(
        1.0,
        [&](const std::string& s, int n) {
            onClockAtCall = j.contains(d.get());
            calls.push_back(s + std::to_string(n));
        },
        std::string("play"), 2);
    j.add(d);
    j.advanceTime(0.6);
    EXPECT_TRUE(calls.empty());
    j.advanceTime(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"play2"}));
    EXPECT_FALSE(onClockAtCall);
    EXPECT_TRUE(d->isComplete());
    j.add(d); // fired: adding it again without a reset does nothing more
    j.advanceTime(5.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(DelayedCall, DropsItsCallAndWhatItHoldsOnceFired) {
    Juggler j;
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> weak = token;
    auto d = std::make_shared<DelayedCall>(0.1, [token] {});
    // The function now holds the last reference, so the weak pointer shows when it is destroyed.
    token.reset();
    j.add(d);
    EXPECT_FALSE(weak.expired());
    j.advanceTime(0.1);
    EXPECT_TRUE(weak.expired());
}

TEST(DelayedCall, TakenOffTheClockKeepsItsProgress) {
    Juggler j;
    int fired = 0;
    auto d = std::make_shared<DelayedCall>(1.0, [&] { ++fired; });
    j.add(d);
    j.advanceTime(0.4);
    j.remove(d);
    j.advanceTime(5.0);
    j.add(d);
    // 0.4 + 0.5 = 0.9 s have counted; the 5 s spent off the clock have not.
    j.advanceTime(0.5);
    EXPECT_EQ(fired, 0);
    j.advanceTime(0.1);
    EXPECT_EQ(fired, 1);
}

TEST(DelayedCall, ResetWithANewCallAfterItFiredAndFromInsideItsCall) {
    Juggler j;
    std::vector<int> calls;
    auto d = std::make_shared<DelayedCall>(0.5, [&] { calls.push_back(1); });
    j.add(d);
    j.advanceTime(0.5);
    EXPECT_EQ(calls, (std::vector<int>{1}));

    // After it fired: a new call and delay, added again.
    std::weak_ptr<DelayedCall> weak = d;
    d->reset(0.25, [&] {
        calls.push_back(2);
        // From inside its own call: re-armed, and first advanced in the next tick.
        weak.lock()->reset(0.25, [&] { calls.push_back(3); });
        j.add(weak.lock());
    });
    j.add(d);
    // This drops the test's own reference, so the juggler alone keeps the call alive.
    d.reset();
    j.advanceTime(1.0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    j.advanceTime(0.25);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(j.size(), 0u);
}
