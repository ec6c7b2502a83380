// Generated sounds and their MP3 encoding, checked by decoding them again with mpg123.
#include "packer/Error.h"
#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>

using namespace packer;

namespace {
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Decodes with gapless trimming off, as the game does, so the encoder delay stays in the samples.
Decoded decode(const Bytes& mp3) {
    Decoded out;
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    EXPECT_NE(h, nullptr);
    if (!h) return out;
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(h);
    for (long rate : {22050L, 44100L})
        mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    EXPECT_EQ(mpg123_open_feed(h), MPG123_OK);
    EXPECT_EQ(mpg123_feed(h, mp3.data(), mp3.size()), MPG123_OK);
    unsigned char buffer[16384];
    while (true) {
        std::size_t done = 0;
        int r = mpg123_read(h, buffer, sizeof buffer, &done);
        if (r == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(h, &out.rate, &out.channels, &encoding);
        }
        const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
        out.samples.insert(out.samples.end(), s, s + done / 2);
        if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            ADD_FAILURE() << "mpg123: " << mpg123_plain_strerror(r);
            break;
        }
    }
    mpg123_delete(h);
    return out;
}

// Sign changes of the first channel over [from, from + count) frames.
int crossings(const Decoded& d, std::size_t from, std::size_t count) {
    int n = 0;
    auto at = [&](std::size_t i) { return d.samples[i * static_cast<std::size_t>(d.channels)]; };
    for (std::size_t i = from + 1; i < from + count; ++i)
        n += (at(i - 1) < 0) != (at(i) < 0);
    return n;
}
} // namespace

TEST(PackerSound, GeneratorsMakeTheAskedSamples) {
    Pcm t = tone(1000, 0.01, 0.5, 8000, 2);
    EXPECT_EQ(t.frames(), 80u);
    EXPECT_EQ(t.samples.size(), 160u);
    EXPECT_EQ(t.samples[0], 0);
    EXPECT_EQ(t.samples[4], t.samples[5]); // both channels alike
    EXPECT_EQ(t.samples[4], 16384);        // a quarter period in: 0.5 of full scale (0.5 * 32767, rounded)
    EXPECT_DOUBLE_EQ(t.seconds(), 0.01);

    Pcm a = noise(0.1, 7), b = noise(0.1, 7), c = noise(0.1, 8);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    for (std::int16_t s : a.samples)
        EXPECT_LE(std::abs(s), 16384);

    Pcm quiet = silence(0.5, 22050, 1);
    EXPECT_EQ(quiet.frames(), 11025u);
    EXPECT_EQ(std::count(quiet.samples.begin(), quiet.samples.end(), 0), 11025);

    EXPECT_THROW(tone(440, 1, 0.5, 44100, 3), Error);
    EXPECT_THROW(noise(-1, 1), Error);
}

TEST(PackerSound, Mp3OfAToneDecodesToThatTone) {
    Bytes mp3 = encodeMp3(tone(440, 0.5));
    EXPECT_EQ(mp3, encodeMp3(tone(440, 0.5))); // the same input gives the same bytes
    ASSERT_GE(mp3.size(), 4u);
    EXPECT_EQ(mp3[0], 0xFF); // the stream begins with an audio frame: no ID3 tag, no Info frame
    EXPECT_EQ(mp3[1] & 0xE0, 0xE0);

    Decoded d = decode(mp3);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 1);
    // All samples, plus the encoder's delay and padding of at most a few frames of 1152.
    EXPECT_GE(d.samples.size(), 22050u);
    EXPECT_LE(d.samples.size(), 22050u + 4 * 1152);
    // 0.25 s from the middle holds 220 half periods of 440 Hz.
    EXPECT_NEAR(crossings(d, 4000, 11025), 220, 4);
}

TEST(PackerSound, StereoNoiseAndLowRates) {
    Decoded stereo = decode(encodeMp3(tone(220, 0.3, 0.5, 44100, 2)));
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_NEAR(crossings(stereo, 3000, 4410), 44, 3);

    Decoded n = decode(encodeMp3(noise(0.5, 3, 0.5)));
    ASSERT_GT(n.samples.size(), 20000u);
    double sum = 0;
    for (std::size_t i = 3000; i < 20000; ++i)
        sum += double(n.samples[i]) * n.samples[i];
    double rms = std::sqrt(sum / 17000);
    EXPECT_NEAR(rms, 0.5 / std::sqrt(3.0) * 32767, 0.2 * 0.5 / std::sqrt(3.0) * 32767);

    Decoded low = decode(encodeMp3(tone(440, 0.5, 0.5, 22050), 64));
    EXPECT_EQ(low.rate, 22050);

    Pcm three;
    three.channels = 3;
    EXPECT_THROW(encodeMp3(three), Error);
}
