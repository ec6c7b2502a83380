#pragma once
#include "scenes/LevelScene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class SoundChannel;
} // namespace platform

namespace pellimor {

class TimelineMovie;

// The lighthouse, the level "Majak". The gnome and the dog come to a lighthouse where a sailor
// sleeps; the gnome moves between four fixed stops (0 by the pump, 2 under the ship, 3 and 5 inside
// the lighthouse by the fire and the cupboard), one pending walk at a time. Coffee boiled on the
// fire and poured into the leaning sailor wakes him; the balloon, filled at the seals, is pumped
// into the bellows, whose strokes refuel the lowered ship; then the sailor, the gnome and the dog
// board and fly off to the ending. The gas progress is shared with the seals (Majak and Tuleni of
// States); the kettle and the sailor's drink start afresh at every entry.
//
// The script is split by concern: Majak.cpp holds the layout, the entries, the routing, the walk
// and the wall; MajakCupboard.cpp the cupboard, the kettle, the boiling and the sailor's drink;
// MajakBalloon.cpp the balloon, the pump, the bellows, the ship and the departure.
class Majak : public LevelScene {
public:
    Majak();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;

    // True while the gnome's walk movie (his child 0) exists and plays.
    bool skretJde() const;

    // ---- the children the level drives (children of the scene layer)
    std::shared_ptr<TimelineMovie> animSkret;      // the gnome; one frame per walk or action
    std::shared_ptr<TimelineMovie> animPes;        // the dog
    std::shared_ptr<TimelineMovie> animNamornik;   // the sailor
    std::shared_ptr<TimelineMovie> animZvonecek;   // the bell
    std::shared_ptr<TimelineMovie> animDmychadlo;  // the bellows
    std::shared_ptr<TimelineMovie> animPumpa;      // the pump
    std::shared_ptr<TimelineMovie> animHadice;     // the hose
    std::shared_ptr<TimelineMovie> animBalonek;    // the balloon on the pump, its frame as balonek
    std::shared_ptr<TimelineMovie> animLod;        // the flying ship
    std::shared_ptr<TimelineMovie> animSkrinDvere; // the cupboard door: 1 open, 2 shut
    std::shared_ptr<TimelineMovie> animKonvice;    // the kettle outside the cupboard
    std::shared_ptr<platform::DisplayObject> sprMajak;        // the lighthouse wall
    std::shared_ptr<platform::DisplayObjectContainer> objSkrin; // the cupboard with its contents

    // ---- the walk
    // The gnome's stop: -1 none, 0, 2, 3 or 5.
    std::int32_t skretPozice = -1;
    // The one pending walk or action: "P1", "P2", "P4", "P5", "DKon" (the departure walk),
    // "BereBalon" (fetch the balloon); empty for none.
    std::string nextAnim;

    // ---- the cupboard, the kettle and the sailor's drink
    bool bZazvonil = false;  // the bell rang since the sailor last leaned back
    bool bZaklon = false;    // the sailor leans back with his mouth open now
    bool bSkrinOpen = false; // the cupboard is open
    bool bVoda = false;      // a liquid is in the kettle
    bool bKafe = false;      // coffee is in the kettle
    bool bVaril = false;     // the kettle has boiled
    bool bBordel = false;    // something spoiling was added
    // Ingredient animations of the cupboard still running; the kettle waits for all of them.
    std::int32_t numSkrinAnims = 0;
    // The two boiling sounds, held until the kettle leaves the fire or the level ends.
    std::shared_ptr<platform::SoundChannel> sndBub1;
    std::shared_ptr<platform::SoundChannel> sndBub2;

    // ---- the ship and the departure
    bool bLodDole = false;       // the ship is down, from its lowering to "LodStoupa"
    bool bCekaNaOdchod = false;  // the sailor stands and waits for the gnome
    std::int32_t iNastup = 0;    // how many of the gnome and the dog are aboard

protected:
    void onSensorTap(ISensor& sensor) override;
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

private:
    // ---- onInit (Majak.cpp)
    void findChildren();
    void addLevelSensors();
    void enterFromTuleni();
    void enterFromTuleniBalon();
    void enterFresh();
    // The dog as it arrives from the seals.
    void dogFromTuleni();

    // ---- the walk (Majak.cpp)
    // The gnome has reached a stop: its hot spots go on.
    void onSkretChuzeStop(std::int32_t pozice);
    // The gnome stops at that frame of his: the walk or action it holds starts.
    void skretFrame(int frame);
    // The gnome's walk movie, his child 0; null when he has none.
    TimelineMovie* walkMovie() const;
    void walkPointsOff();
    void upperHotSpotsOff();
    void allSensorsOff();
    void closeSkrinIfOpen();
    // The gnome leaves stop 2, 3 or 5 down to stop 0 (false, and nothing done, at any other stop);
    // `pending`, when given, is what he goes on to there.
    bool walkDownToStop0(std::string_view pending);

    // ---- labels of the walk and the wall (Majak.cpp)
    void onNaA(TimelineMovie* anim, std::string_view label);
    void onNaB(TimelineMovie* anim, std::string_view label);
    void onNaC(TimelineMovie* anim, std::string_view label);
    void onNaD(TimelineMovie* anim, std::string_view label);
    void onKaZ(TimelineMovie* anim, std::string_view label);
    void onTocka1(TimelineMovie* anim, std::string_view label);
    void onDoMajaku(TimelineMovie* anim, std::string_view label);
    void onZMajaku(TimelineMovie* anim, std::string_view label);
    void onNevim(TimelineMovie* anim, std::string_view label);
    void onNothing(TimelineMovie* anim, std::string_view label);

