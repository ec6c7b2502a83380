// The forest on the demo archive: from the plain through the bell, the magpie and the pipe into the
// burrow; back from the burrow through the tobacco, the lantern and the firefly to the lighthouse;
// the drops by the holder's id, the taps by frame, the mushroom window and its cap, and leaving in
// the middle of a drag, the pant's timer and the camera's move.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "core/Assets.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/display/Point.h"
#include "scenes/Les.h"
#include "scenes/Nora.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
namespace route = leveltest::route;
using pellimor::Les;
using pellimor::TimelineMovie;

// Returns null when the harness can't enter the scene, so a caller has to assert the result before
// using it; h.level is asked only after a successful entry. The marker stands for the scene the
// player arrives from, and an empty one for the menu.
std::shared_ptr<Les> enterLes(Harness& h, const std::string& marker,
                              const std::function<void()>& prepare = {}) {
    if (!h.enter("Les", marker, prepare)) return nullptr;
    return h.level<Les>();
}

// The camera at a height of the picture (a fraction of the pan range), settled.
void look(Harness& h, Les& level, double atY) {
    level.focusTo(0, atY, Les::kZoom, false);
    // The level runs on during this second, not just the camera. Tests that need a movie at a
    // given frame therefore set that frame after calling look, not before.
    h.rt.stepFor(1000);
}

// Matches whole names only, and counts over the entire list given. Since the sound record grows
// through a test, later checks expect running totals such as 2, not the number since the last
// step.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Null when the child is no TimelineMovie. The pointer is a plain one and doesn't keep the movie
// alive, so it must not be used after the level is unloaded.
TimelineMovie* layerMovie(Les& level, const std::string& name) {
    return dynamic_cast<TimelineMovie*>(level._layerScene->getChildByName(name));
}

// A null object or one that is no container gives null, because the cast fails before childAt is
// reached. For a movie whose content changes by frame, fetch the child again after each jump.
TimelineMovie* firstChild(const platform::DisplayObject* object) {
    auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(object);
    return container ? dynamic_cast<TimelineMovie*>(container->childAt(0)) : nullptr;
}

// The dog's panting movie: the second child of his standing movie.
TimelineMovie* pantOf(Les& level) {
    // Works through whatever movie animPesD holds at its present frame, so the dog has to be put
    // at his standing frame, 3, before this is called.
    auto* standing = firstChild(level.animPesD.get());
    return standing ? dynamic_cast<TimelineMovie*>(standing->childAt(1)) : nullptr;
}

// The stage point of a point of the scene layer.
platform::Point stageOf(Les& level, double x, double y) {
    // The result is good only while the layer stays where it is; after a camera move the same x
    // and y give another stage point, so compute it just before the touch.
    platform::Point out{0, 0};
    level._layerScene->localToGlobal(platform::Point{x, y}, out);
    return out;
}

// ----------------------------------------------------------------------------- entries, exits and routes

TEST(PlaythroughLes, FromEachEntryToTheExitItLeadsTo) {
    // The two rows are the two visits of one playthrough. The first ends at kAfterTheForest and
    // the second begins at kAfterTheBurrow, as the visit to the burrow lies between them.
    struct Row {
        const char* marker;
        route::RouteState before; // what the visits before this one leave
        bool (*play)(Harness&);
        const char* label; // the exit
        double time;
        const char* next;
        route::RouteState after;
    };
    const Row rows[] = {
        {"Planina", route::kAfterThePlain, &route::lesToNora, "KorenVchazi", 1.3, "Nora",
         route::kAfterTheForest},
        {"Nora", route::kAfterTheBurrow, &route::lesToMajak, "SkretOdchazi", 0.8, "Majak",
         route::kAfterTheForestsSecondVisit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.marker);
        Harness h;
        auto level = enterLes(h, row.marker, [&] { route::setRouteState(row.before); });
        ASSERT_TRUE(level) << h.report();
        EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Les"});
        // Comparing whole lists also catches a second loop, or the same loop started twice, which
        // a search for the name would let pass.
        EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Les/LesLoop"});
        ASSERT_TRUE(row.play(h));
        // Checked as soon as the route returns, for the route's last step is to run until the exit
        // label.
        h.expectExitFade(row.time, row.next, "Les", true);
        route::expectExit(h, "Les", row.label);
        // Stops at the load of the next scene, so the route state is compared before that scene is
        // run up and could change it.
        ASSERT_TRUE(route::untilLoadOf(h, row.next)) << h.report();
        EXPECT_EQ(route::currentRouteState(), row.after);
        ASSERT_TRUE(h.runUntilLevel(row.next)) << h.report();
        EXPECT_EQ(h.global().lastScenePosition, "Les");
    }
}

