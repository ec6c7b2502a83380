#include "platform/audio/SdlAudioOutput.h"

#include "AudioFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace platform;

// The real device path under SDL's dummy driver (the test environment's): SDL's audio thread
// pulls the mixer, and the completion reaches the game thread through the queue.
TEST(SdlAudioOutput, DeviceThreadPullsAndCompletionsArriveOnTheGameThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    HeadlessRuntime runtime;
    auto output = std::make_unique<SdlAudioOutput>();
    SdlAudioOutput* device = output.get();
    Mixer mixer(runtime.completions(), std::move(output));
    ASSERT_TRUE(mixer.outputOpen()) << mixer.output().error();
    EXPECT_FALSE(device->driver().empty());

    Sound sound(testsupport::encodeTone({.seconds = 0.05}).bytes);
    auto channel = sound.play();
    ASSERT_NE(channel, nullptr);
    int completions = 0;
    std::thread::id where;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, ListenerId{&completions, 0}, [&](Event&) {
        ++completions;
        where = std::this_thread::get_id();
    });
    // A generous bound for a slow machine; the sound itself lasts about 0.1 s.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (completions == 0 && std::chrono::steady_clock::now() < giveUp) {
        runtime.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_GE(mixer.framesRendered(), sound.sampleCount());
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
}
