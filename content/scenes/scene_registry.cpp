/*
 * Fills the scene manager's list, where the order of registration decides each scene's build
 * index.
 */
#include "content/scenes/scene_registry.h"

#include "content/scenes/editor_scene.h"
#include "content/scenes/gameplay_scene.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/splash_scene.h"
#include "engine/core/assert.h"
#include "engine/core/scene_manager.h"
#include "game/startup/scene_list.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    // The asserts below hold these two results against the constants of scene_list.h, so a scene
    // registered earlier would shift them.
    const int splash = scenes.Register(SplashScene());
    const int garage = scenes.Register(GarageScene());
    scenes.Register(GamePlayScene());
    scenes.Register(EditorScene());
    SPOTON_ASSERT(splash == game::scenes::kSplashBuildIndex, "the splash must be build index 0");
    SPOTON_ASSERT(garage == game::scenes::kGarageBuildIndex, "the garage must be build index 1");
}

}  // namespace content
