#include "scenes/Poklop.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/animation/Juggler.h"

#include <array>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kLayerHub = "PoklopVse";
constexpr const char* kAmbience = "Poklop/PoklopPalmy";
constexpr const char* kSoundOutro = "Poklop/PellimorOutro";
constexpr const char* kChapter = "Poklop";
constexpr const char* kChildKokpit = "Kokpit";

// The hub's hot spots, the same on every entry ("BG" goes under the picture first). The cockpit,
// the creeper, the walk point, the robot and the drop area at the creeper wait for the puzzle.
constexpr std::array<LevelScene::SensorSpec, 20> kSensors{{
    {"C0", 76, 7, 197, 116},
    {"C1", 713, 7, 175, 130},
    {"C2", 190, 316, 120, 66},
    {"C3", 680, 250, 117, 76},
    {"C4", 1264, 210, 100, 76},
    {"C5", 1503, 93, 163, 117},
    {"C6", 93, 515, 61, 49},
    {"C7", 241, 580, 77, 40},
    {"C8", 858, 448, 226, 132},
    {"C9", 958, 621, 71, 53},
    {"C10", 1308, 523, 79, 76},
    {"C11", 17, 636, 173, 122},
    {"C12", 1052, 662, 71, 53},
    {"C13", 1212, 392, 71, 77},
    {"Kokpit", 1062, 413, 95, 110, false},
    {"Slahoun", 1415, 539, 79, 76, false},
    {"P0", 0, 764, 406, 436, false},
    {"Robot", 524, 613, 118, 181, false},
    {"Msice", 371, 210, 101, 86},
    {"MsiceDrop", 1407, 429, 147, 176, false},
}};

using LabelRoute = LevelScene::Route<Poklop, TimelineMovie*>;

} // namespace

Poklop::Poklop() : LevelScene("Poklop", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Poklop::onInit() {
    LevelScene::onInit();
    bOdlet = mGlobal.lastScenePosition == kMarkerBudoar;
    startSound();
    addSceneLayer(kLayerHub, true);
    _layerScene->setScale(0.5);
    lookUpChildren();
    addBGSensorBelow(*_layerScene);
    addSensors(*_layerScene, kSensors);
    AnimSkretLayer = _layerScene;
    addHubStars();
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == kMarkerSnekoun) enterFromSnekoun();
    else if (marker == kMarkerBudoar) enterForDeparture();
    else enterFresh();
    addBoky();
    updateParalax(0);
}

void Poklop::startSound() {
    // The departure run has the outro as a one-shot instead of the palms' loop: the exit's fade of
    // the ambience leaves it alone.
    if (bOdlet) Global::playSound(kSoundOutro, 1);
    else Global::playAtmoLoop(kAmbience, 1, 3);
}

void Poklop::lookUpChildren() {
    const TimelineObject* hub = _layerScene.get();
    animSkret = movieNamed(hub, "Skret");
    animSkret2 = movieNamed(hub, "Skret2");
    animRaketa = movieNamed(hub, "Raketa");
    animRobot = movieNamed(hub, "Robot");
    animPoklop = movieNamed(hub, "Poklop");
    animSlahoun = movieNamed(hub, "Slahoun");
    animMsice = movieNamed(hub, "Msice");
    animSipka = movieNamed(hub, "sipka");
    animSipkaMsice = movieNamed(hub, "SipkaMsice");
}

void Poklop::addHubStars() {
    addStars(860, 540, 0.5, 0.0001, 0);
    if (_layerHvezdy) _layerHvezdy->setScale(0.5);
}

// ----------------------------------------------------------------------------- entries

void Poklop::enterFresh() {
    Global::addAchievement(kChapter);
    focusTo(0, 1.9990702070608695, kHubZoom, false);
    weekFocusTo(0, 0.12, kHubZoom, 9);
}

void Poklop::enterFromSnekoun() {
    // The hub as the gnome left it: free, the creeper eaten, the aphid by it, the rocket down. The
    // aphid's sensors stay as on every entry: "Msice" is live at home although the aphid is placed.
    if (auto ufo = movieNamed(_layerScene.get(), kChildUfo)) ufo->stop();
    if (animSkret) animSkret->gotoAndStop(5);
    if (animRaketa) animRaketa->gotoAndStop(3);
    if (animSlahoun) animSlahoun->gotoAndStop(2);
    if (animMsice) animMsice->gotoAndStop(3);
    focusTo(0, -2, kHubZoom, false);
    weekFocusTo(0, 0.12, kHubZoom, 5);
}

void Poklop::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object || object->name() != kChildKokpit) return;
    animKokpit = std::dynamic_pointer_cast<TimelineMovie>(object);
    // Back from "Snekoun" the gnome has already been in the cockpit.
    if (mGlobal.lastScenePosition == kMarkerSnekoun) object->setVisible(false);
}

// ----------------------------------------------------------------------------- labels

void Poklop::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // The hub's labels, taken while the hub picture stands.
    static constexpr std::array<LabelRoute, 20> kHubLabels{{
        {"TestPomoc", &Poklop::onTestPomoc},
        {"Cink", &Poklop::onCink},
        {"TestSipka", &Poklop::onTestSipka},
        {"TestSipkaMsice", &Poklop::onTestSipkaMsice},
        {"Budicek", &Poklop::onBudicek},
        {"Usnul", &Poklop::onUsnul},
        {"Poklop1", &Poklop::onPoklop1},
        {"Poklop2", &Poklop::onPoklop2},
        {"Poklop0", &Poklop::onPoklop0},
        {"RaketaDole", &Poklop::onRaketaDole},
        {"Vyliza", &Poklop::onVyliza},
        {"Slahoun", &Poklop::onSlahoun},
        {"Lapeny", &Poklop::onLapeny},
        {"Pusteny", &Poklop::onPusteny},
        {"URobota", &Poklop::onURobota},
        {"VytahPryc", &Poklop::onVytahPryc},
        {"DoKokpitu", &Poklop::onDoKokpitu},
        {"URakety", &Poklop::onURakety},
        {"OdchodSnekoun", &Poklop::onOdchodSnekoun},
        {"OdchodZebrik", &Poklop::onOdchodZebrik},
    }};
    // The departure run's labels and the ends of fades.
    static constexpr std::array<LabelRoute, 7> kRunLabels{{
        {"Odlet", &Poklop::onOdlet},
        {"ZChorose", &Poklop::onZChorose},
        {"Pad", &Poklop::onPad},
        {"HvezdyLet", &Poklop::onHvezdyLet},
        {"Zastaveni", &Poklop::onZastaveni},
        {"Planina", &Poklop::onPlanina},
        {"onZatmeni", &Poklop::onZatmeni},
    }};
    log(label);
    auto* movie = dynamic_cast<TimelineMovie*>(anim);
    if (route(*this, kRunLabels, label, movie)) return;
    // Once the space layer has replaced the hub, a hub label finds none of its objects: it does
    // nothing.
    if (hubShown()) route(*this, kHubLabels, label, movie);
}

// ----------------------------------------------------------------------------- disposal

void Poklop::dispose() {
    if (hubShown()) {
        removeAndDispose(animSkret);
        removeAndDispose(animRaketa);
    }
    forgetHub();
    _layerSceneVesmir.reset();
    // The current layer, the hub picture or the space layer, goes with the level's own disposal.
    LevelScene::dispose();
    // A "Zastaveni" still slowing the stars stops with the level.
    frameClock().removeTweens(Hvezdy::values());
}

} // namespace pellimor
