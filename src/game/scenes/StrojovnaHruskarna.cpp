// The pear room beside the engine room: pears fall into the right vessel (at most eight) while a
// lever holds their flow open; the player closes the flow, drags the right vessel's pears into the
// left one, and a press on the empty right vessel sends the gnome into it, back to the engine room.
#include "scenes/Strojovna.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"

#include <algorithm>
#include <array>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kLayerPearRoom = "SceneHruskarna";
constexpr const char* kPicturePear = "Hruska";
constexpr const char* kSoundPearTaken = "Strojovna/HruskaVzani";
constexpr const char* kSoundPearPlaced = "Strojovna/HruskaPolozeni";
constexpr const char* kSensorRightVessel = "NadobaR";
constexpr const char* kSensorLeftVessel = "NadobaL";
constexpr const char* kSensorLeverClose = "Paka1";
constexpr const char* kSensorLeverOpen = "Paka2";
constexpr const char* kMarkerBackFromPearRoom = "DoSkla";

// The pear pictures of the right vessel by count: "H" and the count, the top one taken first.
constexpr int kFullVessel = 8;
constexpr std::array<const char*, kFullVessel> kPearPictures{"H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8"};

// The room's point that takes the engine room's centre on the screen.
constexpr double kRoomPivotX = 880;
constexpr double kRoomPivotY = 330;
// Below this line of the room a dropped pear is discarded; above it, it falls onto the line.
constexpr double kFloorY = 430;
// Drops right of this x fall into the right vessel, the others into the left, within their rims.
constexpr double kVesselsSplitX = 917;
constexpr double kRightVesselMinX = 1011, kRightVesselMaxX = 1110;
constexpr double kLeftVesselMinX = 650, kLeftVesselMaxX = 780;
// Where a falling pear's holder goes in the room's children: among the vessels' art.
constexpr int kFallingPearDepth = 13;
constexpr double kFallTime = 0.4;
constexpr double kPlacedSoundDelayMs = 350;

// All wait for the gnome's arrival. "Vypad" is made like the others and never switched on.
constexpr std::array<LevelScene::SensorSpec, 6> kPearRoomSensors{{
    {kSensorLeverClose, 645, 204, 72, 68, false},
    {kSensorLeverOpen, 658, 149, 72, 68, false},
    {"Vypad", 726, 176, 61, 68, false},
    {kSensorRightVessel, 986, 334, 161, 107, false},
    {kSensorLeftVessel, 619, 320, 208, 107, false},
    {"P3", 827, 448, 104, 78, false},
}};
constexpr std::array<const char*, 4> kOpenOnArrival{kSensorLeverClose, kSensorLeftVessel, kSensorRightVessel,
                                                    "P3"};

using LabelRoute = LevelScene::Route<Strojovna, TimelineMovie*>;
using TapRoute = LevelScene::Route<Strojovna, ISensor&>;
using PressRoute = LevelScene::Route<Strojovna, platform::Touch&, ISensor&>;

} // namespace

void Strojovna::initSceneHruskarna() {
    States::Kompotarna.ufonOpravuje = false;
    if (sprSceneHruskarna) return;
    sprSceneHruskarna = addSceneLayer(kLayerPearRoom, true);
    animPosuvnik = movieNamed(sprSceneHruskarna.get(), "Posuvnik");
    animDekl = movieNamed(sprSceneHruskarna.get(), "Dekl");
    animPadaji = movieNamed(sprSceneHruskarna.get(), "Padaji");
    addSensors(*sprSceneHruskarna, kPearRoomSensors);
    // "BG" stays on: the engine room's, in the hidden room, where it takes no touches.
    mGlobal.disableAllSensors();
    sprSceneHruskarna->setPivotX(kRoomPivotX);
    sprSceneHruskarna->setPivotY(kRoomPivotY);
    sprSceneHruskarna->setScale(0.5);
}

