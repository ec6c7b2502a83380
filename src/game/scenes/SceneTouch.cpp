// Touch routing of the scene: the finger count, camera drag and pinch from the touches that reach
// the root, and the dragging of objects by the levels.
#include "scenes/Scene.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <cmath>

namespace pellimor {

// Plain pointers to the touches of the event, without ownership; onTouch empties and refills the
// three lists on each call.
std::vector<platform::Touch*> Scene::sTouchesBegan;
std::vector<platform::Touch*> Scene::sTouchesMoved;
std::vector<platform::Touch*> Scene::sTouchesEnded;
// Shared by all scenes, but meaningful only while the scene's own bWasFirstMove is set.
platform::Point Scene::sFirstMovePos;
platform::Point Scene::sCurrentPosA;
platform::Point Scene::sCurrentPosB;
platform::Point Scene::sCurrentVector;
platform::Point Scene::sPoint;
// Carries over from one scene to the next. It is a running sum of starts minus ends, so an end
// whose start was not counted takes it below zero; the tests in onTouch use <= 0 for that reason.
std::int32_t Scene::sNumTouches = 0;

namespace {

// A camera drag begins once a finger is this far from its first moved sample.
constexpr double kDragThreshold = 15;

double length(const platform::Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

} // namespace

// Needs a scene owned by a shared_ptr, otherwise the weak reference is empty and the handlers do
// nothing. Without a parent only the wheel is listened for. The listeners are lambdas, which
// cannot be compared, so the ListenerId built from object and method is what
// stopListeningForCameraInput uses to find them again.
void Scene::listenForCameraInput() {
    std::weak_ptr<platform::EventDispatcher> self = weak_from_this();
    if (platform::DisplayObjectContainer* root = parent()) {
        mTouchRoot = root->weak_from_this();
        root->addEventListener(platform::TouchEvent::TOUCH, platform::ListenerId::of(this, &Scene::onTouch),
                               [self](platform::Event& e) {
                                   // The lock also keeps the scene alive until the handler
                                   // returns, even if the handler leads to its removal.
                                   if (auto scene = self.lock())
                                       static_cast<Scene&>(*scene).onTouch(
                                           static_cast<platform::TouchEvent&>(e));
                               });
    }
    if (platform::Runtime* rt = platform::Runtime::current())
        rt->nativeStage().addEventListener(
            platform::MouseWheelEvent::MOUSE_WHEEL, platform::ListenerId::of(this, &Scene::onMouseWheelEvent),
            [self](platform::Event& e) {
                if (auto scene = self.lock())
                    static_cast<Scene&>(*scene).onMouseWheelEvent(static_cast<platform::MouseWheelEvent&>(e));
            });
}

void Scene::stopListeningForCameraInput() {
    // Uses the remembered root instead of parent(), so the listener is found even when the scene
    // has already left the root. If the root itself is gone there is nothing to remove.
    if (std::shared_ptr<platform::EventDispatcher> root = mTouchRoot.lock())
        root->removeEventListener(platform::TouchEvent::TOUCH,
                                  platform::ListenerId::of(this, &Scene::onTouch));
    mTouchRoot.reset();
    if (platform::Runtime* rt = platform::Runtime::current())
        rt->nativeStage().removeEventListener(platform::MouseWheelEvent::MOUSE_WHEEL,
                                              platform::ListenerId::of(this, &Scene::onMouseWheelEvent));
}

// Sorts the touches by phase, updates the finger count, then steers only the targets _focusY and
// _focusZoom. The view itself moves later, when updateFocus steps the spring.
void Scene::onTouch(platform::TouchEvent& event) {
    sTouchesBegan.clear();
    sTouchesMoved.clear();
    sTouchesEnded.clear();
    for (platform::Touch* t : event.touches()) {
        // Touches on the menu or the fade quad lie beside the scene and are never kept.
        if (!t->isTouching(this)) continue;
        switch (t->phase()) {
        case platform::TouchPhase::Began:
            sTouchesBegan.push_back(t);
            break;
        case platform::TouchPhase::Moved:
            sTouchesMoved.push_back(t);
            break;
        case platform::TouchPhase::Ended:
            sTouchesEnded.push_back(t);
            break;
        default:
            break;
        }
    }
    sNumTouches +=
        static_cast<std::int32_t>(sTouchesBegan.size()) - static_cast<std::int32_t>(sTouchesEnded.size());
    // bWasMoving is left set here on purpose of the check below, which needs it to recognise the
    // end of a drag; it is cleared after that.
    if (sNumTouches <= 0) bZoomingGesture = bWasFirstMove = false;

    // Positions are taken in the parent's space, so the scene's own scale does not alter drag
    // distances or the pinch length.
    const platform::DisplayObject* rootSpace = parent();
    if (cam._focusUser > 0) {
        const std::size_t m = sTouchesMoved.size();
        if (bWasMoving && sNumTouches <= 0) {
            // The last finger of a camera drag lifted: the picture settles short of the fling.
            cam._focusY = cam.positionY + (cam._focusY - cam.positionY) * 0.5;
            cam._focusZoom = cam.scalePercent + (cam._focusZoom - cam.scalePercent) * 0.5;
            bWasMoving = bWasFirstMove = false;
        } else if (m > 0) {
            platform::Touch& a = *sTouchesMoved[0];
            a.getLocation(rootSpace, sCurrentPosA);

            if (!bWasMoving && mZoomEnabled) {
                // The first moved sample only sets the reference point. From (100, 100), a move to
                // (109, 112) is exactly 15 away and still a tap, while (112, 116) is 20 away and
                // starts the drag.
                if (!bWasFirstMove) {
                    sFirstMovePos = sCurrentPosA;
                    bWasFirstMove = true;
                } else {
                    sPoint.setTo(sCurrentPosA.x - sFirstMovePos.x, sCurrentPosA.y - sFirstMovePos.y);
                    if (length(sPoint) > kDragThreshold) {
                        bWasMoving = true;
                        if (cam._focusCam > 0) stopCamera();
                        // stopCamera has cleared camAtValid if it ran. The flag is still set only
                        // when a scripted move was started but its weight is still 0, and that
                        // move then keeps its soft spring.
                        if (!cam.camAtValid) setFocusAC();
                    }
                }
            }
            // Once a single finger moves, the pinch is over. The next event with two moving
            // fingers measures a new starting length, so the zoom does not jump by the distance
            // changed in between.
            if (bZoomingGesture && m == 1) bZoomingGesture = false;

            if (bWasMoving && !bZoomingGesture) {
                a.getMovement(rootSpace, sPoint);
                // A finger movement of 10 shifts the target by 25 at full user weight; the clamp
                // keeps it inside the pan range.
                cam._focusY =
                    std::clamp(cam._focusY + cam._focusUser * 2.5 * sPoint.y, cam._focusYMin, cam._focusYMax);
            }

            if (m > 1) {
                sTouchesMoved[1]->getLocation(rootSpace, sCurrentPosB);
                sCurrentVector.setTo(sCurrentPosA.x - sCurrentPosB.x, sCurrentPosA.y - sCurrentPosB.y);
                const double l = length(sCurrentVector);
                if (bZoomingGesture) {
                    // Computed from the start of the pinch, not from the previous event, so
                    // rounding does not add up. Starting at zoom 0.1 and length 200, a length of
                    // 225 gives 0.1 + 0.008 * 25 = 0.3.
                    cam._focusZoom = mZoomingStartZoom + cam._focusUser * 0.008 * (l - mZoomingStartLength);
                    // At either limit the pinch starts again from there, so reversing acts at once.
                    if (cam._focusZoom < 0) {
                        cam._focusZoom = mZoomingStartZoom = 0;
                        mZoomingStartLength = l;
                    } else if (cam._focusZoom > cam.zoomFactor) {
                        cam._focusZoom = mZoomingStartZoom = cam.zoomFactor;
                        mZoomingStartLength = l;
                    }
                } else {
                    // The first event with two moving fingers only records length and zoom; the
                    // zoom changes from the next one on.
                    bZoomingGesture = true;
                    mZoomingStartLength = l;
                    mZoomingStartZoom = cam._focusZoom;
                }
            }
        }
    }
    // Also covers the case where _focusUser is 0 and the block above was skipped, so a drag never
    // outlasts its fingers.
    if (sNumTouches <= 0) bWasMoving = false;
}

// ----------------------------------------------------------------------------- dragging

std::shared_ptr<platform::DisplayObjectContainer>
Scene::onDragItemObject(const std::shared_ptr<platform::DisplayObject>& obj, double scale, double ofs) {
    auto holder = std::make_shared<platform::Sprite>();
    draggingObject = holder;
    // With a null object the drag still starts, with an empty holder and the camera switched off.
    if (obj) {
        holder->addChild(obj);
        auto lift = std::make_shared<platform::Tween>();
        // Only the picture is animated; the holder stays at the finger's position. With the
        // defaults and a DPI scale of 1 the picture rises to -75 * 1.5 = -112.5. The tween's
        // target is the picture itself, which is how takeDraggingObject finds it again.
        lift->reset(obj.get(), 0.5, platform::Transitions::EASE_OUT)
            .animate(platform::TweenProperty::of<&platform::DisplayObject::scaleX,
                                                 &platform::DisplayObject::setScaleX>(obj.get()),
                     scale)
            .animate(platform::TweenProperty::of<&platform::DisplayObject::scaleY,
                                                 &platform::DisplayObject::setScaleY>(obj.get()),
                     scale)
            .animate(platform::TweenProperty::of<&platform::DisplayObject::y, &platform::DisplayObject::setY>(
                         obj.get()),
                     ofs * Global::scaleByDPI() * scale);
        frameClock().add(lift);
    }
    // mPoint is in the scene's space and the holder becomes a child of the scene, so no conversion
    // is needed.
    holder->setX(mPoint.x);
    holder->setY(mPoint.y);
    addChild(holder);
    // Sets _focusUser to 0, so the finger that carries the object does not pan the camera as well.
    disableZoomImmediate();
    return holder;
}

std::shared_ptr<platform::DisplayObjectContainer> Scene::onDragItem(std::string_view name, double scale,
                                                                    double ofs) {
    trace("onDragItem:  " + std::string(name));
    std::shared_ptr<platform::DisplayObjectContainer> holder =
        onDragItemObject(Assets::getTimelineObject(name), scale, ofs);
    // The name goes to the holder, not to the picture, and removeDraggingObject reads it for its
    // trace.
    holder->setName(std::string(name));
    return holder;
}

void Scene::removeDraggingObject() {
    std::string text = "null";
    if (draggingObject)
        text = draggingObject->name().empty() ? "[object Sprite]"
                                              : "[object Sprite " + draggingObject->name() + "]";
    trace("removeDraggingObject: " + text);
    // The text above is built first because this call empties draggingObject. It also stops the
    // lift before the holder and its picture are disposed.
    if (std::shared_ptr<platform::DisplayObjectContainer> holder = takeDraggingObject())
        holder->removeFromParent(true);
    // Runs even when nothing was being dragged, and has no effect if user zoom is already on.
    setZoomEnabled(true);
}

std::shared_ptr<platform::DisplayObjectContainer> Scene::takeDraggingObject() {
    std::shared_ptr<platform::DisplayObjectContainer> holder = std::move(draggingObject);
    draggingObject.reset();
    // Tweens are removed by target for the holder's direct children only. The holder is still a
    // child of the scene when it is returned, so the caller decides whether to detach it.
    if (holder)
        for (const auto& child : holder->children()) frameClock().removeTweens(child.get());
    return holder;
}

} // namespace pellimor
