/*
 * Drives a picture whose story runs in its timelines: a tap moves a movie to another frame, a
 * label reached by a timeline comes back through onAnimLabel, and its handler moves further movies
 * or switches the next hot spot on. Progress lives mostly in the movies' current frames, which the
 * handlers compare with fixed numbers, so a change to a timeline's frames has to be matched here.
 * onInit builds the layer first, then fetches the movies by name, then registers the hot spots.
 * The beetles' hot spots are moved from carrier to carrier as the timelines place them.
 */
#include "scenes/Sopouch.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Sopouch/Sopouch";
constexpr const char* kLayerScene = "SceneSopouch";

constexpr const char* kSensorP0 = "P0";
constexpr const char* kSensorLenoch = "Lenoch";
constexpr const char* kSensorKamen = "Kamen";
constexpr const char* kSensorBlitka = "Blitka";
constexpr const char* kSensorMuchaHouba = "MuchaHouba";
constexpr const char* kSensorPoskok = "Poskok";
// These three names are shared with the timelines: onAddNamedObject looks up the hot spot by the
// name of the object just placed, so both sides must be spelled alike.
constexpr const char* kSensorKlik1 = "Klik1";
constexpr const char* kSensorKlik2 = "Klik2";
constexpr const char* kSensorKlik3 = "Klik3";
constexpr const char* kSensorKokon = "Kokon";
constexpr const char* kSensorPavucina = "Pavucina";
constexpr const char* kSensorHlava = "Hlava";

constexpr const char* kSoundPavucina = "Sopouch/Pavucina";
constexpr const char* kSoundKlik1 = "Sopouch/Brouk2E36";
constexpr const char* kSoundKlik2 = "Sopouch/Brouk2E37";
constexpr const char* kSoundKlik3 = "Sopouch/Brouk2E38";
constexpr const char* kSoundKsicht = "Sopouch/Ksicht";

constexpr const char* kChildHromadka = "Hromadka";
constexpr const char* kNameBrouk3a = "Brouk3a";

// The hot spots in art space, "BG" first (it goes under the picture). The beetles' rectangles are
// in the space of the carrier that each rides in once fitted.
constexpr double kKlikX = -31, kKlikY = -60, kKlikW = 56, kKlikH = 104;
// The flag after the rectangle says whether the hot spot starts switched on. Those with false wait
// for enableSensor, called by a label handler or, for the beetles, by onAddNamedObject.
constexpr LevelScene::SensorSpec kSensors[] = {
    {kSensorP0, 919, 674, 506, 132, true, 0.286234}, // switched off once all are in
    {kSensorLenoch, 234, 342, 88, 146},
    {kSensorKamen, 340, 832, 61, 71},
    {kSensorBlitka, 204, 620, 105, 106, false},
    {kSensorMuchaHouba, 456, 857, 82, 78, false},
    {kSensorPoskok, 1021, 619, 136, 230, false},
    {kSensorKlik3, kKlikX, kKlikY, kKlikW, kKlikH},
    {kSensorKlik2, kKlikX, kKlikY, kKlikW, kKlikH, false},
    {kSensorKlik1, kKlikX, kKlikY, kKlikW, kKlikH, false},
    {kSensorKokon, 1258, 652, 90, 145, false},
    {kSensorPavucina, 1193, 79, 274, 237},
    {kSensorHlava, 527, 94, 64, 75},
};

// Where the cobweb scales about, in the layer.
constexpr double kPavucinaPivotX = 1460, kPavucinaPivotY = 193;
// Beetle 1's path frame at which a hit sends its carrier to the far fall, on each route.
constexpr int kFirstRouteBound = 106;
constexpr int kSecondRouteBound = 234;

using TapRoute = LevelScene::Route<Sopouch, ISensor&>;
using LabelRoute = LevelScene::Route<Sopouch, TimelineMovie*>;

} // namespace

Sopouch::Sopouch() : LevelScene("Sopouch", Paralax::LayerAndCovers, TouchForm::Full) {
    // A finger that began on a hot spot acts on release even when the hot spot went off meanwhile.
    mEndedNeedsEnabled = false;
}

