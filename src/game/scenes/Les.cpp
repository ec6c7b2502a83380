/*
 * Runs a forest level whose story advances by labels that its movies report as they play. Setup
 * fetches the movies from the scene layer, registers the hot spots and starts the fade in, and the
 * end of that fade puts the figures in their starting frames. From there each label handler moves
 * movies to other frames and opens or closes hot spots, so the frame numbers are the puzzle's
 * state. The entry is chosen by the last scene position, read once during setup and again after
 * the fade, so it has to stay unchanged in between.
 */
#include "scenes/Les.h"

#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Les/LesLoop";
constexpr const char* kLayerScene = "LesVse";
constexpr const char* kChapter = "Les";
constexpr const char* kMarkerNora = "Nora";

constexpr const char* kSensorVetev = "Vetev";
constexpr const char* kSensorPes = "Pes";
constexpr const char* kSensorFajfka = "Fajfka";
constexpr const char* kSensorTabak = "Tabak";
constexpr const char* kSensorMuzik = "Muzik";
constexpr const char* kSensorLampion = "Lampion";
constexpr const char* kSensorSvetlucha = "Svetlucha";

constexpr const char* kNamedSvetlucha = "SvetluchaSensor";
constexpr const char* kNamedStrakaSedici = "StrakaSedici";

constexpr const char* kChildBrouci = "Brouci";
constexpr const char* kChildRolnickaVetev = "RolnickaVetev";
constexpr const char* kChildHnizdoRol = "HnizdoRol";
constexpr const char* kChildTabakZem = "TabakZem";

// After "BG", which lies under the whole picture; the drop test takes the last registered first.
constexpr LevelScene::SensorSpec kSensors[] = {
    {kSensorVetev, 959, 201, 311, 220},
    {"Hnizdo", 1249, 209, 141, 108},
    {kSensorLampion, 604, 280, 101, 180},
    {kSensorMuzik, 602, 526, 166, 359},
    {"Rolnicka2", 703, 563, 65, 58},
    {"Rolnicka1", 570, 580, 65, 58},
    {kSensorPes, 932, 920, 138, 62, false},
    {"Nora", 552, 991, 138, 121, false},
    {kSensorFajfka, 1010, 917, 138, 121, false},
    {kSensorTabak, 883, 925, 138, 121, false},
};
// The firefly's hot spot, inside the object that carries it.
constexpr double kSvetluchaSize = 122;

// Camera targets (fractions of the pan range).
constexpr double kFocusBottomY = -1.993122055884207;
constexpr double kFocusDriftY = -0.10810040262215391;

using LabelRoute = LevelScene::Route<Les, TimelineMovie*>;

// Tolerates a null movie, so the handlers can set frames without testing each member first.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

} // namespace

