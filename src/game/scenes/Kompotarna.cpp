/*
 * Builds the fridge room and drives its props: the way the player came in selects the starting
 * state, and timeline labels move it on afterwards. onInit first collects the movies and hot
 * spots, then runs one entry method, and then lets the place methods turn flags and
 * States::Kompotarna into frames. Frame jumps of the fridge bring in new parts, which
 * onAddNamedObject catches to refresh its fields and touch settings. The flags it reads must
 * therefore be right before a jump. Darkness is an overlay on the scene layer, switched by labels
 * and paired with a delayed sound.
 */
#include "scenes/Kompotarna.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "scenes/KompotarnaVocabulary.h"

namespace pellimor {

using namespace kompotarna;

namespace {

// The hot spots after "BG", in the order they are added (art space).
constexpr LevelScene::SensorSpec kSensors[] = {
    {kSensorSvetlo, 785, 427, 84, 98},
    {kSensorLednicka, kDoorX, kDoorY, kDoorW, kDoorH}, // moved into each door the fridge places
    {kSensorP0, 1147, 788, 136, 203, false},
    {kSensorHak, 968, 589, 57, 98},
    {kSensorDira, 922, 338, 103, 84},
    {kSensorZasuvka, 515, 841, 90, 98},
    {kSensorZasuvka2, 465, 771, 190, 198, false},
    {kSensorSnura, 624, 1057, 183, 79},
    {kSensorRozdvojka, 863, 681, 125, 70, false},
    {kSensorOcko, 973, 491, 36, 47},
    {kSensorPoklop, 924, 1033, 178, 82, false},
};

// The camera of the entries from the engine room and the sewer, and of the fall in.
constexpr double kZoom = 0.254901952344249;
constexpr double kArrivedY = -1.1;
constexpr double kFallY = -0.7;
constexpr double kFallStiffness = 0.8;
// The fall's glide skips the camera's slow start.
constexpr double kFallACStart = 1.8;

// The darkness: its time, how dark, and the fright's delay (base and random spread, ms).
constexpr double kTmaTime = 0.4;
constexpr double kTmaAlpha = 0.92;
// Base plus spread gives 500 to 1000 ms; a random draw of 0.4, for example, gives 700 ms.
constexpr double kLekDelayMs = 500;
constexpr double kLekSpreadMs = 500;

using LabelRoute = LevelScene::Route<Kompotarna, TimelineMovie*>;

// Tolerates null, so a child that the art does not hold is skipped by the place and label methods
// without a test at each call.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

} // namespace

Kompotarna::Kompotarna() : LevelScene("Kompotarna", Paralax::LayerAndCovers, TouchForm::Full) {}

void Kompotarna::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 3);
    addSceneLayer(kLayerScene, true);
    _layerScene->setScale(0.5);

    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animHacek = movieNamed(layer, "Hacek");
    animLednicka = movieNamed(layer, kNameLednicka);
    animDrat = movieNamed(layer, "Drat");
    animPad = movieNamed(layer, "Pad");
    animMys = movieNamed(layer, "Mys");
    animMury = movieNamed(layer, "Mury");
    animStiny = movieNamed(layer, "Stiny");
    animSnura = movieNamed(layer, "Snura");
    sprSpagat = spriteNamed(layer, "Spagat");
    if (sprSpagat) sprSpagat->setVisible(false);

    addBGSensorBelow(*_layerScene);
    // Added before placeLednicka runs, so that onAddNamedObject can find the fridge's hot spot and
    // move it into the door.
    addSensors(*_layerScene, kSensors);

    AnimSkretLayer = _layerScene;
    mGlobal.zatmeni(false, 0.6);
    gcHint();

    // The entry method must run before the place methods, which read what it sets. From "Kanal",
    // for example, it sets bLednickaJede, so placeLednicka chooses frame 3 instead of 2.
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == "Strojovna") enterFromStrojovna();
    else if (marker == "Kanal") enterFromKanal();
    else enterFresh();
    placeRozdvojka();
    placeLednicka();
    // Done after placeLednicka, so that children brought in by its frame jump are reached too.
    if (animLednicka) setTouchableDeep(*animLednicka, true);
    placeHacek();

    addBoky();
    updateParalax(0);
    Global::addAchievement("Kompotarna");
}

