// The seals on the demo archive: from the lighthouse out again by "P3", and with the lighthouse's
// balloon through the fitting, the stalk and the sneeze, the shovelling, three caught bubbles and the
// hand-over back to the lighthouse; a load from the menu; the hot spots of each position, the catch,
// the pump's press by the balloon's frame, the four drops of the full balloon, the feeding's draws
// (also under a random source that keeps giving one value); leaving during the delayed lines and the
// drag.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Tuleni.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
namespace route = leveltest::route;
using pellimor::States;
using pellimor::TimelineMovie;
using pellimor::Tuleni;

// Only these names are looked up by enabledSensors(), so a hot spot left out here stays unseen in
// the set comparisons. "BG" is such a one, which is why the position test asks for it separately.
const std::vector<std::string> kSensors{"P1",      "P0",    "P3",     "P4",     "OvladacL", "OvladacR",
                                        "Koryto",  "Pumpa", "Kominek", "Vidle", "Tulen",    "Steblo",
                                        "VidleSud", "Balonek", "SkretDole", "SkretSud"};
const std::string kNe = "Univerzal/SkretNe_";
// The constant's number runs one ahead of the number in the path: kNevim2 stands for
// "SkretNevim1_" and kNevim3 for "SkretNevim2_". Tests that spell the path out, such as the
// balloon's drop cases, mean the same lines.
const std::string kNevim2 = "Univerzal/SkretNevim1_";
const std::string kNevim3 = "Univerzal/SkretNevim2_";

// Each test gets its own harness, and level stays null until enter() has succeeded. Tests that
// need a fresh entry per case build a local Harness and leave this one unentered. Since h is
// declared before level, the fixture lets go of its level pointer first on destruction.
class PlaythroughTuleni : public ::testing::Test {
protected:
    // Enters the seals with that marker and waits until the gnome first stands.
    bool enter(const std::string& marker, const std::function<void()>& prepare = {}) {
        // A bool comes back instead of an ASSERT in here, so the calling test can stop itself and
        // print the report. The wait for "Stoji" matters to the tests that tap straight
        // afterwards, and it is skipped when the running level is not the seals.
        if (!h.enter("Tuleni", marker, prepare)) return false;
        level = h.level<Tuleni>();
        return level && h.runUntilLabel("Stoji");
    }
    // A hot spot that is not found reads as off, so a mistyped name passes EXPECT_FALSE(on(...))
    // unnoticed. A change of names has to be followed through here by hand.
    bool on(const std::string& sensor) {
        const auto s = h.sensor(sensor);
        return s && s->enabled();
    }
    std::set<std::string> enabledSensors() {
        std::set<std::string> names;
        for (const std::string& name : kSensors)
            if (on(name)) names.insert(name);
        return names;
    }
    // A null clip gives 0, while the tests here expect frames from 1 upwards, so a missing clip
    // shows up as a failed comparison and not as a crash.
    int frame(const std::shared_ptr<TimelineMovie>& movie) const { return movie ? movie->currentFrame() : 0; }
    TimelineMovie* walk() const { return dynamic_cast<TimelineMovie*>(level->animSkret->childAt(0)); }
    // The count covers the harness's whole record and is not reset between taps. A second refusal
    // with the same line is therefore expected as 2, or compared with a count taken just before
    // the tap.
    int voices(const std::string& line) const {
        return static_cast<int>(std::count(h.record.voices.begin(), h.record.voices.end(), line));
    }
    // The voice limiter lets the next line through.
    void quiet() { h.rt.stepFor(600); }
    // From standing on the ground: up to the barrel, with the pitchfork down.
    void upToTheBarrel() {
        // The ASSERT below returns from this helper only. If the walk never reaches "Sud", the
        // test is marked failed but its remaining steps still run, so later failures may merely
        // follow from this one.
        h.tap("P1");
        ASSERT_TRUE(h.runUntilLabel("Sud")) << h.report();
        EXPECT_EQ(level->skretPozice, Tuleni::pozSud);
    }

    Harness h;
    std::shared_ptr<Tuleni> level;
};

// ----------------------------------------------------------------------------- entries and exits

