// The menu's save slots, the local save file and its cloud copy, and the load of a slot.
#include "gui/Menu.h"

#include "States.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "gui/SaveFile.h"
#include "log.h"
#include "platform/io/IoError.h"
#include "platform/native/ExtensionBytes.h"
#include "platform/runtime/OperatingSystem.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"
#include "trace.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

namespace pellimor {

namespace {

// The slots are numbered 0 to 11. loadFromSlot indexes Global::levelNames with a number checked
// against this limit, so the two must stay in step.
constexpr std::int32_t kLastSlot = 11;

void saveLog(const std::string& reason) {
    log("[SAVE] " + reason);
}

std::filesystem::path homeDirectory() {
    if (!Menu::sHomeDirectory.empty()) return Menu::sHomeDirectory;
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

std::filesystem::path chooseSaveDirectory() {
    const std::string os =
        Menu::sOperatingSystem.empty() ? platform::operatingSystemName() : Menu::sOperatingSystem;
    if (os.find("Mac") != std::string::npos) {
        const std::filesystem::path home = homeDirectory();
        if (home.empty()) throw platform::IoError("Cannot find the home directory for the save file");
        const std::filesystem::path dir =
            home / "Library" / "Application Support" / "Brackenfold" / "Pellimor 2";
        // create_directories reports no error for a directory that already exists, so ec and
        // is_directory decide together. is_directory sets ec again, hence the message gives the
        // system's reason when there is one and "not a directory" otherwise.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir, ec))
            throw platform::IoError("Cannot create the save directory " + dir.string() +
                                    (ec ? ": " + ec.message() : std::string(": not a directory")));
        return dir;
    }
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw platform::IoError("Cannot find the application storage: no runtime");
    // The application storage is made when it is first asked for.
    return rt->directories().applicationStorage();
}

} // namespace

std::optional<std::filesystem::path> Menu::saveDirectory;
std::string Menu::sOperatingSystem;
std::filesystem::path Menu::sHomeDirectory;
bool Menu::sCloudAnswered = false;
bool Menu::sCloudPending = false;

std::filesystem::path Menu::saveFilePath() {
    // The choice is kept for the run, so later changes to sOperatingSystem or sHomeDirectory have
    // no effect. When chooseSaveDirectory throws, nothing is kept and the next call chooses again.
    if (!saveDirectory) saveDirectory = chooseSaveDirectory();
    // Made again when it has gone while the game runs.
    std::error_code ec;
    if (!std::filesystem::is_directory(*saveDirectory, ec)) {
        std::filesystem::create_directories(*saveDirectory, ec);
        if (ec)
            throw platform::IoError("Cannot create the save directory " + saveDirectory->string() + ": " +
                                    ec.message());
    }
    return *saveDirectory / Global::saveFileName;
}

void Menu::resetForTests() {
    saveDirectory.reset();
    sOperatingSystem.clear();
    sHomeDirectory.clear();
    sCloudAnswered = false;
    sCloudPending = false;
    sVerticalMenu = false;
    sMenuVolume = 0.2;
}

// ---------------------------------------------------------------------------- reading

void Menu::initSaves() {
    // Starting from the level in memory lets a missing file or a thrown error fall through to the
    // unlocking below with progress unchanged.
    std::int32_t m = States::maxLevel;
    try {
        const std::filesystem::path file = saveFilePath();
        const SaveFile::ReadResult read = SaveFile::read(file);
        switch (read.status) {
        case SaveFile::Status::Read:
            m = read.record.maxLevel;
            if (read.record.resumeLevel) States::resumeLevel = *read.record.resumeLevel;
            break;
        case SaveFile::Status::Unreadable:
            // Read as a short file, and kept: what it holds may be more than this run knows.
            saveLog("cannot read the save file, it is kept as it is: " + read.error);
            // doSave checks this flag and leaves the file alone. The -1 adds nothing:
            // enableSaveSlots takes the larger of it and maxLevel, so levels known in memory are
            // still unlocked.
            bSaveFileLocked = true;
            m = -1;
            break;
        case SaveFile::Status::Missing:
            // The first write of a run is the local file only.
            SaveFile::write(file, States::maxLevel, States::resumeLevel);
            break;
        }
    } catch (const std::exception& e) {
        saveLog(e.what());
    }
    // Set before enableSaveSlots, which would otherwise only note the level and return without
    // touching the tiles. It is set after an error too, so the menu then works from memory.
    bSavesReady = true;
    enableSaveSlots(m);
}

// ---------------------------------------------------------------------------- unlocking

void Menu::enableSaveSlots(std::int32_t slots) {
    // Progress can only rise here. If maxLevel was raised to 5 before the file was read and the
    // file holds 3, the result is 5.
    slots = std::max(slots, States::maxLevel);
    if (!bSavesReady) {
        States::maxLevel = slots;
        return;
    }
    if (slots < 0) return;
    // The highest slot goes first: it raises maxLevel, so the lower ones have no reason to force a
    // save. With maxLevel 1 and slots 3, slot 3 raises the level and saves, then 2, 1 and 0 only
    // change their tiles. Going upwards, slots 2 and 3 would each force a save.
    enableSlot(slots);
    // Slots above 11 do nothing, so the walk down starts at 11 at most.
    for (std::int32_t k = std::min(slots - 1, kLastSlot); k >= 0; --k)
        enableSlot(k, false);
}

void Menu::enableSlot(std::int32_t num, bool save) {
    if (num < 0 || num > kLastSlot) return;
    // A missing page or tile costs only the picture: the level is still raised and saved below.
    if (menuSlots) {
        const int index = num;
        if (index < menuSlots->numChildren()) {
            if (auto tile = std::dynamic_pointer_cast<TimelineMovie>(menuSlots->getChildAt(index))) {
                // Touchable first, so that the pictures of the unlocked frame are built touchable.
                tile->setTouchable(true);
                tile->gotoAndStop(2);
                // actOn recognises a tapped slot by this name through slotNumber, so the two
                // spellings must match.
                tile->setName("Slot" + std::to_string(num));
                tile->setCursor("button");
            } else {
                trace("enableSlot: tile " + std::to_string(num) + " is no movie");
            }
        } else {
            trace("enableSlot: no tile " + std::to_string(num));
        }
    }
    // New progress overrides a false save argument, so the level is not raised here without a save
    // being tried.
    if (States::maxLevel < num) {
        States::maxLevel = num;
        save = true;
    }
    trace("enableSlot: " + std::to_string(num) + " max: " + std::to_string(States::maxLevel));
    if (save) doSave();
}

// ---------------------------------------------------------------------------- writing

void Menu::doSave() {
    trace("SAVING " + std::to_string(States::maxLevel) + " " + std::to_string(States::resumeLevel));
    // A locked or failing local file does not hold back the cloud copy at the end.
    if (bSaveFileLocked) {
        saveLog("the save file that could not be read is not replaced");
    } else {
        try {
            SaveFile::write(saveFilePath(), States::maxLevel, States::resumeLevel);
        } catch (const std::exception& e) {
            saveLog(e.what());
        }
    }
    sendCloudCopy();
}

void Menu::sendCloudCopy() {
    if (!sCloudAnswered) {
        // Before the cloud's own record has been merged a lower local one could overwrite it.
        sCloudPending = true;
        return;
    }
    try {
        GoogleExtension& google = GoogleExtension::instance();
        if (!google.isSignedIn()) return;
        platform::ExtensionBytes cloud;
        // maxLevel must come first, because onSnapshotAnswer reads just the first integer. The two
        // writes leave the position at 8, so it is set back to 0 before the bytes are handed over.
        cloud.writeInt(States::maxLevel);
        cloud.writeInt(States::resumeLevel);
        cloud.setPosition(0);
        google.writeSnapshot(Global::saveFileName, cloud, States::maxLevel);
        sCloudPending = false;
    } catch (const std::exception& e) {
        saveLog(std::string("cloud copy not sent: ") + e.what());
    }
}

// ---------------------------------------------------------------------------- the cloud's record

void Menu::onSnapshotAnswer(const PlayGamesEvent& event) {
    if (event.value != Global::saveFileName) return;
    const bool ready = event.type() == PlayGamesEvent::ON_OPEN_SNAPSHOT_READY;
    if (!ready && event.type() != PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED) return;
    // From here on the cloud copy may go out: a merge below saves the merged record.
    sCloudAnswered = true;
    if (ready) {
        std::optional<platform::ExtensionBytes> bytes;
        try {
            bytes = GoogleExtension::instance().readSnapshot(Global::saveFileName);
        } catch (const std::exception& e) {
            saveLog(std::string("cloud record not read: ") + e.what());
        }
        if (bytes && bytes->length() > 0) {
            // A record of 1 to 3 bytes counts as -1, no progress. It passes the range check below
            // but cannot lower anything, since the merge takes the larger value. A 14 becomes 11,
            // because enableSlot ignores numbers above the last slot; a -2 is logged and dropped.
            std::int32_t n = bytes->bytesAvailable() >= 4 ? bytes->readInt() : -1;
            trace("cloud slots: " + std::to_string(n));
            if (n > kLastSlot) n = kLastSlot;
            if (n >= -1) {
                const std::shared_ptr<Menu> menu =
                    Global::hasInstance() ? Global::instance().guiMenu : nullptr;
                if (menu)
                    menu->enableSaveSlots(n);
                else if (n > States::maxLevel)
                    States::maxLevel = n;
            } else {
                saveLog("cloud record ignored: " + std::to_string(n));
            }
        }
    }
    // If the merge already sent its copy through doSave, the mark is clear and nothing goes out
    // twice. The send here serves a failed answer, an empty record or a run without a menu.
    if (sCloudPending) sendCloudCopy();
}

// ---------------------------------------------------------------------------- loading a slot

bool Menu::loadFromSlot(std::int32_t num, bool zatmeni) {
    log("LOAD SLOT: " + std::to_string(num));
    if (Global::isLoadingScene || num < 0 || num > kLastSlot) return false;
    Global& global = Global::instance();
    // The first of two calls starts the fade, notes the slot and returns. The loading below
    // belongs to the second call, made with zatmeni false once the fade has ended, so that the
    // scene changes behind black.
    if (zatmeni) {
        global.zatmeni(true, 0.5, {}, "Load");
        Global::stopAllAtmoLoop(0.4);
        slotToLoad = num;
        return true;
    }
    close(true);
    global.lastScenePosition.clear();
    if (auto scene = std::dynamic_pointer_cast<Scene>(Global::currentScene)) scene->setFocusZoom(0);
    if (const auto& stars = Hvezdy::current()) stars->reset();
    // The slot checked above names the level: on the menu's own road it is slotToLoad (onZatmeni
    // passes it), and a direct call before any tap has no slotToLoad to read.
    global.loadScene(Global::levelNames[static_cast<std::size_t>(num)]);
    States::levelName.reset();
    return true;
}

} // namespace pellimor
