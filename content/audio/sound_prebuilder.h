#pragma once
// Fills a SoundBank ahead of use: one prebuild slice per frame (OnUpdate) until every clip
// is made, then it disables itself. The splash puts it on "Initilizer", which is kept
// alive for the whole run, so on a slow device whatever the splash's 3 s did not finish
// goes on through the garage's frames. Each clip it finds made is handed to the audio
// service's backend to get ready for its first play (the windowed game's mixer converts
// it to the device format on a worker thread).

#include <cstddef>

#include "content/audio/sound_bank.h"
#include "engine/core/component.h"

namespace content {

class SoundPrebuilder : public engine::Component {
  public:
    // The bank filled; default (null) the engine's own, behind Sounds::Get.
    SoundBank* bank = nullptr;

    void OnUpdate() override;

  private:
    void PrepareMade(SoundBank& filled);
    SoundBank& Filled();
    std::size_t prepared_ = 0;  // clips of Sounds::PrebuildOrder() handed to the backend
};

}  // namespace content
