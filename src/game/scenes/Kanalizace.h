#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <string_view>

namespace pellimor {

class TimelineMovie;
class TimelineSprite;

// The sewer, the level "Kanalizace", in one of three layouts chosen at entry from the marker and
// the battery flag it shares with the fridge room and the engine room (States::Kompotarna):
// - "Scene1", the dark sewer (from the fridge room without the battery): no hot spots, watched only;
// - "Scene2", the lit sewer with the puzzle: water A with its flush lever and two taps, the ball,
//   the hatch, three dials and the wheel that lets water B go, the plugs below and above, and the
//   walk point "P2" onward;
// - "Scene3", the sewer as entered from the engine room: the gnome, two covers and the upper plug.
// The art reports the story's labels; the level switches hot spots on, drives the waters, the dials
// and the wheel, fades the covers and glides the camera. Exits: "OdchodLednicka" to the fridge room,
// "OdchodStrojovna" to the engine room, in every layout.
//
// Kanalizace.cpp holds the build, the entries, the routing and the disposal; KanalizacePuzzle.cpp
// the taps and the labels.
class Kanalizace : public LevelScene {
public:
    Kanalizace();

    void onInit() override;
    void dispose() override;
    // Every label is logged first.
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    // The sewer has no named objects of its own to take.
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>&) override {}

    // ---- the layout's children (null where the layout shown has none)
    std::shared_ptr<TimelineMovie> animSkret;  // the gnome (Scene2, Scene3)
    std::shared_ptr<TimelineMovie> animSplach; // the flush lever of water A; frame 1 at rest (Scene2)
    std::shared_ptr<TimelineMovie> animVodaA;  // water A: 1 open, 2 closed by the tap (Scene2)
    std::shared_ptr<TimelineMovie> animVodaB;  // water B, let go by the wheel (Scene2)
    std::shared_ptr<TimelineMovie> animKA;     // the dials: a dial's frame number is its setting
    std::shared_ptr<TimelineMovie> animKB;
    std::shared_ptr<TimelineMovie> animKC;
    std::shared_ptr<TimelineMovie> animKolo; // the wheel; frame 1 at rest (Scene2)
    std::shared_ptr<TimelineSprite> sprKrytA; // the covers the labels fade (Scene2, Scene3)
    std::shared_ptr<TimelineSprite> sprKrytB;

    // ---- puzzle state of this visit
    // Water A has been drained for good.
    bool bVodaAVypustena = false;
    // Water B has been let go.
    bool bVodaBVypustena = false;
    // Armed by "Voda2": the next "VypustA" lets water A out once more.
    bool bVoda2 = false;

    // The layout shown, chosen at entry.
    enum class Layout { Dark, Lit, FromEngineRoom };
    Layout layout() const { return mLayout; }

    // The dial combination that lets the wheel pass.
    static constexpr int kCodeA = 5, kCodeB = 6, kCodeC = 2;
    // A poke on the upper plug past this frame replays it.
    static constexpr int kPlugReplayAfter = 90;

protected:
    void onSensorTap(ISensor& sensor) override;

private:
    // ---- build and layouts (Kanalizace.cpp)
    void chooseLayout();
    void buildFromEngineRoom(); // "Scene3"
    void buildLit();            // "Scene2"
    void buildDark();           // "Scene1"

    // ---- taps, one member a hot spot (KanalizacePuzzle.cpp)
    void tapSplach(ISensor& sensor);
    void tapKohout1(ISensor& sensor);
    void tapKohout2(ISensor& sensor);
    void tapPoklop(ISensor& sensor);
    void tapSpuntDole(ISensor& sensor);
    void tapSpuntNahore(ISensor& sensor);
    void tapKoule(ISensor& sensor);
    void tapDial(ISensor& sensor);
    void tapKolo(ISensor& sensor);
    void tapP2(ISensor& sensor);

    // ---- labels, one member a label (KanalizacePuzzle.cpp)
    void onSkret1(TimelineMovie* movie);
    void onSkret2(TimelineMovie* movie);
    void onKohHubOn(TimelineMovie* movie);
    void onKohout2On(TimelineMovie* movie);
    void onVoda1(TimelineMovie* movie);
    void onVypustA(TimelineMovie* movie);
    void onVoda2(TimelineMovie* movie);
    void onPoklopOn(TimelineMovie* movie);
    void onKA(TimelineMovie* movie);
    void onKB(TimelineMovie* movie);
    void onKC(TimelineMovie* movie);
    void onKA1(TimelineMovie* movie);
    void onKB1(TimelineMovie* movie);
    void onKC1(TimelineMovie* movie);
    void onKrytA1(TimelineMovie* movie);
    void onKrytA0(TimelineMovie* movie);
    void onKrytB1(TimelineMovie* movie);
    void onKrytB0(TimelineMovie* movie);
    void onTestKola(TimelineMovie* movie);
    void onKoloEnd(TimelineMovie* movie);
    void onSpuntNahore(TimelineMovie* movie);

    // The dial a hot-spot or label name stands for ("KA", "KB", "KC"), or null.
    TimelineMovie* dialNamed(std::string_view name) const;
    // The upper plug of the layout shown: in water B (Scene2) or in the layer (Scene3); null when
    // there is none at the moment.
    std::shared_ptr<TimelineMovie> upperPlug() const;
    // A cover fades to `alpha`: a new tween each time, a running one left alone.
    void fadeCover(const std::shared_ptr<TimelineSprite>& cover, double alpha);
    // All hot spots off but "BG", and the camera glides to `atY`.
    void sendGnome(double atY, double ac);

    Layout mLayout = Layout::Dark;
};

} // namespace pellimor
