// The game on the demo archive, end to end, drawn by OpenGL ES on SDL's offscreen driver: start-up
// through the loader, the title, a tap on it once its animation waits, the intro's shots cut by the
// labels of its own animations, the kennel tap while the aliens pull, and the fade to the hub with
// the marker "Intro". The frames at the title and in the intro are compared with references, and so
// is each level's frame shortly after its fade-in (data/README.md says how to write them again).
#include "Main.h"
#include "Pellimor2.h"
#include "States.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/display/Display.h"
#include "platform/display/Framework.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TouchProcessor.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Picture.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "scenes/Intro.h"
#include "scenes/Logo.h"
#include "scenes/Poklop.h"
#include "support/EveryLevel.h"
#include "support/GameReset.h"
#include "support/ScreenshotCompare.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kPackage = "com.brackenfold.pellimor2";
constexpr int kWidth = 640, kHeight = 400;
const std::filesystem::path kDemoArchive =
    std::filesystem::path(PELLIMOR_BINARY_DIR) / "content" / "demo.obb";
const std::filesystem::path kReferences = std::filesystem::path(PELLIMOR_SOURCE_DIR) / "tests/game/demo/data";

using TempTree = ::TempDir;

class DemoRun : public ::testing::Test, protected testsupport::TestWorld {
protected:
    DemoRun() : TestWorld(Options{.width = kWidth, .height = kHeight}) {}

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDemoArchive)) << "the build writes " << kDemoArchive;
        rt.directories().setApplicationStorage(dir.path / "app");
        rt.directories().setExternalRoot(dir.path / "external");

        const std::string common(pellimor::AndroidCommon::EXTENSION_ID);
        const std::string permissions(pellimor::AndroidPermissions::EXTENSION_ID);
        const std::string google(pellimor::GoogleExtension::EXTENSION_ID);
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{common, permissions, google});
        host->answer(google, "getPackageName", std::string(kPackage));
        host->answer(google, "getExternalStorageDirectory", (dir.path / "external").string());
        host->answer(google, "isGameHelperAvailable", false);
        host->answer(permissions, "checkPermission", true);

        // The archive where the game looks for its expansion file.
        const std::filesystem::path archive = dir.path / "external" / "Android" / "obb" / kPackage /
                                              (std::string("main.2033000.") + kPackage + ".obb");
        std::filesystem::create_directories(archive.parent_path());
        std::filesystem::copy_file(kDemoArchive, archive);

        platform::Display::Options o;
        o.captureFrames = true;
        std::string error;
        display = platform::Display::create(rt, o, error);
        ASSERT_TRUE(display) << error;
        mixer = std::make_unique<platform::Mixer>(rt.completions(),
                                                  std::make_unique<platform::NullAudioOutput>());
        pellimor::Main::Services services;
        services.overlay = &display->overlay();
        services.framework = &display->framework();
        main = std::make_unique<pellimor::Main>(rt, services);
        main->addedToStage();
    }

    void TearDown() override {
        if (main) {
            if (const auto& root = main->root()) {
                root->removeFromParent(false);
                root->removeChildren();
            }
        }
        gametest::resetGameState();
        main.reset();
        mixer.reset();
        host.reset();
        display.reset();
    }

    template <class T> std::shared_ptr<T> scene() const {
        return std::dynamic_pointer_cast<T>(pellimor::Global::currentScene);
    }
    std::shared_ptr<pellimor::ISensor> sensor(const std::string& name) {
        return pellimor::Global::instance().getSensor(name);
    }
    // One frame; the position marker is noted when it changes.
    void frame() override {
        rt.step();
        if (pellimor::Global::hasInstance()) {
            const std::string& marker = pellimor::Global::instance().lastScenePosition;
            if (markers.empty() || markers.back() != marker) markers.push_back(marker);
        }
    }
    void tapSensor(const std::string& name) {
        platform::DisplayObject& quad = sensor(name)->displayObject();
        platform::Rectangle r;
        quad.getBounds(&quad, r);
        platform::Point centre;
        quad.localToGlobal(platform::Point{r.x + r.width / 2, r.y + r.height / 2}, centre);
        auto& touches = display->framework().touchProcessor();
        touches.enqueue(1, platform::TouchPhase::Began, centre.x, centre.y);
        rt.step();
        touches.enqueue(1, platform::TouchPhase::Ended, centre.x, centre.y);
        rt.step();
    }
    platform::Picture screenshot() {
        const std::filesystem::path file = dir.path / "shot.png";
        std::string error;
        platform::Picture shot;
        if (!display->gpu().writeScreenshotPng(file.string(), error)) {
            ADD_FAILURE() << error;
            return shot;
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        if (!platform::Picture::decode(bytes.data(), bytes.size(), shot, error)) ADD_FAILURE() << error;
        return shot;
    }
    TempTree dir;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    std::unique_ptr<platform::Display> display;
    std::unique_ptr<platform::Mixer> mixer;
    std::unique_ptr<pellimor::Main> main;
    std::vector<std::string> markers;
};

