#include "scenes/Strojovna.h"

#include "States.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/Touch.h"

#include <array>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kLayerEngineRoom = "SceneStrojovna";
constexpr const char* kAmbience = "Strojovna/MusicStroj";
constexpr const char* kMarkerFromSewer = "Kanalizace";
constexpr const char* kMarkerToPearRoom = "KHruskam";
constexpr const char* kMarkerInPearRoom = "Hrusky";
constexpr const char* kMarkerBackFromPearRoom = "DoSkla";
constexpr const char* kMarkerBackInEngineRoom = "Sklo";
constexpr const char* kSensorLadder = "Zebrik";
constexpr const char* kSensorAlien = "Ufon";
constexpr const char* kSensorWalkBack = "P0";
constexpr const char* kSensorBattery = "Baterka";
constexpr const char* kSensorKey = "Klic";
constexpr std::array<const char*, 4> kScrewMovies{"Sroub1M", "Sroub2M", "Sroub3M", "Sroub4M"};
constexpr std::array<const char*, 4> kDropTargets{"Sroub4B", "Sroub2B", "Sroub1B", "Sroub3B"};

// The camera: the whole room at entry, the ladder's top after the climb and in the returned room.
constexpr double kEntryZoom = 0.25490196078431365;
constexpr double kLadderY = 0.011975573045291345;
constexpr double kLadderZoom = 0.5298304375130283;
constexpr double kCutFade = 0.4;

// The engine room's hot spots after "BG", in the order they are made; all wait for the puzzle.
// The four drop targets are moved down by the lift of the dragged key when the room is built.
constexpr std::array<LevelScene::SensorSpec, 21> kEngineRoomSensors{{
    {kSensorBattery, 489, 422, 62, 84, false},
    {"Mince", 784, 816, 60, 57, false},
    {"Tlac1", 738, 746, 46, 43, false},
    {"Tlac2", 730, 783, 49, 43, false},
    {"MinceVen", 748, 702, 55, 43, false},
    {"Dvirka", 641, 850, 69, 113, false}, // made like the others, never switched on
    {"P1", 880, 974, 124, 55, false},
    {"Sroub4", 1221, 830, 44, 53, false},
    {"Sroub1", 1098, 829, 44, 58, false},
    {"Sroub2", 1111, 887, 44, 54, false},
    {"Sroub3", 1183, 870, 44, 61, false},
    {kSensorLadder, 822, 263, 105, 365, false},
    {kSensorAlien, 921, 494, 156, 145, false},
    {kSensorWalkBack, -1, 235, 209, 230, false},
    {kSensorKey, 803, 875, 60, 87, false},
    {"M1", 1106, 842, 77, 78, false},
    {"M2", 1184, 830, 71, 61, false},
    {"Sroub4B", 1219, 800, 53, 110, false},
    {"Sroub2B", 1107, 871, 51, 120, false},
    {"Sroub1B", 1092, 794, 50, 120, false},
    {"Sroub3B", 1180, 856, 51, 120, false},
}};

// The lift of a picture dragged at scale 1.2 with offset -50: the drop targets lie that far below
// their screws, so that the key's tip, not the finger, finds them.
double keyLift() {
    return Global::scaleByDPI() * 1.2 * 50;
}

using LabelRoute = LevelScene::Route<Strojovna, TimelineMovie*>;
using TapRoute = LevelScene::Route<Strojovna, ISensor&>;
using NamedRoute = LevelScene::Route<Strojovna, platform::DisplayObject&>;

TimelineMovie* asMovie(platform::DisplayObject& object) {
    return dynamic_cast<TimelineMovie*>(&object);
}

} // namespace

Strojovna::Strojovna() : LevelScene("Strojovna", Paralax::Layer, TouchForm::Full) {}

// No star layer, no covers, no chapter mark and no fade of its own: the base's 1.5 s fade-in stays,
// and its "onZatmeni" finds no cut marker.
void Strojovna::onInit() {
    LevelScene::onInit();
    initSceneStrojovna();
    AnimSkretLayer = sprSceneStrojovna;
    gcHint();
    updateParalax(0);
    focusTo(0, 0, kEntryZoom, false);
}

void Strojovna::initSceneStrojovna() {
    Global::playAtmoLoop(kAmbience, 1, 3);
    if (sprSceneStrojovna) {
        sprSceneStrojovna->setVisible(true);
        _layerScene = sprSceneStrojovna;
        return;
    }
    // The room's named children reach onAddNamedObject while it is built.
    sprSceneStrojovna = addSceneLayer(kLayerEngineRoom, true);
    addEngineRoomSensors(*sprSceneStrojovna);
    mGlobal.disableAllSensors();
    animUfon = movieNamed(sprSceneStrojovna.get(), "Ufon");
    animMotor = movieNamed(sprSceneStrojovna.get(), "Motor");
    animPas = movieNamed(sprSceneStrojovna.get(), "Pas");
    animKrytPad = movieNamed(sprSceneStrojovna.get(), "KrytPad");
    sprKryt = spriteNamed(sprSceneStrojovna.get(), "Kryt");
    if (mGlobal.lastScenePosition == kMarkerFromSewer) enterFromSewer();
    else enterFromFridgeRoom();
    sprSceneStrojovna->setScale(0.5);
}

