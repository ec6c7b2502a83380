#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SoundChannel;
class Touch;
} // namespace platform

namespace pellimor {

class TimelineMovie;
class TimelineObject;
class TimelineSprite;

// The engine room, the level "Strojovna": a sub-level without a save slot that never reports a
// chapter. It has two rooms, each a scene layer of its own: the engine room "SceneStrojovna" and the
// pear room "SceneHruskarna", which an in-level cut shows in the engine room's place and a second cut
// takes away again.
//
// From the sewer (marker "Kanalizace") the gnome climbs up; a coin, two buttons, an LED and a robot
// hand out one of two keys, which are dragged onto the four screws of the motor's cover; once the
// cover has fallen a tap on the motor sets it going and the level leaves for the sewer with the alien
// repairing the motor. From the fridge room (any other marker) the gnome may take the battery, walk
// back, or, while the alien repairs the motor, climb the ladder to the pear room; there the flow of
// pears is stopped and the right vessel emptied into the left one, the gnome gets into the empty
// vessel, and the engine room comes back to leave for "Budoar".
//
// The level is split by concern: Strojovna.cpp holds the level's shape, the engine room's build, its
// entry variants, the fridge road and the cuts; StrojovnaStroj.cpp the sewer road's machinery (coin,
// buttons, robot, key, screws, motor); StrojovnaHruskarna.cpp the pear room.
class Strojovna : public LevelScene {
public:
    Strojovna();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) override;

    // The room shown is _layerScene: the engine room, or the pear room while the gnome is there.
    // The rooms are timeline objects whose children the level reads by name.
    std::shared_ptr<TimelineObject> sprSceneStrojovna; // the engine room, built once a visit
    std::shared_ptr<TimelineObject> sprSceneHruskarna; // the pear room, while it is shown

    // ---- children of the engine room
    std::shared_ptr<TimelineMovie> animSkret;     // the gnome in the room (entry from the fridge room)
    std::shared_ptr<TimelineMovie> animSkretDole; // the gnome coming up from the sewer
    std::shared_ptr<TimelineMovie> animUfon;      // the alien
    std::shared_ptr<TimelineMovie> animPas;       // the belt; its child 0 is the running belt
    std::shared_ptr<TimelineMovie> animMotor;     // the motor
    std::shared_ptr<TimelineMovie> animMotorBeh;  // the motor's running part, kept in step until tapped
    std::shared_ptr<TimelineMovie> animKrytPad;   // the falling cover
    std::shared_ptr<TimelineSprite> sprKryt;      // the cover on the motor
    // Entry from the sewer only.
    std::shared_ptr<TimelineMovie> animMince;             // the coin
    std::shared_ptr<TimelineMovie> animTlac1, animTlac2;  // the two buttons
    std::shared_ptr<TimelineMovie> animLED;               // dark at frame 1, lit at 2
    std::shared_ptr<TimelineMovie> animRobot;             // idle at 1, first key at 2, second at 3
    std::shared_ptr<platform::DisplayObject> objKlic;     // the key in the robot's hand

    // ---- children of the pear room
    std::shared_ptr<TimelineMovie> animPosuvnik; // the lever's slider
    std::shared_ptr<TimelineMovie> animDekl;     // the lid
    std::shared_ptr<TimelineMovie> animPadaji;   // the falling pears

    // ---- the puzzle's state as it stands (read-only views of the private fields)
    int screwsHolding() const { return numSroubu; }
    int pearsInRightVessel() const { return numHrusky; }
    bool pearsFlowing() const { return bHruskyPadaji; }
    bool coinIn() const { return bMince; }
    const std::shared_ptr<platform::SoundChannel>& motorSound() const { return sndStroj; }

protected:
    void onSensorTap(ISensor& sensor) override;
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;

private:
    // ================================================================ the level (Strojovna.cpp)
    // Builds the engine room, or shows it again when it exists; starts its ambience each time.
    void initSceneStrojovna();
    void addEngineRoomSensors(platform::DisplayObjectContainer& room);
    void enterFromSewer();
    void enterFromFridgeRoom();

    // Named objects of the engine room as the timelines place them.
    void placeWallBattery(platform::DisplayObject& battery);
    void placeMotorRepair(platform::DisplayObject& repair);
    void placeScrew(platform::DisplayObject& screw);
    void placeMotor(platform::DisplayObject& motor);
    void placeMotorRunning(platform::DisplayObject& running);
    void placeKey(platform::DisplayObject& key);

