/*
 * Decodes MP3 bytes into a shared sample buffer, then either hands that buffer to the current
 * mixer for playback or copies a range of it out as bytes. Playback passes the shared pointer on,
 * while extract() makes its own copy.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/SoundChannel.h"
#include "platform/runtime/Diagnostics.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace platform {

bool Sound::loadCompressedData(std::span<const std::uint8_t> mp3) {
    Mp3Decoder::Result r = Mp3Decoder::decode(mp3);
    mPcm = std::move(r.pcm);
    mBytesLoaded = mPcm ? mp3.size() : 0;
    // A message can come together with usable samples, so success is judged by mPcm and not by an
    // empty error.
    mError = std::move(r.message);
    if (!mError.empty()) diagnostics::reportError("sound", mError);
    return mPcm != nullptr;
}

double Sound::length() const {
    return static_cast<double>(sampleCount()) * 1000.0 / Mixer::kSampleRate;
}

std::size_t Sound::extract(std::vector<std::uint8_t>& target, double length, double startPosition) const {
    static_assert(std::endian::native == std::endian::little, "samples are copied as little-endian floats");
    const std::size_t frames = sampleCount();
    // Written as negated comparisons so that NaN is turned away too.
    if (!(length >= 1) || !(startPosition >= 0) || startPosition >= static_cast<double>(frames)) return 0;
    const std::size_t start = static_cast<std::size_t>(startPosition);
    // The comparison is made in doubles because a huge length would not fit size_t. With 100
    // frames, start 90 and length 20.7, wanted is 20 and count becomes 10.
    const double wanted = std::floor(length);
    const std::size_t count =
        wanted >= static_cast<double>(frames - start) ? frames - start : static_cast<std::size_t>(wanted);
    const std::size_t bytes = count * 2 * sizeof(float);
    const std::size_t at = target.size();
    target.resize(at + bytes);
    std::memcpy(target.data() + at, mPcm->samples.data() + 2 * start, bytes);
    return count;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, const SoundTransform* transform) const {
    Mixer* mixer = Mixer::instance();
    if (!mixer || !mPcm) return nullptr;
    return mixer->play(mPcm, startMs, loops, transform);
}

} // namespace platform
