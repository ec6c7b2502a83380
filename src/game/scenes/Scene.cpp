/*
 * Gives scenes their common frame: the fit of a 1700 by 1200 picture to the stage, the black
 * covers and corner images around it, the hot spots, and an orderly start and end. The covers and
 * corners are static and pass from scene to scene, so a scene that ends detaches them instead of
 * disposing them. The constructor makes them when they do not exist yet and starts the fade-in;
 * onInit then computes the camera and waits one frame event before onEnterFrame is hooked up.
 * dispose saves the zoom in States, where the next scene's onInit picks it up.
 */
#include "scenes/Scene.h"

#include "Main.h"
#include "NumberText.h"
#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/SensorQuad.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace pellimor {

namespace {

constexpr double kHalfWidth = Scene::kPictureWidth / 2;   // 850
constexpr double kHalfHeight = Scene::kPictureHeight / 2; // 600

// The first run of digits after a "P" in a hot spot's name: the number of a walk point.
bool walkPointNumber(std::string_view name, std::int32_t& number) {
    // The bound i + 1 keeps the look at the next character inside the name. "P12" gives 12; in
    // "Poklop" the P is followed by a letter, so the search goes on and ends in false.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] != 'P' || name[i + 1] < '0' || name[i + 1] > '9') continue;
        std::size_t end = i + 1;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9')
            ++end;
        std::int32_t value = -2;
        const auto result = std::from_chars(name.data() + i + 1, name.data() + end, value);
        // A run too long for the id keeps the walk cursor and the id of a plain hot spot.
        number = result.ec == std::errc() ? value : -2;
        return true;
    }
    return false;
}


// The device's full-screen width in native pixels times the content scale factor.
double fullScreenWidth() {
    double w = 0;
    // Without a running platform the width stays 0.
    if (platform::Runtime* rt = platform::Runtime::current()) w = rt->nativeStage().fullScreenWidth();
    return w * Main::mScaleFactor;
}

// The covers and corners are shared, so one may already hang under another scene; only an object
// still under this parent is detached, and it is kept for reuse.
void removeIfChildOf(platform::DisplayObject* object, const platform::DisplayObjectContainer* parent) {
    if (object && object->parent() == parent) object->removeFromParent(false);
}

} // namespace

// Once _layerBoky is set the four covers exist too, so testing the layer is enough for them. A
// corner can still be null when its image is missing and is tested on its own.
std::shared_ptr<platform::Sprite> Scene::_layerBoky;
std::shared_ptr<platform::Quad> Scene::sKrytkaLeft;
std::shared_ptr<platform::Quad> Scene::sKrytkaRight;
std::shared_ptr<platform::Quad> Scene::sKrytkaTop;
std::shared_ptr<platform::Quad> Scene::sKrytkaBottom;
std::shared_ptr<platform::Image> Scene::sRohTL;
std::shared_ptr<platform::Image> Scene::sRohTR;
std::shared_ptr<platform::Image> Scene::sRohBL;
std::shared_ptr<platform::Image> Scene::sRohBR;

void Scene::makeClassMembers() {
    _layerBoky = std::make_shared<platform::Sprite>();
    // Starting sizes only: initFocus and addBoky set the widths once the stage or screen is known.
    sKrytkaLeft = std::make_shared<platform::Quad>(100, 1280, 0x000000);
    sKrytkaRight = std::make_shared<platform::Quad>(100, 1280, 0x000000);
    sKrytkaTop = std::make_shared<platform::Quad>(2020, 300, 0x000000);
    sKrytkaBottom = std::make_shared<platform::Quad>(2020, 300, 0x000000);
    _layerBoky->addChild(sKrytkaLeft);
    _layerBoky->addChild(sKrytkaRight);
    _layerBoky->addChild(sKrytkaTop);
    _layerBoky->addChild(sKrytkaBottom);
    // The shared pack is loaded before the first scene is made; a corner it lacks is left out.
    const auto corner = [](const char* name) {
        std::shared_ptr<platform::Image> image = Assets::getImage(name);
        if (!image) trace(std::string("[Scene] missing corner image ") + name);
        return image;
    };
    sRohTL = corner("Univerzal/Gui/RohTL");
    sRohTR = corner("Univerzal/Gui/RohTR");
    sRohBL = corner("Univerzal/Gui/RohBL");
    sRohBR = corner("Univerzal/Gui/RohBR");
}

