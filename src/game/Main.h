#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/io/LocalStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Framework;
class NativeStage;
class DisplayObject;
class Overlay;
class Runtime;
class Sprite;
class TextField;
} // namespace platform

namespace pellimor {

class ExpansionProgressEvent;
class ExpansionStateEvent;
class ExpansionStatusEvent;
class Pellimor2;
class PlayGamesEvent;
class StateChangedEvent;

// The application object: the first object of the game, on the runtime's own display list (the
// overlay), which is drawn above the display framework. It prepares the native stage, shows the
// loader screen, starts the display framework with the root Pellimor2 and, once the start gate
// lets it, fades the loader screen out and starts the game. On the way it finds the expansion
// archive (and has the store download it when it is missing), signs in silently when the player
// asked for it once, and later pauses, resumes and re-lays the game.
//
// Its "enterFrame" events are the runtime's native frames passed on to its listeners; the asset
// loader reads packs on them.
//
// The road to the first scene:
//   addedToStage -> preinit -> init                       (one call)
//   next native frame: initRenderer (framework started, viewport fitted)
//   the framework's report of the root: onRootCreated -> root's onAddedToStage
//   root's next frame: packs "Univerzal" and "Logo" queued and preloaded
//   the preload's end and the sign-in's answer: onReadyToStart -> 200 ms fade-out
//   the native frame after the fade: root's startGame
class Main : public platform::EventDispatcher {
public:
    // Version code of the main expansion file.
    static constexpr std::int32_t kMainExpansionVersion = 2033000;
    // The loader screen's fade-out, and how long each frame of its figure stands at least.
    static constexpr int kFadeOutMs = 200;
    static constexpr double kHoubaFrameMs = 50;
    // The layout's reference width: the loader screen is drawn for a 1920 px wide stage.
    static constexpr double kLayoutWidth = 1920;

    // The loader screen's pictures by name ("_0A", "_0B", "_1" to "_8"): PNG bytes that live for
    // the run. An empty span leaves the picture out (an empty sprite holds its place).
    using PictureSource = std::function<std::span<const std::uint8_t>(std::string_view name)>;

    // What the application hands Main besides the runtime.
    struct Services {
        // The runtime's native display list; without it there is no loader screen.
        platform::Overlay* overlay = nullptr;
        // The display framework, made stopped; without it the game never starts.
        platform::Framework* framework = nullptr;
        // The loader screen's pictures; empty: the art built into the program.
        PictureSource pictures;
    };

    // Main is reachable as Global::main from here on, so that the asset loader can run on its
    // frames also where nothing puts it on the stage; init sets it again on the road above.
    explicit Main(platform::Runtime& runtime);
    Main(platform::Runtime& runtime, Services services);
    ~Main() override;
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The application object, as stored in Global::main (null after it is gone).
    static Main* current();
    // Forgets the archive's location and the class-wide flags. Tests only.
    static void resetForTests();

    platform::Runtime& runtime() { return mRuntime; }
    platform::NativeStage& stage();
    // The framework once initRenderer has taken it up; null before.
    platform::Framework* renderer() const { return mRenderer; }
    const std::shared_ptr<Pellimor2>& root() const { return mRoot; }

    // The runtime puts Main on its stage: preinit, then init in the same call.
    void addedToStage();

    // ---------------------------------------------------------------- class-wide state
    // The stage's content scale factor, read once in preinit.
    static double mScaleFactor;
    // While true the loader screen's figure stands still.
    static bool bHoubaPaused;
    // A sign-in started at start-up still awaits its answer; the start gate waits for it.
    static bool GPSigning;
    // The archive once found at its location.
    static std::optional<std::filesystem::path> GPMainOBB;
    // The login store "login" with its one key `wantLogin`, in the application storage of the
    // current runtime, as it stands now (the menu writes it too).
    static platform::LocalStore GPSO();

    // ---------------------------------------------------------------- expansion archive
    // The expansion archive, or none while it is missing: a missing file shows "expansion file
    // missing" and asks the store for the expansion status, which leads to its download, after
    // which the preload resumes.
    static std::optional<std::filesystem::path> getGPMainOBB();

    // ---------------------------------------------------------------- sign-in at start
    // A silent sign-in, only when forced or when the login store's `wantLogin` asks for it.
    void GPSignIn(bool force = false);
    bool isSignInPending() const { return GPSigning; }

