// The loader's side of a lost GPU context. The framework restores what it owns; the loader's
// textures are excluded from that and the levels' shape buffers are the loader's, so the loader
// reads the "rgba/" packs of every loaded level again: registered compressed textures are uploaded
// anew into the same texture objects, image files decoded and uploaded again, shape buffers made
// anew, and then every pooled shape takes its level's new buffers. While that runs the framework is
// stopped, the root hidden and the loader screen's figure shown.
#include "core/Assets.h"

#include "Main.h"
#include "Pellimor2.h"
#include "core/Global.h"
#include "display/TimelineShape2.h"
#include "platform/display/Framework.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/VertexBuffer.h"
#include "trace.h"

#include <algorithm>
#include <exception>

namespace pellimor {

namespace {

// Ahead of the framework's own restore (priority 0).
constexpr int kContextPriority = 5;

platform::ListenerId contextListenerId(const Assets* loader) {
    return platform::ListenerId{loader, 0xC0};
}

std::string joinedQueue() {
    std::string s;
    for (const std::string& n : Assets::queue()) {
        if (!s.empty()) s += ',';
        s += n;
    }
    return s;
}

} // namespace

void Assets::listenForNewContexts() {
    platform::Framework* fw = platform::Framework::current();
    if (!fw || mContextGpu == &fw->gpu()) return;
    forgetContexts();
    mContextGpu = &fw->gpu();
    std::weak_ptr<Assets> self = sInstance;
    mContextGpu->addContextListener(contextListenerId(this), kContextPriority, [self] {
        if (std::shared_ptr<Assets> loader = self.lock()) loader->onContextCreated();
    });
}

void Assets::forgetContexts() {
    // Only a context that is still the current framework's is known to be alive.
    if (platform::Framework* fw = platform::Framework::current(); fw && mContextGpu == &fw->gpu())
        mContextGpu->removeContextListener(contextListenerId(this));
    mContextGpu = nullptr;
}

bool Assets::isContextLost() {
    platform::Framework* fw = platform::Framework::current();
    if (!fw) return false;
    const std::string driver = fw->gpu().driverInfo();
    return driver.empty() || driver == "Disposed";
}

void Assets::scheduleContextHandler(double delayMs) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    std::weak_ptr<Assets> self = sInstance;
    tmCreateContext = rt->setTimeout(delayMs, [self] {
        if (std::shared_ptr<Assets> loader = self.lock()) loader->onContextCreated();
    });
}

// ----------------------------------------------------------------------------- the handler

void Assets::onContextCreated() {
    // The schedule is cleared; a timer that is still pending may run the handler once more.
    tmCreateContext = 0;
    platform::Framework* fw = platform::Framework::current();
    if (fw && fw->isStarted()) {
        Global::setCursor("auto");
        fw->stop();
        bFrameworkStoppedForContext = true;
        if (Global::hasInstance() && Global::instance().pellimorRoot)
            Global::instance().pellimorRoot->setVisible(false);
        if (Main* m = Main::current()) m->addLoadedLogo();
    }

    if (mNumTextureUploads == 0 && loadersCounter == 0) {
        trace("will restoreContext");
        platform::Runtime* rt = platform::Runtime::current();
        if (tmRestore) {
            if (rt) rt->clearTimeout(tmRestore);
            tmRestore = 0;
        }
        if (!currentFile.empty()) {
            addAssetFileToPreloadQue(currentFile, true);
            dropCurrentPack();
            currentFile.clear();
        }
        if (fw && rt && fw->stage().stageWidth() < fw->stage().stageHeight()) {
            std::weak_ptr<Assets> self = sInstance;
            tmRestore = rt->setTimeout(250, [self] {
                if (std::shared_ptr<Assets> loader = self.lock()) {
                    loader->tmRestore = 0;
                    loader->restoreContext();
                }
            });
        } else {
            restoreContext();
        }
        return;
    }

    mReloadingTexturesCanceled = true;
    trace("currentFile: " + currentFile);
    trace(std::string("isNotPreloading: ") + (isNotPreloading() ? "true" : "false"));
    trace("mNumTextureUploads: " + std::to_string(mNumTextureUploads) +
          " queue: " + std::to_string(sAssetsPacksToPreload.size()) +
          " loadersCounter: " + std::to_string(loadersCounter));
}