void Sopouch::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 3);
    // This has to come first, as all that follows reads _layerScene, and the next line does so
    // unchecked.
    addSceneLayer(kLayerScene, true);
    _layerScene->setScale(0.5);

    const platform::DisplayObjectContainer* layer = _layerScene.get();
    // animHromadka is missing from these look-ups because onAddNamedObject fills it when a
    // timeline places the heap.
    animSkret = movieNamed(layer, "Skret");
    animRoury = movieNamed(layer, "Roury");
    animLenoch = movieNamed(layer, "Lenoch");
    animKamen = movieNamed(layer, "Kamen");
    animBrouk1 = movieNamed(layer, "Brouk1");
    animBrouk2 = movieNamed(layer, "Brouk2");
    animBrouk3a = movieNamed(layer, kNameBrouk3a);
    animBrouk3b = movieNamed(layer, "Brouk3b");
    animBlitka = movieNamed(layer, "Blitka");
    animMucha = movieNamed(layer, "Mucha");
    animPavucina = movieNamed(layer, "Pavucina");
    animPavouk = movieNamed(layer, "Pavouk");
    animHlava = movieNamed(layer, "Hlava");

    // The beetles' hot spots ride inside them.
    for (const auto& beetle : {animBrouk1, animBrouk2, animBrouk3a, animBrouk3b})
        if (beetle) beetle->setTouchable(true);
    // Both walks of beetle 3 are held here. onBroukSpadl starts the second one once the beetle has
    // fallen from the first.
    if (animBrouk3b) animBrouk3b->stop();
    if (animBrouk3a) animBrouk3a->stopAll();

    if (animPavucina) {
        // Pivot and position get the same point, so at scale 1 the picture stays where it was
        // drawn and the twitch shrinks it towards that point. At 0.995 a spot at x 1260 moves to
        // 1460 - 200 * 0.995 = 1261.
        animPavucina->setPivotX(kPavucinaPivotX);
        animPavucina->setPivotY(kPavucinaPivotY);
        animPavucina->setX(kPavucinaPivotX);
        animPavucina->setY(kPavucinaPivotY);
    }

    addBGSensorBelow(*_layerScene);
    // The hot spots are registered after the layer is built, so a carrier placed during the build
    // could not find its own; beetle 3 is therefore fitted by hand below.
    addSensors(*_layerScene, kSensors);
    // Beetle 3 stands with its hot spot from the start.
    if (std::shared_ptr<TimelineMovie> carrier = movieAt(animBrouk3a.get(), 0))
        if (std::shared_ptr<ISensor> klik3 = mGlobal.getSensor(kSensorKlik3))
            carrier->addChild(klik3->displayObject().sharedFromThis());
    // onSkretDole switches it on when the gnome is ready, and tapP0 switches it off again.
    disableSensor(kSensorP0);

    AnimSkretLayer = _layerScene;
    gcHint();
    addBoky();
    updateParalax(0);
    Global::addAchievement("Sopouch");
    focusTo(0, 1.9990702070608695, 0.25490195670239646, false);
    weekFocusTo(0, 0.5, 0.25490195670239646, 2);
}

void Sopouch::dispose() {
    // Every movie field of the class is listed. A new one belongs here too, or it would hold its
    // movie for as long as the level object lives.
    for (auto* field : {&animSkret, &animRoury, &animLenoch, &animKamen, &animBrouk1, &animBrouk2, &animBrouk3a,
                        &animBrouk3b, &animBlitka, &animMucha, &animHromadka, &animPavucina, &animPavouk,
                        &animHlava})
        field->reset();
    LevelScene::dispose();
}

void Sopouch::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    const std::string& name = object->name();
    if (name == kChildHromadka) {
        // Each placement replaces the pointer, so the frame tests read the heap placed last. An
        // object that is no movie leaves it null.
        animHromadka = std::dynamic_pointer_cast<TimelineMovie>(object);
        return;
    }
    if (name != kSensorKlik1 && name != kSensorKlik2 && name != kSensorKlik3) return;
    // A carrier placed while the layer is built finds no hot spot yet and stays without one.
    std::shared_ptr<ISensor> sensor = mGlobal.getSensor(name);
    // The hot spot becomes a child of the carrier and so moves with it; an object that cannot hold
    // children is passed over.
    platform::DisplayObjectContainer* carrier = object->asContainer();
    if (!sensor || !carrier) return;
    carrier->addChild(sensor->displayObject().sharedFromThis());
    // The carrier must accept touches itself, or none would reach the hot spot inside it.
    carrier->setTouchable(true);
    // For "Klik1" and "Klik2", which start switched off, this is the step that makes the beetle
    // tappable.
    enableSensor(name);
}

// ----------------------------------------------------------------------------- touches

