#pragma once
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class NativeStage;
class Runtime;
} // namespace platform

namespace pellimor {

class ExpansionStateEvent;
class ExpansionStatusEvent;
class PlayGamesEvent;

// The application object. Until the shell is complete it offers what the asset loader uses: its
// frame events ("enterFrame", the runtime's native frame event passed on to Main's listeners), the
// stage's content scale, the archive's location and its download, the silent sign-in, the loader
// screen's progress and pause flag, and the start gate.
class Main : public platform::EventDispatcher {
public:
    // Version code of the main expansion file.
    static constexpr std::int32_t kMainExpansionVersion = 2033000;

    explicit Main(platform::Runtime& runtime);
    ~Main() override;

    // The application object, as stored in Global::main when Main is made (null after it is gone).
    static Main* current();
    // Forgets the archive's location and clears the class-wide flags. Tests only.
    static void resetForTests();

    platform::Runtime& runtime() { return mRuntime; }
    platform::NativeStage& stage();

    // The stage's content scale factor, taken when Main is made.
    static double mScaleFactor;
    // While true the loader screen's figure stands still.
    static bool bHoubaPaused;
    // The archive once found at its location.
    static std::optional<std::filesystem::path> GPMainOBB;

    // The expansion archive, or none while it is missing; a missing file asks the store for the
    // expansion status, which leads to its download, after which loading resumes.
    static std::optional<std::filesystem::path> getGPMainOBB();
    // A silent sign-in, only when forced or when the login store's `wantLogin` asks for it.
    void GPSignIn(bool force = false);
    bool isSignInPending() const { return bSignInPending; }

    // The loader screen's progress bar: the value plus 0.1, at most 1 (and not below 0).
    void setCoverLogoProgress(double value);
    double coverLogoProgress() const { return mCoverLogoProgress; }

    // The start gate: the game may start once no sign-in answer is pending, the asset loader is idle,
    // "Univerzal" is loaded and the GPU context, when there is one, is not lost.
    void onReadyToStart();
    // How many times the gate has let the start through.
    int startsAllowed() const { return mStartsAllowed; }

    // ---- the loader screen across a lost GPU context (MainLoaderScreen.cpp)
    // A lost GPU context stopped the display: the loader screen's figure comes back.
    void addLoadedLogo();
    // The restore is done: the figure goes.
    void removeLoaderHouba();
    // Whether the figure is shown for a restore. The loader screen itself is not built yet; this
    // is what it will draw from.
    bool isLoaderFigureShown() const { return bLoaderFigureShown; }
    // ----

private:
    void onNativeEnterFrame(platform::Event& event);
    void onSignInAnswer(PlayGamesEvent& event);
    static void expansionFilesStatusHandler(ExpansionStatusEvent& event);
    static void expansionFilesStateHandler(ExpansionStateEvent& event);

    platform::Runtime& mRuntime;
    Main* mPrevious = nullptr;
    platform::Event mEnterFrame;
    double mCoverLogoProgress = 0;
    bool bSignInPending = false;
    int mStartsAllowed = 0;
    bool bLoaderFigureShown = false; // ---- the loader screen
};

} // namespace pellimor
