#pragma once
// An engine with the Audio service on a silent backend, and clips of a chosen length.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace spoton_test {

// A quiet mono clip of `seconds` at 8 kHz.
inline engine::ClipRef ClipOfSeconds(const std::string& name, double seconds) {
    return engine::AudioClip::FromFloat(name, 8000, 1,
                                        std::vector<float>(std::size_t(seconds * 8000), 0.1f));
}

struct AudioFixture : ::testing::Test {
    AudioFixture() {
        engine::Log::SetEchoToStderr(false);
        engine::Log::TakeLines();
        auto owned = std::make_unique<engine::SilentAudioBackend>();
        backend = owned.get();
        audio = &engine::Audio::Install(e, std::move(owned));
    }
    ~AudioFixture() override { engine::Log::SetEchoToStderr(true); }

    engine::AudioSource& Source(const std::string& objectName, engine::ClipRef clip,
                                engine::Transform* parent = nullptr) {
        auto& obj = e.scenes().active().CreateObject(objectName, parent);
        auto& s = obj.AddComponent<engine::AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Headless frames (1/60 s each) until `done` holds; the count, or -1 after `limit`.
    template <class P>
    int FramesUntil(P done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            e.Tick();
            if (done())
                return i;
        }
        return -1;
    }

    engine::Engine e;
    engine::SilentAudioBackend* backend = nullptr;
    engine::Audio* audio = nullptr;
};

}  // namespace spoton_test
