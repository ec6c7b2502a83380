/*
 * Drives the boudoir level by answering three inputs: presses and taps on hot spots, two drags,
 * and labels reached by the art's timelines. Tables route a hot spot or label name to its handler,
 * which mostly moves a movie to another frame or switches hot spots on and off. The frames of the
 * boss, TV, rod and key movies are the level's state, and handlers read them back to decide what
 * may happen next. The rod's visibility is state too: hidden means carried, and a wheel dog that
 * needs the rod's place then waits for the drop.
 */
#include "scenes/Budoar.h"

#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kAmbience = "Budoar/Budoar";
constexpr const char* kLayerScene = "SceneBudoar";

// Some of these names do double duty: "Klic", "Trilobit" and the three stems also name the movies
// that onAddNamedObject picks up, so a hot spot and its movie must keep the same spelling.
constexpr const char* kSensorTV = "TV";
constexpr const char* kSensorVetrak = "Vetrak";
constexpr const char* kSensorLebka = "Lebka";
constexpr const char* kSensorHacek = "Hacek";
constexpr const char* kSensorBurt2 = "Burt2";
constexpr const char* kSensorBurt1 = "Burt1";
constexpr const char* kSensorKolo = "Kolo";
constexpr const char* kSensorTlacitko = "Tlacitko";
constexpr const char* kSensorVytahBtn = "VytahBtn";
constexpr const char* kSensorVytah = "Vytah";
constexpr const char* kSensorStonek1 = "Stonek1";
constexpr const char* kSensorStonek2 = "Stonek2";
constexpr const char* kSensorStonek3 = "Stonek3";
constexpr const char* kSensorKreslo = "Kreslo";
constexpr const char* kSensorKlic = "Klic";
constexpr const char* kSensorTrilobit = "Trilobit";

constexpr const char* kDragBurt = "Burt";
constexpr const char* kDragKlic = "Klic";

constexpr const char* kSoundTrilobit = "Budoar/Trilobit";
constexpr const char* kSoundTycVzani = "Budoar/TycVzani";
constexpr const char* kSoundTycPolozeni = "Budoar/TycPolozeni";
constexpr const char* kSoundUfonSeDivi = "Budoar/UfonSeDivi2E45";

// The hot spots after "BG", in art space, all off at entry but the stems; "Trilobit" is moved into
// the trilobite, so its rectangle is in the trilobite's own space.
constexpr LevelScene::SensorSpec kSensors[] = {
    {kSensorTV, 1072, 664, 123, 214},
    {kSensorVetrak, 640, 509, 96, 147},
    {kSensorLebka, 408, 611, 100, 152},
    {kSensorHacek, 152, 687, 77, 78},
    {kSensorBurt2, 437, 815, 77, 78},
    {kSensorBurt1, 154, 875, 77, 78},
    {kSensorKolo, 258, 744, 190, 254},
    {kSensorTlacitko, 722, 875, 77, 78},
    {kSensorVytahBtn, 1381, 838, 77, 78},
    {kSensorVytah, 1471, 762, 123, 280},
    {kSensorStonek1, 1272, 569, 53, 42},
    {kSensorStonek2, 1288, 599, 53, 42},
    {kSensorStonek3, 1304, 641, 53, 42},
    {kSensorKreslo, 591, 799, 251, 267},
    {kSensorKlic, 1253, 1036, 77, 78},
    {kSensorTrilobit, -8, -6, 61, 42},
};

// The boss's inner frames in which he refuses to let the rod be taken (exclusive bounds).
constexpr int kRefusalAfter = 40, kRefusalBefore = 132;
// The key's drop looks a little to the right of the finger.
constexpr double kKeyDropShiftX = 10;

using PressRoute = LevelScene::Route<Budoar, platform::Touch&, ISensor&>;
using TapRoute = LevelScene::Route<Budoar, ISensor&>;
using LabelRoute = LevelScene::Route<Budoar, TimelineMovie*>;

// The four hot spots from which the rod can be taken. Moves and releases are tested against the
// same set, so a drag that starts on one of them can also end there.
bool isRodSensor(const std::string& name) {
    return name == kSensorHacek || name == kSensorLebka || name == kSensorBurt1 || name == kSensorBurt2;
}

} // namespace

Budoar::Budoar() : LevelScene("Budoar", Paralax::Layer, TouchForm::Full) {}

