/*
 * Turns RGBA bitmaps into SDL cursors and sets them; a handle is the SDL_Cursor pointer itself. A
 * null handle in show stands for the system arrow, which is made on first use and kept in mArrow
 * until the destructor frees it.
 */
#include "platform/display/SdlCursorBackend.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlCursorBackend::~SdlCursorBackend() {
    if (mArrow) SDL_FreeCursor(static_cast<SDL_Cursor*>(mArrow));
}

CursorBackend::Handle SdlCursorBackend::create(const CursorBitmap& b, int hotX, int hotY) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(b.rgba.data()), b.width,
                                                        b.height, 32, b.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // SDL refuses a hot spot outside the picture, so it is clamped: 40 on a width of 32 becomes
    // 31.
    SDL_Cursor* c =
        SDL_CreateColorCursor(s, std::clamp(hotX, 0, b.width - 1), std::clamp(hotY, 0, b.height - 1));
    SDL_FreeSurface(s);
    return c;
}

void SdlCursorBackend::show(Handle cursor) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!cursor) {
        if (!mArrow) mArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursor = mArrow;
    }
    if (cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

void SdlCursorBackend::destroy(Handle cursor) {
    if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

} // namespace platform
