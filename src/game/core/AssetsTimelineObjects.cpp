// The getters of Assets that make timeline objects and shapes, from the timeline classes' pools.
#include "core/Assets.h"
#include "display/TimelineMovie.h"
#include "display/TimelineShape2.h"
#include "display/TimelineSprite.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/VertexBuffer.h"

#include <stdexcept>
#include <string>

namespace pellimor {

namespace {
// The id is unsigned, so the upper bound is the whole test: with a capacity of 600, id 599 passes
// and 600 throws.
void checkSlot(const char* table, std::uint32_t id, std::size_t capacity) {
    if (id >= capacity)
        throw std::out_of_range(std::string("[ASSETS] id out of range: ") + table + " " + std::to_string(id));
}
} // namespace

// A free pooled object is rebuilt with init(); otherwise a new one is made from the definition and
// added to the pool. Id and name are set on a new object only, since the pool at an id holds
// objects made for that id.
std::shared_ptr<TimelineObject> Assets::getTimelineObjectByID(std::uint32_t id, bool touchable) {
    checkSlot("mPoolTimelineObjects", id, kSpriteDefinitionSlots);
    auto& pool = mPoolTimelineObjects[id];
    std::shared_ptr<TimelineObject> object = pool.firstFree();
    if (object) {
        // Taken out of the walk first: rebuilding may ask for this id again.
        object->init();
    } else {
        const TimelineClass made = timelineClassOf(id);
        const TimelineMemoryBlock& definition = *spriteDefinitions[id];
        if (made == TimelineClass::Sprite)
            object = TimelineSprite::fromPool(definition);
        else
            object = TimelineMovie::fromPool(definition, kTimelineFps);
        object->setId(static_cast<std::int32_t>(id));
        auto name = mNamesByIDs.find(id);
        object->setName(name == mNamesByIDs.end() ? std::string() : name->second);
        pool.add(object);
    }
    // Set on both paths, because a reused object may still carry the flag of its previous use.
    object->setTouchable(touchable);
    return object;
}

std::shared_ptr<TimelineShape2> Assets::getTimelineShapeByID(std::uint32_t id) {
    checkSlot("shape2Definitions", id, kShapeDefinitionSlots);
    auto& pool = mPoolTimelineShapes[id];
    if (std::shared_ptr<TimelineShape2> free = pool.firstFree()) return free;
    const std::optional<TimelineShape2Definition>& definition = shape2Definitions[id];
    if (!definition) throw std::runtime_error("Unknown shape definition! " + std::to_string(id));
    // A definition that does not match its level's buffers would draw outside them.
    std::shared_ptr<AssetsPerLevel> level;
    // unloadLevel leaves the level's key in place with a null record, so finding the key is not
    // enough and `level` is tested first below.
    if (auto found = mLevels.find(definition->levelName); found != mLevels.end()) level = found->second;
    const std::size_t buffer = definition->bufferNumber;
    // The buffer number is checked against both lists before it indexes one. The sum is taken in
    // 64 bits so that it cannot wrap: first index 30 with 4 triangles needs 30 + 12 = 42 indices,
    // which fits a buffer of 42 but not one of 41.
    const bool fits = level && buffer < level->vertexBuffers.size() && buffer < level->indexBuffers.size() &&
                      level->indexBuffers[buffer] &&
                      std::uint64_t{definition->firstIndex} + std::uint64_t{definition->numTriangles} * 3 <=
                          static_cast<std::uint64_t>(level->indexBuffers[buffer]->numIndices());
    if (!fits) throw std::runtime_error("Unknown shape definition! " + std::to_string(id));
    std::shared_ptr<TimelineShape2> shape = TimelineShape2::fromPool(
        level, static_cast<int>(buffer), definition->firstIndex, definition->numTriangles);
    pool.add(shape);
    return shape;
}

} // namespace pellimor
