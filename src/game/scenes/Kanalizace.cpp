#include "scenes/Kanalizace.h"

#include "States.h"
#include "core/Global.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "log.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Kanalizace/PodzemiVodouch";
constexpr const char* kChapter = "Kanalizace";
constexpr const char* kLayerDark = "Scene1";
constexpr const char* kLayerLit = "Scene2";
constexpr const char* kLayerFromEngineRoom = "Scene3";
constexpr const char* kMarkerFridgeRoom = "Lednicka";
constexpr const char* kMarkerEngineRoom = "Strojovna";

// The camera at entry: the engine room's way in sits mid-picture; every other entry starts at the
// end of the pan range (the value lies beyond it and is clamped).
constexpr double kZoom = 0.25490196078431365;
constexpr double kEngineRoomY = -0.1676892535080457;
constexpr double kEntryY = 1.9999891108283026;
// The gnome of "Scene3" walks faster.
constexpr double kEngineRoomGnomeFps = 40;

// The lit sewer's hot spots, in the layer above its art ("BG" first, then all off but "BG").
constexpr LevelScene::SensorSpec kLitSensors[] = {
    {"BG", 0, 0, 1700, 1200},
    {"Splach", 411, 326, 62, 84},
    {"Koule", 279, 444, 62, 84},
    {"Kohout1", 231, 592, 73, 70},
    {"Kohout2", 268, 730, 87, 78},
    {"Poklop", 424, 708, 130, 94},
    {"KA", 1176, 415, 73, 70},
    {"KB", 1170, 478, 73, 63},
    {"KC", 1170, 541, 73, 70},
    {"Kolo", 1137, 610, 136, 129},
    {"SpuntDole", 1246, 1106, 73, 70},
    {"SpuntNahore", 1249, 778, 73, 70},
    {"P2", 1391, 448, 73, 291},
};

// The engine room's way in: the picture and the upper plug, both on.
constexpr LevelScene::SensorSpec kEngineRoomSensors[] = {
    {"BG", 0, 0, 1700, 1200},
    {"SpuntNahore", 1249, 778, 73, 70},
};

} // namespace

Kanalizace::Kanalizace() : LevelScene("Kanalizace", Paralax::LayerAndCovers, TouchForm::SimpleIgnoringPans) {}

void Kanalizace::onInit() {
    LevelScene::onInit();
    // Only the way in from the fridge room can come without the battery.
    if (mGlobal.lastScenePosition != kMarkerFridgeRoom) States::Kompotarna.baterka = true;
    Global::playAtmoLoop(kAmbience, 1, 3);
    chooseLayout();
    animSplach = movieNamed(_layerScene.get(), "Splach");
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    updateParalax(0);
}

// ----------------------------------------------------------------------------- layouts

void Kanalizace::chooseLayout() {
    if (mGlobal.lastScenePosition == kMarkerEngineRoom) {
        buildFromEngineRoom();
        return;
    }
    focusTo(0, kEntryY, kZoom, false);
    if (States::Kompotarna.baterka) buildLit();
    else buildDark();
}

void Kanalizace::buildFromEngineRoom() {
    mLayout = Layout::FromEngineRoom;
    focusTo(0, kEngineRoomY, kZoom, false);
    addSceneLayer(kLayerFromEngineRoom, true);
    _layerScene->setScale(0.5);
    const TimelineObject* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    if (animSkret) animSkret->setFps(kEngineRoomGnomeFps);
    sprKrytA = spriteNamed(layer, "KrytA");
    sprKrytB = spriteNamed(layer, "KrytB");
    addSensors(*_layerScene, kEngineRoomSensors);
}

void Kanalizace::buildLit() {
    mLayout = Layout::Lit;
    Global::addAchievement(kChapter);
    addSceneLayer(kLayerLit, true);
    _layerScene->setScale(0.5);
    addSensors(*_layerScene, kLitSensors);
    mGlobal.disableAllSensors();
    const TimelineObject* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animVodaA = movieNamed(layer, "VodaA");
    animVodaB = movieNamed(layer, "VodaB");
    animKA = movieNamed(layer, "KA");
    animKB = movieNamed(layer, "KB");
    animKC = movieNamed(layer, "KC");
    animKolo = movieNamed(layer, "Kolo");
    sprKrytA = spriteNamed(layer, "KrytA");
    sprKrytB = spriteNamed(layer, "KrytB");
    if (sprKrytA) sprKrytA->setAlpha(0);
}

void Kanalizace::buildDark() {
    // The dark sewer is only watched: no hot spots at all.
    mLayout = Layout::Dark;
    addSceneLayer(kLayerDark, true);
    _layerScene->setScale(0.5);
}

// ----------------------------------------------------------------------------- labels

void Kanalizace::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    using LabelRoute = LevelScene::Route<Kanalizace, TimelineMovie*>;
    static constexpr LabelRoute kLabels[] = {
        {"Skret1", &Kanalizace::onSkret1},
        {"Skret2", &Kanalizace::onSkret2},
        {"KohHubOn", &Kanalizace::onKohHubOn},
        {"Kohout2On", &Kanalizace::onKohout2On},
        {"Voda1", &Kanalizace::onVoda1},
        {"VypustA", &Kanalizace::onVypustA},
        {"Voda2", &Kanalizace::onVoda2},
        {"PoklopOn", &Kanalizace::onPoklopOn},
        {"KA", &Kanalizace::onKA},
        {"KB", &Kanalizace::onKB},
        {"KC", &Kanalizace::onKC},
        {"KA1", &Kanalizace::onKA1},
        {"KB1", &Kanalizace::onKB1},
        {"KC1", &Kanalizace::onKC1},
        {"KrytA1", &Kanalizace::onKrytA1},
        {"KrytA0", &Kanalizace::onKrytA0},
        {"KrytB1", &Kanalizace::onKrytB1},
        {"KrytB0", &Kanalizace::onKrytB0},
        {"TestKola", &Kanalizace::onTestKola},
        {"KoloEnd", &Kanalizace::onKoloEnd},
        {"SpuntNahore", &Kanalizace::onSpuntNahore},
    };
    // "onZatmeni" too: the end of the entry fade is only logged.
    log(label);
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

// ----------------------------------------------------------------------------- disposal

void Kanalizace::dispose() {
    for (auto* field : {&animSkret, &animSplach, &animVodaA, &animVodaB, &animKA, &animKB, &animKC, &animKolo})
        field->reset();
    sprKrytA.reset();
    sprKrytB.reset();
    LevelScene::dispose();
}

} // namespace pellimor
