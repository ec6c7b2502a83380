#pragma once
// A world for the scene tests: the shared test world (a headless runtime on a virtual clock and the
// lines and errors the game writes), the scripted native host,
// the null GPU backend under a started display framework, a mixer on the null audio output, Main,
// the root on the stage with the menu above it, and an archive made with the pack writer holding
// the shared pack and the two test levels "LevelA" and "LevelB", whose scenes are the small test
// classes below.
#include "Main.h"
#include "Pellimor2.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineShape2.h"
#include "gui/Menu.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/display/Framework.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "scenes/Scene.h"
#include "support/CornerImages.h"
#include "support/GameReset.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "support/ToneMp3.h"
#include "trace.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Picture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenetest {

inline constexpr const char* kPackage = "com.brackenfold.pellimor2";

using TempTree = ::TempDir;

// What every test scene records of the hooks the hub and the root call.
struct SceneLog {
    std::vector<std::string> labels;           // onAnimLabel, "onZatmeni" included
    std::vector<std::string> markersAtZatmeni; // lastScenePosition when "onZatmeni" arrived
    std::vector<std::string> sensorTouches;    // the target's name of every onTouchSensor
    int inits = 0;
    int disposals = 0;
    int frames = 0; // onEnterFrame calls
};

// A test level: its picture layer, anchored at the picture's centre, holds the level's timeline
// "<Level>Scene" and, above it, the hot spots "BG", "P6" and "Door" on it. At the frame label "Exit" it
// leaves, when armed (exitOnLabel), for its `next` level with the marker of its own name, stopping the
// ambience.
class TestScene : public pellimor::Scene {
public:
    TestScene(std::string level, std::string next, SceneLog& log)
        : mLevel(std::move(level)), mNext(std::move(next)), mLog(log) {}

    void onInit() override {
        Scene::onInit();
        ++mLog.inits;
        // The movie plays under the hot spots, which a rewind of the movie would otherwise take away.
        AnimSkretLayer = std::make_shared<platform::Sprite>();
        movie = pellimor::Assets::getTimelineObject(mLevel + "Scene");
        AnimSkretLayer->addChild(movie);
        AnimSkretLayer->setPivotX(850);
        AnimSkretLayer->setPivotY(600);
        addChild(AnimSkretLayer);
        addQuadSensor(*AnimSkretLayer, "BG", 0, 0, gameWidth, gameHeight);
        addQuadSensor(*AnimSkretLayer, "P6", 100, 100, 200, 200);
        addQuadSensor(*AnimSkretLayer, "Door", 1200, 300, 300, 600);
        addBoky();
        pellimor::Global::playAtmoLoop(mLevel + "/Ambience", 1);
        mGlobal.zatmeni(false, fadeIn);
        updateParalax(0);
    }
    void dispose() override {
        ++mLog.disposals;
        if (AnimSkretLayer) {
            AnimSkretLayer->removeFromParent(true);
            AnimSkretLayer.reset();
        }
        movie.reset();
        Scene::dispose();
    }
    void onAnimLabel(platform::DisplayObjectContainer*, const std::string& label) override {
        mLog.labels.push_back(label);
        if (label == "onZatmeni") mLog.markersAtZatmeni.push_back(mGlobal.lastScenePosition);
        if (label == "Exit" && exitOnLabel) leave();
    }
    void onTouchSensor(platform::TouchEvent& e) override {
        for (platform::Touch* t : e.touches())
            if (t->target()) mLog.sensorTouches.push_back(t->target()->name());
    }
    void onEnterFrame(platform::EnterFrameEvent&) override { ++mLog.frames; }

    void leave(double time = 0.5) { mGlobal.zatmeni(true, time, mNext, mLevel, true); }
    std::shared_ptr<pellimor::ISensor> sensor(const std::string& name) { return mGlobal.getSensor(name); }

    std::shared_ptr<pellimor::TimelineObject> movie;

    static inline double fadeIn = 0.3;
    static inline bool exitOnLabel = false;

private:
    std::string mLevel, mNext;
    SceneLog& mLog;
};

inline packer::Bytes tone(double seconds) {
    testsupport::ToneSpec tone;
    tone.seconds = seconds;
    tone.kbps = 64;
    return testsupport::encodeTone(tone).bytes;
}

