/*
 * Translates SDL mouse, finger and window-leave events into calls on the framework's
 * TouchProcessor. handle picks the event, toStage converts its position, and fingerId maps SDL's
 * finger ids to small slots held from finger down to finger up. Left-button and motion events
 * first pass the modifier keys on, because the processor consults Ctrl when it starts or moves the
 * mirrored touch.
 */
#include "platform/display/SdlPointerInput.h"

#include "platform/display/Framework.h"

#include <SDL.h>

namespace platform {

SdlPointerInput::SdlPointerInput(Framework& framework, SDL_Window* window)
    : mFramework(framework), mWindow(window) {
    for (long long& f : mFingers)
        f = 0;
}

void SdlPointerInput::toStage(double wx, double wy, double& sx, double& sy) const {
    double px = wx, py = wy;
    if (mWindow) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
        // The drawable can have more pixels than the window has units: with 1600 pixels on 800
        // units, a wx of 100 becomes 200. If a size is zero the position stays unscaled, which
        // also avoids dividing by zero.
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            px = wx * dw / ww;
            py = wy * dh / wh;
        }
    }
    mFramework.drawableToStage(px, py, sx, sy);
}

// Slot i answers to touch id i + 1, as id 0 belongs to the mouse. Only a finger down may claim a
// slot; motion or release of an unknown finger gets -1 and is dropped by the caller.
int SdlPointerInput::fingerId(long long sdlFinger, bool create) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (mFingerUsed[i] && mFingers[i] == sdlFinger) return i + 1;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!mFingerUsed[i]) {
            mFingerUsed[i] = true;
            mFingers[i] = sdlFinger;
            return i + 1;
        }
    return -1; // more fingers than anybody has
}

void SdlPointerInput::syncModifiers() {
    SDL_Keymod mod = SDL_GetModState();
    mFramework.touchProcessor().setModifiers((mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0);
}

bool SdlPointerInput::handle(const SDL_Event& e) {
    TouchProcessor& tp = mFramework.touchProcessor();
    double sx, sy;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        syncModifiers();
        toStage(e.motion.x, e.motion.y, sx, sy);
        tp.mouseMove(sx, sy);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        syncModifiers();
        toStage(e.button.x, e.button.y, sx, sy);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            tp.mouseDown(sx, sy);
        else
            tp.mouseUp(sx, sy);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        if (mWindow) SDL_GetWindowSize(mWindow, &ww, &wh);
        // SDL gives finger positions as fractions of the window, so 0.5 on a width of 800 becomes
        // 400 before toStage.
        toStage(e.tfinger.x * ww, e.tfinger.y * wh, sx, sy);
        int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return true;
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        tp.enqueue(id, phase, sx, sy);
        // The slot is freed after the Ended input has taken its id; the next finger down may reuse
        // it.
        if (e.type == SDL_FINGERUP) mFingerUsed[id - 1] = false;
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
            tp.mouseLeave();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace platform
