// The puzzle of the boiler room: what each tap and each frame label of "Snekoun" does.
#include "scenes/Snekoun.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "log.h"

#include <exception>
#include <iterator>
#include <vector>

namespace pellimor {

namespace {

// ---- vocabulary
constexpr const char* kSensorP0 = "P0";
constexpr const char* kSensorSpunt = "Spunt";
constexpr const char* kSensorKladivo = "Kladivo";
constexpr const char* kSensorPumpa = "Pumpa";
constexpr const char* kSensorKohoutek = "Kohoutek";
constexpr const char* kSensorSnek = "Snek";
constexpr const char* kSensorNosalMaly = "NosalMaly";
constexpr const char* kSensorNosalVelky = "NosalVelky";
constexpr const char* kSensorOp1 = "Op1";
constexpr const char* kSensorOp2 = "Op2";
// The hot spots inside the boiler, shown while its cover is open.
constexpr const char* kInnerSensors[] = {"Kladka1", "Kladka2", "Horak", "Kotel", "Spunt1", "Spunt2", "Spunt3"};

constexpr const char* kChildSpuntDira = "SpuntDira";
constexpr const char* kBubblesWater = "Bubliny1";
constexpr const char* kBubblesBrew = "Bubliny2";
constexpr const char* kSoundHihi = "Snekoun/SkretHihi3";

// The gnome's voice lines: the no-line and the don't-know line.
constexpr int kLineNo = 1;
constexpr int kLineDontKnow = 2;
// The don't-know line after a stroke whose water runs out of the open hole comes this late, plus
// up to a second more.
constexpr double kSpillLineDelayMs = 1050;
constexpr double kSpillLineSpreadMs = 1000;

using TapRoute = LevelScene::Route<Snekoun, ISensor&>;
using LabelRoute = LevelScene::Route<Snekoun, TimelineMovie*>;

// The movie fields are null after dispose() has reset them, and findChildren() may not have found
// a child; the null test lets a handler then do nothing.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

void playMovie(const std::shared_ptr<TimelineMovie>& movie) {
    if (movie) movie->play();
}

} // namespace

void Snekoun::sayNo() {
    mGlobal.rekniNevim(kLineNo);
}

void Snekoun::sayDontKnow() {
    mGlobal.rekniNevim(kLineDontKnow);
}

// ----------------------------------------------------------------------------- taps

void Snekoun::onSensorTap(ISensor& sensor) {
    // Each hot spot that needs an answer has a row here, matched by its name. The three plugs
    // share one member, and so do the two pulleys; these read the sensor's name again to choose
    // their movie.
    static constexpr TapRoute kTaps[] = {
        {kSensorP0, &Snekoun::tapP0},
        {kSensorSpunt, &Snekoun::tapSpunt},
        {"Dira", &Snekoun::tapDira},
        {kSensorKladivo, &Snekoun::tapKladivo},
        {kSensorPumpa, &Snekoun::tapPumpa},
        {"Spunt1", &Snekoun::tapSpuntN},
        {"Spunt2", &Snekoun::tapSpuntN},
        {"Spunt3", &Snekoun::tapSpuntN},
        {"Kladka1", &Snekoun::tapKladka},
        {"Kladka2", &Snekoun::tapKladka},
        {"Horak", &Snekoun::tapHorak},
        {kSensorKohoutek, &Snekoun::tapKohoutek},
        {kSensorNosalMaly, &Snekoun::tapNosalMaly},
        {kSensorNosalVelky, &Snekoun::tapNosalVelky},
        {kSensorOp1, &Snekoun::tapOp1},
        {kSensorOp2, &Snekoun::tapOp2},
        {"Kotel", &Snekoun::tapNevim},
        {kSensorSnek, &Snekoun::tapNevim},
        {"Kad", &Snekoun::tapNe},
    };
    route(*this, kTaps, sensor.name(), sensor);
}

void Snekoun::tapP0(ISensor&) {
    // While the gnome still plays, the tap is dropped before disableSensor, so the hot spot stays
    // on and can be tapped again once he has stopped.
    if (!animSkret || animSkret->isPlaying()) return;
    animSkret->play();
    disableSensor(kSensorP0);
    slideCam(kScrollBoiler, 3);
}

void Snekoun::tapSpunt(ISensor&) {
    if (!animSkret || animSkret->isPlaying()) return;
    animSkret->play();
    disableSensor(kSensorSpunt);
}

void Snekoun::tapDira(ISensor&) {
    // Three things must hold together: the moment lies between the labels Dira1 and Dira0, the
    // gnome has picked up the plug (BereSpunt), and the hole isn't plugged yet. The last test is
    // needed because plugging doesn't clear bVzalSpunt; without it he would plug the hole a second
    // time.
    if (bDira && bVzalSpunt && !bzaspuntoval)
        playMovie(animSkret);
    else
        sayNo();
}

void Snekoun::tapKladivo(ISensor&) {
    // The hammer stays in the picture while the gnome walks; it vanishes only when his movie
    // reaches the label BereKladivo.
    disableSensor(kSensorKladivo);
    playMovie(animSkret);
    slideCam(kScrollRight, 6);
}

void Snekoun::tapPumpa(ISensor&) {
    // The end of a press on the pump gives the camera back.
    bPumpa = false;
    // This undoes what pressPumpa() switched off when the finger came down. The stroke was started
    // there too, so no movie is played here.
    setZoomEnabled(true);
}

void Snekoun::tapSpuntN(ISensor& sensor) {
    const std::string& name = sensor.name();
    playMovie(name == "Spunt1" ? animSpunt1 : name == "Spunt2" ? animSpunt2 : animSpunt3);
    // The plug answers only once per opening of the cover, since onKryt0 switches all the inner
    // hot spots on again.
    disableSensor(name);
}

void Snekoun::tapKladka(ISensor& sensor) {
    playMovie(sensor.name() == "Kladka1" ? animKomin1 : animKomin2);
    slideCam(kScrollBoiler, 6);
}

void Snekoun::tapHorak(ISensor&) {
    playMovie(animOhen);
}

void Snekoun::tapKohoutek(ISensor&) {
    // Frame 1 is the tap at rest. In frames 2 and 3 it is still running, and a second tap is
    // ignored until onVytek puts it back to 1.
    if (frameOf(animKohoutek) != 1) return;
    if (bVoda) {
        // One draw empties the boiler, whatever it held. The frame has to be chosen before the
        // flags fall: with bVoda and bUvareno both true it is 3, the brew; with bVoda alone it is
        // 2, plain water. Seeds that were in uncooked water are lost as well, so the next brew
        // needs new water and new seeds.
        animKohoutek->gotoAndStop(bUvareno ? 3 : 2);
        bUvareno = false;
        bMak = false;
        bVoda = false;
    } else if (std::shared_ptr<TimelineMovie> handle = movieAt(animKohoutek.get(), 0)) {
        // With no water in the boiler only the handle moves; the tap's own movie stays at frame 1,
        // so it can be tried again at once.
        handle->play();
    }
}

void Snekoun::tapNosalMaly(ISensor&) {
    // Frame 2 is also a state that others read: tapNosalVelky and onChobotDole choose the big
    // creature's frame by it. It lasts until onPustil sets frame 1 again.
    stopAt(animNosalMaly, 2);
    disableSensor(kSensorNosalMaly);
}

void Snekoun::tapNosalVelky(ISensor&) {
    stopAt(animNosalVelky, frameOf(animNosalMaly) == 2 ? 2 : 6);
    disableSensor(kSensorNosalVelky);
    slideCam(kScrollLeft, 8);
}

void Snekoun::tapOp1(ISensor&) {
    playMovie(movieAt(animMakovice.get(), 0));
    disableSensor(kSensorOp1);
    slideCam(kScrollRight, 2);
}

void Snekoun::tapOp2(ISensor&) {
    // The tap only files a request. The jump starts when the poppy head's movie next reports Op3,
    // so that it leaves from the right point of its motion.
    bSkok = true;
    disableSensor(kSensorOp2);
}

void Snekoun::tapNevim(ISensor&) {
    sayDontKnow();
}

void Snekoun::tapNe(ISensor&) {
    sayNo();
}

// ----------------------------------------------------------------------------- labels

void Snekoun::onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    static constexpr LabelRoute kLabels[] = {
        {"Kryt0", &Snekoun::onKryt0},
        {"Kryt1", &Snekoun::onKryt1},
        {"Spunt3", &Snekoun::onSpunt3},
        {"BereSpunt", &Snekoun::onBereSpunt},
        {"Dira1", &Snekoun::onDira1},
        {"Dira0", &Snekoun::onDira0},
        {"SpuntDira", &Snekoun::onSpuntDira},
        {"Ucpany", &Snekoun::onUcpany},
        {"Pump", &Snekoun::onPump},
        {"Vytok", &Snekoun::onVytok},
        {"VodaVKotli", &Snekoun::onVodaVKotli},
        {"Pustil", &Snekoun::onPustil},
        {"Vzal", &Snekoun::onVzal},
        {"Zvedl", &Snekoun::onZvedl},
        {"Sosa", &Snekoun::onSosa},
        {"Satra", &Snekoun::onSatra},
        {"ChobotDole", &Snekoun::onChobotDole},
        {"Op1", &Snekoun::onOp1},
        {"Op2", &Snekoun::onOp2},
        {"Op3", &Snekoun::onOp3},
        {"Komin1", &Snekoun::onKomin1},
        {"Komin0", &Snekoun::onKomin0},
        {"Mak1", &Snekoun::onMak1},
        {"Mak2", &Snekoun::onMak2},
        {"VKotli", &Snekoun::onVKotli},
        {"Sypal", &Snekoun::onSypal},
        {"Zahorel", &Snekoun::onZahorel},
        {"Bublal", &Snekoun::onBublal},
        {"Voda", &Snekoun::onVoda},
        {"Opiat", &Snekoun::onOpiat},
        {"Vytek", &Snekoun::onVytek},
        {"TestKad", &Snekoun::onTestKad},
        {"Pil", &Snekoun::onPil},
        {"Spi", &Snekoun::onSpi},
        {"BereKladivo", &Snekoun::onBereKladivo},
        {"Buch", &Snekoun::onBuch},
    };
    // Any other label is tried as an exit ("Odchod"); the end of the entry fade does nothing.
    if (!route(*this, kLabels, label, dynamic_cast<TimelineMovie*>(anim))) leaveBy(label);
}

