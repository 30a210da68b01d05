#include "content/audio/sound_prebuilder.h"

#include "content/audio/sounds.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace content {

SoundBank& SoundPrebuilder::Filled() {
    return bank ? *bank : SoundBank::Of(engine());
}

void SoundPrebuilder::OnUpdate() {
    SoundBank& filled = Filled();
    const bool more = filled.PrebuildStep();
    PrepareMade(filled);
    if (!more)
        SetEnabled(false);
}

void SoundPrebuilder::PrepareMade(SoundBank& filled) {
    auto* audio = engine().Find<engine::Audio>();
    if (!audio)
        return;
    // In prebuild order, as far as the clips are made (one made on demand counts too).
    const auto& order = Sounds::PrebuildOrder();
    while (prepared_ < order.size() && filled.IsReady(order[prepared_]))
        audio->Prepare(filled.Get(order[prepared_++]));
}

}  // namespace content
