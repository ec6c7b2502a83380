/*
 * Runs the intro as a chain of shots, which are successive frames of one scene movie. Timeline
 * labels start the characters and the fades, and a cut steps the scene to its next frame. For the
 * two later cuts, a fade to dark carries a marker, and onZatmeni reads that marker to choose the
 * cut and fade back in. The player's part is the kennel, whose taps depend on the flags bTrha and
 * bStek.
 */
#include "scenes/Intro.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kLayerScene = "SceneAll";
constexpr const char* kTitleAmbience = "Logo/Q7Intro";
constexpr const char* kAmbience = "Intro/PellimorIntro";
constexpr const char* kSoundDog = "Intro/PesKnuci";
constexpr const char* kSensorBouda = "Bouda";
// Passed along with a fade and read back from lastScenePosition when "onZatmeni" arrives. "Leti"
// is also a timeline label, which starts the fade bearing that marker.
constexpr const char* kMarkerHouse = "Domek";
constexpr const char* kMarkerFlight = "Leti";
constexpr const char* kMarkerSpace = "Vesmir";

// The kennel, added when its shot is built; it waits for the gnome to hide in it.
constexpr LevelScene::SensorSpec kKennelSensors[] = {
    {kSensorBouda, 363, 796, 155, 131, false},
};

using LabelRoute = LevelScene::Route<Intro, TimelineMovie*>;

} // namespace

Intro::Intro() : LevelScene("Intro", Paralax::LayerStarsAndCovers, TouchForm::SimpleIgnoringPans) {}

void Intro::onInit() {
    LevelScene::onInit();
    // The title's loop carries on under the landing and fades out; the level's own starts at the cut.
    Global::stopAtmoLoop(kTitleAmbience, 6);
    addSceneLayer(kLayerScene, false);
    // Only logged: the level still runs, and the cuts test sceneMovie again and skip the step.
    if (!sceneMovie())
        log("[Intro] the scene layer \"SceneAll\" is no movie: it cannot cut between its shots");
    _layerScene->setScale(0.5);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addStars(860, 540, 0.5, 0.0001, 0);
    if (_layerHvezdy) _layerHvezdy->setScale(0.5);
    addBoky();
    // The covers stay hidden until the first cut shows them.
    showCovers(false);
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    updateParalax(0);
    Global::addAchievement("Intro");
    focusTo(0, 0, 0, false);
    setZoomEnabled(false);
}

void Intro::dispose() {
    // Three of the shot's movies are removed and disposed of before the base class clears up; for
    // the arrow just the reference is dropped.
    removeAndDispose(animSkret);
    removeAndDispose(animUfouni);
    removeAndDispose(animRaketa);
    animSipka.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- labels

void Intro::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"PristaniStart", &Intro::onPristaniStart},
        {"PristaniStrih", &Intro::onPristaniStrih},
        {"TestPes", &Intro::onTestPes},
        {"TestSipka", &Intro::onTestSipka},
        {"UfonTrha", &Intro::onUfonTrha},
        {"RaketaOdlet", &Intro::onRaketaOdlet},
        {"SkretVen", &Intro::onSkretVen},
        {"VBoude", &Intro::onVBoude},
        {"Stek", &Intro::onStek},
        {"BroukTop", &Intro::onBroukTop},
        {"UfouniPryc", &Intro::onUfouniPryc},
        {"Leti", &Intro::onLeti},
        {"onZatmeni", &Intro::onZatmeni},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Intro::onPristaniStart(TimelineMovie*) {
    mGlobal.zatmeni(true, 0.3);
}

// Makes the first cut and gathers the new shot's movies. Without a scene movie it returns before
// the fade-in, the sound and the focus.
void Intro::onPristaniStrih(TimelineMovie*) {
    TimelineMovie* scene = sceneMovie();
    if (!scene) return;
    // Must come before the lookups below, since child 0 is taken from the frame being entered.
    scene->nextFrame();
    scene->setTouchable(true);
    platform::DisplayObject* first = scene->childAt(0);
    platform::DisplayObjectContainer* shot = first ? first->asContainer() : nullptr;
    animRaketa = movieNamed(shot, "raketa");
    animUfouni = movieNamed(shot, "ufouni");
    animSkret = movieNamed(shot, "skret");
    animSipka = movieNamed(shot, "sipka");
    // The arrow waits here until "UfonTrha" plays it.
    if (animSipka) animSipka->stop();
    addSensors(*scene, kKennelSensors);
    showCovers(true);
    mGlobal.zatmeni(false, 0.2);
    updateParalax(0);
    Global::playAtmoLoop(kAmbience, 1, 3);
    // The view is set first and then sent on: the second value goes from 0.5 to -0.28 while 0.254
    // stays the same.
    focusTo(0, 0.5, 0.254, false, true);
    weekFocusTo(0, -0.28, 0.254, 9);
}

