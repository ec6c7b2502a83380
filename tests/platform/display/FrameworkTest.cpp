/*
 * Drives a whole display on the null renderer, one rt.step() at a time, and checks what each frame
 * ran and drew. Input goes in through rt.inject, listeners and a juggler probe write to a shared
 * log, and the backend counts draw calls and presents. The framework has to be started before the
 * stage takes part in a frame, while the overlay draws without that.
 */
#include "platform/display/Framework.h"
#include "platform/display/Display.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct NullDisplay : ::testing::Test {
    // Declared before the display made from it, so it is destroyed after it.
    HeadlessRuntime rt{640, 480};
    std::unique_ptr<Display> display;
    // Borrowed from the display. The cast in SetUp is right only because nullRenderer is set.
    NullBackend* backend = nullptr;
    void SetUp() override {
        std::string error;
        Display::Options o;
        o.nullRenderer = true;
        display = Display::create(rt, o, error);
        ASSERT_TRUE(display) << error;
        backend = static_cast<NullBackend*>(&display->gpu().backend());
    }
};

struct Probe : IAnimatable {
    std::vector<std::string>* log;
    void advanceTime(double) override { log->push_back("clock"); }
};
} // namespace

TEST_F(NullDisplay, StartedFrameworkRunsTouchesThenEnterFrameThenTheClock) {
    Framework& fw = display->framework();
    std::vector<std::string> log;
    auto q = std::make_shared<Quad>(100, 100);
    auto detached = std::make_shared<Quad>(100, 100);
    fw.stage().addChild(q);
    double passed = -1;
    q->addEventListener(Event::ENTER_FRAME, ListenerId{&log}, [&](Event& e) {
        passed = static_cast<EnterFrameEvent&>(e).passedTime();
        log.push_back("enterFrame");
    });
    // This quad never joins the stage, so an entry from it would break the exact log comparison
    // below.
    detached->addEventListener(Event::ENTER_FRAME, ListenerId{&log},
                               [&](Event&) { log.push_back("detached"); });
    q->addEventListener(TouchEvent::TOUCH, ListenerId{&log}, [&](Event&) { log.push_back("touch"); });
    auto probe = std::make_shared<Probe>();
    probe->log = &log;
    rt.juggler().add(probe);

    rt.inject([&] { fw.touchProcessor().enqueue(1, TouchPhase::Began, 10, 10); });
    rt.step();
    EXPECT_EQ(log, (std::vector<std::string>{"clock"})); // stopped: no input, no enterFrame, no stage
    EXPECT_TRUE(backend->drawCalls().empty());
    EXPECT_EQ(backend->presents(), 1); // the overlay still ends every frame

    fw.start();
    // Two touches are enqueued in all, but the log expected has one: the touch from the stopped
    // frame must not turn up now.
    rt.inject([&] { fw.touchProcessor().enqueue(1, TouchPhase::Began, 10, 10); });
    log.clear();
    rt.step();
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "enterFrame", "clock"}));
    EXPECT_NEAR(passed, 1.0 / 60, 1e-9);
    EXPECT_EQ(backend->drawCalls().size(), 1u);
    EXPECT_EQ(backend->presents(), 2);
}

TEST_F(NullDisplay, FatalErrorScreenShowsTheTextOverTheStage) {
    Framework& fw = display->framework();
    fw.start();
    fw.stage().addChild(std::make_shared<Quad>(10, 10, 0x00FF00));
    // Capturing has to begin before the call, which writes its message to stderr.
    testing::internal::CaptureStderr();
    fw.showFatalError("Invalid Timeline command", "at TimelineMovie::updateFrame");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fw.hasFatalError());
    EXPECT_EQ(fw.fatalErrorText(), "Invalid Timeline command\n\nat TimelineMovie::updateFrame");
    EXPECT_NE(err.find("Invalid Timeline command"), std::string::npos);
    backend->clearDrawCalls();
    rt.step();
    // The stage's quad, then the screen's dark quad (the same batch) and its text.
    EXPECT_GE(backend->drawCalls().size(), 2u);
}

TEST_F(NullDisplay, OverlayDrawsOverAStoppedFrameworkAndTakesNoInput) {
    Overlay& ov = display->overlay();
    auto q = std::make_shared<Quad>(50, 50, 0xFFFFFF);
    ov.root().addChild(q);
    rt.step();
    // The framework was never started, so this one draw call is the overlay's.
    ASSERT_EQ(backend->drawCalls().size(), 1u);
    EXPECT_EQ(backend->presents(), 1);
    EXPECT_THROW(ov.imageFromBytes("not a picture", 13), std::runtime_error);
}

TEST_F(NullDisplay, ViewportMapsDrawablePixelsToStageUnits) {
    Framework& fw = display->framework();
    fw.stage().setStageSize(320, 240);
    fw.setViewport(0, 0, 640, 480);
    double sx, sy;
    // The viewport is 640 x 480 for a 320 x 240 stage, two pixels to a unit: 320 / 2 = 160 and 120
    // / 2 = 60.
    fw.drawableToStage(320, 120, sx, sy);
    EXPECT_EQ(sx, 160);
    EXPECT_EQ(sy, 60);
}
