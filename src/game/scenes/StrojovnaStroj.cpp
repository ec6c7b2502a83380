// The engine room's machinery on the road from the sewer: the coin and its return, the two buttons
// with the LED and the robot that holds out a key, the key dragged onto the screws of the motor's
// cover, the falling cover, and the motor with its belt, sound and the alien's repair.
#include "scenes/Strojovna.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "log.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/Touch.h"

#include <array>
#include <string>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kSensorKey = "Klic";
constexpr const char* kSensorButton1 = "Tlac1";
constexpr const char* kSensorMotor1 = "M1";
constexpr const char* kSensorMotor2 = "M2";
constexpr const char* kSoundMotorE2 = "Strojovna/StrojE2";
constexpr const char* kSoundMotorE3 = "Strojovna/StrojE3";

// The hot spots that open when the gnome has come up from the sewer.
constexpr std::array<const char*, 8> kSewerArrival{"Tlac1", "Tlac2", "Mince", "Sroub1",
                                                   "Sroub2", "Sroub3", "Sroub4", "P1"};

// The robot's frames: idle, out with the first key (screws 1 to 3), out with the second (screw 4).
constexpr int kRobotIdle = 1;
constexpr int kRobotFirstKey = 2;
constexpr int kRobotSecondKey = 3;
constexpr int kLedDark = 1;
constexpr int kLedLit = 2;

// A screw that a key turns: its hot spot, the drop target below it and its movie in the room.
struct Screw {
    const char* sensor;
    const char* dropTarget;
    const char* movie;
};
constexpr std::array<Screw, 3> kFirstKeyScrews{{
    {"Sroub1", "Sroub1B", "Sroub1M"},
    {"Sroub2", "Sroub2B", "Sroub2M"},
    {"Sroub3", "Sroub3B", "Sroub3M"},
}};
constexpr Screw kSecondKeyScrew{"Sroub4", "Sroub4B", "Sroub4M"};
constexpr std::array<const char*, 4> kDropTargets{"Sroub1B", "Sroub2B", "Sroub3B", "Sroub4B"};

// The key picture dragged from the robot's hand at each frame that holds one out.
constexpr const char* keyPictureAt(int robotFrame) {
    return robotFrame == kRobotFirstKey ? "Klic1" : "Klic2";
}

using LabelRoute = LevelScene::Route<Strojovna, TimelineMovie*>;
using TapRoute = LevelScene::Route<Strojovna, ISensor&>;
using PressRoute = LevelScene::Route<Strojovna, platform::Touch&, ISensor&>;

} // namespace

int Strojovna::robotFrame() const {
    return animRobot ? animRobot->currentFrame() : 0;
}

bool Strojovna::draggingKey() const {
    return draggingObject && draggingObject->name() == kSensorKey;
}

void Strojovna::sendRobotBack() {
    if (animRobot)
        if (auto* inner = dynamic_cast<TimelineMovie*>(animRobot->childAt(0))) inner->play();
    disableSensor(kSensorKey);
}

// ----------------------------------------------------------------------------- labels

bool Strojovna::routeMachineLabel(TimelineMovie* movie, const std::string& label) {
    static constexpr std::array<LabelRoute, 16> kLabels{{
        {"ZKanalu", &Strojovna::onZKanalu},
        {"Mince1", &Strojovna::onMince1},
        {"MinceVenku", &Strojovna::onMinceVenku},
        {"LED1", &Strojovna::onLED1},
        {"LED0", &Strojovna::onLED0},
        {"Robot", &Strojovna::onRobot},
        {"RobotZpet", &Strojovna::onRobotZpet},
        {"SroubPada", &Strojovna::onSroubPada},
        {"MotorOpen", &Strojovna::onMotorOpen},
        {"MotorReset", &Strojovna::onMotorReset},
        {"StrojE2", &Strojovna::onStrojE2},
        {"StrojE3", &Strojovna::onStrojE3},
        {"Remenice1", &Strojovna::onRemenice1},
        {"OlejLoop", &Strojovna::onOlejLoop},
        {"OpravLoop", &Strojovna::onOpravLoop},
        {"SkretUtek", &Strojovna::onSkretUtek},
    }};
    return route(*this, kLabels, label, movie);
}

