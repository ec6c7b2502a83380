#include "scenes/Snekoun.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Snekoun/PoklopSnekounTimpani";
constexpr const char* kLayerScene = "SceneSnekoun";
constexpr const char* kLayerPopredi = "ScenePopredi";
constexpr const char* kSensorPumpa = "Pumpa";
constexpr const char* kGroupSosani = "Sosani";
constexpr const char* kGroupSnek = "Snek";

// The hot spots in the scene layer's art space, after "BG"; all but "BG" start off, and the ones
// marked on are switched on once all are in.
constexpr double kPumpaTilt = 0.261799387799149; // 15 degrees
constexpr LevelScene::SensorSpec kSensors[] = {
    {"P0", 275, 672, 220, 223},
    {"Kohoutek", 997, 663, 102, 125},
    {"Snek", 1247, 799, 164, 189},
    {"Kad", 976, 925, 158, 144},
    {"Spunt", 280, 809, 85, 77, false},
    {"NosalMaly", -408, 742, 84, 141},
    {"NosalVelky", -333, 683, 117, 176},
    {"Dira", -229, 771, 80, 81},
    {kSensorPumpa, -92, 449, 90, 256, true, kPumpaTilt},
    {"Spunt1", 299, 492, 63, 123, false},
    {"Spunt2", 413, 485, 63, 123, false},
    {"Spunt3", 351, 491, 63, 123, false},
    {"Kladka1", 531, 624, 75, 71, false},
    {"Kladka2", 610, 626, 75, 71, false},
    {"Horak", 738, 785, 145, 123, false},
    {"Kotel", 690, 575, 245, 71, false},
    {"Zarovka", 593, 360, 75, 71, false}, // never switched on here
    {"Op1", 1252, 219, 102, 141},
    {"Op2", 1463, 206, 143, 163, false},
    {"Kladivo", 1124, 986, 149, 110, false},
};

// The scroll's spring: each step adds this share of the remaining distance to the velocity, and
// carries this share of the velocity into the next step (about 5 % of the way a frame, no overshoot).
constexpr double kScrollPull = 0.026 / 0.5;
constexpr double kScrollCarry = 0.03;
// The star layer drifts by a tenth of the scroll.
constexpr double kStarDrift = 0.1;
// The foreground is drawn a little larger than the scene layer.
constexpr double kPoprediScale = 1.05;
constexpr double kPoprediPivotY = 625;

} // namespace

std::shared_ptr<platform::Tween> Snekoun::sSlideTween;

Snekoun::Snekoun() : LevelScene("Snekoun", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Snekoun::resetClassStateForTests() {
    platform::Juggler& clock = frameClock();
    if (clock.contains(sSlideTween.get())) clock.remove(sSlideTween.get());
    sSlideTween.reset();
}

void Snekoun::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 3);
    addLayers();
    addSnekounSensors();
    findChildren();
    placeLayers();
    addStars(860, 540, 0, 0, 0);
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    updateParalax(0);
    Global::addAchievement("Snekoun");
    focusTo(0, -0.2466874527331177, kWideZoom, false);
    // Every entry starts the same way, under the base's 1.5 s fade-in.
}

void Snekoun::addLayers() {
    _layerScene = Assets::getTimelineObject(kLayerScene);
    _layerPopredi = Assets::getTimelineObject(kLayerPopredi);
}

void Snekoun::addSnekounSensors() {
    // The picture reaches as far again to the left: "BG" spans both halves, under all the art.
    addBGSensorBelow(*_layerScene, -kPictureWidth, 2 * kPictureWidth);
    addSensors(*_layerScene, kSensors);
    mGlobal.disableAllSensors();
    for (const char* name : {"P0", "Kohoutek", "Snek", "Kad", "NosalMaly", "NosalVelky", kSensorPumpa, "Op1", "Dira"})
        enableSensor(name);
}

void Snekoun::findChildren() {
    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animZarovka = movieNamed(layer, "Zarovka");
    animKomin1 = movieNamed(layer, "Komin1");
    animKomin2 = movieNamed(layer, "Komin2");
    animNosalMaly = movieNamed(layer, "NosalMaly");
    animNosalVelky = movieNamed(layer, "NosalVelky");
    animKohoutek = movieNamed(layer, "Kohoutek");
    animSnek = movieNamed(layer, "Snek");
    animOhen = movieNamed(layer, "Ohen");
    animMakovice = movieNamed(layer, "Makovice");
    animSpunt1 = movieNamed(layer, "Spunt1");
    animSpunt2 = movieNamed(layer, "Spunt2");
    animSpunt3 = movieNamed(layer, "Spunt3");
    animMak1 = movieNamed(layer, "Mak1");
    animMak2 = movieNamed(layer, "Mak2");
    animPumpa = movieNamed(layer, "Pumpa");
    animVytok = movieNamed(layer, "Vytok");
    objKladivo = childNamed(layer, "Kladivo");
    objKryt = childNamed(layer, "Kryt");
    if (objKladivo) objKladivo->setVisible(false);
}

void Snekoun::placeLayers() {
    sideScroll = kScrollRight;
    _layerScene->setPivotX(kScrollRight);
    _layerPopredi->setPivotX(kScrollRight);
    _layerScene->setPivotY(kHalfHeight);
    _layerPopredi->setPivotY(kPoprediPivotY);
    _layerScene->setScale(0.5);
    _layerScene->setTouchable(true);
    addChild(_layerScene);
    addChild(_layerPopredi);
}

