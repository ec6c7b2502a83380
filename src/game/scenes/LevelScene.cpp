/*
 * Carries what the levels share: the picture layer and its parallax, lookups of children, touch
 * handling, and timers and tweens bound to the scene's life. Each frame moves the camera focus and
 * then places the layers from it. A touch event is sorted into began, moved and ended lists and
 * passed to hooks that a level overrides, while a timeline label goes to leaveBy, which starts the
 * change to the next level. Disposing sets a flag that the touch loops and delayed callbacks test,
 * so that they stop once the level is gone.
 */
#include "scenes/LevelScene.h"

#include "Pellimor2.h"
#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "scenes/LevelGraph.h"

#include <algorithm>
#include <exception>

namespace pellimor {

LevelScene::LevelScene(std::string_view levelName, Paralax paralax, TouchForm touchForm)
    : mLevelName(levelName), mParalax(paralax), mTouchForm(touchForm) {}

LevelScene::~LevelScene() = default;

void LevelScene::onEnterFrame(platform::EnterFrameEvent& e) {
    // The focus goes first: the parallax is worked out from the scene's position and scale, and
    // would otherwise trail the camera by a frame.
    updateFocus(e.passedTime());
    updateParalax(e.passedTime());
}

void LevelScene::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), mParalax, passedTime);
}

void LevelScene::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    // A label that is no exit of this level has no effect. A level that handles labels of its own
    // must still pass on its exits.
    leaveBy(label);
}

void LevelScene::onTouchSensor(platform::TouchEvent& e) {
    switch (mTouchForm) {
    case TouchForm::Simple: onTouchSensorSimple(e, false); break;
    case TouchForm::SimpleIgnoringPans: onTouchSensorSimple(e, true); break;
    case TouchForm::Full: onTouchSensorFull(e); break;
    }
}

void LevelScene::dispose() {
    // Set before anything is torn down, so that a callback fired meanwhile finds the scene closed.
    mDisposed = true;
    // The level's tweens end before its objects go back to the pools, so that none of them writes
    // into an object the next level is given.
    platform::Juggler& clock = frameClock();
    for (const std::shared_ptr<platform::Tween>& tween : mTweens) clock.remove(tween.get());
    mTweens.clear();
    // The class-wide reference is dropped only if it still names this level's layer; another level
    // may have set its own by now. It has to be compared before _layerScene is disposed.
    if (AnimSkretLayer == _layerScene) AnimSkretLayer.reset();
    removeAndDispose(_layerScene);
    Scene::dispose();
}

// ----------------------------------------------------------------------------- exits

bool LevelScene::leaveBy(std::string_view label) {
    // A false return means that the label is no exit and nothing was started.
    const LevelExit* exit = LevelGraph::find(mLevelName, label);
    if (!exit) return false;
    const std::string_view target = LevelGraph::targetOf(*exit, States::resumeLevel);
    mGlobal.zatmeni(true, exit->time, target, exit->marker, LevelGraph::stopsAmbience(*exit, target));
    return true;
}

// ----------------------------------------------------------------------------- layers

TimelineMovie* LevelScene::sceneMovie() const {
    return dynamic_cast<TimelineMovie*>(_layerScene.get());
}