TEST_F(DemoRun, FromTheTitleThroughTheIntroToTheHub) {
    // Start-up, the title's fade-in, and its animation up to the label where it waits.
    ASSERT_TRUE(runUntil([&] { return scene<pellimor::Logo>() != nullptr; }, 900)) << dump();
    ASSERT_TRUE(runUntil([&] { return sensor("Logo") && sensor("Logo")->enabled(); }, 600)) << dump();
    rt.step(30);
    const std::string title = testsupport::checkAgainstReference(screenshot(), kReferences / "title.png");
    EXPECT_TRUE(title.empty()) << title;

    // The tap lets the title finish; its exit leads a new game to the intro.
    tapSensor("Logo");
    EXPECT_EQ(countLog("RELEASED Logo"), 1u) << dump();
    ASSERT_TRUE(runUntil([&] { return scene<pellimor::Intro>() != nullptr; }, 600)) << dump();
    std::shared_ptr<pellimor::Intro> intro = scene<pellimor::Intro>();
    EXPECT_EQ(pellimor::Global::instance().lastScenePosition, "Logo");
    EXPECT_EQ(pellimor::States::resumeLevel, 0);

    // The landing runs into the cut to the kennel, where the aliens start to pull.
    ASSERT_TRUE(runUntil([&] { return intro->bTrha; }, 1800)) << dump();
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 2);
    ASSERT_TRUE(sensor("Bouda") && sensor("Bouda")->enabled());
    rt.step(20);
    const std::string kennel = testsupport::checkAgainstReference(screenshot(), kReferences / "intro.png");
    EXPECT_TRUE(kennel.empty()) << kennel;

    // The kennel tap sends the aliens on; the rest follows from the intro's own labels.
    tapSensor("Bouda");
    EXPECT_FALSE(intro->bTrha);
    EXPECT_FALSE(sensor("Bouda")->enabled());
    ASSERT_TRUE(runUntil([&] { return pellimor::Global::currentLevel == "Poklop"; }, 2400)) << dump();
    EXPECT_EQ(pellimor::Global::instance().lastScenePosition, "Intro");
    EXPECT_TRUE(intro->isDisposed());
    ASSERT_TRUE(runUntil([&] { return scene<pellimor::Poklop>() != nullptr; }, 600)) << dump();
    EXPECT_EQ(pellimor::Global::instance().lastScenePosition, "Intro");
    EXPECT_EQ(pellimor::States::resumeLevel, 1) << "the hub's chapter mark";

    // The markers the intro's cuts wrote, in order.
    std::vector<std::string> cuts;
    bool inIntro = false;
    for (const std::string& m : markers) {
        if (m == "Logo") inIntro = true;
        if (inIntro) cuts.push_back(m);
    }
    EXPECT_EQ(cuts, (std::vector<std::string>{"Logo", "Domek", "Vesmir", "Leti", "Vesmir", "Intro"}));
    EXPECT_TRUE(errors.empty()) << dump();
}

