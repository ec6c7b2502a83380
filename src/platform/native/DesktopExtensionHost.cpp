/*
 * Answers the game's native extension calls on a desktop. openContext picks one of three handlers
 * by extension id and binds it into the context; the handler matches function names and replies by
 * return value, by a status sent on the same context, or both. The expansion download is a local
 * file copy that advances one chunk per posted step, owned by mDownload and reached from the queue
 * through a weak pointer. getExpansionStatus stores the version that a later
 * startExpansionDownload uses for its target path.
 */
#include "platform/native/DesktopExtensionHost.h"

#include "platform/native/ArchiveCopy.h"
#include "platform/native/SdlDesktopServices.h"
#include "platform/runtime/Runtime.h"

#include <cstdio>
#include <limits>

namespace platform {

namespace {

// A missing argument, or one of another type, reads as empty text, so the handlers need no
// argument checks of their own.
std::string textArg(std::span<const ExtensionValue> args, std::size_t i) {
    if (i < args.size())
        if (const std::string* t = args[i].asText()) return *t;
    return {};
}

bool boolArg(std::span<const ExtensionValue> args, std::size_t i) {
    if (i < args.size())
        if (const bool* b = args[i].asBool()) return *b;
    return false;
}

// An extension the settings name (an id left empty names none).
bool isExtension(std::string_view requested, const std::string& id) {
    return !id.empty() && requested == id;
}

// The caller picks the fallback here, because 0 is not a fitting default everywhere:
// getExpansionStatus asks for 1.
std::int32_t intArg(std::span<const ExtensionValue> args, std::size_t i, std::int32_t fallback) {
    if (i < args.size())
        if (const std::int32_t* v = args[i].asInt()) return *v;
    return fallback;
}

// Levels of the EXPANSION_STATE status, kept as text because a status carries its level as a
// string.
constexpr std::string_view STATE_CONNECTING = "3";
constexpr std::string_view STATE_DOWNLOADING = "4";
constexpr std::string_view STATE_COMPLETED = "5";
constexpr std::string_view STATE_FAILED_FETCHING_URL = "16";
constexpr std::string_view STATE_FAILED_SDCARD_FULL = "17";
constexpr std::string_view STATE_FAILED = "19";

} // namespace

// One running expansion download: the copy, the context that asked (its answers go there) and the
// unit of the progress amounts (bytes, or KiB when the archive's size in bytes does not fit the 32-bit
// integers the game reads).
struct DesktopExtensionHost::Download {
    DesktopExtensionHost* host;
    // Weak, so that a running download does not keep its context alive; copyStep drops the copy
    // once the context is gone.
    std::weak_ptr<ExtensionContext> context;
    ArchiveCopy copy;
    std::uint64_t unit = 1;

    Download(DesktopExtensionHost* h, std::weak_ptr<ExtensionContext> c, std::filesystem::path source,
             std::filesystem::path destination, std::size_t chunk)
        : host(h), context(std::move(c)), copy(std::move(source), std::move(destination), chunk) {}

