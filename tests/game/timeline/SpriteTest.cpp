// TimelineSprite builds, the cursor setter of the timeline objects, and the registry's choice of
// class and reuse of timeline objects and shapes.
#include "support/TimelineWorld.h"

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

using namespace pellimor;
using namespace timelinetest;

// Builds sprites from definitions written by hand and checks what the build leaves: children,
// flags, names and the messages of damaged input. A definition is written with Writer, stored
// under an id by w.define and then requested through w.sprite, w.movie or the Assets getters, so
// the define has to come before the request. The registry tests further down check which class a
// frame count leads to and when a free timeline object or shape is handed out again.
TEST(Sprite, BuildsItsFirstFrameOnceAndOnlyThat) {
    World w;
    w.string(1, "skipped");
    Writer def;
    def.placeObject(kImage, 1300, 0, Placement().at(3, 4)).label(1).labelCallback().stop().release();
    def.placeObject(kImage, 1301, 1).showFrame();
    // Image 1302 comes after the first showFrame, so it must not become a child. The count is set
    // to 1 by hand despite two shown frames, because the registry makes a sprite only for a count
    // of 1.
    def.placeObject(kImage, 1302, 2).showFrame().end().setFrameCount(1);
    w.define(600, def, "Still");
    auto s = w.sprite(600);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "Still");
    EXPECT_EQ(s->numChildren(), 2);
    EXPECT_EQ(s->childAt(0)->x(), 3);
    EXPECT_EQ(s->childAt(0)->id(), 0) << "a sprite does not stamp ids";
    EXPECT_TRUE(w.scene->labels.empty());
    EXPECT_EQ(w.rt.juggler().size(), 0u) << "a sprite has no clock";
    EXPECT_EQ(s->parent(), nullptr) << "cmdRelease is passed over";

    Writer empty;
    empty.showFrame().end();
    w.define(601, empty);
    EXPECT_EQ(w.sprite(601)->numChildren(), 0);
}

TEST(Sprite, TouchableHideAndShowAndTheRegistrysFlagAfterTheBuild) {
    World w;
    auto tex = platform::Texture::create(*w.gpu, 16, 16);
    Assets::mSubTextures[1300] = std::make_shared<platform::SubTexture>(tex);
    Assets::mSubTextures[1301] = std::make_shared<platform::SubTexture>(tex);
    Writer def;
    // The touchable opcode works forward: image 1300 was requested before it and stays
    // untouchable, image 1301 comes after it and is touchable. The hide opcode acts on the sprite
    // itself, not on the child placed just before it.
    def.placeObject(kImage, 1300, 0).touchable().placeObject(kImage, 1301, 1).hide().showFrame().end();
    w.define(600, def);
    auto s = w.sprite(600);
    EXPECT_FALSE(s->childAt(0)->touchable()) << "requested before cmdTouchable";
    EXPECT_TRUE(s->childAt(1)->touchable());
    EXPECT_FALSE(s->touchable()) << "the registry sets the flag after the build";
    EXPECT_FALSE(s->visible());

    Writer shown;
    // Hide and show within one frame: the later opcode decides, so the sprite ends up visible.
    shown.hide().show().showFrame().end();
    w.define(601, shown);
    // The second argument is the touchable flag of the request. Sprite 600 was requested without
    // it and came out untouchable.
    EXPECT_TRUE(w.sprite(601, true)->visible());
    EXPECT_TRUE(w.sprite(601, true)->touchable());
}

TEST(Sprite, ANamedChildIsReportedDuringTheBuildAndFoundByName) {
    World w;
    w.string(2, "door");
    std::shared_ptr<platform::DisplayObject> reported;
    platform::DisplayObjectContainer* parentWhenReported = nullptr;
    w.scene->onNamed = [&](const std::shared_ptr<platform::DisplayObject>& o) {
        reported = o;
        // The parent is read inside the callback, since a check after the build would pass even if
        // the child were reported first and inserted later.
        parentWhenReported = o->parent();
    };
    // String 2 has to be defined by now, because the opcode carries only the number and the name
    // "door" comes from the string table.
    w.define(600, Writer().placeNamed(2, kImage, 1300, 0, Placement().at(7, 0)).showFrame().end());
    auto s = w.sprite(600);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->name(), "door");
    EXPECT_EQ(parentWhenReported, s.get()) << "inserted and named before it is reported";
    EXPECT_EQ(reported->x(), 7);
    EXPECT_EQ(s->getChildByName("door"), reported.get());
    EXPECT_TRUE(w.sawLine("GLOBAL NAMED: door"));
}

