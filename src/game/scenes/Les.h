#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <vector>

namespace pellimor {

class TimelineMovie;

// The forest at night, the level "Les", played in two visits told apart only by the entry marker
// "Nora" (the dog back from the burrow). A bell hung on the branch or the nest sets the magpie going,
// whose run lets the pipe fall from the nest; the pipe given to the little man opens the burrow, into
// which the dog goes ("KorenVchazi"); back with tobacco, the tobacco given to the little man lets him
// smoke and opens the lantern; a tap on the firefly ends his smoking, and the gnome and the dog leave
// for the lighthouse ("SkretOdchazi"). Mushrooms all over the picture start at touches near them.
// Every entry builds the level afresh: it keeps nothing across visits.
class Les : public LevelScene {
public:
    Les();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    void onTouchSensor(platform::TouchEvent& e) override;

    // The most mushrooms the level tests; those beyond, in group order, never start.
    static constexpr std::size_t kMaxHubky = 35;
    // The zoom of every camera call of this level.
    static constexpr double kZoom = 0.25490196078427585;

    // The layer's children.
    std::shared_ptr<TimelineMovie> animSkret;   // the gnome: 2 arriving, 3 standing, 4 leaving
    std::shared_ptr<TimelineMovie> animPesD;    // the dog in the open: 2-3 arriving, 4 into the burrow, 5-6 back, 7 leaving
    std::shared_ptr<TimelineMovie> animPesNora; // the dog at the burrow: 2 going in, 3 coming out
    std::shared_ptr<TimelineMovie> animMuzik;   // the little man: 1 idle, 2 with the pipe, 3 tobacco, 4-5 smoking, 6 waiting, 7 talking
    std::shared_ptr<TimelineMovie> animLampion; // the lantern
    std::shared_ptr<TimelineMovie> animStraka;  // the magpie: 1 waiting, then its run
    std::shared_ptr<TimelineMovie> animStrakaSedici; // the perched magpie, once the art reports it
    std::shared_ptr<TimelineMovie> animRol1, animRol2; // the two bells
    std::shared_ptr<TimelineMovie> animFaja;     // the pipe, in the nest at start
    std::shared_ptr<TimelineMovie> animTabakZem; // the tobacco on the ground
    // The bell that hangs on the branch; null while none does.
    std::shared_ptr<TimelineMovie> animRolNaVetvi;

    // Home positions in the layer, to which a dropped item returns.
    double rol1X = 0, rol1Y = 0, rol2X = 0, rol2Y = 0;
    double tabakX = 0, tabakY = 0, fajaX = 0, fajaY = 0;

    // The lantern repeats its idle loop.
    bool bLampLoop = true;
    // The firefly has been tapped: the little man's next smoking loop is his last.
    bool bOdlet = false;
    // A pant of the dog waits for its timer.
    bool bStek = false;
    // The mushrooms, in group order, at most kMaxHubky of them.
    std::vector<std::shared_ptr<platform::DisplayObject>> hubky;

    // ---- mushrooms (LesHouby.cpp)
    // Fills hubky from the groups "Hubky1" to "Hubky4", children first to last.
    void initHouby();
    // Starts the mushrooms near a point of the layer's space.
    void vyplasHouby(double x, double y);

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

private:
    // Startles the mushrooms at each touch of the list, from the last to the first.
    void vyplasHoubyAt(const std::vector<platform::Touch*>& touches);

    // ---- entry
    void enterFromNoraFirstHalf();
    void onZatmeni(TimelineMovie* movie);

    // ---- drags and drops (LesDrags.cpp)
    // Starts dragging `item` with that numeric id, grown to `scale` and lifted by `ofs`.
    void startDrag(platform::Touch& touch, const std::shared_ptr<TimelineMovie>& item, int id, double scale,
                   double ofs);
    void pressRolnicka1(platform::Touch& touch);
    void pressRolnicka2(platform::Touch& touch);
    void pressTabak(platform::Touch& touch);
    void pressFajfka(platform::Touch& touch);
    void dropRolnicka(platform::Touch& touch);
    void dropTabak(platform::Touch& touch);
    void dropFajfka(platform::Touch& touch);
    // The item back in the layer, on top, its lift stopped.
    void putBack(const std::shared_ptr<TimelineMovie>& item);
    // The item back at its home position at scale 1.
    static void sendHome(TimelineMovie& item, double x, double y);

    // ---- taps, one member a hot spot
    void tapLampion();
    void tapMuzik();
    void tapHnizdo();
    void tapPes();
    void tapNora();
    void tapSvetlucha();
    // The dog goes into the burrow.
    void sendPesIntoNora();
    bool sensorOn(std::string_view name) const;
    void sensorOffDirectly(std::string_view name);

    // ---- labels, one member a label
    void onLampLoop(TimelineMovie* movie);
    void onKouriLoop(TimelineMovie* movie);
    void onSkretStop(TimelineMovie* movie);
    void onPsikDStop(TimelineMovie* movie);
    void onStrakaRolnicka(TimelineMovie* movie);
    void onSypeHnizdo(TimelineMovie* movie);
    void onFajfkaDole(TimelineMovie* movie);
    void onPsikDKoren(TimelineMovie* movie);
    void onPsikUVenku(TimelineMovie* movie);
    void onPustilTabak(TimelineMovie* movie);
    void onReklTabak(TimelineMovie* movie);
    void onRekniTabak(TimelineMovie* movie);
    void onRozevre(TimelineMovie* movie);
    void onOtevreny(TimelineMovie* movie);
    void onKouri(TimelineMovie* movie);
    void onRolnickaNarostla(TimelineMovie* movie);
    void onStek0(TimelineMovie* movie);
    void onOdchod(TimelineMovie* movie);
};

} // namespace pellimor