// With _layerBoky null again, the next Scene constructor makes the covers and corners afresh. The
// touch lists are static as well and would otherwise carry fingers from one test into the next.
void Scene::resetForTests() {
    _layerBoky.reset();
    sKrytkaLeft.reset();
    sKrytkaRight.reset();
    sKrytkaTop.reset();
    sKrytkaBottom.reset();
    sRohTL.reset();
    sRohTR.reset();
    sRohBL.reset();
    sRohBR.reset();
    // ---- camera and touches
    sNumTouches = 0;
    sTouchesBegan.clear();
    sTouchesMoved.clear();
    sTouchesEnded.clear();
    // ----
}

Scene::Scene() : mGlobal(Global::instance()) {
    Global::isLoadingScene = false;
    // Later scenes find the layer and reuse it.
    if (!_layerBoky) makeClassMembers();
    mGlobal.zatmeni(false, 1.5);
}

Scene::~Scene() = default;

// ----------------------------------------------------------------------------- hooks

void Scene::onInit() {
    listenForCameraInput(); // ---- camera and touches: the root's touches and the native wheel
    // Must come before setScale, which needs the minScale computed here. The zoom is set after it
    // because initFocus may write the same two fields, and the zoom saved by the previous scene
    // has to win.
    initFocus();
    setScale(cam.minScale);
    cam.scalePercent = cam._focusZoom = States::lastSceneZoom;
    addEventListener(platform::Event::ENTER_FRAME, this, &Scene::startLevel);
}

void Scene::startLevel(platform::EnterFrameEvent&) {
    // Runs once: the first frame event swaps this listener for the lasting one, so onEnterFrame is
    // not hooked up before then.
    removeEventListener(platform::Event::ENTER_FRAME, this, &Scene::startLevel);
    addEventListener(platform::Event::ENTER_FRAME, this, &Scene::onEnterFrame);
}

void Scene::onAnimLabel(platform::DisplayObjectContainer*, const std::string&) {}
void Scene::onTouchSensor(platform::TouchEvent&) {}
void Scene::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>&) {}
void Scene::onEnterFrame(platform::EnterFrameEvent&) {}

void Scene::updateParalax(double) {
    if (!_layerBoky) return;
    // The corners are children of the scene, not of _layerBoky, so they do not follow the layer's
    // scale and are placed by hand. With the left cover at -850 and a layer scale of 0.5, the left
    // corners go to -425 and the right ones to 425.
    const double x = sKrytkaLeft->x() * _layerBoky->scaleX();
    if (sRohTL) sRohTL->setX(x);
    if (sRohBL) sRohBL->setX(x);
    if (sRohTR) sRohTR->setX(-x);
    if (sRohBR) sRohBR->setX(-x);
}

void Scene::dispose() {
    trace("-->scene dispose " + toString());
    // The touches end now, while this scene's handlers still listen, so that the next scene starts
    // with no finger down.
    if (platform::Framework* fw = platform::Framework::current()) fw->touchProcessor().cancelTouches();
    // Unlike the covers, a dragged object belongs to this scene alone and is disposed with it.
    if (std::shared_ptr<platform::DisplayObjectContainer> holder = takeDraggingObject())
        holder->removeFromParent(true);
    // Detached before Sprite::dispose below, because the next scene uses the same objects.
    if (_layerBoky) {
        trace("remove boky!");
        removeIfChildOf(_layerBoky.get(), this);
        removeIfChildOf(sRohTL.get(), this);
        removeIfChildOf(sRohTR.get(), this);
        removeIfChildOf(sRohBL.get(), this);
        removeIfChildOf(sRohBR.get(), this);
    }
    // A NaN zoom is not saved, as the next scene's onInit would copy it straight into its camera.
    if (!std::isnan(cam._focusZoom)) States::lastSceneZoom = cam._focusZoom;
    frameClock().removeTweens(this);
    // Either listener may be active, depending on whether the first frame has come, so both are
    // removed.
    removeEventListener(platform::Event::ENTER_FRAME, this, &Scene::startLevel);
    removeEventListener(platform::Event::ENTER_FRAME, this, &Scene::onEnterFrame);
    stopListeningForCameraInput(); // ---- camera and touches
    platform::Sprite::dispose();
    removeFromParent(false);
    removeChildren();
    trace("<--scene dispose " + toString());
}