void LevelScene::updateParalaxOf(platform::DisplayObject* layer, Paralax variant, double passedTime) {
    // The factors are 0 with the scene at position 0 and 0.5 with it at the stage centre, so the
    // layers shift in proportion to the pan.
    const double kx = 0.5 * positionX() / stageCenterX();
    const double ky = 0.5 * positionY() / stageCenterY();
    // The overflow of the picture at the scene's own scale beyond the stage.
    const double ox = scaleX() * kPictureWidth - stageWidth();
    const double oy = scaleY() * kPictureHeight - stageHeight();
    if (layer) {
        const double layerScale = 1 + scalePercent();
        layer->setScale(layerScale);
        // The first part is what the layer's own zoom adds to half the width, the second the
        // overflow of the scene. With a half width of 1000, a layer scale of 1.1, ox of 200 and kx
        // of 0.5, x is (1100 - 1000 + 200) * 0.5 = 150.
        layer->setX((kHalfWidth * layerScale - kHalfWidth + ox) * kx);
        layer->setY((kHalfHeight * layerScale - kHalfHeight + oy) * ky);
    }
    // The stars get the raw factors and work out their own shift.
    if (variant == Paralax::LayerStarsAndCovers && _layerHvezdy)
        _layerHvezdy->update(passedTime, kx, ky, ox, oy, scalePercent());
    // The covers copy the layer's place and scale, after these are set, so that they stay aligned
    // with the picture's edges.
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
    // With the pivot in the middle, the zoom set in updateParalaxOf grows the picture around its
    // centre.
    layer->setPivotX(kHalfWidth);
    layer->setPivotY(kHalfHeight);
    layer->setTouchable(touchable);
    addChild(layer);
    _layerScene = layer;
    return layer;
}

std::shared_ptr<ISensor> LevelScene::addBGSensorBelow(platform::DisplayObjectContainer& layer, double x,
                                                      double width) {
    std::shared_ptr<ISensor> bg = addQuadSensor(layer, "BG", x, 0, width, kPictureHeight);
    // At index 0 it lies beneath all other children and gets only the touches that they let
    // through.
    layer.setChildIndex(&bg->displayObject(), 0);
    return bg;
}

void LevelScene::addSensors(platform::DisplayObjectContainer& target, std::span<const SensorSpec> table) {
    for (const SensorSpec& row : table) {
        std::shared_ptr<ISensor> sensor =
            addQuadSensor(target, row.name, row.x, row.y, row.width, row.height, row.enabled);
        if (row.rotation != 0) sensor->displayObject().setRotation(row.rotation);
    }
}

void LevelScene::addStars(double cx, double cy, double rotation, double rotSpeed, double speed) {
    // A level can be played without its stars: if they can't be loaded, the failure is logged, the
    // pointer stays null and the later code skips them.
    try {
        _layerHvezdy = Assets::getHvezdy();
    } catch (const std::exception& e) {
        log(std::string("[") + mLevelName + "] no star layer: " + e.what());
        _layerHvezdy.reset();
        return;
    }
    // The stars hang at the very back of the root, outside this scene, so its pan and zoom don't
    // carry them; updateParalaxOf moves them instead.
    if (mGlobal.pellimorRoot) mGlobal.pellimorRoot->addChildAt(_layerHvezdy, 0);
    _layerHvezdy->center(cx, cy);
    _layerHvezdy->setRotation(rotation);
    // Both speeds are class-wide, so they hold until something sets them again.
    Hvezdy::rotSpeed = rotSpeed;
    Hvezdy::speed = speed;
}

void LevelScene::addDriftingStars() {
    // The minus sign turns the drift round: a default speed of 1e-6 gives -1.5e-5.
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
}

void LevelScene::showCovers(bool visible) {
    if (_layerBoky) _layerBoky->setVisible(visible);
}

// ----------------------------------------------------------------------------- children

void LevelScene::logMissing(std::string_view kind, std::string_view what) const {
    log("[" + mLevelName + "] no " + std::string(kind) + " " + std::string(what));
}

namespace {

template <class T> std::shared_ptr<T> shareAs(platform::DisplayObject* child) {
    // The type is checked first, so a child of another type gives null like a missing one. The
    // result shares ownership with the tree, so the child must already be held by a shared
    // pointer.
    auto* typed = dynamic_cast<T*>(child);
    return typed ? std::static_pointer_cast<T>(typed->sharedFromThis()) : nullptr;
}

} // namespace