void Strojovna::onZKanalu(TimelineMovie*) {
    if (animSkretDole) animSkretDole->stop();
    for (const char* name : kSewerArrival) enableSensor(name);
}

void Strojovna::onMince1(TimelineMovie* movie) {
    enableSensor("MinceVen");
    if (movie) movie->stop();
}

// The coin is out of its return slot: a robot that waits with a key takes it back, unless the key
// is in the player's hand.
void Strojovna::onMinceVenku(TimelineMovie*) {
    enableSensor("Mince");
    if (robotFrame() > kRobotIdle && !draggingKey()) sendRobotBack();
}

void Strojovna::onLED1(TimelineMovie*) {
    bMince = true;
    if (animLED) animLED->gotoAndStop(kLedLit);
}

void Strojovna::onLED0(TimelineMovie*) {
    bMince = false;
    if (animLED) animLED->gotoAndStop(kLedDark);
}

// The robot holds its key out and waits only while the coin is in.
void Strojovna::onRobot(TimelineMovie* movie) {
    if (!bMince) return;
    if (movie) movie->stop();
    enableSensor(kSensorKey);
}

void Strojovna::onRobotZpet(TimelineMovie*) {
    if (animRobot) animRobot->gotoAndStop(kRobotIdle);
}

void Strojovna::onSroubPada(TimelineMovie*) {
    if (--numSroubu != 0) return;
    if (animKrytPad) animKrytPad->gotoAndPlay(2);
    if (sprKryt) sprKryt->setVisible(false);
}

void Strojovna::onMotorOpen(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(kSensorMotor1);
    enableSensor(kSensorMotor2);
}

// Keeps the motor's running part in step with the movie that reports the label.
void Strojovna::onMotorReset(TimelineMovie* movie) {
    if (animMotorBeh && movie) animMotorBeh->gotoAndPlay(movie->currentFrame());
}

// A new motor sound replaces the kept channel; the one playing before sounds on.
void Strojovna::onStrojE2(TimelineMovie*) {
    sndStroj = Global::playSound(kSoundMotorE2, 1);
}

void Strojovna::onStrojE3(TimelineMovie*) {
    sndStroj = Global::playSound(kSoundMotorE3, 1);
}

void Strojovna::onRemenice1(TimelineMovie*) {
    if (TimelineMovie* belt = animPas ? dynamic_cast<TimelineMovie*>(animPas->childAt(0)) : nullptr) belt->stop();
    if (animUfon) animUfon->gotoAndStop(2);
    if (sndStroj) {
        Global::stopChannel(sndStroj, 0.3);
        sndStroj.reset();
    }
}

void Strojovna::onOlejLoop(TimelineMovie*) {
    if (animUfon) animUfon->nextFrame();
}

void Strojovna::onOpravLoop(TimelineMovie*) {
    if (randomUnit() < 0.5 && animUfon) animUfon->prevFrame();
}

void Strojovna::onSkretUtek(TimelineMovie*) {
    if (animSkretDole) animSkretDole->play();
}

// ----------------------------------------------------------------------------- presses

bool Strojovna::routeMachinePress(platform::Touch& touch, ISensor& sensor) {
    static constexpr std::array<PressRoute, 3> kPresses{{
        {"Tlac1", &Strojovna::pressButton},
        {"Tlac2", &Strojovna::pressButton},
        {kSensorKey, &Strojovna::pressKey},
    }};
    return route(*this, kPresses, sensor.name(), touch, sensor);
}

void Strojovna::pressButton(platform::Touch&, ISensor& sensor) {
    TimelineMovie* button = (sensor.name() == kSensorButton1 ? animTlac1 : animTlac2).get();
    if (button) button->play();
}

