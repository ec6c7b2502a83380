// Steady frames allocate nothing: the game on the demo archive, on the null GPU backend and the null
// audio output, with the global allocation functions of this program replaced by counting ones. The
// counter runs only around the measured frames, after start-up and a warm-up at each place.
#include "../shell/ShellWorld.h"

#include "display/ISensor.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Intro.h"
#include "scenes/Logo.h"
#include "scenes/Poklop.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

bool gCounting = false;
std::size_t gAllocations = 0;

void* counted(std::size_t size, std::size_t alignment = 0) {
    if (gCounting) ++gAllocations;
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment > alignof(std::max_align_t)) {
        if (posix_memalign(&p, alignment, size) != 0) p = nullptr;
    } else {
        p = std::malloc(size);
    }
    return p;
}

// Out of line, so that the compiler does not pair a new-expression it inlined with this free().
[[gnu::noinline]] void released(void* p) noexcept { std::free(p); }

} // namespace

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = counted(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = counted(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete(void* p, std::size_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t) noexcept { released(p); }
void operator delete(void* p, std::align_val_t) noexcept { released(p); }
void operator delete[](void* p, std::align_val_t) noexcept { released(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { released(p); }

namespace {

const std::filesystem::path kDemoArchive =
    std::filesystem::path(PELLIMOR_BINARY_DIR) / "content" / "demo.obb";

shelltest::WorldOptions demoOptions() {
    shelltest::WorldOptions o;
    o.width = 640;
    o.height = 400;
    o.archiveInPlace = false;
    return o;
}

class SteadyFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDemoArchive)) << "the build writes " << kDemoArchive;
        std::filesystem::create_directories(world.archivePath().parent_path());
        std::filesystem::copy_file(kDemoArchive, world.archivePath());
        world.start();
    }

    // The allocations of each of `n` frames; `before` runs ahead of each frame, uncounted.
    template <class Before> std::vector<std::size_t> countFrames(int n, Before before) {
        std::vector<std::size_t> counts;
        counts.reserve(static_cast<std::size_t>(n));
        const int presents = world.backend->presents();
        std::size_t draws = 0;
        const std::size_t logLines = world.logLines.size(), traceLines = world.traceLines.size();
        for (int i = 0; i < n; ++i) {
            before(i);
            // The null backend's record of draw calls keeps its capacity across frames.
            world.backend->clearDrawCalls();
            gAllocations = 0;
            gCounting = true;
            world.frame();
            gCounting = false;
            counts.push_back(gAllocations);
            draws += world.backend->drawCalls().size();
        }
        // The measured frames drew the stage: every one presented, with draw calls.
        EXPECT_GE(world.backend->presents(), presents + n);
        EXPECT_GT(draws, static_cast<std::size_t>(n));
        // Steady frames write no log lines either.
        EXPECT_EQ(world.logLines.size(), logLines) << world.dump();
        EXPECT_EQ(world.traceLines.size(), traceLines) << world.dump();
        return counts;
    }
    std::vector<std::size_t> countFrames(int n) {
        return countFrames(n, [](int) {});
    }

    bool sensorEnabled(const std::string& name) {
        if (!pellimor::Global::hasInstance()) return false;
        const auto s = pellimor::Global::instance().getSensor(name);
        return s && s->enabled();
    }
    platform::Point sensorCentre(const std::string& name) {
        platform::DisplayObject& quad = pellimor::Global::instance().getSensor(name)->displayObject();
        platform::Rectangle r;
        quad.getBounds(&quad, r);
        platform::Point centre;
        quad.localToGlobal(platform::Point{r.x + r.width / 2, r.y + r.height / 2}, centre);
        return centre;
    }
    void tap(const platform::Point& p) {
        auto& touches = world.framework->touchProcessor();
        touches.enqueue(1, platform::TouchPhase::Began, p.x, p.y);
        world.frame();
        touches.enqueue(1, platform::TouchPhase::Ended, p.x, p.y);
        world.frame();
    }
    // Start-up up to the title waiting for its tap, with the menu built, and a warm-up there.
    void runToTheTitle() {
        ASSERT_TRUE(world.runUntil(
            [] { return std::dynamic_pointer_cast<pellimor::Logo>(pellimor::Global::currentScene) != nullptr; },
            900))
            << world.dump();
        ASSERT_TRUE(world.runUntil([&] { return sensorEnabled("Logo") && world.global().guiMenu; }, 900))
            << world.dump();
        world.frames(180);
    }

    static std::string describe(const std::vector<std::size_t>& counts) {
        std::string out;
        for (std::size_t c : counts)
            out += std::to_string(c) + " ";
        return out;
    }
    static std::size_t total(const std::vector<std::size_t>& counts) {
        std::size_t n = 0;
        for (std::size_t c : counts)
            n += c;
        return n;
    }

    shelltest::World world{demoOptions()};
};

TEST_F(SteadyFrames, TheTitleWaitingForItsTap) {
    ASSERT_NO_FATAL_FAILURE(runToTheTitle());
    const std::vector<std::size_t> counts = countFrames(120);
    EXPECT_EQ(total(counts), 0u) << "allocations per frame: " << describe(counts);
    EXPECT_TRUE(sensorEnabled("Logo")) << "still waiting for the tap";
    EXPECT_TRUE(world.errors.empty()) << world.dump();
}

TEST_F(SteadyFrames, TheMouseMovingOverTheTitle) {
    ASSERT_NO_FATAL_FAILURE(runToTheTitle());
    auto& touches = world.framework->touchProcessor();
    const platform::Point centre = sensorCentre("Logo");
    // Warm-up of the hover path, then the measured moves across the stage and over the sensor.
    for (int i = 0; i < 30; ++i) {
        touches.mouseMove(20 + i * 19, 30 + i * 11);
        world.frame();
    }
    const std::vector<std::size_t> counts = countFrames(60, [&](int i) {
        if (i % 2) touches.mouseMove(centre.x + (i % 7), centre.y - (i % 5));
        else touches.mouseMove(10 + i * 10, 380 - i * 6);
    });
    EXPECT_EQ(total(counts), 0u) << "allocations per frame: " << describe(counts);
    ASSERT_NE(touches.touch(platform::TouchProcessor::kMouseId), nullptr) << "the mouse hovers";
    EXPECT_TRUE(world.errors.empty()) << world.dump();
}

TEST_F(SteadyFrames, TheIntroPlayingItsMoviesAndTheHubAfterIt) {
    ASSERT_NO_FATAL_FAILURE(runToTheTitle());
    tap(sensorCentre("Logo"));
    ASSERT_TRUE(world.runUntil(
        [] { return std::dynamic_pointer_cast<pellimor::Intro>(pellimor::Global::currentScene) != nullptr; },
        600))
        << world.dump();
    const auto intro = std::dynamic_pointer_cast<pellimor::Intro>(pellimor::Global::currentScene);
    // Up to the kennel, where the aliens pull until the tap: its movies loop there.
    ASSERT_TRUE(world.runUntil([&] { return intro->bTrha; }, 1800)) << world.dump();
    world.frames(120);
    const std::vector<std::size_t> counts = countFrames(120);
    EXPECT_EQ(total(counts), 0u) << "allocations per frame: " << describe(counts);
    EXPECT_TRUE(intro->bTrha) << "still pulling";
    EXPECT_TRUE(world.errors.empty()) << world.dump();

    tap(sensorCentre("Bouda"));
    ASSERT_TRUE(world.runUntil([] { return pellimor::Global::currentLevel == "Poklop"; }, 2400)) << world.dump();
    ASSERT_TRUE(world.runUntil(
        [] { return std::dynamic_pointer_cast<pellimor::Poklop>(pellimor::Global::currentScene) != nullptr; },
        600))
        << world.dump();
    world.frames(300);
    const std::vector<std::size_t> hub = countFrames(120);
    EXPECT_EQ(total(hub), 0u) << "allocations per frame in the hub: " << describe(hub);
    EXPECT_TRUE(world.errors.empty()) << world.dump();
}

} // namespace