std::shared_ptr<TimelineMovie> LevelScene::movieNamed(const platform::DisplayObjectContainer* parent,
                                                      std::string_view name) const {
    // A null parent, an unknown name and a child of the wrong type all end in a log line and null.
    // Lookups can therefore be nested without a test between them, as long as the last result is
    // checked.
    auto movie = shareAs<TimelineMovie>(parent ? parent->getChildByName(name) : nullptr);
    if (!movie) logMissing("movie", "\"" + std::string(name) + "\"");
    return movie;
}

std::shared_ptr<TimelineMovie> LevelScene::movieAt(const platform::DisplayObjectContainer* parent,
                                                   int index) const {
    auto movie = shareAs<TimelineMovie>(parent ? parent->childAt(index) : nullptr);
    if (!movie) logMissing("movie", "at " + std::to_string(index));
    return movie;
}

std::shared_ptr<TimelineSprite> LevelScene::spriteNamed(const platform::DisplayObjectContainer* parent,
                                                        std::string_view name) const {
    auto sprite = shareAs<TimelineSprite>(parent ? parent->getChildByName(name) : nullptr);
    if (!sprite) logMissing("sprite", "\"" + std::string(name) + "\"");
    return sprite;
}

std::shared_ptr<platform::DisplayObject> LevelScene::childNamed(const platform::DisplayObjectContainer* parent,
                                                                std::string_view name) const {
    platform::DisplayObject* child = parent ? parent->getChildByName(name) : nullptr;
    if (!child) logMissing("child", "\"" + std::string(name) + "\"");
    return child ? child->sharedFromThis() : nullptr;
}

std::shared_ptr<platform::DisplayObject> LevelScene::childAt(const platform::DisplayObjectContainer* parent,
                                                             int index) const {
    platform::DisplayObject* child = parent ? parent->childAt(index) : nullptr;
    if (!child) logMissing("child", "at " + std::to_string(index));
    return child ? child->sharedFromThis() : nullptr;
}

platform::DisplayObjectContainer* LevelScene::parentOf(const platform::DisplayObject* object) const {
    platform::DisplayObjectContainer* parent = object ? object->parent() : nullptr;
    if (!parent) logMissing("parent", object ? "of \"" + object->name() + "\"" : "of nothing");
    return parent;
}

int LevelScene::frameOf(const std::shared_ptr<TimelineMovie>& movie) {
    // Levels compare with frames from 1 up, so the 0 of a missing movie fails those tests without
    // a null check.
    return movie ? movie->currentFrame() : 0;
}

void LevelScene::setTouchableDeep(platform::DisplayObject& object, bool touchable) {
    object.setTouchable(touchable);
    if (platform::DisplayObjectContainer* container = object.asContainer())
        for (const auto& child : container->children())
            if (child) setTouchableDeep(*child, touchable);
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
    // Only the release counts in the simple forms, and only on the hot spot the event is being
    // delivered to.
    if (!e.getTouch(&sensor->displayObject(), platform::TouchPhase::Ended)) return;
    if (!sensor->enabled()) return;
    // A finger that has panned the picture is not a tap, even if it lifts on a hot spot.
    if (ignorePanned && bWasMoving) return;
    onSensorTap(*sensor);
}

