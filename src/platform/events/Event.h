#pragma once
#include <string>
#include <string_view>

namespace platform {

class EventDispatcher;

// An event with a string type, as the game names them ("enterFrame", "complete", "touch", ...).
// Target and current target are set by the dispatcher; they are raw pointers valid only while the
// event is being dispatched (the dispatcher keeps them alive for that time).
class Event {
public:
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";

    explicit Event(std::string_view type, bool bubbles = false) : mType(type), mBubbles(bubbles) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return mType; }
    bool bubbles() const { return mBubbles; }
    EventDispatcher* target() const { return mTarget; }
    EventDispatcher* currentTarget() const { return mCurrentTarget; }

    // Stops the event from reaching further objects of its propagation chain; the listeners of
    // the current object still run.
    void stopPropagation() { mStopsPropagation = true; }
    // Stops the event at once: no further listener, not even on the current object, runs.
    void stopImmediatePropagation() {
        mStopsPropagation = true;
        mStopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return mStopsPropagation; }
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }

    // Cancels the runtime's default action for events that have one (Escape leaving full screen).
    void preventDefault() { mDefaultPrevented = true; }
    bool isDefaultPrevented() const { return mDefaultPrevented; }

    // Used by dispatchers and by code that propagates events along its own chains (touches).
    void setTarget(EventDispatcher* t) { mTarget = t; }
    void setCurrentTarget(EventDispatcher* t) { mCurrentTarget = t; }
    // Makes the event reusable for another dispatch (pooled events).
    void resetPropagation() {
        mStopsPropagation = mStopsImmediatePropagation = mDefaultPrevented = false;
        mTarget = mCurrentTarget = nullptr;
    }
    void setType(std::string_view type) { mType = type; }

private:
    std::string mType;
    bool mBubbles = false;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
    bool mDefaultPrevented = false;
    EventDispatcher* mTarget = nullptr;
    EventDispatcher* mCurrentTarget = nullptr;
};

} // namespace platform
