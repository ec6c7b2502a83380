// The frame clock's cost per tick with many registered objects.
#include "platform/animation/Juggler.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {
struct Sprite {
    double x = 0, alpha = 1;
};
TweenProperty tweenProperty(Sprite* s, std::string_view name) {
    if (name == "x") return TweenProperty::of(s->x);
    if (name == "alpha") return TweenProperty::of(s->alpha);
    return {};
}
struct Counter : IAnimatable {
    double t = 0;
    void advanceTime(double s) override { t += s; }
};
} // namespace

// 10,000 endless tweens of two properties each: the steady state of a busy scene.
static void BM_JugglerTickTweens(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Juggler j;
    std::vector<Sprite> sprites(n);
    for (auto& s : sprites) {
        auto t = std::make_shared<Tween>(&s, 1.0, "easeInOut");
        t->animate("x", 100).animate("alpha", 0).setRepeatCount(0).setReverse(true);
        j.add(t);
    }
    for (auto _ : state) {
        j.advanceTime(1.0 / 60.0);
        benchmark::DoNotOptimize(sprites.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_JugglerTickTweens)->Arg(10000);

// 10,000 plain clock objects: the juggler's own overhead per object.
static void BM_JugglerTickPlainObjects(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Juggler j;
    std::vector<std::shared_ptr<Counter>> objects;
    for (size_t i = 0; i < n; ++i) {
        objects.push_back(std::make_shared<Counter>());
        j.add(objects.back());
    }
    for (auto _ : state)
        j.advanceTime(1.0 / 60.0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_JugglerTickPlainObjects)->Arg(10000);

// A tick in which a tenth of 10,000 delayed calls fire and re-arm themselves (reset and add again).
namespace {
struct Rearm {
    Juggler* juggler;
    std::weak_ptr<DelayedCall> self;
    double delay;
    void operator()() const {
        auto call = self.lock();
        call->reset(delay, *this);
        juggler->add(call);
    }
};
} // namespace

static void BM_JugglerTickWithChurn(benchmark::State& state) {
    const size_t n = 10000;
    Juggler j;
    std::vector<std::shared_ptr<DelayedCall>> calls(n);
    for (size_t i = 0; i < n; ++i) {
        calls[i] = std::make_shared<DelayedCall>();
        const double delay = (1.0 / 60.0) * static_cast<double>(1 + i % 10);
        calls[i]->reset(delay, Rearm{&j, calls[i], delay});
        j.add(calls[i]);
    }
    for (auto _ : state)
        j.advanceTime(1.0 / 60.0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_JugglerTickWithChurn);
