#include "scenes/Les.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Les::Les() : LevelScene("Les") {}

void Les::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Les/LesLoop", 1, 3);
    _layerScene = addSceneLayer("LesVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Les");
    updateParalax(0);
}

void Les::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Les::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Les::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Les::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
