// What a frame draws, without a GPU: which renderers share an instanced batch, the order
// of the transparent pass, what casts shadows, what is left out, and the contact shadows.
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using engine::MaterialRef;
using engine::MeshRef;
using engine::Vec3;
using spoton_test::RenderWorld;
using spoton_test::SharedBox;

// Builds a RenderQueue from small scenes and reads back its lists: opaque, emissive and
// transparent batches for the camera, and caster batches for the shadows. A batch is a range,
// firstInstance and instanceCount, into the shared instances() and tints() arrays, so the tests
// reach a matrix or a tint through its batch. Build takes the world, the camera position and
// optional culling, and replaces what the previous Build gathered. Assets holds the meshes and
// materials that the scenes share, because batching compares these objects by identity.
struct Assets {
    MeshRef box = SharedBox();
    MeshRef otherBox = SharedBox();  // the same shape, a different mesh object
    MaterialRef grey = engine::MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1});
    MaterialRef red = engine::MakeMaterial("Red", {1, 0, 0, 1});
};

// One scene and the batches it should give. The size lists are compared whole, so a case fixes the
// number of batches and their order as well as their sizes.
struct BatchCase {
    const char* name;
    std::function<void(RenderWorld&, Assets&)> build;
    std::vector<std::size_t> opaque;    // instances per opaque batch, in order
    std::vector<std::size_t> emissive;  // instances per emissive batch
    const char* reason;
};

