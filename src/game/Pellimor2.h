#pragma once
#include "platform/display/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class EnterFrameEvent;
}

namespace pellimor {

class Scene;

// The display root. Bottom to top its children are the scene's star layer, the scene, the hidden
// debug text and the menu, with the fade quad below the menu while a fade runs. It switches
// levels by name: loadLevel records the level, queues its packs on the next frame, and once they
// are in makes the scene class registered under that name.
class Pellimor2 : public platform::Sprite {
public:
    using SceneFactory = std::function<std::shared_ptr<Scene>()>;

    Pellimor2() = default;

    // The scene class of a level name; a later registration of the name replaces the earlier one.
    static void registerScene(std::string levelName, SceneFactory factory);
    static bool hasScene(std::string_view levelName);
    // Forgets every registration. Tests only.
    static void resetForTests();

    // The root is on the stage: it registers itself with Global, clears the current level and
    // appends the hidden debug text.
    void onAddedToStage();
    // Changes to the level `id`: nothing when it is the current level; otherwise the recorded level
    // is unloaded first ("UNLOAD DONE"), `id` becomes the current level, and on the next frame its
    // packs are queued and loaded, with loadScene to follow.
    void loadLevel(std::string_view id);
    // The preload's callback: makes the scene of the current level, puts it at the bottom, starts
    // it and shows the menu.
    void loadScene();

private:
    void onLoadLevelFrame(platform::EnterFrameEvent& e);

    static std::map<std::string, SceneFactory, std::less<>>& scenes();
};

} // namespace pellimor
