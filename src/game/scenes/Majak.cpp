// The lighthouse: its layout, the entries, the routing of labels and touches, the gnome's walk
// between the stops and the lighthouse wall.
#include "scenes/Majak.h"

#include "States.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/display/Touch.h"
#include "scenes/MajakNames.h"

#include <array>

namespace pellimor {

using namespace majak;

namespace {

// ---- vocabulary
constexpr std::string_view kLayerScene = "MajakVse";
constexpr std::string_view kChapter = "Majak";
constexpr std::string_view kMarkerTuleni = "Tuleni";
constexpr std::string_view kMarkerTuleniBalon = "TuleniBalon";
constexpr std::string_view kChildSkret = "Skret";
constexpr std::string_view kCursorWalk = "walk";
constexpr std::string_view kCursorButton = "button";

// The camera's heights: inside the lighthouse, over the sea at the seals' side, and the drift of
// the arrivals from the seals.
constexpr double kViewInside = 1.555561782315654;
constexpr double kArrivalX = 0.08594595334625872;
constexpr double kArrivalZoom = 0.2545828001072254;

// The hot spots on the scene layer after "BG", in the order of registration (later ones win where
// they overlap); all start off and onInit switches the first ones on.
constexpr std::array<LevelScene::SensorSpec, 21> kLayerSensors{{
    {kSensorP3, 283, 731, 463, 109, false},
    {kSensorLano, 205, 553, 35, 151, false},
    {kSensorP5, 294, 582, 189, 133, false},
    {kSensorNamornik, 586, 689, 113, 135, false},
    {kSensorZvonecek, 617, 547, 36, 50, false},
    {kSensorP4, 0, 259, 168, 508, false},
    {kSensorP0, 102, 702, 181, 145, false},
    {kSensorP1, 821, 705, 795, 140, false},
    {kSensorP2, 1047, 597, 236, 109, false},
    {kSensorOtvor, 1007, 888, 72, 55, false},
    {kSensorDmychadlo, 513, 986, 127, 66, false},
    {kSensorPumpa, 679, 958, 46, 66, false},
    {kSensorBalonek, 730, 917, 71, 89, false},
    {kSensorP6, 322, 1083, 346, 121, false},
    {kSensorLano2, 182, 528, 80, 203, false},
    {kSensorSkrin, 451, 597, 62, 110, false},
    {kSensorOhen, 340, 216, 148, 163, false},
    {kSensorOhenKonev, 370, 223, 87, 75, false},
    {kSensorSkBalon, 133, 647, 92, 151, false},
    {kSensorNamornikKonev, 543, 488, 253, 337, false},
    {kSensorBalonek2, 703, 887, 134, 157, false},
}};

// The hot spots inside the cupboard, in its own space about its centre.
constexpr std::array<LevelScene::SensorSpec, 8> kCupboardSensors{{
    {kSensorKonvice, -85, -134, 144, 132, false},
    {kSensorKohoutek, 59, -106, 55, 54, false},
    {kSensorRum, -117, 22, 58, 146, false},
    {kSensorKafe, 1, 35, 58, 130, false},
    {kSensorSul, 80, 68, 41, 97, false},
    {kSensorOil, -63, 22, 70, 153, false},
    {kSensorChilli, 50, 94, 37, 82, false},
    {kSensorSkrinVnitrek, -156, -226, 311, 423, false},
}};

// On after onInit on every entry (the fresh one adds "Balonek").
constexpr std::array<std::string_view, 5> kStartSensors{
    kSensorLano, kSensorZvonecek, kSensorDmychadlo, kSensorNamornik, kSensorPumpa,
};

// What each stop switches on when the gnome arrives there.
constexpr std::array<std::string_view, 12> kStop0On{
    kSensorP1,      kSensorP2,    kSensorP4,    kSensorP5,        kSensorP6,    kSensorNamornik,
    kSensorLano,    kSensorZvonecek, kSensorOtvor, kSensorDmychadlo, kSensorPumpa, kSensorBalonek,
};
// "Lano2" is on only at stop 5, and "P0" and "P3" ask for the walk back to stop 0, so arriving at
// stop 0 takes all three away.
constexpr std::array<std::string_view, 3> kStop0Off{kSensorLano2, kSensorP0, kSensorP3};
// Used both ways: switched on as a whole at stops 2 and 3, and off as a whole by walkPointsOff
// when the gnome leaves them.
constexpr std::array<std::string_view, 7> kWalkPoints{
    kSensorP0, kSensorP1, kSensorP2, kSensorP3, kSensorP4, kSensorP5, kSensorP6,
};
// "P5" is left out but not switched off, so it may still be on from stop 0; onTapInside then moves
// the camera alone.
constexpr std::array<std::string_view, 12> kStop5On{
    kSensorP0,    kSensorP1,   kSensorP2,   kSensorP3,       kSensorP4,       kSensorP6,
    kSensorSkrin, kSensorOhen, kSensorLano, kSensorZvonecek, kSensorNamornik, kSensorLano2,
};
// Switched off when the gnome starts down from stop 5. "OhenKonev" belongs here although kStop5On
// lacks it, because onSkretChuzeStop adds it when the kettle is on the fire.
constexpr std::array<std::string_view, 3> kUpperHotSpots{kSensorSkrin, kSensorOhen, kSensorOhenKonev};

using LabelRoute = LevelScene::Route<Majak, TimelineMovie*, std::string_view>;
using TapRoute = LevelScene::Route<Majak, std::string_view>;

} // namespace

Majak::Majak() : LevelScene("Majak", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

// ----------------------------------------------------------------------------- onInit

void Majak::onInit() {
    LevelScene::onInit();
    addSceneLayer(kLayerScene, true);
    _layerScene->setScale(0.5);
    // Reads the children of _layerScene, so it comes after addSceneLayer; addLevelSensors in turn
    // needs objSkrin, which is set here.
    findChildren();
    addLevelSensors();
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    // Everything goes off first, so that the sensors on at the start are just those of
    // kStartSensors. The two entries from the seals switch them off again further down.
    mGlobal.disableAllSensors();
    for (std::string_view name : kStartSensors) enableSensor(name);
    mGlobal.zatmeni(false, 0.6);
    closeSkrinAtOnce();
    // The kettle and the sailor's drink start afresh at every entry; the gas does not.
    States::Majak.napity = false;
    States::Majak.konev = kKettleInCupboard;
    // Only the two markers from the seals select an arrival; any other value, an empty one
    // included, counts as a fresh entry and resets the progress.
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == kMarkerTuleni) enterFromTuleni();
    else if (marker == kMarkerTuleniBalon) enterFromTuleniBalon();
    else enterFresh();
    // Has to follow the entry choice: enterFresh resets States::Majak, and the balloon must show
    // the value after that reset, not the one left from an earlier visit.
    if (animBalonek) animBalonek->gotoAndStop(States::Majak.balonek);
    gcHint();
    addBoky();
    updateParalax(0);
}

// Looks the children up by name once. A child that is missing leaves its field null, which is why
// the handlers test these pointers before using them.
void Majak::findChildren() {
    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animSkret = movieNamed(layer, "Skret");
    animPes = movieNamed(layer, "Pes");
    animNamornik = movieNamed(layer, "Namornik");
    animZvonecek = movieNamed(layer, "Zvonecek");
    animDmychadlo = movieNamed(layer, "Dmychadlo");
    animPumpa = movieNamed(layer, "Pumpa");
    animHadice = movieNamed(layer, "Hadice");
    animBalonek = movieNamed(layer, "Balonek");
    animLod = movieNamed(layer, "Lod");
    animSkrinDvere = movieNamed(layer, "SkrinDvere");
    animKonvice = movieNamed(layer, "Konvice");
    sprMajak = childNamed(layer, "Majak");
    std::shared_ptr<platform::DisplayObject> skrin = childNamed(layer, "Skrin");
    // The static cast is valid only because asContainer has first confirmed that the child is a
    // container; otherwise objSkrin stays null and the cupboard gets no sensors.
    objSkrin = skrin && skrin->asContainer()
                   ? std::static_pointer_cast<platform::DisplayObjectContainer>(skrin)
                   : nullptr;
}

void Majak::addLevelSensors() {
    // Registered first because later sensors win where they overlap, so the background must lie
    // beneath all the hot spots.
    addBGSensorBelow(*_layerScene);
    addSensors(*_layerScene, kLayerSensors);
    if (objSkrin) addSensors(*objSkrin, kCupboardSensors);
}

void Majak::dogFromTuleni() {
    if (!animPes) return;
    // gotoAndStop halts the dog's own timeline only. The movie nested in that frame has its own
    // playhead and is stopped separately, and only after the jump, so that it is the child of
    // frame 2.
    animPes->gotoAndStop(2);
    if (TimelineMovie* first = dynamic_cast<TimelineMovie*>(animPes->childAt(0))) first->stop();
}

// Leaves skretPozice at -1 with all sensors off, so no tap interferes with the arrival. When the
// gnome's movie reports "NaA" with nothing pending, onNaA makes it stop 0 and the hot spots go on.
void Majak::enterFromTuleni() {
    if (animSkret) animSkret->gotoAndStop(kFrameFromTuleni);
    dogFromTuleni();
    allSensorsOff();
    focusTo(0, 2, kZoom, false);
    weekFocusTo(0, kArrivalX, kArrivalZoom, 5);
}

// As the other arrival, but the gnome stands on the frame kFrameWithBalloon. onNaA recognises that
// frame and moves him to kFrameHoldsBalloon with four sensors on, instead of settling him at stop
// 0.
void Majak::enterFromTuleniBalon() {
    if (animSkret) animSkret->gotoAndStop(kFrameWithBalloon);
    dogFromTuleni();
    allSensorsOff();
    focusTo(0, -2, kZoom, false);
    weekFocusTo(0, kArrivalX, kArrivalZoom, 5);
}

void Majak::enterFresh() {
    enableSensor(kSensorBalonek);
    Global::addAchievement(kChapter);
    focusTo(0, -2, kZoom, false);
    weekFocusTo(0, kViewPump, kZoom, 5);
    // From the forest or a menu slot: the lighthouse and the seals start over.
    States::Majak.reset();
    // The gas progress spans both levels, so a fresh start has to clear the seals' state together
    // with the lighthouse's own.
    States::Tuleni.reset();
}

// Lets go of the level's own references before the base class tears down the scene. A shared
// object lives on while anything else holds it; code that runs later finds null here and has to
// test for it.
void Majak::dispose() {
    stopBoilingSounds();
    animSkret.reset();
    animPes.reset();
    animNamornik.reset();
    animZvonecek.reset();
    animDmychadlo.reset();
    animPumpa.reset();
    animHadice.reset();
    animBalonek.reset();
    animLod.reset();
    animSkrinDvere.reset();
    animKonvice.reset();
    sprMajak.reset();
    objSkrin.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- labels

void Majak::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // Labels that share a handler are told apart by the label passed as the second argument. The
    // movie argument is null when the reporting container is not a TimelineMovie, so handlers that
    // use it check it first.
    static constexpr auto kLabels = std::to_array<LabelRoute>({
        // the walk and the wall
        {"NaA", &Majak::onNaA},
        {"NaB", &Majak::onNaB},
        {"NaC", &Majak::onNaC},
        {"NaD", &Majak::onNaD},
        {"KaZd", &Majak::onKaZ},
        {"KaZc", &Majak::onKaZ},
        {"Tocka1", &Majak::onTocka1},
        {"DoMajaku", &Majak::onDoMajaku},
        {"ZMajaku", &Majak::onZMajaku},
        {"Nevim1", &Majak::onNevim},
        {"Nevim2", &Majak::onNevim},
        {"onZatmeni", &Majak::onNothing},
        // the cupboard, the kettle and the sailor's drink
        {"Rum", &Majak::onIngredientDone},
        {"Oil", &Majak::onIngredientDone},
        {"Kafe", &Majak::onIngredientDone},
        {"Sul", &Majak::onIngredientDone},
        {"Chilli", &Majak::onIngredientDone},
        {"Kohoutek", &Majak::onIngredientDone},
        {"Voda", &Majak::onVoda},
        {"Vari", &Majak::onVari},
        {"Uvareny", &Majak::onUvareny},
        {"Zvonek1", &Majak::onZvonek1},
        {"Zaklon", &Majak::onZaklon},
        {"Zaklon1", &Majak::onZaklon1},
        {"Zaklon0", &Majak::onZaklon0},
        {"ZaklonTest", &Majak::onZaklonTest},
        {"ZaklonEnd", &Majak::onZaklonEnd},
        {"Plivl", &Majak::onZaklonEnd},
        {"Vzbuzeny", &Majak::onVzbuzeny},
        {"Vylita", &Majak::onVylita},
        // the balloon, the pump, the bellows and the ship
        {"VzalBal", &Majak::onVzalBal},
        {"Nafuka", &Majak::onNafuka},
        {"Nasaty", &Majak::onNasaty},
        {"Vypusteny", &Majak::onVypusteny},
        {"Dmych1", &Majak::onDmych1},
        {"HadEnd", &Majak::onHadEnd},
        {"Natankovano", &Majak::onNatankovano},
        {"LodStoupa", &Majak::onLodStoupa},
        // the departure and the boarding
        {"Zvonek0", &Majak::onZvonek0},
        {"Domluvil", &Majak::onDomluvil},
        {"Vstal", &Majak::onVstal},
        {"SNaLodi", &Majak::onSNaLodi},
        {"SZhup", &Majak::onSZhup},
        {"NamNaLod", &Majak::onNamNaLod},
        {"NZhupEnd", &Majak::onNZhupEnd},
        {"NZaKryt", &Majak::onZaKryt},
        {"SLodKryt", &Majak::onZaKryt},
        {"PZaKryt", &Majak::onZaKryt},
        {"PesVstyk", &Majak::onPesVstyk},
        {"PesHryz", &Majak::onPesHryz},
        {"SVLodi", &Majak::onVLodi},
        {"PesVLodi", &Majak::onVLodi},
        {"DvereZavrit", &Majak::onDvereZavrit},
    });
    // The exits "OdchodTuleni" and "OdletPryc" are the level graph's.
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim), std::string_view(label)))
        leaveBy(label);
}

