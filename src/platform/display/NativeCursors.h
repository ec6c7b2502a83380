#pragma once
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Runtime;

// One picture of a cursor: straight RGBA, rows from the top.
struct CursorBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// A cursor: its frames (several animate at frameRate frames a second) and its hot spot.
struct CursorData {
    std::vector<CursorBitmap> frames;
    int hotX = 0, hotY = 0;
    double frameRate = 0;
};

// Where native cursors are shown: SDL on the desktop, a record in tests.
class CursorBackend {
public:
    using Handle = void*;
    virtual ~CursorBackend() = default;
    virtual Handle create(const CursorBitmap& bitmap, int hotX, int hotY) = 0;
    // Shows a cursor; null shows the system arrow.
    virtual void show(Handle cursor) = 0;
    virtual void destroy(Handle cursor) = 0;
};

// Native mouse cursors by name. Two names registered with the same data share one cursor. The
// frames of an animated cursor are swapped here, on the runtime's frame events. An unknown name
// shows the system arrow.
class NativeCursors {
public:
    NativeCursors(std::unique_ptr<CursorBackend> backend, Runtime* runtime = nullptr);
    ~NativeCursors();
    NativeCursors(const NativeCursors&) = delete;
    NativeCursors& operator=(const NativeCursors&) = delete;

    // The cursors of this process (the last made and not yet destroyed), or null.
    static NativeCursors* current();

    // Raises std::invalid_argument for data without frames or with a damaged bitmap.
    void registerCursor(std::string_view name, std::shared_ptr<const CursorData> data);
    void unregisterCursor(std::string_view name);
    bool isRegistered(std::string_view name) const;
    void setCursor(std::string_view name);
    const std::string& cursor() const { return mShown; }
    // The frame of the shown cursor now (0 for still cursors and the arrow).
    int currentFrame() const { return mFrame; }
    void advanceTime(double seconds);
    CursorBackend& backend() { return *mBackend; }

private:
    struct Native {
        std::shared_ptr<const CursorData> data;
        std::vector<CursorBackend::Handle> frames;
        int users = 0;
    };
    struct Entry {
        std::string name;
        Native* native;
    };
    Native* nativeFor(const std::shared_ptr<const CursorData>& data);
    void release(Native* n);
    const Entry* find(std::string_view name) const;
    void showFrame();

    std::unique_ptr<CursorBackend> mBackend;
    Runtime* mRuntime;
    std::vector<std::unique_ptr<Native>> mNatives;
    std::vector<Entry> mEntries;
    std::string mShown;
    Native* mShownNative = nullptr;
    double mTime = 0;
    int mFrame = 0;
    double mLastMs = -1;
    NativeCursors* mPrevious = nullptr;
};

} // namespace platform
