/*
 * Finds PNG bytes linked into the program by their picture name. One macro list,
 * PELLIMOR_PICTURES, is expanded three times: to declare the linked symbols, to fill the lookup
 * table and to fill the list of names, so these cannot drift apart. Cursor names are put together
 * from the header's cursor tables and must match the spelling in the macro list, since the lookup
 * compares whole strings.
 */
#include "embedded/EmbeddedArt.h"

// The pictures, each compiled in by the build (cmake/GameArt.cmake) as embedded::art_<file>.
#define PELLIMOR_CURSOR_SET(X, set)                                                                          \
    X(cursor_##set##_normal, "cursor/" #set "/normal")                                                       \
    X(cursor_##set##_hand, "cursor/" #set "/hand")                                                           \
    X(cursor_##set##_handDown, "cursor/" #set "/handDown")                                                   \
    X(cursor_##set##_walk1, "cursor/" #set "/walk1")                                                         \
    X(cursor_##set##_walk2, "cursor/" #set "/walk2")                                                         \
    X(cursor_##set##_walk3, "cursor/" #set "/walk3")                                                         \
    X(cursor_##set##_walk4, "cursor/" #set "/walk4")                                                         \
    X(cursor_##set##_walk5, "cursor/" #set "/walk5")                                                         \
    X(cursor_##set##_walk6, "cursor/" #set "/walk6")                                                         \
    X(cursor_##set##_walk7, "cursor/" #set "/walk7")                                                         \
    X(cursor_##set##_walk8, "cursor/" #set "/walk8")                                                         \
    X(cursor_##set##_walk9, "cursor/" #set "/walk9")                                                         \
    X(cursor_##set##_walk10, "cursor/" #set "/walk10")                                                       \
    X(cursor_##set##_walk11, "cursor/" #set "/walk11")                                                       \
    X(cursor_##set##_walk12, "cursor/" #set "/walk12")                                                       \
    X(cursor_##set##_up, "cursor/" #set "/up")                                                               \
    X(cursor_##set##_down, "cursor/" #set "/down")                                                           \
    X(cursor_##set##_right, "cursor/" #set "/right")                                                         \
    X(cursor_##set##_left, "cursor/" #set "/left")

// Each X gets a symbol suffix and a public name. The set argument is both pasted and quoted, so
// `small` yields cursor_small_hand and "cursor/small/hand"; it must be a bare word. Ten loader
// pictures and nineteen for each cursor set make 48 entries, and their order here is the order
// embeddedPictureNames reports.
#define PELLIMOR_PICTURES(X)                                                                                 \
    X(loader__0A, "_0A")                                                                                     \
    X(loader__0B, "_0B")                                                                                     \
    X(loader__1, "_1")                                                                                       \
    X(loader__2, "_2")                                                                                       \
    X(loader__3, "_3")                                                                                       \
    X(loader__4, "_4")                                                                                       \
    X(loader__5, "_5")                                                                                       \
    X(loader__6, "_6")                                                                                       \
    X(loader__7, "_7")                                                                                       \
    X(loader__8, "_8")                                                                                       \
    PELLIMOR_CURSOR_SET(X, small)                                                                            \
    PELLIMOR_CURSOR_SET(X, large)

namespace embedded {
// For loader__1 this declares art_loader__1 and art_loader__1_size. The definitions need external
// linkage in this namespace; a const object without extern would be private to its own source
// file.
#define PELLIMOR_DECLARE(symbol, name)                                                                       \
    extern const unsigned char art_##symbol[];                                                               \
    extern const unsigned long art_##symbol##_size;
// A name listed here without a matching compiled picture shows up as a link error, because the
// table below takes its address.
PELLIMOR_PICTURES(PELLIMOR_DECLARE)
#undef PELLIMOR_DECLARE
} // namespace embedded

namespace pellimor {

namespace {
// The size is kept as a pointer because its value is defined in another source file. An address is
// a constant expression, so the table does not depend on the order in which files are initialised.
struct Entry {
    std::string_view name;
    const unsigned char* bytes;
    const unsigned long* size;
};

#define PELLIMOR_ENTRY(symbol, name) Entry{name, embedded::art_##symbol, &embedded::art_##symbol##_size},
const Entry kPictures[] = {PELLIMOR_PICTURES(PELLIMOR_ENTRY)};
#undef PELLIMOR_ENTRY

#define PELLIMOR_NAME(symbol, name) std::string_view(name),
// A separate array, because a span of string_view needs the names side by side, whereas in
// kPictures they alternate with pointers.
const std::string_view kNames[] = {PELLIMOR_PICTURES(PELLIMOR_NAME)};
#undef PELLIMOR_NAME
} // namespace

// The match is exact, including case, and the returned span points at the linked bytes without
// copying them.
std::span<const std::uint8_t> embeddedPicture(std::string_view name) {
    for (const Entry& e : kPictures)
        if (e.name == name) return {e.bytes, static_cast<std::size_t>(*e.size)};
    return {};
}

std::span<const std::string_view> embeddedPictureNames() {
    return kNames;
}

// Adds the frame number only for cursors with several frames: Large, Walk, 7 gives
// "cursor/large/walk7", while Small, Hand, 7 gives "cursor/small/hand". The frame is not
// range-checked; walk frame 13 gives a name for which embeddedPicture returns an empty span.
// cursorArt indexes by the enum's value, so the tables must stay in enum order.
std::string cursorPictureName(CursorSet set, CursorShape shape, int frame) {
    const CursorArt& art = cursorArt(set, shape);
    std::string name = set == CursorSet::Small ? "cursor/small/" : "cursor/large/";
    name += art.picture;
    if (art.frames > 1) name += std::to_string(frame);
    return name;
}

} // namespace pellimor
