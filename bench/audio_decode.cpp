// MP3 decoding speed: a 60 s stereo 128 kbit/s tone decoded to 44,100 Hz stereo float, by the sound
// loader and, in the same run, by a minimal libmpg123 decode of the same bytes (fed from memory,
// read into a growing array). "x_realtime" is how many seconds of sound one second of decoding
// yields; "ratio_to_baseline" is the loader's time over the minimal decode's.
#include "platform/audio/Mp3Decoder.h"
#include "support/ToneMp3.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <vector>

namespace {

const std::vector<std::uint8_t>& sixtySeconds() {
    static const auto mp3 = testsupport::encodeTone({.seconds = 60.0, .leftHz = 440, .rightHz = 660}).bytes;
    return mp3;
}

// The peer: open a feed, hand it every byte, read floats until the stream ends.
std::size_t plainDecode(const std::vector<std::uint8_t>& mp3) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(h);
    mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_open_feed(h);
    mpg123_feed(h, mp3.data(), mp3.size());
    std::vector<float> out;
    constexpr std::size_t kChunk = 16384;
    for (;;) {
        const std::size_t used = out.size();
        out.resize(used + kChunk);
        std::size_t done = 0;
        const int err = mpg123_read(h, out.data() + used, kChunk * sizeof(float), &done);
        out.resize(used + done / sizeof(float));
        if (err == MPG123_NEW_FORMAT || (err == MPG123_OK && done > 0)) continue;
        break;
    }
    mpg123_delete(h);
    benchmark::DoNotOptimize(out.data());
    return out.size() / 2;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_DecodeMp3_60s(benchmark::State& state) {
    const auto& mp3 = sixtySeconds();
    size_t frames = 0;
    double loader = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto result = platform::Mp3Decoder::decode(mp3);
        loader += seconds(t0);
        if (!result.pcm) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        frames = result.pcm->frames();
        benchmark::DoNotOptimize(result.pcm->samples.data());
        result = {};
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainDecode(mp3));
        plain += seconds(t0);
    }
    const double sound = static_cast<double>(frames) / 44100.0 * static_cast<double>(state.iterations());
    state.counters["x_realtime"] = sound / loader;
    state.counters["baseline_x_realtime"] = sound / plain;
    state.counters["ratio_to_baseline"] = loader / plain;
    state.counters["mp3_bytes"] = static_cast<double>(mp3.size());
}
BENCHMARK(BM_DecodeMp3_60s)->Unit(benchmark::kMillisecond);

} // namespace
