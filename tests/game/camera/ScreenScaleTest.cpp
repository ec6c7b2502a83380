// The screen values of Global at a resize, and what the resize is passed on to.
#include "CameraWorld.h"

#include "platform/runtime/HeadlessRuntime.h"
#include "support/GameReset.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

using namespace pellimor;
using cameratest::World;

namespace {

// onResize takes no arguments, so the size and the density have to be on the native stage before
// it is called. The default of 96 dpi gives a density factor of 1, which suits the tests that look
// at the size alone.
void resizeTo(World& w, int width, int height, double dpi = 96) {
    w.rt.nativeStage().resize(width, height);
    w.rt.nativeStage().setDpi(dpi);
    Global::onResize();
}

} // namespace

TEST(ScreenScale, DensityFactorByDpi) {
    World w;
    struct Case {
        double dpi;
        double low, high;
    };
    // The factor is held between 1 and 1.8. At 800x480 the formula of the next test gives about
    // 0.92 for 60 dpi, raised to 1, and about 1.89 for 480 dpi, cut to 1.8. 97 dpi gives about
    // 1.002, just off the lower bound.
    for (const Case& c : {Case{60, 1, 1}, Case{96, 1, 1}, Case{97, 1.000001, 1.01}, Case{480, 1.8, 1.8}}) {
        resizeTo(w, 800, 480, c.dpi);
        EXPECT_GE(Global::scaleByDPI(), c.low) << c.dpi;
        EXPECT_LE(Global::scaleByDPI(), c.high) << c.dpi;
        EXPECT_EQ(Global::sScreenDPI, c.dpi);
    }
    EXPECT_EQ(w.countLog("Global onResize, sScreenDPI: 480 sScaleByDPI: 1.8 stageWidth:800 stageHeight:480"),
              1u);
    // A larger screen of the same density gets a smaller factor.
    resizeTo(w, 1600, 960, 200);
    const double large = Global::scaleByDPI();
    resizeTo(w, 800, 480, 200);
    EXPECT_LT(large, Global::scaleByDPI());
}

TEST(ScreenScale, DensityFactorExactValues) {
    // 1 + (the reference diagonal / the stage's diagonal) x (dpi - 96) / 480, worked out apart
    // from the game.
    World w;
    // The reference screen is 850x600, with a diagonal of about 1040.4. This stage has 1468.6, so
    // the factor is 1 + 0.7084 x 64 / 480.
    resizeTo(w, 1280, 720, 160);
    EXPECT_NEAR(Global::scaleByDPI(), 1.0944599587730579, 1e-12);
    resizeTo(w, 1920, 1080, 400);
    EXPECT_NEAR(Global::scaleByDPI(), 1.2991232027813502, 1e-12);
}

TEST(ScreenScale, ScaleAgainstTheReferenceScreen) {
    World w;
    struct Case {
        int width, height;
        double scale;
    };
    // The scale is the larger of width / 850 and height / 600. For 600x900 these are 0.71 and 1.5,
    // so the height decides; for 800x480 they are 0.94 and 0.8, so the width does.
    for (const Case& c : {Case{850, 600, 1}, Case{850, 1200, 2}, Case{1700, 600, 2},
                          Case{800, 480, 800.0 / 850}, Case{600, 900, 1.5}}) {
        resizeTo(w, c.width, c.height);
        EXPECT_DOUBLE_EQ(Global::sScale, c.scale) << c.width << "x" << c.height;
    }
}

TEST(ScreenScale, UltraWideAboveTwoToOneStaysSet) {
    World w;
    // The exact 2:1 size has to come first: once the flag is set, no later resize here could show
    // that the limit itself is excluded.
    resizeTo(w, 1200, 600);
    EXPECT_FALSE(Global::sUltraWide) << "exactly twice as wide";
    resizeTo(w, 1201, 600);
    EXPECT_TRUE(Global::sUltraWide);
    resizeTo(w, 1920, 1080);
    EXPECT_TRUE(Global::sUltraWide) << "never cleared";
    EXPECT_TRUE(Global::sFullHD) << "left alone";
}

TEST(ScreenScale, ResizeReachesTheMenuTheSceneAndTheFadeQuad) {
    World w;
    auto s = w.enterCamScene();
    w.global().zatmeni(true, 1);
    w.framework->stage().setStageSize(1600, 720);
    // Counted before the resize, so that traces from entering the scene do not matter. One more
    // afterwards shows that the call reached the menu.
    const std::size_t menuTraces = w.countTrace("MENU WAS NOT INITIALIZED YET!");
    resizeTo(w, 1600, 720);
    EXPECT_EQ(w.countTrace("MENU WAS NOT INITIALIZED YET!"), menuTraces + 1);
    EXPECT_EQ(w.countLog("scene onResize - stageWidth: 1280"), 1u);
    EXPECT_EQ(cameraOf(*s).stageWidth, 1600);
    EXPECT_EQ(w.global().qZatmivacka->width(), 1600);
    EXPECT_EQ(w.global().qZatmivacka->height(), 720);
}

TEST(ScreenScale, BeforeTheHubExistsOnlyTheClassWideValuesChange) {
    {
        // A bare runtime instead of a World, because the World comes with a Global instance. The
        // width decides the scale here: 1700 / 850 = 2 against 600 / 600 = 1.
        platform::HeadlessRuntime rt(1700, 600);
        rt.nativeStage().setDpi(120);
        Global::onResize();
        EXPECT_EQ(Global::sScale, 2);
        EXPECT_GT(Global::scaleByDPI(), 1);
        EXPECT_FALSE(Global::hasInstance());
    }
    // The values set above are static and outlive the runtime, so they are put back for the tests
    // that follow.
    gametest::resetGameState();
}
