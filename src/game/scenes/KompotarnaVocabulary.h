#pragma once
// The fridge room's names, shared by its script files.

namespace pellimor::kompotarna {

inline constexpr const char* kAmbience = "Kompotarna/MusicLednicka";
inline constexpr const char* kLayerScene = "LednickaVse";

// Hot spots.
inline constexpr const char* kSensorSvetlo = "Svetlo";
inline constexpr const char* kSensorLednicka = "Lednicka";
inline constexpr const char* kSensorP0 = "P0";
inline constexpr const char* kSensorHak = "Hak";
inline constexpr const char* kSensorDira = "Dira";
inline constexpr const char* kSensorZasuvka = "Zasuvka";
inline constexpr const char* kSensorZasuvka2 = "Zasuvka2";
inline constexpr const char* kSensorSnura = "Snura";
inline constexpr const char* kSensorRozdvojka = "Rozdvojka";
inline constexpr const char* kSensorOcko = "Ocko";
inline constexpr const char* kSensorPoklop = "Poklop";

// The fridge's hot spot, in the layer at first and in the door's space once it rides in a door.
inline constexpr double kDoorX = -72, kDoorY = -213, kDoorW = 250, kDoorH = 400;

// Named objects and children.
inline constexpr const char* kNameLednicka = "Lednicka";
inline constexpr const char* kNameVrneni = "Vrneni";
inline constexpr const char* kNameDv = "Dv";
inline constexpr const char* kNameDvere = "Dvere";
// The hole's container in the art (the hot spot of that name comes later in the layer).
inline constexpr const char* kChildDira = "Dira";

// Timeline objects fetched by name.
inline constexpr const char* kObjBordelPad = "BordelPad";
inline constexpr const char* kObjRozdvojkaPad = "RozdvojkaPad";
inline constexpr const char* kObjRozdvojkaLezi = "RozdvojkaLezi";
inline constexpr const char* kDragRozdvojka = "RozdvojkaItem";

// Sounds.
inline constexpr const char* kSoundBordel = "Kompotarna/Bordel";
inline constexpr const char* kSoundMury = "Kompotarna/Mury";
inline constexpr const char* kSoundLek = "Kompotarna/SkretLek2";
inline constexpr const char* kSoundZasunuto = "Kompotarna/BaterkaE90";

} // namespace pellimor::kompotarna
