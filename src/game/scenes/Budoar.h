#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>

namespace pellimor {

class TimelineMovie;

// The boss's boudoir, the level "Budoar". The gnome is caught by the boss; the player moves a rod
// between a hook and a skull (which decides which way the dog in the wheel runs), taps the TV,
// presses a button, carries a key into the wheel and calls the lift. Most of the story runs in the
// art's timelines; the level answers their labels, taps and two drags. "Odchod" leaves for the hub's
// departure run.
class Budoar : public LevelScene {
public:
    Budoar();

    void onInit() override;
    void dispose() override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // What the finger carries.
    enum class Drag { None, Rod, Key };

    // The layer's children.
    std::shared_ptr<TimelineMovie> animBoss;    // the boss; child 0 is his inner movie
    std::shared_ptr<TimelineMovie> animTV;      // the TV; child 0 is its inner movie
    std::shared_ptr<TimelineMovie> animVytah;   // the lift
    std::shared_ptr<TimelineMovie> animVytahBtn; // the lift's button
    std::shared_ptr<TimelineMovie> animKolo;    // the dog in the wheel (frames 1 to 7)
    std::shared_ptr<TimelineMovie> animBurt;    // the rod: 1 on the hook, 2 on the skull; hidden while carried
    // Named objects, arriving as the timelines place them.
    std::shared_ptr<TimelineMovie> animCudl;    // the button's knob
    std::shared_ptr<TimelineMovie> animKlic;    // the key: 1 lying, 2 taken
    std::shared_ptr<TimelineMovie> animStonek1, animStonek2, animStonek3; // the stems
    std::shared_ptr<TimelineMovie> animTrilobit; // the trilobite; null once it has left
    // The hot spot riding in the trilobite.
    std::shared_ptr<ISensor> sensorTrilobit;

    // The wheel dog stopped to wait until the carried rod is put down.
    bool bPesKoloCeka = false;
    // A press of the button waits for the next "TestTlac".
    bool bPustit = false;
    // The key has been turned in the wheel.
    bool bOdemcel = false;
    // The drag in progress: a rod hot spot's release drops only the rod, the key's only the key.
    Drag mDrag = Drag::None;

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;
    void onSensorTap(ISensor& sensor) override;

private:
    // ---- presses
    void pressVytahBtn(platform::Touch& touch, ISensor& sensor);
    void pressStonek(platform::Touch& touch, ISensor& sensor);
    void pressTrilobit(platform::Touch& touch, ISensor& sensor);
    void pressRod(platform::Touch& touch, ISensor& sensor);
    void pressKlic(platform::Touch& touch, ISensor& sensor);
    // ---- drops
    void dropRod(platform::Touch& touch);
    void dropKey(platform::Touch& touch);
    void endDrag();
    // The wheel dog runs on the side the rod is on.
    void releaseWheelDog();

    // ---- taps, one member a hot spot
    void tapTV(ISensor& sensor);
    void tapTlacitko(ISensor& sensor);
    void tapKreslo(ISensor& sensor);
    void tapVytahBtn(ISensor& sensor);
    void tapVytah(ISensor& sensor);
    void tapDontKnow(ISensor& sensor);

    // ---- labels, one member a label
    void onTestBurt1(TimelineMovie* movie);
    void onTestBurt2(TimelineMovie* movie);
    void onTestVrtule(TimelineMovie* movie);
    void onTestTlac(TimelineMovie* movie);
    void onTestTV(TimelineMovie* movie);
    void onPesKoloCeka(TimelineMovie* movie);
    void onPesKoloBeh2(TimelineMovie* movie);
    void onPesKolo1(TimelineMovie* movie);
    void onZrni(TimelineMovie* movie);
    void onSkretVyplivly(TimelineMovie* movie);
    void onSkretLapeny(TimelineMovie* movie);
    void onSkretVolny(TimelineMovie* movie);
    void onRozladeno(TimelineMovie* movie);
    void onVyladeno(TimelineMovie* movie);
    void onLadi1(TimelineMovie* movie);
    void onBossOdTv(TimelineMovie* movie);
    void onTlac1(TimelineMovie* movie);
    void onTlac0(TimelineMovie* movie);
    void onKlicZem(TimelineMovie* movie);
    void onOdemcel(TimelineMovie* movie);
    void onBossPlays(TimelineMovie* movie);
    void onUVytahu(TimelineMovie* movie);
    void onTrilobit0(TimelineMovie* movie);
    void onTrilobit2(TimelineMovie* movie);
    void onNevim1(TimelineMovie* movie);
    void onNevim2(TimelineMovie* movie);

    // Whether the rod is carried (hidden) or at that frame.
    bool rodCarriedOr(int frame) const;
    // The frame of a movie's child 0, or 0.
    static int innerFrameOf(const std::shared_ptr<TimelineMovie>& movie);
    static void playInner(const std::shared_ptr<TimelineMovie>& movie);
    static void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame);
    // The sensors of the stems, the trilobite and the TV after everything else went off.
    void enableAfterAllOff(bool withTv);
};

} // namespace pellimor
