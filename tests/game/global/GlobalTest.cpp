// The hub: its tables, the instance and its slots, routing to the current scene, the voice lines.
#include "support/TimelineWorld.h"

#include "platform/audio/SoundChannel.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <map>

using namespace pellimor;
using namespace timelinetest;

TEST(GlobalTables, LevelsSlotsAndAchievements) {
    EXPECT_EQ(Global::levelNames.size(), 12u);
    EXPECT_EQ(Global::levelNames[0], "Intro");
    EXPECT_EQ(Global::levelNames[5], "Kanalizace");
    EXPECT_EQ(Global::levelNames[11], "Tuleni");
    // The twelve levels take slots 0 to 11 in the order of levelNames, and "Konec" has the
    // thirteenth, slot 12, without being a level name.
    EXPECT_EQ(Global::sSlotIDs.size(), 13u);
    for (std::size_t i = 0; i < Global::levelNames.size(); ++i)
        EXPECT_EQ(Global::sSlotIDs.at(Global::levelNames[i]), static_cast<int>(i));
    EXPECT_EQ(Global::sSlotIDs.at("Konec"), 12);
    for (const char* none : {"Logo", "Strojovna"}) {
        EXPECT_FALSE(Global::sSlotIDs.contains(none));
        EXPECT_FALSE(Global::sGooglePlayIDs.contains(none));
    }
    EXPECT_EQ(std::count(Global::levelNames.begin(), Global::levelNames.end(), "Konec"), 0);
    EXPECT_EQ(Global::sGooglePlayIDs.size(), 13u);
    for (const auto& [level, id] : Global::sGooglePlayIDs)
        EXPECT_EQ(id, "") << level << ": the ids are a build setting, empty by default";
    EXPECT_EQ(Global::saveFileName, "q7save.bin");
}

// The two callback slots are static and stay empty until the first call of instance() constructs
// the hub. The reset at the start makes that observable whatever ran before, and the one at the
// end keeps this hub from leaking into the next test.
TEST(GlobalHub, OneInstanceWhoseConstructionSetsTheSlots) {
    World::resetStatics();
    EXPECT_FALSE(Global::hasInstance());
    EXPECT_FALSE(Global::onAddNamedObject);
    EXPECT_FALSE(Global::onAnimLabel);
    Global& first = Global::instance();
    EXPECT_EQ(&Global::instance(), &first);
    EXPECT_TRUE(Global::onAddNamedObject);
    EXPECT_TRUE(Global::onAnimLabel);
    EXPECT_EQ(first.numNevim, 0);
    World::resetStatics();
}

TEST(GlobalHub, LabelsAndNamedChildrenReachTheCurrentSceneOnly) {
    World w;
    auto anim = std::make_shared<platform::Sprite>();
    auto child = std::make_shared<platform::Quad>();
    child->setName("lamp");
    Global::onGlobalAnimLabel(anim.get(), "open");
    // The same route entered through the slot instead of the function, which is why two labels are
    // expected below.
    Global::onAnimLabel(anim.get(), "viaSlot");
    Global::onAddNamedObject(child);
    ASSERT_EQ(w.scene->labels.size(), 2u);
    EXPECT_EQ(w.scene->labels[0].anim, anim.get());
    EXPECT_EQ(w.scene->labels[0].label, "open");
    // The scene must receive the very same object, as the vectors compare shared pointers and not
    // the children's contents.
    EXPECT_EQ(w.scene->named, (std::vector<std::shared_ptr<platform::DisplayObject>>{child}));
    EXPECT_TRUE(w.sawLine("GLOBAL NAMED: lamp"));

    Global::currentScene.reset(); // between unloading a scene and making the next
    // Emptying the log matters, because the trace line of the first call would otherwise satisfy
    // the last check.
    w.lines.clear();
    Global::onGlobalAnimLabel(anim.get(), "lost");
    Global::onGlobalAddNamedObject(child);
    EXPECT_EQ(w.scene->labels.size(), 2u);
    EXPECT_EQ(w.scene->named.size(), 1u);
    EXPECT_TRUE(w.sawLine("GLOBAL NAMED: lamp")) << "the trace is written all the same";
}

TEST(GlobalHub, AMoviesLabelReachesTheSceneThroughTheHub) {
    World w;
    w.string(1, "ready");
    w.define(600, Writer().labelCallback().label(1).showFrame().showFrame().end());
    auto m = w.movie(600);
    // Creating the movie is enough to connect it: the test sets no callback itself, so the label
    // below can only arrive by way of the hub.
    EXPECT_EQ(m->onFrameLabel, &Global::onGlobalAnimLabel);
    w.tick(0.041);
    ASSERT_EQ(w.scene->labels.size(), 1u);
    EXPECT_EQ(w.scene->labels[0].anim, m.get());
}

namespace {

// Which of the voice sounds played last (by the length of the sound in its slot), or "".
std::string lastVoice(const std::map<int, std::string>& byTenths) {
    // Long sounds take the highest free slot, so the newest holds the lowest.
    for (int i = 0; i < Global::kLastSoundSlots; ++i) {
        if (!Global::sLastSoundChannels[static_cast<std::size_t>(i)]) continue;
        // A slot's length entry is the sound's length in milliseconds less 1000, so adding 1000
        // restores it. A 1.2 s sound is stored as 200, and 1200 / 100 gives the key 12. The cast
        // comes before the division, so the rest is cut off.
        const int tenths =
            static_cast<int>(Global::sLastSoundLengths[static_cast<std::size_t>(i)] + 1000) / 100;
        auto it = byTenths.find(tenths);
        return it == byTenths.end() ? "?" : it->second;
    }
    return {};
}

} // namespace

