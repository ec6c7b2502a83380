#include "scenes/Poklop.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineObject.h"

namespace pellimor {

Poklop::Poklop() : LevelScene("Poklop", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Poklop::onInit() {
    LevelScene::onInit();
    const std::string& marker = mGlobal.lastScenePosition;
    // The departure run (entered from "Budoar") starts no loop.
    if (marker != "Budoar") Global::playAtmoLoop("Poklop/PoklopPalmy", 1, 3);
    addSceneLayer("PoklopVse", true);
    _layerScene->setScale(0.5);
    addBGSensorBelow(*_layerScene);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0.5, 0.0001, 0);
    if (_layerHvezdy) _layerHvezdy->setScale(0.5);
    addBoky();
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    if (marker != "Snekoun" && marker != "Budoar") Global::addAchievement("Poklop");
    updateParalax(0);
}

} // namespace pellimor
