/*
 * Mixes playing voices into stereo blocks and hands finished sounds back to the game thread.
 * play() fills a voice under the lock, and render() advances its cursor until the last pass ends,
 * then marks it ended and posts one completion. That completion runs deliverCompletions(), which
 * collects ended voices and dispatches their events. A voice counts as free when its channel
 * pointer is null, which only game-thread code changes, so a voice that has ended stays taken
 * until it is collected.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/SoundChannel.h"
#include "platform/runtime/CompletionQueue.h"
#include "platform/runtime/Diagnostics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
Mixer* gCurrent = nullptr;

double framesToMs(std::size_t frames) {
    return static_cast<double>(frames) * 1000.0 / Mixer::kSampleRate;
}
double finiteOr0(double x) {
    return std::isfinite(x) ? x : 0.0;
}
} // namespace

// Blocks of the one size a channel with its shared count takes; up to kKept released ones are kept
// for the next channels.
class Mixer::ChannelStore {
public:
    static constexpr std::size_t kKept = 2 * kVoices;

    // Reserving the full limit up front means push_back in the noexcept give() never has to
    // allocate.
    ChannelStore() { mFree.reserve(kKept); }
    ~ChannelStore() {
        for (void* block : mFree)
            ::operator delete(block);
    }
    ChannelStore(const ChannelStore&) = delete;
    ChannelStore& operator=(const ChannelStore&) = delete;

    void* take(std::size_t bytes) {
        if (bytes == mBlockBytes && !mFree.empty()) {
            void* block = mFree.back();
            mFree.pop_back();
            return block;
        }
        // The first request fixes the recycled block size; requests of another size go straight to
        // operator new and delete.
        if (mBlockBytes == 0) mBlockBytes = bytes;
        return ::operator new(bytes);
    }
    void give(void* block, std::size_t bytes) noexcept {
        if (bytes == mBlockBytes && mFree.size() < kKept)
            mFree.push_back(block);
        else
            ::operator delete(block);
    }

private:
    std::size_t mBlockBytes = 0;
    std::vector<void*> mFree;
};

template <class T> struct Mixer::ChannelAllocator {
    using value_type = T;
    // Shared ownership, because a channel's control block keeps a copy of this allocator and needs
    // the store when it is freed, perhaps after the mixer is gone.
    std::shared_ptr<ChannelStore> store;

    explicit ChannelAllocator(std::shared_ptr<ChannelStore> s) : store(std::move(s)) {}
    template <class U> ChannelAllocator(const ChannelAllocator<U>& other) : store(other.store) {}
    T* allocate(std::size_t n) { return static_cast<T*>(store->take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { store->give(p, n * sizeof(T)); }
    template <class U> bool operator==(const ChannelAllocator<U>& other) const {
        return store == other.store;
    }
};

Mixer::Mixer(CompletionQueue& completions, std::unique_ptr<AudioOutput> output)
    : mCompletions(completions), mOutput(std::move(output)), mToken(std::make_shared<Token>(Token{this})),
      mChannelStore(std::make_shared<ChannelStore>()) {
    mFinished.reserve(kVoices * 2);
    mDelivering.reserve(kVoices * 2);
    mPrevious = gCurrent;
    gCurrent = this;
    // Opened last, since the output may call render() from its own thread at once and everything
    // render() uses must exist by then.
    if (mOutput) {
        mOutputOpen = mOutput->open(*this);
        if (!mOutputOpen) diagnostics::reportError("audio", "no sound output: " + mOutput->error());
    }
}

Mixer::~Mixer() {
    if (mOutput) mOutput->close(); // no render runs after this
    mToken.reset();                // completions still queued find no mixer
    for (auto& v : mVoices) {
        if (!v.channel) continue;
        // Moved to a local first, so the channel stays alive through detach() while the voice
        // already reads as free.
        std::shared_ptr<SoundChannel> ch = std::move(v.channel);
        ch->detach(framesToMs(v.cursor));
        v = Voice{};
    }
    for (auto& ch : mFinished)
        ch->detach(0.0);
    mFinished.clear();
    if (gCurrent == this) gCurrent = mPrevious;
}

Mixer* Mixer::instance() {
    return gCurrent;
}

void Mixer::setVolume(double volume) {
    mVolume.store(static_cast<float>(finiteOr0(volume)), std::memory_order_relaxed);
}

int Mixer::busyVoices() const {
    return static_cast<int>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.channel != nullptr; }));
}

void Mixer::computeGains(const SoundTransform& t, float gains[4]) {
    double volume = finiteOr0(t.volume);
    // Pan only lowers the opposite side: volume 0.8 with pan 0.5 gives left 0.4 and right 0.8. NaN
    // or infinite inputs count as 0, so they cannot reach the mix.
    double pan = std::clamp(finiteOr0(t.pan), -1.0, 1.0);
    double left = volume * (pan > 0 ? 1.0 - pan : 1.0);
    double right = volume * (pan < 0 ? 1.0 + pan : 1.0);
    gains[0] = static_cast<float>(left * finiteOr0(t.leftToLeft));
    gains[1] = static_cast<float>(left * finiteOr0(t.rightToLeft));
    gains[2] = static_cast<float>(right * finiteOr0(t.leftToRight));
    gains[3] = static_cast<float>(right * finiteOr0(t.rightToRight));
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const PcmBuffer> pcm, double startMs, int loops,
                                          const SoundTransform* transform) {
    if (!pcm || pcm->frames() == 0) return nullptr;
    const std::size_t frames = pcm->frames();
    // Rounds down to a whole frame: 500 ms is frame 22050. An infinite start passes through here
    // and is turned away by the next check, before the cast to an integer.
    const double start = startMs > 0 ? std::floor(startMs * kSampleRate / 1000.0) : 0.0; // NaN gives 0
    if (start >= static_cast<double>(frames)) return nullptr;

    auto freeVoice = [this] {
        for (int i = 0; i < kVoices; ++i)
            if (!mVoices[i].channel) return i;
        return -1;
    };
    int voice = freeVoice();
    // Voices that have ended but still wait for their completion are collected here to make room;
    // their channels move to mFinished and still get their event later.
    if (voice < 0 && collectEnded() > 0) voice = freeVoice();
    if (voice < 0) return nullptr;

    const SoundTransform t = transform ? *transform : SoundTransform{};
    float gains[4];
    computeGains(t, gains);
    // Allocated before the lock is taken, so the output thread never waits on memory allocation.
    auto channel = std::allocate_shared<SoundChannel>(ChannelAllocator<SoundChannel>(mChannelStore),
                                                      SoundChannel::Passkey{}, *this, voice, pcm, t);
    Voice& v = mVoices[voice];
    {
        std::lock_guard lock(mLock);
        v.samples = pcm->samples.data();
        v.frames = frames;
        v.startFrame = static_cast<std::size_t>(start);
        v.cursor = v.startFrame;
        v.passesLeft = loops < 1 ? 1u : static_cast<std::uint32_t>(loops);
        std::copy(gains, gains + 4, v.gains);
        v.ended = false;
        v.active = true;
    }
    // Setting this after unlocking is fine even if render() ends the voice at once, because
    // collectEnded() runs on this same thread and cannot come in between.
    v.channel = channel;
    return channel;
}

double Mixer::voicePositionMs(int voice) const {
    std::lock_guard lock(mLock);
    return framesToMs(mVoices[voice].cursor);
}

void Mixer::setVoiceTransform(int voice, const SoundTransform& t) {
    float gains[4];
    computeGains(t, gains);
    std::lock_guard lock(mLock);
    std::copy(gains, gains + 4, mVoices[voice].gains);
}

std::shared_ptr<SoundChannel> Mixer::releaseVoice(int voice, double& positionMs) {
    Voice& v = mVoices[voice];
    {
        std::lock_guard lock(mLock);
        positionMs = framesToMs(v.cursor);
        v.active = false;
        // Clearing this matters when the voice ended but was not collected: collectEnded() would
        // otherwise take it and call ended() on a null channel.
        v.ended = false;
        v.samples = nullptr;
    }
    return std::move(v.channel);
}

int Mixer::collectEnded() {
    struct Collected {
        std::shared_ptr<SoundChannel> channel;
        std::size_t cursor;
    };
    std::array<Collected, kVoices> collected;
    int n = 0;
    {
        std::lock_guard lock(mLock);
        for (auto& v : mVoices) {
            if (!v.ended) continue;
            v.ended = false;
            v.samples = nullptr;
            // Moving the pointer leaves the voice free and destroys no channel while the lock is
            // held. At most one entry per voice fits the array.
            collected[n++] = Collected{std::move(v.channel), v.cursor};
        }
    }
    // Outside the lock: this may free samples.
    for (int i = 0; i < n; ++i) {
        collected[i].channel->ended(framesToMs(collected[i].cursor));
        mFinished.push_back(std::move(collected[i].channel));
    }
    return n;
}

void Mixer::deliverCompletions() {
    // Must come before collecting. If it were cleared afterwards, a voice ending in between would
    // see the flag still set, post nothing and stay uncollected. This order costs at worst an
    // extra delivery that finds nothing.
    mNews.store(false); // voices ending from now on post again
    collectEnded();
    // Handlers may call play(), which can push to mFinished; iterating over the swapped list keeps
    // this loop valid.
    mDelivering.swap(mFinished);
    for (auto& ch : mDelivering) {
        if (ch->mState != SoundChannel::State::Ending) continue; // stopped before delivery
        ch->mState = SoundChannel::State::Complete;
        Event event(SoundChannel::SOUND_COMPLETE);
        ch->dispatchEvent(event);
    }
    mDelivering.clear();
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    bool ended = false;
    {
        std::lock_guard lock(mLock);
        for (auto& v : mVoices) {
            if (!v.active) continue;
            const float ll = v.gains[0], rl = v.gains[1], lr = v.gains[2], rr = v.gains[3];
            std::size_t done = 0;
            // One pass of this loop mixes up to the end of the block or of the sound, so repeats
            // join without a gap. With 1000 frames, cursor 900, start 0, two passes left and a
            // 512-frame block, it mixes 100 frames, rewinds, then mixes 412.
            while (done < frames) {
                // Invariant while active: startFrame <= cursor < frames, so every step mixes something.
                const std::size_t n = std::min(frames - done, v.frames - v.cursor);
                const float* in = v.samples + 2 * v.cursor;
                float* o = out + 2 * done;
                for (std::size_t i = 0; i < n; ++i) {
                    const float l = in[2 * i], r = in[2 * i + 1];
                    o[2 * i] += ll * l + rl * r;
                    o[2 * i + 1] += lr * l + rr * r;
                }
                v.cursor += n;
                done += n;
                if (v.cursor < v.frames) continue;
                if (v.passesLeft > 1) {
                    --v.passesLeft;
                    v.cursor = v.startFrame;
                } else {
                    v.passesLeft = 0;
                    v.active = false;
                    // The channel is left in place, as releasing it belongs to the game thread.
                    v.ended = true;
                    ended = true;
                    break;
                }
            }
        }
    }
    const float volume = mVolume.load(std::memory_order_relaxed);
    // Clipping comes after the global volume, so a sum of 1.6 at volume 0.5 leaves as 0.8 instead
    // of being cut to 1 first.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i] * volume, -1.0f, 1.0f);
    mRendered.fetch_add(frames, std::memory_order_relaxed);
    // The exchange lets only the first ending post until deliverCompletions() clears the flag;
    // later endings are picked up by that same delivery. Posting happens outside the voice lock.
    if (ended && !mNews.exchange(true)) {
        // Holds the token weakly, so a completion that runs after the mixer's destruction does
        // nothing.
        mCompletions.post([token = std::weak_ptr<Token>(mToken)] {
            if (auto t = token.lock()) t->mixer->deliverCompletions();
        });
    }
}

} // namespace platform
