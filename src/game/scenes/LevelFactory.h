#pragma once
#include <memory>
#include <string_view>

namespace pellimor {

class Scene;

// Makes the scene class of a level by its name.
class LevelFactory {
public:
    LevelFactory() = delete;

    // A new scene of the level, or null for a name that is none of the fifteen levels.
    static std::shared_ptr<Scene> make(std::string_view levelName);
    // Returns the class-wide state of every level to its start. Tests only.
    static void resetForTests();
};

} // namespace pellimor
