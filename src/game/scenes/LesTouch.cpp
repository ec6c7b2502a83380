// The forest's touches: the four item drags by id, their drops, and the taps.
#include "scenes/Les.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kSensorVetev = "Vetev";
// Each name here must equal the name its hot spot was registered under, since presses, taps and
// drop targets are told apart by comparing these strings.
constexpr const char* kSensorHnizdo = "Hnizdo";
constexpr const char* kSensorMuzik = "Muzik";
constexpr const char* kSensorRolnicka1 = "Rolnicka1";
constexpr const char* kSensorRolnicka2 = "Rolnicka2";
constexpr const char* kSensorPes = "Pes";
constexpr const char* kSensorNora = "Nora";
constexpr const char* kSensorFajfka = "Fajfka";
constexpr const char* kSensorTabak = "Tabak";
constexpr const char* kChildRolnickaVetev = "RolnickaVetev";
constexpr const char* kChildHnizdo = "Hnizdo";

constexpr const char* kSoundBellTaken = "Les/RolnickaVzani";
constexpr const char* kSoundBellDropped = "Les/Rolnicka1bE10";
constexpr const char* kSoundPipeFalls = "Les/DymkaSpadnuti1E5";
constexpr const char* kSoundTobaccoFalls = "Les/Spadnuti4E8";
constexpr const char* kSoundPant = "Les/PesDycha";
constexpr const char* kSoundFirefly = "Les/SvetluskaOdlet";

// The drag holder's id: which item it carries.
constexpr int kIdRolnicka1 = 1;
constexpr int kIdRolnicka2 = 2;
constexpr int kIdTabak = 3;
constexpr int kIdFajfka = 4;

// The hot spots that start a drag, with the id of their item.
struct DragSpot {
    std::string_view sensor;
    int id;
};
constexpr DragSpot kDragSpots[] = {
    {kSensorRolnicka1, kIdRolnicka1},
    {kSensorRolnicka2, kIdRolnicka2},
    {kSensorTabak, kIdTabak},
    {kSensorFajfka, kIdFajfka},
};

// The id of the item a hot spot drags, or 0 for a hot spot that drags none.
int dragIdOf(std::string_view sensor) {
    for (const DragSpot& spot : kDragSpots)
        if (spot.sensor == sensor) return spot.id;
    // No item carries id 0, so a caller can test the result against 0 to learn whether the hot
    // spot drags anything.
    return 0;
}

constexpr double kBellScale = 3;
// The second bell is set to this scale at the press and goes on from there to kBellScale; the
// first starts from the scale it already has.
constexpr double kBell2StartScale = 2;
constexpr double kTabakScale = 1.4;
constexpr double kFajfkaScale = 1.25;
// Negative y is up, so the item is held above the finger. The drops add this lift to the touch
// point, so that they test the place where the item is seen.
constexpr double kLift = -50;

// Camera targets (fractions of the pan range).
constexpr double kFocusBurrowY = -1.3895685183568818;
constexpr double kFocusMuzikY = 0.6277277696319699;

// The magpie's frames in which a tap on the nest plays the nest.
constexpr int kStrakaNestFirst = 13;
// Both ends count: a tap at frame 13 or 142 plays the nest, one at 12 or 143 does nothing.
constexpr int kStrakaNestLast = 142;

using PressRoute = LevelScene::Route<Les, platform::Touch&>;
using TapRoute = LevelScene::Route<Les>;

// The little man takes an item given to him or to one of the bells he holds.
bool isMuzikTarget(const std::shared_ptr<ISensor>& target) {
    // Null means that the drop hit no hot spot, which counts as a miss.
    if (!target) return false;
    const std::string_view name = target->name();
    return name == kSensorMuzik || name == kSensorRolnicka1 || name == kSensorRolnicka2;
}

} // namespace

// ----------------------------------------------------------------------------- touches

