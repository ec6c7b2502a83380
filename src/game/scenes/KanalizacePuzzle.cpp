/*
 * Runs the sewer's puzzle in two halves that hand over to each other: a tap starts a timeline
 * movie, and the labels reported by onAnimLabel then change the state and switch hot spots on or
 * off. In the lit layout the hot spots start disabled, so the label handlers decide the order in
 * which the player can reach them. The closed water and the open hatch are kept in
 * States::Kompotarna, outside the level, while the drained waters are remembered in members. The
 * movie and sprite fields depend on the layout, which is why the handlers test them before use.
 */
#include "scenes/Kanalizace.h"

#include "States.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/animation/Transitions.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kSensorSplach = "Splach";
constexpr const char* kSensorKoule = "Koule";
constexpr const char* kSensorKohout1 = "Kohout1";
constexpr const char* kSensorKohout2 = "Kohout2";
constexpr const char* kSensorPoklop = "Poklop";
constexpr const char* kSensorKA = "KA";
constexpr const char* kSensorKB = "KB";
constexpr const char* kSensorKC = "KC";
constexpr const char* kSensorKolo = "Kolo";
constexpr const char* kSensorSpuntDole = "SpuntDole";
constexpr const char* kSensorSpuntNahore = "SpuntNahore";
constexpr const char* kSensorP2 = "P2";

constexpr const char* kChildKohout1 = "Kohout1";
constexpr const char* kChildKohout2 = "Kohout2";
constexpr const char* kChildPoklop = "Poklop";
constexpr const char* kChildSpuntZhup = "SpuntZhup";

constexpr const char* kSoundSpunt = "Kanalizace/Spunt";
constexpr const char* kSoundWrongCode = "Kanalizace/Zachodpaka2Echo";
constexpr double kWrongCodeVolume = 0.4;

constexpr const char* kCursorWalk = "walk";

// The camera's glides when the gnome goes: through the hatch, and from the walk point out and back
// 6.5 s later (both beyond the pan range and clamped).
constexpr double kZoom = 0.25490196078431365;
constexpr double kHatchY = -0.1676892535080457;
constexpr double kWalkOutY = -1.1240790165452152;
constexpr double kWalkBackY = 1.1240790165452152;
constexpr double kWalkGlide = 5;
constexpr double kHatchGlide = 8;
constexpr double kWalkBackDelayMs = 6500;

// The upper plug: replayed from this frame, sped up to a peak that fades back to 25 fps over 3 s.
constexpr int kPlugReplayFrame = 40;
constexpr double kPlugFps = 25, kPlugBurstSeconds = 3;
constexpr double kPlugReplayPeak = 50, kPlugPokePeak = 30;

// The cover fades.
constexpr double kCoverInSeconds = 2.7, kCoverOutSeconds = 3.7;

// The gnome's lines.
constexpr int kLineNo = 1;
constexpr int kLineDontKnow = 2;

using TapRoute = LevelScene::Route<Kanalizace, ISensor&>;

} // namespace

// ----------------------------------------------------------------------------- taps

void Kanalizace::onSensorTap(ISensor& sensor) {
    static constexpr TapRoute kTaps[] = {
        {kSensorSplach, &Kanalizace::tapSplach},
        {kSensorKohout1, &Kanalizace::tapKohout1},
        {kSensorKohout2, &Kanalizace::tapKohout2},
        {kSensorPoklop, &Kanalizace::tapPoklop},
        {kSensorSpuntDole, &Kanalizace::tapSpuntDole},
        {kSensorSpuntNahore, &Kanalizace::tapSpuntNahore},
        {kSensorKoule, &Kanalizace::tapKoule},
        {kSensorKA, &Kanalizace::tapDial},
        {kSensorKB, &Kanalizace::tapDial},
        {kSensorKC, &Kanalizace::tapDial},
        {kSensorKolo, &Kanalizace::tapKolo},
        {kSensorP2, &Kanalizace::tapP2},
    };
    // The result is dropped, so a tap on a hot spot without a row, such as "BG", does nothing
    // here. The sensor is passed on because tapDial serves three hot spots and tells them apart by
    // name.
    route(*this, kTaps, sensor.name(), sensor);
}

