#pragma once
#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <string_view>

namespace pellimor {

class TimelineMovie;
class TimelineSprite;

// The seals, the level "Tuleni", reached from the lighthouse and leading back to it. The gnome comes
// with the lighthouse's empty balloon and fits it on the pump's chimney (the level's chapter). He
// tickles the seal by the pitchfork with the stalk, so that its sneeze throws the pitchfork down;
// with it, up at the barrel, he shovels food into the trough, and the seals that come to eat let off
// gas bubbles. A pipe worked by two levers catches a rising bubble, the pump presses it into the
// balloon, and three caught bubbles fill it. The full balloon, dragged onto the gnome, goes with him
// back to the lighthouse ("OdchodBal"); "P3" leaves without it ("Odchod").
//
// Tuleni.cpp holds the build, the gnome's positions with their hot spots, his taps, the label
// routing and the disposal; TuleniSeals.cpp the sneeze, the falling pitchfork and the feeding;
// TuleniBalloon.cpp the pipe and its levers, the bubbles, the pump and the balloon with its hand-over.
class Tuleni : public LevelScene {
public:
    Tuleni();

    void onInit() override;
    void dispose() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;

    // The gnome's positions (values of skretPozice).
    static constexpr int pozStoji = 0;     // standing on the ground
    static constexpr int pozSud = 1;       // up at the barrel
    static constexpr int pozSteblo = 2;    // holding the stalk
    static constexpr int pozNasazuje = 10; // fitting the balloon on the chimney
    static constexpr int pozKyda = 11;     // shovelling at the barrel

    // How often one feeding draws again while the eater equals the last one, before it takes the
    // next eater in turn: with real random numbers a redraw that often never happens, and a source
    // that keeps giving one value cannot hold the game in the loop.
    static constexpr int kMaxRedraws = 64;

    // ---- the layer's children
    std::shared_ptr<TimelineMovie> animSkret;   // the gnome; his walk movie is his child 0
    std::shared_ptr<TimelineMovie> animSkret2;  // his second picture, while the pitchfork falls
    std::shared_ptr<TimelineMovie> animTulen1;  // a seal that comes to eat (eater 1)
    std::shared_ptr<TimelineMovie> animTulen2;  // a seal that comes to eat (eater 2)
    std::shared_ptr<TimelineMovie> animTulen3;  // the seal that turns left (2) or right (3)
    std::shared_ptr<TimelineMovie> animTulen4;  // the seal by the pitchfork: 1 still, 2 sneezing
    std::shared_ptr<TimelineMovie> animTulen5A; // the fifth seal's arrival (eater 3), hidden at rest
    std::shared_ptr<TimelineMovie> animTulen5B; // the fifth seal's departure, hidden at rest
    std::shared_ptr<TimelineMovie> animPumpa;   // the pump
    std::shared_ptr<TimelineMovie> animBalonek; // the balloon: 1 none, 2 fitting, 3 empty, 4 filling, 5 puff, 6 full
    std::shared_ptr<TimelineMovie> animTrubka;  // the pipe: 2, 3, 4 under bubbles 1, 2, 3; its travel movie at child 0
    std::shared_ptr<TimelineMovie> animOvladacL; // the left lever
    std::shared_ptr<TimelineMovie> animOvladacR; // the right lever
    std::shared_ptr<TimelineMovie> animPrd1;    // bubble 1: 1 idle (rising in its child 0), 2 caught, 3 sucked
    std::shared_ptr<TimelineMovie> animPrd2;    // bubble 2
    std::shared_ptr<TimelineMovie> animPrd3;    // bubble 3
    std::shared_ptr<TimelineMovie> animSipka;   // the hint arrow
    std::shared_ptr<TimelineMovie> animVidle;   // the pitchfork: 1 up by the seal, 2 fallen by the barrel
    std::shared_ptr<TimelineMovie> animSteblo;  // the stalk

    // ---- puzzle state (per visit)
    // The gnome's position (pozStoji ... pozKyda), -1 before his first position label.
    int skretPozice = -1;
    // The pending action: "Balonek" or "Steblo" once he has jumped down from the barrel, "Vidle"
    // (shovel) once he has reached it; empty for none.
    std::string nextAnim;
    // Food lies in the trough and no seal has come for it yet.
    bool bKrmeni = false;
    // The eater drawn last (1, 2 or 3; 0 before the first).
    int posledniKrmeni = 0;
    // The tickled seal is about to sneeze.
    bool bKychne = false;
    // The caught bubble, null while none is caught.
    std::shared_ptr<TimelineMovie> nasataBublina;
    // The balloon's last fill label ("f1", "f2", "f3"; "f3" is full), empty before any.
    std::string balonekStav;
    // The hint arrow is wanted.
    bool bSipka = false;

    // Records the gnome's position and sets the hot spots for it; nothing at all during a drag.
    void updateSensors(int pozice);
    // Sends a seal to the trough for the food lying there.
    void tulenKrmeni();

protected:
    void onTouchBegan(platform::Touch& touch, ISensor& sensor) override;
    bool onTouchEnded(platform::Touch& touch, ISensor& sensor) override;
    void onTouchMoved(platform::Touch& touch, ISensor& sensor) override;
    void onSensorTap(ISensor& sensor) override;

