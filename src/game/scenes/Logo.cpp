/*
 * Runs the title screen as a chain of timeline labels and one tap. onInit builds the layer, and
 * the label onZatmeni later starts the title movie. Label Logo stops the reporting movie and
 * enables the title's hot spot; a tap then plays the title again, and LogoPryc leaves the level.
 */
#include "scenes/Logo.h"

#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "gui/Menu.h"
#include "log.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Logo/Q7Intro";
constexpr const char* kLayerScene = "SceneLogo";
constexpr const char* kChildTitle = "Logo";
constexpr const char* kSensorLogo = "Logo";

// Both on top of the title's art; the title waits for its label.
constexpr LevelScene::SensorSpec kSensors[] = {
    {"BG", 0, 0, Scene::kPictureWidth, Scene::kPictureHeight},
    {kSensorLogo, 441, 264, 815, 607, false},
};

using LabelRoute = LevelScene::Route<Logo, TimelineMovie*>;

} // namespace

Logo::Logo() : LevelScene("Logo", Paralax::LayerStarsAndCovers, TouchForm::Simple) {}

void Logo::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 6);
    // Must come first: it sets _layerScene, which the steps below dereference, and throws when the
    // name is unknown.
    addSceneLayer(kLayerScene, false);
    addSensors(*_layerScene, kSensors);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0.2, 0.0001, 0);
    addBoky();
    showCovers(false);
    _layerScene->setTouchable(true);
    mGlobal.zatmeni(false, 1.6);
    gcHint();
    // A zero time step places the layers before the first frame.
    updateParalax(0);
}

TimelineMovie* Logo::titleMovie() const {
    return movieNamed(_layerScene.get(), kChildTitle).get();
}

// ----------------------------------------------------------------------------- labels

void Logo::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"onZatmeni", &Logo::onZatmeni},
        {"Logo", &Logo::onLogo},
        {"LogoPryc", &Logo::onLogoPryc},
    };
    // The cast gives null for another kind of object, so handlers check it. The result is dropped:
    // a label without a row does nothing here, not even try an exit.
    route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim));
}

void Logo::onZatmeni(TimelineMovie*) {
    if (TimelineMovie* title = titleMovie()) title->play();
}

void Logo::onLogo(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(kSensorLogo);
}

void Logo::onLogoPryc(TimelineMovie* movie) {
    if (movie) movie->stop();
    leaveBy("LogoPryc");
    if (const auto& menu = mGlobal.guiMenu) menu->close(true);
}

// ----------------------------------------------------------------------------- taps

void Logo::onSensorTap(ISensor& sensor) {
    // Taps on BG are logged too, then ignored.
    log("RELEASED " + sensor.name());
    if (sensor.name() != kSensorLogo) return;
    if (TimelineMovie* title = titleMovie()) title->play();
    Global::volumeAtmoLoop(kAmbience, 0.5, 6);
}

} // namespace pellimor
