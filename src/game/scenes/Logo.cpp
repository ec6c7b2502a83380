#include "scenes/Logo.h"

#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "gui/Menu.h"
#include "log.h"

namespace pellimor {

namespace {

constexpr const char* kAmbience = "Logo/Q7Intro";

} // namespace

Logo::Logo() : LevelScene("Logo") {}

void Logo::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 6);
    _layerScene = addSceneLayer("SceneLogo", false);
    // Both on top of the title's art; the title waits for its label.
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    addQuadSensor(*_layerScene, "Logo", 441, 264, 815, 607, false);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0.2, 0.0001, 0);
    addBoky();
    showCovers(false);
    _layerScene->setTouchable(true);
    mGlobal.zatmeni(false, 1.6);
    gcHint();
    updateParalax(0);
}

void Logo::dispose() {
    if (_layerScene) {
        _layerScene->removeFromParent(true);
        _layerScene.reset();
    }
    LevelScene::dispose();
}

void Logo::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

TimelineMovie* Logo::titleMovie() const {
    TimelineMovie* movie =
        _layerScene ? dynamic_cast<TimelineMovie*>(_layerScene->getChildByName("Logo")) : nullptr;
    if (!movie) log("[Logo] the title animation \"Logo\" is missing");
    return movie;
}

void Logo::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    auto* movie = dynamic_cast<TimelineMovie*>(anim);
    if (label == "onZatmeni") {
        if (TimelineMovie* title = titleMovie()) title->play();
    } else if (label == "Logo") {
        if (movie) movie->stop();
        enableSensor("Logo");
    } else if (label == "LogoPryc") {
        if (movie) movie->stop();
        leaveBy(label);
        if (const auto& menu = mGlobal.guiMenu) menu->close(true);
    }
}

void Logo::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorSimple(e, false);
}

void Logo::onSensorTap(ISensor& sensor) {
    log("RELEASED " + sensor.name());
    if (sensor.name() != "Logo") return;
    if (TimelineMovie* title = titleMovie()) title->play();
    Global::volumeAtmoLoop(kAmbience, 0.5, 6);
}

} // namespace pellimor
