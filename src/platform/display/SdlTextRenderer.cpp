/*
 * Sets a string with SDL_ttf and copies the part that lies inside the requested box into an RGBA
 * picture. render fetches a cached font, draws the wrapped lines, converts them to a fixed byte
 * order, places the block by its alignments, crops it and premultiplies it. The reported offsets
 * tell the caller where the cropped picture belongs in the box.
 */
#include "platform/display/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#ifndef PELLIMOR_FONT_DIR
#define PELLIMOR_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform {

namespace {
// Fonts stay open for the run; there are few sizes.
TTF_Font* font(int size, bool bold, std::string& error) {
    static bool initialised = false;
    static std::map<std::pair<int, bool>, TTF_Font*> fonts;
    // The flag is set only after a successful start, so a failed one is tried again at the next
    // call.
    if (!initialised) {
        if (TTF_Init() != 0) {
            error = std::string("cannot start the font library: ") + TTF_GetError();
            return nullptr;
        }
        initialised = true;
    }
    // Size and weight together name a font: 12 regular and 12 bold are two entries. A font that
    // fails to open is not stored, so the next request tries again.
    auto key = std::make_pair(size, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(TextRenderer::fontPath(bold).c_str(), size);
    if (!f) {
        error = std::string("cannot open the font ") + TextRenderer::fontPath(bold) + ": " + TTF_GetError();
        return nullptr;
    }
    fonts.emplace(key, f);
    return f;
}
} // namespace

HAlign parseHAlign(std::string_view n) {
    if (n == "center") return HAlign::Center;
    if (n == "right") return HAlign::Right;
    return HAlign::Left;
}

VAlign parseVAlign(std::string_view n) {
    if (n == "center") return VAlign::Center;
    if (n == "bottom") return VAlign::Bottom;
    return VAlign::Top;
}

std::string TextRenderer::fontPath(bool bold) {
    return std::string(PELLIMOR_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

bool TextRenderer::render(std::string_view text, double fontSize, bool bold, std::uint32_t color,
                          double boxWidth, double boxHeight, HAlign hAlign, VAlign vAlign, Result& out,
                          std::string& error) {
    out = Result{};
    if (text.empty()) return true;
    // Rounded to a whole size and then held in range: 12.5 gives 13, and 0.2 rounds to 0 and is
    // raised to 1.
    int size = static_cast<int>(std::lround(fontSize));
    size = std::clamp(size, 1, 512);
    TTF_Font* f = font(size, bold, error);
    if (!f) return false;
    // The alignment is a setting of the font object, which other texts share through the cache, so
    // it is set before each drawing. It aligns the lines with each other; ox below places the
    // whole block.
    TTF_SetFontWrappedAlign(f, hAlign == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : hAlign == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color c{static_cast<Uint8>((color >> 16) & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                static_cast<Uint8>(color & 0xFF), 255};
    std::string s(text);
    int wrap = boxWidth > 0 ? static_cast<int>(boxWidth) : 0;
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, static_cast<Uint32>(wrap));
    if (!surf) {
        // A text of only line breaks, or one the font cannot set: nothing to draw.
        return true;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on every machine, which lets the rows be
    // copied as plain bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) {
        error = std::string("cannot convert the text picture: ") + SDL_GetError();
        return false;
    }
    // Without a box size the text's own size serves as the box, so the offset on that axis is 0
    // and nothing is cropped.
    int boxW = boxWidth > 0 ? static_cast<int>(std::ceil(boxWidth)) : rgba->w;
    int boxH = boxHeight > 0 ? static_cast<int>(std::ceil(boxHeight)) : rgba->h;
    // The offset is negative when the text is larger than the box. Text 140 wide, centred in 100,
    // gives ox = -20; the crop then keeps columns 20 to 119 and offsetX ends up as 0.
    int ox = hAlign == HAlign::Center ? (boxW - rgba->w) / 2 : hAlign == HAlign::Right ? boxW - rgba->w : 0;
    int oy = vAlign == VAlign::Center ? (boxH - rgba->h) / 2 : vAlign == VAlign::Bottom ? boxH - rgba->h : 0;
    // Crop to the box.
    int sx0 = std::max(0, -ox), sy0 = std::max(0, -oy);
    int sx1 = std::min(rgba->w, boxW - ox), sy1 = std::min(rgba->h, boxH - oy);
    if (sx1 > sx0 && sy1 > sy0) {
        Picture& p = out.picture;
        p.width = sx1 - sx0;
        p.height = sy1 - sy0;
        p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
        SDL_LockSurface(rgba);
        // Copied row by row because the surface's pitch may be longer than its visible pixels.
        for (int y = 0; y < p.height; ++y)
            std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::size_t>(y + sy0) * rgba->pitch +
                            static_cast<std::size_t>(sx0) * 4,
                        static_cast<std::size_t>(p.width) * 4);
        SDL_UnlockSurface(rgba);
        p.premultiply();
        out.offsetX = ox + sx0;
        out.offsetY = oy + sy0;
    }
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace platform