// Gives "onZatmeni" an entry in the table, so that it counts as routed and is not handed to
// leaveBy as an exit.
void Majak::onNothing(TimelineMovie*, std::string_view) {}

// "Nevim1" passes 2 and "Nevim2" passes 3, the same values that taps on "Ohen" and "Otvor" pass.
void Majak::onNevim(TimelineMovie*, std::string_view label) {
    mGlobal.rekniNevim(label == "Nevim1" ? 2 : 3);
}

void Majak::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    if (object->name() == "KrytkaLod") {
        // Hidden each time it is added, since a timeline can create the object anew and a setting
        // made on an earlier instance would be lost.
        object->setVisible(false);
    } else if (object->name() == "LodObj" && States::Majak.natankoval) {
        // A rebuilt ship shows its refuelling.
        if (auto* movie = dynamic_cast<TimelineMovie*>(object.get())) movie->nextFrame();
    }
}

// ----------------------------------------------------------------------------- touches

void Majak::onSensorTap(ISensor& sensor) {
    // Sensors missing from this table are ignored without a message, because the result of route
    // is not used. A new tappable hot spot therefore needs a row here as well as one in the sensor
    // tables.
    static constexpr auto kTaps = std::to_array<TapRoute>({
        {kSensorP0, &Majak::onTapBack},
        {kSensorP3, &Majak::onTapBack},
        {kSensorP1, &Majak::onTapShip},
        {kSensorP2, &Majak::onTapShip},
        {kSensorP4, &Majak::onTapOut},
        {kSensorP5, &Majak::onTapInside},
        {kSensorP6, &Majak::onTapNo},
        {kSensorLano, &Majak::onTapBell},
        {kSensorLano2, &Majak::onTapBell},
        {kSensorZvonecek, &Majak::onTapBell},
        {kSensorOtvor, &Majak::onTapOtvor},
        {kSensorOhen, &Majak::onTapOhen},
        {kSensorSkrin, &Majak::onTapSkrin},
        {kSensorRum, &Majak::onTapIngredient},
        {kSensorOil, &Majak::onTapIngredient},
        {kSensorKafe, &Majak::onTapIngredient},
        {kSensorSul, &Majak::onTapIngredient},
        {kSensorChilli, &Majak::onTapIngredient},
        {kSensorKohoutek, &Majak::onTapIngredient},
        {kSensorBalonek, &Majak::onTapBalonek},
        {kSensorPumpa, &Majak::onTapPumpa},
        {kSensorDmychadlo, &Majak::onTapDmychadlo},
        {kSensorNamornik, &Majak::onTapNamornik},
    });
    // "BG", the kettle, the held balloon and the drop areas take no taps.
    route(*this, kTaps, sensor.name(), std::string_view(sensor.name()));
}

