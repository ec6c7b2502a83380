#pragma once
#include <cstdint>
#include <vector>

namespace packer {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

// Ear-clipping triangulation of a simple polygon (convex or concave, no holes, either winding):
// indexes into `points`, three a triangle, every triangle wound like the polygon. Raises Error for
// fewer than 3 points, a polygon without area, or one that is not simple.
std::vector<std::uint32_t> triangulate(const std::vector<Point>& points);

} // namespace packer