void Snekoun::switchInnerSensors(bool on) {
    std::vector<std::string> names(std::begin(kInnerSensors), std::end(kInnerSensors));
    if (on)
        enableSensors(names);
    else
        disableSensors(names);
}

void Snekoun::onKryt0(TimelineMovie*) {
    tweenKryt(0);
    // All three plugs answer again, also those tapped before.
    switchInnerSensors(true);
}

void Snekoun::onKryt1(TimelineMovie*) {
    tweenKryt(1);
    // The hot spots go off as the fade begins, so the inner parts stop answering while they can
    // still be seen through the cover.
    switchInnerSensors(false);
}

void Snekoun::onSpunt3(TimelineMovie* movie) {
    enableSensor(kSensorSpunt);
    // The fallen plug's movie is held at this label until the gnome comes: tapSpunt sends him, and
    // onBereSpunt hides the plug when he has it.
    if (movie) movie->stop();
}

void Snekoun::onBereSpunt(TimelineMovie*) {
    if (animSpunt3) animSpunt3->setVisible(false);
    bVzalSpunt = true;
    slideCam(kScrollLeft, 3);
}

void Snekoun::onDira1(TimelineMovie*) {
    bDira = true;
}

void Snekoun::onDira0(TimelineMovie*) {
    bDira = false;
}

