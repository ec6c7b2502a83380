#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace pellimor {

class TimelineMovie;

// The vent level "Sopouch", reached from the hub's ladder and left to the fridge room: a picture
// full of small creatures. Three beetles walk their paths with their hot spots riding inside them
// (a tap knocks a beetle down; where beetle 1 falls depends on how far along its path it was); a
// sloth opens its eyes after a tap and may snap beetle 1; a pebble changes beetle 1's route; the fly,
// the heap and the mushroom form one chain, the cobweb and the spider another, the cocoon a third;
// the gnome rides the broken pipe at taps on "P0" and "Poskok". The timelines run the story and
// switch the hot spots on; "Odchod" leaves.
class Sopouch : public LevelScene {
public:
    Sopouch();

    void onInit() override;
    void dispose() override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The children of the scene layer "SceneSopouch" (frames the level uses in brackets).
    std::shared_ptr<TimelineMovie> animSkret;   // the gnome (2 after "P0", 3 after "Poskok", 4 in the cocoon)
    std::shared_ptr<TimelineMovie> animRoury;   // the pipes (2 broken, 3 after "Poskok", 4 at the end)
    std::shared_ptr<TimelineMovie> animLenoch;  // the sloth (1 resting, 2 eyes open, 3 snapping)
    std::shared_ptr<TimelineMovie> animKamen;   // the pebble (past 4: moved)
    std::shared_ptr<TimelineMovie> animBrouk1;  // beetle 1 (1 first route, 2 second route, 3 caught)
    std::shared_ptr<TimelineMovie> animBrouk2;  // beetle 2; child 0 is its carrier
    std::shared_ptr<TimelineMovie> animBrouk3a; // beetle 3, first walk; child 0 is its carrier
    std::shared_ptr<TimelineMovie> animBrouk3b; // beetle 3, second walk
    std::shared_ptr<TimelineMovie> animBlitka;  // played at each hop
    std::shared_ptr<TimelineMovie> animMucha;   // the fly (1 to 5)
    std::shared_ptr<TimelineMovie> animHromadka; // the heap, a named object (7 and 11 matter)
    std::shared_ptr<TimelineMovie> animPavucina; // the cobweb
    std::shared_ptr<TimelineMovie> animPavouk;   // the spider (1 at home)
    std::shared_ptr<TimelineMovie> animHlava;    // the head

    // The sloth was tapped: the next "TestBlik" opens its eyes.
    bool bBlik = false;
    // The head's face sound is armed.
    bool bBle = false;

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    // A release acts on its hot spot whether or not that is still switched on, unless it panned.
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch&, ISensor&) override {}

private:
    // ---- taps, one member a hot spot
    void tapP0(ISensor& sensor);
    void tapKlik1(ISensor& sensor);
    void tapKlik2(ISensor& sensor);
    void tapKlik3(ISensor& sensor);
    void tapLenoch(ISensor& sensor);
    void tapKamen(ISensor& sensor);
    void tapMuchaHouba(ISensor& sensor);
    void tapBlitka(ISensor& sensor);
    void tapPoskok(ISensor& sensor);
    void tapKokon(ISensor& sensor);
    void tapHlava(ISensor& sensor);

    // ---- labels, one member a label
    void onTestBlik(TimelineMovie* movie);
    void onBlik0(TimelineMovie* movie);
    void onTestChnap(TimelineMovie* movie);
    void onBle1(TimelineMovie* movie);
    void onBle0(TimelineMovie* movie);
    void onUlovenyBrouk(TimelineMovie* movie);
    void onUKaminku(TimelineMovie* movie);
    void onBrouk1Dole(TimelineMovie* movie);
    void onHromadka(TimelineMovie* movie);
    void onJedl(TimelineMovie* movie);
    void onRouraDopad(TimelineMovie* movie);
    void onRouryPlay(TimelineMovie* movie);
    void onSkretDole(TimelineMovie* movie);
    void onKrajRoury(TimelineMovie* movie);
    void onZlomenaTrubka(TimelineMovie* movie);
    void onSype(TimelineMovie* movie);
    void onMuchaHouba(TimelineMovie* movie);
    void onSedla(TimelineMovie* movie);
    void onBrouk1Pryc(TimelineMovie* movie);
    void onBroukTop(TimelineMovie* movie);
    void onBroukSpadl(TimelineMovie* movie);
    void onVPavucine(TimelineMovie* movie);
    void onPavoukVen(TimelineMovie* movie);
    void onKokonDole(TimelineMovie* movie);
    void onRouryKoton(TimelineMovie* movie);
    void onNaKokon(TimelineMovie* movie);
    void onZKokonu(TimelineMovie* movie);

    // The press on the cobweb: a sound, and a twitch while the spider is at home, else a "no".
    void pressPavucina();
    // The cobweb back to its size after its twitch.
    void resetPavucina();
    // Takes a riding hot spot off its carrier; the carrier, or null when it rode in none.
    static platform::DisplayObjectContainer* takeOffCarrier(ISensor& sensor);
};

} // namespace pellimor