TEST_F(PlaythroughTuleni, FromTheLighthouseP3LeavesForTheLighthouseWithNothingChanged) {
    ASSERT_TRUE(enter("Majak", [] {
        States::Tuleni.vidle = 2;
        States::Tuleni.fukNavic = 2;
        States::Majak.balonek = 3;
    })) << h.report();
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Tuleni/Tulenimjuzik"});
    EXPECT_TRUE(h.record.chapterMarks.empty()) << "no chapter at entry";
    EXPECT_EQ(level->skretPozice, Tuleni::pozStoji);
    h.tap("P3");
    // The tap takes effect at once: the gnome's clip is on frame 8 and the hot spots are off
    // before a single step of time, so no second tap can interrupt the walk to the exit.
    EXPECT_EQ(frame(level->animSkret), 8);
    EXPECT_TRUE(enabledSensors().empty());
    ASSERT_TRUE(h.runUntilLabel("Odchod")) << h.report();
    h.expectExitFade(0.8, "Majak", "Tuleni", true);
    ASSERT_TRUE(h.runUntilLevel("Majak")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Tuleni");
    EXPECT_EQ(States::Tuleni.balonek, 1);
    EXPECT_EQ(States::Tuleni.vidle, 2);
    EXPECT_EQ(States::Tuleni.fukNavic, 2);
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_TRUE(h.record.chapterMarks.empty());
}

TEST_F(PlaythroughTuleni, TheLighthousesBalloonIsFittedFilledByThreeBubblesAndCarriedBack) {
    // As the lighthouse's first visit sends the gnome out with its balloon.
    ASSERT_TRUE(enter("Majak", [] { route::setRouteState(route::kAfterTheLighthouseOut); })) << h.report();
    // The eaters in turn: 1, 2 and then the fifth seal.
    h.fixRandom({0.5, 0.9, 0.1});
    // The route does the fitting, the sneeze, the shovelling, the catches and the hand-over. The
    // draws 0.5, 0.9 and 0.1 fall into the middle, upper and lower third of the range, which
    // choose eaters 1, 2 and 3.
    ASSERT_TRUE(route::tuleniToMajak(h));
    // Each eater's bubble rose and filled the next stage.
    EXPECT_TRUE(leveltest::inOrder(h.record.labels,
                                   {"Hnuj1", "Prd1", "f1", "Hnuj1", "Prd2", "f2", "Hnuj1", "Prd3", "f3"}))
        << h.report();
    // Eater number 3 is the fifth seal, not the seal animated by animTulen3. The feeding cases
    // show the pairing: a draw of 3 makes animTulen5A visible.
    EXPECT_EQ(level->posledniKrmeni, 3);
    h.expectExitFade(0.8, "Majak", "TuleniBalon", true);
    route::expectExit(h, "Tuleni", "OdchodBal");
    // The state is compared at the load itself, before the lighthouse is up, so that nothing its
    // entry writes can get into the comparison with kAfterTheSeals.
    ASSERT_TRUE(route::untilLoadOf(h, "Majak")) << h.report();
    EXPECT_EQ(route::currentRouteState(), route::kAfterTheSeals);
    ASSERT_TRUE(h.runUntilLevel("Majak")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "TuleniBalon");
    EXPECT_EQ(States::Tuleni.balonek, 1);
    EXPECT_EQ(States::Tuleni.vidle, 2);
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Tuleni"});
}

// The route moves the pipe under whichever seal the draws send to the food, the far ones included.
TEST_F(PlaythroughTuleni, TheBalloonFillsWhicheverSealsEatInTurn) {
    struct Case {
        const char* what;
        std::vector<double> random; // empty: the runtime's own generator
        int lastEater;              // 0: any
    };
    // A draw below about a third means eater 3, the middle third eater 1 and the top third eater
    // 2. The first row thus reads 0.1, 0.5, 0.9 as 3, 1, 2. No draw repeats the eater before it,
    // so no redraw shifts the sequence.
    const Case cases[] = {
        {"the far end first, then back along", {0.1, 0.5, 0.9}, 2}, // eaters 3, 1, 2
        {"back from the far end to the first", {0.9, 0.1, 0.5}, 1}, // eaters 2, 3, 1
        {"the runtime's draws", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness run;
        ASSERT_TRUE(run.enter("Tuleni", "Majak", [] { route::setRouteState(route::kAfterTheLighthouseOut); }));
        auto seals = run.level<Tuleni>();
        ASSERT_TRUE(seals);
        // The draws are fixed after the entry, so random numbers used up while entering do not eat
        // into the listed three.
        run.fixRandom(c.random);
        ASSERT_TRUE(route::tuleniToMajak(run));
        // Gas that finds no room is counted in fukNavic, so a zero here says that the route pumped
        // no more than the balloon could take.
        EXPECT_EQ(States::Tuleni.fukNavic, 0) << "no bubble went to waste";
        // With the runtime's own draws the last eater can't be foretold, so that row carries 0 and
        // is judged by the waste and the final state alone.
        if (c.lastEater) {
            EXPECT_EQ(seals->posledniKrmeni, c.lastEater);
        }
        ASSERT_TRUE(route::untilLoadOf(run, "Majak")) << run.report();
        EXPECT_EQ(route::currentRouteState(), route::kAfterTheSeals);
    }
}

TEST_F(PlaythroughTuleni, AMenuLoadStartsWithTheBalloonOnTheChimneyAndThePitchforkUp) {
    // The empty marker is the load from the menu. Each value prepared here differs from the one
    // expected after the entry, for example balloon 6 against 3 and pitchfork 2 against 1, so a
    // field that the entry forgot to reset would be noticed.
    ASSERT_TRUE(enter("", [] {
        States::Tuleni.vidle = 2;
        States::Tuleni.fukNavic = 4;
        States::Tuleni.balonek = 6;
        States::Majak.balonek = 1;
        States::Majak.natankoval = true;
    })) << h.report();
    EXPECT_EQ(States::Tuleni.balonek, 3);
    EXPECT_EQ(States::Tuleni.vidle, 1);
    EXPECT_EQ(States::Tuleni.fukNavic, 0);
    EXPECT_EQ(States::Majak.balonek, 3) << "the lighthouse's balloon counts as taken";
    EXPECT_FALSE(States::Majak.natankoval);
    EXPECT_EQ(frame(level->animBalonek), 3);
    EXPECT_EQ(frame(level->animVidle), 1);
    EXPECT_TRUE(level->balonekStav.empty());
    EXPECT_TRUE(h.record.chapterMarks.empty());
    // The balloon sits there already: the chimney is off, and refuses when tapped anyway.
    EXPECT_FALSE(on("Kominek"));
    // The hot spot is switched on by force because a tap on a disabled one would not reach the
    // chimney's handler. This shows that the handler checks for a balloon itself and does not rely
    // on the hot spot being off.
    h.global().enableSensor("Kominek");
    h.tap("Kominek");
    EXPECT_EQ(voices(kNe), 1);
    EXPECT_EQ(frame(level->animSkret), 1);
}

TEST_F(PlaythroughTuleni, EnteringFromTheLighthouseKeepsTheBalloonThePitchforkAndTheWaste) {
    ASSERT_TRUE(enter("Majak", [] {
        States::Tuleni.balonek = 6;
        States::Tuleni.vidle = 2;
        States::Tuleni.fukNavic = 2;
    })) << h.report();
    EXPECT_EQ(frame(level->animBalonek), 6);
    EXPECT_EQ(frame(level->animVidle), 2);
    // A balloon brought in at 6 gets its stage "f3" directly from the entry, without the filling
    // having played. The same 6 under the menu's empty marker would have been put back to 3 with
    // an empty stage.
    EXPECT_EQ(level->balonekStav, "f3");
    EXPECT_EQ(States::Tuleni.fukNavic, 2);
    EXPECT_FALSE(level->animTulen5A->visible());
    EXPECT_FALSE(level->animTulen5B->visible());
    EXPECT_EQ(frame(level->animTulen3), 2);
}

// ----------------------------------------------------------------------------- the gnome's positions

TEST_F(PlaythroughTuleni, TheHotSpotsFollowTheGnomesPositionTheBalloonAndThePitchfork) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    struct Case {
        int pozice, balloon, pitchfork;
        std::set<std::string> on;
    };
    const std::set<std::string> common{"P1", "P0", "P3", "P4", "OvladacL", "OvladacR", "Koryto", "Pumpa",
                                       "Tulen", "Steblo"};
    // The set is taken by value, so each row edits its own copy of common. Erasing a name that is
    // not in it does nothing, and inserting one twice leaves it once.
    auto without = [&](std::set<std::string> names, std::initializer_list<const char*> off,
                       std::initializer_list<const char*> extra) {
        for (const char* name : off) names.erase(name);
        for (const char* name : extra) names.insert(name);
        return names;
    };
    // The ground switches off P0, the barrel P1, the stalk both P0 and "Steblo". Balloon frame 1
    // opens the chimney, 4 and 6 open "Balonek", and 3 opens neither. Pitchfork frame 1 gives
    // "Vidle" and 2 "VidleSud". While fitting or shovelling just the levers and the pump remain,
    // plus "Balonek" at 4 and 6.
    const std::vector<Case> cases{
        {Tuleni::pozStoji, 1, 1, without(common, {"P0"}, {"Kominek", "Vidle"})},
        {Tuleni::pozStoji, 3, 2, without(common, {"P0"}, {"VidleSud"})},
        {Tuleni::pozSud, 1, 2, without(common, {"P1"}, {"Kominek", "VidleSud"})},
        {Tuleni::pozSud, 4, 1, without(common, {"P1"}, {"Balonek", "Vidle"})},
        {Tuleni::pozSteblo, 6, 1, without(common, {"P0", "Steblo"}, {"Balonek", "Vidle"})},
        {Tuleni::pozNasazuje, 2, 1, {"OvladacL", "OvladacR", "Pumpa"}},
        {Tuleni::pozKyda, 3, 2, {"OvladacL", "OvladacR", "Pumpa"}},
        {Tuleni::pozKyda, 4, 2, {"OvladacL", "OvladacR", "Pumpa", "Balonek"}},
        {Tuleni::pozNasazuje, 6, 1, {"OvladacL", "OvladacR", "Pumpa", "Balonek"}},
    };
    // One level serves all rows in turn, so updateSensors() has to switch hot spots off as well as
    // on: whatever the row before left enabled would show up in the next set.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.pozice << ", balloon " << c.balloon
                                        << ", pitchfork " << c.pitchfork);
        level->animBalonek->gotoAndStop(c.balloon);
        level->animVidle->gotoAndStop(c.pitchfork);
        // The clips are moved first because updateSensors() reads their frames. Moving a clip
        // alone leaves the hot spots as they were until the next call.
        level->updateSensors(c.pozice);
        EXPECT_EQ(level->skretPozice, c.pozice);
        EXPECT_EQ(enabledSensors(), c.on);
        EXPECT_TRUE(on("BG"));
    }
}

