/*
 * Drives the game frame by frame for the level tests and keeps what it reports to `Global` as
 * typed lists plus one ordered text log. The harness registers its `Record` as the observer on
 * construction and withdraws it on destruction. Waiting goes through the `runUntil` overload that
 * takes a description, which polls a condition between frames and turns a timeout or the
 * fatal-error screen into a test failure with a report. Touches are queued on the framework's
 * touch processor and each phase gets its own frame, so sensors and drags react as they would to a
 * real finger.
 */
#include "game/levels/LevelHarness.h"

#include "core/Assets.h"
#include "platform/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace leveltest {

namespace {

// Default stream formatting drops trailing zeros, so 1.3 gives "1.3" and 1.0 gives "1". Tests
// compare the event texts literally, so a change of format here breaks them.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// `from` is clamped because the list may have been cleared since the index was taken: with `from`
// 10 and 3 items left, the search starts at the end and finds nothing instead of running past it.
bool contains(const std::vector<std::string>& list, std::string_view item, std::size_t from = 0) {
    return std::find(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())), list.end(),
                     item) != list.end();
}

} // namespace

// Each search resumes just after the last match, so a repeated item needs its own occurrence: A,
// B, A holds A, A in order but not B, B. An empty `expected` is always in order.
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    auto at = seen.begin();
    for (const std::string& item : expected) {
        at = std::find(at, seen.end(), item);
        if (at == seen.end()) return false;
        ++at;
    }
    return true;
}

// ---------------------------------------------------------------------------- the record

std::vector<std::string> Record::soundNames() const {
    std::vector<std::string> names;
    for (const Sound& s : sounds)
        names.push_back(s.name);
    return names;
}

bool Record::hasSound(std::string_view name) const {
    return contains(soundNames(), name);
}

bool Record::hasLabel(std::string_view label) const {
    return contains(labels, label);
}

std::vector<std::string> Record::loopsStarted() const {
    std::vector<std::string> names;
    for (const Loop& l : loops)
        if (!l.stop) names.push_back(l.name);
    return names;
}

void Record::clear() {
    fades.clear();
    scenesLoaded.clear();
    chapterMarks.clear();
    sounds.clear();
    loops.clear();
    voices.clear();
    labels.clear();
    events.clear();
}

// The views are copied into strings because the record is read long after the call. In the text,
// ", stopAtmo" appears only when the flag is set, so a fade that keeps the ambience simply ends
// after the marker.
void Record::onZatmeni(bool state, double time, std::string_view scene, std::string_view fromScene,
                       bool stopAtmo) {
    fades.push_back(Fade{state, time, std::string(scene), std::string(fromScene), stopAtmo});
    events.push_back("zatmeni(" + std::string(state ? "true" : "false") + ", " + number(time) + ", \"" +
                     std::string(scene) + "\", \"" + std::string(fromScene) + "\"" +
                     (stopAtmo ? ", stopAtmo" : "") + ")");
}

void Record::onLoadScene(std::string_view name) {
    scenesLoaded.emplace_back(name);
    events.push_back("loadScene(" + std::string(name) + ")");
}

void Record::onAchievement(std::string_view name) {
    chapterMarks.emplace_back(name);
    events.push_back("addAchievement(" + std::string(name) + ")");
}

void Record::onSound(std::string_view name, double volume) {
    sounds.push_back(Sound{std::string(name), volume});
    events.push_back("sound(" + std::string(name) + ", " + number(volume) + ")");
}

void Record::onAtmoLoop(std::string_view name, double volume, double fadeTime) {
    loops.push_back(Loop{std::string(name), volume, fadeTime, false});
    events.push_back("loop(" + std::string(name) + ", " + number(volume) + ", " + number(fadeTime) + ")");
}

// Stops go into the same list as starts, told apart by the flag, so their relative order is kept;
// `loopsStarted` filters them out again.
void Record::onStopAtmoLoop(std::string_view name, double fadeTime) {
    loops.push_back(Loop{std::string(name), 0, fadeTime, true});
    events.push_back("stopLoop(" + std::string(name) + ", " + number(fadeTime) + ")");
}

void Record::onVoice(std::string_view line) {
    voices.emplace_back(line);
    events.push_back("voice(" + std::string(line) + ")");
}

void Record::onAnimLabel(platform::DisplayObjectContainer*, std::string_view label) {
    labels.emplace_back(label);
    events.push_back("label(" + std::string(label) + ")");
}

// ---------------------------------------------------------------------------- the harness

std::filesystem::path Harness::demoArchive() {
    return std::filesystem::path(PELLIMOR_BINARY_DIR) / "content" / "demo.obb";
}

Harness::Harness() : scenetest::World(false) {
    placeDemoArchive();
}

Harness::Harness(scenetest::ThroughStartUp how) : scenetest::World(how) {
    placeDemoArchive();
}

