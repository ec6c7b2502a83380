#pragma once
#include "platform/display/Point.h"

namespace platform {

// A 2D affine transformation: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
        a = na;
        b = nb;
        c = nc;
        d = nd;
        tx = ntx;
        ty = nty;
    }
    void identity() { setTo(1, 0, 0, 1, 0, 0); }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // This transformation followed by m.
    void concat(const Matrix& m) {
        setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx,
              tx * m.b + ty * m.d + m.ty);
    }
    // m followed by this transformation (inline: the render walk does it for every child).
    void prepend(const Matrix& m) {
        Matrix r = m;
        r.concat(*this);
        *this = r;
    }
    // False (and unchanged) for a singular matrix.
    bool invert();
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    void rotate(double radians);
    // Skews by the two angles (as the display properties skewX and skewY do).
    void skew(double skewX, double skewY);

    void transformPoint(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    void transformPoint(const Point& p, Point& out) const { transformPoint(p.x, p.y, out.x, out.y); }
    bool operator==(const Matrix&) const = default;
};

} // namespace platform
