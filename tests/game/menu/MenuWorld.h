#pragma once
// A world for the menu tests: the scene tests' world (headless runtime, scripted native host, null
// GPU, root on the stage) with an archive whose shared pack also holds the menu's art, and two slot
// levels, "Intro" (slot 0) and "Poklop" (slot 1), played by the scene tests' test scene.
//
// The menu's pictures have distinct sizes, so that a width taken for a height shows:
//   "Gui/I" 40 x 36, "Gui/X" 44 x 32, "Gui/GamePad" 52 x 48, "Gui/Achi" 56 x 44,
//   "Gui/Hvezda1" 80 x 76, "Gui/Hvezda2" 96 x 100.
// "SaveSlots" holds twelve tiles of the movie "SlotTile" (frame 1 locked, frame 2 unlocked, each
// a 100 x 100 picture, stopped), tile n at ((n % 4) × 120 - 240, (n / 4) × 120 - 180).
#include "game/scene/SceneWorld.h"

#include "States.h"
#include "com/brackenfold/events/AlertDialogEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "gui/Hvezda.h"
#include "gui/Menu.h"
#include "platform/display/Image.h"
#include "platform/io/LocalStore.h"
#include "platform/native/ExtensionBytes.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace menutest {

inline constexpr const char* kGoogle = "com.brackenfold.GoogleExtension";
inline constexpr const char* kCommon = "com.brackenfold.AndroidCommon";

inline void addSlotLevel(packer::ArchiveBuilder& archive, const std::string& name) {
    packer::Level& level = archive.level(name);
    level.atlas(name + "Atlas").image("Bg", packer::Picture::solid(32, 32, {20, 40, 60, 255}));
    level.sound("Ambience", scenetest::tone(1.5));
    packer::Timeline& movie = level.timeline(name + "Scene");
    movie.frame().labelCallback().place(packer::ObjectRef::image("Bg"), 0).label("Start");
    movie.frame().stop();
}

