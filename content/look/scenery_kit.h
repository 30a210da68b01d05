#pragma once
// Builds scenery part by part into two merged meshes: every part (a box, a cylinder, a
// cone, a ball, a flat mark, a window pane) takes one palette colour (palette.h); the lit
// parts go into `lit` and the glowing ones (lamps, lit windows) into `glow`. A whole ring
// of buildings and trees, or a garage's props, then draws as one or two meshes. Positions
// are in the frame the meshes will be drawn in; yaw is degrees about +Y. A seeded random
// draw places and varies the parts the same way every run.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "content/look/palette.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::look {

class SceneryKit {
  public:
    explicit SceneryKit(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}

    engine::Mesh lit, glow;

    float Random();  // 0..1
    float Range(float a, float b) { return a + (b - a) * Random(); }
    template <class T, std::size_t N>
    T Pick(const T (&items)[N]) {
        return items[std::min(std::size_t(Random() * float(N)), N - 1)];
    }

    // A box of `size` standing on `base`.
    void Box(const engine::Vec3& base, const engine::Vec3& size, float yaw, Swatch s,
             bool glowing = false);
    // A cylinder (a cone) along +Y standing on `base`.
    void Cylinder(const engine::Vec3& base, float radius, float height, int segments, Swatch s,
                  bool glowing = false);
    void Cone(const engine::Vec3& base, float r0, float r1, float height, int segments, Swatch s);
    // A cylinder lying along the horizontal direction `yaw` (+Z turned), its middle at `centre`.
    void Drum(const engine::Vec3& centre, float radius, float length, float yaw, int segments,
              Swatch s);
    // A low-poly ball of `radii` about `centre` (tree crowns, bushes).
    void Ball(const engine::Vec3& centre, const engine::Vec3& radii, Swatch s);
    // A flat rectangle facing up (painted lines), centred on `centre`.
    void Flat(const engine::Vec3& centre, float width, float length, float yaw, Swatch s);
    // A vertical rectangle (a window pane) centred on `centre`, facing the horizontal unit
    // direction `n`.
    void Panel(const engine::Vec3& centre, const engine::Vec3& n, float width, float height,
               Swatch s, bool glowing);
    // `part` as it is (already painted), placed by `transform`.
    void Add(engine::Mesh part, const engine::Mat4& transform, bool glowing);

  private:
    uint32_t state_;
};

}  // namespace content::look
