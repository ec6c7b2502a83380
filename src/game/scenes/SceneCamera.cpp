// The scene camera: the spring that pulls the view (positionY, scalePercent) toward its targets
// (_focusY, _focusZoom), the scripted moves with their hand-over tween, the wheel, and the layout
// after a stage resize.
#include "scenes/Scene.h"

#include "Main.h"
#include "NumberText.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <cmath>

namespace pellimor {

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

} // namespace

// ----------------------------------------------------------------------------- the spring

void Scene::updateFocus(double) {
    // The scripted pull works on the user's own targets: each frame _focusY and _focusZoom close
    // the fraction _focusCam of their gap to the scripted values. At weight 0.25 a gap of 100
    // shrinks to 75 in one frame; at 1 the target is reached at once. Only the vertical target is
    // clamped here.
    if (cam._focusCam > 0) {
        cam._focusY += (cam._focusCamY - cam._focusY) * cam._focusCam;
        cam._focusZoom += (cam._focusCamZoom - cam._focusZoom) * cam._focusCam;
        cam._focusY = std::clamp(cam._focusY, cam._focusYMin, cam._focusYMax);
    }
    // The stiffness values follow their requested values smoothly.
    cam._focusVAC += 0.026 * (cam._focusAC - cam._focusRealAC) / 0.05;
    // With 0.3 current and 8 requested, the first frame adds 0.52 * 7.7, about 4.0, and the next
    // starts with a tenth of that speed left over. Changing _focusAC therefore never makes the
    // view jerk, since the spring below reads only the smoothed value.
    cam._focusRealAC += cam._focusVAC;
    cam._focusVAC *= 0.1;
    cam._focusVACScale += 0.016 * (cam._focusACScale - cam._focusRealACScale) / 0.05;
    cam._focusRealACScale += cam._focusVACScale;
    cam._focusVACScale *= 0.2;

    // The stiffness values are divisors, so a larger one gives a softer spring. At 0.3 and an
    // aspect ratio of 1.5 the speed gains about 5.8 percent of the gap per frame; at 8 it gains
    // about 0.2 percent.
    cam._focusVY += 0.026 * (cam._focusY - cam.positionY) / (cam._focusRealAC * cam.stageAspectRatio);
    cam._focusVScale += 0.026 * (cam._focusZoom - cam.scalePercent) / cam._focusRealACScale;
    // While the ramp is below 1 it scales both speeds down before they are applied. From 0.1 in
    // steps of 0.005 that lasts about 180 frames, three seconds at 60 frames a second.
    if (cam._focusACStart < 1) {
        cam._focusVY *= cam._focusACStart;
        cam._focusVScale *= cam._focusACStart;
        cam._focusACStart += cam._focusACSpeed;
    }
    // On a stage that is not wide the speed is still computed but the vertical position stays put,
    // while zoom is applied in either case.
    if (cam.bIsWide) cam.positionY += cam._focusVY;
    cam.scalePercent += cam._focusVScale;
    cam._focusVY *= 0.3;
    cam._focusVScale *= 0.2;
}

// Both values get the same number, yet updateFocus multiplies only the vertical one by the aspect
// ratio. Callers that want the ratio in the zoom too, such as focusTo and onMouseWheelEvent, write
// _focusACScale themselves.
void Scene::setFocusAC(double ac) {
    cam._focusAC = ac;
    cam._focusACScale = ac;
}

// ----------------------------------------------------------------------------- scripted moves

namespace {

// Created on first use and then reused, so taking this one object off the clock stops whichever
// phase is running, blend or hand-back.
platform::Tween& camEnabler(std::shared_ptr<platform::Tween>& tween) {
    if (!tween) tween = std::make_shared<platform::Tween>();
    return *tween;
}

void offClock(const std::shared_ptr<platform::Tween>& tween) {
    if (tween) frameClock().remove(tween.get());
}

} // namespace

