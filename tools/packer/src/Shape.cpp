/*
 * Collects polygons in call order; origin() tags the one added last and does nothing before the
 * first polygon.
 */
#include "packer/Shape.h"

namespace packer {

Shape& Shape::polygon(std::vector<Point> points, ShapeColor colour) {
    mPolygons.push_back(Polygon{std::move(points), colour, {}});
    return *this;
}

Shape& Shape::origin(std::string where) {
    if (!mPolygons.empty()) mPolygons.back().origin = std::move(where);
    return *this;
}

} // namespace packer