void Sopouch::onTouchBegan(platform::Touch&, ISensor& sensor) {
    // Every press on the cobweb acts, whether or not the touch goes on to pan the camera.
    if (sensor.name() == kSensorPavucina) pressPavucina();
}

bool Sopouch::onTouchEnded(platform::Touch&, ISensor& sensor) {
    // A touch that panned the camera taps nothing.
    if (bWasMoving) return true;
    static constexpr TapRoute kTaps[] = {
        {kSensorP0, &Sopouch::tapP0},
        {kSensorKlik1, &Sopouch::tapKlik1},
        {kSensorKlik2, &Sopouch::tapKlik2},
        {kSensorKlik3, &Sopouch::tapKlik3},
        {kSensorLenoch, &Sopouch::tapLenoch},
        {kSensorKamen, &Sopouch::tapKamen},
        {kSensorMuchaHouba, &Sopouch::tapMuchaHouba},
        {kSensorBlitka, &Sopouch::tapBlitka},
        {kSensorPoskok, &Sopouch::tapPoskok},
        {kSensorKokon, &Sopouch::tapKokon},
        {kSensorHlava, &Sopouch::tapHlava},
    };
    // The result is dropped, so a hot spot without an entry does nothing on release. "Pavucina" is
    // left out because it has already acted on the press.
    route(*this, kTaps, sensor.name(), sensor);
    return true;
}

void Sopouch::pressPavucina() {
    Global::playSound(kSoundPavucina, 0.5 + 0.5 * randomUnit());
    // Frame 1 is the spider at home. Once onPavoukVen has set it playing and it has left that
    // frame, a press brings the spoken answer instead of the twitch.
    if (frameOf(animPavouk) == 1) {
        // The scale is set outright, not multiplied, so quick presses do not add up and whichever
        // timeout fires restores full size.
        if (animPavucina) animPavucina->setScale(0.995);
        setLevelTimeout(20, [this] { resetPavucina(); });
    } else {
        mGlobal.rekniNe();
    }
}

void Sopouch::resetPavucina() {
    if (animPavucina) animPavucina->setScale(1);
}

platform::DisplayObjectContainer* Sopouch::takeOffCarrier(ISensor& sensor) {
    platform::DisplayObject& quad = sensor.displayObject();
    // The parent is read before the removal, which clears it. A null result tells the caller that
    // the hot spot had already been taken off.
    platform::DisplayObjectContainer* carrier = quad.parent();
    // Off the display only: the hot spot stays registered, to be fitted into the next carrier.
    if (carrier) quad.removeFromParent(false);
    return carrier;
}

void Sopouch::tapP0(ISensor&) {
    if (animSkret) animSkret->gotoAndStop(2);
    disableSensor(kSensorP0);
}

void Sopouch::tapKlik1(ISensor& sensor) {
    // The beetle hit: how far beetle 1 had walked its path decides where it falls.
    Global::playSound(kSoundKlik1);
    // The cast also turns a missing carrier into null, so a second release on the same beetle
    // plays the sound and changes nothing else.
    auto* carrier = dynamic_cast<TimelineMovie*>(takeOffCarrier(sensor));
    if (!carrier) return;
    auto* path = dynamic_cast<TimelineMovie*>(carrier->parent());
    // The path stands still while the beetle falls; onBroukSpadl sets things going again after the
    // landing.
    if (path) path->stop();
    // On the first route a hit at path frame 105 gives carrier frame 2 and one at 106 gives frame
    // 3. On the second route 106 is still below 234, so it gives frame 2.
    const int bound = frameOf(animBrouk1) == 1 ? kFirstRouteBound : kSecondRouteBound;
    // Without a path the frame counts as 0, which lies below both bounds and picks carrier frame
    // 2.
    const int pathFrame = path ? path->currentFrame() : 0;
    carrier->gotoAndStop(pathFrame < bound ? 2 : 3);
}

void Sopouch::tapKlik2(ISensor& sensor) {
    Global::playSound(kSoundKlik2);
    // The carrier is taken from beetle 2's movie, not from the hot spot's parent, and the hot spot
    // comes off only after the carrier is known to exist.
    auto* carrier = animBrouk2 ? dynamic_cast<TimelineMovie*>(animBrouk2->childAt(0)) : nullptr;
    if (!carrier) return;
    takeOffCarrier(sensor);
    animBrouk2->stop();
    carrier->gotoAndStop(2);
}

