#include "scenes/Kompotarna.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Kompotarna::Kompotarna() : LevelScene("Kompotarna", Paralax::LayerAndCovers, TouchForm::Full) {}

void Kompotarna::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Kompotarna/MusicLednicka", 1, 3);
    addSceneLayer("LednickaVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Kompotarna");
    updateParalax(0);
}

} // namespace pellimor