TEST_F(PlaythroughTuleni, DuringADragThePositionIsNeitherRecordedNorItsHotSpotsSet) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 6; })) << h.report();
    h.press("Balonek");
    ASSERT_NE(level->dragHolder(), nullptr);
    // The lift leaves the balloon itself and the drop target of the gnome's present place:
    // "SkretDole" for the ground, where "SkretSud" would be the one for the barrel.
    EXPECT_EQ(enabledSensors(), (std::set<std::string>{"Balonek", "SkretDole"}));
    // This is what a label arriving in the middle of a drag could ask for. Were it obeyed, the
    // walk points would come back under the held balloon and the position would say barrel with
    // the gnome still on the ground.
    level->updateSensors(Tuleni::pozSud);
    EXPECT_EQ(level->skretPozice, Tuleni::pozStoji);
    EXPECT_EQ(enabledSensors(), (std::set<std::string>{"Balonek", "SkretDole"}));
    h.release();
}

TEST_F(PlaythroughTuleni, ThePitchforkUpOrDownDecidesTheTroughAndWhichPitchforkAnswers) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    // Up by the seal: the trough does not know, the pitchfork up there neither.
    EXPECT_FALSE(on("VidleSud"));
    h.tap("Koryto");
    EXPECT_EQ(voices(kNevim2), 1);
    // Without this pause the voice limiter could swallow the next line, and the count below would
    // fail although the tap was answered correctly.
    quiet();
    h.tap("Vidle");
    EXPECT_EQ(voices(kNevim3), 1);
    quiet();
    upToTheBarrel();
    h.tap("Koryto");
    EXPECT_EQ(voices(kNevim2), 2) << "still up, also from the barrel";
    EXPECT_EQ(frame(level->animSkret), 3);
    // Down by the barrel: the trough shovels like the pitchfork.
    level->animVidle->gotoAndStop(2);
    // That the pitchfork is down is kept twice, as the clip's frame and in States. Both are set
    // here so that they agree, as they do after an entry with vidle at 2.
    States::Tuleni.vidle = 2;
    // The position is still the barrel. The call is repeated only so that the hot spots catch up
    // with the pitchfork's new frame.
    level->updateSensors(Tuleni::pozSud);
    EXPECT_FALSE(on("Vidle"));
    EXPECT_TRUE(on("VidleSud"));
    h.tap("Koryto");
    EXPECT_EQ(frame(level->animSkret), 4);
    EXPECT_EQ(level->skretPozice, Tuleni::pozKyda);
    EXPECT_FALSE(level->animVidle->visible());
}

TEST_F(PlaythroughTuleni, HoldingTheStalkTheWalksSayNo) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    h.tap("Steblo");
    ASSERT_TRUE(h.runUntilLabel("DrziSteblo"));
    EXPECT_FALSE(on("P0"));
    EXPECT_FALSE(on("Steblo"));
    for (const char* walkPoint : {"P1", "P3"}) {
        SCOPED_TRACE(walkPoint);
        quiet();
        // P1 and P3 are refused with the same line, so each tap is measured against the count just
        // before it and not against a fixed number.
        const int before = voices(kNe);
        h.tap(walkPoint);
        EXPECT_EQ(voices(kNe), before + 1);
        EXPECT_EQ(frame(level->animSkret), 6);
    }
    // Without the stalk the seal only puzzles him.
    level->updateSensors(Tuleni::pozStoji);
    quiet();
    // The position now says ground while the clip still holds the stalk on frame 6. That the seal
    // puzzles him shows that the tap on it goes by skretPozice and not by what the clip shows.
    h.tap("Tulen");
    EXPECT_EQ(voices(kNevim2), 1);
    EXPECT_EQ(frame(level->animSkret), 6);
}

