#include "CursorPictures.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace artgen {

namespace {
using pellimor::CursorSet;
using pellimor::CursorShape;

const Colour kFill = Colour::rgb(0xffffff);
const Colour kPressed = Colour::rgb(0xcfd4da);
const Colour kLine = Colour::rgb(0x1a1a1a);

// Every drawing keeps a clear pixel at each edge of its picture.
struct Style {
    int side;
    float k;    // drawing scale of the set
    float hand; // the hand's scale, which its hot spot near the top leaves less room for
    float line; // outline width
};

Style styleOf(CursorSet set) {
    return set == CursorSet::Small ? Style{pellimor::cursorPictureSide(set), 1.0f, 1.0f, 1.0f}
                                   : Style{pellimor::cursorPictureSide(set), 1.35f, 1.25f, 1.35f};
}

// The centre of the hot spot pixel.
Vec2 hotSpot(CursorSet set, CursorShape shape) {
    const pellimor::CursorArt& art = pellimor::cursorArt(set, shape);
    return {static_cast<float>(art.hotSpotX) + 0.5f, static_cast<float>(art.hotSpotY) + 0.5f};
}

Canvas cross(const Style& s, Vec2 h) {
    Canvas c(s.side, s.side);
    const float arm = 5.5f * s.k, r = s.k;
    c.outlined(
        [=](Vec2 p) {
            return std::min(capsule(p, {h.x - arm, h.y}, {h.x + arm, h.y}, r),
                            capsule(p, {h.x, h.y - arm}, {h.x, h.y + arm}, r));
        },
        kFill, kLine, s.line);
    return c;
}

// A hand pointing up, the tip of the index finger on the hot spot.
Canvas hand(const Style& s, Vec2 h, bool pressed) {
    Canvas c(s.side, s.side);
    const float k = s.hand;
    auto at = [=](float x, float y) { return Vec2{h.x + x * k, h.y + y * k}; };
    auto shape = [=](Vec2 p) {
        float d = capsule(p, at(0, 1), at(0, 7), 2 * k);                       // index finger
        d = std::min(d, box(p, at(3.5f, 10.3f), {5 * k, 3.2f * k}, 2.5f * k)); // palm
        d = std::min(d, capsule(p, at(3.5f, 6.5f), at(3.5f, 8), 1.6f * k));    // knuckles
        d = std::min(d, capsule(p, at(6, 7), at(6, 8.5f), 1.5f * k));
        d = std::min(d, capsule(p, at(8.2f, 8), at(8.2f, 9.5f), 1.3f * k));
        d = std::min(d, capsule(p, at(-1, 9.5f), at(-3, 7.5f), 1.5f * k)); // thumb
        return d;
    };
    c.outlined(shape, pressed ? kPressed : kFill, kLine, s.line);
    if (pressed)
        c.fill(
            [=](Vec2 p) {
                return std::min({capsule(p, at(-2.6f, -2.2f), at(-4, -3.6f), 0.6f * k),
                                 capsule(p, at(0, -3), at(0, -4.8f), 0.6f * k),
                                 capsule(p, at(2.6f, -2.2f), at(4, -3.6f), 0.6f * k)});
            },
            kLine);
    return c;
}

// Two footprints stepping in turn; the foot in the air is drawn lighter.
Canvas feet(const Style& s, Vec2 h, int frame) {
    Canvas c(s.side, s.side);
    const float k = s.k;
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(frame) / 12.0f;
    const float step = k * std::sin(t);
    const bool leftLifted = frame >= 3 && frame < 9;
    auto foot = [=](Vec2 centre) {
        return [=](Vec2 p) {
            float d = ellipse(p, centre, {1.8f * k, 2.5f * k});
            for (float dx : {-1.1f, 0.0f, 1.1f})
                d = std::min(d, circle(p, {centre.x + dx * k, centre.y - 3.1f * k}, 0.65f * k));
            return d;
        };
    };
    c.outlined(foot({h.x - 2.6f * k, h.y + step}), leftLifted ? kPressed : kFill, kLine, s.line);
    c.outlined(foot({h.x + 2.6f * k, h.y - step}), leftLifted ? kFill : kPressed, kLine, s.line);
    return c;
}

// An arrow through the hot spot, pointing along (dx, dy).
Canvas arrow(const Style& s, Vec2 h, float dx, float dy) {
    Canvas c(s.side, s.side);
    const float k = s.k;
    // Pointing up in its own frame: tip, head, shaft.
    const std::array<Vec2, 7> up{{{0, -7}, {6, 0}, {2, 0}, {2, 7}, {-2, 7}, {-2, 0}, {-6, 0}}};
    std::array<Vec2, 7> points{};
    for (std::size_t i = 0; i < up.size(); ++i) {
        // Rotate so that (0, -1) turns into (dx, dy).
        float x = up[i].x * k, y = up[i].y * k;
        points[i] = {h.x + x * -dy - y * dx, h.y + x * dx + y * -dy};
    }
    c.outlined([points](Vec2 p) { return polygon(p, points); }, kFill, kLine, s.line);
    return c;
}
} // namespace

std::vector<NamedPicture> cursorPictures(CursorSet set) {
    const Style s = styleOf(set);
    const std::string dir = std::string("cursor/") + (set == CursorSet::Small ? "small" : "large") + "/";
    std::vector<NamedPicture> out;
    out.push_back({dir + "normal.png", cross(s, hotSpot(set, CursorShape::Normal))});
    out.push_back({dir + "hand.png", hand(s, hotSpot(set, CursorShape::Hand), false)});
    out.push_back({dir + "handDown.png", hand(s, hotSpot(set, CursorShape::HandDown), true)});
    for (int i = 0; i < pellimor::cursorArt(set, CursorShape::Walk).frames; ++i)
        out.push_back(
            {dir + "walk" + std::to_string(i + 1) + ".png", feet(s, hotSpot(set, CursorShape::Walk), i)});
    out.push_back({dir + "up.png", arrow(s, hotSpot(set, CursorShape::Up), 0, -1)});
    out.push_back({dir + "down.png", arrow(s, hotSpot(set, CursorShape::Down), 0, 1)});
    out.push_back({dir + "right.png", arrow(s, hotSpot(set, CursorShape::Right), 1, 0)});
    out.push_back({dir + "left.png", arrow(s, hotSpot(set, CursorShape::Left), -1, 0)});
    return out;
}

} // namespace artgen
