#pragma once
#include "packer/Format.h"

#include <cstdint>
#include <optional>
#include <string>

namespace packer {

// What a placement puts down: an object kind and either an id, written as given, or a name that
// the level resolves when it is built (its own definitions first, then the shared level's).
// Image names are full ("Univerzal/Gui/I") or the path within the placing level ("Gui/I").
struct ObjectRef {
    std::uint8_t kind = placement::kindImage;
    std::optional<std::uint16_t> id;
    std::string name;

    static ObjectRef image(std::string name) { return {placement::kindImage, std::nullopt, std::move(name)}; }
    static ObjectRef image(std::uint16_t id) { return {placement::kindImage, id, {}}; }
    static ObjectRef timeline(std::string name) {
        return {placement::kindTimeline, std::nullopt, std::move(name)};
    }
    static ObjectRef timeline(std::uint16_t id) { return {placement::kindTimeline, id, {}}; }
    static ObjectRef shape(std::string name) { return {placement::kindShape, std::nullopt, std::move(name)}; }
    static ObjectRef shape(std::uint16_t id) { return {placement::kindShape, id, {}}; }
    // Any kind bits (3 to 7 name no object), for streams the interpreters must reject.
    static ObjectRef rawKind(std::uint8_t kind, std::uint16_t id) { return {kind, id, {}}; }
};

// A sound of cmdStartSound: an id as given, or a sound name (bare within the level or full
// "Level/Name") resolved at build time.
struct SoundRef {
    std::optional<std::uint16_t> id;
    std::string name;

    static SoundRef byId(std::uint16_t id) { return {id, {}}; }
    static SoundRef byName(std::string name) { return {std::nullopt, std::move(name)}; }
};

} // namespace packer
