/*
 * Picks touches out of the event by target, phase and id, using one test for the single and the
 * list query.
 */
#include "platform/display/TouchEvent.h"

namespace platform {

namespace {
bool matches(const Touch* t, const DisplayObject* target, std::optional<TouchPhase> phase, int id) {
    if (phase && t->phase() != *phase) return false;
    // Touch 0 is the mouse and must stay searchable, so only a negative id means any.
    if (id >= 0 && t->id() != id) return false;
    return !target || t->isTouching(target);
}
} // namespace

Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (Touch* t : mTouches)
        if (matches(t, target, phase, id)) return t;
    return nullptr;
}

void TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase,
                            std::vector<Touch*>& out) const {
    for (Touch* t : mTouches)
        if (matches(t, target, phase, -1)) out.push_back(t);
}

} // namespace platform
