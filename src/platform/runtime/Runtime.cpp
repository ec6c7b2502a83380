/*
 * Runs the frame sequence and keeps the run clock and the one-shot timers that depend on it.
 * Timers live in a heap ordered by due time and are run by runFrame(), as are queued completions.
 * Pausing freezes the run clock, so due times and frame lengths need no adjustment on resume.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/Diagnostics.h"

#include <algorithm>

namespace platform {

namespace {
Runtime* gCurrent = nullptr;

// The standard heap functions put the largest element in front, so the reversed comparison brings
// up the earliest timer; equal due times run in the order set.
struct TimerLater {
    template <class T> bool operator()(const T& a, const T& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
} // namespace

Runtime::Runtime(int width, int height) : mStage(width, height) {
    mPrevious = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    if (gCurrent == this) gCurrent = mPrevious;
}

Runtime* Runtime::current() { return gCurrent; }

void Runtime::startClock() {
    mStartMs = monotonicMs();
    mLastFrameRunMs = 0;
}

// Started at 1000 and paused from 1500 to 1800, the clock reads 500 throughout the pause and 700
// at 2000.
double Runtime::runTimeMs() const {
    double now = mPaused ? mPausedAtMs : monotonicMs();
    return now - mStartMs - mPausedTotalMs;
}

Runtime::TimerHandle Runtime::setTimeout(double delayMs, std::function<void()> fn) {
    TimerHandle h = mNextTimer++;
    // The second test catches NaN, which would break the heap's ordering.
    if (delayMs < 0 || delayMs != delayMs) delayMs = 0;
    mTimers.push_back(Timer{runTimeMs() + delayMs, h, h, std::move(fn)});
    std::push_heap(mTimers.begin(), mTimers.end(), TimerLater{});
    ++mTimerCount;
    return h;
}

// The entry stays in the heap, since taking it from the middle would break the order. Its function
// is released at once, and runDueTimers() drops the entry when it comes due.
bool Runtime::clearTimeout(TimerHandle handle) {
    if (std::find(mCancelled.begin(), mCancelled.end(), handle) != mCancelled.end()) return false;
    for (auto& t : mTimers) {
        if (t.handle == handle) {
            mCancelled.push_back(handle);
            t.fn = nullptr;
            --mTimerCount;
            return true;
        }
    }
    return false;
}

void Runtime::runDueTimers() {
    const double now = runTimeMs();
    // Timers set by a timer callback with no delay wait for the next frame.
    const std::uint64_t lastSeq = mNextTimer;
    // Stopping at the first new timer hides no older due one: a new timer is due no earlier than
    // `now`, and ties go to the lower seq.
    while (!mTimers.empty() && mTimers.front().due <= now && mTimers.front().seq < lastSeq) {
        std::pop_heap(mTimers.begin(), mTimers.end(), TimerLater{});
        // Taken out before it runs, because the callback may set timers and reallocate the vector.
        Timer t = std::move(mTimers.back());
        mTimers.pop_back();
        auto c = std::find(mCancelled.begin(), mCancelled.end(), t.handle);
        if (c != mCancelled.end()) {
            mCancelled.erase(c);
            // clearTimeout() has already lowered mTimerCount for this one.
            continue;
        }
        --mTimerCount;
        if (t.fn) guarded("timer", t.fn);
    }
}

void Runtime::pause() {
    if (mPaused) return;
    mPausedAtMs = monotonicMs();
    mPaused = true;
}

void Runtime::resume() {
    if (!mPaused) return;
    mPausedTotalMs += monotonicMs() - mPausedAtMs;
    mPaused = false;
}

void Runtime::requestExit(int code) {
    // The first request wins; later exit codes are ignored.
    if (mExitRequested) return;
    mExitRequested = true;
    mExitCode = code;
}

void Runtime::runFrame() {
    pollEvents();                        // 1
    if (!mPaused) runDueTimers();        // 2
    mCompletions.drain();                // 3
    // Checked again because input, a timer or a completion may have paused or resumed the runtime
    // during this frame.
    if (mPaused) return;
    const double now = runTimeMs();
    double seconds = (now - mLastFrameRunMs) / 1000.0;
    mLastFrameRunMs = now;
    // After a 2 s stall the frame advances by 0.25 s and the rest is dropped, as mLastFrameRunMs
    // has already moved on.
    seconds = std::clamp(seconds, 0.0, kMaxFrameSeconds);
    ++mFrames;
    mStage.dispatchEnterFrame();         // 4
    // Each client call is guarded separately, so a framework that throws does not keep the
    // juggler, the overlay or present() from running.
    if (mFramework) guarded("framework", [&] { mFramework->advanceFrame(seconds); }); // 5
    mJuggler.advanceTime(seconds);
    if (mFramework) guarded("render", [&] { mFramework->render(); }); // 6
    if (mOverlay) guarded("overlay", [&] { mOverlay->render(); });
    present();
}

} // namespace platform
