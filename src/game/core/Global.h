#pragma once
#include "core/IAnimLabelTarget.h"
#include "platform/audio/SoundTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
class SoundChannel;
class TouchEvent;
class TouchProcessor;
class Tween;
struct Point;
} // namespace platform

namespace pellimor {

class ISensor;
class Main;
class Menu;
class Pellimor2;

// The service hub. Its class-wide side holds the application object, the current level and scene,
// the tables of levels, save slots and achievements, the routing of frame labels and named timeline
// children to the current scene, and the sound manager. One instance, made on first use and kept for
// the run, holds the display root, the menu, the fade quad, the position marker and the voice lines
// of the gnome.
//
// The sound manager:
// - one-shot sounds (playSound, playSoundVariation); those that last longer than a second are
//   remembered in 32 slots, so that the menu can duck them and a scene unload can stop them;
// - ambience loops by sound name (playAtmoLoop, stopAtmoLoop, stopAllAtmoLoop, volumeAtmoLoop), with
//   fades; a loop is absent, playing (sPlayingAtmoLoop) or fading out to its stop (sStopingAtmoLoop);
// - the global factor (setGlobalVolume), applied once to every tracked sound; menuVolume is its
//   inverse, so that the menu's click sounds at full loudness under any nonzero factor.
// Fades run on the frame clock with the pooled volume tween.
class Global final {
    struct SingletonEnforcer {};

public:
    explicit Global(SingletonEnforcer);
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    // The hub, made on first use; its construction sets the two slots below.
    static Global& instance();
    static bool hasInstance() { return sInstance != nullptr; }
    // Drops the hub and returns every class-wide member to its initial value, stopping no sound.
    // Tests only.
    static void resetForTests();

    // ------------------------------------------------------------------- shared members
    static Main* main;                                     // stored by Main at start
    static std::string currentLevel;                       // empty for none
    static std::shared_ptr<IAnimLabelTarget> currentScene; // none between scenes
    static bool isLoadingScene;
    static bool sFullHD;
    static bool sUltraWide;
    static std::string saveFileName;
    static std::int32_t sNumPressedTouches;

    // Save slot to level (slots 0 to 11); "Logo", "Strojovna" and "Konec" have none.
    static const std::array<std::string, 12> levelNames;
    // The twelve slot levels to their slots, and "Konec" to 12.
    static const std::map<std::string, int, std::less<>> sSlotIDs;
    // The store's achievement ids of the twelve slot levels and "Konec": a setting of the build
    // (PELLIMOR_ACHIEVEMENT_IDS, "Level=id,Level=id"), empty by default. An empty id is never reported.
    static const std::map<std::string, std::string, std::less<>> sGooglePlayIDs;

    // ------------------------------------------------------------------- routing to the scene
    using NamedObjectSlot = std::function<void(const std::shared_ptr<platform::DisplayObject>& object)>;
    using AnimLabelSlot =
        std::function<void(platform::DisplayObjectContainer* anim, const std::string& label)>;
    // Timelines report each child they place under a name here; holds onGlobalAddNamedObject from the
    // hub's construction on.
    static NamedObjectSlot onAddNamedObject;
    // onGlobalAnimLabel from the construction on, then the new scene's onAnimLabel, set by the root.
    // Labels reach the scene through onGlobalAnimLabel, never through this slot.
    static AnimLabelSlot onAnimLabel;

