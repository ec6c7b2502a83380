#include "scenes/Konec.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

constexpr double kHalfPi = 1.5707963267949;

} // namespace

Konec::Konec() : LevelScene("Konec") {}

void Konec::onInit() {
    LevelScene::onInit();
    _layerScene = addSceneLayer("SceneKonec", false);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addStars(1200, 740, kHalfPi, 0, -10 * (5e-7 + Hvezdy::defaultSpeed()));
    addBoky();
    showCovers(false);
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    updateParalax(0);
}

void Konec::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Konec::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Konec::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    if (label == "PristavaDoma") {
        Global::addAchievement("Konec");
        return;
    }
    leaveBy(label);
}

void Konec::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorSimple(e, false);
}

} // namespace pellimor