void LevelScene::sortTouches(platform::TouchEvent& e) {
    // Each event replaces the lists, so they are good only until the next one is sorted. They hold
    // plain pointers to touches that they don't own.
    sTouchesBegan.clear();
    sTouchesMoved.clear();
    sTouchesEnded.clear();
    // The event reaches every hot spot that a touch is on, each time with all current touches: each
    // hot spot takes only its own, so that a touch is handled once whatever else the fingers do.
    const auto* current = dynamic_cast<const platform::DisplayObject*>(e.currentTarget());
    for (platform::Touch* t : e.touches()) {
        // Without a display object as current target, all touches are taken.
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
    // Presses are handled first, then releases, then moves, each list from its last touch to its
    // first.
    sortTouches(e);
    const bool singleTouch = e.touches().size() == 1;
    // A hook may start a level change, which disposes this scene: the lists are read by index and
    // the handling ends once the scene is gone.
    for (std::size_t i = sTouchesBegan.size(); i-- > 0 && i < sTouchesBegan.size() && !mDisposed;) {
        platform::Touch& touch = *sTouchesBegan[i];
        // During a drag further presses are passed on only in levels that set mBeganWhileDragging,
        // so a second finger does not normally pick up another item.
        if (ISensor* sensor = sensorOf(touch.target()); sensor && (mBeganWhileDragging || !draggingObject))
            onTouchBegan(touch, *sensor);
        // The hook just run may have ended the level, so the press position is no longer stored.
        if (mDisposed) return;
        // The press position of a single finger, for the levels that tell a drag of the picture
        // from a tap by it.
        if (singleTouch) {
            mOnPressedX = touch.globalX();
            mOnPressedY = touch.globalY();
        }
        mCanDetectWalkChange = singleTouch;
    }
    for (std::size_t i = sTouchesEnded.size(); i-- > 0 && i < sTouchesEnded.size() && !mDisposed;) {
        ISensor* sensor = sensorOf(sTouchesEnded[i]->target());
        // In levels that set mEndedNeedsEnabled, a hot spot switched off during a drag gets no
        // release.
        if (!sensor || (mEndedNeedsEnabled && !sensor->enabled())) continue;
        // A hook that returns false ends the whole event: the remaining releases and all moves are
        // dropped.
        if (!onTouchEnded(*sTouchesEnded[i], *sensor)) return;
    }
    for (std::size_t i = sTouchesMoved.size(); i-- > 0 && i < sTouchesMoved.size() && !mDisposed;)
        if (ISensor* sensor = sensorOf(sTouchesMoved[i]->target())) onTouchMoved(*sTouchesMoved[i], *sensor);
}

void LevelScene::onSensorTap(ISensor&) {}

void LevelScene::onTouchBegan(platform::Touch&, ISensor&) {}

bool LevelScene::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    // A release during a drag is a drop and not also a tap. It counts even on a disabled hot spot
    // or after a pan, both of which rule out a tap.
    if (draggingObject) {
        onDragDropped(touch, sensor);
        return true;
    }
    if (sensor.enabled() && !bWasMoving) onSensorTap(sensor);
    return true;
}

void LevelScene::onTouchMoved(platform::Touch& touch, ISensor&) {
    // The point is in the scene's own space, the space in which the holder is placed. It is stored
    // even when nothing is held.
    touch.getLocation(this, mPoint);
    if (draggingObject) {
        draggingObject->setX(mPoint.x);
        draggingObject->setY(mPoint.y);
    }
}