void Les::onTouchSensor(platform::TouchEvent& e) {
    // The base handling comes first because it sorts the touches into the lists read below. It
    // also runs this level's hooks, which may dispose the scene, hence the test before the layer
    // is used.
    LevelScene::onTouchSensor(e);
    if (isDisposed()) return;
    // Every press and every release, whatever it touches, startles the mushrooms near it.
    vyplasHoubyAt(sTouchesBegan);
    vyplasHoubyAt(sTouchesEnded);
}

// Only the four item hot spots react to a press; all others wait for the release.
void Les::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    static constexpr PressRoute kPresses[] = {
        {kSensorRolnicka1, &Les::pressRolnicka1},
        {kSensorRolnicka2, &Les::pressRolnicka2},
        {kSensorTabak, &Les::pressTabak},
        {kSensorFajfka, &Les::pressFajfka},
    };
    route(*this, kPresses, sensor.name(), touch);
}

// The sensor is the one the touch belongs to, not the one under the drop, which each drop method
// looks up itself with dropTarget. A hot spot without an item yields id 0, which matches none of
// the ids 1 to 4, so a second finger lifted elsewhere does not end the drag.
bool Les::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    // A drop counts whether or not the camera was panned, but only on the hot spot of the item held.
    if (draggingObject && draggingObject->id() == dragIdOf(sensor.name())) {
        switch (draggingObject->id()) {
        case kIdRolnicka1:
        case kIdRolnicka2: dropRolnicka(touch); break;
        case kIdTabak: dropTabak(touch); break;
        case kIdFajfka: dropFajfka(touch); break;
        default: break;
        }
    }
    if (bWasMoving) return true;
    // None of the four item hot spots has a row here, so a release that has just dropped an item
    // does not count as a tap too.
    static constexpr TapRoute kTaps[] = {
        {"Lampion", &Les::tapLampion}, {kSensorMuzik, &Les::tapMuzik}, {kSensorHnizdo, &Les::tapHnizdo},
        {kSensorPes, &Les::tapPes},    {kSensorNora, &Les::tapNora},   {"Svetlucha", &Les::tapSvetlucha},
    };
    route(*this, kTaps, sensor.name());
    // True lets the caller go on with the other touches of the same event.
    return true;
}

void Les::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    // A finger on a hot spot without an item does not pull the held one along. Without a drag the
    // base method is not called at all, so mPoint keeps its last value.
    if (draggingObject && dragIdOf(sensor.name()) != 0) LevelScene::onTouchMoved(touch, sensor);
}

// ----------------------------------------------------------------------------- drags

void Les::startDrag(platform::Touch& touch, const std::shared_ptr<TimelineMovie>& item, int id, double scale,
                    double ofs) {
    if (!item) return;
    touch.getLocation(this, mPoint);
    // During the drag the holder carries the position, so the item's own is cleared. Its place in
    // the layer is lost by this, which is why the home positions are kept in fields of their own.
    item->setX(0);
    item->setY(0);
    // onTouchEnded picks the drop method by this id, so it must be one of the four kId values.
    onDragItemObject(item, scale, ofs)->setId(id);
}

void Les::pressRolnicka1(platform::Touch& touch) {
    // startDrag would skip a missing bell by itself; the test here also keeps the sound from
    // playing.
    if (!animRol1) return;
    startDrag(touch, animRol1, kIdRolnicka1, kBellScale, kLift);
    Global::playSound(kSoundBellTaken);
}

void Les::pressRolnicka2(platform::Touch& touch) {
    if (!animRol2) return;
    // Must come before startDrag, which takes the bell on from this scale.
    animRol2->setScale(kBell2StartScale);
    startDrag(touch, animRol2, kIdRolnicka2, kBellScale, kLift);
    Global::playSound(kSoundBellTaken);
}

void Les::pressTabak(platform::Touch& touch) {
    startDrag(touch, animTabakZem, kIdTabak, kTabakScale, kLift);
}

