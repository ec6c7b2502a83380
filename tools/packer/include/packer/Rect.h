#pragma once
#include <cstdint>

namespace packer {

// A rectangle of an atlas in pixels.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Where a trimmed flip-book frame lies within its whole frame picture (code 7 of a packed assets
// block), in the way the display framework's sub-textures take a frame.
struct FrameRect {
    std::int32_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0;
    bool operator==(const FrameRect&) const = default;
};

} // namespace packer