TEST(PlaythroughLes, ForestBurrowForestAndOnToTheLighthouse) {
    Harness h;
    // The state is set once only. The second visit has to work from what the first visit and the
    // burrow really left, which the tests with a prepared state can't show.
    auto les = enterLes(h, "Planina", [] { route::setRouteState(route::kAfterThePlain); });
    ASSERT_TRUE(les) << h.report();
    ASSERT_TRUE(route::lesToNora(h));
    h.expectExitFade(1.3, "Nora", "Les", true);
    ASSERT_TRUE(h.runUntilLevel("Nora")) << h.report();
    ASSERT_TRUE(route::noraToLes(h));
    ASSERT_TRUE(h.runUntilLevel("Les")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Nora");
    // The pointer still held the first visit's level. Without taking the new one, the checks below
    // would read the old forest.
    les = h.level<Les>();
    ASSERT_TRUE(les);
    EXPECT_TRUE(les->bLampLoop) << "the forest is built afresh";
    EXPECT_FALSE(les->bOdlet);
    EXPECT_EQ(les->animSkret->currentFrame(), 3);
    EXPECT_EQ(les->animMuzik->currentFrame(), 6);
    EXPECT_EQ(les->animPesNora->currentFrame(), 3) << "the dog at the burrow, once the fade-in ended";
    ASSERT_TRUE(route::lesToMajak(h));
    h.expectExitFade(0.8, "Majak", "Les", true);
    ASSERT_TRUE(h.runUntilLevel("Majak")) << h.report();
    // One harness runs through all the scenes, so the marks add up in order and the forest stands
    // in the list twice.
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Les", "Nora", "Les", "Majak"}));
}

// Started a while after the level is shown, each visit's route still plays: eight seconds into the
// second visit the lantern's last loop ends in the other order.
TEST(PlaythroughLes, EachRoutePlaysWhenEverItStarts) {
    struct Row {
        const char* marker;
        route::RouteState before;
        bool (*play)(Harness&);
        const char* label;
    };
    const Row rows[] = {{"Planina", route::kAfterThePlain, &route::lesToNora, "KorenVchazi"},
                        {"Nora", route::kAfterTheBurrow, &route::lesToMajak, "SkretOdchazi"}};
    for (const Row& row : rows) {
        // Two rows by two delays make four runs, each with a harness of its own. The routes wait
        // for frames and labels instead of fixed times, which is what lets them begin this late.
        for (const double lateMs : {3000.0, 8000.0}) {
            SCOPED_TRACE(std::string(row.marker) + " " + std::to_string(lateMs));
            Harness h;
            ASSERT_TRUE(enterLes(h, row.marker, [&] { route::setRouteState(row.before); })) << h.report();
            h.rt.stepFor(lateMs);
            ASSERT_TRUE(row.play(h));
            route::expectExit(h, "Les", row.label);
        }
    }
}

TEST(PlaythroughLes, TheMenuAndThePlainGiveTheSameArrivalAndTheBurrowItsOwn) {
    struct Row {
        const char* marker;
        int skret, pesD, pesNora, muzik;
        bool beetles;
    };
    // The empty marker has the same numbers as "Planina". From the burrow the gnome, the dog and
    // the little man stand at other frames, and the beetles are still.
    for (const Row& row : {Row{"Planina", 2, 2, 1, 1, true}, Row{"", 2, 2, 1, 1, true}, Row{"Nora", 3, 1, 3, 6, false}}) {
        SCOPED_TRACE(row.marker);
        Harness h;
        auto level = enterLes(h, row.marker);
        ASSERT_TRUE(level) << h.report();
        EXPECT_EQ(level->animSkret->currentFrame(), row.skret);
        EXPECT_EQ(level->animPesD->currentFrame(), row.pesD);
        EXPECT_EQ(level->animPesNora->currentFrame(), row.pesNora);
        EXPECT_EQ(level->animMuzik->currentFrame(), row.muzik);
        EXPECT_EQ(layerMovie(*level, "Brouci")->isPlaying(), row.beetles);
        EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Les"});
        EXPECT_EQ(level->hubky.size(), Les::kMaxHubky);
        // These four start switched off, which is why tests that touch the pipe, the tobacco, the
        // dog or the burrow directly call enableSensor first.
        for (const char* off : {"Pes", "Nora", "Fajfka", "Tabak"}) EXPECT_FALSE(h.sensor(off)->enabled()) << off;
        for (const char* on : {"BG", "Vetev", "Hnizdo", "Lampion", "Muzik", "Rolnicka1", "Rolnicka2"})
            EXPECT_TRUE(h.sensor(on)->enabled()) << on;
        // Child 0 is drawn behind its siblings. The background's hot spot has to lie there, or it
        // would cover the others and take their touches.
        EXPECT_EQ(h.sensor("BG")->displayObject().parent()->getChildIndex(&h.sensor("BG")->displayObject()), 0);
        EXPECT_TRUE(h.sensor("Vetev")->cursor().empty());
    }
}

TEST(PlaythroughLes, EachEntryLeavesByEitherExitAndOdchodIsOnlyTheWalk) {
    struct Row {
        const char* marker;
        const char* label;
        double time;
        const char* scene;
    };
    // Both markers are crossed with both labels, so the exit is shown to depend on the label
    // alone: even an arrival from the burrow can go straight back into it.
    for (const Row& row : {Row{"Planina", "KorenVchazi", 1.3, "Nora"}, Row{"Planina", "SkretOdchazi", 0.8, "Majak"},
                           Row{"Nora", "KorenVchazi", 1.3, "Nora"}, Row{"Nora", "SkretOdchazi", 0.8, "Majak"}}) {
        SCOPED_TRACE(std::string(row.marker) + " " + row.label);
        Harness h;
        auto level = enterLes(h, row.marker);
        ASSERT_TRUE(level) << h.report();
        // Only the growth of this number matters, so fades recorded while the level was being
        // entered don't disturb the check.
        const std::size_t fades = h.record.fades.size();
        // "Odchod" starts the leaving walk only, whose end leaves by "SkretOdchazi".
        h.sendLabel("Odchod");
        EXPECT_EQ(h.record.fades.size(), fades) << "no exit";
        EXPECT_EQ(level->animSkret->currentFrame(), 4);
        EXPECT_EQ(level->animPesD->currentFrame(), 7);
        // Takes the gnome off his leaving walk at frame 4. Left running, its end could send
        // "SkretOdchazi" by itself and spoil the rows that test the other exit.
        level->animSkret->gotoAndStop(3);
        h.sendLabel(row.label);
        h.expectExitFade(row.time, row.scene, "Les", true);
        ASSERT_TRUE(h.runUntilLevel(row.scene)) << h.report();
        EXPECT_EQ(h.global().lastScenePosition, "Les");
    }
}

// ----------------------------------------------------------------------------- drags, drops and taps

// The item drags by id, their drops and the taps: suite PlaythroughLesTouch.

TEST(PlaythroughLesTouch, ABellOnTheBranchHangsAndTheOtherThenComesBack) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    look(h, *level, 0);
    TimelineMovie* branch = layerMovie(*level, "RolnickaVetev");
    ASSERT_TRUE(branch);
    // Kept as the base for the later checks: hanging a bell moves the branch on by exactly one
    // frame, and a second bell must not move it again.
    const int branchFrame = branch->currentFrame();
    // Dropped on the nest, not on "Vetev": both hot spots count as the branch for a bell.
    h.drag("Rolnicka2", "Hnizdo", DropRule::RaisedByPicture);
    EXPECT_EQ(count(h.record.soundNames(), "Les/RolnickaVzani"), 1);
    EXPECT_EQ(count(h.record.soundNames(), "Les/Rolnicka1bE10"), 1);
    EXPECT_EQ(level->animRolNaVetvi, level->animRol2);
    EXPECT_EQ(level->animRol2->currentFrame(), 2);
    // A hung bell lies at the same place, scale and parent as one that fell home. Only its frame,
    // 2 instead of 1, its switched-off hot spot and animRolNaVetvi tell the two apart.
    EXPECT_DOUBLE_EQ(level->animRol2->x(), level->rol2X);
    EXPECT_DOUBLE_EQ(level->animRol2->y(), level->rol2Y);
    EXPECT_DOUBLE_EQ(level->animRol2->scaleX(), 1);
    EXPECT_EQ(level->animRol2->parent(), level->_layerScene.get());
    EXPECT_EQ(branch->currentFrame(), branchFrame + 1);
    EXPECT_FALSE(h.sensor("Rolnicka2")->enabled());
    EXPECT_TRUE(level->animStraka->isPlaying());
    EXPECT_FALSE(level->dragHolder());

    // The magpie held back at its first frame: the other bell on the branch only comes home.
    level->animStraka->gotoAndStop(1);
    h.drag("Rolnicka1", "Vetev", DropRule::RaisedByPicture);
    // The same sound belongs to hanging and to coming home, so the total is 2: one from the first
    // bell and one from this one.
    EXPECT_EQ(count(h.record.soundNames(), "Les/Rolnicka1bE10"), 2);
    EXPECT_EQ(level->animRolNaVetvi, level->animRol2);
    EXPECT_EQ(level->animRol1->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(level->animRol1->x(), level->rol1X);
    EXPECT_DOUBLE_EQ(level->animRol1->y(), level->rol1Y);
    EXPECT_TRUE(h.sensor("Rolnicka1")->enabled());
    EXPECT_FALSE(level->animStraka->isPlaying());
    EXPECT_EQ(branch->currentFrame(), branchFrame + 1);

    // The magpie's run lets the hung bell go; it grows back and its own label brings its hot spot.
    level->animStraka->play();
    ASSERT_TRUE(h.runUntilLabel("StrakaRolnicka")) << h.report();
    EXPECT_EQ(branch->currentFrame(), 1);
    EXPECT_FALSE(level->animRolNaVetvi);
    EXPECT_TRUE(level->animRol2->isPlaying());
    ASSERT_TRUE(h.runUntilLabel("RolnickaNarostla")) << h.report();
    EXPECT_TRUE(h.sensor("Rolnicka2")->enabled());
}

TEST(PlaythroughLesTouch, ItemsDroppedAnywhereButTheirTargetFallBackHome) {
    struct Row {
        const char* item;
        const char* to;
        bool taken;
    };
    // The pipe and the tobacco are also taken when they land on a bell's hot spot, just as on the
    // little man's own; "Lampion", "Vetev", "Hnizdo" and the background send them home.
    for (const Row& row : {Row{"Rolnicka1", "Lampion", false}, Row{"Rolnicka1", "BG", false},
                           Row{"Fajfka", "Muzik", true}, Row{"Fajfka", "Rolnicka1", true},
                           Row{"Fajfka", "Rolnicka2", true}, Row{"Fajfka", "Lampion", false},
                           Row{"Fajfka", "Vetev", false}, Row{"Tabak", "Rolnicka2", true},
                           Row{"Tabak", "Hnizdo", false}, Row{"Tabak", "BG", false}}) {
        SCOPED_TRACE(std::string(row.item) + " on " + row.to);
        Harness h;
        auto level = enterLes(h, "Planina");
        ASSERT_TRUE(level);
        look(h, *level, 0);
        h.global().enableSensor(row.item);
        const std::string item = row.item;
        std::shared_ptr<TimelineMovie> movie = item == "Fajfka" ? level->animFaja
                                               : item == "Tabak" ? level->animTabakZem
                                                                 : level->animRol1;
        // Read before the press, since the drag moves and scales the movie. Later these values are
        // what a return home is measured against.
        const double homeX = movie->x(), homeY = movie->y();
        if (std::string(row.to) == "BG") {
            // A spot of the picture where no other hot spot lies.
            h.pressAt(h.pointOf(row.item));
            ASSERT_TRUE(level->dragHolder());
            // Gives the lift time to run before the finger moves, so the item is dropped from a
            // full hold and the return of its scale to 1 is really tested.
            h.rt.stepFor(600);
            h.moveTo(h.aimedAt(stageOf(*level, 1500, 700), DropRule::RaisedByPicture));
            h.release();
        } else {
            h.drag(row.item, row.to, DropRule::RaisedByPicture);
        }
        EXPECT_FALSE(level->dragHolder());
        EXPECT_EQ(movie->parent(), level->_layerScene.get());
        EXPECT_EQ(movie->visible(), !row.taken);
        // A taken item is hidden and can't be picked up again, so the checks of home place, scale
        // and fall sound don't apply to it.
        if (row.taken) {
            EXPECT_FALSE(h.sensor(row.item)->enabled());
            continue;
        }
        EXPECT_DOUBLE_EQ(movie->x(), homeX);
        EXPECT_DOUBLE_EQ(movie->y(), homeY);
        EXPECT_DOUBLE_EQ(movie->scaleX(), 1);
        EXPECT_DOUBLE_EQ(movie->scaleY(), 1);
        EXPECT_TRUE(h.sensor(row.item)->enabled()) << "it can be taken again";
        const char* fall = item == "Fajfka" ? "Les/DymkaSpadnuti1E5" : item == "Tabak" ? "Les/Spadnuti4E8" : "Les/Rolnicka1bE10";
        EXPECT_EQ(count(h.record.soundNames(), fall), 1);
        // The little man stays at his first frame, which shows that he was given nothing.
        EXPECT_EQ(level->animMuzik->currentFrame(), 1);
    }
}

TEST(PlaythroughLesTouch, AnItemTakenBeforeItsLiftEndedIsLeftAsItWas) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    look(h, *level, 0);
    h.global().enableSensor("Fajfka");
    // The last argument keeps the hold very short, so the item reaches the little man while its
    // lift is still running.
    h.drag("Fajfka", "Muzik", DropRule::RaisedByPicture, 0.1);
    ASSERT_EQ(level->animMuzik->currentFrame(), 2);
    // Read after the drop. A lift still running would change them during the next second, even
    // though the pipe is no longer visible.
    const double scale = level->animFaja->scaleX(), y = level->animFaja->y();
    h.rt.stepFor(1000);
    EXPECT_DOUBLE_EQ(level->animFaja->scaleX(), scale) << "the lift stopped with the drag";
    EXPECT_DOUBLE_EQ(level->animFaja->y(), y);
}