void Scene::focusTo(double atX, double atY, double atZoom, bool animate, bool enableZoom) {
    // Without a wide stage there is no vertical pan, and the zoom target stays as it is whatever
    // the caller asks for.
    if (!cam.bIsWide) {
        atY = 0;
        atZoom = cam._focusZoom;
    }
    if (atZoom > cam.zoomFactor) atZoom = cam.zoomFactor;

    if (animate) {
        if (bWasMoving && enableZoom && !mZoomEnabled) {
            // The user drags the camera: the move is dropped, only user zoom comes back.
            setZoomEnabled(true);
            return;
        }
        // camAtX and camAtY start as NaN, which compares unequal to everything, so the first call
        // counts as a new target. Resetting camAtZoom to -1 does the same for a repeat after a
        // hand-back. After stopCamera, which keeps camAtZoom, an identical call restarts the blend
        // but leaves speed and stiffness alone.
        const bool differs = !(atX == cam.camAtX && atY == cam.camAtY && atZoom == cam.camAtZoom);
        if (!cam.camAtValid || differs) {
            if (differs) {
                // A new target drops the old momentum and asks for a very soft spring, so the view
                // glides off instead of jumping.
                cam._focusVY = cam._focusVScale = 0;
                cam._focusAC = 8;
                cam._focusACScale = 10 * cam.stageAspectRatio;
            }
            cam._focusCamY = atY * cam._focusYMax;
            cam._focusCamZoom = atZoom;
            cam.camAtX = atX;
            cam.camAtY = atY;
            cam.camAtZoom = atZoom;
            cam.camAtValid = true;

            offClock(cam.twCamEnabler);
            // The weight is already full, so there is nothing to blend in and the hand-back starts
            // straight away.
            if (cam._focusCam == 1) {
                onCameraEnablerComplete();
            } else {
                platform::Tween& tween = camEnabler(cam.twCamEnabler);
                tween.reset(this, 1.0, platform::Transitions::LINEAR)
                    .animate(platform::TweenProperty::of(cam._focusCam), 1)
                    .onComplete([this] { onCameraEnablerComplete(); });
                frameClock().add(cam.twCamEnabler);
            }
        }
    } else {
        // The jump sets view and target together, leaving the spring no gap to close. With the
        // range -850 to 850, an atX of 0.5 gives 425. The camAt fields are not touched, which lets
        // onResize replay a stored target through this path.
        cam._focusX = std::clamp(atX * kPictureWidth / 2, cam._focusXMin, cam._focusXMax);
        cam._focusY = std::clamp(atY * cam._focusYMax, cam._focusYMin, cam._focusYMax);
        cam.positionX = cam._focusX;
        cam.positionY = cam._focusY;
        cam.scalePercent = cam._focusZoom = atZoom;
    }
    // Written directly, so gesture flags and _focusUser keep their values. A blend started above
    // ends a second later, sees the flag and then raises _focusUser gradually.
    if (enableZoom) mZoomEnabled = true;
}

void Scene::onCameraEnablerComplete() {
    cam.camAtValid = false;
    cam.camAtZoom = -1;
    platform::Tween& tween = camEnabler(cam.twCamEnabler);
    // With user zoom on, the scripted weight fades out while the user's weight fades in over the
    // same half second. Otherwise only the script lets go and _focusUser stays as it was.
    if (mZoomEnabled) {
        if (bWasMoving) setFocusAC();
        if (sNumTouches > 0) {
            // The scripted target stops pulling against the finger.
            cam._focusCamY = cam.positionY;
            cam._focusCamZoom = cam.scalePercent;
        }
        tween.reset(this, 0.5, platform::Transitions::LINEAR)
            .animate(platform::TweenProperty::of(cam._focusCam), 0)
            .animate(platform::TweenProperty::of(cam._focusUser), 1);
    } else {
        tween.reset(this, 0.5, platform::Transitions::EASE_IN_OUT)
            .animate(platform::TweenProperty::of(cam._focusCam), 0);
    }
    frameClock().add(cam.twCamEnabler);
}

