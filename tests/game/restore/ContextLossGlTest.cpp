// After a lost GPU context on OpenGL ES (Mesa's offscreen driver) the restore gives back the same
// picture: an image cut from a compressed atlas, a vector shape and the star field, read back
// before the loss and after the restore.
#include "game/scene/SceneWorld.h"

#include "display/Hvezdy.h"
#include "support/GpuFixtures.h"

#include "packer/StarField.h"

#include <gtest/gtest.h>

using namespace pellimor;

namespace {

// Runtime, GPU context and stage all take this size, so a pixel read back has the same coordinates
// as the point on the stage.
constexpr int W = 96, H = 64;

// Builds one level with a picture for each way of drawing that the test covers. Image colours are
// bytes from 0 to 255, while the polygon's are fractions from 0 to 1.
packer::ArchiveBuilder pictureArchive() {
    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    packer::Atlas& atlas = uni.atlas("UniAtlas");
    atlas.image("Gui/Red", packer::Picture::solid(16, 16, {255, 0, 0, 255}));
    atlas.image("Hvezdy/H0", packer::Picture::solid(8, 8, {255, 255, 255, 255}));
    uni.shape("Tri").polygon({{40, 4}, {90, 4}, {90, 40}}, {0, 1, 0, 1});
    uni.timeline("Pic")
        .frame()
        .place(packer::ObjectRef::image("Gui/Red"), 0, packer::Placement{}.at(4, 4))
        .place(packer::ObjectRef::shape("Tri"), 1);
    // Two still stars near the layer's pivot, which lies at the stage's centre.
    std::vector<packer::Star> stars(2);
    // Equal start and end heights and a rate of 0 keep each star in place. A moving star would
    // make the two pictures differ without any fault in the restore.
    stars[0] = {.x = 1480, .yStart = 1510, .yEnd = 1510, .phase = 0, .rate = 0, .size = 6};
    stars[1] = {.x = 1520, .yStart = 1515, .yEnd = 1515, .phase = 0, .rate = 0, .size = 6};
    uni.starField("Hvezdy/H0", stars);
    uni.sound("SkretLek01v0", scenetest::tone(0.2));
    return archive;
}

// Runs the real game object and framework on an offscreen context, with the archive in a temporary
// directory. The framework refers to the runtime and the context, so both have to outlive it.
class GlRestore : public ::testing::Test {
protected:
    platform::HeadlessRuntime rt{W, H};
    scenetest::TempTree dir;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<Main> main;

    void SetUp() override {
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{std::string(AndroidCommon::EXTENSION_ID),
                                                       std::string(AndroidPermissions::EXTENSION_ID),
                                                       std::string(GoogleExtension::EXTENSION_ID)});
        // Package name, storage directory and permission are answered before Main is built. The
        // first two have to agree with the path under which the archive is written below.
        host->answer(GoogleExtension::EXTENSION_ID, "getPackageName", std::string(scenetest::kPackage));
        host->answer(GoogleExtension::EXTENSION_ID, "getExternalStorageDirectory",
                     (dir.path / "external").string());
        host->answer(AndroidPermissions::EXTENSION_ID, "checkPermission", true);
        rt.directories().setApplicationStorage(dir.path / "app");
        setTraceSink([](const std::string&) {});
        Debug::setConsoleSink([](std::string_view) {});

        std::string error;
        gpu = testsupport::makeGlContext(W, H, error, &rt.completions());
        // Without a context nothing after this line can work, so the setup ends here with the
        // driver's message.
        ASSERT_TRUE(gpu) << error;
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        framework->stage().setStageSize(W, H);
        framework->start();
        rt.setFramework(framework.get());
        main = std::make_unique<Main>(rt);
        Global::main = main.get();