TEST(PlaythroughLesTouch, ADropActsOnlyOnTheHotSpotOfTheItemHeld) {
    struct Row {
        const char* pressed;
        int holderId;
        bool drops;
    };
    // The ids that fit are 1 and 2 for the two bells, 3 for the tobacco and 4 for the pipe.
    // "Tabak" held as 3 is dropped, while "Tabak" held as 1 stays in the drag.
    for (const Row& row : {Row{"Rolnicka1", 1, true}, Row{"Rolnicka1", 2, false}, Row{"Rolnicka1", 3, false},
                           Row{"Rolnicka2", 2, true}, Row{"Rolnicka2", 4, false}, Row{"Tabak", 3, true},
                           Row{"Tabak", 1, false}, Row{"Fajfka", 4, true}, Row{"Fajfka", 3, false}}) {
        SCOPED_TRACE(std::string(row.pressed) + " held as " + std::to_string(row.holderId));
        Harness h;
        auto level = enterLes(h, "Planina");
        ASSERT_TRUE(level);
        look(h, *level, 0);
        h.global().enableSensor(row.pressed);
        h.press(row.pressed);
        ASSERT_TRUE(level->dragHolder());
        // dragHolder gives a const pointer, so the cast is needed to put a different id on the
        // item already held. The press itself gives it the id that fits.
        const_cast<platform::DisplayObjectContainer*>(level->dragHolder())->setId(row.holderId);
        h.release();
        EXPECT_EQ(level->dragHolder() == nullptr, row.drops);
        if (row.drops) continue;
        // The drag goes on: the finger that moves it still carries it.
        h.pressAt(h.pointOf(row.pressed));
        h.moveTo(platform::Point{100, 100});
        ASSERT_TRUE(level->dragHolder());
        platform::Point there{0, 0};
        // The holder's x and y are in the level's own coordinates, so the stage point has to be
        // converted before the two can be compared.
        level->globalToLocal(platform::Point{100, 100}, there);
        EXPECT_NEAR(level->dragHolder()->x(), there.x, 1e-6);
        EXPECT_NEAR(level->dragHolder()->y(), there.y, 1e-6);
        h.release();
    }
}

