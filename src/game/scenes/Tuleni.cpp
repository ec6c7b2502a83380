#include "scenes/Tuleni.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Tuleni::Tuleni() : LevelScene("Tuleni") {}

void Tuleni::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Tuleni/Tulenimjuzik", 1, 3);
    _layerScene = addSceneLayer("TuleniVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    updateParalax(0);
}

void Tuleni::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Tuleni::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Tuleni::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    if (label == "Nasazeny") {
        Global::addAchievement("Tuleni");
        return;
    }
    leaveBy(label);
}

void Tuleni::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
