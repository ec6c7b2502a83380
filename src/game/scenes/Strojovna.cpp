#include "scenes/Strojovna.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Strojovna::Strojovna() : LevelScene("Strojovna") {}

void Strojovna::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Strojovna/MusicStroj", 1, 3);
    _layerScene = addSceneLayer("SceneStrojovna", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    gcHint();
    updateParalax(0);
}

void Strojovna::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Strojovna::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::Layer, passedTime);
}

void Strojovna::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Strojovna::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
