/*
 * Checks tweens by advancing a Juggler by hand and reading the moved values after each step. A
 * tween takes its target and duration from the constructor or reset, then its properties from
 * animate, and reads the start values when it first moves. From then on a value follows from
 * start, end and progress, not from what the field holds at the moment. A finished tween leaves
 * the juggler before its completion runs, so the completion may arm it again or hand it back to a
 * pool.
 */
#include "platform/animation/Tween.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/TweenPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Sprite {
    double x = 0, y = 0, alpha = 1, scaleX = 1, scaleY = 1;
};

// Maps the names given to animate to fields of the sprite. The empty property returned for an
// unknown name is what makes animate throw.
TweenProperty tweenProperty(Sprite* s, std::string_view name) {
    if (name == "x") return TweenProperty::of(s->x);
    if (name == "y") return TweenProperty::of(s->y);
    if (name == "alpha") return TweenProperty::of(s->alpha);
    if (name == "scaleX") return TweenProperty::of(s->scaleX);
    if (name == "scaleY") return TweenProperty::of(s->scaleY);
    return {};
}

// A target seen through two bases, like a hot spot that is both a quad and a sensor.
struct Shape {
    // The virtual destructors make both bases polymorphic, which lets the whole object be found
    // from a pointer to either of them.
    virtual ~Shape() = default;
    double x = 0;
};
struct Sensor {
    virtual ~Sensor() = default;
    int id = 0;
};
struct SensorShape : Shape, Sensor {};
TweenProperty tweenProperty(Shape* s, std::string_view name) {
    return name == "x" ? TweenProperty::of(s->x) : TweenProperty{};
}

// Class-wide values addressed through a tag target.
struct Stars {
    static double speed;
};
double Stars::speed = 1.0;
// A static value belongs to no object, so this empty type supplies an address that can serve as
// the tween's target and be used to remove it.
struct StarValues {};
StarValues gStarValues;
TweenProperty tweenProperty(StarValues*, std::string_view name) {
    return name == "speed" ? TweenProperty::of(Stars::speed) : TweenProperty{};
}

struct Completions {
    std::vector<std::string> calls;
    void done(const std::string& what, int n) { calls.push_back(what + std::to_string(n)); }
};

} // namespace

TEST(Transitions, CurvesByName) {
    struct Case {
        const char* name;
        double t, expected;
    };
    // The curves are cubic. easeIn at 0.5 is 0.5^3 = 0.125 and easeOut is 1 - 0.5^3 = 0.875.
    // easeInOut squeezes one into each half: at 0.25 it gives 0.5 * 0.5^3 = 0.0625.
    const Case cases[] = {
        {"linear", 0.25, 0.25},      {"easeIn", 0.5, 0.125},      {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625}, {"easeInOut", 0.75, 0.9375}, {"easeInOut", 0.5, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Transitions::get(c.name)(c.t), c.expected) << c.name << " at " << c.t;
    for (const char* name : {"linear", "easeIn", "easeOut", "easeInOut"}) {
        EXPECT_DOUBLE_EQ(Transitions::get(name)(0.0), 0.0) << name;
        EXPECT_DOUBLE_EQ(Transitions::get(name)(1.0), 1.0) << name;
    }
    EXPECT_THROW(Transitions::get("bounce"), std::invalid_argument);
    Tween t;
    Sprite s;
    EXPECT_THROW(t.reset(&s, 1.0, "easeOutIn"), std::invalid_argument);
}

TEST(Tween, StartValuesAreReadAtTheFirstAdvanceAndSeveralPropertiesMoveTogether) {
    Juggler j;
    Sprite s;
    auto t = std::make_shared<Tween>(&s, 1.0);
    t->animate("x", 10).animate("y", -4);
    s.x = 6; // changed after animate, before the first advance: the tween starts from here
    j.add(t);
    j.advanceTime(0.5);
    // Halfway from 6 to 10, not from the 0 that x held when animate was called.
    EXPECT_DOUBLE_EQ(s.x, 8.0);
    EXPECT_DOUBLE_EQ(s.y, -2.0);
}

TEST(Tween, TakenOffTheClockKeepsItsProgressAndStartValues) {
    Juggler j;
    Sprite s;
    auto t = std::make_shared<Tween>(&s, 1.0);
    t->animate("x", 10);
    j.add(t);
    j.advanceTime(0.5);
    j.remove(t);
    j.advanceTime(5.0); // not on the clock: nothing moves
    EXPECT_DOUBLE_EQ(s.x, 5.0);
    s.x = 100; // the start value stays the one read at the first advance
    j.add(t);
    j.advanceTime(0.25);
    // 0 + 10 * 0.75: the 100 written in between is overwritten, not taken as a new start.
    EXPECT_DOUBLE_EQ(s.x, 7.5);
    EXPECT_DOUBLE_EQ(t->currentTime(), 0.75);
}

TEST(Tween, CompletionSetsEndValuesLeavesTheClockThenCallsWithArguments) {
    Juggler j;
    Sprite s;
    Completions c;
    auto t = std::make_shared<Tween>(&s, 1.0, "easeIn");
    bool onClockAtCall = true;
    double xAtCall = 0;
    t->animate("x", 10).onComplete([&] {
        onClockAtCall = j.contains(t.get());
        xAtCall = s.x;
        c.done("end", 1);
    });
    j.add(t);
    j.advanceTime(0.7);
    EXPECT_TRUE(c.calls.empty());
    j.advanceTime(0.7); // overshoots: lands exactly on the end value
    EXPECT_FALSE(onClockAtCall);
    EXPECT_DOUBLE_EQ(xAtCall, 10.0);
    EXPECT_TRUE(t->isComplete());
    EXPECT_EQ(c.calls, (std::vector<std::string>{"end1"}));

    auto u = std::make_shared<Tween>(&s, 0.5);
    // The member function, its object and its arguments are stored until completion, so the object
    // has to live at least that long.
    u->animate("y", 1).onComplete(&Completions::done, &c, std::string("bound"), 7);
    j.add(u);
    j.advanceTime(0.5);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"end1", "bound7"}));
}