void Scene::weekFocusTo(double atX, double atY, double atZoom, double ac) {
    if (bWasMoving) return;
    trace("atZoom: " + numberText(atZoom) + " maxScale: " + numberText(cam.maxScale) +
          " zoomFactor: " + numberText(cam.zoomFactor));
    focusTo(atX, atY, atZoom, true, true);
    // Must follow focusTo, which sets its own stiffness for a new target and would overwrite this
    // one.
    setFocusAC(ac);
}

void Scene::stopCamera() {
    // The scripted targets are drawn in to a fifth and a tenth of their distance from the view:
    // view 0 and target 100 become 20 for the position. With the weight at 0 they have no pull
    // until it is raised again. _focusY and _focusZoom keep what the blend had reached.
    cam._focusCamY = cam.positionY + (cam._focusCamY - cam.positionY) * 0.2;
    cam._focusCamZoom = cam.scalePercent + (cam._focusCamZoom - cam.scalePercent) * 0.1;
    cam.camAtValid = false;
    offClock(cam.twCamEnabler);
    cam._focusUser = 1;
    cam._focusCam = 0;
}

// ----------------------------------------------------------------------------- user input switch

void Scene::setZoomEnabled(bool value) {
    // A repeated value changes nothing, so neither _focusUser nor the gesture flags are reset by
    // it.
    if (value == mZoomEnabled) return;
    cam._focusUser = value ? 1 : 0;
    if (value) {
        // Reads bWasMoving, so it has to come before the flags are cleared. A finger still down
        // must then cross the drag threshold again.
        if (bWasMoving) setFocusAC();
        bWasFirstMove = bWasMoving = bZoomingGesture = false;
    }
    mZoomEnabled = value;
    // The hand-over tween is left as it is: a running blend or hand-back goes on, and one that an
    // interruption (stopCamera, disableZoomImmediate, a resize, the wheel) took off the frame clock
    // stays off, so the player's interruption is not undone.
}

void Scene::disableZoomImmediate() {
    offClock(cam.twCamEnabler);
    mZoomEnabled = false;
    cam.camAtValid = false;
    cam.camAtZoom = -1;
    // The scripted targets collapse onto the current ones, while the spring still runs out any gap
    // left between view and target. With _focusUser at 0, onTouch keeps counting fingers but skips
    // its camera part.
    cam._focusCamY = cam._focusY;
    cam._focusCamZoom = cam._focusZoom;
    cam._focusCam = 0;
    cam._focusUser = 0;
}

void Scene::updateFocusZoom(double value) {
    cam._focusZoom = std::clamp(cam._focusZoom + value, 0.0, cam.zoomFactor);
}

// ----------------------------------------------------------------------------- the wheel