TEST_F(PlaythroughTuleni, TheStalkFromTheBarrelMakesHimJumpDownAndTakeIt) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    upToTheBarrel();
    h.tap("Steblo");
    // From the barrel the stalk can't be taken directly. The tap stores the wish in nextAnim and
    // starts the jump on frame 5. "Seskocil" then turns "Steblo" into frame 6 and empties
    // nextAnim, so that a later jump does not repeat it.
    EXPECT_EQ(level->nextAnim, "Steblo");
    EXPECT_EQ(frame(level->animSkret), 5);
    EXPECT_TRUE(level->animVidle->visible());
    EXPECT_TRUE(enabledSensors().empty());
    ASSERT_TRUE(h.runUntilLabel("Seskocil"));
    EXPECT_EQ(frame(level->animSkret), 6);
    EXPECT_FALSE(level->animSteblo->visible());
    EXPECT_TRUE(level->nextAnim.empty());
    EXPECT_TRUE(enabledSensors().empty());
    // The position becomes pozSteblo only once he holds the stalk. Until then the hot spots stay
    // off, through the jump and through the taking.
    ASSERT_TRUE(h.runUntilLabel("DrziSteblo"));
    EXPECT_EQ(level->skretPozice, Tuleni::pozSteblo);
}

TEST_F(PlaythroughTuleni, TheChimneyFromTheBarrelMakesHimJumpDownAndFitTheBalloon) {
    // The lighthouse's balloon has to be at 3, meaning taken. With any other value tried in these
    // tests the chimney refuses, and no jump would begin.
    ASSERT_TRUE(enter("Majak", [] { States::Majak.balonek = 3; })) << h.report();
    upToTheBarrel();
    h.tap("Kominek");
    EXPECT_EQ(level->nextAnim, "Balonek");
    EXPECT_EQ(frame(level->animSkret), 5);
    EXPECT_TRUE(enabledSensors().empty());
    ASSERT_TRUE(h.runUntilLabel("Seskocil"));
    EXPECT_EQ(frame(level->animSkret), 2);
    // Unlike with the stalk, the position is recorded at the landing already, as the levers and
    // the pump may be used while he fits the balloon.
    EXPECT_EQ(level->skretPozice, Tuleni::pozNasazuje);
    EXPECT_TRUE(level->nextAnim.empty());
    ASSERT_TRUE(h.runUntilLabel("Nasazeny"));
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Tuleni"});
}

// ----------------------------------------------------------------------------- the gas and the balloon

// The pipe, the bubbles, the pump, the balloon's fitting, filling and hand-over: suite
// PlaythroughTuleniBalloon.
using PlaythroughTuleniBalloon = PlaythroughTuleni;

TEST_F(PlaythroughTuleniBalloon, ABubbleIsCaughtOnlyWhileThePipeStandsUnderIt) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    struct Case {
        int bubble, pipe;
        bool caught;
    };
    // A bubble is caught when the pipe's frame is the bubble's number plus one: bubble 2 needs
    // pipe 3 and is missed at 2 and at 6.
    const Case cases[] = {
        {1, 2, true},  {2, 3, true},  {3, 4, true},  {1, 1, false}, {1, 3, false},
        {2, 2, false}, {3, 3, false}, {3, 5, false}, {2, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bubble " << c.bubble << ", pipe " << c.pipe);
        const std::shared_ptr<TimelineMovie>& bubble =
            c.bubble == 1 ? level->animPrd1 : (c.bubble == 2 ? level->animPrd2 : level->animPrd3);
        // A bubble caught before is dropped by a miss.
        level->nasataBublina = level->animPrd1;
        level->animTrubka->gotoAndStop(c.pipe);
        // The label is sent in the name of the bubble's inner clip, because "TestChycena" is
        // shared by the three bubbles and the sender tells which of them is being tested.
        h.sendLabel("TestChycena", dynamic_cast<TimelineMovie*>(bubble->childAt(0)));
        EXPECT_EQ(level->nasataBublina, c.caught ? bubble : nullptr);
        EXPECT_EQ(frame(bubble), c.caught ? 2 : 1);
        // Back to frame 1, since the same bubble returns in later rows and a frame 2 left from a
        // catch would falsify a row that expects a miss.
        bubble->gotoAndStop(1);
    }
}

TEST_F(PlaythroughTuleniBalloon, TheCaughtBubbleIsSuckedInAndForgottenAtThePress) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 3; })) << h.report();
    level->animTrubka->gotoAndStop(3);
    h.sendLabel("Prd2");
    ASSERT_TRUE(h.runUntilLabel("TestChycena"));
    ASSERT_EQ(level->nasataBublina, level->animPrd2);
    EXPECT_EQ(frame(level->animPrd2), 2);
    // The stroke has three steps for the caught bubble: "Nasos" sends it to frame 3, "Nasata" puts
    // its clip back to 1, and "Tlac" fills the balloon. The reference to it has to outlive
    // "Nasata", as the press still asks for it.
    h.sendLabel("Nasos");
    EXPECT_EQ(frame(level->animPrd2), 3);
    h.sendLabel("Nasata");
    EXPECT_EQ(frame(level->animPrd2), 1);
    h.sendLabel("Tlac");
    EXPECT_EQ(frame(level->animBalonek), 4);
    // Forgetting the bubble at the press makes one catch worth one filling. If it were kept, the
    // next stroke would fill the balloon again from the same bubble.
    EXPECT_EQ(level->nasataBublina, nullptr);
    // A stroke without a caught bubble does nothing at the press.
    level->animBalonek->gotoAndStop(3);
    h.sendLabel("Tlac");
    EXPECT_EQ(frame(level->animBalonek), 3);
}

