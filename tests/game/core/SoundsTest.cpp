// Sounds by name and id, decoding late and releasing, the fallback sound, loops (command 17) and
// sound groups.
#include "AssetsWorld.h"

#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"
#include "packer/TimelineSectionWriter.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/Sound.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;

namespace {

// Gives a real encoded tone rather than a stored fixture; callers vary the length to steer when a
// sound is decoded and the pitch to tell two sounds apart.
packer::Bytes mp3(double seconds, double hz = 440) {
    return packer::encodeMp3(packer::tone(hz, seconds, 0.5, 44100, 2));
}

// A short MP3 of exactly `size` bytes, cheaply: an ID3v2 tag of padding, whose length the decoder
// reads and skips, before the audio frames.
packer::Bytes mp3OfSize(std::size_t size, double hz = 440) {
    const packer::Bytes audio = mp3(0.2, hz);
    // The 10 is the header: three letters, two version bytes, a flags byte and four length bytes.
    // The subtraction is unsigned, so `size` must be at least the audio's length plus 10, or the
    // result wraps to a huge number.
    const std::size_t tag = size - audio.size() - 10; // the tag's body, without its header
    packer::Bytes b = {'I', 'D', '3', 3, 0, 0};
    // A body of 1,000 bytes is written as 0, 0, 7, 104, since 7 * 128 + 104 = 1,000. The top bit
    // of each byte stays clear, and the four bytes can express at most 268,435,455.
    for (int shift = 21; shift >= 0; shift -= 7) // the body's length, seven bits a byte
        b.push_back(static_cast<std::uint8_t>((tag >> shift) & 0x7F));
    b.resize(10 + tag, 0);
    b.insert(b.end(), audio.begin(), audio.end());
    return b;
}

// The archive has to be on disk before the preload starts, and the queued name has to match the
// entry name "P". Running until idle means the caller sees the finished state of the load, not one
// halfway through.
void load(World& w, const packer::Bytes& pack) {
    packer::ArchiveWriter archive;
    archive.add("P", pack);
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("P");
    w.assets().preloadFiles();
    w.runUntilIdle();
}

} // namespace

TEST(Sounds, AMillionBytesDecodeAtLoadAndOneMoreWaitsForItsFirstUse) {
    World w;
    // The two sizes sit on either side of the limit: 1,000,000 bytes are decoded during the load
    // and leave no source behind, while 1,000,001 bytes are kept undecoded.
    load(w, packOf("Nora")
                .defineSound("Small", 400, mp3OfSize(1000000))
                .defineSound("Large", 401, mp3OfSize(1000001))
                .bytes());
    const auto small = Assets::getSound(400);
    ASSERT_TRUE(small);
    EXPECT_FALSE(small->isEmpty());
    EXPECT_EQ(Assets::mSoundSources.count(400), 0u);

    const auto large = Assets::getSound(401);
    ASSERT_TRUE(large);
    EXPECT_TRUE(large->isEmpty()) << "getSound hands the slot out unchanged";
    ASSERT_EQ(Assets::mSoundSources.count(401), 1u);
    EXPECT_EQ(Assets::mSoundSources.at(401).length(), 1000001u);
    EXPECT_EQ(Assets::mSoundSources.at(401).levelTag(), "Nora");
    EXPECT_EQ(Assets::mSoundSourceLevel.at(401), "Nora");
    // Had the small sound's bytes stayed too, the figure would be 2,000,001.
    EXPECT_EQ(Assets::heap().stats().tailBytes, 1000001u) << "only the kept source stays in the heap";
    EXPECT_EQ(Assets::mSoundNameIDs.at("Nora/Large"), 401);
}

