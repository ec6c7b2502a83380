/*
 * Checks the mixer and its sound channels sample by sample, without an audio device. The usual
 * course is to play a sound, pull frames, compare the mix with one computed from the PCM, and then
 * step the runtime. Pulling moves the voices on, while the end of a sound reaches its listeners in
 * a later step, so the order of pull and step matters. Two parameterized suites cover loop counts
 * and transforms; the other tests cover stopping, the voice limit, and the lifetimes of sounds,
 * channels and mixers.
 */
#include "AudioFixture.h"

#include <thread>

using namespace platform;
using namespace audiotest;

using MixerTest = MixerFixture;

TEST_F(MixerTest, PositionFollowsThePulledSamplesAndStaysAtTheEnd) {
    const Sound& sound = tone();
    auto channel = sound.play();
    ASSERT_NE(channel, nullptr);
    auto completions = countCompletions(channel);
    std::thread::id listenerThread;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, ListenerId{&listenerThread, 0}, [&](Event& e) {
        listenerThread = std::this_thread::get_id();
        EXPECT_EQ(e.target(), channel.get());
    });
    EXPECT_EQ(channel->position(), 0.0);
    // 4,410 frames at 44,100 Hz are exactly 100 ms.
    out->pull(4410);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    EXPECT_MIX_NEAR(out->lastMix(), clipped(voiceMix(*sound.pcm(), 0, 4410)));

    out->pull(sound.sampleCount() - 4410 - 1);
    runtime.step();
    EXPECT_EQ(*completions, 0); // one frame still to mix
    out->pull(1000);
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
    // The sound's last frame takes the first two floats, left and right; the rest must be exact
    // silence.
    EXPECT_EQ(peak(std::vector<float>(out->lastMix().begin() + 2, out->lastMix().end())), 0.0f);
    EXPECT_EQ(*completions, 0); // never inside the pull: it comes through the completion queue
    runtime.step();
    EXPECT_EQ(*completions, 1);
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
    // More steps and another pull show that the completion comes only once and that the voice is
    // free again.
    runtime.step(3);
    out->pull(100);
    runtime.step();
    EXPECT_EQ(*completions, 1);
    EXPECT_EQ(mixer->busyVoices(), 0);
}

// The first two fields go to play(); passes is how often the sound must then be heard. Loop counts
// below 1 still give one pass, as the cases 0 and -7 show.
struct LoopCase {
    int loops;
    double startMs;
    int passes;
};

class MixerLoops : public MixerFixture, public ::testing::WithParamInterface<LoopCase> {};

// Every pass starts again at the start position; completion follows the last one.
TEST_P(MixerLoops, PlaysEachPassFromTheStart) {
    const LoopCase c = GetParam();
    const Sound& sound = shortTone();
    const PcmBuffer& pcm = *sound.pcm();
    // Milliseconds to whole frames: 20 ms gives frame 882, and each pass then has 882 frames fewer
    // than the sound.
    const size_t start = static_cast<size_t>(c.startMs * 44.1);
    const size_t pass = pcm.frames() - start;
    auto channel = sound.play(c.startMs, c.loops);
    ASSERT_NE(channel, nullptr);
    auto completions = countCompletions(channel);
    EXPECT_DOUBLE_EQ(channel->position(), start * 1000.0 / 44100.0);

    for (int p = 0; p < c.passes; ++p) {
        SCOPED_TRACE(::testing::Message() << "pass " << p);
        out->pull(pass / 2);
        // Left unclipped, so this comparison needs a tone whose samples stay within -1 to 1.
        EXPECT_MIX_NEAR(out->lastMix(), voiceMix(pcm, start, pass / 2));
        EXPECT_DOUBLE_EQ(channel->position(), (start + pass / 2) * 1000.0 / 44100.0);
        // Takes the rest of the pass, with the odd frame if there is one: 2,001 frames are pulled
        // as 1,000 and 1,001. The last pass stops one frame short, so that a completion sent too
        // early would show up in the check below.
        out->pull(pass - pass / 2 - (p + 1 == c.passes ? 1 : 0));
        runtime.step();
        EXPECT_EQ(*completions, 0);
    }
    out->pull(10); // the last frame of the last pass, then silence
    EXPECT_MIX_NEAR(std::vector<float>(out->lastMix().begin(), out->lastMix().begin() + 2),
                    voiceMix(pcm, pcm.frames() - 1, 1));
    EXPECT_EQ(peak(std::vector<float>(out->lastMix().begin() + 2, out->lastMix().end())), 0.0f);
    runtime.step();
    EXPECT_EQ(*completions, 1);
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
}