void Budoar::onInit() {
    LevelScene::onInit();
    Global::playAtmoLoop(kAmbience, 1, 3);
    addSceneLayer(kLayerScene, true);
    addBGSensorBelow(*_layerScene);
    addSensors(*_layerScene, kSensors);
    // Must follow addSensors, which creates the hot spot. The pointer is kept because the quad
    // later moves in and out of the trilobite movie.
    sensorTrilobit = mGlobal.getSensor(kSensorTrilobit);
    // Everything goes off first and the stems come back on after it; in the other order they would
    // be dead too. The remaining hot spots are switched on by labels, drops and the arrival of the
    // trilobite.
    mGlobal.disableAllSensors();
    enableSensor(kSensorStonek1);
    enableSensor(kSensorStonek2);
    enableSensor(kSensorStonek3);

    const platform::DisplayObjectContainer* layer = _layerScene.get();
    animBoss = movieNamed(layer, "Boss");
    animTV = movieNamed(layer, "TV");
    animVytah = movieNamed(layer, "Vytah");
    animVytahBtn = movieNamed(layer, "VytahBtn");
    animKolo = movieNamed(layer, "Kolo");
    animBurt = movieNamed(layer, "Burt");

    AnimSkretLayer = _layerScene;
    gcHint();
    updateParalax(0);
    Global::addAchievement("Budoar");
    focusTo(0, -1.308395265858455, kWideZoom, false);
}

void Budoar::dispose() {
    // Lists the addresses of the movie fields so that one loop drops them. A new movie field has
    // to be added here as well, or it would keep its movie alive past the level.
    for (auto* field : {&animBoss, &animTV, &animVytah, &animVytahBtn, &animKolo, &animBurt, &animCudl, &animKlic,
                        &animStonek1, &animStonek2, &animStonek3, &animTrilobit})
        field->reset();
    sensorTrilobit.reset();
    mDrag = Drag::None;
    LevelScene::dispose();
}

void Budoar::onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object) return;
    const std::string& name = object->name();
    // Null when the object is no TimelineMovie, and the matching field then becomes null. A later
    // object of the same name replaces the earlier one, so the fields follow what the timelines
    // placed last.
    auto movie = std::dynamic_pointer_cast<TimelineMovie>(object);
    if (name == "Cudl") animCudl = movie;
    else if (name == kSensorKlic) animKlic = movie;
    else if (name == kSensorStonek1) animStonek1 = movie;
    else if (name == kSensorStonek2) animStonek2 = movie;
    else if (name == kSensorStonek3) animStonek3 = movie;
    else if (name == kSensorTrilobit) {
        animTrilobit = movie;
        // The hot spot becomes a child of the trilobite and so travels with it. It is switched on
        // here, since entry left it off.
        if (sensorTrilobit && movie) {
            movie->addChild(sensorTrilobit->displayObject().sharedFromThis());
            enableSensor(kSensorTrilobit);
        }
        object->setTouchable(true);
        if (platform::DisplayObjectContainer* parent = object->parent()) parent->setTouchable(true);
    }
}

// ----------------------------------------------------------------------------- presses

void Budoar::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    // "VytahBtn" stands both here and in the tap table: the press animates the button, and the tap
    // on release calls the lift.
    static constexpr PressRoute kPresses[] = {
        {kSensorVytahBtn, &Budoar::pressVytahBtn},
        {kSensorStonek1, &Budoar::pressStonek},
        {kSensorStonek2, &Budoar::pressStonek},
        {kSensorStonek3, &Budoar::pressStonek},
        {kSensorTrilobit, &Budoar::pressTrilobit},
        {kSensorHacek, &Budoar::pressRod},
        {kSensorLebka, &Budoar::pressRod},
        {kSensorBurt1, &Budoar::pressRod},
        {kSensorBurt2, &Budoar::pressRod},
    };
    // The key is looked at when no table entry took the press.
    if (!route(*this, kPresses, sensor.name(), touch, sensor) && sensor.name() == kSensorKlic)
        pressKlic(touch, sensor);
}

void Budoar::pressVytahBtn(platform::Touch&, ISensor&) {
    if (animVytahBtn) animVytahBtn->play();
}

void Budoar::pressStonek(platform::Touch&, ISensor& sensor) {
    const std::string& name = sensor.name();
    // The last branch needs no test of its own because the press table sends just the three stems
    // here.
    const std::shared_ptr<TimelineMovie>& stem =
        name == kSensorStonek1 ? animStonek1 : name == kSensorStonek2 ? animStonek2 : animStonek3;
    if (stem) stem->play();
}

