/*
 * Keeps an object's placement in two forms, a matrix and separate properties (position, scale,
 * skew, rotation), and works out the stale one only when it is asked for. Property setters refresh
 * the properties first, then change one; setting a matrix makes the properties stale instead.
 * Bounds, hit tests and point conversions all go through getTransformationMatrix(), which walks
 * the parent chain. Masks are counted by their users, so each change of mask must adjust both the
 * old and the new one.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kQuarterPi = kPi / 4;

// Brings an angle into -pi..pi, both ends included; NaN and infinities become 0. For example, 3/2
// pi exceeds pi and becomes -1/2 pi.
double normalizeAngle(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 2 * kPi);
    if (a < -kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    return a;
}
// The tolerance is absolute, which suits the angles in radians it is used for.
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) < 1e-4;
}
} // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // The mask can outlive this object, so its user count is given back here.
    if (mMask) {
        --mMask->mMaskUsers;
        mMask->drawChanged();
    }
}

// --- transformation -----------------------------------------------------------------------------

void DisplayObject::ensureProperties() const {
    // Splits the matrix into scale, skew and rotation. The first column (a, b) gives scaleX and
    // skewY, the second (c, d) gives scaleY and skewX. atan covers only a half turn, so a rotation
    // by pi reads back as rotation near 0 with both scales -1: the same picture, but not the
    // values that were set.
    if (!mPropertiesDirty) return;
    mPropertiesDirty = false;
    const Matrix& m = mMatrix;
    double skewX = std::atan(-m.c / m.d);
    double skewY = std::atan(m.b / m.a);
    // A column of zeros, as from a scale of 0, gives 0/0; NaN is the one value that differs from
    // itself.
    if (skewX != skewX) skewX = 0; // 0/0
    if (skewY != skewY) skewY = 0;
    // Divides by whichever of cosine and sine is not near zero. At a quarter turn a is about 0 and
    // b is 1, so scaleX comes from 1 / sin(pi/2) = 1.
    mScaleY = (skewX > -kQuarterPi && skewX < kQuarterPi) ? m.d / std::cos(skewX) : -m.c / std::sin(skewX);
    mScaleX = (skewY > -kQuarterPi && skewY < kQuarterPi) ? m.a / std::cos(skewY) : m.b / std::sin(skewY);
    // Equal skews on both axes are a plain rotation and are stored as one.
    if (nearlyEqual(skewX, skewY)) {
        mRotation = skewX;
        mSkewX = mSkewY = 0;
    } else {
        mRotation = 0;
        mSkewX = skewX;
        mSkewY = skewY;
    }
    // x and y say where the pivot lands in the parent, so the pivot is sent through the matrix;
    // ensureMatrix() solves the same equation for tx and ty.
    mX = m.tx + m.a * mPivotX + m.c * mPivotY;
    mY = m.ty + m.b * mPivotX + m.d * mPivotY;
}

void DisplayObject::ensureMatrix() const {
    if (!mMatrixDirty) return;
    mMatrixDirty = false;
    Matrix& m = mMatrix;
    // Without skew the matrix is written out directly, and without rotation it needs no sine or
    // cosine either.
    if (mSkewX == 0 && mSkewY == 0) {
        if (mRotation == 0) {
            // With x 100, pivotX 10 and scaleX 2, tx is 80, so the local point 10 lands on 80 + 20
            // = 100.
            m.setTo(mScaleX, 0, 0, mScaleY, mX - mPivotX * mScaleX, mY - mPivotY * mScaleY);
            return;
        }
        double cs = std::cos(mRotation), sn = std::sin(mRotation);
        double a = mScaleX * cs, b = mScaleX * sn, c = -mScaleY * sn, d = mScaleY * cs;
        m.setTo(a, b, c, d, mX - mPivotX * a - mPivotY * c, mY - mPivotX * b - mPivotY * d);
        return;
    }
    // The order scale, skew, rotate matters, as another order gives another matrix. The
    // translation is set last because it needs the final a to d to put the pivot on x and y.
    m.identity();
    m.scale(mScaleX, mScaleY);
    m.skew(mSkewX, mSkewY);
    m.rotate(mRotation);
    m.tx = mX - m.a * mPivotX - m.c * mPivotY;
    m.ty = mY - m.b * mPivotX - m.d * mPivotY;
}

double DisplayObject::x() const {
    ensureProperties();
    return mX;
}
double DisplayObject::y() const {
    ensureProperties();
    return mY;
}
double DisplayObject::scaleX() const {
    ensureProperties();
    return mScaleX;
}
double DisplayObject::scaleY() const {
    ensureProperties();
    return mScaleY;
}
double DisplayObject::skewX() const {
    ensureProperties();
    return mSkewX;
}
double DisplayObject::skewY() const {
    ensureProperties();
    return mSkewY;
}
double DisplayObject::rotation() const {
    ensureProperties();
    return mRotation;
}

void DisplayObject::setX(double v) {
    // Without this, a value set after setTransformationMatrix() would be overwritten by the next
    // decomposition, and the other properties would be out of date. The other setters do it for
    // the same reason.
    ensureProperties();
    mX = v;
    propertiesChanged();
}
void DisplayObject::setY(double v) {
    ensureProperties();
    mY = v;
    propertiesChanged();
}
void DisplayObject::setPivotX(double v) {
    ensureProperties();
    mPivotX = v;
    propertiesChanged();
}
void DisplayObject::setPivotY(double v) {
    ensureProperties();
    mPivotY = v;
    propertiesChanged();
}
void DisplayObject::setScaleX(double v) {
    ensureProperties();
    mScaleX = v;
    propertiesChanged();
}
void DisplayObject::setScaleY(double v) {
    ensureProperties();
    mScaleY = v;
    propertiesChanged();
}
void DisplayObject::setSkewX(double v) {
    ensureProperties();
    mSkewX = normalizeAngle(v);
    propertiesChanged();
}
void DisplayObject::setSkewY(double v) {
    ensureProperties();
    mSkewY = normalizeAngle(v);
    propertiesChanged();
}
void DisplayObject::setRotation(double radians) {
    ensureProperties();
    mRotation = normalizeAngle(radians);
    propertiesChanged();
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    // The matrix is kept exactly as given and is split only when a property is read. The pivot
    // stays, so x and y then report where that pivot lands.
    mMatrix = m;
    mMatrixDirty = false;
    mPropertiesDirty = true;
    drawChanged();
}

void DisplayObject::setTransformationMatrix(double a, double b, double c, double d, double tx, double ty) {
    setTransformationMatrix(Matrix{a, b, c, d, tx, ty});
}

double DisplayObject::width() const {
    Rectangle r;
    // Measured along the parent's axes, so rotation and skew change the result.
    getBounds(parentSpace(), r);
    return r.width;
}

double DisplayObject::height() const {
    Rectangle r;
    getBounds(parentSpace(), r);
    return r.height;
}

void DisplayObject::setWidth(double value) {
    double sx = scaleX();
    double actual;
    // At scale 0 there is no width to compare with, so the object is measured at scale 1 instead;
    // NaN is treated alike.
    if (sx == 0 || sx != sx) {
        setScaleX(1);
        actual = width();
    } else {
        // The width at scale 1: an object 50 wide at scale 0.5 gives 100, and asking for 200 then
        // sets the scale to 2. The sign of the old scale is dropped.
        actual = std::fabs(width() / sx);
    }
    // An object without extent, such as an empty one, cannot be stretched to a width and is not
    // scaled further.
    if (actual != 0) setScaleX(value / actual);
}

void DisplayObject::setHeight(double value) {
    double sy = scaleY();
    double actual;
    if (sy == 0 || sy != sy) {
        setScaleY(1);
        actual = height();
    } else {
        actual = std::fabs(height() / sy);
    }
    if (actual != 0) setScaleY(value / actual);
}

// --- appearance ---------------------------------------------------------------------------------

void DisplayObject::returnFilterToPool() {
    if (!mFilter) return;
    // Moved out first, so this object no longer refers to the filter by the time the pool may hand
    // it to someone else.
    std::shared_ptr<Filter> f = std::move(mFilter);
    mFilter.reset();
    drawChanged();
    f->returnToPool();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // An object cannot mask itself; the call is ignored and the current mask stays.
    if (mask.get() == this) return;
    if (mMask == mask) return;
    // A mask is not drawn: its parent hears when it becomes one or stops being one.
    if (mMask) {
        --mMask->mMaskUsers;
        mMask->drawChanged();
    }
    mMask = std::move(mask);
    if (mMask) {
        // A count and not a flag, because several objects may share one mask.
        ++mMask->mMaskUsers;
        mMask->drawChanged();
    }
    drawChanged();
}

// Call this only while there is a parent; the pointer is not checked.
void DisplayObject::parentDrawChanged() {
    mParent->childDrawChanged();
}

// --- the tree -----------------------------------------------------------------------------------

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentPtr() const {
    if (!mParent) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(mParent->sharedFromThis());
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->mParent)
        o = o->mParent;
    return o;
}

const DisplayObject* DisplayObject::base() const {
    return const_cast<DisplayObject*>(this)->base();
}

Stage* DisplayObject::stage() const {
    return const_cast<DisplayObject*>(base())->asStage();
}

void DisplayObject::removeFromParent(bool dispose) {
    if (mParent)
        mParent->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return mParent;
}

// --- spaces -------------------------------------------------------------------------------------

const DisplayObject* DisplayObject::parentSpace() const {
    return mParent;
}

// A null target means global space. In general the matrix goes from here up to global space and
// then down into the target, so the two objects need no direct relation. The first two cases are
// shortcuts for frequent targets.
void DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace, Matrix& out) const {
    if (targetSpace == this) {
        out.identity();
        return;
    }
    if (targetSpace == mParent) {
        // Also the null target of an object without parent: its own placement.
        out = transformationMatrix();
        return;
    }
    // This object's space to the global one (past the topmost ancestor's own matrix).
    out = transformationMatrix();
    // Each ancestor's matrix is applied after those below it. A local 0 at x 10, in a parent at x
    // 100 with scale 2, becomes 10 and then 120.
    for (const DisplayObject* o = mParent; o; o = o->mParent)
        out.concat(o->transformationMatrix());
    if (!targetSpace) return;
    Matrix target = targetSpace->transformationMatrix();
    for (const DisplayObject* o = targetSpace->mParent; o; o = o->mParent)
        target.concat(o->transformationMatrix());
    // A target squashed to zero scale has no inverse; the result then stays in global space.
    if (target.invert()) out.concat(target);
}

void DisplayObject::transformBounds(const Rectangle& local, const DisplayObject* targetSpace,
                                    Rectangle& out) const {
    // The result is the upright box around the four transformed corners. A 100 by 50 rectangle at
    // the origin, turned a quarter, spans -50..0 and 0..100, so it comes out 50 wide and 100 high.
    Matrix m;
    getTransformationMatrix(targetSpace, m);
    double xs[4] = {local.x, local.right(), local.x, local.right()};
    double ys[4] = {local.y, local.y, local.bottom(), local.bottom()};
    // Starting values far outside normal coordinates let the first corner replace all four.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        double px, py;
        m.transformPoint(xs[i], ys[i], px, py);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    out.setTo(minX, minY, maxX - minX, maxY - minY);
}

void DisplayObject::getBounds(const DisplayObject* targetSpace, Rectangle& out) const {
    Rectangle local;
    localBounds(local);
    transformBounds(local, targetSpace, out);
}

void DisplayObject::globalToLocal(const Point& global, Point& out) const {
    Matrix m;
    getTransformationMatrix(nullptr, m);
    // An object squashed to no area cannot be mapped back, so the global point is passed on
    // unchanged.
    if (!m.invert()) {
        out = global;
        return;
    }
    m.transformPoint(global, out);
}

void DisplayObject::localToGlobal(const Point& local, Point& out) const {
    Matrix m;
    getTransformationMatrix(nullptr, m);
    m.transformPoint(local, out);
}

bool DisplayObject::hitTestMask(const Point& local) const {
    if (!mMask) return true;
    Rectangle r;
    // The mask may sit elsewhere in the tree, so its bounds are brought into this object's space.
    // Only that box counts, not the mask's shape.
    mMask->getBounds(this, r);
    return r.contains(local.x, local.y);
}

DisplayObject* DisplayObject::hitTest(const Point& local) {
    // The point must already be in this object's own space. Hidden, untouchable or masked-out
    // objects give null, so the touch does not land here.
    if (!mVisible || !mTouchable || !hitTestMask(local)) return nullptr;
    Rectangle r;
    localBounds(r);
    return r.contains(local.x, local.y) ? this : nullptr;
}

void DisplayObject::render(Painter&, double) {}

// --- life cycle ---------------------------------------------------------------------------------

void DisplayObject::dispose() {
    removeAllEventListeners();
    returnFilterToPool();
    // Also gives back the mask's user count, leaving the destructor nothing to release. The object
    // stays in its parent; removal is a separate step.
    setMask(nullptr);
}

void DisplayObject::resetForReuse() {
    // The pivot is not part of the matrix and is cleared separately; position, scale, skew and
    // rotation are derived anew from the matrix set next. Event listeners and the parent are left
    // as they are, unlike the filter and mask.
    mPivotX = mPivotY = 0;
    setTransformationMatrix(Matrix{});
    mAlpha = 1;
    mVisible = true;
    mTouchable = true;
    mBlendMode = BlendMode::Auto;
    drawChanged();
    returnFilterToPool();
    mCursor.clear();
    setMask(nullptr);
}

} // namespace platform
