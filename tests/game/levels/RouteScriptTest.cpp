// The route's step lists: each step's name comes to the look once it has been played; checks run
// right after the step they name, one step each in turn; a failed step ends the play; a check that
// names no step left fails the test.
#include "game/levels/RouteScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using leveltest::Harness;
namespace route = leveltest::route;

// A step that notes its name as it plays and succeeds or not.
route::Step noted(std::vector<std::string>& log, const std::string& name, bool succeeds = true) {
    return {name, [&log, name, succeeds](Harness&) {
                log.push_back(name);
                return succeeds;
            }};
}

TEST(RouteScript, EachStepsNameComesToTheLookOnceItHasPlayed) {
    Harness h;
    std::vector<std::string> log;
    EXPECT_TRUE(route::play(h, {noted(log, "a"), noted(log, "b")},
                            [&](std::string_view moment) { log.push_back("look " + std::string(moment)); }));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "look a", "b", "look b"}));
}

TEST(RouteScript, ChecksRunAfterTheirStepsAndStepsOfOneNameTakeTheirChecksInTurn) {
    Harness h;
    std::vector<std::string> log;
    const route::Steps steps{noted(log, "a"), noted(log, "b"), noted(log, "a"), noted(log, "c")};
    EXPECT_TRUE(route::play(h, steps,
                            {{"a", [&] { log.push_back("check a1"); }},
                             {"a", [&] { log.push_back("check a2"); }},
                             {"c", [&] { log.push_back("check c"); }}}));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "check a1", "b", "a", "check a2", "c", "check c"}));
}

TEST(RouteScript, AFailedStepEndsThePlay) {
    Harness h;
    std::vector<std::string> log;
    const route::Steps steps{noted(log, "a"), noted(log, "b", false), noted(log, "c")};
    EXPECT_FALSE(route::play(h, steps, {{"b", [&] { log.push_back("check b"); }}}));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(RouteScript, ACheckWithNoStepLeftFailsTheTest) {
    Harness h;
    std::vector<std::string> log;
    const route::Steps steps{noted(log, "b"), noted(log, "a")};
    // Out of the steps' order: "b" has played by the time "a" has taken its check.
    bool played = true;
    EXPECT_NONFATAL_FAILURE(played = route::play(h, steps, {{"a", [] {}}, {"b", [] {}}}),
                            "no step \"b\" left");
    EXPECT_FALSE(played);
}

TEST(RouteScript, ATapOrADragOfAHotSpotThatIsNotLiveFailsItsStep) {
    Harness h;
    ASSERT_TRUE(h.enter("Poklop", "Intro"));
    ASSERT_FALSE(route::isOn(h, "Robot")) << "the robot waits for the freed gnome";
    bool played = true;
    EXPECT_NONFATAL_FAILURE(played = route::play(h, {route::tap("Robot")}), "Robot is not on");
    EXPECT_FALSE(played);
    EXPECT_NONFATAL_FAILURE(
        played = route::play(h, {route::drag("MsiceDrop", "Slahoun", leveltest::DropRule::RaisedByPicture)}),
        "MsiceDrop is not on");
    EXPECT_FALSE(played);
}

} // namespace
