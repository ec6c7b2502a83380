/*
 * Hit-tests a small tree in stage coordinates and compares the object found by its address. Each
 * test builds its own World, a 400 x 300 stage with two overlapping quads in a layer, then changes
 * visibility, touchability, scale or mask and asks again at the same kind of point.
 */
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct World {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Quad> bottom = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> top = std::make_shared<Quad>(50, 50);
    World() {
        stage->addChild(layer);
        layer->addChild(bottom);
        layer->addChild(top);
        // Stage x is 10 more than layer x: (20, 20) is (10, 20) in the layer, inside both quads,
        // and (80, 80) is (70, 80), past the 50 wide top quad.
        layer->setX(10);
    }
    DisplayObject* hit(double x, double y) { return stage->hitTest(Point{x, y}); }
};
} // namespace

TEST(HitTest, TopmostChildFirstAndStageBelowEverything) {
    World w;
    EXPECT_EQ(w.hit(20, 20), w.top.get());
    EXPECT_EQ(w.hit(80, 80), w.bottom.get());
    EXPECT_EQ(w.hit(300, 200), w.stage.get());
    EXPECT_EQ(w.hit(500, 20), nullptr);       // outside the stage
    EXPECT_EQ(w.hit(110, 50), w.stage.get()); // the right edge is outside the quad
}

TEST(HitTest, SkipsInvisibleAndUntouchableButNotTransparent) {
    World w;
    w.top->setAlpha(0); // hot spots are drawn at alpha 0 and still hit
    EXPECT_EQ(w.hit(20, 20), w.top.get());
    w.top->setVisible(false);
    EXPECT_EQ(w.hit(20, 20), w.bottom.get());
    w.top->setVisible(true);
    w.top->setTouchable(false);
    EXPECT_EQ(w.hit(20, 20), w.bottom.get());
}

TEST(HitTest, UntouchableContainerHidesItsWholeSubtree) {
    World w;
    w.layer->setTouchable(false);
    EXPECT_EQ(w.hit(20, 20), w.stage.get());
    w.layer->setTouchable(true);
    w.layer->setVisible(false);
    EXPECT_EQ(w.hit(20, 20), w.stage.get());
}

TEST(HitTest, FollowsTransformsAndMasks) {
    World w;
    w.layer->setScale(2);
    EXPECT_EQ(w.hit(150, 150), w.bottom.get()); // (70, 75) in the layer
    auto mask = std::make_shared<Quad>(20, 20);
    // The mask is now the layer's last child and covers (5, 10), yet the hit there is the quad it
    // masks, not the mask.
    w.layer->addChild(mask);
    w.top->setMask(mask);
    EXPECT_EQ(w.hit(20, 20), w.top.get());    // (5, 10) lies in the mask
    EXPECT_EQ(w.hit(80, 80), w.bottom.get()); // (35, 40): in the top quad but outside its mask
    EXPECT_TRUE(mask->isMask());
}
