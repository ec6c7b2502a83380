#pragma once
// A world for the timeline and sound manager tests: the shared test world (a headless runtime and
// the lines and errors the game writes) whose frame clock the tests advance by exact amounts, the
// null GPU backend under a display framework, a mixer on the null audio output, the hub with a
// recording scene, and the registry filled by hand with sprite definitions written by the pack
// writer, strings, sounds and shapes.
#include "core/Assets.h"
#include "core/AssetsPerLevel.h"
#include "core/Global.h"
#include "core/IAnimLabelTarget.h"
#include "display/Debug.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineShape2.h"
#include "display/TimelineSprite.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/Sound.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "support/TestWorld.h"
#include "support/ToneMp3.h"
#include "trace.h"

#include "packer/Bytes.h"
#include "packer/SpriteDefinitionWriter.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace timelinetest {

using Writer = packer::SpriteDefinitionWriter;
using packer::Placement;

inline constexpr std::uint8_t kImage = 0;
inline constexpr std::uint8_t kTimeline = 1;
inline constexpr std::uint8_t kShape = 2;

// Stands in for the scene: records what the hub forwards, and runs the test's reactions.
class RecordingScene : public pellimor::IAnimLabelTarget {
public:
    struct Label {
        platform::DisplayObjectContainer* anim;
        std::string label;
        int frameWhenReported; // the movie's current frame when the label arrived
    };
    std::vector<Label> labels;
    std::vector<std::shared_ptr<platform::DisplayObject>> named;
    std::function<void(platform::DisplayObjectContainer*, const std::string&)> onLabel;
    std::function<void(const std::shared_ptr<platform::DisplayObject>&)> onNamed;

    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override {
        auto* movie = dynamic_cast<pellimor::TimelineMovie*>(anim);
        labels.push_back({anim, label, movie ? movie->currentFrame() : -1});
        if (onLabel) onLabel(anim, label);
    }
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override {
        named.push_back(object);
        if (onNamed) onNamed(object);
    }
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> out;
        for (const auto& l : labels)
            out.push_back(l.label);
        return out;
    }
    int namedCount(const std::string& name) const {
        int n = 0;
        for (const auto& o : named)
            if (o->name() == name) ++n;
        return n;
    }
};

class World : public testsupport::TestWorld {
public:
    platform::NullBackend* backend = nullptr;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    platform::NullAudioOutput* out = nullptr;
    std::unique_ptr<platform::Mixer> mixer;
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();

