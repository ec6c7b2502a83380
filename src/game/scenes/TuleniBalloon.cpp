// The seals' gas: the pipe and its levers, the bubbles it catches, the pump that presses them into
// the balloon, the balloon's fitting and filling, the hint arrow and the hand-over of the full
// balloon to the gnome.
#include "scenes/Tuleni.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "log.h"
#include "platform/display/Touch.h"

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kChapter = "Tuleni";
constexpr const char* kDragBalonek = "Balonek"; // the timeline of the dragged picture
constexpr const char* kSoundSundani = "Tuleni/BalonSundani";
constexpr const char* kSoundJo = "Tuleni/SkretJo1";
constexpr double kDragScale = 1.2;
constexpr double kDragLift = -60;

// The pipe's frames: under bubble 1, 2, 3; the left lever's two ways back.
constexpr int kTrubkaPrd1 = 2;
constexpr int kTrubkaPrd2 = 3;
constexpr int kTrubkaPrd3 = 4;
constexpr int kTrubkaZpet3 = 5;
constexpr int kTrubkaZpet2 = 6;
// The levers' and the bubbles' frames.
constexpr int kOvladacKlid = 1;
constexpr int kOvladacTam = 2;
constexpr int kOvladacZpet = 3;
constexpr int kPrdKlid = 1;
constexpr int kPrdChycena = 2;
constexpr int kPrdNasavana = 3;
// The frame of the gnome's balloon walk where he leaves from the ground.
constexpr int kOdchodBalZeZeme = 27;
// The filling movie's frame after which a tap on the balloon hurries it.
constexpr int kPlneniSpech = 30;
// The hint arrow's camera target: towards the pump, at the device's largest zoom.
constexpr double kSipkaFocusY = 0.7367058732459554;
// The delays of the don't-know lines after a wasted press (ms).
constexpr double kNevimBezBalonku = 700;
constexpr double kNevimPlny = 1000;
constexpr double kNevimJinak = 2000;

void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

void stopAt(TimelineMovie* movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

void play(const std::shared_ptr<TimelineMovie>& movie) {
    if (movie) movie->play();
}

} // namespace

// ----------------------------------------------------------------------------- pipe and levers

void Tuleni::tapOvladacR(ISensor&) {
    const std::shared_ptr<TimelineMovie> travel = movieAt(animTrubka.get(), 0);
    const bool idle = frameOf(travel) == 1;
    const int pipe = frameOf(animTrubka);
    stopAt(animOvladacR, pipe == kTrubkaPrd3 && idle ? kOvladacTam : kOvladacZpet);
    if (pipe < kTrubkaPrd3 && idle) play(travel);
}

void Tuleni::tapOvladacL(ISensor&) {
    const int pipe = frameOf(animTrubka);
    stopAt(animOvladacL, pipe == 1 || pipe == kTrubkaZpet2 ? kOvladacTam : kOvladacZpet);
    if (pipe == kTrubkaPrd1) stopAt(animTrubka, kTrubkaZpet2);
    else if (pipe == kTrubkaPrd2) stopAt(animTrubka, kTrubkaZpet3);
    else if (pipe == kTrubkaPrd3) play(movieAt(animTrubka.get(), 0));
}

void Tuleni::onTrubka(Movie) {
    if (animTrubka && animTrubka->currentFrame() < kTrubkaPrd3) animTrubka->nextFrame();
}

void Tuleni::onTrubka1(Movie) {
    stopAt(animTrubka, 1);
}

void Tuleni::onTrubka2(Movie) {
    stopAt(animTrubka, 2);
}

void Tuleni::onTrubka3(Movie) {
    stopAt(animTrubka, 3);
}

void Tuleni::onDotocil(Movie movie) {
    // The lever comes back.
    if (movie) stopAt(dynamic_cast<TimelineMovie*>(parentOf(movie)), kOvladacKlid);
}

// ----------------------------------------------------------------------------- bubbles

void Tuleni::onPrd(Movie, std::string_view bubble) {
    const std::shared_ptr<TimelineMovie>& movie =
        bubble == "Prd1" ? animPrd1 : (bubble == "Prd2" ? animPrd2 : animPrd3);
    play(movieAt(movie.get(), 0));
}

void Tuleni::onPrd1(Movie movie) {
    onPrd(movie, "Prd1");
}

