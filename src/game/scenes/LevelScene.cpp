#include "scenes/LevelScene.h"

#include "Pellimor2.h"
#include "States.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "scenes/LevelGraph.h"

#include <exception>

namespace pellimor {

namespace {

constexpr double kHalfWidth = Scene::kPictureWidth / 2;   // 850
constexpr double kHalfHeight = Scene::kPictureHeight / 2; // 600

} // namespace

LevelScene::LevelScene(std::string_view levelName) : mLevelName(levelName) {}

LevelScene::~LevelScene() = default;

void LevelScene::onEnterFrame(platform::EnterFrameEvent& e) {
    updateFocus(e.passedTime());
    updateParalax(e.passedTime());
}

void LevelScene::dispose() {
    mDisposed = true;
    Scene::dispose();
}

// ----------------------------------------------------------------------------- exits

bool LevelScene::leaveBy(std::string_view label) {
    const LevelExit* exit = LevelGraph::find(mLevelName, label);
    if (!exit) return false;
    const std::string_view target = LevelGraph::targetOf(*exit, States::resumeLevel);
    mGlobal.zatmeni(true, exit->time, target, exit->marker, LevelGraph::stopsAmbience(*exit, target));
    return true;
}

// ----------------------------------------------------------------------------- layers

void LevelScene::updateParalaxOf(platform::DisplayObject* layer, Paralax variant, double passedTime) {
    const double kx = 0.5 * positionX / stageCenterX;
    const double ky = 0.5 * positionY / stageCenterY;
    // The overflow of the picture at the scene's own scale beyond the stage.
    const double ox = scaleX() * kPictureWidth - stageWidth;
    const double oy = scaleY() * kPictureHeight - stageHeight;
    if (layer) {
        const double layerScale = 1 + scalePercent;
        layer->setScale(layerScale);
        layer->setX((kHalfWidth * layerScale - kHalfWidth + ox) * kx);
        layer->setY((kHalfHeight * layerScale - kHalfHeight + oy) * ky);
    }
    if (variant == Paralax::LayerStarsAndCovers && _layerHvezdy)
        _layerHvezdy->update(passedTime, kx, ky, ox, oy, scalePercent);
    if (variant != Paralax::Layer && layer && _layerBoky) {
        _layerBoky->setX(layer->x());
        _layerBoky->setY(layer->y());
        _layerBoky->setScaleX(layer->scaleX());
        _layerBoky->setScaleY(layer->scaleY());
    }
    Scene::updateParalax(passedTime);
}

std::shared_ptr<TimelineObject> LevelScene::addSceneLayer(std::string_view name, bool touchable) {
    std::shared_ptr<TimelineObject> layer = Assets::getTimelineObject(name);
    layer->setPivotX(kHalfWidth);
    layer->setPivotY(kHalfHeight);
    layer->setTouchable(touchable);
    addChild(layer);
    return layer;
}

std::shared_ptr<ISensor> LevelScene::addBGSensorBelow(platform::DisplayObjectContainer& layer, double x,
                                                      double width) {
    std::shared_ptr<ISensor> bg = addQuadSensor(layer, "BG", x, 0, width, kPictureHeight);
    layer.setChildIndex(&bg->displayObject(), 0);
    return bg;
}

void LevelScene::addStars(double cx, double cy, double rotation, double rotSpeed, double speed) {
    try {
        _layerHvezdy = Assets::getHvezdy();
    } catch (const std::exception& e) {
        log(std::string("[") + mLevelName + "] no star layer: " + e.what());
        _layerHvezdy.reset();
        return;
    }
    if (mGlobal.pellimorRoot) mGlobal.pellimorRoot->addChildAt(_layerHvezdy, 0);
    _layerHvezdy->center(cx, cy);
    _layerHvezdy->setRotation(rotation);
    Hvezdy::rotSpeed = rotSpeed;
    Hvezdy::speed = speed;
}

void LevelScene::showCovers(bool visible) {
    if (_layerBoky) _layerBoky->setVisible(visible);
}

// ----------------------------------------------------------------------------- touches

ISensor* LevelScene::sensorOf(platform::DisplayObject* object) {
    return dynamic_cast<ISensor*>(object);
}

ISensor* LevelScene::sensorOf(platform::EventDispatcher* object) {
    return dynamic_cast<ISensor*>(object);
}

void LevelScene::onTouchSensorSimple(platform::TouchEvent& e, bool ignorePanned) {
    ISensor* sensor = sensorOf(e.currentTarget());
    if (!sensor) return;
    if (!e.getTouch(&sensor->displayObject(), platform::TouchPhase::Ended)) return;
    if (!sensor->enabled()) return;
    if (ignorePanned && bWasMoving) return;
    onSensorTap(*sensor);
}

void LevelScene::sortTouches(platform::TouchEvent& e) {
    sTouchesBegan.clear();
    sTouchesMoved.clear();
    sTouchesEnded.clear();
    // The event reaches every hot spot that a touch is on, each time with all current touches: each
    // hot spot takes only its own, so that a touch is handled once whatever else the fingers do.
    const auto* current = dynamic_cast<const platform::DisplayObject*>(e.currentTarget());
    for (platform::Touch* t : e.touches()) {
        if (current && !t->isTouching(current)) continue;
        switch (t->phase()) {
        case platform::TouchPhase::Began: sTouchesBegan.push_back(t); break;
        case platform::TouchPhase::Moved: sTouchesMoved.push_back(t); break;
        case platform::TouchPhase::Ended: sTouchesEnded.push_back(t); break;
        default: break;
        }
    }
}

void LevelScene::onTouchSensorFull(platform::TouchEvent& e) {
    sortTouches(e);
    // A hook may start a level change, which disposes this scene: the lists are read by index and
    // the handling ends once the scene is gone.
    for (std::size_t i = sTouchesBegan.size(); i-- > 0 && i < sTouchesBegan.size() && !mDisposed;)
        if (ISensor* sensor = sensorOf(sTouchesBegan[i]->target())) onTouchBegan(*sTouchesBegan[i], *sensor);
    for (std::size_t i = sTouchesEnded.size(); i-- > 0 && i < sTouchesEnded.size() && !mDisposed;) {
        ISensor* sensor = sensorOf(sTouchesEnded[i]->target());
        if (!sensor) continue;
        if (!onTouchEnded(*sTouchesEnded[i], *sensor)) return;
    }
    for (std::size_t i = sTouchesMoved.size(); i-- > 0 && i < sTouchesMoved.size() && !mDisposed;)
        if (ISensor* sensor = sensorOf(sTouchesMoved[i]->target())) onTouchMoved(*sTouchesMoved[i], *sensor);
}

void LevelScene::onSensorTap(ISensor&) {}

void LevelScene::onTouchBegan(platform::Touch&, ISensor&) {}

bool LevelScene::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    if (draggingObject) {
        onDragDropped(touch, sensor);
        return true;
    }
    if (sensor.enabled() && !bWasMoving) onSensorTap(sensor);
    return true;
}

void LevelScene::onTouchMoved(platform::Touch& touch, ISensor&) {
    touch.getLocation(this, mPoint);
    if (draggingObject) {
        draggingObject->setX(mPoint.x);
        draggingObject->setY(mPoint.y);
    }
}

void LevelScene::onDragDropped(platform::Touch&, ISensor&) {
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- timers

platform::Runtime::TimerHandle LevelScene::setLevelTimeout(double delayMs, std::function<void()> fn) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return 0;
    std::weak_ptr<platform::DisplayObject> weak = sharedFromThis();
    return rt->setTimeout(delayMs, [weak, fn = std::move(fn)] {
        const std::shared_ptr<platform::DisplayObject> alive = weak.lock();
        if (!alive || static_cast<LevelScene*>(alive.get())->mDisposed) return;
        fn();
    });
}

void LevelScene::gcHint() {
    if (platform::Runtime* rt = platform::Runtime::current()) rt->gcHint();
}

} // namespace pellimor
