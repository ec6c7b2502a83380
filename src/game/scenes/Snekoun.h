#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace platform {
class Tween;
} // namespace platform

namespace pellimor {

class TimelineMovie;

// The level "Snekoun", reached from the hub's rocket and left back to it: a boiler room with a pump,
// a burner, a poppy head and a snail creature, drawn wider than the screen (art from x -1700 to
// 1700). One finger scrolls the picture sideways; taps and story moments slide the view to the pump
// (50), the boiler (690) or the snail (850). A foreground layer scrolls with the scene layer at a
// slightly larger scale, and the volumes of the sound groups "Sosani" and "Snek" follow the scroll.
//
// The puzzle: the plug that falls out of the boiler stops the hole, so that the pump's water goes
// into the boiler; poppy seeds fall into it while a chimney flap is open; the burner cooks water and
// seeds into the brew, which the tap draws into the bucket; the snail drinks it, falls asleep and
// leaves the hammer, which leads out of the level.
//
// Snekoun.cpp holds the layers, the side scroll and the touch sorting; SnekounPuzzle.cpp the taps
// and the labels.
class Snekoun : public LevelScene {
public:
    Snekoun();

    void onInit() override;
    void dispose() override;
    void updateParalax(double passedTime) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onTouchSensor(platform::TouchEvent& e) override;
    // The timelines' named children carry no hot spots here.
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>&) override {}

    // Slides the view to the scene layer's pivot x `pos` over `duration` seconds, replacing a
    // running slide from the current scroll target on.
    void slideCam(double pos, double duration);
    // Fades the cover over the boiler's inner parts to `alpha` over 0.4 s.
    void tweenKryt(double alpha);

    // The slide, one for the whole class, re-aimed at every slide; null until the first.
    static std::shared_ptr<platform::Tween> sSlideTween;
    static void resetClassStateForTests();

    // The ends of the side scroll and the boiler between them, in the scene layer's art units.
    static constexpr double kScrollLeft = 50;
    static constexpr double kScrollBoiler = 690;
    static constexpr double kScrollRight = 850;

    // The foreground layer "ScenePopredi", above the scene layer; it plays by itself.
    std::shared_ptr<TimelineObject> _layerPopredi;

    // The children of the scene layer "SceneSnekoun" (frames the level sets in brackets).
    std::shared_ptr<TimelineMovie> animSkret;      // the gnome, played on at each of his walks
    std::shared_ptr<TimelineMovie> animZarovka;    // the bulb
    std::shared_ptr<TimelineMovie> animKomin1;     // chimney flap 1
    std::shared_ptr<TimelineMovie> animKomin2;     // chimney flap 2
    std::shared_ptr<TimelineMovie> animNosalMaly;  // the small snout creature (1, 2)
    std::shared_ptr<TimelineMovie> animNosalVelky; // the big one (1 to 6; 3 open hole, 4 plugged)
    std::shared_ptr<TimelineMovie> animKohoutek;   // the boiler's tap (1 rest, 2 water, 3 brew)
    std::shared_ptr<TimelineMovie> animSnek;       // the snail (1 waiting, 2 water, 3 brew, 4 asleep)
    std::shared_ptr<TimelineMovie> animOhen;       // the burner's flame
    std::shared_ptr<TimelineMovie> animMakovice;   // the poppy head (1, 2 waiting, 3 jumping)
    std::shared_ptr<TimelineMovie> animSpunt1;     // the three plugs
    std::shared_ptr<TimelineMovie> animSpunt2;
    std::shared_ptr<TimelineMovie> animSpunt3;
    std::shared_ptr<TimelineMovie> animMak1;       // the two seed falls (1, 2 into the boiler, 3 beside)
    std::shared_ptr<TimelineMovie> animMak2;
    std::shared_ptr<TimelineMovie> animPumpa;      // the pump
    std::shared_ptr<TimelineMovie> animVytok;      // the pump's outflow (1, 2 hole open, 3 plugged)
    std::shared_ptr<platform::DisplayObject> objKladivo; // the hammer, hidden until the snail sleeps
    std::shared_ptr<platform::DisplayObject> objKryt;    // the cover over the boiler's inner parts

    // ---- side scroll
    // The target of the scene layer's pivot x: 50..850 by drags, any goal by slides.
    double sideScroll = kScrollRight;
    // The scroll's velocity, art units per step.
    double sideScrollV = 0;
    // The scene layer's pivot x when the last one-finger press began.
    double sideScrollStartX = 0;
    // A finger is on the pump.
    bool bPumpa = false;