class Batching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batching, GroupsByMeshAndMaterial) {
    const BatchCase& c = GetParam();
    RenderWorld w;
    Assets a;
    c.build(w, a);
    engine::RenderQueue q;
    // No culling is passed, so a case loses renderers through their own state and not through the
    // view.
    q.Build(w.engine.world(), Vec3(0, 0, -10));
    std::vector<std::size_t> opaque, emissive;
    for (const auto& b : q.opaque())
        opaque.push_back(b.instanceCount);
    for (const auto& b : q.emissive())
        emissive.push_back(b.instanceCount);
    EXPECT_EQ(opaque, c.opaque) << c.reason;
    EXPECT_EQ(emissive, c.emissive) << c.reason;
    std::size_t total = 0;
    for (const auto& b : q.opaque())
        total += b.instanceCount;
    for (const auto& b : q.emissive())
        total += b.instanceCount;
    // The cases hold nothing transparent or shadow-only, so the two lists together must account
    // for each counted renderer once; a renderer lost or batched twice breaks the sum.
    EXPECT_EQ(total, std::size_t(q.rendererCount()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Batching,
    ::testing::Values(BatchCase{"SharedMeshAndMaterial",
                                [](RenderWorld& w, Assets& a) {
                                    for (int i = 0; i < 3; ++i)
                                        w.Add("Cone" + std::to_string(i), a.box, a.grey,
                                              Vec3(float(i), 0, 0));
                                },
                                {3},
                                {},
                                "one shape, one paint: one instanced draw"},
                      BatchCase{"TintsAndMeshScalesShareTheBatch",
                                [](RenderWorld& w, Assets& a) {
                                    w.Add("Wall", a.box, a.grey).meshScale = {0.3f, 1.2f, 10};
                                    auto& red = w.Add("Barrier", a.box, a.grey);
                                    red.tint = {0.9f, 0.2f, 0.2f, 1};
                                    red.meshScale = {2, 0.9f, 0.4f};
                                    w.Add("Box", a.box, a.grey).tint = {0.6f, 0.4f, 0.3f, 1};
                                },
                                {3},
                                {},
                                "a tint and a mesh scale are per instance"},
                      BatchCase{"DifferentMaterials",
                                [](RenderWorld& w, Assets& a) {
                                    // A opens the first batch, B the second, and C goes back to
                                    // the first although B came between them: sizes 2 and 1.
                                    w.Add("A", a.box, a.grey);
                                    w.Add("B", a.box, a.red);
                                    w.Add("C", a.box, a.grey);
                                },
                                {2, 1},
                                {},
                                "a batch per material, in order of first use"},
                      BatchCase{"EqualShapesInDifferentMeshes",
                                [](RenderWorld& w, Assets& a) {
                                    w.Add("A", a.box, a.grey);
                                    w.Add("B", a.otherBox, a.grey);
                                },
                                {1, 1},
                                {},
                                "batching goes by the mesh object, not by its contents"},
                      BatchCase{"InstanceMaterialLeavesTheBatch",
                                [](RenderWorld& w, Assets& a) {
                                    w.Add("A", a.box, a.grey);
                                    // Calling instanceMaterial() is enough to split the batch,
                                    // even though the copy's values are left unchanged; code that
                                    // wants batching should use tint for a colour of its own.
                                    w.Add("B", a.box, a.grey).instanceMaterial();
                                },
                                {1, 1},
                                {},
                                "a per-object copy is a material of its own"},
                      BatchCase{"EmissiveApart",
                                [](RenderWorld& w, Assets& a) {
                                    // Body and lamps share mesh and material, so the emissive flag
                                    // alone separates them.
                                    w.Add("Body", a.box, a.red);
                                    w.Add("LampL", a.box, a.red).emissive = true;
                                    w.Add("LampR", a.box, a.red).emissive = true;
                                },
                                {1},
                                {2},
                                "lamps are drawn unlit, in their own batch"},
                      BatchCase{"MirroredApart",
                                [](RenderWorld& w, Assets& a) {
                                    w.Add("A", a.box, a.grey);
                                    // A scale of -1 on one axis turns the triangle order round, so
                                    // with back faces culled this box needs the opposite front
                                    // face and cannot share a draw with A.
                                    w.Add("B", a.box, a.grey).transform().SetLocalScale({-1, 1, 1});
                                },
                                {1, 1},
                                {},
                                "a mirrored model winds its faces the other way"},
                      BatchCase{"HiddenOnesLeftOut",
                                [](RenderWorld& w, Assets& a) {
                                    w.Add("Shown", a.box, a.grey);
                                    w.Add("Disabled", a.box, a.grey).SetEnabled(false);
                                    w.Add("Inactive", a.box, a.grey).gameObject().SetActive(false);
                                    w.Add("NoMesh", nullptr, a.grey);
                                    // No frame runs between Destroy and Build, so the queue must
                                    // already pass over an object that is on its way out.
                                    w.Add("Gone", a.box, a.grey).gameObject().Destroy();
                                },
                                {1},
                                {},
                                "disabled, inactive, empty and destroyed renderers draw nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Many paints used in turn: more batches than the grouping's first table holds, each
// batch's instances in creation order, and a queue built again after the scene changed
// (its kept lists reused) equal to a fresh one.
TEST(RenderQueue, ManyBatchesKeepTheirMembersInOrderFromFrameToFrame) {
    RenderWorld w;
    Assets a;
    std::vector<MaterialRef> paints;
    // The paints have the same colour values, so 40 batches come out only if materials are told
    // apart by object.
    for (int i = 0; i < 40; ++i)
        paints.push_back(engine::MakeMaterial("Paint" + std::to_string(i), {0.1f, 0.2f, 0.3f, 1}));
    std::vector<engine::MeshRenderer*> added;
    // Paints vary fastest, so the three members of a batch are created 40 renderers apart and must
    // be gathered from across the list. Each position records its origin: x is the paint, y the
    // round.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i)
            added.push_back(&w.Add("P" + std::to_string(round) + "_" + std::to_string(i), a.box,
                                   paints[std::size_t(i)], Vec3(float(i), float(round), 0)));
    engine::RenderQueue kept;
    kept.Build(w.engine.world(), Vec3(0, 0, -10));
    ASSERT_EQ(kept.opaque().size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        const engine::RenderBatch& b = kept.opaque()[i];
        EXPECT_EQ(b.material, paints[i]) << "batches in order of first use";
        ASSERT_EQ(b.instanceCount, 3u);
        // Column 3 of an instance matrix is its translation, so y gives back the round: 0, 1, 2
        // within the batch.
        for (std::size_t round = 0; round < 3; ++round)
            EXPECT_FLOAT_EQ(kept.instances()[b.firstInstance + round][3].y, float(round))
                << "batch " << i << ": members in creation order";
    }

    // Hides the first-round member of the even paints. Paint 0 drops from 3 instances to 2 and its
    // first use moves to round 1, behind paint 1, so sizes, offsets and batch order all change and
    // leftovers from the first Build would show.
    for (int i = 0; i < 40; i += 2)
        added[std::size_t(i)]->SetEnabled(false);
    kept.Build(w.engine.world(), Vec3(0, 0, -10));
    engine::RenderQueue fresh;
    fresh.Build(w.engine.world(), Vec3(0, 0, -10));
    ASSERT_EQ(kept.opaque().size(), fresh.opaque().size());
    for (std::size_t i = 0; i < fresh.opaque().size(); ++i) {
        EXPECT_EQ(kept.opaque()[i].material, fresh.opaque()[i].material);
        EXPECT_EQ(kept.opaque()[i].instanceCount, fresh.opaque()[i].instanceCount);
        EXPECT_EQ(kept.opaque()[i].firstInstance, fresh.opaque()[i].firstInstance);
    }
    // Compares the matrices themselves, since matching batch ranges could still point at stale
    // poses.
    EXPECT_EQ(kept.instances(), fresh.instances());
    EXPECT_EQ(kept.shadowCasters().size(), fresh.shadowCasters().size());
}

TEST(RenderQueue, TransparentOnesAreDrawnFarToNearAfterTheOpaque) {
    RenderWorld w;
    Assets a;
    w.Add("Wall", a.box, a.grey, {0, 0, 5});
    // Created in the order 2, 20, 8 metres, so neither creation order nor its reverse gives the
    // expected 20, 8, 2.
    auto& near = w.Add("Near", a.box, a.grey, {0, 0, 2});
    auto& far = w.Add("Far", a.box, a.grey, {0, 0, 20});
    auto& mid = w.Add("Mid", a.box, a.grey, {0, 0, 8});
    // Each call makes a separate copy of grey, so the three can be told apart by material below,
    // and the wall's shared grey stays opaque.
    for (auto* r : {&near, &far, &mid})
        r->instanceMaterial()->SetFloat("_Transparency", 0.5f);
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0, 0, 0));

    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].instanceCount, 1u) << "only the wall is opaque";
    ASSERT_EQ(q.transparent().size(), 3u);
    EXPECT_EQ(q.transparent()[0].material, far.material);
    EXPECT_EQ(q.transparent()[1].material, mid.material);
    EXPECT_EQ(q.transparent()[2].material, near.material);
    EXPECT_GT(q.transparent()[0].distance, q.transparent()[1].distance);
    EXPECT_FLOAT_EQ(q.transparent()[0].opacity, 0.5f);
}

TEST(RenderQueue, NeighboursInTheTransparentOrderShareABatch) {
    RenderWorld w;
    Assets a;
    // Set on the shared material itself, so A, B and D turn transparent together and still have
    // one material in common.
    a.grey->SetFloat("_Transparency", 0.25f);
    w.Add("A", a.box, a.grey, {0, 0, 10});
    w.Add("B", a.box, a.grey, {0, 0, 9});
    w.Add("C", a.box, a.red, {0, 0, 8}).instanceMaterial()->SetFloat("_Transparency", 0.25f);
    w.Add("D", a.box, a.grey, {0, 0, 7});
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    std::vector<std::size_t> counts;
    for (const auto& b : q.transparent())
        counts.push_back(b.instanceCount);
    // Far to near the order is A 10, B 9, C 8, D 7. A and B are adjacent and merge; C breaks the
    // run. Putting D into the first batch would blend it before C, which lies behind it.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1, 1}))
        << "D shares A's material but not its place in the order";
}

TEST(RenderQueue, FullyTransparentIsNotDrawnAndCastsNoShadow) {
    RenderWorld w;
    Assets a;
    w.Add("Faded", a.box, a.grey).instanceMaterial()->SetFloat("_Transparency", 1.0f);
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    EXPECT_EQ(q.rendererCount(), 0);
    EXPECT_TRUE(q.opaque().empty());
    EXPECT_TRUE(q.transparent().empty());
    EXPECT_TRUE(q.shadowCasters().empty());
    // An empty caster set leaves the bounds inverted, minimum above maximum, so code that fits a
    // shadow volume to them must test for this first.
    EXPECT_GT(q.casterBoundsMin().x, q.casterBoundsMax().x) << "no caster bounds";
}

// Contact shadows of shown objects are gathered, whatever the camera sees (they are cheap
// and drawn in one call); switched-off ones, those of hidden objects and those with no
// strength are not.
TEST(RenderQueue, GathersTheContactShadowsOfShownObjects) {
    RenderWorld w;
    Assets a;
    auto shadowOf = [&](const char* name) -> engine::ContactShadow& {
        return w.Add(name, a.box, a.grey).gameObject().AddComponent<engine::ContactShadow>();
    };
    const engine::ContactShadow& shown = shadowOf("Car");
    shadowOf("Switched off").SetEnabled(false);
    shadowOf("Hidden").gameObject().SetActive(false);
    shadowOf("No strength").strength = 0.0f;
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    ASSERT_EQ(q.contactShadows().size(), 1u);
    // The queue hands out pointers to the components themselves, so its list is good only while
    // those components live; build again after removing one.
    EXPECT_EQ(q.contactShadows()[0], &shown);
    q.Build(w.engine.world(), Vec3(0.0f));
    EXPECT_EQ(q.contactShadows().size(), 1u) << "rebuilt, not added to";
}

TEST(RenderQueue, ShadowCastersGroupByMeshAlone) {
    RenderWorld w;
    Assets a;
    w.Add("Grey", a.box, a.grey, {-2, 0, 0});
    w.Add("Red", a.box, a.red, {2, 0, 0});
    // Line and Lamp use the other mesh, so if either of them cast, a second caster batch would
    // appear.
    w.Add("Line", a.otherBox, a.grey).castShadows = false;
    w.Add("Lamp", a.otherBox, a.red).emissive = true;
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    ASSERT_EQ(q.shadowCasters().size(), 1u) << "the depth pass does not care for paint";
    EXPECT_EQ(q.shadowCasters()[0].instanceCount, 2u);
    // A caster batch may span several materials, here grey and red, so it names none; code that
    // walks these batches must not follow the pointer.
    EXPECT_EQ(q.shadowCasters()[0].material, nullptr);
    // The unit boxes stand at x = -2 and 2 and reach half a metre to each side, giving -2.5 and
    // 2.5.
    EXPECT_FLOAT_EQ(q.casterBoundsMin().x, -2.5f);
    EXPECT_FLOAT_EQ(q.casterBoundsMax().x, 2.5f);
}

TEST(RenderQueue, AShadowOnlyRendererCastsAndIsNeverDrawnByTheCamera) {
    RenderWorld w;
    Assets a;
    w.Add("Grey", a.box, a.grey).castShadows = false;
    // It has no material, which is allowed here because the depth pass does not use one.
    auto& merged = w.Add("Shadows", a.otherBox, nullptr, {4, 0, 0});
    merged.shadowOnly = true;
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].mesh, a.box) << "the camera draws only the grey box";
    ASSERT_EQ(q.shadowCasters().size(), 1u);
    EXPECT_EQ(q.shadowCasters()[0].mesh, a.otherBox);
    EXPECT_EQ(q.culledCount(), 0) << "not drawn, but not left out by the view either";
    // shadowOnly takes the renderer out of the camera pass but does not force a shadow: with
    // castShadows off as well it appears in neither pass.
    merged.castShadows = false;
    q.Build(w.engine.world(), Vec3(0.0f));
    EXPECT_TRUE(q.shadowCasters().empty());
    EXPECT_EQ(q.opaque().size(), 1u);
}