void Budoar::pressTrilobit(platform::Touch&, ISensor&) {
    // After "Trilobit0" the movie pointer is null, so a late press on a trilobite that has left
    // does nothing.
    if (!animTrilobit || !animTrilobit->stage() || !sensorTrilobit) return;
    platform::DisplayObject& quad = sensorTrilobit->displayObject();
    // The hot spot is taken out before the frame change and added again after it, so it ends up as
    // the last step on the new frame. onTrilobit2 uses the same order to go back to frame 1.
    quad.removeFromParent(false);
    animTrilobit->gotoAndStop(2);
    animTrilobit->addChild(quad.sharedFromThis());
    // The speed-up goes to the parent, as that movie carries the trilobite along; a parent that is
    // no TimelineMovie is left alone.
    if (auto* walk = dynamic_cast<TimelineMovie*>(animTrilobit->parent())) walk->speedUp(35, 1.8, 25);
    Global::playSound(kSoundTrilobit);
}

// Lifts the rod if two tests pass: the boss is not holding it, and the pressed hot spot is the one
// where the rod now is. A refusal speaks and changes nothing else.
void Budoar::pressRod(platform::Touch& touch, ISensor& sensor) {
    // The boss holds the rod fast for a while after catching the gnome.
    const int inner = innerFrameOf(animBoss);
    // Both bounds are exclusive, so inner frames 41 to 131 refuse. A boss without an inner movie
    // gives 0 and does not refuse.
    if (frameOf(animBoss) == 3 && inner > kRefusalAfter && inner < kRefusalBefore) {
        mGlobal.rekniNe();
        return;
    }
    const std::string& name = sensor.name();
    const bool skullSide = name == kSensorLebka || name == kSensorBurt2;
    // The skull side needs rod frame 2, the hook side frame 1. With the rod on the skull, a press
    // on "Hacek" finds 2 where it wants 1 and gets the "Nevim" reply.
    if (frameOf(animBurt) != (skullSide ? 2 : 1)) {
        mGlobal.rekniNevim(1);
        return;
    }
    // Hiding the rod is what marks it as carried for rodCarriedOr and onPesKoloCeka; dropRod must
    // show it again.
    if (animBurt) animBurt->setVisible(false);
    // onDragItem is given no position, so the finger's place is stored in mPoint beforehand.
    touch.getLocation(this, mPoint);
    onDragItem(kDragBurt, 1.2);
    mDrag = Drag::Rod;
    Global::playSound(kSoundTycVzani);
}

void Budoar::pressKlic(platform::Touch& touch, ISensor&) {
    // Frame 1 is the key lying free. Taking it moves it to frame 2, so a second press during the
    // drag is turned away.
    if (frameOf(animKlic) != 1) return;
    animKlic->gotoAndStop(2);
    touch.getLocation(this, mPoint);
    onDragItem(kDragKlic, 1.2, -50);
    mDrag = Drag::Key;
    // The wheel has to be on to be found as the drop target in dropKey.
    enableSensor(kSensorKolo);
}

// ----------------------------------------------------------------------------- releases and drops

bool Budoar::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    // A release drops only what its own hot spot carries; any other is an ordinary ended touch.
    const std::string& name = sensor.name();
    if (draggingObject && mDrag == Drag::Rod && isRodSensor(name)) {
        dropRod(touch);
    } else if (draggingObject && mDrag == Drag::Key && name == kSensorKlic) {
        dropKey(touch);
    } else if (!bWasMoving) {
        // A touch that moved without dropping an item ends with no tap.
        onSensorTap(sensor);
    }
    return true;
}

void Budoar::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    // Moves matter just for the hot spots that can start a drag; those reported for others stop
    // here and do not reach the base class.
    if (isRodSensor(sensor.name()) || sensor.name() == kSensorKlic) LevelScene::onTouchMoved(touch, sensor);
}

