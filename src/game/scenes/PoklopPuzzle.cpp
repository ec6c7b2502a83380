// The hub's puzzle: its labels, its taps and the aphid drag.
#include "scenes/Poklop.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Touch.h"

#include <array>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kChapter = "Poklop";
// The frames, hot spots and picked-up copy of the aphid are kept in step by pickUpAphid and
// dropAphid alone.
constexpr const char* kDragAphid = "Msice"; // the timeline of the dragged copy
constexpr const char* kChildKokpit = "Kokpit";
constexpr double kDragScale = 0.85;
constexpr double kLiftFromHome = -60;
constexpr double kLiftFromCreeper = -75;
constexpr double kArrowFadeTime = 2;

// Frames of the gnome and the aphid that the puzzle reads.
constexpr int kGnomeStanding = 1;
constexpr int kGnomeFreed = 3;
constexpr int kGnomeWalking = 4;
constexpr int kAphidHome = 1;
constexpr int kAphidDragged = 2;
constexpr int kAphidPlaced = 3;
constexpr int kFigureAtRobot = 2;

using TapRoute = LevelScene::Route<Poklop, ISensor&>;

// Accepts null, so handlers can pass the result of a child lookup straight in; a picture without
// that child just plays nothing.
void playChild(const std::shared_ptr<TimelineMovie>& movie) {
    if (movie) movie->play();
}

} // namespace

// ----------------------------------------------------------------------------- labels

void Poklop::onTestPomoc(TimelineMovie* movie) {
    // The flag is used up here: one creeper tap or several since the last label give one restart,
    // and with none the movie runs on past the label. A null movie leaves the flag set for the
    // next label.
    if (!bPomoc || !movie) return;
    movie->gotoAndPlay(1);
    bPomoc = false;
}

void Poklop::onCink(TimelineMovie*) {
    if (animRobot) animRobot->gotoAndStop(2);
}

void Poklop::onTestSipka(TimelineMovie* movie) {
    // Frame 4 is what tapP0 sets, so the arrow's movie halts here once the walk has begun and runs
    // on while the gnome is at another frame.
    if (animSkret && animSkret->currentFrame() == kGnomeWalking && movie) movie->stop();
}

void Poklop::onTestSipkaMsice(TimelineMovie* movie) {
    // Either answerHint or dropAphid clears the flag. Hiding the arrow also makes
    // aphidArrowVisible false, so later drags leave the hint alone.
    if (bSipkaMsice || !animSipkaMsice) return;
    if (movie) movie->stop();
    animSipkaMsice->setVisible(false);
}

void Poklop::onBudicek(TimelineMovie*) {
    if (!animRobot) return;
    // A missing figure counts as not away. The condition groups as (figureAway || bOdlet) ? 3 : 4,
    // so frame 4 needs an ordinary visit in which the figure is not at frame 1.
    const bool figureAway = animSkret2 && animSkret2->currentFrame() == 1;
    animRobot->gotoAndStop(figureAway || bOdlet ? 3 : 4);
}

void Poklop::onUsnul(TimelineMovie*) {
    if (!animRobot) return;
    animRobot->gotoAndStop(1);
    // In the departure run the rocket keeps its frame.
    if (animSkret2 && animSkret2->currentFrame() == 1 && !bOdlet && animRaketa) animRaketa->gotoAndStop(2);
}

void Poklop::onPoklop1(TimelineMovie*) {
    playChild(movieAt(animPoklop.get(), 0));
}

void Poklop::onPoklop2(TimelineMovie*) {
    if (!bOdlet) return;
    if (auto child = movieAt(animRobot.get(), 0)) child->stop();
}

void Poklop::onPoklop0(TimelineMovie*) {
    if (animPoklop) animPoklop->nextFrame();
}

void Poklop::onRaketaDole(TimelineMovie*) {
    if (!animRaketa) return;
    // The step is relative to the rocket's current frame. The cockpit hot spot opens only with it,
    // and tapKokpit still asks for the gnome at frame 1.
    animRaketa->nextFrame();
    enableSensor(kSensorKokpit);
}

void Poklop::onVyliza(TimelineMovie* movie) {
    // Without the gnome the movie is not stopped either, so the two change together or not at all.
    if (!animSkret) return;
    animSkret->nextFrame();
    if (movie) movie->stop();
}

void Poklop::onSlahoun(TimelineMovie*) {
    playChild(movieAt(animSlahoun.get(), 0));
}

void Poklop::onLapeny(TimelineMovie* movie) {
    if (movie) movie->stop();
    // Catching and placing can come in either order, and whichever comes second calls freeGnome:
    // this member if the aphid was placed first, dropAphid if the gnome was caught first.
    bSkretLapeny = true;
    // The aphid already lies by the creeper: it eats it at once.
    if (animMsice && animMsice->currentFrame() == kAphidPlaced) {
        freeGnome();
        return;
    }
    enableSensor(kSensorSlahoun);
    if (bSipkaMsice && animSipkaMsice) animSipkaMsice->play();
}

