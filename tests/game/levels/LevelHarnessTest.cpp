// The level harness on the demo archive: the intro played through to the hub by its own labels and
// one kennel tap, with everything it asked of Global recorded; a tap whose answer waits for a
// platform timer and a random draw; drags aimed by each drop rule; and the failures it reports.
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"

#include "platform/display/Sprite.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Scene.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using leveltest::inOrder;
using pellimor::Global;

TEST(LevelHarness, TheIntroPlaysThroughToTheHubWithOneKennelTap) {
    Harness h;
    ASSERT_TRUE(h.enter("Intro", "Logo"));
    ASSERT_TRUE(leveltest::route::introToPoklop(h));
    ASSERT_TRUE(h.runUntilLevel("Poklop"));

    EXPECT_TRUE(inOrder(h.record.labels, {"PristaniStart", "PristaniStrih", "VBoude", "UfonTrha", "SkretVen",
                                          "RaketaOdlet", "UfouniPryc", "Leti", "RaketyMizi"}))
        << h.report();
    EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{"Poklop"});
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Intro", "Poklop"}));
    EXPECT_TRUE(inOrder(h.record.loopsStarted(), {"Intro/PellimorIntro", "Poklop/PoklopPalmy"}));
    // The exit fades the intro's loop out over its fade time and half a second more.
    EXPECT_TRUE(inOrder(h.record.events, {"stopLoop(Intro/PellimorIntro, 1.8)", "loadScene(Poklop)"}))
        << h.report();
    // The exit: to black over 1.3 s towards the hub with the marker "Intro", the ambience fading.
    auto exit = std::find_if(h.record.fades.begin(), h.record.fades.end(),
                             [](const leveltest::Record::Fade& f) { return f.scene == "Poklop"; });
    ASSERT_NE(exit, h.record.fades.end());
    EXPECT_TRUE(exit->toBlack);
    EXPECT_DOUBLE_EQ(exit->time, 1.3);
    EXPECT_EQ(exit->marker, "Intro");
    EXPECT_TRUE(exit->stopAtmo);
    EXPECT_EQ(h.global().lastScenePosition, "Intro");
    // The record's text form holds each kind in order.
    EXPECT_TRUE(inOrder(h.record.events, {"addAchievement(Intro)", "label(UfonTrha)",
                                          "zatmeni(true, 1.3, \"Poklop\", \"Intro\", stopAtmo)",
                                          "loadScene(Poklop)", "addAchievement(Poklop)"}))
        << h.report();
}

TEST(LevelHarness, AKennelTapBarksOnceUntilThePlatformTimerReArmsTheDog) {
    Harness h;
    ASSERT_TRUE(h.enter("Intro", "Logo"));
    ASSERT_TRUE(h.runUntilLabel("VBoude", 900));
    // Every draw 0.5: the dog re-arms 750 ms after a bark.
    h.fixRandom({0.5});
    h.tap("Bouda");
    h.tap("Bouda");
    EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Intro/PesKnuci"});
    h.advanceWallClock(800);
    h.tap("Bouda");
    EXPECT_EQ(h.record.soundNames(), (std::vector<std::string>{"Intro/PesKnuci", "Intro/PesKnuci"}));
    ASSERT_EQ(h.record.sounds.size(), 2u);
    EXPECT_DOUBLE_EQ(h.record.sounds[0].volume, 0.4);
}

TEST(LevelHarness, VoiceLinesPassTheLimiterOnceAndAreRecordedWithTheirSound) {
    Harness h;
    ASSERT_TRUE(h.enter("Intro", "Logo"));
    h.fixRandom({0.0});
    h.global().rekniNe();
    h.global().rekniNevim(2); // within the limiter's half second: dropped
    EXPECT_EQ(h.record.voices, std::vector<std::string>{"Univerzal/SkretNe_"});
    EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Univerzal/SkretNe_0"});
}

// A scene with a drag: a press on "Src" drags a copy of the aphid; the drop point follows the
// scene's rule, and the hot spot under it is noted.
class DragScene : public pellimor::Scene {
public:
    explicit DragScene(std::vector<std::string>& drops) : mDrops(drops) {}

