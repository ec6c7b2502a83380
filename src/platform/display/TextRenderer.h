#pragma once
#include "platform/gpu/Picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// "left", "center", "right" / "top", "center", "bottom"; unknown names give left and top.
HAlign parseHAlign(std::string_view name);
VAlign parseVAlign(std::string_view name);

// Text set in DejaVu Sans (its bold face where asked) through SDL_ttf. Every font name maps to it:
// the device's sans-serif font on this platform.
class TextRenderer {
public:
    struct Result {
        Picture picture;              // the set lines, premultiplied, cropped to the box
        int offsetX = 0, offsetY = 0; // where the picture lies in the box
    };
    // Sets `text` (UTF-8, "\n" breaks lines) wrapped to boxWidth (no wrapping when 0 or less),
    // aligned in a box of boxWidth x boxHeight, in colour 0xRRGGBB. An empty text gives an empty
    // picture. False with a reason when the font cannot be used.
    static bool render(std::string_view text, double fontSize, bool bold, std::uint32_t color,
                       double boxWidth, double boxHeight, HAlign hAlign, VAlign vAlign, Result& out,
                       std::string& error);
    static std::string fontPath(bool bold);
};

} // namespace platform
