// The scenery round every level's lot: it never collides, nothing of it stands inside
// the lot, it is merged into a few meshes, and the dark levels have their street lights
// and headlights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/data/level_data.h"
#include "content/look/level_setting.h"
#include "content/scenes/level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky.h"
#include "game/level/headlights_on.h"

namespace {

void Walk(engine::Transform& t, const std::function<void(engine::GameObject&)>& visit) {
    visit(t.gameObject());
    for (engine::Transform* child : t.children())
        Walk(*child, visit);
}

TEST(LevelScenery, StandsBeyondTheFenceCollidesWithNothingAndDrawsInAFewMeshes) {
    const auto& levels = content::LoadAllLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const content::LevelData& level = levels[i];
        SCOPED_TRACE(level.file + " (" + content::SettingName(level.setting) + ")");
        engine::Engine engine;
        engine::GameObject& root =
            content::MakeLevelTemplate(level, int(i))->Create(engine.scenes().active());
        engine::Transform* scenery = root.transform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        int renderers = 0, lights = 0;
        Walk(*scenery, [&](engine::GameObject& obj) {
            EXPECT_EQ(obj.GetComponent<engine::Collider>(), nullptr) << obj.name();
            lights += obj.GetComponent<engine::LocalLight>() != nullptr;
            auto* r = obj.GetComponent<engine::MeshRenderer>();
            if (!r || !r->mesh)
                return;
            ++renderers;
            // Anything standing up (over the painted lines' height above the ground or the
            // deck under it: a parked car up on a deck has its bay painted there) lies
            // beyond the fence.
            auto floorUnder = [&](const engine::Vec3& p) {
                float top = 0.0f;
                for (const content::DeckData& d : level.decks)
                    if (std::abs(p.x - d.position.x) <= d.size.x * 0.5f &&
                        std::abs(p.z - d.position.z) <= d.size.z * 0.5f)
                        top = std::max(top, d.position.y);
                return top;
            };
            int inside = 0;
            for (const engine::Vec3& p : r->mesh->positions)
                inside += p.y > floorUnder(p) + 0.05f && p.x > level.lotMin.x &&
                          p.x < level.lotMax.x && p.z > level.lotMin.y && p.z < level.lotMax.y;
            EXPECT_EQ(inside, 0) << obj.name() << " stands inside the lot";
        });
        // The parts, the lamps, the pavement band, the outer ground, the water.
        EXPECT_LE(renderers, 5);
        const bool night = content::look::LookOf(level.setting).night;
        EXPECT_EQ(lights > 0, night) << "street lights light the dark levels only";
        EXPECT_EQ(root.GetComponent<game::HeadlightsOn>() != nullptr, night);
        // Every level brings its own sky and sun.
        int skies = 0, suns = 0;
        Walk(root.transform(), [&](engine::GameObject& obj) {
            skies += obj.GetComponent<engine::Sky>() != nullptr;
            suns += obj.GetComponent<engine::Light>() != nullptr;
        });
        EXPECT_EQ(skies, 1);
        EXPECT_EQ(suns, 1);
    }
}

}  // namespace
