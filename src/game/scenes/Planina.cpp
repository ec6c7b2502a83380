/*
 * Runs the plain scene as a puzzle driven from two sides: touches, and labels that the playing
 * timelines report. Presses sound the pipes or pick up the small beetle, taps go through one table
 * of handlers, and labels go through another, with labels that match no entry passed on to
 * leaveBy. The two sides meet in the flags: a handler sets one, and a later handler reads it to
 * decide whether the story may go on. Labels also switch hot spots on and off, so what can be
 * touched follows the animation. The movies and carriers are looked up by name and may be null, so
 * handlers test them before use.
 */
#include "scenes/Planina.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kMusic = "Planina/MusicPadak";
constexpr const char* kAmbience = "Planina/AtmoPlanina";
constexpr const char* kLayerScene = "ScenePlanina";

// These strings are at once the names the hot spots are registered under, the keys of the tap
// table and, for the two riding ones, the names of their carriers in the timelines. A changed
// string breaks those matches without a compile error.
constexpr const char* kSensorKlikSkret = "KlikSkret";
constexpr const char* kSensorKlikBrouk = "KlikBrouk";
constexpr const char* kSensorBroukLezi = "BroukLezi";
constexpr const char* kSensorPesPadak = "PesPadak";
constexpr const char* kSensorPesVenku = "PesVenku";
constexpr const char* kSensorSloup = "Sloup";
constexpr const char* kSensorMotyl = "Motyl";
constexpr const char* kSensorKvet = "Kvet";
constexpr const char* kSensorSlahoun = "Slahoun";
constexpr const char* kSensorBroukCeka = "BroukCeka";

constexpr const char* kNamedSkretPadak = "SkretPadak";
constexpr const char* kDragBroucek = "Broucek";

constexpr const char* kSoundBroukVzani = "Planina/BroukVzani";
constexpr const char* kSoundBroukPolozeni = "Planina/BroukPolozeni";
constexpr const char* kSoundBroukVelkejKlik = "Planina/BroukVelkejKlik";
constexpr const char* kSoundTrubka = "Planina/T"; // followed by the pipe's digit

// The hot spots of the layer in art space, after "BG", in the order they are made: a later one
// lies on top where two overlap.
constexpr LevelScene::SensorSpec kSensors[] = {
    {kSensorBroukLezi, 1241, 682, 116, 104},
    {kSensorPesPadak, 795, 744, 207, 76},
    {kSensorPesVenku, 699, 765, 105, 60, false},
    {kSensorSloup, 514, 655, 40, 193, false},
    {kSensorMotyl, 858, 381, 78, 63, false},
    {kSensorKvet, 1580, 540, 76, 76},
    {kSensorSlahoun, 1351, 269, 437, 234, false, 0.4433},
    {kSensorBroukCeka, 1241, 684, 178, 148, false},
    {"T0b", 814, 1033, 32, 102},
    {"T1b", 867, 1052, 25, 99},
    {"T2b", 895, 1065, 29, 106},
    {"T3b", 929, 1102, 22, 88},
    {"T4b", 955, 1102, 24, 95},
    {"T5b", 987, 1107, 33, 93},
    {"T6b", 1039, 1112, 51, 88},
    {"T1", 831, 990, 42, 45},
    {"T2", 853, 1014, 45, 45},
    {"T0", 784, 990, 48, 45},
    {"T3", 886, 1012, 48, 60},
    {"T5", 924, 1035, 74, 72},
    {"T6", 987, 1035, 103, 77},
    {"T4", 924, 1002, 48, 42},
};

// A pipe sounds again only this long (frame-clock seconds) after its last sound.
constexpr double kTrubkaPause = 0.5;

using TapRoute = LevelScene::Route<Planina, ISensor&>;
using LabelRoute = LevelScene::Route<Planina, TimelineMovie*>;

// The pipe of a pipe hot spot ("T3" top, "T3b" body) and whether it is the top; -1 for any other.
int pipeOf(const std::string& name, bool& top) {
    // The length is tested first, so an empty or one-letter name is never indexed out of range.
    // "T3b" gives pipe 3 with top false, "T3" gives pipe 3 with top true; "T7" and "T3c" are
    // refused and leave top untouched.
    const bool shape = (name.size() == 2 || (name.size() == 3 && name[2] == 'b')) && name[0] == 'T' &&
                       name[1] >= '0' && name[1] <= '6';
    if (!shape) return -1;
    top = name.size() == 2;
    return name[1] - '0';
}