// Each level's first frames after its fade-in, against its reference in data/levels: entered through
// the root once the title shows, as a fresh entry or a menu slot load leaves it (no marker) unless
// a marker is named. The random source is fixed and the clock is the runtime's virtual one, so the
// frame after a fixed count is the same on every run.
struct LevelShot {
    std::string_view level;
    std::string_view marker;
};

void PrintTo(const LevelShot& shot, std::ostream* out) {
    *out << shot.level;
}

const LevelShot kLevelShots[] = {
    {"Logo", ""},    {"Intro", ""},      {"Poklop", ""},     {"Snekoun", ""},
    {"Sopouch", ""}, {"Kompotarna", ""}, {"Kanalizace", ""}, {"Strojovna", "Kompotarna"},
    {"Budoar", ""},  {"Planina", ""},    {"Les", ""},        {"Nora", ""},
    {"Majak", ""},   {"Tuleni", ""},     {"Konec", "Majak"},
};

// Frames drawn after the end of the fade-in, before the one compared.
constexpr int kFramesAfterFadeIn = 30;

class DemoLevel : public DemoRun, public ::testing::WithParamInterface<LevelShot> {
protected:
    bool levelShown(std::string_view level) const { return gametest::levelShown(level, main->root().get()); }
};

TEST_P(DemoLevel, FirstFramesMatchTheReference) {
    const LevelShot& shot = GetParam();
    rt.random().seed(0x1E7E1);
    ASSERT_TRUE(
        runUntil([&] { return scene<pellimor::Logo>() && pellimor::Global::instance().guiMenu; }, 900))
        << dump();
    if (shot.level != pellimor::Global::currentLevel) {
        pellimor::Global::instance().lastScenePosition = std::string(shot.marker);
        main->root()->loadLevel(shot.level);
    }
    ASSERT_TRUE(runUntil([&] { return levelShown(shot.level); }, 900)) << dump();
    rt.step(kFramesAfterFadeIn);
    ASSERT_TRUE(levelShown(shot.level)) << dump();
    const std::string problem = testsupport::checkAgainstReference(
        screenshot(), kReferences / "levels" / (std::string(shot.level) + ".png"));
    EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_TRUE(errors.empty()) << dump();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevel, ::testing::ValuesIn(kLevelShots), gametest::RowLevelName{});

// The table names each level of the game once, in the game's order.
TEST(DemoLevelShots, NameEveryLevel) {
    gametest::expectEveryLevelOnce(std::span<const LevelShot>(kLevelShots));
}

} // namespace

namespace {

platform::Picture plain(int w, int h, std::uint8_t grey) {
    platform::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<std::size_t>(w) * h * 4, grey);
    return p;
}

// The comparison the references rely on: small scattered changes pass, a changed region fails.
TEST(ScreenshotCompare, ToleratesAFewPixelsButNotAChangedRegion) {
    const platform::Picture reference = plain(100, 100, 40);
    platform::Picture shot = reference;
    for (int i = 0; i < 40; ++i) // 0.4 % of the pixels, far off
        shot.rgba[static_cast<std::size_t>(i * 61 % 10000) * 4] = 255;
    for (std::size_t i = 1; i < shot.rgba.size(); i += 4) // every pixel a little off
        shot.rgba[i] = 60;
    const testsupport::ScreenshotDifference small = testsupport::compareScreenshots(shot, reference);
    EXPECT_TRUE(small.sizesMatch);
    EXPECT_NEAR(small.differentFraction, 0.004, 1e-9);
    EXPECT_LE(small.differentFraction, testsupport::ScreenshotTolerance{}.maxDifferentFraction);

    platform::Picture region = reference;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            region.rgba[static_cast<std::size_t>(y * 100 + x) * 4 + 2] = 200;
    const testsupport::ScreenshotDifference changed = testsupport::compareScreenshots(region, reference);
    EXPECT_NEAR(changed.differentFraction, 0.04, 1e-9);
    EXPECT_GT(changed.differentFraction, testsupport::ScreenshotTolerance{}.maxDifferentFraction);
    EXPECT_FALSE(testsupport::compareScreenshots(plain(100, 99, 40), reference).sizesMatch);
}

} // namespace
