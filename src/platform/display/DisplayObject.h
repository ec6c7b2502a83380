#pragma once
#include "platform/animation/TweenProperty.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Filter.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class DisplayObjectContainer;
class Image;
class Painter;
class Stage;

// Hears, once, that a watched object has lost its parent (it was removed, or its parent went away):
// how a pool learns that an instance it keeps is free again without looking at every instance.
class ParentWatcher {
public:
    virtual void parentLost(std::uint32_t tag) = 0;

protected:
    ~ParentWatcher() = default;
};

// A node of the display tree. Objects are owned by shared pointers (their parent holds one); the
// parent link is weak. The transformation is kept both as decomposed properties (x, y, scale,
// skew, rotation, pivot) and as the matrix (a, b, c, d, tx, ty); either can be set, whole or in
// part, and the other follows.
//
// dispose() is a change of state, never a free: it releases the filter (back to its pool) and the
// listeners, and the object stays usable.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- identity ---
    const std::string& name() const { return mName; }
    void setName(std::string_view name) { mName = name; }
    // The numeric id the game stamps on objects (timeline ids, walk points).
    std::int32_t id() const { return mId; }
    void setId(std::int32_t id) { mId = id; }

    // --- transformation ---
    double x() const;
    double y() const;
    double pivotX() const { return mPivotX; }
    double pivotY() const { return mPivotY; }
    double scaleX() const;
    double scaleY() const;
    double skewX() const;
    double skewY() const;
    // Radians, in -pi .. pi.
    double rotation() const;
    void setX(double v);
    void setY(double v);
    void setPivotX(double v);
    void setPivotY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setSkewX(double v);
    void setSkewY(double v);
    void setRotation(double radians);
    // Relative to the parent: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
    const Matrix& transformationMatrix() const {
        if (mMatrixDirty) ensureMatrix(); // inline: the render walk asks every child
        return mMatrix;
    }
    void setTransformationMatrix(const Matrix& m);
    void setTransformationMatrix(double a, double b, double c, double d, double tx, double ty);

    // Size in the parent's space (the bounds there); setting it changes the scale.
    double width() const;
    double height() const;
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    // --- appearance ---
    double alpha() const { return mAlpha; }
    void setAlpha(double a) {
        mAlpha = a < 0 ? 0 : (a > 1 ? 1 : (a == a ? a : 1));
        drawChanged();
    }
    bool visible() const { return mVisible; }
    void setVisible(bool v) {
        mVisible = v;
        drawChanged();
    }
    bool touchable() const { return mTouchable; }
    void setTouchable(bool t) { mTouchable = t; }
    BlendMode blendMode() const { return mBlendMode; }
    void setBlendMode(BlendMode m) {
        mBlendMode = m;
        drawChanged();
    }
    // The filter, or null. Setting one does not pool the previous one; returnFilterToPool() does.
    Filter* filter() const { return mFilter.get(); }
    const std::shared_ptr<Filter>& filterPtr() const { return mFilter; }
    void setFilter(std::shared_ptr<Filter> filter) {
        mFilter = std::move(filter);
        drawChanged();
    }
    // Gives the filter back to its pool; the object keeps none.
    void returnFilterToPool();
    // A rectangular mask: only what lies inside the mask object's bounds shows (and is hit). The
    // mask itself is not drawn; it may be a child of the same container.
    DisplayObject* mask() const { return mMask.get(); }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return mMaskUsers > 0; }
    // The cursor the object wants under the pointer; empty for none.
    const std::string& cursor() const { return mCursor; }
    virtual void setCursor(std::string_view name) { mCursor = name; }

    // --- the tree ---
    DisplayObjectContainer* parent() const { return mParent; }
    std::shared_ptr<DisplayObjectContainer> parentPtr() const;
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* base();
    const DisplayObject* base() const;
    // The stage the object is on, or null.
    Stage* stage() const;
    void removeFromParent(bool dispose = false);
    // The watcher hears `tag` the next time the object loses its parent, and then no more; a null
    // watcher cancels the watch. The watcher must cancel it before it goes.
    void watchParent(ParentWatcher* watcher, std::uint32_t tag) {
        mParentWatcher = watcher;
        mParentWatchTag = tag;
    }
    std::shared_ptr<DisplayObject> sharedFromThis() {
        return std::static_pointer_cast<DisplayObject>(shared_from_this());
    }
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual Stage* asStage() { return nullptr; }
    virtual Image* asImage() { return nullptr; }
    const Image* asImage() const { return const_cast<DisplayObject*>(this)->asImage(); }
    const DisplayObjectContainer* asContainer() const {
        return const_cast<DisplayObject*>(this)->asContainer();
    }

    // --- spaces ---
    // The matrix from this object's space to targetSpace's (null: the topmost ancestor's space).
    void getTransformationMatrix(const DisplayObject* targetSpace, Matrix& out) const;
    // The bounds in targetSpace (null: the topmost ancestor's space).
    virtual void getBounds(const DisplayObject* targetSpace, Rectangle& out) const;
    Rectangle bounds() const {
        Rectangle r;
        getBounds(parentSpace(), r);
        return r;
    }
    void globalToLocal(const Point& global, Point& out) const;
    void localToGlobal(const Point& local, Point& out) const;

    // The deepest touchable object under a point of this object's space, or null. Skips invisible
    // and untouchable objects (an untouchable container with its whole subtree); alpha does not
    // matter.
    virtual DisplayObject* hitTest(const Point& local);

    // Draws the object. The painter's model-view is already this object's; parentAlpha is the
    // product of the ancestors' alphas (the object multiplies its own).
    virtual void render(Painter& painter, double parentAlpha);
    // Whether render() has anything to draw: visible, alpha above 0, scale not 0.
    bool hasVisibleArea() const {
        if (!mVisible || mAlpha <= 0) return false;
        const Matrix& m = transformationMatrix();
        return !(m.a == 0 && m.b == 0) && !(m.c == 0 && m.d == 0);
    }
    // Asks the cache for the fields a container's render walk reads first (the object's type,
    // matrix, flags, alpha, filter and mask, and the first fields of the derived class, where an
    // image keeps what it draws), so that they arrive while the child before is drawn.
    void prefetchRenderFields() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&mMatrix);
        __builtin_prefetch(&mMask);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + sizeof(DisplayObject));
    }
    // Asks the cache, for writing, for what setting the matrix and alpha touches (the matrix, its
    // flags and alpha), so that a timeline frame that moves many children waits for them at once.
    void prefetchTransformFields() {
        __builtin_prefetch(&mMatrix, 1);
        __builtin_prefetch(&mAlpha, 1);
    }

    // --- life cycle ---
    // Releases the filter and every listener; the object stays usable.
    virtual void dispose();
    // The reset hook for pooled instances: identity matrix, pivot 0, alpha 1, visible, touchable,
    // blend "auto", filter back to its pool, no cursor, no mask. Keeps id and name.
    void resetForReuse();
    bool inPool() const { return mInPool; }
    void setInPool(bool v) { mInPool = v; }
    // With event dispatching off the object's own listeners are not called; events of children
    // still bubble through it to its ancestors.
    bool eventDispatching() const { return mEventDispatching; }
    void setEventDispatching(bool on) { mEventDispatching = on; }

    EventDispatcher* bubbleParent() const override;
    bool listenersEnabled() const override { return mEventDispatching; }