void Tuleni::onPrd2(Movie movie) {
    onPrd(movie, "Prd2");
}

void Tuleni::onPrd3(Movie movie) {
    onPrd(movie, "Prd3");
}

void Tuleni::onTestChycena(Movie movie) {
    // The rising bubble tells which it is by its parent's name; the pipe must stand under it.
    const platform::DisplayObjectContainer* parent = movie ? parentOf(movie) : nullptr;
    const std::string_view name = parent ? std::string_view(parent->name()) : std::string_view();
    const int pipe = frameOf(animTrubka);
    std::shared_ptr<TimelineMovie> caught;
    if (name == "Prd3" && pipe == kTrubkaPrd3) caught = animPrd3;
    else if (name == "Prd2" && pipe == kTrubkaPrd2) caught = animPrd2;
    else if (name == "Prd1" && pipe == kTrubkaPrd1) caught = animPrd1;
    nasataBublina = caught;
    stopAt(nasataBublina, kPrdChycena);
}

void Tuleni::onNasos(Movie) {
    stopAt(nasataBublina, kPrdNasavana);
}

void Tuleni::onNasata(Movie) {
    stopAt(nasataBublina, kPrdKlid);
}

void Tuleni::onPraskla(Movie movie) {
    if (movie) stopAt(dynamic_cast<TimelineMovie*>(parentOf(movie)), kPrdKlid);
}

// ----------------------------------------------------------------------------- pump

void Tuleni::tapPumpa(ISensor&) {
    if (animPumpa) animPumpa->gotoAndPlay(2);
    disableSensor(kSensorPumpa);
}

void Tuleni::onTlacil(Movie) {
    enableSensor(kSensorPumpa);
}

void Tuleni::nevimLater(double delayMs) {
    setLevelTimeout(delayMs, [this] { mGlobal.rekniNevim(2); });
}

void Tuleni::onTlac(Movie) {
    if (!nasataBublina) return;
    switch (frameOf(animBalonek)) {
    case kBalonZadny:
        // Gas with no balloon puffs out of the bare chimney; no waste counted.
        stopAt(animBalonek, kBalonFuk);
        nevimLater(kNevimBezBalonku + 1000 * randomUnit());
        break;
    case kBalonPrazdny: stopAt(animBalonek, kBalonPlneni); break;
    case kBalonPlneni:
        if (States::Tuleni.balonek != kBalonPlny) {
            play(movieAt(animBalonek.get(), 0));
        } else {
            nevimLater(kNevimPlny);
            ++States::Tuleni.fukNavic;
        }
        break;
    default:
        nevimLater(kNevimJinak);
        ++States::Tuleni.fukNavic;
        break;
    }
    if (States::Tuleni.fukNavic > 0 && frameOf(animSipka) == 1) {
        weekFocusTo(0, kSipkaFocusY, zoomFactor(), 3);
        play(animSipka);
        bSipka = true;
    }
    nasataBublina.reset();
}

void Tuleni::onFuk(Movie) {
    stopAt(animBalonek, kBalonZadny);
}

void Tuleni::onFill(Movie movie, std::string_view stage) {
    if (stage == kFull) States::Tuleni.balonek = kBalonPlny;
    balonekStav = stage;
    if (movie) movie->stop();
}

void Tuleni::onF1(Movie movie) {
    onFill(movie, "f1");
}

void Tuleni::onF2(Movie movie) {
    onFill(movie, "f2");
}

void Tuleni::onF3(Movie movie) {
    onFill(movie, kFull);
}

void Tuleni::onTestSipka(Movie movie) {
    if (bSipka) return;
    if (movie) movie->stop();
    stopAt(animSipka, 1);
}

// ----------------------------------------------------------------------------- fitting

void Tuleni::tapKominek(ISensor&) {
    if (frameOf(animBalonek) != kBalonZadny || States::Majak.balonek != 3) {
        mGlobal.rekniNe();
        return;
    }
    if (skretPozice == pozSud) {
        jumpDownFor(kPendingBalonek);
    } else if (skretPozice == pozStoji) {
        stopAt(animSkret, kSkretNasazuje);
        updateSensors(pozNasazuje);
    }
}