TEST(RenderQueue, InstancesCarryTheWorldPose) {
    RenderWorld w;
    Assets a;
    auto& parent = w.scene().CreateObject("Car");
    parent.transform().SetLocalPose({10, 0, 0}, {0, 90, 0});
    auto& wheel = w.scene().CreateObject("Wheel", &parent.transform());
    // One metre along the wheel's parent axis Z becomes one metre along world X after the turn, so
    // the wheel ends up at x = 10 + 1 = 11, z = 0.
    wheel.transform().SetLocalPosition({0, 0, 1});
    auto& r = wheel.AddComponent<engine::MeshRenderer>();
    r.mesh = a.box;
    r.material = a.grey;
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0.0f));
    // The same renderer is written once per pass, so the array can be longer than the number of
    // renderers; find a matrix through a batch's firstInstance.
    ASSERT_EQ(q.instances().size(), 2u) << "one for the camera pass, one for the shadows";
    const Vec3 at = Vec3(q.instances()[q.opaque()[0].firstInstance][3]);
    EXPECT_NEAR(at.x, 11.0f, 1e-5f) << "its +Z is the parent's +X after a 90 degree turn";
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
}

TEST(RenderQueue, LeavesOutWhatNeitherTheCameraNorTheShadowsCanShow) {
    RenderWorld w;
    Assets a;
    auto& camera = w.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetLocalPose({0, 2, 0}, {10, 0, 0});
    w.Add("Ahead", a.box, a.grey, {0, 0, 10});
    w.Add("Behind", a.box, a.red, {0, 0, -3});            // out of view, its shadow reaches in
    w.Add("FarBehind", a.otherBox, a.red, {0, 0, -300});  // out of view and of the shadows
    engine::RenderQueue::Culling culling;
    culling.viewProjection = camera.ViewProjectionMatrix();
    // The shadow sphere runs from z = -5 to z = 45. The box at -3 lies inside it although the
    // camera looks the other way, while the one at -300 is far outside.
    culling.shadowCentre = {0, 0, 20};
    culling.shadowRadius = 25.0f;
    culling.lightDirection = glm::normalize(Vec3(0, -1, 1));
    engine::RenderQueue q;
    q.Build(w.engine.world(), camera.transform().position(), &culling);

    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].material, a.grey) << "only what is ahead is drawn by the camera";
    ASSERT_EQ(q.shadowCasters().size(), 1u);
    EXPECT_EQ(q.shadowCasters()[0].instanceCount, 2u) << "the box behind still casts";
    // The two counts overlap. Ahead and Behind are in use by some pass, which makes 2; Behind and
    // FarBehind are out of view, which also makes 2, from three renderers.
    EXPECT_EQ(q.rendererCount(), 2);
    EXPECT_EQ(q.culledCount(), 2);

    culling.shadows = false;
    q.Build(w.engine.world(), camera.transform().position(), &culling);
    EXPECT_TRUE(q.shadowCasters().empty());
    // Without shadows the box behind has no pass left to appear in, so the count falls from 2 to
    // 1.
    EXPECT_EQ(q.rendererCount(), 1);
}