// Gives null for a null movie and also when child 0 is not a TimelineMovie, so one test at the
// caller covers both.
TimelineMovie* innerOf(const std::shared_ptr<TimelineMovie>& movie) {
    return movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr;
}

} // namespace

Planina::Planina() : LevelScene("Planina", Paralax::LayerStarsAndCovers, TouchForm::Full) {
    // The pipes answer presses during the small beetle's drag.
    mBeganWhileDragging = true;
}

void Planina::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kMusic, 1, 3);
    Global::playAtmoLoop(kAmbience, 1, 3);
    // Made before the layer, whose first build moves them into their carriers.
    sensorKlikSkret = addQuadSensor(*this, kSensorKlikSkret, -33, -50, 66, 100);
    // This rectangle starts at its carrier's origin, whereas the gnome's one above is centred on
    // it: x runs from -33 to 33 and y from -50 to 50.
    sensorKlikBrouk = addQuadSensor(*this, kSensorKlikBrouk, 0, 0, 85, 63);
    addSceneLayer(kLayerScene, true);
    addBGSensorBelow(*_layerScene);
    addSensors(*_layerScene, kSensors);

    // The lookups need the layer built above. A name that is not found must stay harmless, which
    // is why uses of these pointers are guarded.
    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animMotyl = movieNamed(layer, "Motyl");
    animSkret = movieNamed(layer, "Skret");
    animPes = movieNamed(layer, "Pes");
    animBrouk = movieNamed(layer, "Brouk");
    animBroucek = movieNamed(layer, "Broucek");
    animKvet = movieNamed(layer, "Kvet");
    animSlah = movieNamed(layer, "Slahoun");
    // Touches reach the hot spots riding inside these.
    if (animSkret) animSkret->setTouchable(true);
    if (animBroucek) animBroucek->setTouchable(true);
    if (sprKlikBrouk) sprKlikBrouk->setTouchable(true);

    addDriftingStars();
    AnimSkretLayer = _layerScene;
    addBoky();
    gcHint();
    updateParalax(0);
    Global::addAchievement("Planina");
    focusTo(0, -0.5, kWideZoom, false);
}

// Drops this scene's own shares in the movies, carriers and riding hot spots before the base class
// takes the level down.
void Planina::dispose() {
    for (auto* field : {&animSkret, &animSkretPadak, &animPes, &animBrouk, &animBroucek, &animKvet, &animSlah,
                        &animMotyl})
        field->reset();
    sprKlikSkret.reset();
    sprKlikBrouk.reset();
    sensorKlikSkret.reset();
    sensorKlikBrouk.reset();
    LevelScene::dispose();
}

// Ties each riding hot spot to its carrier when a timeline places that carrier. It runs again on a
// later placement, which is how a hot spot taken off its carrier comes back. An object of the
// right name but another type leaves the pointer null, and the hot spot is then not attached.
void Planina::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    const std::string& name = object->name();
    if (name == kSensorKlikBrouk) {
        sprKlikBrouk = std::dynamic_pointer_cast<TimelineSprite>(object);
        if (sprKlikBrouk && sensorKlikBrouk) sprKlikBrouk->addChild(sensorKlikBrouk->displayObject().sharedFromThis());
        if (platform::DisplayObjectContainer* parent = object->parent()) parent->setTouchable(true);
    } else if (name == kSensorKlikSkret) {
        sprKlikSkret = std::dynamic_pointer_cast<TimelineSprite>(object);
        if (sprKlikSkret && sensorKlikSkret) sprKlikSkret->addChild(sensorKlikSkret->displayObject().sharedFromThis());
    } else if (name == kNamedSkretPadak) {
        animSkretPadak = std::dynamic_pointer_cast<TimelineMovie>(object);
    }
}

// ----------------------------------------------------------------------------- presses and drops