TEST(PlaythroughLesTouch, ADropCountsAfterAPanButATapDoesNot) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    look(h, *level, 0);
    // The press on the lantern pans the camera before it lifts: no tap.
    h.press("Lampion");
    // The finger goes 200 down and comes back to where it started. It lifts right on the lantern,
    // so only the pan can be the reason that no tap counts.
    h.moveTo(platform::Point{h.pointOf("Lampion").x, h.pointOf("Lampion").y + 200}, 8);
    h.moveTo("Lampion", 8);
    h.release();
    EXPECT_EQ(level->animLampion->speedUpExtra(), 0) << "a panned touch taps nothing";
    EXPECT_TRUE(h.record.voices.empty());
    // A bell held while the camera pans is still dropped when the finger lifts.
    const double focusY = cameraOf(*level)._focusY;
    h.press("Rolnicka1");
    ASSERT_TRUE(level->dragHolder());
    // Panning is switched on by hand while the bell is held, so that the move below shifts the
    // camera and carries the bell in one touch.
    level->setZoomEnabled(true);
    h.moveTo(platform::Point{h.pointOf("Rolnicka1").x, h.pointOf("Rolnicka1").y + 200}, 8);
    EXPECT_NE(cameraOf(*level)._focusY, focusY) << "the camera panned";
    h.release();
    EXPECT_FALSE(level->dragHolder());
    EXPECT_EQ(count(h.record.soundNames(), "Les/Rolnicka1bE10"), 1);
    EXPECT_DOUBLE_EQ(level->animRol1->x(), level->rol1X);
    // The same tap unpanned.
    h.tap("Lampion");
    // The counterpart to the panned touch: the lantern could be tapped all along, so the earlier
    // silence came from the pan.
    EXPECT_GT(level->animLampion->speedUpExtra(), 0);
    EXPECT_EQ(h.record.voices.size(), 1u) << "the gnome's don't-know line";
}