// Puts the rod on the hook side or the skull side. On another target, or on none, the rod's frame
// stays unchanged, so it reappears where it was taken from; only a wrong target gets a spoken no.
void Budoar::dropRod(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedUnscaled);
    const std::string where = target ? target->name() : std::string();
    if (where == kSensorHacek || where == kSensorBurt1) {
        stopAt(animBurt, 1);
        // Of the pair "Burt1" and "Burt2", the one on the rod's own side stays on, so the hot
        // spots keep step with the frame set above.
        disableSensor(kSensorBurt2);
        enableSensor(kSensorBurt1);
    } else if (where == kSensorLebka) {
        stopAt(animBurt, 2);
        disableSensor(kSensorBurt1);
        enableSensor(kSensorBurt2);
    } else if (target) {
        mGlobal.rekniNe();
    }
    if (animBurt) animBurt->setVisible(true);
    // Has to come after the rod's frame is settled, because releaseWheelDog reads that frame to
    // pick the dog's side.
    if (bPesKoloCeka) releaseWheelDog();
    Global::playSound(kSoundTycPolozeni);
    endDrag();
}

// Turns the wheel's lock if the key lands on "Kolo", otherwise lays the key back on frame 1. The
// hit test uses the shifted point: a drop point at x = 300 is tested at 310.
void Budoar::dropKey(platform::Touch& touch) {
    platform::Point point = dropPointOf(touch, DropRule::RaisedUnscaled);
    point.x += kKeyDropShiftX;
    const std::shared_ptr<ISensor> target = mGlobal.hitTestSensor(point);
    if (target && target->name() == kSensorKolo) {
        if (animKlic) animKlic->play();
        // The order matters: the general switch-off would also kill the stems, trilobite and TV if
        // they were enabled before it.
        mGlobal.disableAllSensors();
        enableAfterAllOff(true);
        playInner(animBoss);
    } else {
        stopAt(animKlic, 1);
        // Letting the key go on its own hot spot counts as putting it back and brings no reply. A
        // drop on nothing does bring one, unlike with the rod.
        if (!(target && target->name() == kSensorKlic)) mGlobal.rekniNe();
    }
    endDrag();
}

void Budoar::endDrag() {
    mDrag = Drag::None;
    removeDraggingObject();
}

// Sends the dog on according to the rod: frame 2 on the skull gives wheel frame 3, otherwise 6. It
// is called at once if the rod is in place, or from dropRod if the dog had to wait.
void Budoar::releaseWheelDog() {
    const bool onSkull = frameOf(animBurt) == 2;
    stopAt(animKolo, onSkull ? 3 : 6);
    bPesKoloCeka = false;
    // A boss in frame 3 is set going again when the rod is on the skull; with the rod on the hook
    // he is left as he is.
    if (onSkull && frameOf(animBoss) == 3) playInner(animBoss);
}

// ----------------------------------------------------------------------------- taps

void Budoar::onSensorTap(ISensor& sensor) {
    // Hot spots without an entry, such as the stems and the key, do nothing on a tap; their work
    // is done on the press.
    static constexpr TapRoute kTaps[] = {
        {kSensorTV, &Budoar::tapTV},
        {kSensorTlacitko, &Budoar::tapTlacitko},
        {kSensorKreslo, &Budoar::tapKreslo},
        {kSensorVytahBtn, &Budoar::tapVytahBtn},
        {kSensorVytah, &Budoar::tapVytah},
        {kSensorVetrak, &Budoar::tapDontKnow},
        {kSensorKolo, &Budoar::tapDontKnow},
    };
    route(*this, kTaps, sensor.name(), sensor);
}

void Budoar::tapTV(ISensor&) {
    // While the boss is in frame 4, taps are ignored until his inner movie reaches frame 110.
    if (frameOf(animBoss) == 4 && innerFrameOf(animBoss) < 110) return;
    // From frame 1 the TV's inner movie plays, and labels set the next frame. From frame 2 a tap
    // goes to 3. From another frame it goes to 3 only if the boss is in frame 6.
    if (frameOf(animTV) == 1) playInner(animTV);
    else if (frameOf(animTV) == 2 || frameOf(animBoss) == 6) stopAt(animTV, 3);
}

void Budoar::tapTlacitko(ISensor&) {
    if (!animCudl) return;
    // Remembered until the next "TestTlac" label, which uses it up. It is not set while the knob
    // is absent.
    bPustit = true;
    animCudl->play();
}

void Budoar::tapKreslo(ISensor&) {
    // The armchair itself goes off with the rest, so it cannot be tapped again until "SkretVolny"
    // switches it back on.
    mGlobal.disableAllSensors();
    stopAt(animBoss, 6);
    enableAfterAllOff(false);
}

