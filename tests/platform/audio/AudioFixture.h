/*
 * Lets a test drive playback by hand: the mixer renders into a null output when the test pulls
 * frames, and runtime.step() delivers the completions it queued. The expected samples are worked
 * out separately, from the decoded PCM and a sound transform, and compared with the output's last
 * mix within a small tolerance. A test plays a sound, pulls n frames, then holds out->lastMix()
 * against clipped(voiceMix(pcm, from, n)).
 */
#pragma once
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "support/ToneMp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace audiotest {

// A headless runtime with a mixer on the null output, pulled by hand.
class MixerFixture : public ::testing::Test {
protected:
    MixerFixture() {
        auto output = std::make_unique<platform::NullAudioOutput>();
        // Taken before the move hands the output to the mixer; it dangles once the mixer is gone.
        out = output.get();
        mixer = std::make_unique<platform::Mixer>(runtime.completions(), std::move(output));
    }

    // A one-second stereo tone (about 47,000 sample frames), decoded once.
    static const platform::Sound& tone() {
        static const platform::Sound sound(testsupport::encodeTone().bytes);
        return sound;
    }
    // A short tone of a few MPEG frames.
    static const platform::Sound& shortTone() {
        static const platform::Sound sound(testsupport::encodeTone({.seconds = 0.05}).bytes);
        return sound;
    }

    // Counts "soundComplete" of a channel.
    static std::shared_ptr<int> countCompletions(const std::shared_ptr<platform::SoundChannel>& channel) {
        auto count = std::make_shared<int>(0);
        // The listener shares ownership of the counter, which keeps it and the address used as
        // listener id valid.
        channel->addEventListener(platform::SoundChannel::SOUND_COMPLETE,
                                  platform::ListenerId{count.get(), 0},
                                  [count](platform::Event&) { ++*count; });
        return count;
    }

    // Declared before the mixer so that it is destroyed after it: the mixer is built on this
    // runtime's completion queue.
    platform::HeadlessRuntime runtime;
    platform::NullAudioOutput* out = nullptr;
    std::unique_ptr<platform::Mixer> mixer;
};

// What one voice contributes for frames [from, from + n) of `pcm`, with the mixer's formula.
inline std::vector<float> voiceMix(const platform::PcmBuffer& pcm, size_t from, size_t n,
                                   const platform::SoundTransform& t = {}) {
    // Pan only turns down the far side: volume 0.8 with pan 0.5 gives left 0.4 and right 0.8.
    double pan = std::clamp(t.pan, -1.0, 1.0);
    double left = t.volume * (pan > 0 ? 1 - pan : 1), right = t.volume * (pan < 0 ? 1 + pan : 1);
    float ll = float(left * t.leftToLeft), rl = float(left * t.rightToLeft);
    float lr = float(right * t.leftToRight), rr = float(right * t.rightToRight);
    std::vector<float> mix(2 * n);
    for (size_t i = 0; i < n; ++i) {
        float l = pcm.samples[2 * (from + i)], r = pcm.samples[2 * (from + i) + 1];
        mix[2 * i] = ll * l + rl * r;
        mix[2 * i + 1] = lr * l + rr * r;
    }
    return mix;
}

// Volume is applied before the limit: 1.5 at volume 0.5 gives 0.75, not 0.5.
inline std::vector<float> clipped(std::vector<float> mix, float volume = 1.0f) {
    for (float& x : mix)
        x = std::clamp(x * volume, -1.0f, 1.0f);
    return mix;
}

inline float peak(const std::vector<float>& mix) {
    float p = 0;
    for (float x : mix)
        p = std::max(p, std::abs(x));
    return p;
}

} // namespace audiotest

// Both arguments are evaluated once and may be temporaries. A size mismatch returns from the
// calling function, which must therefore return void. Only the first differing sample is printed;
// the last check gives their number.
#define EXPECT_MIX_NEAR(actual, expected)                                                                    \
    do {                                                                                                     \
        const auto& a_ = (actual);                                                                           \
        const auto& e_ = (expected);                                                                         \
        ASSERT_EQ(a_.size(), e_.size());                                                                     \
        size_t bad_ = 0;                                                                                     \
        for (size_t i_ = 0; i_ < a_.size(); ++i_)                                                            \
            if (std::abs(a_[i_] - e_[i_]) > 1e-6f && bad_++ == 0)                                            \
                ADD_FAILURE() << "sample " << i_ << ": " << a_[i_] << " != " << e_[i_];                      \
        EXPECT_EQ(bad_, 0u);                                                                                 \
    } while (0)
