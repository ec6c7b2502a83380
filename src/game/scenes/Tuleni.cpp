/*
 * Builds the seals' level and runs the gnome in it. A tap on a hot spot usually only picks a frame
 * of animSkret and switches the sensors off; a label reached in the animation then arrives at
 * onAnimLabel, and its handler calls updateSensors, which opens the hot spots that fit the new
 * position. skretPozice holds that position between the two steps, and nextAnim holds an errand
 * that must wait until he has jumped down or climbed up. The balloon's and the pitchfork's frames
 * come from States::Tuleni, so they outlast a visit, while the members start afresh.
 */
#include "scenes/Tuleni.h"

#include "States.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Tuleni/Tulenimjuzik";
constexpr const char* kLayerScene = "TuleniVse";
constexpr const char* kMarkerMajak = "Majak";

// A sensor's name is the only link between its row in kSensors, its row in the tap table and the
// calls that switch it, so all of them must spell it alike.
constexpr std::string_view kSensorP0 = "P0";
constexpr std::string_view kSensorP1 = "P1";
constexpr std::string_view kSensorSteblo = "Steblo";
constexpr std::string_view kSensorKominek = "Kominek";
constexpr std::string_view kSensorVidle = "Vidle";
constexpr std::string_view kSensorVidleSud = "VidleSud";
constexpr std::string_view kSensorOvladacL = "OvladacL";
constexpr std::string_view kSensorOvladacR = "OvladacR";

// All off after onInit; "BG" goes under the whole picture separately.
constexpr LevelScene::SensorSpec kSensors[] = {
    {"P1", 711, 829, 124, 157, false},
    {"P0", 832, 833, 234, 157, false},
    {"P3", 1526, 753, 174, 272, false},
    {"P4", 397, 853, 234, 157, false},
    {"OvladacL", 136, 970, 93, 110, false},
    {"OvladacR", 229, 956, 93, 110, false},
    {"Koryto", 471, 710, 261, 73, false},
    {"Pumpa", 169, 241, 78, 82, false},
    {"Kominek", 67, 281, 78, 82, false},
    {"Vidle", 1325, 108, 78, 121, false},
    {"Tulen", 1401, 148, 179, 121, false},
    {"Steblo", 1028, 329, 74, 578, false, 0.0471238898038469},
    {"VidleSud", 719, 763, 71, 119, false},
    {"Balonek", 50, 181, 102, 130, false},
    {"SkretDole", 847, 746, 202, 194, false},
    {"SkretSud", 671, 722, 202, 194, false},
};

// The first camera target's zoom.
constexpr double kStartZoom = 0.25490196078431365;
// The balloon frame from which its hot spot answers (filling or later).
constexpr int kBalloonTouchable = 4;

using TapRoute = LevelScene::Route<Tuleni, ISensor&>;
using LabelRoute = LevelScene::Route<Tuleni, TimelineMovie*>;

// A null movie is skipped, so callers can pass the child members unchecked.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

void show(const std::shared_ptr<TimelineMovie>& movie, bool visible) {
    if (movie) movie->setVisible(visible);
}

} // namespace

