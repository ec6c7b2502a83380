#pragma once
#include "core/IAnimLabelTarget.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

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
class Quad;
class TouchEvent;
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

protected:
    // The handler of the first frame event: swaps itself for onEnterFrame.
    void startLevel(platform::EnterFrameEvent& e);
    // Takes the display stage's geometry: scales, zoom range, pan ranges, the covers' positions and
    // the corners' heights.
    void initFocus();

    // A position in the scene's own space (where a level starts a drag, scratch for drops).
    platform::Point mPoint{0, 0};
    // The holder of the object being dragged, none when nothing is dragged.
    std::shared_ptr<platform::DisplayObjectContainer> draggingObject;

private:
    static void makeClassMembers();
};

} // namespace pellimor
