// The fridge room's touches: the presses and holds on the cord, the socket and the fridge door, the
// taps, the hole's junk, and the splitter's drag onto the socket.
#include "scenes/Kompotarna.h"

#include "States.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/display/Touch.h"
#include "scenes/KompotarnaVocabulary.h"

namespace pellimor {

using namespace kompotarna;

namespace {

// The moths' flutter at a tap on the lamp: peak rate, its time, the rate it settles to.
constexpr double kMuryPeakFps = 40, kMuryTime = 2, kMuryFps = 25;
// The dragged splitter's size and lift.
constexpr double kDragScale = 1.2;
constexpr double kDragOffset = -50;
// Junk falls under way below which a new one is heard.
constexpr int kBordelHeard = 2;

using PressRoute = LevelScene::Route<Kompotarna, platform::Touch&>;
using TapRoute = LevelScene::Route<Kompotarna, ISensor&>;

} // namespace

// The inner movie hangs on the outer movie's current frame, so it is fetched again at each use and
// not kept across a gotoAndStop. A null movie gives null, which the callers test before they play.
std::shared_ptr<TimelineMovie> Kompotarna::innerOf(const std::shared_ptr<TimelineMovie>& movie) const {
    return movie ? movieAt(movie.get(), 0) : nullptr;
}

// ----------------------------------------------------------------------------- presses

void Kompotarna::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    // A hot spot missing here does nothing at the press and may still act at the release.
    // "Lednicka" stands both here and among the taps, since its door plays once on each.
    static constexpr PressRoute kPresses[] = {
        {kSensorSnura, &Kompotarna::pressSnura},
        {kSensorZasuvka, &Kompotarna::pressZasuvka},
        {kSensorLednicka, &Kompotarna::pressLednicka},
        {kSensorRozdvojka, &Kompotarna::pressRozdvojka},
    };
    route(*this, kPresses, sensor.name(), touch);
}

void Kompotarna::pressSnura(platform::Touch&) {
    // Frame 1 just plays the lying cord's inner movie. At frame 2 the shared state decides: with
    // rozdvojka at 2, set by dropRozdvojka, the cord goes on to frame 3, and with any other value
    // its inner movie plays. From frame 3 on, releaseSnura leaves the cord alone, so letting go
    // does not disturb it.
    const int frame = frameOf(animSnura);
    if (frame == 1) {
        if (std::shared_ptr<TimelineMovie> inner = innerOf(animSnura)) inner->play();
    } else if (frame == 2) {
        bSnuraPress = true;
        if (States::Kompotarna.rozdvojka == 2) animSnura->gotoAndStop(3);
        else if (std::shared_ptr<TimelineMovie> inner = innerOf(animSnura)) inner->play();
    }
}

void Kompotarna::pressZasuvka(platform::Touch&) {
    if (frameOf(animDrat) != 1) return;
    bDratPress = true;
    if (std::shared_ptr<TimelineMovie> inner = innerOf(animDrat)) inner->play();
}

void Kompotarna::pressLednicka(platform::Touch&) {
    if (!animDvirka) return;
    bLednickaPress = true;
    animDvirka->play();
}

void Kompotarna::pressRozdvojka(platform::Touch& touch) {
    if (!objRozdvojka) return;
    touch.getLocation(this, mPoint);
    // The lying splitter is hidden, not removed, because a missed drop shows this same object
    // again.
    objRozdvojka->setVisible(false);
    // The second socket hot spot takes drops for the length of this drag; dropRozdvojka closes it
    // again on a hit and on a miss.
    enableSensor(kSensorZasuvka2);
    onDragItem(kDragRozdvojka, kDragScale, kDragOffset);
}

// ----------------------------------------------------------------------------- releases

bool Kompotarna::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    static constexpr TapRoute kTaps[] = {
        {kSensorSvetlo, &Kompotarna::tapSvetlo},
        {kSensorOcko, &Kompotarna::tapOcko},
        {kSensorHak, &Kompotarna::tapHak},
        {kSensorDira, &Kompotarna::tapDira},
        {kSensorLednicka, &Kompotarna::tapLednicka},
        {kSensorP0, &Kompotarna::tapP0},
        {kSensorPoklop, &Kompotarna::tapPoklop},
    };
    // A touch that panned the camera skips the taps but still reaches the releases below. A pan
    // begun on the cord, for example, ends its hold through releaseSnura.
    if (!bWasMoving) route(*this, kTaps, sensor.name(), sensor);
    // The holds end, and the drag drops, whether or not the touch panned the camera.
    const std::string& name = sensor.name();
    if (name == kSensorSnura) releaseSnura();
    else if (name == kSensorZasuvka) releaseZasuvka();
    else if (name == kSensorRozdvojka && draggingObject) dropRozdvojka(touch);
    return true;
}

void Kompotarna::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    // Moves go on to the base handler just while the splitter is being dragged; those on other hot
    // spots end here.
    if (sensor.name() == kSensorRozdvojka && draggingObject) LevelScene::onTouchMoved(touch, sensor);
}

void Kompotarna::releaseSnura() {
    if (frameOf(animSnura) != 2) return;
    bSnuraPress = false;
    if (std::shared_ptr<TimelineMovie> inner = innerOf(animSnura)) inner->play();
}