// The clock runs 0, 1.0, 1.25, 1.5, 1.625 and lines sound at 1.0 and 1.625 only. A dropped line
// must not move the limiter's stamp: had the one at 1.25 done so, 1.625 would be just 0.375 s
// later and dropped too. The steps are exact binary fractions, so the test at exactly 0.5 s does
// not hang on rounding.
TEST(VoiceLines, ShareOneLimiterOfHalfASecondOnTheFrameClock) {
    World w;
    w.sound(1, "Univerzal/Hmm", 0.2);
    for (int k = 0; k <= 3; ++k)
        w.sound(2 + k, "Univerzal/SkretNe_" + std::to_string(k), 0.2);
    Global& g = Global::instance();
    g.rekniSound("Univerzal/Hmm");
    EXPECT_EQ(w.busyVoices(), 0) << "nothing in the first half second of the clock";
    w.tick(1.0);
    g.rekniSound("Univerzal/Hmm");
    EXPECT_EQ(w.busyVoices(), 1);
    EXPECT_EQ(g.numNevim, 1.0);
    w.tick(0.25);
    g.rekniNe();
    EXPECT_EQ(w.busyVoices(), 1) << "0.25 s after the last line: dropped";
    w.tick(0.25);
    g.rekniNevim(2);
    EXPECT_EQ(w.busyVoices(), 1) << "exactly 0.5 s is not enough";
    w.tick(0.125);
    g.rekniNe();
    EXPECT_EQ(w.busyVoices(), 2) << "0.625 s after the first";
}

TEST(VoiceLines, TheValueChoosesTheLine) {
    World w;
    w.sound(1, "Univerzal/SkretNe_0", 1.2);
    w.sound(2, "Univerzal/SkretNevim1_0", 1.5);
    w.sound(3, "Univerzal/SkretNevim2_0", 1.8);
    const std::map<int, std::string> byTenths = {{12, "Ne"}, {15, "Nevim1"}, {18, "Nevim2"}};
    w.rt.random().setSource([] { return 0.1; }); // variant 0
    Global& g = Global::instance();
    for (const auto& [v, line] : std::vector<std::pair<int, std::string>>{
             {0, "Ne"}, {1, "Ne"}, {7, "Ne"}, {-3, "Ne"}, {2, "Nevim1"}, {3, "Nevim2"}}) {
        // 0.6 s is more than the limiter's half second, so no line in this loop is dropped.
        w.tick(0.6);
        g.rekniNevim(v);
        EXPECT_EQ(lastVoice(byTenths), line) << v;
    }
}

// The sounds are deliberately not registered: each call then logs the name it looked for, and the
// digit is read from that line. The first and last variants each get a sixth of the random range
// and the middle two a third, so 600 calls split into 100, 200, 200 and 100.
TEST(VoiceLines, VariantDigitsComeOneTwoTwoOne) {
    World w;
    int i = 0;
    constexpr int kCalls = 600;
    // The half step keeps the samples off the borders between variants. Draws 99 and 100, for
    // example, give 99.5 / 600 and 100.5 / 600, on either side of 1/6.
    w.rt.random().setSource([&] { return (i++ + 0.5) / kCalls; }); // evenly over [0, 1)
    Global& g = Global::instance();
    for (int n = 0; n < kCalls; ++n) {
        w.tick(0.6);
        g.rekniNe();
    }
    std::map<char, int> digits;
    for (const std::string& line : w.lines) {
        const std::string prefix = "NO sound for: Univerzal/SkretNe_";
        if (auto at = line.find(prefix); at != std::string::npos) ++digits[line[at + prefix.size()]];
    }
    EXPECT_EQ(digits, (std::map<char, int>{{'0', 100}, {'1', 200}, {'2', 200}, {'3', 100}}));
}

TEST(VoiceLines, ASoundLineAddsUpToAFifthToItsVolumeUnderTheGlobalFactor) {
    World w;
    w.sound(1, "Univerzal/Hmm", 1.5);
    double r = 0;
    w.rt.random().setSource([&] { return r; });
    Global& g = Global::instance();
    Global::setGlobalVolume(0.5, 0);
    struct Case {
        double volume, r, slotVolume;
    };
    // The slot keeps volume + 0.2 r, without the global factor: 0.8 + 0.2 x 0.5 = 0.9 and 0.3 +
    // 0.2 x 0.75 = 0.45. The channel itself gets that times 0.5, so 0.45 in the second case.
    for (const Case& c : {Case{0.8, 0.0, 0.8}, Case{0.8, 0.5, 0.9}, Case{0.3, 0.75, 0.45}}) {
        // The random source captured r by reference, so it must be set before the line is spoken.
        r = c.r;
        w.tick(0.6);
        g.rekniSound("Univerzal/Hmm", c.volume);
        const std::shared_ptr<platform::SoundChannel> channel = Global::sLastSoundChannels[31];
        ASSERT_TRUE(channel) << c.volume << " " << c.r;
        EXPECT_DOUBLE_EQ(Global::sLastSoundVolumes[31], c.slotVolume);
        EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.5 * c.slotVolume);
        Global::stopChannel(channel); // frees slot 31 for the next line
    }
}
