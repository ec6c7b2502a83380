// The boudoir on the demo archive: from the engine room through the boss's catch, the rod on the
// skull, the armchair, the key in the wheel and the lift to the hub's departure run; the rod's press
// and drop rules; drops that end only the drag of their own kind; and leaving in the middle of a drag.
#include "game/levels/LevelHarness.h"

#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Budoar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Budoar;
using pellimor::TimelineMovie;

std::shared_ptr<Budoar> enterBudoar(Harness& h) {
    if (!h.enter("Budoar", "Strojovna")) return nullptr;
    return h.level<Budoar>();
}

TimelineMovie* innerOf(const std::shared_ptr<TimelineMovie>& movie) {
    return movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr;
}

// Enters and runs until the boss has caught the gnome and the rod's hot spots are on.
std::shared_ptr<Budoar> enterCaught(Harness& h) {
    auto level = enterBudoar(h);
    if (!level || !h.runUntilLabel("SkretLapeny", 900)) return nullptr;
    return level;
}

TEST(PlaythroughBudoar, AtEntryOnlyTheBackgroundAndTheStemsAreOn) {
    Harness h;
    auto level = enterBudoar(h);
    ASSERT_TRUE(level);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Budoar"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Budoar/Budoar"});
    for (const char* name : {"TV", "Vetrak", "Lebka", "Hacek", "Burt2", "Burt1", "Kolo", "Tlacitko", "VytahBtn",
                             "Vytah", "Kreslo", "Klic", "Trilobit"})
        EXPECT_FALSE(h.sensor(name)->enabled()) << name;
    for (const char* name : {"BG", "Stonek1", "Stonek2", "Stonek3"}) EXPECT_TRUE(h.sensor(name)->enabled()) << name;
    // A stem plays at a press.
    ASSERT_TRUE(level->animStonek2);
    h.press("Stonek2");
    h.release();
    h.rt.stepFor(300);
    EXPECT_GT(level->animStonek2->currentFrame(), 1);
}

TEST(PlaythroughBudoar, FromTheBossesCatchThroughTheKeyAndTheLiftToTheDepartureRun) {
    Harness h;
    auto level = enterCaught(h);
    ASSERT_TRUE(level) << h.report();
    EXPECT_EQ(level->animBoss->currentFrame(), 3);
    // The rod from the hook to the skull: the dog in the wheel then runs the skull's way and the
    // boss lets the gnome go.
    h.drag("Burt1", "Lebka", DropRule::RaisedUnscaled);
    EXPECT_EQ(level->animBurt->currentFrame(), 2);
    EXPECT_TRUE(level->animBurt->visible());
    EXPECT_TRUE(h.sensor("Burt2")->enabled());
    EXPECT_FALSE(h.sensor("Burt1")->enabled());
    EXPECT_TRUE(h.record.hasSound("Budoar/TycPolozeni"));
    ASSERT_TRUE(h.runUntilLabel("PesKoloCeka")) << h.report();
    EXPECT_EQ(level->animKolo->currentFrame(), 3);
    ASSERT_TRUE(h.runUntilLabel("SkretVyplivly", 900)) << h.report();
    ASSERT_TRUE(h.runUntilLabel("SkretVolny")) << h.report();
    // The armchair, then the key falls to the floor.
    h.tap("Kreslo");
    EXPECT_EQ(level->animBoss->currentFrame(), 6);
    ASSERT_TRUE(h.runUntilLabel("KlicZem")) << h.report();
    ASSERT_TRUE(h.sensor("Klic")->enabled());
    h.drag("Klic", "Kolo", DropRule::RaisedUnscaled);
    EXPECT_FALSE(level->dragHolder());
    ASSERT_TRUE(h.runUntilLabel("Odemcel")) << h.report();
    EXPECT_TRUE(level->bOdemcel);
    ASSERT_TRUE(h.runUntilLabel("UVytahu")) << h.report();
    h.tap("VytahBtn");
    EXPECT_FALSE(h.sensor("Vytah")->enabled());
    ASSERT_TRUE(h.runUntilLabel("Odchod")) << h.report();
    h.expectExitFade(1.4, "Poklop", "Budoar", true);
    ASSERT_TRUE(h.runUntilLevel("Poklop")) << h.report();
}