void Snekoun::onSpuntDira(TimelineMovie*) {
    // The plugged hole is a child of the scene layer itself.
    if (std::shared_ptr<TimelineMovie> hole = movieNamed(_layerScene.get(), kChildSpuntDira)) hole->nextFrame();
    slideCam(kScrollBoiler, 3);
}

void Snekoun::onUcpany(TimelineMovie*) {
    bzaspuntoval = true;
}

void Snekoun::onPump(TimelineMovie*) {
    // Placed before the early return, so that the pump answers again after both strokes of a pair.
    enableSensor(kSensorPumpa);
    // The strokes count in pairs: every second one shows the outflow.
    if (!bPump) {
        bPump = true;
        return;
    }
    bPump = false;
    stopAt(animVytok, bzaspuntoval ? 3 : 2);
    // The water runs out of the open hole; the gnome wonders a moment later, unless the level has
    // gone by then.
    if (!bzaspuntoval)
        setLevelTimeout(kSpillLineDelayMs + kSpillLineSpreadMs * randomUnit(), [this] { sayDontKnow(); });
}

void Snekoun::onVytok(TimelineMovie*) {
    stopAt(animVytok, 1);
}

void Snekoun::onVodaVKotli(TimelineMovie*) {
    bVoda = true;
}

void Snekoun::onPustil(TimelineMovie*) {
    if (animNosalMaly) {
        animNosalMaly->setVisible(true);
        animNosalMaly->gotoAndStop(1);
    }
    enableSensor(kSensorNosalMaly);
}

