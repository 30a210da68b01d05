// The game's synthesized clips: all there, of sensible lengths, clean, and the same
// every time they are made.
#include "content/audio/sounds.h"
#include "content/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/log.h"

namespace {

// The synthesized clips are held to a table of names and length ranges, then checked for level,
// repeatability and the seam of the loops. Most checks go through a SoundBank, which makes a clip
// on the first Get() and returns that same clip afterwards, whereas Sounds::Build() makes a new
// one.
struct Span {
    double minSeconds, maxSeconds;
};

// What the game expects of each clip's length.
const std::map<std::string, Span>& ExpectedLengths() {
    // The whole set of names is compared with this table, so a clip added, removed or renamed
    // needs the same change here. Both ends of a range are allowed.
    static const std::map<std::string, Span> m = {
        {"EngineLoop", {0.2, 2.0}},     {"DoorOpen", {0.3, 1.2}},
        {"DoorClose", {0.3, 1.2}},      {"GameWin0", {1.0, 3.0}},
        {"GameWin1", {1.0, 3.0}},       {"GameWin2", {1.0, 3.0}},
        {"WinCelebartion", {2.0, 5.0}}, {"LoseAudio", {1.0, 3.0}},
        {"CoinCountShort", {0.5, 0.7}}, {"CoinCountLong", {2.3, 2.7}},
        {"Purchase", {0.4, 1.5}},       {"Click0", {0.02, 0.2}},
        {"Click1", {0.02, 0.2}},        {"Click2", {0.02, 0.2}},
        {"Click3", {0.02, 0.2}},        {"ColorChange", {0.3, 1.2}},
        {"DecalChange", {0.3, 1.2}},    {"RimChange", {0.3, 1.2}},
        {"Track0", {20.0, 40.0}},       {"Track1", {20.0, 40.0}},
        {"Track2", {20.0, 40.0}},       {"GarageMusic", {20.0, 40.0}},
        {"SensorBeep", {0.05, 0.15}},   {"SensorTone", {0.4, 0.6}},
    };
    return m;
}

TEST(Sounds, EveryClipTheGameAsksForIsThereAndClean) {
    std::vector<std::string> names(content::Sounds::Names().begin(),
                                   content::Sounds::Names().end());
    std::vector<std::string> expected;
    for (const auto& [name, span] : ExpectedLengths())
        expected.push_back(name);
    // The map already yields its keys in order, so only this list needs sorting; a name listed
    // twice would make the two differ.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);

    content::SoundBank bank;
    for (const auto& [name, span] : ExpectedLengths()) {
        engine::ClipRef clip = bank.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_EQ(clip->sampleRate(), content::Sounds::kSampleRate) << name;
        EXPECT_GE(clip->length(), span.minSeconds) << name;
        EXPECT_LE(clip->length(), span.maxSeconds) << name;
        float peak = 0.0f;
        bool finite = true;
        for (float s : clip->floatSamples()) {
            // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN
            // would pass both level checks unnoticed.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite) << name << " has NaN or infinite samples";
        EXPECT_LE(peak, 1.0f) << name << " clips";
        EXPECT_GE(peak, 0.5f) << name << " is too quiet";
        EXPECT_EQ(bank.Get(name), clip) << name << ": made once, then shared";
    }
}

TEST(Sounds, MakingAClipAgainGivesTheSameSamples) {
    content::SoundBank bank;
    for (std::string_view name : content::Sounds::Names()) {
        // Build() goes around the bank, so two separate makings are compared, sample for sample
        // and without tolerance.
        engine::ClipRef fresh = content::Sounds::Build(name);
        ASSERT_NE(fresh, nullptr) << name;
        EXPECT_EQ(fresh->floatSamples(), bank.Get(name)->floatSamples()) << name;
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    content::SoundBank bank;
    for (std::string_view name : content::Sounds::Names()) {
        if (!content::Sounds::IsLoop(name))
            continue;
        // The reference outlives the returned ClipRef because the bank keeps the clip.
        const std::vector<float>& s = bank.Get(name)->floatSamples();
        double meanStep = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i)
            meanStep += std::fabs(s[i] - s[i - 1]);
        // N samples have N - 1 steps between them. With a mean step of 0.02, the jump from the
        // last sample back to the first may be at most 0.08.
        meanStep /= double(s.size() - 1);
        // A click is a jump far above the clip's usual sample-to-sample change.
        EXPECT_LE(std::fabs(s.front() - s.back()), 4.0 * meanStep) << name;
    }
}

TEST(Sounds, UnknownNameIsNullWithALogLine) {
    engine::Log::SetEchoToStderr(false);
    // Clears earlier lines, so the one counted below belongs to this lookup.
    engine::Log::TakeLines();
    EXPECT_EQ(content::SoundBank().Get("Kazoo"), nullptr);
    EXPECT_EQ(engine::Log::TakeLines().size(), 1u);
    // The echo setting is static and outlasts this test, so it is turned back on for the others.
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
