// The lighthouse's gas and departure: the balloon fetched from the pump and brought back full from
// the seals, pumped into the bellows, blown through the hose into the lowered ship; then the awake
// sailor, the gnome and the dog board and the ship flies off.
#include "scenes/Majak.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"
#include "platform/display/Touch.h"
#include "scenes/MajakNames.h"

#include <array>

namespace pellimor {

using namespace majak;

namespace {

// ---- vocabulary
// The picture of the full balloon that the gnome drags onto the pump.
constexpr std::string_view kBalloonPicture = "Balonek";
// Size and lift of the picture while it follows the finger; takeBalloon passes both to onDragItem.
constexpr double kBalloonDragScale = 1.2;
constexpr double kBalloonDragOffset = -60;

// The balloon's frames (balonek of StatesMajak).
constexpr int kBalloonEmpty = 1;
// Only in this frame does a pump stroke reach the emptying movie, see onNafuka.
constexpr int kBalloonFull = 2;
constexpr int kBalloonTaken = 3;

// The hose: idle (its first child a puff), gas into the air, gas into the ship.
constexpr int kHoseIdle = 1;
constexpr int kHoseAir = 2;
constexpr int kHoseShip = 3;

// The ship: up, the gnome getting aboard, lowered, the sailor getting aboard (without and with the
// gnome at the ship), all aboard.
constexpr int kShipUp = 1;
constexpr int kShipGnomeBoards = 2;
constexpr int kShipLowered = 3;
constexpr int kShipSailorBoards = 4;
constexpr int kShipSailorBoardsGnomeThere = 5;
constexpr int kShipAllAboard = 6;

// The gas of one balloon: strokes of the bellows.
constexpr std::int32_t kCharges = 3;

// The camera over the pump while the gnome fetches the balloon.
constexpr double kViewFetchY = -1.6046312830191019;
constexpr double kViewFetchZoom = 0.2549018834402469;

// Off while the gnome goes for the balloon.
constexpr std::array<std::string_view, 8> kFetchOff{
    kSensorBalonek, kSensorP0, kSensorP1, kSensorP2, kSensorP3, kSensorP4, kSensorP5, kSensorP6,
};

// Gives null for a null movie and for a first child of another type, so callers test the result
// once and need no check of their own before the call.
TimelineMovie* firstMovieOf(const platform::DisplayObjectContainer* movie) {
    return movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr;
}

} // namespace

// ----------------------------------------------------------------------------- fetching the balloon

void Majak::onTapBalonek(std::string_view) {
    // The order of the tests matters. A balloon that is full or already away is refused before
    // anything moves, an open cupboard takes the tap for closing itself, and a walk under way only
    // gets the errand noted in nextAnim. The gnome's stop counts only after these.
    const int frame = animBalonek ? animBalonek->currentFrame() : 0;
    if (frame == kBalloonFull) {
        mGlobal.rekniNe();
    } else if (frame == kBalloonTaken) {
        mGlobal.rekniNevim(2);
    } else if (bSkrinOpen) {
        closeSkrin();
    } else if (skretJde()) {
        nextAnim = kWalkBereBalon;
    } else if (frame == kBalloonEmpty && skretPozice == 0) {
        skretFrame(kFrameFetch);
        // The balloon and the walk points go off together, so that a second tap cannot start
        // another errand over this one.
        for (std::string_view name : kFetchOff) disableSensor(name);
        nextAnim = kWalkBereBalon;
        weekFocusTo(0, kViewFetchY, kViewFetchZoom, 6);
    } else if (frame == kBalloonEmpty && skretPozice == 2) {
        skretFrame(kFrameBackFrom2);
        for (std::string_view name : kFetchOff) disableSensor(name);
        nextAnim = kWalkBereBalon;
        // He is between stops from here on: with -1 no test for a stop number matches until
        // another is set.
        skretPozice = -1;
        weekFocusTo(0, kViewFetchY, kViewFetchZoom, 10);
    } else if (frame == kBalloonEmpty && skretPozice == 5) {
        skretFrame(kFrameDownFrom5);
        for (std::string_view name : kFetchOff) disableSensor(name);
        // He starts from inside the lighthouse here, so the cupboard and both fire hot spots have
        // to go off as well.
        disableSensor(kSensorSkrin);
        disableSensor(kSensorOhen);
        disableSensor(kSensorOhenKonev);
        nextAnim = kWalkBereBalon;
        weekFocusTo(0, kViewFetchY, kViewFetchZoom);
    } else {
        mGlobal.rekniNevim(3);
    }
}

void Majak::onVzalBal(TimelineMovie*, std::string_view) {
    // The movie's frame and the saved state change together, here as in dropBalloon and
    // onVypusteny. onTapBalonek reads the frame, so letting the two differ would make the taps
    // disagree with the state.
    if (animBalonek) animBalonek->gotoAndStop(kBalloonTaken);
    States::Majak.balonek = kBalloonTaken;
}

// ----------------------------------------------------------------------------- the full balloon

void Majak::takeBalloon(platform::Touch& touch, std::string_view) {
    // Tested before anything changes: without the picture his hands keep the balloon and no extra
    // drop target is opened.
    if (!Assets::hasTimelineObject(kBalloonPicture)) {
        log("[Majak] no picture \"Balonek\" to drag");
        return;
    }
    touch.getLocation(this, mPoint);
    // Frame 2 while the balloon is dragged; a missed drop puts the hands back to frame 1.
    if (TimelineMovie* hands = walkMovie()) hands->gotoAndStop(2);
    // This extra drop target is on only for the length of the drag; dropBalloon turns it off
    // whether the drop hits or misses.
    enableSensor(kSensorBalonek2);
    onDragItem(kBalloonPicture, kBalloonDragScale, kBalloonDragOffset);
}

void Majak::dropBalloon(platform::Touch& touch) {
    // The kettle uses draggingObject too, so anything that does not carry the balloon's name is
    // left alone.
    if (!draggingObject || draggingObject->name() != kBalloonPicture) return;
    const std::shared_ptr<ISensor> target = dropTarget(touch, DropRule::RaisedByPicture);
    // A drop on nothing gives an empty name, which matches none of the three targets and falls to
    // the miss below.
    const std::string name = target ? target->name() : std::string();
    if (name == kSensorBalonek || name == kSensorPumpa || name == kSensorBalonek2) {
        States::Majak.balonek = kBalloonFull;
        if (animBalonek) animBalonek->gotoAndStop(kBalloonFull);
        onSkretChuzeStop(0);
        disableSensor(kSensorSkBalon);
        skretPozice = 0;
        Global::playSound(kSoundBalloonFitted);
    } else {
        // He holds it again.
        if (TimelineMovie* hands = walkMovie()) hands->gotoAndStop(1);
        mGlobal.rekniNe();
    }
    // Removed only after dropTarget has run and the outcome is settled, since the name test and
    // the drop both work on the object still being dragged.
    removeDraggingObject();
    disableSensor(kSensorBalonek2);
}

// ----------------------------------------------------------------------------- pump, bellows, hose

void Majak::onTapPumpa(std::string_view) {
    if (animPumpa) animPumpa->play();
}

void Majak::onNafuka(TimelineMovie*, std::string_view) {
    // A full balloon answers the pump by playing its inner movie. With an empty or missing one the
    // gnome comments after a random delay: a draw of 0.5 gives 1050 + 500 = 1550.
    if (animBalonek && animBalonek->currentFrame() == kBalloonFull) {
        if (TimelineMovie* emptying = firstMovieOf(animBalonek.get())) emptying->play();
        return;
    }
    setLevelTimeout(1050 + 1000 * randomUnit(), [this] { mGlobal.rekniNevim(2); });
}

void Majak::onNasaty(TimelineMovie*, std::string_view) {
    // Set, not added: pumping with one charge left gives 3, not 4.
    States::Majak.nasaty = kCharges;
}

void Majak::onVypusteny(TimelineMovie*, std::string_view) {
    // Back in the empty frame the balloon can be fetched again, as onTapBalonek asks for exactly
    // this frame.
    if (animBalonek) animBalonek->gotoAndStop(kBalloonEmpty);
    States::Majak.balonek = kBalloonEmpty;
}

void Majak::onTapDmychadlo(std::string_view) {
    if (animDmychadlo) animDmychadlo->play();
}

void Majak::onDmych1(TimelineMovie*, std::string_view) {
    // From a full bellows three strokes take nasaty from 3 to 0 and the fourth finds nothing, so
    // the hose only puffs. One stroke with the ship down is enough to set natankoval; strokes with
    // the ship up spend their charge without it.
    if (States::Majak.nasaty > 0) {
        // Each stroke spends a charge; only a lowered ship takes it in.
        if (animHadice) animHadice->gotoAndStop(bLodDole ? kHoseShip : kHoseAir);
        if (bLodDole) States::Majak.natankoval = true;
        --States::Majak.nasaty;
        return;
    }
    if (animHadice) {
        // The frame is entered first, because the puff is the first child of the idle frame.
        animHadice->gotoAndStop(kHoseIdle);
        if (TimelineMovie* puff = firstMovieOf(animHadice.get())) puff->play();
    }
}

void Majak::onHadEnd(TimelineMovie*, std::string_view) {
    if (animHadice) animHadice->gotoAndStop(kHoseIdle);
}

void Majak::onNatankovano(TimelineMovie*, std::string_view) {
    // The ship's content is searched by name, and a frame without "LodObj" is passed over
    // silently.
    const platform::DisplayObjectContainer* content = shipContent();
    if (auto* refuelled = content ? dynamic_cast<TimelineMovie*>(content->getChildByName("LodObj")) : nullptr)
        refuelled->nextFrame();
}

// ----------------------------------------------------------------------------- the ship

platform::DisplayObjectContainer* Majak::shipContent() const {
    // Looked up anew at each call instead of being kept, as the ship's frames bring different
    // content. A missing ship or a first child that is no container gives null.
    platform::DisplayObject* first = animLod ? animLod->childAt(0) : nullptr;
    return first ? first->asContainer() : nullptr;
}

platform::DisplayObjectContainer* Majak::shipInner() const {
    // One level deeper than shipContent: the ship, its first child, then that child's first child.
    // The twins and the door that innerMovie finds by name lie here.
    const platform::DisplayObjectContainer* content = shipContent();
    platform::DisplayObject* inner = content ? content->childAt(0) : nullptr;
    return inner ? inner->asContainer() : nullptr;
}

TimelineMovie* Majak::innerMovie(std::string_view name) const {
    const platform::DisplayObjectContainer* inner = shipInner();
    return inner ? dynamic_cast<TimelineMovie*>(inner->getChildByName(name)) : nullptr;
}

void Majak::lowerShip() {
    // The frame comes before walkMovie, and likewise the ship's frame before firstMovieOf below,
    // so that the movies started are those of the new frames.
    skretFrame(kFrameLowersShip);
    if (TimelineMovie* walk = walkMovie()) walk->gotoAndPlay(2);
    if (animLod) {
        animLod->gotoAndStop(kShipLowered);
        if (TimelineMovie* content = firstMovieOf(animLod.get())) content->gotoAndPlay(2);
    }
    // Set as the lowering starts, not when it ends, so a stroke of the bellows during the descent
    // already fills the ship.
    bLodDole = true;
    walkPointsOff();
}

void Majak::onLodStoupa(TimelineMovie*, std::string_view) {
    // Strokes blow into the air again from here; natankoval is kept, so a ship once filled stays
    // so.
    bLodDole = false;
}

// ----------------------------------------------------------------------------- the sailor's departure

void Majak::callSailor() {
    // Without gas he only talks, and onDomluvil then returns him to the awake frame, ready for
    // another call.
    if (!States::Majak.natankoval) {
        if (animNamornik) animNamornik->gotoAndStop(kSailorTalks);
        return;
    }
    if (animNamornik) animNamornik->gotoAndStop(kSailorStandsUp);
    // A gnome on his way gets no new walk; onVstal sees that he is walking and makes the sailor
    // wait.
    if (skretJde()) return;
    // From inside the lighthouse the gnome comes down to go with him; elsewhere he stays.
    if (skretPozice == 5) {
        skretFrame(kFrameDownFrom5);
        nextAnim = kWalkDKon;
    } else if (skretPozice == 3) {
        skretFrame(kFrameBackFrom3);
        nextAnim = kWalkDKon;
    }
}

void Majak::releaseSailor() {
    // Lets go a sailor whom onVstal stopped. The hot spots go off with it, so that no tap can send
    // the gnome elsewhere during the departure.
    if (animNamornik) animNamornik->nextFrame();
    bCekaNaOdchod = false;
    allSensorsOff();
}

void Majak::onZvonek0(TimelineMovie*, std::string_view) {
    // The bell counts only in the awake frame; asleep, leaning or already standing up, he ignores
    // it here.
    if (!animNamornik || animNamornik->currentFrame() != kSailorAwake) return;
    if (States::Majak.natankoval) {
        closeSkrinIfOpen();
        allSensorsOff();
    }
    callSailor();
}

void Majak::onTapNamornik(std::string_view) {
    if (animNamornik && animNamornik->currentFrame() == kSailorAwake) {
        callSailor();
        // The cupboard stays as it is.
        if (States::Majak.natankoval) allSensorsOff();
        return;
    }
    // The waiting sailor can also be sent off by a tap, but only once the gnome stands still at
    // stop 0, where the departure walk begins.
    if (bCekaNaOdchod && skretPozice == 0 && !skretJde()) {
        releaseSailor();
        skretFrame(kFrameDeparture);
        return;
    }
    mGlobal.rekniNevim(2);
}

void Majak::onDomluvil(TimelineMovie*, std::string_view) {
    // Asked again when the talk ends: gas blown in while he was talking makes him stand up at
    // once, without a second call.
    if (animNamornik) animNamornik->gotoAndStop(States::Majak.natankoval ? kSailorStandsUp : kSailorAwake);
}

void Majak::onVstal(TimelineMovie* anim, std::string_view) {
    closeSkrinIfOpen();
    if (skretJde()) {
        // He waits for the gnome: the arrival at stop 0 or 2 lets him go on.
        if (anim) anim->stop();
        bCekaNaOdchod = true;
        return;
    }
    if (animNamornik) animNamornik->nextFrame();
    // From stop 2 no walk is needed, as the gnome is already at the ship and onNamNaLod takes him
    // aboard there.
    if (skretPozice == 0) skretFrame(kFrameDeparture);
}

// ----------------------------------------------------------------------------- boarding

void Majak::onSNaLodi(TimelineMovie*, std::string_view) {
    if (!animLod) return;
    if (animLod->currentFrame() == kShipGnomeBoards) {
        if (TimelineMovie* content = firstMovieOf(animLod.get())) content->gotoAndPlay(1);
    } else {
        animLod->gotoAndStop(kShipGnomeBoards);
    }
}

void Majak::onSZhup(TimelineMovie* anim, std::string_view) {
    // One label serves three situations: the ship's content plays on for the boarding sailor, the
    // ship returns to its upper frame when the gnome is walking back from stop 2, and otherwise
    // the reporting movie halts at its label.
    if (animLod && animLod->currentFrame() == kShipSailorBoards) {
        if (TimelineMovie* content = firstMovieOf(animLod.get())) content->play();
    } else if (animSkret && animSkret->currentFrame() == kFrameBackFrom2) {
        if (animLod) animLod->gotoAndStop(kShipUp);
    } else if (anim) {
        anim->stop();
    }
}

void Majak::onNamNaLod(TimelineMovie*, std::string_view) {
    if (!animLod) return;
    if (skretPozice == 2) {
        animLod->gotoAndStop(kShipSailorBoardsGnomeThere);
        // The gnome outside is hidden because "Skret2" inside the ship's frame stands for him;
        // showing both would double him.
        if (animSkret) animSkret->setVisible(false);
        if (TimelineMovie* atShip = innerMovie("Skret2")) atShip->gotoAndStop(2);
    } else {
        animLod->gotoAndStop(kShipSailorBoards);
    }
}

void Majak::onNZhupEnd(TimelineMovie* anim, std::string_view) {
    if (!anim) return;
    anim->stop();
    // Door and gnome are looked for inside the reporting movie itself, not through innerMovie.
    platform::DisplayObject* first = anim->childAt(0);
    const platform::DisplayObjectContainer* inner = first ? first->asContainer() : nullptr;
    if (inner)
        if (auto* door = dynamic_cast<TimelineMovie*>(inner->getChildByName("Dvere"))) door->play();
    if (skretPozice != 2) return;
    if (animSkret) animSkret->setVisible(false);
    if (inner)
        if (auto* atShip = dynamic_cast<TimelineMovie*>(inner->getChildByName("Skret2"))) atShip->play();
    // Called directly in place of its label; the null movie is harmless because onPesVstyk does
    // not read it.
    onPesVstyk(nullptr, {});
}

void Majak::forget(const TimelineMovie* movie) {
    // Clears whichever field holds this movie, so that the null tests elsewhere skip a walker that
    // has left the stage. A movie held by none of them changes nothing.
    for (std::shared_ptr<TimelineMovie>* field :
         {&animSkret, &animPes, &animNamornik, &animZvonecek, &animDmychadlo, &animPumpa, &animHadice,
          &animBalonek, &animLod, &animSkrinDvere, &animKonvice})
        if (field->get() == movie) field->reset();
}

void Majak::onZaKryt(TimelineMovie* anim, std::string_view label) {
    // The walker outside goes behind the ship's cover; its twin inside the ship goes on.
    const std::string_view twin = label == "NZaKryt" ? "Namornik" : label == "SLodKryt" ? "Skret" : "Pes";
    if (anim) {
        // Held until the handler ends: the movie is inside its own label report.
        std::shared_ptr<platform::DisplayObject> keep = anim->sharedFromThis();
        // Field first, then parent: after both have let go, only keep still holds the movie, until
        // this block ends.
        forget(anim);
        anim->removeFromParent(true);
    }
    if (TimelineMovie* inside = innerMovie(twin)) inside->gotoAndPlay(2);
}

void Majak::onPesVstyk(TimelineMovie*, std::string_view) {
    if (!animPes) return;
    animPes->gotoAndStop(2);
    if (TimelineMovie* first = firstMovieOf(animPes.get())) first->play();
}

void Majak::onPesHryz(TimelineMovie*, std::string_view) {
    if (TimelineMovie* content = firstMovieOf(animLod.get())) content->play();
}

void Majak::onVLodi(TimelineMovie*, std::string_view) {
    // Two walkers have to report: the first makes 1 and changes nothing, the second makes 2 and
    // shows the ship with all aboard.
    ++iNastup;
    if (iNastup >= 2 && animLod) animLod->gotoAndStop(kShipAllAboard);
}

void Majak::onDvereZavrit(TimelineMovie*, std::string_view) {
    if (TimelineMovie* door = innerMovie("Dvere")) door->play();
}

} // namespace pellimor