Les::Les() : LevelScene("Les", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Les::onInit() {
    LevelScene::onInit();
    addSceneLayer(kLayerScene, true);
    // Everything inside the layer is halved in its parent's space: 100 units here cover 50 there.
    _layerScene->setScale(0.5);

    // A borrowed pointer for the lookups below; the members share ownership of what they find. A
    // name absent from the art leaves its member null, hence the null tests throughout.
    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animPesD = movieNamed(layer, "PesD");
    animPesNora = movieNamed(layer, "PesNora");
    animMuzik = movieNamed(layer, "Muzik");
    animLampion = movieNamed(layer, "Lampion");
    animStraka = movieNamed(layer, "Straka");
    animRol1 = movieNamed(layer, "Rolnicka1");
    animRol2 = movieNamed(layer, "Rolnicka2");
    animFaja = movieNamed(layer, "HnizdoFaja");
    animTabakZem = movieNamed(layer, kChildTabakZem);
    // The starting places are noted before anything can move these movies. The comma joins both
    // assignments under the one test, so a missing movie leaves its pair of fields untouched.
    if (animRol1) rol1X = animRol1->x(), rol1Y = animRol1->y();
    if (animRol2) rol2X = animRol2->x(), rol2Y = animRol2->y();
    if (animTabakZem) tabakX = animTabakZem->x(), tabakY = animTabakZem->y();
    if (animFaja) fajaX = animFaja->x(), fajaY = animFaja->y();

    addBGSensorBelow(*_layerScene);
    // Has to come before the getSensor call below, which finds the branch's hot spot by name.
    addSensors(*_layerScene, kSensors);
    // The branch takes drops only: it shows no cursor of its own.
    if (std::shared_ptr<ISensor> vetev = mGlobal.getSensor(kSensorVetev)) vetev->setCursor("");

    Global::playAtmoLoop(kAmbience, 1, 3);
    AnimSkretLayer = _layerScene;
    mGlobal.zatmeni(false, 0.6);
    // Coming back from "Nora", the gnome and animMuzik must be in place before the picture
    // brightens; onZatmeni sets animPesNora when the fade ends.
    if (mGlobal.lastScenePosition == kMarkerNora) enterFromNoraFirstHalf();
    gcHint();
    initHouby();
    addDriftingStars();
    addBoky();
    updateParalax(0);
    Global::addAchievement(kChapter);
    // The view starts at the bottom of the picture and drifts slowly upwards.
    focusTo(0, kFocusBottomY, kZoom, false);
    // Follows the jump above, which gives the slow drift its starting point.
    weekFocusTo(0, kFocusDriftY, kZoom, 2);
}

void Les::enterFromNoraFirstHalf() {
    stopAt(animSkret, 3);
    stopAt(animMuzik, 6);
}

// The second half of the entry, run at the end of the fade. The return from "Nora" stops after its
// one movie, so that the fresh arrival's frames do not overwrite the gnome's frame 3.
void Les::onZatmeni(TimelineMovie*) {
    if (mGlobal.lastScenePosition == kMarkerNora) {
        stopAt(animPesNora, 3);
        return;
    }
    // A fresh arrival, from the plain or from the menu.
    stopAt(animSkret, 2);
    stopAt(animPesD, 2);
    if (std::shared_ptr<TimelineMovie> brouci = movieNamed(_layerScene.get(), kChildBrouci)) brouci->play();
}

// A shared pointer kept here would hold its movie alive beyond the layer, so every one is let go
// before the base class tears the level down.
void Les::dispose() {
    removeAndDispose(animLampion);
    removeAndDispose(animStraka);
    removeAndDispose(animMuzik);
    removeAndDispose(animTabakZem);
    animStrakaSedici.reset();
    animRolNaVetvi.reset();
    animSkret.reset();
    animPesD.reset();
    animPesNora.reset();
    animRol1.reset();
    animRol2.reset();
    animFaja.reset();
    hubky.clear();
    LevelScene::dispose();
}

void Les::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    if (object->name() == kNamedSvetlucha) {
        // The firefly's hot spot rides inside the object that flies with it.
        if (auto* carrier = dynamic_cast<platform::DisplayObjectContainer*>(object.get()))
            addQuadSensor(*carrier, kSensorSvetlucha, 0, 0, kSvetluchaSize, kSvetluchaSize, true);
    } else if (object->name() == kNamedStrakaSedici) {
        // Replaced each time an object of this name is added, and null if that object is not a
        // movie.
        animStrakaSedici = std::dynamic_pointer_cast<TimelineMovie>(object);
    }
}

// ----------------------------------------------------------------------------- labels

