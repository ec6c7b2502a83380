#include "scenes/Majak.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Majak::Majak() : LevelScene("Majak") {}

void Majak::onInit() {
    LevelScene::onInit();
    _layerScene = addSceneLayer("MajakVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker != "Tuleni" && marker != "TuleniBalon") Global::addAchievement("Majak");
    updateParalax(0);
}

void Majak::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Majak::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Majak::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Majak::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
