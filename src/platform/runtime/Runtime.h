#pragma once
#include "platform/animation/Juggler.h"
#include "platform/io/Directories.h"
#include "platform/runtime/CompletionQueue.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/Random.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// What the runtime drives once per frame besides its own steps: the 2D display framework
// (touches, "enterFrame" to display objects) and what draws (the framework, then the overlay).
class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Step 5, before the frame clock advances: input processing and the framework's "enterFrame".
    virtual void advanceFrame(double seconds) = 0;
    // Step 6: drawing. The framework draws first, the overlay after it.
    virtual void render() = 0;
};

// The one game thread's loop at a fixed 60 frames a second. One frame:
//   1. window and input events (backend)
//   2. due one-shot timers
//   3. queued completions and native status events
//   4. the native stage's "enterFrame" listeners
//   5. the framework (FrameClient::advanceFrame), then the frame clock's advanceTime
//   6. render the framework, then the overlay, then present
// While paused only steps 1 and 3 run: no frames, no frame clock, no timers; the run clock stands still.
class Runtime {
public:
    using TimerHandle = std::uint64_t;
    static constexpr double kMaxFrameSeconds = 0.25; // a stall builds at most this much animation

    Runtime(int width, int height);
    virtual ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the last one constructed and not yet destroyed), or null.
    static Runtime* current();

    // --- clocks ---
    // Milliseconds since the runtime started, monotonic, excluding paused time.
    double runTimeMs() const;
    std::uint64_t frameCount() const { return mFrames; }

    // --- one-shot timers on the run clock ---
    TimerHandle setTimeout(double delayMs, std::function<void()> fn);
    bool clearTimeout(TimerHandle handle); // false when it already fired or never existed
    size_t pendingTimers() const { return mTimerCount; }

    // --- completions: run at step 3 of a frame, never inside the posting call; any thread ---
    void post(std::function<void()> task) { mCompletions.post(std::move(task)); }
    CompletionQueue& completions() { return mCompletions; }

    // --- life cycle ---
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }
    void requestExit(int code = 0);
    bool exitRequested() const { return mExitRequested; }
    int exitCode() const { return mExitCode; }
    // A hint that now is a good moment to release memory; the runtime may ignore it.
    virtual void gcHint() {}

    NativeStage& nativeStage() { return mStage; }
    Juggler& juggler() { return mJuggler; }
    Random& random() { return mRandom; }
    // Application storage, documents and external root; set them before first use to inject them.
    Directories& directories() { return mDirectories; }

    void setFramework(FrameClient* framework) { mFramework = framework; }
    void setOverlay(FrameClient* overlay) { mOverlay = overlay; }
    FrameClient* framework() const { return mFramework; }

    // Runs one frame in the order above.
    void runFrame();
    // Runs frames until exit is requested or `maxFrames` (0: no limit) frames have run.
    // Returns the exit code.
    virtual int run(std::uint64_t maxFrames = 0) = 0;

protected:
    // The backend's monotonic wall clock in milliseconds.
    virtual double monotonicMs() const = 0;
    // Step 1: window and input events.
    virtual void pollEvents() = 0;
    // After step 6: show the drawn frame.
    virtual void present() {}
    // Called once the constructor of the backend has its clock ready.
    void startClock();

private:
    struct Timer {
        double due;
        std::uint64_t seq;
        TimerHandle handle;
        std::function<void()> fn;
    };
    void runDueTimers();

    NativeStage mStage;
    Juggler mJuggler;
    Random mRandom;
    Directories mDirectories;
    CompletionQueue mCompletions;
    FrameClient* mFramework = nullptr;
    FrameClient* mOverlay = nullptr;

    std::vector<Timer> mTimers; // a min-heap on (due, seq)
    size_t mTimerCount = 0;
    std::vector<TimerHandle> mCancelled; // handles cancelled but still in the heap
    std::uint64_t mNextTimer = 1;

    double mStartMs = 0;
    double mPausedTotalMs = 0;
    double mPausedAtMs = 0;
    double mLastFrameRunMs = 0;
    std::uint64_t mFrames = 0;
    bool mPaused = false;
    bool mExitRequested = false;
    int mExitCode = 0;
    Runtime* mPrevious = nullptr;
};

} // namespace platform
