// The sound bank's prebuild: every clip made a slice at a time, in the garage-first order,
// with the samples of a straight making; and a clip asked for before the prebuild got to
// it (or while it was half made) made at once, identically, and never made twice.
#include "content/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/sounds.h"

namespace {

using content::SoundBank;
using content::Sounds;

// Runs the prebuild to its end; returns the slices it took.
int PrebuildAll(SoundBank& bank) {
    int slices = 0;
    bool more = true;
    while (more && slices < 10000) {
        more = bank.PrebuildStep();
        ++slices;
    }
    return slices;
}

TEST(SoundBank, ThePrebuildMakesEveryClipAsAStraightMakingWould) {
    SoundBank bank;
    for (std::string_view name : Sounds::Names())
        EXPECT_FALSE(bank.IsReady(name)) << name << ": nothing is made before the first slice";

    std::vector<std::string_view> finished;  // in the order the clips became ready
    bool more = true;
    while (more) {
        more = bank.PrebuildStep();
        for (std::string_view name : Sounds::PrebuildOrder())
            if (bank.IsReady(name) &&
                std::find(finished.begin(), finished.end(), name) == finished.end())
                finished.push_back(name);
        ASSERT_LT(bank.prebuildSteps(), 1000) << "the prebuild never ends";
    }
    EXPECT_TRUE(bank.complete());
    EXPECT_EQ(bank.readyCount(), int(Sounds::Names().size()));
    EXPECT_EQ(bank.madeOnDemand(), 0);
    EXPECT_EQ(finished, Sounds::PrebuildOrder()) << "one clip after another, in prebuild order";
    EXPECT_EQ(Sounds::PrebuildOrder().front(), "CoinCountLong") << "the garage's clips first";
    // The splash is on show for 3 s, 180 frames at 60 Hz, with one slice per frame: the
    // prebuild must leave room for slower frame rates.
    EXPECT_LE(bank.prebuildSteps(), 150);
    EXPECT_FALSE(bank.PrebuildStep()) << "nothing left to do";

    for (std::string_view name : Sounds::Names()) {
        engine::ClipRef clip = bank.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->floatSamples(), Sounds::Build(name)->floatSamples())
            << name << ": sliced and straight makings differ";
        EXPECT_EQ(bank.Get(name), clip) << name << ": kept, not made again";
    }
    EXPECT_EQ(bank.madeOnDemand(), 0);
}

TEST(SoundBank, AClipAskedForEarlyIsMadeAtOnceWithTheSameSamples) {
    // Slices of prebuild before the clip is asked for. The garage's nine short clips take
    // one slice each, then GarageMusic about twenty.
    struct Case {
        std::string_view name;
        int slicesBefore;
        std::string_view inProgress;  // what the prebuild is making when asked ("" none)
        bool madeOnDemand;
        const char* reason;
    };
    const Case cases[] = {
        {"GarageMusic", 0, "", true, "asked for before the prebuild began"},
        {"GarageMusic", 14, "GarageMusic", true, "half made: finished from where it stopped"},
        {"Track2", 14, "GarageMusic", true, "not begun while another clip is being made"},
        {"Click0", 14, "GarageMusic", false, "made by the prebuild already"},
        {"RimChange", 8, "", true, "next in line, not begun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.reason);
        SoundBank bank;
        for (int i = 0; i < c.slicesBefore; ++i)
            bank.PrebuildStep();
        EXPECT_EQ(bank.inProgress(), c.inProgress);

        const engine::ClipRef clip = bank.Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(bank.IsReady(c.name));
        EXPECT_EQ(bank.madeOnDemand(), c.madeOnDemand ? 1 : 0);
        EXPECT_EQ(clip->floatSamples(), Sounds::Build(c.name)->floatSamples());

        // The prebuild goes on around it and does not make it again.
        PrebuildAll(bank);
        EXPECT_TRUE(bank.complete());
        EXPECT_EQ(bank.Get(c.name), clip);
        EXPECT_EQ(bank.madeOnDemand(), c.madeOnDemand ? 1 : 0);
    }
}

}  // namespace

// With no sound device the clips need their lengths only: every clip made lengths-only,
// by the prebuild or on demand, is exactly as long as the synthesised one and holds no
// sample; a clip half made by the prebuild when the switch comes is not finished.
TEST(SoundBank, LengthsOnlyClipsAreAsLongAsTheMadeOnesAndHoldNoSamples) {
    for (const std::string_view name : Sounds::Names()) {
        SCOPED_TRACE(std::string(name));
        const engine::ClipRef made = Sounds::Build(name);
        const engine::ClipRef dry = Sounds::LengthOnly(name);
        ASSERT_TRUE(made && dry);
        EXPECT_EQ(dry->frameCount(), made->frameCount());
        EXPECT_EQ(dry->lengthNanos(), made->lengthNanos());
        EXPECT_EQ(dry->sampleRate(), made->sampleRate());
        EXPECT_TRUE(dry->lengthOnly());
        EXPECT_TRUE(dry->floatSamples().empty());
        EXPECT_EQ(dry->Sample(dry->frameCount() / 2, 0), 0.0f);
    }
    EXPECT_EQ(Sounds::Frames("NoSuchClip"), 0u);
    EXPECT_EQ(Sounds::LengthOnly("NoSuchClip"), nullptr);

    // Up to a clip the prebuild is in the middle of (the clips before it are made).
    SoundBank bank;
    while (bank.inProgress().empty() && bank.PrebuildStep()) {
    }
    ASSERT_FALSE(bank.inProgress().empty()) << "some clip takes more than one slice";
    const std::string halfMade(bank.inProgress());
    const int madeBefore = bank.readyCount();
    bank.SetLengthsOnly(true);
    PrebuildAll(bank);
    EXPECT_TRUE(bank.complete());
    int lengthOnly = 0;
    for (const std::string_view name : Sounds::Names()) {
        const engine::ClipRef clip = bank.Get(name);
        lengthOnly += clip->lengthOnly() ? 1 : 0;
        EXPECT_EQ(clip->frameCount(), Sounds::Build(name)->frameCount()) << name;
    }
    EXPECT_TRUE(bank.Get(halfMade)->lengthOnly()) << "the half-made clip is not finished";
    EXPECT_EQ(lengthOnly, int(Sounds::Names().size()) - madeBefore)
        << "the clips made before the switch stay as they were";
}