void Les::pressFajfka(platform::Touch& touch) {
    startDrag(touch, animFaja, kIdFajfka, kFajfkaScale, kLift);
}

void Les::putBack(const std::shared_ptr<TimelineMovie>& item) {
    // The lift stops with the drag, so that it never writes into an item that is back in the layer.
    frameClock().removeTweens(item.get());
    // Adding the item to the layer takes it out of the drag holder, so the drops do this before
    // they remove the holder.
    if (_layerScene) _layerScene->addChild(item);
}

// The position is in the layer's space. The drops call this after putBack, whose end to the item's
// tweens keeps them from overwriting the values set here.
void Les::sendHome(TimelineMovie& item, double x, double y) {
    item.setX(x);
    item.setY(y);
    item.setScale(1);
}

// Needs a live draggingObject, which onTouchEnded has checked; the id is read before the holder is
// removed.
void Les::dropRolnicka(platform::Touch& touch) {
    const bool first = draggingObject->id() == kIdRolnicka1;
    const std::shared_ptr<TimelineMovie>& bell = first ? animRol1 : animRol2;
    // The target is looked up while the bell is still in the holder, because the lift is read from
    // the holder's first child. After putBack the bare touch point would be tested.
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (bell) {
        frameClock().removeTweens(bell.get());
        bell->setX(first ? rol1X : rol2X);
        bell->setY(first ? rol1Y : rol2Y);
        // The nest counts as the branch, so a bell dropped slightly off still hangs.
        const bool onBranch = target && (target->name() == kSensorVetev || target->name() == kSensorHnizdo);
        // Only one bell can hang: with one on the branch already, the other just goes home.
        if (!animRolNaVetvi && onBranch) {
            // A hung bell gets its home position like any other. What sets it apart is its frame
            // 2, the step of the branch's movie and animRolNaVetvi.
            bell->gotoAndStop(2);
            animRolNaVetvi = bell;
            // The hung bell's hot spot goes off so that it can't be taken down again; the other
            // bell stays free to drag.
            disableSensor(first ? kSensorRolnicka1 : kSensorRolnicka2);
            if (std::shared_ptr<TimelineMovie> branch = movieNamed(_layerScene.get(), kChildRolnickaVetev))
                branch->nextFrame();
            if (animStraka) animStraka->play();
        }
        Global::playSound(kSoundBellDropped);
        bell->setScale(1);
        putBack(bell);
    }
    removeDraggingObject();
}

void Les::dropFajfka(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (animFaja) {
        putBack(animFaja);
        // A hit on a bell's hot spot counts as well, so the pipe is not refused where the bells
        // overlap the little man.
        if (isMuzikTarget(target)) {
            if (animMuzik) animMuzik->gotoAndStop(2);
            disableSensor(kSensorMuzik);
            // Read after the jump to frame 2, so that the child played is the one at index 0 in
            // that frame.
            if (std::shared_ptr<TimelineMovie> inner = movieAt(animMuzik.get(), 0)) inner->play();
            animFaja->setVisible(false);
            // This is what opens the burrow: tapPes and tapNora send the dog in only while this
            // hot spot is enabled.
            enableSensor(kSensorNora);
            // The pipe stays in the layer unseen, so its hot spot must go off too or it could be
            // dragged again.
            sensorOffDirectly(kSensorFajfka);
            weekFocusTo(0, kFocusBurrowY, kZoom, 0.5);
        } else {
            Global::playSound(kSoundPipeFalls);
            sendHome(*animFaja, fajaX, fajaY);
        }
    }
    // Reached with or without a pipe, so that no holder is left behind to block the next press.
    removeDraggingObject();
}

