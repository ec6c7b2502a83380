#pragma once
#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SoundTransform.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string_view>

namespace platform {

class Mixer;

// One playback of a sound on a mixer voice. Compared by identity (the shared pointer).
// While it plays the mixer keeps it alive, so a channel nobody holds plays to its end; it shares
// the samples, so releasing the sound does not cut it off.
// "soundComplete" is dispatched on the game thread, through the completion queue, after the
// last pass has been mixed; never after stop().
class SoundChannel final : public EventDispatcher {
public:
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    class Passkey {
        friend class Mixer;
        Passkey() = default;
    };
    SoundChannel(Passkey, Mixer& mixer, int voice, std::shared_ptr<const PcmBuffer> pcm,
                 const SoundTransform& transform);
    ~SoundChannel() override;

    // Milliseconds into the sound within the current pass, as far as the output has pulled.
    // After the last pass it stays at the sound's length; after stop() where it stopped.
    double position() const;
    // A copy; changing it changes nothing until it is assigned back.
    SoundTransform soundTransform() const { return mTransform; }
    void setSoundTransform(const SoundTransform& transform);
    // Ends playback now; no "soundComplete" follows. A second call does nothing.
    void stop();

private:
    friend class Mixer;
    enum class State { Playing, Ending, Complete, Stopped };
    // Mixer side: the voice has ended (Ending, event pending), or is gone with the mixer.
    void ended(double positionMs);
    void detach(double positionMs);

    Mixer* mMixer;
    int mVoice;
    std::shared_ptr<const PcmBuffer> mPcm;
    SoundTransform mTransform;
    State mState = State::Playing;
    double mPositionMs = 0.0;
};

} // namespace platform
