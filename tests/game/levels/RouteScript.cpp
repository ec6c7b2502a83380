/*
 * Builds the named steps as closures and plays them in order against a harness. The closures hold
 * copies of their arguments, so a list can outlive the call that built it, and nothing touches the
 * harness until the step is played. Playing with checks is the plain play with a look that hands
 * each step's name to a cursor over the checks.
 */
#include "game/levels/RouteScript.h"

#include <gtest/gtest.h>

#include <utility>

namespace leveltest::route {

namespace {

// The failures the running test has recorded so far.
int failures() {
    // Counts fatal and nonfatal failures alike. With no test running the count is 0, so a before
    // and after comparison sees no change.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const ::testing::TestResult* result = test->result();
    int count = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++count;
    return count;
}

} // namespace

// The step judges the tap by the failure count: 2 before and 3 after gives false, while 2 and 2
// gives true, so older failures do not fail it.
Step tap(const std::string& hotSpot) {
    return {"tap " + hotSpot, [hotSpot](Harness& h) {
                if (!isOn(h, hotSpot)) return fail(h, "the hot spot " + hotSpot + " is not on for its tap");
                // The harness fails the test when the hot spot is off the stage.
                const int before = failures();
                h.tap(hotSpot);
                return failures() == before;
            }};
}

// Only the hot spot `from` is checked here; `to` goes to the harness as it is.
Step drag(const std::string& from, const std::string& to, DropRule rule) {
    return {"drag " + from + " to " + to, [from, to, rule](Harness& h) {
                if (!isOn(h, from)) return fail(h, "the hot spot " + from + " is not on for its drag");
                // The harness fails the test when the press starts no drag.
                const int before = failures();
                h.drag(from, to, rule);
                return failures() == before;
            }};
}

Step label(const std::string& label, int frameCap) {
    return {"label " + label, [label, frameCap](Harness& h) { return h.runUntilLabel(label, frameCap); }};
}

// The predicate is moved into the step and gets the harness at play time, so it must not hold
// references that die before the list is played.
Step until(const std::string& what, std::function<bool(Harness&)> done, int frameCap) {
    return {what, [what, done = std::move(done), frameCap](Harness& h) {
                return h.runUntil([&] { return done(h); }, what, frameCap);
            }};
}

Step exitBy(const std::string& level, const std::string& label, int frameCap) {
    return {"exit " + label,
            [level, label, frameCap](Harness& h) { return runUntilExit(h, level, label, frameCap); }};
}

bool play(Harness& h, const Steps& steps, const Moment& at) {
    for (const Step& step : steps) {
        if (!step.play(h)) return false;
        if (at) at(step.name);
        // An ASSERT in a look only leaves the look itself, so the play has to ask for fatal
        // failures here. Nonfatal ones let it go on.
        if (::testing::Test::HasFatalFailure()) return false;
    }
    return true;
}

bool play(Harness& h, const Steps& steps, const std::vector<Check>& checks) {
    std::size_t next = 0;
    const bool played = play(h, steps, [&](std::string_view moment) {
        // A single if, not a loop, gives a step at most one check. With checks x, x on steps x, y,
        // x, the cursor goes 0 to 1 at the first x, stays at y, and reaches 2 at the last.
        if (next < checks.size() && checks[next].after == moment) checks[next++].check();
    });
    // Returns before the leftover test, so a failed step is not reported a second time as a check
    // without its step.
    if (!played) return false;
    if (next < checks.size()) return fail(h, "no step \"" + checks[next].after + "\" left for its check");
    return true;
}

} // namespace leveltest::route
