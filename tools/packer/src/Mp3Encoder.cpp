/*
 * Encodes 16-bit PCM as one constant-bitrate MP3 stream through LAME. It checks the input, sets up
 * an encoder handle, feeds the samples in chunks and appends what each call returns, then flushes
 * what LAME still holds. A failed start, setup, encode or flush becomes an Error, and the handle
 * is closed on those paths too.
 */
#include "packer/Mp3Encoder.h"

#include "packer/Error.h"

#include <lame/lame.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace packer {

namespace {
struct LameCloser {
    void operator()(lame_global_flags* gfp) const { lame_close(gfp); }
};
} // namespace

Bytes encodeMp3(const Pcm& pcm, int bitrateKbps) {
    if (pcm.channels != 1 && pcm.channels != 2)
        throw Error("MP3 sounds have 1 or 2 channels, not " + std::to_string(pcm.channels));
    // The channel check has to come first: a count of zero would divide by zero here.
    if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0)
        throw Error("PCM samples are no whole number of frames");
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) throw Error("LAME could not start");
    lame_set_num_channels(lame.get(), pcm.channels);
    lame_set_in_samplerate(lame.get(), pcm.rate);
    // Asking for the input rate keeps LAME from picking a lower output rate to suit the bitrate.
    lame_set_out_samplerate(lame.get(), pcm.rate);
    lame_set_mode(lame.get(), pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), bitrateKbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 0);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    // Applies the settings above, so it must come after the setters and before the first encode
    // call.
    if (lame_init_params(lame.get()) < 0)
        throw Error("LAME does not encode " + std::to_string(pcm.rate) + " Hz, " +
                    std::to_string(pcm.channels) + " channel(s) at " + std::to_string(bitrateKbps) +
                    " kbit/s");

    Bytes out;
    const std::size_t chunkFrames = 8192;
    // LAME's worst case is 1.25 bytes a sample plus 7200, here 10240 + 7200 = 17440 bytes. The
    // flush reuses the same buffer.
    Bytes buffer(chunkFrames * 5 / 4 + 7200);
    const std::size_t frames = pcm.frames();
    for (std::size_t first = 0; first < frames; first += chunkFrames) {
        // Counts frames, not samples: 20000 frames go in as 8192, 8192 and 3616.
        int n = static_cast<int>(std::min(chunkFrames, frames - first));
        const short* samples = pcm.samples.data() + first * static_cast<std::size_t>(pcm.channels);
        int written;
        if (pcm.channels == 2)
            written = lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(samples), n,
                                                     buffer.data(), static_cast<int>(buffer.size()));
        else
            written = lame_encode_buffer(lame.get(), samples, nullptr, n, buffer.data(),
                                         static_cast<int>(buffer.size()));
        if (written < 0) throw Error("LAME failed to encode (" + std::to_string(written) + ")");
        // A count of 0 is normal while LAME gathers samples for a whole MP3 frame; nothing is
        // appended then.
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) throw Error("LAME failed to flush (" + std::to_string(written) + ")");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    return out;
}

} // namespace packer