void Scene::onMouseWheelEvent(platform::MouseWheelEvent& e) {
    trace(std::string("onMouseWheelEvent mZoomEnabled: ") + boolText(mZoomEnabled) +
          " camAtValid: " + boolText(cam.camAtValid));
    if (!mZoomEnabled || !cam.bIsWide) return;
    // Comes before the step count is computed because stopCamera puts _focusUser back to 1. At a
    // weight of 0.5 a delta of 1 would truncate to 0 and be lost.
    if (cam._focusCam > 0) stopCamera();

    platform::Runtime* rt = platform::Runtime::current();
    const auto now = static_cast<std::int32_t>(rt ? rt->runTimeMs() : 0);
    const auto d = static_cast<std::int32_t>(std::trunc(cam._focusUser * e.delta()));
    const double z0 = cam._focusZoom;
    // Zooming out is twice as fast as zooming in: -3 steps give -0.2, +3 steps give +0.1.
    cam._focusZoom += d < 0 ? d / 15.0 : d / 30.0;
    cam._focusZoom = std::clamp(cam._focusZoom, 0.0, cam.zoomFactor);

    if (d > 0) {
        // The first zoom-in of a run of wheel events ends a hand-over and ramps the spring anew.
        if ((cam.mPrevWheelDelta == 0 || now - cam.mPrevWheelTime > 500) && z0 != cam._focusZoom) {
            if (AnimSkretLayer) {
                cam._focusX = std::clamp(cam._focusX, -kPictureWidth / 2, kPictureWidth / 2);
                cam._focusY = std::clamp(cam._focusY, cam._focusYMin, cam._focusYMax);
                offClock(cam.twCamEnabler);
                cam._focusUser = 1;
                cam._focusCam = 0;
                cam._focusACSpeed = 0.01;
            }
            // The spring does not move positionX, so it is brought to its focus here, while the
            // view is fully zoomed out.
            if (scaleX() == 1 && cam.scalePercent <= 0.001) {
                cam.positionX = cam._focusX;
                cam._focusVY = 0;
            }
            cam._focusACStart = 0.1;
        }
        cam._focusAC = 0.1;
        cam._focusACScale = 0.2 * cam.stageAspectRatio;
        cam.mPrevWheelDelta = d;
    } else {
        // Reached for zero steps as well as for zooming out; the next zoom-in then counts as the
        // start of a new run.
        cam.mPrevWheelDelta = 0;
        setFocusAC(0.3);
    }
    cam.mPrevWheelTime = now;
}

// ----------------------------------------------------------------------------- resize

void Scene::onResize() {
    double displayWidth = 0, displayHeight = 0;
    Global::stageSize(displayWidth, displayHeight);
    log("scene onResize - stageWidth: " + numberText(cam.stageWidth) +
        " stageHeight: " + numberText(cam.stageHeight) + " " + numberText(displayHeight));
    // Comes first because the scale, the pan ranges used by focusTo and the cover sizes below all
    // depend on the new geometry.
    initFocus();
    setScale(cam.minScale);
    if (cam.camAtValid) {
        focusTo(cam.camAtX, cam.camAtY, cam.camAtZoom, false);
    } else {
        cam.positionX = cam._focusX;
        cam.positionY = cam._focusY;
        cam._focusCamY = cam._focusY;
    }

    if (_layerBoky) {
        double f = 0;
        if (platform::Runtime* rt = platform::Runtime::current()) f = rt->nativeStage().fullScreenWidth();
        f *= Main::mScaleFactor;
        // The height left over on the stage, converted to scene units: a stage height of 900 at
        // scale 0.5 gives (900 - 600) / 0.5 = 600 for each cover.
        const double coverHeight = (cam.stageHeight - kPictureHeight * cam.minScale) / cam.minScale;
        sKrytkaTop->setHeight(coverHeight);
        sKrytkaBottom->setHeight(coverHeight);
        const double coverWidth = (f - kPictureWidth * cam.minScale) / 2;
        sKrytkaLeft->setWidth(coverWidth);
        sKrytkaRight->setWidth(coverWidth);
        trace(numberText(sKrytkaLeft->width()) + " " + numberText(sKrytkaLeft->height()) + " " +
              numberText(sKrytkaLeft->x()) + " " + numberText(sKrytkaLeft->y()) +
              " pi:" + numberText(sKrytkaLeft->pivotX()) + "x" + numberText(sKrytkaLeft->pivotY()));
    }
    if (_layerHvezdy) {
        // The star layer sits in the root, not in the scene, so it is centred in display
        // coordinates and has to be given the scene's scale separately.
        _layerHvezdy->setX(displayWidth / 2);
        _layerHvezdy->setY(displayHeight / 2);
        _layerHvezdy->baseScale = scaleX();
    }
    // Runs after the covers have their new sizes, because the corner images are placed beside
    // them.
    updateParalax(0);

    offClock(cam.twCamEnabler);
    cam.camAtValid = bZoomingGesture = bWasFirstMove = bWasMoving = false;
    cam.camAtZoom = -1;
    cam._focusCam = 0;
}

} // namespace pellimor
