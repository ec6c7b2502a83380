#include "scenes/Strojovna.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Strojovna::Strojovna() : LevelScene("Strojovna", Paralax::Layer, TouchForm::Full) {}

void Strojovna::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Strojovna/MusicStroj", 1, 3);
    addSceneLayer("SceneStrojovna", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    gcHint();
    updateParalax(0);
}

} // namespace pellimor
