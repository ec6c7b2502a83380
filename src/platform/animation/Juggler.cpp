#include "platform/animation/Juggler.h"

#include "platform/runtime/Diagnostics.h"

#include <cstdint>

namespace platform {

Juggler::~Juggler() {
    for (auto& o : mObjects)
        if (o && o->mJuggler == this) o->mJuggler = nullptr;
}

bool Juggler::holds(size_t slot) const {
    const IAnimatable* o = mObjects[slot].get();
    return o && o->mJuggler == this && o->mJugglerSlot == slot;
}

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object || object->mJuggler == this) return;
    if (object->mJuggler) object->mJuggler->remove(object.get());
    object->mJuggler = this;
    object->mJugglerSlot = static_cast<std::uint32_t>(mObjects.size());
    mObjects.push_back(object);
    ++mCount;
}

void Juggler::remove(IAnimatable* object) {
    if (!object || object->mJuggler != this) return;
    size_t slot = object->mJugglerSlot;
    object->mJuggler = nullptr;
    --mCount;
    ++mHoles;
    // An object inside its advanceTime keeps its slot, and so its life, until that call returns:
    // the tick that runs it lets go of it then.
    if (object->mAdvancing > 0) return;
    // Reset the slot last: it may hold the only reference to the object.
    std::shared_ptr<IAnimatable> drop = std::move(mObjects[slot]);
    mObjects[slot].reset();
    // The next tick compacts; between ticks only once the holes outnumber the objects, so that a
    // run of removals costs each one the same, however many objects there are.
    if (mTickDepth == 0 && mHoles > mCount) compact();
}

void Juggler::removeTweens(const void* target) {
    if (!target) return;
    ++mTickDepth; // compact once, after the walk
    for (size_t i = 0; i < mObjects.size(); ++i) {
        IAnimatable* o = mObjects[i].get();
        if (o && o->tweenTarget() == target) remove(o);
    }
    if (--mTickDepth == 0) compact();
}

bool Juggler::containsTweens(const void* target) const {
    if (!target) return false;
    for (size_t i = 0; i < mObjects.size(); ++i)
        if (holds(i) && mObjects[i]->tweenTarget() == target) return true;
    return false;
}

void Juggler::purge() {
    ++mTickDepth;
    for (size_t i = 0; i < mObjects.size(); ++i)
        if (mObjects[i]) remove(mObjects[i].get());
    if (--mTickDepth == 0) compact();
}

void Juggler::advanceTime(double seconds) {
    mElapsed += seconds;
    const size_t count = mObjects.size(); // objects added during the tick wait for the next one
    ++mTickDepth;
    for (size_t i = 0; i < count; ++i) {
        // The objects are asked of the cache some slots ahead of their advance (their clock part and
        // the lines to either side of it, where the rest of the object lies), and then asked for
        // what their advance reaches, in two stages, so that a tick waits little for memory
        // however many objects there are.
        if (i + 3 * kPrefetchAhead < count) {
            if (const IAnimatable* ahead = mObjects[i + 3 * kPrefetchAhead].get()) {
                const auto at = reinterpret_cast<std::uintptr_t>(ahead);
                __builtin_prefetch(reinterpret_cast<const void*>(at - 64));
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
            }
        }
        for (int stage = 2; stage >= 1; --stage) {
            const size_t ahead = i + static_cast<size_t>(stage) * kPrefetchAhead;
            if (ahead < count && holds(ahead)) mObjects[ahead]->prefetchAdvance(seconds, stage);
        }
        if (!holds(i)) continue;
        // The slot keeps the object alive through its call (remove leaves it there meanwhile), so
        // no reference is taken for it.
        IAnimatable* o = mObjects[i].get();
        ++o->mAdvancing;
        guarded("juggler", [&] { o->advanceTime(seconds); });
        if (--o->mAdvancing == 0 && !holds(i)) {
            std::shared_ptr<IAnimatable> drop = std::move(mObjects[i]); // removed during its call
        }
    }
    --mTickDepth;
    if (mTickDepth == 0) compact();
}

void Juggler::compact() {
    if (mHoles == 0) return;
    // Objects that left while a call of theirs ran (in another juggler's tick) are let go first, one
    // at a time, while every position is still valid: letting go of the last reference runs a
    // destructor, which may add or remove others. None of them is lost in its call: the juggler whose
    // tick runs it keeps it in its slot meanwhile, and never compacts during its tick.
    ++mTickDepth;
    for (size_t r = 0; r < mObjects.size(); ++r)
        if (mObjects[r] && !holds(r)) {
            std::shared_ptr<IAnimatable> drop = std::move(mObjects[r]);
        }
    --mTickDepth;
    // (A destructor may have left another such object behind the walk: it stays, for the next time.)
    size_t w = 0, left = 0;
    for (size_t r = 0; r < mObjects.size(); ++r) {
        if (!mObjects[r]) continue;
        const bool held = holds(r);
        if (w != r) mObjects[w] = std::move(mObjects[r]);
        if (held)
            mObjects[w]->mJugglerSlot = static_cast<std::uint32_t>(w);
        else
            ++left;
        ++w;
    }
    mObjects.resize(w);
    mHoles = left;
}

} // namespace platform
