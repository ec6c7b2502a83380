#include "scenes/Konec.h"

#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Tween.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kSoundOutro = "Konec/PellimorOutro2";
constexpr const char* kLayerScene = "SceneKonec";
constexpr const char* kLabelTitulkyEnd = "TitulkyEnd";
// The cut markers, written by the fades to black, and the markers of the fades back in.
constexpr const char* kMarkerOdlet = "Odlet";
constexpr const char* kMarkerLet1 = "Let1";
constexpr const char* kMarkerLet2 = "Let2";
constexpr const char* kMarkerPrilet = "Prilet";
constexpr const char* kMarkerOdletB = "OdletB";
constexpr const char* kMarkerLet1B = "Let1B";
constexpr const char* kMarkerLet2B = "Let2B";
constexpr const char* kMarkerPriletB = "PriletB";

constexpr double kCutFadeIn = 0.9;

using LabelRoute = LevelScene::Route<Konec, TimelineMovie*>;
using CutRoute = LevelScene::Route<Konec>;

} // namespace

Konec::Konec() : LevelScene("Konec", Paralax::LayerStarsAndCovers, TouchForm::Simple) {}

void Konec::onInit() {
    LevelScene::onInit();
    Global::playSound(kSoundOutro, 1);
    addSceneLayer(kLayerScene, false);
    addQuadSensor(*_layerScene, "BG", 0, 0, kPictureWidth, kPictureHeight);
    AnimSkretLayer = _layerScene;
    addDriftingStars();
    addBoky();
    showCovers(false);
    mGlobal.zatmeni(false, 3.6);
    gcHint();
    updateParalax(0);
}

void Konec::dispose() {
    // The sky keeps the speed it has; the next level sets its own.
    if (tweenHvezdy) stopLevelTween(tweenHvezdy);
    tweenHvezdy = nullptr;
    mCreditsReporter.reset();
    LevelScene::dispose();
}

// ----------------------------------------------------------------------------- labels

void Konec::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"Let1", &Konec::onLet1},
        {"Tma1", &Konec::onTma1},
        {"Usina", &Konec::onUsina},
        {"PristavaDoma", &Konec::onPristavaDoma},
        {"Titulky", &Konec::onTitulky},
        {kLabelTitulkyEnd, &Konec::onTitulkyEnd},
        {"onZatmeni", &Konec::onZatmeni},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Konec::onLet1(TimelineMovie*) {
    cut(1.2, kMarkerOdlet);
}

void Konec::onTma1(TimelineMovie*) {
    cut(1.2, kMarkerLet1);
}

void Konec::onUsina(TimelineMovie*) {
    cut(2.4, kMarkerLet2);
}

void Konec::onPristavaDoma(TimelineMovie*) {
    cut(1.2, kMarkerPrilet);
    // The ending becomes the resume point, which no menu slot shows.
    Global::addAchievement("Konec");
}

void Konec::onZatmeni(TimelineMovie*) {
    // Only the end of a cut's own fade to black shows the next shot; the ends of the fades back in
    // (their markers end in "B") and of the entry fade start nothing.
    static constexpr CutRoute kCuts[] = {
        {kMarkerOdlet, &Konec::showDeparture},
        {kMarkerLet1, &Konec::showFlight},
        {kMarkerLet2, &Konec::showDozing},
        {kMarkerPrilet, &Konec::showLanding},
    };
    route(*this, kCuts, mGlobal.lastScenePosition);
}

void Konec::cut(double time, const char* marker) {
    mGlobal.zatmeni(true, time, {}, marker);
}

void Konec::fadeIn(const char* marker) {
    mGlobal.zatmeni(false, kCutFadeIn, {}, marker);
}

void Konec::showDeparture() {
    if (TimelineMovie* scene = sceneMovie()) scene->nextFrame();
    fadeIn(kMarkerOdletB);
    // The fast flight.
    if (_layerHvezdy) {
        _layerHvezdy->center(1200, 740);
        _layerHvezdy->setRotation(kHalfPi);
    }
    Hvezdy::rotSpeed = 0;
    Hvezdy::speed = -250 * (2.5e-7 + Hvezdy::defaultSpeed());
}

void Konec::showFlight() {
    if (std::shared_ptr<TimelineMovie> flight = movieAt(sceneMovie(), 0)) flight->play();
    fadeIn(kMarkerLet1B);
    Hvezdy::rotSpeed = 0.0001;
    Hvezdy::speed = 0;
}

void Konec::showDozing() {
    if (TimelineMovie* scene = sceneMovie()) scene->nextFrame();
    fadeIn(kMarkerLet2B);
    Hvezdy::rotSpeed = 0.0001;
    Hvezdy::speed = 0;
    showCovers(false);
}

void Konec::showLanding() {
    showCovers(true);
    if (TimelineMovie* scene = sceneMovie()) scene->nextFrame();
    fadeIn(kMarkerPriletB);
}

// ----------------------------------------------------------------------------- credits

void Konec::turnStarsTo(double rotSpeed, double time, std::function<void()> then) {
    // A second start of the credits replaces the running tween instead of leaving it turning.
    if (tweenHvezdy) stopLevelTween(tweenHvezdy);
    platform::Tween& tween = levelTween(Hvezdy::values(), time, platform::Transitions::EASE_IN_OUT,
                                        [this, then = std::move(then)] {
                                            tweenHvezdy = nullptr;
                                            if (then) then();
                                        });
    tween.animate("rotSpeed", rotSpeed);
    tweenHvezdy = &tween;
}

void Konec::onTitulky(TimelineMovie* movie) {
    mCreditsReporter = movie ? movie->sharedFromThis() : nullptr;
    turnStarsTo(0.001, 20, [this] {
        onAnimLabel(dynamic_cast<TimelineMovie*>(mCreditsReporter.lock().get()), kLabelTitulkyEnd);
    });
}

void Konec::onTitulkyEnd(TimelineMovie*) {
    turnStarsTo(0.0003, 16);
    // The reporter of "Titulky" plays on, unless a cut has released it meanwhile.
    const std::shared_ptr<platform::DisplayObject> reporter = mCreditsReporter.lock();
    if (auto* movie = dynamic_cast<TimelineMovie*>(reporter.get()); movie && movie->parent()) movie->play();
}

} // namespace pellimor