TEST(PlaythroughLesTouch, TheLittleManAnswersTapsOnlyAtFramesOneAndTwo) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    look(h, *level, 0);
    for (int frame = 1; frame <= 7; ++frame) {
        SCOPED_TRACE(frame);
        // Switched on again in each round, because the tap at frame 2 turns the hot spot off and
        // the later frames would then pass without being tested.
        h.global().enableSensor("Muzik");
        level->animMuzik->gotoAndStop(frame);
        // Fetched after the jump, since the inner movie belongs to the frame shown. Its playing
        // state is noted before the tap so that frames 3 to 7 can be shown to leave it alone.
        TimelineMovie* inner = firstChild(level->animMuzik.get());
        const bool innerWasPlaying = inner && inner->isPlaying();
        h.tap("Muzik");
        if (frame == 1) {
            EXPECT_EQ(level->animMuzik->currentFrame(), 1);
            ASSERT_TRUE(inner);
            EXPECT_TRUE(inner->isPlaying());
        } else if (frame == 2) {
            EXPECT_EQ(level->animMuzik->currentFrame(), 7);
            EXPECT_FALSE(h.sensor("Muzik")->enabled());
        } else {
            EXPECT_EQ(level->animMuzik->currentFrame(), frame);
            EXPECT_TRUE(h.sensor("Muzik")->enabled());
            if (inner) {
                EXPECT_EQ(inner->isPlaying(), innerWasPlaying);
            }
        }
    }
}

