/*
 * Splits a simple polygon into triangles by ear clipping and returns indexes into the given
 * points, three per triangle. It cuts off one corner at a time until three vertices are left.
 * Either winding is accepted, and the triangles keep it.
 */
#include "packer/Triangulator.h"

#include "packer/Error.h"

#include <cmath>
#include <string>

namespace packer {

namespace {
// Twice the signed area of triangle abc: its sign tells the turning direction at b, and 0 means a
// straight line. Doubles reduce the rounding error of the float inputs.
double cross(const Point& a, const Point& b, const Point& c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Whether p lies inside triangle abc or on its border; `sign` is the polygon's winding.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c, double sign) {
    return cross(a, b, p) * sign >= 0 && cross(b, c, p) * sign >= 0 && cross(c, a, p) * sign >= 0;
}
} // namespace

std::vector<std::uint32_t> triangulate(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    if (n < 3) throw Error("a polygon needs at least 3 points, not " + std::to_string(n));
    double area2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % n];
        area2 += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // Written as a negated comparison so that a NaN area is rejected too.
    if (!(std::fabs(area2) > 1e-12)) throw Error("the polygon has no area");
    const double sign = area2 > 0 ? 1.0 : -1.0;

    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i)
        ring[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> triangles;
    triangles.reserve((n - 2) * 3);

    // Each pass removes one vertex or throws, so the loop ends. The unit square 0,0 1,0 1,1 0,1
    // first clips corner 0 as 3, 0, 1 and leaves 1, 2, 3 as the last triangle.
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            std::uint32_t a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            if (cross(points[a], points[b], points[c]) * sign <= 0) continue; // reflex or straight
            bool empty = true;
            for (std::uint32_t other : ring) {
                // Compares indexes, not positions, so a separate vertex that coincides with a
                // corner still blocks the ear.
                if (other == a || other == b || other == c) continue;
                if (inTriangle(points[other], points[a], points[b], points[c], sign)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a vertex that lies on a straight line between its neighbours, if any.
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            std::uint32_t a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            if (cross(points[a], points[b], points[c]) == 0) {
                // Removed without a triangle, so the result can have fewer than n - 2 triangles.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped) throw Error("the polygon is not simple (its edges cross)");
    }
    // The last three vertices may lie on a line, in which case they add nothing.
    if (cross(points[ring[0]], points[ring[1]], points[ring[2]]) * sign > 0)
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    if (triangles.empty()) throw Error("the polygon has no area");
    return triangles;
}

} // namespace packer
