/*
 * Generates test sounds as interleaved 16-bit samples: a sine tone, repeatable noise or silence.
 * All three get their length from frameCount, which also rejects bad rates, channel counts and
 * durations before any samples are allocated, and the two audible ones convert through toSample.
 */
#include "packer/Pcm.h"

#include "packer/Error.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace packer {

namespace {
std::size_t frameCount(double seconds, int rate, int channels) {
    if (rate < 1 || rate > 192000) throw Error("sample rate " + std::to_string(rate) + " is out of range");
    if (channels < 1 || channels > 2)
        throw Error("sounds have 1 or 2 channels, not " + std::to_string(channels));
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0) || seconds > 600) throw Error("a generated sound lasts 0 to 600 seconds");
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

// Values beyond full scale are clipped instead of wrapping. Both ends use 32767, so -1.0 gives
// -32767 and -32768 does not occur.
std::int16_t toSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}
} // namespace

Pcm tone(double frequency, double seconds, double amplitude, int rate, int channels) {
    Pcm pcm{rate, channels, {}};
    std::size_t frames = frameCount(seconds, rate, channels);
    pcm.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t s =
            toSample(amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(s);
    }
    return pcm;
}

Pcm noise(double seconds, std::uint32_t seed, double amplitude, int rate, int channels) {
    Pcm pcm{rate, channels, {}};
    std::size_t frames = frameCount(seconds, rate, channels);
    pcm.samples.reserve(frames * static_cast<std::size_t>(channels));
    // xorshift32: tiny, fast and the same on every platform; 0 would stay 0, so it is replaced.
    std::uint32_t state = seed ? seed : 0x9E3779B9u;
    // Counts samples, not frames, so in stereo each channel gets its own values, unlike tone().
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1 by dividing by its largest value.
        double uniform = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
        pcm.samples.push_back(toSample(amplitude * uniform));
    }
    return pcm;
}

Pcm silence(double seconds, int rate, int channels) {
    Pcm pcm{rate, channels, {}};
    pcm.samples.assign(frameCount(seconds, rate, channels) * static_cast<std::size_t>(channels), 0);
    return pcm;
}

} // namespace packer