void Budoar::tapVytahBtn(ISensor&) {
    stopAt(animVytahBtn, 1);
    if (animVytah) animVytah->play();
    // Both lift hot spots stay off until "UVytahu", which keeps the lift from being called twice.
    disableSensor(kSensorVytah);
    disableSensor(kSensorVytahBtn);
}

void Budoar::tapVytah(ISensor&) {
    mGlobal.rekniNevim(1);
}

void Budoar::tapDontKnow(ISensor&) {
    mGlobal.rekniNevim(2);
}

// Call it after disableAllSensors, never before. The TV comes back after the key is used, but not
// after the armchair is tapped.
void Budoar::enableAfterAllOff(bool withTv) {
    for (const char* name : {kSensorStonek1, kSensorStonek2, kSensorStonek3, kSensorTrilobit}) enableSensor(name);
    if (withTv) enableSensor(kSensorTV);
}

// ----------------------------------------------------------------------------- labels

void Budoar::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    // Labels that match no entry go to leaveBy. The handler's movie is null if the sender is no
    // TimelineMovie, so handlers that use it test it first.
    static constexpr LabelRoute kLabels[] = {
        {"TestBurt1", &Budoar::onTestBurt1},
        {"TestBurt2", &Budoar::onTestBurt2},
        {"TestVrtule", &Budoar::onTestVrtule},
        {"TestTlac", &Budoar::onTestTlac},
        {"TestTV", &Budoar::onTestTV},
        {"PesKoloCeka", &Budoar::onPesKoloCeka},
        {"PesKoloBeh2", &Budoar::onPesKoloBeh2},
        {"PesKolo1", &Budoar::onPesKolo1},
        {"Zrni", &Budoar::onZrni},
        {"SkretVyplivly", &Budoar::onSkretVyplivly},
        {"SkretLapeny", &Budoar::onSkretLapeny},
        {"SkretVolny", &Budoar::onSkretVolny},
        {"Rozladeno", &Budoar::onRozladeno},
        {"Vyladeno", &Budoar::onVyladeno},
        {"Ladi1", &Budoar::onLadi1},
        {"BossOdTv", &Budoar::onBossOdTv},
        {"Tlac1", &Budoar::onTlac1},
        {"Tlac0", &Budoar::onTlac0},
        {"KlicZem", &Budoar::onKlicZem},
        {"Odemcel", &Budoar::onOdemcel},
        {"PsikVen", &Budoar::onBossPlays},
        {"UVytahu", &Budoar::onUVytahu},
        {"VytahOtevreny", &Budoar::onBossPlays},
        {"Trilobit0", &Budoar::onTrilobit0},
        {"Trilobit2", &Budoar::onTrilobit2},
        {"Nevim1", &Budoar::onNevim1},
        {"Nevim2", &Budoar::onNevim2},
    };
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Budoar::onTestBurt1(TimelineMovie*) {
    // A carried rod passes the test for either place. With the rod visible on frame 2, "TestBurt1"
    // leaves the wheel alone and "TestBurt2" sends it to frame 2.
    if (rodCarriedOr(1)) stopAt(animKolo, 5);
}

void Budoar::onTestBurt2(TimelineMovie*) {
    if (rodCarriedOr(2)) stopAt(animKolo, 2);
}

void Budoar::onTestVrtule(TimelineMovie* movie) {
    // Holds the sender at its first frame while the rod is carried or on the hook; with the rod on
    // the skull it runs on.
    if (rodCarriedOr(1) && movie) movie->gotoAndStop(1);
}

void Budoar::onTestTlac(TimelineMovie* movie) {
    // A waiting button press comes before the TV and is cleared as it is used, so one press sends
    // the boss to frame 5 once. Without it the label acts just like "TestTV".
    if (!bPustit) {
        onTestTV(movie);
        return;
    }
    bPustit = false;
    stopAt(animBoss, 5);
}

void Budoar::onTestTV(TimelineMovie*) {
    // TV frame 2 sends the boss to frame 4 and frame 3 plays a sound; on frame 1 nothing happens.
    if (frameOf(animTV) == 2) stopAt(animBoss, 4);
    else if (frameOf(animTV) == 3) Global::playSound(kSoundUfonSeDivi);
}

void Budoar::onPesKoloCeka(TimelineMovie* movie) {
    // Tested first, since after the key is turned the rod's place no longer matters to the dog.
    if (bOdemcel) {
        stopAt(animKolo, 7);
    } else if (animBurt && animBurt->visible()) {
        releaseWheelDog();
    } else {
        // The rod is carried: its drop finishes this step.
        if (movie) movie->stop();
        bPesKoloCeka = true;
    }
}

