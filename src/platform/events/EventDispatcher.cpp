/*
 * Keeps one list of listeners per event type and runs them in the order they were added. Removal
 * only marks an entry; marked entries are erased once no dispatch of that type is running, so
 * listeners may add and remove while a loop walks the list. dispatchEvent() sets the target and
 * climbs the parent chain, calling invokeListeners() on each object.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/runtime/Diagnostics.h"

#include <algorithm>

namespace platform {

EventDispatcher::~EventDispatcher() = default;

EventDispatcher::TypeList* EventDispatcher::find(std::string_view type) {
    for (auto& t : mTypes)
        if (t->type == type) return t.get();
    return nullptr;
}

const EventDispatcher::TypeList* EventDispatcher::find(std::string_view type) const {
    for (auto& t : mTypes)
        if (t->type == type) return t.get();
    return nullptr;
}

// Erases only at depth 0. In a nested dispatch of the same type depth is 2; the inner one ends at
// 1 and leaves the list alone, so the outer loop's index still points at the right entry.
void EventDispatcher::compact(TypeList& list) {
    if (list.depth > 0 || !list.dirty) return;
    std::erase_if(list.entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    list.dirty = false;
}

void EventDispatcher::addEventListener(std::string_view type, ListenerId id, Listener listener) {
    TypeList* list = find(type);
    if (!list) {
        // Lists are held by pointer and stay when emptied, so the list of a running dispatch keeps
        // its address when a listener adds a new type and mTypes grows.
        mTypes.push_back(std::make_unique<TypeList>());
        list = mTypes.back().get();
        list->type = std::string(type);
    }
    // A marked entry does not block a new one: a listener that removes and re-adds itself while
    // running gets a fresh entry past the running loop's count.
    for (auto& e : list->entries)
        if (!e->removed && e->id == id) return; // one registration per identity
    list->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), false}));
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    TypeList* list = find(type);
    if (!list) return;
    for (auto& e : list->entries) {
        if (!e->removed && e->id == id) {
            e->removed = true;
            list->dirty = true;
        }
    }
    compact(*list);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    TypeList* list = find(type);
    if (!list) return;
    for (auto& e : list->entries) e->removed = true;
    list->dirty = true;
    compact(*list);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& t : mTypes) {
        for (auto& e : t->entries) e->removed = true;
        t->dirty = true;
        compact(*t);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    const TypeList* list = find(type);
    if (!list) return false;
    return std::any_of(list->entries.begin(), list->entries.end(), [](auto& e) { return !e->removed; });
}

bool EventDispatcher::hasEventListener(std::string_view type, ListenerId id) const {
    const TypeList* list = find(type);
    if (!list) return false;
    return std::any_of(list->entries.begin(), list->entries.end(),
                       [&](auto& e) { return !e->removed && e->id == id; });
}

void EventDispatcher::invokeListeners(Event& event) {
    if (!listenersEnabled()) return;
    TypeList* list = find(event.type());
    if (!list || list->entries.empty()) return;
    event.setCurrentTarget(this);
    // The entries present now; later additions land beyond `count`.
    const size_t count = list->entries.size();
    ++list->depth;
    struct DepthGuard {
        EventDispatcher::TypeList* l;
        ~DepthGuard() {
            --l->depth;
            EventDispatcher::compact(*l);
        }
    } guard{list};
    for (size_t i = 0; i < count && i < list->entries.size(); ++i) {
        std::shared_ptr<Entry> entry = list->entries[i]; // stays valid if the vector grows
        if (entry->removed) continue;
        guarded(event.type(), [&] { entry->fn(event); });
        if (event.stopsImmediatePropagation()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Null when no shared pointer owns this object; the caller must then keep it alive.
    std::shared_ptr<EventDispatcher> keepAlive = weak_from_this().lock();
    event.setTarget(this);
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // Walk up the chain; each link is kept alive while its listeners run.
    for (EventDispatcher* d = this; d != nullptr;) {
        std::shared_ptr<EventDispatcher> hold = d->weak_from_this().lock();
        d->invokeListeners(event);
        if (event.stopsPropagation()) break;
        // Read after the listeners ran and while `hold` still owns d, so a listener that moves the
        // object changes where the event goes next.
        d = d->bubbleParent();
    }
}

} // namespace platform
