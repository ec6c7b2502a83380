#include "scenes/Konec.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Konec::Konec() : LevelScene("Konec", Paralax::LayerStarsAndCovers, TouchForm::Simple) {}

void Konec::onInit() {
    LevelScene::onInit();
    addSceneLayer("SceneKonec", false);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    showCovers(false);
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    updateParalax(0);
}

void Konec::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    if (label == "PristavaDoma") {
        Global::addAchievement("Konec");
        return;
    }
    leaveBy(label);
}

} // namespace pellimor