// ----------------------------------------------------------------------------- camera geometry

void Scene::initFocus() {
    Global::stageSize(cam.stageWidth, cam.stageHeight);
    const double aspect = cam.stageWidth / cam.stageHeight;
    // The picture's own ratio, about 1.417, is the upper limit; a broader stage keeps that value
    // and sets bIsWide.
    cam.stageAspectRatio = std::min(kPictureWidth / kPictureHeight, aspect);
    cam.bIsWide = aspect > kPictureWidth / kPictureHeight;
    const double hs = cam.stageHeight / kPictureHeight;
    const double ws = cam.stageWidth / kPictureWidth;
    // minScale shows the whole picture, maxScale fills the stage, and zoomFactor is the relative
    // step between them. A 1920 by 1080 stage gives 0.9 and about 1.129, so zoomFactor is about
    // 0.2549, the value Poklop holds as kHubZoom. A stage of exactly 17:12 gives 0.
    cam.minScale = hs < ws ? hs : ws;
    cam.maxScale = hs < ws ? ws : hs;
    cam.zoomFactor = (cam.maxScale - cam.minScale) / cam.minScale;
    cam.stageCenterX = cam.stageWidth / 2;
    cam.stageCenterY = cam.stageHeight / 2;
    // The scene's origin sits in the middle of the stage, which is why the picture's edges are at
    // plus and minus 850 and 600 below.
    setX(cam.stageCenterX);
    setY(cam.stageCenterY);
    cam._focusX = cam.positionX = cam._focusY = cam.positionY = 0;
    cam._focusXMax = kHalfWidth;
    cam._focusXMin = -kHalfWidth;
    cam._focusYMax = cam.stageHeight;
    cam._focusYMin = -cam.stageHeight;
    // A stage narrower than the picture starts filled. Under onInit this is then replaced by the
    // saved zoom.
    if (!cam.bIsWide) cam.scalePercent = cam._focusZoom = cam.zoomFactor;

    if (!_layerBoky) return;
    sKrytkaLeft->setX(-kHalfWidth);
    sKrytkaLeft->setY(0);
    sKrytkaRight->setX(kHalfWidth);
    sKrytkaRight->setY(0);
    sKrytkaTop->setX(0);
    sKrytkaTop->setY(-kHalfHeight);
    sKrytkaBottom->setX(0);
    sKrytkaBottom->setY(kHalfHeight);
    // Divided by the scale so that the cover still measures 1700 stage units after the scene is
    // shrunk by minScale: at 0.9 it is about 1889 wide here. addBoky later replaces this width.
    sKrytkaTop->setWidth(kPictureWidth / cam.minScale);
    sKrytkaBottom->setWidth(kPictureWidth / cam.minScale);
    if (sRohTL) sRohTL->setY(-kHalfHeight);
    if (sRohTR) sRohTR->setY(-kHalfHeight);
    if (sRohBL) sRohBL->setY(kHalfHeight);
    if (sRohBR) sRohBR->setY(kHalfHeight);
}

// ----------------------------------------------------------------------------- covers