// Runs in the constructor bodies, once the base world can give the archive path. `copy_file`
// without options throws if the target exists, so the world must not hold an archive yet. A
// missing demo archive is a non-fatal failure, since GoogleTest's fatal assertions cannot be used
// in a constructor.
void Harness::placeDemoArchive() {
    if (std::filesystem::exists(demoArchive())) {
        std::filesystem::create_directories(archivePath().parent_path());
        std::filesystem::copy_file(demoArchive(), archivePath());
    } else {
        ADD_FAILURE() << "the build writes the demo archive " << demoArchive();
    }
    pellimor::Global::observer = &record;
}

// The observer is cleared first: `record` is destroyed before the base world is, so anything
// reported to `Global` during the base's teardown would otherwise reach a dead object.
Harness::~Harness() {
    // Undeclared errors, and declared ones that never came, fail the test as in every test world.
    pellimor::Global::observer = nullptr;
    if (framework->hasFatalError()) ADD_FAILURE() << "the fatal-error screen: " << framework->fatalErrorText();
}

bool Harness::startUp(int frameCap) {
    if (root) {
        ADD_FAILURE() << "the start-up runs once, in a harness made to run it";
        return false;
    }
    main->addedToStage();
    return runUntil(
        [&] {
            // Repeated at every check, because the root and menu appear only at some point during
            // the start-up. The tests for both come before `levelShown`, which must not run
            // without them.
            adoptStartedGame();
            return root && menu && levelShown("Logo");
        },
        "the start-up to the title shown", frameCap);
}

bool Harness::enter(const std::string& level, const std::string& marker, const std::function<void()>& prepare,
                    int frameCap) {
    // The shared pack is loaded only on the first entry, so one harness can enter several levels.
    // The marker is written after `prepare`, so a marker set inside `prepare` is overwritten.
    if (!pellimor::Assets::isFileLoaded("Univerzal")) loadShared();
    if (prepare) prepare();
    global().lastScenePosition = marker;
    root->loadLevel(level);
    return runUntilLevel(level, frameCap);
}

bool Harness::runUntil(const std::function<bool()>& done, const std::string& what, int frameCap) {
    // The condition is checked once more than frames are run: a cap of 5 gives six checks and five
    // frames, and a cap of 0 checks without running any. The fatal-error screen is tested first,
    // so it fails the wait even if `done` holds by then.
    for (int i = 0; i <= frameCap; ++i) {
        if (framework->hasFatalError()) {
            ADD_FAILURE() << "the fatal-error screen while waiting for " << what << "\n" << report();
            return false;
        }
        if (done()) return true;
        if (i < frameCap) frame();
    }
    ADD_FAILURE() << "not within " << frameCap << " frames: " << what << "\n" << report();
    return false;
}

bool Harness::runUntilLabel(const std::string& label, int frameCap) {
    // Only labels recorded from here on count. One that already arrived, for example during the
    // frames of a preceding tap, does not end the wait.
    const std::size_t from = record.labels.size();
    return runUntil([&] { return contains(record.labels, label, from); }, "the label " + label, frameCap);
}

bool Harness::runUntilLevel(const std::string& level, int frameCap) {
    return runUntil([&] { return levelShown(level); }, "the level " + level + " shown", frameCap);
}

// The level's name alone is not enough: the scene must exist, the quad must have left the root and
// preloading must be over, all at the same check.
bool Harness::levelShown(const std::string& level) const {
    return pellimor::Global::currentLevel == level && pellimor::Global::currentScene && !quadInRoot() &&
           pellimor::Assets::instance().isNotPreloading();
}

// Goes through `Global` and not straight to the scene, so the observer records it too.
void Harness::sendLabel(const std::string& label, platform::DisplayObjectContainer* anim) {
    pellimor::Global::onGlobalAnimLabel(anim, label);
}

void Harness::advanceWallClock(double ms) {
    rt.advanceClock(ms);
    frame();
}

// An empty list must not reach the cycling source below, which would index an empty vector and
// take a remainder by zero.
void Harness::fixRandom(std::vector<double> values) {
    if (values.empty()) {
        rt.random().setSource({});
        return;
    }
    // The callable owns the values and its position, so it outlives this call. With 0.1 and 0.7
    // the draws are 0.1, 0.7, 0.1 and so on.
    rt.random().setSource([values = std::move(values), next = std::size_t{0}]() mutable {
        const double v = values[next];
        next = (next + 1) % values.size();
        return v;
    });
}

// The failure is non-fatal, so a caller such as `tap` carries on with the returned point; (-1, -1)
// lies outside the stage.
platform::Point Harness::pointOf(const std::string& hotSpot) {
    std::shared_ptr<pellimor::ISensor> s = sensor(hotSpot);
    if (!s) {
        ADD_FAILURE() << "no hot spot " << hotSpot << "\n" << report();
        return {-1, -1};
    }
    if (!s->displayObject().stage()) ADD_FAILURE() << "the hot spot " << hotSpot << " is not on the stage";
    return centreOf(*s);
}

void Harness::pressAt(platform::Point p) {
    framework->touchProcessor().enqueue(1, platform::TouchPhase::Began, p.x, p.y);
    frame();
    mFinger = p;
    mPressed = true;
}

