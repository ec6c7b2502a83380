// Arbitrary bytes through the pack loader on the null backends: with the first byte odd, the rest is
// the whole expansion archive (every entry its index names is queued); with it even, the rest is one
// level pack inside a well-formed archive. The loader may report errors; it must not crash, hang or
// leak.
#include "Main.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "display/Debug.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/SubTexture.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/io/MemoryStream.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellimor {
// The loader's private state the input loop looks at.
struct AssetsTestAccess {
    static bool stopped(const Assets& a) { return a.bStopped; }
};
} // namespace pellimor

namespace {

using namespace pellimor;

constexpr const char* kPackage = "com.brackenfold.fuzz";
constexpr std::size_t kHeapBytes = 1u << 20;

// What stays from input to input: the runtime, the null GPU, the display framework and Main. The
// archive is handed to the loader in memory; nothing is written to disk.
struct World {
    platform::HeadlessRuntime rt;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<Main> main;

    World() {
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{std::string(AndroidCommon::EXTENSION_ID),
                                                       std::string(AndroidPermissions::EXTENSION_ID),
                                                       std::string(GoogleExtension::EXTENSION_ID)});
        host->answer(GoogleExtension::EXTENSION_ID, "getPackageName", std::string(kPackage));
        gpu = std::make_unique<platform::GpuContext>(std::make_unique<platform::NullBackend>(256, 256),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        main = std::make_unique<Main>(rt);
        setTraceSink([](const std::string&) {});
        Debug::setConsoleSink([](std::string_view) {});
        platform::diagnostics::setErrorSink([](const std::string&) {});
        // A small heap, made anew for every input: allocations beyond it are errors the loader
        // reports.
        Assets::heap().setCapacity(kHeapBytes);
    }
};

World& world() {
    static World w;
    return w;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World& w = world();
    const bool wholeArchive = data[0] & 1;
    ++data;
    --size;
    std::vector<std::uint8_t> archive;
    if (!wholeArchive) {
        put32(archive, 1);
        archive.push_back(1);
        archive.push_back(0);
        archive.push_back('P');
        put32(archive, 0);
        put32(archive, static_cast<std::uint32_t>(size));
    }
    archive.insert(archive.end(), data, data + size);

    try {
        Assets& assets = Assets::instance();
        Assets::useArchive(std::make_unique<platform::MemoryStream>(std::move(archive),
                                                                     platform::ByteOrder::LittleEndian));
        assets.preloadFiles([] {});
        int queued = 0;
        for (const auto& [name, offset] : Assets::OBBFileOffset) {
            (void)offset;
            if (++queued > 8) break;
            Assets::addAssetFileToPreloadQue(name);
        }
        assets.preloadFiles();
    } catch (...) {
        // Reported by the loader; what matters is what follows.
    }
    for (int i = 0; i < 40; ++i) {
        w.rt.advanceClock(16);
        w.rt.runFrame();
        const Assets& assets = Assets::instance();
        // A stopped loader reads nothing more: an error ends the input at once.
        if (AssetsTestAccess::stopped(assets) || (assets.isNotPreloading() && Assets::queue().empty() && i > 2))
            break;
    }
    w.rt.completions().clear();
    Assets::resetForTests();
    platform::Image::clearPool();
    platform::SubTexture::clearPool();
    Main::resetForTests();
    return 0;
}