void Sopouch::tapKlik3(ISensor& sensor) {
    Global::playSound(kSoundKlik3);
    // Two fingers lifted together can reach this with the hot spot already off its carrier.
    auto* carrier = dynamic_cast<TimelineMovie*>(takeOffCarrier(sensor));
    if (!carrier) return;
    const platform::DisplayObjectContainer* walk = carrier->parent();
    // One hot spot serves both walks, so the walk's name tells them apart. The first walk has been
    // at rest since onInit and needs no stop; in other cases the second walk is halted for the
    // fall.
    if (!(walk && walk->name() == kNameBrouk3a) && animBrouk3b) animBrouk3b->stop();
    carrier->gotoAndStop(2);
}

void Sopouch::tapLenoch(ISensor&) {
    // The tap leaves a request that onTestBlik picks up at its label, so the eyes open at a point
    // the timeline chooses. Several taps before that label count as one.
    bBlik = true;
    if (std::shared_ptr<TimelineMovie> blink = movieAt(animLenoch.get(), 0)) blink->speedUp(30, 0.5, 25);
}

void Sopouch::tapKamen(ISensor&) {
    if (animKamen) animKamen->play();
    // The pebble can be tapped once, since no handler of this class switches it back on;
    // onUKaminku later reads how far it got.
    disableSensor(kSensorKamen);
}

void Sopouch::tapMuchaHouba(ISensor&) {
    // With the heap at frame 6 the fly's inner movie plays on; from frame 7 the fly itself goes to
    // frame 4. One nextFrame in onSedla then makes it 5, the frame onSype asks for.
    if (frameOf(animHromadka) < 7) {
        if (std::shared_ptr<TimelineMovie> fly = movieAt(animMucha.get(), 0)) fly->play();
    } else if (animMucha) {
        animMucha->gotoAndStop(4);
    }
    disableSensor(kSensorMuchaHouba);
}

void Sopouch::tapBlitka(ISensor&) {
    // While the fly is still at frame 1 it is left alone, but the spoken answer follows all the
    // same.
    if (frameOf(animMucha) > 1)
        if (std::shared_ptr<TimelineMovie> fly = movieAt(animMucha.get(), 0)) fly->speedUp(35, 2, 25);
    // For a random number between 0 and 1 the delay lies between 100 and 300.
    setLevelTimeout(100 + 200 * randomUnit(), [this] { mGlobal.rekniNevim(2); });
}

void Sopouch::tapPoskok(ISensor&) {
    if (animBlitka) animBlitka->play();
    // The first hop brings the gnome to frame 3. On later hops it is already there, so the movie
    // inside that frame is played instead.
    if (frameOf(animSkret) == 3) {
        if (std::shared_ptr<TimelineMovie> hop = movieAt(animSkret.get(), 0)) hop->play();
    } else if (animSkret) {
        animSkret->gotoAndStop(3);
    }
    // The pipes follow the same pattern, except that their inner movie restarts from frame 1 where
    // the gnome's plays on from where it stands.
    if (frameOf(animRoury) == 3) {
        if (std::shared_ptr<TimelineMovie> pipe = movieAt(animRoury.get(), 0)) pipe->gotoAndPlay(1);
    } else if (animRoury) {
        animRoury->gotoAndStop(3);
    }
    // Off during the hop, so that it cannot be tapped again midway; onKrajRoury switches it back
    // on at the end.
    disableSensor(kSensorPoskok);
}

void Sopouch::tapKokon(ISensor&) {
    if (animSkret) animSkret->gotoAndStop(4);
    // From here the timelines run the ending without taps. Frame 4 of the gnome also tells
    // onKrajRoury not to bring "Poskok" back.
    mGlobal.disableAllSensors();
}

void Sopouch::tapHlava(ISensor&) {
    if (animHlava) animHlava->speedUp(60, 1.5, 30);
    // The sound plays once for each arming: "Ble1" arms it, and either "Ble0" or this tap disarms
    // it, while the speed-up happens on each tap.
    if (bBle) {
        bBle = false;
        Global::playSound(kSoundKsicht);
    }
}

// ----------------------------------------------------------------------------- labels

