// The seals: the tickled seal's sneeze that throws the pitchfork down, and the feeding at the trough.
#include "scenes/Tuleni.h"

#include "States.h"
#include "core/FrameClock.h"
#include "display/TimelineMovie.h"

namespace pellimor {

namespace {

// The pitchfork's frames.
constexpr int kVidleNahore = 1;
constexpr int kVidleDole = 2;
// The second gnome picture's frames.
constexpr int kSkret2Klid = 1;
constexpr int kSkret2Kych = 2;
// The seals' frames.
constexpr int kTulen4Klid = 1;
constexpr int kTulen4Kych = 2;
constexpr int kTulen3Vlevo = 2;
constexpr int kTulen3Vpravo = 3;
// Where the second picture's sneeze carries on after its pause.
constexpr int kResumeKychFrame = 123;
// The eater that is the fifth seal, and the number of eaters.
constexpr int kEaterPatyTulen = 3;
constexpr int kEaters = 3;

// A null movie is skipped, so the handlers pass their pictures on without checking them first.
void stopAt(const std::shared_ptr<TimelineMovie>& movie, int frame) {
    if (movie) movie->gotoAndStop(frame);
}

} // namespace

// ----------------------------------------------------------------------------- the sneeze

void Tuleni::onSimra(Movie) {
    // This only arms the sneeze. The seal's picture changes when onTestKych next runs, which also
    // clears the flag, so one tickle gives one sneeze.
    bKychne = true;
    if (std::shared_ptr<TimelineMovie> breath = movieAt(animTulen4.get(), 0)) breath->speedUp(40, 3, 35);
}

void Tuleni::onTestKych(Movie) {
    if (!bKychne) return;
    stopAt(animTulen4, kTulen4Kych);
    bKychne = false;
}

void Tuleni::onKychl(Movie) {
    stopAt(animTulen4, kTulen4Klid);
}

// Swaps the gnome pictures: the second one sneezes while the first is hidden. onDosimral undoes
// both and lets the walk play on.
void Tuleni::onPodVidlakem(Movie movie) {
    stopAt(animSkret2, kSkret2Kych);
    if (movie) {
        movie->stop();
        movie->nextFrame();
    }
    if (animSkret) animSkret->setVisible(false);
}

void Tuleni::onPauzaKych(Movie) {
    if (std::shared_ptr<TimelineMovie> sneeze = movieAt(animSkret2.get(), 0)) sneeze->pause();
}

void Tuleni::onResumeKych(Movie) {
    if (std::shared_ptr<TimelineMovie> sneeze = movieAt(animSkret2.get(), 0)) sneeze->gotoAndPlay(kResumeKychFrame);
}

void Tuleni::onTestVidle(Movie) {
    // Only a pitchfork that is still up starts to fall; the sneeze plays on in either case.
    if (animVidle && animVidle->currentFrame() == kVidleNahore)
        if (std::shared_ptr<TimelineMovie> fall = movieAt(animVidle.get(), 0)) fall->play();
    if (std::shared_ptr<TimelineMovie> sneeze = movieAt(animSkret2.get(), 0)) sneeze->play();
}

void Tuleni::onVidleDole(Movie) {
    // Stored beside the picture because this state outlives the scene.
    States::Tuleni.vidle = kVidleDole;
    stopAt(animVidle, kVidleDole);
}

void Tuleni::onDosimral(Movie) {
    stopAt(animSkret2, kSkret2Klid);
    if (std::shared_ptr<TimelineMovie> walk = walkMovie()) walk->play();
    if (animSkret) animSkret->setVisible(true);
}

// ----------------------------------------------------------------------------- feeding

void Tuleni::onHnuj1(Movie) {
    bKrmeni = true;
    tulenKrmeni();
}

// Splits the range at about each third: 0.2 gives eater 3, 0.5 gives 1 and 0.9 gives 2.
int Tuleni::drawEater(double r) {
    if (r < 0.333) return 3;
    if (r < 0.666) return 1;
    return 2;
}

void Tuleni::tulenKrmeni() {
    if (!bKrmeni) return;
    int eater = drawEater(randomUnit());
    // The same eater is never served twice running. After kMaxRedraws repeats the next number in
    // the ring is taken (1 to 2, 2 to 3, 3 to 1), which always differs, so the loop ends.
    for (int redraws = 0; eater == posledniKrmeni; ++redraws) {
        if (redraws == kMaxRedraws) {
            eater = eater % kEaters + 1;
            break;
        }
        eater = drawEater(randomUnit());
    }
    // Returning early for a busy fifth seal leaves bKrmeni set and posledniKrmeni unchanged, so
    // onTestZradlo draws afresh and may pick another eater.
    if (eater == kEaterPatyTulen) {
        // The fifth seal is still on its way: the food waits for a later eater's label.
        if ((animTulen5A && animTulen5A->visible()) || (animTulen5B && animTulen5B->visible())) return;
        if (animTulen5A) {
            animTulen5A->setVisible(true);
            animTulen5A->play();
        }
    } else {
        const std::shared_ptr<TimelineMovie>& seal = eater == 1 ? animTulen1 : animTulen2;
        if (seal) seal->play();
    }
    // Reached once an eater is settled, even if its picture is null: the food is spent and the
    // next draw must differ from this eater.
    bKrmeni = false;
    posledniKrmeni = eater;
}

void Tuleni::onDojedl(Movie movie) {
    // The seal to play on is the parent of the movie passed in; a null movie or a parent of
    // another type is skipped.
    if (auto* seal = dynamic_cast<TimelineMovie*>(movie ? parentOf(movie) : nullptr)) seal->play();
    bKrmeni = false;
}

void Tuleni::onTestZradlo(Movie) {
    if (bKrmeni) tulenKrmeni();
}

// Hands the fifth seal over from animTulen5A to animTulen5B. While either is visible, tulenKrmeni
// counts that seal as busy.
void Tuleni::onTulen5Prilet(Movie) {
    if (animTulen5A) animTulen5A->setVisible(false);
    if (animTulen5B) {
        animTulen5B->setVisible(true);
        animTulen5B->gotoAndPlay(2);
    }
}

void Tuleni::onTulen5PriletEnd(Movie) {
    if (!animTulen5A) return;
    animTulen5A->setVisible(false);
    // Rewound because tulenKrmeni starts it with a plain play, which carries on from the current
    // frame.
    animTulen5A->gotoAndStop(1);
}

// Hiding animTulen5B lets the fifth seal be served again, provided animTulen5A is hidden too.
void Tuleni::onTulen5Pryc(Movie) {
    if (!animTulen5B) return;
    animTulen5B->setVisible(false);
    animTulen5B->gotoAndStop(1);
}

void Tuleni::onTulenR(Movie) {
    stopAt(animTulen3, kTulen3Vpravo);
}

void Tuleni::onTulenL(Movie) {
    stopAt(animTulen3, kTulen3Vlevo);
}

} // namespace pellimor
