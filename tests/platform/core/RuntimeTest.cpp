/*
 * Drives a HeadlessRuntime by hand, one frame or a span of milliseconds at a time, and checks what
 * a frame runs and in which order. Input, timers, completions, the frame event, the framework and
 * the juggler report into local logs and counters. Pausing freezes the run clock and the timers,
 * while input and completions still go through. The last test uses a NativeStage alone, for its
 * size and full-screen rules.
 */
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {
struct RecordingFramework : FrameClient {
    // The log pointer has no initial value, so it must be set before the first frame calls into
    // this object.
    std::vector<std::string>* log;
    void advanceFrame(double) override { log->push_back("framework"); }
    void render() override { log->push_back("render"); }
};
struct ClockProbe : IAnimatable {
    std::vector<std::string>* log;
    void advanceTime(double) override { log->push_back("clock"); }
};
} // namespace

TEST(Runtime, FrameStepsRunInOrder) {
    HeadlessRuntime rt;
    std::vector<std::string> log;
    RecordingFramework fw;
    fw.log = &log;
    rt.setFramework(&fw);
    auto probe = std::make_shared<ClockProbe>();
    probe->log = &log;
    rt.juggler().add(probe);
    int k = 0;
    rt.nativeStage().addEventListener(Event::ENTER_FRAME, ListenerId{&k}, [&](Event&) { log.push_back("enterFrame"); });
    // The sources are registered in an order unlike the expected one, so the log reflects the
    // frame's own sequence and not that of registration.
    rt.setTimeout(0, [&] { log.push_back("timer"); });
    rt.post([&] { log.push_back("completion"); });
    rt.inject([&] { log.push_back("input"); });
    rt.step();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "completion", "enterFrame", "framework", "clock",
                                             "render"}));
}

TEST(Runtime, CompletionPostedInsideACompletionRunsNextFrame) {
    HeadlessRuntime rt;
    int inner = 0;
    rt.post([&] { rt.post([&] { ++inner; }); });
    rt.step();
    EXPECT_EQ(inner, 0);
    rt.step();
    EXPECT_EQ(inner, 1);
}

TEST(Runtime, TimersFireInDueOrderStandStillWhilePausedAndCancel) {
    HeadlessRuntime rt;
    std::vector<int> fired;
    rt.setTimeout(100, [&] { fired.push_back(100); });
    rt.setTimeout(50, [&] { fired.push_back(50); });
    auto h = rt.setTimeout(60, [&] { fired.push_back(60); });
    EXPECT_TRUE(rt.clearTimeout(h));
    EXPECT_FALSE(rt.clearTimeout(h));
    // After 70 ms only the 50 ms timer is due; the cancelled one at 60 would have shown up here
    // too. The 40 ms after the resume bring the run clock to about 110, past 100.
    rt.stepFor(70);
    EXPECT_EQ(fired, (std::vector<int>{50}));
    const double before = rt.runTimeMs();
    rt.pause();
    rt.stepFor(1000); // paused: the run clock and the timers stand still
    EXPECT_DOUBLE_EQ(rt.runTimeMs(), before);
    EXPECT_EQ(fired.size(), 1u);
    rt.resume();
    rt.stepFor(40);
    EXPECT_EQ(fired, (std::vector<int>{50, 100}));
}

TEST(Runtime, PausedFramesStillDeliverInputAndCompletions) {
    HeadlessRuntime rt;
    int frames = 0, done = 0, k = 0;
    rt.nativeStage().addEventListener(Event::ENTER_FRAME, ListenerId{&k}, [&](Event&) { ++frames; });
    rt.pause();
    rt.post([&] { ++done; });
    rt.inject([&] { rt.resume(); });
    rt.step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(frames, 1); // the resume arrived as input in step 1
}

TEST(Runtime, FrameClockStepIsCappedAfterAStall) {
    HeadlessRuntime rt;
    rt.step();
    const double before = rt.juggler().elapsedTime();
    // Moves the clock by five seconds without running a frame, so the next step sees the whole gap
    // at once.
    rt.advanceClock(5000);
    rt.step();
    EXPECT_NEAR(rt.juggler().elapsedTime() - before, Runtime::kMaxFrameSeconds, 1e-9);
}

TEST(NativeStage, KeepsLastValidSizeAndEscapeLeavesFullScreenUnlessPrevented) {
    NativeStage stage(800, 600);
    // An empty size is ignored, and the 800 by 600 from construction stays.
    stage.resize(0, 0);
    EXPECT_EQ(stage.stageWidth(), 800);
    EXPECT_EQ(stage.stageHeight(), 600);
    stage.setFullScreen(true);
    stage.keyDown(Keys::ESCAPE);
    EXPECT_FALSE(stage.isFullScreen());
    stage.setFullScreen(true);
    int k = 0;
    stage.addEventListener(KeyboardEvent::KEY_DOWN, ListenerId{&k}, [](Event& e) { e.preventDefault(); });
    stage.keyDown(Keys::ESCAPE);
    EXPECT_TRUE(stage.isFullScreen());
}
