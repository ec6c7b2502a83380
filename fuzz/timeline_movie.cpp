// Plays, seeks and steps a timeline object built from arbitrary definition bytes: the first input
// byte chooses seek targets, the rest is the sprite definition of timeline id 600 (its first two
// bytes the frame count, so that movies and sprites are both reached). The definition may place
// the fixed timelines 601 (a movie with a named child) and 602 (a sprite with a shape), images of
// any id (placeholders), shape 100, and itself. A scene answers labels and named children with
// seeks and removals, as scenes do. Nothing may crash, hang or trip a sanitizer; errors are
// expected and ignored.
#include "core/Assets.h"
#include "core/AssetsPerLevel.h"
#include "core/Global.h"
#include "core/IAnimLabelTarget.h"
#include "display/Debug.h"
#include "display/TimelineMovie.h"
#include "display/TimelineShape2.h"
#include "display/TimelineSprite.h"
#include "platform/display/Framework.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace pellimor;

namespace {

class Scene : public IAnimLabelTarget {
public:
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override {
        auto* movie = dynamic_cast<TimelineMovie*>(anim);
        if (!movie) return;
        if (label == "a") movie->gotoAndStop(2);
        if (label == "b") movie->gotoAndPlay(1);
        if (label == "d") movie->dispose();
    }
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override {
        if (object->name() == "c") object->removeFromParent(true);
        if (object->name() == "e") object->setVisible(false);
    }
};

struct Env {
    platform::HeadlessRuntime rt;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::shared_ptr<platform::Sprite> holder = std::make_shared<platform::Sprite>();
    std::optional<platform::MemoryBlock> block;

    Env() {
        setTraceSink([](const std::string&) {});
        Debug::setConsoleSink([](std::string_view) {});
        platform::diagnostics::setErrorSink([](const std::string&) {});
        gpu = std::make_unique<platform::GpuContext>(std::make_unique<platform::NullBackend>(),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        Global::instance();
        Global::currentScene = std::make_shared<Scene>();
        const char* strings[] = {"a", "b", "c", "d", "e", "Univerzal/Snd", "Fx", "f"};
        for (std::size_t i = 0; i < 8; ++i)
            Assets::mPoolStrings[i] = strings[i];
        // 601: three frames, a named child "e" and a label "f".
        define(601, {3, 0, 7, 10, 4, 0x14, 5, 0, 0, 0, 4, 7, 128, 2, 0, 0, 0, 128, 3, 0, 0, 128, 0});
        // 602: a sprite with shape 100 and an image.
        define(602, {1, 0, 1, 100, 0, 0, 0, 2, 1, 0x14, 5, 1, 0, 0, 128, 0});
        auto record = std::make_shared<AssetsPerLevel>("Univerzal");
        const float vertices[18] = {0, 0, 1, 1, 1, 1, 10, 0, 1, 1, 1, 1, 0, 10, 1, 1, 1, 1};
        const std::uint16_t indices[3] = {0, 1, 2};
        std::shared_ptr<platform::VertexBuffer> vb = platform::VertexBuffer::create(*gpu, 3, 6);
        vb->upload(vertices, sizeof vertices);
        std::shared_ptr<platform::IndexBuffer> ib = platform::IndexBuffer::create(*gpu, 3);
        ib->upload(indices, sizeof indices);
        record->vertexBuffers.push_back(vb);
        record->indexBuffers.push_back(ib);
        Assets::mLevels["Univerzal"] = record;
        Assets::shape2Definitions[100] = TimelineShape2Definition("Univerzal", 0, 0, 1);
    }

    void define(std::uint16_t id, const std::vector<std::uint8_t>& bytes) {
        platform::MemoryHeap& heap = Assets::heap();
        platform::MemoryBlock b = heap.allocFront(static_cast<std::uint32_t>(bytes.size()), "Univerzal");
        if (!bytes.empty()) heap.write(b.head(), bytes.data(), bytes.size());
        Assets::spriteDefinitions[id] = TimelineMemoryBlock(b.head(), b.length());
    }

    // Gives the fuzzed timeline's instances back and puts the new definition in place.
    void load(const std::uint8_t* data, std::size_t size) {
        holder->removeChildren(0, -1, true);
        for (const auto& object : Assets::mPoolTimelineObjects[600]) {
            object->removeFromParent(false);
            object->dispose();
        }
        Assets::mPoolTimelineObjects[600].clear();
        platform::MemoryHeap& heap = Assets::heap();
        if (block) heap.free(*block);
        block = heap.allocFront(static_cast<std::uint32_t>(size), "Fuzz");
        if (size) heap.write(block->head(), data, size);
        Assets::spriteDefinitions[600] = TimelineMemoryBlock(block->head(), block->length());
    }

    void tick(double seconds) { rt.juggler().advanceTime(seconds); }
};

template <class F> void attempt(F&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Env env;
    if (size < 1) return 0;
    const std::uint8_t script = data[0];
    env.load(data + 1, size - 1);
    std::shared_ptr<TimelineObject> object;
    attempt([&] { object = Assets::getTimelineObjectByID(600, script & 1); });
    if (!object) return 0;
    attempt([&] { env.holder->addChild(object); });
    attempt([&] { object->setCursor("button"); });
    if (auto movie = std::dynamic_pointer_cast<TimelineMovie>(object)) {
        for (int i = 0; i < 3; ++i)
            env.tick(0.05);
        attempt([&] { movie->gotoAndStop(1 + script % 7); });
        attempt([&] { movie->gotoAndPlay(1 + (script >> 3) % 5); });
        env.tick(0.2);
        attempt([&] { movie->gotoAndPlay("a"); });
        attempt([&] { movie->gotoAndStop("f"); });
        attempt([&] { movie->nextFrame(); });
        attempt([&] { movie->prevFrame(); });
        attempt([&] { movie->play(); });
        env.tick(0.1);
        attempt([&] { movie->speedUp(60, 0.5, script % 3 == 0 ? 0 : 30); });
        for (int i = 0; i < 10; ++i)
            env.tick(1.0 / 60);
        attempt([&] { movie->setFps(script >> 5); });
        env.tick(0.05);
        attempt([&] { movie->pause(0.1); });
        env.tick(0.15);
        attempt([&] { movie->stopAll(); });
        attempt([&] { TimelineMovie::toPool(movie); });
    } else {
        attempt([&] { object->init(); });
    }
    return 0;
}