TEST(Sounds, LargeSoundDecodesOnceUntilReleasedAndDecodedAtLoadIsNeverReleased) {
    World w;
    load(w, packOf("Nora")
                .defineSound("Music", 402, mp3OfSize(1200000))
                .defineSound("Fx", 403, mp3(0.1))
                .bytes());
    Assets::releaseSoundIfPossible("Nora/Music"); // not played yet: nothing to release
    EXPECT_FALSE(w.sawLine("released already loaded sound"));

    // Asking by name is what triggers the decoding; asking by id, as the test above shows, leaves
    // an undecoded slot as it is.
    const auto first = Assets::getSoundByName("Nora/Music");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isEmpty());
    EXPECT_TRUE(w.sawLine("sound source: Nora/Music 1200000"));
    EXPECT_EQ(Assets::getSoundByName("Nora/Music"), first);
    EXPECT_EQ(w.countLines("sound source: "), 1u) << "decoded once";

    Assets::releaseSoundIfPossible("Nora/Music");
    EXPECT_TRUE(w.sawLine("released already loaded sound Nora/Music"));
    // The slot holds an empty sound after the release, not a null pointer. Since `first` still has
    // its samples, the release swaps the slot's object instead of clearing the shared one.
    EXPECT_TRUE(Assets::getSound(402)->isEmpty());
    EXPECT_FALSE(first->isEmpty()) << "a holder of the old sound keeps its samples";
    EXPECT_FALSE(Assets::getSoundByName("Nora/Music")->isEmpty());
    EXPECT_EQ(w.countLines("sound source: "), 2u) << "decoded again from the kept source";

    // This sound was decoded at load and has no kept source to decode from again, so the release
    // must leave the very same object in its slot. The count of 1 below is still the line from the
    // music.
    const auto fx = Assets::getSound(403);
    Assets::releaseSoundIfPossible("Nora/Fx");
    EXPECT_EQ(Assets::getSound(403), fx);
    EXPECT_EQ(w.countLines("released already loaded sound"), 1u);
}

TEST(Sounds, NameWithoutSoundGivesTheFallbackAndAnUnknownNameIsId0) {
    World w;
    // The sound at id 7 is the one the fallback checks below expect back, so it has to be loaded
    // first.
    load(w, packOf("Univerzal").defineSound("SkretLek01v0", 7, mp3(0.1)).bytes());
    EXPECT_TRUE(Assets::existsSoundByName("Univerzal/SkretLek01v0"));
    EXPECT_FALSE(Assets::existsSoundByName("Nora/Nothing"));
    // No sound at id 0: the fallback, with its console line.
    EXPECT_EQ(Assets::getSoundByName("Nora/Nothing"), Assets::getSound(7));
    EXPECT_TRUE(w.sawLine("!!!!!!!!!!!!!!!!!!!!!!! NO sound for: Nora/Nothing"));

    // With a sound at id 0 the unknown name is that sound, without fallback.
    Assets::mSounds[0] = std::make_shared<platform::Sound>(mp3(0.1));
    // The line logged by the earlier fallback would otherwise still be there and fail the check
    // that no new one appears.
    w.lines.clear();
    EXPECT_EQ(Assets::getSoundByName("Nora/Nothing"), Assets::getSound(0));
    EXPECT_FALSE(w.sawLine("NO sound for"));

    // A name whose slot is empty (its level unloaded) still exists and gives the fallback.
    Assets::mSoundNameIDs["Nora/Gone"] = 500;
    // Existence is a matter of the name table alone: id 500 was never given a sound, yet the name
    // counts as existing.
    EXPECT_TRUE(Assets::existsSoundByName("Nora/Gone"));
    EXPECT_EQ(Assets::getSoundByName("Nora/Gone"), Assets::getSound(7));
}

TEST(Sounds, SoundIdsOutsideTheTableRaise) {
    World w;
    // The inner handler checks the message and throws the same exception on, so that the outer
    // macro can still check its type.
    EXPECT_THROW(
        {
            try {
                Assets::getSound(893);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "[ASSETS] id out of range: mSounds 893");
                throw;
            }
        },
        std::out_of_range);
    EXPECT_THROW(Assets::getSound(-1), std::out_of_range);
    // 892 is the last valid id, so the table has 893 slots, 0 to 892. A valid id without a sound
    // does not raise.
    EXPECT_NO_THROW(Assets::getSound(892));
}

