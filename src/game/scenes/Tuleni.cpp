#include "scenes/Tuleni.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Tuleni::Tuleni() : LevelScene("Tuleni", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Tuleni::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop("Tuleni/Tulenimjuzik", 1, 3);
    addSceneLayer("TuleniVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    updateParalax(0);
}

void Tuleni::onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) {
    if (label == "Nasazeny") {
        Global::addAchievement("Tuleni");
        return;
    }
    leaveBy(label);
}

} // namespace pellimor
