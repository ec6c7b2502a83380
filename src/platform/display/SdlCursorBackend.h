#pragma once
#include "platform/display/NativeCursors.h"

namespace platform {

// Native cursors through SDL: colour cursors from RGBA bitmaps, the system arrow for none.
class SdlCursorBackend : public CursorBackend {
public:
    SdlCursorBackend() = default;
    ~SdlCursorBackend() override;
    Handle create(const CursorBitmap& bitmap, int hotX, int hotY) override;
    void show(Handle cursor) override;
    void destroy(Handle cursor) override;

private:
    void* mArrow = nullptr;
};

} // namespace platform
