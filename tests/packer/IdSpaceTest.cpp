// The id spaces of the shared level and the others, and definitions that collide.
#include "PackerTestSupport.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Error.h"
#include "packer/IdSpace.h"
#include "packer/Level.h"

#include <gtest/gtest.h>

#include <functional>

using namespace packer;

namespace {
// Runs `body`, expecting an Error whose message holds every one of `parts`.
void expectError(const std::function<void()>& body, std::initializer_list<const char*> parts) {
    // Only packer::Error is caught here. An exception of another type passes through to the test
    // framework, which fails the test with it.
    try {
        body();
        // Reached only when the body returns normally. ADD_FAILURE records the failure without
        // leaving the test, so later checks still run. It quotes the first part, so the list must
        // hold at least one.
        ADD_FAILURE() << "no error; expected one with \"" << *parts.begin() << "\"";
    } catch (const Error& e) {
        // The parts are looked up one by one, so their order in the list need not be their order
        // in the message.
        for (const char* p : parts)
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
    }
}
// One pixel is enough wherever a test is about ids or names and the content of the image plays no
// role.
Picture pixel() {
    return Picture::solid(1, 1, {});
}
} // namespace

TEST(PackerIds, RangesSplitAtTheSharedBounds) {
    struct Case {
        IdKind kind;
        unsigned bound, capacity;
    };
    // The upper end of a range is exclusive. For sounds the shared range is 0 to 399 and the other
    // range 400 to 892, so no id falls between them or into both.
    for (Case c : {Case{IdKind::Image, 1300, 12384}, Case{IdKind::Timeline, 600, 2968},
                   Case{IdKind::Shape, 100, 3662}, Case{IdKind::Sound, 400, 893}}) {
        IdRange shared = idRange(c.kind, true), level = idRange(c.kind, false);
        EXPECT_EQ(shared.first, 0u);
        EXPECT_EQ(shared.end, c.bound);
        EXPECT_EQ(level.first, c.bound);
        EXPECT_EQ(level.end, c.capacity);
    }
}

TEST(PackerIds, AutomaticIdsStartAtTheLevelsRange) {
    // The name alone decides which range a level gets: "Univerzal" draws from the shared one,
    // another name such as "Nora" from the one above it.
    Level uni("Univerzal"), nora("Nora");
    // The shared level leaves id 0 free: the game looks names its tables lack up as id 0.
    EXPECT_EQ(uni.atlas("U").image("a", pixel()), 1);
    EXPECT_EQ(uni.timeline("T").id(), 1);
    EXPECT_EQ(uni.shape("S").id(), 1);
    EXPECT_EQ(uni.sound("s", {}), 1);
    // Id 0 is held back from automatic numbering only. Asked for by number, it is accepted.
    EXPECT_EQ(uni.atlas("U2").image("zero", pixel(), 0), 0);
    EXPECT_EQ(nora.atlas("N").image("a", pixel()), 1300);
    EXPECT_EQ(nora.timeline("T").id(), 600);
    EXPECT_EQ(nora.shape("S").id(), 100);
    EXPECT_EQ(nora.sound("s", {}), 400);
    // Automatic ids pass over ids given by number.
    nora.timeline("Given", 601);
    // Nora holds 600 from "T" and 601 from "Given", so the next free id is 602.
    EXPECT_EQ(nora.timeline("Next").id(), 602);
}

TEST(PackerIds, IdsOutsideTheLevelsRange) {
    Level uni("Univerzal"), nora("Nora");
    // Messages give the range with both ends included, so the exclusive end 600 shows up as 599.
    expectError([&] { uni.timeline("T", 600); },
                {"timeline id 600", "outside the range of level Univerzal", "0 to 599"});
    expectError([&] { nora.timeline("T", 599); }, {"timeline id 599", "600 to 2967"});
    expectError([&] { nora.atlas("N").image("a", pixel(), 12384); }, {"image id 12384", "1300 to 12383"});
    expectError([&] { nora.shape("S", 99); }, {"shape id 99", "100 to 3661"});
    expectError([&] { uni.sound("s", {}, 400); }, {"sound id 400", "0 to 399"});
    // The outermost ids still belong to the range: 892 is one below the sound capacity of 893, and
    // 99 one below the shape bound of 100.
    EXPECT_NO_THROW(nora.sound("last", {}, 892));
    EXPECT_NO_THROW(uni.shape("last", 99));
}

TEST(PackerIds, ALevelRunsOutOfIds) {
    Level nora("Nora");
    // The counter only makes the names differ; the ids are automatic. The 493 rounds use up 400 to
    // 892.
    for (unsigned i = 400; i < 893; ++i)
        nora.sound("s" + std::to_string(i), {});
    expectError([&] { nora.sound("one more", {}); },
                {"level Nora has no free sound id", "sound \"Nora/one more\"", "400 to 892"});
    Level uni("Univerzal");
    // Starts at 1 because 99 automatic ids, 1 to 99, are all there are. The 100th request fails
    // although id 0 is unused, and the message still names the full range from 0.
    for (unsigned i = 1; i < 100; ++i)
        uni.shape("s" + std::to_string(i));
    expectError([&] { uni.shape("one more"); }, {"no free shape id", "0 to 99"});
}

