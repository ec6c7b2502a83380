/*
 * Runs a small puzzle whose progress lies mostly in the current frames of its movies. A tap puts a
 * movie on a frame, the animation reports labels as it plays, and the label handlers choose the
 * next frame and switch hot spots on. Repeated "Zalita" labels bring out the bone, the bone
 * dropped on Jezevec puts him in frame 7, and that frame lets a tap on Tabak begin the ending.
 * Labels that the table does not know are passed to leaveBy.
 */
#include "scenes/Nora.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/display/Touch.h"

#include <cmath>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Nora/MusicJezevec";
constexpr const char* kLayerScene = "NoraVse";

constexpr const char* kSensorVoda = "Voda";
constexpr const char* kSensorPes = "Pes";
constexpr const char* kSensorTabak = "Tabak";
constexpr const char* kSensorJezevec = "Jezevec";
constexpr const char* kSensorKost = "Kost";
constexpr const char* kDragKost = "Kost";

// "BG" lies on top of the art here; the drop test takes the last registered hot spot first.
constexpr LevelScene::SensorSpec kSensors[] = {
    {"BG", 0, 0, Scene::kPictureWidth, Scene::kPictureHeight},
    {kSensorVoda, 132, 678, 184, 132},
    {kSensorPes, 749, 672, 184, 153, false},
    {kSensorTabak, 1377, 798, 76, 94, false},
    {kSensorJezevec, 1051, 786, 299, 154, false},
    {kSensorKost, 904, 432, 141, 108, false},
};

// The zoom of every camera call of this level.
constexpr double kZoom = 0.2549019607843134;
// The wetting that shows the bone.
constexpr int kBoneWetting = 3;

using TapRoute = LevelScene::Route<Nora, ISensor&>;
using LabelRoute = LevelScene::Route<Nora, TimelineMovie*>;

// Accepts a null movie, so a picture absent from the layer costs its animation but does not stop
// the handlers.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

} // namespace

Nora::Nora() : LevelScene("Nora", Paralax::LayerAndCovers, TouchForm::Full) {}

void Nora::onInit() {
    LevelScene::onInit();
    addSceneLayer(kLayerScene, true);
    _layerScene->setScale(0.5);

    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animPes = movieNamed(layer, "Pes");
    animJezevec = movieNamed(layer, "Jezevec");
    animHubka = movieNamed(layer, "Hubka");
    animTabak = movieNamed(layer, "Tabak");
    sprKost = spriteNamed(layer, "Kost");
    if (sprKost) {
        // Hidden until onZalita shows it. The sprite takes no touches itself; dragging starts from
        // the hot spot of the same name.
        sprKost->setVisible(false);
        sprKost->setTouchable(false);
    }

    addSensors(*_layerScene, kSensors);
    Global::playAtmoLoop(kAmbience, 1, 3);
    AnimSkretLayer = _layerScene;
    mGlobal.zatmeni(false, 0.6);
    gcHint();
    addBoky();
    updateParalax(0);
    Global::addAchievement("Nora");

    // The view starts at the top of the picture and pans down at once, without the soft start.
    focusTo(0, 2, kZoom, false);
    setFocusCam(1);
    weekFocusTo(0, -1, kZoom, 2);
    setFocusACStart(1.8);
}

void Nora::dispose() {
    // The scene's own movies go before the base class disposes of the rest.
    removeAndDispose(animPes);
    removeAndDispose(animJezevec);
    removeAndDispose(animHubka);
    removeAndDispose(animTabak);
    removeAndDispose(sprKost);
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- touches

void Nora::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    if (sensor.name() != kSensorKost) return;
    touch.getLocation(this, mPoint);
    // The bone in the scene vanishes while its picture is dragged; dropKost shows it again after a
    // miss.
    if (sprKost) sprKost->setVisible(false);
    onDragItem(kDragKost, 1.2, -50);
}

bool Nora::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    // Here the drop, too, needs a touch that did not pan the camera.
    if (bWasMoving) return true;
    if (sensor.name() == kSensorKost && draggingObject) {
        dropKost(touch);
        return true;
    }
    static constexpr TapRoute kTaps[] = {
        {kSensorVoda, &Nora::tapVoda},
        {kSensorPes, &Nora::tapPes},
        {kSensorJezevec, &Nora::tapJezevec},
        {kSensorTabak, &Nora::tapTabak},
    };
    route(*this, kTaps, sensor.name(), sensor);
    return true;
}

void Nora::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    // Movement is handed on only for a dragged bone; on other hot spots it is dropped here.
    if (sensor.name() == kSensorKost && draggingObject) LevelScene::onTouchMoved(touch, sensor);
}

