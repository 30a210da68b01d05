#include "content/audio/sound_prebuilder.h"

namespace content {

void SoundPrebuilder::OnUpdate() {
    if (!bank || !bank->PrebuildStep())
        SetEnabled(false);
}

}  // namespace content
