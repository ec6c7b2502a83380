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
#include "support/EveryLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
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

// ---------------------------------------------------------------------------- every level

// Notes the labels on their way to the scene without allocating: whether the awaited one came, and
// how many of the level's loop labels and of other labels came since the last reset.
struct LabelWatch final : pellimor::Global::Observer {
    std::string_view awaited;
    std::span<const std::string_view> loops;
    bool arrived = false;
    int loopReports = 0;
    int otherReports = 0;

    void reset() { loopReports = otherReports = 0; }
    void onAnimLabel(platform::DisplayObjectContainer*, std::string_view label) override {
        if (label == awaited) arrived = true;
        const bool loop = std::find(loops.begin(), loops.end(), label) != loops.end();
        ++(loop ? loopReports : otherReports);
    }
    void onZatmeni(bool, double, std::string_view, std::string_view, bool) override {}
    void onLoadScene(std::string_view) override {}
    void onAchievement(std::string_view) override {}
    void onSound(std::string_view, double) override {}
    void onAtmoLoop(std::string_view, double, double) override {}
    void onStopAtmoLoop(std::string_view, double) override {}
    void onVoice(std::string_view) override {}
};

// Where a level is measured. It is entered through the root after start-up with the marker a
// fresh entry or a menu slot load leaves (none) unless one is named; where its first frames after
// the fade-in still play its entry, up to the label after which it waits for the player; then
// `warmUp` frames, then the counted ones. A frame in which one of `loopLabels` reaches the scene
// (a looping movie reporting its label at each turn, which the level logs) is no steady frame: the
// count runs over the frames between those.
struct SteadyPlace {
    std::string_view level;
    std::string_view marker;
    std::string_view waitsAfter; // empty: the level waits from the end of its fade-in
    int warmUp;
    std::span<const std::string_view> loopLabels = {};
    std::string_view reason = {}; // why the level needs the marker, the label or the loop labels
};

void PrintTo(const SteadyPlace& place, std::ostream* out) {
    *out << place.level;
}

constexpr std::string_view kHubLoops[] = {"TestPomoc", "TestSipkaMsice"};
constexpr std::string_view kSewerLoops[] = {"Voda1"};

// clang-format off
const SteadyPlace kSteadyPlaces[] = {
    {"Logo", "", "", 180, {}, "start-up shows the title itself"},
    {"Intro", "", "UfonTrha", 120, {},
     "the landing cuts to the kennel by its own labels; the aliens pull there until the tap"},
    {"Poklop", "", "Lapeny", 120, kHubLoops,
     "the creeper holds the gnome until the aphid is brought: the struggle's spark and the aphid's "
     "arrow loop, and the hub logs every label"},
    {"Snekoun", "", "", 300},
    {"Sopouch", "", "", 300},
    {"Kompotarna", "", "", 300},
    {"Kanalizace", "", "", 300, kSewerLoops, "the water's flow loops, and the sewer logs every label"},
    {"Strojovna", "Kompotarna", "", 300, {},
     "no slot leads here; its first visit comes from the fridge room"},
    {"Budoar", "", "", 300},
    {"Planina", "", "BroukCeka", 120, {},
     "after the entry the level's direction puts the beetle away and starts the creeper; the level "
     "waits from there"},
    {"Les", "", "", 300},
    {"Nora", "", "Vzbuzeny", 240, {},
     "the dog stands up and the badger wakes after the entry; the warm-up sees the badger's first "
     "growl, which comes every 3 s"},
    {"Majak", "", "", 300},
    {"Tuleni", "", "", 300},
    {"Konec", "Majak", "Titulky", 120, {},
     "no slot leads here; the ending cuts through its shots by their labels, and the credits' star "
     "turn lasts 20 s"},
};
// clang-format on

constexpr int kSteadyFrames = 600;

class SteadyLevelFrames : public SteadyFrames, public ::testing::WithParamInterface<SteadyPlace> {
protected:
    void TearDown() override { pellimor::Global::observer = nullptr; }

