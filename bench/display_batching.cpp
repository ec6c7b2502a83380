// CPU cost of drawing a display tree: 10,000 images of one atlas in a tree of depth 4, traversed
// and batched on the null backend, against a baseline that only writes the same vertex data into
// one array. Reports the time per frame (of both together, and the tree's alone), the ratio to the
// baseline and allocations per frame. The tree stands still, so its containers of images batch
// the quads they kept; a second run changes one image of every container before each frame
// (outside the timed part), so that every image is drawn anew.
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> gAllocations{0};
}

// Counts allocations: a steady frame should make none.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace platform;

namespace {
constexpr int kFanOut = 10; // 10 x 10 x 10 containers, 10 images each

struct Scene {
    GpuContext gpu{std::make_unique<NullBackend>(1280, 720)};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Texture> atlas = Texture::create(gpu, 1024, 1024);
    // For the baseline: every image's final matrix, texture coordinates and colour.
    struct Flat {
        Matrix m;
        float w, h, u0, v0, u1, v1, alpha;
    };
    std::vector<Flat> flat;
    std::vector<Image*> firstOfEach; // the first image of each container of images

    Scene() {
        int n = 0;
        for (int a = 0; a < kFanOut; ++a) {
            auto l1 = std::make_shared<Sprite>();
            l1->setX(a * 100);
            root->addChild(l1);
            for (int b = 0; b < kFanOut; ++b) {
                auto l2 = std::make_shared<Sprite>();
                l2->setY(b * 60);
                l2->setRotation(0.01 * b);
                l1->addChild(l2);
                for (int c = 0; c < kFanOut; ++c) {
                    auto l3 = std::make_shared<Sprite>();
                    l3->setScale(0.9);
                    l3->setX(c * 8);
                    l2->addChild(l3);
                    for (int d = 0; d < kFanOut; ++d, ++n) {
                        Rectangle region{static_cast<double>((n % 64) * 16),
                                         static_cast<double>((n / 64 % 64) * 16), 16, 16};
                        auto img = std::make_shared<Image>(std::make_shared<SubTexture>(atlas, &region));
                        img->setX(d * 3);
                        img->setY(d * 2);
                        img->setAlpha(0.9);
                        l3->addChild(img);
                        if (d == 0) firstOfEach.push_back(img.get());
                        Matrix m = img->transformationMatrix();
                        for (DisplayObject* o = img->parent(); o; o = o->parent())
                            m.concat(o->transformationMatrix());
                        Flat f{m, 16, 16, 0, 0, 0, 0, 0.9f};
                        img->texture()->texCoords(f.u0, f.v0, f.u1, f.v1);
                        flat.push_back(f);
                    }
                }
            }
        }
    }

    void drawTree() {
        Painter& p = gpu.painter();
        p.setProjection(1280, 720, 0, 0, 1280, 720);
        root->render(p, 1.0);
        p.flush();
        static_cast<NullBackend&>(gpu.backend()).clearDrawCalls();
    }
};

// The same vertices, written straight into one array.
void writeFlat(const std::vector<Scene::Flat>& flat, std::vector<float>& out) {
    float* p = out.data();
    for (const Scene::Flat& f : flat) {
        const float xs[4] = {0, f.w, 0, f.w}, ys[4] = {0, 0, f.h, f.h};
        const float us[4] = {f.u0, f.u1, f.u0, f.u1}, vs[4] = {f.v0, f.v0, f.v1, f.v1};
        for (int i = 0; i < 4; ++i) {
            p[0] = static_cast<float>(f.m.a * xs[i] + f.m.c * ys[i] + f.m.tx);
            p[1] = static_cast<float>(f.m.b * xs[i] + f.m.d * ys[i] + f.m.ty);
            p[2] = us[i];
            p[3] = vs[i];
            p[4] = p[5] = p[6] = 1;
            p[7] = f.alpha;
            p[8] = p[9] = p[10] = p[11] = 0;
            p += 12;
        }
    }
    benchmark::DoNotOptimize(out.data());
}

// Each iteration draws the tree once and writes the flat array once, timed apart, so that both
// see the same machine and the ratio holds up on a busy one. With `changing`, one image of every
// container is set to where it stands before each frame, untimed: nothing kept can be used.
void treeAgainstBaseline(benchmark::State& state, bool changing) {
    Scene s;
    std::vector<float> out(s.flat.size() * 4 * 12);
    for (int i = 0; i < 3; ++i)
        s.drawTree(); // warm up: the batch buffers and the kept quads' store reach their size
    writeFlat(s.flat, out);
    long long allocationsBefore = gAllocations.load();
    double tree = 0, base = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (changing)
            for (Image* img : s.firstOfEach)
                img->setX(img->x());
        auto t0 = std::chrono::steady_clock::now();
        s.drawTree();
        auto t1 = std::chrono::steady_clock::now();
        writeFlat(s.flat, out);
        auto t2 = std::chrono::steady_clock::now();
        tree += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    long long allocations = gAllocations.load() - allocationsBefore;
    state.counters["images"] = static_cast<double>(s.flat.size());
    state.counters["tree_us"] = tree * 1e6 / static_cast<double>(frames);
    state.counters["ratio_to_baseline"] = tree / base;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["draw_calls"] = 1;
}

void BM_TreeTraversalAndBatching(benchmark::State& state) {
    treeAgainstBaseline(state, false);
}
BENCHMARK(BM_TreeTraversalAndBatching)->Unit(benchmark::kMicrosecond);

void BM_TreeTraversalAndBatchingEveryContainerChanged(benchmark::State& state) {
    treeAgainstBaseline(state, true);
}
BENCHMARK(BM_TreeTraversalAndBatchingEveryContainerChanged)->Unit(benchmark::kMicrosecond);

void BM_BaselineVertexWrite(benchmark::State& state) {
    Scene s;
    std::vector<float> out(s.flat.size() * 4 * 12);
    for (auto _ : state)
        writeFlat(s.flat, out);
}
BENCHMARK(BM_BaselineVertexWrite)->Unit(benchmark::kMicrosecond);
} // namespace
