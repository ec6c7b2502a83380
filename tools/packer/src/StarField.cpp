/*
 * Generates random stars from a seed and turns stars into a mesh of textured quads. Each star
 * becomes four vertices and six indexes, and the two block methods write these out in the order
 * they are stored. The field order in vertexBlock is the vertex layout, so a reader has to match
 * it.
 */
#include "packer/StarField.h"

#include "packer/ByteWriter.h"
#include "packer/Error.h"

#include <string>

namespace packer {

Bytes StarMesh::vertexBlock() const {
    ByteWriter out;
    for (const StarVertex& v : vertices)
        out.f32(v.x).f32(v.y).f32(v.u).f32(v.v).f32(v.yStart).f32(v.yEnd).f32(v.phase).f32(v.rate);
    return out.take();
}

Bytes StarMesh::indexBlock() const {
    ByteWriter out;
    for (std::uint16_t i : indexes)
        out.u16(i);
    return out.take();
}

StarMesh starMesh(const std::vector<Star>& stars, const UvRect& uv) {
    // Indexes are 16 bits wide: 16384 stars give 65536 vertices, the last being number 65535,
    // which still fits.
    if (stars.size() > 16384)
        throw Error("a star field of " + std::to_string(stars.size()) +
                    " stars needs more than 65536 vertices");
    StarMesh mesh;
    mesh.vertices.reserve(stars.size() * 4);
    mesh.indexes.reserve(stars.size() * 6);
    for (const Star& s : stars) {
        const float h = s.size / 2;
        const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        // Corners: top-left, top-right, bottom-right, bottom-left.
        const float dx[4] = {-h, h, h, -h};
        const float dy[4] = {-h, -h, h, h};
        const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
        const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
        // The corner offset is added to both yStart and yEnd, so the quad keeps its size at either
        // end.
        for (int k = 0; k < 4; ++k)
            mesh.vertices.push_back(StarVertex{s.x + dx[k], s.yStart + dy[k], us[k], vs[k], s.yStart + dy[k],
                                               s.yEnd + dy[k], s.phase, s.rate});
        // Two triangles share the diagonal from corner 0 to corner 2. For the second star first is
        // 4, giving 4, 5, 6 and 4, 6, 7.
        for (std::uint16_t k : {0, 1, 2, 0, 2, 3})
            mesh.indexes.push_back(static_cast<std::uint16_t>(first + k));
    }
    return mesh;
}

std::vector<Star> generateStars(unsigned count, std::uint32_t seed, float side, float size) {
    // The xorshift steps below map zero to zero, so a zero seed would repeat forever and is
    // replaced.
    std::uint32_t state = seed ? seed : 0x9E3779B9u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The result is above 0 and can reach 1, as the largest states round up to 1.0f.
        return static_cast<float>(static_cast<double>(state) / 4294967296.0);
    };
    std::vector<Star> stars;
    stars.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Star s;
        // The four draws per star come in a fixed order; moving one changes the field that a seed
        // yields.
        s.x = next() * side;
        s.yStart = 0;
        s.yEnd = side;
        s.phase = next();
        s.rate = 0.5f + next();
        s.size = size * (0.5f + next());
        stars.push_back(s);
    }
    return stars;
}

} // namespace packer
