// The road from the runtime's first call to the title scene and the menu.
#include "ShellWorld.h"

#include "embedded/EmbeddedArt.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace pellimor;
using shelltest::World;
using shelltest::WorldOptions;

namespace {

// Lines in the order they were written: true when each of `wanted` comes after the one before.
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    auto at = lines.begin();
    for (const auto& w : wanted) {
        at = std::find_if(at, lines.end(),
                          [&](const std::string& l) { return l.find(w) != std::string::npos; });
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

} // namespace

TEST(Startup, RoadToTheTitleSceneAndTheMenu) {
    World w;
    w.rt.nativeStage().setFrameRate(30);
    w.start();
    w.start(); // a second report of the stage changes nothing
    EXPECT_EQ(w.countTrace("contentsScaleFactor: 1"), 1u) << "preinit runs once";
    EXPECT_EQ(w.rt.nativeStage().frameRate(), 60);

    // The first native calls: the facade's "init", then keep-awake on.
    const auto& calls = w.scripted->calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].extensionId, shelltest::kCommon);
    EXPECT_EQ(calls[0].function, "init");
    EXPECT_EQ(calls[1].function, "keepAwake");
    EXPECT_EQ(calls[1].args.at(0), platform::ExtensionValue(true));
    EXPECT_TRUE(Global::sFullHD) << "1920 x 1080 is 1.78";
    EXPECT_EQ(Global::main, w.main.get());
    EXPECT_FALSE(w.main->LoaderHouba) << "the figure is built on the first native frame";
    ASSERT_TRUE(w.main->LoaderIntro);
    EXPECT_EQ(w.main->LoaderIntro->parent()->getChildIndex(w.main->LoaderIntro.get()), 0);

    // Frame 1: the figure, bottom right; the framework started and the game laid out, no root yet.
    w.frame();
    ASSERT_TRUE(w.main->LoaderHouba);
    const auto& houba = *w.main->LoaderHouba;
    EXPECT_DOUBLE_EQ(houba.scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(houba.x(), 1920 - houba.width() - 60);
    EXPECT_DOUBLE_EQ(houba.y(), 1080 - houba.height() - 60);
    EXPECT_EQ(w.shownFrame(), 1);
    EXPECT_TRUE(w.framework->isStarted());
    EXPECT_EQ(w.countLog("Global onResize"), 1u);
    EXPECT_FALSE(Global::hasInstance() && Global::instance().pellimorRoot);
    EXPECT_DOUBLE_EQ(w.framework->stage().stageWidth(), 1920);
    EXPECT_DOUBLE_EQ(w.framework->stage().stageHeight(), 1080);

    // Frame 2: the framework reports the root; frame 3: the root's first frame queues the packs.
    w.frame();
    ASSERT_TRUE(w.root());
    EXPECT_EQ(w.global().pellimorRoot, w.root());
    EXPECT_EQ(w.root()->parent(), &w.framework->stage());
    w.frame();
    EXPECT_TRUE(w.sawLog("Init start"));
    EXPECT_TRUE(w.sawLog("Preload assets: rgba/Univerzal_A,rgba/Univerzal_B,Univerzal_A,Univerzal_B,"
                         "rgba/Logo_A,rgba/Logo_B,Logo_A,Logo_B"))
        << w.dump();

    // The preload moves the bar; the gate lets the start through once and the fade-out begins.
    double largestBar = 0;
    ASSERT_TRUE(w.runUntil([&] {
        largestBar = std::max(largestBar, w.maskScale());
        return w.main->twTime != 0;
    })) << w.dump();
    EXPECT_DOUBLE_EQ(largestBar, 1.0);
    EXPECT_EQ(w.countLog("ALL PRELOADED (preloadFile) "), 1u);
    EXPECT_EQ(w.main->startsAllowed(), 1);
    EXPECT_TRUE(w.framework->hasProgram("TimelineShape2") || w.gpu->hasProgram("TimelineShape2"));
    EXPECT_FALSE(Global::currentScene);

    // 100 ms into the 200 ms fade the cover and the figure stand at half alpha.
    const double fadeStart = w.main->twTime - 200;
    w.rt.advanceClock(fadeStart + 100 - w.rt.runTimeMs());
    w.rt.runFrame();
    EXPECT_NEAR(w.main->LoaderHouba->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(w.main->LoaderIntro->alpha(), 0.5, 1e-9);
    w.main->onReadyToStart(); // a call during the fade starts no second one
    EXPECT_DOUBLE_EQ(w.main->twTime, fadeStart + 200);

    // The fade's end takes the loader screen away; the next native frame starts the game.
    w.rt.advanceClock(100);
    w.rt.runFrame();
    EXPECT_FALSE(w.main->LoaderHouba);
    EXPECT_FALSE(w.main->LoaderIntro);
    EXPECT_FALSE(Global::currentScene);
    w.frame();
    EXPECT_EQ(w.countTrace("onStartGame"), 1u);
    ASSERT_TRUE(w.scene()) << w.dump();
    EXPECT_EQ(Global::currentLevel, "Logo");
    EXPECT_TRUE(Pellimor2::bStarted);
    EXPECT_TRUE(w.sawLog("onUniverzalAssetsLoaded"));

    // Bottom to top: the scene, the debug text and the fade quad, the menu last.
    const auto& root = *w.root();
    const auto& menu = w.global().guiMenu;
    ASSERT_TRUE(menu);
    EXPECT_EQ(root.getChildIndex(w.scene().get()), 0);
    EXPECT_EQ(root.getChildIndex(menu.get()), root.numChildren() - 1);
    const int quad = root.getChildIndex(w.global().qZatmivacka.get());
    EXPECT_GT(quad, 0);
    EXPECT_LT(quad, root.numChildren() - 1);
    EXPECT_GE(root.getChildIndex(Debug::getMainTextInstance().get()), 1);
    EXPECT_LT(menu->alpha(), 1e-3) << "the menu fades in from 0";
    w.rt.stepFor(750);
    EXPECT_GT(menu->alpha(), 0);
    EXPECT_LT(menu->alpha(), 0.5) << "easeIn: slow at first";
    w.rt.stepFor(800);
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);

    // The menu read the save record: a first start creates it with nothing unlocked, and sends
    // nothing to the cloud.
    EXPECT_EQ(World::readBytes(w.appFile("q7save.bin")),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(w.scripted->callCount(shelltest::kGoogle, "writeSnapshot"), 0u);

    // startGame runs once.
    const auto first = w.scene();
    w.root()->startGame();
    EXPECT_EQ(w.scene(), first);

    EXPECT_TRUE(
        inOrder(w.logLines, {"[GameInput] supported: false devices: 0", "Global onResize", "Init start",
                             "ALL PRELOADED (preloadFile) ", "onUniverzalAssetsLoaded"}))
        << w.dump();
    EXPECT_TRUE(w.errors.empty()) << w.dump();
}

TEST(Startup, FullHdLayoutIsDecidedOnceFromTheFirstStageSize) {
    struct Case {
        int width, height;
        bool fullHD;
    };
    for (const Case c : {Case{1920, 1080, true}, Case{1024, 768, false}, Case{1920, 1200, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        WorldOptions o;
        o.width = c.width;
        o.height = c.height;
        World w(o);
        w.start();
        EXPECT_EQ(Global::sFullHD, c.fullHD);
        w.rt.nativeStage().resize(c.height, c.width); // a later rotation leaves it
        EXPECT_EQ(Global::sFullHD, c.fullHD);
    }
}

TEST(Startup, LoaderFigureScalesWithTheStageWidth) {
    struct Case {
        int width, height;
        double scale;
    };
    for (const Case c : {Case{1920, 1080, 1.0}, Case{1280, 800, 2.0 / 3.0}}) {
        SCOPED_TRACE(c.width);
        WorldOptions o;
        o.width = c.width;
        o.height = c.height;
        World w(o);
        w.start();
        w.frame();
        const auto& houba = *w.main->LoaderHouba;
        EXPECT_DOUBLE_EQ(houba.scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(houba.scaleY(), c.scale);
        // The built-in art fixes the box: the frames reach from x 27 and y 44, the bar (300 x 24 at
        // 133, 88) to the right and the tallest frame to the bottom.
        EXPECT_NEAR(houba.x() + houba.width() + 60 * c.scale, c.width, 1e-9);
        EXPECT_NEAR(houba.y() + houba.height() + 60 * c.scale, c.height, 1e-9);
        EXPECT_NEAR(houba.width(), (133 + 300 - 27) * c.scale, 1e-9);
    }
}

TEST(Startup, ShapeProgramAndNoSecondFadeAfterTheStart) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted()) << w.dump();
    // Every later gate call (the end of a level's preload) only makes sure of the shape program.
    w.gpu->deleteProgram("TimelineShape2");
    w.main->onReadyToStart();
    EXPECT_TRUE(w.gpu->hasProgram("TimelineShape2"));
    EXPECT_EQ(w.main->twTime, 0);
    EXPECT_EQ(w.countTrace("onStartGame"), 1u);
}