TEST(Sprite, RebuildingAParentlessSpriteGivesEachChildOnce) {
    World w;
    // Image 1302 takes the place of 1300 at depth 0, so three image opcodes leave two children.
    w.define(600, Writer()
                      .placeObject(kImage, 1300, 0)
                      .placeObject(kImage, 1301, 1)
                      .replaceObject(kImage, 1302, 0)
                      .showFrame()
                      .end());
    auto s = w.sprite(600);
    ASSERT_EQ(s->numChildren(), 2);
    s->addChild(std::make_shared<platform::Quad>()); // a hot spot the scene hung in
    // A rebuild starts from an empty container. With the quad there are three children here; if
    // init() kept them, the two new ones would bring the count to 5 instead of 2.
    s->init();
    EXPECT_EQ(s->numChildren(), 2);
    // The sprite has no parent, so it counts as free and the registry returns the same instance,
    // built again.
    auto again = w.sprite(600);
    EXPECT_EQ(again, s);
    EXPECT_EQ(again->numChildren(), 2);
}

TEST(Sprite, OpcodesASpriteIgnoresArePassedOverWithTheirOperands) {
    World w;
    Writer def;
    // The ignored opcodes stand between two placements. If the operands of one were skipped by the
    // wrong length, the reader would take an operand byte for an opcode and miss the second image.
    def.placeObject(kImage, 1300, 0);
    // This move carries position, scale, skew and eight colour values, 14 floats in all, which the
    // sprite must step over without applying them.
    def.moveDepth(0, Placement().at(1, 2).scaled(2, 2).skewed(1, 1).coloured({1, 1, 1, 1, 0, 0, 0, 0}));
    // The sound opcodes appear with and without a group, because the group byte is present only
    // when the flag before it is 1 and both lengths have to be skipped.
    def.startSound(300, 1, 2, 3, 4).soundVBR(5, 6, 7).soundLNG(8, std::nullopt).soundVBR(9, 1, std::nullopt);
    def.soundLNG(10, 11).fps(33).fpsRange(34, 35).slowFps(36);
    def.placeObject(kImage, 1301, 1).showFrame().end();
    w.define(600, def);
    auto s = w.sprite(600);
    EXPECT_EQ(s->numChildren(), 2) << "every operand was passed over, so the last placement was read";
    EXPECT_TRUE(s->childAt(0)->transformationMatrix().isIdentity()) << "moves do nothing in a sprite";
    EXPECT_EQ(w.busyVoices(), 0);
}

TEST(Sprite, TheEndMarkerOrTheBlocksTailEndTheBuild) {
    World w;
    // The image behind the end marker must not be placed. No frame is shown, so the count is set
    // to 1 by hand to get a sprite.
    w.define(600, Writer().placeObject(kImage, 1300, 0).end().placeObject(kImage, 1301, 1).setFrameCount(1));
    EXPECT_EQ(w.sprite(600)->numChildren(), 1);
    w.define(601, Writer().placeObject(kImage, 1300, 0).setFrameCount(1)); // no cmdShowFrame, no end
    EXPECT_EQ(w.sprite(601)->numChildren(), 1);
}

TEST(Sprite, DamagedFirstFramesRaiseTheirMessages) {
    World w;
    auto cut = Writer().placeObject(kImage, 1300, 0, Placement().at(1, 1)).bytes();
    // The dropped byte is the last one of the y position, so the definition ends in the middle of
    // an operand.
    cut.resize(cut.size() - 1);
    // A definition opens with its frame count, low byte first. No frame was shown here, so the
    // count would be 0; this makes it 1.
    cut[0] = 1;
    struct Case {
        const char* what;
        packer::Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown opcode", Writer().raw(200).showFrame().end().bytes(),
         "[sprite] Broken UNKNOWN opcode: 200"},
        {"kind 5", Writer().placeObject(5, 1300, 0).showFrame().end().bytes(), "UNKNOWN OBJ"},
        {"truncated placement", cut, "[sprite] Broken truncated definition"},
        {"remove without child", Writer().removeDepth(1).showFrame().end().bytes(),
         "[sprite] Broken no child at depth 1"},
        {"replace without child", Writer().replaceObject(kImage, 1300, 0).showFrame().end().bytes(),
         "[sprite] Broken no child at depth 0"},
        {"insert above the count", Writer().placeObject(kImage, 1300, 3).showFrame().end().bytes(),
         "[sprite] Broken depth 3 above child count 0"},
        {"unknown timeline", Writer().placeObject(kTimeline, 900, 0).showFrame().end().bytes(),
         "Unknown TimelineObject: 900"},
    };
    // One sprite serves all cases. It is built from a valid definition and named first, because
    // the messages that start with "[sprite]" quote its name.
    auto s = TimelineSprite::fromPool(w.define(601, Writer().showFrame().end()));
    s->setName("Broken");
    for (const Case& c : cases) {
        const TimelineMemoryBlock bad = w.define(600, c.bytes);
        // Each reset must raise its own message although the one before it failed, so a failed
        // build may not leave anything that changes the next one.
        EXPECT_EQ(raised([&] { s->reset(bad); }), c.message) << c.what;
    }
}

