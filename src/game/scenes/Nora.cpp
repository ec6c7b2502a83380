#include "scenes/Nora.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Nora::Nora() : LevelScene("Nora", Paralax::LayerAndCovers, TouchForm::Full) {}

void Nora::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Nora/MusicJezevec", 1, 3);
    addSceneLayer("NoraVse", true);
    _layerScene->setScale(0.5);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    Global::addAchievement("Nora");
    updateParalax(0);
}

} // namespace pellimor
