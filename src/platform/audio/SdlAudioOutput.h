#pragma once
// The desktop sound device on SDL2.
// Does: opens the default device for float stereo at the mixer's rate, which SDL's audio thread
//   pulls from the mixer; falls back to SDL's "dummy" driver so that sounds keep time unheard.
// Leaves out: choosing or switching devices, a device lost or plugged in while running (a lost
//   device is not opened again), latency settings beyond the buffer size, recording, volume (the
//   mixer's).
#include "platform/audio/AudioOutput.h"

#include <cstdint>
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
    struct Callback; // SDL's audio callback, on SDL's audio thread: fills the device's buffer
    bool openDevice();

    Mixer* mMixer = nullptr;
    std::uint32_t mDevice = 0; // SDL's audio device id; 0 while closed
    bool mSubsystem = false;
    std::string mDriver;
};

} // namespace platform