inline packer::ArchiveBuilder makeMenuArchive() {
    packer::ArchiveBuilder archive = scenetest::makeArchive();
    packer::Level& uni = archive.level("Univerzal");
    packer::Atlas& atlas = uni.atlas("MenuAtlas");
    atlas.image("Gui/I", packer::Picture::solid(40, 36, {255, 255, 255, 255}));
    atlas.image("Gui/X", packer::Picture::solid(44, 32, {255, 255, 255, 255}));
    atlas.image("Gui/GamePad", packer::Picture::solid(52, 48, {0, 255, 0, 255}));
    atlas.image("Gui/Achi", packer::Picture::solid(56, 44, {0, 0, 255, 255}));
    atlas.image("Gui/Hvezda1", packer::Picture::solid(80, 76, {255, 255, 0, 255}));
    atlas.image("Gui/Hvezda2", packer::Picture::solid(96, 100, {255, 200, 0, 255}));
    atlas.image("Gui/SlotLocked", packer::Picture::solid(100, 100, {60, 60, 60, 255}));
    atlas.image("Gui/SlotOpen", packer::Picture::solid(100, 100, {200, 200, 200, 255}));
    atlas.image("Gui/CreditsText", packer::Picture::solid(64, 64, {255, 255, 255, 255}));
    uni.sound("MenuKlik", scenetest::tone(0.2));

    packer::Timeline& tile = uni.timeline("SlotTile");
    tile.frame().place(packer::ObjectRef::image("Gui/SlotLocked"), 0).stop();
    tile.frame().replace(packer::ObjectRef::image("Gui/SlotOpen"), 0).stop();
    packer::TimelineFrame& slots = uni.timeline("SaveSlots").frame();
    for (int n = 0; n < 12; ++n)
        slots.place(packer::ObjectRef::timeline("SlotTile"), static_cast<std::uint16_t>(n),
                    packer::Placement{}.at(static_cast<float>((n % 4) * 120 - 240),
                                           static_cast<float>((n / 4) * 120 - 180)));
    packer::Timeline& credits = uni.timeline("Credits");
    credits.frame().place(packer::ObjectRef::image("Gui/CreditsText"), 0);
    credits.frame();

    addSlotLevel(archive, "Intro");
    addSlotLevel(archive, "Poklop");
    return archive;
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two integers as the save file holds them (big-endian) and as the cloud copy does (little-endian).
inline std::vector<std::uint8_t> bigEndian(std::int32_t a, std::int32_t b) {
    std::vector<std::uint8_t> out;
    for (std::int32_t v : {a, b})
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
    return out;
}
inline std::vector<std::uint8_t> littleEndian(std::int32_t a, std::int32_t b) {
    std::vector<std::uint8_t> out;
    for (std::int32_t v : {a, b})
        for (int s = 0; s <= 24; s += 8)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
    return out;
}

class MenuWorld : public scenetest::World {
public:
    scenetest::SceneLog logIntro, logPoklop;

    explicit MenuWorld(double width = 1920, double height = 1080) : World(false) {
        writeArchive(makeMenuArchive());
        framework->stage().setStageSize(width, height);
        pellimor::Pellimor2::registerScene(
            "Intro", [this] { return std::make_shared<scenetest::TestScene>("Intro", "Poklop", logIntro); });
        pellimor::Pellimor2::registerScene("Poklop", [this] {
            return std::make_shared<scenetest::TestScene>("Poklop", "Intro", logPoklop);
        });
        // The World added the menu unbuilt; the tests build it through addToTarget.
        root->removeChild(menu.get());
    }

    std::filesystem::path saveFile() const { return dir.path / "app" / "q7save.bin"; }

    void signedIn(bool yes) { host->answer(kGoogle, "isSignedIn", yes); }
    // The start-up snapshot answer arrived (failed): cloud copies may go out from now on.
    void cloudAnswered() {
        pellimor::PlayGamesEvent failed(pellimor::PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, "q7save.bin");
        pellimor::Menu::onSnapshotAnswer(failed);
    }
    // Loads the shared pack and builds the menu on the root.
    void build() {
        if (!pellimor::Assets::isFileLoaded("Univerzal")) loadShared();
        menu->addToTarget(*root, 1);
    }

    // The cloud copies written so far: the bytes and the time value of each.
    struct CloudWrite {
        std::vector<std::uint8_t> bytes;
        double time = 0;
    };
    std::vector<CloudWrite> cloudWrites() const {
        std::vector<CloudWrite> out;
        for (const auto& call : host->callsTo(kGoogle, "writeSnapshot")) {
            CloudWrite w;
            if (call.args.size() == 3) {
                if (const auto* b = call.args[1].asBytes()) w.bytes = b->bytes();
                w.time = call.args[2].asReal() ? *call.args[2].asReal() : -1;
            }
            out.push_back(w);
        }
        return out;
    }
    // A snapshot answer from the native side, delivered at the next frame.
    void snapshotReady(const std::vector<std::uint8_t>& bytes, const std::string& name = "q7save.bin") {
        host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(bytes));
        host->sendStatus(kGoogle, "openSnapshotReady", name);
        frame();
    }

    // The tiles of the slots page and which of them show unlocked.
    std::shared_ptr<pellimor::TimelineMovie> tile(int n) const {
        return std::dynamic_pointer_cast<pellimor::TimelineMovie>(menu->menuSlots->getChildAt(n));
    }
    int unlockedTiles() const {
        int count = 0;
        for (int n = 0; n < 12; ++n) {
            auto t = tile(n);
            if (t && t->currentFrame() == 2 && t->name() == "Slot" + std::to_string(n) && t->touchable())
                ++count;
        }
        return count;
    }

    // The centre of an object in stage coordinates.
    platform::Point centre(const platform::DisplayObject& o) const {
        platform::Rectangle r;
        o.getBounds(nullptr, r);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    platform::Point starCentre() const { return centre(*menu->btnHvezda->imgStar); }

    // Touch input, one step a frame.
    void press(double x, double y, int id = 1) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Began, x, y);
        frame();
    }
    void moveTo(double x, double y, int id = 1) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Moved, x, y);
        frame();
    }
    void release(double x, double y, int id = 1) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Ended, x, y);
        frame();
    }
    void tapAt(const platform::Point& p) { tap(p.x, p.y); }
    // Lets the menu's moves and the volume fades end.
    void settle() { frames(40); }

    bool wantLogin() const {
        platform::LocalStore login("login", dir.path / "app");
        return login.getBool("wantLogin");
    }
    bool hasWantLogin() const {
        platform::LocalStore login("login", dir.path / "app");
        return login.has("wantLogin");
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& call : host->callsTo(kCommon, "showToast"))
            out.push_back(call.args.empty() || !call.args[0].asText() ? std::string("<none>")
                                                                      : *call.args[0].asText());
        return out;
    }
};

} // namespace menutest
