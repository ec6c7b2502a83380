#pragma once
#include "core/IAnimLabelTarget.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class EnterFrameEvent;
class Image;
class MouseWheelEvent;
class Quad;
class Touch;
class TouchEvent;
class Tween;
} // namespace platform

namespace pellimor {

class Global;
class Hvezdy;
class ISensor;

// The base of the fifteen scene classes. The root makes a scene by level name, adds it at the
// bottom of its children and starts it with onInit; unloadScene of Global ends it with dispose.
// The base owns the life cycle, the hooks that levels override, the black covers beyond the
// picture's edges with the four corner images, and the factory of hot spots.
//
// Levels override the hooks: onInit (base first), dispose (base last), onAnimLabel, onTouchSensor,
// onAddNamedObject, onEnterFrame, updateParalax (base last).
class Scene : public platform::Sprite, public IAnimLabelTarget {
public:
    static constexpr double kPictureWidth = 1700;
    static constexpr double kPictureHeight = 1200;

    // Clears the loading flag and starts the 1.5 s fade from black.
    Scene();
    ~Scene() override;

    // ------------------------------------------------------------------- hooks
    // Sets the camera up for the stage and begins listening for frame events; the root calls it once,
    // with the scene already its child.
    virtual void onInit();
    // Ends the scene: touches, dragged object, covers, zoom hand-over, tweens, listeners, children.
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    virtual void onTouchSensor(platform::TouchEvent& e);
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    // From the second frame event after onInit on.
    virtual void onEnterFrame(platform::EnterFrameEvent& e);
    // Places the corner images beside the covers.
    virtual void updateParalax(double passedTime);

    // ------------------------------------------------------------------- covers and hot spots
    // Puts the covers and the corner images into the scene, above what it holds so far.
    void addBoky();
    // Makes a hot spot, or reuses the registered one of that name, places it in `target` (in the
    // target's space), registers it and returns it. "BG" gets the cursor "auto", a name holding "P"
    // and digits is a walk point (cursor "walk", the digits as numeric id), any other "button".
    std::shared_ptr<ISensor> addQuadSensor(platform::DisplayObjectContainer& target, std::string_view name,
                                           double x, double y, double width, double height,
                                           bool enabled = true, bool touchable = true);
    // Forwarders to the sensor registry of Global; the list forms empty the list they are given.
    void enableSensor(std::string_view name);
    void disableSensor(std::string_view name);
    void enableSensors(std::vector<std::string>& names);
    void disableSensors(std::vector<std::string>& names);

    // The scene's text form in diagnostics: "[object <class name>]".
    std::string toString() const;

    // ------------------------------------------------------------------- class-wide members
    // The covers' layer and its four covers, and the four corner images of the shared pack: made by
    // the first scene, shared by every scene of the run.
    static std::shared_ptr<platform::Sprite> _layerBoky;
    static std::shared_ptr<platform::Quad> sKrytkaLeft, sKrytkaRight, sKrytkaTop, sKrytkaBottom;
    static std::shared_ptr<platform::Image> sRohTL, sRohTR, sRohBL, sRohBR;
    // Drops the class-wide members. Tests only.
    static void resetForTests();

    // ------------------------------------------------------------------- instance members
    Global& mGlobal;
    double gameWidth = kPictureWidth;
    double gameHeight = kPictureHeight;
    // The level's picture layer, set by the level in onInit.
    std::shared_ptr<platform::DisplayObjectContainer> AnimSkretLayer;
    // The level's star layer, when it shows one; the level puts it into the root at index 0.
    std::shared_ptr<Hvezdy> _layerHvezdy;

    // =================================================================== camera (SceneCamera.cpp)
    // The view follows its targets through a spring stepped once per frame (a fixed step: the stage
    // runs at 60 frames a second), whose stiffness is itself smoothed and whose start is ramped.
    // Targets come from the user (drag, pinch, wheel, keys) and from the level's script (focusTo,
    // weekFocusTo); the blend weight _focusCam, raised and lowered by twCamEnabler, hands the camera
    // from one to the other, and _focusUser weighs the user's input.

