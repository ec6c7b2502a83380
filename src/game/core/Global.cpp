/*
 * Holds the program's class-wide state, passes frame labels and named objects on to the current
 * scene, and manages sound. A started one-shot goes into one of 32 slots and a loop into a map by
 * name; later volume changes, fades and stops work from these records. Slots keep the volume
 * without the global factor, so a new factor can be applied to it afresh. Fades are tweens on the
 * frame clock, and a channel's old tweens are removed before a new volume or stop is applied. The
 * constructor behind instance() fills the two routing slots, which start empty.
 */
#include "core/Global.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundVolumeTween.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Quad.h"
#include "trace.h"

#include <cmath>
#include <limits>
#include <vector>

#ifndef PELLIMOR_ACHIEVEMENT_IDS
#define PELLIMOR_ACHIEVEMENT_IDS ""
#endif

namespace pellimor {

namespace {

// The thirteen levels that report an achievement, with the ids the build gives ("Level=id,...").
std::map<std::string, std::string, std::less<>> achievementIds(std::string_view setting) {
    std::map<std::string, std::string, std::less<>> ids;
    // Entering the known names first makes them the only accepted keys: the parsing below fills
    // entries but adds none, so a setting for another name is ignored.
    for (const std::string& level : Global::levelNames)
        ids[level];
    // Not a save slot level, so it is missing from levelNames and needs its own entry.
    ids["Konec"];
    while (!setting.empty()) {
        // Takes one entry per round. "Intro=a,Les=b" yields "Intro=a" and leaves "Les=b"; the next
        // round finds no comma, takes the whole rest and empties the setting, which ends the loop.
        // An entry without "=" is skipped, and of two entries for one level the later wins.
        const std::size_t comma = setting.find(',');
        const std::string_view entry = setting.substr(0, comma);
        setting = comma == std::string_view::npos ? std::string_view{} : setting.substr(comma + 1);
        const std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        auto it = ids.find(entry.substr(0, eq));
        if (it != ids.end()) it->second = std::string(entry.substr(eq + 1));
    }
    return ids;
}

} // namespace

// ---------------------------------------------------------------------------- class-wide state

std::unique_ptr<Global> Global::sInstance;
Main* Global::main = nullptr;
std::string Global::currentLevel;
std::shared_ptr<IAnimLabelTarget> Global::currentScene;
bool Global::isLoadingScene = false;
bool Global::sFullHD = true;
bool Global::sUltraWide = false;
std::string Global::saveFileName = "q7save.bin";
std::int32_t Global::sNumPressedTouches = 0;

const std::array<std::string, 12> Global::levelNames = {"Intro",      "Poklop",     "Snekoun", "Sopouch",
                                                        "Kompotarna", "Kanalizace", "Budoar",  "Planina",
                                                        "Les",        "Nora",       "Majak",   "Tuleni"};
// Must agree with levelNames: "Les" stands at index 8 there and has slot 8 here.
const std::map<std::string, int, std::less<>> Global::sSlotIDs = {
    {"Intro", 0},      {"Poklop", 1},  {"Snekoun", 2}, {"Sopouch", 3}, {"Kompotarna", 4},
    {"Kanalizace", 5}, {"Budoar", 6},  {"Planina", 7}, {"Les", 8},     {"Nora", 9},
    {"Majak", 10},     {"Tuleni", 11}, {"Konec", 12}};
// Built from levelNames during static initialization, which follows the order of definition within
// one source file, so levelNames has to stay defined above this line.
const std::map<std::string, std::string, std::less<>> Global::sGooglePlayIDs =
    achievementIds(PELLIMOR_ACHIEVEMENT_IDS);

Global::NamedObjectSlot Global::onAddNamedObject;
Global::AnimLabelSlot Global::onAnimLabel;
Global::Observer* Global::observer = nullptr;

std::array<std::shared_ptr<platform::SoundChannel>, Global::kLastSoundSlots> Global::sLastSoundChannels;
std::array<double, Global::kLastSoundSlots> Global::sLastSoundVolumes{};
std::array<double, Global::kLastSoundSlots> Global::sLastSoundLengths{};
std::map<std::string, std::shared_ptr<platform::SoundChannel>, std::less<>> Global::sPlayingAtmoLoop;
std::map<std::string, std::shared_ptr<platform::SoundChannel>, std::less<>> Global::sStopingAtmoLoop;
std::map<std::string, double, std::less<>> Global::sPlayingAtmoLoopVolume;
double Global::sGlobalVolume = 1;
double Global::sMenuVolume = 1;
// Scratch value, overwritten before each use below; it holds the last volume applied, not a
// setting.
platform::SoundTransform Global::sVolumeTransform;

// ---------------------------------------------------------------------------- the hub

Global::Global(SingletonEnforcer) {
    onAnimLabel = &Global::onGlobalAnimLabel;
    onAddNamedObject = &Global::onGlobalAddNamedObject;
}

Global& Global::instance() {
    if (!sInstance) sInstance = std::make_unique<Global>(SingletonEnforcer{});
    return *sInstance;
}

void Global::resetForTests() {
    sInstance.reset();
    observer = nullptr;
    main = nullptr;
    currentLevel.clear();
    currentScene.reset();
    isLoadingScene = false;
    sFullHD = true;
    sUltraWide = false;
    saveFileName = "q7save.bin";
    sNumPressedTouches = 0;
    // ---- screen scale and cursors
    sScale = std::numeric_limits<double>::quiet_NaN();
    sScreenDPI = 96;
    sScaleByDPI = 1;
    nativeCursorType = kNoCursorSet;
    sCursor.clear();
    // ----
    onAddNamedObject = nullptr;
    // Both slots stay empty until the next instance() call constructs a hub and fills them again.
    onAnimLabel = nullptr;
    for (auto& channel : sLastSoundChannels)
        channel.reset();
    sLastSoundVolumes.fill(0);
    sLastSoundLengths.fill(0);
    sPlayingAtmoLoop.clear();
    sStopingAtmoLoop.clear();
    sPlayingAtmoLoopVolume.clear();
    sGlobalVolume = 1;
    sMenuVolume = 1;
    sVolumeTransform = platform::SoundTransform{};
}

void Global::onGlobalAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) {
    if (observer) observer->onAnimLabel(anim, label);
    // The local copy keeps the scene alive through the call, even if its handler replaces
    // currentScene.
    if (std::shared_ptr<IAnimLabelTarget> scene = currentScene) scene->onAnimLabel(anim, label);
}

