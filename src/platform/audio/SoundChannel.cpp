/*
 * Keeps a channel's state in step with the mixer voice it plays on. A channel starts as Playing;
 * ended() moves it to Ending, while stop() and detach() lead to Stopped. Leaving Playing drops the
 * mixer pointer, the voice number and the samples, so the mixer may be called only in that state.
 */
#include "platform/audio/SoundChannel.h"

#include "platform/audio/Mixer.h"

namespace platform {

SoundChannel::SoundChannel(Passkey, Mixer& mixer, int voice, std::shared_ptr<const PcmBuffer> pcm,
                           const SoundTransform& transform)
    : mMixer(&mixer), mVoice(voice), mPcm(std::move(pcm)), mTransform(transform) {}

SoundChannel::~SoundChannel() = default;

double SoundChannel::position() const {
    // After playback mMixer is null, and the position stored on leaving the voice answers instead.
    return mState == State::Playing ? mMixer->voicePositionMs(mVoice) : mPositionMs;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    mTransform = transform;
    if (mState == State::Playing) mMixer->setVoiceTransform(mVoice, transform);
}

void SoundChannel::stop() {
    if (mState == State::Ending) {
        mState = State::Stopped; // its pending "soundComplete" is dropped
        return;
    }
    if (mState != State::Playing) return;
    // The voice's reference may be the last one: keep this object alive to the end of the call.
    std::shared_ptr<SoundChannel> keep = mMixer->releaseVoice(mVoice, mPositionMs);
    mState = State::Stopped;
    mMixer = nullptr;
    mVoice = -1;
    mPcm.reset();
}

void SoundChannel::ended(double positionMs) {
    mPositionMs = positionMs;
    mState = State::Ending;
    mMixer = nullptr;
    mVoice = -1;
    mPcm.reset();
}

void SoundChannel::detach(double positionMs) {
    // A channel that is already Ending keeps the position ended() gave it.
    if (mState == State::Playing) mPositionMs = positionMs;
    if (mState == State::Playing || mState == State::Ending) mState = State::Stopped;
    mMixer = nullptr;
    mVoice = -1;
    mPcm.reset();
}

} // namespace platform