TEST(PlaythroughLesTouch, TheNestTapByTheMagpiesFrame) {
    struct Row {
        int straka;
        bool bellHangs;
        bool strakaPlays, perchedPlays, nestPlays;
    };
    // The rows sit on the edges of the ranges. At frame 1 a hanging bell starts the magpie, and
    // without one the perched magpie is hurried; the nest moves at 13 and 142 but not at 12 or
    // 143.
    for (const Row& row : {Row{1, true, true, false, false}, Row{1, false, false, true, false},
                           Row{12, false, false, false, false}, Row{13, false, false, false, true},
                           Row{142, true, false, false, true}, Row{143, false, false, false, false}}) {
        SCOPED_TRACE(row.straka);
        Harness h;
        auto level = enterLes(h, "Planina");
        ASSERT_TRUE(level);
        ASSERT_TRUE(level->animStrakaSedici) << "the art reported the perched magpie";
        look(h, *level, 0);
        level->animStraka->gotoAndStop(row.straka);
        // Set directly and not by a drag, because dropping a bell on the branch starts the magpie
        // by itself and the tap's own effect couldn't be seen.
        if (row.bellHangs) level->animRolNaVetvi = level->animRol1;
        h.tap("Hnizdo");
        EXPECT_EQ(level->animStraka->isPlaying(), row.strakaPlays);
        EXPECT_EQ(level->animStrakaSedici->isPlaying(), row.perchedPlays);
        if (row.perchedPlays) {
            EXPECT_GT(level->animStrakaSedici->speedUpExtra(), 0);
        }
        EXPECT_EQ(layerMovie(*level, "Hnizdo")->isPlaying(), row.nestPlays);
    }
}