void Majak::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    using BeganRoute = LevelScene::Route<Majak, platform::Touch&, std::string_view>;
    // Both kettle sensors start the same drag; the name passed along tells takeKettle whether the
    // touch came from the cupboard or the fire.
    static constexpr std::array<BeganRoute, 3> kDrags{{
        {kSensorKonvice, &Majak::takeKettle},
        {kSensorOhenKonev, &Majak::takeKettle},
        {kSensorSkBalon, &Majak::takeBalloon},
    }};
    route(*this, kDrags, sensor.name(), touch, std::string_view(sensor.name()));
}

bool Majak::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    using DropRoute = LevelScene::Route<Majak, platform::Touch&>;
    static constexpr std::array<DropRoute, 3> kDrops{{
        {kSensorKonvice, &Majak::dropKettle},
        {kSensorOhenKonev, &Majak::dropKettle},
        {kSensorSkBalon, &Majak::dropBalloon},
    }};
    // A copy, not a reference: the tap handler below runs level code that may dispose the scene,
    // and the name is still needed after it.
    const std::string name = sensor.name();
    // A touch that moved is no tap. A tap can end the level, so isDisposed is asked before any
    // member such as draggingObject is read again.
    if (!bWasMoving) onSensorTap(sensor);
    if (isDisposed()) return false;
    // The drag sensor's touch ends the drag, whether or not it panned the camera.
    if (draggingObject) route(*this, kDrops, name, touch);
    return true;
}