void Poklop::onPusteny(TimelineMovie* movie) {
    if (movie) movie->stop();
    enableSensor(kSensorRobot);
    enableSensor(kSensorP0);
    if (animSipka) animSipka->play();
}

void Poklop::onURobota(TimelineMovie*) {
    // Frame 2 of the figure is what tapRobot tests, so from here a robot tap plays the figure's
    // child. The gnome's frame 1 is what tapKokpit asks for.
    if (animSkret2) animSkret2->gotoAndStop(kFigureAtRobot);
    if (animSkret) animSkret->gotoAndStop(kGnomeStanding);
    enableSensor(kSensorRobot);
}

void Poklop::onVytahPryc(TimelineMovie*) {
    playChild(movieAt(animRobot.get(), 0));
}

void Poklop::onDoKokpitu(TimelineMovie*) {
    if (animKokpit) animKokpit->play();
}

void Poklop::onURakety(TimelineMovie*) {
    if (auto child = movieAt(animRaketa.get(), 0)) child->gotoAndPlay(2);
}

void Poklop::onOdchodSnekoun(TimelineMovie*) {
    leaveBy("OdchodSnekoun");
}

void Poklop::onOdchodZebrik(TimelineMovie*) {
    // Only this exit records the achievement; "OdchodSnekoun" leaves without it.
    Global::addAchievement(kChapter);
    leaveBy("OdchodZebrik");
}

// ----------------------------------------------------------------------------- taps

void Poklop::onSensorTap(ISensor& sensor) {
    // The size is written out: a nineteenth row would not compile until it is raised, and a
    // removed row would leave an empty entry at the end.
    static constexpr std::array<TapRoute, 18> kTaps{{
        {"Kokpit", &Poklop::tapKokpit},
        {"Slahoun", &Poklop::tapSlahoun},
        {"P0", &Poklop::tapP0},
        {"Robot", &Poklop::tapRobot},
        {"C0", &Poklop::tapCuriosity},
        {"C1", &Poklop::tapCuriosity},
        {"C2", &Poklop::tapCuriosity},
        {"C3", &Poklop::tapCuriosity},
        {"C4", &Poklop::tapCuriosity},
        {"C5", &Poklop::tapCuriosity},
        {"C6", &Poklop::tapCuriosity},
        {"C7", &Poklop::tapCuriosity},
        {"C8", &Poklop::tapCuriosity},
        {"C9", &Poklop::tapCuriosity},
        {"C10", &Poklop::tapCuriosity},
        {"C11", &Poklop::tapCuriosity},
        {"C12", &Poklop::tapCuriosity},
        {"C13", &Poklop::tapCuriosity},
    }};
    if (hubShown()) route(*this, kTaps, sensor.name(), sensor);
}

void Poklop::tapKokpit(ISensor& sensor) {
    // A tap that comes too early leaves the hot spot enabled, so it can be repeated once onURobota
    // has put the gnome back at frame 1.
    if (!animSkret || animSkret->currentFrame() != kGnomeStanding) return;
    playChild(movieNamed(animRaketa.get(), kChildKokpit));
    disableSensor(sensor.name());
}

void Poklop::tapSlahoun(ISensor&) {
    // The caught gnome struggles harder; the next "TestPomoc" starts his struggle over.
    auto* body = animSkret ? dynamic_cast<TimelineMovie*>(animSkret->childAt(0)) : nullptr;
    // The limbs lie two levels down, the first child of the gnome's first child. The casts give
    // null if either is not a movie, and then the tap does not set bPomoc.
    auto* limbs = body ? dynamic_cast<TimelineMovie*>(body->childAt(0)) : nullptr;
    if (!limbs) return;
    limbs->speedUp(60, 1 + randomUnit(), 25);
    bPomoc = true;
}

void Poklop::tapP0(ISensor& sensor) {
    if (animSkret) animSkret->gotoAndStop(kGnomeWalking);
    disableSensor(sensor.name());
    if (animSipka) animSipka->stop();
}

void Poklop::tapRobot(ISensor& sensor) {
    // The hot spot is used up only when the figure stands at frame 2; an earlier tap gets the
    // voice and may be repeated.
    if (animSkret2 && animSkret2->currentFrame() == kFigureAtRobot) {
        playChild(movieAt(animSkret2.get(), 0));
        disableSensor(sensor.name());
    } else {
        mGlobal.rekniNevim(1);
    }
}

void Poklop::tapCuriosity(ISensor& sensor) {
    // Each curiosity plays once a visit.
    playChild(movieNamed(_layerScene.get(), sensor.name()));
    // The movie shares its name with the hot spot, which is what lets fourteen curiosities use one
    // member.
    disableSensor(sensor.name());
}

