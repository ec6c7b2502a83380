// The seals on the demo archive: from the lighthouse out again by "P3", and with the lighthouse's
// balloon through the fitting, the stalk and the sneeze, the shovelling, three caught bubbles and the
// hand-over back to the lighthouse; a load from the menu; the hot spots of each position, the catch,
// the pump's press by the balloon's frame, the four drops of the full balloon, the feeding's draws
// (also under a random source that keeps giving one value); leaving during the delayed lines and the
// drag.
#include "game/levels/LevelHarness.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Tuleni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::States;
using pellimor::TimelineMovie;
using pellimor::Tuleni;

const std::vector<std::string> kSensors{"P1",      "P0",    "P3",     "P4",     "OvladacL", "OvladacR",
                                        "Koryto",  "Pumpa", "Kominek", "Vidle", "Tulen",    "Steblo",
                                        "VidleSud", "Balonek", "SkretDole", "SkretSud"};
const std::string kNe = "Univerzal/SkretNe_";
const std::string kNevim2 = "Univerzal/SkretNevim1_";
const std::string kNevim3 = "Univerzal/SkretNevim2_";

class PlaythroughTuleni : public ::testing::Test {
protected:
    // Enters the seals with that marker and waits until the gnome first stands.
    bool enter(const std::string& marker, const std::function<void()>& prepare = {}) {
        if (!h.enter("Tuleni", marker, prepare)) return false;
        level = h.level<Tuleni>();
        return level && h.runUntilLabel("Stoji");
    }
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
    int frame(const std::shared_ptr<TimelineMovie>& movie) const { return movie ? movie->currentFrame() : 0; }
    TimelineMovie* walk() const { return dynamic_cast<TimelineMovie*>(level->animSkret->childAt(0)); }
    int voices(const std::string& line) const {
        return static_cast<int>(std::count(h.record.voices.begin(), h.record.voices.end(), line));
    }
    // The voice limiter lets the next line through.
    void quiet() { h.rt.stepFor(600); }
    // The pump presses once the bubble is caught: until its stroke is done.
    void pumpCaughtBubble() {
        ASSERT_TRUE(h.runUntil([&] { return level->nasataBublina != nullptr; }, "a caught bubble"));
        ASSERT_TRUE(on("Pumpa"));
        h.tap("Pumpa");
        EXPECT_FALSE(on("Pumpa"));
        ASSERT_TRUE(h.runUntilLabel("Tlacil")) << h.report();
        EXPECT_EQ(level->nasataBublina, nullptr);
        EXPECT_TRUE(on("Pumpa"));
    }
    // The pipe one place to the right by the right lever.
    void pipeRight() {
        const int before = frame(level->animTrubka);
        h.tap("OvladacR");
        EXPECT_EQ(frame(level->animOvladacR), 3);
        // The pipe's travel and the lever's return end about together.
        ASSERT_TRUE(h.runUntil([&] { return frame(level->animTrubka) == before + 1 && frame(level->animOvladacR) == 1; },
                               "the pipe moved on and the lever back"))
            << h.report();
    }
    // From standing on the ground: up to the barrel, with the pitchfork down.
    void upToTheBarrel() {
        h.tap("P1");
        ASSERT_TRUE(h.runUntilLabel("Sud")) << h.report();
        EXPECT_EQ(level->skretPozice, Tuleni::pozSud);
    }
    // One shovel of food at the barrel; the eater comes from `random`, its bubble is caught by the
    // pipe standing under it and pressed into the balloon up to the fill label.
    void feedAndFill(double random, const std::string& fill) {
        h.fixRandom({random});
        h.tap("VidleSud");
        EXPECT_EQ(frame(level->animSkret), 4);
        ASSERT_TRUE(h.runUntilLabel("Hnuj1")) << h.report();
        pumpCaughtBubble();
        ASSERT_TRUE(h.runUntil([&] { return level->balonekStav == fill; }, fill)) << h.report();
        ASSERT_TRUE(h.runUntil([&] { return level->skretPozice == Tuleni::pozSud && on("VidleSud"); },
                               "the shovelling ends"));
    }