void Les::dropTabak(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (animTabakZem) {
        putBack(animTabakZem);
        if (isMuzikTarget(target)) {
            animTabakZem->setVisible(false);
            if (animMuzik) animMuzik->gotoAndStop(3);
            sensorOffDirectly(kSensorTabak);
            disableSensor(kSensorMuzik);
            // From here on the lantern's idle loop is not to repeat, so that it can go on to open.
            bLampLoop = false;
        } else {
            Global::playSound(kSoundTobaccoFalls);
            sendHome(*animTabakZem, tabakX, tabakY);
        }
    }
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- taps

bool Les::sensorOn(std::string_view name) const {
    // A hot spot that is not registered counts as off.
    const std::shared_ptr<ISensor> sensor = mGlobal.getSensor(name);
    return sensor && sensor->enabled();
}

void Les::sensorOffDirectly(std::string_view name) {
    if (std::shared_ptr<ISensor> sensor = mGlobal.getSensor(name)) sensor->setEnabled(false);
}

void Les::tapLampion() {
    if (animLampion) animLampion->speedUp(40, 5, 25);
    mGlobal.rekniNevim(2);
}

void Les::tapMuzik() {
    if (!animMuzik) return;
    // Only frames 1 and 2 answer a tap; in the others he is busy and the tap is ignored.
    if (animMuzik->currentFrame() == 1) {
        if (std::shared_ptr<TimelineMovie> inner = movieAt(animMuzik.get(), 0)) inner->play();
        weekFocusTo(0, kFocusMuzikY, kZoom, 1);
    } else if (animMuzik->currentFrame() == 2) {
        animMuzik->gotoAndStop(7);
        // Off while he talks, so that a second tap does not start the talk again.
        sensorOffDirectly(kSensorMuzik);
        weekFocusTo(0, kFocusBurrowY, kZoom, 1);
    }
}

void Les::tapHnizdo() {
    // A missing magpie gives frame 0, which fits no branch below, so animStraka is used only when
    // it exists.
    const int frame = frameOf(animStraka);
    if (frame == 1 && animRolNaVetvi) {
        animStraka->play();
    } else if (frame == 1 && animStrakaSedici) {
        animStrakaSedici->gotoAndPlay(1);
        animStrakaSedici->speedUp(60, 2, 25);
    } else if (frame >= kStrakaNestFirst && frame <= kStrakaNestLast) {
        if (std::shared_ptr<TimelineMovie> nest = movieNamed(_layerScene.get(), kChildHnizdo)) nest->play();
    }
}

void Les::tapPes() {
    // An open burrow comes first: the dog then goes in, whatever frame it is in.
    if (sensorOn(kSensorNora)) {
        sendPesIntoNora();
        return;
    }
    if (frameOf(animPesD) != 3) return;
    if (std::shared_ptr<TimelineMovie> inner = movieAt(movieAt(animPesD.get(), 0).get(), 1))
        inner->speedUp(60, 2, 25);
    // The movie speeds up at each tap, but one pant at a time is sounded and timed.
    if (bStek) return;
    bStek = true;
    Global::playSound(kSoundPant);
    // Waits 500 ms plus up to about a second: a randomUnit of 0.25 gives 750 ms. The label then
    // takes the same way as one from a movie, with no movie attached.
    setLevelTimeout(500 + 1000 * randomUnit(), [this] { onAnimLabel(nullptr, "Stek0"); });
}

void Les::tapNora() {
    if (sensorOn(kSensorNora)) sendPesIntoNora();
}

void Les::sendPesIntoNora() {
    if (animPesD) animPesD->gotoAndStop(4);
    // Both ways of sending the dog are closed at once, so a second tap can't restart its walk at
    // frame 4.
    disableSensor(kSensorPes);
    disableSensor(kSensorNora);
    focusTo(0, kFocusBurrowY, kZoom, true, true);
}

void Les::tapSvetlucha() {
    // No movie is touched here: the flag waits for the smoking loop to read it, so he finishes the
    // loop he is in.
    bOdlet = true;
    Global::playSound(kSoundFirefly, 1);
}

} // namespace pellimor
