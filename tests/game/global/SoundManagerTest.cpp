// The sound manager of Global: the one-shot slots, the ambience loops and their state machine, the
// global factor, and what happens to the sounds when they stop.
#include "platform/audio/AudioFixture.h"
#include "support/TimelineWorld.h"

#include "platform/audio/SoundChannel.h"

#include <gtest/gtest.h>

using namespace pellimor;
using namespace timelinetest;

namespace {

double volumeOf(const std::shared_ptr<platform::SoundChannel>& channel) {
    return channel->soundTransform().volume;
}

// Lets the output pull `seconds` of sound, so that the channels' positions move on.
void play(World& w, double seconds) {
    // Pulling moves the sounds, while the fades move with w.tick, so a test advances the two
    // separately. A fraction of a sample is cut off.
    w.out->pull(static_cast<std::size_t>(seconds * platform::Mixer::kSampleRate));
}

// Finds the slot by identity of the channel, or gives -1 when no slot holds it. A null channel
// would match the first empty slot, so callers should pass a real one.
int slotOf(const std::shared_ptr<platform::SoundChannel>& channel) {
    for (int i = 0; i < Global::kLastSoundSlots; ++i)
        if (Global::sLastSoundChannels[static_cast<std::size_t>(i)] == channel) return i;
    return -1;
}

// A sound of more than a million bytes in the packs: kept compressed in the heap, decoded when
// first asked for, released again when a loop of it stops.
void largeSound(World& w, std::int32_t id, const std::string& name, double seconds) {
    const auto mp3 = testsupport::encodeTone({.seconds = seconds}).bytes;
    platform::MemoryHeap& heap = Assets::heap();
    platform::MemoryBlock block = heap.allocTail(static_cast<std::uint32_t>(mp3.size()), "Test");
    heap.write(block.head(), mp3.data(), mp3.size());
    Assets::mSoundSources[id] = block;
    Assets::mSoundSourceLevel[id] = "Test";
    // The registry gets an empty Sound, so the samples have to come from the compressed block
    // registered above. This emptiness is also what released() looks for, so it reads true before
    // the first play as well as after a release.
    Assets::mSounds[static_cast<std::size_t>(id)] = std::make_shared<platform::Sound>();
    Assets::mSoundNameIDs[name] = id;
    (void)w;
}

bool released(std::int32_t id) {
    return Assets::mSounds[static_cast<std::size_t>(id)]->isEmpty();
}

} // namespace

// ------------------------------------------------------------------------------------ one-shots

TEST(OneShots, LongSoundsTakeTheHighestFreeSlotAndSlotZeroWhenTheRestAreBusy) {
    World w;
    w.sound(1, "Test/Long", 2.0);
    std::vector<std::shared_ptr<platform::SoundChannel>> channels;
    for (int i = 0; i < 31; ++i)
        channels.push_back(Global::playSound("Test/Long"));
    EXPECT_EQ(slotOf(channels.front()), 31);
    EXPECT_EQ(slotOf(channels.back()), 1);
    auto zero = Global::playSound("Test/Long");
    EXPECT_EQ(slotOf(zero), 0);
    auto none = Global::playSound("Test/Long");
    EXPECT_EQ(none, nullptr) << "the mixer's 32 voices are busy";
    EXPECT_EQ(Global::sLastSoundChannels[0], nullptr) << "slot 0 holds what the runtime gave: none";
    EXPECT_EQ(slotOf(zero), -1);
    Global::setGlobalVolume(0.5);
    EXPECT_EQ(volumeOf(zero), 1) << "untracked: not ducked";
    EXPECT_EQ(volumeOf(channels[3]), 0.5);
    Global::stopLastLongChanels();
    EXPECT_EQ(w.busyVoices(), 1) << "nor stopped with the others";
}

// The finish mark is the length less one second, so 0.8 s gives -200 ms. Slot 31 therefore counts
// as free again immediately, and each new sound replaces the last one's entry without stopping it.
TEST(OneShots, ShortSoundsAllLandInSlot31AndPlayOn) {
    World w;
    w.sound(1, "Test/Short", 0.8);
    std::vector<std::shared_ptr<platform::SoundChannel>> channels;
    for (int i = 0; i < 20; ++i) {
        channels.push_back(Global::playSound("Test/Short"));
        EXPECT_EQ(slotOf(channels.back()), 31) << i;
    }
    EXPECT_LT(Global::sLastSoundLengths[31], 0) << "a finish mark below 0: free at once";
    EXPECT_EQ(w.busyVoices(), 20) << "each replaced sound plays to its end";
}

