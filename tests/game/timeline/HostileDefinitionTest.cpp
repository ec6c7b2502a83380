// Small damaged definitions that would make unbounded work: a frame count far beyond the stream,
// scenes that seek backwards from label handlers, timelines nested in their own frames. A build and
// a seek each have a budget; past it they stop with an error, as a nesting too deep does.
#include "support/TimelineWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pellimor;
using timelinetest::Placement;
using timelinetest::raised;
using timelinetest::World;
using timelinetest::Writer;

namespace {

// Every object the registry's pools hold for timeline ids.
std::size_t pooledTimelineObjects() {
    std::size_t n = 0;
    for (const auto& pool : Assets::mPoolTimelineObjects)
        n += pool.size();
    return n;
}

packer::Bytes fromBase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    packer::Bytes out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t v = alphabet.find(c);
        if (v == std::string::npos) continue; // padding
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return out;
}

// The world the timeline fuzz target builds: strings "a".."f", timeline 601 (a movie with a named
// child "e" and a label "f"), 602 (a sprite with shape 100 and an image), and a scene that seeks
// from labels "a" and "b", disposes at "d" and removes a named child "c".
struct HostileWorld : World {
    HostileWorld() {
        const char* strings[] = {"a", "b", "c", "d", "e", "Univerzal/Snd", "Fx", "f"};
        for (std::uint8_t i = 0; i < 8; ++i)
            string(i, strings[i]);
        define(601, packer::Bytes{3, 0, 7, 10, 4, 0x14, 5, 0, 0, 0, 4, 7, 128, 2, 0, 0, 0, 128, 3, 0, 0, 128, 0});
        define(602, packer::Bytes{1, 0, 1, 100, 0, 0, 0, 2, 1, 0x14, 5, 1, 0, 0, 128, 0});
        shapeBuffers("Univerzal", 3, {0, 1, 2});
        defineShape(100, "Univerzal", 0, 0, 1);
        scene->onLabel = [](platform::DisplayObjectContainer* anim, const std::string& label) {
            auto* movie = dynamic_cast<TimelineMovie*>(anim);
            if (!movie) return;
            if (label == "a") movie->gotoAndStop(2);
            if (label == "b") movie->gotoAndPlay(1);
            if (label == "d") movie->dispose();
        };
        scene->onNamed = [](const std::shared_ptr<platform::DisplayObject>& object) {
            if (object->name() == "c") object->removeFromParent(true);
            if (object->name() == "e") object->setVisible(false);
        };
    }

    // What the fuzz target does with a movie: play, seek, step, speed up, pause, stop. Every error
    // raised is collected.
    void script(const std::shared_ptr<TimelineMovie>& movie, std::uint8_t s) {
        auto attempt = [&](auto&& fn) {
            const std::string e = raised(fn);
            if (!e.empty()) raisedErrors.push_back(e);
        };
        for (int i = 0; i < 3; ++i)
            tick(0.05);
        attempt([&] { movie->gotoAndStop(1 + s % 7); });
        attempt([&] { movie->gotoAndPlay(1 + (s >> 3) % 5); });
        tick(0.2);
        attempt([&] { movie->gotoAndPlay("a"); });
        attempt([&] { movie->gotoAndStop("f"); });
        attempt([&] { movie->nextFrame(); });
        attempt([&] { movie->prevFrame(); });
        attempt([&] { movie->play(); });
        tick(0.1);
        attempt([&] { movie->speedUp(60, 0.5, s % 3 == 0 ? 0 : 30); });
        ticks(10);
        attempt([&] { movie->setFps(s >> 5); });
        tick(0.05);
        attempt([&] { movie->pause(0.1); });
        tick(0.15);
        attempt([&] { movie->stopAll(); });
    }

    bool anyError(const std::string& text) const {
        for (const auto& e : raisedErrors)
            if (e.find(text) != std::string::npos) return true;
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> raisedErrors;
};

} // namespace

