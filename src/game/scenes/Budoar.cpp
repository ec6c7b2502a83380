#include "scenes/Budoar.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Budoar::Budoar() : LevelScene("Budoar", Paralax::Layer, TouchForm::Full) {}

void Budoar::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Budoar/Budoar", 1, 3);
    addSceneLayer("SceneBudoar", true);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    gcHint();
    Global::addAchievement("Budoar");
    updateParalax(0);
}

} // namespace pellimor