TEST_F(PlaythroughTuleniBalloon, ThePressGoesByTheBalloonsFrameAndWastedGasStartsTheArrow) {
    // balloon is the frame of the clip, balonek the value in States. Frame 4 alone does not tell a
    // balloon still filling from a full one: with 3 the gas goes in and nothing is wasted, with 6
    // it counts as waste.
    struct Case {
        int balloon, balonek;
        int balloonAfter, fukNavic;
        double voiceAfterMs; // 0: none
    };
    // The random number 0.5 puts the line of a bare chimney at 700 + 500 ms.
    const Case cases[] = {
        {1, 1, 5, 0, 1200}, {2, 3, 2, 1, 2000}, {3, 3, 4, 0, 0},
        {4, 3, 4, 0, 0},    {4, 6, 4, 1, 1000}, {6, 6, 6, 1, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "balloon " << c.balloon << ", balonek " << c.balonek);
        Harness run;
        ASSERT_TRUE(run.enter("Tuleni", "Majak", [&] { States::Tuleni.balonek = c.balonek; }));
        auto seals = run.level<Tuleni>();
        ASSERT_TRUE(run.runUntilLabel("Stoji"));
        // The number is fixed only after the gnome stands, so that it is the press that uses it.
        // With 0.5 the bare chimney's line comes after 1200 ms.
        run.fixRandom({0.5});
        seals->animBalonek->gotoAndStop(c.balloon);
        seals->nasataBublina = seals->animPrd1;
        run.sendLabel("Tlac");
        EXPECT_EQ(seals->animBalonek->currentFrame(), c.balloonAfter);
        EXPECT_EQ(States::Tuleni.fukNavic, c.fukNavic);
        EXPECT_EQ(seals->nasataBublina, nullptr);
        EXPECT_EQ(seals->bSipka, c.fukNavic > 0);
        EXPECT_EQ(seals->animSipka->isPlaying(), c.fukNavic > 0);
        if (c.fukNavic > 0) {
            // The camera's target counts only with camAtValid set. Its zoom must equal the present
            // zoomFactor, so the turn to the arrow moves the view without zooming.
            EXPECT_TRUE(cameraOf(*seals).camAtValid && cameraOf(*seals).camAtY > 0.7)
                << "the camera turns to the arrow";
            EXPECT_DOUBLE_EQ(cameraOf(*seals).camAtZoom, cameraOf(*seals).zoomFactor);
        }
        if (c.balloon == 4 && c.balonek == 3) {
            EXPECT_TRUE(dynamic_cast<TimelineMovie*>(seals->animBalonek->childAt(0))->isPlaying());
        }
        if (c.voiceAfterMs > 0) {
            // The delay is boxed in from both sides: for 1200 ms there must be silence at 1100 and
            // one line by 1300. Rows without a line wait 2500 ms, longer than the longest delay of
            // 2000.
            run.advanceWallClock(c.voiceAfterMs - 100);
            EXPECT_TRUE(run.record.voices.empty());
            run.advanceWallClock(200);
        } else {
            run.advanceWallClock(2500);
        }
        EXPECT_EQ(static_cast<int>(run.record.voices.size()), c.voiceAfterMs > 0 ? 1 : 0);
        if (c.voiceAfterMs > 0) {
            EXPECT_EQ(run.record.voices.back(), kNevim2);
        }
    }
}

TEST_F(PlaythroughTuleniBalloon, GasWithoutABalloonPuffsOutAndTheChimneyIsBareAgain) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    level->nasataBublina = level->animPrd3;
    h.sendLabel("Tlac");
    // Frame 5 is the puff over the bare chimney. It clears itself at "Fuk", and it does not count
    // in fukNavic, as there was no balloon to fill.
    EXPECT_EQ(frame(level->animBalonek), 5);
    ASSERT_TRUE(h.runUntilLabel("Fuk"));
    EXPECT_EQ(frame(level->animBalonek), 1);
    EXPECT_EQ(States::Tuleni.fukNavic, 0);
}

TEST_F(PlaythroughTuleniBalloon, TheFillingStagesEndFullAndATapHurriesOnlyALateFilling) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 3; })) << h.report();
    level->nasataBublina = level->animPrd1;
    h.sendLabel("Tlac");
    ASSERT_TRUE(h.runUntilLabel("f1"));
    EXPECT_EQ(level->balonekStav, "f1");
    // childAt() gives a plain pointer, so the test takes shared ownership of the filling clip and
    // can go on using it whatever the balloon's clip does meanwhile.
    auto filling = std::dynamic_pointer_cast<TimelineMovie>(level->animBalonek->childAt(0)->shared_from_this());
    ASSERT_TRUE(filling);
    EXPECT_FALSE(filling->isPlaying()) << "it stops at each stage";
    // The balloon's hot spot was set while the chimney held the empty balloon, where it is off.
    // Only this call notices frame 4 and switches it on for the taps.
    level->updateSensors(Tuleni::pozKyda);
    ASSERT_TRUE(on("Balonek"));
    h.tap("Balonek");
    EXPECT_TRUE(h.record.voices.empty()) << "not past frame 30 yet";
    // Frame 31 is the first one past the limit of 30. The same tap that was silent before now
    // draws a line and speeds up the clip inside the filling.
    filling->gotoAndStop(31);
    h.tap("Balonek");
    EXPECT_EQ(voices(kNevim2), 1);
    EXPECT_GT(dynamic_cast<TimelineMovie*>(filling->childAt(0))->speedUpExtra(), 0);
    filling->play();
    ASSERT_TRUE(h.runUntilLabel("f3"));
    EXPECT_EQ(States::Tuleni.balonek, 6);
    EXPECT_EQ(level->balonekStav, "f3");
}