void Kanalizace::tapSplach(ISensor&) {
    if (!animSplach) return;
    // Frames count from 1, so 1 is the rest position. It is read before play(), which may move the
    // movie on.
    const bool atRest = animSplach->currentFrame() == 1;
    animSplach->play();
    // Only a pull from rest drains; while the water runs open the drain is not for good.
    if (!atRest || bVodaAVypustena) return;
    std::shared_ptr<TimelineMovie> drain = movieAt(animVodaA.get(), 0);
    if (!drain) return;
    drain->play();
    // Frame 2 of water A is the closed-water variant set by onVoda1. On frame 1 the drain plays
    // but the flag stays false, so the next pull from rest drains again.
    if (frameOf(animVodaA) == 2) bVodaAVypustena = true;
}

void Kanalizace::tapKohout1(ISensor&) {
    std::shared_ptr<TimelineMovie> tap = movieNamed(_layerScene.get(), kChildKohout1);
    if (!tap) return;
    tap->play();
    // The flag is set and not toggled: the first tap closes the water, and a later one still plays
    // the movie but gets the refusal.
    if (States::Kompotarna.vodaZavrena) mGlobal.rekniNe();
    else States::Kompotarna.vodaZavrena = true;
}

void Kanalizace::tapKohout2(ISensor&) {
    if (std::shared_ptr<TimelineMovie> tap = movieNamed(_layerScene.get(), kChildKohout2)) tap->play();
}

void Kanalizace::tapPoklop(ISensor&) {
    // onKohout2On enables this hot spot without looking at poklop2, so a tap can come before
    // onPoklopOn has opened the hatch.
    if (!States::Kompotarna.poklop2) {
        mGlobal.rekniNevim(kLineDontKnow);
        return;
    }
    if (animSkret) animSkret->play();
    sendGnome(kHatchY, kHatchGlide);
}

void Kanalizace::tapSpuntDole(ISensor&) {
    mGlobal.rekniNevim(kLineNo);
}

void Kanalizace::tapSpuntNahore(ISensor&) {
    std::shared_ptr<TimelineMovie> plug = upperPlug();
    // A missing plug is a normal case. From the engine room animVodaB is never filled, so there
    // the tap stays silent instead of getting a spoken answer.
    if (!plug) {
        // Water B holds no plug at this moment.
        if (animVodaB) mGlobal.rekniNevim(kLineDontKnow);
        return;
    }
    // Past the limit the plug jumps back to frame 40 with the sound and a peak of 50 fps; at or
    // before it, the plug keeps its place and is only hurried to 30 fps.
    if (plug->currentFrame() > kPlugReplayAfter) {
        Global::playSound(kSoundSpunt, 1);
        plug->gotoAndPlay(kPlugReplayFrame);
        plug->speedUp(kPlugReplayPeak, kPlugBurstSeconds, kPlugFps);
    } else {
        plug->speedUp(kPlugPokePeak, kPlugBurstSeconds, kPlugFps);
    }
}

void Kanalizace::tapKoule(ISensor&) {
    mGlobal.rekniNe();
}

void Kanalizace::tapDial(ISensor& sensor) {
    // The dial's turn; its end reports the dial's name, which moves the setting on.
    if (TimelineMovie* dial = dialNamed(sensor.name()))
        if (std::shared_ptr<TimelineMovie> turn = movieAt(dial, 0)) turn->play();
}

void Kanalizace::tapKolo(ISensor&) {
    if (animKolo) animKolo->play();
}

void Kanalizace::tapP2(ISensor&) {
    if (animSkret) animSkret->play();
    sendGnome(kWalkOutY, kWalkGlide);
    // The camera comes back after the gnome; a level left meanwhile ignores the timer.
    setLevelTimeout(kWalkBackDelayMs, [this] { weekFocusTo(0, kWalkBackY, kZoom, kWalkGlide); });
}

