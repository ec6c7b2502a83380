#pragma once
// A world for the level tests: the scene tests' world (headless runtime on a virtual clock, null
// GPU under a started framework, mixer on the null output, Main, the root with the menu) with an
// archive of small packs made here: the shared pack with the corners, a star field, the fallback
// sound and a loop, and quiet versions of the title, the intro and the hub whose animations only
// move when a test moves them.
#include "game/scene/SceneWorld.h"

#include "States.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "platform/animation/Tween.h"
#include "platform/audio/Mixer.h"
#include "platform/display/Sprite.h"
#include "scenes/LevelScene.h"

#include "packer/StarField.h"

#include <memory>
#include <string>

namespace leveltest {

using scenetest::tone;

// The title animation "LogoTitul" at 5 frames a second: stopped on frame 1, the label "Logo" on
// frame 3 (handed over as frame 4 is built, 0.6 s after it starts) and "LogoPryc" on frame 6.
inline constexpr int kTitleFps = 5;

inline packer::ArchiveBuilder makeArchive() {
    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    packer::Atlas& uniAtlas = uni.atlas("UniAtlas");
    testsupport::addCornerImages(uniAtlas);
    uniAtlas.image("Hvezdy/H0", packer::Picture::solid(8, 8, {255, 255, 255, 255}));
    uni.starField("Hvezdy/H0", packer::generateStars(40, 7));
    uni.sound("SkretLek01v0", tone(0.2));
    uni.sound("Loop", tone(1.5));

    packer::Level& logo = archive.level("Logo");
    logo.atlas("LogoAtlas").image("Bg", packer::Picture::solid(32, 32, {20, 40, 60, 255}));
    logo.sound("Q7Intro", tone(1.5));
    packer::Timeline& title = logo.timeline("LogoTitul");
    title.frame().labelCallback().fps(kTitleFps).place(packer::ObjectRef::image("Bg"), 0).stop();
    title.frame();
    title.frame().label("Logo");
    title.frame();
    title.frame();
    title.frame().label("LogoPryc");
    title.frame().stop();
    packer::Timeline& sceneLogo = logo.timeline("SceneLogo");
    sceneLogo.frame().placeNamed("Logo", packer::ObjectRef::timeline("LogoTitul"), 0).stop();
    sceneLogo.frame();

    packer::Level& intro = archive.level("Intro");
    intro.atlas("IntroAtlas").image("Bg", packer::Picture::solid(32, 32, {60, 40, 20, 255}));
    intro.sound("PellimorIntro", tone(1.5));
    intro.sound("PesKnuci", tone(0.3));
    // A loop that plays on its own, child 0 of the rocket.
    packer::Timeline& legs = intro.timeline("IntroNohy");
    legs.frame().place(packer::ObjectRef::image("Bg"), 0);
    legs.frame();
    // Every child movie of the kennel shot stops on each of its frames.
    for (const char* name : {"IntroRaketa", "IntroSkret", "IntroSipka", "IntroUfouni"}) {
        packer::Timeline& t = intro.timeline(name);
        const bool rocket = std::string(name) == "IntroRaketa";
        t.frame()
            .place(rocket ? packer::ObjectRef::timeline("IntroNohy") : packer::ObjectRef::image("Bg"), 0)
            .stop();
        t.frame().stop();
        t.frame().stop();
    }
    for (const char* name : {"IntroPristani", "IntroDomek", "IntroLet"})
        intro.timeline(name).frame().place(packer::ObjectRef::image("Bg"), 0);
    intro.timeline("IntroBouda")
        .frame()
        .place(packer::ObjectRef::image("Bg"), 0)
        .placeNamed("raketa", packer::ObjectRef::timeline("IntroRaketa"), 1)
        .placeNamed("ufouni", packer::ObjectRef::timeline("IntroUfouni"), 2)
        .placeNamed("skret", packer::ObjectRef::timeline("IntroSkret"), 3)
        .placeNamed("sipka", packer::ObjectRef::timeline("IntroSipka"), 4);
    packer::Timeline& all = intro.timeline("SceneAll");
    all.frame().place(packer::ObjectRef::timeline("IntroPristani"), 0).stop();
    all.frame().replace(packer::ObjectRef::timeline("IntroBouda"), 0).stop();
    all.frame().replace(packer::ObjectRef::timeline("IntroDomek"), 0).stop();
    all.frame().replace(packer::ObjectRef::timeline("IntroLet"), 0).stop();

    packer::Level& poklop = archive.level("Poklop");
    poklop.atlas("PoklopAtlas").image("Bg", packer::Picture::solid(32, 32, {20, 60, 20, 255}));
    poklop.sound("PoklopPalmy", tone(1.5));
    poklop.timeline("PoklopVse").frame().place(packer::ObjectRef::image("Bg"), 0);
    return archive;
}

class World : public scenetest::World {
public:
    World() : scenetest::World(false) { writeArchive(makeArchive()); }

    // Enters a level through the root and runs until its scene is made and its fade-in has ended.
    bool enter(const std::string& name, int limit = 900) {
        root->loadLevel(name);
        return runUntil(
            [&] {
                return pellimor::Global::currentLevel == name && pellimor::Global::currentScene &&
                       !quadInRoot() && pellimor::Assets::instance().isNotPreloading();
            },
            limit);
    }
    template <class T> std::shared_ptr<T> level() const {
        return std::dynamic_pointer_cast<T>(pellimor::Global::currentScene);
    }
    std::shared_ptr<pellimor::ISensor> sensor(const std::string& name) { return global().getSensor(name); }
    // A tap on the centre of a registered hot spot.
    void tapSensor(const std::string& name) {
        const platform::Point p = centreOf(*sensor(name));
        tap(p.x, p.y);
    }
    static int voices() {
        return platform::Mixer::instance() ? platform::Mixer::instance()->busyVoices() : 0;
    }
    static bool loopPlaying(const std::string& name) {
        return pellimor::Global::sPlayingAtmoLoop.count(name) != 0;
    }
    static bool loopFading(const std::string& name) {
        return pellimor::Global::sStopingAtmoLoop.count(name) != 0;
    }
    bool fadeRunning() const { return quadInRoot(); }
    double fadeTime() { return global().twZatmivacka ? global().twZatmivacka->totalTime() : -1; }
    bool fadeTweenRunning() {
        const auto& tw = global().twZatmivacka;
        return tw && !tw->isComplete();
    }
    // Frames for that many seconds of the virtual clock.
    void runFor(double seconds) { rt.stepFor(seconds * 1000); }
};

} // namespace leveltest