TEST(Sprite, TheCursorReachesEveryLeafButNoTimelineObjectOnTheWay) {
    World w;
    w.define(601, Writer().placeObject(kImage, 1301, 0).showFrame().end());
    // Sprite 601 sits inside 600, which gives the cursor two levels to pass: image 1300 is a
    // direct leaf, image 1301 is reached only through the inner object.
    w.define(600, Writer().placeObject(kImage, 1300, 0).placeObject(kTimeline, 601, 1).showFrame().end());
    auto s = w.sprite(600);
    s->setCursor("button");
    EXPECT_EQ(s->cursor(), "");
    EXPECT_EQ(s->childAt(0)->cursor(), "button");
    // The cast relies on depth 1 holding the nested timeline object; placing the children in
    // another order would make it invalid.
    auto* inner = static_cast<TimelineObject*>(s->childAt(1));
    EXPECT_EQ(inner->cursor(), "");
    EXPECT_EQ(inner->childAt(0)->cursor(), "button");
}

TEST(Registry, TheFrameCountChoosesTheClassAndMoviesRunAt25) {
    World w;
    struct Case {
        std::uint16_t frames;
        bool sprite;
    };
    std::uint16_t id = 600;
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{7, false}}) {
        // Two frames are shown in every case while the stored count varies, so the choice of class
        // can only come from the count. A count of 0 gives a movie, not a sprite.
        w.define(id, Writer().showFrame().showFrame().end().setFrameCount(c.frames));
        auto object = Assets::getTimelineObjectByID(id);
        EXPECT_EQ(dynamic_cast<TimelineSprite*>(object.get()) != nullptr, c.sprite) << c.frames;
        if (auto* m = dynamic_cast<TimelineMovie*>(object.get())) {
            EXPECT_EQ(m->fps(), 25);
        }
        ++id;
    }
}

TEST(Registry, FreeTimelineObjectsComeBackNewestFirstReinitialisedAndShapesOldestFirst) {
    World w;
    w.define(600, Writer().showFrame().showFrame().showFrame().end(), "M");
    auto holder = std::make_shared<platform::Sprite>();
    auto first = w.movie(600);
    // Having a parent is what marks an object as in use. Without this line the next request for
    // 600 would return the same movie.
    holder->addChild(first);
    auto second = w.movie(600);
    holder->addChild(second);
    EXPECT_NE(first, second);
    // A frame at 25 fps lasts 0.04 s, so this tick is longer than one frame and the later check
    // for frame 1 shows a restart.
    w.tick(0.05);
    holder->removeChildren(0, -1, true);
    EXPECT_EQ(w.movie(600), second) << "newest free first";
    EXPECT_EQ(second->currentFrame(), 1) << "re-initialised";
    EXPECT_EQ(second->name(), "") << "its disposal cleared the name and nothing sets it again";
    EXPECT_EQ(w.movie(600, true), second) << "not placed: the same instance again";
    EXPECT_TRUE(second->touchable()) << "the new request's flag";

    auto level = w.shapeBuffers("Univerzal", 3, {0, 1, 2});
    w.defineShape(5, "Univerzal", 0, 0, 1);
    auto a = Assets::getTimelineShapeByID(5);
    holder->addChild(a);
    auto b = Assets::getTimelineShapeByID(5);
    holder->addChild(b);
    // Shapes are free again once they have left their parent; no disposal is asked for here,
    // unlike with the movies above.
    holder->removeChildren();
    EXPECT_EQ(Assets::getTimelineShapeByID(5), a) << "oldest free first";
}

TEST(Registry, AShapeDefinitionOutsideItsLevelsBuffersIsUnknown) {
    World w;
    // Six indexes make two triangles. A shape fits when first + 3 * triangles is at most 6: 3 + 3
    // * 1 = 6 passes, 3 + 3 * 2 = 9 does not.
    w.shapeBuffers("Les", 4, {0, 1, 2, 1, 2, 3});
    struct Case {
        const char* what;
        const char* level;
        std::uint32_t buffer, first, triangles;
        bool ok;
    };
    const Case cases[] = {
        {"fits exactly", "Les", 0, 0, 2, true},
        {"second triangle only", "Les", 0, 3, 1, true},
        {"run past the index buffer", "Les", 0, 3, 2, false},
        {"no such buffer", "Les", 1, 0, 1, false},
        {"level not loaded", "Nora", 0, 0, 1, false},
        {"huge run", "Les", 0, 0xFFFFFFFFu, 0xFFFFFFFFu, false},
    };
    std::uint16_t id = 100;
    for (const Case& c : cases) {
        w.defineShape(id, c.level, c.buffer, c.first, c.triangles);
        // The result is an empty string when nothing is thrown, so one comparison covers both the
        // good and the refused definitions.
        const std::string message = raised([&] { Assets::getTimelineShapeByID(id); });
        EXPECT_EQ(message, c.ok ? "" : "Unknown shape definition! " + std::to_string(id)) << c.what;
        ++id;
    }
}