    // ---- puzzle state, set anew on every entry
    bool bVoda = false;        // water is in the boiler
    bool bMak = false;         // poppy seeds are in the boiler
    bool bUvareno = false;     // the boiler holds the cooked brew
    int kybl = 0;              // the bucket: 0 empty, 1 water, 2 brew
    bool bKomin = false;       // a chimney flap is open
    bool bSkok = false;        // the poppy head was asked to jump
    bool bPump = false;        // an odd number of pump strokes has ended
    bool bVzalSpunt = false;   // the gnome holds the fallen plug
    bool bDira = false;        // the hole can be plugged now
    bool bzaspuntoval = false; // the hole is plugged
    bool bHihi = true;         // the gnome's giggle at the first bubbling is still due

private:
    // ---- onInit's steps
    void addLayers();
    void addSnekounSensors();
    void findChildren();
    void placeLayers();

    // ---- touches
    void pressPumpa();

    // ---- taps, one member a hot spot (SnekounPuzzle.cpp)
    void onSensorTap(ISensor& sensor) override;
    void tapP0(ISensor& sensor);
    void tapSpunt(ISensor& sensor);
    void tapDira(ISensor& sensor);
    void tapKladivo(ISensor& sensor);
    void tapPumpa(ISensor& sensor);
    void tapSpuntN(ISensor& sensor);
    void tapKladka(ISensor& sensor);
    void tapHorak(ISensor& sensor);
    void tapKohoutek(ISensor& sensor);
    void tapNosalMaly(ISensor& sensor);
    void tapNosalVelky(ISensor& sensor);
    void tapOp1(ISensor& sensor);
    void tapOp2(ISensor& sensor);
    void tapNevim(ISensor& sensor);
    void tapNe(ISensor& sensor);

    // ---- labels, one member a label (SnekounPuzzle.cpp)
    void onKryt0(TimelineMovie* movie);
    void onKryt1(TimelineMovie* movie);
    void onSpunt3(TimelineMovie* movie);
    void onBereSpunt(TimelineMovie* movie);
    void onDira1(TimelineMovie* movie);
    void onDira0(TimelineMovie* movie);
    void onSpuntDira(TimelineMovie* movie);
    void onUcpany(TimelineMovie* movie);
    void onPump(TimelineMovie* movie);
    void onVytok(TimelineMovie* movie);
    void onVodaVKotli(TimelineMovie* movie);
    void onPustil(TimelineMovie* movie);
    void onVzal(TimelineMovie* movie);
    void onZvedl(TimelineMovie* movie);
    void onSosa(TimelineMovie* movie);
    void onSatra(TimelineMovie* movie);
    void onChobotDole(TimelineMovie* movie);
    void onOp1(TimelineMovie* movie);
    void onOp2(TimelineMovie* movie);
    void onOp3(TimelineMovie* movie);
    void onKomin1(TimelineMovie* movie);
    void onKomin0(TimelineMovie* movie);
    void onMak1(TimelineMovie* movie);
    void onMak2(TimelineMovie* movie);
    void onVKotli(TimelineMovie* movie);
    void onSypal(TimelineMovie* movie);
    void onZahorel(TimelineMovie* movie);
    void onBublal(TimelineMovie* movie);
    void onVoda(TimelineMovie* movie);
    void onOpiat(TimelineMovie* movie);
    void onVytek(TimelineMovie* movie);
    void onTestKad(TimelineMovie* movie);
    void onPil(TimelineMovie* movie);
    void onSpi(TimelineMovie* movie);
    void onBereKladivo(TimelineMovie* movie);
    void onBuch(TimelineMovie* movie);

    // The seven hot spots inside the boiler, which the cover hides.
    void switchInnerSensors(bool on);
    // The big snout creature with its trunk up: frame 4 over the plugged hole, 3 over the open one.
    void raiseBigTrunk();
    // A seed fall to frame 2 into the boiler while a flap is open, else to 3 beside it.
    void dropSeeds(const std::shared_ptr<TimelineMovie>& fall);
    // Bubbles of that name just below the flame, in the flame's parent.
    void addBubbles(std::string_view name);
    // The no-line and the don't-know line of the gnome.
    void sayNo();
    void sayDontKnow();
};

} // namespace pellimor
