#include "scenes/Intro.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "log.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Intro::Intro() : LevelScene("Intro") {}

void Intro::onInit() {
    LevelScene::onInit();
    // The title's loop carries on under the landing and fades out; the level's own starts at the cut.
    Global::stopAtmoLoop("Logo/Q7Intro", 6);
    std::shared_ptr<TimelineObject> layer = addSceneLayer("SceneAll", false);
    _layerScene = std::dynamic_pointer_cast<TimelineMovie>(layer);
    if (!_layerScene)
        log("[Intro] the scene layer \"SceneAll\" is no movie: it cannot cut between its shots");
    layer->setScale(0.5);
    addQuadSensor(*layer, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = layer;
    addStars(860, 540, 0.5, 0.0001, 0);
    if (_layerHvezdy) _layerHvezdy->setScale(0.5);
    addBoky();
    showCovers(false);
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    updateParalax(0);
    Global::addAchievement("Intro");
    focusTo(0, 0, 0, false);
    setZoomEnabled(false);
}

void Intro::dispose() {
    removeAndDispose(animSkret);
    removeAndDispose(animUfouni);
    removeAndDispose(animRaketa);
    animSipka.reset();
    removeAndDispose(AnimSkretLayer);
    _layerScene.reset();
    LevelScene::dispose();
}

void Intro::updateParalax(double passedTime) {
    updateParalaxOf(AnimSkretLayer.get(), Paralax::LayerStarsAndCovers, passedTime);
}

std::shared_ptr<TimelineMovie> Intro::shotChild(platform::DisplayObjectContainer* shot,
                                                std::string_view name) const {
    platform::DisplayObject* child = shot ? shot->getChildByName(name) : nullptr;
    auto* movie = dynamic_cast<TimelineMovie*>(child);
    if (!movie) {
        log("[Intro] the kennel shot has no movie \"" + std::string(name) + "\"");
        return nullptr;
    }
    return std::static_pointer_cast<TimelineMovie>(movie->sharedFromThis());
}

void Intro::onPristaniStrih() {
    if (!_layerScene) return;
    _layerScene->nextFrame();
    _layerScene->setTouchable(true);
    platform::DisplayObject* first = _layerScene->childAt(0);
    platform::DisplayObjectContainer* shot = first ? first->asContainer() : nullptr;
    animRaketa = shotChild(shot, "raketa");
    animUfouni = shotChild(shot, "ufouni");
    animSkret = shotChild(shot, "skret");
    animSipka = shotChild(shot, "sipka");
    if (animSipka) animSipka->stop();
    addQuadSensor(*_layerScene, "Bouda", 363, 796, 155, 131);
    disableSensor("Bouda");
    showCovers(true);
    mGlobal.zatmeni(false, 0.2);
    updateParalax(0);
    Global::playAtmoLoop("Intro/PellimorIntro", 1, 3);
    focusTo(0, 0.5, 0.254, false, true);
    weekFocusTo(0, -0.28, 0.254, 9);
}

void Intro::onZatmeni() {
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == "Domek") {
        focusTo(0, 0, 0, false);
        setZoomEnabled(false);
        if (_layerScene) _layerScene->nextFrame();
        showCovers(false);
        mGlobal.zatmeni(false, 0.4, {}, "Vesmir");
    } else if (marker == "Leti") {
        if (_layerScene) _layerScene->nextFrame();
        if (_layerHvezdy) {
            _layerHvezdy->center(1200, 740);
            _layerHvezdy->setScale(1);
            _layerHvezdy->setRotation(kHalfPi);
        }
        Hvezdy::speed = 0.0001075;
        mGlobal.zatmeni(false, 0.4, {}, "Vesmir");
    }
    // "Logo" or none after the entry fade, "Vesmir" after the fade-ins above: nothing.
}

void Intro::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    auto* movie = dynamic_cast<TimelineMovie*>(anim);
    if (label == "PristaniStart") {
        mGlobal.zatmeni(true, 0.3);
    } else if (label == "PristaniStrih") {
        onPristaniStrih();
    } else if (label == "TestPes") {
        if (randomUnit() < 0.3 && movie) movie->gotoAndPlay(1);
    } else if (label == "TestSipka") {
        if (!bTrha && animSipka) animSipka->stop();
    } else if (label == "UfonTrha") {
        if (animUfouni) animUfouni->nextFrame();
        if (animSipka) animSipka->play();
        bTrha = true;
    } else if (label == "RaketaOdlet") {
        if (animRaketa) animRaketa->play();
    } else if (label == "SkretVen") {
        if (animSkret) animSkret->play();
    } else if (label == "VBoude") {
        enableSensor("Bouda");
    } else if (label == "Stek") {
        bStek = true;
    } else if (label == "BroukTop") {
        if (movie) {
            movie->stop();
            if (auto* legs = dynamic_cast<TimelineMovie*>(movie->childAt(0))) legs->stopAll();
        }
    } else if (label == "UfouniPryc") {
        mGlobal.zatmeni(true, 0.5, {}, "Domek");
    } else if (label == "Leti") {
        mGlobal.zatmeni(true, 0.5, {}, "Leti");
    } else if (label == "onZatmeni") {
        onZatmeni();
    } else {
        leaveBy(label);
    }
}

void Intro::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorSimple(e, true);
}

void Intro::onSensorTap(ISensor& sensor) {
    if (sensor.name() != "Bouda") return;
    if (bTrha) {
        if (animUfouni) animUfouni->nextFrame();
        bTrha = false;
        disableSensor("Bouda");
    } else if (bStek) {
        bStek = false;
        setLevelTimeout(500 + 500 * randomUnit(), [this] { onAnimLabel(nullptr, "Stek"); });
        Global::playSound("Intro/PesKnuci", 0.2 + 0.4 * randomUnit());
    }
}

} // namespace pellimor