protected:
    // Tells the parent that what this object draws changed (the parent may keep what its children
    // drew between frames). Every setter of something drawing reads calls it.
    void drawChanged() {
        if (mParent) parentDrawChanged();
    }
    // Bounds in the object's own space, for leaves; containers override getBounds.
    virtual void localBounds(Rectangle& out) const { out = Rectangle{}; }
    // The transformation of a rectangle of this object's space into targetSpace.
    void transformBounds(const Rectangle& local, const DisplayObject* targetSpace, Rectangle& out) const;
    const DisplayObject* parentSpace() const;
    // True when a point of this object's space lies inside the mask (or there is no mask).
    bool hitTestMask(const Point& local) const;

private:
    friend class DisplayObjectContainer;
    void ensureProperties() const;
    void ensureMatrix() const;
    void propertiesChanged() {
        mMatrixDirty = true;
        drawChanged();
    }
    void parentDrawChanged();
    void parentCleared() {
        mParent = nullptr;
        if (ParentWatcher* w = mParentWatcher) {
            mParentWatcher = nullptr;
            w->parentLost(mParentWatchTag);
        }
    }

    // What drawing reads of every child each frame comes first, together, to take few cache lines;
    // with it the flag that setting the matrix writes.
    // the matrix (valid unless mMatrixDirty)
    mutable Matrix mMatrix;
    mutable bool mMatrixDirty = false;
    mutable bool mPropertiesDirty = false; // the decomposed properties below are stale
    bool mVisible = true;
    BlendMode mBlendMode = BlendMode::Auto;
    int mMaskUsers = 0;
    double mAlpha = 1;
    // Beside the matrix and alpha: every change of them tells the parent.
    DisplayObjectContainer* mParent = nullptr;
    std::shared_ptr<Filter> mFilter;
    std::shared_ptr<DisplayObject> mMask;

    std::string mName;
    std::int32_t mId = 0;
    // decomposed properties (valid unless mPropertiesDirty)
    mutable double mX = 0, mY = 0, mScaleX = 1, mScaleY = 1, mSkewX = 0, mSkewY = 0, mRotation = 0;
    double mPivotX = 0, mPivotY = 0;
    bool mTouchable = true;
    bool mEventDispatching = true;
    bool mInPool = false;
    std::string mCursor;
    ParentWatcher* mParentWatcher = nullptr;
    std::uint32_t mParentWatchTag = 0;
};

// The properties a tween finds by name on any display object: "x", "y", "scaleX", "scaleY",
// "rotation", "alpha", "pivotX" and "pivotY"; an unknown name gives an empty property (the tween then
// refuses it). Declared with the class, so that every use of a display object sees the same tween
// properties, whatever else the file includes.
TweenProperty tweenProperty(DisplayObject* target, std::string_view name);

} // namespace platform