void Sopouch::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // Two pairs of labels share a handler. Handlers receive the movie that reported the label, or
    // null when the reporter is no TimelineMovie, so those that use it check it first.
    static constexpr LabelRoute kLabels[] = {
        {"TestBlik", &Sopouch::onTestBlik},
        {"Blik0", &Sopouch::onBlik0},
        {"TestChnap", &Sopouch::onTestChnap},
        {"Ble1", &Sopouch::onBle1},
        {"Ble0", &Sopouch::onBle0},
        {"UlovenyBrouk", &Sopouch::onUlovenyBrouk},
        {"UKaminku", &Sopouch::onUKaminku},
        {"Brouk1Dole", &Sopouch::onBrouk1Dole},
        {"Hromadka", &Sopouch::onHromadka},
        {"Jedl", &Sopouch::onJedl},
        {"RouraDopad", &Sopouch::onRouraDopad},
        {"RouryPlay", &Sopouch::onRouryPlay},
        {"SkretDole", &Sopouch::onSkretDole},
        {"KrajRoury", &Sopouch::onKrajRoury},
        {"Poskocil", &Sopouch::onKrajRoury},
        {"ZlomenaTrubka", &Sopouch::onZlomenaTrubka},
        {"Sype", &Sopouch::onSype},
        {"MuchaHouba", &Sopouch::onMuchaHouba},
        {"Sedla", &Sopouch::onSedla},
        {"Brouk1Pryc", &Sopouch::onBrouk1Pryc},
        {"BroukTop", &Sopouch::onBroukTop},
        {"Brouk3Top", &Sopouch::onBroukTop},
        {"BroukSpadl", &Sopouch::onBroukSpadl},
        {"VPavucine", &Sopouch::onVPavucine},
        {"PavoukVen", &Sopouch::onPavoukVen},
        {"KokonDole", &Sopouch::onKokonDole},
        {"RouryKoton", &Sopouch::onRouryKoton},
        {"NaKokon", &Sopouch::onNaKokon},
        {"ZKokonu", &Sopouch::onZKokonu},
    };
    // A label without an entry is handed to leaveBy, which is how the exit label gets through.
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Sopouch::onTestBlik(TimelineMovie*) {
    if (!bBlik) return;
    // The request is used up here, so the next pass over the label does not step the sloth again.
    bBlik = false;
    if (animLenoch) animLenoch->nextFrame();
}

void Sopouch::onBlik0(TimelineMovie*) {
    if (!animLenoch) return;
    // This undoes the step of onTestBlik, from frame 2 back to 1.
    animLenoch->prevFrame();
    animLenoch->stop();
}

void Sopouch::onTestChnap(TimelineMovie*) {
    // The sloth snaps only with its eyes open: at frame 2 it goes to 3, at frame 1 the label
    // passes without effect. onJedl brings it back to 1.
    if (frameOf(animLenoch) == 2) animLenoch->nextFrame();
}

void Sopouch::onBle1(TimelineMovie*) {
    bBle = true;
}

void Sopouch::onBle0(TimelineMovie*) {
    bBle = false;
}

void Sopouch::onUlovenyBrouk(TimelineMovie*) {
    if (animBrouk1) animBrouk1->gotoAndStop(3);
}

void Sopouch::onUKaminku(TimelineMovie*) {
    // With the pebble at frame 4 the beetle keeps its route; at 5 it changes to the second, and
    // tapKlik1 then measures against the larger bound.
    if (frameOf(animKamen) > 4 && animBrouk1) animBrouk1->gotoAndStop(2);
}

void Sopouch::onBrouk1Dole(TimelineMovie*) {
    if (animBrouk1) animBrouk1->gotoAndStop(1);
}

void Sopouch::onHromadka(TimelineMovie*) {
    if (animHromadka) animHromadka->play();
    // The hot spot stays on until onSype finds both the heap and the fly in place and switches it
    // off.
    enableSensor(kSensorBlitka);
}

void Sopouch::onJedl(TimelineMovie*) {
    if (animLenoch) animLenoch->gotoAndStop(1);
}

void Sopouch::onRouraDopad(TimelineMovie*) {
    if (std::shared_ptr<TimelineMovie> pipe = movieAt(animRoury.get(), 0)) pipe->play();
}

void Sopouch::onRouryPlay(TimelineMovie*) {
    // Unlike onRouraDopad, which lets the pipe play on from where it stands, this jumps to frame
    // 31.
    if (std::shared_ptr<TimelineMovie> pipe = movieAt(animRoury.get(), 0)) pipe->gotoAndPlay(31);
}

void Sopouch::onSkretDole(TimelineMovie* movie) {
    enableSensor(kSensorP0);
    if (movie) movie->stop();
}