INSTANTIATE_TEST_SUITE_P(Loops, MixerLoops,
                         ::testing::Values(LoopCase{3, 0, 3}, LoopCase{3, 20, 3}, LoopCase{1, 0, 1},
                                           LoopCase{0, 0, 1}, LoopCase{-7, 10, 1}));

TEST_F(MixerTest, LargestLoopCountKeepsLooping) {
    const Sound& sound = shortTone();
    const size_t frames = sound.sampleCount();
    // The largest int, so adding even one to the loop count would overflow.
    auto channel = sound.play(0, 2147483647);
    ASSERT_NE(channel, nullptr);
    auto completions = countCompletions(channel);
    for (int i = 0; i < 50; ++i)
        out->pull(frames);
    // After 50 whole passes, 441 frames lead 10 ms into the next one.
    out->pull(441);
    runtime.step();
    EXPECT_EQ(*completions, 0);
    EXPECT_EQ(mixer->busyVoices(), 1);
    EXPECT_DOUBLE_EQ(channel->position(), 10.0);
    EXPECT_MIX_NEAR(out->lastMix(), voiceMix(*sound.pcm(), 0, 441));
}

TEST_F(MixerTest, NothingToPlayGivesNone) {
    const Sound& sound = shortTone();
    EXPECT_EQ(Sound().play(), nullptr);
    // The length itself is already past the last frame, so it is refused like later positions.
    EXPECT_EQ(sound.play(sound.length()), nullptr);
    EXPECT_EQ(sound.play(sound.length() + 5000), nullptr);
    auto early = sound.play(-300); // taken as 0
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->position(), 0.0);
    // Only the early channel counts: the refused calls took no voice.
    EXPECT_EQ(mixer->busyVoices(), 1);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct TransformCase {
    const char* name;
    SoundTransform transform;
};

class MixerTransforms : public MixerFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(MixerTransforms, MixesWithTheChannelGainsAndClips) {
    const Sound& sound = tone();
    const SoundTransform t = GetParam().transform;
    // Passed with play(), so the gains must hold from the first frame on.
    auto channel = sound.play(0, 1, &t);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->soundTransform(), t);
    out->pull(4096);
    EXPECT_MIX_NEAR(out->lastMix(), clipped(voiceMix(*sound.pcm(), 0, 4096, t)));
    EXPECT_LE(peak(out->lastMix()), 1.0f);
}

