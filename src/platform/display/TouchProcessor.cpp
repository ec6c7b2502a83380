/*
 * Turns pointer input into touch events and hook calls. Presses, moves and releases are queued;
 * advanceTime cuts the queue into steps that hold each id at most once, and processStep updates
 * the touches, dispatches to listeners and then calls the hooks. Touch objects are pooled through
 * acquire and release. Each dispatch works on the Scratch entry for its depth, so one started
 * inside a listener does not disturb the outer one.
 */
#include "platform/display/TouchProcessor.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/runtime/Diagnostics.h"

#include <algorithm>

namespace platform {

TouchProcessor::TouchProcessor(DisplayObject& root) : mRoot(root) {
    mQueue.reserve(32);
    mCurrent.reserve(16);
}

void TouchProcessor::enqueue(int id, TouchPhase phase, double globalX, double globalY) {
    if (globalX != globalX || globalY != globalY) return; // NaN from a broken device
    mQueue.push_back(Input{id, phase, globalX, globalY});
}

void TouchProcessor::mouseMove(double x, double y) {
    mMouseX = x;
    mMouseY = y;
    mMouseKnown = true;
    if (!mMouseDown) {
        enqueue(kMouseId, TouchPhase::Hover, x, y);
        return;
    }
    enqueue(kMouseId, TouchPhase::Moved, x, y);
    if (mMirrorActive) {
        if (mCtrl) {
            // The mirror is the mouse reflected in the press point: pressed at x = 100 and now at
            // 130, it lies at 2 * 100 - 130 = 70.
            enqueue(kMirrorId, TouchPhase::Moved, 2 * mPressX - x, 2 * mPressY - y);
        } else {
            // Letting go of Ctrl ends the mirror at the next move. Pressing Ctrl again during the
            // same drag does not bring it back, as only mouseDown starts one.
            enqueue(kMirrorId, TouchPhase::Ended, 2 * mPressX - x, 2 * mPressY - y);
            mMirrorActive = false;
        }
    }
}

void TouchProcessor::mouseDown(double x, double y) {
    mMouseX = x;
    mMouseY = y;
    mMouseKnown = true;
    // A repeated press without a release is dropped, so the drag keeps its press point and Began
    // is not queued twice.
    if (mMouseDown) return;
    mMouseDown = true;
    mPressX = x;
    mPressY = y;
    enqueue(kMouseId, TouchPhase::Began, x, y);
    if (mCtrl && mMirrorEnabled) {
        mMirrorActive = true;
        // The press point is its own reflection, so both touches begin at the same place.
        enqueue(kMirrorId, TouchPhase::Began, x, y);
    }
}

void TouchProcessor::mouseUp(double x, double y) {
    mMouseX = x;
    mMouseY = y;
    mMouseKnown = true;
    if (!mMouseDown) {
        // A release without its press (the press went elsewhere): the touch part has nothing to end.
        enqueue(kMouseId, TouchPhase::Ended, x, y);
        return;
    }
    mMouseDown = false;
    enqueue(kMouseId, TouchPhase::Ended, x, y);
    if (mMirrorActive) {
        enqueue(kMirrorId, TouchPhase::Ended, 2 * mPressX - x, 2 * mPressY - y);
        mMirrorActive = false;
    }
}

void TouchProcessor::mouseLeave() {
    mMouseKnown = false;
    // A drag goes on when the pointer leaves the window; its touch waits for mouseUp.
    if (mMouseDown) return;
    if (Touch* t = find(kMouseId)) {
        if (t->phase() == TouchPhase::Hover) release(t);
    }
    if (mHoverHook) guarded("hover", [&] { mHoverHook(nullptr); });
}

const Touch* TouchProcessor::touch(int id) const {
    // The cast only lets find be shared; find itself changes nothing.
    return const_cast<TouchProcessor*>(this)->find(id);
}

Touch* TouchProcessor::find(int id) {
    for (Touch* t : mCurrent)
        if (t->mId == id) return t;
    return nullptr;
}

Touch* TouchProcessor::acquire(int id) {
    Touch* t;
    if (!mFree.empty()) {
        t = mFree.back();
        mFree.pop_back();
    } else {
        mAllTouches.push_back(std::make_unique<Touch>());
        t = mAllTouches.back().get();
    }
    // A reused touch still carries its old phase and positions. processStep overwrites them for
    // Began and Hover, the two phases that acquire a touch.
    t->mId = id;
    t->mTarget.reset();
    t->mChain.clear();
    mCurrent.push_back(t);
    return t;
}

void TouchProcessor::release(Touch* t) {
    auto it = std::find(mCurrent.begin(), mCurrent.end(), t);
    // A touch that is no longer current is ignored, so it cannot enter mFree twice.
    if (it == mCurrent.end()) return;
    mCurrent.erase(it);
    t->mTarget.reset();
    t->mChain.clear();
    mFree.push_back(t);
}

DisplayObject* TouchProcessor::hitTest(double x, double y) const {
    Point local;
    mRoot.globalToLocal(Point{x, y}, local);
    return mRoot.hitTest(local);
}

TouchProcessor::Scratch& TouchProcessor::beginDispatch() {
    // Depth 0 uses entry 0, a dispatch nested in it entry 1. The entries sit behind pointers, so
    // the outer reference stays valid when the list grows.
    if (static_cast<int>(mScratch.size()) <= mDepth) mScratch.push_back(std::make_unique<Scratch>());
    Scratch& s = *mScratch[static_cast<std::size_t>(mDepth)];
    ++mDepth;
    s.event.resetPropagation();
    s.event.mCtrl = mCtrl;
    s.event.mShift = mShift;
    s.event.mTouches.assign(mCurrent.begin(), mCurrent.end());
    s.visited.clear();
    return s;
}

void TouchProcessor::endDispatch(Scratch& s) {
    s.event.mTouches.clear();
    s.event.resetPropagation();
    s.visited.clear();
    s.chain.clear();
    s.touches.clear();
    // Must pair with beginDispatch, innermost first, or later dispatches would pick the wrong
    // entry.
    --mDepth;
}

void TouchProcessor::dispatchAlong(Scratch& s, const std::vector<std::shared_ptr<DisplayObject>>& chain) {
    if (chain.empty()) return;
    // A copy: listeners may cancel touches and so clear the touch's own chain.
    s.chain.assign(chain.begin(), chain.end());
    TouchEvent& event = s.event;
    event.resetPropagation();
    event.setTarget(s.chain.front().get());
    for (auto& o : s.chain) {
        DisplayObject* d = o.get();
        // visited lasts for the whole dispatch, so an object on several chains is called once.
        // With two fingers on two buttons of one panel, each button and the panel get one call.
        if (std::find(s.visited.begin(), s.visited.end(), d) != s.visited.end()) continue;
        s.visited.push_back(d);
        d->invokeListeners(event);
        // This stops the current chain only. The next chain resets the event, and may still reach
        // an ancestor that was skipped here.
        if (event.stopsPropagation()) break;
    }
    s.chain.clear();
}

void TouchProcessor::dispatchToAll(Scratch& s) {
    s.touches.assign(s.event.mTouches.begin(), s.event.mTouches.end());
    // If a listener cancelled a touch meanwhile, its chain is empty and dispatchAlong returns at
    // once.
    for (std::size_t i = 0; i < s.touches.size(); ++i)
        dispatchAlong(s, s.touches[i]->mChain);
}

// Must run before setTarget, which replaces the target and chain copied here. Entries below
// mHoverLeaveCount are in use; the others are kept for reuse.
void TouchProcessor::noteHoverLeave(Touch* t) {
    if (mHoverLeaveCount == mHoverLeaves.size()) mHoverLeaves.emplace_back();
    HoverLeave& l = mHoverLeaves[mHoverLeaveCount++];
    l.touch = t;
    l.oldTarget = t->mTarget;
    l.chain.assign(t->mChain.begin(), t->mChain.end());
}

void TouchProcessor::clearHoverLeaves() {
    for (std::size_t i = 0; i < mHoverLeaveCount; ++i) {
        // Dropping the shared pointers keeps unused entries from holding old targets alive.
        mHoverLeaves[i].oldTarget.reset();
        mHoverLeaves[i].chain.clear();
    }
    mHoverLeaveCount = 0;
}

void TouchProcessor::advanceTime(double) {
    std::size_t pos = 0;
    // The size is read anew each round, so input queued by a listener is still handled in this
    // call.
    while (pos < mQueue.size()) {
        std::size_t end = pos;
        for (; end < mQueue.size(); ++end) {
            bool repeated = false;
            for (std::size_t k = pos; k < end; ++k)
                if (mQueue[k].id == mQueue[end].id) repeated = true;
            // A second input for the same id starts a new step. Began 0, Moved 1, Ended 0 becomes
            // two steps, the first two inputs and then the last, so listeners see the press before
            // the release even when both arrive together.
            if (repeated) break;
        }
        processStep(pos, end);
        pos = end;
    }
    mQueue.clear();
}

void TouchProcessor::processStep(std::size_t begin, std::size_t end) {
    // Touches not updated in this step stand still.
    for (Touch* t : mCurrent) {
        t->mUpdated = false;
        if (t->mPhase == TouchPhase::Began || t->mPhase == TouchPhase::Moved)
            t->mPhase = TouchPhase::Stationary;
    }
    clearHoverLeaves();
    bool mouseMoved = false, mousePressed = false, mouseReleased = false;
    for (std::size_t i = begin; i < end; ++i) {
        // Taken by value, so it does not depend on the queue's storage.
        const Input in = mQueue[i];
        Touch* t = find(in.id);
        if (in.id == kMouseId) {
            if (in.phase == TouchPhase::Hover || in.phase == TouchPhase::Moved) mouseMoved = true;
            if (in.phase == TouchPhase::Began) mousePressed = true;
            if (in.phase == TouchPhase::Ended) mouseReleased = true;
        }
        switch (in.phase) {
        case TouchPhase::Began:
            if (!t) {
                t = acquire(in.id);
            } else if (t->mPhase == TouchPhase::Hover && t->mTarget) {
                // A press turns the hovering touch into the pressed one. Its old target is noted
                // in case the press hits something else.
                noteHoverLeave(t);
            }
            // Previous and current position start out equal, so a new touch reports no movement.
            t->mPreviousX = in.x;
            t->mPreviousY = in.y;
            break;
        case TouchPhase::Hover:
            if (!t) {
                t = acquire(in.id);
                t->mPreviousX = in.x;
                t->mPreviousY = in.y;
            } else if (t->mPhase != TouchPhase::Hover) {
                t = nullptr; // a pressed touch does not hover
            } else {
                if (t->mTarget) noteHoverLeave(t);
                t->mPreviousX = t->mGlobalX;
                t->mPreviousY = t->mGlobalY;
            }
            break;
        default: // moved, stationary, ended: only for a touch that began
            if (!t || t->mPhase == TouchPhase::Hover) {
                t = nullptr;
            } else {
                t->mPreviousX = t->mGlobalX;
                t->mPreviousY = t->mGlobalY;
            }
            break;
        }
        if (!t) continue;
        t->mGlobalX = in.x;
        t->mGlobalY = in.y;
        t->mPhase = in.phase;
        t->mUpdated = true;
        // Only these phases choose a target. Moved and Ended keep the captured one, so a drag
        // still reports to the object it began on after leaving it.
        if (in.phase == TouchPhase::Began || in.phase == TouchPhase::Hover) {
            DisplayObject* hit = hitTest(in.x, in.y);
            t->setTarget(hit ? hit->sharedFromThis() : nullptr);
        }
    }

    Scratch& s = beginDispatch();
    // A hovering touch whose target changed tells its previous target, so that it knows the pointer left.
    for (std::size_t i = 0; i < mHoverLeaveCount; ++i) {
        HoverLeave& leave = mHoverLeaves[i];
        // These go out first, and share visited with the dispatch below: an ancestor of both the
        // old and the new target is called once. The event already shows the touch on its new
        // target, so the old one no longer finds itself touched.
        if (leave.touch->mTarget != leave.oldTarget) dispatchAlong(s, leave.chain);
    }
    clearHoverLeaves();
    dispatchToAll(s);
    endDispatch(s);

    // Released only now, so that listeners could see the Ended phase. Going backwards keeps the
    // remaining indexes right while release erases from the list.
    for (std::size_t i = mCurrent.size(); i-- > 0;)
        if (mCurrent[i]->mPhase == TouchPhase::Ended) release(mCurrent[i]);

    // Pointer hooks.
    if (mousePressed && !mPressDelivered) {
        // The flag pairs the hooks: a release without a press seen here does not reach
        // mReleaseHook.
        mPressDelivered = true;
        if (mPressHook) guarded("press", mPressHook);
    }
    if (mouseMoved && mHoverHook) refreshHover();
    if (mouseReleased && mPressDelivered) {
        mPressDelivered = false;
        // Tested after the listeners have run, so the hook gets what is under the pointer in the
        // tree as they left it.
        DisplayObject* under = hitTest(mMouseX, mMouseY);
        if (mReleaseHook) guarded("release", [&] { mReleaseHook(under); });
    }
}

void TouchProcessor::refreshHover() {
    if (!mHoverHook) return;
    // After mouseLeave the position is unknown and the hook gets null.
    DisplayObject* under = mMouseKnown ? hitTest(mMouseX, mMouseY) : nullptr;
    guarded("hover", [&] { mHoverHook(under); });
}

// Ends pressed touches where they are, with one last event in phase Ended and no movement;
// hovering ones go without an event. Later moves of a cancelled finger find no touch, and
// processStep drops them.
void TouchProcessor::cancelTouches() {
    bool any = false;
    for (std::size_t i = mCurrent.size(); i-- > 0;) {
        Touch* t = mCurrent[i];
        if (t->mPhase == TouchPhase::Hover) {
            release(t);
            continue;
        }
        t->mPreviousX = t->mGlobalX;
        t->mPreviousY = t->mGlobalY;
        t->mPhase = TouchPhase::Ended;
        any = true;
    }
    // Without this, later mouse moves would go on queueing input for the mirror.
    mMirrorActive = false;
    if (any) {
        Scratch& s = beginDispatch();
        dispatchToAll(s);
        endDispatch(s);
    }
    // The list is walked afresh because listeners may have changed it during the dispatch.
    for (std::size_t i = mCurrent.size(); i-- > 0;)
        if (mCurrent[i]->mPhase == TouchPhase::Ended) release(mCurrent[i]);
}

} // namespace platform
