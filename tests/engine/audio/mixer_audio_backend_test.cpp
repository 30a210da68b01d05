// The SDL_mixer backend, on SDL's dummy driver so that it runs without a sound card.
#include "engine/audio/mixer_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

engine::ClipRef StereoTone() {
    std::vector<int16_t> samples;
    for (int i = 0; i < 11025; ++i) {
        const auto v = int16_t(8000.0 * std::sin(i * 0.0627));
        samples.push_back(v);
        samples.push_back(int16_t(-v));
    }
    return engine::AudioClip::FromInt16("Tone", 22050, 2, std::move(samples));
}

TEST(MixerAudioBackend, OpensPlaysAndCloses) {
    for (int round = 0; round < 2; ++round) {
        auto opened = engine::MixerAudioBackend::Open("dummy");
        ASSERT_NE(opened, nullptr) << "round " << round << ": closing lets it open again";
        EXPECT_EQ(opened->driverName(), "dummy");
        EXPECT_GT(opened->deviceRate(), 0);
        engine::MixerAudioBackend* mixer = opened.get();

        engine::Engine e;
        engine::Audio::Install(e, std::move(opened));
        auto& s = e.scenes().active().CreateObject("Speaker").AddComponent<engine::AudioSource>();
        s.clip = StereoTone();
        s.loop = true;
        s.pitch = 1.5f;
        s.Play();
        e.Tick();
        EXPECT_EQ(mixer->busyChannels(), 1);
        s.Pause();
        e.Tick();
        s.UnPause();
        s.pitch = 0.7f;
        e.Tick();
        EXPECT_EQ(mixer->busyChannels(), 1);
        s.Stop();
        e.Tick();
        EXPECT_EQ(mixer->busyChannels(), 0);
    }
}

// A clip handed over ahead of time plays as one met for the first time does, whether its
// conversion has finished or is still under way; handing it over again changes nothing.
TEST(MixerAudioBackend, PreparedClipsPlay) {
    auto mixer = engine::MixerAudioBackend::Open("dummy");
    ASSERT_NE(mixer, nullptr);
    const engine::ClipRef clip = StereoTone();
    mixer->Prepare(clip);
    mixer->Prepare(clip);
    mixer->Start(1, clip, {});
    EXPECT_EQ(mixer->busyChannels(), 1);
    mixer->Prepare(clip);  // already converted
    mixer->Start(2, clip, {});
    EXPECT_EQ(mixer->busyChannels(), 2);
    mixer->Prepare(StereoTone());  // never played: the backend waits for it when it closes
    mixer->Release(1);
    mixer->Release(2);
    EXPECT_EQ(mixer->busyChannels(), 0);
}

// The conversion to the device's format: rate changes by linear interpolation, channels
// fed as the header says, samples held at the 16-bit limits.
TEST(MixerAudioBackend, DeviceSamplesConvertRateAndChannels) {
    using engine::AudioClip;
    using engine::MixerAudioBackend;
    const auto mono = AudioClip::FromFloat("Ramp", 22050, 1, {0.0f, 0.5f, 1.0f, -2.0f});
    struct Case {
        int rate, channels;
        std::vector<int16_t> expected;
    } cases[] = {
        {22050, 1, {0, 16384, 32767, -32767}},  // same rate: the samples themselves
        {44100,
         2,
         {0, 0, 8192, 8192, 16384, 16384, 24576, 24576, 32767, 32767, -16384, -16384, -32767,
          -32767, -32767, -32767}},  // twice the rate, mono to both sides
        {11025, 1, {0, 32767}},      // half the rate: every other frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        std::vector<int16_t> got = MixerAudioBackend::DeviceSamples(*mono, c.rate, c.channels);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1) << "sample " << i;
    }
    const auto stereo = AudioClip::FromFloat("Sides", 22050, 2, {0.5f, -0.5f, 0.25f, 0.75f});
    EXPECT_EQ(MixerAudioBackend::DeviceSamples(*stereo, 22050, 1), (std::vector<int16_t>{0, 16384}))
        << "a mono device hears both sides";
    const auto sides = MixerAudioBackend::DeviceSamples(*stereo, 22050, 2);
    EXPECT_EQ(sides, (std::vector<int16_t>{16384, -16384, 8192, 24575}));
}

}  // namespace
