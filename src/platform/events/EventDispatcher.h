#pragma once
#include "platform/events/Event.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The identity of a listener: the object that listens plus a tag telling its handlers apart.
// Adding the same identity twice for one type keeps one registration; removal goes by identity.
struct ListenerId {
    const void* owner = nullptr;
    std::uintptr_t tag = 0;
    bool operator==(const ListenerId&) const = default;

    // The identity of a bound member function: the object and the member pointer's bytes.
    template <class T, class M> static ListenerId of(const T* object, M member) {
        static_assert(sizeof(M) <= 2 * sizeof(std::uintptr_t));
        std::uintptr_t words[2] = {0, 0};
        std::memcpy(words, &member, sizeof(M));
        return ListenerId{object, words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)};
    }
};

// Listeners keyed by (type, identity). Dispatch runs over the registrations that existed when it
// began: a listener added during a dispatch is not called in it, one removed during it is not
// called after its removal. Dispatch allocates nothing.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    void addEventListener(std::string_view type, ListenerId id, Listener listener);
    // Convenience: a member function of `object` as listener, identified by object and member.
    template <class T, class E> void addEventListener(std::string_view type, T* object, void (T::*member)(E&)) {
        addEventListener(type, ListenerId::of(object, member),
                         [object, member](Event& e) { (object->*member)(static_cast<E&>(e)); });
    }
    template <class T, class E> void removeEventListener(std::string_view type, T* object, void (T::*member)(E&)) {
        removeEventListener(type, ListenerId::of(object, member));
    }
    void removeEventListener(std::string_view type, ListenerId id);
    void removeEventListeners(std::string_view type); // every listener of one type
    void removeAllEventListeners();
    bool hasEventListener(std::string_view type) const;
    bool hasEventListener(std::string_view type, ListenerId id) const;

    // Dispatches to this object and, for a bubbling event, up through bubbleParent() links.
    // The target and every object on the chain are kept alive for the dispatch when they are
    // owned by shared pointers.
    void dispatchEvent(Event& event);
    // Runs this object's own listeners for `event` with this object as current target.
    void invokeListeners(Event& event);

    // Where a bubbling event goes next; display objects answer their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // False while the object's own listeners are switched off (display objects with event
    // dispatching off); a bubbling event still passes on to bubbleParent().
    virtual bool listenersEnabled() const { return true; }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed = false;
    };
    struct TypeList {
        std::string type;
        std::vector<std::shared_ptr<Entry>> entries;
        int depth = 0;       // dispatches of this type running now
        bool dirty = false;  // entries marked removed wait for compaction
    };
    TypeList* find(std::string_view type);
    const TypeList* find(std::string_view type) const;
    static void compact(TypeList& list);

    std::vector<std::unique_ptr<TypeList>> mTypes;
};

} // namespace platform