TEST(PlaythroughLesTouch, TheDogPantsOncePerTimerAndGoesIntoTheBurrowOnceItIsOpen) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    // Has to come before the tap that starts the timer, or its length would be unknown and the two
    // clock steps below would prove nothing.
    h.fixRandom({0.5}); // the pant's timer: 1 s
    h.global().enableSensor("Pes");
    level->animPesD->gotoAndStop(2);
    h.tap("Pes");
    EXPECT_FALSE(level->bStek) << "not standing: nothing";
    EXPECT_FALSE(h.record.hasSound("Les/PesDycha"));
    level->animPesD->gotoAndStop(3);
    h.tap("Pes");
    h.tap("Pes");
    ASSERT_TRUE(pantOf(*level));
    EXPECT_GT(pantOf(*level)->speedUpExtra(), 0);
    EXPECT_EQ(count(h.record.soundNames(), "Les/PesDycha"), 1) << "once while the timer runs";
    EXPECT_TRUE(level->bStek);
    // 900 ms is short of the one-second timer and the next 200 ms bring the total to 1100, so the
    // flag must fall between the two checks.
    h.advanceWallClock(900);
    EXPECT_TRUE(level->bStek);
    h.advanceWallClock(200);
    EXPECT_FALSE(level->bStek);
    h.tap("Pes");
    EXPECT_EQ(count(h.record.soundNames(), "Les/PesDycha"), 2);
    EXPECT_EQ(level->animPesD->currentFrame(), 3);

    // With the burrow open, either hot spot sends him in, whatever he shows.
    for (const char* hotSpot : {"Pes", "Nora"}) {
        SCOPED_TRACE(hotSpot);
        level->animPesD->gotoAndStop(5);
        // Both hot spots are switched on again in each pass, since the first tap turns off the
        // pair. Frame 5 is neither his standing frame nor 4, so reaching 4 can come only from the
        // tap.
        h.global().enableSensor("Pes");
        h.global().enableSensor("Nora");
        h.tap(hotSpot);
        EXPECT_EQ(level->animPesD->currentFrame(), 4);
        EXPECT_FALSE(h.sensor("Pes")->enabled());
        EXPECT_FALSE(h.sensor("Nora")->enabled());
    }
}

TEST(PlaythroughLesTouch, TwoTapsOnTheFireflySoundTwice) {
    Harness h;
    auto level = enterLes(h, "Nora");
    ASSERT_TRUE(level);
    // The firefly's hot spot doesn't exist at the start of the visit, so the sensor is looked up
    // anew until it is found.
    ASSERT_TRUE(h.runUntil([&] { return h.sensor("Svetlucha") != nullptr; }, "the firefly", 600));
    EXPECT_TRUE(h.sensor("Svetlucha")->enabled());
    look(h, *level, 0);
    h.tap("Svetlucha");
    h.tap("Svetlucha");
    // The first tap sets the flag but leaves the hot spot working, so a second one is heard as
    // well.
    EXPECT_TRUE(level->bOdlet);
    EXPECT_EQ(count(h.record.soundNames(), "Les/SvetluskaOdlet"), 2);
}

// ----------------------------------------------------------------------------- the mushrooms

TEST(PlaythroughLes, AMushroomStartsOnlyInsideItsWindow) {
    struct Row {
        double dx, dy;
        bool starts;
    };
    // The touch must be less than 40 to either side, less than 100 above and less than 200 below
    // the mushroom's own point, with the limits themselves outside. {39, 199} starts it; {40, -99}
    // fails by its width alone.
    const Row rows[] = {{0, 0, true},    {39, 0, true},    {-39, 0, true},  {40, 0, false}, {-40, 0, false},
                        {0, -99, true},  {0, -100, false}, {0, 199, true},  {0, 200, false}, {39, 199, true},
                        {-39, -99, true}, {40, -99, false}};
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    // A mushroom of the bottom row, with no other within reach.
    const auto& hubka = level->hubky.at(4);
    TimelineMovie* wobble = firstChild(hubka.get());
    ASSERT_TRUE(wobble);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + ", " + std::to_string(row.dy));
        // Stops the wobble left over from the row before; otherwise a row that should start
        // nothing would find the movie still playing.
        wobble->gotoAndStop(1);
        level->vyplasHouby(hubka->x() + row.dx, hubka->y() + row.dy);
        EXPECT_EQ(wobble->isPlaying(), row.starts);
    }
}

TEST(PlaythroughLes, ThePressAndTheReleaseOfOneTouchEachStartleTheMushroomsNearThem) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    look(h, *level, -1);
    level->setZoomEnabled(false); // the finger's move must not pan the picture
    const auto& a = level->hubky.at(0);
    const auto& b = level->hubky.at(13);
    const auto& between = level->hubky.at(8);
    // 40 above the mushroom's point is well inside its window, which reaches almost 100 upwards.
    h.pressAt(stageOf(*level, a->x(), a->y() - 40));
    EXPECT_TRUE(firstChild(a.get())->isPlaying());
    EXPECT_FALSE(firstChild(b.get())->isPlaying());
    h.moveTo(stageOf(*level, b->x(), b->y() - 40));
    EXPECT_FALSE(firstChild(b.get())->isPlaying()) << "moves startle nothing";
    h.release();
    EXPECT_TRUE(firstChild(b.get())->isPlaying());
    // This one stands between the two touched points, so it would have started if the path of the
    // finger counted and not just its ends.
    EXPECT_FALSE(firstChild(between.get())->isPlaying());
}

