#pragma once
#include "scenes/LevelScene.h"

#include <array>
#include <memory>
#include <string>

namespace pellimor {

class TimelineMovie;
class TimelineSprite;

// The plain, the level "Planina", where the gnome and the dog come down by parachute. The player
// taps the gnome in his parachute, lets the dog out of his, sends the dog to the pole where the gnome
// swings and can fall, wakes a big beetle, carries a small beetle to a tendril, plays a flower and a
// butterfly, and plays seven pipes that sound on touch. Two hot spots ride inside moving art: they
// are made before the scene layer and move into their carriers when the timelines place them.
// "Odchod" leaves for the forest.
class Planina : public LevelScene {
public:
    Planina();

    void onInit() override;
    void dispose() override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The layer's children and named objects.
    std::shared_ptr<TimelineMovie> animSkret;      // the gnome on the pole
    std::shared_ptr<TimelineMovie> animSkretPadak; // the gnome in his parachute (a named object)
    std::shared_ptr<TimelineMovie> animPes;        // the dog; child 0 is his inner movie
    std::shared_ptr<TimelineMovie> animBrouk;      // the big beetle lying on its back
    std::shared_ptr<TimelineMovie> animBroucek;    // the small beetle; child 0 is its inner movie
    std::shared_ptr<TimelineMovie> animKvet;       // the flower
    std::shared_ptr<TimelineMovie> animSlah;       // the tendril
    std::shared_ptr<TimelineMovie> animMotyl;      // the butterfly
    // The carriers of the two riding hot spots, and the hot spots.
    std::shared_ptr<TimelineSprite> sprKlikSkret;
    std::shared_ptr<TimelineSprite> sprKlikBrouk;
    std::shared_ptr<ISensor> sensorKlikSkret;
    std::shared_ptr<ISensor> sensorKlikBrouk;

    // The dog may come out (the tap on his parachute).
    bool bPesVen = false;
    // The swing window is open, from "Houp1" to "Houp0": "TestPad" lets the gnome fall.
    bool bHoup = false;
    // The tendril is at the flower, from "Slah" to "Slah0" or "Pestik0".
    bool bSlah = false;
    // The gnome is down on the ground.
    bool bSkretDole = false;
    // The big beetle waits.
    bool bBroukCeka = false;
    // The butterfly can be caught, from "Motyl1" to "Motyl0".
    bool bMotyl = false;
    // Per pipe, the frame clock's elapsed time (s) at its last sound.
    std::array<double, 7> numTrubky{};

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;
    void onSensorTap(ISensor& sensor) override;

private:
    // ---- presses
    void pressKlikBrouk(platform::Touch& touch);
    // The pipe's sound, at most once per 0.5 s of frame-clock time a pipe.
    void playTrubka(int id, double volume);
    // ---- the small beetle's drop, wherever the finger lifts
    void dropBroucek(platform::Touch& touch);

    // ---- taps, one member a hot spot
    void tapPesPadak(ISensor& sensor);
    void tapSloup(ISensor& sensor);
    void tapPesVenku(ISensor& sensor);
    void tapKlikSkret(ISensor& sensor);
    void tapMotyl(ISensor& sensor);
    void tapKvet(ISensor& sensor);
    void tapBroukLezi(ISensor& sensor);
    void tapBroukCeka(ISensor& sensor);
    void tapSlahoun(ISensor& sensor);

    // ---- labels, one member a label
    void onTestPes(TimelineMovie* movie);
    void onSed(TimelineMovie* movie);
    void onHoup1(TimelineMovie* movie);
    void onHoup0(TimelineMovie* movie);
    void onTestPad(TimelineMovie* movie);
    void onSloupHoup(TimelineMovie* movie);
    void onSkretDole(TimelineMovie* movie);
    void onRemKlik(TimelineMovie* movie);
    void onPesVenku(TimelineMovie* movie);
    void onPesSloup(TimelineMovie* movie);
    void onZvedani(TimelineMovie* movie);
    void onBroukCeka(TimelineMovie* movie);
    void onPestik1(TimelineMovie* movie);
    void onPestik0(TimelineMovie* movie);
    void onSlah(TimelineMovie* movie);
    void onSlah0(TimelineMovie* movie);
    void onKvetOtevreny(TimelineMovie* movie);
    void onKvetZavreny(TimelineMovie* movie);
    void onMotyl1(TimelineMovie* movie);
    void onMotyl0(TimelineMovie* movie);
    void onMotyl2(TimelineMovie* movie);
    void onNevim1(TimelineMovie* movie);
    void onNevim2(TimelineMovie* movie);

    // The gnome's hot spot off its carrier (it stays registered).
    void takeOffKlikSkret();
};

} // namespace pellimor