void Tuleni::onNasazuje(Movie) {
    stopAt(animBalonek, kBalonNasazovany);
    States::Tuleni.balonek = 3;
}

void Tuleni::onNasazeny(Movie) {
    if (animBalonek) animBalonek->nextFrame();
    Global::addAchievement(kChapter);
}

void Tuleni::tapBalonek(ISensor&) {
    if (frameOf(animBalonek) != kBalonPlneni) return;
    const std::shared_ptr<TimelineMovie> filling = movieAt(animBalonek.get(), 0);
    if (frameOf(filling) <= kPlneniSpech) return;
    if (std::shared_ptr<TimelineMovie> inner = movieAt(filling.get(), 0)) inner->speedUp(30, 3, 25);
    mGlobal.rekniNevim(2);
}

// ----------------------------------------------------------------------------- the hand-over

void Tuleni::onTouchBegan(platform::Touch& touch, ISensor& sensor) {
    if (sensor.name() == kSensorBalonek && !draggingObject && balonekStav == kFull) liftBalloon(touch);
}

bool Tuleni::onTouchEnded(platform::Touch& touch, ISensor& sensor) {
    if (!bWasMoving) onSensorTap(sensor);
    // The drop, whether the camera moved or not.
    if (sensor.name() == kSensorBalonek && draggingObject && !isDisposed()) dropBalloon(touch);
    return true;
}

void Tuleni::onTouchMoved(platform::Touch& touch, ISensor& sensor) {
    if (sensor.name() == kSensorBalonek) LevelScene::onTouchMoved(touch, sensor);
}

void Tuleni::liftBalloon(platform::Touch& touch) {
    if (!Assets::hasTimelineObject(kDragBalonek)) {
        log("[Tuleni] no timeline \"Balonek\" to drag");
        return;
    }
    touch.getLocation(this, mPoint);
    stopAt(animBalonek, kBalonZadny);
    onDragItem(kDragBalonek, kDragScale, kDragLift);
    mGlobal.disableAllSensors();
    enableSensor(skretPozice == pozSud || skretPozice == pozKyda ? kSensorSkretSud : kSensorSkretDole);
    enableSensor(kSensorBalonek);
    Global::playSound(kSoundSundani);
    bSipka = false;
}

void Tuleni::balloonBackFull() {
    stopAt(animBalonek, kBalonPlny);
}

void Tuleni::dropBalloon(platform::Touch& touch) {
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::Bare);
    const std::string_view onto = target ? std::string_view(target->name()) : std::string_view();
    // The dragged picture goes at once, and with it the drag (its lift stopped), so that the cases
    // below set the hot spots as for no drag.
    std::shared_ptr<platform::DisplayObjectContainer> holder = takeDraggingObject();
    removeAndDispose(holder);

    const bool atBarrel = skretPozice == pozSud || skretPozice == pozKyda;
    if (onto == kSensorSkretDole && skretPozice == pozStoji) {
        States::Tuleni.balonek = 1;
        balonekStav.clear();
        stopAt(animSkret, kSkretOdchodBal);
        if (std::shared_ptr<TimelineMovie> walk = walkMovie()) walk->gotoAndPlay(kOdchodBalZeZeme);
        mGlobal.disableAllSensors();
    } else if (onto == kSensorSkretSud && atBarrel) {
        const std::shared_ptr<TimelineMovie> walk = walkMovie();
        if (frameOf(animSkret) == kSkretKyda && walk && walk->isPlaying()) {
            // He is shovelling: the balloon goes back, and he says yes.
            balloonBackFull();
            Global::playSound(kSoundJo);
        } else {
            States::Tuleni.balonek = 1;
            stopAt(animSkret, kSkretOdchodBal);
            if (animVidle) animVidle->setVisible(true);
            mGlobal.disableAllSensors();
            balonekStav.clear();
        }
    } else {
        balloonBackFull();
        updateSensors(skretPozice);
        if (onto == kSensorBalonek) {
            mGlobal.rekniNevim(2);
            bSipka = true;
            if (frameOf(animSipka) == 1 && States::Tuleni.fukNavic > 0) play(animSipka);
        } else {
            mGlobal.rekniNe();
            States::Tuleni.fukNavic = 0;
        }
    }
    removeDraggingObject(); // the drag is over already: this switches the zoom on again
}

} // namespace pellimor
