#pragma once
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Touch;
}

namespace pellimor {

class TimelineObject;

// What the fifteen level classes share, written once: the per-frame hook, the three ways of placing
// the layers for the camera, the exits of the level graph, the scene layer and its background hot
// spot, the star layer, the two forms of touch sorting, and one-shot timers that do nothing once the
// level is gone.
//
// A level class derives from this with its level name, overrides the hooks of Scene and calls the
// helpers below from them.
class LevelScene : public Scene {
public:
    explicit LevelScene(std::string_view levelName);
    ~LevelScene() override;

    const std::string& levelName() const { return mLevelName; }

    // One step of the camera, then updateParalax with the frame's passed time in seconds.
    void onEnterFrame(platform::EnterFrameEvent& e) override;
    // Marks the level as gone (its timers then do nothing) and runs the base disposal.
    void dispose() override;
    bool isDisposed() const { return mDisposed; }

    // The level's exit at this label (the level graph): fades to black towards the exit's level
    // with its entry marker, fading the ambience out where the exit says so. False, and nothing
    // done, when the label is no exit of this level.
    bool leaveBy(std::string_view label);

protected:
    // How a level places its layers for the camera (after the scene layer itself).
    enum class Paralax {
        Layer,               // the scene layer alone
        LayerAndCovers,      // the covers follow the scene layer
        LayerStarsAndCovers, // the star layer follows the camera, then the covers the scene layer
    };

    // The scene layer scaled by the zoom and moved by the camera's position within the overflow
    // of the scaled picture, then the variant's steps, then the base's corner images. A missing
    // layer only skips its own steps.
    void updateParalaxOf(platform::DisplayObject* layer, Paralax variant, double passedTime);

    // The scene layer: the timeline object of that name with its pivot at the picture's centre,
    // touchable as asked, added on top of the scene. Throws "Unknown TimelineObject: " for a name
    // the packs do not hold.
    std::shared_ptr<TimelineObject> addSceneLayer(std::string_view name, bool touchable);
    // The hot spot "BG" over the picture (x from `x`, `width` wide, the full height), put at the
    // layer's child index 0 so that it lies under the whole picture.
    std::shared_ptr<ISensor> addBGSensorBelow(platform::DisplayObjectContainer& layer, double x = 0,
                                              double width = kPictureWidth);
    // The star layer at the root's child index 0, centred on (cx, cy) with that rotation, and the
    // star field's turning and drifting speeds. Without the star field's data the level goes on
    // without stars (logged).
    void addStars(double cx, double cy, double rotation, double rotSpeed, double speed);
    // Hides or shows the shared covers.
    static void showCovers(bool visible);

    // ---- touch sorting
    // The hot spot a display object is, or null.
    static ISensor* sensorOf(platform::DisplayObject* object);
    static ISensor* sensorOf(platform::EventDispatcher* object);
    // The simple form: the event's current target is the sensor; when it holds an ended touch on
    // that sensor and the sensor is enabled (and, with `ignorePanned`, the touch did not pan the
    // camera), onSensorTap follows.
    void onTouchSensorSimple(platform::TouchEvent& e, bool ignorePanned);
    // Splits the touches on the event's current target (all of them when it has none) by phase
    // into the three lists of Scene, in the event's order.
    static void sortTouches(platform::TouchEvent& e);
    // The full form: sortTouches, then the began touches from the last to the first (onTouchBegan
    // for a sensor target), the ended ones from the last to the first (onTouchEnded for a sensor
    // target; a false answer ends the handling of the event), then the moved ones from the last to
    // the first (onTouchMoved for a sensor target).
    void onTouchSensorFull(platform::TouchEvent& e);

    // A tap on an enabled hot spot, in either form.
    virtual void onSensorTap(ISensor& sensor);
    // The full form's steps. onTouchBegan does nothing by default. onTouchEnded, by default, ends a
    // drag in progress through onDragDropped, and otherwise taps an enabled hot spot when the touch
    // did not pan the camera. onTouchMoved, by default, keeps mPoint at the touch in the scene's
    // space and has the dragged object follow it.
    virtual void onTouchBegan(platform::Touch& touch, ISensor& sensor);
    virtual bool onTouchEnded(platform::Touch& touch, ISensor& sensor);
    virtual void onTouchMoved(platform::Touch& touch, ISensor& sensor);
    // A drag ends with this touch, which began on `sensor`: by default the drag ends with nothing
    // dropped anywhere.
    virtual void onDragDropped(platform::Touch& touch, ISensor& sensor);

    // ---- timers
    // A one-shot timer on the platform's clock (wall-clock time, not the frame clock). It is not
    // cancelled when the level is left: a callback due after the level was disposed does nothing.
    platform::Runtime::TimerHandle setLevelTimeout(double delayMs, std::function<void()> fn);

    // The garbage-collector hint of the levels' onInit.
    static void gcHint();

    // Takes the object out of its parent, disposes it and forgets it.
    template <class T> static void removeAndDispose(std::shared_ptr<T>& object) {
        if (object) object->removeFromParent(true);
        object.reset();
    }

private:
    std::string mLevelName;
    bool mDisposed = false;
};

} // namespace pellimor
