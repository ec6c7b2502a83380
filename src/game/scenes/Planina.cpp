#include "scenes/Planina.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Planina::Planina() : LevelScene("Planina") {}

void Planina::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Planina/MusicPadak", 1, 3);
    Global::playAtmoLoop("Planina/AtmoPlanina", 1, 3);
    _layerScene = addSceneLayer("ScenePlanina", true);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
    addBoky();
    gcHint();
    Global::addAchievement("Planina");
    updateParalax(0);
}

void Planina::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Planina::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Planina::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Planina::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
