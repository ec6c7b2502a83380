#pragma once
// The desktop runtime on SDL2.
// Does: the fixed 60-frame loop on one window (or headless on the "offscreen" driver); the window's
//   size, content scale, DPI, full-screen state and visibility into the native stage; the game's
//   keys and the vertical mouse wheel; the exit on window close, SDL_QUIT, SIGINT and SIGTERM; every
//   other event handed to the event hooks.
// Leaves out: the GL context and the frame's presentation (SdlGlContext, through windowFlags,
//   beforeWindow and setPresenter); mouse and finger input (SdlPointerInput, as a hook); sound
//   (SdlAudioOutput); text input, game controllers, sensors, horizontal wheel steps, keys without a
//   game code, more than one window.
#include "platform/runtime/Runtime.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_WindowEvent;

namespace platform {

// The runtime on an SDL2 window, at a fixed 60 frames a second whatever the display's refresh rate
// (frames are scheduled on the monotonic clock; after a stall the schedule starts again from now
// instead of running the missed frames).
//
// Step 1 of each frame polls SDL's events and feeds the native stage:
// - window size changes (size in pixels; a minimised window keeps the last valid size), content
//   scale (pixels per window unit) and DPI (96 when SDL cannot tell), the full-screen state;
// - minimise/hide and restore/show as NativeStage::windowVisibilityChanged;
// - key down/up with the game's key codes (see SdlInput.h); keys without a code and auto-repeated
//   key downs are not dispatched;
// - the vertical mouse wheel as signed steps, three per notch (sign turned for flipped wheels), at
//   the mouse position in pixels;
// - window close, SDL_QUIT and Ctrl-C (SIGINT) or SIGTERM request the exit with code 0. A second
//   Ctrl-C ends the process at once.
// Full screen follows NativeStage::setFullScreen (the desktop's full-screen mode).
//
// Events the runtime does not consume (mouse motion and buttons, finger and touch events, text
// input, window enter/leave/focus/move/expose, keys without a game code, ...) go, in step 1 and
// in the order they came, to the event hooks: each hook is called in the order added until one
// returns true. The display layer routes pointer input this way. Hooks may be added or removed
// from inside a hook; a hook added then first sees the next event.
//
// Headless (Options::headless) runs on SDL's "offscreen" video driver: the same window and events
// without a screen, paced in real time; it works where no display exists.
//
// GL: the runtime creates no GL context. Options::windowFlags is added to the window's flags
// (SDL_WINDOW_OPENGL), Options::beforeWindow runs between SDL's video start and the window's
// creation (SDL_GL_SetAttribute), window() gives the window to attach a context to, and
// setPresenter installs the call that shows a drawn frame after step 6 (SDL_GL_SwapWindow).
class SdlRuntime : public Runtime {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        bool fullScreen = false;
        bool headless = false;
        std::string title; // the window's
        std::uint32_t windowFlags = 0; // SDL_WindowFlags
        std::function<void()> beforeWindow;
        bool handleSignals = true;
    };

    // Throws std::runtime_error with SDL's reason when video or the window cannot be started.
    explicit SdlRuntime(const Options& options);
    ~SdlRuntime() override;

    SDL_Window* window() const { return mWindow; }
    std::uint32_t windowId() const { return mWindowId; }
    const Options& options() const { return mOptions; }

    using EventHook = std::function<bool(const SDL_Event&)>;
    int addEventHook(EventHook hook);
    void removeEventHook(int id);

    void setPresenter(std::function<void()> present) { mPresent = std::move(present); }

    // Runs frames on the fixed schedule until exit is requested or maxFrames (0: no limit) have run.
    int run(std::uint64_t maxFrames = 0) override;

    static constexpr double kFrameMs = 1000.0 / 60.0;

protected:
    double monotonicMs() const override;
    void pollEvents() override;
    void present() override;
    // One SDL event; true when the runtime consumed it (it then reaches no hook).
    virtual bool handleEvent(const SDL_Event& event);

private:
    bool handleWindowEvent(const SDL_WindowEvent& event);
    void updateMetrics();
    void applyFullScreen(bool on);
    void dispatchToHooks(const SDL_Event& event);

    struct Hook {
        int id;
        EventHook fn;
        bool removed = false;
    };

    Options mOptions;
    SDL_Window* mWindow = nullptr;
    std::uint32_t mWindowId = 0;
    std::chrono::steady_clock::time_point mEpoch;
    std::function<void()> mPresent;
    std::vector<std::unique_ptr<Hook>> mHooks; // stable addresses: a running hook may add others
    int mNextHookId = 1;
    int mHookDepth = 0;
    bool mSignalsInstalled = false;
};

} // namespace platform