TEST_F(PlaythroughTuleniBalloon, TheChimneyTakesOnlyTheLighthousesBalloonOnABareChimney) {
    struct Case {
        int majak, balloon, pozice;
        bool fits;
    };
    // Both conditions are needed: the lighthouse's balloon at 3 and the chimney's clip on frame 1.
    // The second row breaks the first condition, the last two break the second.
    const Case cases[] = {
        {3, 1, Tuleni::pozStoji, true}, {1, 1, Tuleni::pozStoji, false},
        {3, 3, Tuleni::pozStoji, false}, {3, 6, Tuleni::pozStoji, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lighthouse balloon " << c.majak << ", balloon " << c.balloon);
        Harness run;
        ASSERT_TRUE(run.enter("Tuleni", "Majak", [&] { States::Majak.balonek = c.majak; }));
        auto seals = run.level<Tuleni>();
        ASSERT_TRUE(run.runUntilLabel("Stoji"));
        seals->animBalonek->gotoAndStop(c.balloon);
        run.global().enableSensor("Kominek");
        run.tap("Kominek");
        EXPECT_EQ(seals->animSkret->currentFrame(), c.fits ? 2 : 1);
        EXPECT_EQ(static_cast<int>(run.record.voices.size()), c.fits ? 0 : 1);
        if (!c.fits) {
            EXPECT_EQ(run.record.voices.back(), kNe);
        }
    }
}

TEST_F(PlaythroughTuleniBalloon, EveryFittingReportsTheChapter) {
    ASSERT_TRUE(enter("Majak", [] { States::Majak.balonek = 3; })) << h.report();
    h.sendLabel("Nasazuje");
    EXPECT_EQ(frame(level->animBalonek), 2);
    // States already holds 3 at "Nasazuje" while the clip is still on frame 2, and frame 3 follows
    // at "Nasazeny". A press in between meets exactly this pair, the second row of the press test.
    EXPECT_EQ(States::Tuleni.balonek, 3);
    h.sendLabel("Nasazeny");
    EXPECT_EQ(frame(level->animBalonek), 3);
    level->animBalonek->gotoAndStop(1);
    h.sendLabel("Nasazuje");
    h.sendLabel("Nasazeny");
    // The mark is reported again for the second fitting and not filtered as a repeat, hence two
    // equal entries.
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Tuleni", "Tuleni"}));
}

TEST_F(PlaythroughTuleniBalloon, TheLeversMoveThePipeAlongAndBack) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    struct Case {
        const char* lever;
        int pipeBefore;
        int leverFrame;
        const char* label; // reported on the way, or empty
        int pipeAfter;
    };
    // At either end the lever only jerks to frame 2, reports nothing and leaves the pipe alone. On
    // the way the left lever's label names the frame it leads to, "Trubka3" from 4 to 3, whereas
    // the right lever has the one label "Trubka" for each step.
    const Case cases[] = {
        {"OvladacR", 1, 3, "Trubka", 2}, {"OvladacR", 3, 3, "Trubka", 4}, {"OvladacR", 4, 2, "", 4},
        {"OvladacL", 4, 3, "Trubka3", 3}, {"OvladacL", 3, 3, "Trubka2", 2}, {"OvladacL", 2, 3, "Trubka1", 1},
        {"OvladacL", 1, 2, "", 1},
    };
    level->updateSensors(Tuleni::pozKyda);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lever << " with the pipe at " << c.pipeBefore);
        level->animTrubka->gotoAndStop(c.pipeBefore);
        h.tap(c.lever);
        const auto& lever = std::string(c.lever) == "OvladacL" ? level->animOvladacL : level->animOvladacR;
        EXPECT_EQ(frame(lever), c.leverFrame);
        if (*c.label) {
            ASSERT_TRUE(h.runUntilLabel(c.label)) << h.report();
        }
        ASSERT_TRUE(h.runUntil([&] { return frame(lever) == 1; }, "the lever back"));
        // The lever may be back before the pipe has settled. The extra 200 ms would also reveal a
        // late move of the pipe at the ends, where it must not stir.
        h.rt.stepFor(200);
        EXPECT_EQ(frame(level->animTrubka), c.pipeAfter);
    }
}

// The four ways the full balloon's drop goes, from the gnome's place and the drop's hot spot.
TEST_F(PlaythroughTuleniBalloon, TheFullBalloonGoesWithTheGnomeOrBackOntoTheChimney) {
    enum class At { Ground, Barrel, Shovelling };
    struct Case {
        const char* name;
        At at;
        const char* onto;
        bool handedOver;
        const char* voice; // or empty
        bool jo;           // the gnome's "yes"
        int fukNavicAfter;
    };
    // A drop is a hand-over only on the target belonging to the gnome's place, and not while he
    // shovels. "SkretDole" from the barrel therefore counts as a miss, the one row that sets the
    // waste of 2 back to 0.
    const Case cases[] = {
        {"onto the gnome on the ground", At::Ground, "SkretDole", true, "", false, 2},
        {"onto the gnome at the barrel", At::Barrel, "SkretSud", true, "", false, 2},
        {"onto the shovelling gnome", At::Shovelling, "SkretSud", false, "", true, 2},
        {"back on its own place", At::Ground, "Balonek", false, "Univerzal/SkretNevim1_", false, 2},
        {"onto nothing useful", At::Barrel, "SkretDole", false, "Univerzal/SkretNe_", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness run;
        ASSERT_TRUE(run.enter("Tuleni", "Majak", [] {
            States::Tuleni.balonek = 6;
            States::Tuleni.vidle = 2;
            States::Tuleni.fukNavic = 2;
        }));
        auto seals = run.level<Tuleni>();
        ASSERT_TRUE(run.runUntilLabel("Stoji"));
        if (c.at != At::Ground) {
            run.tap("P1");
            ASSERT_TRUE(run.runUntilLabel("Sud"));
        }
        if (c.at == At::Shovelling) {
            run.tap("VidleSud");
            ASSERT_EQ(seals->skretPozice, Tuleni::pozKyda);
        }
        const int pozice = seals->skretPozice;
        // The limiter's pause, as in quiet(), so that a line spoken on the way up can't silence
        // the one the drop is judged by.
        run.rt.stepFor(600);
        run.drag("Balonek", c.onto, DropRule::Bare, 0.3);
        EXPECT_EQ(seals->dragHolder(), nullptr);
        EXPECT_TRUE(seals->zoomEnabled());
        EXPECT_EQ(States::Tuleni.fukNavic, c.fukNavicAfter);
        EXPECT_EQ(run.record.hasSound("Tuleni/SkretJo1"), c.jo);
        if (*c.voice) EXPECT_EQ(run.record.voices, std::vector<std::string>{c.voice});
        else EXPECT_TRUE(run.record.voices.empty());
        if (c.handedOver) {
            EXPECT_EQ(States::Tuleni.balonek, 1);
            EXPECT_TRUE(seals->balonekStav.empty());
            EXPECT_EQ(seals->animSkret->currentFrame(), 9);
            EXPECT_EQ(seals->animBalonek->currentFrame(), 1);
            EXPECT_TRUE(seals->animVidle->visible());
            // After the hand-over the walk out must not be disturbed, so the hot spots are checked
            // one by one against the local harness; enabledSensors() would look at the fixture's
            // own.
            for (const std::string& name : kSensors) EXPECT_FALSE(run.sensor(name)->enabled()) << name;
            if (c.at == At::Ground) {
                // The walk out is one clip for both places. From the ground it is entered at frame
                // 27 or later, past the part before it, while from the barrel no such start is
                // expected.
                const auto* walk = dynamic_cast<TimelineMovie*>(seals->animSkret->childAt(0));
                EXPECT_GE(walk->currentFrame(), 27) << "he leaves from the ground at once";
            }
            ASSERT_TRUE(run.runUntilLabel("OdchodBal")) << run.report();
            run.expectExitFade(0.8, "Majak", "TuleniBalon", true);
            continue;
        }
        EXPECT_EQ(States::Tuleni.balonek, 6);
        EXPECT_EQ(seals->balonekStav, "f3");
        EXPECT_EQ(seals->animBalonek->currentFrame(), 6);
        EXPECT_EQ(seals->skretPozice, pozice);
        // While shovelling, P3 and the seal are off even without a drag, so the checks below would
        // not hold for this row.
        if (c.at == At::Shovelling) continue;
        // The hot spots of his place, as without a drag: not only the two of the drag.
        EXPECT_TRUE(run.sensor("P3")->enabled());
        EXPECT_TRUE(run.sensor("Tulen")->enabled());
        EXPECT_TRUE(run.sensor("Balonek")->enabled());
        EXPECT_FALSE(run.sensor("SkretDole")->enabled());
        EXPECT_FALSE(run.sensor("SkretSud")->enabled());
        EXPECT_FALSE(run.sensor(pozice == Tuleni::pozStoji ? "P0" : "P1")->enabled());
        // bSipka says that the arrow is wanted, isPlaying() that it really blinks. Back on the
        // chimney with waste 2 both are true; after the miss the waste is 0 and both are false.
        EXPECT_EQ(seals->bSipka, std::string(c.onto) == "Balonek");
        EXPECT_EQ(seals->animSipka->isPlaying(), std::string(c.onto) == "Balonek") << "waste was counted";
        // The balloon can be lifted again.
        run.press("Balonek");
        EXPECT_NE(seals->dragHolder(), nullptr);
        run.release();
    }
}

TEST_F(PlaythroughTuleniBalloon, BackOnItsPlaceWithoutWasteTheBalloonLeavesTheArrowAlone) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 6; })) << h.report();
    h.drag("Balonek", "Balonek", DropRule::Bare, 0.3);
    EXPECT_EQ(voices(kNevim2), 1);
    // The arrow is wanted again, but it starts only when waste has been counted. Here fukNavic is
    // 0, so the clip rests on frame 1, whereas the drop case with waste 2 sets it playing.
    EXPECT_TRUE(level->bSipka);
    EXPECT_FALSE(level->animSipka->isPlaying());
    EXPECT_EQ(frame(level->animSipka), 1);
}