    // ---- taps of the walk (Majak.cpp)
    void onTapBack(std::string_view sensor);   // "P0", "P3"
    void onTapShip(std::string_view sensor);   // "P1", "P2"
    void onTapOut(std::string_view sensor);    // "P4"
    void onTapInside(std::string_view sensor); // "P5"
    void onTapNo(std::string_view sensor);     // "P6"
    void onTapBell(std::string_view sensor);   // "Lano", "Lano2", "Zvonecek"
    void onTapOtvor(std::string_view sensor);
    void onTapOhen(std::string_view sensor);

    // ---- the cupboard and the kettle (MajakCupboard.cpp)
    // The cupboard at its closed place, hidden, without a tween (onInit).
    void closeSkrinAtOnce();
    void openSkrin();
    void closeSkrin();
    // The cupboard's tween to its open or closed place.
    void tweenSkrin(double alpha, double x, double y, double scale);
    // The kettle picture in the cupboard (the cupboard's child "Konvice").
    std::shared_ptr<TimelineMovie> cupboardKettle() const;
    // The kettle is in the drag holder now.
    bool kettleCarried() const;
    // Puts the carried kettle back onto the scene layer, still and at its own place and size.
    void kettleBackOnLayer();
    // The kettle back at its resting place (the cupboard for konev 1, else the fire).
    void kettleToRest(bool withSound);
    // The kettle on the fire: frame 3, its boiling stopped without a liquid.
    void kettleOnFire();
    void stopBoilingSounds();
    void onTapSkrin(std::string_view sensor);
    void onTapIngredient(std::string_view sensor);
    void takeKettle(platform::Touch& touch, std::string_view sensor);
    void dropKettle(platform::Touch& touch);

    // ---- labels of the cupboard, the kettle and the sailor's drink (MajakCupboard.cpp)
    void onIngredientDone(TimelineMovie* anim, std::string_view label);
    void onVoda(TimelineMovie* anim, std::string_view label);
    void onVari(TimelineMovie* anim, std::string_view label);
    void onUvareny(TimelineMovie* anim, std::string_view label);
    void onZvonek1(TimelineMovie* anim, std::string_view label);
    void onZaklon(TimelineMovie* anim, std::string_view label);
    void onZaklon1(TimelineMovie* anim, std::string_view label);
    void onZaklon0(TimelineMovie* anim, std::string_view label);
    void onZaklonTest(TimelineMovie* anim, std::string_view label);
    void onZaklonEnd(TimelineMovie* anim, std::string_view label);
    void onVzbuzeny(TimelineMovie* anim, std::string_view label);
    void onVylita(TimelineMovie* anim, std::string_view label);

    // ---- the balloon, the pump, the bellows and the ship (MajakBalloon.cpp)
    void onTapBalonek(std::string_view sensor);
    void onTapPumpa(std::string_view sensor);
    void onTapDmychadlo(std::string_view sensor);
    void onTapNamornik(std::string_view sensor);
    void takeBalloon(platform::Touch& touch, std::string_view sensor);
    void dropBalloon(platform::Touch& touch);
    // The lowering of the ship from stop 2.
    void lowerShip();
    // The awake sailor asked to go, by the bell or a tap: he stands up when the ship is refuelled
    // (and the gnome, not walking, starts down from stop 3 or 5), else he talks.
    void callSailor();
    // The sailor goes on towards the ship and the gnome takes the departure walk.
    void releaseSailor();
    // The ship's first child and the container inside it that holds the boarding movies.
    platform::DisplayObjectContainer* shipContent() const;
    platform::DisplayObjectContainer* shipInner() const;
    TimelineMovie* innerMovie(std::string_view name) const;
    // The field that holds this movie, if any, forgets it (it is being disposed).
    void forget(const TimelineMovie* movie);

    // ---- labels of the balloon, the ship and the departure (MajakBalloon.cpp)
    void onVzalBal(TimelineMovie* anim, std::string_view label);
    void onNafuka(TimelineMovie* anim, std::string_view label);
    void onNasaty(TimelineMovie* anim, std::string_view label);
    void onVypusteny(TimelineMovie* anim, std::string_view label);
    void onDmych1(TimelineMovie* anim, std::string_view label);
    void onHadEnd(TimelineMovie* anim, std::string_view label);
    void onNatankovano(TimelineMovie* anim, std::string_view label);
    void onLodStoupa(TimelineMovie* anim, std::string_view label);
    void onZvonek0(TimelineMovie* anim, std::string_view label);
    void onDomluvil(TimelineMovie* anim, std::string_view label);
    void onVstal(TimelineMovie* anim, std::string_view label);
    void onSNaLodi(TimelineMovie* anim, std::string_view label);
    void onSZhup(TimelineMovie* anim, std::string_view label);
    void onNamNaLod(TimelineMovie* anim, std::string_view label);
    void onNZhupEnd(TimelineMovie* anim, std::string_view label);
    void onZaKryt(TimelineMovie* anim, std::string_view label);
    void onPesVstyk(TimelineMovie* anim, std::string_view label);
    void onPesHryz(TimelineMovie* anim, std::string_view label);
    void onVLodi(TimelineMovie* anim, std::string_view label);
    void onDvereZavrit(TimelineMovie* anim, std::string_view label);
};

} // namespace pellimor
