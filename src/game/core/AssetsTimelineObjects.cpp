// The getters of Assets that make timeline objects and shapes. They need the timeline classes
// (TimelineSprite, TimelineMovie, TimelineShape2 and their class pools); until those are built,
// a request that finds no definition raises its error and one that would make an object stops at
// the choice of class.
#include "core/Assets.h"

#include <stdexcept>
#include <string>

namespace pellimor {

std::shared_ptr<TimelineObject> Assets::getTimelineObjectByID(std::uint32_t id, bool /*touchable*/) {
    const TimelineClass made = timelineClassOf(id);
    throw std::logic_error(std::string("[ASSETS] the timeline classes are not built: no ") +
                           (made == TimelineClass::Sprite ? "TimelineSprite" : "TimelineMovie") + " for " +
                           std::to_string(id));
}

std::shared_ptr<TimelineShape2> Assets::getTimelineShapeByID(std::uint32_t id) {
    if (id >= kShapeDefinitionSlots)
        throw std::out_of_range("[ASSETS] id out of range: shape2Definitions " + std::to_string(id));
    if (!shape2Definitions[id]) throw std::runtime_error("Unknown shape definition! " + std::to_string(id));
    throw std::logic_error("[ASSETS] the timeline classes are not built: no TimelineShape2 for " + std::to_string(id));
}

} // namespace pellimor