namespace {
// In the last four arguments the source side comes first: 0, 1, 1, 0 sends left to right and right
// to left, swapping the sides.
SoundTransform gains(double vol, double pan, double ll, double lr, double rl, double rr) {
    SoundTransform t(vol, pan);
    t.leftToLeft = ll;
    t.leftToRight = lr;
    t.rightToLeft = rl;
    t.rightToRight = rr;
    return t;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Transforms, MixerTransforms,
    ::testing::Values(TransformCase{"half", SoundTransform(0.5)},
                      TransformCase{"silent", SoundTransform(0.0)},
                      TransformCase{"panLeft", SoundTransform(1.0, -1.0)},
                      TransformCase{"panRightHalf", SoundTransform(0.8, 0.5)},
                      TransformCase{"panBeyondRange", SoundTransform(1.0, 3.0)},
                      TransformCase{"swapped", gains(1, 0, 0, 1, 1, 0)},
                      // Frame gains of a movie run up to almost 2; a loud mix clips, never wraps.
                      TransformCase{"movieGains", gains(1, 0, 65535 / 32768.0, 0, 0, 32768 / 65536.0)},
                      TransformCase{"loud", SoundTransform(3.0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, TransformChangesReachTheVoiceAtOnce) {
    const Sound& sound = tone();
    auto channel = sound.play();
    out->pull(1000);
    SoundTransform t = channel->soundTransform();
    t.volume = 0.25;
    t.pan = 0.5;
    // The local t is a copy; the voice gets the new values only through this call. The next pull
    // must use them from its first frame, with gains of 0.125 left and 0.25 right and no fade.
    channel->setSoundTransform(t);
    EXPECT_EQ(channel->soundTransform(), t);
    out->pull(1000);
    EXPECT_MIX_NEAR(out->lastMix(), voiceMix(*sound.pcm(), 1000, 1000, t));
}

TEST_F(MixerTest, VoicesAddUpAndTheGlobalVolumeScalesTheMix) {
    const Sound& sound = tone();
    auto a = sound.play();
    auto b = sound.play();
    ASSERT_NE(a, b);
    out->pull(2000);
    auto one = voiceMix(*sound.pcm(), 0, 2000);
    std::vector<float> two(one.size());
    for (size_t i = 0; i < one.size(); ++i)
        two[i] = one[i] + one[i];
    // Voices are summed before the limit is applied: two samples of 0.75 make 1.5 and come out as
    // 1.
    EXPECT_MIX_NEAR(out->lastMix(), clipped(two));

    mixer->setVolume(0.0); // the shell's pause: silent, but time goes on
    out->pull(2000);
    EXPECT_EQ(peak(out->lastMix()), 0.0f);
    EXPECT_DOUBLE_EQ(a->position(), 4000 / 44.1);
    mixer->setVolume(1.0);
    out->pull(2000);
    // The muted pull used up frames 2,000 to 3,999, so the sound resumes at 4,000.
    auto next = voiceMix(*sound.pcm(), 4000, 2000);
    for (size_t i = 0; i < next.size(); ++i)
        next[i] += next[i];
    EXPECT_MIX_NEAR(out->lastMix(), clipped(next));
}

TEST_F(MixerTest, StopIsImmediateIdempotentAndSendsNoCompletion) {
    const Sound& sound = tone();
    auto channel = sound.play();
    auto completions = countCompletions(channel);
    out->pull(4410);
    channel->stop();
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    // The voice is freed inside stop(), with no pull or step needed.
    EXPECT_EQ(mixer->busyVoices(), 0);
    channel->stop();
    out->pull(4410);
    EXPECT_EQ(peak(out->lastMix()), 0.0f);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    channel->setSoundTransform(SoundTransform(0.3)); // kept, changes nothing audible
    EXPECT_EQ(channel->soundTransform().volume, 0.3);
    runtime.step(2);
    EXPECT_EQ(*completions, 0);
}

TEST_F(MixerTest, StopBetweenTheEndAndItsDeliveryDropsTheCompletion) {
    const Sound& sound = shortTone();
    auto channel = sound.play();
    auto completions = countCompletions(channel);
    out->pull(sound.sampleCount() + 10); // ended; the completion waits in the queue
    channel->stop();
    channel->stop();
    runtime.step();
    EXPECT_EQ(*completions, 0);
    // The 10 extra frames pulled past the end do not count towards the position.
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
}

TEST_F(MixerTest, ThirtyThirdPlayGivesNone) {
    const Sound& sound = tone();
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < Mixer::kVoices; ++i) {
        channels.push_back(sound.play());
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    // The literal pins the limit: changing kVoices means changing this number too.
    EXPECT_EQ(mixer->busyVoices(), 32);
    EXPECT_EQ(sound.play(), nullptr);
    EXPECT_EQ(shortTone().play(), nullptr);
    // One stopped channel makes room for exactly one new sound; the play after that is refused
    // again.
    channels[7]->stop();
    auto again = sound.play();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(sound.play(), nullptr);
}

// A voice that has played to its end is free for a new sound at once, before its completion
// has been delivered; the completion still arrives.
TEST_F(MixerTest, EndedVoicesAreReusedBeforeTheirCompletionIsDelivered) {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // One short sound among 31 long ones, so a single pull of its length ends this voice and no
    // other.
    channels.push_back(shortTone().play());
    for (int i = 1; i < Mixer::kVoices; ++i)
        channels.push_back(tone().play());
    auto completions = countCompletions(channels[0]);
    out->pull(shortTone().sampleCount());
    // An ended voice still counts as busy until its completion is delivered, although play() may
    // already take it.
    EXPECT_EQ(mixer->busyVoices(), 32);
    auto next = tone().play();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(*completions, 0);
    runtime.step();
    EXPECT_EQ(*completions, 1);
    // The 31 long sounds and the new one; delivering the old completion must not free the voice
    // that was reused.
    EXPECT_EQ(mixer->busyVoices(), 32);
}

TEST_F(MixerTest, ChannelKeepsPlayingAfterItsSoundIsReleased) {
    auto mp3 = testsupport::encodeTone();
    auto sound = std::make_unique<Sound>(mp3.bytes);
    // A weak pointer shows when the samples are freed without keeping them alive itself.
    std::weak_ptr<const PcmBuffer> samples = sound->pcm();
    // A full copy, because the original samples are gone by the time the last check needs their
    // length.
    const PcmBuffer copy = *sound->pcm();
    auto channel = sound->play();
    sound.reset(); // the registry drops the sound (a release or an unload)
    ASSERT_FALSE(samples.expired());
    out->pull(3000);
    EXPECT_MIX_NEAR(out->lastMix(), voiceMix(copy, 0, 3000));

    // Decoding something else into the same object does not touch the playing channel either.
    Sound reused(mp3.bytes);
    std::weak_ptr<const PcmBuffer> reusedSamples = reused.pcm();
    auto second = reused.play(500);
    reused.loadCompressedData(testsupport::encodeTone({.seconds = 0.1}).bytes);
    EXPECT_FALSE(reusedSamples.expired());
    // Enough to end both: the first channel has 3,000 frames fewer left, and the second started at
    // 500 ms, 22,050 frames in.
    out->pull(copy.frames());
    EXPECT_EQ(mixer->busyVoices(), 2); // both ended, not yet handed back
    runtime.step();
    EXPECT_EQ(mixer->busyVoices(), 0);
    // Both channel objects are still held here, so a channel that has ended must let go of its
    // samples.
    EXPECT_TRUE(samples.expired()); // freed once their channels ended
    EXPECT_TRUE(reusedSamples.expired());
    EXPECT_DOUBLE_EQ(channel->position(), copy.frames() * 1000.0 / 44100.0);
}

TEST_F(MixerTest, AChannelNobodyHoldsPlaysToItsEnd) {
    const Sound& sound = shortTone();
    // The returned channel is dropped at once, so playback must not depend on the caller keeping
    // it.
    sound.play();
    EXPECT_EQ(mixer->busyVoices(), 1);
    out->pull(1000);
    EXPECT_MIX_NEAR(out->lastMix(), voiceMix(*sound.pcm(), 0, 1000));
    out->pull(sound.sampleCount());
    runtime.step();
    EXPECT_EQ(mixer->busyVoices(), 0);
}

TEST_F(MixerTest, CompletionListenerMayPlayAgain) {
    const Sound& sound = shortTone();
    auto channel = sound.play();
    std::shared_ptr<SoundChannel> replay;
    // This play() runs in the middle of the completion's delivery, so the mixer must accept a new
    // sound at that point.
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, ListenerId{this, 1},
                              [&](Event&) { replay = sound.play(); });
    out->pull(sound.sampleCount());
    runtime.step();
    ASSERT_NE(replay, nullptr);
    // Attached to the second channel only, so the first completion is not counted.
    auto completions = countCompletions(replay);
    out->pull(sound.sampleCount());
    runtime.step();
    EXPECT_EQ(*completions, 1);
}

TEST_F(MixerTest, ChannelsOutliveTheirMixer) {
    const Sound& sound = tone();
    auto playing = sound.play();
    auto ended = shortTone().play();
    auto completions = countCompletions(ended);
    // Ends the short sound and queues its completion, while the long one is still playing.
    out->pull(shortTone().sampleCount());
    // The output goes with the mixer, so nothing may be pulled through out after this.
    mixer.reset();
    EXPECT_EQ(Mixer::instance(), nullptr);
    // The position outlasts the mixer: the long sound had advanced by as many frames as the short
    // one has.
    EXPECT_DOUBLE_EQ(playing->position(), shortTone().length());
    playing->stop();
    playing->setSoundTransform(SoundTransform(0.5));
    runtime.step(); // the queued completion finds no mixer
    EXPECT_EQ(*completions, 0);
    EXPECT_EQ(sound.play(), nullptr);
}

TEST_F(MixerTest, TheLatestMixerIsTheInstance) {
    EXPECT_EQ(Mixer::instance(), mixer.get());
    {
        Mixer other(runtime.completions(), std::make_unique<NullAudioOutput>());
        EXPECT_EQ(Mixer::instance(), &other);
    }
    // Destroying the newer mixer makes the earlier one the instance again, rather than leaving
    // none.
    EXPECT_EQ(Mixer::instance(), mixer.get());
}
