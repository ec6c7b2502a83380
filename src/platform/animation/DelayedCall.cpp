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
    ++mGeneration;
}

void DelayedCall::advanceTime(double seconds) {
    if (mComplete || !(seconds >= 0)) return;
    mCurrentTime = std::min(mTotalTime, mCurrentTime + seconds);
    if (mCurrentTime < mTotalTime) return;
    mComplete = true;
    std::function<void()> call = std::move(mCall);
    mCall = nullptr;
    const std::uint64_t generation = mGeneration;
    if (Juggler* j = juggler()) j->remove(this);
    struct Restore {
        DelayedCall* d;
        std::function<void()>& call;
        std::uint64_t generation;
        // Keeps the call with the object unless the call reset it.
        ~Restore() {
            if (d->mGeneration == generation) d->mCall = std::move(call);
        }
    } restore{this, call, generation};
    if (call) call();
}

} // namespace platform