TEST_F(PlaythroughTuleniBalloon, TheArrowStopsAtTheEndOfItsCycleOnceTheFullBalloonIsLifted) {
    ASSERT_TRUE(enter("Majak", [] {
        States::Tuleni.balonek = 6;
        States::Tuleni.fukNavic = 1;
    })) << h.report();
    // A press onto the full balloon is used to get the arrow going the regular way: the gas is
    // wasted and bSipka set.
    level->nasataBublina = level->animPrd1;
    h.sendLabel("Tlac");
    ASSERT_TRUE(level->bSipka);
    ASSERT_TRUE(h.runUntilLabel("TestSipka"));
    EXPECT_EQ(frame(level->animSipka), 2) << "wanted: it blinks on";
    h.press("Balonek");
    ASSERT_NE(level->dragHolder(), nullptr);
    // Lifting the balloon withdraws only the wish. The arrow finishes its cycle and looks at
    // bSipka at "TestSipka", where it either goes to frame 2 for another round or back to 1.
    EXPECT_FALSE(level->bSipka);
    ASSERT_TRUE(h.runUntilLabel("TestSipka"));
    EXPECT_EQ(frame(level->animSipka), 1);
    h.release();
}

TEST_F(PlaythroughTuleniBalloon, OnlyTheFullBalloonCanBeLifted) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 3; })) << h.report();
    level->animBalonek->gotoAndStop(4);
    level->balonekStav = "f2";
    level->updateSensors(Tuleni::pozStoji);
    // The hot spot is on during the filling because a tap can hurry it, so an enabled "Balonek"
    // does not mean that the balloon can be lifted. The press has to tell the two apart.
    ASSERT_TRUE(on("Balonek"));
    h.press("Balonek");
    EXPECT_EQ(level->dragHolder(), nullptr);
    h.release();
    EXPECT_EQ(frame(level->animBalonek), 4);
}

// ----------------------------------------------------------------------------- the seals

// The feeding at the trough and the sneeze: suite PlaythroughTuleniSeals.
using PlaythroughTuleniSeals = PlaythroughTuleni;

TEST_F(PlaythroughTuleniSeals, FeedingDrawsAnEaterAndNeverTheSameTwiceInARow) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    struct Case {
        int last;
        std::vector<double> random;
        int eater;
    };
    // A draw equal to the last eater is thrown away: after eater 1, the numbers 0.5, 0.5, 0.9 give
    // 1, 1, 2, and 2 is taken. With 0.5 for ever the redraws end at their cap and 1 is followed by
    // 2; after 3 the turn wraps to 1.
    const Case cases[] = {
        {0, {0.1}, 3},        {0, {0.4}, 1},        {0, {0.7}, 2},
        {1, {0.5, 0.5, 0.9}, 2}, {2, {0.8, 0.2}, 3}, {3, {0.0, 0.3, 0.6}, 1},
        // A source that keeps giving one value: after the capped redraws, the next eater in turn.
        {1, {0.5}, 2},        {2, {0.9}, 3},        {3, {0.2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.last << ", first draw " << c.random.front());
        level->animTulen5A->setVisible(false);
        level->animTulen5A->gotoAndStop(1);
        // The fifth seal must be gone before each row. If animTulen5B were still visible, a draw
        // of 3 would leave the food lying and send nobody.
        level->animTulen5B->setVisible(false);
        level->animTulen1->gotoAndStop(1);
        level->animTulen2->gotoAndStop(1);
        level->posledniKrmeni = c.last;
        h.fixRandom(c.random);
        h.sendLabel("Hnuj1");
        EXPECT_FALSE(level->bKrmeni);
        EXPECT_EQ(level->posledniKrmeni, c.eater);
        EXPECT_EQ(level->animTulen1->isPlaying(), c.eater == 1);
        EXPECT_EQ(level->animTulen2->isPlaying(), c.eater == 2);
        EXPECT_EQ(level->animTulen5A->visible(), c.eater == 3);
    }
}

