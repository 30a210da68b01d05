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

}  // namespace