    void onInit() override {
        Scene::onInit();
        mLayer = std::make_shared<platform::Sprite>();
        addChild(mLayer);
        addQuadSensor(*mLayer, "BG", 0, 0, 1280, 720);
        addQuadSensor(*mLayer, "Src", 100, 400, 120, 120);
        addQuadSensor(*mLayer, "Dst", 900, 300, 60, 60);
    }
    void dispose() override {
        removeAndDisposeLayer();
        Scene::dispose();
    }
    void onTouchSensor(platform::TouchEvent& e) override {
        for (platform::Touch* t : e.touches()) {
            if (!t->target()) continue;
            if (t->phase() == platform::TouchPhase::Began && t->target()->name() == "Src" &&
                !draggingObject) {
                mPoint = {t->globalX(), t->globalY()};
                onDragItem("Msice");
            } else if (t->phase() == platform::TouchPhase::Ended && draggingObject) {
                const platform::DisplayObject* picture = draggingObject->childAt(0);
                double y = t->globalY();
                if (rule == DropRule::RaisedByPicture && picture->scaleY() != 0)
                    y += picture->y() / picture->scaleY();
                if (rule == DropRule::RaisedUnscaled) y += picture->y();
                auto hit = mGlobal.hitTestSensor(platform::Point{t->globalX(), y});
                mDrops.push_back(hit ? hit->name() : "none");
                removeDraggingObject();
            }
        }
    }
    void onAnimLabel(platform::DisplayObjectContainer*, const std::string&) override {}

    static inline DropRule rule = DropRule::Bare;

private:
    void removeAndDisposeLayer() {
        if (mLayer) mLayer->removeFromParent(true);
        mLayer.reset();
    }
    std::vector<std::string>& mDrops;
    std::shared_ptr<platform::Sprite> mLayer;
};

TEST(LevelHarness, DragsAimedByADropRuleLandOnTheirTargetUnderThatRule) {
    struct Case {
        DropRule scene, aim;
        const char* hit;
    };
    // The lifted aphid sits 90 units above the finger, 75 over its scale of 1.2: an aim by another
    // rule than the bare point misses the small target.
    const Case cases[] = {
        {DropRule::Bare, DropRule::Bare, "Dst"},
        {DropRule::RaisedByPicture, DropRule::RaisedByPicture, "Dst"},
        {DropRule::RaisedUnscaled, DropRule::RaisedUnscaled, "Dst"},
        {DropRule::RaisedByPicture, DropRule::Bare, "BG"},
        {DropRule::RaisedUnscaled, DropRule::Bare, "BG"},
        {DropRule::Bare, DropRule::RaisedByPicture, "BG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene rule " + std::to_string(static_cast<int>(c.scene)) + ", aim " +
                     std::to_string(static_cast<int>(c.aim)));
        std::vector<std::string> drops;
        Harness h;
        // The hub's pack holds the dragged aphid; the drag scene stands in for the hub.
        pellimor::Pellimor2::registerScene("Poklop", [&] { return std::make_shared<DragScene>(drops); });
        DragScene::rule = c.scene;
        ASSERT_TRUE(h.enter("Poklop"));
        h.drag("Src", "Dst", c.aim);
        EXPECT_EQ(drops, std::vector<std::string>{c.hit});
        EXPECT_FALSE(h.currentScene()->dragHolder()) << "the drag ended";
        DragScene::rule = DropRule::Bare;
    }
}

TEST(LevelHarness, ReportsAFrameCapAMissingHotSpotAndAnUndeclaredError) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            ASSERT_TRUE(h.enter("Intro", "Logo"));
            EXPECT_FALSE(h.runUntilLabel("NoSuchLabel", 5));
        },
        "not within 5 frames: the label NoSuchLabel");
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            ASSERT_TRUE(h.enter("Intro", "Logo"));
            h.tap("NoSuchHotSpot");
        },
        "no hot spot NoSuchHotSpot");
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            platform::diagnostics::reportError("test", "something broke");
        },
        "something broke");
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h;
            h.expectError("never comes");
        },
        "an error holding \"never comes\" was expected and never reported");
    {
        Harness h;
        h.expectError("something broke");
        platform::diagnostics::reportError("test", "something broke");
    }
}

} // namespace
