#pragma once
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace pellimor {

// Which free instance a pool hands out first: the one made last, or the one made first.
enum class FreeOrder { NewestFirst, OldestFirst };

// Every instance the registry ever handed out for one id, in the order made, and which of them are
// free (have no parent). The free ones wait in a heap of positions that each instance rejoins when
// it loses its parent (the pool watches it), so a request costs the same however many are made.
// Positions in the heap may be stale (the instance got a parent since); the first one is checked and
// dropped when it is, and that instance is watched again. An instance handed out stays the first
// free one until it gets a parent, as a walk over the pool would find it.
template <class T, FreeOrder Order> class IdPool final : private platform::ParentWatcher {
public:
    IdPool() = default;
    IdPool(const IdPool&) = delete;
    IdPool& operator=(const IdPool&) = delete;
    ~IdPool() { clear(); }

    // The free instance the order names, or null.
    std::shared_ptr<T> firstFree() {
        while (!mFree.empty()) {
            const std::uint32_t i = mFree.front();
            T& object = *mItems[i];
            if (!object.parent()) return mItems[i];
            std::pop_heap(mFree.begin(), mFree.end(), Later{});
            mFree.pop_back();
            object.watchParent(this, i);
        }
        return nullptr;
    }
    // Appends a newly made instance.
    void add(std::shared_ptr<T> object) {
        const auto i = static_cast<std::uint32_t>(mItems.size());
        mItems.push_back(std::move(object));
        // Each instance is in the heap at most once: it never grows past the pool.
        mFree.reserve(mItems.capacity());
        T& added = *mItems.back();
        if (added.parent())
            added.watchParent(this, i);
        else
            list(i);
    }
    // Forgets every instance (they no longer report to the pool).
    void clear() {
        for (const std::shared_ptr<T>& object : mItems)
            if (object) object->watchParent(nullptr, 0);
        mFree.clear();
        mItems.clear();
    }

    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    const std::shared_ptr<T>& operator[](std::size_t i) const { return mItems[i]; }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    // Heap order: the position to hand out first is the greatest under it.
    struct Later {
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return Order == FreeOrder::NewestFirst ? a < b : a > b;
        }
    };
    void parentLost(std::uint32_t i) override { list(i); }
    void list(std::uint32_t i) {
        mFree.push_back(i);
        std::push_heap(mFree.begin(), mFree.end(), Later{});
    }

    std::vector<std::shared_ptr<T>> mItems;
    std::vector<std::uint32_t> mFree;
};

} // namespace pellimor
