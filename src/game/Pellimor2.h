#pragma once
#include "platform/display/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class EnterFrameEvent;
class KeyboardEvent;
} // namespace platform

namespace pellimor {

class AlertDialogEvent;
class Scene;

// The display root. Bottom to top its children are the scene's star layer, the scene, the black
// fade quad while a fade runs, the hidden debug text and the menu, which stays the topmost child
// for the whole run.
//
// It starts the game once (the title scene "Logo" with the menu above it), switches levels by
// name (loadLevel records the level, queues its packs on the next frame, and once they are in makes
// the scene class of that name), answers the keys of the device and of a keyboard, and asks the
// player whether to quit.
class Pellimor2 final : public platform::Sprite {
public:
    using SceneFactory = std::function<std::shared_ptr<Scene>()>;

    Pellimor2() = default;
    ~Pellimor2() override;

    // The scene class of a level name, for names the program has no class of (test levels); a
    // later registration of the name replaces the earlier one.
    static void registerScene(std::string levelName, SceneFactory factory);
    static bool hasScene(std::string_view levelName);
    // A new scene of the level: a registered one first, else the program's own class of that name;
    // none for a name without either.
    static std::shared_ptr<Scene> makeScene(std::string_view levelName);
    // Forgets every registration and clears the class-wide flags. Tests only.
    static void resetForTests();

    // startGame has run (once per process); the player confirmed quitting (never cleared).
    static bool bStarted;
    static bool bQuitting;
    // The shared pack's raw sound loops are loaded.
    static constexpr bool sAchSounds = true;
    // The application ends this long after a confirmed quit, with and without a scene.
    static constexpr double kQuitDelayMs = 400;
    static constexpr double kQuitDelayWithoutSceneMs = 10;

    // The framework has made the root: it registers itself with Global, clears the current level,
    // listens to the native stage's keys, appends the hidden debug text and, on its next frame,
    // queues and preloads the shared pack and the title level.
    void onAddedToStage();
    // The title scene "Logo" at the bottom and the menu on top, fading in; once per process.
    void startGame();
    // Changes to the level `id`: nothing when it is the current level; otherwise the recorded level
    // is unloaded first ("UNLOAD DONE"), `id` becomes the current level, and on the next frame its
    // packs are queued and loaded, with loadScene to follow.
    void loadLevel(std::string_view id);
    // The preload's callback: makes the scene of the current level, puts it at the bottom, starts
    // it and shows the menu.
    void loadScene();

    // The running level's scene object.
    std::shared_ptr<Scene> scene;

private:
    void init(platform::EnterFrameEvent& event);
    void loadLevelAssets(platform::EnterFrameEvent& event);
    void onKey(platform::KeyboardEvent& event);
    void askQuitQuestion();
    void onAlertDialog(AlertDialogEvent& event);
    // Puts the new scene into the hub and at the root's bottom.
    void showScene(const std::shared_ptr<Scene>& newScene);

    static std::map<std::string, SceneFactory, std::less<>>& scenes();
};

} // namespace pellimor