// The shared pack: the four corner images, an image, a sprite, a shape and a sound at the last id
// below each bound (1299, 599, 99, 399), the fallback sound, a flip-book and a raw data block. Each
// test level: an atlas of two images and a flip-book, a shape, a raw data block, a short and a long
// sound, an ambience, and its scene movie:
// four frames at 25 frames a second reporting labels, with "Exit" on frame 3.
inline packer::ArchiveBuilder makeArchive() {
    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    packer::Atlas& uniAtlas = uni.atlas("UniAtlas");
    testsupport::addCornerImages(uniAtlas);
    uniAtlas.image("Gui/Shared", packer::Picture::solid(8, 8, {255, 255, 255, 255}), 1299);
    uniAtlas.flipBook("Blink").frame(packer::Picture::solid(4, 4, {1, 2, 3, 255}));
    uni.rawBlock("UniData", packer::Bytes(16, 3));
    uni.shape("SharedShape", 99).polygon({{0, 0}, {10, 0}, {10, 10}}, {1, 0, 0, 1});
    uni.timeline("SharedSprite", 599)
        .frame()
        .place(packer::ObjectRef::image("Gui/Shared"), 0)
        .place(packer::ObjectRef::shape("SharedShape"), 1);
    uni.sound("SharedSound", tone(0.2), 399);
    uni.sound("SkretLek01v0", tone(0.2));

    for (const char* name : {"LevelA", "LevelB"}) {
        packer::Level& level = archive.level(name);
        packer::Atlas& atlas = level.atlas(std::string(name) + "Atlas");
        atlas.image("Bg", packer::Picture::solid(32, 32, {20, 40, 60, 255}));
        atlas.image("Prop", packer::Picture::solid(8, 8, {200, 40, 60, 255}));
        atlas.flipBook("Wave")
            .frame(packer::Picture::solid(4, 4, {9, 9, 9, 255}))
            .frame(packer::Picture::solid(4, 4, {8, 8, 8, 255}));
        level.shape("Blob").polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {0, 1, 0, 1});
        level.rawBlock("Data", packer::Bytes(64, 7));
        level.sound("Short", tone(0.6));
        level.sound("Long", tone(2.5));
        level.sound("Ambience", tone(1.5));
        packer::Timeline& movie = level.timeline(std::string(name) + "Scene");
        movie.frame()
            .labelCallback()
            .place(packer::ObjectRef::image("Bg"), 0)
            .place(packer::ObjectRef::shape("Blob"), 1)
            .place(packer::ObjectRef::timeline("SharedSprite"), 2)
            .label("Start");
        movie.frame().place(packer::ObjectRef::image("Prop"), 3);
        movie.frame().label("Exit");
        movie.frame().stop();
    }
    return archive;
}

// The world's game made by the application's own start-up instead of by hand.
struct ThroughStartUp {};

class World : public testsupport::TestWorld {
public:
    TempTree dir;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    platform::NullBackend* backend = nullptr;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<platform::Overlay> overlay; // through the start-up only
    platform::NullAudioOutput* audio = nullptr;
    std::unique_ptr<platform::Mixer> mixer;
    std::unique_ptr<pellimor::Main> main;
    // Through the start-up both stay null until adoptStartedGame().
    std::shared_ptr<pellimor::Pellimor2> root;
    std::shared_ptr<pellimor::Menu> menu;
    SceneLog logA, logB;

    explicit World(bool withArchive = true) : TestWorld(Options{.width = 1280, .height = 720}) {
        makeServices(false);
        framework->stage().setStageSize(1280, 720);
        framework->start();
        main = std::make_unique<pellimor::Main>(rt);
        pellimor::Global::main = main.get();
        pellimor::TimelineShape2::registerPrograms(*gpu);

        if (withArchive) writeArchive(makeArchive());
        root = std::make_shared<pellimor::Pellimor2>();
        framework->stage().addChild(root);
        // The root in the hub with the hidden debug text, without the start-up preload of its
        // onAddedToStage.
        pellimor::Global::instance().pellimorRoot = root;
        root->addChild(pellimor::Debug::getMainTextInstance());
        menu = std::make_shared<pellimor::Menu>();
        root->addChild(menu);
        pellimor::Global::instance().guiMenu = menu;

        pellimor::Pellimor2::registerScene(
            "LevelA", [this] { return std::make_shared<TestScene>("LevelA", "LevelB", logA); });
        pellimor::Pellimor2::registerScene(
            "LevelB", [this] { return std::make_shared<TestScene>("LevelB", "LevelA", logB); });
    }

    // Main as the application makes it, on the runtime's overlay with the framework made stopped,
    // the sign-in helper missing and the storage permission granted; no archive is written and
    // nothing runs until main->addedToStage().
    explicit World(ThroughStartUp) : TestWorld(Options{.width = 1280, .height = 720}) {
        makeServices(true);
        pellimor::Main::Services services;
        services.overlay = overlay.get();
        services.framework = framework.get();
        main = std::make_unique<pellimor::Main>(rt, services);
    }

