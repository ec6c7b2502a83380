#pragma once
#include <cstdint>
#include <vector>

namespace packer {

// 16-bit PCM samples, interleaved by channel: the input of the MP3 encoder and of the generators
// below, which give fixture sounds without sound files.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples; // frames * channels values

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// A sine tone of `frequency` Hz, `seconds` long (rounded to whole sample frames), at `amplitude`
// (0 to 1 of full scale), the same on every channel.
Pcm tone(double frequency, double seconds, double amplitude = 0.5, int rate = 44100, int channels = 1);
// White noise from a seeded generator: the same seed gives the same samples.
Pcm noise(double seconds, std::uint32_t seed, double amplitude = 0.5, int rate = 44100, int channels = 1);
Pcm silence(double seconds, int rate = 44100, int channels = 1);

} // namespace packer