void Snekoun::onVzal(TimelineMovie*) {
    if (animNosalMaly) animNosalMaly->setVisible(false);
}

void Snekoun::raiseBigTrunk() {
    // The state of the plug is read at each call, so plugging the hole changes the frame from the
    // next raising on.
    stopAt(animNosalVelky, bzaspuntoval ? 4 : 3);
}

void Snekoun::onZvedl(TimelineMovie*) {
    raiseBigTrunk();
}

void Snekoun::onSosa(TimelineMovie*) {
    stopAt(animNosalVelky, 1);
    enableSensor(kSensorNosalVelky);
}

void Snekoun::onSatra(TimelineMovie*) {
    stopAt(animNosalVelky, 5);
    enableSensor(kSensorNosalVelky);
}

void Snekoun::onChobotDole(TimelineMovie*) {
    // With the small creature at frame 2 the big one goes to 2 as well; otherwise it gets 3 or 4
    // by the plug.
    if (frameOf(animNosalMaly) == 2)
        stopAt(animNosalVelky, 2);
    else
        raiseBigTrunk();
}

void Snekoun::onOp1(TimelineMovie*) {
    stopAt(animMakovice, 1);
    enableSensor(kSensorOp1);
}

void Snekoun::onOp2(TimelineMovie*) {
    stopAt(animMakovice, 2);
    enableSensor(kSensorOp2);
}

void Snekoun::onOp3(TimelineMovie*) {
    if (!bSkok) return;
    stopAt(animMakovice, 3);
    // Clearing the request makes one tap worth one jump; later Op3 labels pass without effect
    // until Op2 is tapped again.
    bSkok = false;
}

void Snekoun::onKomin1(TimelineMovie*) {
    bKomin = true;
}

void Snekoun::onKomin0(TimelineMovie*) {
    bKomin = false;
}

void Snekoun::dropSeeds(const std::shared_ptr<TimelineMovie>& fall) {
    // The flap counts at the moment the fall begins. If it closes while the seeds are falling,
    // they still land in the boiler.
    stopAt(fall, bKomin ? 2 : 3);
}

void Snekoun::onMak1(TimelineMovie*) {
    dropSeeds(animMak1);
}

