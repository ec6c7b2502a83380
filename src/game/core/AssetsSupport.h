#pragma once
// Helpers shared by the parts of the asset registry and pack loader (Assets*.cpp); not for other code.
#include "Main.h"
#include "core/Assets.h"
#include "platform/display/Framework.h"
#include "platform/gpu/GpuContext.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellimor::assetsdetail {

inline std::string idOutOfRange(std::string_view table, std::int64_t id) {
    return "[ASSETS] id out of range: " + std::string(table) + " " + std::to_string(id);
}

// An id or index outside its table (told apart from a read past the end of a heap block).
class IdOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

inline void checkId(std::string_view table, std::int64_t id, std::size_t capacity) {
    if (id < 0 || static_cast<std::uint64_t>(id) >= capacity) throw IdOutOfRange(idOutOfRange(table, id));
}

inline platform::Runtime& runtime() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw std::logic_error("[ASSETS] no runtime");
    return *rt;
}

inline Main& mainObject() {
    Main* m = Main::current();
    if (!m) throw std::logic_error("[ASSETS] no Main for frame events");
    return *m;
}

inline platform::GpuContext& gpu() {
    platform::Framework* fw = platform::Framework::current();
    if (!fw) throw std::runtime_error("[ASSETS] no display framework for GPU data");
    return fw->gpu();
}

// Frees a heap block when it goes out of scope (also when reading it failed).
class TransientBlock {
public:
    TransientBlock(platform::MemoryHeap& heap, const platform::MemoryBlock& block)
        : mHeap(heap), mBlock(block) {}
    ~TransientBlock() {
        if (mHeap.isLive(mBlock)) mHeap.free(mBlock);
    }
    TransientBlock(const TransientBlock&) = delete;
    TransientBlock& operator=(const TransientBlock&) = delete;
    const platform::MemoryBlock& block() const { return mBlock; }
    std::uint8_t* data() { return mHeap.data() + mBlock.head(); }

private:
    platform::MemoryHeap& mHeap;
    platform::MemoryBlock mBlock;
};

} // namespace pellimor::assetsdetail
