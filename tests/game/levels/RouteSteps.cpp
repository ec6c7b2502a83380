#include "game/levels/RouteSteps.h"

#include "States.h"
#include "display/ISensor.h"
#include "scenes/LevelGraph.h"

#include <gtest/gtest.h>

#include <utility>

namespace leveltest::route {

namespace {

// The failures the running test has recorded so far.
int failures() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const ::testing::TestResult* result = test->result();
    int count = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++count;
    return count;
}

} // namespace

bool live(Harness& h, const std::string& hotSpot) {
    const std::shared_ptr<pellimor::ISensor> sensor = h.sensor(hotSpot);
    return sensor && sensor->enabled();
}

Step tap(const std::string& hotSpot) {
    return {"tap " + hotSpot, [hotSpot](Harness& h) {
                if (!live(h, hotSpot)) {
                    ADD_FAILURE() << "the hot spot " << hotSpot << " is not live for its tap\n" << h.report();
                    return false;
                }
                // The harness fails the test when the hot spot is off the stage.
                const int before = failures();
                h.tap(hotSpot);
                return failures() == before;
            }};
}

Step drag(const std::string& from, const std::string& to, DropRule rule) {
    return {"drag " + from + " to " + to, [from, to, rule](Harness& h) {
                if (!live(h, from)) {
                    ADD_FAILURE() << "the hot spot " << from << " is not live for its drag\n" << h.report();
                    return false;
                }
                // The harness fails the test when the press starts no drag.
                const int before = failures();
                h.drag(from, to, rule);
                return failures() == before;
            }};
}

Step label(const std::string& label, int frameCap) {
    return {"label " + label, [label, frameCap](Harness& h) { return h.runUntilLabel(label, frameCap); }};
}

Step until(const std::string& what, std::function<bool(Harness&)> done, int frameCap) {
    return {what, [what, done = std::move(done), frameCap](Harness& h) {
                return h.runUntil([&] { return done(h); }, what, frameCap);
            }};
}

Step exitTo(const std::string& level, int frameCap) {
    return {"exit to " + level, [level, frameCap](Harness& h) {
                return h.runUntil(
                    [&] {
                        return !h.record.fades.empty() && h.record.fades.back().toBlack &&
                               h.record.fades.back().scene == level;
                    },
                    "the exit's fade to black towards " + level, frameCap);
            }};
}

bool play(Harness& h, const Steps& steps, const std::vector<Check>& checks) {
    std::size_t next = 0;
    for (const Step& step : steps) {
        if (!step.play(h)) return false;
        if (next < checks.size() && checks[next].after == step.name) {
            checks[next++].check();
            if (::testing::Test::HasFatalFailure()) return false;
        }
    }
    if (next < checks.size()) {
        ADD_FAILURE() << "no step \"" << checks[next].after << "\" left for its check";
        return false;
    }
    return true;
}

void expectGraphExit(const Harness& h, const std::string& from, const std::string& label) {
    const pellimor::LevelExit* exit = pellimor::LevelGraph::find(from, label);
    ASSERT_TRUE(exit) << from << " has no exit " << label;
    const std::string target(pellimor::LevelGraph::targetOf(*exit, pellimor::States::resumeLevel));
    h.expectExitFade(exit->time, target, std::string(exit->marker),
                     pellimor::LevelGraph::stopsAmbience(*exit, target));
}

bool playVisit(Harness& h, const Visit& visit) {
    using pellimor::States;
    if (!h.enter(visit.level, visit.marker, visit.prepare)) return false;
    const pellimor::StatesKompotarna kitchen = States::Kompotarna;
    const pellimor::StatesMajak lighthouse = States::Majak;
    const pellimor::StatesTuleni seals = States::Tuleni;
    if (!visit.play(h)) return false;
    expectGraphExit(h, visit.level, visit.exitLabel);
    EXPECT_EQ(States::Kompotarna, kitchen);
    EXPECT_EQ(States::Majak, lighthouse);
    EXPECT_EQ(States::Tuleni, seals);
    const pellimor::LevelExit* exit = pellimor::LevelGraph::find(visit.level, visit.exitLabel);
    if (!exit) return false;
    const std::string next(pellimor::LevelGraph::targetOf(*exit, States::resumeLevel));
    if (!h.runUntilLevel(next)) return false;
    EXPECT_EQ(h.global().lastScenePosition, exit->marker);
    return true;
}

} // namespace leveltest::route