TEST(PlaythroughBudoar, TakingTheRodAsksForItsSideAndTheBossesPatience) {
    struct Case {
        const char* what;
        const char* press;
        int bossInner; // the boss's inner frame at boss frame 3
        bool drags;
        int voices;
    };
    const Case cases[] = {
        {"hook side, the boss holding still", "Burt1", 1, true, 0},
        {"the refusal's first frame", "Burt1", 41, false, 1},
        {"its last frame", "Hacek", 131, false, 1},
        {"just before it", "Burt1", 40, true, 0},
        {"just after it", "Hacek", 132, true, 0},
        {"the skull's side, the rod on the hook", "Lebka", 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto level = enterCaught(h);
        ASSERT_TRUE(level);
        TimelineMovie* inner = innerOf(level->animBoss);
        ASSERT_TRUE(inner);
        inner->gotoAndStop(c.bossInner);
        h.rt.stepFor(600); // past the voice lines' limiter
        h.press(c.press);
        EXPECT_EQ(level->dragHolder() != nullptr, c.drags);
        EXPECT_EQ(level->animBurt->visible(), !c.drags);
        EXPECT_EQ(static_cast<int>(h.record.voices.size()), c.voices);
        h.release();
    }
}

TEST(PlaythroughBudoar, TheRodLandsOnTheHookOrTheSkullAndAnywhereElseStays) {
    struct Case {
        const char* to;
        int frame;
        int voices;
    };
    const Case cases[] = {{"Hacek", 1, 0}, {"Burt1", 1, 0}, {"Lebka", 2, 0}, {"TV", 1, 1}, {"BG", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Harness h;
        auto level = enterCaught(h);
        ASSERT_TRUE(level);
        h.rt.stepFor(600);
        h.drag("Burt1", c.to, DropRule::RaisedUnscaled);
        EXPECT_EQ(level->animBurt->currentFrame(), c.frame);
        EXPECT_TRUE(level->animBurt->visible());
        EXPECT_EQ(static_cast<int>(h.record.voices.size()), c.voices);
        EXPECT_FALSE(level->dragHolder());
    }
}

TEST(PlaythroughBudoar, AKeyDroppedOnItsOwnPlaceLiesAgainWithoutAWord) {
    Harness h;
    auto level = enterBudoar(h);
    ASSERT_TRUE(level);
    h.sendLabel("KlicZem");
    ASSERT_TRUE(level->animKlic);
    h.rt.stepFor(600);
    h.drag("Klic", "Klic", DropRule::RaisedUnscaled);
    EXPECT_EQ(level->animKlic->currentFrame(), 1);
    EXPECT_TRUE(h.record.voices.empty());
    EXPECT_FALSE(level->dragHolder());
}

TEST(PlaythroughBudoar, ARodHotSpotsReleaseDoesNotDropTheKeyNorTheKeysTheRod) {
    Harness h;
    auto level = enterCaught(h);
    ASSERT_TRUE(level);
    h.sendLabel("KlicZem");
    auto& touches = h.framework->touchProcessor();
    const platform::Point key = h.pointOf("Klic"), hook = h.pointOf("Hacek");

    // The key is carried; a second finger lands on the hook and lifts.
    touches.enqueue(1, platform::TouchPhase::Began, key.x, key.y);
    h.frame();
    ASSERT_TRUE(level->dragHolder());
    ASSERT_EQ(level->mDrag, Budoar::Drag::Key);
    touches.enqueue(2, platform::TouchPhase::Began, hook.x, hook.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Ended, hook.x, hook.y);
    h.frame();
    EXPECT_TRUE(level->dragHolder()) << "the hook's release threw the key away";
    EXPECT_EQ(level->animKlic->currentFrame(), 2);
    // The key's own finger puts it back.
    touches.enqueue(1, platform::TouchPhase::Ended, key.x, key.y);
    h.frame();
    EXPECT_FALSE(level->dragHolder());
    EXPECT_EQ(level->animKlic->currentFrame(), 1) << "the key can be taken again";

    // The rod is carried; a finger on the key lifts: nothing is unlocked.
    h.press("Burt1");
    ASSERT_EQ(level->mDrag, Budoar::Drag::Rod);
    touches.enqueue(2, platform::TouchPhase::Began, key.x, key.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Ended, key.x, key.y);
    h.frame();
    EXPECT_TRUE(level->dragHolder());
    EXPECT_EQ(level->animKlic->currentFrame(), 1);
    h.release();
    EXPECT_FALSE(level->dragHolder());
}

TEST(PlaythroughBudoar, TheWheelDogWaitsForTheCarriedRodAndRunsItsWayAtTheDrop) {
    Harness h;
    auto level = enterCaught(h);
    ASSERT_TRUE(level);
    h.press("Burt1");
    ASSERT_TRUE(h.runUntilLabel("PesKoloCeka")) << h.report();
    EXPECT_TRUE(level->bPesKoloCeka);
    h.moveTo("Lebka", 30);
    h.moveTo(h.aimedAt(h.pointOf("Lebka"), DropRule::RaisedUnscaled), 1);
    h.release();
    EXPECT_FALSE(level->bPesKoloCeka);
    EXPECT_EQ(level->animKolo->currentFrame(), 3);
}

TEST(PlaythroughBudoar, LeavingDuringARodDragEndsIt) {
    Harness h;
    auto level = enterCaught(h);
    ASSERT_TRUE(level);
    h.press("Burt1");
    ASSERT_TRUE(level->dragHolder());
    h.rt.stepFor(200);
    h.global().unloadScene();
    EXPECT_FALSE(level->dragHolder());
    h.rt.stepFor(1000);
    h.release();
}

} // namespace
