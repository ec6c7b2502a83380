#pragma once
#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SoundTransform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class SoundChannel;

// A decodable sound: empty until MP3 bytes are decoded into it (at construction or later with
// loadCompressedData), then 44,100 Hz stereo float samples shared with the channels that play
// them. Copies share the samples.
class Sound {
public:
    Sound() = default; // empty
    explicit Sound(std::span<const std::uint8_t> mp3) { loadCompressedData(mp3); }

    // Decodes `mp3` into this sound, replacing what it held (channels already playing keep their
    // samples). On failure the sound is empty and error() says why; problems are also reported
    // to the diagnostics sink. Returns whether the sound holds samples now.
    bool loadCompressedData(std::span<const std::uint8_t> mp3);

    bool isEmpty() const { return !mPcm; }
    // Compressed bytes the samples came from; 0 while empty.
    std::size_t bytesLoaded() const { return mBytesLoaded; }
    // Length in milliseconds (sample frames / 44.1).
    double length() const;
    std::size_t sampleCount() const { return mPcm ? mPcm->frames() : 0; }
    const std::string& error() const { return mError; }
    const std::shared_ptr<const PcmBuffer>& pcm() const { return mPcm; }

    // Appends to `target` up to `length` sample frames (a real count, rounded down) starting at
    // sample frame `startPosition`, as 32-bit little-endian floats, left then right (8 bytes a
    // frame). Returns the frames written: fewer near the end, none past it.
    std::size_t extract(std::vector<std::uint8_t>& target, double length, double startPosition) const;

    // Plays on the current mixer from `startMs` for `loops` passes in all (at least one; each
    // repeat starts again at `startMs`), with `transform` or at full volume. None when the sound
    // is empty, the start lies at or past its end, no mixer exists or every voice is busy.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1,
                                       const SoundTransform* transform = nullptr) const;

private:
    std::shared_ptr<const PcmBuffer> mPcm;
    std::size_t mBytesLoaded = 0;
    std::string mError;
};

} // namespace platform