void Intro::onTestPes(TimelineMovie* movie) {
    // A draw below 0.3 sends the movie back to its start; otherwise it plays on.
    if (randomUnit() < 0.3 && movie) movie->gotoAndPlay(1);
}

void Intro::onTestSipka(TimelineMovie*) {
    // The arrow runs on while bTrha is set. After the kennel tap clears the flag, the next
    // "TestSipka" stops it.
    if (!bTrha && animSipka) animSipka->stop();
}

void Intro::onUfonTrha(TimelineMovie*) {
    if (animUfouni) animUfouni->nextFrame();
    if (animSipka) animSipka->play();
    // Opens the time in which a tap on the kennel moves the story on.
    bTrha = true;
}

void Intro::onRaketaOdlet(TimelineMovie*) {
    if (animRaketa) animRaketa->play();
}

void Intro::onSkretVen(TimelineMovie*) {
    if (animSkret) animSkret->play();
}

void Intro::onVBoude(TimelineMovie*) {
    enableSensor(kSensorBouda);
}

void Intro::onStek(TimelineMovie*) {
    // Lets the next kennel tap bark. The timer in onSensorTap calls this too, with a null movie,
    // which is not used.
    bStek = true;
}

void Intro::onBroukTop(TimelineMovie* movie) {
    if (!movie) return;
    movie->stop();
    // Stopping the outer movie is followed by stopAll on child 0, so the legs do not go on moving
    // under it.
    if (auto* legs = dynamic_cast<TimelineMovie*>(movie->childAt(0))) legs->stopAll();
}

void Intro::onUfouniPryc(TimelineMovie*) {
    mGlobal.zatmeni(true, 0.5, {}, kMarkerHouse);
}

void Intro::onLeti(TimelineMovie*) {
    mGlobal.zatmeni(true, 0.5, {}, kMarkerFlight);
}

void Intro::onZatmeni(TimelineMovie*) {
    // The cut is made here, when the fade reports back, and not in the label that began it.
    const std::string& marker = mGlobal.lastScenePosition;
    if (marker == kMarkerHouse) cutToHouse();
    else if (marker == kMarkerFlight) cutToFlight();
    // "Logo" or none after the entry fade, "Vesmir" after the fade-ins of the cuts: nothing.
}

void Intro::cutToHouse() {
    focusTo(0, 0, 0, false);
    setZoomEnabled(false);
    if (TimelineMovie* scene = sceneMovie()) scene->nextFrame();
    showCovers(false);
    // The new marker keeps the report of this fade-in from matching "Domek" again and cutting a
    // second time.
    mGlobal.zatmeni(false, 0.4, {}, kMarkerSpace);
}

void Intro::cutToFlight() {
    if (TimelineMovie* scene = sceneMovie()) scene->nextFrame();
    if (_layerHvezdy) {
        // The star layer, at scale 0.5 since entry, is moved, doubled in scale and given a quarter
        // turn for the flight.
        _layerHvezdy->center(1200, 740);
        _layerHvezdy->setScale(1);
        _layerHvezdy->setRotation(kHalfPi);
    }
    // A static member, so the value is shared and does not belong to this layer alone.
    Hvezdy::speed = 0.0001075;
    mGlobal.zatmeni(false, 0.4, {}, kMarkerSpace);
}

// ----------------------------------------------------------------------------- taps

void Intro::onSensorTap(ISensor& sensor) {
    if (sensor.name() != kSensorBouda) return;
    // Takes precedence over the bark. It advances the ufouni movie once, then clears the flag and
    // switches the kennel off.
    if (bTrha) {
        if (animUfouni) animUfouni->nextFrame();
        bTrha = false;
        disableSensor(kSensorBouda);
    } else if (bStek) {
        bStek = false;
        // Taps stay silent until the timer sets bStek again. A draw of 0.5 gives a delay of 750,
        // and the same draw for the sound below gives 0.4.
        setLevelTimeout(500 + 500 * randomUnit(), [this] { onStek(nullptr); });
        Global::playSound(kSoundDog, 0.2 + 0.4 * randomUnit());
    }
}

} // namespace pellimor
