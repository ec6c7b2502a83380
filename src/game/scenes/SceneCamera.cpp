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
    if (_focusCam > 0) {
        _focusY += (_focusCamY - _focusY) * _focusCam;
        _focusZoom += (_focusCamZoom - _focusZoom) * _focusCam;
        _focusY = std::clamp(_focusY, _focusYMin, _focusYMax);
    }
    // The stiffness values follow their requested values smoothly.
    _focusVAC += 0.026 * (_focusAC - _focusRealAC) / 0.05;
    _focusRealAC += _focusVAC;
    _focusVAC *= 0.1;
    _focusVACScale += 0.016 * (_focusACScale - _focusRealACScale) / 0.05;
    _focusRealACScale += _focusVACScale;
    _focusVACScale *= 0.2;

    _focusVY += 0.026 * (_focusY - positionY) / (_focusRealAC * stageAspectRatio);
    _focusVScale += 0.026 * (_focusZoom - scalePercent) / _focusRealACScale;
    if (_focusACStart < 1) {
        _focusVY *= _focusACStart;
        _focusVScale *= _focusACStart;
        _focusACStart += _focusACSpeed;
    }
    if (bIsWide) positionY += _focusVY;
    scalePercent += _focusVScale;
    _focusVY *= 0.3;
    _focusVScale *= 0.2;
}

void Scene::setFocusAC(double ac) {
    _focusAC = ac;
    _focusACScale = ac;
}

// ----------------------------------------------------------------------------- scripted moves

namespace {

platform::Tween& camEnabler(std::shared_ptr<platform::Tween>& tween) {
    if (!tween) tween = std::make_shared<platform::Tween>();
    return *tween;
}

void offClock(const std::shared_ptr<platform::Tween>& tween) {
    if (tween) frameClock().remove(tween.get());
}

} // namespace

void Scene::focusTo(double atX, double atY, double atZoom, bool animate, bool enableZoom) {
    if (!bIsWide) {
        atY = 0;
        atZoom = _focusZoom;
    }
    if (atZoom > zoomFactor) atZoom = zoomFactor;

    if (animate) {
        if (bWasMoving && enableZoom && !mZoomEnabled) {
            // The user drags the camera: the move is dropped, only user zoom comes back.
            setZoomEnabled(true);
            return;
        }
        const bool differs = !(atX == camAtX && atY == camAtY && atZoom == camAtZoom);
        if (!camAtValid || differs) {
            if (differs) {
                _focusVY = _focusVScale = 0;
                _focusAC = 8;
                _focusACScale = 10 * stageAspectRatio;
            }
            _focusCamY = atY * _focusYMax;
            _focusCamZoom = atZoom;
            camAtX = atX;
            camAtY = atY;
            camAtZoom = atZoom;
            camAtValid = true;

            offClock(twCamEnabler);
            if (_focusCam == 1) {
                onCameraEnablerComplete();
            } else {
                platform::Tween& tween = camEnabler(twCamEnabler);
                tween.reset(this, 1.0, platform::Transitions::LINEAR)
                    .animate(platform::TweenProperty::of(_focusCam), 1)
                    .onComplete([this] { onCameraEnablerComplete(); });
                frameClock().add(twCamEnabler);
            }
        }
    } else {
        _focusX = std::clamp(atX * kPictureWidth / 2, _focusXMin, _focusXMax);
        _focusY = std::clamp(atY * _focusYMax, _focusYMin, _focusYMax);
        positionX = _focusX;
        positionY = _focusY;
        scalePercent = _focusZoom = atZoom;
    }
    if (enableZoom) mZoomEnabled = true;
}

void Scene::onCameraEnablerComplete() {
    camAtValid = false;
    camAtZoom = -1;
    platform::Tween& tween = camEnabler(twCamEnabler);
    if (mZoomEnabled) {
        if (bWasMoving) setFocusAC();
        if (sNumTouches > 0) {
            // The scripted target stops pulling against the finger.
            _focusCamY = positionY;
            _focusCamZoom = scalePercent;
        }
        tween.reset(this, 0.5, platform::Transitions::LINEAR)
            .animate(platform::TweenProperty::of(_focusCam), 0)
            .animate(platform::TweenProperty::of(_focusUser), 1);
    } else {
        tween.reset(this, 0.5, platform::Transitions::EASE_IN_OUT)
            .animate(platform::TweenProperty::of(_focusCam), 0);
    }
    frameClock().add(twCamEnabler);
}

void Scene::weekFocusTo(double atX, double atY, double atZoom, double ac) {
    if (bWasMoving) return;
    trace("atZoom: " + numberText(atZoom) + " maxScale: " + numberText(maxScale) +
          " zoomFactor: " + numberText(zoomFactor));
    focusTo(atX, atY, atZoom, true, true);
    setFocusAC(ac);
}

void Scene::stopCamera() {
    _focusCamY = positionY + (_focusCamY - positionY) * 0.2;
    _focusCamZoom = scalePercent + (_focusCamZoom - scalePercent) * 0.1;
    camAtValid = false;
    offClock(twCamEnabler);
    _focusUser = 1;
    _focusCam = 0;
}

