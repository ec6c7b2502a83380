// The default application storage: SDL's preferences path for the application's names.
#include "platform/io/Directories.h"

#include "platform/io/IoError.h"

#include <SDL.h>

namespace platform {

std::filesystem::path Directories::defaultApplicationStorage() {
    if (mApplicationName.empty())
        throw IoError("Cannot find the application storage directory: the application has no name");
    char* pref = SDL_GetPrefPath(mOrganisation.c_str(), mApplicationName.c_str());
    if (!pref) throw IoError(std::string("Cannot find the application storage directory: ") + SDL_GetError());
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
}

} // namespace platform