void Snekoun::dispose() {
    for (auto* field : {&animSkret, &animZarovka, &animKomin1, &animKomin2, &animNosalMaly, &animNosalVelky,
                        &animKohoutek, &animSnek, &animOhen, &animMakovice, &animSpunt1, &animSpunt2,
                        &animSpunt3, &animMak1, &animMak2, &animPumpa, &animVytok})
        field->reset();
    objKladivo.reset();
    objKryt.reset();
    // The foreground layer goes with the scene's other children in the base disposal, and so does
    // a running slide, whose target is this scene.
    _layerPopredi.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- layers and scroll

void Snekoun::updateParalax(double passedTime) {
    // The scene layer by the common formula, the covers following it, and the corner images.
    updateParalaxOf(_layerScene.get(), Paralax::LayerAndCovers, passedTime);
    platform::DisplayObject* scene = _layerScene.get();
    const double kx = 0.5 * positionX() / stageCenterX();
    const double ky = 0.5 * positionY() / stageCenterY();
    const double ox = scaleX() * kPictureWidth - stageWidth();
    const double oy = scaleY() * kPictureHeight - stageHeight();
    platform::DisplayObject* front = _layerPopredi.get();
    if (front && scene) {
        const double frontScale = kPoprediScale + kPoprediScale * scalePercent();
        front->setScale(frontScale);
        front->setX((kHalfWidth * frontScale - kHalfWidth + kPoprediScale * ox) * kx);
        front->setY(scene->y());
    }
    // One step of the scroll a call, whatever time has passed.
    if (scene) {
        sideScrollV += kScrollPull * (sideScroll - scene->pivotX());
        scene->setPivotX(scene->pivotX() + sideScrollV);
        if (front) front->setPivotX(scene->pivotX());
    }
    if (_layerHvezdy) {
        _layerHvezdy->setPivotX(_layerHvezdy->pivotX() + sideScrollV * kStarDrift);
        _layerHvezdy->update(passedTime, kx, ky, ox, oy, scalePercent());
    }
    sideScrollV *= kScrollCarry;
    if (scene) {
        // The sucking is loud at the left and the snail at the right; neither value is clamped.
        const double p = scene->pivotX();
        Assets::setSoundGroupVolume(kGroupSosani, 1 - p / 1400);
        Assets::setSoundGroupVolume(kGroupSnek, (p + 850) / 1000 - 0.65);
    }
}

void Snekoun::slideCam(double pos, double duration) {
    platform::Juggler& clock = frameClock();
    if (!sSlideTween) {
        sSlideTween = std::make_shared<platform::Tween>();
        sSlideTween->reset(nullptr, 1, platform::Transitions::LINEAR);
    }
    clock.remove(sSlideTween.get());
    sSlideTween->reset(this, duration, platform::Transitions::EASE_IN_OUT);
    sSlideTween->animate(platform::TweenProperty::of(sideScroll), pos);
    clock.add(sSlideTween);
}

void Snekoun::tweenKryt(double alpha) {
    if (!objKryt) return;
    frameClock().removeTweens(objKryt.get());
    levelTween(objKryt.get(), 0.4, platform::Transitions::EASE_IN_OUT).animate("alpha", alpha);
}

// ----------------------------------------------------------------------------- touches

void Snekoun::onTouchSensor(platform::TouchEvent& e) {
    sortTouches(e);
    const bool singleTouch = e.touches().size() == 1;
    for (std::size_t i = sTouchesBegan.size(); i-- > 0 && i < sTouchesBegan.size();) {
        platform::Touch& touch = *sTouchesBegan[i];
        if (ISensor* sensor = sensorOf(touch.target()); sensor && sensor->name() == kSensorPumpa) pressPumpa();
        if (singleTouch) {
            // A one-finger press may go on to scroll the picture, unless it is on the pump.
            mOnPressedX = touch.globalX();
            mOnPressedY = touch.globalY();
            sideScrollStartX = _layerScene ? _layerScene->pivotX() : sideScroll;
            mCanDetectWalkChange = !bPumpa;
        } else {
            mCanDetectWalkChange = false;
        }
    }
    // A tap may start the exit, which disposes this scene: the handling then ends.
    for (std::size_t i = sTouchesEnded.size(); i-- > 0 && i < sTouchesEnded.size() && !isDisposed();) {
        ISensor* sensor = sensorOf(sTouchesEnded[i]->target());
        // A release that panned the camera taps nothing, not even the pump's, whose camera then
        // stays off until the next clean tap on the pump.
        if (!sensor || !sensor->enabled() || bWasMoving) continue;
        onSensorTap(*sensor);
    }
    if (isDisposed() || !mCanDetectWalkChange) return;
    for (std::size_t i = sTouchesMoved.size(); i-- > 0;) {
        // A drag stops a slide; the finger's stage distance counts as art units.
        if (sSlideTween) frameClock().remove(sSlideTween.get());
        const double dragged = sTouchesMoved[i]->globalX() - mOnPressedX;
        sideScroll = std::clamp(sideScrollStartX - dragged, kScrollLeft, kScrollRight);
    }
}

void Snekoun::pressPumpa() {
    bPumpa = true;
    disableZoomImmediate();
    if (animPumpa) animPumpa->play();
}

} // namespace pellimor
