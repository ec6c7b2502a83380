#include "core/CursorPictures.h"

namespace pellimor {

namespace {

CursorPictureSource& source() {
    static CursorPictureSource s;
    return s;
}

// The pictures built into the program.
platform::CursorBitmap builtInPicture(std::string_view) { return {}; }

} // namespace

platform::CursorBitmap cursorPicture(std::string_view member) {
    if (const CursorPictureSource& s = source()) return s(member);
    return builtInPicture(member);
}

void setCursorPictureSource(CursorPictureSource s) { source() = std::move(s); }

} // namespace pellimor
