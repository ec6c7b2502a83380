#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace pellimor {

class TimelineMovie;

// The level "Intro", the opening cut-scene between the title and the hub: four shots held in the
// frames of one movie, "SceneAll", which the level only ever steps with nextFrame. Shot 1 is the
// landing; at "PristaniStrih" shot 2, the kennel, becomes interactive: while the aliens pull at
// the kennel a tap on it ("Bouda") sends them on, at other times a tap makes the dog sound, with a
// pause of 0.5 to 1 s before it can sound again. Two in-level cuts (markers "Domek" and "Leti")
// lead to shots 3 and 4, and "RaketyMizi" fades to "Poklop".
class Intro : public LevelScene {
public:
    Intro();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The children of the kennel shot (its child 0), looked up when that shot is built.
    std::shared_ptr<TimelineMovie> animRaketa;
    std::shared_ptr<TimelineMovie> animUfouni;
    std::shared_ptr<TimelineMovie> animSkret;
    std::shared_ptr<TimelineMovie> animSipka;
    // The aliens are busy and wait for the tap on the kennel.
    bool bTrha = false;
    // The dog may sound at the next tap.
    bool bStek = true;

protected:
    void onSensorTap(ISensor& sensor) override;

private:
    // ---- labels, one member a label
    void onPristaniStart(TimelineMovie* movie);
    void onPristaniStrih(TimelineMovie* movie); // the cut to the kennel shot
    void onTestPes(TimelineMovie* movie);
    void onTestSipka(TimelineMovie* movie);
    void onUfonTrha(TimelineMovie* movie);
    void onRaketaOdlet(TimelineMovie* movie);
    void onSkretVen(TimelineMovie* movie);
    void onVBoude(TimelineMovie* movie);
    void onStek(TimelineMovie* movie);
    void onBroukTop(TimelineMovie* movie);
    void onUfouniPryc(TimelineMovie* movie);
    void onLeti(TimelineMovie* movie);
    void onZatmeni(TimelineMovie* movie);

    // ---- the in-level cuts, at the end of their fade to black
    void cutToHouse();
    void cutToFlight();
};

} // namespace pellimor