void Planina::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    bool top = false;
    // Pipes are tested first and need no drag check, so they sound while the beetle is carried; a
    // second press on the beetle during a drag does nothing.
    if (const int pipe = pipeOf(sensor.name(), top); pipe >= 0) {
        playTrubka(pipe, top ? 0.7 : 1);
    } else if (sensor.name() == kSensorKlikBrouk && !draggingObject) {
        pressKlikBrouk(touch);
    }
}

void Planina::playTrubka(int id, double volume) {
    const double now = frameClock().elapsedTime();
    // The stamp moves only when a sound is played, so refused presses do not prolong the pause.
    // Presses at 10.0, 10.3 and 10.6 s sound at 10.0 and 10.6; one at exactly 10.5 would still be
    // refused.
    if (now - numTrubky[static_cast<std::size_t>(id)] <= kTrubkaPause) return;
    Global::playSound(kSoundTrubka + std::to_string(id), volume);
    numTrubky[static_cast<std::size_t>(id)] = now;
}

// Freezes and hides the beetle in the picture while the dragged item stands in for it. dropBroucek
// must follow, since it makes the beetle visible again whatever the drop hits.
void Planina::pressKlikBrouk(platform::Touch& touch) {
    if (TimelineMovie* inner = innerOf(animBroucek)) inner->stopAll();
    if (animBroucek) animBroucek->setVisible(false);
    touch.getLocation(this, mPoint);
    onDragItem(kDragBroucek, 1.2, -50);
    Global::playSound(kSoundBroukVzani);
}

bool Planina::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    // The small beetle is put down wherever its finger lifts, panned or not.
    if (sensor.name() == kSensorKlikBrouk) {
        dropBroucek(touch);
        return true;
    }
    // A finger that has panned does not count as a tap.
    if (!bWasMoving) onSensorTap(sensor);
    return true;
}

void Planina::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    // Movement that belongs to another hot spot is not handed to the base handler.
    if (sensor.name() == kSensorKlikBrouk) LevelScene::onTouchMoved(touch, sensor);
}

void Planina::dropBroucek(platform::Touch& touch) {
    // The target is found while the dragged item still exists; the item is removed only at the
    // very end.
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::Bare);
    if (animBroucek) animBroucek->setVisible(true);
    if (target && target->name() == kSensorSlahoun) {
        // On the tendril: the beetle's hot spot goes until a timeline places its carrier again.
        if (sensorKlikBrouk) sensorKlikBrouk->displayObject().removeFromParent(false);
        // Accepted: the beetle changes to frame 2 and the tendril is halted and hidden, until
        // "BroukCeka" shows and plays it again.
        if (animBroucek) animBroucek->gotoAndStop(2);
        if (animSlah) {
            animSlah->stop();
            animSlah->setVisible(false);
        }
    } else {
        // Refused: the inner movie stopped by the press runs on, so the beetle can be picked up
        // again.
        if (TimelineMovie* inner = innerOf(animBroucek)) inner->play();
        mGlobal.rekniNevim(2);
    }
    Global::playSound(kSoundBroukPolozeni);
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- taps

void Planina::onSensorTap(ISensor& sensor) {
    // The pipes and the small beetle are absent on purpose of routing: they are served on press
    // and on release, before this table is consulted.
    static constexpr TapRoute kTaps[] = {
        {kSensorPesPadak, &Planina::tapPesPadak},
        {kSensorSloup, &Planina::tapSloup},
        {kSensorPesVenku, &Planina::tapPesVenku},
        {kSensorKlikSkret, &Planina::tapKlikSkret},
        {kSensorMotyl, &Planina::tapMotyl},
        {kSensorKvet, &Planina::tapKvet},
        {kSensorBroukLezi, &Planina::tapBroukLezi},
        {kSensorBroukCeka, &Planina::tapBroukCeka},
        {kSensorSlahoun, &Planina::tapSlahoun},
    };
    route(*this, kTaps, sensor.name(), sensor);
}

void Planina::tapPesPadak(ISensor& sensor) {
    // Nothing moves yet. The flag is read at the next "TestPes" label, which lets the dog out at a
    // point the timeline chooses.
    bPesVen = true;
    // Directly on the hot spot, without the registry's cursor refresh.
    sensor.setEnabled(false);
}

// Has the same effect on the dog as tapping him directly, and either tap switches his hot spot
// off. The pole's own hot spot stays on until the gnome falls in onTestPad.
void Planina::tapSloup(ISensor&) {
    if (TimelineMovie* inner = innerOf(animPes)) inner->play();
    disableSensor(kSensorPesVenku);
}