// The pears still falling into a vessel go first, tweens and all, so that no tween runs on a holder
// the room no longer holds and no landing counts a pear into a room that is gone. The room's hot
// spots leave the display with it and stay registered, off.
void Strojovna::releasePearRoom() {
    platform::Juggler& clock = frameClock();
    for (const std::shared_ptr<platform::DisplayObjectContainer>& holder : mFallingPears) {
        clock.removeTweens(holder.get());
        holder->removeFromParent(true);
    }
    mFallingPears.clear();
    if (_layerScene == sprSceneHruskarna) _layerScene.reset();
    removeAndDispose(sprSceneHruskarna);
    animPosuvnik.reset();
    animDekl.reset();
    animPadaji.reset();
}

platform::DisplayObject* Strojovna::pearPicture(int count) const {
    if (!sprSceneHruskarna || count < 1 || count > kFullVessel) return nullptr;
    return sprSceneHruskarna->getChildByName(kPearPictures[static_cast<std::size_t>(count - 1)]);
}

bool Strojovna::isPearVessel(const std::string& name) const {
    return name == kSensorRightVessel || name == kSensorLeftVessel;
}

void Strojovna::novaHruska() {
    if (!sprSceneHruskarna) return;
    if (numHrusky < kFullVessel) ++numHrusky;
    // A missing picture only counts.
    if (platform::DisplayObject* pear = pearPicture(numHrusky)) {
        frameClock().removeTweens(pear);
        levelTween(pear, 0.15, platform::Transitions::EASE_IN).animate("alpha", 1);
    }
}

// ----------------------------------------------------------------------------- labels

bool Strojovna::routePearRoomLabel(TimelineMovie* movie, const std::string& label) {
    static constexpr std::array<LabelRoute, 7> kLabels{{
        {"SkretHrusky", &Strojovna::onSkretHrusky},
        {"Paka1", &Strojovna::onPaka1},
        {"Paka2", &Strojovna::onPaka2},
        {"TestHruska", &Strojovna::onTestHruska},
        {"NovaHruska", &Strojovna::onNovaHruska},
        {"HruskaVKosi", &Strojovna::onHruskaVKosi},
        {"SkretDoNadoby", &Strojovna::onSkretDoNadoby},
    }};
    return route(*this, kLabels, label, movie);
}

// The gnome has arrived: the lever, the vessels and the walk point open.
void Strojovna::onSkretHrusky(TimelineMovie* movie) {
    if (movie) movie->stop();
    for (const char* name : kOpenOnArrival) enableSensor(name);
}

// The slider is back at the open flow: the pears fall again and the lever can close it.
void Strojovna::onPaka1(TimelineMovie* movie) {
    if (animPadaji) animPadaji->play();
    enableSensor(kSensorLeverClose);
    if (movie) movie->stop();
}

void Strojovna::onPaka2(TimelineMovie* movie) {
    enableSensor(kSensorLeverOpen);
    if (movie) movie->stop();
}

// The falling pears' decision point: with the flow closed they stop here.
void Strojovna::onTestHruska(TimelineMovie*) {
    if (!bHruskyPadaji && animPadaji) animPadaji->stop();
}

void Strojovna::onNovaHruska(TimelineMovie*) {
    novaHruska();
}

// A pear's art has ended in a vessel: its movie goes. Only a movie named as the right vessel adds a
// pear; a dropped pear's picture never bears that name.
void Strojovna::onHruskaVKosi(TimelineMovie* movie) {
    if (!movie) return;
    if (movie->name() == kSensorRightVessel) novaHruska();
    movie->removeFromParent(true);
}

void Strojovna::onSkretDoNadoby(TimelineMovie*) {
    mGlobal.zatmeni(true, 0.4, {}, kMarkerBackFromPearRoom, true);
}

// ----------------------------------------------------------------------------- taps

bool Strojovna::routePearRoomTap(ISensor& sensor) {
    static constexpr std::array<TapRoute, 3> kTaps{{
        {kSensorLeverClose, &Strojovna::tapLever},
        {kSensorLeverOpen, &Strojovna::tapLever},
        {"P3", &Strojovna::tapNo},
    }};
    return route(*this, kTaps, sensor.name(), sensor);
}

// The slider and the lid move; the lever's other end opens when their art reaches its label.
void Strojovna::tapLever(ISensor& sensor) {
    if (animPosuvnik) animPosuvnik->play();
    if (animDekl) animDekl->play();
    disableSensor(sensor.name());
    bHruskyPadaji = sensor.name() == kSensorLeverOpen;
}