void Scene::addBoky() {
    if (!_layerBoky) return;
    const double f = fullScreenWidth();
    // Each cover hangs by the edge that touches the picture, so extra size reaches outward: the
    // left one by its right edge at -850, the top one by its bottom edge at -600.
    sKrytkaLeft->setPivotX(sKrytkaLeft->quadWidth());
    sKrytkaLeft->setPivotY(sKrytkaLeft->quadHeight() / 2);
    sKrytkaRight->setPivotX(0);
    sKrytkaRight->setPivotY(sKrytkaRight->quadHeight() / 2);
    _layerBoky->addChild(sKrytkaLeft);
    _layerBoky->addChild(sKrytkaRight);
    sKrytkaTop->setWidth(f);
    sKrytkaBottom->setWidth(f);
    sKrytkaLeft->setWidth(f / 2);
    sKrytkaRight->setWidth(f / 2);
    sKrytkaTop->setPivotX(sKrytkaTop->quadWidth() / 2);
    sKrytkaTop->setPivotY(sKrytkaTop->quadHeight());
    sKrytkaBottom->setPivotX(sKrytkaBottom->quadWidth() / 2);
    sKrytkaBottom->setPivotY(0);
    sKrytkaBottom->setY(kHalfHeight);
    _layerBoky->addChild(sKrytkaTop);
    _layerBoky->addChild(sKrytkaBottom);
    // The layer is shared, so a scene that hid it would otherwise leave it hidden for this one.
    _layerBoky->setVisible(true);
    addChild(_layerBoky);

    // The corners' anchors: right edges at the width of sRohTR, bottom edges at the height of sRohBR.
    const double rightEdge = sRohTR ? sRohTR->width() : 0;
    const double bottomEdge = sRohBR ? sRohBR->height() : 0;
    // Each pivot is the corner's outer edge, so the image lies inward from the picture's border:
    // sRohTR, set at x 850 and y -600, reaches left and down from there.
    if (sRohTL) {
        sRohTL->setPivotX(0);
        sRohTL->setPivotY(0);
    }
    if (sRohTR) {
        sRohTR->setPivotX(rightEdge);
        sRohTR->setPivotY(0);
    }
    if (sRohBL) {
        sRohBL->setPivotX(0);
        sRohBL->setPivotY(bottomEdge);
    }
    if (sRohBR) {
        sRohBR->setPivotX(rightEdge);
        sRohBR->setPivotY(bottomEdge);
    }
    // Added after the covers and so drawn over them, and straight to the scene, as updateParalax
    // expects.
    for (const auto& corner : {sRohTL, sRohTR, sRohBL, sRohBR})
        if (corner) addChild(corner);
    log("[AddBoky] width: " + numberText(sKrytkaBottom->width()));
}

// ----------------------------------------------------------------------------- hot spots

std::shared_ptr<ISensor> Scene::addQuadSensor(platform::DisplayObjectContainer& target, std::string_view name,
                                              double x, double y, double width, double height, bool enabled,
                                              bool touchable) {
    // Sensors are kept by name in Global and reused: a known name gets the new place, size and
    // enabled state on the same object, so a pointer held from an earlier call sees the change
    // too.
    std::shared_ptr<ISensor> sensor = mGlobal.getSensor(name);
    if (sensor) {
        sensor->setX(x);
        sensor->setY(y);
        sensor->setWidth(width);
        sensor->setHeight(height);
        sensor->setEnabled(enabled);
    } else {
        sensor = std::make_shared<SensorQuad>(name, x, y, width, height, enabled);
    }
    platform::DisplayObject& quad = sensor->displayObject();
    quad.setTouchable(touchable);
    // The cursor is set again for a reused sensor as well. Only a walk point gets an id here: "P0"
    // takes the walk cursor and id 0, "Robot" the button cursor.
    if (name == "BG") {
        sensor->setCursor("auto");
    } else {
        std::int32_t number = -2;
        if (walkPointNumber(name, number)) {
            sensor->setCursor("walk");
            sensor->setNumId(number);
        } else {
            sensor->setCursor("button");
        }
    }
    // The quad only marks a touch area over the picture and must not be seen.
    quad.setAlpha(0);
    mGlobal.addSensor(sensor);
    target.addChild(quad.sharedFromThis());
    return sensor;
}

void Scene::enableSensor(std::string_view name) {
    mGlobal.enableSensor(name);
}
void Scene::disableSensor(std::string_view name) {
    mGlobal.disableSensor(name);
}
void Scene::enableSensors(std::vector<std::string>& names) {
    mGlobal.enableSensors(names);
}
void Scene::disableSensors(std::vector<std::string>& names) {
    mGlobal.disableSensors(names);
}

std::string Scene::toString() const {
    // typeid on the object gives the derived class, so a Poklop yields "pellimor::Poklop" and,
    // with the namespace cut off, "[object Poklop]".
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails the raw name is used. The text is copied into the string before the
    // buffer, which __cxa_demangle allocates with malloc, is freed; freeing null does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return "[object " + name + "]";
}

} // namespace pellimor
