#pragma once
#include <algorithm>
#include <cmath>
#include <span>

// Signed distance fields in pixels (negative inside), from which the canvas draws anti-aliased
// shapes. Combine with std::min (union), std::max (intersection) and max(a, -b) (a without b).
namespace artgen {

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

inline float circle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

// An axis-aligned box given by its centre and half size, with rounded corners.
inline float box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0) {
    Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A segment from a to b, thickened by radius.
inline float capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
    return length(pa - ba * h) - radius;
}

// An axis-aligned ellipse; the distance is a close estimate near the outline.
inline float ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    Vec2 d = p - centre;
    float k0 = length({d.x / radii.x, d.y / radii.y});
    float k1 = length({d.x / (radii.x * radii.x), d.y / (radii.y * radii.y)});
    if (k1 == 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

// A simple polygon (either winding).
inline float polygon(Vec2 p, std::span<const Vec2> v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        d = std::min(d, dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

} // namespace artgen
