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
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pellimor;

constexpr const char* kPackage = "com.brackenfold.fuzz";

struct World {
    platform::HeadlessRuntime rt;
    std::filesystem::path dir;
    std::filesystem::path archive;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<Main> main;

    World() {
        dir = std::filesystem::temp_directory_path() / ("pellimor-fuzz-assets-" + std::to_string(::getpid()));
        archive = dir / "external" / "Android" / "obb" / kPackage /
                  (std::string("main.2033000.") + kPackage + ".obb");
        std::filesystem::create_directories(archive.parent_path());
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{std::string(AndroidCommon::EXTENSION_ID),
                                                       std::string(AndroidPermissions::EXTENSION_ID),
                                                       std::string(GoogleExtension::EXTENSION_ID)});
        host->answer(GoogleExtension::EXTENSION_ID, "getPackageName", std::string(kPackage));
        host->answer(GoogleExtension::EXTENSION_ID, "getExternalStorageDirectory",
                     (dir / "external").string());
        rt.directories().setApplicationStorage(dir / "app");
        gpu = std::make_unique<platform::GpuContext>(std::make_unique<platform::NullBackend>(256, 256),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        main = std::make_unique<Main>(rt);
        setTraceSink([](const std::string&) {});
        Debug::setConsoleSink([](std::string_view) {});
        platform::diagnostics::setErrorSink([](const std::string&) {});
        // A small heap: allocations beyond it are errors the loader reports.
        Assets::heap().setCapacity(8u << 20);
    }

    void write(const std::uint8_t* data, std::size_t size) {
        FILE* f = std::fopen(archive.c_str(), "wb");
        if (!f) std::abort();
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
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
    if (wholeArchive) {
        w.write(data, size);
    } else {
        std::vector<std::uint8_t> archive;
        put32(archive, 1);
        archive.push_back(1);
        archive.push_back(0);
        archive.push_back('P');
        put32(archive, 0);
        put32(archive, static_cast<std::uint32_t>(size));
        archive.insert(archive.end(), data, data + size);
        w.write(archive.data(), archive.size());
    }

    try {
        Assets& assets = Assets::instance();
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
        if (Assets::instance().isNotPreloading() && Assets::queue().empty() && i > 2) break;
    }
    w.rt.completions().clear();
    Assets::resetForTests();
    platform::Image::clearPool();
    platform::SubTexture::clearPool();
    Main::resetForTests();
    return 0;
}
