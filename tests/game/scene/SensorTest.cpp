// Hot spots: SensorQuad's rules, the registry of Global and the scene's sensor factory.
#include "SceneWorld.h"

#include "display/SensorQuad.h"

#include <gtest/gtest.h>

using namespace pellimor;
using scenetest::World;

namespace {

// A scene with no level content, for the factory.
class BareScene : public Scene {};

// Fixture for the hot spot tests. The world gives them the root on the stage, and a counter on the
// touch processor's hover hook makes cursor refreshes visible. Tests read Global's static registry
// directly, and it holds just what a test has added.
class Sensors : public ::testing::Test {
protected:
    // False means no archive is written: these tests load no level, only the root, the menu and
    // the registry are needed.
    World w{false};
    int refreshes = 0;

    void SetUp() override {
        // The counter goes up on every call of the hook, so a test that checks it sets it to 0
        // right before the call it measures.
        w.framework->touchProcessor().setHoverHook([this](platform::DisplayObject*) { ++refreshes; });
    }
    // Puts a square quad in the root and registers it, so it is owned by both besides the returned
    // pointer. A name may be added repeatedly; the tests of duplicates rely on that.
    std::shared_ptr<SensorQuad> add(const std::string& name, double x = 0, double y = 0, double size = 100) {
        auto s = std::make_shared<SensorQuad>(name, x, y, size, size);
        w.root->addChild(s);
        w.global().addSensor(s);
        return s;
    }
};

} // namespace

TEST_F(Sensors, NewSensorQuadIsAButtonWithoutWalkId) {
    SensorQuad q("Door", 10, 20, 30, 40);
    EXPECT_EQ(q.name(), "Door");
    EXPECT_EQ(q.cursor(), "button");
    // -2 is the value for a hot spot that has no walk number.
    EXPECT_EQ(q.numId(), -2);
    EXPECT_EQ(q.x(), 10);
    EXPECT_EQ(q.y(), 20);
    EXPECT_EQ(q.width(), 30);
    EXPECT_EQ(q.height(), 40);
    EXPECT_EQ(q.color(), 0xFFFF00u);
    EXPECT_EQ(q.alpha(), 1) << "the constructor leaves the quad opaque";
    EXPECT_TRUE(q.enabled());
}

TEST_F(Sensors, EnabledFlagDrivesVisibleAndTouchable) {
    // The last argument is the initial enabled state; it must reach visible and touchable at
    // construction, not only through setEnabled.
    SensorQuad q("Door", 0, 0, 10, 10, false);
    EXPECT_FALSE(q.enabled());
    EXPECT_FALSE(q.visible());
    EXPECT_FALSE(q.touchable());
    q.setEnabled(true);
    EXPECT_TRUE(q.visible());
    EXPECT_TRUE(q.touchable());
}

// Registering a name again does not replace the earlier entry. Both stay in the registry, and the
// calls that take a single name act on the later one.
TEST_F(Sensors, LaterRegistrationOfANameWins) {
    auto first = add("A");
    auto second = add("A");
    EXPECT_EQ(w.global().getSensor("A").get(), second.get());
    EXPECT_EQ(w.global().getSensor("missing"), nullptr);

    w.global().disableSensor("A");
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(first->enabled()) << "the earlier one keeps its state";
    w.global().enableSensor("A");
    EXPECT_TRUE(second->enabled());
}

// The single-name calls refresh only if the name has an entry, while the list forms refresh once
// per call even if nothing matched or the list was empty.
TEST_F(Sensors, CursorRefreshFollowsTheRules) {
    add("A");
    add("B");
    struct Case {
        const char* what;
        std::function<void()> call;
        int refreshes;
    };
    // Declared outside the table because the list forms empty the list they are given; the table's
    // lambdas refill or clear it just before each call.
    std::vector<std::string> names;
    const Case cases[] = {
        {"enableSensor of a registered name", [&] { w.global().enableSensor("A"); }, 1},
        {"disableSensor of a registered name", [&] { w.global().disableSensor("A"); }, 1},
        {"enableSensor of a name without entry", [&] { w.global().enableSensor("Nope"); }, 0},
        {"enableSensors with only unknown names",
         [&] {
             names = {"Nope", "Neither"};
             w.global().enableSensors(names);
         },
         1},
        {"disableSensors with an empty list",
         [&] {
             names.clear();
             w.global().disableSensors(names);
         },
         1},
    };
    for (const Case& c : cases) {
        refreshes = 0;
        c.call();
        EXPECT_EQ(refreshes, c.refreshes) << c.what;
    }

    // While a press is held nothing refreshes.
    Global::sNumPressedTouches = 1;
    // Both forms are tried with names that have an entry, so the held press alone accounts for the
    // count staying 0.
    refreshes = 0;
    w.global().enableSensor("A");
    names = {"A"};
    w.global().disableSensors(names);
    EXPECT_EQ(refreshes, 0);
    // The count is static and would go on suppressing refreshes, so it is set back by hand.
    Global::sNumPressedTouches = 0;
}

