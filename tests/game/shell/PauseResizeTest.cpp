// Pause and resume on the lifecycle messages, and the game's layout on resize.
#include "ShellWorld.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

using namespace pellimor;
using shelltest::kCommon;
using shelltest::World;

namespace {

// The state is delivered during the frame, so the effects can be checked as soon as this returns.
void lifecycle(World& w, const std::string& state) {
    w.scripted->sendStatus(kCommon, "onStateChanged", state);
    w.frame();
}

} // namespace

TEST(Pause, StoppedFreezesFramesClockAndTimersAndMutesTheMixer) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted()) << w.dump();
    int mainFrames = 0;
    w.main->addEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{&mainFrames},
                             [&](platform::Event&) { ++mainFrames; });
    int fired = 0;
    // Due long before the pause below ends, so it would fire there if timers kept running.
    w.rt.setTimeout(100, [&] { ++fired; });
    const std::size_t saves = w.countTrace("SAVING");
    const auto record = World::readBytes(w.appFile("q7save.bin"));

    lifecycle(w, "STOPPED");
    EXPECT_EQ(w.countLog("DEACTIVATE"), 1u);
    EXPECT_TRUE(w.rt.isPaused());
    EXPECT_TRUE(w.main->isPaused());
    EXPECT_DOUBLE_EQ(w.mixer->volume(), 0);
    // Read after the pause has taken effect, because the frame that delivers STOPPED may still
    // count.
    const int framesAtPause = mainFrames;
    const double clockAtPause = w.rt.juggler().elapsedTime();
    const double runAtPause = w.rt.runTimeMs();
    // Thirty frames are about 500 ms, five times the timer's 100 ms.
    w.frames(30); // half a second of wall clock
    lifecycle(w, "STOPPED");
    EXPECT_EQ(w.countLog("DEACTIVATE"), 1u) << "a repeated STOPPED changes nothing";
    EXPECT_EQ(mainFrames, framesAtPause);
    EXPECT_DOUBLE_EQ(w.rt.juggler().elapsedTime(), clockAtPause);
    EXPECT_DOUBLE_EQ(w.rt.runTimeMs(), runAtPause);
    EXPECT_EQ(fired, 0);
    lifecycle(w, "PAUSED"); // other values change nothing
    EXPECT_TRUE(w.rt.isPaused());

    lifecycle(w, "RESUMED");
    EXPECT_EQ(w.countTrace("ACTIVATE"), 1u);
    EXPECT_FALSE(w.rt.isPaused());
    // The mixer returns to the game's own master volume, not to a fixed 1.
    EXPECT_DOUBLE_EQ(w.mixer->volume(), States::masterVolume);
    w.frames(2);
    EXPECT_GT(mainFrames, framesAtPause);
    EXPECT_GT(w.rt.juggler().elapsedTime(), clockAtPause);
    EXPECT_TRUE(w.runUntil([&] { return fired == 1; }, 10)) << "the timer runs on after the pause";
    lifecycle(w, "RESUMED");
    EXPECT_EQ(w.countTrace("ACTIVATE"), 1u) << "a RESUMED while running changes nothing";

    EXPECT_EQ(w.countTrace("SAVING"), saves) << "pausing saves nothing";
    // Comparing the bytes also catches a write that leaves no SAVING line.
    EXPECT_EQ(World::readBytes(w.appFile("q7save.bin")), record);
    // mainFrames is destroyed before the world, so the listener that refers to it has to go first.
    w.main->removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{&mainFrames});
}

TEST(Resize, InALevelTheFrameworkFollowsThenTheGameIsLaidOut) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted()) << w.dump();
    // Taken as a baseline, since the start-up may have logged layouts of its own.
    const std::size_t layouts = w.countLog("Global onResize");
    // The framework's own resize handling is never reached.
    bool laterListener = false;
    // Added after the game's own resize listener, so it is reached only if that one lets the event
    // go on.
    w.rt.nativeStage().addEventListener(platform::Event::RESIZE, platform::ListenerId{&laterListener},
                                        [&](platform::Event&) { laterListener = true; });
    w.rt.nativeStage().resize(1080, 1920);
    EXPECT_DOUBLE_EQ(w.framework->stage().stageWidth(), 1080);
    EXPECT_DOUBLE_EQ(w.framework->stage().stageHeight(), 1920);
    // The -1 values show that viewport really filled in the position, which is expected to be 0.
    int x = -1, y = -1, vw = 0, vh = 0;
    w.framework->viewport(x, y, vw, vh);
    EXPECT_EQ((std::vector<int>{x, y, vw, vh}), (std::vector<int>{0, 0, 1080, 1920}));
    EXPECT_EQ(w.countLog("Global onResize"), layouts + 1);
    EXPECT_DOUBLE_EQ(cameraOf(*w.scene()).stageWidth, 1080) << "the scene is laid out again";
    EXPECT_FALSE(laterListener);
    EXPECT_EQ(w.countTrace("_focusZoom: "), 1u);

    // A content scale that changed since the start scales the stage against the viewport.
    w.rt.nativeStage().setContentScaleFactor(2);
    w.main->updateViewport(1000, 500);
    // The stage is the viewport times the content scale: 1000 by 500 at a factor of 2 gives 2000
    // by 1000, while the viewport itself stays 1000 wide.
    EXPECT_DOUBLE_EQ(w.framework->stage().stageWidth(), 2000);
    EXPECT_DOUBLE_EQ(w.framework->stage().stageHeight(), 1000);
    w.framework->viewport(x, y, vw, vh);
    EXPECT_EQ(vw, 1000);
    w.rt.nativeStage().removeEventListener(platform::Event::RESIZE, platform::ListenerId{&laterListener});
}

TEST(Resize, OnTheLoaderScreenTheFigureIsLaidOutAgain) {
    World w;
    // The world's own Main is destroyed before the replacement is made, so two never exist side by
    // side over the class-wide game state.
    w.main.reset();
    // Without a framework the game never leaves the loader screen: only the figure follows.
    pellimor::Main::Services services;
    services.overlay = w.overlay.get();
    w.main = std::make_unique<pellimor::Main>(w.rt, services);
    w.start();
    w.frame();
    w.main->initDownloadText("connecting");
    const std::size_t layouts = w.countLog("Global onResize");
    w.rt.nativeStage().resize(1280, 800);
    const auto& houba = *w.main->LoaderHouba;
    // The scale follows the width alone: 1280 / 1920 is about 0.667, while the height would give
    // 800 / 1080, about 0.741.
    EXPECT_NEAR(houba.scaleX(), 1280.0 / 1920.0, 1e-12);
    // The figure keeps 40 from the right and bottom edges, measured with its scaled size.
    EXPECT_NEAR(houba.x(), 1280 - houba.width() - 40, 1e-9);
    EXPECT_NEAR(houba.y(), 800 - houba.height() - 40, 1e-9);
    const auto& text = *w.main->downloadTextField;
    // With the figure's right edge at 1240 and its bottom at 760, the text lands at x 1060 and y
    // 780.
    EXPECT_NEAR(text.x(), houba.x() + houba.width() - 180, 1e-9);
    EXPECT_NEAR(text.y(), houba.y() + houba.height() + 20, 1e-9);
    EXPECT_EQ(w.countLog("Global onResize"), layouts);
    // The world still owns a framework, but this Main was not given it, so nothing may have
    // started it.
    EXPECT_FALSE(w.framework->isStarted());
}
