#pragma once
#include "scenes/LevelScene.h"

#include <string>

namespace pellimor {

class TimelineMovie;

// The title scene, the level "Logo": the title picture "SceneLogo" in front of a slowly turning star
// field. At the end of its fade-in the title animation (the layer's child "Logo") plays; at its
// label "Logo" it stops and the title becomes tappable; a tap lets it play on to "LogoPryc", which
// fades to the level of the resume slot, or to "Intro" on a new game. No chapter mark, no camera
// target, no entry variant.
class Logo : public LevelScene {
public:
    Logo();

    void onInit() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

protected:
    void onSensorTap(ISensor& sensor) override;

private:
    // ---- labels
    void onZatmeni(TimelineMovie* movie);
    void onLogo(TimelineMovie* movie);
    void onLogoPryc(TimelineMovie* movie);

    // The title animation, the layer's child "Logo"; null (logged) when the pack lacks it.
    TimelineMovie* titleMovie() const;
};

} // namespace pellimor
