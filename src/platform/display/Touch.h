#pragma once
#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

#include <memory>
#include <vector>

namespace platform {

class DisplayObject;

// One finger (or the mouse, touch 0) from "began" to "ended", or the hovering mouse. Its target
// and the chain of containers above it are captured when the touch begins (for a hover: at every
// move) and kept for the touch's whole life, also when the target leaves the tree.
class Touch {
public:
    int id() const { return mId; }
    TouchPhase phase() const { return mPhase; }
    double globalX() const { return mGlobalX; }
    double globalY() const { return mGlobalY; }
    double previousGlobalX() const { return mPreviousX; }
    double previousGlobalY() const { return mPreviousY; }
    DisplayObject* target() const { return mTarget.get(); }
    // From the target up to the topmost ancestor, as captured.
    const std::vector<std::shared_ptr<DisplayObject>>& bubbleChain() const { return mChain; }
    // Whether `object` is the target or one of the captured ancestors.
    bool isTouching(const DisplayObject* object) const;

    // The position in an object's space.
    void getLocation(const DisplayObject* space, Point& out) const;
    void getPreviousLocation(const DisplayObject* space, Point& out) const;
    // The movement since the previous position, in an object's space.
    void getMovement(const DisplayObject* space, Point& out) const;

private:
    friend class TouchProcessor;
    void setTarget(std::shared_ptr<DisplayObject> target);

    int mId = 0;
    TouchPhase mPhase = TouchPhase::Hover;
    double mGlobalX = 0, mGlobalY = 0, mPreviousX = 0, mPreviousY = 0;
    std::shared_ptr<DisplayObject> mTarget;
    std::vector<std::shared_ptr<DisplayObject>> mChain;
    bool mUpdated = false;
};

} // namespace platform