    // Builds "done;total;Downloading". Amounts are rounded up, so a partly filled unit counts as a
    // whole one and a finished copy shows the same figure twice.
    std::string progress() const {
        const auto inUnits = [&](std::uint64_t v) { return (v + unit - 1) / unit; };
        return std::to_string(inUnits(copy.done())) + ";" + std::to_string(inUnits(copy.total())) +
               ";Downloading";
    }
};

// Fills in the SDL versions where the settings leave these two callbacks empty, so callCommon can
// call both without a test. toast and log stay optional and are tested at each use. The title is
// copied into the lambda, which therefore needs no pointer to the host.
DesktopExtensionHost::DesktopExtensionHost(Runtime& runtime, DesktopExtensionSettings settings)
    : ExtensionHost(runtime.completions()), mRuntime(runtime), mSettings(std::move(settings)) {
    if (!mSettings.messageBox)
        mSettings.messageBox = [boxTitle = mSettings.dialogTitle](const std::string& title,
                                                                  const std::string& message) {
            return sdlYesNo(boxTitle, title, message);
        };
    if (!mSettings.screenSaver) mSettings.screenSaver = sdlScreenSaver;
}

// Contexts are disposed while the host is still whole, because their handlers and window listeners
// refer to it. Dropping the download then abandons an unfinished copy, whose destructor removes
// the temporary file.
DesktopExtensionHost::~DesktopExtensionHost() {
    disposeContexts();
    mDownload.reset();
}

void DesktopExtensionHost::log(const std::string& line) const {
    if (mSettings.log) {
        mSettings.log(line);
    } else {
        std::fprintf(stdout, "%s\n", line.c_str());
        // Flushed per line, so the output appears at once even when stdout is a pipe or a file.
        std::fflush(stdout);
    }
}

// Version 7 of package "com.example.game" gives
// Android/obb/com.example.game/main.7.com.example.game.obb under the external root.
std::filesystem::path DesktopExtensionHost::expansionPath(std::int32_t mainVersion) const {
    const std::string& package = mSettings.packageName;
    return mSettings.externalRoot / "Android" / "obb" / package /
           ("main." + std::to_string(mainVersion) + "." + package + ".obb");
}

// An id without an entry here comes back unchanged as the text.
std::string DesktopExtensionHost::resourceString(std::string_view id) {
    if (id == "quitQuestion") return "Do you want to quit the game?";
    if (id == "GPSignOut") return "Do you want to sign out of Play Games?";
    if (id == "loginFailed") return "Play Games sign-in failed.";
    if (id == "storagePermission")
        return "The game needs access to storage to read its data. Please allow it in the settings.";
    return std::string(id);
}

std::shared_ptr<ExtensionContext> DesktopExtensionHost::openContext(std::string_view extensionId,
                                                                    std::string_view contextType) {
    using Member = ExtensionValue (DesktopExtensionHost::*)(ExtensionContext&, std::string_view,
                                                            std::span<const ExtensionValue>);
    // The handlers share one signature, so the choice is kept as a member pointer that the lambda
    // below calls later. Ids are tested in this order: if two settings held the same id, the first
    // would win. An id that matches none yields null.
    Member member = nullptr;
    const bool common = isExtension(extensionId, mSettings.commonExtension);
    if (common)
        member = &DesktopExtensionHost::callCommon;
    else if (isExtension(extensionId, mSettings.permissionsExtension))
        member = &DesktopExtensionHost::callPermissions;
    else if (isExtension(extensionId, mSettings.gamesExtension))
        member = &DesktopExtensionHost::callGoogle;
    else
        return nullptr;
    auto context = makeContext(
        extensionId, contextType,
        [this, member](ExtensionContext& c, std::string_view fn, std::span<const ExtensionValue> args) {
            return (this->*member)(c, fn, args);
        });
    if (common) listenToWindow(context);
    return context;
}

// Reports window activation to the context as RESUMED and STOPPED until the context is disposed.
void DesktopExtensionHost::listenToWindow(const std::shared_ptr<ExtensionContext>& context) {
    NativeStage& stage = mRuntime.nativeStage();
    // Each listener takes a fresh number, so removal hits exactly this one even when several
    // contexts of the same host listen.
    const ListenerId shown{this, mNextListener++};
    const ListenerId hidden{this, mNextListener++};
    // The stage holds these lambdas; a strong pointer in them would keep the context alive for as
    // long as they stay registered.
    std::weak_ptr<ExtensionContext> weak = context;
    stage.addEventListener(NativeStage::ACTIVATE, shown, [weak](Event&) {
        if (auto c = weak.lock()) c->sendStatus("onStateChanged", "RESUMED");
    });
    stage.addEventListener(NativeStage::DEACTIVATE, hidden, [weak](Event&) {
        if (auto c = weak.lock()) c->sendStatus("onStateChanged", "STOPPED");
    });
    // The ids are copied into the hook but the stage is held by reference, so the stage must still
    // exist when the context is disposed.
    context->setDisposeHook([&stage, shown, hidden] {
        stage.removeEventListener(NativeStage::ACTIVATE, shown);
        stage.removeEventListener(NativeStage::DEACTIVATE, hidden);
    });
}

// Returns the same empty value as init, so only the log line tells an unknown function from one
// with nothing to return.
ExtensionValue DesktopExtensionHost::unknownFunction(const ExtensionContext& c, std::string_view fn) {
    log("[NATIVE] " + c.extensionId() + " has no function \"" + std::string(fn) + "\"");
    return {};
}

ExtensionValue DesktopExtensionHost::callCommon(ExtensionContext& c, std::string_view fn,
                                                std::span<const ExtensionValue> args) {
    if (fn == "init") return {};
    if (fn == "keepAwake") {
        // The flag is passed on as it came; a missing one reads as false.
        mSettings.screenSaver(boolArg(args, 0));
        return {};
    }
    if (fn == "getResourceString") return resourceString(textArg(args, 0));
    if (fn == "showToast") {
        const std::string text = textArg(args, 0);
        log("[TOAST] " + text);
        // The log line above is written in either case, and the call returns true even when no
        // toast callback is set.
        if (mSettings.toast) mSettings.toast(text, TOAST_SECONDS);
        return true;
    }
    if (fn == "showAlertDialog") {
        // The box is modal: the game waits in this call. A question asked while one is open (from
        // inside the box's own loop) is not shown and gets no answer.
        if (mDialogOpen) return false;
        // Set before the box opens, because the box's loop can re-enter this function, and cleared
        // after the catch, so a box that fails with a standard exception does not block later
        // questions.
        mDialogOpen = true;
        bool yes = false;
        try {
            yes = mSettings.messageBox(textArg(args, 0), textArg(args, 1));
        } catch (const std::exception& e) {
            log(std::string("[DIALOG] the question could not be shown: ") + e.what());
        }
        mDialogOpen = false;
        // A box that could not be shown counts as "no", so the asker still gets an answer.
        c.sendStatus("onAlertDialog", yes ? "yes" : "no");
        return true;
    }
    return unknownFunction(c, fn);
}

// Treats each permission as granted: a check returns true, and a request is answered at once
// without asking the player.
ExtensionValue DesktopExtensionHost::callPermissions(ExtensionContext& c, std::string_view fn,
                                                     std::span<const ExtensionValue> args) {
    if (fn == "init") return {};
    if (fn == "checkPermission") return true;
    if (fn == "shouldShowRequestPermissionRationale") return false;
    if (fn == "requestPermissions") {
        // The names "CAMERA" and "MIC" become "CAMERA 1 MIC 1". Without a list the level stays
        // empty, but the status is still sent.
        std::string level;
        if (args.size() > 0)
            if (const auto* names = args[0].asTextList())
                for (const std::string& name : *names) {
                    if (!level.empty()) level += ' ';
                    level += name + " 1";
                }
        c.sendStatus("onRequestPermissionsResult", std::move(level));
        return true;
    }
    if (fn == "startInstalledAppDetails") {
        c.sendStatus("onAppDetailsActivityStarted", "");
        return true;
    }
    return unknownFunction(c, fn);
}

ExtensionValue DesktopExtensionHost::callGoogle(ExtensionContext& c, std::string_view fn,
                                                std::span<const ExtensionValue> args) {
    if (fn == "init") return {};
    if (fn == "getExternalStorageDirectory") return mSettings.externalRoot.string();
    if (fn == "getPackageName") return mSettings.packageName;
    if (fn == "isGameHelperAvailable" || fn == "isSignedIn") return false;
    // No game services here. A sign-in still gets its one answer, which the callers wait for.
    if (fn == "silentSignIn" || fn == "signIn") {
        c.sendStatus("ON_SIGN_IN_FAIL", "UNAVAILABLE");
        return {};
    }
    if (fn == "signOut") {
        c.sendStatus("ON_SIGN_OUT_SUCCESS", "");
        return {};
    }
    if (fn == "openSnapshot") {
        // The level hands back the requested argument, so the listener can tell which request
        // failed.
        c.sendStatus("openSnapshotFailed", textArg(args, 0));
        return {};
    }
    // Accepted and dropped: these calls send no status.
    if (fn == "readSnapshot" || fn == "writeSnapshot" || fn == "reportAchievement" ||
        fn == "showStandardAchievements")
        return {};
    if (fn == "getExpansionStatus") {
        // Kept beyond this call, since startDownload builds its destination from it. Without an
        // integer argument the version is 1.
        mSettings.expansionVersion = intArg(args, 0, 1);
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined counts as missing instead
        // of throwing.
        const bool found = std::filesystem::is_regular_file(expansionPath(mSettings.expansionVersion), ec);
        c.sendStatus("EXPANSION_STATUS", found ? "found,true,false" : "missing");
        return {};
    }
    if (fn == "startExpansionDownload") {
        // args[0] is the store's download key: meaningless here, and never logged or kept.
        startDownload(c);
        return {};
    }
    return unknownFunction(c, fn);
}

// Reports its outcome through statuses. A start that fails sends a single failure state; one that
// works sends connecting, downloading and the first progress, then posts the first copy step.
void DesktopExtensionHost::startDownload(ExtensionContext& context) {
    if (mDownload) return; // one download at a time; the running one reports on
    if (!mSettings.archiveSource) {
        log("[EXPANSION] the expansion archive is missing and cannot be downloaded on a desktop: "
            "start the game with --archive FILE to install it");
        context.sendStatus("EXPANSION_STATE", std::string(STATE_FAILED_FETCHING_URL));
        return;
    }
    // Held locally until open succeeds. On failure mDownload stays empty, so the game can ask
    // again.
    auto download = std::make_shared<Download>(
        this, std::static_pointer_cast<ExtensionContext>(context.shared_from_this()),
        *mSettings.archiveSource, expansionPath(mSettings.expansionVersion), mSettings.copyChunkBytes);
    if (!download->copy.open()) {
        log("[EXPANSION] cannot install the archive: " + download->copy.error());
        // A source that cannot be opened is reported as a failed fetch and a full disk as a full
        // card; the rest share the general failure.
        const bool full = download->copy.failure() == ArchiveCopy::Failure::DestinationFull;
        const bool source = download->copy.failure() == ArchiveCopy::Failure::SourceUnreadable;
        context.sendStatus("EXPANSION_STATE", std::string(source ? STATE_FAILED_FETCHING_URL
                                                          : full ? STATE_FAILED_SDCARD_FULL
                                                                 : STATE_FAILED));
        return;
    }
    // An archive of 3,000,000,000 bytes exceeds the limit of 2,147,483,647, so it is counted in
    // KiB and the first progress reads "0;2929688;Downloading".
    if (download->copy.total() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        download->unit = 1024;
    log("[EXPANSION] installing the archive from " + mSettings.archiveSource->string());
    mDownload = download;
    context.sendStatus("EXPANSION_STATE", std::string(STATE_CONNECTING));
    context.sendStatus("EXPANSION_STATE", std::string(STATE_DOWNLOADING));
    context.sendStatus("EXPANSION_PROGRESS", download->progress());
    // The queue gets only a weak pointer, so a step still waiting after the host has dropped the
    // download finds nothing and returns.
    std::weak_ptr<Download> weak = download;
    queue().post([weak] { copyStep(weak); });
}

// One chunk per frame, at the completion step, so that a large archive never stalls a frame.
void DesktopExtensionHost::copyStep(std::weak_ptr<Download> weak) {
    // This strong pointer keeps the download alive to the end of the function, even after
    // mDownload is reset below.
    std::shared_ptr<Download> d = weak.lock();
    if (!d) return;
    DesktopExtensionHost* host = d->host;
    std::shared_ptr<ExtensionContext> context = d->context.lock();
    if (!context || context->isDisposed()) {
        host->mDownload.reset(); // nobody to tell: drop it (the temporary file goes with it)
        return;
    }
    switch (d->copy.step()) {
    case ArchiveCopy::Step::Running:
        context->sendStatus("EXPANSION_PROGRESS", d->progress());
        // Posts the next step instead of looping; the chain ends as soon as a case returns without
        // posting.
        host->queue().post([weak] { copyStep(weak); });
        return;
    case ArchiveCopy::Step::Completed:
        host->log("[EXPANSION] the archive is installed");
        // The final amounts go out before the completed state, so the last progress shows the full
        // total.
        context->sendStatus("EXPANSION_PROGRESS", d->progress());
        context->sendStatus("EXPANSION_STATE", std::string(STATE_COMPLETED));
        host->mDownload.reset();
        return;
    case ArchiveCopy::Step::Failed:
        host->log("[EXPANSION] installing the archive failed: " + d->copy.error());
        // A source that breaks off or changes midway counts as the general failure here; only a
        // full disk has its own state.
        context->sendStatus("EXPANSION_STATE",
                            std::string(d->copy.failure() == ArchiveCopy::Failure::DestinationFull
                                            ? STATE_FAILED_SDCARD_FULL
                                            : STATE_FAILED));
        // Frees the single download slot, so a later startExpansionDownload can begin afresh.
        host->mDownload.reset();
        return;
    }
}

} // namespace platform
