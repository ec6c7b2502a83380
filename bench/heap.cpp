// The memory heap's allocate and free, as level loading uses them.
#include "platform/heap/MemoryHeap.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

// A tail block taken and freed at once: bytes passing on to the GPU or a decoder.
static void BM_HeapTailAllocFree(benchmark::State& state) {
    MemoryHeap heap;
    const auto n = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        MemoryBlock b = heap.allocTail(n, "Logo");
        benchmark::DoNotOptimize(b.head());
        heap.free(b);
    }
}
BENCHMARK(BM_HeapTailAllocFree)->Arg(256)->Arg(1 << 20);

// A level's worth of front blocks (sprite definitions), then the unload: free all, compact.
static void BM_HeapLevelLoadAndUnload(benchmark::State& state) {
    MemoryHeap heap;
    const auto blocks = static_cast<size_t>(state.range(0));
    std::vector<MemoryBlock> live;
    live.reserve(blocks);
    for (auto _ : state) {
        for (size_t i = 0; i < blocks; ++i)
            live.push_back(heap.allocFront(64 + static_cast<std::uint32_t>(i % 7) * 96, "Les"));
        for (size_t i = live.size(); i-- > 0;)
            heap.free(live[i]);
        heap.compact();
        live.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks));
}
BENCHMARK(BM_HeapLevelLoadAndUnload)->Arg(1000)->Arg(3000);

// Freeing in allocation order (the worst order for the hole list) with a shared pack kept below.
static void BM_HeapFreeInAllocationOrder(benchmark::State& state) {
    MemoryHeap heap;
    const MemoryBlock shared = heap.allocFront(1 << 20, "Univerzal");
    benchmark::DoNotOptimize(shared.head());
    const auto blocks = static_cast<size_t>(state.range(0));
    std::vector<MemoryBlock> live;
    live.reserve(blocks);
    for (auto _ : state) {
        for (size_t i = 0; i < blocks; ++i)
            live.push_back(heap.allocFront(200, "Nora"));
        for (auto& b : live)
            heap.free(b);
        heap.compact();
        live.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks));
}
BENCHMARK(BM_HeapFreeInAllocationOrder)->Arg(3000);
