#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace platform {
class Tween;
} // namespace platform

namespace pellimor {

class TimelineMovie;

// The ending, the level "Konec": the flight home in shots of one movie ("SceneKonec", one frame a
// shot) joined by short fades to black, then the credits over a star sky whose turning speed is
// tweened, and the way back to the title. The player has nothing to do: the layer's labels drive
// every step.
class Konec : public LevelScene {
public:
    Konec();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The tween that drives the star field's turning speed during the credits, or null.
    platform::Tween* tweenHvezdy = nullptr;

private:
    // ---- labels, one member a label
    void onLet1(TimelineMovie* movie);
    void onTma1(TimelineMovie* movie);
    void onUsina(TimelineMovie* movie);
    void onPristavaDoma(TimelineMovie* movie);
    void onTitulky(TimelineMovie* movie);
    void onTitulkyEnd(TimelineMovie* movie);
    void onZatmeni(TimelineMovie* movie);

    // ---- the shots, at the end of their cut's fade to black
    void showDeparture();
    void showFlight();
    void showDozing();
    void showLanding();

    // A cut: the fade to black over `time` with the cut's marker.
    void cut(double time, const char* marker);
    // The fade back in after a cut, with its own marker.
    void fadeIn(const char* marker);
    // The credits' tween of the star field's turning speed; the one before it stops first, and
    // `then` follows its end.
    void turnStarsTo(double rotSpeed, double time, std::function<void()> then = {});

    // The movie that reported "Titulky", played again at the end of the first credits tween.
    std::weak_ptr<platform::DisplayObject> mCreditsReporter;
};

} // namespace pellimor
