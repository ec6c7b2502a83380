#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace pellimor {

class TimelineMovie;
class TimelineSprite;

// The badger's burrow, the level "Nora", which the dog enters alone from the forest. The dog drinks
// at the water and spits; the art reports every wetting, and at the third the bone comes into view;
// the bone dragged onto the woken badger gives it its bone frame, after which a tap on the tobacco
// lets the dog take it, and "PesOdchod" brings the dog back to the forest. A mushroom reacts to the
// wettings until its own label stops it.
class Nora : public LevelScene {
public:
    Nora();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The layer's children.
    std::shared_ptr<TimelineMovie> animPes;     // the dog: 2 standing, 3 spitting, 4 empty, 5 drinking, 6 tobacco
    std::shared_ptr<TimelineMovie> animJezevec; // the badger: 2 woken, 2-4 grumbling, 5-6 tapped, 7 with the bone
    std::shared_ptr<TimelineMovie> animHubka;   // the mushroom: reacts to wettings on frame 1 only
    std::shared_ptr<TimelineMovie> animTabak;   // the tobacco: 1 lying, 2 tapped, 3 gone
    std::shared_ptr<TimelineSprite> sprKost;    // the bone in the picture

    // The dog has water in its mouth.
    bool bNapity = true;
    // The wettings counted so far; the third shows the bone.
    int nZaliti = 0;

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

private:
    // ---- taps, one member a hot spot
    void tapVoda(ISensor& sensor);
    void tapPes(ISensor& sensor);
    void tapJezevec(ISensor& sensor);
    void tapTabak(ISensor& sensor);
    // The bone put down: on the badger, or back into the picture.
    void dropKost(platform::Touch& touch);

    // ---- labels, one member a label
    void onVrci(TimelineMovie* movie);
    void onVzbuzeny(TimelineMovie* movie);
    void onPesStoji(TimelineMovie* movie);
    void onTabakPovolit(TimelineMovie* movie);
    void onZalita(TimelineMovie* movie);
    void onHubka(TimelineMovie* movie);
    void onTabakPryc(TimelineMovie* movie);
    void onPristaniStart(TimelineMovie* movie);
};

} // namespace pellimor
