#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <string_view>

namespace pellimor {

class TimelineMovie;

// The hub level "Poklop". On a fresh entry the gnome is caught by the creeper ("Slahoun"); the player
// drags the aphid ("Msice") onto the creeper, which the aphid eats, and the gnome is free. A hint
// arrow ("SipkaMsice") points at the aphid until the player has made a real attempt. The freed gnome
// walks on at a tap on the walk point "P0" (with its own arrow, "sipka") and wakes the robot at a tap
// on "Robot"; the robot, the hatch and the rocket then run the art up to an exit. Fourteen
// curiosities "C0" to "C13" each play once a visit. Exits: "OdchodSnekoun" to "Snekoun",
// "OdchodZebrik" (the ladder) to "Sopouch".
//
// Entered from "Snekoun" the hub stands as the gnome left it. Entered from "Budoar" it is the
// departure run: the outro sound instead of the ambience, a sweep of the camera up the picture, and
// at "Odlet" a chain of three cuts into space ("Odlet", "ZChorose", "Pad") that replaces the hub
// picture by the space layer "Vesmir" for good and scripts the star field behind it, up to the exit
// "Planina".
//
// Poklop.cpp holds the level's build, entries, label routing and disposal; PoklopPuzzle.cpp the hub's
// labels, taps and the aphid drag; PoklopDeparture.cpp the departure run.
class Poklop : public LevelScene {
public:
    Poklop();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;

    // ---- the hub's objects, children of "PoklopVse"; all null once the space layer has replaced it
    std::shared_ptr<TimelineMovie> animSkret;      // the gnome
    std::shared_ptr<TimelineMovie> animSkret2;     // the gnome's figure by the robot
    std::shared_ptr<TimelineMovie> animRaketa;     // the rocket
    std::shared_ptr<TimelineMovie> animRobot;      // the robot
    std::shared_ptr<TimelineMovie> animPoklop;     // the hatch
    std::shared_ptr<TimelineMovie> animSlahoun;    // the creeper
    std::shared_ptr<TimelineMovie> animMsice;      // the aphid: 1 at home, 2 dragged (hidden), 3 placed
    std::shared_ptr<TimelineMovie> animSipka;      // the hint arrow to the walk point "P0"
    std::shared_ptr<TimelineMovie> animSipkaMsice; // the hint arrow to the aphid
    std::shared_ptr<TimelineMovie> animKokpit;     // the cockpit, once a timeline has placed it
    // The departure run's movie: child 0 of the space layer, one shot a frame; null before "Odlet".
    std::shared_ptr<TimelineMovie> _layerSceneVesmir;

    // ---- puzzle state
    // This visit is the departure run (the marker was "Budoar" at onInit); fixed for the visit.
    bool bOdlet = false;
    // The creeper has caught the gnome.
    bool bSkretLapeny = false;
    // The creeper was tapped since the last "TestPomoc": the gnome's struggle starts over.
    bool bPomoc = false;
    // The aphid hint is still wanted: no real attempt with the aphid has been made.
    bool bSipkaMsice = true;

    // Whether the hub picture is still the level's (false once the space layer has replaced it).
    bool hubShown() const { return !mHubGone; }

    // The speeds of the star field in the departure run: fast while flying, slow on the approach.
    static double fastStarSpeed();
    static double slowStarSpeed();

protected:
    void onSensorTap(ISensor& sensor) override;
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

    // Names more than one of the level's files use.
    static constexpr std::string_view kSensorBG = "BG";
    static constexpr std::string_view kSensorKokpit = "Kokpit";
    static constexpr std::string_view kSensorSlahoun = "Slahoun";
    static constexpr std::string_view kSensorP0 = "P0";
    static constexpr std::string_view kSensorRobot = "Robot";
    static constexpr std::string_view kSensorMsice = "Msice";
    static constexpr std::string_view kSensorMsiceDrop = "MsiceDrop";
    static constexpr std::string_view kMarkerSnekoun = "Snekoun";
    static constexpr std::string_view kMarkerBudoar = "Budoar";
    static constexpr std::string_view kSoundEating = "Poklop/Msicazere";
    static constexpr std::string_view kChildUfo = "Ufo";
    // The hub's camera zoom: the largest zoom of a 16:9 screen as the hub's script rounds it.
    static constexpr double kHubZoom = 0.25490195670239646;

private:
    // ---- build and entries (Poklop.cpp)
    void startSound();
    void lookUpChildren();
    void addHubStars();
    void enterFresh();
    void enterFromSnekoun();
    void enterForDeparture(); // PoklopDeparture.cpp

    // ---- hub labels, one member a label (PoklopPuzzle.cpp)
    void onTestPomoc(TimelineMovie* movie);
    void onCink(TimelineMovie* movie);
    void onTestSipka(TimelineMovie* movie);
    void onTestSipkaMsice(TimelineMovie* movie);
    void onBudicek(TimelineMovie* movie);
    void onUsnul(TimelineMovie* movie);
    void onPoklop1(TimelineMovie* movie);
    void onPoklop2(TimelineMovie* movie);
    void onPoklop0(TimelineMovie* movie);
    void onRaketaDole(TimelineMovie* movie);
    void onVyliza(TimelineMovie* movie);
    void onSlahoun(TimelineMovie* movie);
    void onLapeny(TimelineMovie* movie);
    void onPusteny(TimelineMovie* movie);
    void onURobota(TimelineMovie* movie);
    void onVytahPryc(TimelineMovie* movie);
    void onDoKokpitu(TimelineMovie* movie);
    void onURakety(TimelineMovie* movie);
    void onOdchodSnekoun(TimelineMovie* movie);
    void onOdchodZebrik(TimelineMovie* movie);

    // ---- hub taps, one member a hot spot (PoklopPuzzle.cpp)
    void tapKokpit(ISensor& sensor);
    void tapSlahoun(ISensor& sensor);
    void tapP0(ISensor& sensor);
    void tapRobot(ISensor& sensor);
    void tapCuriosity(ISensor& sensor);

    // ---- the aphid drag (PoklopPuzzle.cpp)
    // Picks the aphid up from home ("Msice") or from the creeper ("MsiceDrop").
    void pickUpAphid(platform::Touch& touch, bool fromHome);
    // Ends the drag at this touch: the hint's answer, then the aphid placed or sent home.
    void dropAphid(platform::Touch& touch);
    // The hint arrow's answer to a drop on `target` (null: on no hot spot).
    void answerHint(const ISensor* target);
    // The aphid eats the creeper and the gnome is free (gnome at frame 3).
    void freeGnome();
    // The aphid arrow fades to `alpha` over 2 s, its earlier fades dropped.
    void fadeAphidArrow(double alpha);
    bool aphidArrowVisible() const;

    // ---- the departure run (PoklopDeparture.cpp)
    void onOdlet(TimelineMovie* movie);
    void onZChorose(TimelineMovie* movie);
    void onPad(TimelineMovie* movie);
    void onHvezdyLet(TimelineMovie* movie);
    void onZastaveni(TimelineMovie* movie);
    void onPlanina(TimelineMovie* movie);
    void onZatmeni(TimelineMovie* movie);
    // The ends of the cuts' fades to black, and of the last fade-in.
    void cutToSpace();
    void cutToFlight();
    void cutToFall();
    void afterLanding();
    // Replaces the hub picture by the space layer "Vesmir" for good.
    void initSceneVesmir();
    // Forgets every object and state of the hub picture (from here on its labels and hot spots do
    // nothing) and stops the tweens on its objects.
    void forgetHub();

    // The hub picture has been released for the space layer.
    bool mHubGone = false;
};

} // namespace pellimor