    // The label callback of the movies: forwards to the current scene's onAnimLabel, if any.
    static void onGlobalAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label);
    // Traces "GLOBAL NAMED: <name>" and forwards to the current scene's onAddNamedObject, if any.
    static void onGlobalAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object);
    // Empty hooks: the shared pack is in; the application goes to the background.
    static void onAssetsLoaded() {}
    static void autosave(bool force = false) { (void)force; }

    // ------------------------------------------------------------------- instance members
    std::shared_ptr<Pellimor2> pellimorRoot;
    std::shared_ptr<Menu> guiMenu;
    std::string lastScenePosition;
    std::shared_ptr<platform::Quad> qZatmivacka;
    // Frame-clock time of the last voice line (the voice limiter).
    double numNevim = 0;

    // The gnome's voice lines. They share one limiter: a request within 0.5 s of frame-clock time
    // after the last line played is dropped. rekniNevim plays "Univerzal/SkretNevim1_" for 2,
    // "Univerzal/SkretNevim2_" for 3 and "Univerzal/SkretNe_" for any other value, as a variation of
    // 3; rekniNe is rekniNevim(0); rekniSound plays `snd` at `volume` plus up to 0.2.
    void rekniNevim(std::int32_t v);
    void rekniNe();
    void rekniSound(std::string_view snd, double volume = 0.8);

    // ------------------------------------------------------------------- sound manager
    static constexpr int kLastSoundSlots = 32;
    static constexpr int kAtmoLoops = 2147483647;

    // A one-shot at volume × the global factor, tracked in a free slot (31 down to 1, else 0);
    // none when there is no sound or no channel.
    static std::shared_ptr<platform::SoundChannel> playSound(std::string_view name, double volume = 1);
    // playSound of the name followed by a variant digit, round(r × variants), r uniform in [0, 1).
    static std::shared_ptr<platform::SoundChannel> playSoundVariation(std::string_view name, int variants,
                                                                      double volume);
    static void playAtmoLoop(std::string_view name, double volume = 1, double fadeTime = 0);
    static void stopAtmoLoop(std::string_view name, double fadeTime = 0);
    // Sets a playing loop to exactly `volume` (the global factor is not applied) when it differs.
    static void volumeAtmoLoop(std::string_view name, double volume, double fadeTime = 0);
    // stopAtmoLoop of every playing loop; loops already fading out keep their own fade.
    static void stopAllAtmoLoop(double fadeTime = 0);
    static void stopChannel(const std::shared_ptr<platform::SoundChannel>& channel, double fadeTime = 0);
    // Stops (or fades out and stops) every tracked one-shot and empties the slots.
    static void stopLastLongChanels(double fadeTime = 0);
    static void volumeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double volume,
                              double fadeTime = 0);
    static double globalVolume() { return sGlobalVolume; }
    // Rescales every tracked one-shot that is not finished to volume × its slot volume, and every
    // playing loop to volume × its remembered volume, fading over fadeTime. Assigning globalVolume
    // is setGlobalVolume(value, 0).
    static void setGlobalVolume(double volume, double fadeTime = 0);
    static double menuVolume() { return sMenuVolume; }

    static std::array<std::shared_ptr<platform::SoundChannel>, kLastSoundSlots> sLastSoundChannels;
    static std::array<double, kLastSoundSlots> sLastSoundVolumes;
    // The finish mark: the sound's length in milliseconds minus 1000.
    static std::array<double, kLastSoundSlots> sLastSoundLengths;
    static std::map<std::string, std::shared_ptr<platform::SoundChannel>, std::less<>> sPlayingAtmoLoop;
    static std::map<std::string, std::shared_ptr<platform::SoundChannel>, std::less<>> sStopingAtmoLoop;
    static std::map<std::string, double, std::less<>> sPlayingAtmoLoopVolume;
    static double sGlobalVolume;
    static double sMenuVolume;
    static platform::SoundTransform sVolumeTransform;

    // A slot is free when it holds no channel or its channel is at or past the finish mark.
    static bool isSlotFree(int slot);

    // =================================================================== hot spots (GlobalSensors.cpp)
    // The hot spots of the running scene, in order of registration; one hot spot may stand more
    // than once. Lookups by name scan from the last entry, so the latest registration wins.
    static std::vector<std::shared_ptr<ISensor>> mSensors;

    // Appends the sensor and listens to its touches with onTouchSensor.
    void addSensor(const std::shared_ptr<ISensor>& sensor);
    // The last entry of that name, or none.
    std::shared_ptr<ISensor> getSensor(std::string_view name) const;
    // Takes out the last entry that is this sensor and stops listening to its touches.
    void removeSensor(const ISensor* sensor);
    // Takes out every entry of this sensor (a disposed hot spot).
    void removeSensorEntries(const ISensor* sensor);
    // The last enabled entry on the stage whose rectangle holds the point of stage coordinates, or
    // none.
    std::shared_ptr<ISensor> hitTestSensor(const platform::Point& globalPoint) const;
    // The last entry of the name is enabled or disabled; the cursor is refreshed when that entry
    // exists and no press is held.
    void enableSensor(std::string_view name);
    void disableSensor(std::string_view name);
    // The same for each name, from the last to the first; the list is emptied, and the cursor is
    // refreshed once when no press is held.
    void enableSensors(std::vector<std::string>& names);
    void disableSensors(std::vector<std::string>& names);
    // Every entry disabled (then "BG" enabled again unless told not to), or every entry enabled.
    void disableAllSensors(bool enableBG = true);
    void enableAllSensors();
    // The touch listener of every registered hot spot: passes the event to the current scene.
    void onTouchSensor(platform::TouchEvent& e);
    // The pointer evaluates what lies under it again, so the cursor follows enabled hot spots.
    static void refreshCursor();

    // =================================================================== fades and scene change (GlobalScenes.cpp)
    // Starts a fade of the black quad: to black (`state` true) or from black, over `time` seconds.
    // At its end onZatmeni(scene) follows, unless `time` is 0. A `fromScene` that is not empty
    // becomes the position marker; `stopAtmo` fades the ambience out over `time` + 0.5 s.
    void zatmeni(bool state, double time = 2, std::string_view scene = {}, std::string_view fromScene = {},
                 bool stopAtmo = false);
    // The end of a fade: loads the level `scene`, continues a slot load ("Load") or tells the current
    // scene "onZatmeni".
    void onZatmeni(const std::string& scene);
    // Changes to the level `name`: unloads the current scene and level, and 17 ms later has the root
    // load the new one. Dropped while a change is under way.
    void loadScene(std::string_view name);
    // Leaves the current scene: its sounds, star layer and hot spots, then the scene and its level's
    // assets. Nothing without a current scene.
    void unloadScene();
    // The fade's tween, made with the quad and reused by every fade.
    std::shared_ptr<platform::Tween> twZatmivacka;

    // =================================================================== achievements (GlobalAchievements.cpp)
    // A level has been reached: reports its store achievement where the game service is supported,
    // makes its slot the resume slot and unlocks the slot in the menu (which saves for 0 to 11). A
    // name without a slot changes nothing.
    static void addAchievement(std::string_view name);

    // Returns the members above to their initial values, taking every hot spot out first. Tests
    // only; runs before resetForTests.
    static void resetScenesForTests();

    // =================================================================== screen scale (GlobalScale.cpp)
    // The stage changed size (the shell calls it whenever it sets the viewport): the screen scale
    // against the 850 by 600 reference screen, the density factor, the ultra-wide flag; then the
    // menu, the current scene and the fade quad are laid out again, and the cursor set follows the
    // scale. Before the hub exists only the class-wide values and the cursors change.
    static void onResize();
    // The display stage's size in stage units; the runtime's stage stands in before the framework
    // exists, 1280 by 720 when neither does (tests without a runtime).
    static void stageSize(double& width, double& height);
    // The density factor, 1 to 1.8: larger touch controls on small dense screens.
    static double scaleByDPI() { return sScaleByDPI; }
    // The larger of stage height / 600 and stage width / 850; NaN until the first onResize.
    static double sScale;
    static double sScreenDPI;
    static double sScaleByDPI;

    // =================================================================== mouse cursors (GlobalCursors.cpp)
    // Cursor set codes: none registered yet, the small set, the large set.
    static constexpr std::int32_t kNoCursorSet = 0;
    static constexpr std::int32_t kSmallCursorSet = 1;
    static constexpr std::int32_t kLargeCursorSet = 2;
    // Registers the cursors of the set (1 small, any other large) under their names, unless that set
    // is registered already, and shows "auto".
    static void updateNativeCursor(std::int32_t type);
    // Shows the native cursor of that name and remembers it.
    static void setCursor(std::string_view cursor);
    // The pointer is over `target` (or nothing): shows the cursor it wants ("auto" for none), a
    // pressed hand while a button is held; "ignore" keeps the cursor shown.
    static void onHover(const platform::DisplayObject* target);
    // A pointer button went down: a hand cursor shows pressed.
    static void onMouseDown();
    // A pointer button went up; after the last release the cursor is evaluated again.
    static void onMouseUp(const platform::DisplayObject* target);
    // Has the display framework's pointer handling report hover, press and release to the three
    // hooks above. onResize connects the current framework's pointer.
    static void connectPointer(platform::TouchProcessor& touches);
    static std::int32_t nativeCursorType;
    static std::string sCursor;

    // =================================================================== observer (Global.cpp)
    // Watches what the game asks of the hub: fades, level changes, chapter marks, one-shot sounds,
    // ambience loops, voice lines and the frame labels that reach the scene. The level tests record
    // a run through one; the game sets none, and each hook then costs one test of a null pointer.
    class Observer {
    public:
        virtual ~Observer() = default;
        // zatmeni as called.
        virtual void onZatmeni(bool state, double time, std::string_view scene, std::string_view fromScene,
                               bool stopAtmo) = 0;
        // loadScene as called (also when dropped because a change is under way).
        virtual void onLoadScene(std::string_view name) = 0;
        // addAchievement as called (also for a name without a slot).
        virtual void onAchievement(std::string_view name) = 0;
        // playSound as called, by full name, whether or not the packs hold the sound.
        virtual void onSound(std::string_view name, double volume) = 0;
        // playAtmoLoop and stopAtmoLoop as called.
        virtual void onAtmoLoop(std::string_view name, double volume, double fadeTime) = 0;
        virtual void onStopAtmoLoop(std::string_view name, double fadeTime) = 0;
        // A voice line that passed the limiter: the sound (rekniSound) or the line's name without its
        // variant digit (rekniNevim, rekniNe).
        virtual void onVoice(std::string_view line) = 0;
        // A label on its way to the current scene: one a movie reports, or "onZatmeni" (no movie).
        virtual void onAnimLabel(platform::DisplayObjectContainer* anim, std::string_view label) = 0;
    };
    // None in the game; the watcher sets and clears it.
    static Observer* observer;

private:
    static void _volumeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double volume,
                               double fadeTime);
    // Fades to 0 over fadeTime and then stops (now when fadeTime is 0); the channel's tweens go first.
    static void fadeOutAndStop(const std::shared_ptr<platform::SoundChannel>& channel, double fadeTime);
    static void onStopChannel(const std::shared_ptr<platform::SoundChannel>& channel);
    static void onStopAtmoLoop(const std::shared_ptr<platform::SoundChannel>& channel,
                               const std::string& name);
    // The voice limiter: true (and the time noted) when a line may play now.
    bool voiceAllowed();

    static std::unique_ptr<Global> sInstance;
};

} // namespace pellimor