// The hot spots go off before the glide starts, so that no second tap can interfere with the walk.
// This method does not turn them on again.
void Kanalizace::sendGnome(double atY, double ac) {
    mGlobal.disableAllSensors();
    weekFocusTo(0, atY, kZoom, ac);
}

// Looked up on each call instead of being kept in a field, because the art may hold no plug at the
// moment. Callers must expect null.
std::shared_ptr<TimelineMovie> Kanalizace::upperPlug() const {
    // In the lit sewer the plug sits in water B's art, from the engine room in the layer.
    if (mLayout == Layout::Lit) return animVodaB ? movieNamed(animVodaB.get(), kChildSpuntZhup) : nullptr;
    if (mLayout == Layout::FromEngineRoom) return movieNamed(_layerScene.get(), kChildSpuntZhup);
    return nullptr;
}

// The pointer is borrowed from the fields and must not be kept beyond dispose(), which resets
// them. An unknown name gives null, which tapDial skips.
TimelineMovie* Kanalizace::dialNamed(std::string_view name) const {
    if (name == kSensorKA) return animKA.get();
    if (name == kSensorKB) return animKB.get();
    if (name == kSensorKC) return animKC.get();
    return nullptr;
}

// ----------------------------------------------------------------------------- labels

void Kanalizace::onSkret1(TimelineMovie*) {
    // The gnome waits here until a tap such as tapPoklop or tapP2 plays him on.
    if (animSkret) animSkret->stop();
    enableSensor(kSensorSplach);
    enableSensor(kSensorKoule);
}

void Kanalizace::onSkret2(TimelineMovie*) {
    if (animSkret) animSkret->stop();
    for (const char* name : {kSensorKA, kSensorKB, kSensorKC, kSensorKolo, kSensorSpuntDole}) enableSensor(name);
}

void Kanalizace::onKohHubOn(TimelineMovie*) {
    enableSensor(kSensorKohout1);
}

void Kanalizace::onKohout2On(TimelineMovie*) {
    enableSensor(kSensorKohout2);
    enableSensor(kSensorPoklop);
}

// With the water still open nothing is swapped. Once vodaZavrena is set, water A moves to frame 2,
// the frame that tapSplach and onVypustA test for.
void Kanalizace::onVoda1(TimelineMovie*) {
    if (!States::Kompotarna.vodaZavrena) {
        // The water runs open: the tap is out of reach again.
        disableSensor(kSensorKohout1);
        return;
    }
    if (!animVodaA) return;
    // The closed-water variant takes the flow on at the same point.
    std::shared_ptr<TimelineMovie> flow = movieAt(movieAt(animVodaA.get(), 0).get(), 0);
    // The position must be read before the jump, and the flow looked up again after it, because
    // frame 2 brings its own flow. A flow at frame 37 goes on at 37 in the closed variant; without
    // a flow it starts at 1.
    const int frame = flow ? flow->currentFrame() : 1;
    animVodaA->gotoAndStop(2);
    if (std::shared_ptr<TimelineMovie> closedFlow = movieAt(movieAt(animVodaA.get(), 0).get(), 0))
        closedFlow->gotoAndPlay(frame);
}

void Kanalizace::onVypustA(TimelineMovie*) {
    // One "Voda2" allows one drain here. If water A is not on frame 2 the flag is kept, so a later
    // "VypustA" can still use it.
    if (!bVoda2 || frameOf(animVodaA) != 2) return;
    if (std::shared_ptr<TimelineMovie> drain = movieAt(animVodaA.get(), 0)) drain->play();
    bVoda2 = false;
}

void Kanalizace::onVoda2(TimelineMovie* movie) {
    enableSensor(kSensorSplach);
    bVoda2 = true;
    // The movie comes from a dynamic_cast in onAnimLabel and is null when the label was reported
    // by another kind of container.
    if (movie) movie->stop();
}

