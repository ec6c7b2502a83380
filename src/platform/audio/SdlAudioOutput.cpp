/*
 * Opens an SDL playback device whose callback lets the mixer write straight into SDL's buffer,
 * with no queue in between. open() stores the mixer before openDevice() starts the callback,
 * because the callback uses that pointer unchecked. close() stops the device first and clears the
 * mixer pointer last, for the same reason.
 */
#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <type_traits>

namespace platform {

static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>, "the device id is kept as a plain integer");

struct SdlAudioOutput::Callback {
    static void SDLCALL pull(void* userdata, Uint8* stream, int len) {
        // len counts bytes and a stereo float frame takes 8 of them, so a buffer of 1024 frames
        // arrives as len 8192.
        auto* self = static_cast<SdlAudioOutput*>(userdata);
        // With allowed changes 0 SDL hands us exactly the format asked for: float stereo.
        self->mMixer->render(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
    }
};

bool SdlAudioOutput::open(Mixer& mixer) {
    // Opening again starts from the closed state, so no callback is running while mMixer is
    // replaced.
    close();
    mMixer = &mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mError = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    mSubsystem = true;
    if (openDevice()) return true;
    std::string first = mError;
    // No usable device: keep time with the dummy driver instead.
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0 && openDevice()) return true;
    mError = first + "; dummy driver: " + mError;
    close();
    return false;
}

bool SdlAudioOutput::openDevice() {
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &Callback::pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        mError = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver ? driver : "";
    // SDL opens a device paused; the callback starts running only from here, when everything it
    // reads is set.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioOutput::close() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice); // waits for a running callback
        mDevice = 0;
    }
    if (mSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystem = false;
    }
    mDriver.clear();
    mMixer = nullptr;
}

} // namespace platform
