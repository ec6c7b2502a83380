#pragma once
#include "platform/audio/AudioOutput.h"
#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SoundTransform.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class CompletionQueue;
class SoundChannel;

// Mixes up to 32 voices into one stereo float stream at 44,100 Hz for an output device.
//
// Threads: everything but render() belongs to the game thread. render() runs on the output's
// thread; it and the game thread share the voices under one mutex that either side holds only
// briefly (the game side sets a few fields, the audio side mixes one block). Samples are never
// freed under it: channels own their samples and are released on the game thread.
// A voice that plays to its end is reported to the game thread through the completion queue,
// where its channel dispatches "soundComplete".
//
// The game reaches the mixer through instance(): the mixer constructed last and still alive
// (the application makes one on the SDL device, tests one on a NullAudioOutput).
class Mixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kVoices = 32;

    Mixer(CompletionQueue& completions, std::unique_ptr<AudioOutput> output);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    static Mixer* instance();

    // Starts `pcm` at `startMs` for `loops` passes in all (fewer than 1 counts as 1; each repeat
    // starts again at `startMs`), with `transform` or full volume. None when every voice is busy
    // or there is nothing to play (no samples, or a start at or past the end).
    std::shared_ptr<SoundChannel> play(std::shared_ptr<const PcmBuffer> pcm, double startMs, int loops,
                                       const SoundTransform* transform);

    // The global volume applied to the whole mix (the shell sets 0 while paused).
    void setVolume(double volume);
    double volume() const { return mVolume.load(std::memory_order_relaxed); }

    // Voices in use, those that ended but were not yet handed back included.
    int busyVoices() const;
    AudioOutput& output() { return *mOutput; }
    bool outputOpen() const { return mOutputOpen; }

    // Output thread: writes `frames` interleaved stereo frames, clipped to [-1, 1].
    void render(float* out, std::size_t frames);
    std::uint64_t framesRendered() const { return mRendered.load(std::memory_order_relaxed); }

private:
    friend class SoundChannel;
    struct Voice {
        // Shared with the output thread, under mLock.
        const float* samples = nullptr;
        std::size_t frames = 0;
        std::size_t startFrame = 0;
        std::size_t cursor = 0;        // next frame to mix
        std::uint32_t passesLeft = 0;  // the current pass included
        float gains[4] = {1, 0, 0, 1}; // left->left, right->left, left->right, right->right
        bool active = false;
        bool ended = false; // played to its end; the game thread has not collected it yet
        // Game thread only.
        std::shared_ptr<SoundChannel> channel;
    };
    struct Token {
        Mixer* mixer;
    };
    // The channels' storage, recycled: a sound started in a steady frame takes the block of a
    // channel released before instead of a new one. Game thread only; each channel keeps the store
    // alive, so a channel may outlive the mixer.
    class ChannelStore;
    template <class T> struct ChannelAllocator;

    // Game thread, for SoundChannel.
    double voicePositionMs(int voice) const;
    void setVoiceTransform(int voice, const SoundTransform& t);
    // Silences the voice and frees it; returns the voice's hold on its channel and where it stopped.
    std::shared_ptr<SoundChannel> releaseVoice(int voice, double& positionMs);

    static void computeGains(const SoundTransform& t, float gains[4]);
    // Moves voices that ended to mFinished; returns how many.
    int collectEnded();
    void deliverCompletions();

    CompletionQueue& mCompletions;
    std::unique_ptr<AudioOutput> mOutput;
    bool mOutputOpen = false;
    mutable std::mutex mLock;
    std::array<Voice, kVoices> mVoices;
    std::atomic<float> mVolume{1.0f};
    std::atomic<bool> mNews{false};
    std::atomic<std::uint64_t> mRendered{0};
    std::shared_ptr<Token> mToken;
    std::shared_ptr<ChannelStore> mChannelStore;
    std::vector<std::shared_ptr<SoundChannel>> mFinished;   // ended, event not yet dispatched
    std::vector<std::shared_ptr<SoundChannel>> mDelivering; // kept to reuse its capacity
    Mixer* mPrevious = nullptr;
};

} // namespace platform
