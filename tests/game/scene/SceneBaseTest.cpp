// The scene base: construction, onInit's camera set-up, the covers and corners, and dispose.
#include "SceneWorld.h"

#include "NumberText.h"
#include "States.h"
#include "core/FrameClock.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellimor;
using scenetest::World;

namespace {

// Adds nothing to Scene, so whatever the tests see comes from the base. Its name shows up in the
// dispose traces as [object Plain].
class Plain : public Scene {};

class SceneBase : public ::testing::Test {
protected:
    World w;
    void SetUp() override { w.loadShared(); }
    // Puts the scene at index 0, beneath the root's other children, and leaves onInit to the
    // caller, because several tests look at a scene that has not been initialised yet.
    std::shared_ptr<Plain> make() {
        auto s = std::make_shared<Plain>();
        w.root->addChildAt(s, 0);
        return s;
    }
};

} // namespace

TEST_F(SceneBase, ConstructionClearsTheLoadingFlagAndFadesFromBlack) {
    // Set by hand so that the constructor has something to clear.
    Global::isLoadingScene = true;
    auto s = make();
    EXPECT_FALSE(Global::isLoadingScene);
    EXPECT_EQ(&s->mGlobal, &Global::instance());
    ASSERT_TRUE(w.quadInRoot());
    EXPECT_EQ(w.global().qZatmivacka->alpha(), 1);
    // At 60 frames a second the 1.5 s fade takes 90 frames; two more let its end take effect.
    w.frames(92);
    EXPECT_FALSE(w.quadInRoot()) << "1.5 s later the quad has left";
    EXPECT_TRUE(std::isnan(cameraOf(*s)._focusZoom)) << "unset until onInit";
    EXPECT_EQ(s->gameWidth, 1700);
    EXPECT_EQ(s->gameHeight, 1200);
}

// The scales come from the 1700 by 1200 picture: 1080 / 1200 = 0.9 is the smaller ratio and 1920 /
// 1700, about 1.129, the larger. Their quotient less one is the zoom factor, 13 / 51. The scene
// sits at the middle of the stage, and the covers lie at half the picture's size, 850 and 600,
// from its centre.
TEST_F(SceneBase, StageGeometryAndCoverPlacesFor1920By1080) {
    w.framework->stage().setStageSize(1920, 1080);
    auto s = make();
    s->onInit();
    const auto& cam = cameraOf(*s);
    EXPECT_DOUBLE_EQ(cam.minScale, 0.9);
    EXPECT_DOUBLE_EQ(cam.maxScale, 1920.0 / 1700);
    EXPECT_DOUBLE_EQ(cam.zoomFactor, 13.0 / 51);
    // Despite its name this is the picture's ratio, about 1.417, not the stage's 1.778.
    EXPECT_DOUBLE_EQ(cam.stageAspectRatio, 1700.0 / 1200);
    EXPECT_TRUE(cam.bIsWide);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.9);
    EXPECT_EQ(s->x(), 960);
    EXPECT_EQ(s->y(), 540);
    EXPECT_EQ(cam._focusYMax, 1080);
    EXPECT_EQ(cam._focusYMin, -1080);
    EXPECT_EQ(cam.scalePercent, 0) << "a wide stage starts at the carried zoom";
    EXPECT_DOUBLE_EQ(Scene::sKrytkaTop->width(), 1700 / 0.9);
    EXPECT_EQ(Scene::sKrytkaTop->y(), -600);
    EXPECT_EQ(Scene::sKrytkaBottom->y(), 600);
    EXPECT_EQ(Scene::sKrytkaLeft->x(), -850);
    EXPECT_EQ(Scene::sKrytkaRight->x(), 850);
    EXPECT_EQ(Scene::sRohTL->y(), -600);
    EXPECT_EQ(Scene::sRohBR->y(), 600);
    s->dispose();

    // A 4:3 stage is not wide, and exactly the picture's size has no zoom.
    w.framework->stage().setStageSize(1024, 768);
    // 1024 / 768 is about 1.333, below the picture's 1.417, so the stage counts as narrow.
    auto narrow = make();
    narrow->onInit();
    EXPECT_FALSE(cameraOf(*narrow).bIsWide);
    narrow->dispose();
    // Equal ratios must not count as wide, so the comparison is strict. Both scales are 1 here,
    // which leaves a zoom factor of 0.
    w.framework->stage().setStageSize(1700, 1200);
    auto exact = make();
    exact->onInit();
    EXPECT_FALSE(cameraOf(*exact).bIsWide);
    EXPECT_EQ(cameraOf(*exact).zoomFactor, 0);
    exact->dispose();
}

// dispose writes the camera's zoom to States::lastSceneZoom, and the next scene's onInit reads it
// back as both its scale percent and its focus zoom. Scenes therefore have to be disposed before
// the next one is initialised for the value to pass on.
TEST_F(SceneBase, ZoomIsCarriedFromOneSceneToTheNext) {
    auto first = make();
    first->onInit();
    EXPECT_EQ(cameraOf(*first)._focusZoom, 0) << "the run's first scene starts at 0";
    cameraOf(*first)._focusZoom = 0.2;
    first->dispose();
    EXPECT_EQ(States::lastSceneZoom, 0.2);
    auto second = make();
    second->onInit();
    EXPECT_EQ(cameraOf(*second).scalePercent, 0.2);
    EXPECT_EQ(cameraOf(*second)._focusZoom, 0.2);

    // A scene disposed before onInit leaves the carried zoom alone.
    auto never = make();
    // This scene's focus zoom is still NaN; storing it would spoil the zoom of every later scene.
    never->dispose();
    EXPECT_EQ(States::lastSceneZoom, 0.2);
    second->dispose();
}