TEST_F(PlaythroughTuleniSeals, WhileTheFifthSealIsAboutItsDrawLeavesTheFoodForALaterEatersLabel) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    level->animTulen5B->setVisible(true);
    level->posledniKrmeni = 1;
    h.fixRandom({0.1});
    h.sendLabel("Hnuj1");
    // bKrmeni stands for food waiting in the trough. The draw 0.1 picks the fifth seal, which is
    // still there, so the flag stays set and the last eater stays 1 as if no draw had been made.
    EXPECT_TRUE(level->bKrmeni) << "the food stays";
    EXPECT_EQ(level->posledniKrmeni, 1);
    EXPECT_FALSE(level->animTulen5A->visible());
    h.sendLabel("Tulen5Pryc");
    EXPECT_FALSE(level->animTulen5B->visible());
    // An eater's label draws again as long as food waits. The same 0.1 now succeeds, because
    // "Tulen5Pryc" has hidden the seal in between.
    h.sendLabel("TestZradloR");
    EXPECT_FALSE(level->bKrmeni);
    EXPECT_EQ(level->posledniKrmeni, 3);
    EXPECT_TRUE(level->animTulen5A->visible());
    // Without food the eaters' labels send nobody.
    h.fixRandom({0.5});
    for (const char* label : {"Tulen1Pryc", "Tulen2Pryc", "TestZradloL", "TestZradloR"}) h.sendLabel(label);
    // With food in the trough 0.5 would have chosen eater 1. That the last eater stays 3 shows
    // that the labels check bKrmeni before they draw.
    EXPECT_EQ(level->posledniKrmeni, 3);
    EXPECT_FALSE(level->animTulen1->isPlaying());
}

TEST_F(PlaythroughTuleniSeals, TheFifthSealArrivesEatsAndLeavesAndSealThreeTurns) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    // With 1 as the last eater the fixed 0.1 is accepted at the first draw. Had it been 3, the
    // constant draw would run into the cap and end at eater 1.
    level->posledniKrmeni = 1;
    h.fixRandom({0.1});
    h.sendLabel("Hnuj1");
    ASSERT_TRUE(h.runUntilLabel("Tulen5Prilet"));
    // The fifth seal consists of two clips: 5A flies in and at "Tulen5Prilet" gives way to 5B,
    // which eats and leaves. Both are back on frame 1 afterwards, ready for another visit.
    EXPECT_FALSE(level->animTulen5A->visible());
    EXPECT_TRUE(level->animTulen5B->visible());
    ASSERT_TRUE(h.runUntilLabel("Dojedl"));
    ASSERT_TRUE(h.runUntilLabel("Tulen3Nakrmeny"));
    EXPECT_EQ(frame(level->animTulen3), 3);
    ASSERT_TRUE(h.runUntilLabel("Tulen5Pryc"));
    EXPECT_FALSE(level->animTulen5B->visible());
    EXPECT_EQ(frame(level->animTulen5B), 1);
    EXPECT_EQ(frame(level->animTulen5A), 1);
    h.sendLabel("TulenL");
    EXPECT_EQ(frame(level->animTulen3), 2);
    h.sendLabel("TulenR");
    EXPECT_EQ(frame(level->animTulen3), 3);
}

TEST_F(PlaythroughTuleniSeals, TheSneezeWaitsForTheTickleAndThePitchforkFallsOnlyOnce) {
    ASSERT_TRUE(enter("Majak")) << h.report();
    // Without a tickle the seal breathes on.
    h.sendLabel("TestKych");
    EXPECT_EQ(frame(level->animTulen4), 1);
    h.sendLabel("Simra");
    // The tickle only leaves a request in bKychne and hurries the breathing. The sneeze starts
    // when the breathing reaches "TestKych", which uses the request up, so one tickle gives one
    // sneeze.
    EXPECT_TRUE(level->bKychne);
    EXPECT_GT(dynamic_cast<TimelineMovie*>(level->animTulen4->childAt(0))->speedUpExtra(), 0);
    h.sendLabel("TestKych");
    EXPECT_EQ(frame(level->animTulen4), 2);
    EXPECT_FALSE(level->bKychne);
    h.sendLabel("Kychl");
    EXPECT_EQ(frame(level->animTulen4), 1);
    // Fallen already: "TestVidle" leaves the pitchfork lying.
    level->animVidle->gotoAndStop(2);
    h.sendLabel("TestVidle");
    // Half a second is given so that a fall started by the label would have moved the clip off
    // frame 2.
    h.rt.stepFor(500);
    EXPECT_EQ(frame(level->animVidle), 2);
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST_F(PlaythroughTuleni, LeavingBeforeTheDelayedLinesLeavesThemSilent) {
    ASSERT_TRUE(enter("Majak", [] { States::Tuleni.balonek = 6; })) << h.report();
    // All three delays at once: a bare chimney, a full filling balloon, a full balloon.
    for (const int balloon : {1, 4, 6}) {
        level->animBalonek->gotoAndStop(balloon);
        // Each press forgets the bubble, so it is set anew for each balloon. The bare chimney adds
        // no waste; frame 4 with the state at 6 and frame 6 add one each, which makes the 2
        // expected below.
        level->nasataBublina = level->animPrd1;
        h.sendLabel("Tlac");
    }
    EXPECT_EQ(States::Tuleni.fukNavic, 2);
    h.global().unloadScene();
    // The longest of the three delays is 2000 ms, so after 2500 a line that outlived the scene
    // would have been spoken.
    h.advanceWallClock(2500);
    EXPECT_TRUE(h.record.voices.empty());
}

TEST_F(PlaythroughTuleni, LeavingInTheMiddleOfTheBalloonsLiftAndDrag) {
    for (const double heldSeconds : {0.1, 1.0}) {
        SCOPED_TRACE(heldSeconds);
        Harness run;
        ASSERT_TRUE(run.enter("Tuleni", "Majak", [] { States::Tuleni.balonek = 6; }));
        auto seals = run.level<Tuleni>();
        ASSERT_TRUE(run.runUntilLabel("Stoji"));
        run.press("Balonek");
        ASSERT_NE(seals->dragHolder(), nullptr);
        run.rt.stepFor(heldSeconds * 1000);
        run.global().unloadScene();
        // The test's own pointer keeps the level object readable after the unloading. The drag has
        // to be ended by the unloading itself, as the release comes only afterwards.
        EXPECT_EQ(seals->dragHolder(), nullptr);
        run.release();
        run.rt.stepFor(800);
        EXPECT_EQ(States::Tuleni.balonek, 6) << "the balloon stays full for the next visit";
    }
}

} // namespace
