#pragma once
#include <cstddef>
#include <vector>

namespace platform {

// Decoded sound: interleaved stereo 32-bit float samples (left, right) at the mixer's rate.
// Immutable once made; sounds and the channels playing them share it.
struct PcmBuffer {
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

} // namespace platform