void Budoar::onPesKoloBeh2(TimelineMovie*) {
    stopAt(animKolo, 4);
}

void Budoar::onPesKolo1(TimelineMovie*) {
    stopAt(animKolo, 1);
}

void Budoar::onZrni(TimelineMovie* movie) {
    if (!movie) return;
    // A draw above 0.2 starts the movie over. Otherwise it runs on past the label at the new rate.
    if (randomUnit() > 0.2) movie->gotoAndPlay(1);
    else movie->setFps(30);
}

void Budoar::onSkretVyplivly(TimelineMovie*) {
    disableSensor(kSensorKreslo);
    stopAt(animBoss, 2);
}

void Budoar::onSkretLapeny(TimelineMovie*) {
    stopAt(animBoss, 3);
    // "Burt2" is left out because dropRod switches it on once the rod hangs on the skull.
    for (const char* name : {kSensorTV, kSensorBurt1, kSensorLebka, kSensorVetrak, kSensorHacek}) enableSensor(name);
}

void Budoar::onSkretVolny(TimelineMovie*) {
    for (const char* name : {kSensorKreslo, kSensorKolo, kSensorTV}) enableSensor(name);
}

void Budoar::onRozladeno(TimelineMovie*) {
    stopAt(animTV, 2);
}

void Budoar::onVyladeno(TimelineMovie*) {
    stopAt(animTV, 1);
}

void Budoar::onLadi1(TimelineMovie*) {
    stopAt(animTV, 3);
}

void Budoar::onBossOdTv(TimelineMovie*) {
    stopAt(animBoss, 3);
}

void Budoar::onTlac1(TimelineMovie*) {
    enableSensor(kSensorTlacitko);
}

void Budoar::onTlac0(TimelineMovie*) {
    disableSensor(kSensorTlacitko);
}

void Budoar::onKlicZem(TimelineMovie* movie) {
    if (movie) movie->stop();
    for (const char* name : {kSensorKolo, kSensorKlic, kSensorTV}) enableSensor(name);
}

void Budoar::onOdemcel(TimelineMovie*) {
    // From now on "PesKoloCeka" sends the wheel to frame 7 instead of following the rod.
    bOdemcel = true;
    stopAt(animKolo, 5);
}

void Budoar::onBossPlays(TimelineMovie*) {
    playInner(animBoss);
}

void Budoar::onUVytahu(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(kSensorVytah);
    enableSensor(kSensorVytahBtn);
}

void Budoar::onTrilobit0(TimelineMovie*) {
    // The hot spot leaves the movie before the movie is let go. sensorTrilobit keeps it for the
    // next trilobite that onAddNamedObject reports.
    if (sensorTrilobit) sensorTrilobit->displayObject().removeFromParent(false);
    animTrilobit.reset();
}

void Budoar::onTrilobit2(TimelineMovie*) {
    if (!sensorTrilobit) return;
    platform::DisplayObject& quad = sensorTrilobit->displayObject();
    quad.removeFromParent(false);
    // With the trilobite gone, the hot spot stays detached.
    if (!animTrilobit) return;
    animTrilobit->gotoAndStop(1);
    animTrilobit->addChild(quad.sharedFromThis());
}

void Budoar::onNevim1(TimelineMovie*) {
    mGlobal.rekniNevim(2);
}

void Budoar::onNevim2(TimelineMovie*) {
    mGlobal.rekniNevim(3);
}

// ----------------------------------------------------------------------------- helpers

bool Budoar::rodCarriedOr(int frame) const {
    // A missing rod counts as neither carried nor in place, so the tests fail.
    return animBurt && (!animBurt->visible() || animBurt->currentFrame() == frame);
}

int Budoar::innerFrameOf(const std::shared_ptr<TimelineMovie>& movie) {
    auto* inner = movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr;
    // Callers compare this with frame numbers; 0 stands for a missing movie or a child 0 that is
    // no TimelineMovie.
    return inner ? inner->currentFrame() : 0;
}

void Budoar::playInner(const std::shared_ptr<TimelineMovie>& movie) {
    if (auto* inner = movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr) inner->play();
}

void Budoar::stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    // Movies may be absent until a timeline places them, so a null one is skipped.
    if (movie) movie->gotoAndStop(frame);
}

} // namespace pellimor
