#include "scenes/Kanalizace.h"

#include "States.h"
#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Kanalizace::Kanalizace() : LevelScene("Kanalizace", Paralax::LayerAndCovers, TouchForm::SimpleIgnoringPans) {}

void Kanalizace::onInit() {
    LevelScene::onInit();
    const std::string& marker = mGlobal.lastScenePosition;
    // Only the way in from the fridge room can come without the battery.
    if (marker != "Lednicka") States::Kompotarna.baterka = true;
    Global::playAtmoLoop("Kanalizace/PodzemiVodouch", 1, 3);
    const char* layout = "Scene1";
    if (marker == "Strojovna") {
        layout = "Scene3";
    } else if (States::Kompotarna.baterka) {
        Global::addAchievement("Kanalizace");
        layout = "Scene2";
    }
    addSceneLayer(layout, true);
    _layerScene->setScale(0.5);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    updateParalax(0);
}

} // namespace pellimor