    // ---------------------------------------------------------------- loader screen
    // Puts the cover back at the bottom of Main when it exists and is detached, and has the
    // figure built on the next native frame when there is none.
    void addLoadedLogo();
    // Takes the figure away, when there is one.
    void removeLoaderHouba();
    // The progress bar: the mask shows the value plus 0.1 of the fill, kept within 0 and 1.
    // Nothing while the figure is not built.
    void setCoverLogoProgress(double value);
    // The last value the bar was asked to show (plus 0.1, within 0 and 1), figure or not.
    double coverLogoProgress() const { return mCoverLogoProgress; }
    // The figure shows, or is built on the next native frame.
    bool isLoaderFigureShown() const;
    // Makes the download text (with `text`, or "connecting" for none) or shows `text` in it.
    void initDownloadText(const std::optional<std::string>& text = std::nullopt);

    std::shared_ptr<platform::Sprite> LoaderIntro;
    std::shared_ptr<platform::Sprite> LoaderHouba;
    std::shared_ptr<platform::TextField> downloadTextField;
    // Child index of the figure's frame now shown (3 to 10), and when the next may show.
    int houbaBmp = 3;
    double houbaTime = 0;
    // The fade-out's end on the run clock (0: none runs) and its length.
    double twTime = 0;
    double twDuration = kFadeOutMs;

    // ---------------------------------------------------------------- start gate
    // The game may start once no sign-in answer is pending, the asset loader is idle, "Univerzal"
    // is loaded and the GPU context, when there is one, is not lost. A passing call registers the
    // shape program and, the first time, starts the loader screen's fade-out.
    void onReadyToStart();
    // How many times the gate has let the start through.
    int startsAllowed() const { return mStartsAllowed; }

    // ---------------------------------------------------------------- pause, resume, resize
    // Silences and pauses the runtime (once), and undoes both.
    void deactivate();
    bool isPaused() const { return bPaused; }
    // Fits the framework's stage and viewport to a native size in pixels, then has Global lay
    // the game out again. Nothing before the framework is taken up.
    void updateViewport(int width, int height);

    // The art built into the program for the loader screen.
    static std::span<const std::uint8_t> builtInPicture(std::string_view name);

private:
    void preinit();
    void init();
    void onNativeEnterFrame(platform::Event& event);
    void initRenderer(platform::Event& event);
    void createRoot();
    void onRootCreated();
    void onStartGame(platform::Event& event);
    void onStateChanged(StateChangedEvent& event);
    void activate();
    void onResize(platform::Event& event);

    // Loader screen.
    void onUpdateHouba(platform::Event& event);
    void onRemoveIntro(platform::Event& event);
    void buildHouba();
    void layoutLoader();
    std::shared_ptr<platform::DisplayObject> loaderPicture(std::string_view name);

    // Expansion archive.
    static void expansionFilesStatusHandler(ExpansionStatusEvent& event);
    static void expansionFilesStateHandler(ExpansionStateEvent& event);
    static void expansionFilesProgressHandler(ExpansionProgressEvent& event);

    // Sign-in.
    void GPSonSignInSuccess(PlayGamesEvent& event);
    void GPSonSignInFail(PlayGamesEvent& event);
    void GPSonSnapshotOpen(PlayGamesEvent& event);
    void removeSignInHandlers();

    // A member as listener of a facade, which may outlive Main: the call is dropped once Main is
    // gone. Removal goes by the member, as for any member listener.
    template <class E>
    void listenTo(platform::EventDispatcher& source, std::string_view type, void (Main::*member)(E&)) {
        std::weak_ptr<void> alive = mAlive;
        source.addEventListener(type, platform::ListenerId::of(this, member),
                                [this, alive, member](platform::Event& e) {
                                    if (!alive.expired()) (this->*member)(static_cast<E&>(e));
                                });
    }

    platform::Runtime& mRuntime;
    Services mServices;
    Main* mPrevious = nullptr;
    platform::Event mEnterFrame;
    // Main's own place on the runtime's display list: the cover, the figure and the text.
    std::shared_ptr<platform::Sprite> mSprite;
    platform::Framework* mRenderer = nullptr;
    std::shared_ptr<Pellimor2> mRoot;
    double mCoverLogoProgress = 0;
    int mStartsAllowed = 0;
    bool bPaused = false;
    std::shared_ptr<void> mAlive = std::make_shared<int>(0);
};

} // namespace pellimor
