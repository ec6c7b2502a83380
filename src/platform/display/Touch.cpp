/*
 * Holds a touch's captured target chain and converts its positions into the space of a given
 * object, or leaves them global when the space is null.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

void Touch::setTarget(std::shared_ptr<DisplayObject> target) {
    mTarget = std::move(target);
    mChain.clear();
    // The chain holds shared pointers, so the objects stay alive while the touch keeps it. A null
    // target leaves it empty.
    for (DisplayObject* o = mTarget.get(); o; o = o->parent())
        mChain.push_back(o->sharedFromThis());
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (!object) return false;
    for (auto& o : mChain)
        if (o.get() == object) return true;
    return false;
}

void Touch::getLocation(const DisplayObject* space, Point& out) const {
    Point g{mGlobalX, mGlobalY};
    if (!space) {
        out = g;
        return;
    }
    space->globalToLocal(g, out);
}

void Touch::getPreviousLocation(const DisplayObject* space, Point& out) const {
    Point g{mPreviousX, mPreviousY};
    if (!space) {
        out = g;
        return;
    }
    space->globalToLocal(g, out);
}

void Touch::getMovement(const DisplayObject* space, Point& out) const {
    // Both points are converted before subtracting, so 10 global units become 5 in a space shown
    // at double size.
    Point now, before;
    getLocation(space, now);
    getPreviousLocation(space, before);
    out.setTo(now.x - before.x, now.y - before.y);
}

} // namespace platform
