#pragma once
#include <algorithm>

namespace platform {

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setTo(double nx, double ny, double w, double h) {
        x = nx;
        y = ny;
        width = w;
        height = h;
    }
    // Half-open on the far edges, as pixels are: (x, y) inside, (x + width, y) outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    void unionWith(const Rectangle& o) {
        if (o.isEmpty()) return;
        if (isEmpty()) {
            *this = o;
            return;
        }
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        setTo(l, t, r - l, b - t);
    }
    void intersectWith(const Rectangle& o) {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            setTo(l, t, 0, 0);
        else
            setTo(l, t, r - l, b - t);
    }
    bool operator==(const Rectangle&) const = default;
};

} // namespace platform