// Leaves States::Kompotarna untouched, so the place methods rebuild the room from the progress
// made before.
void Kompotarna::enterFromStrojovna() {
    stopAt(animSkret, 4);
    focusTo(0, kArrivedY, kZoom, false);
}

// Coming up from the sewer implies that the hatch is open and the fridge runs, so the state is
// forced to match, whatever it held.
void Kompotarna::enterFromKanal() {
    bLednickaJede = true;
    bLednickaPryc = true;
    stopAt(animSkret, 5);
    States::Kompotarna.poklop = true;
    States::Kompotarna.rozdvojka = 2;
    focusTo(0, kArrivedY, kZoom, false);
}

void Kompotarna::enterFresh() {
    if (animPad) animPad->play();
    bLednickaJede = false;
    bLednickaPryc = false;
    // The same state object holds the sewer's vodaZavrena and poklop2, so a reset here is not a
    // matter of this room alone.
    States::Kompotarna.reset();
    weekFocusTo(0, kFallY, kZoom, kFallStiffness);
    setFocusACStart(kFallACStart);
}

// Value 1 means that the splitter lies in the room and can be tapped; 2 means that the fridge
// already runs. Other values place nothing. It must come before placeLednicka, which reads
// bLednickaJede.
void Kompotarna::placeRozdvojka() {
    if (States::Kompotarna.rozdvojka == 1) {
        objRozdvojka = addToDira(kObjRozdvojkaLezi);
        enableSensor(kSensorRozdvojka);
    } else if (States::Kompotarna.rozdvojka == 2) {
        bLednickaJede = true;
        bLednickaPryc = true;
    }
}

void Kompotarna::placeLednicka() {
    // The fridge's frame places its door, its door movie and its hum, which report at once.
    if (!bLednickaJede) {
        stopAt(animLednicka, 2);
        return;
    }
    // Neither 0 nor 1, so onDvereOpen will not start animMys again or hold the door for it.
    iMys = 6;
    stopAt(animLednicka, 3);
    stopAt(animDrat, 2);
    stopAt(animSnura, 4);
    disableSensor(kSensorSnura);
}

// Restores the look that belongs to an open hatch: without the flag the hook keeps its hot spot
// and sprSpagat stays hidden as onInit left it.
void Kompotarna::placeHacek() {
    if (!States::Kompotarna.poklop) return;
    stopAt(animHacek, 3);
    disableSensor(kSensorHak);
    if (sprSpagat) sprSpagat->setVisible(true);
}