void Planina::tapPesVenku(ISensor& sensor) {
    if (TimelineMovie* inner = innerOf(animPes)) inner->play();
    sensor.setEnabled(false);
}

void Planina::tapKlikSkret(ISensor&) {
    takeOffKlikSkret();
    if (animSkretPadak) animSkretPadak->gotoAndPlay(2);
}

void Planina::tapMotyl(ISensor&) {
    if (animMotyl) animMotyl->gotoAndStop(3);
    disableSensor(kSensorMotyl);
}

void Planina::tapKvet(ISensor&) {
    // While the tendril is at the flower, the labels drive the flower, and a tap must not disturb
    // that.
    if (!bSlah && animKvet) animKvet->play();
}

void Planina::tapBroukLezi(ISensor&) {
    if (!animBrouk) return;
    animBrouk->speedUp(60, 1.3, 30);
    // The sound belongs to the early frames only: at frame 19 a tap is heard, from frame 20 on it
    // is silent.
    if (animBrouk->currentFrame() < 20) Global::playSound(kSoundBroukVelkejKlik);
}

void Planina::tapBroukCeka(ISensor&) {
    Global::playSound(kSoundBroukVzani);
    // The waiting beetle may be tapped before the gnome is down. That tap leaves the hot spot on,
    // so the player can try again later.
    if (!bSkretDole) {
        mGlobal.rekniNevim(2);
        return;
    }
    if (animPes) animPes->gotoAndStop(4);
    if (animBroucek) animBroucek->gotoAndStop(3);
    disableSensor(kSensorBroukCeka);
}

void Planina::tapSlahoun(ISensor&) {
    mGlobal.rekniNevim(2);
}

// Only the display parent is dropped; the shared pointer keeps the hot spot alive, so
// onAddNamedObject can attach it again.
void Planina::takeOffKlikSkret() {
    if (sensorKlikSkret) sensorKlikSkret->displayObject().removeFromParent(false);
}

// ----------------------------------------------------------------------------- labels