    // The root and the menu the start-up made, once it has made them.
    void adoptStartedGame() {
        if (!root && main) root = main->root();
        if (!menu && pellimor::Global::hasInstance()) menu = pellimor::Global::instance().guiMenu;
    }

    ~World() {
        TestScene::fadeIn = 0.3;
        TestScene::exitOnLabel = false;
        adoptStartedGame();
        if (root) {
            root->removeFromParent(false);
            root->removeChildren();
        }
        gametest::resetGameState();
        root.reset();
        menu.reset();
        main.reset();
        mixer.reset();
        host.reset();
        rt.setFramework(nullptr);
        rt.setOverlay(nullptr);
        overlay.reset();
        framework.reset();
        gpu.reset();
    }

    // The scripted native host, the null GPU under a framework not yet started (with the
    // runtime's overlay when the start-up is to run) and the mixer on the null output.
    void makeServices(bool startUp) {
        namespace ids = pellimor;
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{std::string(ids::AndroidCommon::EXTENSION_ID),
                                                       std::string(ids::AndroidPermissions::EXTENSION_ID),
                                                       std::string(ids::GoogleExtension::EXTENSION_ID)});
        host->answer(ids::GoogleExtension::EXTENSION_ID, "getPackageName", std::string(kPackage));
        host->answer(ids::GoogleExtension::EXTENSION_ID, "getExternalStorageDirectory",
                     (dir.path / "external").string());
        rt.directories().setApplicationStorage(dir.path / "app");
        if (startUp) {
            host->answer(ids::GoogleExtension::EXTENSION_ID, "isGameHelperAvailable", false);
            host->answer(ids::AndroidPermissions::EXTENSION_ID, "checkPermission", true);
            rt.directories().setExternalRoot(dir.path / "external");
        }

        backend = new platform::NullBackend(1280, 720);
        gpu = std::make_unique<platform::GpuContext>(std::unique_ptr<platform::RenderBackend>(backend),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        rt.setFramework(framework.get());
        if (startUp) {
            overlay = std::make_unique<platform::Overlay>(rt, *gpu);
            rt.setOverlay(overlay.get());
        }
        auto output = std::make_unique<platform::NullAudioOutput>();
        audio = output.get();
        mixer = std::make_unique<platform::Mixer>(rt.completions(), std::move(output));
    }

    std::filesystem::path archivePath() const {
        return dir.path / "external" / "Android" / "obb" / kPackage /
               (std::string("main.2033000.") + kPackage + ".obb");
    }
    void writeArchive(const packer::ArchiveBuilder& archive) {
        std::filesystem::create_directories(archivePath().parent_path());
        archive.writeFile(archivePath());
    }

    // Loads the shared pack, as the shell does before the first scene.
    void loadShared() {
        pellimor::Assets::addAssetFileToPreload("Univerzal");
        pellimor::Assets::instance().preloadFiles();
        runUntil([] {
            return pellimor::Assets::isFileLoaded("Univerzal") &&
                   pellimor::Assets::instance().isNotPreloading();
        });
    }
    // Enters a level through the root and runs until its scene is made and its fade-in has ended.
    bool enter(const std::string& level) {
        root->loadLevel(level);
        return runUntilSceneShown(level);
    }
    bool runUntilSceneShown(const std::string& level, int limit = 900) {
        return runUntil(
            [&] {
                return pellimor::Global::currentLevel == level && scene() && !quadInRoot() &&
                       pellimor::Assets::instance().isNotPreloading();
            },
            limit);
    }

    std::shared_ptr<TestScene> scene() const {
        return std::dynamic_pointer_cast<TestScene>(pellimor::Global::currentScene);
    }
    pellimor::Global& global() { return pellimor::Global::instance(); }
    bool quadInRoot() const {
        const auto& q = pellimor::Global::instance().qZatmivacka;
        return q && q->parent() == root.get();
    }
    int childIndex(const platform::DisplayObject* o) const { return root->getChildIndex(o); }

    // A tap (press and release) at a point of the stage, delivered over two frames.
    void tap(double x, double y) {
        framework->touchProcessor().enqueue(1, platform::TouchPhase::Began, x, y);
        frame();
        framework->touchProcessor().enqueue(1, platform::TouchPhase::Ended, x, y);
        frame();
    }
    // The centre of a hot spot in stage coordinates.
    platform::Point centreOf(pellimor::ISensor& sensor) {
        platform::DisplayObject& quad = sensor.displayObject();
        platform::Rectangle r;
        quad.getBounds(&quad, r);
        platform::Point local{r.x + r.width / 2, r.y + r.height / 2}, global;
        quad.localToGlobal(local, global);
        return global;
    }
};

} // namespace scenetest