void Kompotarna::releaseZasuvka() {
    // Frame 1 is the bare wire, the one state that can be held. Let go before its hold point, the
    // movie is still running from the press, so clearing the flag is enough; once bTma is set, it
    // may be standing there and has to be played on. In another frame a plain tap gets a refusal
    // and a pan gets no answer.
    if (frameOf(animDrat) == 1) {
        bDratPress = false;
        if (bTma)
            if (std::shared_ptr<TimelineMovie> inner = innerOf(animDrat)) inner->play();
    } else if (!bWasMoving) {
        mGlobal.rekniNe();
    }
}

void Kompotarna::dropRozdvojka(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (target && target->name() == kSensorZasuvka2) {
        if (animDrat) animDrat->gotoAndStop(2);
        removeAndDispose(objRozdvojka);
        // This value outlives the visit in the shared state and is what lets pressSnura move the
        // cord from frame 2 to frame 3.
        States::Kompotarna.rozdvojka = 2;
        disableSensor(kSensorRozdvojka);
        Global::playSound(kSoundZasunuto);
    } else {
        if (objRozdvojka) objRozdvojka->setVisible(true);
        mGlobal.rekniNe();
    }
    // Closed after the target test, which needs the hot spot open to find it, and on both
    // outcomes.
    disableSensor(kSensorZasuvka2);
    removeDraggingObject();
}

// ----------------------------------------------------------------------------- taps

void Kompotarna::tapSvetlo(ISensor&) {
    // Moths and shadows get the same three values so that they stay in step.
    if (animMury) animMury->speedUp(kMuryPeakFps, kMuryTime, kMuryFps);
    if (animStiny) animStiny->speedUp(kMuryPeakFps, kMuryTime, kMuryFps);
    mGlobal.rekniNevim(2);
    bMury = true;
}

void Kompotarna::tapOcko(ISensor&) {
    mGlobal.rekniNevim(1);
}

void Kompotarna::tapHak(ISensor&) {
    // Both conditions are needed: a fridge that runs but has not yet moved still covers the hatch.
    if (!(bLednickaJede && bLednickaPryc)) {
        mGlobal.rekniNevim(2);
        return;
    }
    // The hook's own movie shows the gnome at work; he stays hidden for the rest of the visit.
    if (animSkret) animSkret->setVisible(false);
    if (animHacek) animHacek->gotoAndStop(2);
    States::Kompotarna.poklop = true;
    // With the gnome hidden, his walk to the engine room must not start, so tapP0 is cut off here.
    disableSensor(kSensorP0);
}

// The running fridge ends the junk for good. Otherwise iMys counts the taps: at 4 the first drops
// junk and makes it 5, the second drops junk and the splitter and makes it 6, and later ones drop
// junk alone. At 0, 1 or 2 the gnome just shrugs it off.
void Kompotarna::tapDira(ISensor&) {
    if (bLednickaJede) {
        mGlobal.rekniNevim(1);
    } else if (iMys == 4 || iMys == 6) {
        bordelPad();
        if (iMys == 4) iMys = 5;
    } else if (iMys == 5) {
        bordelPad();
        // Added after the junk of the same tap, so the splitter is drawn over it. The result may
        // be null, which pressRozdvojka checks.
        objRozdvojka = addToDira(kObjRozdvojkaPad);
        States::Kompotarna.rozdvojka = 1;
        iMys = 6;
    } else {
        mGlobal.rekniNevim(2);
    }
}

void Kompotarna::tapLednicka(ISensor&) {
    if (!animDvirka) return;
    bLednickaPress = false;
    animDvirka->play();
}

void Kompotarna::tapP0(ISensor&) {
    if (animSkret) animSkret->gotoAndStop(3);
}

void Kompotarna::tapPoklop(ISensor&) {
    if (States::Kompotarna.ufonOpravuje) mGlobal.rekniNe();
    else if (animSkret) animSkret->gotoAndStop(6);
}

// ----------------------------------------------------------------------------- the hole

void Kompotarna::bordelPad() {
    // Junk the packs lack is skipped, unheard; the fall is counted all the same.
    if (addToDira(kObjBordelPad) && iBrdel < kBordelHeard) Global::playSound(kSoundBordel);
    // Counted after the test above: with iBrdel at 0 or 1 the new fall is heard, at 2 it drops in
    // silence.
    ++iBrdel;
}

std::shared_ptr<TimelineObject> Kompotarna::addToDira(std::string_view name) {
    if (!Assets::hasTimelineObject(name)) return nullptr;
    platform::DisplayObjectContainer* container = nullptr;
    // The art container and the hot spot share the name "Dira", so this lookup relies on the
    // container coming first in the layer.
    if (std::shared_ptr<platform::DisplayObject> dira = childNamed(_layerScene.get(), kChildDira))
        container = dira->asContainer();
    if (!container) return nullptr;
    // Fetched once a container is known, so no object is made without a place to go. The container
    // and the caller then share it.
    std::shared_ptr<TimelineObject> object = Assets::getTimelineObject(name);
    container->addChild(object);
    return object;
}

} // namespace pellimor
