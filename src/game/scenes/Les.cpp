#include "scenes/Les.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Les::Les() : LevelScene("Les", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Les::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Les/LesLoop", 1, 3);
    addSceneLayer("LesVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Les");
    updateParalax(0);
}

} // namespace pellimor