void Sopouch::onKrajRoury(TimelineMovie* movie) {
    // Once the gnome has gone to the cocoon, a late label must not switch this back on after
    // tapKokon has turned all hot spots off.
    if (frameOf(animSkret) != 4) enableSensor(kSensorPoskok);
    if (movie) movie->stop();
}

void Sopouch::onZlomenaTrubka(TimelineMovie*) {
    if (animRoury) animRoury->gotoAndStop(2);
    // The fly is moved only from its first frame, so one that has already got further, say to 3,
    // is not thrown back to 2.
    if (frameOf(animMucha) == 1) animMucha->gotoAndStop(2);
    enableSensor(kSensorPoskok);
}

void Sopouch::onSype(TimelineMovie*) {
    // Both have to be ready: with the heap at 11 but the fly at 4 nothing happens, and a later
    // pass over the label tests again.
    if (frameOf(animHromadka) != 11 || frameOf(animMucha) != 5) return;
    animHromadka->play();
    animMucha->nextFrame();
    disableSensor(kSensorBlitka);
}

void Sopouch::onMuchaHouba(TimelineMovie*) {
    if (animMucha) animMucha->gotoAndStop(3);
    enableSensor(kSensorMuchaHouba);
}

void Sopouch::onSedla(TimelineMovie*) {
    if (animMucha) animMucha->nextFrame();
    enableSensor(kSensorBlitka);
}

void Sopouch::onBrouk1Pryc(TimelineMovie*) {
    // Beetle 1 leaves the picture, fitted or not.
    if (std::shared_ptr<ISensor> klik1 = mGlobal.getSensor(kSensorKlik1)) takeOffCarrier(*klik1);
}

void Sopouch::onBroukTop(TimelineMovie* movie) {
    if (!movie) return;
    movie->stop();
    // The movie inside child 0 has a timeline of its own, which would run on if just the outer one
    // were stopped.
    if (auto* inner = dynamic_cast<TimelineMovie*>(movie->childAt(0))) inner->stopAll();
}

void Sopouch::onBroukSpadl(TimelineMovie* movie) {
    // A knocked beetle has landed: the reporter sits in a carrier, whose parent is the beetle's
    // path (unnamed: beetle 1) or the beetle movie itself.
    platform::DisplayObjectContainer* carrier = movie ? movie->parent() : nullptr;
    // Two steps up from the reporter lead to the path. If either is missing or the path is no
    // movie, the landing is ignored.
    auto* path = carrier ? dynamic_cast<TimelineMovie*>(carrier->parent()) : nullptr;
    if (!path) return;
    if (path->name().empty()) {
        // On the first route the same path starts again at frame 2. On another route beetle 1 is
        // sent back to frame 1, the first route.
        if (frameOf(animBrouk1) == 1) path->gotoAndPlay(2);
        else if (animBrouk1) animBrouk1->gotoAndStop(1);
    } else if (path->name() == kNameBrouk3a) {
        // The first walk steps past its beetle and the second, held since onInit, begins.
        path->nextFrame();
        if (animBrouk3b) animBrouk3b->play();
    } else {
        // Beetle 2 and the second walk of beetle 3 end up here: the path that the tap stopped runs
        // again from frame 2.
        path->gotoAndPlay(2);
    }
}

void Sopouch::onVPavucine(TimelineMovie*) {
    if (animPavucina) animPavucina->play();
}

void Sopouch::onPavoukVen(TimelineMovie*) {
    if (animPavouk) animPavouk->play();
}

void Sopouch::onKokonDole(TimelineMovie*) {
    enableSensor(kSensorKokon);
}

void Sopouch::onRouryKoton(TimelineMovie*) {
    if (animRoury) animRoury->gotoAndStop(4);
}

void Sopouch::onNaKokon(TimelineMovie*) {
    if (std::shared_ptr<TimelineMovie> fly = movieAt(animMucha.get(), 0)) {
        // The inner movie is stepped off the frame it is on before it plays on; the fly's own
        // frame does not change.
        fly->nextFrame();
        fly->play();
    }
}

void Sopouch::onZKokonu(TimelineMovie*) {
    // As in onNaKokon, the movie inside the gnome's current frame is advanced, so the gnome's
    // outer frame, which other handlers test, stays as it is.
    if (std::shared_ptr<TimelineMovie> gnome = movieAt(animSkret.get(), 0)) {
        gnome->nextFrame();
        gnome->play();
    }
}

} // namespace pellimor
