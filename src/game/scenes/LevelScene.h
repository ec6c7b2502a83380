#pragma once
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Point.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Touch;
} // namespace platform

namespace pellimor {

class TimelineMovie;
class TimelineObject;
class TimelineSprite;

// How a level is built
// ====================
// A level is one class on LevelScene, named exactly as the level, in scenes/<Level>.h and
// scenes/<Level>.cpp. Its .cpp reads as the level's script, in this order:
//
// 1. Vocabulary. At the top, in an unnamed namespace, the level's names as constants: its hot spots
//    (kSensor...), labels (kLabel...), sounds (kSound...), layers and children (kLayer..., kChild...),
//    and its hot spots as a table of SensorSpec rows (name, rectangle in art space, on or off,
//    rotation), added in one call with addSensors.
// 2. The constructor names the level, how its layers follow the camera and its touch form:
//    `Poklop::Poklop() : LevelScene("Poklop", Paralax::LayerStarsAndCovers, TouchForm::Full) {}`.
// 3. onInit. LevelScene::onInit() first, then the level's steps as explicit calls in their order:
//    ambience, scene layer (addSceneLayer into _layerScene), children by name, hot spots, the star
//    layer, the covers, the chapter mark, the camera, the entry variant (one named member function per
//    variant: enterFresh, enterFromSnekoun, ...), the fade-in; updateParalax(0) near its end.
// 4. Labels. onAnimLabel (logging each label first where the level does) routes through a small table
//    of Route rows, label -> one member function; a label that no row takes is tried as an exit of
//    the level graph (leaveBy). The default onAnimLabel does only that.
// 5. Taps, presses and drops the same way: onSensorTap, onTouchBegan and the drop step route through
//    tables of their own, one member function a hot spot.
//    Tables are plain constexpr arrays whose length the compiler counts (`constexpr SensorSpec
//    kSensors[] = {...}`), so that a row can neither go missing nor be left empty.
// 6. Puzzle state. The fields at the end of the class, each with a comment saying what it holds.
// 7. dispose releases what the level took out of the layer and clears its fields, then calls
//    LevelScene::dispose(), which ends the level's tweens, disposes the scene layer and runs the
//    base disposal.
//
// Everything a level starts that may outlive a step (tweens on its objects, one-shot timers, delayed
// voice lines) goes through levelTween and setLevelTimeout, so that it ends, or does nothing, once
// the level is gone. Children are looked up with movieNamed and its kin, which log a missing or
// mistyped child and give null, so that the handler asking does nothing instead of failing.
// Past about 400 lines a level splits by concern into <Level><Concern>.cpp files, as Scene*.cpp do.
//
// What the base gives, written once for all fifteen:
// - the per-frame hook (one camera step, then updateParalax) and the three parallax variants;
// - the scene layer and its background hot spot; the star layer and its drifting preset; the covers;
// - the simple and the full touch forms with their sorting, the drop-point rules and the end of a
//   drag that stops the dragged picture's lift;
// - exits through the one level graph (leaveBy); timers and tweens that end with the level.
class LevelScene : public Scene {
public:
    // How a level places its layers for the camera (after the scene layer itself).
    enum class Paralax {
        Layer,               // the scene layer alone
        LayerAndCovers,      // the covers follow the scene layer
        LayerStarsAndCovers, // the star layer follows the camera, then the covers the scene layer
    };
    // How a level sorts the touches on its hot spots.
    enum class TouchForm {
        Simple,             // an ended touch on the enabled hot spot taps it
        SimpleIgnoringPans, // the same, but not for a touch that panned the camera
        Full,               // presses, taps, drags and drops through the phase lists
    };
    // Where a drop looks for its target, from the stage point where the touch ended.
    enum class DropRule {
        Bare,            // the point itself
        RaisedByPicture, // raised by the dragged picture's y over its vertical scale
        RaisedUnscaled,  // raised by the dragged picture's y as it stands in the holder
    };

    // Art-space constants the levels share.
    static constexpr double kHalfWidth = kPictureWidth / 2;   // 850
    static constexpr double kHalfHeight = kPictureHeight / 2; // 600
    static constexpr double kHalfPi = 1.5707963267949;
    // The largest zoom of a 16:9 screen, the camera target most levels start with.
    static constexpr double kWideZoom = 0.2549019607843136;

    // The rows of a level's script tables (its hot spots, its label and touch routes).
    // One row of a level's hot-spot table, in the space of the container it goes into.
    struct SensorSpec {
        std::string_view name;
        double x, y, width, height;
        bool enabled = true;
        double rotation = 0; // radians, about the top-left corner
    };
    // One row of a routing table: a label or hot-spot name and the member function that takes it.
    template <class Level, class... Args> struct Route {
        std::string_view key;
        void (Level::*handler)(Args...);
    };

