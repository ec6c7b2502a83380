// The lighthouse's cupboard, its ingredients and the kettle: carried, put on the fire to boil, and
// poured into the leaning sailor, who wakes at a real coffee and spits anything else.
#include "scenes/Majak.h"

#include "States.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"
#include "scenes/MajakNames.h"

#include <algorithm>
#include <array>

namespace pellimor {

using namespace majak;

namespace {

// ---- vocabulary
constexpr std::string_view kChildCupboardKettle = "Konvice";

// The cupboard open, in front of the camera, and closed, small at the lighthouse's window.
constexpr double kSkrinTweenTime = 0.7;
constexpr double kSkrinOpenX = 953, kSkrinOpenY = 320, kSkrinOpenScale = 1.2;

// What the open cupboard lets the gnome touch.
constexpr std::array<std::string_view, 7> kCupboardItems{
    kSensorKonvice, kSensorKohoutek, kSensorRum, kSensorKafe, kSensorSul, kSensorOil, kSensorChilli,
};

// What an ingredient adds to the kettle when its animation ends.
struct Ingredient {
    std::string_view name;
    bool liquid;   // bVoda
    bool coffee;   // bKafe
    bool spoiling; // bBordel
};
constexpr std::array<Ingredient, 6> kIngredients{{
    {kSensorRum, true, false, true},
    {kSensorOil, true, false, true},
    {kSensorKafe, false, true, false},
    {kSensorSul, false, false, true},
    {kSensorChilli, false, false, true},
    {kSensorKohoutek, false, false, false}, // the water comes with "Voda"
}};

// The kettle's drag: its size in the holder and its lift above the finger.
constexpr double kKettleDragScale = 1.2;
constexpr double kKettleDragOffset = -50;
// The fades of the two boiling sounds.
constexpr double kBoil1Fade = 0.4;
constexpr double kBoil2Fade = 0.9;

} // namespace

// ----------------------------------------------------------------------------- the cupboard

void Majak::tweenSkrin(double alpha, double x, double y, double scale) {
    if (!objSkrin) return;
    frameClock().removeTweens(objSkrin.get());
    levelTween(objSkrin.get(), kSkrinTweenTime, platform::Transitions::EASE_OUT)
        .animate("alpha", alpha)
        .animate("x", x)
        .animate("y", y)
        .animate("scaleX", scale)
        .animate("scaleY", scale);
}

std::shared_ptr<TimelineMovie> Majak::cupboardKettle() const {
    return movieNamed(objSkrin.get(), kChildCupboardKettle);
}

void Majak::closeSkrinAtOnce() {
    if (!objSkrin) return;
    objSkrin->setX(kSkrinClosedX);
    objSkrin->setY(kSkrinClosedY);
    objSkrin->setScale(kSkrinClosedScale);
    objSkrin->setAlpha(0);
    objSkrin->setTouchable(true);
}

void Majak::onTapSkrin(std::string_view) {
    if (bSkrinOpen) closeSkrin();
    else openSkrin();
}

void Majak::openSkrin() {
    tweenSkrin(1, kSkrinOpenX, kSkrinOpenY, kSkrinOpenScale);
    if (animSkrinDvere) {
        animSkrinDvere->gotoAndStop(1);
        if (auto* opening = dynamic_cast<TimelineMovie*>(animSkrinDvere->childAt(0))) opening->play();
    }
    for (std::string_view name : kCupboardItems) enableSensor(name);
    bSkrinOpen = true;
    weekFocusTo(0, 1.2492647915047304, 0.5298304375130831, 2);
}

void Majak::closeSkrin() {
    tweenSkrin(0, kSkrinClosedX, kSkrinClosedY, kSkrinClosedScale);
    if (animSkrinDvere) animSkrinDvere->gotoAndStop(2);
    for (std::string_view name : kCupboardItems) disableSensor(name);
    bSkrinOpen = false;
    if (!kettleCarried()) return;
    // A kettle carried while the cupboard shuts goes back into it; where it rests (konev) stays.
    kettleBackOnLayer();
    if (std::shared_ptr<TimelineMovie> inCupboard = cupboardKettle()) inCupboard->setVisible(true);
    removeDraggingObject();
    disableSensor(kSensorSkrinVnitrek);
    disableSensor(kSensorNamornikKonev);
    if (animKonvice) animKonvice->gotoAndStop(kKettleInCupboard);
}

// ----------------------------------------------------------------------------- ingredients

void Majak::onTapIngredient(std::string_view sensor) {
    if (!animKonvice || animKonvice->currentFrame() != kKettleInCupboard) {
        // The kettle is out: nothing to put it into.
        mGlobal.rekniNevim(static_cast<std::int32_t>(3 * randomUnit()));
        return;
    }
    if (std::shared_ptr<TimelineMovie> item = movieNamed(objSkrin.get(), sensor)) item->play();
    disableSensor(sensor);
    disableSensor(kSensorKonvice);
    ++numSkrinAnims;
    if (sensor == kSensorKohoutek)
        if (std::shared_ptr<TimelineMovie> inCupboard = cupboardKettle()) inCupboard->play();
}

void Majak::onIngredientDone(TimelineMovie*, std::string_view label) {
    --numSkrinAnims;
    // The cupboard may have shut while the animation ran (a walk tap, the sailor standing up): its
    // hot spots then stay off until it opens again, so that nothing in the hidden cupboard can be
    // touched. The count and the content are kept either way.
    if (bSkrinOpen) {
        enableSensor(label);
        if (numSkrinAnims == 0) enableSensor(kSensorKonvice);
    }
    const auto* it = std::find_if(kIngredients.begin(), kIngredients.end(),
                                  [label](const Ingredient& i) { return i.name == label; });
    if (it == kIngredients.end()) return;
    if (it->liquid) bVoda = true;
    if (it->coffee) bKafe = true;
    if (it->spoiling) bBordel = true;
}

void Majak::onVoda(TimelineMovie*, std::string_view) {
    bVoda = true;
}

// ----------------------------------------------------------------------------- the kettle

bool Majak::kettleCarried() const {
    return draggingObject && animKonvice && animKonvice->parent() == draggingObject.get();
}

void Majak::kettleBackOnLayer() {
    if (!animKonvice) return;
    // The lift's tween first, so that it stops writing into the kettle.
    frameClock().removeTweens(animKonvice.get());
    if (_layerScene) _layerScene->addChildAt(animKonvice, std::max(0, _layerScene->numChildren() - 5));
    animKonvice->setX(0);
    animKonvice->setY(0);
    animKonvice->setScale(1);
}

void Majak::kettleOnFire() {
    if (!animKonvice) return;
    animKonvice->gotoAndStop(kKettleOnFire);
    if (!bVoda)
        if (auto* boiling = dynamic_cast<TimelineMovie*>(animKonvice->childAt(0))) boiling->stop();
}

void Majak::kettleToRest(bool withSound) {
    if (!animKonvice) return;
    if (States::Majak.konev == kKettleInCupboard) {
        if (std::shared_ptr<TimelineMovie> inCupboard = cupboardKettle()) inCupboard->setVisible(true);
        animKonvice->gotoAndStop(kKettleInCupboard);
        if (withSound) Global::playSound(kSoundKettlePut);
    } else {
        kettleOnFire();
    }
}

void Majak::stopBoilingSounds() {
    if (sndBub1) Global::stopChannel(sndBub1, kBoil1Fade);
    if (sndBub2) Global::stopChannel(sndBub2, kBoil2Fade);
    sndBub1.reset();
    sndBub2.reset();
}

void Majak::takeKettle(platform::Touch& touch, std::string_view sensor) {
    if (!animKonvice) return;
    const bool fromCupboard = sensor == kSensorKonvice;
    if (fromCupboard && animKonvice->currentFrame() != kKettleInCupboard) {
        mGlobal.rekniNe();
        return;
    }
    touch.getLocation(this, mPoint);
    animKonvice->setX(0);
    animKonvice->setY(0);
    animKonvice->gotoAndStop(kKettleCarried);
    onDragItemObject(animKonvice, kKettleDragScale, kKettleDragOffset);
    stopBoilingSounds();
    enableSensor(kSensorSkrinVnitrek);
    enableSensor(kSensorNamornikKonev);
    if (!fromCupboard) return;
    if (std::shared_ptr<TimelineMovie> inCupboard = cupboardKettle()) inCupboard->setVisible(false);
    Global::playSound(kSoundKettleTaken);
}

void Majak::dropKettle(platform::Touch& touch) {
    if (!kettleCarried()) return;
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    const std::string name = target ? target->name() : std::string();
    kettleBackOnLayer();
    if (bZaklon && (name == kSensorNamornikKonev || name == kSensorNamornik)) {
        if (bVoda) {
            States::Majak.napity = true;
            animKonvice->gotoAndStop(kKettlePouring);
        } else {
            mGlobal.rekniNe();
            kettleToRest(false);
        }
    } else if (name == kSensorSkrinVnitrek) {
        if (std::shared_ptr<TimelineMovie> inCupboard = cupboardKettle()) inCupboard->setVisible(true);
        Global::playSound(kSoundKettlePut);
        animKonvice->gotoAndStop(kKettleInCupboard);
        // As with the ingredients: the kettle can be taken from the cupboard only while it is open.
        if (bSkrinOpen) enableSensor(kSensorKonvice);
        States::Majak.konev = kKettleInCupboard;
    } else if (name == kSensorOhen || name == kSensorOhenKonev) {
        kettleOnFire();
        enableSensor(kSensorOhenKonev);
        disableSensor(kSensorKonvice);
        States::Majak.konev = kKettleOnFire;
    } else {
        kettleToRest(true);
    }
    disableSensor(kSensorSkrinVnitrek);
    disableSensor(kSensorNamornikKonev);
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- boiling

void Majak::onVari(TimelineMovie*, std::string_view) {
    bVaril = true;
    // A later boil takes the channels over; the earlier sounds are one-shots that end by themselves.
    sndBub1 = Global::playSound(kSoundBoil1);
    sndBub2 = Global::playSound(kSoundBoil2);
}

void Majak::onUvareny(TimelineMovie* anim, std::string_view) {
    auto* boiling = anim ? dynamic_cast<TimelineMovie*>(anim->parent()) : nullptr;
    if (!boiling) return;
    // It bubbles on, from a random point, while the gnome is inside to see it.
    if (sprMajak && sprMajak->alpha() == 0 && bVoda)
        boiling->gotoAndPlay(2 + static_cast<int>(30 * randomUnit()));
    else
        boiling->gotoAndStop(2);
}

// ----------------------------------------------------------------------------- the sailor's drink

void Majak::onZvonek1(TimelineMovie*, std::string_view) {
    bZazvonil = true;
}

void Majak::onZaklon(TimelineMovie*, std::string_view) {
    if (!bZazvonil) return;
    if (animNamornik) animNamornik->gotoAndStop(kSailorLeaning);
    bZazvonil = false;
}

void Majak::onZaklon1(TimelineMovie*, std::string_view) {
    bZaklon = true;
}

void Majak::onZaklon0(TimelineMovie*, std::string_view) {
    bZaklon = false;
}

void Majak::onZaklonTest(TimelineMovie*, std::string_view) {
    if (!States::Majak.napity) return;
    const bool coffee = bKafe && bVaril && !bBordel;
    if (animNamornik) animNamornik->gotoAndStop(coffee ? kSailorWakes : kSailorSpits);
    bVoda = false;
    bKafe = false;
    bVaril = false;
    bBordel = false;
}

void Majak::onZaklonEnd(TimelineMovie*, std::string_view) {
    bZazvonil = false;
    if (animNamornik) animNamornik->gotoAndStop(kSailorAsleep);
    States::Majak.napity = false;
    mGlobal.rekniNevim(2);
}

void Majak::onVzbuzeny(TimelineMovie*, std::string_view) {
    if (animNamornik) animNamornik->gotoAndStop(kSailorAwake);
}

void Majak::onVylita(TimelineMovie*, std::string_view) {
    bVoda = false;
    kettleToRest(false);
    if (animNamornik && animNamornik->currentFrame() == kSailorLeaning)
        if (auto* first = dynamic_cast<TimelineMovie*>(animNamornik->childAt(0))) first->gotoAndPlay(97);
}

} // namespace pellimor
