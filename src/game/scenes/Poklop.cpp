#include "scenes/Poklop.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

Poklop::Poklop() : LevelScene("Poklop") {}

void Poklop::onInit() {
    LevelScene::onInit();
    const std::string& marker = mGlobal.lastScenePosition;
    // The departure run (entered from "Budoar") starts no loop.
    if (marker != "Budoar") Global::playAtmoLoop("Poklop/PoklopPalmy", 1, 3);
    _layerScene = addSceneLayer("PoklopVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0.5, 0.0001, 0);
    if (_layerHvezdy) _layerHvezdy->setScale(0.5);
    addBoky();
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    if (marker != "Snekoun" && marker != "Budoar") Global::addAchievement("Poklop");
    updateParalax(0);
}

void Poklop::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Poklop::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Poklop::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Poklop::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
