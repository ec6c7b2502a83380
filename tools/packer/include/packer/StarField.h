#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <vector>

namespace packer {

// One vertex of the star-field mesh as the raw block "HvezdyVB" stores it: eight f32.
struct StarVertex {
    float x = 0, y = 0;         // position in the layer; the program replaces y
    float u = 0, v = 0;         // texture coordinates in the whole atlas
    float yStart = 0, yEnd = 0; // the ends of the vertex's vertical path
    float phase = 0, rate = 0;  // offset on the path and speed along it
    bool operator==(const StarVertex&) const = default;
};

// One star: a square of `size` units whose centre slides from yStart to yEnd.
struct Star {
    float x = 0;
    float yStart = 0, yEnd = 0;
    float phase = 0, rate = 1;
    float size = 8;
};

// Texture coordinates of the star picture inside its atlas (0 to 1).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct StarMesh {
    std::vector<StarVertex> vertices;
    std::vector<std::uint16_t> indexes; // three a triangle

    Bytes vertexBlock() const; // the bytes of "HvezdyVB"
    Bytes indexBlock() const;  // the bytes of "HvezdyIB"
};

// Four vertices and two triangles a star. Each corner's path is the centre's path shifted by the
// corner's vertical offset, so that the square keeps its height while it slides. Raises Error beyond
// 16384 stars (u16 indexes).
StarMesh starMesh(const std::vector<Star>& stars, const UvRect& uv);
// `count` stars spread over the square 0 to `side` (the layer turns about its pivot (1500, 1500)),
// their paths running the square's height, from a seeded generator (the same seed gives the same
// field).
std::vector<Star> generateStars(unsigned count, std::uint32_t seed, float side = 3000, float size = 8);

} // namespace packer