// The base class sees a move only while something is dragged and the touch began on one of the
// three drag sensors. A second finger on another hot spot cannot pull the dragged object along.
void Majak::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    if (!draggingObject) return;
    const std::string& name = sensor.name();
    if (name != kSensorKonvice && name != kSensorOhenKonev && name != kSensorSkBalon) return;
    LevelScene::onTouchMoved(touch, sensor);
}

// ----------------------------------------------------------------------------- the walk

bool Majak::skretJde() const {
    // Most walk taps return early while this holds, so a second tap cannot replace the pending
    // walk halfway. It also means that a walk has to be stopped on arrival, or the gnome would
    // ignore further walk taps.
    const TimelineMovie* walk = walkMovie();
    return walk && walk->isPlaying();
}

TimelineMovie* Majak::walkMovie() const {
    // Looked up on each call and not kept, because child 0 belongs to the gnome's current frame
    // and changes with skretFrame.
    return animSkret ? dynamic_cast<TimelineMovie*>(animSkret->childAt(0)) : nullptr;
}

void Majak::skretFrame(int frame) {
    if (animSkret) animSkret->gotoAndStop(frame);
}

void Majak::walkPointsOff() {
    for (std::string_view name : kWalkPoints) disableSensor(name);
}

void Majak::upperHotSpotsOff() {
    for (std::string_view name : kUpperHotSpots) disableSensor(name);
}

