/*
 * Holds a pair of coordinates, compared exactly and without a tolerance.
 */
#pragma once

namespace platform {

struct Point {
    double x = 0, y = 0;
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    bool operator==(const Point&) const = default;
};

} // namespace platform
