#pragma once
#include "platform/audio/AudioOutput.h"

#include <cstddef>
#include <vector>

namespace platform {

// An output without a device: nothing is pulled until a test calls pull(), on its own thread.
// Deterministic; the last mix stays readable.
class NullAudioOutput final : public AudioOutput {
public:
    bool open(Mixer& mixer) override;
    void close() override { mMixer = nullptr; }

    // Renders `frames` frames through the mixer; returns the mix (interleaved stereo).
    const std::vector<float>& pull(std::size_t frames);
    const std::vector<float>& lastMix() const { return mMix; }
    std::size_t framesPulled() const { return mPulled; }

private:
    Mixer* mMixer = nullptr;
    std::vector<float> mMix;
    std::size_t mPulled = 0;
};

} // namespace platform
