/*
 * Drives the frame loop on one SDL window and turns SDL's events into calls on the native stage.
 * run() paces the frames, and pollEvents() empties SDL's queue, giving each event first to
 * handleEvent() and, when that returns false, to the hooks. Size and display changes end in
 * updateMetrics(), which asks SDL for the window's state instead of using the event's numbers. A
 * stop signal only sets a process-wide flag, which pollEvents() turns into an exit request. The
 * constructor brings up video, window, full-screen handler, signals and clock in that order; the
 * destructor takes away signals and handler before the window.
 */
#include "platform/runtime/SdlRuntime.h"

#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {
// Set by the signal handler, read once per frame.
volatile std::sig_atomic_t gStopSignal = 0;
// What SIGINT and SIGTERM did before installSignals(). There is one pair for the whole process, so
// each install needs its restore before the next one, or our own handler would be saved here.
struct sigaction gOldInt, gOldTerm;

// Only stores the flag: a handler can interrupt any code, and few calls are allowed inside one.
extern "C" void onStopSignal(int) {
    gStopSignal = 1;
}

void installSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND; // a second signal takes the default action: the process ends
    sigaction(SIGINT, &sa, &gOldInt);
    sigaction(SIGTERM, &sa, &gOldTerm);
}

void restoreSignals() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
    // A signal that came after the last poll must not end a runtime created later in the same
    // process.
    gStopSignal = 0;
}
} // namespace

SdlRuntime::SdlRuntime(const Options& options)
    : Runtime(options.width, options.height), mOptions(options), mEpoch(std::chrono::steady_clock::now()) {
    if (mOptions.width <= 0 || mOptions.height <= 0)
        throw std::invalid_argument("SdlRuntime: window size must be positive");
    // The runtime turns signals into an exit request itself (also while SDL is not running).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mOptions.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    try {
        if (mOptions.beforeWindow) mOptions.beforeWindow();
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | mOptions.windowFlags;
        mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   mOptions.width, mOptions.height, flags);
        if (!mWindow) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    } catch (...) {
        // The destructor does not run when the constructor throws, so the video start is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Zero means that no SDL subsystem is in use any more; one started elsewhere, such as
        // audio, keeps SDL running.
        if (SDL_WasInit(0) == 0) SDL_Quit();
        throw;
    }
    mWindowId = SDL_GetWindowID(mWindow);
    nativeStage().setFullScreenHandler([this](bool on) { applyFullScreen(on); });
    if (mOptions.fullScreen) applyFullScreen(true);
    updateMetrics();
    if (mOptions.handleSignals) {
        installSignals();
        mSignalsInstalled = true;
    }
    startClock();
}

SdlRuntime::~SdlRuntime() {
    if (mSignalsInstalled) restoreSignals();
    // The handler captures this, so it has to go before the window and the object do.
    nativeStage().setFullScreenHandler(nullptr);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

double SdlRuntime::monotonicMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mEpoch).count();
}

int SdlRuntime::run(std::uint64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
    // Deadlines are counted on from the previous deadline, not from the end of a frame, so late
    // wake-ups do not add up. With frames of about 16.7 ms, a first frame of 50 ms has missed its
    // deadline and the next ones run without sleeping until the schedule is met again; one of 100
    // ms is past 16.7 + 66.7 ms and restarts the schedule.
    auto next = Clock::now();
    std::uint64_t n = 0;
    while (!exitRequested() && (maxFrames == 0 || n < maxFrames)) {
        runFrame();
        ++n;
        // Tested again here so that no sleep follows the last frame.
        if (exitRequested() || (maxFrames != 0 && n >= maxFrames)) break;
        next += frame;
        const auto now = Clock::now();
        if (now > next + 4 * frame)
            next = now; // a stall: start the schedule again instead of running the missed frames
        else
            std::this_thread::sleep_until(next);
    }
    return exitCode();
}

void SdlRuntime::pollEvents() {
    if (gStopSignal) {
        gStopSignal = 0;
        requestExit(0);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool consumed = false;
        guarded("sdl event", [&] { consumed = handleEvent(e); });
        if (!consumed) dispatchToHooks(e);
    }
}