    World() {
        backend = new platform::NullBackend(800, 600);
        gpu = std::make_unique<platform::GpuContext>(std::unique_ptr<platform::RenderBackend>(backend),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        auto output = std::make_unique<platform::NullAudioOutput>();
        out = output.get();
        mixer = std::make_unique<platform::Mixer>(rt.completions(), std::move(output));
        pellimor::Global::instance();
        pellimor::Global::currentScene = scene;
    }

    ~World() {
        resetStatics();
        mixer.reset();
        framework.reset();
        gpu.reset();
    }

    // Every class-wide table, pool and value the timelines and the hub keep.
    static void resetStatics() {
        pellimor::Hvezdy::resetForTests();
        pellimor::Global::resetForTests();
        pellimor::Assets::resetForTests();
        pellimor::TimelineMovie::resetForTests();
        pellimor::TimelineSprite::resetForTests();
        pellimor::TimelineShape2::resetForTests();
        platform::Image::clearPool();
        platform::SubTexture::clearPool();
        platform::ColorMatrixFilter::clearPool();
    }

    // --- the registry -------------------------------------------------------------------------
    // A sprite definition in the heap under a timeline id (and a name, when given).
    pellimor::TimelineMemoryBlock define(std::uint16_t id, const packer::Bytes& bytes,
                                         const std::string& name = {}) {
        platform::MemoryHeap& heap = pellimor::Assets::heap();
        platform::MemoryBlock block = heap.allocFront(static_cast<std::uint32_t>(bytes.size()), "Test");
        if (!bytes.empty()) heap.write(block.head(), bytes.data(), bytes.size());
        pellimor::Assets::mDataBlocks.push_back(block);
        pellimor::TimelineMemoryBlock view(block.head(), block.length());
        pellimor::Assets::spriteDefinitions[id] = view;
        if (!name.empty()) {
            pellimor::Assets::mNamesByIDs[id] = name;
            pellimor::Assets::mIDsByNames[name] = id;
        }
        return view;
    }
    pellimor::TimelineMemoryBlock define(std::uint16_t id, const Writer& writer,
                                         const std::string& name = {}) {
        return define(id, writer.bytes(), name);
    }
    void string(std::uint8_t index, const std::string& text) { pellimor::Assets::mPoolStrings[index] = text; }

    // A decoded tone of `seconds` under a sound id and name; tones of one length share their samples.
    std::shared_ptr<platform::Sound> sound(std::int32_t id, const std::string& name, double seconds = 0.2) {
        static std::map<double, platform::Sound> tones;
        auto it = tones.find(seconds);
        if (it == tones.end())
            it = tones.emplace(seconds, platform::Sound(testsupport::encodeTone({.seconds = seconds}).bytes))
                     .first;
        auto s = std::make_shared<platform::Sound>(it->second);
        pellimor::Assets::mSounds[static_cast<std::size_t>(id)] = s;
        if (!name.empty()) pellimor::Assets::mSoundNameIDs[name] = id;
        return s;
    }

    // One shape buffer pair for a level: `vertices` vertices and the given indices, with copies kept
    // in memory as the loader keeps them.
    std::shared_ptr<pellimor::AssetsPerLevel> shapeBuffers(const std::string& level, int vertices,
                                                           const std::vector<std::uint16_t>& indices,
                                                           const std::vector<float>& vertexData = {}) {
        auto& record = pellimor::Assets::mLevels[level];
        if (!record) record = std::make_shared<pellimor::AssetsPerLevel>(level);
        std::vector<float> data = vertexData;
        data.resize(static_cast<std::size_t>(vertices) * 6, 1.0f);
        std::shared_ptr<platform::VertexBuffer> vb = platform::VertexBuffer::create(*gpu, vertices, 6, true);
        vb->upload(data.data(), data.size() * 4);
        std::shared_ptr<platform::IndexBuffer> ib =
            platform::IndexBuffer::create(*gpu, static_cast<int>(indices.size()), true);
        ib->upload(indices.data(), indices.size() * 2);
        record->vertexBuffers.push_back(vb);
        record->indexBuffers.push_back(ib);
        return record;
    }
    void defineShape(std::uint16_t id, const std::string& level, std::uint32_t buffer, std::uint32_t first,
                     std::uint32_t triangles) {
        pellimor::Assets::shape2Definitions[id] =
            pellimor::TimelineShape2Definition(level, buffer, first, triangles);
    }

    // --- handing out ---------------------------------------------------------------------------
    std::shared_ptr<pellimor::TimelineMovie> movie(std::uint32_t id, bool touchable = false) {
        return std::dynamic_pointer_cast<pellimor::TimelineMovie>(
            pellimor::Assets::getTimelineObjectByID(id, touchable));
    }
    std::shared_ptr<pellimor::TimelineSprite> sprite(std::uint32_t id, bool touchable = false) {
        return std::dynamic_pointer_cast<pellimor::TimelineSprite>(
            pellimor::Assets::getTimelineObjectByID(id, touchable));
    }

    // --- time ----------------------------------------------------------------------------------
    // One tick of the frame clock of exactly `seconds`.
    void tick(double seconds) { rt.juggler().advanceTime(seconds); }
    // `n` ticks of the stage's 60 a second.
    void ticks(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            tick(seconds);
    }

    int busyVoices() const { return mixer->busyVoices(); }
};

// The ids of the children of a container, bottom to top.
inline std::vector<int> childIds(const platform::DisplayObjectContainer& c) {
    std::vector<int> ids;
    for (const auto& child : c.children())
        ids.push_back(child->id());
    return ids;
}

// The message of what `fn` raises, or "" when it raises nothing.
template <class F> std::string raised(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace timelinetest