TEST(Sounds, RedefinedSoundLetsItsEarlierKeptSourceGo) {
    World w;
    // Both definitions claim id 410, the second after the switch to another level. Both are over a
    // million bytes, so each brings a kept source; if the first were not freed, the tail would
    // hold 2,400,000 bytes.
    load(w, packOf("Nora")
                .defineSound("Old", 410, mp3OfSize(1100000, 300))
                .useLevel("Les")
                .defineSound("New", 410, mp3OfSize(1300000, 900))
                .bytes());
    EXPECT_EQ(Assets::heap().stats().tailBytes, 1300000u) << "the first kept source was freed";
    EXPECT_EQ(Assets::mSoundSources.at(410).length(), 1300000u);
    EXPECT_EQ(Assets::mSoundSourceLevel.at(410), "Les");
    const auto sound = Assets::getSoundByName("Les/New");
    const auto expected = platform::Mp3Decoder::decode(mp3OfSize(1300000, 900));
    ASSERT_TRUE(expected.pcm);
    EXPECT_EQ(sound->sampleCount(), expected.pcm->frames()) << "the sound decodes from its own data";
}

TEST(Sounds, LoopKeepsTheSamplesBetweenTheEncoderDelayAndThePadding) {
    EXPECT_DOUBLE_EQ(Assets::loopSampleCount(1000), 41796) << "one second: 44,100 - 1,728 - 576";
    // 20 ms are 882 samples; taking off 2,304 would give -1,422, so the result stops at 0.
    EXPECT_DOUBLE_EQ(Assets::loopSampleCount(20), 0) << "a sound shorter than 2,304 samples keeps none";

    World w;
    const packer::Bytes loop = mp3(1.0, 500);
    load(w, packOf("Nora").defineSoundLoop("Loop", loop, 1234).defineSoundLoop("Blip", mp3(0.01)).bytes());
    // Decoding the same bytes separately supplies the expected values, so the test does not depend
    // on how many samples the encoder adds around the tone.
    const platform::Sound decoded(loop);
    const auto& samples = std::get<std::vector<std::uint8_t>>(Assets::mSoundLoopByteArrays.at("Loop"));
    // This is unsigned as well: the loop must decode to at least 2,304 samples, which one second
    // of sound easily does.
    const std::size_t frames = decoded.sampleCount() - 2304;
    ASSERT_EQ(samples.size(), frames * 8) << "stored under the bare name, 8 bytes a stereo frame";
    std::vector<std::uint8_t> expected;
    // One frame taken at position 1,728 is enough: it proves where the stored samples begin, and
    // the size checked above then fixes where they end.
    decoded.extract(expected, 1, 1728);
    EXPECT_EQ(std::memcmp(samples.data(), expected.data(), 8), 0) << "beginning with sample 1,728";
    EXPECT_TRUE(std::get<std::vector<std::uint8_t>>(Assets::mSoundLoopByteArrays.at("Blip")).empty());
    EXPECT_FALSE(Assets::getSoundRAWMemory("Loop")) << "loop samples are no raw data block";
}

TEST(Sounds, GroupVolumes) {
    World w;
    packer::TimelineSectionWriter section;
    // Ids 2 and 5 leave a gap, which lets the checks below ask for group 3, lying between defined
    // groups, and for 200, far beyond them.
    section.soundGroup(2, "Snek").soundGroup(5, "Sosani");
    load(w, packOf("Snekoun").timelineData(section).bytes());
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolume(0), 1);
    Assets::setSoundGroupVolume("Sosani", 1.5);
    Assets::setSoundGroupVolume("Snek", -0.5);
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolumeByName("Sosani"), 1.5) << "stored unclamped";
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolume(2), -0.5);
    Assets::setSoundGroupVolume("Nowhere", 0.2); // group 0: unchanged
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolume(0), 1);
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolume(3), 1) << "a group between the defined ones";
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolume(200), 1) << "a group no pack defines";
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolumeByName("Nowhere"), 1);
}
