#pragma once
// The level tests' harness: the game on the demo archive the build writes (build/<kind>/content/
// demo.obb), headless: the scene tests' world (virtual clock, null GPU under a started framework,
// mixer on the null audio output, the scripted native host, Main, the root with the menu) with the
// demo archive as the expansion file, and a recorder of what the game asks of Global.
//
// A level's playthrough lives in tests/game/levels/<Level>PlaythroughTest.cpp, its suite named
// Playthrough<Level>:
//
//     #include "game/levels/LevelHarness.h"
//
//     TEST(PlaythroughIntro, TheKennelTapSendsTheAliensOn) {
//         leveltest::Harness h;
//         ASSERT_TRUE(h.enter("Intro", "Logo"));  // the level and its entry marker
//         ASSERT_TRUE(h.runUntilLabel("UfonTrha")); // frames until a movie reports the label
//         h.tap("Bouda");                           // a hot spot, through the touch processor
//         ASSERT_TRUE(h.runUntilLabel("SkretVen"));
//         EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Intro"});
//     }
//
// - Harness(scenetest::ThroughStartUp{}) then startUp(): the game comes up as the application
//   starts it instead (the loader screen, the archive found where the game looks, the shared and
//   title packs, the gate, with a fresh application storage) until the title is shown; root and
//   menu are then the ones the start-up made.
// - enter(level, marker, prepare): `prepare` sets up the game state (States and its per-level
//   objects) before the level's packs load; the call returns once the scene's fade-in has ended.
// - runUntilLabel, runUntilLevel, runUntil: frames until it holds; past the frame cap the test
//   fails (with the recent log and events) and the call returns false, so wrap it in ASSERT_TRUE.
// - press, moveTo, release, tap, drag: touches at hot spots by name (their centre), or at stage
//   points. drag(from, to, rule) presses `from`, holds while the picture's lift runs, and releases
//   where the level's drop rule puts the drop point on the centre of `to`.
// - advanceWallClock(ms): the platform's clock (the levels' timers) moves on, with one frame.
// - fixRandom: every random draw of the game from a fixed list.
// - record: every fade (zatmeni), loadScene, chapter mark (addAchievement), one-shot sound, ambience
//   loop, voice line and label, each in its own list and all in order in record.events.
// - Errors reported to the error sink, and the fatal-error screen, fail the test when the harness
//   ends, unless declared with expectError.
#include "game/scene/SceneWorld.h"

#include "core/Global.h"
#include "platform/display/Point.h"
#include "scenes/LevelScene.h"
#include "scenes/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace leveltest {

// What the game asked of Global, in order.
struct Record final : pellimor::Global::Observer {
    struct Fade {
        bool toBlack;
        double time;
        std::string scene;  // the level it leads to, or empty
        std::string marker; // the position marker it sets, or empty
        bool stopAtmo;
    };
    struct Sound {
        std::string name;
        double volume;
    };
    struct Loop {
        std::string name;
        double volume; // 0 for a stop
        double fadeTime;
        bool stop;
    };

    std::vector<Fade> fades;
    std::vector<std::string> scenesLoaded; // loadScene
    std::vector<std::string> chapterMarks; // addAchievement
    std::vector<Sound> sounds;             // playSound, variations with their digit
    std::vector<Loop> loops;               // playAtmoLoop and stopAtmoLoop
    std::vector<std::string> voices;       // voice lines that passed the limiter
    std::vector<std::string> labels;       // labels on their way to the scene, "onZatmeni" included
    std::vector<std::string> events;       // all of the above as text, in order

    std::vector<std::string> soundNames() const;
    bool hasSound(std::string_view name) const;
    bool hasLabel(std::string_view label) const;
    // The loops started (not stopped) by name, in order.
    std::vector<std::string> loopsStarted() const;
    void clear();

    void onZatmeni(bool state, double time, std::string_view scene, std::string_view fromScene,
                   bool stopAtmo) override;
    void onLoadScene(std::string_view name) override;
    void onAchievement(std::string_view name) override;
    void onSound(std::string_view name, double volume) override;
    void onAtmoLoop(std::string_view name, double volume, double fadeTime) override;
    void onStopAtmoLoop(std::string_view name, double fadeTime) override;
    void onVoice(std::string_view line) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, std::string_view label) override;
};

// Whether `expected` occurs in `seen` in its order (other items may come between).
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected);

