#pragma once
#include "packer/Picture.h"
#include "packer/Triangulator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// A vertex colour of a shape: four reals from 0 to 1, not premultiplied.
struct ShapeColor {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const ShapeColor&) const = default;
    static ShapeColor from(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
};

// A vector shape of a level: filled polygons, each of one colour, triangulated when the level is
// built into its shape buffers. The shape's name is known to the builder only (placements can use
// it); the game finds shapes by id.
class Shape {
public:
    struct Polygon {
        std::vector<Point> points;
        ShapeColor colour;
        std::string origin;
    };

    Shape(std::string name, std::uint16_t id) : mName(std::move(name)), mId(id) {}

    Shape& polygon(std::vector<Point> points, ShapeColor colour);
    // Sets where the last polygon was described (a JSON path); build errors quote it.
    Shape& origin(std::string where);

    const std::string& name() const { return mName; }
    std::uint16_t id() const { return mId; }
    const std::vector<Polygon>& polygons() const { return mPolygons; }

private:
    std::string mName;
    std::uint16_t mId;
    std::vector<Polygon> mPolygons;
};

} // namespace packer
