// Shape buffers are checked before they reach the GPU: an index at or above its vertex count is a
// format error of the pack.
#include "game/core/AssetsWorld.h"

#include "packer/ArchiveWriter.h"

#include <gtest/gtest.h>

using namespace pellimor;

// Loads level "Nora" with two shape buffers from an archive and compares the result for in-range
// and out-of-range indexes. The first buffer is good in each case, so "shape buffer 1" in the
// message shows that buffers count from 0. An expected error is announced before the preload runs.
TEST(ShapeBufferCheck, AnIndexPastItsVertexBufferStopsTheLoaderWithItsMessage) {
    struct Case {
        std::vector<std::uint16_t> indices;
        std::string fatal; // empty: loads
    };
    const Case cases[] = {
        {{0, 1, 2}, ""},
        {{0, 1, 3}, "[ASSETS] shape buffer 1: index 3 at or above its vertex count 3"},
        {{0, 65535, 1}, "[ASSETS] shape buffer 1: index 65535 at or above its vertex count 3"},
    };
    for (const Case& c : cases) {
        assetstest::World w;
        if (!c.fatal.empty()) w.expectError(c.fatal);
        // Six floats make one vertex, so 6 * 4 gives four vertices and 6 * 3 gives three: index 3
        // fits this buffer but not the next.
        const packer::PackWriter::ShapeBuffer good{std::vector<float>(6 * 4, 1.0f), {0, 1, 2, 3}};
        const packer::PackWriter::ShapeBuffer checked{std::vector<float>(6 * 3, 1.0f), c.indices};
        packer::ArchiveWriter archive;
        archive.add("P", assetstest::packOf("Nora").shapeBuffers({good, checked}).bytes());
        Assets::addAssetFileToPreloadQue("P");
        w.writeArchive(archive);
        w.assets().preloadFiles();
        w.frames(6);
        if (c.fatal.empty()) {
            EXPECT_EQ(w.fatal(), "");
            EXPECT_EQ(Assets::mLevels.at("Nora")->indexBuffers.size(), 2u);
        } else {
            EXPECT_NE(w.fatal().find(c.fatal), std::string::npos) << w.fatal();
            EXPECT_TRUE(Assets::mLevels.at("Nora")->indexBuffers.empty()) << "the level keeps no bad buffer";
        }
    }
}
