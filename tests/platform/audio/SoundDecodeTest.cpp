#include "platform/audio/Sound.h"
#include "platform/runtime/Diagnostics.h"
#include "support/ToneMp3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;
using testsupport::encodeTone;
using testsupport::ToneSpec;

namespace {

// Sign changes of one channel over [from, to) sample frames.
int zeroCrossings(const PcmBuffer& pcm, int channel, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) {
        float a = pcm.samples[2 * (i - 1) + channel], b = pcm.samples[2 * i + channel];
        if ((a < 0) != (b < 0)) ++n;
    }
    return n;
}

struct ErrorLines {
    std::vector<std::string> lines;
    ErrorLines() {
        diagnostics::setErrorSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~ErrorLines() { diagnostics::setErrorSink({}); }
};

} // namespace

struct DecodeCase {
    const char* name;
    ToneSpec tone;
};

class SoundDecodeFormats : public ::testing::TestWithParam<DecodeCase> {};

// The output is always 44,100 Hz stereo with every audio frame in it: nothing is trimmed (the
// Info frame, when written, is a header and holds no audio).
TEST_P(SoundDecodeFormats, DecodesEveryFrameAt44100Stereo) {
    const ToneSpec& tone = GetParam().tone;
    auto mp3 = encodeTone(tone);
    Sound sound(mp3.bytes);
    ASSERT_FALSE(sound.isEmpty()) << sound.error();
    EXPECT_TRUE(sound.error().empty()) << sound.error();
    EXPECT_EQ(sound.bytesLoaded(), mp3.bytes.size());

    const double expected = double(mp3.audioFrames) * mp3.samplesPerFrame * 44100.0 / tone.sampleRate;
    if (tone.sampleRate == 44100 || tone.sampleRate == 22050) {
        EXPECT_EQ(sound.sampleCount(), static_cast<size_t>(expected));
    } else {
        EXPECT_NEAR(static_cast<double>(sound.sampleCount()), expected, mp3.samplesPerFrame);
    }
    EXPECT_DOUBLE_EQ(sound.length(), sound.sampleCount() * 1000.0 / 44100.0);
    EXPECT_GT(sound.length(), tone.seconds * 1000.0);

    const PcmBuffer& pcm = *sound.pcm();
    ASSERT_EQ(pcm.samples.size(), sound.sampleCount() * 2);
    // Half a second from the middle: the tone's frequency per channel (two crossings a cycle).
    const size_t from = 11025, to = from + 22050;
    EXPECT_NEAR(zeroCrossings(pcm, 0, from, to), tone.leftHz, 4);
    if (tone.channels == 2) {
        EXPECT_NEAR(zeroCrossings(pcm, 1, from, to), tone.rightHz, 4);
    } else {
        for (size_t i = 0; i < pcm.frames(); ++i)
            ASSERT_EQ(pcm.samples[2 * i], pcm.samples[2 * i + 1]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tones, SoundDecodeFormats,
    ::testing::Values(DecodeCase{"stereo44100", ToneSpec{}},
                      DecodeCase{"noInfoTag", ToneSpec{.infoTag = false}},
                      DecodeCase{"mono22050", ToneSpec{.sampleRate = 22050, .channels = 1, .leftHz = 800}},
                      DecodeCase{"stereo48000",
                                 ToneSpec{.sampleRate = 48000, .leftHz = 600, .rightHz = 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// Gapless trimming is off: the encoder's delay (576) and the decoder's (529) lead the tone.
TEST(SoundDecode, EncoderDelayStaysBeforeTheTone) {
    auto mp3 = encodeTone(ToneSpec{.amplitude = 0.5});
    ASSERT_EQ(mp3.encoderDelay, 576);
    Sound sound(mp3.bytes);
    ASSERT_FALSE(sound.isEmpty());
    const auto& s = sound.pcm()->samples;
    float lead = 0, after = 0;
    for (size_t i = 0; i < 400; ++i)
        lead = std::max({lead, std::fabs(s[2 * i]), std::fabs(s[2 * i + 1])});
    for (size_t i = 1728; i < 1728 + 64; ++i)
        after = std::max(after, std::fabs(s[2 * i]));
    EXPECT_LT(lead, 0.001f);
    EXPECT_GT(after, 0.3f); // the tone is under way at the sample the game cuts loops from
}

TEST(SoundDecode, ExtractCopiesSamplesFromAnOffset) {
    auto mp3 = encodeTone();
    Sound sound(mp3.bytes);
    ASSERT_FALSE(sound.isEmpty());
    const auto& pcm = sound.pcm()->samples;
    const size_t total = sound.sampleCount();

    // The loop cut of the game: from 1,728 for (length / 1000 * 44,100) - 1,728 - 576 samples.
    const double loopCount = sound.length() / 1000.0 * 44100.0 - 1728 - 576;
    struct Case {
        double count, start;
        size_t expected;
    };
    const Case cases[] = {
        {loopCount, 1728, total - 1728 - 576},
        {100.9, 1728, 100},                          // a real count is rounded down
        {1e12, static_cast<double>(total - 10), 10}, // cut at the end
        {50, static_cast<double>(total), 0},         // nothing past the end
        {50, -1, 0},
        {0.5, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> target = {0xAB, 0xCD}; // extract appends
        size_t n = sound.extract(target, c.count, c.start);
        EXPECT_EQ(n, c.expected) << c.count << " from " << c.start;
        ASSERT_EQ(target.size(), 2 + n * 8);
        EXPECT_EQ(target[0], 0xAB);
        if (n == 0) continue;
        std::vector<float> got(n * 2);
        std::memcpy(got.data(), target.data() + 2, n * 8);
        const size_t start = static_cast<size_t>(c.start);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), pcm.begin() + 2 * start))
            << c.count << " from " << c.start;
    }
    std::vector<std::uint8_t> none;
    EXPECT_EQ(Sound().extract(none, 10, 0), 0u);
    EXPECT_TRUE(none.empty());
}

TEST(SoundDecode, MalformedDataGivesAnEmptySoundWithAReason) {
    std::vector<std::uint8_t> junk(20000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
    std::vector<std::uint8_t> id3Only = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> headerOnly = {0xFF, 0xFB, 0x90, 0x64};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "MP3 data is empty"},
        {"junk", junk, "MP3"},
        {"zeros", std::vector<std::uint8_t>(50000, 0), "MP3"},
        {"id3 only", id3Only, "MP3"},
        {"frame header only", headerOnly, "MP3"},
    };
    for (const Case& c : cases) {
        ErrorLines errors;
        Sound sound(c.bytes);
        EXPECT_TRUE(sound.isEmpty()) << c.name;
        EXPECT_EQ(sound.bytesLoaded(), 0u) << c.name;
        EXPECT_EQ(sound.sampleCount(), 0u) << c.name;
        EXPECT_EQ(sound.length(), 0.0) << c.name;
        EXPECT_NE(sound.error().find(c.reason), std::string::npos) << c.name << ": " << sound.error();
        ASSERT_EQ(errors.lines.size(), 1u) << c.name;
        EXPECT_NE(errors.lines[0].find(sound.error()), std::string::npos) << errors.lines[0];
        EXPECT_EQ(sound.play(), nullptr) << c.name;
    }
}

TEST(SoundDecode, DamagedStreamsDecodeWhatTheyHold) {
    auto mp3 = encodeTone(ToneSpec{.seconds = 1.0});
    Sound whole(mp3.bytes);
    ASSERT_FALSE(whole.isEmpty());

    // Cut in the middle of a frame: the frames before the cut play.
    std::vector<std::uint8_t> cut(mp3.bytes.begin(), mp3.bytes.begin() + mp3.bytes.size() / 2 + 77);
    Sound half(cut);
    ASSERT_FALSE(half.isEmpty()) << half.error();
    EXPECT_LT(half.sampleCount(), whole.sampleCount());
    EXPECT_GT(half.sampleCount(), whole.sampleCount() / 3);

    // Junk inside the stream: the decoder finds the frames again after it.
    std::vector<std::uint8_t> holed = mp3.bytes;
    for (size_t i = holed.size() / 3; i < holed.size() / 3 + 400; ++i)
        holed[i] = static_cast<std::uint8_t>(i * 13);
    ErrorLines errors;
    Sound patched(holed);
    ASSERT_FALSE(patched.isEmpty()) << patched.error();
    EXPECT_GT(patched.sampleCount(), whole.sampleCount() / 2);
}

// A sound can be made empty and decoded later into the same object from kept bytes, again and
// again; a failed decode leaves it empty.
TEST(SoundDecode, DecodesLaterIntoTheSameObject) {
    auto mp3 = encodeTone();
    Sound sound;
    EXPECT_TRUE(sound.isEmpty());
    EXPECT_EQ(sound.bytesLoaded(), 0u);
    ASSERT_TRUE(sound.loadCompressedData(mp3.bytes));
    EXPECT_EQ(sound.bytesLoaded(), mp3.bytes.size());
    const size_t count = sound.sampleCount();
    ASSERT_TRUE(sound.loadCompressedData(mp3.bytes));
    EXPECT_EQ(sound.sampleCount(), count);

    ErrorLines errors;
    std::vector<std::uint8_t> junk(3000, 0x55);
    EXPECT_FALSE(sound.loadCompressedData(junk));
    EXPECT_TRUE(sound.isEmpty());
    EXPECT_EQ(sound.bytesLoaded(), 0u);
}
