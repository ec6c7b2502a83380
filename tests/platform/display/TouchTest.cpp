/*
 * Exercises TouchProcessor on a small display tree: input is queued with enqueue or the mouse
 * calls, and advanceTime turns it into TouchEvents sent to the target and its ancestors. World
 * builds the tree and records what each listener receives, so tests compare delivery order and
 * counts as plain text. The cases cover the chain of receivers fixed at the press, cancelling,
 * mouse hover with its hooks, and the mirrored second finger.
 */
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {
// stage > root > scene > { hotA (0..100), hotB (200..300) }
struct World {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> scene = std::make_shared<Sprite>();
    std::shared_ptr<Quad> hotA = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> hotB = std::make_shared<Quad>(100, 100);
    // Built from *stage, so it must stay declared after stage: members are initialised in order of
    // declaration.
    TouchProcessor tp{*stage};
    std::vector<std::string> log;
    std::map<std::string, int> deliveries;

    World() {
        stage->addChild(root);
        root->addChild(scene);
        scene->addChild(hotA);
        scene->addChild(hotB);
        hotB->setX(200);
        listen(hotA.get(), "A");
        listen(hotB.get(), "B");
        listen(scene.get(), "scene");
        listen(root.get(), "root");
    }
    void listen(DisplayObject* o, std::string name) {
        // The lambda keeps this, so a World has to stay at one address while its objects can still
        // send events.
        o->addEventListener(TouchEvent::TOUCH, ListenerId{o}, [this, name](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            ++deliveries[name];
            std::string line = name + ":";
            // A line names the receiver, then each touch of the event as id and phase, for example
            // "A: 1began 2began".
            for (Touch* t : te.touches())
                line += " " + std::to_string(t->id()) + std::string(touchPhaseName(t->phase()));
            log.push_back(line);
        });
    }
    void step() {
        // Emptied before the step, so both records describe one step only. Events sent outside
        // step(), as by cancelTouches(), are added to what is already there.
        log.clear();
        deliveries.clear();
        tp.advanceTime(1.0 / 60);
    }
};
} // namespace

TEST(Touch, TargetListenersRunBeforeAncestorsAndEachObjectOncePerStep) {
    World w;
    w.tp.enqueue(1, TouchPhase::Began, 50, 50);
    w.tp.enqueue(2, TouchPhase::Began, 250, 50);
    w.step();
    // One event with both touches; the shared ancestors receive it once.
    EXPECT_EQ(w.log, (std::vector<std::string>{"A: 1began 2began", "scene: 1began 2began",
                                               "root: 1began 2began", "B: 1began 2began"}));
    w.tp.enqueue(1, TouchPhase::Moved, 60, 50);
    w.step();
    // Touch 2 had no new input in this step, yet it is still part of the event, as stationary.
    EXPECT_EQ(w.log.front(), "A: 1moved 2stationary");
    EXPECT_EQ(w.deliveries["root"], 1);
}

TEST(Touch, RepeatedIdsAreSplitIntoSteps) {
    World w;
    w.tp.enqueue(1, TouchPhase::Began, 50, 50);
    w.tp.enqueue(1, TouchPhase::Moved, 55, 50);
    w.tp.enqueue(1, TouchPhase::Ended, 55, 50);
    w.step();
    // All three phases were queued before a single step. One touch can hold only one phase at a
    // time, so advanceTime works through them in three rounds and loses none.
    EXPECT_EQ(w.deliveries["A"], 3);
    EXPECT_TRUE(w.tp.currentTouches().empty());
}

TEST(Touch, ChainCapturedAtBeganLastsAfterTheTargetLeavesTheTree) {
    World w;
    w.tp.enqueue(1, TouchPhase::Began, 50, 50);
    w.step();
    // Removed and hidden, hotA can no longer be hit, so the deliveries below can come only from
    // the chain stored at the press. The World's own pointer keeps the object alive.
    w.hotA->removeFromParent();
    w.hotA->setVisible(false);
    w.tp.enqueue(1, TouchPhase::Moved, 70, 80);
    w.step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"A: 1moved", "scene: 1moved", "root: 1moved"}));
    const Touch* t = w.tp.touch(1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTouching(w.scene.get()));
    EXPECT_EQ(t->target(), w.hotA.get());
    Point move;
    t->getMovement(w.root.get(), move);
    // From (50, 50) to (70, 80); root has no offset or scale, so its units equal the stage's.
    EXPECT_EQ(move, (Point{20, 30}));
    w.tp.enqueue(1, TouchPhase::Ended, 70, 80);
    w.step();
    EXPECT_EQ(w.deliveries["A"], 1);
    EXPECT_EQ(w.deliveries["root"], 1);
    EXPECT_EQ(w.tp.touch(1), nullptr);
}

TEST(Touch, QueriesByTargetAndPhaseAndLocation) {
    World w;
    // With this offset and scale hotA covers stage x 100 to 300 and hotB 500 to 700, both from y 0
    // to 200.
    w.scene->setX(100);
    w.scene->setScale(2);
    TouchEvent* seen = nullptr;
    std::vector<Touch*> began;
    Point local;
    w.root->addEventListener(TouchEvent::TOUCH, ListenerId{&seen}, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        began.clear();
        te.getTouches(w.scene.get(), TouchPhase::Began, began);
        if (Touch* t = te.getTouch(w.hotA.get())) t->getLocation(w.hotA.get(), local);
        seen = &te;
    });
    w.tp.enqueue(3, TouchPhase::Began, 120, 40);
    // Outside both quads, so the query for touches on scene must leave it out although the same
    // event may carry it.
    w.tp.enqueue(4, TouchPhase::Began, 780, 590); // on the stage only
    w.step();
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0]->id(), 3);
    // Stage (120, 40) less the offset 100 is (20, 40), and divided by the scale 2 it is (10, 20).
    EXPECT_EQ(local, (Point{10, 20}));
}

