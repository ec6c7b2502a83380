#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {
class VertexBuffer;
class IndexBuffer;
} // namespace platform

namespace pellimor {

// The record of one level in Assets::mLevels: made by the first pack command 1 that names the level,
// disposed and removed when the level is unloaded. It holds what the loader made for the level and
// unloading must release: the level's shape buffers by buffer number and the names of its
// compressed textures (the textures themselves are disposed by unloading, not here).
//
// Runtime movie files (pack command 8) are never decoded, so a level has no clips and no decoders.
class AssetsPerLevel final {
public:
    explicit AssetsPerLevel(std::string name);
    AssetsPerLevel(const AssetsPerLevel&) = delete;
    AssetsPerLevel& operator=(const AssetsPerLevel&) = delete;

    // Disposes every pair of vertex and index buffer and empties the lists.
    void dispose();

    std::string name;
    std::vector<std::shared_ptr<platform::VertexBuffer>> vertexBuffers;
    std::vector<std::shared_ptr<platform::IndexBuffer>> indexBuffers;
    std::vector<std::string> textureNames;
};

} // namespace pellimor
