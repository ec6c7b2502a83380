// The whole visual stack on the offscreen GL driver: framework, overlay, screenshot.
#include "platform/display/Display.h"
#include "platform/display/Framework.h"
#include "platform/display/Quad.h"
#include "platform/display/SdlPointerInput.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/gpu/SdlGlContext.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Picture.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "platform/runtime/SdlRuntime.h"
#include "support/GpuFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;

namespace {
// Encodes a square of one colour, given as 0xRRGGBBAA. It checks with EXPECT because ASSERT
// returns without a value, which a function with a result cannot do.
std::vector<std::uint8_t> png(std::uint32_t rgba, int size) {
    Picture pic = testsupport::makePicture(size, size, [&](int, int) { return rgba; });
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(pic.encodePng(bytes, error)) << error;
    return bytes;
}
} // namespace

TEST(GlDisplay, OverlayDrawsAboveTheFrameworkAndTheScreenshotHoldsTheFrame) {
    HeadlessRuntime rt(64, 48);
    Display::Options o;
    // Without captured frames writeScreenshotPng has nothing to write.
    o.captureFrames = true;
    std::string error;
    auto display = Display::create(rt, o, error);
    ASSERT_TRUE(display) << error;
    Framework& fw = display->framework();
    fw.stage().setColor(0x202020);
    // Covers the left half of the 64 x 48 view, over the stage's dark grey.
    fw.stage().addChild(std::make_shared<Quad>(32, 48, 0xFF0000));
    fw.start();

    Overlay& ov = display->overlay();
    std::vector<std::uint8_t> blue = png(0x0000FFFF, 4), green = png(0x00FF00FF, 16);
    auto b = ov.imageFromBytes(blue.data(), blue.size(), TextureSmoothing::None);
    // The 4-pixel picture grows to 16, so it covers x 24 to 40 and y 0 to 16.
    b->setScale(4);
    b->setX(24); // overlaps the red quad from x 24 to 32
    ov.root().addChild(b);
    auto figure = std::make_shared<Sprite>();
    figure->setY(24);
    // With the figure at (44, 24) the green fill covers x 44 to 60 and y 24 to 40.
    figure->setX(44);
    auto fill = ov.imageFromBytes(green.data(), green.size(), TextureSmoothing::None);
    auto mask = std::make_shared<Quad>(16, 16);
    // Halving the mask's width leaves x 44 to 52 visible. The mask is a child of the same figure,
    // so it shares the fill's coordinates.
    mask->setScaleX(0.5); // only the left half of the fill shows
    figure->addChild(fill);
    figure->addChild(mask);
    fill->setMask(mask);
    ov.root().addChild(figure);

    rt.step(3);
    // The process id keeps test runs going on at the same time from writing to one file.
    auto file =
        std::filesystem::temp_directory_path() / ("pellimor-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(display->writeScreenshotPng(file.string(), error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes are already in memory, so the file can go before any check below ends the test
    // early.
    std::filesystem::remove(file);
    Picture shot;
    ASSERT_TRUE(Picture::decode(bytes.data(), bytes.size(), shot, error)) << error;
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    EXPECT_EQ(shot.pixel(10, 30), 0xFF0000FFu); // the stage's quad
    EXPECT_EQ(shot.pixel(28, 8), 0x0000FFFFu);  // the overlay above it
    // Right of the red quad, below the blue picture and left of the figure, so only the background
    // is left.
    EXPECT_EQ(shot.pixel(40, 40), 0x202020FFu); // the stage's colour
    EXPECT_EQ(shot.pixel(48, 30), 0x00FF00FFu); // inside the mask
    // Within the fill's x 44 to 60 but past the mask's edge at 52, so the background shows
    // through.
    EXPECT_EQ(shot.pixel(56, 30), 0x202020FFu); // outside it

    // Lost while running: the framework and the overlay draw nothing until a new context exists,
    // then the built-in pictures come back from their kept data.
    display->gpu().loseContext();
    // A step without a context has to pass without drawing or failing.
    rt.step();
    ASSERT_TRUE(display->gpu().createContext());
    rt.step();
    ASSERT_TRUE(display->writeScreenshotPng(file.string(), error)) << error;
    std::ifstream again(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_TRUE(Picture::decode(bytes.data(), bytes.size(), shot, error)) << error;
    // One pixel from each overlay picture, the second also showing that the masked figure draws
    // again in the new context.
    EXPECT_EQ(shot.pixel(28, 8), 0x0000FFFFu);
    EXPECT_EQ(shot.pixel(48, 30), 0x00FF00FFu);
}

TEST(GlDisplay, NullRendererWritesNoScreenshot) {
    HeadlessRuntime rt(64, 48);
    Display::Options o;
    o.nullRenderer = true;
    o.captureFrames = true;
    std::string error;
    auto display = Display::create(rt, o, error);
    ASSERT_TRUE(display) << error;
    rt.step();
    // The path could not be written either, but the message has to name the missing frame, which
    // is the real cause here.
    EXPECT_FALSE(display->writeScreenshotPng("/nonexistent/x.png", error));
    EXPECT_NE(error.find("no frame was captured"), std::string::npos);
}

TEST(GlDisplay, AttachesToTheSdlRuntimesWindowAndTakesItsPointerEvents) {
    SdlRuntime::Options ro;
    ro.width = 96;
    ro.height = 64;
    ro.headless = true;
    ro.handleSignals = false;
    ro.windowFlags = SDL_WINDOW_OPENGL;
    // SDL applies the GL attributes when it creates a window, so they have to be set before that
    // and not after the runtime is built.
    ro.beforeWindow = [] { SdlGlContext::setAttributes(); };
    SdlRuntime runtime(ro);
    Display::Options o;
    // The display draws into the runtime's window instead of an offscreen surface of its own.
    o.window = runtime.window();
    o.captureFrames = true;
    std::string error;
    auto display = Display::create(runtime, o, error);
    ASSERT_TRUE(display) << error;
    // The hook refers to display, so events may be processed only while display exists. Its result
    // tells the runtime whether the event was pointer input.
    runtime.addEventHook([&](const SDL_Event& e) { return display->pointerInput().handle(e); });
    Framework& fw = display->framework();
    fw.start();
    // As large as the window, so the press at (10, 10) is sure to hit it and the pixel read at the
    // end lies inside it.
    auto q = std::make_shared<Quad>(96, 64, 0x00FF00);
    fw.stage().addChild(q);
    int touches = 0;
    q->addEventListener(TouchEvent::TOUCH, ListenerId{&touches}, [&](Event&) { ++touches; });
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // Ties the press to the runtime's window, as a real event would be.
    press.button.windowID = runtime.windowId();
    press.button.x = 10;
    press.button.y = 10;
    // SDL copies the event into its queue; nothing handles it until run() polls.
    SDL_PushEvent(&press);
    runtime.run(2);
    // One press gives one delivery, which shows the whole path from the SDL queue through the hook
    // and the touch processor to the quad.
    EXPECT_EQ(touches, 1);
    auto file =
        std::filesystem::temp_directory_path() / ("pellimor-rt-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(display->writeScreenshotPng(file.string(), error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    Picture shot;
    ASSERT_TRUE(Picture::decode(bytes.data(), bytes.size(), shot, error)) << error;
    // Read from the captured frame, so the window's context did draw the stage.
    EXPECT_EQ(shot.pixel(50, 30), 0x00FF00FFu);
}
