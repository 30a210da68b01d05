#pragma once
// The ground and wall surfaces of the levels and the garage, each a procedural texture
// that repeats without a seam and the shared material that draws it: asphalt, concrete,
// paving, grass, hedge, kerb stones, hazard stripes, water, the garage's floor. A surface
// is laid with texture coordinates in metres divided by its tile (SurfaceTile), so its
// grain has the same size on every mesh. Made on first use (the splash asks for them all,
// LookPrebuilder), then shared by everything the engine draws.

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Engine;
}

namespace content::look {

enum class Surface {
    Asphalt,      // dark, fine grain with light chips and worn patches
    AsphaltWorn,  // lighter and patchier (the harbour's quay, the supermarket)
    Concrete,     // cast slabs with joints and stains (the parking deck)
    Paving,       // square pavement slabs
    Grass,
    Hedge,   // leafy walls of the supermarket's lot
    Kerb,    // kerb stones painted red and white in turn
    Hazard,  // yellow and black stripes
    Water,
    GarageFloor,  // the showroom's polished floor tiles
    Brick,        // walls of the city's lot and the garage
    Count
};

// Metres one repeat of the surface's texture covers.
float SurfaceTile(Surface s);
// The engine's texture of the surface, made on first call.
engine::TextureRef SurfaceTexture(engine::Engine& engine, Surface s);
// The engine's shared material that draws the surface (its texture under white).
engine::MaterialRef SurfaceMaterial(engine::Engine& engine, Surface s);

// A box of `size` standing on y = 0 (centred in x and z), its faces textured in metres
// divided by `tile`: a wall or a kerb the texture does not stretch over. Its ground
// occlusion is baked in like engine::meshes::Box's.
engine::Mesh TiledBox(const engine::Vec3& size, float tile);
// A flat rectangle facing +Y centred on the origin, textured in metres / `tile`, with
// texture coordinates offset by `origin` (world metres of its centre), so that
// neighbouring pieces of one surface continue each other's grain.
engine::Mesh TiledQuad(float width, float length, float tile, engine::Vec2 origin = {0, 0});

}  // namespace content::look
