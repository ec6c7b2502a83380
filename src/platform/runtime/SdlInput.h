#pragma once
#include <SDL.h>

namespace platform::sdlinput {

// The game's key code for an SDL key, or 0 when the game has none (the key is not dispatched):
// the device's back key (SDLK_AC_BACK) 16777238, Escape 27, space 32, page up 33, page down 34,
// the arrows 37 to 40 (left, up, right, down), the digits 48 to 57 and the letters 65 to 90
// (upper case codes, so "F" is 70).
int keyCode(SDL_Keycode key);

// Signed wheel steps for an SDL wheel event's vertical amount: three steps per notch, positive away
// from the user; a flipped wheel reports its amounts the other way round, so its sign is turned.
int wheelSteps(Sint32 y, Uint32 direction);

} // namespace platform::sdlinput
