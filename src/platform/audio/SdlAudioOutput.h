#pragma once
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <string>

namespace platform {

// The SDL audio device: float stereo at 44,100 Hz, pulled on SDL's audio thread (SDL converts
// to whatever the hardware takes). When no real device opens, SDL's "dummy" driver is used so
// that playback still runs in time (positions advance, sounds complete) without being heard.
class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kBufferFrames = 1024;

    ~SdlAudioOutput() override { close(); }
    bool open(Mixer& mixer) override;
    void close() override;
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...), empty while closed.
    const std::string& driver() const { return mDriver; }

private:
    bool openDevice();
    static void SDLCALL pull(void* userdata, Uint8* stream, int len);

    Mixer* mMixer = nullptr;
    SDL_AudioDeviceID mDevice = 0;
    bool mSubsystem = false;
    std::string mDriver;
};

} // namespace platform
