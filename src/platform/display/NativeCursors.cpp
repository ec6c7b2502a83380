/*
 * Keeps a list of names that point to shared native cursors, and creates or destroys those through
 * the backend as names come and go. Each native counts the names that use it and goes with the
 * last one. setCursor picks the native to show and restarts its animation; frame events of the
 * runtime then drive advanceTime, which calls the backend only when the frame changes. Without a
 * runtime, the owner has to call advanceTime.
 */
#include "platform/display/NativeCursors.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {
NativeCursors* gCurrent = nullptr;
}

NativeCursors::NativeCursors(std::unique_ptr<CursorBackend> backend, Runtime* runtime)
    : mBackend(std::move(backend)), mRuntime(runtime) {
    if (!mBackend) throw std::invalid_argument("NativeCursors needs a backend");
    if (mRuntime)
        mRuntime->nativeStage().addEventListener(Event::ENTER_FRAME, ListenerId{this}, [this](Event&) {
            double now = mRuntime->runTimeMs();
            // mLastMs is -1 until the first event, which therefore only records the time and
            // advances nothing.
            if (mLastMs >= 0) advanceTime((now - mLastMs) / 1000.0);
            mLastMs = now;
        });
    mPrevious = gCurrent;
    gCurrent = this;
}

NativeCursors::~NativeCursors() {
    if (gCurrent == this) gCurrent = mPrevious;
    // The listener captures this object, so it has to go first; the runtime must still exist at
    // this point.
    if (mRuntime) mRuntime->nativeStage().removeEventListener(Event::ENTER_FRAME, ListenerId{this});
    // The arrow is shown before the handles are destroyed, so none is destroyed while on screen.
    mBackend->show(nullptr);
    for (auto& n : mNatives)
        for (auto h : n->frames)
            mBackend->destroy(h);
}

NativeCursors* NativeCursors::current() {
    return gCurrent;
}

// Data is matched by pointer, not by content. A new native starts with no users, and the caller
// must count itself.
NativeCursors::Native* NativeCursors::nativeFor(const std::shared_ptr<const CursorData>& data) {
    for (auto& n : mNatives)
        if (n->data == data) return n.get();
    auto n = std::make_unique<Native>();
    n->data = data;
    for (const CursorBitmap& b : data->frames)
        n->frames.push_back(mBackend->create(b, data->hotX, data->hotY));
    mNatives.push_back(std::move(n));
    return mNatives.back().get();
}

void NativeCursors::release(Native* n) {
    if (--n->users > 0) return;
    if (mShownNative == n) {
        mShownNative = nullptr;
        mBackend->show(nullptr);
    }
    for (auto h : n->frames)
        mBackend->destroy(h);
    std::erase_if(mNatives, [n](const std::unique_ptr<Native>& p) { return p.get() == n; });
}

const NativeCursors::Entry* NativeCursors::find(std::string_view name) const {
    for (auto& e : mEntries)
        if (e.name == name) return &e;
    return nullptr;
}

bool NativeCursors::isRegistered(std::string_view name) const {
    return find(name) != nullptr;
}

void NativeCursors::registerCursor(std::string_view name, std::shared_ptr<const CursorData> data) {
    if (!data || data->frames.empty()) throw std::invalid_argument("a cursor needs at least one frame");
    // A bitmap of 32 by 32 needs exactly 4096 bytes. All frames are checked before anything
    // changes, so a throw here leaves an earlier cursor of this name in place.
    for (const CursorBitmap& b : data->frames)
        if (b.width <= 0 || b.height <= 0 || b.width > 256 || b.height > 256 ||
            b.rgba.size() != static_cast<std::size_t>(b.width) * b.height * 4)
            throw std::invalid_argument("damaged cursor bitmap");
    unregisterCursor(name);
    Native* n = nativeFor(data);
    ++n->users;
    mEntries.push_back(Entry{std::string(name), n});
    // A name may be set before it is registered, showing the arrow until then; setting it again
    // brings up the new cursor from its first frame.
    if (name == mShown) setCursor(mShown);
}

void NativeCursors::unregisterCursor(std::string_view name) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->name != name) continue;
        Native* n = it->native;
        // The entry goes before the release, which may free the native it points to.
        mEntries.erase(it);
        release(n);
        return;
    }
}

void NativeCursors::setCursor(std::string_view name) {
    mShown = std::string(name);
    const Entry* e = find(name);
    mShownNative = e ? e->native : nullptr;
    mTime = 0;
    mFrame = 0;
    showFrame();
}

void NativeCursors::showFrame() {
    if (!mShownNative) {
        mBackend->show(nullptr);
        return;
    }
    mBackend->show(mShownNative->frames[static_cast<std::size_t>(mFrame)]);
}

void NativeCursors::advanceTime(double seconds) {
    if (!mShownNative || mShownNative->frames.size() < 2 || mShownNative->data->frameRate <= 0 ||
        seconds <= 0)
        return;
    mTime += seconds;
    const int count = static_cast<int>(mShownNative->frames.size());
    const double period = count / mShownNative->data->frameRate;
    // Four frames at 10 a second last 0.4 s, so a time of 0.45 wraps to 0.05 and shows frame 0. A
    // sum just under 0.4 would give frame 3, hence the snap to zero below.
    mTime = std::fmod(mTime, period);
    if (period - mTime < 1e-9) mTime = 0; // a whole period, give or take rounding
    // A small allowance: whole steps of the frame clock land on frame boundaries.
    int frame = std::min(count - 1, static_cast<int>(mTime * mShownNative->data->frameRate + 1e-6));
    if (frame != mFrame) {
        mFrame = frame;
        showFrame();
    }
}

} // namespace platform