void Nora::dropKost(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (target && target->name() == kSensorJezevec) {
        // Frame 7 doubles as the record that he has the bone: tapTabak tests for it, and
        // tapJezevec leaves frames from 5 up alone.
        stopAt(animJezevec, 7);
        disableSensor(kSensorKost);
        disableSensor(kSensorJezevec);
    } else if (sprKost) {
        // After a miss the hot spot is still on, so the bone can be picked up again.
        sprKost->setVisible(true);
    }
    removeDraggingObject();
}

void Nora::tapVoda(ISensor&) {
    if (frameOf(animPes) != 2) return;
    stopAt(animPes, 5);
    // Both stay off until "PesStoji" returns animPes to frame 2, the only frame in which he
    // accepts a tap.
    disableSensor(kSensorTabak);
    disableSensor(kSensorPes);
    bNapity = true;
}

void Nora::tapPes(ISensor&) {
    if (frameOf(animPes) != 2) return;
    // The drink is spent by one tap: the first after the water gives frame 3, the next without
    // water frame 4.
    stopAt(animPes, bNapity ? 3 : 4);
    bNapity = false;
}

void Nora::tapJezevec(ISensor&) {
    if (frameOf(animJezevec) >= 5) return;
    // Picks frame 5 or 6: a draw of 0.4 gives 5 + 0, one of 0.7 gives 5 + 1. Frame 7 is kept for
    // the bone.
    stopAt(animJezevec, 5 + static_cast<int>(std::floor(2 * randomUnit())));
}

void Nora::tapTabak(ISensor&) {
    // The first tap only moves Tabak from frame 1 to 2; a later one counts once Jezevec is in
    // frame 7.
    if (frameOf(animTabak) == 1) {
        stopAt(animTabak, 2);
        return;
    }
    if (frameOf(animJezevec) != 7) return;
    stopAt(animPes, 6);
    disableSensor(kSensorTabak);
    disableSensor(kSensorPes);
    setLevelTimeout(2000, [this] { weekFocusTo(0, 2, kZoom, 5); });
}

// ----------------------------------------------------------------------------- labels

void Nora::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"Vrci", &Nora::onVrci},
        {"Vzbuzeny", &Nora::onVzbuzeny},
        {"PesStoji", &Nora::onPesStoji},
        {"TabakPovolit", &Nora::onTabakPovolit},
        {"Zalita", &Nora::onZalita},
        {"Hubka", &Nora::onHubka},
        {"TabakPryc", &Nora::onTabakPryc},
        {"PristaniStart", &Nora::onPristaniStart},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Nora::onVrci(TimelineMovie*) {
    // Frames 2 to 4, a draw of 0.5 giving 2 + 1 = 3. All lie below 5, so tapJezevec still answers
    // in them.
    stopAt(animJezevec, 2 + static_cast<int>(std::floor(3 * randomUnit())));
}

void Nora::onVzbuzeny(TimelineMovie*) {
    stopAt(animJezevec, 2);
    enableSensor(kSensorJezevec);
}

void Nora::onPesStoji(TimelineMovie*) {
    stopAt(animPes, 2);
    enableSensor(kSensorPes);
    // In frame 3, set by onTabakPryc, Tabak is done with and its hot spot must not come back.
    if (frameOf(animTabak) < 3) enableSensor(kSensorTabak);
}

void Nora::onTabakPovolit(TimelineMovie*) {
    enableSensor(kSensorTabak);
}

void Nora::onZalita(TimelineMovie*) {
    // Tested for equality, so only the third wetting shows the bone; a fourth cannot bring it back
    // after it has been given away.
    if (++nZaliti == kBoneWetting && sprKost) {
        sprKost->setVisible(true);
        // Starts transparent, so that the tween has something to fade in from.
        sprKost->setAlpha(0);
        levelTween(sprKost.get(), 0.5, platform::Transitions::EASE_OUT).animate("alpha", 1);
        enableSensor(kSensorKost);
    }
    // Each wetting, not only the third, plays the inner movie on until onHubka moves it to frame
    // 2.
    if (frameOf(animHubka) == 1)
        if (std::shared_ptr<TimelineMovie> inner = movieAt(animHubka.get(), 0)) inner->play();
}

void Nora::onHubka(TimelineMovie*) {
    stopAt(animHubka, 2);
}

void Nora::onTabakPryc(TimelineMovie*) {
    stopAt(animTabak, 3);
}

void Nora::onPristaniStart(TimelineMovie*) {
    // A fade to black that names no level; nothing in this level fades back in.
    mGlobal.zatmeni(true, 0.3);
}

} // namespace pellimor
