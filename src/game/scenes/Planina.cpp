#include "scenes/Planina.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Planina::Planina() : LevelScene("Planina", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Planina::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Planina/MusicPadak", 1, 3);
    Global::playAtmoLoop("Planina/AtmoPlanina", 1, 3);
    addSceneLayer("ScenePlanina", true);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    gcHint();
    Global::addAchievement("Planina");
    updateParalax(0);
}

} // namespace pellimor
