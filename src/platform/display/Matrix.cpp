/*
 * Changes a matrix in place; scale, rotate and skew act after the transformation it already holds,
 * so they move its translation too.
 */
#include "platform/display/Matrix.h"

#include <cmath>

namespace platform {

bool Matrix::invert() {
    double det = a * d - b * c;
    // An overflowed or NaN determinant is refused like zero. For a = 2, d = 4, tx = 10 the inverse
    // has a = 0.5 and tx = -5.
    if (det == 0 || !std::isfinite(det)) return false;
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
    return true;
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    if (radians == 0) return;
    double cs = std::cos(radians), sn = std::sin(radians);
    setTo(a * cs - b * sn, a * sn + b * cs, c * cs - d * sn, c * sn + d * cs, tx * cs - ty * sn,
          tx * sn + ty * cs);
}

// With equal angles this gives the same result as rotate.
void Matrix::skew(double skewX, double skewY) {
    double sinX = std::sin(skewX), cosX = std::cos(skewX);
    double sinY = std::sin(skewY), cosY = std::cos(skewY);
    setTo(a * cosY - b * sinX, a * sinY + b * cosX, c * cosY - d * sinX, c * sinY + d * cosX,
          tx * cosY - ty * sinX, tx * sinY + ty * cosX);
}

} // namespace platform
