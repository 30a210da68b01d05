#pragma once
// On each wheel's rim: shows the rim design whose picture the rims' material wears. The
// shop fits a rim by giving the vehicle's rim material that rim's picture; the rim's mesh
// follows it here, after every update of the frame.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content {

class RimFit : public engine::Component {
  public:
    engine::MaterialRef material;         // the rims' shared material
    std::vector<engine::MeshRef> meshes;  // by design, in the catalogue's rim order

    void OnEnable() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }
    // Sets the renderer's mesh to the design of the material's picture (design 0 when the
    // picture is no rim's).
    void Refresh();

  private:
    const engine::Texture* shown_ = nullptr;  // the picture the mesh was chosen for
    bool chosen_ = false;
};

}  // namespace content