void Global::onGlobalAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) {
    // A null object is traced with an empty name and still handed to the scene, so the scene's
    // handler has to expect it.
    trace("GLOBAL NAMED: " + (object ? object->name() : std::string()));
    if (std::shared_ptr<IAnimLabelTarget> scene = currentScene) scene->onAddNamedObject(object);
}

// ---------------------------------------------------------------------------- voice lines

bool Global::voiceAllowed() {
    const double t = frameClock().elapsedTime();
    // With the last line at 10.0 s, a request at 10.5 is dropped and one at 10.6 plays. A dropped
    // request leaves the noted time alone, so repeated requests do not prolong the wait. As the
    // noted time starts at 0, nothing is spoken while the clock reads 0.5 or less.
    if (t - numNevim <= 0.5) return false;
    numNevim = t;
    return true;
}

void Global::rekniNevim(std::int32_t v) {
    if (!voiceAllowed()) return;
    const char* line = v == 2   ? "Univerzal/SkretNevim1_"
                       : v == 3 ? "Univerzal/SkretNevim2_"
                                : "Univerzal/SkretNe_";
    if (observer) observer->onVoice(line);
    playSoundVariation(line, 3, 1);
}

void Global::rekniNe() {
    rekniNevim(0);
}

void Global::rekniSound(std::string_view snd, double volume) {
    if (!voiceAllowed()) return;
    if (observer) observer->onVoice(snd);
    // The random part varies the loudness between repeats: at the default 0.8, a draw of 0.5 gives
    // 0.9.
    playSound(snd, volume + 0.2 * randomUnit());
}