TEST(PlaythroughLes, TheListHoldsAtMostThirtyFiveMushroomsInGroupOrder) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level);
    // The pack carries exactly the thirty-five, in group order.
    std::vector<platform::DisplayObject*> expected;
    // Walks the groups in the order the list must have, and the children of each in their own
    // order, so the comparison below checks order as well as number.
    for (const char* group : {"Hubky1", "Hubky2", "Hubky3", "Hubky4"})
        for (const auto& child : dynamic_cast<platform::DisplayObjectContainer*>(
                                     level->_layerScene->getChildByName(group))->children())
            expected.push_back(child.get());
    ASSERT_EQ(expected.size(), Les::kMaxHubky);
    ASSERT_EQ(level->hubky.size(), Les::kMaxHubky);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(level->hubky[i].get(), expected[i]) << i;

    // A thirty-sixth mushroom at the end of the last group is never tested.
    auto* last = dynamic_cast<platform::DisplayObjectContainer*>(level->_layerScene->getChildByName("Hubky4"));
    std::shared_ptr<pellimor::TimelineObject> extra = pellimor::Assets::getTimelineObject("LesHubka");
    extra->setX(850);
    extra->setY(600);
    last->addChild(extra);
    // Adding a child doesn't by itself change the list; initHouby has to read the groups again.
    // The newcomer is last in order, so it is the one left out.
    level->initHouby();
    EXPECT_EQ(level->hubky.size(), Les::kMaxHubky);
    // The tap lands exactly on the new mushroom's own point, so distance can't be why it stays
    // still.
    h.tapAt(stageOf(*level, 850, 600));
    EXPECT_FALSE(firstChild(extra.get())->isPlaying());

    // With fewer in the picture the list holds just those, and touches reach only them.
    auto* second = dynamic_cast<platform::DisplayObjectContainer*>(level->_layerScene->getChildByName("Hubky2"));
    while (second->numChildren() > 4) second->removeChildAt(second->numChildren() - 1, true);
    last->removeChild(extra.get(), true);
    level->initHouby();
    EXPECT_EQ(level->hubky.size(), Les::kMaxHubky - 5);
    // Touches each mushroom at its own point and checks them in a second pass, as one touch may
    // start neighbours too.
    for (const auto& hubka : level->hubky) level->vyplasHouby(hubka->x(), hubka->y());
    for (const auto& hubka : level->hubky) EXPECT_TRUE(firstChild(hubka.get())->isPlaying());
    h.tap("Lampion");
    h.tap("Muzik");
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST(PlaythroughLes, LeavingInTheMiddleOfADragThePantsTimerOrTheCamerasMove) {
    for (const char* when : {"lifting", "held", "pant", "camera"}) {
        SCOPED_TRACE(when);
        Harness h;
        auto level = enterLes(h, "Planina");
        ASSERT_TRUE(level);
        look(h, *level, 0);
        const std::string moment = when;
        if (moment == "lifting" || moment == "held") {
            h.press("Rolnicka2");
            ASSERT_TRUE(level->dragHolder());
            // 200 ms is meant to fall inside the lift and 700 ms after it, so the level is
            // unloaded once with the lift running and once with the item simply held.
            h.rt.stepFor(moment == "lifting" ? 200 : 700);
        } else if (moment == "pant") {
            h.global().enableSensor("Pes");
            level->animPesD->gotoAndStop(3);
            h.tap("Pes");
            ASSERT_TRUE(level->bStek);
        } else {
            h.sendLabel("Odchod");
        }
        // The test still holds its own pointer to the level, so the object outlives the unloading
        // and its fields can be read afterwards.
        h.global().unloadScene();
        // The pant's timer follows the wall clock and the movements follow the frames. Both are
        // run on, to give anything left behind by the level a chance to act.
        h.advanceWallClock(2000);
        h.rt.stepFor(1000);
        EXPECT_TRUE(level->isDisposed());
        if (moment == "pant") {
            // Only the timer's end clears this flag, so finding it still set shows that the
            // callback didn't touch the unloaded level.
            EXPECT_TRUE(level->bStek) << "the timer came after the level had gone";
        }
        // The finger is still down from the press, and lifting it now, with no level to take the
        // drop, has to pass without harm.
        if (moment == "lifting" || moment == "held") h.release();
        EXPECT_FALSE(level->_layerScene);
        EXPECT_FALSE(level->animStrakaSedici);
    }
}

} // namespace
