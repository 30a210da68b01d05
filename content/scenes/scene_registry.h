#pragma once
// The scene list of the build, in build-index order: splash (0), garage (1), and the
// scenes that later work adds. Each scene's build steps play the part of a scene editor:
// they create the objects, add the components and fill their fields.

namespace engine {
class SceneManager;
}

namespace content {

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