void Strojovna::addEngineRoomSensors(platform::DisplayObjectContainer& room) {
    addBGSensorBelow(room);
    addSensors(room, kEngineRoomSensors);
    const double lift = keyLift();
    for (const char* name : kDropTargets)
        if (std::shared_ptr<ISensor> target = mGlobal.getSensor(name)) target->setY(target->y() + lift);
}

void Strojovna::enterFromSewer() {
    const platform::DisplayObjectContainer* room = sprSceneStrojovna.get();
    animSkretDole = movieNamed(room, "SkretDole");
    animMince = movieNamed(room, "Mince");
    animTlac1 = movieNamed(room, "Tlac1");
    animTlac2 = movieNamed(room, "Tlac2");
    animLED = movieNamed(room, "LED");
    animRobot = movieNamed(room, "Robot");
    if (animSkretDole) animSkretDole->play();
    if (animPas) animPas->gotoAndStop(2);
}

void Strojovna::enterFromFridgeRoom() {
    animSkret = movieNamed(sprSceneStrojovna.get(), "Skret");
    if (States::Kompotarna.ufonOpravuje) {
        if (animUfon) animUfon->gotoAndStop(3);
        if (animKrytPad) animKrytPad->gotoAndStop(21); // the cover lies fallen
        if (sprKryt) sprKryt->setVisible(false);
    } else if (animPas) {
        animPas->gotoAndStop(2);
    }
    if (animSkret) animSkret->gotoAndStop(2);
}

void Strojovna::dispose() {
    releasePearRoom();
    // The engine room is the scene layer again unless the level ends inside the pear room, when it
    // is the hidden room that the base would only detach.
    if (sprSceneStrojovna != _layerScene) removeAndDispose(sprSceneStrojovna);
    sprSceneStrojovna.reset();
    AnimSkretLayer.reset();
    sndStroj.reset(); // the motor's sound plays out
    for (std::shared_ptr<TimelineMovie>* movie :
         {&animSkret, &animSkretDole, &animUfon, &animPas, &animMotor, &animMotorBeh, &animKrytPad, &animMince,
          &animTlac1, &animTlac2, &animLED, &animRobot})
        movie->reset();
    sprKryt.reset();
    objKlic.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- named objects

void Strojovna::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    static constexpr std::array<NamedRoute, 9> kNamed{{
        {"BaterkaZed", &Strojovna::placeWallBattery},
        {"MotorOprava", &Strojovna::placeMotorRepair},
        {kScrewMovies[0], &Strojovna::placeScrew},
        {kScrewMovies[1], &Strojovna::placeScrew},
        {kScrewMovies[2], &Strojovna::placeScrew},
        {kScrewMovies[3], &Strojovna::placeScrew},
        {"Motor", &Strojovna::placeMotor},
        {"MotorBeh", &Strojovna::placeMotorRunning},
        {kSensorKey, &Strojovna::placeKey},
    }};
    if (object) route(*this, kNamed, object->name(), *object);
}

// The flags are read at each placement: for the room's first frame while it is built, with the
// flags as they stand at entry.
void Strojovna::placeWallBattery(platform::DisplayObject& battery) {
    battery.setVisible(!States::Kompotarna.baterka);
}

void Strojovna::placeMotorRepair(platform::DisplayObject& repair) {
    TimelineMovie* movie = asMovie(repair);
    if (!movie || !States::Kompotarna.ufonOpravuje) return;
    movie->gotoAndStop(2);
    if (platform::DisplayObject* part = movie->childAt(4)) part->setVisible(false);
}

void Strojovna::placeScrew(platform::DisplayObject& screw) {
    screw.setVisible(!States::Kompotarna.ufonOpravuje);
}

void Strojovna::placeMotor(platform::DisplayObject& motor) {
    TimelineMovie* movie = asMovie(motor);
    if (movie && States::Kompotarna.ufonOpravuje) movie->stopAll();
}

void Strojovna::placeMotorRunning(platform::DisplayObject& running) {
    animMotorBeh = std::dynamic_pointer_cast<TimelineMovie>(running.sharedFromThis());
}

void Strojovna::placeKey(platform::DisplayObject& key) {
    objKlic = key.sharedFromThis();
}

// ----------------------------------------------------------------------------- labels

void Strojovna::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr std::array<LabelRoute, 5> kLabels{{
        {"SkretA", &Strojovna::onSkretA},
        {"VzalBaterku", &Strojovna::onVzalBaterku},
        {"OdchodKanal", &Strojovna::onOdchodKanal},
        {"OdchodKompot", &Strojovna::onOdchodKompot},
        {"onZatmeni", &Strojovna::onZatmeni},
    }};
    TimelineMovie* movie = dynamic_cast<TimelineMovie*>(anim);
    if (route(*this, kLabels, label, movie)) return;
    if (routeMachineLabel(movie, label) || routePearRoomLabel(movie, label)) return;
    // "OdchodLednicka" and "OdchodBudoar"; every other label is ignored.
    leaveBy(label);
}

