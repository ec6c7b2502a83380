/*
 * Each pull() resizes and overwrites one reused buffer, two floats per frame, so an earlier
 * returned reference shows the newest mix.
 */
#include "platform/audio/NullAudioOutput.h"

#include "platform/audio/Mixer.h"

namespace platform {

bool NullAudioOutput::open(Mixer& mixer) {
    mMixer = &mixer;
    return true;
}

const std::vector<float>& NullAudioOutput::pull(std::size_t frames) {
    mMix.resize(frames * 2);
    if (mMixer) {
        mMixer->render(mMix.data(), frames);
    } else {
        std::fill(mMix.begin(), mMix.end(), 0.0f);
    }
    mPulled += frames;
    return mMix;
}

} // namespace platform