void Majak::allSensorsOff() {
    mGlobal.disableAllSensors();
}

void Majak::closeSkrinIfOpen() {
    if (bSkrinOpen) closeSkrin();
}

void Majak::onSkretChuzeStop(std::int32_t pozice) {
    skretPozice = pozice;
    // At stop 2 a tap on "P1" lowers the ship instead of starting a walk, hence the button cursor
    // there and the walk cursor at the other stops.
    if (std::shared_ptr<ISensor> p1 = mGlobal.getSensor(kSensorP1))
        p1->setCursor(pozice == 2 ? kCursorButton : kCursorWalk);
    switch (pozice) {
    case 0:
        for (std::string_view name : kStop0On) enableSensor(name);
        for (std::string_view name : kStop0Off) disableSensor(name);
        break;
    case 2:
    case 3:
        for (std::string_view name : kWalkPoints) enableSensor(name);
        break;
    case 5:
        for (std::string_view name : kStop5On) enableSensor(name);
        // The kettle's frame tells where it is. On the fire, its drag sensor changes from the
        // cupboard's to "OhenKonev", which lies inside "Ohen" and is registered later, so it wins
        // the touch over the fire.
        if (animKonvice && animKonvice->currentFrame() == kKettleOnFire) {
            enableSensor(kSensorOhenKonev);
            disableSensor(kSensorKonvice);
            // The kettle boils on where it holds a liquid.
            if (bVoda)
                if (auto* boiling = dynamic_cast<TimelineMovie*>(animKonvice->childAt(0))) boiling->play();
        }
        break;
    default: break;
    }
}

