#include "scenes/Snekoun.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Snekoun::Snekoun() : LevelScene("Snekoun", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Snekoun::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Snekoun/PoklopSnekounTimpani", 1, 3);
    addSceneLayer("SceneSnekoun", true);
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

} // namespace pellimor