    LevelScene(std::string_view levelName, Paralax paralax, TouchForm touchForm);
    ~LevelScene() override;

    const std::string& levelName() const { return mLevelName; }

    // One step of the camera, then updateParalax with the frame's passed time in seconds.
    void onEnterFrame(platform::EnterFrameEvent& e) override;
    // The scene layer by the level's parallax variant.
    void updateParalax(double passedTime) override;
    // By default a label is tried as an exit of the level graph.
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    // By the level's touch form.
    void onTouchSensor(platform::TouchEvent& e) override;
    // Marks the level as gone (its timers and tween completions then do nothing), takes its tweens
    // off the frame clock, disposes the scene layer and runs the base disposal.
    void dispose() override;
    bool isDisposed() const { return mDisposed; }

    // The level's exit at this label (the level graph): fades to black towards the exit's level
    // with its entry marker, fading the ambience out where the exit says so. False, and nothing
    // done, when the label is no exit of this level.
    bool leaveBy(std::string_view label);

    // The stage point that a drop tests, for a touch that ended at `stagePoint` while `holder`
    // carries the dragged picture as its child 0. Without a holder or a picture, or with a vertical
    // scale of 0, nothing is raised.
    static platform::Point dropPoint(DropRule rule, const platform::Point& stagePoint,
                                     const platform::DisplayObjectContainer* holder);

    // Class-wide state of the level, returned to its start. A level with class-wide members hides
    // this with its own; the test reset calls it for every level.
    static void resetClassStateForTests() {}

    // The level's picture: one timeline object fetched by name in onInit.
    std::shared_ptr<TimelineObject> _layerScene;

    // The scene layer as a movie, for the levels whose layer is a sequence of shots; null when the
    // layer is none or no movie.
    TimelineMovie* sceneMovie() const;

protected:

    // The scene layer scaled by the zoom and moved by the camera's position within the overflow
    // of the scaled picture, then the variant's steps, then the base's corner images. A missing
    // layer only skips its own steps.
    void updateParalaxOf(platform::DisplayObject* layer, Paralax variant, double passedTime);

    // The scene layer: the timeline object of that name with its pivot at the picture's centre,
    // touchable as asked, added on top of the scene, kept in _layerScene. Throws
    // "Unknown TimelineObject: " for a name the packs do not hold.
    std::shared_ptr<TimelineObject> addSceneLayer(std::string_view name, bool touchable);
    // The hot spot "BG" over the picture (x from `x`, `width` wide, the full height), put at the
    // layer's child index 0 so that it lies under the whole picture.
    std::shared_ptr<ISensor> addBGSensorBelow(platform::DisplayObjectContainer& layer, double x = 0,
                                              double width = kPictureWidth);

    // The table's hot spots added to `target` in the table's order.
    void addSensors(platform::DisplayObjectContainer& target, std::span<const SensorSpec> table);

    // The star layer at the root's child index 0, centred on (cx, cy) with that rotation, and the
    // star field's turning and drifting speeds. Without the star field's data the level goes on
    // without stars (logged).
    void addStars(double cx, double cy, double rotation, double rotSpeed, double speed);
    // The sky of the outdoor levels: centred on (1200, 740), turned a quarter, drifting slowly.
    void addDriftingStars();
    // Hides or shows the shared covers.
    static void showCovers(bool visible);

    // ---- children
    // A child of `parent` by name or index, of the kind the level drives. A missing parent or
    // child, or one of another kind, is logged and gives null.
    std::shared_ptr<TimelineMovie> movieNamed(const platform::DisplayObjectContainer* parent,
                                              std::string_view name) const;
    std::shared_ptr<TimelineMovie> movieAt(const platform::DisplayObjectContainer* parent, int index) const;
    std::shared_ptr<TimelineSprite> spriteNamed(const platform::DisplayObjectContainer* parent,
                                                std::string_view name) const;
    std::shared_ptr<platform::DisplayObject> childNamed(const platform::DisplayObjectContainer* parent,
                                                        std::string_view name) const;
    std::shared_ptr<platform::DisplayObject> childAt(const platform::DisplayObjectContainer* parent,
                                                     int index) const;
    // The container that holds `object` (a reporting movie); null, logged, when it has none.
    platform::DisplayObjectContainer* parentOf(const platform::DisplayObject* object) const;
    // The frame a movie shows, or 0 without one.
    static int frameOf(const std::shared_ptr<TimelineMovie>& movie);
    // Sets touchable on `object` and on everything below it.
    static void setTouchableDeep(platform::DisplayObject& object, bool touchable);