TEST(OneShots, AtFactorAndVolumeOneASoundStartsWithoutAVolumeSetting) {
    World w;
    w.sound(1, "Test/A", 1.2);
    auto full = Global::playSound("Test/A");
    // Comparing with a default transform covers every field of it, not only the volume.
    EXPECT_EQ(full->soundTransform(), platform::SoundTransform{});
    auto quiet = Global::playSound("Test/A", 0.5);
    EXPECT_EQ(volumeOf(quiet), 0.5);
    EXPECT_EQ(Global::sLastSoundVolumes[static_cast<std::size_t>(slotOf(quiet))], 0.5);
    Global::setGlobalVolume(0.4);
    auto ducked = Global::playSound("Test/A", 0.5);
    // The channel plays at 0.4 x 0.5 = 0.2, while the slot keeps the 0.5 that was asked for, so
    // that a later change of the factor can start from the unscaled volume.
    EXPECT_DOUBLE_EQ(volumeOf(ducked), 0.2);
    EXPECT_EQ(Global::sLastSoundVolumes[static_cast<std::size_t>(slotOf(ducked))], 0.5) << "as asked";
}

TEST(OneShots, TheFactorDucksSoundsBeforeTheirLastSecondAndLeavesTheOthers) {
    World w;
    w.sound(1, "Test/Five", 5.0);
    auto a = Global::playSound("Test/Five");
    play(w, 3.0);
    auto b = Global::playSound("Test/Five", 0.5);
    play(w, 1.3); // a has 0.7 s left, b 3.7 s
    // The slot number must be taken before the factor changes, since afterwards slotOf(a) can no
    // longer find it.
    const int slotA = slotOf(a);
    Global::setGlobalVolume(0.2, 0.4);
    EXPECT_EQ(Global::sLastSoundChannels[static_cast<std::size_t>(slotA)], nullptr) << "a's slot is cleared";
    w.tick(0.2);
    EXPECT_EQ(volumeOf(a), 1) << "a ends at its old volume";
    // The target for b is its own volume times the factor, 0.5 x 0.2 = 0.1. After 0.2 of the 0.4 s
    // it has covered half of the 0.4 between them and stands at 0.3.
    EXPECT_NEAR(volumeOf(b), 0.5 - 0.2, 1e-9) << "halfway from 0.5 to 0.1";
    w.tick(0.2);
    EXPECT_DOUBLE_EQ(volumeOf(b), 0.1);
    // The number of objects on the juggler shows whether a new fade was started, which the volume
    // alone would not reveal.
    const auto tweens = w.rt.juggler().size();
    Global::setGlobalVolume(0.2, 0.4);
    EXPECT_EQ(w.rt.juggler().size(), tweens) << "the same factor changes nothing";
}

TEST(OneShots, MenuVolumeIsTheInverseFactor) {
    World w;
    w.sound(1, "Test/Click", 0.1);
    Global::setGlobalVolume(0.2);
    // 1 / 0.2 = 5, and playSound multiplies by the factor again, so the click ends at 5 x 0.2 = 1.
    // With a factor of 0 there is no inverse, and menuVolume gives 1.
    EXPECT_DOUBLE_EQ(Global::menuVolume(), 5);
    auto click = Global::playSound("Test/Click", Global::menuVolume());
    EXPECT_DOUBLE_EQ(volumeOf(click), 1) << "the click sounds at full loudness";
    Global::setGlobalVolume(0);
    EXPECT_EQ(Global::menuVolume(), 1);
}