void Planina::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // The movie argument is null when the reporting container is not a TimelineMovie, so handlers
    // that use it check it. "Motyl2" and "Motyl3" share one handler.
    static constexpr LabelRoute kLabels[] = {
        {"TestPes", &Planina::onTestPes},
        {"Sed", &Planina::onSed},
        {"Houp1", &Planina::onHoup1},
        {"Houp0", &Planina::onHoup0},
        {"TestPad", &Planina::onTestPad},
        {"SloupHoup", &Planina::onSloupHoup},
        {"SkretDole", &Planina::onSkretDole},
        {"RemKlik", &Planina::onRemKlik},
        {"PesVenku", &Planina::onPesVenku},
        {"PesSloup", &Planina::onPesSloup},
        {"Zvedani", &Planina::onZvedani},
        {"BroukCeka", &Planina::onBroukCeka},
        {"Pestik1", &Planina::onPestik1},
        {"Pestik0", &Planina::onPestik0},
        {"Slah", &Planina::onSlah},
        {"Slah0", &Planina::onSlah0},
        {"KvetOtevreny", &Planina::onKvetOtevreny},
        {"KvetZavreny", &Planina::onKvetZavreny},
        {"Motyl1", &Planina::onMotyl1},
        {"Motyl0", &Planina::onMotyl0},
        {"Motyl2", &Planina::onMotyl2},
        {"Motyl3", &Planina::onMotyl2},
        {"Nevim1", &Planina::onNevim1},
        {"Nevim2", &Planina::onNevim2},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Planina::onTestPes(TimelineMovie* movie) {
    if (!bPesVen || !movie) return;
    // The parent is played, not the movie that reported the label.
    if (auto* parent = dynamic_cast<TimelineMovie*>(parentOf(movie))) parent->play();
}

void Planina::onSed(TimelineMovie* movie) {
    // Repeats the movie by chance: a draw of 0.7 goes back to frame 1, a draw of 0.5 or less lets
    // it run on.
    if (randomUnit() > 0.5 && movie) movie->gotoAndPlay(1);
}

void Planina::onHoup1(TimelineMovie*) {
    bHoup = true;
}

void Planina::onHoup0(TimelineMovie*) {
    bHoup = false;
}

void Planina::onTestPad(TimelineMovie*) {
    // "TestPad" is only a question: outside the window between "Houp1" and "Houp0" the swing
    // simply continues.
    if (!bHoup) return;
    // The gnome falls off the swing.
    takeOffKlikSkret();
    if (animPes) animPes->gotoAndStop(3);
    if (animSkret) {
        animSkret->stopAll();
        animSkret->setVisible(false);
    }
    disableSensor(kSensorSloup);
    disableSensor(kSensorKlikSkret);
    if (bBroukCeka) enableSensor(kSensorBroukCeka);
}

void Planina::onSloupHoup(TimelineMovie*) {
    if (animSkret) animSkret->gotoAndPlay(2);
}

void Planina::onSkretDole(TimelineMovie* movie) {
    bSkretDole = true;
    if (movie) movie->stop();
    // The gnome's landing and the beetle's "BroukCeka" can come in either order; each side records
    // its flag, and the hot spot is switched on from both.
    if (bBroukCeka) enableSensor(kSensorBroukCeka);
}

void Planina::onRemKlik(TimelineMovie*) {
    takeOffKlikSkret();
}

void Planina::onPesVenku(TimelineMovie* movie) {
    // Holds this movie at the label; a tap on the dog or on the pole plays the dog's inner movie
    // on.
    if (movie) movie->stop();
    enableSensor(kSensorPesVenku);
    enableSensor(kSensorSloup);
}

void Planina::onPesSloup(TimelineMovie*) {
    if (animPes) animPes->gotoAndStop(2);
}

void Planina::onZvedani(TimelineMovie*) {
    if (animBrouk) {
        animBrouk->stopAll();
        animBrouk->setVisible(false);
    }
    disableSensor(kSensorBroukLezi);
}

void Planina::onBroukCeka(TimelineMovie*) {
    bBroukCeka = true;
    enableSensor(kSensorBroukCeka);
    if (animSlah) {
        animSlah->setVisible(true);
        animSlah->play();
    }
}

void Planina::onPestik1(TimelineMovie*) {
    // The tendril's hot spot, the small beetle's drop target, is meant to be live from here to
    // "Pestik0".
    enableSensor(kSensorSlahoun);
}

void Planina::onPestik0(TimelineMovie*) {
    bSlah = false;
    disableSensor(kSensorSlahoun);
}

void Planina::onSlah(TimelineMovie*) {
    bSlah = true;
    if (animKvet) animKvet->play();
}

void Planina::onSlah0(TimelineMovie*) {
    // Unlike "Pestik0", this also plays the flower on from the frame where onKvetOtevreny held it.
    bSlah = false;
    if (animKvet) animKvet->play();
}

void Planina::onKvetOtevreny(TimelineMovie*) {
    // With the tendril present, the flower is held open and the tendril plays. Otherwise an
    // opening flower ends the butterfly's catchable time and sends it to frame 3, just as a tap
    // does.
    if (bSlah) {
        if (animKvet) animKvet->stop();
        if (animSlah) animSlah->play();
    } else if (bMotyl) {
        bMotyl = false;
        disableSensor(kSensorMotyl);
        if (animMotyl) animMotyl->gotoAndStop(3);
    }
}

void Planina::onKvetZavreny(TimelineMovie*) {
    // A flower that was closing when the tendril came starts over from frame 2, so it can reach
    // "KvetOtevreny" and be held there.
    if (bSlah && animKvet) animKvet->gotoAndPlay(2);
}

void Planina::onMotyl1(TimelineMovie*) {
    enableSensor(kSensorMotyl);
    bMotyl = true;
}

void Planina::onMotyl0(TimelineMovie*) {
    bMotyl = false;
    disableSensor(kSensorMotyl);
    if (animMotyl) animMotyl->gotoAndStop(2);
}

void Planina::onMotyl2(TimelineMovie*) {
    if (animMotyl) animMotyl->gotoAndStop(1);
}

void Planina::onNevim1(TimelineMovie*) {
    mGlobal.rekniNevim(2);
}

void Planina::onNevim2(TimelineMovie*) {
    mGlobal.rekniNevim(3);
}

} // namespace pellimor
