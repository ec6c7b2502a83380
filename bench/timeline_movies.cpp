// The timeline display at the scale of a busy scene: 1,000 movies of 50 frames each (images,
// shapes and a nested movie, moved every frame, some children replaced and removed) playing at
// 25 frames a second, advanced by the 60 Hz frame clock; once building frames only, once with
// drawing batched on the null backend. And a seek across 50 frames. Figures in microseconds.
// The tick series runs 100, 1,000 and 10,000 movies: "us_per_movie" should stay flat.
#include "support/TimelineWorld.h"

#include "platform/display/Sprite.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace pellimor;
using namespace timelinetest;

namespace {

constexpr int kMovies = 1000;
constexpr int kFrames = 50;

struct Scene {
    World w;
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
    std::vector<std::shared_ptr<TimelineMovie>> movies;

    explicit Scene(int count) {
        auto atlas = platform::Texture::create(*w.gpu, 256, 256);
        for (int i = 0; i < 10; ++i) {
            platform::Rectangle r{static_cast<double>(i * 20), 0, 20, 20};
            Assets::mSubTextures[1300 + static_cast<std::size_t>(i)] =
                std::make_shared<platform::SubTexture>(atlas, &r);
        }
        w.shapeBuffers("Univerzal", 4, {0, 1, 2, 0, 2, 3});
        for (std::uint16_t s = 100; s < 105; ++s)
            w.defineShape(s, "Univerzal", 0, 0, 2);
        TimelineShape2::registerPrograms();
        // A small nested movie: one image wandering over 10 frames.
        Writer nested;
        nested.placeObject(kImage, 1309, 0).showFrame();
        for (int f = 2; f <= 10; ++f)
            nested.moveDepth(0, Placement().at(static_cast<float>(f), 0)).showFrame();
        w.define(601, nested.end());
        // The movie: six images, two shapes and the nested movie; every frame moves each child, every
        // tenth replaces one image and removes and places another.
        Writer def;
        for (std::uint16_t d = 0; d < 6; ++d)
            def.placeObject(kImage, static_cast<std::uint16_t>(1300 + d), d, Placement().at(d * 10.0f, 0));
        def.placeObject(kShape, 100, 6, Placement().at(5, 5).scaled(2, 2));
        def.placeObject(kShape, 101, 7);
        def.placeObject(kTimeline, 601, 8);
        def.showFrame();
        for (int f = 2; f <= kFrames; ++f) {
            for (std::uint16_t d = 0; d < 9; ++d)
                def.moveDepth(
                    d, Placement().at(static_cast<float>(f + d), static_cast<float>(d)).withAlpha(200));
            if (f % 10 == 0) {
                def.replaceObject(kImage, static_cast<std::uint16_t>(1300 + f / 10), 2);
                def.removeDepth(5).placeObject(kImage, 1306, 5);
            }
            def.showFrame();
        }
        w.define(600, def.end());
        for (int i = 0; i < count; ++i) {
            movies.push_back(w.movie(600));
            movies.back()->setX(i % 40 * 20);
            root->addChild(movies.back());
        }
    }
    void render() {
        platform::Painter& painter = w.gpu->painter();
        painter.setProjection(800, 600, 0, 0, 800, 600);
        root->render(painter, 1.0);
        painter.flush();
        w.backend->clearDrawCalls();
    }
};

// One scene at a time (the registry is class-wide): made again when the count changes.
Scene& scene(int count = kMovies) {
    static std::unique_ptr<Scene> s;
    static int made = 0;
    if (!s || made != count) {
        s.reset();
        s = std::make_unique<Scene>(count);
        made = count;
    }
    return *s;
}

// Runs the loop and reports the movies and the time per movie of one iteration.
template <class Step> void perMovie(benchmark::State& state, int count, Step step) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["movies"] = count;
    state.counters["us_per_movie"] = seconds * 1e6 / static_cast<double>(state.iterations()) / count;
}

void BM_TickFrameBuilds(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene& s = scene(count);
    perMovie(state, count, [&] { s.w.tick(1.0 / 60); });
}
BENCHMARK(BM_TickFrameBuilds)->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(kMovies)->Arg(10000);

void BM_TickAndDrawBatched(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene& s = scene(count);
    int draws = 0;
    perMovie(state, count, [&] {
        s.w.tick(1.0 / 60);
        s.w.gpu->painter().resetDrawCount();
        s.render();
        draws = s.w.gpu->painter().drawCount();
    });
    state.counters["draw calls"] = draws;
}
BENCHMARK(BM_TickAndDrawBatched)->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(kMovies)->Arg(10000);

void BM_SeekAcross50Frames(benchmark::State& state) {
    Scene& s = scene();
    TimelineMovie& m = *s.movies.front();
    for (auto _ : state) {
        state.PauseTiming();
        m.gotoAndStop(1);
        state.ResumeTiming();
        m.gotoAndStop(kFrames);
        benchmark::DoNotOptimize(m.currentFrame());
    }
}
BENCHMARK(BM_SeekAcross50Frames)->Unit(benchmark::kMicrosecond);

} // namespace