// "Unknown" has no entry and does not keep "A" and "B" from being switched. Of the two "A" entries
// only the later changes, as with the single-name calls.
TEST_F(Sensors, ListFormsConsumeTheirListAndReachTheLastEntryOfEachName) {
    auto a1 = add("A");
    auto a2 = add("A");
    auto b = add("B");
    std::vector<std::string> names{"A", "B", "Unknown"};
    w.global().disableSensors(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(a2->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(a1->enabled());

    // With nothing left in the list no state changes: a2 stays disabled and a1 stays enabled. A
    // caller that wants to repeat a change has to fill the list again.
    w.global().disableSensors(names); // the same, now empty, list
    EXPECT_FALSE(a2->enabled());
    EXPECT_TRUE(a1->enabled());

    names = {"B"};
    w.global().enableSensors(names);
    EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(names.empty());
}

// Only the last "BG" entry is spared by default; an earlier one is disabled like any other hot
// spot. Passing false disables the last one too.
TEST_F(Sensors, DisableAllKeepsTheLastBackgroundUnlessTold) {
    auto bgOld = add("BG");
    auto bg = add("BG");
    auto door = add("Door");
    w.global().disableAllSensors();
    EXPECT_TRUE(bg->enabled());
    EXPECT_FALSE(bgOld->enabled());
    EXPECT_FALSE(door->enabled());

    w.global().disableAllSensors(false);
    for (const auto& s : Global::mSensors)
        EXPECT_FALSE(s->enabled()) << s->name();
    w.global().enableAllSensors();
    for (const auto& s : Global::mSensors)
        EXPECT_TRUE(s->enabled()) << s->name();
}

// All three quads cover (150, 150): "BG" spans 0 to 1000, the others 100 to 200. Disabling the
// current answer each time exposes the next one down in registration order.
TEST_F(Sensors, HitTestAnswersTheLastEnabledEntryUnderThePoint) {
    auto bg = add("BG", 0, 0, 1000);
    auto under = add("Under", 100, 100, 100);
    auto over = add("Over", 100, 100, 100);
    const platform::Point p{150, 150};
    EXPECT_EQ(w.global().hitTestSensor(p).get(), over.get());

    over->setEnabled(false);
    EXPECT_EQ(w.global().hitTestSensor(p).get(), under.get()) << "a disabled hot spot never answers";
    under->setEnabled(false);
    EXPECT_EQ(w.global().hitTestSensor(p).get(), bg.get()) << "BG answers where nothing later does";
    bg->setEnabled(false);
    EXPECT_EQ(w.global().hitTestSensor(p), nullptr);
    EXPECT_EQ(w.global().hitTestSensor({2000, 2000}), nullptr);
}

TEST_F(Sensors, HitTestConvertsIntoEachSensorsSpace) {
    auto layer = std::make_shared<platform::Sprite>();
    layer->setX(500);
    layer->setY(100);
    layer->setScale(2);
    w.root->addChild(layer);
    auto s = std::make_shared<SensorQuad>("Door", 10, 10, 20, 20);
    layer->addChild(s);
    w.global().addSensor(s);
    // Local (10..30) maps to stage 520..560 in x, 120..160 in y.
    EXPECT_EQ(w.global().hitTestSensor({540, 140}).get(), s.get());
    // Stage x 515 becomes local (515 - 500) / 2 = 7.5, left of the quad's edge at 10, though y 140
    // becomes 20 and lies inside.
    EXPECT_EQ(w.global().hitTestSensor({515, 140}), nullptr);
}

// Adding the same quad twice makes two entries, and one removal drops one of them. Entries are
// matched by object, not by name: the second quad is also called "A" yet removes nothing.
TEST_F(Sensors, RemoveSensorTakesOnlyTheLastEntryOfThatSensor) {
    auto s = add("A");
    w.global().addSensor(s);
    ASSERT_EQ(Global::mSensors.size(), 2u);
    w.global().removeSensor(s.get());
    EXPECT_EQ(Global::mSensors.size(), 1u);
    SensorQuad other("A", 0, 0, 1, 1);
    w.global().removeSensor(&other); // not in the list
    EXPECT_EQ(Global::mSensors.size(), 1u);
}

TEST_F(Sensors, DisposingAHotSpotRegisteredTwiceLeavesNoEntryOfIt) {
    auto keep = add("Keep");
    std::weak_ptr<SensorQuad> weak;
    {
        auto twice = add("Twice");
        w.global().addSensor(twice);
        ASSERT_EQ(Global::mSensors.size(), 3u);
        weak = twice;
        // Takes away the root's ownership without disposing the quad, so that after the reset
        // below only the two registry entries own it.
        twice->removeFromParent(false);
        // The registry holds the last owners: disposal must survive losing them.
        twice.reset();
        // The temporary from lock() owns the quad until the statement ends, so it is not destroyed
        // in the middle of dispose() when its registry entries go.
        weak.lock()->dispose();
    }
    ASSERT_EQ(Global::mSensors.size(), 1u);
    EXPECT_EQ(Global::mSensors[0].get(), keep.get());
    EXPECT_TRUE(weak.expired()) << "no entry keeps the disposed quad";
}

TEST_F(Sensors, FactoryNamesCursorsAndWalkPoints) {
    auto scene = std::make_shared<BareScene>();
    w.root->addChildAt(scene, 0);
    // The walk number is the digits following a "P", wherever that stands, and what comes after
    // them is ignored: "WalkP12x" gives 12. "Poklop" has no digit after its "P" and stays a plain
    // button, while "BG" gets the "auto" cursor.
    const struct {
        const char* name;
        const char* cursor;
        std::int32_t numId;
    } cases[] = {
        {"P6", "walk", 6},        {"Poklop", "button", -2}, {"BG", "auto", -2},
        {"WalkP12x", "walk", 12}, {"PP3", "walk", 3},       {"Door", "button", -2},
    };
    for (const auto& c : cases) {
        auto s = scene->addQuadSensor(*scene, c.name, 1, 2, 3, 4);
        EXPECT_EQ(s->cursor(), c.cursor) << c.name;
        EXPECT_EQ(s->numId(), c.numId) << c.name;
        // The factory makes the quad fully transparent; the constructor alone would leave alpha at
        // 1.
        EXPECT_EQ(s->displayObject().alpha(), 0) << c.name;
        EXPECT_EQ(s->displayObject().parent(), scene.get()) << c.name;
        EXPECT_EQ(w.global().getSensor(c.name), s) << c.name;
    }
}

TEST_F(Sensors, FactoryReusesARegisteredHotSpot) {
    auto scene = std::make_shared<BareScene>();
    w.root->addChildAt(scene, 0);
    auto layerA = std::make_shared<platform::Sprite>();
    auto layerB = std::make_shared<platform::Sprite>();
    scene->addChild(layerA);
    scene->addChild(layerB);
    // Occupies index 0 of the second layer, so that the index check below can tell top from
    // bottom.
    layerB->addChild(std::make_shared<platform::Quad>(5, 5));

    auto first = scene->addQuadSensor(*layerA, "Door", 10, 20, 30, 40, true, false);
    EXPECT_FALSE(first->displayObject().touchable());
    // The name is already registered, so the same quad is moved to the new layer and takes the new
    // geometry. Enabled is false here and touchable keeps its default of true; set in the other
    // order, disabling would have cleared touchable.
    auto again = scene->addQuadSensor(*layerB, "Door", 50, 60, 70, 80, false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->x(), 50);
    EXPECT_EQ(again->y(), 60);
    EXPECT_EQ(again->width(), 70);
    EXPECT_EQ(again->height(), 80);
    EXPECT_FALSE(again->enabled());
    EXPECT_TRUE(again->displayObject().touchable()) << "touchable is set after enabled";
    EXPECT_EQ(again->displayObject().parent(), layerB.get());
    EXPECT_EQ(layerB->getChildIndex(&again->displayObject()), 1) << "above the target's other children";
    EXPECT_EQ(Global::mSensors.size(), 2u) << "a reused hot spot is registered again";

    // Unloading drops both entries, and neither listens to touches any more.
    Global::currentScene = scene;
    // Works on the current scene, which is why it is set first. The test's own pointer keeps the
    // quad alive for the checks on its listener and parent.
    w.global().unloadScene();
    EXPECT_TRUE(Global::mSensors.empty());
    EXPECT_FALSE(first->displayObject().hasEventListener(platform::TouchEvent::TOUCH));
    EXPECT_EQ(first->displayObject().parent(), nullptr);
}

// The hub passes touches to Global::currentScene, not to the scene that holds the hot spot, so
// being on the stage is not enough to receive them.
TEST_F(Sensors, TouchOnAHotSpotReachesTheCurrentSceneOnly) {
    struct Recording : Scene {
        int touches = 0;
        void onTouchSensor(platform::TouchEvent&) override { ++touches; }
    };
    auto scene = std::make_shared<Recording>();
    w.root->addChildAt(scene, 0);
    // Put the fade quad away so that it does not cover the hot spot.
    w.global().qZatmivacka->removeFromParent(false);
    auto s = scene->addQuadSensor(*scene, "Door", 0, 0, 100, 100);
    // At the origin the quad covers 0 to 100 on the stage, and the tap at (50, 50) falls inside
    // it.
    scene->setX(0);
    scene->setY(0);

    w.tap(50, 50);
    EXPECT_EQ(scene->touches, 0) << "no scene is current";
    Global::currentScene = scene;
    w.tap(50, 50);
    EXPECT_EQ(scene->touches, 2) << "began and ended";
}
