/*
 * Blocking Yes/No question and screen saver switch, both passed straight to SDL with no state kept
 * between calls.
 */
#include "platform/native/SdlDesktopServices.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

bool sdlYesNo(const std::string& boxTitle, const std::string& title, const std::string& message) {
    std::string text = title;
    // Title "Quit?" with message "Progress is lost." gives both with a blank line between; an
    // empty title gives the message alone, without leading newlines.
    if (!message.empty()) text += text.empty() ? message : "\n\n" + message;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 SDL_GL_GetCurrentWindow(),
                                 boxTitle.c_str(),
                                 text.c_str(),
                                 2,
                                 buttons,
                                 nullptr};
    // Matches neither button id, so a box closed without a button press compares unequal to 1 and
    // counts as No.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) < 0) {
        std::fprintf(stderr, "[DIALOG] the question could not be shown: %s\n", SDL_GetError());
        return false;
    }
    return pressed == 1;
}

void sdlScreenSaver(bool keepAwake) {
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

} // namespace platform