TEST(Batching, EachInstanceCarriesItsRenderersTintAndMeshScale) {
    RenderWorld w;
    Assets a;
    auto& wall = w.Add("Wall", a.box, a.grey, Vec3(1, 0, 2));
    wall.meshScale = {0.3f, 1.2f, 10};
    auto& cone = w.Add("Cone", a.box, a.grey);
    cone.tint = {1, 0.45f, 0.05f, 1};
    engine::RenderQueue q;
    q.Build(w.engine.world(), Vec3(0, 0, -10));
    ASSERT_EQ(q.opaque().size(), 1u);
    // tints() runs parallel to instances(), so one index serves both; the wall was created first
    // and sits at first, the cone at first + 1.
    ASSERT_EQ(q.instances().size(), q.tints().size());
    const std::size_t first = q.opaque()[0].firstInstance;
    EXPECT_EQ(q.tints()[first], engine::Color::White());
    EXPECT_EQ(q.tints()[first + 1], cone.tint);
    // The wall's matrix scales the unit mesh to its size, its object stays unscaled.
    const engine::Mat4& m = q.instances()[first];
    // The length of a matrix column is the scale along that axis: column 2 gives the wall's 10 in
    // z, column 1 its 1.2 in y.
    EXPECT_FLOAT_EQ(glm::length(engine::Vec3(m[2])), 10.0f);
    EXPECT_FLOAT_EQ(glm::length(engine::Vec3(m[1])), 1.2f);
    EXPECT_FLOAT_EQ(m[3].x, 1.0f);
    EXPECT_EQ(wall.transform().localScale(), Vec3(1.0f));
}

