// The game's native mouse cursors: two sets registered by screen scale, and the choice of the cursor
// from what the pointer hovers and whether a button is held.
#include "core/Global.h"

#include "core/CursorPictures.h"
#include "log.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/NativeCursors.h"
#include "platform/display/TouchProcessor.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace pellimor {

std::int32_t Global::nativeCursorType = Global::kNoCursorSet;
std::string Global::sCursor;

namespace {

struct CursorSpec {
    std::array<std::string_view, 2> names; // an arrow has a second name for the same cursor
    std::string_view picture;              // the member name of its first picture
    int frames;
    int smallHotX, smallHotY, largeHotX, largeHotY;
};

// In the order of registration.
constexpr std::array<CursorSpec, 8> kCursors = {{
    {{"button", ""}, "bmpCursorHand", 1, 8, 8, 12, 11},
    {{"buttonDown", ""}, "bmpCursorHandDown", 1, 8, 8, 12, 11},
    {{"auto", ""}, "bmpCursorNormal", 1, 8, 9, 14, 15},
    {{"walk", ""}, "bmpCursorWalk", 12, 14, 18, 17, 17},
    {{"walkUp", "up"}, "bmpCursorUp", 1, 11, 11, 16, 16},
    {{"walkDown", "down"}, "bmpCursorDown", 1, 11, 11, 16, 16},
    {{"walkRight", "right"}, "bmpCursorRight", 1, 11, 11, 16, 16},
    {{"walkLeft", "left"}, "bmpCursorLeft", 1, 11, 11, 16, 16},
}};

constexpr std::array<std::string_view, 12> kRegisteredNames = {"button",    "buttonDown", "auto",     "walk",
                                                               "walkUp",    "up",         "walkDown", "down",
                                                               "walkRight", "right",      "walkLeft", "left"};

constexpr double kWalkFrameRate = 30;

std::shared_ptr<const platform::CursorData> cursorData(const CursorSpec& entry, bool large) {
    auto data = std::make_shared<platform::CursorData>();
    const std::string suffix = large ? "B" : "";
    for (int i = 1; i <= entry.frames; ++i) {
        std::string member(entry.picture);
        if (entry.frames > 1) member += std::to_string(i);
        data->frames.push_back(cursorPicture(member + suffix));
    }
    data->hotX = large ? entry.largeHotX : entry.smallHotX;
    data->hotY = large ? entry.largeHotY : entry.smallHotY;
    data->frameRate = entry.frames > 1 ? kWalkFrameRate : 0;
    return data;
}

} // namespace

void Global::updateNativeCursor(std::int32_t type) {
    if (type == nativeCursorType) return;
    platform::NativeCursors* cursors = platform::NativeCursors::current();
    // Without native cursors (no mouse, no window) there is nothing to register; a later call may.
    if (!cursors) return;
    for (std::string_view name : kRegisteredNames)
        cursors->unregisterCursor(name);
    const bool large = type != kSmallCursorSet;
    for (const CursorSpec& entry : kCursors) {
        std::shared_ptr<const platform::CursorData> data = cursorData(entry, large);
        for (std::string_view name : entry.names) {
            if (name.empty()) continue;
            try {
                cursors->registerCursor(name, data);
            } catch (const std::invalid_argument& e) {
                // A damaged or missing picture leaves that cursor to the system arrow.
                log("[GLOBAL] cursor not registered: " + std::string(name) + " (" + e.what() + ")");
            }
        }
    }
    nativeCursorType = type;
    setCursor("auto");
}

void Global::setCursor(std::string_view cursor) {
    if (platform::NativeCursors* cursors = platform::NativeCursors::current()) cursors->setCursor(cursor);
    sCursor = cursor;
}

void Global::onHover(const platform::DisplayObject* target) {
    std::string_view name = target ? std::string_view(target->cursor()) : std::string_view();
    if (name.empty()) name = "auto";
    if (name == "ignore") return;
    if (name == "button" && sNumPressedTouches > 0) name = "buttonDown";
    if (name != sCursor) setCursor(name);
}

void Global::onMouseDown() {
    ++sNumPressedTouches;
    if (sCursor == "button") setCursor("buttonDown");
}

void Global::onMouseUp(const platform::DisplayObject*) {
    // The pointer reports a release only for a press it reported, so the count cannot really fall
    // below 0; should it ever try, it stays at 0 so that the refresh after the last release keeps
    // working.
    if (sNumPressedTouches > 0) --sNumPressedTouches;
    if (sNumPressedTouches == 0) refreshCursor();
}

void Global::connectPointer(platform::TouchProcessor& touches) {
    touches.setHoverHook([](platform::DisplayObject* under) { onHover(under); });
    touches.setPressHook([] { onMouseDown(); });
    touches.setReleaseHook([](platform::DisplayObject* under) { onMouseUp(under); });
}

} // namespace pellimor