void Snekoun::onMak2(TimelineMovie*) {
    dropSeeds(animMak2);
}

void Snekoun::onVKotli(TimelineMovie* movie) {
    bMak = true;
    // The label comes from a movie inside the fall, so the fall itself is the sender's parent;
    // frame 1 puts it back to rest for the next seeds.
    if (auto* fall = dynamic_cast<TimelineMovie*>(parentOf(movie))) fall->gotoAndStop(1);
}

void Snekoun::onSypal(TimelineMovie* movie) {
    // These seeds missed the boiler: the fall is reset in the same way, but bMak is left alone.
    if (auto* fall = dynamic_cast<TimelineMovie*>(parentOf(movie))) fall->gotoAndStop(1);
}

void Snekoun::addBubbles(std::string_view name) {
    platform::DisplayObjectContainer* below = animOhen ? animOhen->parent() : nullptr;
    if (!below) return;
    std::shared_ptr<TimelineObject> bubbles;
    try {
        bubbles = Assets::getTimelineObject(name);
    } catch (const std::exception& e) {
        // A failed load costs only the picture. The function returns normally, so onZahorel still
        // marks the brew as cooked.
        log(std::string("[Snekoun] no bubbles: ") + e.what());
        return;
    }
    bubbles->setX(animOhen->x());
    bubbles->setY(animOhen->y());
    // Inserting at the flame's own index pushes the flame up by one: with the flame at 4, the
    // bubbles take 4 and the flame moves to 5, in front of them. Its x and y can be copied as they
    // are because both share one parent.
    below->addChildAt(bubbles, below->getChildIndex(animOhen.get()));
}

void Snekoun::onZahorel(TimelineMovie*) {
    // Without water nothing cooks, but seeds already in the boiler are kept: pump water in, light
    // the burner again, and the brew succeeds.
    if (!bVoda) {
        sayDontKnow();
        return;
    }
    if (bMak) {
        addBubbles(kBubblesBrew);
        bUvareno = true;
    } else {
        addBubbles(kBubblesWater);
    }
}

void Snekoun::onBublal(TimelineMovie*) {
    if (!bHihi) return;
    Global::playSound(kSoundHihi, 1);
    bHihi = false;
}

void Snekoun::onVoda(TimelineMovie*) {
    // The bucket is filled by the label, not by the tap on the boiler. A later draw replaces what
    // it held.
    kybl = 1;
}

void Snekoun::onOpiat(TimelineMovie*) {
    kybl = 2;
}

void Snekoun::onVytek(TimelineMovie*) {
    stopAt(animKohoutek, 1);
    enableSensor(kSensorKohoutek);
}

void Snekoun::onTestKad(TimelineMovie*) {
    if (kybl <= 0) return;
    // The snail drinks what the bucket holds: frame 2 water, frame 3 the brew.
    stopAt(animSnek, 1 + kybl);
    disableSensor(kSensorSnek);
    // Emptied at once, so that the next TestKad label does nothing until the tap has filled the
    // bucket again.
    kybl = 0;
}

void Snekoun::onPil(TimelineMovie*) {
    stopAt(animSnek, 1);
    enableSensor(kSensorSnek);
}

void Snekoun::onSpi(TimelineMovie*) {
    // A step relative to the current frame: from 3, the brew, it leads to 4, asleep. The label
    // therefore has to come while the snail is at 3.
    if (animSnek) animSnek->nextFrame();
    if (objKladivo) objKladivo->setVisible(true);
    enableSensor(kSensorKladivo);
}

void Snekoun::onBereKladivo(TimelineMovie*) {
    if (objKladivo) objKladivo->setVisible(false);
}

void Snekoun::onBuch(TimelineMovie* movie) {
    // Each arrival at the label draws anew, so about half of the runs start over from frame 1 and
    // several can follow one another.
    if (movie && randomUnit() < 0.5) movie->gotoAndPlay(1);
}

} // namespace pellimor
