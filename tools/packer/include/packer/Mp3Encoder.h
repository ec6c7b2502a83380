#pragma once
#include "packer/Bytes.h"
#include "packer/Pcm.h"

namespace packer {

// Encodes PCM as a constant-bit-rate MP3 stream with LAME: no ID3 tags and no Xing/Info frame, so
// every frame of the stream is audio, the encoder delay and padding included (the game skips the
// delay itself). The sample rate stays as given (no resampling). The same input gives the same
// bytes. Raises Error for rates or channel counts LAME does not take (1 or 2 channels).
Bytes encodeMp3(const Pcm& pcm, int bitrateKbps = 128);

} // namespace packer
