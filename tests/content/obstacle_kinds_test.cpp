// Every row of the obstacle kind table, through everything that goes by it: the level
// reader takes the kind's name (and gives its default size and colour), the level builder
// makes a solid, drawn obstacle that fails the level on contact, the autopilot's map of
// the spawned level holds it where it stands, the reader's error lists it, and the level
// fuzzer's dictionary names it.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/data/obstacle_kinds.h"
#include "content/scenes/level_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/autopilot/level_map.h"
#include "game/level/hit_detection.h"

namespace {

using content::ObstacleKind;

// A small level with one obstacle of `kind` at (2, 0, 10), its size and colour left out.
std::string OneObstacle(const std::string& kind) {
    return R"({"title":"T","hint":"H","par":30,"lot":{"min":[-8,-4],"max":[8,30]},)"
           R"("finish":{"position":[0,0.6,25]},)"
           R"("obstacles":[{"kind":")" +
           kind + R"(","position":[2,0,10]}]})";
}

class ObstacleKinds : public spoton_test::GameFixture {};

TEST_F(ObstacleKinds, NamesAreUniqueInFilesAndInTheScene) {
    std::set<std::string> names, objects;
    for (const ObstacleKind& k : content::ObstacleKinds()) {
        EXPECT_TRUE(names.insert(k.name).second) << "two rows named " << k.name;
        EXPECT_TRUE(objects.insert(k.objectName).second) << "two rows make " << k.objectName;
        EXPECT_EQ(content::FindObstacleKind(k.name), &k);
    }
    EXPECT_EQ(content::FindObstacleKind("rock"), nullptr);
}

TEST_F(ObstacleKinds, EveryKindIsReadBuiltSolidAndMappedByTheAutopilot) {
    for (const ObstacleKind& k : content::ObstacleKinds()) {
        SCOPED_TRACE(k.name);
        const content::LevelData level = content::ParseLevel(OneObstacle(k.name), "kind.json");
        ASSERT_EQ(level.obstacles.size(), 1u);
        const content::ObstacleData& o = level.obstacles[0];
        EXPECT_EQ(o.kind, &k) << "the reader picks the kind's row";
        EXPECT_EQ(o.size, k.defaultSize);
        EXPECT_EQ(o.color, k.defaultColor);

        engine::GameObject& root = content::MakeLevelTemplate(level, 0)->Create(engine);
        engine::Transform* found = root.transform().Find(std::string(k.objectName) + "0");
        ASSERT_NE(found, nullptr) << "built as " << k.objectName << "0";
        engine::GameObject& obj = found->gameObject();
        EXPECT_TRUE(obj.CompareTag("obstacle"));
        EXPECT_NE(obj.GetComponent<game::HitDetection>(), nullptr) << "a touch fails the level";
        const auto* drawn = obj.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(drawn->mesh, nullptr);
        EXPECT_FALSE(drawn->mesh->indices.empty());
        std::vector<engine::Collider*> colliders;
        obj.GetComponentsInChildren(colliders);
        ASSERT_FALSE(colliders.empty()) << "it can be hit";
        for (const engine::Collider* c : colliders)
            EXPECT_FALSE(c->isTrigger()) << "solid, not a trigger";

        // The autopilot sees it as an obstacle round the place it stands, as tall as drawn.
        const game::LevelMap map = game::LevelMap::Read(root);
        int shapes = 0;
        bool covers = false, beyond = false;
        float top = 0.0f;
        for (const game::LevelMap::Shape& s : map.obstacles()) {
            if (s.name != obj.name())
                continue;
            ++shapes;
            covers = covers || s.outline.Contains({2.0f, 10.0f});
            beyond = beyond || s.outline.Contains({2.0f + k.defaultSize.x, 10.0f});
            top = std::max(top, s.outline.top());
        }
        // What moves is on the map apart, by all it sweeps over its cycle.
        for (const game::LevelMap::Mover& m : map.movers()) {
            if (!k.motion || m.name != k.motion->partName)
                continue;
            ++shapes;
            covers = covers || m.sweep.Contains({2.0f, 10.0f});
        }
        if (k.motion) {
            EXPECT_NE(obj.transform().Find(k.motion->partName), nullptr)
                << "its moving part is built under it";
        }
        EXPECT_EQ(shapes, int(colliders.size())) << "every collider on the autopilot's map";
        EXPECT_TRUE(covers);
        EXPECT_FALSE(beyond);
        // The drawn top: the mesh as the renderer scales it.
        EXPECT_NEAR(top, drawn->mesh->BoundsMax().y * drawn->meshScale.y, 0.02f);

        root.Destroy();
        engine.Tick();
    }
}

