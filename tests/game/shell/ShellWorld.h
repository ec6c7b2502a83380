#pragma once
// A world for the shell's tests: the shared test world (a headless runtime on a virtual clock and
// the lines and errors the game writes), a native host (the scripted one, or the desktop stand-in),
// the null GPU backend under a stopped display framework and the runtime's overlay, a mixer on the
// null audio output, temporary directories, and Main as the application makes it, with the loader
// screen's art built into the program. Nothing runs until a test calls start().
#include "Main.h"
#include "Pellimor2.h"
#include "States.h"
#include "app/Identity.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "gui/Menu.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/display/Framework.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/io/LocalStore.h"
#include "platform/native/DesktopExtensionHost.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "scenes/Scene.h"
#include "support/CornerImages.h"
#include "support/GameReset.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "trace.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Picture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace shelltest {

inline constexpr const char* kPackage = "com.brackenfold.pellimor2";
inline const std::string kCommon(pellimor::AndroidCommon::EXTENSION_ID);
inline const std::string kPermissions(pellimor::AndroidPermissions::EXTENSION_ID);
inline const std::string kGoogle(pellimor::GoogleExtension::EXTENSION_ID);

using TempTree = ::TempDir;

// The shared pack with the four corner images the scenes' covers use, and the title level.
inline packer::ArchiveBuilder makeArchive() {
    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    testsupport::addCornerImages(uni.atlas("UniAtlas"));
    packer::Level& logo = archive.level("Logo");
    logo.atlas("LogoAtlas").image("Bg", packer::Picture::solid(32, 32, {20, 40, 60, 255}));
    logo.timeline("SceneLogo").frame().place(packer::ObjectRef::image("Bg"), 0);
    return archive;
}

struct WorldOptions {
    int width = 1920;
    int height = 1080;
    bool desktopHost = false;    // the desktop stand-in instead of the scripted host
    bool archiveInPlace = true;  // the archive at the place Main looks
    bool wantLogin = false;      // the login store asks for the sign-in
    bool signInAvailable = true; // the scripted host's Play Games helper
};

class World : public testsupport::TestWorld {
public:
    TempTree dir;
    WorldOptions options;
    std::unique_ptr<platform::ExtensionHost> host;
    platform::ScriptedExtensionHost* scripted = nullptr;
    std::vector<std::string> toasts; // desktop host
    platform::NullBackend* backend = nullptr;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<platform::Overlay> overlay;
    std::unique_ptr<platform::Mixer> mixer;
    std::unique_ptr<pellimor::Main> main;

    // Log lines are kept without their stamp.
    explicit World(WorldOptions o = {})
        : TestWorld(Options{.width = o.width, .height = o.height, .unstampLog = true, .runLimit = 900}),
          options(o) {
        rt.directories().setApplicationStorage(dir.path / "app");
        rt.directories().setExternalRoot(dir.path / "external");

        if (o.desktopHost) {
            platform::DesktopExtensionSettings s;
            pellimor::Identity::apply(s);
            s.externalRoot = dir.path / "external";
            s.archiveSource = sourceArchivePath();
            s.copyChunkBytes = 512;
            s.toast = [this](const std::string& t, double) { toasts.push_back(t); };
            s.messageBox = [](const std::string&, const std::string&) { return false; };
            s.screenSaver = [](bool) {};
            s.log = [this](const std::string& l) { traceLines.push_back(l); };
            host = std::make_unique<platform::DesktopExtensionHost>(rt, std::move(s));
        } else {
            auto h = std::make_unique<platform::ScriptedExtensionHost>(
                rt.completions(), std::vector<std::string>{kCommon, kPermissions, kGoogle});
            h->answer(kGoogle, "getPackageName", std::string(kPackage));
            h->answer(kGoogle, "getExternalStorageDirectory", (dir.path / "external").string());
            h->answer(kGoogle, "isGameHelperAvailable", o.signInAvailable);
            h->answer(kPermissions, "checkPermission", true);
            h->answer(kCommon, "getResourceString", std::string("Really quit?"));
            scripted = h.get();
            host = std::move(h);
        }

        backend = new platform::NullBackend(o.width, o.height);
        gpu = std::make_unique<platform::GpuContext>(std::unique_ptr<platform::RenderBackend>(backend),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        overlay = std::make_unique<platform::Overlay>(rt, *gpu);
        rt.setFramework(framework.get());
        rt.setOverlay(overlay.get());
        mixer = std::make_unique<platform::Mixer>(rt.completions(),
                                                  std::make_unique<platform::NullAudioOutput>());

        if (o.archiveInPlace) writeArchive(makeArchive(), archivePath());
        if (o.wantLogin) pellimor::Main::GPSO().setBool("wantLogin", true);

        pellimor::Main::Services services;
        services.overlay = overlay.get();
        services.framework = framework.get();
        main = std::make_unique<pellimor::Main>(rt, services);
    }

    ~World() {
        if (const auto& root = main->root()) {
            root->removeFromParent(false);
            root->removeChildren();
        }
        gametest::resetGameState();
        main.reset();
        mixer.reset();
        host.reset();
        rt.setFramework(nullptr);
        rt.setOverlay(nullptr);
        overlay.reset();
        framework.reset();
        gpu.reset();
    }

    std::filesystem::path archivePath() const {
        return dir.path / "external" / "Android" / "obb" / kPackage /
               (std::string("main.2033000.") + kPackage + ".obb");
    }
    std::filesystem::path sourceArchivePath() const { return dir.path / "given.obb"; }
    static void writeArchive(const packer::ArchiveBuilder& archive, const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        archive.writeFile(path);
    }
    std::filesystem::path appFile(const std::string& name) const { return dir.path / "app" / name; }
    static std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // The runtime puts Main on its stage.
    void start() { main->addedToStage(); }
    // A frame `ms` after the last one, on the virtual clock.
    void frameAfter(double ms) {
        rt.advanceClock(ms);
        rt.runFrame();
    }
    // Runs the start-up until the title scene and the menu exist.
    bool runUntilStarted(int limit = 900) {
        return runUntil(
            [] {
                return pellimor::Global::currentScene && pellimor::Global::hasInstance() &&
                       pellimor::Global::instance().guiMenu;
            },
            limit);
    }

    pellimor::Global& global() { return pellimor::Global::instance(); }
    const std::shared_ptr<pellimor::Pellimor2>& root() const { return main->root(); }
    std::shared_ptr<pellimor::Scene> scene() const {
        return std::dynamic_pointer_cast<pellimor::Scene>(pellimor::Global::currentScene);
    }
    // The bar's mask's horizontal scale (-1 without a figure).
    double maskScale() const { return main->LoaderHouba ? main->LoaderHouba->getChildAt(2)->scaleX() : -1; }
    // The figure's frame shown now, 1 to 8 (0 when none or more than one shows, or no figure).
    int shownFrame() const {
        if (!main->LoaderHouba) return 0;
        int shown = 0;
        for (int i = 3; i <= 10; ++i)
            if (main->LoaderHouba->getChildAt(i)->alpha() == 1) shown = shown ? -1 : i - 2;
        return shown < 0 ? 0 : shown;
    }
    std::string downloadText() const {
        return main->downloadTextField ? main->downloadTextField->text() : std::string("<none>");
    }

    // A native status message to the Google extension (either host).
    void sendGoogle(const std::string& code, const std::string& level) {
        if (scripted) scripted->sendStatus(kGoogle, code, level);
    }
};

} // namespace shelltest
