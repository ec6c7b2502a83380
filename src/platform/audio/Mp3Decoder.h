#pragma once
#include "platform/audio/PcmBuffer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// MP3 to 44,100 Hz interleaved stereo float through libmpg123.
// Gapless trimming is off, so the encoder delay (and the decoder's own) and the end padding stay
// in the samples, as the game expects when it cuts loops out of them; a LAME/Xing Info frame is
// read as a header and gives no samples. The output format is forced to 44,100 Hz stereo float:
// libmpg123 resamples other rates itself and doubles mono to both channels.
class Mp3Decoder {
public:
    struct Result {
        std::shared_ptr<const PcmBuffer> pcm; // null when nothing could be decoded
        std::string message;                  // why it failed, or what went wrong after a good start
    };
    static Result decode(std::span<const std::uint8_t> bytes);
};

} // namespace platform