TEST(Touch, CancelEndsEveryPressedTouchAlongItsChainAndForgetsIt) {
    World w;
    w.tp.enqueue(1, TouchPhase::Began, 50, 50);
    w.tp.enqueue(2, TouchPhase::Began, 250, 50);
    w.tp.mouseMove(500, 500); // a hovering mouse is dropped silently
    w.step();
    // B must still hear the end of its touch, through the chain stored at the press.
    w.hotB->removeFromParent();
    w.log.clear();
    w.tp.cancelTouches();
    // No entry for id 0: the hovering mouse was never pressed, so it has nothing to end.
    EXPECT_EQ(w.log, (std::vector<std::string>{"A: 1ended 2ended", "scene: 1ended 2ended",
                                               "root: 1ended 2ended", "B: 1ended 2ended"}));
    EXPECT_TRUE(w.tp.currentTouches().empty());
    // A later "moved" of a forgotten touch reaches nobody.
    w.tp.enqueue(1, TouchPhase::Moved, 60, 60);
    w.step();
    EXPECT_TRUE(w.log.empty());
}

TEST(Touch, CancelInsideATouchListenerIsSafe) {
    World w;
    bool cancelled = false;
    w.scene->addEventListener(TouchEvent::TOUCH, ListenerId{&cancelled}, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        if (!cancelled && te.getTouch(nullptr, TouchPhase::Moved)) {
            // Raised before the call because cancelTouches() sends events of its own, which may
            // reach this listener again.
            cancelled = true;
            w.tp.cancelTouches();
        }
    });
    w.tp.enqueue(1, TouchPhase::Began, 50, 50);
    w.step();
    w.tp.enqueue(1, TouchPhase::Moved, 52, 50);
    w.step();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(w.tp.currentTouches().empty());
}

TEST(Touch, MouseHoversPressesAndReleasesWithHooksInPairs) {
    World w;
    // Only hotA has a cursor name, which tells the hook calls apart: "button" is hotA, an empty
    // name is another object, and "-" is no object.
    w.hotA->setCursor("button");
    std::vector<std::string> hooks;
    w.tp.setHoverHook(
        [&](DisplayObject* o) { hooks.push_back("hover " + (o ? o->cursor() : std::string("-"))); });
    w.tp.setPressHook([&] { hooks.push_back("down"); });
    w.tp.setReleaseHook(
        [&](DisplayObject* o) { hooks.push_back("up " + (o ? o->cursor() : std::string("-"))); });

    // Neither the press nor the release hook may fire here, since a release counts only after a
    // press.
    w.tp.mouseUp(10, 10); // a release whose press was never delivered
    w.step();
    EXPECT_TRUE(hooks.empty());

    w.tp.mouseMove(50, 50);
    w.step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"A: 0hover", "scene: 0hover", "root: 0hover"}));
    w.tp.mouseDown(50, 50);
    w.step();
    EXPECT_EQ(w.log.front(), "A: 0began");
    w.tp.mouseMove(250, 50); // dragging keeps the target; the hover hook sees what lies under
    w.step();
    EXPECT_EQ(w.log.front(), "A: 0moved");
    w.tp.mouseUp(250, 50);
    w.step();
    // The release hook gets the object under the pointer, here hotB with its empty cursor name,
    // and not hotA where the press began.
    EXPECT_EQ(hooks, (std::vector<std::string>{"hover button", "down", "hover ", "up "}));

    hooks.clear();
    w.tp.mouseMove(60, 60);
    w.step();
    // Calls the hover hook again although the mouse has not moved, for when the cursor has to be
    // worked out anew.
    w.tp.refreshHover();
    EXPECT_EQ(hooks, (std::vector<std::string>{"hover button", "hover button"}));
}

TEST(Touch, HoverLeavingATargetTellsIt) {
    World w;
    w.tp.mouseMove(50, 50);
    w.step();
    w.tp.mouseMove(250, 50);
    w.step();
    // step() cleared the counts, so this delivery belongs to the second step: A hears of the touch
    // that has just moved on to B.
    EXPECT_EQ(w.deliveries["A"], 1);
    EXPECT_EQ(w.deliveries["B"], 1);
    EXPECT_EQ(w.tp.touch(0)->target(), w.hotB.get());
}

TEST(Touch, CtrlMirrorsASecondFingerAboutThePressPoint) {
    World w;
    w.tp.setModifiers(true, false);
    w.tp.mouseDown(400, 300);
    w.tp.mouseMove(450, 320);
    w.step();
    const Touch* mirror = w.tp.touch(TouchProcessor::kMirrorId);
    ASSERT_NE(mirror, nullptr);
    // The mirror lies opposite the mouse about the press point (400, 300): 2 * 400 - 450 = 350 and
    // 2 * 300 - 320 = 280.
    EXPECT_EQ(mirror->globalX(), 350);
    EXPECT_EQ(mirror->globalY(), 280);
    EXPECT_EQ(mirror->phase(), TouchPhase::Moved);
    w.tp.mouseUp(450, 320);
    w.step();
    // Releasing the mouse ends the mirrored touch as well.
    EXPECT_TRUE(w.tp.currentTouches().empty());
}
