#pragma once
// The lighthouse's vocabulary that its three script files share: hot spots, pending walks, the
// gnome's frames, sounds and the camera's zoom.
#include <string_view>

namespace pellimor::majak {

// ---- hot spots on the scene layer
inline constexpr std::string_view kSensorBG = "BG";
inline constexpr std::string_view kSensorP0 = "P0";
inline constexpr std::string_view kSensorP1 = "P1";
inline constexpr std::string_view kSensorP2 = "P2";
inline constexpr std::string_view kSensorP3 = "P3";
inline constexpr std::string_view kSensorP4 = "P4";
inline constexpr std::string_view kSensorP5 = "P5";
inline constexpr std::string_view kSensorP6 = "P6";
inline constexpr std::string_view kSensorLano = "Lano";
inline constexpr std::string_view kSensorLano2 = "Lano2";
inline constexpr std::string_view kSensorZvonecek = "Zvonecek";
inline constexpr std::string_view kSensorNamornik = "Namornik";
inline constexpr std::string_view kSensorOtvor = "Otvor";
inline constexpr std::string_view kSensorDmychadlo = "Dmychadlo";
inline constexpr std::string_view kSensorPumpa = "Pumpa";
inline constexpr std::string_view kSensorBalonek = "Balonek";
inline constexpr std::string_view kSensorSkrin = "Skrin";
inline constexpr std::string_view kSensorOhen = "Ohen";
inline constexpr std::string_view kSensorOhenKonev = "OhenKonev";
inline constexpr std::string_view kSensorSkBalon = "SkBalon";
inline constexpr std::string_view kSensorNamornikKonev = "NamornikKonev";
inline constexpr std::string_view kSensorBalonek2 = "Balonek2";
// ---- hot spots inside the cupboard
inline constexpr std::string_view kSensorKonvice = "Konvice";
inline constexpr std::string_view kSensorKohoutek = "Kohoutek";
inline constexpr std::string_view kSensorRum = "Rum";
inline constexpr std::string_view kSensorKafe = "Kafe";
inline constexpr std::string_view kSensorSul = "Sul";
inline constexpr std::string_view kSensorOil = "Oil";
inline constexpr std::string_view kSensorChilli = "Chilli";
inline constexpr std::string_view kSensorSkrinVnitrek = "SkrinVnitrek";

// ---- pending walks and actions (nextAnim)
inline constexpr std::string_view kWalkP1 = "P1";
inline constexpr std::string_view kWalkP2 = "P2";
inline constexpr std::string_view kWalkP4 = "P4";
inline constexpr std::string_view kWalkP5 = "P5";
inline constexpr std::string_view kWalkDKon = "DKon";
inline constexpr std::string_view kWalkBereBalon = "BereBalon";

// ---- the gnome's frames
inline constexpr int kFrameIntoLighthouse = 2; // stop 0 -> 5
inline constexpr int kFrameDownFrom5 = 3;      // stop 5 -> 0
inline constexpr int kFrameToShip = 4;         // stop 0 -> 2
inline constexpr int kFrameBackFrom2 = 5;      // stop 2 -> 0
inline constexpr int kFrameOut = 6;            // out to the seals
inline constexpr int kFrameFromTuleni = 7;     // arrival from the seals
inline constexpr int kFrameFetch = 8;          // fetch the balloon
inline constexpr int kFrameFetchFrom3 = 9;     // fetch the balloon from stop 3
inline constexpr int kFrameBackFrom3 = 10;     // stop 3 -> 0
inline constexpr int kFrameWithBalloon = 11;   // arrival with the full balloon
inline constexpr int kFrameHoldsBalloon = 12;  // holds the full balloon
inline constexpr int kFrameLowersShip = 13;    // lowers the ship from stop 2
inline constexpr int kFrameDeparture = 15;     // walks to the ship

// ---- the sailor's frames
inline constexpr int kSailorAsleep = 1;
inline constexpr int kSailorLeaning = 2;
inline constexpr int kSailorSpits = 3;
inline constexpr int kSailorWakes = 4;
inline constexpr int kSailorAwake = 5;
inline constexpr int kSailorTalks = 6;
inline constexpr int kSailorStandsUp = 7;

// ---- the kettle's frames (and konev of StatesMajak: 1 or 3)
inline constexpr int kKettleInCupboard = 1;
inline constexpr int kKettleCarried = 2;
inline constexpr int kKettleOnFire = 3;
inline constexpr int kKettlePouring = 4;

// ---- sounds
inline constexpr std::string_view kSoundKettleTaken = "Majak/SkloVziti1";
inline constexpr std::string_view kSoundKettlePut = "Majak/FlaskaPolozeni1E25";
inline constexpr std::string_view kSoundBoil1 = "Majak/BublaniE32";
inline constexpr std::string_view kSoundBoil2 = "Majak/BublaniE33";
inline constexpr std::string_view kSoundBalloonFitted = "Majak/BalonNasazeni2";

// The cupboard closed: small and hidden at the lighthouse's window.
inline constexpr double kSkrinClosedX = 485;
inline constexpr double kSkrinClosedY = 646;
inline constexpr double kSkrinClosedScale = 0.224;

// The zoom that most of the level's camera calls pass.
inline constexpr double kZoom = 0.25490196078431354;
// The camera's height over the pump, the default view of the level.
inline constexpr double kViewPump = -0.2097181749755157;

} // namespace pellimor::majak
