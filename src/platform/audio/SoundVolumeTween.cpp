/*
 * Fades a channel's volume step by step from advanceTime() and reuses finished tweens through a
 * process-wide list. The list keeps a reference to every tween it made, so a use count of 1 marks
 * a free one. The channel is held weakly; if it goes away, the tween still runs out its time and
 * calls the completion.
 */
#include "platform/audio/SoundVolumeTween.h"

#include "platform/animation/Juggler.h"
#include "platform/audio/SoundChannel.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<std::shared_ptr<SoundVolumeTween>>& pool() {
    static std::vector<std::shared_ptr<SoundVolumeTween>> instances;
    return instances;
}
} // namespace

std::shared_ptr<SoundVolumeTween> SoundVolumeTween::fromPool(const std::shared_ptr<SoundChannel>& channel,
                                                             double time, double volume,
                                                             Completion onComplete) {
    auto& instances = pool();
    std::shared_ptr<SoundVolumeTween> tween;
    for (auto& t : instances) {
        if (t.use_count() != 1) continue; // on a clock, or held by someone
        if (!tween)
            tween = t;
        else
            t->clear(); // drop what finished tweens still hold (a completion's captures)
    }
    if (!tween) {
        tween = std::make_shared<SoundVolumeTween>();
        instances.push_back(tween);
    }
    tween->reset(channel, time, volume, std::move(onComplete));
    return tween;
}

std::size_t SoundVolumeTween::poolSize() {
    return pool().size();
}

void SoundVolumeTween::reset(const std::shared_ptr<SoundChannel>& channel, double time, double volume,
                             Completion onComplete) {
    mChannel = channel;
    mTarget = channel.get();
    mOnComplete = std::move(onComplete);
    // A negative time counts as zero, which makes the first advance finish the fade.
    mTotalTime = std::max(0.0, time);
    mCurrentTime = 0.0;
    mStartVolume = 0.0;
    mTargetVolume = volume;
    mStarted = false;
    mDone = false;
}

void SoundVolumeTween::clear() {
    mChannel.reset();
    mTarget = nullptr;
    mOnComplete = nullptr;
}

void SoundVolumeTween::advanceTime(double seconds) {
    if (mDone) return;
    std::shared_ptr<SoundChannel> channel = mChannel.lock();
    if (!mStarted) {
        mStarted = true;
        // The start volume is read here and not in reset(), so changes made before the first
        // advance count.
        mStartVolume = channel ? channel->soundTransform().volume : mTargetVolume;
    }
    mCurrentTime = std::min(mTotalTime, mCurrentTime + std::max(0.0, seconds));
    // With a total time of zero this is true at once, which also keeps the division below from
    // dividing by zero.
    const bool end = mCurrentTime >= mTotalTime;
    if (channel) {
        // The transform is read afresh at each step, so pan and gains set during the fade survive.
        // Fading from 1 to 0 over 2 seconds gives 1 + (0 - 1) * 0.25 = 0.75 after half a second.
        SoundTransform t = channel->soundTransform();
        t.volume =
            end ? mTargetVolume : mStartVolume + (mTargetVolume - mStartVolume) * (mCurrentTime / mTotalTime);
        channel->setSoundTransform(t);
    }
    if (!end) return;
    mDone = true;
    // Moved out first because clear() empties mOnComplete. The call comes last, when the tween is
    // already done and off its juggler.
    Completion done = std::move(mOnComplete);
    clear();
    if (juggler()) juggler()->remove(this);
    if (done) done();
}

} // namespace platform
