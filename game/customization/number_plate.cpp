/*
 * Cuts a plate text to kMaxLength once and gives both labels the same result, so they cannot
 * differ; a set storedFor supplies the text from the progress store.
 */
#include "game/customization/number_plate.h"

#include <string>

#include "engine/ui/text3d.h"
#include "engine/ui/utf8.h"
#include "game/progress/progress_store.h"

namespace game {

void NumberPlate::OnStart() {
    if (storedFor < 0)
        return;
    Show(ProgressStore::Of(*this).GetString(
        ProgressStore::Key(ProgressStore::kNumberPlate, storedFor)));
}

void NumberPlate::Show(const std::string& text) {
    const std::string shown(engine::utf8::Prefix(text, kMaxLength));
    if (FrontPlate)
        FrontPlate->text = shown;
    if (BackPlate)
        BackPlate->text = shown;
}

}  // namespace game