// The tween goes first because it works on a raw pointer to the overlay and its end callback
// writes to this object. The fields are released before the base takes the layer down.
void Kompotarna::dispose() {
    // The overlay and the splitter lie inside the layer, which the base disposes.
    if (zatmivackaTween) stopLevelTween(zatmivackaTween);
    zatmivackaTween = nullptr;
    qZatmivacka.reset();
    objRozdvojka.reset();
    for (auto* field : {&animSkret, &animHacek, &animLednicka, &animDrat, &animPad, &animMys, &animMury,
                        &animStiny, &animSnura, &animVrneni, &animDvirka})
        field->reset();
    sprSpagat.reset();
    sprDvirka.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- the fridge's parts

void Kompotarna::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    // Can run in the middle of a stopAt on the fridge. The fields are overwritten each time, so
    // that they refer to the part just placed and not to one from an earlier frame.
    if (!object) return;
    const std::string& name = object->name();
    if (name == kNameVrneni) {
        animVrneni = std::dynamic_pointer_cast<TimelineMovie>(object);
        // The hum of a fridge that does not run yet is held still; onZastrcka3 plays it later.
        // This is why bLednickaJede must be set before the fridge changes frame.
        if (animVrneni && !bLednickaJede) animVrneni->stop();
        object->setTouchable(true);
        if (platform::DisplayObjectContainer* parent = object->parent()) parent->setTouchable(true);
    } else if (name == kNameDv) {
        sprDvirka = std::dynamic_pointer_cast<TimelineSprite>(object);
        if (!sprDvirka) return;
        sprDvirka->setTouchable(true);
        if (platform::DisplayObjectContainer* parent = sprDvirka->parent()) parent->setTouchable(true);
        // Every door the fridge places takes the fridge's hot spot along.
        if (std::shared_ptr<ISensor> sensor = mGlobal.getSensor(kSensorLednicka))
            sprDvirka->addChild(sensor->displayObject().sharedFromThis());
        else
            addQuadSensor(*sprDvirka, kSensorLednicka, kDoorX, kDoorY, kDoorW, kDoorH);
        // After the hot spot has joined the door, so that the deep call covers it as well.
        if (animLednicka) setTouchableDeep(*animLednicka, true);
    } else if (name == kNameDvere) {
        animDvirka = std::dynamic_pointer_cast<TimelineMovie>(object);
        if (!animDvirka || !animLednicka) return;
        animLednicka->setTouchable(true);
        animDvirka->setTouchable(true);
        if (platform::DisplayObjectContainer* parent = animDvirka->parent()) parent->setTouchable(true);
    } else if (name == kNameLednicka) {
        animLednicka = std::dynamic_pointer_cast<TimelineMovie>(object);
        if (animLednicka) setTouchableDeep(*animLednicka, true);
    }
}

// ----------------------------------------------------------------------------- the darkness

void Kompotarna::zatmeni(bool state) {
    if (!_layerScene) return;
    if (!qZatmivacka) {
        // As large as the layer stands in the scene's space at this first use.
        platform::Rectangle bounds;
        _layerScene->getBounds(this, bounds);
        qZatmivacka = std::make_shared<platform::Quad>(bounds.width, bounds.height, 0x000000);
        // The overlay is added on top of the layer and would otherwise catch the taps meant for
        // the hot spots below.
        qZatmivacka->setTouchable(false);
        qZatmivacka->setAlpha(0);
    }
    // A running fade is stopped first, so that two tweens never pull the overlay's alpha in
    // opposite directions.
    if (zatmivackaTween) stopLevelTween(zatmivackaTween);
    if (!qZatmivacka->parent()) _layerScene->addChild(qZatmivacka);
    qZatmivacka->setVisible(true);
    platform::DisplayObject* overlay = qZatmivacka.get();
    // Only a pointer to the level's tween is kept. The end callback clears it, so that a later
    // call or dispose() does not stop a tween that has already finished.
    zatmivackaTween = &levelTween(overlay, kTmaTime, platform::Transitions::EASE_IN,
                                  [this] { zatmivackaTween = nullptr; });
    // Darkness ends at 0.92 and not at 1, which leaves the picture faintly visible.
    zatmivackaTween->animate("alpha", state ? kTmaAlpha : 0);
    if (state) {
        // A second darkening before the first fright only replaces the handle kept.
        tmLek = setLevelTimeout(kLekDelayMs + kLekSpreadMs * randomUnit(), [] { Global::playSound(kSoundLek); });
    } else {
        // Light that returns within the delay drops the sound: with a delay of 700 ms, a "Tma0"
        // after 600 ms cancels it.
        cancelLevelTimeout(tmLek);
    }
}

// ----------------------------------------------------------------------------- labels