TEST(OneShots, StopChannelVolumeChannelAndStopLastLongChanels) {
    World w;
    w.sound(1, "Test/Long", 3.0);
    auto a = Global::playSound("Test/Long");
    auto b = Global::playSound("Test/Long");
    auto c = Global::playSound("Test/Long");
    Global::setGlobalVolume(0.5);
    Global::volumeChannel(b, 0.6, 0);
    // The new volume is multiplied by the factor, 0.6 x 0.5 = 0.3, and with a fade time of 0 it
    // holds at once. The slot remembers 0.6.
    EXPECT_DOUBLE_EQ(volumeOf(b), 0.3);
    EXPECT_EQ(Global::sLastSoundVolumes[static_cast<std::size_t>(slotOf(b))], 0.6);
    Global::stopChannel(a);
    EXPECT_EQ(slotOf(a), -1);
    EXPECT_EQ(w.busyVoices(), 2);
    Global::stopChannel(a); // no slot holds it any more: stopped all the same (again)
    // The slots are emptied at the call, but the voices sound until the fade is over. c starts
    // from 1 x 0.5 = 0.5 and so stands at 0.25 halfway through.
    Global::stopLastLongChanels(0.5);
    for (const auto& slot : Global::sLastSoundChannels)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(w.busyVoices(), 2) << "fading";
    w.tick(0.25);
    EXPECT_NEAR(volumeOf(c), 0.25, 1e-9);
    w.tick(0.25);
    EXPECT_EQ(w.busyVoices(), 0);
    // Both calls must accept a null channel, which playSound returns when no voice is free.
    Global::stopChannel(nullptr);
    Global::volumeChannel(nullptr, 1);
}

TEST(OneShots, AChannelNoSlotHoldsIsStoppedAllTheSame) {
    World w;
    w.sound(1, "Test/Short", 0.5);
    auto first = Global::playSound("Test/Short");
    auto second = Global::playSound("Test/Short"); // takes slot 31 from the first
    ASSERT_EQ(slotOf(first), -1);
    Global::stopChannel(first);
    // The voice still busy is the second sound: stopping the first must not touch slot 31's new
    // holder.
    EXPECT_EQ(w.busyVoices(), 1);
}

// ------------------------------------------------------------------------------------ loops

TEST(AtmoLoops, StartWithAFadeInAndRememberTheirVolume) {
    World w;
    w.sound(1, "Nora/Music", 1.0);
    Global::setGlobalVolume(0.5);
    Global::playAtmoLoop("Nora/Music", 0.8, 2);
    ASSERT_TRUE(Global::sPlayingAtmoLoop.contains("Nora/Music"));
    auto loop = Global::sPlayingAtmoLoop.at("Nora/Music");
    EXPECT_EQ(volumeOf(loop), 0) << "it begins silent";
    EXPECT_EQ(Global::sPlayingAtmoLoopVolume.at("Nora/Music"), 0.8);
    w.tick(1);
    // The fade runs from 0 to 0.8 x 0.5 = 0.4 over 2 s, so it stands at 0.2 after one. The second
    // call fades the same channel on to 0.4 x 0.5 = 0.2.
    EXPECT_NEAR(volumeOf(loop), 0.2, 1e-9);
    w.tick(1);
    EXPECT_DOUBLE_EQ(volumeOf(loop), 0.4) << "volume x the factor";
    Global::playAtmoLoop("Nora/Music", 0.4, 1);
    EXPECT_EQ(Global::sPlayingAtmoLoop.at("Nora/Music"), loop) << "not restarted";
    EXPECT_EQ(Global::sPlayingAtmoLoopVolume.at("Nora/Music"), 0.4);
    w.tick(1);
    EXPECT_DOUBLE_EQ(volumeOf(loop), 0.2);
    EXPECT_EQ(w.busyVoices(), 1);
    // The sound is 1 s long, so after 3.5 s its voice would be free if it did not loop.
    play(w, 3.5);
    EXPECT_EQ(w.busyVoices(), 1) << "it loops";
}

TEST(AtmoLoops, UnregisteredNamesPlayNothingAndNoChannelIsLogged) {
    World w;
    Global::playAtmoLoop("Nowhere/Loop", 1, 3);
    EXPECT_TRUE(Global::sPlayingAtmoLoop.empty());
    EXPECT_TRUE(w.lines.empty());
    w.sound(1, "Test/Loop", 0.5);
    w.sound(2, "Test/Busy", 2.0);
    for (int i = 0; i < platform::Mixer::kVoices; ++i)
        Global::playSound("Test/Busy");
    Global::playAtmoLoop("Test/Loop");
    // A failed start must leave no entry behind: a name found in the table counts as playing and
    // would not be started again.
    EXPECT_TRUE(Global::sPlayingAtmoLoop.empty());
    EXPECT_TRUE(w.sawLine("[GLOBAL][ASSERT] No atmo channel available!"));
    Global::stopLastLongChanels();
    Global::playAtmoLoop("Test/Loop");
    EXPECT_TRUE(Global::sPlayingAtmoLoop.contains("Test/Loop")) << "a later call tries again";
}