// ----------------------------------------------------------------------------- the aphid drag

void Poklop::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    if (!hubShown()) return;
    // The hot spot tells where the aphid lies, and with that the lift: -60 from home, -75 from the
    // creeper.
    if (sensor.name() == kSensorMsice) pickUpAphid(touch, true);
    else if (sensor.name() == kSensorMsiceDrop) pickUpAphid(touch, false);
}

bool Poklop::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    if (!hubShown()) return true;
    if (sensor.name() == kSensorMsice || sensor.name() == kSensorMsiceDrop) {
        // An aphid touch without a drag ends the handling of the whole event.
        if (!draggingObject) return false;
        dropAphid(touch);
        return true;
    }
    if (!bWasMoving) onSensorTap(sensor);
    return true;
}

void Poklop::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    touch.getLocation(this, mPoint);
    if (!draggingObject) return;
    if (sensor.name() != kSensorMsice && sensor.name() != kSensorMsiceDrop) return;
    draggingObject->setX(mPoint.x);
    draggingObject->setY(mPoint.y);
}

void Poklop::pickUpAphid(platform::Touch& touch, bool fromHome) {
    // Checked before the aphid is touched, so without the timeline it keeps its frame and its hot
    // spots.
    if (!Assets::hasTimelineObject(kDragAphid)) {
        log("[Poklop] no timeline \"Msice\" to drag");
        return;
    }
    touch.getLocation(this, mPoint);
    if (animMsice) animMsice->gotoAndStop(kAphidDragged);
    onDragItem(kDragAphid, kDragScale, fromHome ? kLiftFromHome : kLiftFromCreeper);
    // Enabled even before the gnome is caught, so the aphid can be placed ahead. After such a drop
    // it stays enabled and the aphid can be picked up again; a missed drop or freeGnome turns it
    // off.
    enableSensor(kSensorMsiceDrop);
    // Only a drag from home, with the gnome waiting for it, hides the hint while it lasts.
    if (fromHome && aphidArrowVisible() && bSkretLapeny) fadeAphidArrow(0);
}

void Poklop::dropAphid(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    if (aphidArrowVisible()) answerHint(target.get());
    const std::string_view onto = target ? std::string_view(target->name()) : std::string_view();
    // A drop on no hot spot takes the other branch, just like a drop on a wrong one.
    if (onto == kSensorMsiceDrop || onto == kSensorSlahoun) {
        if (animMsice) animMsice->gotoAndStop(kAphidPlaced);
        bSipkaMsice = false;
        // With the gnome not yet caught the aphid simply waits at frame 3, where onLapeny finds
        // it.
        if (bSkretLapeny) freeGnome();
        disableSensor(kSensorMsice);
    } else {
        // Home again; the eating sound as a refusal, under the voice limiter.
        if (animMsice) animMsice->gotoAndStop(kAphidHome);
        disableSensor(kSensorMsiceDrop);
        enableSensor(kSensorMsice);
        mGlobal.rekniSound(kSoundEating, 0.1);
    }
    removeDraggingObject();
}

void Poklop::answerHint(const ISensor* target) {
    // With the gnome caught, a drop on "Robot" counts although the aphid goes home, while "BG",
    // "Msice" or no hot spot brings the arrow back.
    const bool realAttempt =
        bSkretLapeny && target && target->name() != kSensorMsice && target->name() != kSensorBG;
    if (!realAttempt) {
        fadeAphidArrow(1);
        return;
    }
    // The arrow is not hidden here; the next "TestSipkaMsice" label does that.
    bSipkaMsice = false;
    if (animSipkaMsice && animSipkaMsice->numChildren() > 0)
        if (auto blink = movieAt(animSipkaMsice.get(), 0)) blink->speedUp(120, 1, 90);
}

void Poklop::freeGnome() {
    playChild(movieAt(animSlahoun.get(), 0));
    if (animSkret) animSkret->gotoAndStop(kGnomeFreed);
    // Both hot spots go, so the creeper can no longer be tapped nor the placed aphid picked up
    // again.
    disableSensor(kSensorSlahoun);
    disableSensor(kSensorMsiceDrop);
    Global::playSound(kSoundEating, 0.4);
}

void Poklop::fadeAphidArrow(double alpha) {
    if (!animSipkaMsice) return;
    // A drop less than 2 s after the pick-up would otherwise leave a fade to 0 and a fade to 1
    // writing the same alpha.
    frameClock().removeTweens(animSipkaMsice.get());
    levelTween(animSipkaMsice.get(), kArrowFadeTime).animate("alpha", alpha);
}

bool Poklop::aphidArrowVisible() const {
    // Tests the visible flag, not alpha: an arrow faded to 0 by pickUpAphid still counts, which is
    // how dropAphid comes to call answerHint and fade it back.
    return animSipkaMsice && animSipkaMsice->visible();
}

} // namespace pellimor