void Kompotarna::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"TestMury", &Kompotarna::onTestMury},
        {"Bordel0", &Kompotarna::onBordel0},
        {"ULednicky", &Kompotarna::onULednicky},
        {"Zastrcka1", &Kompotarna::onZastrcka1},
        {"Zastrcka2", &Kompotarna::onZastrcka2},
        {"Zastrcka3", &Kompotarna::onZastrcka3},
        {"PoklopOn", &Kompotarna::onPoklopOn},
        {"DvereOpen", &Kompotarna::onDvereOpen},
        {"MysVenku", &Kompotarna::onMysVenku},
        {"MysPryc", &Kompotarna::onMysPryc},
        {"Drat", &Kompotarna::onDrat},
        {"Tma1", &Kompotarna::onTma1},
        {"Tma0", &Kompotarna::onTma0},
        {"RozdvojkaVypadla", &Kompotarna::onRozdvojkaVypadla},
    };
    // A label without a row is taken as a possible way out of the level. Giving such a label a row
    // would keep it from reaching leaveBy.
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Kompotarna::onTestMury(TimelineMovie*) {
    // bMury is used up by the sound, so the label stays silent until the flag is set again. The
    // volume varies between 0.5 and 1.
    if (!bMury) return;
    Global::playSound(kSoundMury, 0.5 + 0.5 * randomUnit());
    bMury = false;
}

void Kompotarna::onBordel0(TimelineMovie*) {
    --iBrdel;
}

void Kompotarna::onULednicky(TimelineMovie*) {
    stopAt(animSkret, 2);
    enableSensor(kSensorP0);
    // Both hot spots start disabled in kSensors. The hatch is offered only if the state says that
    // it is open.
    if (States::Kompotarna.poklop) enableSensor(kSensorPoklop);
}

void Kompotarna::onZastrcka1(TimelineMovie*) {
    stopAt(animSnura, 2);
}

void Kompotarna::onZastrcka2(TimelineMovie* movie) {
    // The movie is held while bSnuraPress is set; otherwise it runs on. The line is spoken in both
    // cases.
    if (bSnuraPress && movie) movie->stop();
    mGlobal.rekniNevim(2);
}

void Kompotarna::onZastrcka3(TimelineMovie*) {
    // Set before the inner movie plays, so that a hum placed by it is not stopped in
    // onAddNamedObject. The cord ends on frame 4 without its hot spot, just as placeLednicka sets
    // it on a later entry.
    bLednickaJede = true;
    if (std::shared_ptr<TimelineMovie> inner = innerOf(animLednicka)) inner->play();
    if (animVrneni) animVrneni->play();
    stopAt(animSnura, 4);
    disableSensor(kSensorSnura);
}

void Kompotarna::onPoklopOn(TimelineMovie*) {
    bLednickaPryc = true;
}

void Kompotarna::onDvereOpen(TimelineMovie* movie) {
    // The first opening starts animMys, sets iMys to 1 and so holds the door even when it is not
    // pressed. "MysVenku" then sets 2 and lets the door go on. Later openings get the spoken line,
    // and the door is held only while pressed.
    if (iMys == 0) {
        if (animMys) animMys->play();
        iMys = 1;
    } else {
        mGlobal.rekniNevim(2);
    }
    if ((bLednickaPress || iMys == 1) && movie) movie->stop();
}

void Kompotarna::onMysVenku(TimelineMovie*) {
    iMys = 2;
    if (!bLednickaPress && animDvirka) animDvirka->play();
}

void Kompotarna::onMysPryc(TimelineMovie*) {
    iMys = 4;
    bordelPad();
}

void Kompotarna::onDrat(TimelineMovie* movie) {
    // Without the press the movie runs on and bTma stays as it was.
    if (!bDratPress) return;
    if (movie) movie->stop();
    bTma = true;
}

void Kompotarna::onTma1(TimelineMovie*) {
    zatmeni(true);
}

void Kompotarna::onTma0(TimelineMovie*) {
    zatmeni(false);
}

void Kompotarna::onRozdvojkaVypadla(TimelineMovie*) {
    // The splitter's hot spot starts disabled in kSensors; placeRozdvojka enables the same one
    // when the room is entered with the value 1.
    enableSensor(kSensorRozdvojka);
}

} // namespace pellimor