TEST(RenderQueue, LeavesOutTheLayersTheCameraDoesNotDraw) {
    RenderWorld w;
    Assets a;
    auto& camera = w.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetLocalPose({0, 2, 0}, {10, 0, 0});
    w.Add("Seen", a.box, a.grey, {0, 0, 10});
    // It stands a metre beside the seen box, well within view, so its layer is what keeps it out.
    engine::MeshRenderer& guide = w.Add("Guide", a.otherBox, a.red, {1, 0, 10});
    guide.gameObject().SetLayer(12);
    // Bit n of the mask stands for layer n; this clears bit 12 and leaves the others set.
    camera.cullingMask = ~(1u << 12);
    const auto culling = engine::Renderer::CullingFor(w.engine.world(), camera, {});
    engine::RenderQueue q;
    q.Build(w.engine.world(), camera.transform().position(), &culling);
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].material, a.grey);
    for (const engine::RenderBatch& b : q.shadowCasters())
        EXPECT_NE(b.mesh, a.otherBox) << "nor does it cast into the view";
    EXPECT_EQ(q.rendererCount(), 1);

    camera.cullingMask = 1u << 12;  // that layer alone
    // Build gets no camera, just its position and the culling, so a changed mask takes effect
    // through a newly computed Culling.
    const auto only = engine::Renderer::CullingFor(w.engine.world(), camera, {});
    q.Build(w.engine.world(), camera.transform().position(), &only);
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(q.opaque()[0].material, a.red);
}

}  // namespace