void Kanalizace::onPoklopOn(TimelineMovie*) {
    if (States::Kompotarna.poklop2) return;
    // Only the lit sewer has the hatch: elsewhere the label does nothing.
    std::shared_ptr<TimelineMovie> hatch = mLayout == Layout::Lit ? movieNamed(_layerScene.get(), kChildPoklop) : nullptr;
    // Leaving before poklop2 is set matters: without a hatch, tapPoklop must go on answering
    // instead of sending the gnome away.
    if (!hatch) return;
    hatch->play();
    States::Kompotarna.poklop2 = true;
    if (std::shared_ptr<ISensor> sensor = mGlobal.getSensor(kSensorPoklop)) sensor->setCursor(kCursorWalk);
}

// The dial's frame is its setting. A tap plays the turn inside the dial, and the label at its end
// steps the frame, for example from 2 to 3; "KA1" puts it back to 1. The other two dials work
// alike.
void Kanalizace::onKA(TimelineMovie*) {
    if (animKA) animKA->nextFrame();
}

void Kanalizace::onKB(TimelineMovie*) {
    if (animKB) animKB->nextFrame();
}

void Kanalizace::onKC(TimelineMovie*) {
    if (animKC) animKC->nextFrame();
}

void Kanalizace::onKA1(TimelineMovie*) {
    if (animKA) animKA->gotoAndStop(1);
}

void Kanalizace::onKB1(TimelineMovie*) {
    if (animKB) animKB->gotoAndStop(1);
}

void Kanalizace::onKC1(TimelineMovie*) {
    if (animKC) animKC->gotoAndStop(1);
}

void Kanalizace::onKrytA1(TimelineMovie*) {
    fadeCover(sprKrytA, 1);
}

void Kanalizace::onKrytA0(TimelineMovie*) {
    fadeCover(sprKrytA, 0);
}

// The cover also takes the upper plug's hot spot away. "KrytB0" does not give it back; that is
// left to onSpuntNahore.
void Kanalizace::onKrytB1(TimelineMovie*) {
    fadeCover(sprKrytB, 1);
    disableSensor(kSensorSpuntNahore);
}

void Kanalizace::onKrytB0(TimelineMovie*) {
    fadeCover(sprKrytB, 0);
}

// The target alpha picks the direction: 1 fades in over 2.7 s, 0 fades out over 3.7 s. A layout
// without the cover leaves the pointer null.
void Kanalizace::fadeCover(const std::shared_ptr<TimelineSprite>& cover, double alpha) {
    if (!cover) return;
    const bool in = alpha > 0;
    levelTween(cover.get(), in ? kCoverInSeconds : kCoverOutSeconds,
               in ? platform::Transitions::EASE_IN : platform::Transitions::EASE_OUT)
        .animate("alpha", alpha);
}

void Kanalizace::onTestKola(TimelineMovie*) {
    if (!animKolo) return;
    // All three dials must match. Then nothing is done and the wheel simply runs on towards
    // "KoloEnd"; one wrong dial sends it back to frame 1.
    if (frameOf(animKA) == kCodeA && frameOf(animKB) == kCodeB && frameOf(animKC) == kCodeC) return;
    animKolo->gotoAndStop(1);
    Global::playSound(kSoundWrongCode, kWrongCodeVolume);
    mGlobal.rekniNevim(kLineDontKnow);
}

void Kanalizace::onKoloEnd(TimelineMovie*) {
    // Water B is started once. A further full turn of the wheel finds the flag set and changes
    // nothing.
    if (bVodaBVypustena || !animVodaB) return;
    animVodaB->play();
    bVodaBVypustena = true;
}

void Kanalizace::onSpuntNahore(TimelineMovie*) {
    enableSensor(kSensorP2);
    enableSensor(kSensorSpuntNahore);
}

} // namespace pellimor