void Les::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // "SkretOtoc" and "SkretStop" share one handler. A label not listed here is passed to leaveBy
    // as a possible way out, so a misspelt entry would end up there. A reporter that is not a
    // movie arrives as null, which the handlers using it test.
    static constexpr LabelRoute kLabels[] = {
        {"LampLoop", &Les::onLampLoop},
        {"KouriLoop", &Les::onKouriLoop},
        {"onZatmeni", &Les::onZatmeni},
        {"SkretOtoc", &Les::onSkretStop},
        {"SkretStop", &Les::onSkretStop},
        {"PsikDStop", &Les::onPsikDStop},
        {"StrakaRolnicka", &Les::onStrakaRolnicka},
        {"SypeHnizdo", &Les::onSypeHnizdo},
        {"FajfkaDole", &Les::onFajfkaDole},
        {"PsikDKoren", &Les::onPsikDKoren},
        {"PsikUVenku", &Les::onPsikUVenku},
        {"PustilTabak", &Les::onPustilTabak},
        {"ReklTabak", &Les::onReklTabak},
        {"RekniTabak", &Les::onRekniTabak},
        {"Rozevre", &Les::onRozevre},
        {"Otevreny", &Les::onOtevreny},
        {"Kouri", &Les::onKouri},
        {"RolnickaNarostla", &Les::onRolnickaNarostla},
        {"Stek0", &Les::onStek0},
        {"Odchod", &Les::onOdchod},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Les::onLampLoop(TimelineMovie* movie) {
    // While bLampLoop holds, the movie returns to frame 1 at this label; once it is cleared, the
    // movie runs on past it.
    if (bLampLoop && movie) movie->gotoAndPlay(1);
}

void Les::onKouriLoop(TimelineMovie* movie) {
    // The smoking loops back to frame 2, leaving out the first frame, until bOdlet is set. The
    // change to frame 5 therefore waits for the end of the current round.
    if (bOdlet)
        stopAt(animMuzik, 5);
    else if (movie)
        movie->gotoAndPlay(2);
}

void Les::onSkretStop(TimelineMovie*) {
    stopAt(animSkret, 3);
}

void Les::onPsikDStop(TimelineMovie*) {
    if (!animPesD) return;
    // Each report advances animPesD by one frame. A fresh arrival starts it at 2, so the first
    // report brings it to 3 and opens the hot spot; other frames leave the hot spot as it is.
    animPesD->nextFrame();
    if (animPesD->currentFrame() == 3) enableSensor(kSensorPes);
}

void Les::onStrakaRolnicka(TimelineMovie*) {
    if (std::shared_ptr<TimelineMovie> branch = movieNamed(_layerScene.get(), kChildRolnickaVetev))
        branch->gotoAndStop(1);
    if (animRolNaVetvi) animRolNaVetvi->play();
    // Dropping the reference keeps a later report from playing the same bell again. The movie
    // itself lives on as long as its parent holds it.
    animRolNaVetvi.reset();
}

void Les::onSypeHnizdo(TimelineMovie*) {
    if (std::shared_ptr<TimelineMovie> nestBell = movieNamed(_layerScene.get(), kChildHnizdoRol)) nestBell->play();
    // The nest's bell plays in any case, but animFaja starts only from its own frame 1 and while
    // animMuzik is still at 1. With animMuzik at 2, say, it stays put.
    if (animFaja && frameOf(animFaja) == 1 && frameOf(animMuzik) == 1) animFaja->play();
}

void Les::onFajfkaDole(TimelineMovie*) {
    enableSensor(kSensorFajfka);
    if (animFaja) animFaja->stop();
}

// animPesD and animPesNora change as a pair: here they go to 1 and 2, and onPsikUVenku sets them
// to 5 and 1. Changing one without the other would break the handover between them.
void Les::onPsikDKoren(TimelineMovie*) {
    stopAt(animPesD, 1);
    stopAt(animPesNora, 2);
}

void Les::onPsikUVenku(TimelineMovie*) {
    stopAt(animPesNora, 1);
    stopAt(animPesD, 5);
}

void Les::onPustilTabak(TimelineMovie*) {
    if (std::shared_ptr<TimelineMovie> tabak = movieNamed(_layerScene.get(), kChildTabakZem)) tabak->gotoAndPlay(3);
    // The hot spot opens with the fall, so the tobacco cannot be taken before it has been let go.
    enableSensor(kSensorTabak);
}

void Les::onReklTabak(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(kSensorMuzik);
}

void Les::onRekniTabak(TimelineMovie*) {
    stopAt(animMuzik, 2);
}

void Les::onRozevre(TimelineMovie*) {
    // The lantern's opening is a labelled stretch of its inner movie, child 0. The hot spot closes
    // at the same time, so another touch cannot restart it, and "Otevreny" later halts the movie
    // that reports it.
    if (std::shared_ptr<TimelineMovie> inner = movieAt(animLampion.get(), 0)) inner->gotoAndPlay("Otevira");
    disableSensor(kSensorLampion);
}

void Les::onOtevreny(TimelineMovie* movie) {
    if (movie) movie->stop();
}

void Les::onKouri(TimelineMovie*) {
    stopAt(animMuzik, 4);
    // This makes the movie itself touchable, apart from the hot spot "Muzik", which has its own
    // switch.
    if (animMuzik) animMuzik->setTouchable(true);
}

void Les::onRolnickaNarostla(TimelineMovie* movie) {
    // The reporting movie's name doubles as the hot spot's: "Rolnicka1" opens the hot spot
    // "Rolnicka1", and "Rolnicka2" its own. Renaming either side would break the match.
    if (movie) enableSensor(movie->name());
}

void Les::onStek0(TimelineMovie*) {
    bStek = false;
}

void Les::onOdchod(TimelineMovie*) {
    // Only the leaving walk: the exit is the gnome's own "SkretOdchazi".
    stopAt(animPesD, 7);
    stopAt(animSkret, 4);
    // The view goes to the same height that the entry drift aims for, so the leaving walk is in
    // sight wherever the player had panned.
    focusTo(0, kFocusDriftY, kZoom, true, true);
}

} // namespace pellimor