void Strojovna::onSkretA(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(States::Kompotarna.ufonOpravuje ? kSensorLadder : kSensorAlien);
    enableSensor(kSensorWalkBack);
    if (!States::Kompotarna.baterka) enableSensor(kSensorBattery);
}

void Strojovna::onVzalBaterku(TimelineMovie*) {
    States::Kompotarna.baterka = true;
}

void Strojovna::onOdchodKanal(TimelineMovie*) {
    leaveBy("OdchodKanal");
    States::Kompotarna.ufonOpravuje = true;
}

void Strojovna::onOdchodKompot(TimelineMovie*) {
    mGlobal.zatmeni(true, kCutFade, {}, kMarkerToPearRoom, true);
    States::Kompotarna.ufonOpravuje = true;
}

void Strojovna::onZatmeni(TimelineMovie*) {
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == kMarkerToPearRoom) cutToPearRoom();
    else if (marker == kMarkerBackFromPearRoom) returnFromPearRoom();
    // The entry fade ("Kanalizace", "Kompotarna" or none) and the cuts' fade-ins: nothing.
}

// The gnome has climbed the ladder: the pear room in the engine room's place, which stays hidden
// with its hot spots. The engine room's ambience was faded out by the cut.
void Strojovna::cutToPearRoom() {
    if (animUfon) animUfon->gotoAndStop(5);
    if (sprSceneStrojovna) sprSceneStrojovna->setVisible(false);
    initSceneHruskarna();
    mGlobal.zatmeni(false, kCutFade, {}, kMarkerInPearRoom);
}

// Out of the pear room's vessel: the engine room as the visit left it, its screws and cover shown
// again, playing on to "OdchodBudoar". Its hot spots stay off, as the pear room left them.
void Strojovna::returnFromPearRoom() {
    releasePearRoom();
    initSceneStrojovna();
    if (animUfon) animUfon->gotoAndStop(1);
    if (animPas) animPas->gotoAndStop(3);
    if (animSkret) animSkret->gotoAndStop(1);
    if (animKrytPad) animKrytPad->gotoAndStop(1);
    for (const char* name : kScrewMovies)
        if (std::shared_ptr<platform::DisplayObject> screw = childNamed(sprSceneStrojovna.get(), name))
            screw->setVisible(true);
    if (sprKryt) sprKryt->setVisible(true);
    mGlobal.zatmeni(false, kCutFade, {}, kMarkerBackInEngineRoom);
    focusTo(0, kLadderY, kLadderZoom, false);
}

// ----------------------------------------------------------------------------- touches

void Strojovna::onSensorTap(ISensor& sensor) {
    static constexpr std::array<TapRoute, 5> kTaps{{
        {kSensorWalkBack, &Strojovna::tapWalkBack},
        {kSensorBattery, &Strojovna::tapBattery},
        {kSensorLadder, &Strojovna::tapLadder},
        {kSensorAlien, &Strojovna::tapNo},
        {"P1", &Strojovna::tapNo},
    }};
    if (!route(*this, kTaps, sensor.name(), sensor) && !routeMachineTap(sensor)) routePearRoomTap(sensor);
}

void Strojovna::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    if (!routeMachinePress(touch, sensor)) routePearRoomPress(touch, sensor);
}

// The taps first (not after a pan), then, whether or not the touch panned, the end of a drag that
// began on the key or on a pear vessel.
bool Strojovna::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    if (!bWasMoving) onSensorTap(sensor);
    if (isDisposed() || !draggingObject) return !isDisposed();
    if (sensor.name() == kSensorKey) dropKey(touch);
    else if (isPearVessel(sensor.name())) dropPear(touch, sensor.name() == "NadobaR");
    return true;
}

// While a drag lasts, the dragged picture follows the finger that carries it.
void Strojovna::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    if (!draggingObject) return;
    touch.getLocation(this, mPoint);
    if (sensor.name() != kSensorKey && !isPearVessel(sensor.name())) return;
    draggingObject->setX(mPoint.x);
    draggingObject->setY(mPoint.y);
}

void Strojovna::tapWalkBack(ISensor&) {
    mGlobal.disableAllSensors();
    if (animSkret) animSkret->gotoAndStop(4);
}

void Strojovna::tapBattery(ISensor&) {
    mGlobal.disableAllSensors();
    if (animSkret) animSkret->gotoAndStop(3);
}

void Strojovna::tapLadder(ISensor&) {
    mGlobal.disableAllSensors();
    if (animSkret) animSkret->gotoAndStop(5);
    focusTo(0, kLadderY, kLadderZoom, true);
}

void Strojovna::tapNo(ISensor&) {
    mGlobal.rekniNe();
}

} // namespace pellimor
