#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace platform {
class Quad;
class Tween;
} // namespace platform

namespace pellimor {

class TimelineMovie;
class TimelineSprite;

// The fridge room, the level "Kompotarna", whose puzzle state it shares with the sewer and the
// engine room (Kompotarna of States). A mouse waits in the fridge; opened, the door lets it out and
// it climbs into the hole in the wall, where taps shake out junk and at last the splitter; dragged
// onto the socket, the splitter takes the fridge's cord; the fridge then runs, shakes itself off the
// floor hatch, and the hook opens the hatch. The room leaves through "P0" to the engine room and
// through the hatch to the sewer. The socket's wire also switches a darkness of the room's own.
//
// Frames the level drives: the gnome 2 standing, 3 walking off, 4 arriving from the engine room,
// 5 climbing out of the hatch, 6 climbing down it; the fridge 2 in place and off, 3 moved and
// running; the wire 1 bare, 2 with the splitter; the cord 1 lying, 2 in hand, 3 being plugged,
// 4 plugged; the hook 2 in use, 3 used. The inner movie of the cord, the wire and the fridge is
// that movie's child 0.
class Kompotarna : public LevelScene {
public:
    Kompotarna();

    void onInit() override;
    void dispose() override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The room's own darkness over its picture (the global fade is untouched): the overlay fades
    // to dark or back, and the darkening sets off the gnome's fright a moment later.
    void zatmeni(bool state);

    // The children of the scene layer "LednickaVse".
    std::shared_ptr<TimelineMovie> animSkret;    // the gnome
    std::shared_ptr<TimelineMovie> animHacek;    // the hook
    std::shared_ptr<TimelineMovie> animLednicka; // the fridge (also a named object)
    std::shared_ptr<TimelineMovie> animDrat;     // the wire at the socket
    std::shared_ptr<TimelineMovie> animPad;      // the gnome's fall into the room
    std::shared_ptr<TimelineMovie> animMys;      // the mouse
    std::shared_ptr<TimelineMovie> animMury;     // the moths around the lamp
    std::shared_ptr<TimelineMovie> animStiny;    // the moths' shadows
    std::shared_ptr<TimelineMovie> animSnura;    // the fridge's cord
    std::shared_ptr<TimelineSprite> sprSpagat;   // the string on the used hook
    // The fridge's named children, placed anew with each of its frames.
    std::shared_ptr<TimelineMovie> animVrneni;   // the fridge's hum
    std::shared_ptr<TimelineSprite> sprDvirka;   // the door, which carries the hot spot "Lednicka"
    std::shared_ptr<TimelineMovie> animDvirka;   // the door's movie
    // The splitter lying in the hole's container, or null when none lies there.
    std::shared_ptr<TimelineObject> objRozdvojka;

    // The cord, the socket, the fridge door are being held.
    bool bSnuraPress = false;
    bool bDratPress = false;
    bool bLednickaPress = false;
    // The fridge runs; the running fridge has moved off the hatch.
    bool bLednickaJede = false;
    bool bLednickaPryc = false;
    // The wire has once stopped at its hold point; never cleared.
    bool bTma = false;
    // A moth sound is due at the next "TestMury".
    bool bMury = false;
    // The mouse: 0 in the fridge, 1 leaving, 2 out, 4 in the hole, 5 more junk shaken out,
    // 6 the splitter out (or the fridge already running at entry).
    int iMys = 0;
    // Junk falls under way.
    int iBrdel = 0;
    // The darkness overlay, made at its first use, and its alpha tween (null when none runs).
    std::shared_ptr<platform::Quad> qZatmivacka;
    platform::Tween* zatmivackaTween = nullptr;
    // The pending fright-sound timer of the latest darkening.
    platform::Runtime::TimerHandle tmLek{};

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

private:
    // ---- entry variants
    void enterFromStrojovna();
    void enterFromKanal();
    void enterFresh();
    // The splitter as the shared state left it, then the fridge, the hook.
    void placeRozdvojka();
    void placeLednicka();
    void placeHacek();

    // ---- presses, one member a hot spot
    void pressSnura(platform::Touch& touch);
    void pressZasuvka(platform::Touch& touch);
    void pressLednicka(platform::Touch& touch);
    void pressRozdvojka(platform::Touch& touch);
    // ---- taps (releases that did not pan)
    void tapSvetlo(ISensor& sensor);
    void tapOcko(ISensor& sensor);
    void tapHak(ISensor& sensor);
    void tapDira(ISensor& sensor);
    void tapLednicka(ISensor& sensor);
    void tapP0(ISensor& sensor);
    void tapPoklop(ISensor& sensor);
    // ---- releases whether or not they panned
    void releaseSnura();
    void releaseZasuvka();
    void dropRozdvojka(platform::Touch& touch);

    // ---- labels, one member a label
    void onTestMury(TimelineMovie* movie);
    void onBordel0(TimelineMovie* movie);
    void onULednicky(TimelineMovie* movie);
    void onZastrcka1(TimelineMovie* movie);
    void onZastrcka2(TimelineMovie* movie);
    void onZastrcka3(TimelineMovie* movie);
    void onPoklopOn(TimelineMovie* movie);
    void onDvereOpen(TimelineMovie* movie);
    void onMysVenku(TimelineMovie* movie);
    void onMysPryc(TimelineMovie* movie);
    void onDrat(TimelineMovie* movie);
    void onTma1(TimelineMovie* movie);
    void onTma0(TimelineMovie* movie);
    void onRozdvojkaVypadla(TimelineMovie* movie);

    // A junk object out of the hole (when the packs hold one), its sound while fewer than two
    // falls are under way.
    void bordelPad();
    // The timeline object of that name added as the last child of the hole's container; null,
    // and nothing added, when the packs lack it or the container is missing.
    std::shared_ptr<TimelineObject> addToDira(std::string_view name);
    // The movie's child 0 in its current frame, or null.
    std::shared_ptr<TimelineMovie> innerOf(const std::shared_ptr<TimelineMovie>& movie) const;
};

} // namespace pellimor