TEST(PackerIds, DefinitionsThatCollide) {
    Level nora("Nora");
    Atlas& atlas = nora.atlas("N");
    atlas.image("a", pixel(), 1400);
    // The names differ, so the id is the only thing that can collide. The message has to name both
    // owners.
    expectError([&] { atlas.image("b", pixel(), 1400); },
                {"image id 1400", "both image \"Nora/a\" and image \"Nora/b\""});
    // Image names are qualified by the level and not by the atlas, so "a" collides across two
    // atlases of Nora. No id is given here, which leaves the name as the only cause.
    expectError([&] { nora.atlas("N2").image("a", pixel()); }, {"image \"Nora/a\" is defined twice"});
    expectError([&] { nora.atlas("N"); }, {"two atlases named \"N\""});
    nora.timeline("T");
    expectError([&] { nora.timeline("T"); }, {"two timelines named \"T\""});
    nora.timeline("U", 700);
    expectError([&] { nora.timeline("V", 700); },
                {"timeline id 700", "both timeline \"U\" and timeline \"V\""});
    nora.shape("S");
    expectError([&] { nora.shape("S"); }, {"two shapes named \"S\""});
    nora.sound("s", {});
    expectError([&] { nora.sound("s", {}); }, {"two sounds named \"s\""});
    // Loops and raw blocks are defined without an id here, so only their names are tested for
    // collisions.
    nora.soundLoop("l", {});
    expectError([&] { nora.soundLoop("l", {}); }, {"two sound loops named \"l\""});
    nora.rawBlock("r", {});
    expectError([&] { nora.rawBlock("r", {}); }, {"two raw data blocks named \"r\""});
}

TEST(PackerIds, ALevelCannotTakeNamesTheSharedLevelHolds) {
    // The game's name tables and texture table are global: these names would replace the shared
    // level's entries while both are loaded.
    auto withShared = [](const std::function<void(Level&)>& level) {
        // Each call builds a new archive, so a collision in one case leaves nothing behind for the
        // next.
        ArchiveBuilder archive;
        Level& uni = archive.level("Univerzal");
        uni.atlas("Atlas").image("a", pixel());
        uni.timeline("Menu").frame();
        uni.soundLoop("Loop", {});
        // The callback runs after the shared level is filled. An error from the callback or from
        // bytes() below leaves the lambda the same way and reaches expectError.
        level(archive.level("Nora"));
        return archive.bytes();
    };
    expectError([&] { withShared([](Level& l) { l.timeline("Menu").frame(); }); },
                {"timeline \"Menu\" of level Nora has the name of a timeline of Univerzal"});
    expectError([&] { withShared([](Level& l) { l.soundLoop("Loop", {}); }); }, {"sound loop \"Loop\""});
    expectError([&] { withShared([](Level& l) { l.atlas("Atlas").image("b", pixel()); }); },
                {"atlas \"Atlas\""});
    // Two ordinary levels reuse the same ids and names: they are never loaded together.
    EXPECT_NO_THROW(withShared([](Level& l) {
        l.timeline("Scene").frame();
        l.atlas("LevelAtlas").image("a", pixel());
    }));
}

TEST(PackerIds, StringPoolAndSoundGroupsOverflow) {
    ArchiveBuilder archive;
    Level& uni = archive.level("Univerzal");
    TimelineFrame& shared = uni.timeline("Labels").frame();
    // The shared level takes 200 slots of the string pool. Nora's labels are counted on top of
    // these, which leaves her 55.
    for (int i = 0; i < 200; ++i)
        shared.label("u" + std::to_string(i));
    Level& nora = archive.level("Nora");
    TimelineFrame& frame = nora.timeline("Scene").frame();
    for (int i = 0; i < 55; ++i)
        frame.label("n" + std::to_string(i)); // 255 slots, indexes 0 to 254
    frame.label("u7");                        // the shared level's text: no new slot
    // The archive can be built more than once: this call succeeds, and the one after the next
    // label sees the changed frame.
    EXPECT_NO_THROW(archive.bytes());
    frame.label("one more");
    // Frames and ops are counted from 1 in this message. The 55 "n" labels and "u7" are ops 1 to
    // 56, so the label that overflows is op 57.
    expectError([&] { archive.bytes(); }, {"timeline \"Scene\" of level Nora, frame 1, op 57",
                                           "more string pool entries than the 255 slots"});

    Level alone("Les");
    for (int i = 1; i <= 255; ++i)
        alone.soundGroup("g" + std::to_string(i));
    alone.timeline("T").frame();
    // packs() builds a single level without an archive. 255 sound groups still fit, and the 256th
    // below does not.
    EXPECT_NO_THROW(alone.packs());
    alone.soundGroup("g256");
    expectError([&] { alone.packs(); }, {"more sound group entries"});
}

TEST(PackerIds, UnknownNamesInFrames) {
    Level nora("Nora");
    TimelineFrame& f = nora.timeline("Scene").frame();
    // Placing an unknown name raises nothing yet. Names are resolved when the packs are built, so
    // only packs() is wrapped in expectError.
    f.place(ObjectRef::image("Nora/Missing"), 0);
    expectError([&] { nora.packs(); },
                {"timeline \"Scene\" of level Nora, frame 1, op 1", "unknown image \"Nora/Missing\""});
    // A new level for each case, because the faulty op stays in its frame and would make the next
    // packs() fail for the old reason.
    Level les("Les");
    les.timeline("Scene").frame().startSound(SoundRef::byName("Nothing"));
    expectError([&] { les.packs(); }, {"unknown sound \"Nothing\""});
    Level majak("Majak");
    majak.timeline("Scene").frame().place(ObjectRef::shape("Nothing"), 0);
    expectError([&] { majak.packs(); }, {"unknown shape \"Nothing\""});
    Level empty("Konec");
    // Never calling frame() leaves the timeline without frames. This is why other tests add an
    // empty frame to timelines they want to build.
    empty.timeline("Nothing");
    expectError([&] { empty.packs(); }, {"timeline \"Nothing\" of level Konec has no frames"});
}
