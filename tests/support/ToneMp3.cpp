/*
 * Synthesises a sine wave per channel and encodes it in memory with LAME, returning the bytes with
 * the figures a decoder test can check against. The settings must precede lame_init_params, and
 * the tag and counters must be read after the flush but before lame_close. Failures throw, closing
 * the encoder first where one exists.
 */
#include "support/ToneMp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace testsupport {

ToneMp3 encodeTone(const ToneSpec& tone) {
    lame_t lame = lame_init();
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(lame, tone.sampleRate);
    lame_set_out_samplerate(lame, tone.sampleRate);
    lame_set_num_channels(lame, tone.channels);
    lame_set_mode(lame, tone.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, tone.kbps);
    lame_set_quality(lame, 7); // fast; the tone needs no more
    lame_set_bWriteVbrTag(lame, tone.infoTag ? 1 : 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame_init_params failed");
    }
    // Samples per channel, fractions dropped: 0.5 s at 44100 Hz gives 22050.
    const int n = static_cast<int>(tone.seconds * tone.sampleRate);
    std::vector<float> left(n), right(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / tone.sampleRate;
        left[i] = static_cast<float>(tone.amplitude * std::sin(2 * std::numbers::pi * tone.leftHz * t));
        right[i] = static_cast<float>(tone.amplitude * std::sin(2 * std::numbers::pi * tone.rightHz * t));
    }
    ToneMp3 out;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes; the remainder
    // leaves room for the flush. 22050 samples reserve 51146 bytes.
    out.bytes.resize(static_cast<size_t>(n) * 5 / 4 + 7200 + 16384);
    int written =
        lame_encode_buffer_ieee_float(lame, left.data(), tone.channels == 2 ? right.data() : nullptr, n,
                                      out.bytes.data(), static_cast<int>(out.bytes.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("lame encode failed");
    }
    // Drains the samples LAME still buffers, appending after what was written; without it the end
    // of the tone would be lost. A negative result adds no bytes.
    int flushed =
        lame_encode_flush(lame, out.bytes.data() + written, static_cast<int>(out.bytes.size()) - written);
    out.bytes.resize(static_cast<size_t>(written + std::max(flushed, 0)));
    if (tone.infoTag) {
        // The Info frame was written as a placeholder at the start; fill it in now.
        unsigned char tag[4096];
        // Its totals are known only after the flush. The copy overwrites the first bytes, so the
        // file's length stays the same.
        size_t size = lame_get_lametag_frame(lame, tag, sizeof tag);
        if (size > 0 && size <= out.bytes.size()) std::copy(tag, tag + size, out.bytes.begin());
    }
    out.audioFrames = lame_get_frameNum(lame);
    // Rates from 32000 Hz up are MPEG-1, lower ones MPEG-2: 44100 gives 1152, 22050 gives 576.
    out.samplesPerFrame = tone.sampleRate >= 32000 ? 1152 : 576;
    out.encoderDelay = lame_get_encoder_delay(lame);
    lame_close(lame);
    return out;
}

} // namespace testsupport