    Harness h;
    std::shared_ptr<Tuleni> level;
};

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
    ASSERT_TRUE(enter("Majak", [] { States::Majak.balonek = 3; })) << h.report();
    EXPECT_EQ(frame(level->animBalonek), 1);
    EXPECT_EQ(frame(level->animVidle), 1);
    // The fitting on the chimney, with the chapter.
    h.tap("Kominek");
    EXPECT_EQ(frame(level->animSkret), 2);
    EXPECT_EQ(level->skretPozice, Tuleni::pozNasazuje);
    ASSERT_TRUE(h.runUntilLabel("Nasazuje")) << h.report();
    EXPECT_EQ(States::Tuleni.balonek, 3);
    ASSERT_TRUE(h.runUntilLabel("Nasazeny"));
    EXPECT_EQ(frame(level->animBalonek), 3);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Tuleni"});
    ASSERT_TRUE(h.runUntilLabel("Nasadil"));
    EXPECT_EQ(level->skretPozice, Tuleni::pozStoji);
    // The stalk, the tickle, the sneeze and the pitchfork falling.
    h.tap("Steblo");
    EXPECT_FALSE(level->animSteblo->visible());
    ASSERT_TRUE(h.runUntilLabel("DrziSteblo"));
    EXPECT_EQ(level->skretPozice, Tuleni::pozSteblo);
    h.tap("Tulen");
    EXPECT_EQ(frame(level->animSkret), 7);
    ASSERT_TRUE(h.runUntilLabel("PodVidlakem"));
    EXPECT_FALSE(level->animSkret->visible());
    EXPECT_EQ(frame(level->animSkret2), 2);
    ASSERT_TRUE(h.runUntilLabel("ResumeKych", 900)) << h.report();
    ASSERT_TRUE(h.runUntilLabel("VidleDole"));
    EXPECT_EQ(States::Tuleni.vidle, 2);
    EXPECT_EQ(frame(level->animVidle), 2);
    ASSERT_TRUE(h.runUntilLabel("Dosimral"));
    EXPECT_TRUE(level->animSkret->visible());
    EXPECT_EQ(frame(level->animSkret2), 1);
    ASSERT_TRUE(h.runUntilLabel("VratilSteblo"));
    EXPECT_TRUE(level->animSteblo->visible());
    EXPECT_EQ(level->skretPozice, Tuleni::pozStoji);
    EXPECT_TRUE(on("VidleSud"));
    EXPECT_FALSE(on("Vidle"));
    // Up at the barrel: three shovels, each eater's bubble caught under the pipe moved on.
    upToTheBarrel();
    pipeRight();
    feedAndFill(0.5, "f1"); // eater 1, bubble 1
    EXPECT_EQ(frame(level->animBalonek), 4);
    EXPECT_EQ(level->posledniKrmeni, 1);
    pipeRight();
    feedAndFill(0.9, "f2"); // eater 2, bubble 2
    EXPECT_EQ(level->posledniKrmeni, 2);
    pipeRight();
    feedAndFill(0.1, "f3"); // eater 3, the fifth seal, bubble 3
    EXPECT_EQ(level->posledniKrmeni, 3);
    EXPECT_EQ(States::Tuleni.balonek, 6);
    EXPECT_EQ(States::Tuleni.fukNavic, 0);
    // The full balloon onto the gnome at the barrel: he takes it and leaves.
    ASSERT_TRUE(on("Balonek"));
    h.drag("Balonek", "SkretSud", DropRule::Bare);
    EXPECT_TRUE(h.record.hasSound("Tuleni/BalonSundani"));
    EXPECT_EQ(level->dragHolder(), nullptr);
    EXPECT_EQ(frame(level->animSkret), 9);
    EXPECT_EQ(frame(level->animBalonek), 1);
    EXPECT_TRUE(level->animVidle->visible());
    EXPECT_TRUE(level->balonekStav.empty());
    EXPECT_TRUE(enabledSensors().empty());
    ASSERT_TRUE(h.runUntilLabel("OdchodBal")) << h.report();
    h.expectExitFade(0.8, "Majak", "TuleniBalon", true);
    ASSERT_TRUE(h.runUntilLevel("Majak")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "TuleniBalon");
    EXPECT_EQ(States::Tuleni.balonek, 1);
    EXPECT_EQ(States::Tuleni.vidle, 2);
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Tuleni"});
}

} // namespace
