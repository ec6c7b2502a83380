#include "scenes/Sopouch.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Sopouch::Sopouch() : LevelScene("Sopouch") {}

void Sopouch::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Sopouch/Sopouch", 1, 3);
    _layerScene = addSceneLayer("SceneSopouch", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    Global::addAchievement("Sopouch");
    updateParalax(0);
}

void Sopouch::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Sopouch::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerAndCovers, passedTime);
}

void Sopouch::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Sopouch::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