bool SdlRuntime::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        requestExit(0);
        return true;
    case SDL_WINDOWEVENT:
        // Events of other windows are left to the hooks.
        if (e.window.windowID != mWindowId) return false;
        return handleWindowEvent(e.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int code = sdlinput::keyCode(e.key.keysym.sym);
        // Tested before the repeat: a repeated key without a game code still reaches the hooks,
        // while one with a code is consumed without a dispatch.
        if (code == 0) return false;
        if (e.key.repeat) return true;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (e.type == SDL_KEYDOWN)
            nativeStage().keyDown(code, ctrl, shift);
        else
            nativeStage().keyUp(code, ctrl, shift);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const int steps = sdlinput::wheelSteps(e.wheel.y, e.wheel.direction);
        if (steps == 0) return false; // a sideways scroll: the game has no use for it
        // SDL gives the mouse in window units: at a content scale of 2 the point 100, 50 becomes
        // 200, 100 in pixels.
        const double scale = nativeStage().contentScaleFactor();
        nativeStage().mouseWheel(steps, static_cast<float>(e.wheel.mouseX * scale),
                                 static_cast<float>(e.wheel.mouseY * scale));
        return true;
    }
    default:
        return false;
    }
}

bool SdlRuntime::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        updateMetrics();
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        nativeStage().windowVisibilityChanged(false);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        nativeStage().windowVisibilityChanged(true);
        updateMetrics();
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        requestExit(0);
        return true;
    default:
        return false;
    }
}

void SdlRuntime::updateMetrics() {
    if (!mWindow) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    SDL_GetWindowSizeInPixels(mWindow, &pw, &ph);
    NativeStage& stage = nativeStage();
    // A window 1280 units wide with 2560 pixels gives 2.0. A zero width would divide by zero, so
    // the scale is then left as it was.
    if (w > 0 && pw > 0) stage.setContentScaleFactor(static_cast<double>(pw) / w);
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    float ddpi = 0;
    // A negative index means that SDL found no display; !(ddpi > 0) also catches a NaN.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) ddpi = 96.0f;
    stage.setDpi(ddpi);
    SDL_DisplayMode mode{};
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0)
        stage.setFullScreenSize(mode.w, mode.h);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test finds
    // both modes.
    stage.fullScreenChanged((SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0);
    stage.resize(pw, ph); // ignored while minimised (0 or less)
}

void SdlRuntime::applyFullScreen(bool on) {
    if (!mWindow) return;
    // On failure the stage is not told of a mode the window did not take.
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        diagnostics::reportError("full screen", SDL_GetError());
        return;
    }
    nativeStage().fullScreenChanged(on);
}

void SdlRuntime::present() {
    if (mPresent) guarded("present", mPresent);
}

int SdlRuntime::addEventHook(EventHook hook) {
    const int id = mNextHookId++;
    mHooks.push_back(std::make_unique<Hook>(Hook{id, std::move(hook), false}));
    return id;
}

// Marks the hook and erases it at once only when no dispatch is running: erasing during one would
// shift the entries under the loop's index and destroy a function that may be executing. An
// unknown id changes nothing.
void SdlRuntime::removeEventHook(int id) {
    for (auto& h : mHooks)
        if (h->id == id) h->removed = true;
    if (mHookDepth == 0) std::erase_if(mHooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

void SdlRuntime::dispatchToHooks(const SDL_Event& e) {
    const size_t count = mHooks.size(); // hooks added meanwhile wait for the next event
    // Counts nested dispatches, as a hook may poll events itself; only the outermost one erases
    // the marked hooks.
    ++mHookDepth;
    for (size_t i = 0; i < count; ++i) {
        // Points to the heap object, so it stays valid when a hook adds another and the vector
        // moves its entries.
        Hook* hook = mHooks[i].get();
        if (hook->removed) continue;
        bool taken = false;
        guarded("sdl event hook", [&] { taken = hook->fn(e); });
        if (taken) break;
    }
    if (--mHookDepth == 0) std::erase_if(mHooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

} // namespace platform
