#include "scenes/Kompotarna.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Kompotarna::Kompotarna() : LevelScene("Kompotarna") {}

void Kompotarna::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Kompotarna/MusicLednicka", 1, 3);
    _layerScene = addSceneLayer("LednickaVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Kompotarna");
    updateParalax(0);
}

void Kompotarna::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Kompotarna::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerAndCovers, passedTime);
}

void Kompotarna::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Kompotarna::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