// Where a level tests a drop (the levels' own rules).
using DropRule = pellimor::LevelScene::DropRule;

class Harness : public scenetest::World {
public:
    // The demo archive in place of the expansion file; fails the test when the build has not
    // written it.
    Harness();
    // The demo archive where the game looks for it, and Main on the runtime's overlay with the
    // framework stopped: nothing runs until startUp().
    explicit Harness(scenetest::ThroughStartUp);
    // Fails the test for undeclared errors, declared errors that never came, and the fatal-error
    // screen.
    ~Harness();

    static std::filesystem::path demoArchive();

    // ---- entering and running
    // The application's start-up until the title is shown (its scene made, its fade-in ended) with
    // the menu; root and menu are the start-up's from then on. Through-start-up harnesses only.
    bool startUp(int frameCap = 1800);
    // The shared pack (once), then `prepare`, the entry marker, and the level through the root;
    // true once its scene is made and its fade-in has ended.
    bool enter(const std::string& level, const std::string& marker = {},
               const std::function<void()>& prepare = {}, int frameCap = 900);
    // Frames until `done` holds; past the cap (or on the fatal-error screen) the test fails,
    // naming `what`.
    bool runUntil(const std::function<bool()>& done, const std::string& what, int frameCap = 600);
    // Frames until a label not seen before the call reaches the scene.
    bool runUntilLabel(const std::string& label, int frameCap = 600);
    // Frames until `level` is the current level, its scene made and its fade-in ended.
    bool runUntilLevel(const std::string& level, int frameCap = 900);
    // Hands a label to the scene as a movie does (recorded like one).
    void sendLabel(const std::string& label, platform::DisplayObjectContainer* anim = nullptr);
    // The platform's clock moves by `ms` (timers come due), then one frame runs; the frame clock
    // moves by at most the runtime's longest frame.
    void advanceWallClock(double ms);
    // Random draws give the values in turn, starting over after the last.
    void fixRandom(std::vector<double> values);

    // ---- touches (one finger, through the framework's touch processor)
    // The centre of a hot spot in stage units; fails the test when no hot spot of that name is
    // registered or it is not on the stage.
    platform::Point pointOf(const std::string& hotSpot);
    void press(const std::string& hotSpot) { pressAt(pointOf(hotSpot)); }
    void pressAt(platform::Point stagePoint);
    // Moves the pressed finger there in `steps` frames.
    void moveTo(platform::Point stagePoint, int steps = 4);
    void moveTo(const std::string& hotSpot, int steps = 4) { moveTo(pointOf(hotSpot), steps); }
    void release();
    void tap(const std::string& hotSpot) { tapAt(pointOf(hotSpot)); }
    void tapAt(platform::Point stagePoint);
    // Two fingers pressed together at the hot spot (the second 2 units to the right), then lifted
    // together: each phase in one frame.
    void tapWithTwoFingers(const std::string& hotSpot);
    // Presses `from`; fails the test when that starts no drag. Otherwise moves towards `to` while
    // the lift runs (`holdSeconds`), then to the touch point that `rule` turns into the centre of
    // `to`, and releases there.
    void drag(const std::string& from, const std::string& to, DropRule rule, double holdSeconds = 0.6);
    // The touch point whose drop point under `rule` is `dropPoint`, for the drag now held.
    platform::Point aimedAt(platform::Point dropPoint, DropRule rule) const;

    // ---- the scene
    std::shared_ptr<pellimor::Scene> currentScene() const;
    template <class T> std::shared_ptr<T> level() const {
        return std::dynamic_pointer_cast<T>(pellimor::Global::currentScene);
    }
    std::shared_ptr<pellimor::ISensor> sensor(const std::string& name) { return global().getSensor(name); }
    // Whether a touch at the hot spot's centre reaches it: enabled, on the stage, and the deepest
    // touchable object there is its own.
    bool touchable(const std::string& hotSpot);

    // ---- errors (expectError declares one, as in every test world)
    // The world's dump and the latest recorded events.
    std::string report() const;
    // Checks that the last fade recorded is a level's exit: to black over `time` towards `scene`
    // with `marker`, fading the ambience out or not.
    void expectExitFade(double time, const std::string& scene, const std::string& marker, bool stopAtmo) const;

    Record record;

private:
    void placeDemoArchive();
    bool levelShown(const std::string& level) const;

    platform::Point mFinger{0, 0};
    bool mPressed = false;
};

} // namespace leveltest
