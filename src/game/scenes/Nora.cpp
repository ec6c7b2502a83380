#include "scenes/Nora.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Nora::Nora() : LevelScene("Nora") {}

void Nora::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Nora/MusicJezevec", 1, 3);
    _layerScene = addSceneLayer("NoraVse", true);
    _layerScene->setScale(0.5);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Nora");
    updateParalax(0);
}

void Nora::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Nora::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerAndCovers, passedTime);
}

void Nora::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Nora::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