// A stopped loop moves from the playing table to the stopping one and keeps its channel, so
// playing it again can pick it up where the fade stands. The old fade has to be dropped at that
// point, or its end would stop and release a loop that is wanted again.
TEST(AtmoLoops, TakenBackDuringItsFadeOutItIsNeitherStoppedNorReleased) {
    World w;
    largeSound(w, 420, "Les/Wind", 1.0);
    Global::playAtmoLoop("Les/Wind");
    auto loop = Global::sPlayingAtmoLoop.at("Les/Wind");
    EXPECT_FALSE(released(420)) << "decoded on first use";
    Global::stopAtmoLoop("Les/Wind", 1.4);
    EXPECT_FALSE(Global::sPlayingAtmoLoop.contains("Les/Wind"));
    EXPECT_EQ(Global::sStopingAtmoLoop.at("Les/Wind"), loop);
    w.tick(1.0);
    const double fading = volumeOf(loop);
    EXPECT_NEAR(fading, 0.4 / 1.4, 1e-9);
    Global::playAtmoLoop("Les/Wind", 1, 3);
    EXPECT_EQ(Global::sPlayingAtmoLoop.at("Les/Wind"), loop) << "taken back, not restarted";
    EXPECT_TRUE(Global::sStopingAtmoLoop.empty());
    w.tick(1.5);
    // After 1.0 of 1.4 s the volume is 0.4 / 1.4, about 0.286. The way back to 1 takes 3 s, so at
    // 1.5 s half the distance is covered: about 0.286 + 0.357 = 0.643.
    EXPECT_NEAR(volumeOf(loop), fading + (1 - fading) / 2, 1e-9) << "from where it stood back to 1";
    EXPECT_EQ(w.busyVoices(), 1) << "the stop of the dropped fade never comes";
    EXPECT_FALSE(released(420));
}

TEST(AtmoLoops, AStopAfterItsFadeReleasesTheSoundAndASecondStopChangesNothing) {
    World w;
    largeSound(w, 421, "Les/Rain", 1.0);
    Global::playAtmoLoop("Les/Rain");
    Global::stopAtmoLoop("Les/Rain", 1.0);
    w.tick(0.5);
    // By now the loop is in the stopping table and no longer among the playing ones, so this
    // longer fade does not replace the first. The loop ends after 0.5 + 0.5 = 1 s.
    Global::stopAtmoLoop("Les/Rain", 5.0);
    w.tick(0.5);
    EXPECT_EQ(w.busyVoices(), 0) << "stopped at the end of the first fade";
    EXPECT_TRUE(Global::sStopingAtmoLoop.empty());
    EXPECT_TRUE(Global::sPlayingAtmoLoop.empty());
    EXPECT_TRUE(released(421));
    EXPECT_EQ(Global::sPlayingAtmoLoopVolume.at("Les/Rain"), 1) << "the remembered volume stays";

    Global::playAtmoLoop("Les/Rain");
    EXPECT_FALSE(released(421)) << "decoded again";
    Global::stopAtmoLoop("Les/Rain");
    EXPECT_EQ(w.busyVoices(), 0);
    EXPECT_TRUE(released(421)) << "stopped without a fade: released at once";
    Global::stopAtmoLoop("Les/Rain", 1); // not playing: nothing
    // Nothing is playing under this name, so the remembered volume has to stay at 1 and not become
    // 0.3.
    Global::volumeAtmoLoop("Les/Rain", 0.3);
    EXPECT_EQ(Global::sPlayingAtmoLoopVolume.at("Les/Rain"), 1);
}