    void onSkretA(TimelineMovie* movie);
    void onVzalBaterku(TimelineMovie* movie);
    void onOdchodKanal(TimelineMovie* movie);
    void onOdchodKompot(TimelineMovie* movie);
    void onZatmeni(TimelineMovie* movie);
    // The in-level cuts, at the end of their fade to black.
    void cutToPearRoom();
    void returnFromPearRoom();

    void tapWalkBack(ISensor& sensor);
    void tapBattery(ISensor& sensor);
    void tapLadder(ISensor& sensor);
    void tapNo(ISensor& sensor);

    // ================================================================ the machinery (StrojovnaStroj.cpp)
    bool routeMachineLabel(TimelineMovie* movie, const std::string& label);
    bool routeMachineTap(ISensor& sensor);
    bool routeMachinePress(platform::Touch& touch, ISensor& sensor);

    void onZKanalu(TimelineMovie* movie);
    void onMince1(TimelineMovie* movie);
    void onMinceVenku(TimelineMovie* movie);
    void onLED1(TimelineMovie* movie);
    void onLED0(TimelineMovie* movie);
    void onRobot(TimelineMovie* movie);
    void onRobotZpet(TimelineMovie* movie);
    void onSroubPada(TimelineMovie* movie);
    void onMotorOpen(TimelineMovie* movie);
    void onMotorReset(TimelineMovie* movie);
    void onStrojE2(TimelineMovie* movie);
    void onStrojE3(TimelineMovie* movie);
    void onRemenice1(TimelineMovie* movie);
    void onOlejLoop(TimelineMovie* movie);
    void onOpravLoop(TimelineMovie* movie);
    void onSkretUtek(TimelineMovie* movie);

    void pressButton(platform::Touch& touch, ISensor& sensor);
    void pressKey(platform::Touch& touch, ISensor& sensor);
    void tapButton(ISensor& sensor);
    void tapCoin(ISensor& sensor);
    void tapScrew(ISensor& sensor);
    void tapMotor(ISensor& sensor);
    // The key, dragged from the robot's hand, let go: a fitting screw turns.
    void dropKey(platform::Touch& touch);
    // A waiting robot takes its key back and the key's hot spot closes.
    void sendRobotBack();
    // The key is being dragged (the drag holder is named "Klic").
    bool draggingKey() const;
    int robotFrame() const;

    // ================================================================ the pear room (StrojovnaHruskarna.cpp)
    // Builds the pear room as the scene layer once a visit; clears ufonOpravuje at every call.
    void initSceneHruskarna();
    // Takes the pear room away: the falling pears' tweens first, then the room and its children.
    void releasePearRoom();
    // A pear into the right vessel (at most eight); nothing without the room.
    void novaHruska();
    bool routePearRoomLabel(TimelineMovie* movie, const std::string& label);
    bool routePearRoomTap(ISensor& sensor);
    bool routePearRoomPress(platform::Touch& touch, ISensor& sensor);

    void onSkretHrusky(TimelineMovie* movie);
    void onPaka1(TimelineMovie* movie);
    void onPaka2(TimelineMovie* movie);
    void onTestHruska(TimelineMovie* movie);
    void onNovaHruska(TimelineMovie* movie);
    void onHruskaVKosi(TimelineMovie* movie);
    void onSkretDoNadoby(TimelineMovie* movie);

    void pressRightVessel(platform::Touch& touch, ISensor& sensor);
    void pressLeftVessel(platform::Touch& touch, ISensor& sensor);
    void tapLever(ISensor& sensor);
    // A pear let go: back into the right vessel or gone below the vessels' floor, else it falls
    // into the vessel nearest the drop.
    void dropPear(platform::Touch& touch, bool fromRightVessel);
    // The picture of the pear at that count in the right vessel ("H1" to "H8"), or null.
    platform::DisplayObject* pearPicture(int count) const;
    bool isPearVessel(const std::string& name) const;

    // ================================================================ puzzle state
    int numSroubu = 4;           // screws still holding the cover
    bool bHruskyPadaji = true;   // the flow of pears is open
    int numHrusky = 8;           // pears in the right vessel, 0 to 8
    bool bMince = false;         // the coin is in the machine
    std::shared_ptr<platform::SoundChannel> sndStroj; // the motor's sound started last
    // The holders of the pears falling into a vessel, in the pear room until it is released.
    std::vector<std::shared_ptr<platform::DisplayObjectContainer>> mFallingPears;
};

} // namespace pellimor
