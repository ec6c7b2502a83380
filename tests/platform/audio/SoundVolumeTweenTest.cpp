#include "AudioFixture.h"

#include "platform/animation/Juggler.h"
#include "platform/audio/SoundVolumeTween.h"

#include <string>

using namespace platform;
using namespace audiotest;

class SoundVolumeTweenTest : public MixerFixture {
protected:
    Juggler juggler;
};

TEST_F(SoundVolumeTweenTest, FadesFromTheVolumeAtItsFirstAdvanceKeepingPanAndGains) {
    auto channel = tone().play();
    SoundTransform t(0.8, 0.3);
    t.leftToLeft = 0.7;
    t.rightToLeft = 0.2;
    channel->setSoundTransform(t);

    std::vector<std::pair<SoundChannel*, std::string>> calls;
    auto tween = SoundVolumeTween::fromPool(
        channel, 1.0, 0.2,
        [&calls, ch = channel.get(), name = std::string("Nora/Music")] { calls.emplace_back(ch, name); });
    juggler.add(tween);
    t.volume = 1.0; // changed after the tween was made: the fade starts from here
    channel->setSoundTransform(t);

    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.8);
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.6);
    SoundTransform now = channel->soundTransform();
    EXPECT_EQ(now.pan, 0.3);
    EXPECT_EQ(now.leftToLeft, 0.7);
    EXPECT_EQ(now.rightToLeft, 0.2);
    EXPECT_EQ(now.rightToRight, 1.0);
    // The mix follows.
    out->pull(500);
    EXPECT_MIX_NEAR(out->lastMix(), voiceMix(*tone().pcm(), 0, 500, now));

    juggler.advanceTime(0.4);
    EXPECT_TRUE(calls.empty());
    juggler.advanceTime(0.4); // past the end: exactly the target, once
    EXPECT_EQ(channel->soundTransform().volume, 0.2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, channel.get());
    EXPECT_EQ(calls[0].second, "Nora/Music");
    EXPECT_FALSE(juggler.contains(tween.get()));
    EXPECT_FALSE(juggler.containsTweens(channel.get()));
    juggler.advanceTime(1.0);
    tween->advanceTime(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SoundVolumeTweenTest, RemovingTheChannelsTweensDropsItWithoutItsCompletion) {
    auto channel = tone().play();
    int calls = 0;
    juggler.add(SoundVolumeTween::fromPool(channel, 2.0, 0.0, [&] { ++calls; }));
    juggler.advanceTime(0.5);
    EXPECT_TRUE(juggler.containsTweens(channel.get()));
    juggler.removeTweens(channel.get());
    EXPECT_EQ(juggler.size(), 0u);
    juggler.advanceTime(5.0);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.75);
}

// The pool grows only while every instance is in use; finished and removed ones are reused.
TEST_F(SoundVolumeTweenTest, InstancesReturnToThePool) {
    auto channel = tone().play();
    auto other = tone().play();
    auto a = SoundVolumeTween::fromPool(channel, 0.1, 0.5);
    auto b = SoundVolumeTween::fromPool(other, 0.1, 0.5);
    EXPECT_NE(a, b); // a is still held: b is another instance
    juggler.add(a);
    juggler.add(b);
    a.reset();
    b.reset();
    juggler.advanceTime(0.2); // both complete and leave the clock
    const size_t pooled = SoundVolumeTween::poolSize();

    auto c = SoundVolumeTween::fromPool(other, 1.0, 0.1);
    auto d = SoundVolumeTween::fromPool(channel, 1.0, 0.1);
    EXPECT_NE(c, d);
    EXPECT_EQ(SoundVolumeTween::poolSize(), pooled); // both came from the pool
    EXPECT_EQ(c->tweenTarget(), other.get());
    EXPECT_EQ(c->currentTime(), 0.0);
    EXPECT_EQ(c->totalTime(), 1.0);
    EXPECT_FALSE(c->isComplete());

    // One removed from the clock is free again too.
    juggler.add(c);
    c.reset();
    juggler.advanceTime(0.3);
    juggler.removeTweens(other.get());
    auto e = SoundVolumeTween::fromPool(other, 2.0, 0.0);
    EXPECT_EQ(SoundVolumeTween::poolSize(), pooled);
    EXPECT_EQ(e->currentTime(), 0.0); // reset, whichever free instance it is
    EXPECT_EQ(e->totalTime(), 2.0);
}

TEST_F(SoundVolumeTweenTest, PooledTweensDoNotKeepChannelsAlive) {
    std::weak_ptr<SoundChannel> watched;
    {
        auto channel = shortTone().play();
        watched = channel;
        juggler.add(SoundVolumeTween::fromPool(channel, 0.1, 0.0, [channel] { channel->stop(); }));
        juggler.advanceTime(0.2); // the completion stops the channel, as a fade-out to a stop does
        EXPECT_EQ(mixer->busyVoices(), 0);
    }
    auto unrelated = SoundVolumeTween::fromPool(tone().play(), 1.0, 1.0); // clears finished instances
    EXPECT_TRUE(watched.expired());
}

TEST_F(SoundVolumeTweenTest, ZeroTimeSetsTheVolumeAtTheFirstAdvance) {
    auto channel = tone().play();
    int calls = 0;
    juggler.add(SoundVolumeTween::fromPool(channel, 0.0, 0.4, [&] { ++calls; }));
    EXPECT_EQ(channel->soundTransform().volume, 1.0);
    juggler.advanceTime(1.0 / 60);
    EXPECT_EQ(channel->soundTransform().volume, 0.4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

// The frame clock of a paused runtime stands still, and so does the fade.
TEST_F(SoundVolumeTweenTest, RunsOnTheRuntimesFrameClock) {
    auto channel = tone().play();
    runtime.juggler().add(SoundVolumeTween::fromPool(channel, 0.5, 0.0));
    runtime.stepFor(250);
    EXPECT_NEAR(channel->soundTransform().volume, 0.5, 1e-9);
    runtime.pause();
    runtime.step(30);
    EXPECT_NEAR(channel->soundTransform().volume, 0.5, 1e-9);
    runtime.resume();
    runtime.stepFor(300);
    EXPECT_EQ(channel->soundTransform().volume, 0.0);
}
