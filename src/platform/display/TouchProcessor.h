#pragma once
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class DisplayObject;

// Turns raw pointer input into touch events on a display tree. Input is queued and processed in
// steps at advanceTime(): a step takes queued entries up to the first id that repeats, updates
// the touches, and sends one "touch" event holding every current touch along each touch's captured
// chain, so that every object receives it at most once per step and the touched object's listeners
// run before its ancestors'.
//
// The mouse is touch 0: "hover" while no button is down, "began", "moved" and "ended" with the
// primary button. Fingers are further ids. With the mouse, a held Ctrl key mirrors a second touch
// about the press point, so pinches can be tried on a desktop.
//
// Pointer hooks serve the cursors: after every processed move of the mouse the deepest object
// under it goes to the hover hook; presses and releases of the primary button go to their hooks
// in pairs only (a release whose press was not delivered is dropped).
class TouchProcessor {
public:
    static constexpr int kMouseId = 0;
    static constexpr int kMirrorId = 1 << 20;

    using HoverHook = std::function<void(DisplayObject* underPointer)>;
    using PressHook = std::function<void()>;
    using ReleaseHook = std::function<void(DisplayObject* underPointer)>;

    explicit TouchProcessor(DisplayObject& root);
    TouchProcessor(const TouchProcessor&) = delete;
    TouchProcessor& operator=(const TouchProcessor&) = delete;

    // --- raw input, in the root's coordinates ---
    void enqueue(int id, TouchPhase phase, double globalX, double globalY);
    void setModifiers(bool ctrl, bool shift) {
        mCtrl = ctrl;
        mShift = shift;
    }
    // The mouse: moves, presses and releases of the primary button.
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    // The pointer left the window: the hover ends (a pressed mouse keeps its touch).
    void mouseLeave();
    bool isMouseDown() const { return mMouseDown; }
    double mouseX() const { return mMouseX; }
    double mouseY() const { return mMouseY; }
    void setMirrorWithCtrl(bool on) { mMirrorEnabled = on; }

    // Processes the queue.
    void advanceTime(double seconds);
    // Drops queued input (the framework is stopped).
    void clearQueue() { mQueue.clear(); }
    std::size_t queued() const { return mQueue.size(); }

    // Delivers every pressed touch as "ended" along its captured chain and forgets it; hovering
    // touches are forgotten without an event.
    void cancelTouches();

    // The current touches (pressed ones and the hovering mouse).
    const std::vector<Touch*>& currentTouches() const { return mCurrent; }
    const Touch* touch(int id) const;

    void setHoverHook(HoverHook hook) { mHoverHook = std::move(hook); }
    void setPressHook(PressHook hook) { mPressHook = std::move(hook); }
    void setReleaseHook(ReleaseHook hook) { mReleaseHook = std::move(hook); }
    // Evaluates the hover again at the last mouse position, at once.
    void refreshHover();
    // The deepest touchable object under a point of the root's space.
    DisplayObject* hitTest(double x, double y) const;

private:
    struct Input {
        int id;
        TouchPhase phase;
        double x, y;
    };
    void processStep(std::size_t begin, std::size_t end);
    Touch* find(int id);
    Touch* acquire(int id);
    void release(Touch* t);
    // Scratch state of one dispatch. A listener may start touch work of its own (cancel the
    // touches), so each nesting depth has its own.
    struct Scratch {
        TouchEvent event;
        std::vector<std::shared_ptr<DisplayObject>> chain;
        std::vector<Touch*> touches;
        std::vector<DisplayObject*> visited;
    };
    Scratch& beginDispatch();
    void endDispatch(Scratch& s);
    void dispatchAlong(Scratch& s, const std::vector<std::shared_ptr<DisplayObject>>& chain);
    void dispatchToAll(Scratch& s);

    DisplayObject& mRoot;
    std::vector<Input> mQueue;
    std::vector<std::unique_ptr<Touch>> mAllTouches;
    std::vector<Touch*> mFree;
    std::vector<Touch*> mCurrent;
    int mDepth = 0;
    std::vector<std::unique_ptr<Scratch>> mScratch;
    struct HoverLeave {
        Touch* touch;
        std::shared_ptr<DisplayObject> oldTarget;
        std::vector<std::shared_ptr<DisplayObject>> chain;
    };
    std::vector<HoverLeave> mHoverLeaves; // slots reused; the first mHoverLeaveCount are in use
    std::size_t mHoverLeaveCount = 0;
    void noteHoverLeave(Touch* t);
    void clearHoverLeaves();

    bool mCtrl = false, mShift = false;
    bool mMouseDown = false;
    bool mMirrorEnabled = true, mMirrorActive = false;
    double mMouseX = 0, mMouseY = 0, mPressX = 0, mPressY = 0;
    bool mMouseKnown = false;
    bool mPressDelivered = false;
    HoverHook mHoverHook;
    PressHook mPressHook;
    ReleaseHook mReleaseHook;
};

} // namespace platform