TEST(AtmoLoops, StopAllLeavesLoopsThatAreFadingOutToTheirOwnFade) {
    World w;
    w.sound(1, "A/Loop", 0.5);
    w.sound(2, "B/Loop", 0.6);
    w.sound(3, "C/Loop", 0.7);
    Global::playAtmoLoop("A/Loop");
    Global::playAtmoLoop("B/Loop");
    Global::playAtmoLoop("C/Loop");
    auto a = Global::sPlayingAtmoLoop.at("A/Loop");
    Global::stopAtmoLoop("A/Loop", 3);
    w.tick(1);
    // A is 1 s into its 3 s fade and is not in the playing table, so the 0.4 s reaches B and C
    // only. After that time A stands at 1 - 1.4 / 3, about 0.53, and the further 1.6 s bring it to
    // its end at 3 s.
    Global::stopAllAtmoLoop(0.4);
    EXPECT_TRUE(Global::sPlayingAtmoLoop.empty());
    EXPECT_EQ(Global::sStopingAtmoLoop.size(), 3u);
    w.tick(0.4);
    EXPECT_EQ(w.busyVoices(), 1) << "B and C stopped after 0.4 s";
    EXPECT_NEAR(volumeOf(a), 1 - 1.4 / 3, 1e-9) << "A is still on its own fade";
    w.tick(1.6);
    EXPECT_EQ(w.busyVoices(), 0);
}

TEST(AtmoLoops, VolumeAtmoLoopIgnoresTheGlobalFactor) {
    World w;
    w.sound(1, "Logo/Q7Intro", 0.5);
    Global::setGlobalVolume(0.2);
    Global::playAtmoLoop("Logo/Q7Intro");
    auto loop = Global::sPlayingAtmoLoop.at("Logo/Q7Intro");
    // playAtmoLoop does apply the factor, 1 x 0.2, in contrast to the volumeAtmoLoop call that
    // follows.
    EXPECT_DOUBLE_EQ(volumeOf(loop), 0.2);
    Global::volumeAtmoLoop("Logo/Q7Intro", 0.5, 6);
    w.tick(6);
    EXPECT_DOUBLE_EQ(volumeOf(loop), 0.5) << "0.5, not 0.1";
    EXPECT_EQ(Global::sPlayingAtmoLoopVolume.at("Logo/Q7Intro"), 0.5);
    const auto clock = w.rt.juggler().size();
    Global::volumeAtmoLoop("Logo/Q7Intro", 0.5, 6);
    EXPECT_EQ(w.rt.juggler().size(), clock) << "already at 0.5: nothing";
}

TEST(AtmoLoops, TheGlobalFactorRescalesPlayingLoopsOnceAndLeavesFadingOnesAlone) {
    World w;
    w.sound(1, "Budoar/Music", 0.5);
    w.sound(2, "Budoar/Clock", 0.6);
    Global::playAtmoLoop("Budoar/Music", 0.5);
    Global::playAtmoLoop("Budoar/Clock");
    auto music = Global::sPlayingAtmoLoop.at("Budoar/Music");
    auto clock = Global::sPlayingAtmoLoop.at("Budoar/Clock");
    Global::stopAtmoLoop("Budoar/Clock", 2);
    w.tick(1);
    Global::setGlobalVolume(0.2, 0.4);
    w.tick(0.4);
    // The new volume comes from the remembered 0.5 and not from what the channel has at the
    // moment. That is also why going back to a factor of 1 restores exactly 0.5.
    EXPECT_DOUBLE_EQ(volumeOf(music), 0.1) << "0.2 x 0.5: the factor once, as playAtmoLoop applies it";
    // The clock loop is 1.4 s into a fade of 2 s, so it stands at 0.3 whatever the factor is.
    EXPECT_NEAR(volumeOf(clock), 1 - 1.4 / 2, 1e-9) << "the fading loop keeps its fade";
    Global::setGlobalVolume(1, 0);
    EXPECT_DOUBLE_EQ(volumeOf(music), 0.5);
}

TEST(AtmoLoops, ASoundKeepsItsSamplesWhenItsLevelIsUnloadedWhileItPlays) {
    World w;
    auto sound = w.sound(410, "Nora/Owl", 1.0);
    Global::playAtmoLoop("Nora/Owl");
    auto loop = Global::sPlayingAtmoLoop.at("Nora/Owl");
    const auto pcm = sound->pcm();
    // What unloading does to the registry: the slot is emptied and the sound object dropped.
    Assets::mSounds[410].reset();
    // The registry and this local pointer both refer to the sound object, so both must let go
    // before the mix is pulled.
    sound.reset();
    const auto& mix = w.out->pull(2048);
    // Nothing was pulled before, so the output has to match the sound's samples from position 0.
    EXPECT_MIX_NEAR(mix, audiotest::voiceMix(*pcm, 0, 2048));
    Global::stopAtmoLoop("Nora/Owl", 0.5);
    w.tick(0.5);
    EXPECT_EQ(w.busyVoices(), 0) << "its fade-out stops it";
}
