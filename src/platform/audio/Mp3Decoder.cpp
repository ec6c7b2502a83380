#include "platform/audio/Mp3Decoder.h"

#include "platform/audio/Mixer.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace platform {

namespace {

// libmpg123 reads the bytes in place through these callbacks, so that it can scan the whole
// stream for its exact length before decoding.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

mpg123_ssize_t readMemory(void* handle, void* buffer, size_t count) {
    auto* m = static_cast<MemoryReader*>(handle);
    size_t n = std::min(count, m->size - m->pos);
    if (n > 0) std::memcpy(buffer, m->data + m->pos, n);
    m->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* m = static_cast<MemoryReader*>(handle);
    off_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<off_t>(m->pos)
                                      : static_cast<off_t>(m->size);
    off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(m->size)) return -1;
    m->pos = static_cast<size_t>(target);
    return target;
}

struct HandleCloser {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};

std::string mpgError(mpg123_handle* h, int code) {
    return h && code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code);
}

} // namespace

Mp3Decoder::Result Mp3Decoder::decode(std::span<const std::uint8_t> bytes) {
    Result result;
    if (bytes.empty()) {
        result.message = "MP3 data is empty";
        return result;
    }
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &err));
    mpg123_handle* h = handle.get();
    if (!h) {
        result.message = std::string("MP3 decoder could not start: ") + mpg123_plain_strerror(err);
        return result;
    }
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    if ((err = mpg123_format_none(h)) != MPG123_OK ||
        (err = mpg123_format(h, Mixer::kSampleRate, MPG123_STEREO, MPG123_ENC_FLOAT_32)) != MPG123_OK ||
        (err = mpg123_replace_reader_handle(h, readMemory, seekMemory, nullptr)) != MPG123_OK ||
        (err = mpg123_open_handle(h, &reader)) != MPG123_OK) {
        result.message = "MP3 decoder could not open the data: " + mpgError(h, err);
        return result;
    }

    try {
        auto pcm = std::make_shared<PcmBuffer>();
        std::vector<float>& out = pcm->samples;
        constexpr size_t kChunk = 16384; // floats per read
        // The scan gives the exact output length, so the samples are allocated once: room for the
        // whole sound and for the last read's whole chunk, which may find less than a chunk left.
        if (mpg123_scan(h) == MPG123_OK) {
            off_t frames = mpg123_length(h);
            if (frames > 0) out.reserve((static_cast<size_t>(frames) + 1152) * 2 + kChunk);
        }
        size_t used = 0;
        int idle = 0;
        for (;;) {
            // Within the reserved room this grows by a chunk, zeroing only what the read fills next.
            if (out.size() < used + kChunk) out.resize(used + kChunk);
            size_t done = 0;
            err = mpg123_read(h, out.data() + used, kChunk * sizeof(float), &done);
            used += done / sizeof(float);
            if (err == MPG123_DONE) break;
            if (err == MPG123_NEW_FORMAT || err == MPG123_OK) {
                // Guard against a stream that keeps answering without producing anything.
                idle = done == 0 ? idle + 1 : 0;
                if (idle > 1000) {
                    result.message = "MP3 decoder made no progress";
                    break;
                }
                continue;
            }
            result.message = "MP3 decoding failed: " + mpgError(h, err);
            break;
        }
        used -= used % 2;
        out.resize(used);
        if (used == 0) {
            if (result.message.empty()) result.message = "MP3 data holds no audio frames";
            return result;
        }
        if (out.capacity() > used + used / 8) out.shrink_to_fit();
        result.pcm = std::move(pcm);
    } catch (const std::bad_alloc&) {
        result.pcm.reset();
        result.message = "MP3 decoding failed: out of memory";
    }
    return result;
}

} // namespace platform