// ----------------------------------------------------------------------------- user input switch

void Scene::setZoomEnabled(bool value) {
    if (value == mZoomEnabled) return;
    _focusUser = value ? 1 : 0;
    if (value) {
        if (bWasMoving) setFocusAC();
        bWasFirstMove = bWasMoving = bZoomingGesture = false;
    }
    mZoomEnabled = value;
    // The hand-over tween is left as it is: a running blend or hand-back goes on, and one that an
    // interruption (stopCamera, disableZoomImmediate, a resize, the wheel) took off the frame clock
    // stays off, so the player's interruption is not undone.
}

void Scene::disableZoomImmediate() {
    offClock(twCamEnabler);
    mZoomEnabled = false;
    camAtValid = false;
    camAtZoom = -1;
    _focusCamY = _focusY;
    _focusCamZoom = _focusZoom;
    _focusCam = 0;
    _focusUser = 0;
}

void Scene::updateFocusZoom(double value) {
    _focusZoom = std::clamp(_focusZoom + value, 0.0, zoomFactor);
}

// ----------------------------------------------------------------------------- the wheel

void Scene::onMouseWheelEvent(platform::MouseWheelEvent& e) {
    trace(std::string("onMouseWheelEvent mZoomEnabled: ") + boolText(mZoomEnabled) +
          " camAtValid: " + boolText(camAtValid));
    if (!mZoomEnabled || !bIsWide) return;
    if (_focusCam > 0) stopCamera();

    platform::Runtime* rt = platform::Runtime::current();
    const auto now = static_cast<std::int32_t>(rt ? rt->runTimeMs() : 0);
    const auto d = static_cast<std::int32_t>(std::trunc(_focusUser * e.delta()));
    const double z0 = _focusZoom;
    _focusZoom += d < 0 ? d / 15.0 : d / 30.0;
    _focusZoom = std::clamp(_focusZoom, 0.0, zoomFactor);

    if (d > 0) {
        // The first zoom-in of a run of wheel events ends a hand-over and ramps the spring anew.
        if ((mPrevWheelDelta == 0 || now - mPrevWheelTime > 500) && z0 != _focusZoom) {
            if (AnimSkretLayer) {
                _focusX = std::clamp(_focusX, -kPictureWidth / 2, kPictureWidth / 2);
                _focusY = std::clamp(_focusY, _focusYMin, _focusYMax);
                offClock(twCamEnabler);
                _focusUser = 1;
                _focusCam = 0;
                _focusACSpeed = 0.01;
            }
            if (scaleX() == 1 && scalePercent <= 0.001) {
                positionX = _focusX;
                _focusVY = 0;
            }
            _focusACStart = 0.1;
        }
        _focusAC = 0.1;
        _focusACScale = 0.2 * stageAspectRatio;
        mPrevWheelDelta = d;
    } else {
        mPrevWheelDelta = 0;
        setFocusAC(0.3);
    }
    mPrevWheelTime = now;
}

// ----------------------------------------------------------------------------- resize

void Scene::onResize() {
    double displayWidth = 0, displayHeight = 0;
    Global::stageSize(displayWidth, displayHeight);
    log("scene onResize - stageWidth: " + numberText(stageWidth) +
        " stageHeight: " + numberText(stageHeight) + " " + numberText(displayHeight));
    initFocus();
    setScale(minScale);
    if (camAtValid) {
        focusTo(camAtX, camAtY, camAtZoom, false);
    } else {
        positionX = _focusX;
        positionY = _focusY;
        _focusCamY = _focusY;
    }

    if (_layerBoky) {
        double f = 0;
        if (platform::Runtime* rt = platform::Runtime::current()) f = rt->nativeStage().fullScreenWidth();
        f *= Main::mScaleFactor;
        const double coverHeight = (stageHeight - kPictureHeight * minScale) / minScale;
        sKrytkaTop->setHeight(coverHeight);
        sKrytkaBottom->setHeight(coverHeight);
        const double coverWidth = (f - kPictureWidth * minScale) / 2;
        sKrytkaLeft->setWidth(coverWidth);
        sKrytkaRight->setWidth(coverWidth);
        trace(numberText(sKrytkaLeft->width()) + " " + numberText(sKrytkaLeft->height()) + " " +
              numberText(sKrytkaLeft->x()) + " " + numberText(sKrytkaLeft->y()) +
              " pi:" + numberText(sKrytkaLeft->pivotX()) + "x" + numberText(sKrytkaLeft->pivotY()));
    }
    if (_layerHvezdy) {
        _layerHvezdy->setX(displayWidth / 2);
        _layerHvezdy->setY(displayHeight / 2);
        _layerHvezdy->baseScale = scaleX();
    }
    updateParalax(0);

    offClock(twCamEnabler);
    camAtValid = bZoomingGesture = bWasFirstMove = bWasMoving = false;
    camAtZoom = -1;
    _focusCam = 0;
}

} // namespace pellimor
