/*
 * Translates SDL key and wheel values into the numbers the native stage takes; both functions keep
 * no state and leave it to the caller to drop a result of 0.
 */
#include "platform/runtime/SdlInput.h"

#include "platform/events/KeyboardEvent.h"

namespace platform::sdlinput {

int keyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_AC_BACK:
        return Keys::BACK;
    case SDLK_ESCAPE:
        return Keys::ESCAPE;
    case SDLK_SPACE:
        return Keys::SPACE;
    case SDLK_PAGEUP:
        return Keys::PAGE_UP;
    case SDLK_PAGEDOWN:
        return Keys::PAGE_DOWN;
    case SDLK_LEFT:
        return Keys::LEFT;
    case SDLK_UP:
        return Keys::UP;
    case SDLK_RIGHT:
        return Keys::RIGHT;
    case SDLK_DOWN:
        return Keys::DOWN;
    default:
        break;
    }
    // SDL's codes for digits and for letters run without gaps, so an offset is enough: SDLK_f is 5
    // past SDLK_a and gives 'A' + 5 = 70.
    if (key >= SDLK_0 && key <= SDLK_9) return Keys::DIGIT_0 + (key - SDLK_0);
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    return 0;
}

int wheelSteps(Sint32 y, Uint32 direction) {
    // A wheel moves a few notches per event; the bound keeps a bogus amount from overflowing.
    const Sint32 notches = y > 1000000 ? 1000000 : (y < -1000000 ? -1000000 : y);
    // At most 3000000 either way, so neither the product nor its negation overflows.
    const int steps = static_cast<int>(notches) * 3;
    return direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
}

} // namespace platform::sdlinput
