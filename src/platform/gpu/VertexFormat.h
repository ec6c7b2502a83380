#pragma once

namespace platform {

// The shape of one vertex attribute: one to four 32-bit floats.
enum class VertexFormat { Float1 = 1, Float2 = 2, Float3 = 3, Float4 = 4 };

constexpr int componentCount(VertexFormat f) {
    return static_cast<int>(f);
}

} // namespace platform
