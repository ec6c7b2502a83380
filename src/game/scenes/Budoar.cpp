#include "scenes/Budoar.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Budoar::Budoar() : LevelScene("Budoar") {}

void Budoar::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Budoar/Budoar", 1, 3);
    _layerScene = addSceneLayer("SceneBudoar", true);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    gcHint();
    Global::addAchievement("Budoar");
    updateParalax(0);
}

void Budoar::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Budoar::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::Layer, passedTime);
}

void Budoar::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Budoar::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
