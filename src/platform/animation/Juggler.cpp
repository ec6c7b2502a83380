#include "platform/animation/Juggler.h"

#include "platform/runtime/Diagnostics.h"

namespace platform {

Juggler::~Juggler() {
    for (auto& o : mObjects)
        if (o) o->mJuggler = nullptr;
}

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object || object->mJuggler == this) return;
    if (object->mJuggler) object->mJuggler->remove(object.get());
    object->mJuggler = this;
    object->mJugglerSlot = mObjects.size();
    mObjects.push_back(object);
    ++mCount;
}

void Juggler::remove(IAnimatable* object) {
    if (!object || object->mJuggler != this) return;
    size_t slot = object->mJugglerSlot;
    object->mJuggler = nullptr;
    --mCount;
    ++mHoles;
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
    for (auto& o : mObjects)
        if (o && o->tweenTarget() == target) return true;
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
        if (!mObjects[i]) continue;
        std::shared_ptr<IAnimatable> hold = mObjects[i]; // survives removal inside its own call
        guarded("juggler", [&] { hold->advanceTime(seconds); });
    }
    --mTickDepth;
    if (mTickDepth == 0) compact();
}

void Juggler::compact() {
    if (mHoles == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < mObjects.size(); ++r) {
        if (!mObjects[r]) continue;
        if (w != r) mObjects[w] = std::move(mObjects[r]);
        mObjects[w]->mJugglerSlot = w;
        ++w;
    }
    mObjects.resize(w);
    mHoles = 0;
}

} // namespace platform
