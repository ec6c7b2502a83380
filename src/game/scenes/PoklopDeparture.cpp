// The departure run: the entry from "Budoar", the chain of cuts into space and the star field's
// script behind it, up to the exit "Planina".
#include "scenes/Poklop.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/animation/Juggler.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kLayerSpace = "Vesmir";
constexpr const char* kChildVytah = "Vytah";
// Cut markers: each cut fades to black with its own and fades back in with the next shot's.
constexpr const char* kCutOdlet = "Odlet";
constexpr const char* kCutZChorose = "ZChorose";
constexpr const char* kCutPad = "Pad";
constexpr const char* kShotChoros = "Choros";
constexpr const char* kShotLet = "Let";
constexpr const char* kShotPlanetka = "Planetka";
// The star field's centre and turn once the gnome flies.
constexpr double kFlightCentreX = 1200;
constexpr double kFlightCentreY = 740;
// "Zastaveni" brings the stars to a halt over this time (seconds of the frame clock).
constexpr double kStopTime = 12;

} // namespace

double Poklop::fastStarSpeed() {
    return -250 * (2.5e-7 + Hvezdy::defaultSpeed());
}

double Poklop::slowStarSpeed() {
    return -10 * (5e-7 + Hvezdy::defaultSpeed());
}

// ----------------------------------------------------------------------------- entry

void Poklop::enterForDeparture() {
    // The outro is already playing (startSound). The lift stands ready, the rocket waits fuelled,
    // the creeper and the aphid as the gnome left them. The camera looks at the bottom and sweeps
    // up once the fade-in has ended; no chapter mark.
    if (auto ufo = movieNamed(_layerScene.get(), kChildUfo)) ufo->stop();
    if (auto lift = movieNamed(_layerScene.get(), kChildVytah)) lift->play();
    if (animRaketa) animRaketa->gotoAndStop(4);
    if (animSlahoun) animSlahoun->gotoAndStop(2);
    if (animMsice) animMsice->gotoAndStop(3);
    focusTo(0, -1.99, kHubZoom, false);
}

// ----------------------------------------------------------------------------- labels

void Poklop::onOdlet(TimelineMovie*) {
    mGlobal.zatmeni(true, 1.4, {}, kCutOdlet);
}

void Poklop::onZChorose(TimelineMovie*) {
    mGlobal.zatmeni(true, 2.5, {}, kCutZChorose);
}

void Poklop::onPad(TimelineMovie*) {
    mGlobal.zatmeni(true, 1.2, {}, kCutPad);
}

void Poklop::onHvezdyLet(TimelineMovie*) {
    addStars(kFlightCentreX, kFlightCentreY, kHalfPi, 0, fastStarSpeed());
    if (_layerHvezdy) _layerHvezdy->setScale(1);
}

void Poklop::onZastaveni(TimelineMovie*) {
    levelTween(Hvezdy::values(), kStopTime).animate("speed", 0);
}

void Poklop::onPlanina(TimelineMovie*) {
    leaveBy("Planina");
}

void Poklop::onZatmeni(TimelineMovie*) {
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == kMarkerBudoar) weekFocusTo(0, 1.99, kHubZoom, 11);
    else if (marker == kCutOdlet) cutToSpace();
    else if (marker == kCutZChorose) cutToFlight();
    else if (marker == kCutPad) cutToFall();
    else if (marker == kShotPlanetka) afterLanding();
    // The ends of the other fade-ins ("Choros", "Let", the entries'): nothing.
}

// ----------------------------------------------------------------------------- the cuts

void Poklop::cutToSpace() {
    if (hubShown()) initSceneVesmir();
    jumpToZoom(0);
    setZoomEnabled(false);
    showCovers(false);
    mGlobal.zatmeni(false, 0.4, {}, kShotChoros);
}

void Poklop::cutToFlight() {
    if (_layerSceneVesmir) _layerSceneVesmir->nextFrame();
    focusTo(0, 0, 0.2, false);
    if (_layerHvezdy) {
        _layerHvezdy->center(kFlightCentreX, kFlightCentreY);
        _layerHvezdy->setRotation(kHalfPi);
    }
    Hvezdy::rotSpeed = 0;
    Hvezdy::speed = fastStarSpeed();
    mGlobal.zatmeni(false, 2.4, {}, kShotLet);
}

void Poklop::cutToFall() {
    if (_layerSceneVesmir) _layerSceneVesmir->nextFrame();
    if (_layerHvezdy) _layerHvezdy->center(kFlightCentreX, kFlightCentreY);
    Hvezdy::rotSpeed = 0;
    Hvezdy::speed = slowStarSpeed();
    mGlobal.zatmeni(false, 0.8, {}, kShotPlanetka);
}

void Poklop::afterLanding() {
    setZoomEnabled(true);
}

void Poklop::initSceneVesmir() {
    // A drag begun in the hub ends here: its aphid and its drop targets leave with the hub.
    if (std::shared_ptr<platform::DisplayObjectContainer> holder = takeDraggingObject())
        holder->removeFromParent(true);
    forgetHub();
    if (AnimSkretLayer == _layerScene) AnimSkretLayer.reset();
    // The hub picture goes, its hot spots with it: from here on no touch reaches a hot spot.
    removeAndDispose(_layerScene);
    if (!Assets::hasTimelineObject(kLayerSpace)) {
        log("[Poklop] no space layer \"Vesmir\"");
        return;
    }
    addSceneLayer(kLayerSpace, true);
    _layerScene->setScale(0.5);
    _layerSceneVesmir = movieAt(_layerScene.get(), 0);
    AnimSkretLayer = _layerScene;
    updateParalax(0);
}

void Poklop::forgetHub() {
    // The hub's objects go back to the pools with its picture: the tweens that still write into
    // the aphid arrow stop, and no field keeps an object that the pool may hand out again.
    if (animSipkaMsice) frameClock().removeTweens(animSipkaMsice.get());
    for (std::shared_ptr<TimelineMovie>* field : {&animSkret, &animSkret2, &animRaketa, &animRobot, &animPoklop,
                                                  &animSlahoun, &animMsice, &animSipka, &animSipkaMsice, &animKokpit})
        field->reset();
    bSkretLapeny = false;
    bPomoc = false;
    bSipkaMsice = true;
    mHubGone = true;
}

} // namespace pellimor
