#include "platform/animation/DelayedCall.h"

#include "platform/animation/Juggler.h"

#include <algorithm>
#include <cmath>

namespace platform {

void DelayedCall::resetCall(double delay, std::function<void()> call) {
    mCall = std::move(call);
    mTotalTime = std::isfinite(delay) && delay > 0 ? delay : 0.0;
    mCurrentTime = 0;
    mComplete = false;
}

void DelayedCall::advanceTime(double seconds) {
    if (mComplete || !(seconds >= 0)) return;
    mCurrentTime = std::min(mTotalTime, mCurrentTime + seconds);
    if (mCurrentTime < mTotalTime) return;
    mComplete = true;
    // The call leaves the object before it runs (it may reset it with a new one) and is dropped
    // after it, with whatever it holds.
    std::function<void()> call = std::move(mCall);
    mCall = nullptr;
    if (Juggler* j = juggler()) j->remove(this);
    if (call) call();
}

} // namespace platform
