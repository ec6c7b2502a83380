#pragma once
#include <string>

namespace platform {

// The desktop's own services through SDL, the desktop stand-in's defaults.

// A modal Yes/No message box titled boxTitle, on the current GL window when there is one; its text
// is title, then message below it. True for Yes; closing it, or a box that cannot be shown (a line
// on stderr says why), counts as No.
bool sdlYesNo(const std::string& boxTitle, const std::string& title, const std::string& message);

// Keeps the screen on (true) or lets the screen saver run again (false).
void sdlScreenSaver(bool keepAwake);

} // namespace platform
