#include "scenes/Sopouch.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Sopouch::Sopouch() : LevelScene("Sopouch", Paralax::LayerAndCovers, TouchForm::Full) {}

void Sopouch::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Sopouch/Sopouch", 1, 3);
    addSceneLayer("SceneSopouch", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    Global::addAchievement("Sopouch");
    updateParalax(0);
}

} // namespace pellimor
