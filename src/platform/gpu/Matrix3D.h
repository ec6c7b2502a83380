#pragma once

namespace platform {

// A 4x4 matrix of floats in column-major order (m[column * 4 + row]), as the GPU takes it.
struct Matrix3D {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float at(int row, int column) const { return m[column * 4 + row]; }
    void set(int row, int column, float v) { m[column * 4 + row] = v; }
    void identity() { *this = Matrix3D{}; }
    // One row as four floats: what a program needs to take the product with dot products.
    void row(int r, float out[4]) const {
        for (int c = 0; c < 4; ++c)
            out[c] = at(r, c);
    }
    void column(int c, float out[4]) const {
        for (int r = 0; r < 4; ++r)
            out[r] = at(r, c);
    }
    // (x, y, 0, 1) transformed; the x and y of the result.
    void transform2D(float x, float y, float& ox, float& oy) const {
        ox = at(0, 0) * x + at(0, 1) * y + at(0, 3);
        oy = at(1, 0) * x + at(1, 1) * y + at(1, 3);
    }
    // this = a * b
    static Matrix3D multiply(const Matrix3D& a, const Matrix3D& b) {
        Matrix3D r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += a.at(i, k) * b.at(k, j);
                r.set(i, j, s);
            }
        return r;
    }
};

} // namespace platform
