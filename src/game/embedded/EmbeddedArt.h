#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellimor {

// Pictures built into the program, as PNG bytes that live for the whole run: the loader screen's
// ten pictures and the mouse cursors in a small and a large set. Everything else the game shows comes
// from the level packs. The pictures are drawn by tools/artgen at build time.
//
// Names:
//   "_0A"          the progress bar's background, 300 x 24
//   "_0B"          the progress bar's fill, also used as its mask, 300 x 24
//   "_1" .. "_8"   the loader figure's eight frames (a bouncing mushroom); each picture is cut so
//                  that, placed at its frame's position, the figure stands on the same ground line
//   "cursor/small/<picture>", "cursor/large/<picture>", <picture> being one of "normal", "hand",
//                  "handDown", "walk1" .. "walk12", "up", "down", "right", "left"
//
// An unknown name gives an empty span.
std::span<const std::uint8_t> embeddedPicture(std::string_view name);

// Every name above: the loader pictures, then the small set, then the large set.
std::span<const std::string_view> embeddedPictureNames();

// The two cursor sets; the hub registers the large one when the screen scale is above 1.
enum class CursorSet { Small, Large };

// The pictures of a cursor set, one native cursor each ("walk" animates twelve of them).
enum class CursorShape { Normal, Hand, HandDown, Walk, Up, Down, Right, Left };

// One native cursor of a set: the picture name part, its frames (the walk's are named "walk1" to
// "walk12"), their rate, and the pixel of the picture that marks the pointer position.
struct CursorArt {
    CursorShape shape;
    std::string_view picture;
    int frames;
    int framesPerSecond; // 0 for a still cursor
    int hotSpotX;
    int hotSpotY;
};

inline constexpr std::array<CursorArt, 8> kSmallCursors{{
    {CursorShape::Normal, "normal", 1, 0, 8, 9},
    {CursorShape::Hand, "hand", 1, 0, 8, 8},
    {CursorShape::HandDown, "handDown", 1, 0, 8, 8},
    {CursorShape::Walk, "walk", 12, 30, 14, 18},
    {CursorShape::Up, "up", 1, 0, 11, 11},
    {CursorShape::Down, "down", 1, 0, 11, 11},
    {CursorShape::Right, "right", 1, 0, 11, 11},
    {CursorShape::Left, "left", 1, 0, 11, 11},
}};

inline constexpr std::array<CursorArt, 8> kLargeCursors{{
    {CursorShape::Normal, "normal", 1, 0, 14, 15},
    {CursorShape::Hand, "hand", 1, 0, 12, 11},
    {CursorShape::HandDown, "handDown", 1, 0, 12, 11},
    {CursorShape::Walk, "walk", 12, 30, 17, 17},
    {CursorShape::Up, "up", 1, 0, 16, 16},
    {CursorShape::Down, "down", 1, 0, 16, 16},
    {CursorShape::Right, "right", 1, 0, 16, 16},
    {CursorShape::Left, "left", 1, 0, 16, 16},
}};

// Every cursor picture of a set is a square of this side.
constexpr int cursorPictureSide(CursorSet set) {
    return set == CursorSet::Small ? 24 : 32;
}

constexpr const std::array<CursorArt, 8>& cursorArts(CursorSet set) {
    return set == CursorSet::Small ? kSmallCursors : kLargeCursors;
}

constexpr const CursorArt& cursorArt(CursorSet set, CursorShape shape) {
    return cursorArts(set)[static_cast<std::size_t>(shape)];
}

// The name of a cursor picture for `embeddedPicture`: "cursor/small/hand", "cursor/large/walk7".
// `frame` (1 to the cursor's frame count) counts only for the walk.
std::string cursorPictureName(CursorSet set, CursorShape shape, int frame = 1);

} // namespace pellimor