// ---------------------------------------------------------------------------- sound manager

bool Global::isSlotFree(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    const std::shared_ptr<platform::SoundChannel>& channel = sLastSoundChannels[i];
    // The index is not checked and must lie in 0 to 31. A 5000 ms sound has its mark at 4000, so
    // its slot is free for reuse from there on; an 800 ms sound has a mark of -200 and its slot
    // counts as free at once.
    return !channel || channel->position() >= sLastSoundLengths[i];
}

std::shared_ptr<platform::SoundChannel> Global::playSound(std::string_view name, double volume) {
    if (observer) observer->onSound(name, volume);
    std::shared_ptr<platform::Sound> sound = Assets::getSoundByName(name);
    if (!sound) return nullptr;
    // Slot 0 is the fallback when 1 to 31 are all busy, and it is taken without asking whether it
    // is free. The sound it held is then out of reach of later stops and volume changes made
    // through the slots.
    int slot = 0;
    for (int i = kLastSoundSlots - 1; i >= 1; --i) {
        if (isSlotFree(i)) {
            slot = i;
            break;
        }
    }
    std::shared_ptr<platform::SoundChannel> channel;
    if (sGlobalVolume != 1 || volume != 1) {
        sVolumeTransform = platform::SoundTransform(sGlobalVolume * volume);
        channel = sound->play(0, 1, &sVolumeTransform);
    } else {
        channel = sound->play(0, 1);
    }
    // The channel the slot held plays on, untracked.
    const auto i = static_cast<std::size_t>(slot);
    // A null channel may be stored here; isSlotFree treats such a slot as free.
    sLastSoundChannels[i] = channel;
    // Kept without the global factor, because setGlobalVolume multiplies it by the new one: a
    // sound at 0.8 is set to 0.4 when the factor becomes 0.5.
    sLastSoundVolumes[i] = volume;
    sLastSoundLengths[i] = sound->length() - 1000;
    return channel;
}

std::shared_ptr<platform::SoundChannel> Global::playSoundVariation(std::string_view name, int variants,
                                                                   double volume) {
    static std::string sName; // reused: frame sounds name their variant at every frame that plays one
    // Rounds to the nearest whole number, so the digits run from 0 to `variants` inclusive. For 3
    // variants, a draw of 0.1 gives floor(0.8) = 0, 0.5 gives floor(2.0) = 2 and 0.9 gives
    // floor(3.2) = 3.
    const long variant = static_cast<long>(std::floor(randomUnit() * variants + 0.5));
    sName.assign(name);
    sName += std::to_string(variant);
    return playSound(sName, volume);
}

// Expects a channel that is not null and a final volume: callers apply the global factor
// themselves where it is wanted.
void Global::_volumeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double volume,
                            double fadeTime) {
    platform::Juggler& clock = frameClock();
    // An earlier fade would go on writing its own volume over the new one. If that fade was a
    // fade-out, its pending stop goes with it.
    clock.removeTweens(channel.get());
    if (fadeTime > 0) {
        clock.add(platform::SoundVolumeTween::fromPool(channel, fadeTime, volume));
    } else {
        sVolumeTransform = platform::SoundTransform(volume);
        channel->setSoundTransform(sVolumeTransform);
    }
}

// The callback holds the channel by shared pointer, so the channel lives until the fade ends
// although the slots have already let go of it.
void Global::fadeOutAndStop(const std::shared_ptr<platform::SoundChannel>& channel, double fadeTime) {
    platform::Juggler& clock = frameClock();
    clock.removeTweens(channel.get());
    if (fadeTime > 0)
        clock.add(platform::SoundVolumeTween::fromPool(channel, fadeTime, 0,
                                                       [channel] { onStopChannel(channel); }));
    else
        channel->stop();
}

void Global::onStopChannel(const std::shared_ptr<platform::SoundChannel>& channel) {
    channel->stop();
}