// Stop 0 is the junction: a walk between other stops first comes down here, and nextAnim says
// where it goes on. Example: at stop 3 a tap on "P1" stores "P2" and starts the way down; "NaA"
// then finds "P2", selects kFrameToShip and clears the mark, and "NaB" ends the walk at stop 2.
void Majak::onNaA(TimelineMovie* anim, std::string_view) {
    // A waiting sailor overrides whatever walk the player had asked for.
    if (bCekaNaOdchod) nextAnim = kWalkDKon;
    if (nextAnim == kWalkP1 || nextAnim == kWalkP2) {
        skretFrame(kFrameToShip);
    } else if (nextAnim == kWalkP5) {
        skretFrame(kFrameIntoLighthouse);
    } else if (nextAnim == kWalkDKon) {
        if (bCekaNaOdchod) releaseSailor();
        skretFrame(kFrameDeparture);
    } else if (nextAnim == kWalkP4) {
        skretFrame(kFrameOut);
        allSensorsOff();
    } else if (nextAnim == kWalkBereBalon) {
        // The fetch keeps its pending mark: the fetch walk of the art decides what follows.
        skretFrame(kFrameFetch);
        // Returns before the clearing below, because onTocka1 and onNaC still look for "BereBalon"
        // during the fetch; onNaC is the one that clears it.
        return;
    } else if (animSkret && animSkret->currentFrame() == kFrameWithBalloon) {
        // skretPozice is not set on this branch. Until a stop is reached, walkDownToStop0 returns
        // false and does nothing.
        skretFrame(kFrameHoldsBalloon);
        for (std::string_view name : {kSensorSkBalon, kSensorBalonek, kSensorPumpa, kSensorDmychadlo})
            enableSensor(name);
    } else {
        // Nothing is pending, so the gnome stays. The movie is stopped first; while it played,
        // skretJde would be true and the walk taps would be refused.
        if (anim) anim->stop();
        onSkretChuzeStop(0);
    }
    nextAnim.clear();
}

void Majak::onNaB(TimelineMovie* anim, std::string_view) {
    if (!anim) return;
    anim->stop();
    // Only the gnome's own walk: the ship's boarding movies report the same label.
    const platform::DisplayObjectContainer* parent = anim->parent();
    // The stop above applies to whichever movie reported the label, but the gnome's position
    // changes only for a movie whose parent is "Skret".
    if (!parent || parent->name() != kChildSkret) return;
    if (bCekaNaOdchod) {
        releaseSailor();
        // Set directly and not through onSkretChuzeStop, so that no hot spots go on while the
        // departure is under way.
        skretPozice = 2;
    } else {
        onSkretChuzeStop(2);
    }
}

void Majak::onNaC(TimelineMovie* anim, std::string_view) {
    // Stop 3 is recorded in both cases, also when the gnome goes straight on to fetch the balloon.
    onSkretChuzeStop(3);
    if (nextAnim == kWalkBereBalon) {
        skretFrame(kFrameFetchFrom3);
        nextAnim.clear();
    } else if (anim) {
        anim->stop();
    }
}

void Majak::onNaD(TimelineMovie* anim, std::string_view) {
    if (anim) anim->stop();
    onSkretChuzeStop(5);
}

void Majak::onKaZ(TimelineMovie*, std::string_view label) {
    // With another walk pending, or none, the label has no effect and the gnome continues down to
    // "NaA". With "P4" he turns off here and leaves without first reaching stop 0.
    if (nextAnim != kWalkP4) return;
    skretFrame(kFrameOut);
    // The frame is changed first, so walkMovie returns the movie of the way out. It starts partway
    // in, at 5 for "KaZd" and 51 for "KaZc", to join the point where the other walk was left.
    if (TimelineMovie* walk = walkMovie()) walk->gotoAndPlay(label == "KaZd" ? 5 : 51);
    allSensorsOff();
}

void Majak::onTocka1(TimelineMovie*, std::string_view) {
    // A shortcut like the one for "P4": a pending fetch is entered at frame 49 of its own movie.
    // The mark stays set for the labels that follow.
    if (nextAnim != kWalkBereBalon) return;
    skretFrame(kFrameFetch);
    if (TimelineMovie* walk = walkMovie()) walk->gotoAndPlay(49);
}

void Majak::onDoMajaku(TimelineMovie*, std::string_view) {
    // Only the alpha changes; the wall keeps its place in the layer until onZMajaku.
    if (sprMajak) levelTween(sprMajak.get(), 0.7, platform::Transitions::EASE_OUT).animate("alpha", 0);
}