TEST_F(SceneBase, CoversAndCornersServeEveryScene) {
    // The full-screen width and the scale factor together set the bottom cover's width: 1600 * 1.5
    // = 2400.
    w.rt.nativeStage().setFullScreenSize(1600, 900);
    Main::mScaleFactor = 1.5;
    auto s = make();
    s->onInit();
    s->addBoky();
    const int n = s->numChildren();
    // The layer and the four corners must be the last five children, with the corners drawn above
    // the covers. Fewer children would make the indices below negative.
    ASSERT_GE(n, 5);
    EXPECT_EQ(s->childAt(n - 5), Scene::_layerBoky.get());
    EXPECT_EQ(s->childAt(n - 4), Scene::sRohTL.get());
    EXPECT_EQ(s->childAt(n - 1), Scene::sRohBR.get());
    EXPECT_TRUE(Scene::_layerBoky->visible());
    EXPECT_DOUBLE_EQ(Scene::sKrytkaBottom->width(), 2400);
    EXPECT_DOUBLE_EQ(Scene::sKrytkaLeft->width(), 1200);
    EXPECT_EQ(w.countLog("[AddBoky] width: " + numberText(Scene::sKrytkaBottom->width())), 1u);
    // Anchors: the left cover's right edge and the top cover's bottom edge lie on the picture's edges.
    platform::Rectangle r;
    // Bounds are taken in the layer's own space, so the scene's scale and position do not enter
    // the result. The tolerance allows for rounding in the sum.
    Scene::sKrytkaLeft->getBounds(Scene::_layerBoky.get(), r);
    EXPECT_NEAR(r.x + r.width, -850, 1e-9);
    Scene::sKrytkaTop->getBounds(Scene::_layerBoky.get(), r);
    EXPECT_NEAR(r.y + r.height, -600, 1e-9);
    Scene::sRohBR->getBounds(s.get(), r);
    EXPECT_NEAR(r.y + r.height, 600, 1e-9) << "the bottom-right corner's bottom edge";

    // The corners follow the covers' layer in updateParalax.
    Scene::_layerBoky->setScaleX(0.5);
    s->updateParalax(0);
    EXPECT_EQ(Scene::sRohTL->x(), -425);
    EXPECT_EQ(Scene::sRohBL->x(), -425);
    EXPECT_EQ(Scene::sRohTR->x(), 425);
    EXPECT_EQ(Scene::sRohBR->x(), 425);

    // Disposal takes them out without disposing them; the next scene shows the same objects.
    const platform::Sprite* layer = Scene::_layerBoky.get();
    const platform::Image* corner = Scene::sRohTL.get();
    s->dispose();
    EXPECT_EQ(Scene::_layerBoky->parent(), nullptr);
    EXPECT_EQ(Scene::sRohTL->parent(), nullptr);
    EXPECT_EQ(Scene::sKrytkaLeft->parent(), Scene::_layerBoky.get()) << "the covers stay in their layer";
    auto next = make();
    next->onInit();
    EXPECT_EQ(Scene::_layerBoky->parent(), nullptr) << "without addBoky, no covers";
    next->addBoky();
    EXPECT_EQ(Scene::_layerBoky.get(), layer);
    EXPECT_EQ(Scene::sRohTL.get(), corner);
    EXPECT_EQ(Scene::sRohTL->parent(), next.get());
    next->dispose();
    // The factor is static, so it is set back to 1 for the tests that follow.
    Main::mScaleFactor = 1;
}

TEST_F(SceneBase, DisposeEndsTouchesTweensListenersAndChildren) {
    auto s = make();
    s->onInit();
    auto child = std::make_shared<platform::Quad>(10, 10);
    s->addChild(child);
    // A finger is down on the scene.
    w.framework->touchProcessor().enqueue(3, platform::TouchPhase::Began, 640, 360);
    w.frame();
    ASSERT_FALSE(w.framework->touchProcessor().currentTouches().empty());
    // The tween lasts a second and no frame runs after it is added, so a missing juggler later
    // means that dispose removed it, not that it finished.
    auto tween = std::make_shared<platform::Tween>(static_cast<Scene*>(s.get()), 1.0);
    tween->animate(platform::TweenProperty::of<&platform::DisplayObject::x, &platform::DisplayObject::setX>(
                       static_cast<platform::DisplayObject*>(s.get())),
                   5);
    frameClock().add(tween);
    ASSERT_NE(tween->juggler(), nullptr);

    s->dispose();

    // No frame has run since dispose, so all of these effects must come from the call itself and
    // not from a later update.
    EXPECT_TRUE(w.framework->touchProcessor().currentTouches().empty()) << "the finger's touch has ended";
    EXPECT_EQ(tween->juggler(), nullptr);
    EXPECT_FALSE(s->hasEventListener(platform::Event::ENTER_FRAME));
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(s->numChildren(), 0);
    // The local pointer keeps the child alive after it leaves the scene, so its parent can still
    // be read.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(w.countTrace("-->scene dispose [object Plain]"), 1u);
    EXPECT_EQ(w.countTrace("<--scene dispose [object Plain]"), 1u);
}
