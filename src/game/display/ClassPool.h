#pragma once
#include <array>
#include <memory>

namespace pellimor {

// A class-wide pool of instances given back for reuse (the timeline movies, sprites and shapes):
// at most Capacity kept, the one given back last taken first. An instance carries its in-pool mark,
// so that one given back twice is kept once; the class clears the mark when it resets one taken out.
template <class T, int Capacity> class ClassPool {
public:
    // The instance given back last, or null.
    std::shared_ptr<T> take() {
        if (mTop == 0) return nullptr;
        return std::move(mItems[static_cast<std::size_t>(--mTop)]);
    }
    // Takes the instance off its parent, lets `release` drop what it holds, then keeps it when there
    // is room and it is not kept already.
    template <class Release> void give(const std::shared_ptr<T>& object, Release release) {
        if (!object) return;
        object->removeFromParent(false);
        release(*object);
        if (mTop < Capacity && !object->inPool()) {
            object->setInPool(true);
            mItems[static_cast<std::size_t>(mTop++)] = object;
        }
    }
    int size() const { return mTop; }
    void clear() {
        for (int i = 0; i < mTop; ++i)
            mItems[static_cast<std::size_t>(i)].reset();
        mTop = 0;
    }

private:
    std::array<std::shared_ptr<T>, Capacity> mItems;
    int mTop = 0;
};

} // namespace pellimor