// Positions are interpolated from the fixed starting point: from x 100 to 500 in 4 steps the
// finger passes 200, 300, 400 and 500. Fewer than one step is raised to one, so the move is always
// sent and the division stays defined.
void Harness::moveTo(platform::Point p, int steps) {
    if (!mPressed) ADD_FAILURE() << "a move with no finger down";
    const platform::Point from = mFinger;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        framework->touchProcessor().enqueue(1, platform::TouchPhase::Moved, from.x + (p.x - from.x) * f,
                                            from.y + (p.y - from.y) * f);
        frame();
    }
    mFinger = p;
}

void Harness::release() {
    if (!mPressed) ADD_FAILURE() << "a release with no finger down";
    framework->touchProcessor().enqueue(1, platform::TouchPhase::Ended, mFinger.x, mFinger.y);
    frame();
    mPressed = false;
}

void Harness::tapAt(platform::Point p) {
    pressAt(p);
    release();
}

// Both touches are queued before the frame, so they are processed together. `mPressed` and
// `mFinger` are left alone, as both fingers are up again on return.
void Harness::tapWithTwoFingers(const std::string& hotSpot) {
    const platform::Point p = pointOf(hotSpot);
    auto& touches = framework->touchProcessor();
    for (const platform::TouchPhase phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended}) {
        touches.enqueue(1, phase, p.x, p.y);
        touches.enqueue(2, phase, p.x + 2, p.y);
        frame();
    }
}

// The target's centre is read after the press, in case the press itself moved something. The hold
// is rounded up to whole frames so that the lift has its full time; only then is the final touch
// point worked out, because `aimedAt` uses the picture's current lift. On failure the finger is
// still released, so none stays down.
void Harness::drag(const std::string& from, const std::string& to, DropRule rule, double holdSeconds) {
    press(from);
    std::shared_ptr<pellimor::Scene> scene = currentScene();
    if (!scene || !scene->dragHolder()) {
        ADD_FAILURE() << "pressing " << from << " started no drag\n" << report();
        release();
        return;
    }
    const platform::Point target = pointOf(to);
    const int frames = std::max(1, static_cast<int>(std::ceil(holdSeconds * 1000 / platform::HeadlessRuntime::kFrameMs)));
    moveTo(target, frames);
    moveTo(aimedAt(target, rule), 1);
    release();
}

platform::Point Harness::aimedAt(platform::Point dropPoint, DropRule rule) const {
    // The levels' rule raises the point by the lift, the same wherever the finger is: the finger
    // goes that far below the target.
    std::shared_ptr<pellimor::Scene> scene = currentScene();
    // The rule gives `dropPoint` plus the lift, and the touch has to be `dropPoint` minus it,
    // which is twice the point less the raised one. With a lift of 90 units and a target at y 330,
    // the rule gives 240 and the touch goes to 660 - 240 = 420, from where the rule leads back to
    // 330.
    const platform::Point raised =
        pellimor::LevelScene::dropPoint(rule, dropPoint, scene ? scene->dragHolder() : nullptr);
    return {2 * dropPoint.x - raised.x, 2 * dropPoint.y - raised.y};
}

std::shared_ptr<pellimor::Scene> Harness::currentScene() const {
    return std::dynamic_pointer_cast<pellimor::Scene>(pellimor::Global::currentScene);
}

// Only answers and never fails the test, unlike `pointOf`. Another touchable object lying over the
// centre makes it false even when the hot spot is enabled.
bool Harness::touchable(const std::string& hotSpot) {
    std::shared_ptr<pellimor::ISensor> s = sensor(hotSpot);
    if (!s || !s->enabled() || !s->displayObject().stage()) return false;
    const platform::Point p = centreOf(*s);
    return framework->touchProcessor().hitTest(p.x, p.y) == &s->displayObject();
}

std::string Harness::report() const {
    std::string out = dump();
    // The size is compared before subtracting because an unsigned difference would wrap: 40 events
    // start at 15, 10 events start at 0.
    const std::size_t from = record.events.size() > 25 ? record.events.size() - 25 : 0;
    for (std::size_t i = from; i < record.events.size(); ++i)
        out += "event: " + record.events[i] + "\n";
    return out;
}

void Harness::expectExitFade(double time, const std::string& scene, const std::string& marker,
                             bool stopAtmo) const {
    // Leaves this helper before `back()` could read an empty list, but the calling test goes on.
    // Only the latest fade is examined, so call this before the next scene's fade-in is recorded.
    ASSERT_FALSE(record.fades.empty()) << "no fade at all";
    const Record::Fade& exit = record.fades.back();
    EXPECT_TRUE(exit.toBlack);
    EXPECT_DOUBLE_EQ(exit.time, time);
    EXPECT_EQ(exit.scene, scene);
    EXPECT_EQ(exit.marker, marker);
    EXPECT_EQ(exit.stopAtmo, stopAtmo);
}

} // namespace leveltest
