#pragma once
#include "platform/animation/IAnimatable.h"

#include <functional>
#include <memory>

namespace platform {

class SoundChannel;

// The pooled volume tween: on the frame clock, fades a channel linearly from the volume it has at
// the tween's first advance to a target over a time, keeping pan and gains. At the end it sets
// the target, leaves its juggler and then calls its completion (the caller binds the completion's
// arguments into it). Its tween target is the channel, so Juggler::removeTweens(channel) drops it
// without the completion. Instances are reused: one is free again once nothing but the pool
// holds it (after it completed or was removed from the clock).
class SoundVolumeTween final : public IAnimatable {
public:
    using Completion = std::function<void()>;

    // A free pooled instance (or a new one) set up as by reset().
    static std::shared_ptr<SoundVolumeTween> fromPool(const std::shared_ptr<SoundChannel>& channel,
                                                      double time, double volume, Completion onComplete = {});
    static std::size_t poolSize();

    SoundVolumeTween() = default;
    void reset(const std::shared_ptr<SoundChannel>& channel, double time, double volume,
               Completion onComplete = {});

    void advanceTime(double seconds) override;
    const void* tweenTarget() const override { return mTarget; }

    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    double targetVolume() const { return mTargetVolume; }
    bool isComplete() const { return mDone; }

private:
    void clear();

    std::weak_ptr<SoundChannel> mChannel; // the pool must not keep channels (and their samples) alive
    const void* mTarget = nullptr;
    Completion mOnComplete;
    double mTotalTime = 0.0;
    double mCurrentTime = 0.0;
    double mStartVolume = 0.0;
    double mTargetVolume = 0.0;
    bool mStarted = false;
    bool mDone = false;
};

} // namespace platform
