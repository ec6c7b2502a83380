#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/gpu/KeptQuads.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A display object with children, drawn and hit-tested in child order (the last child on top).
// Indices out of range are clamped when adding and ignored when removing; nothing here crashes on
// a bad index.
//
// A container whose children are all plain images (no filter, mask or blend mode of their own)
// keeps the quads they drew, once a few frames in a row drew them alike, and batches the kept
// quads again while no child changes and the painter's state is the same, instead of walking them.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(mChildren.size()); }
    // The child at an index, or null outside 0 .. numChildren - 1.
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    DisplayObject* childAt(int index) const { return getChildAt(index).get(); }
    // The first child of that name, or null.
    DisplayObject* getChildByName(std::string_view name) const;
    // The position of a child, -1 when it is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* object) const; // this object or a descendant

    // Appends the child (an object with another parent moves here; a child of this container
    // moves to the top). Raises std::invalid_argument when the child is this container or one of
    // its ancestors. Returns the child.
    DisplayObject* addChild(std::shared_ptr<DisplayObject> child) {
        return addChildAt(std::move(child), numChildren());
    }
    // Inserts at an index, clamped to 0 .. numChildren (a child of this container moves there).
    DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes the child at an index (null when there is none) and disposes it when asked.
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    // Puts `child` in the place of the child at `index`, which is removed and disposed. An index
    // at or beyond the end appends. Returns the new child.
    DisplayObject* replaceChildAt(int index, std::shared_ptr<DisplayObject> child);
    // Removes the children from beginIndex to endIndex (inclusive; -1: to the last); disposes
    // them when asked. Afterwards none of them has a parent.
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    // Moves a child to an index, clamped.
    void setChildIndex(DisplayObject* child, int index);

    DisplayObjectContainer* asContainer() override { return this; }
    void getBounds(const DisplayObject* targetSpace, Rectangle& out) const override;
    DisplayObject* hitTest(const Point& local) override;
    void render(Painter& painter, double parentAlpha) override;
    // Disposes the children (which stay children), then this object.
    void dispose() override;

    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return mChildren; }

    // The frames a container of plain images draws alike (the same children under the same state)
    // before it keeps their quads; the frame after that keeps them, the next batches them again.
    // Each time it finds the painter's state changed instead (a moving parent), it waits twice as
    // many frames before it tries again, up to kMostSteadyFramesBeforeKeeping.
    static constexpr int kSteadyFramesBeforeKeeping = 3;
    static constexpr int kMostSteadyFramesBeforeKeeping = 96;

private:
    friend class DisplayObject;
    // What a child draws, or the list of children, changed.
    void childDrawChanged() {
        mDrawCache = DrawCache::Drawn;
        mSteadyFrames = 0;
    }
    // After the walk: counts the steady frame, and keeps the children's quads once they have been
    // drawn alike for long enough.
    void keepChildrenQuads(Painter& painter, const QuadMark& mark, double alpha);
    // The quads the children draw when they are all plain images (kNeverKeepable otherwise, and
    // kNotNow while an image's texture has no storage).
    int keepableQuads() const;
    static constexpr int kNeverKeepable = -1, kNotNow = -2;
    // Before the kept quads are batched again: when any sub-texture has been reset since they were
    // kept, the images read theirs again; false when one of them draws otherwise now.
    bool keptImagesCurrent(KeptQuads& kept);

    std::vector<std::shared_ptr<DisplayObject>> mChildren;
    // Whether the children's quads are kept (or cannot be, since a child is not a plain image,
    // until a child changes), for how many frames they were drawn alike and how many that takes
    // before they are kept: a container that changes every few frames (an animation) never pays
    // for keeping what it draws.
    enum class DrawCache : std::uint8_t { Drawn, Kept, Unkeepable };
    DrawCache mDrawCache = DrawCache::Drawn;
    std::uint8_t mSteadyFrames = 0;
    std::uint8_t mSteadyFramesNeeded = kSteadyFramesBeforeKeeping;
    KeptTicket mKept; // the painter's place for the kept quads
};

} // namespace platform