void Global::playAtmoLoop(std::string_view name, double volume, double fadeTime) {
    if (observer) observer->onAtmoLoop(name, volume, fadeTime);
    std::shared_ptr<platform::SoundChannel> channel;
    if (auto playing = sPlayingAtmoLoop.find(name); playing != sPlayingAtmoLoop.end()) {
        channel = playing->second;
    } else if (auto stopping = sStopingAtmoLoop.find(name); stopping != sStopingAtmoLoop.end()) {
        // Taken back: the fade-out is dropped, so its stop never comes.
        channel = stopping->second;
        sStopingAtmoLoop.erase(stopping);
        frameClock().removeTweens(channel.get());
        sPlayingAtmoLoop.insert_or_assign(std::string(name), channel);
    }
    // Remembered without the global factor: at volume 0.6 and a factor of 0.5 the map keeps 0.6
    // while the channel goes to 0.3.
    sPlayingAtmoLoopVolume.insert_or_assign(std::string(name), volume);
    const double target = volume * sGlobalVolume;
    // A loop that is playing or was taken back from its fade-out keeps its channel and position;
    // its volume alone changes, so the same loop is not started twice.
    if (channel) {
        _volumeChannel(channel, target, fadeTime);
        return;
    }
    // A name without a sound ends quietly here, ahead of the log line about a missing channel.
    if (!Assets::existsSoundByName(name)) return;
    std::shared_ptr<platform::Sound> sound = Assets::getSoundByName(name);
    // Started at the volume it begins with, so that nothing is heard before a fade-in takes over.
    sVolumeTransform = platform::SoundTransform(fadeTime > 0 ? 0 : target);
    if (sound) channel = sound->play(0, kAtmoLoops, &sVolumeTransform);
    if (!channel) {
        log("[GLOBAL][ASSERT] No atmo channel available!");
        return;
    }
    sPlayingAtmoLoop.insert_or_assign(std::string(name), channel);
    if (fadeTime > 0) _volumeChannel(channel, target, fadeTime);
}

void Global::stopAtmoLoop(std::string_view name, double fadeTime) {
    if (observer) observer->onStopAtmoLoop(name, fadeTime);
    const std::string key(name); // `name` may be a key of the maps changed below
    auto playing = sPlayingAtmoLoop.find(key);
    if (playing == sPlayingAtmoLoop.end()) return;
    // Copied before the erase, which destroys the map's own reference.
    std::shared_ptr<platform::SoundChannel> channel = playing->second;
    sPlayingAtmoLoop.erase(playing);
    if (sStopingAtmoLoop.contains(key)) return;
    platform::Juggler& clock = frameClock();
    clock.removeTweens(channel.get());
    if (fadeTime > 0) {
        // The callback owns a copy of the name, since the caller's view may be gone when the fade
        // ends.
        clock.add(platform::SoundVolumeTween::fromPool(channel, fadeTime, 0,
                                                       [channel, key] { onStopAtmoLoop(channel, key); }));
        // The entry lets playAtmoLoop find the channel by name and take it back while it is still
        // fading.
        sStopingAtmoLoop.insert_or_assign(key, channel);
    } else {
        channel->stop();
        Assets::releaseSoundIfPossible(key);
    }
}

void Global::onStopAtmoLoop(const std::shared_ptr<platform::SoundChannel>& channel, const std::string& name) {
    frameClock().removeTweens(channel.get());
    channel->stop();
    // The channel is compared as well as the name, so that an entry of the same name holding
    // another channel survives.
    if (auto it = sPlayingAtmoLoop.find(name); it != sPlayingAtmoLoop.end() && it->second == channel)
        sPlayingAtmoLoop.erase(it);
    if (auto it = sStopingAtmoLoop.find(name); it != sStopingAtmoLoop.end() && it->second == channel)
        sStopingAtmoLoop.erase(it);
    Assets::releaseSoundIfPossible(name);
}

