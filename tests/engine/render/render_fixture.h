#pragma once
// A bare engine with an active scene, and helpers that place mesh renderers in it, for
// the renderer's tests that need no GL context.

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace spoton_test {

struct RenderWorld {
    engine::Engine engine;
    engine::Scene& scene() { return engine.scenes().active(); }

    // An object at `position` drawing `mesh` with `material`.
    engine::MeshRenderer& Add(const std::string& name, engine::MeshRef mesh,
                              engine::MaterialRef material,
                              engine::Vec3 position = engine::Vec3(0.0f)) {
        engine::GameObject& obj = scene().CreateObject(name);
        obj.transform().SetLocalPosition(position);
        auto& r = obj.AddComponent<engine::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.material = std::move(material);
        return r;
    }
};

inline engine::MeshRef SharedBox(float edge = 1.0f) {
    return std::make_shared<const engine::Mesh>(engine::meshes::Box(engine::Vec3(edge)));
}

}  // namespace spoton_test