    // ---- routing
    // Runs the handler of the first row whose key is `key`; false when no row has it.
    template <class Level, class Table, class... Args>
    static bool route(Level& level, const Table& table, std::string_view key, Args&&... args) {
        for (const auto& row : table) {
            if (row.key != key) continue;
            (level.*row.handler)(std::forward<Args>(args)...);
            return true;
        }
        return false;
    }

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
    // The full form: sortTouches, then
    // - the began touches from the last to the first: onTouchBegan for a hot-spot target while
    //   nothing is dragged (or always, with mBeganWhileDragging); then, when the event holds
    //   exactly one touch, mOnPressedX/Y take its stage position and mCanDetectWalkChange is true,
    //   otherwise mCanDetectWalkChange is false;
    // - the ended touches from the last to the first, skipping those whose target is no hot spot or
    //   a disabled one (unless mEndedNeedsEnabled is false): onTouchEnded, whose false answer ends
    //   the handling of the event;
    // - the moved touches from the last to the first: onTouchMoved for a hot-spot target.
    void onTouchSensorFull(platform::TouchEvent& e);

    // A tap on an enabled hot spot, in either form.
    virtual void onSensorTap(ISensor& sensor);
    // The full form's steps. onTouchBegan does nothing by default. onTouchEnded, by default, ends a
    // drag in progress through onDragDropped, and otherwise taps the hot spot when the touch did not
    // pan the camera. onTouchMoved, by default, keeps mPoint at the touch in the scene's space and
    // has the dragged object follow it.
    virtual void onTouchBegan(platform::Touch& touch, ISensor& sensor);
    virtual bool onTouchEnded(platform::Touch& touch, ISensor& sensor);
    virtual void onTouchMoved(platform::Touch& touch, ISensor& sensor);
    // A drag ends with this touch, which began on `sensor`: by default the drag ends with nothing
    // dropped anywhere.
    virtual void onDragDropped(platform::Touch& touch, ISensor& sensor);
    // Whether the full form skips ended touches on a disabled hot spot (true but in one level).
    bool mEndedNeedsEnabled = true;
    // Whether a began touch reaches onTouchBegan while something is dragged (false but in the
    // levels whose toys answer presses during a drag; they then guard their own drag starts).
    bool mBeganWhileDragging = false;

    // ---- drops
    // The stage point the drop of this touch tests, by the rule.
    platform::Point dropPointOf(const platform::Touch& touch, DropRule rule) const;
    // The enabled hot spot under the drop point of this touch, or null.
    std::shared_ptr<ISensor> dropTarget(const platform::Touch& touch, DropRule rule) const;

    // ---- timers and tweens that end with the level
    // A one-shot timer on the platform's clock (wall-clock time, not the frame clock). It is not
    // cancelled when the level is left: a callback due after the level was disposed does nothing.
    platform::Runtime::TimerHandle setLevelTimeout(double delayMs, std::function<void()> fn);
    // Cancels a level timer that has not fired; false when it has or never existed.
    static bool cancelLevelTimeout(platform::Runtime::TimerHandle handle);
    // A tween of the level on `target`, already on the frame clock (it starts at the next tick, so
    // the caller adds its properties in the same step). dispose takes it off the clock; `done` runs
    // at its completion only while the level lives (set the completion here, not on the tween).
    template <class T>
    platform::Tween& levelTween(T* target, double time,
                                std::string_view transition = platform::Transitions::LINEAR,
                                std::function<void()> done = {}) {
        return adoptTween(std::make_shared<platform::Tween>(target, time, transition), std::move(done));
    }
    // A level tween without a target object (a class-wide value through an accessor pair).
    platform::Tween& levelTween(std::nullptr_t, double time,
                                std::string_view transition = platform::Transitions::LINEAR,
                                std::function<void()> done = {});
    // Takes one of the level's tweens off the clock before its end; its completion does not run.
    void stopLevelTween(const platform::Tween* tween);
    // Whether the tween is still on the clock.
    static bool isRunning(const platform::Tween* tween);
    // How many of the level's tweens are on the clock.
    std::size_t runningLevelTweens() const;

    // The garbage-collector hint of the levels' onInit.
    static void gcHint();

    // Takes the object out of its parent, disposes it and forgets it.
    template <class T> static void removeAndDispose(std::shared_ptr<T>& object) {
        if (object) object->removeFromParent(true);
        object.reset();
    }

private:
    // Records the tween as the level's, guards its completion and puts it on the frame clock.
    platform::Tween& adoptTween(std::shared_ptr<platform::Tween> tween, std::function<void()> done);
    // Runs `fn` unless the level is gone.
    std::function<void()> whileAlive(std::function<void()> fn);
    // The child object's log line when a lookup finds nothing fit.
    void logMissing(std::string_view kind, std::string_view what) const;

    std::string mLevelName;
    Paralax mParalax;
    TouchForm mTouchForm;
    bool mDisposed = false;
    // The level's tweens, until they complete or the level ends.
    std::vector<std::shared_ptr<platform::Tween>> mTweens;
};

} // namespace pellimor
