#pragma once
#include "platform/display/NativeCursors.h"

#include <functional>
#include <string_view>

namespace pellimor {

// The cursor pictures built into the program, by the names of their class-wide members: the small
// set "bmpCursorNormal", "bmpCursorHand", "bmpCursorHandDown", "bmpCursorWalk1" to
// "bmpCursorWalk12", "bmpCursorUp", "bmpCursorDown", "bmpCursorRight", "bmpCursorLeft", and the large
// set under the same names with "B" appended. A name without a picture gives an empty bitmap.
platform::CursorBitmap cursorPicture(std::string_view member);

// Where the pictures come from; an empty source restores the built-in pictures. Tests only.
using CursorPictureSource = std::function<platform::CursorBitmap(std::string_view member)>;
void setCursorPictureSource(CursorPictureSource source);

} // namespace pellimor
