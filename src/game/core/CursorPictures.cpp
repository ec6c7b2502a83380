/*
 * Turns a cursor member name into a bitmap. A source that has been set answers first and alone;
 * without one the name is mapped to an embedded picture's path and the bytes found there are
 * decoded. A wrong prefix, a missing picture and a failed decode all end in an empty bitmap, not
 * an exception.
 */
#include "core/CursorPictures.h"

#include "embedded/EmbeddedArt.h"
#include "platform/gpu/Picture.h"

#include <cctype>
#include <string>

namespace pellimor {

namespace {

CursorPictureSource& source() {
    static CursorPictureSource s;
    return s;
}

// "bmpCursorHandDownB" is the large set's "cursor/large/handDown".
std::string embeddedName(std::string_view member) {
    constexpr std::string_view prefix = "bmpCursor";
    if (member.substr(0, prefix.size()) != prefix || member.size() == prefix.size()) return {};
    std::string picture(member.substr(prefix.size()));
    // The length test keeps a bare "B" as a picture name: "bmpCursorB" gives "cursor/small/b",
    // while "bmpCursorUpB" gives "cursor/large/up".
    const bool large = picture.size() > 1 && picture.back() == 'B';
    if (large) picture.pop_back();
    picture[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[0])));
    return std::string(large ? "cursor/large/" : "cursor/small/") + picture;
}

// The pictures built into the program, decoded.
platform::CursorBitmap builtInPicture(std::string_view member) {
    const std::string name = embeddedName(member);
    if (name.empty()) return {};
    const std::span<const std::uint8_t> bytes = embeddedPicture(name);
    if (bytes.empty()) return {};
    platform::Picture picture;
    std::string error;
    if (!platform::Picture::decode(bytes.data(), bytes.size(), picture, error)) return {};
    return platform::CursorBitmap{picture.width, picture.height, std::move(picture.rgba)};
}

} // namespace

platform::CursorBitmap cursorPicture(std::string_view member) {
    if (const CursorPictureSource& s = source()) return s(member);
    return builtInPicture(member);
}

void setCursorPictureSource(CursorPictureSource s) {
    source() = std::move(s);
}

} // namespace pellimor