void Majak::onZMajaku(TimelineMovie*, std::string_view) {
    if (!sprMajak) return;
    // The last child is drawn on top, so the wall is moved there before it fades back in and
    // covers what stands inside. With 12 children, for example, its index becomes 11.
    if (platform::DisplayObjectContainer* parent = sprMajak->parent())
        parent->setChildIndex(sprMajak.get(), parent->numChildren() - 1);
    levelTween(sprMajak.get(), 1.5, platform::Transitions::EASE_OUT).animate("alpha", 1);
}

// ----------------------------------------------------------------------------- taps of the walk

bool Majak::walkDownToStop0(std::string_view pending) {
    // Only starts the way down. skretPozice keeps the old stop until "NaA" arrives, and callers
    // rely on that. Leaving stop 5 switches off just the upper hot spots; the walk points may stay
    // on, as skretJde holds back their taps during the walk.
    switch (skretPozice) {
    case 2:
        skretFrame(kFrameBackFrom2);
        walkPointsOff();
        break;
    case 3:
        skretFrame(kFrameBackFrom3);
        walkPointsOff();
        break;
    case 5:
        skretFrame(kFrameDownFrom5);
        upperHotSpotsOff();
        break;
    // Stop 0 and the state -1 end here, before nextAnim is touched.
    default: return false;
    }
    // An empty `pending` leaves nextAnim as it is and does not clear it. The assignment copies the
    // characters, so the view may refer to a sensor's name.
    if (!pending.empty()) nextAnim = pending;
    return true;
}

void Majak::onTapBack(std::string_view) {
    if (skretJde()) return;
    // Off at stop 0.
    if (!walkDownToStop0({}) || skretPozice != 5) return;
    // Reached only when the gnome has just left stop 5, which skretPozice still shows. From stops
    // 2 and 3 neither the cupboard nor the camera changes.
    closeSkrinIfOpen();
    weekFocusTo(0, kViewPump, kZoom, 1);
}

void Majak::onTapShip(std::string_view sensor) {
    if (skretJde()) return;
    // While the cupboard is open, the tap only shuts it; a second tap is needed to walk.
    if (bSkrinOpen) {
        closeSkrin();
        return;
    }
    weekFocusTo(0, kViewPump, kZoom, 5);
    // At stop 0 the walk starts at once and needs no pending mark. At stop 5 the sensor's own name
    // becomes the mark, which works because the walks "P1" and "P2" are spelled like the sensors.
    if (skretPozice == 0) skretFrame(kFrameToShip);
    else if (skretPozice == 2) lowerShip();
    // From stop 3 either walk point leads to the ship by "P2".
    else walkDownToStop0(skretPozice == 3 ? kWalkP2 : sensor);
}

void Majak::onTapOut(std::string_view) {
    if (skretJde()) return;
    if (bSkrinOpen) {
        closeSkrin();
        return;
    }
    // At stop 0 the way out begins directly, with all sensors off so that nothing can interrupt
    // it. From stops 3 and 5 "P4" is left pending, and either onKaZ or onNaA picks it up.
    if (skretPozice == 0) {
        skretFrame(kFrameOut);
        allSensorsOff();
    } else {
        // From stop 2 back to stop 0 only: a second tap there leads out.
        walkDownToStop0(skretPozice == 2 ? std::string_view() : kWalkP4);
    }
}

void Majak::onTapInside(std::string_view) {
    if (skretJde()) return;
    // The camera moves at once, ahead of the gnome, who from stops 2 and 3 first has to go down to
    // stop 0 and then enters by the pending "P5".
    weekFocusTo(0, kViewInside, kZoom, skretPozice == 2 ? 2 : 5);
    if (skretPozice == 0) skretFrame(kFrameIntoLighthouse);
    // At stop 5 the camera alone.
    else if (skretPozice != 5) walkDownToStop0(kWalkP5);
}

void Majak::onTapNo(std::string_view) {
    mGlobal.rekniNe();
}

void Majak::onTapBell(std::string_view) {
    // Does not ask skretJde, so the bell can be rung while the gnome walks. Each tap restarts the
    // movie from frame 2, even in the middle of a ring.
    if (animZvonecek) animZvonecek->gotoAndPlay(2);
}

void Majak::onTapOtvor(std::string_view) {
    mGlobal.rekniNevim(3);
}

void Majak::onTapOhen(std::string_view) {
    mGlobal.rekniNevim(2);
}

} // namespace pellimor
