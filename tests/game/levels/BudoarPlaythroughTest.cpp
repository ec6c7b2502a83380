// The boudoir on the demo archive: from the engine room through the boss's catch, the rod on the
// skull, the armchair, the key in the wheel and the lift to the hub's departure run; the rod's press
// and drop rules; drops that end only the drag of their own kind; and leaving in the middle of a drag.
#include "game/levels/BudoarRoute.h"
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteScript.h"
#include "game/levels/RouteSteps.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Budoar.h"
#include "scenes/Poklop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Budoar;
using pellimor::TimelineMovie;
namespace route = leveltest::route;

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
    auto level = enterBudoar(h);
    ASSERT_TRUE(level) << h.report();
    ASSERT_TRUE(route::play(
        h, route::budoarSteps(),
        {
            {"the boss has caught the gnome",
             [&] {
                 EXPECT_TRUE(h.record.hasLabel("SkretLapeny"));
                 EXPECT_EQ(level->animBoss->currentFrame(), 3);
             }},
            // The rod from the hook to the skull: the dog in the wheel then runs the skull's way and
            // the boss lets the gnome go.
            {"drag Burt1 to Lebka",
             [&] {
                 EXPECT_EQ(level->animBurt->currentFrame(), 2);
                 EXPECT_TRUE(level->animBurt->visible());
                 EXPECT_TRUE(h.sensor("Burt2")->enabled());
                 EXPECT_FALSE(h.sensor("Burt1")->enabled());
                 EXPECT_TRUE(h.record.hasSound("Budoar/TycPolozeni"));
             }},
            {"label PesKoloCeka", [&] { EXPECT_EQ(level->animKolo->currentFrame(), 3); }},
            // The armchair, then the key falls to the floor.
            {"tap Kreslo", [&] { EXPECT_EQ(level->animBoss->currentFrame(), 6); }},
            {"label KlicZem", [&] { ASSERT_TRUE(h.sensor("Klic")->enabled()); }},
            {"drag Klic to Kolo", [&] { EXPECT_FALSE(level->dragHolder()); }},
            {"label Odemcel", [&] { EXPECT_TRUE(level->bOdemcel); }},
            {"tap VytahBtn", [&] { EXPECT_FALSE(h.sensor("Vytah")->enabled()); }},
        }));
    h.expectExitFade(1.4, "Poklop", "Budoar", true);
    ASSERT_TRUE(h.runUntilLevel("Poklop")) << h.report();
}

// Left by everything from the title to the engine room's pear room.
void afterThePearRoom() {
    route::setRouteState(route::kAfterThePearRoom);
}

TEST(PlaythroughBudoar, TheRouteFromThePearRoomPlaysToTheExitToTheDepartureRun) {
    Harness h;
    route::playVisit(h, "Budoar",
                     {"Strojovna", afterThePearRoom, route::budoarToPoklop, "Odchod", "Poklop", "Budoar",
                      route::kAfterBudoar, {"Budoar"}});
    if (HasFatalFailure()) return;
    auto hub = h.level<pellimor::Poklop>();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->bOdlet) << "the hub plays its departure run";
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Budoar"}) << "the departure run marks none";
    EXPECT_EQ(pellimor::States::Kompotarna, route::kAfterBudoar.kompotarna);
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