Tuleni::Tuleni() : LevelScene("Tuleni", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

void Tuleni::onInit() {
    LevelScene::onInit();
    // Has to run before setStartFrames, which turns the saved balonek and vidle values into
    // frames.
    applyResetRule();
    Global::playAtmoLoop(kAmbience, 1, 3);
    addSceneLayer(kLayerScene, true);
    _layerScene->setScale(0.5);
    // Needs the layer made just above, and must come before setStartFrames, which silently skips
    // movies that are still null.
    lookUpChildren();
    addBGSensorBelow(*_layerScene);
    addSensors(*_layerScene, kSensors);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    // The hot spots stay off until the gnome's first position label brings a call of
    // updateSensors; until then skretPozice is -1.
    mGlobal.disableAllSensors();
    mGlobal.zatmeni(false, 0.6);
    setStartFrames();
    gcHint();
    addBoky();
    updateParalax(0);
    // No chapter here: it comes with the fitting of the balloon.
    focusTo(0, 0, kStartZoom, false);
}

// Coming from the lighthouse keeps both levels' progress; any other way in starts them over.
void Tuleni::applyResetRule() {
    // A load from the menu starts with the balloon on the chimney and the lighthouse's one taken.
    if (mGlobal.lastScenePosition == kMarkerMajak) return;
    States::Tuleni.reset();
    States::Majak.reset();
    // Set after the resets so that these values stand. 3 is kBalonPrazdny, the empty balloon on
    // the chimney, and setStartFrames uses it directly as the frame number.
    States::Tuleni.balonek = 3;
    States::Majak.balonek = 3;
}

void Tuleni::lookUpChildren() {
    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animSkret2 = movieNamed(layer, "Skret2");
    animTulen1 = movieNamed(layer, "Tulen1");
    animTulen2 = movieNamed(layer, "Tulen2");
    animTulen3 = movieNamed(layer, "Tulen3");
    animTulen4 = movieNamed(layer, "Tulen4");
    animTulen5A = movieNamed(layer, "Tulen5Prilet");
    animTulen5B = movieNamed(layer, "Tulen5Odlet");
    animPumpa = movieNamed(layer, "Pumpa");
    animBalonek = movieNamed(layer, "Balonek");
    animTrubka = movieNamed(layer, "Trubka");
    animOvladacL = movieNamed(layer, "OvladacL");
    animOvladacR = movieNamed(layer, "OvladacR");
    animPrd1 = movieNamed(layer, "Prd1");
    animPrd2 = movieNamed(layer, "Prd2");
    animPrd3 = movieNamed(layer, "Prd3");
    animSipka = movieNamed(layer, "Sipka");
    animVidle = movieNamed(layer, "Vidle");
    animSteblo = movieNamed(layer, "Steblo");
}

void Tuleni::setStartFrames() {
    stopAt(animTulen3, 2);
    // The saved values are frame numbers themselves: balonek 6 shows the full balloon, vidle 2 the
    // fallen pitchfork.
    stopAt(animBalonek, States::Tuleni.balonek);
    stopAt(animVidle, States::Tuleni.vidle);
    show(animTulen5A, false);
    show(animTulen5B, false);
    // balonekStav is empty on each new visit, yet onTouchBegan lifts the balloon only when it
    // equals kFull. Without this line a balloon filled on an earlier visit would look full but
    // could not be dragged.
    if (States::Tuleni.balonek == kBalonPlny) balonekStav = kFull;
}

void Tuleni::dispose() {
    removeAndDispose(animSkret);
    removeAndDispose(animSkret2);
    removeAndDispose(animTulen1);
    removeAndDispose(animTulen2);
    removeAndDispose(animTulen3);
    removeAndDispose(animTulen4);
    removeAndDispose(animTulen5A);
    removeAndDispose(animTulen5B);
    removeAndDispose(animPumpa);
    removeAndDispose(animBalonek);
    removeAndDispose(animTrubka);
    removeAndDispose(animOvladacL);
    removeAndDispose(animOvladacR);
    removeAndDispose(animPrd1);
    removeAndDispose(animPrd2);
    removeAndDispose(animPrd3);
    removeAndDispose(animSipka);
    removeAndDispose(animVidle);
    removeAndDispose(animSteblo);
    // This is a second reference to one of the three bubble movies disposed above, so it is only
    // let go, not disposed again.
    nasataBublina.reset();
    LevelScene::dispose();
}

std::shared_ptr<TimelineMovie> Tuleni::walkMovie() const {
    return movieAt(animSkret.get(), 0);
}

// ----------------------------------------------------------------------------- positions

void Tuleni::updateSensors(int pozice) {
    // During a drag, liftBalloon has left only the balloon and one drop target on. A label that
    // arrives meanwhile must not open the others, and the position is not recorded either.
    if (draggingObject) return;
    skretPozice = pozice;
    // Covers fitting (10) and shovelling (11), when the gnome is busy: only the levers, the pump
    // and a balloon at frame 4 or later answer.
    if (pozice >= pozNasazuje) {
        mGlobal.disableAllSensors();
        if (frameOf(animBalonek) >= kBalloonTouchable) enableSensor(kSensorBalonek);
        enableSensor(kSensorOvladacL);
        enableSensor(kSensorOvladacR);
        enableSensor(kSensorPumpa);
        return;
    }
    // For the settled positions everything goes on first and the unfitting spots are taken away.
    // Standing with the balloon at 3 and the pitchfork at 1, this turns off P0, Balonek, Kominek,
    // VidleSud and both drop targets.
    mGlobal.enableAllSensors();
    if (pozice == pozStoji) disableSensor(kSensorP0);
    if (pozice == pozSud) disableSensor(kSensorP1);
    if (pozice == pozSteblo) {
        disableSensor(kSensorP0);
        disableSensor(kSensorSteblo);
    }
    // At frame 1 the chimney answers and the balloon does not, at 2 and 3 neither does, and from 4
    // on only the balloon does.
    const int balloon = frameOf(animBalonek);
    if (balloon < kBalloonTouchable) disableSensor(kSensorBalonek);
    if (balloon > kBalonZadny) disableSensor(kSensorKominek);
    // The pitchfork has two spots, up by the seal and down by the barrel; one of them is switched
    // off according to its frame.
    disableSensor(frameOf(animVidle) == 1 ? kSensorVidleSud : kSensorVidle);
    // The two gnome spots serve only as drop targets, and liftBalloon enables the one that matches
    // his position.
    disableSensor(kSensorSkretDole);
    disableSensor(kSensorSkretSud);
}

// The errand is kept in nextAnim until onSeskocil carries it out on landing. The sensors stay off
// meanwhile, so no tap can replace it. The pitchfork is shown again because shovelling hides it.
void Tuleni::jumpDownFor(std::string_view pending) {
    nextAnim = pending;
    show(animVidle, true);
    stopAt(animSkret, kSkretSeskok);
    mGlobal.disableAllSensors();
}

// Serves both "Seskocil" and "Nasadil". A pending errand leads straight into its own animation and
// is cleared, so that the next landing does not repeat it; with none pending he simply stands.
void Tuleni::onSeskocil(Movie movie) {
    if (nextAnim == kPendingBalonek) {
        stopAt(animSkret, kSkretNasazuje);
        nextAnim.clear();
        updateSensors(pozNasazuje);
        return;
    }
    if (nextAnim == kPendingSteblo) {
        stopAt(animSkret, kSkretBereSteblo);
        show(animSteblo, false);
        nextAnim.clear();
        // Picking up the stalk sets no position yet; onDrziSteblo does that and opens the hot
        // spots.
        mGlobal.disableAllSensors();
        return;
    }
    onStoji(movie);
}

void Tuleni::onStoji(Movie movie) {
    if (movie) movie->stop();
    updateSensors(pozStoji);
}

void Tuleni::onDrziSteblo(Movie movie) {
    if (movie) movie->stop();
    updateSensors(pozSteblo);
}

void Tuleni::onVratilSteblo(Movie) {
    show(animSteblo, true);
    if (animSteblo) animSteblo->gotoAndPlay(1);
    updateSensors(pozStoji);
}

void Tuleni::onSud(Movie movie) {
    // He was sent up from the ground to shovel, so he starts at once instead of stopping at the
    // barrel.
    if (nextAnim == kPendingVidle) {
        stopAt(animSkret, kSkretKyda);
        show(animVidle, false);
        nextAnim.clear();
        // Called for its reduced set of hot spots; the position 11 it records is replaced by
        // pozSud at the end of the method.
        updateSensors(pozKyda);
    } else {
        if (movie) movie->stop();
        updateSensors(pozSud);
    }
    // Shovelling asked for from the ground is still recorded as up at the barrel.
    skretPozice = pozSud;
}

// ----------------------------------------------------------------------------- taps

void Tuleni::onSensorTap(ISensor& sensor) {
    // SkretDole and SkretSud have no row, as they matter only to dropBalloon.
    static constexpr TapRoute kTaps[] = {
        {"P3", &Tuleni::tapP3},
        {"P1", &Tuleni::tapP1},
        {"P0", &Tuleni::tapP0},
        {"P4", &Tuleni::tapP4},
        {"Vidle", &Tuleni::tapVidle},
        {"Steblo", &Tuleni::tapSteblo},
        {"Tulen", &Tuleni::tapTulen},
        {"Koryto", &Tuleni::tapKoryto},
        {"VidleSud", &Tuleni::tapVidleSud},
        {"Pumpa", &Tuleni::tapPumpa},
        {"Kominek", &Tuleni::tapKominek},
        {"OvladacL", &Tuleni::tapOvladacL},
        {"OvladacR", &Tuleni::tapOvladacR},
        {"Balonek", &Tuleni::tapBalonek},
    };
    route(*this, kTaps, sensor.name(), sensor);
}

void Tuleni::tapP3(ISensor&) {
    // He cannot leave while holding the stalk, although updateSensors keeps this spot on in that
    // position.
    if (skretPozice == pozSteblo) {
        mGlobal.rekniNe();
        return;
    }
    stopAt(animSkret, kSkretOdchod);
    mGlobal.disableAllSensors();
}

void Tuleni::tapP1(ISensor&) {
    if (skretPozice == pozSteblo) {
        mGlobal.rekniNe();
        return;
    }
    // nextAnim is left alone, so with no errand pending onSud just stops him at the barrel.
    stopAt(animSkret, kSkretNaSud);
    mGlobal.disableAllSensors();
}

// The same jump as jumpDownFor but without an errand, so he ends up standing.
void Tuleni::tapP0(ISensor&) {
    show(animVidle, true);
    stopAt(animSkret, kSkretSeskok);
    mGlobal.disableAllSensors();
}

void Tuleni::tapP4(ISensor&) {
    mGlobal.rekniNe();
}

void Tuleni::tapVidle(ISensor&) {
    mGlobal.rekniNevim(3);
}

void Tuleni::tapSteblo(ISensor&) {
    mGlobal.disableAllSensors();
    // From the barrel he must land first, and onSeskocil then does the same two steps as the
    // branch below. The lying stalk is hidden until onVratilSteblo shows it again.
    if (skretPozice == pozSud) {
        jumpDownFor(kPendingSteblo);
    } else if (skretPozice == pozStoji) {
        stopAt(animSkret, kSkretBereSteblo);
        show(animSteblo, false);
    }
}

void Tuleni::tapTulen(ISensor&) {
    // The seal can be tickled only with the stalk in hand; otherwise he says he does not know.
    if (skretPozice != pozSteblo) {
        mGlobal.rekniNevim(2);
        return;
    }
    stopAt(animSkret, kSkretSimra);
    mGlobal.disableAllSensors();
}

void Tuleni::tapKoryto(ISensor& sensor) {
    // The trough is a second way to start shovelling, but only from the barrel and with the
    // pitchfork fallen (2). From the ground it does not send him up, as a tap on the pitchfork
    // itself does.
    if (skretPozice != pozSud || States::Tuleni.vidle != 2) {
        mGlobal.rekniNevim(2);
        return;
    }
    tapVidleSud(sensor);
}

void Tuleni::tapVidleSud(ISensor&) {
    if (skretPozice == pozSud) {
        // Records pozKyda and narrows the hot spots before the animation starts.
        updateSensors(pozKyda);
        show(animVidle, false);
        const std::shared_ptr<TimelineMovie> walk = walkMovie();
        // If he is still on the shovelling frame from an earlier load, the walk movie is replayed
        // from its start; otherwise the frame is chosen anew.
        if (frameOf(animSkret) == kSkretKyda && walk) walk->gotoAndPlay(1);
        else stopAt(animSkret, kSkretKyda);
    } else if (skretPozice == pozStoji) {
        mGlobal.disableAllSensors();
        stopAt(animSkret, kSkretNaSud);
        // onSud reads this when he reaches the barrel and begins to shovel.
        nextAnim = kPendingVidle;
    }
}

// ----------------------------------------------------------------------------- labels

void Tuleni::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // Labels that end in the same step share a handler, such as the three "Dojedl" ones. The cast
    // below gives null when the container is not a TimelineMovie, so a handler must check its
    // movie before using it. Any label without a row goes to leaveBy, so a new label needs a row
    // here.
    static constexpr LabelRoute kLabels[] = {
        // the gnome's positions
        {"Nasadil", &Tuleni::onSeskocil},
        {"Seskocil", &Tuleni::onSeskocil},
        {"Stoji", &Tuleni::onStoji},
        {"DrziSteblo", &Tuleni::onDrziSteblo},
        {"VratilSteblo", &Tuleni::onVratilSteblo},
        {"Sud", &Tuleni::onSud},
        // the sneeze and the pitchfork
        {"Simra", &Tuleni::onSimra},
        {"TestKych", &Tuleni::onTestKych},
        {"Kychl", &Tuleni::onKychl},
        {"PodVidlakem", &Tuleni::onPodVidlakem},
        {"PauzaKych", &Tuleni::onPauzaKych},
        {"ResumeKych", &Tuleni::onResumeKych},
        {"TestVidle", &Tuleni::onTestVidle},
        {"VidleDole", &Tuleni::onVidleDole},
        {"Dosimral", &Tuleni::onDosimral},
        // feeding
        {"Hnuj1", &Tuleni::onHnuj1},
        {"Dojedl", &Tuleni::onDojedl},
        {"Dojedl1", &Tuleni::onDojedl},
        {"Dojedl2", &Tuleni::onDojedl},
        {"Tulen1Pryc", &Tuleni::onTestZradlo},
        {"Tulen2Pryc", &Tuleni::onTestZradlo},
        {"TestZradloL", &Tuleni::onTestZradlo},
        {"TestZradloR", &Tuleni::onTestZradlo},
        {"Tulen5Prilet", &Tuleni::onTulen5Prilet},
        {"Tulen5PriletEnd", &Tuleni::onTulen5PriletEnd},
        {"Tulen5Pryc", &Tuleni::onTulen5Pryc},
        {"TulenR", &Tuleni::onTulenR},
        {"Tulen3Nakrmeny", &Tuleni::onTulenR},
        {"TulenL", &Tuleni::onTulenL},
        // pipe, levers and bubbles
        {"Trubka", &Tuleni::onTrubka},
        {"Trubka1", &Tuleni::onTrubka1},
        {"Trubka2", &Tuleni::onTrubka2},
        {"Trubka3", &Tuleni::onTrubka3},
        {"Dotocil", &Tuleni::onDotocil},
        {"Prd1", &Tuleni::onPrd1},
        {"Prd2", &Tuleni::onPrd2},
        {"Prd3", &Tuleni::onPrd3},
        {"TestChycena", &Tuleni::onTestChycena},
        {"Nasos", &Tuleni::onNasos},
        {"Nasata", &Tuleni::onNasata},
        {"Praskla", &Tuleni::onPraskla},
        // pump and balloon
        {"Tlac", &Tuleni::onTlac},
        {"Tlacil", &Tuleni::onTlacil},
        {"Fuk", &Tuleni::onFuk},
        {"f1", &Tuleni::onF1},
        {"f2", &Tuleni::onF2},
        {"f3", &Tuleni::onF3},
        {"TestSipka", &Tuleni::onTestSipka},
        {"Nasazuje", &Tuleni::onNasazuje},
        {"Nasazeny", &Tuleni::onNasazeny},
    };
    // "Odchod" and "OdchodBal" are the level's exits.
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

} // namespace pellimor
