#include "core/AssetsPerLevel.h"

namespace pellimor {

AssetsPerLevel::AssetsPerLevel(std::string name) : name(std::move(name)) {}

void AssetsPerLevel::dispose() {
    vertexBuffers.clear();
    indexBuffers.clear();
    textureNames.clear();
}

} // namespace pellimor