TEST_F(ObstacleKinds, TheReadersErrorListsEveryKind) {
    try {
        content::ParseLevel(OneObstacle("rock"), "kind.json");
        FAIL() << "an unknown kind is an error";
    } catch (const content::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("obstacles[0].kind: unknown kind \"rock\""), std::string::npos) << what;
        for (const ObstacleKind& k : content::ObstacleKinds())
            EXPECT_NE(what.find(k.name), std::string::npos) << what;
    }
}

TEST_F(ObstacleKinds, TheLevelFuzzersDictionaryNamesEveryKind) {
    std::ifstream in(SPOTON_LEVEL_DICT);
    ASSERT_TRUE(in) << SPOTON_LEVEL_DICT;
    std::set<std::string> entries;
    for (std::string line; std::getline(in, line);)
        entries.insert(line);
    for (const ObstacleKind& k : content::ObstacleKinds())
        EXPECT_TRUE(entries.count("\"\\\"" + std::string(k.name) + "\\\"\""))
            << SPOTON_LEVEL_DICT << " lacks the line \"\\\"" << k.name << "\\\"\"";
}

}  // namespace

// The shadow pass draws a level's standing things as one mesh: every kind's standing part
// casts through it (it covers the part where it is drawn), and only a moving part casts of
// its own, following its motion.
TEST_F(ObstacleKinds, StandingPartsCastThroughTheLevelsOneShadowMeshMovingPartsOnTheirOwn) {
    for (const ObstacleKind& k : content::ObstacleKinds()) {
        SCOPED_TRACE(k.name);
        const content::LevelData level = content::ParseLevel(OneObstacle(k.name), "kind.json");
        engine::GameObject& root = content::MakeLevelTemplate(level, 0)->Create(engine);
        const engine::Transform* shadows = root.transform().Find("StandingShadows");
        ASSERT_NE(shadows, nullptr);
        const auto* merged = shadows->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(merged, nullptr);
        EXPECT_TRUE(merged->shadowOnly && merged->castShadows);
        const engine::Vec3 lo = merged->mesh->BoundsMin(), hi = merged->mesh->BoundsMax();

        std::vector<engine::MeshRenderer*> drawn;
        root.transform()
            .Find(std::string(k.objectName) + "0")
            ->gameObject()
            .GetComponentsInChildren(drawn);
        ASSERT_FALSE(drawn.empty());
        for (const engine::MeshRenderer* r : drawn) {
            const bool moves = k.motion && r->gameObject().name() == k.motion->partName;
            EXPECT_EQ(r->castShadows, moves) << r->gameObject().name();
            if (moves)
                continue;
            // The level's root stands at the origin: the merged mesh is in world metres.
            for (const engine::Vec3& p : r->mesh->positions) {
                const engine::Vec3 w = r->transform().TransformPoint(p * r->meshScale);
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(w[axis], lo[axis] - 1e-3f) << r->gameObject().name();
                    EXPECT_LE(w[axis], hi[axis] + 1e-3f) << r->gameObject().name();
                }
            }
        }
        root.Destroy();
        engine.Tick();
    }
}
