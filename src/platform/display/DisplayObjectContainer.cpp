/*
 * Holds an ordered list of shared children and handles tree edits, bounds, hit tests, drawing and
 * disposal for them. Edits end in addChildAt, removeChildAt or setChildIndex, which keep the list
 * and the children's parent links in step and mark the drawing as changed. Drawing walks the list
 * from bottom to top and counts the unchanged frames; after enough of them the painter keeps the
 * quads of plain images, and later frames batch those instead of walking. A change to the list
 * drops back to the walk and restarts the count.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Image.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/SubTexture.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

DisplayObjectContainer::DisplayObjectContainer() = default;

// Children are shared and can outlive the container, so their raw parent pointers must be cleared
// here; this also tells their parent watchers.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : mChildren)
        c->parentCleared();
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    // The result is a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<DisplayObject> kNone;
    if (index < 0 || index >= numChildren()) return kNone;
    return mChildren[static_cast<std::size_t>(index)];
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (auto& c : mChildren)
        if (c->name() == name) return c.get();
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    if (!child || child->mParent != this) return -1;
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->mParent)
        if (o == this) return true;
    return false;
}

DisplayObject* DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) return nullptr;
    DisplayObject* c = child.get();
    // Walks up from this container: meeting the child there means it is an ancestor, and adding it
    // would close a cycle in the tree.
    if (c == this || (c->asContainer() && c->asContainer()->contains(this)))
        throw std::invalid_argument("An object cannot be added as a child to itself or one of its children");
    if (c->mParent == this) {
        setChildIndex(c, index);
        return c;
    }
    // The parameter keeps the child alive while its old parent lets go of it. A parent watcher is
    // told during this step, before the child is in the new list.
    if (c->mParent) c->mParent->removeChild(c, false);
    index = std::clamp(index, 0, numChildren());
    mChildren.insert(mChildren.begin() + index, std::move(child));
    c->mParent = this;
    childDrawChanged();
    return c;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // The child leaves the list before parentCleared and dispose run, because both can call code
    // that looks at or edits this container.
    std::shared_ptr<DisplayObject> child = std::move(mChildren[static_cast<std::size_t>(index)]);
    mChildren.erase(mChildren.begin() + index);
    childDrawChanged();
    child->parentCleared();
    if (dispose) child->dispose();
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i, dispose);
}

DisplayObject* DisplayObjectContainer::replaceChildAt(int index, std::shared_ptr<DisplayObject> child) {
    if (!child) return nullptr;
    if (index < 0) index = 0;
    if (index >= numChildren()) return addChild(std::move(child));
    if (mChildren[static_cast<std::size_t>(index)] == child) return child.get();
    std::shared_ptr<DisplayObject> old = removeChildAt(index, false);
    DisplayObject* added = addChildAt(std::move(child), index);
    // The old child is disposed last, when its replacement is already in place.
    if (old) old->dispose();
    return added;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    int n = numChildren();
    if (n == 0) return;
    if (endIndex < 0 || endIndex >= n) endIndex = n - 1;
    beginIndex = std::max(beginIndex, 0);
    // Going down keeps the lower indices valid: with 5 children, begin 1 and end -1, it removes 4,
    // 3, 2, 1 and leaves child 0.
    for (int i = endIndex; i >= beginIndex; --i) {
        if (i >= numChildren()) continue; // a disposal may have changed the list
        removeChildAt(i, dispose);
    }
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    // The index is the final position, counted after the child is taken out: moving A to 2 in A,
    // B, C gives B, C, then B, C, A. The parent link stays, so no watcher is told.
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == old) return;
    std::shared_ptr<DisplayObject> keep = std::move(mChildren[static_cast<std::size_t>(old)]);
    mChildren.erase(mChildren.begin() + old);
    mChildren.insert(mChildren.begin() + index, std::move(keep));
    childDrawChanged();
}

void DisplayObjectContainer::getBounds(const DisplayObject* targetSpace, Rectangle& out) const {
    if (mChildren.empty()) {
        // With no children the bounds are this container's origin in the target space, with zero
        // size.
        Matrix m;
        getTransformationMatrix(targetSpace, m);
        out.setTo(m.tx, m.ty, 0, 0);
        return;
    }
    // Starts inverted so that the first child sets all four edges. Invisible children and masks
    // count too.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (auto& c : mChildren) {
        Rectangle r;
        c->getBounds(targetSpace, r);
        minX = std::min(minX, r.x);
        minY = std::min(minY, r.y);
        maxX = std::max(maxX, r.right());
        maxY = std::max(maxY, r.bottom());
    }
    out.setTo(minX, minY, maxX - minX, maxY - minY);
    if (DisplayObject* m = mask()) {
        Rectangle mr;
        m->getBounds(targetSpace, mr);
        out.intersectWith(mr);
    }
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& local) {
    if (!visible() || !touchable() || !hitTestMask(local)) return nullptr;
    // Last child first, since it is drawn on top. The container never returns itself, so a point
    // that misses every child gives null.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = mChildren[static_cast<std::size_t>(i)].get();
        if (c->isMask() || !c->visible() || !c->touchable()) continue;
        Matrix inv = c->transformationMatrix();
        // The inverse takes the point into the child's space; a child whose matrix has none, such
        // as one scaled to 0, cannot be hit.
        if (!inv.invert()) continue;
        Point p;
        inv.transformPoint(local, p);
        if (DisplayObject* hit = c->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter, double parentAlpha) {
    const double a = parentAlpha * alpha();
    // If any of these steps fails, the walk below draws the children as usual in the same frame.
    if (mDrawCache == DrawCache::Kept) {
        KeptQuads* kept = painter.keptQuads(mKept);
        if (kept && keptImagesCurrent(*kept) && painter.batchKeptQuads(*kept, a)) return;
    }
    // Taken before any child draws, so that keepQuads can tell where this container's quads begin.
    const QuadMark mark = painter.quadMark();
    // Each child is drawn with this container's model-view after its own matrix, set whole; the
    // container's is put back at the end.
    const Matrix mine = painter.modelViewMatrix();
    const std::size_t n = mChildren.size();
    // Each child's first fields are asked for two children ahead, so they arrive in time.
    if (n > 1) mChildren[1]->prefetchRenderFields();
    // The size is read again each time because drawing may shorten the list; children appended
    // meanwhile wait for the next frame.
    for (std::size_t i = 0; i < n && i < mChildren.size(); ++i) {
        DisplayObject* c = mChildren[i].get();
        if (i + 2 < n && i + 2 < mChildren.size()) mChildren[i + 2]->prefetchRenderFields();
        if (c->isMask() || !c->hasVisibleArea()) continue;
        Matrix childView = c->transformationMatrix();
        childView.concat(mine);
        Filter* f = c->filter();
        DisplayObject* m = c->mask();
        // Most children change only the matrix; the others keep the whole state around their drawing.
        if (f || m || c->blendMode() != BlendMode::Auto) {
            painter.pushState();
            painter.setModelViewMatrix(childView);
            painter.setBlendMode(c->blendMode());
            if (f) f->applyTo(painter);
            if (m) {
                Rectangle r;
                // The null target gives the clip in the topmost ancestor's space, not in this
                // container's.
                m->getBounds(nullptr, r);
                painter.pushClipRect(r);
            }
            c->render(painter, a);
            painter.popState();
        } else {
            painter.setModelViewMatrix(childView);
            c->render(painter, a);
        }
    }
    painter.setModelViewMatrix(mine);
    if (mDrawCache != DrawCache::Unkeepable) keepChildrenQuads(painter, mark, a);
}

void DisplayObjectContainer::keepChildrenQuads(Painter& painter, const QuadMark& mark, double alpha) {
    // With 3 frames needed, frames 1 and 2 only count, frame 3 notes the painter's state, and
    // frame 4 passes this block and compares against it.
    if (mSteadyFrames < mSteadyFramesNeeded) {
        if (++mSteadyFrames < mSteadyFramesNeeded) return;
        // Children that are not all plain images are found out before they take a place.
        if (keepableQuads() == kNeverKeepable)
            mDrawCache = DrawCache::Unkeepable;
        else
            painter.noteKeptState(mKept, alpha);
        return;
    }
    // Drawn alike for long enough: kept when the painter's state is the one noted in the frame
    // before. A state that changed (a moving parent) or quads that cannot be kept now (spread over
    // two batches, a texture without storage) wait as after a change.
    mDrawCache = DrawCache::Drawn;
    // Cleared before the checks, so that each early return below starts a new count.
    mSteadyFrames = 0;
    if (!painter.noteKeptState(mKept, alpha)) {
        // The wait grows 3, 6, 12, 24, 48, 96 and stays there, which fits the 8-bit field. Only a
        // successful keep sets it back to 3; a changed child does not.
        mSteadyFramesNeeded = static_cast<std::uint8_t>(
            std::min(2 * static_cast<int>(mSteadyFramesNeeded), kMostSteadyFramesBeforeKeeping));
        return;
    }
    const int quads = keepableQuads();
    if (quads == kNeverKeepable) {
        mDrawCache = DrawCache::Unkeepable;
        return;
    }
    if (quads == kNotNow || !painter.keepQuads(mark, quads, mKept)) return;
    mDrawCache = DrawCache::Kept;
    mSteadyFramesNeeded = kSteadyFramesBeforeKeeping;
    // A full count means that if the painter later refuses the kept quads, the walk in that frame
    // goes straight to the state comparison.
    mSteadyFrames = kSteadyFramesBeforeKeeping;
}

int DisplayObjectContainer::keepableQuads() const {
    int quads = 0;
    bool notNow = false;
    // From the top: containers that hold other kinds of objects often have them last (an animation
    // of pictures with shapes and movies above them).
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        const DisplayObject* c = it->get();
        const Image* image = c->asImage();
        // Tested before visibility, so a hidden child of another kind also rules out keeping:
        // keptImagesCurrent calls asImage() on every child without a null check.
        if (!image || c->filter() || c->mask() || c->blendMode() != BlendMode::Auto) return kNeverKeepable;
        if (c->isMask() || !c->hasVisibleArea()) continue;
        const int drawn = image->drawnQuads();
        // The loop goes on, because a child further down may still give kNeverKeepable, which
        // outranks kNotNow.
        if (drawn < 0) notNow = true;
        quads += std::max(drawn, 0);
    }
    return notNow ? kNotNow : quads;
}

bool DisplayObjectContainer::keptImagesCurrent(KeptQuads& kept) {
    if (kept.subTextureChanges == SubTexture::changes()) return true;
    // Kept quads mean every child is an image, and none has changed since.
    for (const auto& c : mChildren) {
        if (c->asImage()->refreshDrawData()) {
            childDrawChanged();
            return false;
        }
    }
    // Stored only after every image proved unchanged, so the next frames return at the first
    // comparison.
    kept.subTextureChanges = SubTexture::changes();
    return true;
}

void DisplayObjectContainer::dispose() {
    // Counts down and checks the size again, since a child's disposal may shorten the list.
    for (std::size_t i = mChildren.size(); i-- > 0;) {
        if (i >= mChildren.size()) continue;
        std::shared_ptr<DisplayObject> c = mChildren[i]; // a disposal may detach it
        c->dispose();
    }
    DisplayObject::dispose();
}

} // namespace platform