    // Re-lays the scene out after a stage resize: geometry, scale, covers, star layer, parallax; a
    // live scripted move jumps to its target; the gesture and hand-over state is cleared.
    void onResize();
    // One step of the spring; every level calls it first in its onEnterFrame. passedTime is not used.
    void updateFocus(double passedTime);
    // A scripted target: atX and atY are fractions of the pan range (plus or minus 1 reach the
    // edges), atZoom a zoom value. Animated, the camera blends to it over 1 s and then hands back.
    void focusTo(double atX, double atY, double atZoom, bool animate = true, bool enableZoom = false);
    // A gentle scripted move that switches user zoom on; nothing while the user drags the camera.
    void weekFocusTo(double atX, double atY, double atZoom, double ac = 8);
    // Sets both requested stiffness values.
    void setFocusAC(double ac = 0.2);
    // User camera input on or off.
    bool zoomEnabled() const { return mZoomEnabled; }
    void setZoomEnabled(bool value);
    // User camera input off at once, the camera frozen where it is.
    void disableZoomImmediate();
    // Moves the zoom target by `value` within [0, zoomFactor].
    void updateFocusZoom(double value);
    // Stores the zoom target as it is, not limited to [0, zoomFactor]: the spring follows it.
    void setFocusZoom(double value) { cam._focusZoom = value; }
    // Stores the horizontal focus as it is (the spring does not follow it).
    void setFocusX(double value) { cam._focusX = value; }

    // What the levels draw from: the view (pan and zoom), the zoom target and range, and the stage's
    // geometry taken by initFocus.
    double positionX() const { return cam.positionX; }
    double positionY() const { return cam.positionY; }
    double scalePercent() const { return cam.scalePercent; }
    double focusZoom() const { return cam._focusZoom; }
    double zoomFactor() const { return cam.zoomFactor; }
    double stageWidth() const { return cam.stageWidth; }
    double stageHeight() const { return cam.stageHeight; }
    double stageCenterX() const { return cam.stageCenterX; }
    double stageCenterY() const { return cam.stageCenterY; }

    // =================================================================== touches (SceneTouch.cpp)
    // Starts dragging a fresh timeline object of that name; returns the holder.
    std::shared_ptr<platform::DisplayObjectContainer> onDragItem(std::string_view name, double scale = 1.2,
                                                                 double ofs = -75);
    // Starts dragging `obj` in a new holder at mPoint: it grows to `scale` and rises above the
    // finger over 0.5 s, and the camera stops following the user. Returns the holder.
    std::shared_ptr<platform::DisplayObjectContainer>
    onDragItemObject(const std::shared_ptr<platform::DisplayObject>& obj, double scale = 1.5,
                     double ofs = -75);
    // Ends the drag: the holder and its content are disposed, and user zoom is switched on.
    void removeDraggingObject();
    // The holder of the dragged picture (the picture is its child 0), null while nothing is dragged.
    const platform::DisplayObjectContainer* dragHolder() const { return draggingObject.get(); }
    // Fingers down on the scene now.
    static std::int32_t numTouches() { return sNumTouches; }

protected:
    friend struct SceneTestAccess;

    // The camera's state: stage geometry, the view and its targets, the scripted move and its
    // hand-over, the spring and the wheel. Levels reach it through the camera's verbs and readers.
    struct Camera {
        // Stage geometry, taken by initFocus.
        double stageWidth = 0, stageHeight = 0;
        double stageCenterX = 0, stageCenterY = 0;
        double stageAspectRatio = kPictureWidth / kPictureHeight;
        bool bIsWide = false;
        double minScale = 1, maxScale = 1.5;
        double zoomFactor = 0.5;
        double _focusXMax = 850, _focusXMin = -850;
        double _focusYMax = 0, _focusYMin = 0;
        // The view and its targets; the zoom is unset (NaN) until onInit.
        double positionX = 0, positionY = 0;
        double scalePercent = std::numeric_limits<double>::quiet_NaN();
        double _focusX = 0, _focusY = 0;
        double _focusZoom = std::numeric_limits<double>::quiet_NaN();