    // Names more than one of the level's files use.
    static constexpr std::string_view kSensorBalonek = "Balonek";
    static constexpr std::string_view kSensorSkretDole = "SkretDole";
    static constexpr std::string_view kSensorSkretSud = "SkretSud";
    static constexpr std::string_view kSensorPumpa = "Pumpa";
    static constexpr std::string_view kPendingBalonek = "Balonek";
    static constexpr std::string_view kPendingSteblo = "Steblo";
    static constexpr std::string_view kPendingVidle = "Vidle";
    static constexpr std::string_view kFull = "f3";
    // Frames of the gnome that the level starts.
    static constexpr int kSkretNasazuje = 2; // fitting the balloon
    static constexpr int kSkretNaSud = 3;    // up to the barrel
    static constexpr int kSkretKyda = 4;     // shovelling
    static constexpr int kSkretSeskok = 5;   // jumping down
    static constexpr int kSkretBereSteblo = 6;
    static constexpr int kSkretSimra = 7;    // tickling the seal
    static constexpr int kSkretOdchod = 8;
    static constexpr int kSkretOdchodBal = 9; // taking the full balloon and leaving
    // Frames of the balloon.
    static constexpr int kBalonZadny = 1;
    static constexpr int kBalonNasazovany = 2;
    static constexpr int kBalonPrazdny = 3;
    static constexpr int kBalonPlneni = 4;
    static constexpr int kBalonFuk = 5;
    static constexpr int kBalonPlny = 6;

    // The gnome's walk movie (his child 0), or null.
    std::shared_ptr<TimelineMovie> walkMovie() const;
    // The gnome jumps down from the barrel, to carry out `pending` there.
    void jumpDownFor(std::string_view pending);

private:
    using Movie = TimelineMovie*;

    // ---- build (Tuleni.cpp)
    void applyResetRule();
    void lookUpChildren();
    void setStartFrames();

    // ---- the gnome's taps (Tuleni.cpp)
    void tapP3(ISensor& sensor);
    void tapP1(ISensor& sensor);
    void tapP0(ISensor& sensor);
    void tapP4(ISensor& sensor);
    void tapVidle(ISensor& sensor);
    void tapSteblo(ISensor& sensor);
    void tapTulen(ISensor& sensor);
    void tapKoryto(ISensor& sensor);
    void tapVidleSud(ISensor& sensor);

    // ---- position labels (Tuleni.cpp)
    void onSeskocil(Movie movie);
    void onStoji(Movie movie);
    void onDrziSteblo(Movie movie);
    void onVratilSteblo(Movie movie);
    void onSud(Movie movie);

    // ---- the sneeze and the pitchfork (TuleniSeals.cpp)
    void onSimra(Movie movie);
    void onTestKych(Movie movie);
    void onKychl(Movie movie);
    void onPodVidlakem(Movie movie);
    void onPauzaKych(Movie movie);
    void onResumeKych(Movie movie);
    void onTestVidle(Movie movie);
    void onVidleDole(Movie movie);
    void onDosimral(Movie movie);
    // ---- feeding (TuleniSeals.cpp)
    void onHnuj1(Movie movie);
    void onDojedl(Movie movie);
    void onTestZradlo(Movie movie);
    void onTulen5Prilet(Movie movie);
    void onTulen5PriletEnd(Movie movie);
    void onTulen5Pryc(Movie movie);
    void onTulenR(Movie movie);
    void onTulenL(Movie movie);
    // One eater (1, 2 or 3) from one random number in [0, 1).
    static int drawEater(double r);

    // ---- pipe and levers (TuleniBalloon.cpp)
    void tapOvladacR(ISensor& sensor);
    void tapOvladacL(ISensor& sensor);
    void onTrubka(Movie movie);
    void onTrubka1(Movie movie);
    void onTrubka2(Movie movie);
    void onTrubka3(Movie movie);
    void onDotocil(Movie movie);
    // ---- bubbles (TuleniBalloon.cpp)
    void onPrd(Movie movie, std::string_view bubble);
    void onPrd1(Movie movie);
    void onPrd2(Movie movie);
    void onPrd3(Movie movie);
    void onTestChycena(Movie movie);
    void onNasos(Movie movie);
    void onNasata(Movie movie);
    void onPraskla(Movie movie);
    // ---- pump (TuleniBalloon.cpp)
    void tapPumpa(ISensor& sensor);
    void onTlac(Movie movie);
    void onTlacil(Movie movie);
    void onFuk(Movie movie);
    void onFill(Movie movie, std::string_view stage);
    void onF1(Movie movie);
    void onF2(Movie movie);
    void onF3(Movie movie);
    void onTestSipka(Movie movie);
    // Voice don't-know 2 after `delayMs`; silent once the level is gone.
    void nevimLater(double delayMs);
    // ---- fitting and the balloon (TuleniBalloon.cpp)
    void tapKominek(ISensor& sensor);
    void tapBalonek(ISensor& sensor);
    void onNasazuje(Movie movie);
    void onNasazeny(Movie movie);
    // ---- the hand-over (TuleniBalloon.cpp)
    void liftBalloon(platform::Touch& touch);
    void dropBalloon(platform::Touch& touch);
    // The full balloon back on the chimney.
    void balloonBackFull();
};

} // namespace pellimor
