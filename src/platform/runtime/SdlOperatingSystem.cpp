/*
 * Gives SDL's name for the platform, or an empty string when SDL returns null.
 */
#include "platform/runtime/OperatingSystem.h"

#include <SDL.h>

namespace platform {

std::string operatingSystemName() {
    const char* name = SDL_GetPlatform();
    return name ? std::string(name) : std::string();
}

} // namespace platform