    bool levelShown(std::string_view level) { return gametest::levelShown(level, world.root().get()); }

    struct Measured {
        std::vector<std::size_t> allocations; // of each steady frame
        std::size_t lines = 0;                // log and trace lines of the steady frames
        int loopFrames = 0;                   // frames that reported a loop label, not counted
    };
    // The sound device takes one frame's worth of the mix, on its own thread between two frames of
    // the game, so that sounds end and their channels are released as on a device.
    void pullAudio() {
        if (auto* output = dynamic_cast<platform::NullAudioOutput*>(&world.mixer->output()))
            output->pull(platform::Mixer::kSampleRate / 60);
    }
    void audibleFrames(int n) {
        for (int i = 0; i < n; ++i) {
            pullAudio();
            world.frame();
        }
    }

    Measured measure(int n) {
        Measured m;
        m.allocations.reserve(static_cast<std::size_t>(n));
        const int presents = world.backend->presents();
        for (int i = 0; i < n; ++i) {
            const std::size_t lines = world.logLines.size() + world.traceLines.size();
            world.backend->clearDrawCalls();
            watch.reset();
            pullAudio();
            gAllocations = 0;
            gCounting = true;
            world.frame();
            gCounting = false;
            const std::size_t written = world.logLines.size() + world.traceLines.size() - lines;
            EXPECT_FALSE(world.backend->drawCalls().empty()) << "frame " << i << " drew the stage";
            if (watch.loopReports > 0 && watch.otherReports == 0) {
                // The frame of a loop's label: at most the label's own log line.
                EXPECT_LE(written, static_cast<std::size_t>(watch.loopReports)) << world.dump();
                ++m.loopFrames;
                continue;
            }
            m.allocations.push_back(gAllocations);
            m.lines += written;
        }
        EXPECT_GE(world.backend->presents(), presents + n);
        return m;
    }

    LabelWatch watch;
};

TEST_P(SteadyLevelFrames, AfterItsEntry) {
    const SteadyPlace& place = GetParam();
    SCOPED_TRACE(std::string(place.reason));
    watch.awaited = place.waitsAfter;
    watch.loops = place.loopLabels;
    pellimor::Global::observer = &watch;
    ASSERT_NO_FATAL_FAILURE(runToTheTitle());
    if (pellimor::Global::currentLevel != place.level) {
        world.global().lastScenePosition = std::string(place.marker);
        world.root()->loadLevel(place.level);
    }
    ASSERT_TRUE(world.runUntil([&] { return levelShown(place.level); }, 900)) << world.dump();
    if (!place.waitsAfter.empty()) {
        ASSERT_TRUE(world.runUntil([&] { return watch.arrived; }, 1800))
            << "the label " << place.waitsAfter << "\n"
            << world.dump();
    }
    audibleFrames(place.warmUp);

    const Measured m = measure(kSteadyFrames);
    EXPECT_EQ(total(m.allocations), 0u) << "allocations per steady frame: " << describe(m.allocations);
    EXPECT_EQ(m.lines, 0u) << world.dump();
    // The loops leave most frames steady; a level without loop labels has no frame left out, and one
    // with them still plays its loops.
    EXPECT_LE(m.loopFrames, kSteadyFrames / 4);
    if (place.loopLabels.empty()) {
        EXPECT_EQ(m.loopFrames, 0);
    } else {
        EXPECT_GT(m.loopFrames, 0);
    }
    EXPECT_TRUE(levelShown(place.level)) << "still in the level, waiting";
    EXPECT_TRUE(world.errors.empty()) << world.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SteadyLevelFrames, ::testing::ValuesIn(kSteadyPlaces),
                         gametest::RowLevelName{});

// The table names each level of the game once, in the game's order.
TEST(SteadyLevelPlaces, NameEveryLevel) {
    gametest::expectEveryLevelOnce(std::span<const SteadyPlace>(kSteadyPlaces));
}

} // namespace
