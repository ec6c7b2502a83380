#pragma once
// A world for the asset loader's tests: the shared test world (a headless runtime on a virtual
// clock, here stepped in whole milliseconds, and the lines and errors the game writes), the
// scripted native host with the three extensions, the null GPU backend under a display framework,
// Main, and an archive written with the pack writer into a temporary directory at the path Main
// builds.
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
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "trace.h"

#include "packer/ArchiveWriter.h"
#include "packer/PackWriter.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellimor {

// Reads the loader's private state.
struct AssetsTestAccess {
    static int uploads(const Assets& a) { return a.mNumTextureUploads; }
    static int decoders(const Assets& a) { return a.loadersCounter; }
    static bool frameDriven(const Assets& a) { return a.bProcessingCommands; }
    static bool stopped(const Assets& a) { return a.bStopped; }
    static bool waiting(const Assets& a) { return a.bPreloadWaiting; }
    // A pack is being read or a slice is scheduled.
    static bool reading(const Assets& a) { return a.fs != nullptr || a.tmProcess != 0; }
};

} // namespace pellimor

namespace assetstest {

inline constexpr const char* kPackage = "com.brackenfold.pellimor2";

using TempTree = ::TempDir;

class World : public testsupport::TestWorld {
public:
    TempTree dir;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    platform::NullBackend* backend = nullptr;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<pellimor::Main> main;

    explicit World(bool withFramework = true) {
        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(),
            std::vector<std::string>{std::string(pellimor::AndroidCommon::EXTENSION_ID),
                                     std::string(pellimor::AndroidPermissions::EXTENSION_ID),
                                     std::string(pellimor::GoogleExtension::EXTENSION_ID)});
        host->answer(pellimor::GoogleExtension::EXTENSION_ID, "getPackageName", std::string(kPackage));
        host->answer(pellimor::GoogleExtension::EXTENSION_ID, "getExternalStorageDirectory",
                     (dir.path / "external").string());
        host->answer(pellimor::GoogleExtension::EXTENSION_ID, "isGameHelperAvailable", true);
        rt.directories().setApplicationStorage(dir.path / "app");
        if (withFramework) {
            backend = new platform::NullBackend(800, 600);
            gpu = std::make_unique<platform::GpuContext>(std::unique_ptr<platform::RenderBackend>(backend),
                                                         &rt.completions());
            framework = std::make_unique<platform::Framework>(rt, *gpu);
        }
        main = std::make_unique<pellimor::Main>(rt);
    }

    ~World() {
        pellimor::Assets::resetForTests();
        platform::Image::clearPool();
        platform::SubTexture::clearPool();
        pellimor::Main::resetForTests();
        main.reset();
        pellimor::AndroidCommon::resetForTests();
        pellimor::AndroidPermissions::resetForTests();
        pellimor::GoogleExtension::resetForTests();
        host.reset();
        framework.reset();
        gpu.reset();
        pellimor::Debug::reset();
    }

    std::filesystem::path archivePath() const {
        return dir.path / "external" / "Android" / "obb" / kPackage /
               (std::string("main.2033000.") + kPackage + ".obb");
    }
    void writeArchive(const packer::ArchiveWriter& archive) {
        std::filesystem::create_directories(archivePath().parent_path());
        archive.writeFile(archivePath());
    }
    void writeArchiveBytes(const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(archivePath().parent_path());
        FILE* f = std::fopen(archivePath().c_str(), "wb");
        if (!f) throw std::runtime_error("cannot write the archive");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // One frame, the clock moved by whole milliseconds first.
    void frame(double ms) {
        rt.advanceClock(ms);
        rt.runFrame();
    }
    void frame() override { frame(16); }
    // Frames until the loader is idle and the queue empty (at most `limit`).
    void runUntilIdle(int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            frame();
            pellimor::Assets& a = pellimor::Assets::instance();
            if (a.isNotPreloading() && !pellimor::AssetsTestAccess::waiting(a) &&
                !pellimor::AssetsTestAccess::reading(a))
                return;
        }
    }

    pellimor::Assets& assets() { return pellimor::Assets::instance(); }

    std::string fatal() const { return framework ? framework->fatalErrorText() : std::string(); }
};

// A pack that names its level first.
inline packer::PackWriter packOf(const std::string& level) {
    packer::PackWriter p;
    p.useLevel(level);
    return p;
}

} // namespace assetstest