// ----------------------------------------------------------------------------- presses

bool Strojovna::routePearRoomPress(platform::Touch& touch, ISensor& sensor) {
    static constexpr std::array<PressRoute, 2> kPresses{{
        {kSensorRightVessel, &Strojovna::pressRightVessel},
        {kSensorLeftVessel, &Strojovna::pressLeftVessel},
    }};
    return route(*this, kPresses, sensor.name(), touch, sensor);
}

// An empty right vessel takes the gnome once the flow is closed and the last pears have stopped;
// otherwise its top pear is taken out and dragged.
void Strojovna::pressRightVessel(platform::Touch& touch, ISensor& sensor) {
    if (numHrusky < 1) {
        const bool pearsFalling = animPadaji && animPadaji->isPlaying();
        if (!pearsFalling && !bHruskyPadaji) {
            if (std::shared_ptr<TimelineMovie> gnome = movieNamed(sprSceneHruskarna.get(), "SkretHrusky"))
                gnome->play();
            mGlobal.disableAllSensors();
        } else {
            mGlobal.rekniNevim(2);
        }
        return;
    }
    // A missing picture leaves the count as it is.
    if (platform::DisplayObject* pear = pearPicture(numHrusky)) {
        --numHrusky;
        frameClock().removeTweens(pear);
        pear->setAlpha(0);
    }
    pressLeftVessel(touch, sensor);
}

void Strojovna::pressLeftVessel(platform::Touch& touch, ISensor&) {
    if (!Assets::hasTimelineObject(kPicturePear)) {
        log(std::string("[Strojovna] no pear picture ") + kPicturePear);
        return;
    }
    touch.getLocation(this, mPoint);
    onDragItem(kPicturePear, 1.2, -50);
    Global::playSound(kSoundPearTaken, 1);
}

// ----------------------------------------------------------------------------- the pear's drop

// The drop point is the finger raised by the picture's lift, in the room's space. Below the
// vessels' floor the pear is discarded (one from the right vessel goes back into it); otherwise its
// holder stays in the room and falls onto the floor line of the vessel nearest the drop, where a
// pear landing in the right vessel counts once its fall ends.
void Strojovna::dropPear(platform::Touch& touch, bool fromRightVessel) {
    const platform::Point stagePoint = dropPointOf(touch, DropRule::RaisedUnscaled);
    // The drag ends through the base, which stops the picture's lift first.
    std::shared_ptr<platform::DisplayObjectContainer> holder = takeDraggingObject();
    if (!holder) return;
    if (platform::DisplayObject* picture = holder->childAt(0)) {
        picture->setScale(1);
        picture->setY(0);
    }
    platform::DisplayObjectContainer* room = sprSceneHruskarna.get();
    platform::Point p{0, 0};
    if (room) room->globalToLocal(stagePoint, p);
    if (!room || p.y > kFloorY) {
        holder->removeFromParent(true);
        setZoomEnabled(true);
        if (!room) return;
        Global::playSound(kSoundPearPlaced, 1);
        if (fromRightVessel) novaHruska();
        return;
    }
    const bool intoRightVessel = p.x > kVesselsSplitX;
    const double landX = intoRightVessel ? std::clamp(p.x, kRightVesselMinX, kRightVesselMaxX)
                                         : std::clamp(p.x, kLeftVesselMinX, kLeftVesselMaxX);
    room->addChildAt(holder, kFallingPearDepth);
    holder->setX(p.x);
    holder->setY(p.y);
    std::function<void()> landed;
    if (intoRightVessel) landed = [this] { novaHruska(); };
    levelTween(holder.get(), kFallTime, platform::Transitions::EASE_IN, std::move(landed))
        .animate("x", landX)
        .animate("y", kFloorY)
        .animate("rotation", 4 - 4 * randomUnit());
    setLevelTimeout(kPlacedSoundDelayMs, [] { Global::playSound(kSoundPearPlaced, 1); });
    if (auto* picture = dynamic_cast<TimelineMovie*>(holder->childAt(0))) picture->play();
    mFallingPears.push_back(std::move(holder));
    setZoomEnabled(true);
}

} // namespace pellimor