// The key in the robot's hand hides and a copy of it follows the finger; only the drop targets of
// the screws that this key fits and that still hold open. The robot holds a key out only at its
// frames 2 and 3: at any other frame there is no key to take.
void Strojovna::pressKey(platform::Touch& touch, ISensor&) {
    const int frame = robotFrame();
    if (!objKlic || (frame != kRobotFirstKey && frame != kRobotSecondKey)) return;
    const char* picture = keyPictureAt(frame);
    if (!Assets::hasTimelineObject(picture)) {
        log(std::string("[Strojovna] no key picture ") + picture);
        return;
    }
    objKlic->setAlpha(0);
    touch.getLocation(this, mPoint);
    onDragItem(picture, 1.2, -50)->setName(kSensorKey);
    if (frame == kRobotFirstKey) {
        for (const Screw& screw : kFirstKeyScrews)
            if (auto s = mGlobal.getSensor(screw.sensor); s && s->enabled()) enableSensor(screw.dropTarget);
    } else if (auto s = mGlobal.getSensor(kSecondKeyScrew.sensor); s && s->enabled()) {
        enableSensor(kSecondKeyScrew.dropTarget);
    }
}

// ----------------------------------------------------------------------------- taps

bool Strojovna::routeMachineTap(ISensor& sensor) {
    static constexpr std::array<TapRoute, 10> kTaps{{
        {"Tlac1", &Strojovna::tapButton},
        {"Tlac2", &Strojovna::tapButton},
        {"Mince", &Strojovna::tapCoin},
        {"MinceVen", &Strojovna::tapCoin},
        {"Sroub1", &Strojovna::tapScrew},
        {"Sroub2", &Strojovna::tapScrew},
        {"Sroub3", &Strojovna::tapScrew},
        {"Sroub4", &Strojovna::tapScrew},
        {kSensorMotor1, &Strojovna::tapMotor},
        {kSensorMotor2, &Strojovna::tapMotor},
    }};
    return route(*this, kTaps, sensor.name(), sensor);
}

// A released button: with the coin in and the robot idle the robot comes out with this button's
// key; a second release while it still holds that key out sends it back; else the gnome does not
// know what to do.
void Strojovna::tapButton(ISensor& sensor) {
    const bool first = sensor.name() == kSensorButton1;
    const int keyFrame = first ? kRobotFirstKey : kRobotSecondKey;
    if (TimelineMovie* button = (first ? animTlac1 : animTlac2).get()) button->gotoAndStop(1);
    if (animLED && animLED->currentFrame() == kLedLit && robotFrame() == kRobotIdle) {
        animLED->gotoAndStop(kLedDark);
        animRobot->gotoAndStop(keyFrame);
    } else if (robotFrame() == keyFrame && !draggingKey()) {
        sendRobotBack();
    } else {
        mGlobal.rekniNevim(2);
    }
}

void Strojovna::tapCoin(ISensor& sensor) {
    if (animMince) animMince->play();
    disableSensor(sensor.name());
}

void Strojovna::tapScrew(ISensor&) {
    mGlobal.rekniNevim(2);
}

void Strojovna::tapMotor(ISensor&) {
    if (animMotor) animMotor->play();
    disableSensor(kSensorMotor1);
    disableSensor(kSensorMotor2);
    animMotorBeh.reset();
}

// ----------------------------------------------------------------------------- the key's drop

// The key goes back to the robot's hand after every drop. Dropped on a screw it fits (by the key
// the robot holds out now), that screw turns and its two hot spots close; on any other hot spot but
// the key's own the gnome says no; where no hot spot lies nothing happens.
void Strojovna::dropKey(platform::Touch& touch) {
    if (objKlic) objKlic->setAlpha(1);
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::Bare);
    const std::string_view hit = target ? std::string_view(target->name()) : std::string_view();
    const Screw* turned = nullptr;
    if (robotFrame() == kRobotFirstKey) {
        for (const Screw& screw : kFirstKeyScrews)
            if (hit == screw.dropTarget) turned = &screw;
    } else if (hit == kSecondKeyScrew.dropTarget) {
        turned = &kSecondKeyScrew;
    }
    if (turned) {
        if (std::shared_ptr<TimelineMovie> movie = movieNamed(sprSceneStrojovna.get(), turned->movie)) movie->play();
        disableSensor(turned->dropTarget);
        disableSensor(turned->sensor);
    } else if (target && hit != kSensorKey) {
        mGlobal.rekniNevim(1);
    }
    for (const char* name : kDropTargets) disableSensor(name);
    // The drag ends through the base, which stops the picture's lift before it is released.
    removeDraggingObject();
}

} // namespace pellimor