// A movie that places itself in a later frame: every instance would add one more at each tick.
TEST(HostileDefinition, ASeventyByteDefinitionIsRefusedWithoutGrowingThePools) {
    HostileWorld w;
    w.expectError("places timeline 600 inside itself");
    const packer::Bytes input = fromBase64(
        "LQQtBAAeAB5HARQFAAAAAVkCAQAJAAAgCAUDAQYJAgCABAEeMh8KBQEUBQAAAAFYAgMACQAAIAgeACMKAAAACwAAAP+ABAA=");
    ASSERT_EQ(input.size(), 71u);
    w.define(600, packer::Bytes(input.begin() + 1, input.end()));
    std::shared_ptr<TimelineMovie> movie;
    const std::string built = raised([&] { movie = w.movie(600, input[0] & 1); });
    ASSERT_TRUE(movie) << built;
    auto holder = std::make_shared<platform::Sprite>();
    holder->addChild(movie);
    movie->setCursor("button");
    w.script(movie, input[0]);
    EXPECT_TRUE(w.anyError("null places timeline 600 inside itself"));
    EXPECT_LE(pooledTimelineObjects(), 64u) << "36,860 without the check";
    EXPECT_LE(Assets::mPoolImages[1300].size(), 64u);
}

TEST(HostileDefinition, ATimelinePlacedBelowAnInstanceOfItselfIsRefused) {
    World w;
    w.expectError("places timeline 600 inside itself");
    // 600 places 601 in its first frame; 601 places 600 in its second, from its own clock tick.
    w.define(600, Writer().placeObject(timelinetest::kTimeline, 601, 0).showFrame().showFrame().end());
    w.define(601, Writer().showFrame().placeObject(timelinetest::kTimeline, 600, 0).showFrame().end());
    std::shared_ptr<TimelineMovie> movie = w.movie(600);
    ASSERT_TRUE(movie);
    w.ticks(30);
    ASSERT_FALSE(w.errors.empty());
    EXPECT_NE(w.errors[0].find("places timeline 600 inside itself"), std::string::npos) << w.errors[0];
    EXPECT_EQ(Assets::mPoolTimelineObjects[600].size(), 1u);
    EXPECT_EQ(Assets::mPoolTimelineObjects[601].size(), 1u);
}

// Placements that fan out: 601 places 602 at `outer` depths, 602 places the sprite 603 at `inner`.
void defineFanOut(World& w, int outer, int inner) {
    Writer a, b;
    for (int i = 0; i < outer; ++i)
        a.placeObject(timelinetest::kTimeline, 602, static_cast<std::uint16_t>(i));
    for (int i = 0; i < inner; ++i)
        b.placeObject(timelinetest::kTimeline, 603, static_cast<std::uint16_t>(i));
    w.define(601, a.showFrame().end());
    w.define(602, b.showFrame().end());
    w.define(603, Writer().setFrameCount(1).show());
}

TEST(HostileDefinition, ABuildStopsAtItsObjectBudget) {
    {
        World w;
        defineFanOut(w, 100, 100); // 10,100 objects in one build
        const std::string error = raised([&] { Assets::getTimelineObjectByID(601, false); });
        EXPECT_NE(error.find("build past its budget of 8192 objects"), std::string::npos) << error;
        EXPECT_LE(pooledTimelineObjects(), 8192u + 1u);
    }
    {
        World w; // within the budget the build is whole
        defineFanOut(w, 20, 20);
        std::shared_ptr<TimelineObject> object;
        EXPECT_EQ(raised([&] { object = Assets::getTimelineObjectByID(601, false); }), "");
        ASSERT_TRUE(object);
        EXPECT_EQ(object->numChildren(), 20);
        EXPECT_EQ(pooledTimelineObjects(), 1u + 20u + 400u);
    }
}

TEST(HostileDefinition, ASeekStopsAtTheBudgetOfItsBuilds) {
    World w;
    defineFanOut(w, 100, 100);
    // 600: an empty first frame, then the fan-out; the seek to frame 2 builds it.
    w.define(600, Writer().showFrame().placeObject(timelinetest::kTimeline, 601, 0).showFrame().end());
    std::shared_ptr<TimelineMovie> movie = w.movie(600);
    ASSERT_TRUE(movie);
    const std::string error = raised([&] { movie->gotoAndStop(2); });
    EXPECT_NE(error.find("past its budget of 8192 objects"), std::string::npos) << error;
    EXPECT_LE(pooledTimelineObjects(), 8192u + 2u);
}

TEST(HostileDefinition, ABuildStopsAtItsOpcodeBudget) {
    World w;
    packer::Bytes longSprite{1, 0};
    longSprite.resize(2 + (4u << 20) + 16, 37); // "show" past the budget of 4,194,304 opcodes
    w.define(602, longSprite);
    EXPECT_EQ(raised([&] { w.sprite(602); }), "[sprite] null build past its budget of 4194304 opcodes");
}