void Global::volumeAtmoLoop(std::string_view name, double volume, double fadeTime) {
    auto playing = sPlayingAtmoLoop.find(name);
    // A loop that is fading out has left this map, so its way to the stop is not disturbed.
    if (playing == sPlayingAtmoLoop.end()) return;
    if (playing->second->soundTransform().volume == volume) return;
    std::shared_ptr<platform::SoundChannel> channel = playing->second;
    _volumeChannel(channel, volume, fadeTime);
    sPlayingAtmoLoopVolume.insert_or_assign(std::string(name), volume);
}

void Global::stopAllAtmoLoop(double fadeTime) {
    // The names are copied first because stopAtmoLoop erases from the map, which would invalidate
    // the iterator of a loop running over it.
    std::vector<std::string> names;
    names.reserve(sPlayingAtmoLoop.size());
    for (const auto& entry : sPlayingAtmoLoop)
        names.push_back(entry.first);
    for (const std::string& name : names)
        stopAtmoLoop(name, fadeTime);
}

void Global::stopChannel(const std::shared_ptr<platform::SoundChannel>& channel, double fadeTime) {
    if (!channel) return;
    for (int i = kLastSoundSlots - 1; i >= 0; --i) {
        if (sLastSoundChannels[static_cast<std::size_t>(i)] == channel) {
            // Untracked before the fade starts: if the slot still held the channel,
            // setGlobalVolume could replace the fade-out tween and the stop would be lost with it.
            // A channel found in no slot is stopped all the same.
            sLastSoundChannels[static_cast<std::size_t>(i)].reset();
            break;
        }
    }
    fadeOutAndStop(channel, fadeTime);
}

void Global::stopLastLongChanels(double fadeTime) {
    for (int i = kLastSoundSlots - 1; i >= 0; --i) {
        std::shared_ptr<platform::SoundChannel> channel =
            std::move(sLastSoundChannels[static_cast<std::size_t>(i)]);
        sLastSoundChannels[static_cast<std::size_t>(i)].reset();
        // Includes sounds past their finish mark that still occupy a slot, so their last second is
        // faded or cut too.
        if (channel) fadeOutAndStop(channel, fadeTime);
    }
}

void Global::volumeChannel(const std::shared_ptr<platform::SoundChannel>& channel, double volume,
                           double fadeTime) {
    if (!channel) return;
    _volumeChannel(channel, sGlobalVolume * volume, fadeTime);
    for (int i = kLastSoundSlots - 1; i >= 0; --i) {
        if (sLastSoundChannels[static_cast<std::size_t>(i)] == channel) {
            // The slot takes the caller's volume without the factor, ready for the next
            // setGlobalVolume. A channel in no slot has its volume changed but not remembered.
            sLastSoundVolumes[static_cast<std::size_t>(i)] = volume;
            break;
        }
    }
}

// Loops that are fading out are left alone, because _volumeChannel would remove the tween that
// brings their stop.
void Global::setGlobalVolume(double volume, double fadeTime) {
    if (volume == sGlobalVolume) return;
    sGlobalVolume = volume;
    // A factor of 0.25 gives 4, and 0.25 × 4 is full loudness again. Zero has no inverse, so 1
    // stands in.
    sMenuVolume = volume == 0 ? 1 : 1 / volume;
    for (int i = kLastSoundSlots - 1; i >= 0; --i) {
        const auto s = static_cast<std::size_t>(i);
        if (!sLastSoundChannels[s]) continue;
        if (isSlotFree(i)) {
            // In its last second: left to end at the volume it has.
            sLastSoundChannels[s].reset();
            continue;
        }
        _volumeChannel(sLastSoundChannels[s], volume * sLastSoundVolumes[s], fadeTime);
    }
    // Loops take the new factor once, over their remembered volume, as playAtmoLoop gives it.
    for (const auto& [name, channel] : sPlayingAtmoLoop) {
        auto remembered = sPlayingAtmoLoopVolume.find(name);
        // A playing loop without a remembered volume counts as full volume, so it gets the bare
        // factor.
        const double base = remembered != sPlayingAtmoLoopVolume.end() ? remembered->second : 1.0;
        _volumeChannel(channel, volume * base, fadeTime);
    }
}

} // namespace pellimor
