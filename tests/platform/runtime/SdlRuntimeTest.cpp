/*
 * Checks how SDL input and window events become the game's own key codes, wheel steps, stage
 * events and exit requests. The first tests call the mapping functions directly. The others push
 * SDL events into SDL's queue through a runtime on the offscreen driver; nothing is handled until
 * the next runFrame() or run(), which either consumes an event or offers it to the hooks.
 * Listeners write to a log, so the tests can compare both content and order.
 */
#include "platform/runtime/SdlRuntime.h"
#include "platform/runtime/SdlInput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace platform;

TEST(SdlInput, KeyCodesTheGameUses) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    // Letters give the code of their capital: SDLK_f is 102 but maps to 70. A 0 means the key has
    // no code for the game, which holds for the keypad's 0 and Return as well as F1.
    const Case cases[] = {
        {SDLK_AC_BACK, 16777238}, {SDLK_0, 48},        {SDLK_ESCAPE, 27}, {SDLK_f, 70},  {SDLK_SPACE, 32},
        {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34}, {SDLK_LEFT, 37},   {SDLK_UP, 38}, {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},          {SDLK_9, 57},        {SDLK_a, 65},      {SDLK_z, 90},  {SDLK_F1, 0},
        {SDLK_KP_0, 0},           {SDLK_RETURN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdlinput::keyCode(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(SdlInput, WheelStepsThreePerNotchFlippedWheelsTurned) {
    EXPECT_EQ(sdlinput::wheelSteps(1, SDL_MOUSEWHEEL_NORMAL), 3);
    EXPECT_EQ(sdlinput::wheelSteps(-2, SDL_MOUSEWHEEL_NORMAL), -6);
    EXPECT_EQ(sdlinput::wheelSteps(1, SDL_MOUSEWHEEL_FLIPPED), -3);
    EXPECT_EQ(sdlinput::wheelSteps(0, SDL_MOUSEWHEEL_NORMAL), 0);
    // Three times this value would not fit in a 32-bit int, so the result stops at 3000000, the
    // steps of a million notches.
    EXPECT_EQ(sdlinput::wheelSteps(2147483647, SDL_MOUSEWHEEL_NORMAL), 3000000); // bounded, no overflow
}

namespace {
// A headless runtime on SDL's offscreen driver, with its start-up window events already taken.
struct OffscreenRuntime {
    SdlRuntime rt;
    std::vector<std::string> log;
    // Only its address matters: paired with the numbers 1 to 5 it gives each listener below its
    // own id.
    int k = 0;
    static SdlRuntime::Options options() {
        SdlRuntime::Options o;
        o.width = 640;
        o.height = 480;
        o.headless = true;
        return o;
    }
    // The listeners are added after the first frame, so start-up events never reach the log. They
    // capture this object's address, so it must not be copied or moved. That first frame also
    // counts in frameCount().
    OffscreenRuntime() : rt(options()) {
        rt.runFrame();
        NativeStage& s = rt.nativeStage();
        s.addEventListener(KeyboardEvent::KEY_DOWN, ListenerId{&k, 1}, [this](Event& e) {
            log.push_back("down " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode()));
        });
        s.addEventListener(KeyboardEvent::KEY_UP, ListenerId{&k, 2}, [this](Event& e) {
            log.push_back("up " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode()));
        });
        s.addEventListener(MouseWheelEvent::MOUSE_WHEEL, ListenerId{&k, 3}, [this](Event& e) {
            log.push_back("wheel " + std::to_string(static_cast<MouseWheelEvent&>(e).delta()));
        });
        s.addEventListener(NativeStage::ACTIVATE, ListenerId{&k, 4},
                           [this](Event&) { log.push_back("activate"); });
        s.addEventListener(NativeStage::DEACTIVATE, ListenerId{&k, 5},
                           [this](Event&) { log.push_back("deactivate"); });
    }
    // Only queues the event; a test must run a frame before it looks at the log. The event starts
    // zeroed, so fields not set here are 0.
    void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = rt.windowId();
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    void wheel(Sint32 y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = rt.windowId();
        e.wheel.y = y;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = rt.windowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};
} // namespace

TEST(SdlRuntime, KeysWheelAndWindowVisibilityReachTheNativeStage) {
    OffscreenRuntime o;
    EXPECT_EQ(o.rt.nativeStage().stageWidth(), 640);
    EXPECT_EQ(o.rt.nativeStage().stageHeight(), 480);
    EXPECT_DOUBLE_EQ(o.rt.nativeStage().dpi(), 96.0); // the offscreen driver cannot tell
    EXPECT_DOUBLE_EQ(o.rt.nativeStage().contentScaleFactor(), 1.0);
    o.key(SDL_KEYDOWN, SDLK_AC_BACK);
    o.key(SDL_KEYDOWN, SDLK_AC_BACK, 1); // auto-repeat: not dispatched
    o.key(SDL_KEYUP, SDLK_AC_BACK);
    o.key(SDL_KEYDOWN, SDLK_F1); // no game code
    o.wheel(1, SDL_MOUSEWHEEL_NORMAL);
    o.wheel(1, SDL_MOUSEWHEEL_FLIPPED);
    o.window(SDL_WINDOWEVENT_MINIMIZED);
    o.window(SDL_WINDOWEVENT_RESTORED);
    // One frame takes all the queued events in the order they were pushed. The repeated key and F1
    // leave no entry, so eight events give six lines.
    o.rt.runFrame();
    EXPECT_EQ(o.log, (std::vector<std::string>{"down 16777238", "up 16777238", "wheel 3", "wheel -3",
                                               "deactivate", "activate"}));
    EXPECT_EQ(o.rt.nativeStage().stageWidth(), 640); // the minimised window kept its size
}

TEST(SdlRuntime, UnconsumedEventsGoToTheHooksInOrder) {
    OffscreenRuntime o;
    std::vector<std::string> seen;
    // Declared before the hook because the lambda refers to it, and its value is set only once
    // addEventHook has returned. The hook reads it later, during runFrame().
    int second = 0;
    o.rt.addEventHook([&](const SDL_Event& e) {
        seen.push_back(e.type == SDL_MOUSEMOTION ? "motion" : e.type == SDL_KEYDOWN ? "key" : "other");
        return e.type == SDL_MOUSEMOTION; // takes motion, lets the rest go on
    });
    second = o.rt.addEventHook([&](const SDL_Event& e) {
        seen.push_back(e.type == SDL_MOUSEMOTION ? "second motion" : "second key");
        o.rt.removeEventHook(second); // removing itself from inside is safe
        return false;
    });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = o.rt.windowId();
    SDL_PushEvent(&motion);
    o.key(SDL_KEYDOWN, SDLK_F1); // no game code: not consumed
    o.key(SDL_KEYDOWN, SDLK_F1);
    o.key(SDL_KEYDOWN, SDLK_f); // consumed: reaches no hook
    // The first hook takes the motion, so the second never sees it. The first F1 passes both hooks
    // and the second removes itself, the next F1 finds only the first hook, and f goes to the
    // stage alone.
    o.rt.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"motion", "key", "second key", "key"}));
    EXPECT_EQ(o.log, (std::vector<std::string>{"down 70"}));
}