void LevelScene::onDragDropped(platform::Touch&, ISensor&) {
    // By default a drop has no target; a level that wants one overrides this and must remove the
    // holder itself.
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- drops

platform::Point LevelScene::dropPoint(DropRule rule, const platform::Point& stagePoint,
                                      const platform::DisplayObjectContainer* holder) {
    // For a touch at y 400 and a picture at y -50 with scaleY 2, Bare keeps 400, RaisedByPicture
    // gives 400 - 25 = 375 and RaisedUnscaled 350. The x stays as it is.
    platform::Point point = stagePoint;
    const platform::DisplayObject* picture = holder ? holder->childAt(0) : nullptr;
    // With nothing held there is no lift to add, so the touch point stands.
    if (!picture) return point;
    switch (rule) {
    case DropRule::Bare: break;
    case DropRule::RaisedByPicture:
        // The lift in the picture's own units; a picture squashed flat is not lifted at all.
        if (picture->scaleY() != 0) point.y += picture->y() / picture->scaleY();
        break;
    case DropRule::RaisedUnscaled: point.y += picture->y(); break;
    }
    return point;
}

platform::Point LevelScene::dropPointOf(const platform::Touch& touch, DropRule rule) const {
    return dropPoint(rule, platform::Point{touch.globalX(), touch.globalY()}, draggingObject.get());
}

std::shared_ptr<ISensor> LevelScene::dropTarget(const platform::Touch& touch, DropRule rule) const {
    // Must be asked while the item is still in the holder, since the lift is read from it. Null
    // means that no hot spot was hit.
    return mGlobal.hitTestSensor(dropPointOf(touch, rule));
}

// ----------------------------------------------------------------------------- timers and tweens

std::function<void()> LevelScene::whileAlive(std::function<void()> fn) {
    // A weak reference, so that a waiting timer doesn't keep a finished scene alive. The scene
    // must already be owned by a shared pointer, so this can't be used in a constructor.
    std::weak_ptr<platform::DisplayObject> weak = sharedFromThis();
    return [weak, fn = std::move(fn)] {
        // The lock is held while fn runs, so the scene can't be destroyed beneath it even if fn
        // starts a level change.
        const std::shared_ptr<platform::DisplayObject> alive = weak.lock();
        if (!alive || static_cast<LevelScene*>(alive.get())->mDisposed) return;
        fn();
    };
}

platform::Runtime::TimerHandle LevelScene::setLevelTimeout(double delayMs, std::function<void()> fn) {
    platform::Runtime* rt = platform::Runtime::current();
    // Without a runtime no timer is set and fn is dropped; the 0 returned is what
    // cancelLevelTimeout takes for no timer.
    if (!rt) return 0;
    return rt->setTimeout(delayMs, whileAlive(std::move(fn)));
}

bool LevelScene::cancelLevelTimeout(platform::Runtime::TimerHandle handle) {
    platform::Runtime* rt = platform::Runtime::current();
    return rt && handle != 0 && rt->clearTimeout(handle);
}

platform::Tween& LevelScene::levelTween(std::nullptr_t, double time, std::string_view transition,
                                        std::function<void()> done) {
    auto tween = std::make_shared<platform::Tween>();
    // The tween has no object to change; it only measures time, and `done` runs at its end.
    tween->reset(nullptr, time, transition);
    return adoptTween(std::move(tween), std::move(done));
}

platform::Tween& LevelScene::adoptTween(std::shared_ptr<platform::Tween> tween, std::function<void()> done) {
    platform::Juggler& clock = frameClock();
    // Tweens that have ended are forgotten here, so that the record stays as short as what runs.
    std::erase_if(mTweens, [&clock](const std::shared_ptr<platform::Tween>& t) { return !clock.contains(t.get()); });
    // Wrapped so that a tween ending after the scene's disposal does not call into it.
    if (done) tween->onComplete(whileAlive(std::move(done)));
    mTweens.push_back(tween);
    clock.add(tween);
    // The reference stays valid while the record or the clock holds the tween. Once it has ended,
    // the next tween adopted drops it from the record, so it is not to be kept beyond that.
    return *tween;
}

void LevelScene::stopLevelTween(const platform::Tween* tween) {
    if (!tween) return;
    auto it = std::find_if(mTweens.begin(), mTweens.end(),
                           [tween](const std::shared_ptr<platform::Tween>& t) { return t.get() == tween; });
    // Only tweens recorded by this level are stopped; one of another owner, or one already
    // forgotten, is left alone.
    if (it == mTweens.end()) return;
    // Taken off the clock before the record is erased, since the pointer is read from that entry.
    frameClock().remove(it->get());
    mTweens.erase(it);
}

bool LevelScene::isRunning(const platform::Tween* tween) {
    return tween && frameClock().contains(tween);
}

std::size_t LevelScene::runningLevelTweens() const {
    // The clock is asked for each one, because ended tweens stay in the record until the next is
    // adopted.
    const platform::Juggler& clock = frameClock();
    return static_cast<std::size_t>(std::count_if(mTweens.begin(), mTweens.end(),
                                                  [&clock](const auto& t) { return clock.contains(t.get()); }));
}

void LevelScene::gcHint() {
    if (platform::Runtime* rt = platform::Runtime::current()) rt->gcHint();
}

} // namespace pellimor
