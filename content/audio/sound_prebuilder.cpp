#include "content/audio/sound_prebuilder.h"

#include "content/audio/sounds.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace content {

void SoundPrebuilder::OnUpdate() {
    const bool more = bank && bank->PrebuildStep();
    PrepareMade();
    if (!more)
        SetEnabled(false);
}

void SoundPrebuilder::PrepareMade() {
    auto* audio = engine().Find<engine::Audio>();
    if (!bank || !audio)
        return;
    // In prebuild order, as far as the clips are made (one made on demand counts too).
    const auto& order = Sounds::PrebuildOrder();
    while (prepared_ < order.size() && bank->IsReady(order[prepared_]))
        audio->Prepare(bank->Get(order[prepared_++]));
}

}  // namespace content
