#include "LoaderPictures.h"

#include <algorithm>
#include <array>
#include <string>

namespace artgen {

namespace {
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 24;
constexpr int kFigureRight = 128; // frames end left of the bar at x 133
constexpr int kFigureBottom = 200;
constexpr float kGround = 194; // where the mushroom stands, in figure space
constexpr float kCentreX = 83; // between the frames' left edges (27 to 38) and the right edge

struct Frame {
    int x, y;      // position of the frame in the figure
    float lift;    // height above the ground
    float stretch; // vertical scale; the width takes the opposite share
};

// One bounce: rest, take-off, top, falling, landing squash, recovery.
constexpr std::array<Frame, 8> kFrames{{
    {38, 59, 0, 1.00f},
    {38, 51, 26, 1.07f},
    {34, 44, 50, 1.00f},
    {27, 51, 44, 0.98f},
    {30, 50, 26, 1.05f},
    {36, 61, 8, 1.06f},
    {38, 50, 0, 0.84f},
    {34, 53, 0, 0.93f},
}};

const Colour kCap = Colour::rgb(0xd8402f);
const Colour kCapLine = Colour::rgb(0x5a1a14);
const Colour kStem = Colour::rgb(0xf3e6c8);
const Colour kStemLine = Colour::rgb(0x6b5a40);
const Colour kGills = Colour::rgb(0xb8a07a);
const Colour kDots = Colour::rgb(0xfff7ea);
const Colour kEyes = Colour::rgb(0x2a1e14);

// The mushroom in its own space: the base of the stem at the origin, y upwards negative.
void drawMushroom(Canvas& canvas, const Frame& f) {
    const float baseY = kGround - f.lift;
    const float sy = f.stretch;
    const float sx = 1.0f + (1.0f - f.stretch) * 0.8f;
    const float scale = std::min(sx, sy);
    auto local = [=](Vec2 p) { return Vec2{(p.x - kCentreX) / sx, (p.y - baseY) / sy}; };
    auto field = [=](auto shape) { return [=](Vec2 p) { return shape(local(p)) * scale; }; };

    auto stem = [](Vec2 q) { return box(q, {0, -30}, {15, 30}, 12); };
    auto cap = [](Vec2 q) { return std::max(ellipse(q, {0, -62}, {38, 32}), q.y + 52); };
    auto gills = [](Vec2 q) { return ellipse(q, {0, -52}, {34, 6}); };
    auto dots = [cap](Vec2 q) {
        float d = std::min({circle(q, {-18, -78}, 7), circle(q, {10, -85}, 5), circle(q, {22, -66}, 6),
                            circle(q, {-4, -63}, 4), circle(q, {-30, -60}, 4)});
        return std::max(d, cap(q) + 2);
    };
    auto eyes = [](Vec2 q) { return std::min(ellipse(q, {-7, -36}, {3, 5}), ellipse(q, {7, -36}, {3, 5})); };
    auto shine = [](Vec2 q) { return std::min(circle(q, {-6, -38}, 1.2f), circle(q, {8, -38}, 1.2f)); };
    auto cheeks = [](Vec2 q) { return std::min(circle(q, {-11, -26}, 3), circle(q, {11, -26}, 3)); };
    auto mouth = [](Vec2 q) { return capsule(q, {-3, -24}, {3, -24}, 1); };

    // The shadow stays on the ground and shrinks as the mushroom rises.
    float shadowWidth = 30 * (1.0f - f.lift / 110.0f) * sx;
    canvas.fill(
        [=](Vec2 p) {
            return ellipse(p, {kCentreX, kGround + 1}, {shadowWidth, 4.5f});
        },
        Colour::rgb(0x000000, 0.35f * (1.0f - f.lift / 90.0f)));

    canvas.outlined(field(stem), kStem, kStemLine, 2);
    canvas.fill(field(gills), kGills);
    canvas.outlined(field(cap), kCap, kCapLine, 2);
    canvas.fill(field(dots), kDots);
    canvas.fill(field(eyes), kEyes);
    canvas.fill(field(shine), Colour::rgb(0xffffff));
    canvas.fill(field(cheeks), Colour::rgb(0xf08c8c, 0.55f));
    canvas.fill(field(mouth), kEyes);
}

Canvas barBackground() {
    Canvas c(kBarWidth, kBarHeight);
    Vec2 centre{kBarWidth / 2.0f, kBarHeight / 2.0f};
    c.outlined(
        [=](Vec2 p) {
            return box(p, centre, {kBarWidth / 2.0f - 3, kBarHeight / 2.0f - 3}, 9);
        },
        Colour::rgb(0x2b2433, 0.92f), Colour::rgb(0xe8d9b0), 2);
    c.fill(
        [=](Vec2 p) {
            return box(p, centre, {kBarWidth / 2.0f - 6, kBarHeight / 2.0f - 6}, 6);
        },
        Colour::rgb(0x17121c));
    return c;
}

// The fill lies exactly in the background's groove.
Canvas barFill() {
    Canvas c(kBarWidth, kBarHeight);
    Vec2 centre{kBarWidth / 2.0f, kBarHeight / 2.0f};
    const Colour left = Colour::rgb(0xf08a24), right = Colour::rgb(0xffd84a);
    c.fill(
        [=](Vec2 p) {
            return box(p, centre, {kBarWidth / 2.0f - 6, kBarHeight / 2.0f - 6}, 6);
        },
        [=](Vec2 p) { return Colour::mix(left, right, p.x / kBarWidth); });
    c.fill(
        [=](Vec2 p) {
            return box(p, {centre.x, centre.y - 2.5f}, {kBarWidth / 2.0f - 12, 1.5f}, 1.5f);
        },
        Colour::rgb(0xffffff, 0.35f));
    return c;
}
} // namespace

std::vector<NamedPicture> loaderPictures() {
    std::vector<NamedPicture> out;
    out.push_back({"loader/_0A.png", barBackground()});
    out.push_back({"loader/_0B.png", barFill()});
    for (std::size_t i = 0; i < kFrames.size(); ++i) {
        const Frame& f = kFrames[i];
        Canvas figure(kFigureRight, kFigureBottom);
        drawMushroom(figure, f);
        out.push_back({"loader/_" + std::to_string(i + 1) + ".png",
                       figure.crop(f.x, f.y, kFigureRight - f.x, kFigureBottom - f.y)});
    }
    return out;
}

} // namespace artgen