TEST(Tween, CompletionMayResetAndReAddTheSameTween) {
    Juggler j;
    Sprite s;
    auto t = std::make_shared<Tween>();
    std::weak_ptr<Tween> weak = t;
    int completions = 0;
    // Captures the tween weakly, since a tween holding a function that owns it would keep itself
    // alive. Odd completions send x to 0 and even ones to 10.
    std::function<void()> goBack = [&] {
        ++completions;
        auto self = weak.lock();
        self->reset(&s, 1.0).animate("x", completions % 2 ? 0.0 : 10.0).onComplete(goBack);
        j.add(self);
    };
    t->reset(&s, 1.0).animate("x", 10).onComplete(goBack);
    j.add(t);
    t.reset();          // the juggler holds the only reference
    j.advanceTime(1.5); // completes; the re-added tween is not advanced in the same tick
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(s.x, 10.0);
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(j.contains(weak.lock().get()));
    j.advanceTime(0.5); // runs back from 10, the value at its first advance
    EXPECT_DOUBLE_EQ(s.x, 5.0);
    j.advanceTime(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(s.x, 0.0);
}

TEST(Tween, RemoveTweensDropsEveryTweenOfATargetWithoutCompletions) {
    Juggler j;
    Sprite a, b;
    int completions = 0;
    for (const char* prop : {"x", "alpha"}) {
        auto t = std::make_shared<Tween>(&a, 1.0);
        t->animate(prop, 5).onComplete([&] { ++completions; });
        j.add(t);
    }
    auto other = std::make_shared<Tween>(&b, 1.0);
    other->animate("x", 5).onComplete([&] { ++completions; });
    j.add(other);
    j.advanceTime(0.5);
    // Both tweens of a stop at their halfway point: x stays at 2.5, with neither a jump to the end
    // value nor a completion.
    j.removeTweens(&a);
    EXPECT_FALSE(j.containsTweens(&a));
    j.advanceTime(1.0);
    EXPECT_EQ(completions, 1); // only b's
    EXPECT_DOUBLE_EQ(a.x, 2.5);
    EXPECT_DOUBLE_EQ(b.x, 5.0);
}

TEST(Tween, TargetIdentityIsTheWholeObjectWhateverBaseNamesIt) {
    Juggler j;
    auto both = std::make_unique<SensorShape>();
    Shape* asShape = both.get();
    Sensor* asSensor = both.get();
    // Guards the premise: if both bases had the same address, the test would pass without proving
    // anything.
    ASSERT_NE(static_cast<const void*>(asShape), static_cast<const void*>(asSensor));
    auto t = std::make_shared<Tween>(asShape, 1.0);
    t->animate("x", 1);
    j.add(t);
    EXPECT_TRUE(j.containsTweens(asSensor));
    j.removeTweens(asSensor);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, RepeatsWithReverseAndCarriesLongSteps) {
    Juggler j;
    Sprite s;
    int completions = 0;
    auto t = std::make_shared<Tween>(&s, 1.0);
    t->animate("x", 10).setRepeatCount(3).setReverse(true).onComplete([&] { ++completions; });
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(s.x, 5.0);
    // 0.25 into the reversed cycle, x has gone back from 10 to 7.5.
    j.advanceTime(0.75); // 1.25: the second cycle runs back
    EXPECT_DOUBLE_EQ(s.x, 7.5);
    j.advanceTime(1.0); // 2.25: the third runs forward again
    EXPECT_DOUBLE_EQ(s.x, 2.5);
    EXPECT_EQ(completions, 0);
    // The total of 3.25 passes the third and last cycle. That one runs forward, so x ends at 10,
    // not at the start value.
    j.advanceTime(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(s.x, 10.0);
    EXPECT_FALSE(j.contains(t.get()));

    // One long step lands in the same place as many short ones.
    Sprite s2;
    auto u = std::make_shared<Tween>(&s2, 1.0);
    u->animate("x", 10).setRepeatCount(3).setReverse(true);
    j.add(u);
    j.advanceTime(2.25);
    EXPECT_DOUBLE_EQ(s2.x, 2.5);
    // Cycles count from 0, so 2 is the third.
    EXPECT_EQ(u->currentCycle(), 2);
}

TEST(Tween, RepeatCountZeroRunsForEver) {
    Juggler j;
    Sprite s;
    bool completed = false;
    auto t = std::make_shared<Tween>(&s, 1.0, "easeInOut");
    t->animate("alpha", 0.2).setRepeatCount(0).setReverse(true).onComplete([&] { completed = true; });
    j.add(t);
    // Steps of 0.25 add up to exactly 250 in binary floating point, so the cycle boundary is hit
    // without rounding error.
    for (int i = 0; i < 1000; ++i)
        j.advanceTime(0.25);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(j.contains(t.get()));
    EXPECT_DOUBLE_EQ(s.alpha, 1.0); // 250 s: an even number of cycles, back at the start
    j.advanceTime(1e9);             // a huge step neither hangs nor loses the parity
    EXPECT_DOUBLE_EQ(s.alpha, 1.0);
    j.advanceTime(0.5);
    // Half a cycle forward from 1 to 0.2 is 1 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(s.alpha, 0.6, 1e-12);
}

TEST(Tween, DelayAndScaleTo) {
    Juggler j;
    Sprite s;
    auto t = std::make_shared<Tween>(&s, 1.0);
    t->scaleTo(4).setDelay(0.5);
    j.add(t);
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(s.scaleX, 1.0);
    s.scaleX = s.scaleY = 2.0; // the tween has not started yet
    j.advanceTime(0.75);       // 0.5 into the tween
    // One second has passed, 0.5 of it delay. The start value 2 was read after the delay, so
    // halfway to 4 is 3.
    EXPECT_DOUBLE_EQ(s.scaleX, 3.0);
    EXPECT_DOUBLE_EQ(s.scaleY, 3.0);
}

TEST(Tween, ClassWideValuesAndUnknownProperties) {
    Juggler j;
    // The value is static and outlives a test, so it is set here instead of trusting what was left
    // in it.
    Stars::speed = 1.0;
    auto t = std::make_shared<Tween>(&gStarValues, 2.0);
    t->animate("speed", 0);
    j.add(t);
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(Stars::speed, 0.5);
    j.removeTweens(&gStarValues);
    EXPECT_EQ(j.size(), 0u);

    Sprite s;
    Tween u(&s, 1.0);
    EXPECT_THROW(u.animate("rotation", 1), std::invalid_argument);
    Tween noTarget;
    noTarget.reset(nullptr, 1.0);
    EXPECT_THROW(noTarget.animate("x", 1), std::invalid_argument);
    double value = 2;
    noTarget.animate(TweenProperty::of(value), 4); // an accessor pair works without a target
    // A tween can be advanced directly, without a juggler: halfway from 2 to 4 is 3.
    noTarget.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(value, 3.0);

    struct Plain {
        double v = 0;
    } plain; // a kind without property names: a target identity with accessor pairs
    Tween w(&plain, 1.0);
    EXPECT_THROW(w.animate("v", 1), std::invalid_argument);
    w.animate(TweenProperty::of(plain.v), 2).advanceTime(0.25);
    EXPECT_DOUBLE_EQ(plain.v, 0.5);
    EXPECT_EQ(w.tweenTarget(), &plain);
}

TEST(TweenPool, ReusesClearedTweensAlsoWhenGivenBackFromTheirOwnCompletion) {
    Juggler j;
    TweenPool pool(4);
    Sprite s;
    auto t = pool.take();
    Tween* first = t.get();
    auto big = std::make_shared<std::vector<int>>(1000, 1); // owned by the completion only
    std::weak_ptr<std::vector<int>> bigWeak = big;
    // The completion holds the tween that holds it, a cycle that would keep both alive. It ends
    // when the pool clears the tween, and the weak pointer to big shows that this happened.
    t->reset(&s, 0.5).animate("x", 1).onComplete([&pool, t, big] { pool.give(t); });
    big.reset();
    j.add(t);
    t.reset();
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(s.x, 1.0);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_TRUE(bigWeak.expired()); // the completion and what it held are gone
    auto again = pool.take();
    // The same object comes back, with no properties and no target left from its earlier use.
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->propertyCount(), 0u);
    EXPECT_EQ(again->tweenTarget(), nullptr);
    EXPECT_EQ(pool.size(), 0u);

    // Giving back takes a running tween off its clock; a second give changes nothing.
    again->reset(&s, 1.0).animate("x", 2);
    j.add(again);
    pool.give(again);
    // Were the second give to store the tween again, two later takes could hand out the same
    // object.
    pool.give(again);
    EXPECT_FALSE(j.contains(again.get()));
    EXPECT_EQ(pool.size(), 1u);
}