TEST(SdlRuntime, FullScreenFollowsTheStageAndEscapeLeavesIt) {
    OffscreenRuntime o;
    NativeStage& stage = o.rt.nativeStage();
    stage.setFullScreen(true);
    EXPECT_TRUE(stage.isFullScreen());
    // The stage's own flag and SDL's window flags are checked separately, since both have to
    // change together.
    EXPECT_NE(SDL_GetWindowFlags(o.rt.window()) & SDL_WINDOW_FULLSCREEN, 0u);
    o.key(SDL_KEYDOWN, SDLK_ESCAPE);
    o.rt.runFrame();
    EXPECT_FALSE(stage.isFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(o.rt.window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST(SdlRuntime, WindowSizeChangesResizeTheStage) {
    OffscreenRuntime o;
    int resizes = 0, k = 0;
    o.rt.nativeStage().addEventListener(Event::RESIZE, ListenerId{&k}, [&](Event&) { ++resizes; });
    // The stage keeps its old size until the next frame handles the window's event; one size
    // change must give exactly one RESIZE.
    SDL_SetWindowSize(o.rt.window(), 800, 500);
    o.rt.runFrame();
    EXPECT_EQ(o.rt.nativeStage().stageWidth(), 800);
    EXPECT_EQ(o.rt.nativeStage().stageHeight(), 500);
    EXPECT_EQ(resizes, 1);
}

TEST(SdlRuntime, QuitEventsAndCtrlCRequestTheExit) {
    {
        // Each case has its own block, so its runtime is gone before the next one is made and no
        // exit request carries over.
        OffscreenRuntime o;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        o.rt.runFrame();
        EXPECT_TRUE(o.rt.exitRequested());
        EXPECT_EQ(o.rt.exitCode(), 0);
    }
    {
        OffscreenRuntime o;
        o.window(SDL_WINDOWEVENT_CLOSE);
        EXPECT_EQ(o.rt.run(), 0); // returns once the close is seen
        // One frame from the constructor of OffscreenRuntime and one from run(), which sees the
        // close in its first frame.
        EXPECT_EQ(o.rt.frameCount(), 2u);
    }
    {
        OffscreenRuntime o;
        // raise() returns only after the handler has run, so the check below sees its effect; the
        // request appears with the next frame. The runtime must already exist here, as SIGINT
        // would by default end the process.
        std::raise(SIGINT); // the runtime's handler only notes it
        EXPECT_FALSE(o.rt.exitRequested());
        o.rt.runFrame();
        EXPECT_TRUE(o.rt.exitRequested());
    }
}

TEST(SdlRuntime, RunStopsAfterTheGivenFrames) {
    OffscreenRuntime o;
    int frames = 0, k = 0;
    o.rt.nativeStage().addEventListener(Event::ENTER_FRAME, ListenerId{&k}, [&](Event&) { ++frames; });
    // The listener was added after the constructor's frame, so it counts only the three that run()
    // makes. Running out of frames returns 0, just as a normal exit does.
    EXPECT_EQ(o.rt.run(3), 0);
    EXPECT_EQ(frames, 3);
}
