// MP3 decoding speed: a 60 s stereo 128 kbit/s tone decoded to 44,100 Hz stereo float.
// "x_realtime" is how many seconds of sound one second of decoding yields.
#include "platform/audio/Mp3Decoder.h"
#include "support/ToneMp3.h"

#include <benchmark/benchmark.h>

namespace {

const std::vector<std::uint8_t>& sixtySeconds() {
    static const auto mp3 = testsupport::encodeTone({.seconds = 60.0, .leftHz = 440, .rightHz = 660}).bytes;
    return mp3;
}

void BM_DecodeMp3_60s(benchmark::State& state) {
    const auto& mp3 = sixtySeconds();
    size_t frames = 0;
    for (auto _ : state) {
        auto result = platform::Mp3Decoder::decode(mp3);
        if (!result.pcm) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        frames = result.pcm->frames();
        benchmark::DoNotOptimize(result.pcm->samples.data());
    }
    const double seconds = static_cast<double>(frames) / 44100.0;
    state.counters["x_realtime"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mp3_bytes"] = static_cast<double>(mp3.size());
}
BENCHMARK(BM_DecodeMp3_60s)->Unit(benchmark::kMillisecond);

} // namespace
