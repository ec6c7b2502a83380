#include "scenes/Majak.h"

#include "core/Global.h"
#include "display/TimelineObject.h"

namespace pellimor {

Majak::Majak() : LevelScene("Majak", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Majak::onInit() {
    LevelScene::onInit();
    addSceneLayer("MajakVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker != "Tuleni" && marker != "TuleniBalon") Global::addAchievement("Majak");
    updateParalax(0);
}

} // namespace pellimor
