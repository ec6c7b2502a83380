// Mixer cost: one device block (1,024 frames, 23 ms of sound) with n looping voices, each with
// its own gains, through the null output. "x_realtime" is sound time mixed per second of work;
// its inverse is the share of one core the audio thread needs.
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/runtime/CompletionQueue.h"
#include "support/ToneMp3.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    platform::CompletionQueue completions;
    auto output = std::make_unique<platform::NullAudioOutput>();
    platform::NullAudioOutput* out = output.get();
    platform::Mixer mixer(completions, std::move(output));
    static const platform::Sound sound(testsupport::encodeTone({.seconds = 2.0}).bytes);
    std::vector<std::shared_ptr<platform::SoundChannel>> channels;
    for (int i = 0; i < voices; ++i) {
        platform::SoundTransform t(0.03 * (i + 1), (i % 5) / 2.5 - 0.8);
        t.leftToRight = 0.1;
        channels.push_back(sound.play(i * 37.0, 2147483647, &t));
    }
    constexpr size_t kBlock = 1024;
    for (auto _ : state) {
        const auto& mix = out->pull(kBlock);
        benchmark::DoNotOptimize(mix.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(
        kBlock / 44100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["voices"] = mixer.busyVoices();
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