        // Scripted move and hand-over.
        double _focusCam = 0;
        double _focusCamY = 0;
        double _focusCamZoom = std::numeric_limits<double>::quiet_NaN();
        double camAtX = std::numeric_limits<double>::quiet_NaN();
        double camAtY = std::numeric_limits<double>::quiet_NaN();
        double camAtZoom = -1;
        bool camAtValid = false;
        double _focusUser = 1;
        // The one hand-over tween of the scene, reused for every blend and hand-back.
        std::shared_ptr<platform::Tween> twCamEnabler;
        // The spring.
        double _focusAC = 0.3, _focusACScale = 0.3;
        double _focusRealAC = 0.3, _focusRealACScale = 0.3;
        double _focusVAC = 0, _focusVACScale = 0;
        double _focusVY = 0, _focusVScale = 0;
        double _focusACStart = 0.1;
        double _focusACSpeed = 0.005;
        // The wheel: the step count of the last event when it zoomed in (else 0) and its time (ms).
        std::int32_t mPrevWheelDelta = 0;
        std::int32_t mPrevWheelTime = 0;
    };
    Camera cam;

    // The handler of the first frame event: swaps itself for onEnterFrame.
    void startLevel(platform::EnterFrameEvent& e);
    // Takes the display stage's geometry: scales, zoom range, pan ranges, the covers' positions and
    // the corners' heights.
    void initFocus();

    // A position in the scene's own space (where a level starts a drag, scratch for drops).
    platform::Point mPoint{0, 0};
    // The holder of the object being dragged, none when nothing is dragged.
    std::shared_ptr<platform::DisplayObjectContainer> draggingObject;
    // Ends the drag and hands the holder over, still in place, for a level that keeps or removes the
    // holder or its picture itself: the lift of the picture stops first, so that it never writes into
    // an object that has gone back to its pool. Null when nothing is dragged. User zoom stays as it is.
    std::shared_ptr<platform::DisplayObjectContainer> takeDraggingObject();

    // =================================================================== camera (SceneCamera.cpp)
    // Ends a scripted move at once.
    void stopCamera();
    // The view's zoom and its target both at `value` at once.
    void jumpToZoom(double value) { cam.scalePercent = cam._focusZoom = value; }
    // Sets the scripted move's blend weight; at 1 the next animated focusTo hands back at once.
    void setFocusCam(double weight) { cam._focusCam = weight; }
    // Sets the start ramp of the spring: below 1 it damps both velocities; 1 or more, no ramp.
    void setFocusACStart(double value) { cam._focusACStart = value; }
    // The native stage's "mouseWheel": zooms in or out by the wheel's steps on a wide stage.
    void onMouseWheelEvent(platform::MouseWheelEvent& e);

    // =================================================================== touches (SceneTouch.cpp)
    // "touch" on the root: counts the fingers on the scene, tells a camera drag from a tap, pans with
    // one finger and zooms with two.
    void onTouch(platform::TouchEvent& event);

    // The touches of the event handled last, by phase; shared by every scene.
    static std::vector<platform::Touch*> sTouchesBegan, sTouchesMoved, sTouchesEnded;
    static platform::Point sFirstMovePos, sCurrentPosA, sCurrentPosB, sCurrentVector, sPoint;
    // The gesture: a camera drag, its first moved sample, a two-finger zoom and where it started.
    bool bWasMoving = false;
    bool bWasFirstMove = false;
    bool bZoomingGesture = false;
    double mZoomingStartLength = 0;
    double mZoomingStartZoom = 0;
    // The last press made with exactly one touch; levels set and read these.
    double mOnPressedX = 0, mOnPressedY = 0;
    bool mCanDetectWalkChange = true;

private:
    static void makeClassMembers();

    // =================================================================== camera and touches
    // The blend has reached 1: the camera is handed back to the user (or left where it is).
    void onCameraEnablerComplete();
    // onTouch on the root and onMouseWheelEvent on the native stage, from onInit to dispose. The
    // listeners do not keep the scene alive and do nothing once it is gone.
    void listenForCameraInput();
    void stopListeningForCameraInput();
    std::weak_ptr<platform::EventDispatcher> mTouchRoot;
    bool mZoomEnabled = true;
    static std::int32_t sNumTouches;
};

} // namespace pellimor
