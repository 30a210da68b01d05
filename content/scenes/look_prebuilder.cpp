/*
 * Spreads the making of the looks over frames by mapping one running counter onto consecutive
 * ranges: surfaces, palette, icons, bay arrows, pictures, levels. OnUpdate calls Step once a frame
 * and disables the component at the first false, which comes after the last level or on a data
 * error.
 */
#include "content/scenes/look_prebuilder.h"

#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/look/icons.h"
#include "content/look/icons_star.h"
#include "content/look/icons_ui.h"
#include "content/look/palette.h"
#include "content/look/surfaces.h"
#include "content/scenes/level_scenery.h"
#include "content/scenes/parked_car.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"

namespace content {

bool LookPrebuilder::Step() {
    constexpr std::size_t kSurfaces = std::size_t(look::Surface::Count);
    // The counter moves on before the work is done, so a piece that fails is not tried again by
    // the next call.
    const std::size_t at = next_++;
    if (at < kSurfaces) {
        look::SurfaceTexture(engine(), look::Surface(at));
        return true;
    }
    if (at == kSurfaces) {
        look::PaletteTexture(engine());
        return true;
    }
    if (at == kSurfaces + 1) {
        look::RegisterUiIcons(engine());  // the menus' and the driving screen's icons
        look::RegisterStarIcons(engine());
        return true;
    }
    // The driving screen's and the level grid's pictures: the bay's arrows (one a slice),
    // then the on-screen steering wheel and the padlock.
    constexpr std::size_t kArrows = std::size_t(look::kBayArrowCount);
    if (at < kSurfaces + 2 + kArrows) {
        const int k = int(at - kSurfaces - 2);
        engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of(engine());
        // An arrow already in the library is skipped, which also saves drawing its picture, since
        // BayArrowPicture runs only as an argument of Register.
        if (!sprites.Find(look::BayArrowSprite(k)))
            sprites.Register(look::BayArrowSprite(k), look::BayArrowPicture(k));
        return true;
    }
    if (at == kSurfaces + 2 + kArrows) {
        look::SteeringWheelPicture();
        look::Padlock();
        return true;
    }
    try {
        const auto& levels = LoadAllLevels();
        // The 3 stands for the single slices of palette, icons and pictures. With 4 surfaces and 5
        // arrows, for example, the arrows take 6 to 10, the pictures 11, and level 0 comes at 12.
        // A new slice has to shift the later offsets too.
        const std::size_t level = at - kSurfaces - 3 - kArrows;
        if (level >= levels.size())
            return false;
        PrebuildLevelScenery(engine(), levels[level], int(level));
        PrebuildParkedCars(engine(), levels[level], int(level));
        return true;
    } catch (const DataError& e) {
        engine::Log::Error(std::string("look prebuild: ") + e.what());
        return false;
    }
}

void LookPrebuilder::OnUpdate() {
    if (!Step())
        SetEnabled(false);
}

}  // namespace content
