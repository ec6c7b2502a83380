#include "scenes/Snekoun.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

Snekoun::Snekoun() : LevelScene("Snekoun") {}

void Snekoun::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Snekoun/PoklopSnekounTimpani", 1, 3);
    _layerScene = addSceneLayer("SceneSnekoun", true);
    _layerScene->setScale(0.5);
    // The picture reaches as far again to the left.
    addBGSensorBelow(*_layerScene, -kPictureWidth, 2 * kPictureWidth);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0, 0, 0);
    addBoky();
    gcHint();
    Global::addAchievement("Snekoun");
    updateParalax(0);
}

void Snekoun::dispose() {
    removeAndDispose(_layerScene);
    LevelScene::dispose();
}

void Snekoun::updateParalax(double passedTime) {
    updateParalaxOf(_layerScene.get(), Paralax::LayerStarsAndCovers, passedTime);
}

void Snekoun::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    leaveBy(label);
}

void Snekoun::onTouchSensor(platform::TouchEvent& e) {
    onTouchSensorFull(e);
}

} // namespace pellimor
