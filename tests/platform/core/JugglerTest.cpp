#include "platform/animation/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;

namespace {
struct Probe : IAnimatable {
    double total = 0;
    int ticks = 0;
    std::function<void()> onTick;
    const void* target = nullptr;
    void advanceTime(double s) override {
        total += s;
        ++ticks;
        if (onTick) onTick();
    }
    const void* tweenTarget() const override { return target; }
};
} // namespace

TEST(Juggler, AddedDuringATickWaitsRemovedDuringATickStops) {
    Juggler j;
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>(), c = std::make_shared<Probe>();
    a->onTick = [&] {
        j.add(c);      // first advanced next tick
        j.remove(b);   // not advanced in this tick
    };
    j.add(a);
    j.add(b);
    j.add(a); // twice keeps one
    EXPECT_EQ(j.size(), 2u);
    j.advanceTime(0.5);
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 0);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_FALSE(j.contains(b.get()));
    a->onTick = nullptr;
    j.advanceTime(0.25);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_DOUBLE_EQ(a->total, 0.75);
    EXPECT_DOUBLE_EQ(j.elapsedTime(), 0.75);
}

TEST(Juggler, ObjectRemovingItselfAndBeingReAddedIsAdvancedOnceAndSurvives) {
    Juggler j;
    auto a = std::make_shared<Probe>();
    std::weak_ptr<Probe> weak = a;
    a->onTick = [&] {
        auto self = weak.lock();
        j.remove(self.get());
        j.add(self);
    };
    j.add(a);
    a.reset(); // the juggler holds the only reference
    j.advanceTime(0.1);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->ticks, 1);
    j.advanceTime(0.1);
    EXPECT_EQ(weak.lock()->ticks, 2);
}

TEST(Juggler, RemoveTweensDropsOnlyThatTarget) {
    Juggler j;
    int t1 = 0, t2 = 0;
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>(), c = std::make_shared<Probe>();
    a->target = &t1;
    b->target = &t1;
    c->target = &t2;
    j.add(a);
    j.add(b);
    j.add(c);
    EXPECT_TRUE(j.containsTweens(&t1));
    j.removeTweens(&t1);
    EXPECT_FALSE(j.containsTweens(&t1));
    EXPECT_TRUE(j.contains(c.get()));
    EXPECT_EQ(j.size(), 1u);
}

// Removals and additions between ticks, in runs long and short, keep the objects in the order they
// were added: the next tick advances each remaining one once, in that order.
TEST(Juggler, RemovalsBetweenTicksKeepTheOrderOfTheRest) {
    Juggler j;
    std::vector<int> order;
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 40; ++i) {
        probes.push_back(std::make_shared<Probe>());
        probes.back()->onTick = [&order, i] { order.push_back(i); };
        j.add(probes.back());
    }
    for (int i = 0; i < 40; i += 2)
        j.remove(probes[static_cast<std::size_t>(i)].get()); // half of them: a compaction on the way
    j.remove(probes[39].get());
    j.add(probes[0]);  // back at the end
    j.add(probes[39]); // after it
    j.remove(probes[1].get());
    EXPECT_EQ(j.size(), 20u);
    j.advanceTime(0.1);
    std::vector<int> expected;
    for (int i = 3; i < 39; i += 2)
        expected.push_back(i);
    expected.push_back(0);
    expected.push_back(39);
    EXPECT_EQ(order, expected);
    for (const auto& p : probes)
        EXPECT_EQ(p->ticks, j.contains(p.get()) ? 1 : 0);
    order.clear();
    j.purge();
    j.advanceTime(0.1);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(j.size(), 0u);
}

// An object that drops off the clock in its own advance, with the juggler holding its only reference,
// lives until that advance returns and is gone before the next object's.
TEST(Juggler, ObjectRemovingItselfLivesThroughItsCallAndGoesRightAfter) {
    Juggler j;
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
    std::weak_ptr<Probe> weakA = a;
    bool aliveAfterRemoval = false, goneBeforeB = false;
    a->onTick = [&] {
        j.remove(weakA.lock().get());
        aliveAfterRemoval = !weakA.expired();
    };
    b->onTick = [&] { goneBeforeB = weakA.expired(); };
    j.add(a);
    j.add(b);
    a.reset();
    j.advanceTime(0.1);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(goneBeforeB);
    EXPECT_EQ(j.size(), 1u);
    EXPECT_EQ(b->ticks, 1);
}

// A tick run from inside an advance (the same juggler again) in which the outer object drops off:
// the object outlives the inner tick and the rest of its outer call, and nothing is advanced twice
// by the outer tick afterwards.
TEST(Juggler, ObjectDroppedInANestedTickOutlivesItsOuterCall) {
    Juggler j;
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
    std::weak_ptr<Probe> weakA = a;
    int depth = 0;
    bool aliveAfterInnerTick = false;
    a->onTick = [&] {
        if (depth > 0) {
            j.remove(weakA.lock().get());
            return;
        }
        ++depth;
        j.advanceTime(0.5); // advances a (which leaves) and b
        --depth;
        aliveAfterInnerTick = !weakA.expired() && weakA.lock()->ticks == 2;
    };
    j.add(a);
    j.add(b);
    a.reset();
    j.advanceTime(0.25);
    EXPECT_TRUE(aliveAfterInnerTick);
    EXPECT_TRUE(weakA.expired());
    EXPECT_EQ(b->ticks, 2);
    EXPECT_DOUBLE_EQ(b->total, 0.75);
    EXPECT_EQ(j.size(), 1u);
    j.advanceTime(0.25);
    EXPECT_EQ(b->ticks, 3);
}

// An object moved in its advance to a second juggler and dropped from there while that advance still
// runs: it lives through the second juggler's compactions until the call returns, neither juggler
// counts it or finds its tweens meanwhile, and it is gone once both have let go.
TEST(Juggler, ObjectMovedAndDroppedDuringItsCallIsKeptUntilItReturns) {
    Juggler first, second;
    int target = 0;
    auto a = std::make_shared<Probe>();
    a->target = &target;
    std::weak_ptr<Probe> weakA = a;
    std::vector<std::shared_ptr<Probe>> others;
    bool keptThroughCompaction = false, hiddenMeanwhile = false;
    a->onTick = [&] {
        std::shared_ptr<Probe> self = weakA.lock();
        second.add(self);
        EXPECT_FALSE(first.contains(self.get()));
        EXPECT_TRUE(second.contains(self.get()));
        second.remove(self.get());
        self.reset();
        // Enough removals between the second juggler's ticks to compact it.
        for (int i = 0; i < 6; ++i) {
            others.push_back(std::make_shared<Probe>());
            second.add(others.back());
        }
        for (const auto& o : others)
            second.remove(o.get());
        keptThroughCompaction = !weakA.expired();
        hiddenMeanwhile = !first.containsTweens(&target) && !second.containsTweens(&target) &&
                          first.size() == 0 && second.size() == 0;
    };
    first.add(a);
    a.reset();
    first.advanceTime(0.1);
    EXPECT_TRUE(keptThroughCompaction);
    EXPECT_TRUE(hiddenMeanwhile);
    second.advanceTime(0.1); // compacts what it still kept
    EXPECT_TRUE(weakA.expired());
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.size(), 0u);
}
