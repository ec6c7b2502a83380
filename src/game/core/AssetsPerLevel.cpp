/*
 * Releases the buffers a level owns, then empties its lists, so a second dispose finds nothing
 * left to do.
 */
#include "core/AssetsPerLevel.h"

#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/VertexBuffer.h"

namespace pellimor {

AssetsPerLevel::AssetsPerLevel(std::string name) : name(std::move(name)) {}

void AssetsPerLevel::dispose() {
    for (std::size_t i = 0; i < vertexBuffers.size(); ++i) {
        if (vertexBuffers[i]) vertexBuffers[i]->dispose();
        // The bound check allows fewer index buffers than vertex buffers.
        if (i < indexBuffers.size() && indexBuffers[i]) indexBuffers[i]->dispose();
    }
    textureNames.clear();
    vertexBuffers.clear();
    indexBuffers.clear();
}

} // namespace pellimor
