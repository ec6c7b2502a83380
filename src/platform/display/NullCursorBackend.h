#pragma once
#include "platform/display/NativeCursors.h"

#include <vector>

namespace platform {

// Cursors without a window: remembers what it made and what shows (headless runs, tests).
class NullCursorBackend : public CursorBackend {
public:
    struct Made {
        int width, height, hotX, hotY;
        bool alive;
    };
    Handle create(const CursorBitmap& b, int hotX, int hotY) override {
        mMade.push_back(Made{b.width, b.height, hotX, hotY, true});
        return reinterpret_cast<Handle>(mMade.size()); // 1-based index as the handle
    }
    void show(Handle cursor) override {
        mShown = cursor;
        ++mShows;
    }
    void destroy(Handle cursor) override {
        std::size_t i = reinterpret_cast<std::size_t>(cursor);
        if (i >= 1 && i <= mMade.size()) mMade[i - 1].alive = false;
    }
    // The cursor shown: null for the system arrow.
    Handle shown() const { return mShown; }
    const Made* made(Handle h) const {
        std::size_t i = reinterpret_cast<std::size_t>(h);
        return i >= 1 && i <= mMade.size() ? &mMade[i - 1] : nullptr;
    }
    std::size_t liveCursors() const {
        std::size_t n = 0;
        for (auto& m : mMade)
            n += m.alive ? 1 : 0;
        return n;
    }
    int shows() const { return mShows; }

private:
    std::vector<Made> mMade;
    Handle mShown = nullptr;
    int mShows = 0;
};

} // namespace platform