void Assets::restoreContext() {
    mReloadingTextures = true;
    mReloadingTexturesCanceled = false;
    if (platform::Framework* fw = platform::Framework::current()) {
        try {
            TimelineShape2::registerPrograms(fw->gpu());
        } catch (const std::exception& e) {
            // Still no context: the next load slice abandons this restore and a later one registers.
            trace(std::string("restoreContext: ") + e.what());
        }
    }
    for (auto& [name, level] : mLevels) {
        if (!level) continue;
        for (const auto& vb : level->vertexBuffers)
            if (vb) vb->dispose();
        for (const auto& ib : level->indexBuffers)
            if (ib) ib->dispose();
        level->vertexBuffers.clear();
        level->indexBuffers.clear();
        addAssetFileToPreloadQue("rgba/" + name + "_A");
        addAssetFileToPreloadQue("rgba/" + name + "_B");
    }
    trace("sAssetsPacksToPreload: " + joinedQueue());
    if (platform::Runtime* rt = platform::Runtime::current()) started = rt->runTimeMs();
    nextPreloadFile();
}

void Assets::onRestoreComplete() {
    for (const auto& pool : mPoolTimelineShapes)
        for (const auto& shape : pool)
            if (shape) shape->updateBuffers();
    platform::Framework* fw = platform::Framework::current();
    if (fw && bFrameworkStoppedForContext) fw->start();
    bFrameworkStoppedForContext = false;
    if (Global::hasInstance() && Global::instance().pellimorRoot)
        Global::instance().pellimorRoot->setVisible(true);
    if (Main* m = Main::current()) m->removeLoaderHouba();
    mReloadingTextures = false;
    // A preload that the loss interrupted (a level load) ends here, with its scene built once.
    if (bCallbackOwed) {
        bCallbackOwed = false;
        if (fOnPreloaded) fOnPreloaded();
    }
}

// ----------------------------------------------------------------------------- an unloaded level

namespace {

bool isPackOfLevel(std::string_view pack, std::string_view level) {
    if (pack.starts_with("rgba/")) pack.remove_prefix(5);
    return pack.size() == level.size() + 2 && pack.starts_with(level) &&
           (pack.ends_with("_A") || pack.ends_with("_B"));
}

} // namespace

void Assets::dropPacksOfLevel(std::string_view levelName) {
    auto& q = sAssetsPacksToPreload;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const std::string& pack) { return isPackOfLevel(pack, levelName); }),
            q.end());
    if (!fs || !isPackOfLevel(currentFile, levelName)) return;
    trace("drop pack of an unloaded level: " + currentFile);
    dropCurrentPack();
    currentFile.clear();
    // A pending upload or decoder goes on with the next pack when it completes.
    if (mNumTextureUploads == 0 && loadersCounter == 0 && !bStopped) nextPreloadFile();
}

// ----------------------------------------------------------------------------- the loader's hooks

bool Assets::holdSliceForContext() {
    listenForNewContexts();
    if (mReloadingTexturesCanceled) {
        if (!tmCreateContext) scheduleContextHandler(10);
        return true;
    }
    if (isContextLost()) {
        // A restore in progress is abandoned; the next handler run starts it anew.
        mReloadingTextures = false;
        mReloadingTexturesCanceled = false;
        if (!tmCreateContext) scheduleContextHandler(10);
        return true;
    }
    return false;
}

bool Assets::holdDecoderForContext() {
    platform::Framework* fw = platform::Framework::current();
    if (!fw || fw->gpu().driverInfo() != "Disposed") return false;
    // The result is dropped; the restore reads its pack again. The queue is kept, so the packs still
    // queued by an interrupted level load are read after the restore's own.
    mReloadingTexturesCanceled = true;
    --loadersCounter;
    if (mNumTextureUploads == 0 && loadersCounter == 0 && !tmCreateContext) scheduleContextHandler(1);
    return true;
}

bool Assets::holdPreloadEndForContext() {
    if (!mReloadingTexturesCanceled && !isContextLost()) return false;
    mReloadingTextures = false;
    mReloadingTexturesCanceled = false;
    if (tmCreateContext) {
        if (platform::Runtime* rt = platform::Runtime::current()) rt->clearTimeout(tmCreateContext);
        tmCreateContext = 0;
    }
    scheduleContextHandler(1);
    return true;
}

} // namespace pellimor