        const auto archive = dir.path / "external" / "Android" / "obb" / scenetest::kPackage /
                             (std::string("main.2033000.") + scenetest::kPackage + ".obb");
        // The archive must be on disk before the test starts its preload.
        std::filesystem::create_directories(archive.parent_path());
        pictureArchive().writeFile(archive);
    }
    void TearDown() override {
        // Taken down from the top: display objects and game state go while the framework exists,
        // the runtime forgets the framework before it is destroyed, and the context goes after
        // everything drawn with it.
        framework->stage().removeChildren();
        gametest::resetGameState();
        main.reset();
        host.reset();
        rt.setFramework(nullptr);
        framework.reset();
        gpu.reset();
        setTraceSink({});
        Debug::setConsoleSink(nullptr);
    }

    // Steps the runtime until the condition holds, at most limit times, so a stalled load fails
    // the test instead of hanging it. The condition is asked once more at the end, so success on
    // the last step still counts.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i)
            rt.step();
        return done();
    }
    // The stage as the framework draws it.
    testsupport::Pixels snapshot() {
        // The frame is drawn without being presented, so its pixels can be read before endFrame.
        // Presenting is switched on again for the steps that follow.
        framework->setPresentsFrame(false);
        framework->render();
        testsupport::Pixels px = testsupport::readPixels(*gpu);
        gpu->endFrame();
        framework->setPresentsFrame(true);
        return px;
    }
};

} // namespace

TEST_F(GlRestore, AtlasImagesShapesAndStarsDrawAsBeforeTheLoss) {
    Assets::addAssetFileToPreload("Univerzal");
    Assets::instance().preloadFiles([] {});
    ASSERT_TRUE(
        runUntil([] { return Assets::isFileLoaded("Univerzal") && Assets::instance().isNotPreloading(); }));
    ASSERT_FALSE(framework->hasFatalError()) << framework->fatalErrorText();
    TimelineShape2::registerPrograms(*gpu);

    // Stops the star field's own motion, so that steps before and after the loss cannot change the
    // picture.
    Hvezdy::speed = 0;
    std::shared_ptr<Hvezdy> stars = Assets::getHvezdy();
    framework->stage().addChild(stars);
    framework->stage().addChild(Assets::getTimelineObject("Pic"));
    rt.step(2);
    const testsupport::Pixels before = snapshot();
    // The shift drops the alpha byte and leaves red, green and blue. The image is placed at 4,4
    // and is 16 wide and high, so 10,10 lies well inside it.
    ASSERT_EQ(before.at(10, 10) >> 8, 0xFF0000u) << "the atlas image";
    // At x 85 the slanted edge runs at y = 4 + 45 / 50 * 36 = 36.4, so y 8 is inside the triangle.
    ASSERT_EQ(before.at(85, 8) >> 8, 0x00FF00u) << "the shape";
    // Counts pure white pixels in a window around the centre, x 18 to 77 and y 28 to 55, so the
    // test does not depend on exact star positions. Without this check, two pictures both lacking
    // stars would compare equal.
    int starPixels = 0;
    for (int y = H / 2 - 4; y < H / 2 + 24; ++y)
        for (int x = W / 2 - 30; x < W / 2 + 30; ++x)
            starPixels += (before.at(x, y) >> 8) == 0xFFFFFFu ? 1 : 0;
    ASSERT_GT(starPixels, 0) << "the stars";

    gpu->loseContext();
    rt.step(3);
    ASSERT_TRUE(gpu->createContext());
    EXPECT_FALSE(framework->isStarted()) << "stopped for the restore";
    // Both conditions are needed: the display must run again and the loader must have finished.
    ASSERT_TRUE(runUntil([&] { return framework->isStarted() && Assets::instance().isNotPreloading(); }));
    rt.step(2);
    const testsupport::Pixels after = snapshot();
    // Compares every pixel including alpha, not only the points sampled above.
    EXPECT_EQ(after.rgba, before.rgba) << "the same picture after the restore";
    EXPECT_FALSE(framework->hasFatalError()) << framework->fatalErrorText();
}
