#pragma once
// The GLSL sources of the 3D renderer. They carry no #version line: ShaderProgram puts
// "#version 330 core" (desktop) or "#version 300 es" (phones) in front, and every source
// compiles as both (precision qualifiers sit under #ifdef GL_ES; nothing beyond GLSL ES
// 3.00 is used).
//
// Vertex inputs (layout locations), shared by the mesh programs: 0 position, 1 normal,
// 2 texture coordinates, 3..6 the instance's model matrix (four columns), 7 the vertex
// colour (baked occlusion).
//
// Colour: the lit programs light in linear values (material colours come converted, the
// textures' sRGB texels are converted as they are read) and write display colours: a
// filmic curve, then sRGB encoding. The sky is written in display colours directly; fog
// blends towards the haze colour on the display side, so far things melt into the sky.

#include <vector>

namespace engine {

struct ShaderSource {
    const char* name;      // for error messages: "lit", "depth", ...
    const char* vertex;    // vertex stage, without a #version line
    const char* fragment;  // fragment stage, without a #version line
};

// lit: the scene's meshes (sun, hemisphere ambient, soft shadows, the sky's reflection on
// glossy materials, fog; unlit for lamps); depth: the shadow map; sky: the gradient, haze
// and sun behind everything (and into the reflection cube map); particles: instanced
// confetti quads; text: 3D text glyphs; contact shadows: soft patches under cars.
const ShaderSource& LitShader();
const ShaderSource& DepthShader();
const ShaderSource& SkyShader();
const ShaderSource& ParticleShader();
const ShaderSource& TextShader();
const ShaderSource& ContactShadowShader();
// The frame's edges smoothed by their luminance (when the framebuffer has no multisampling).
const ShaderSource& EdgeSmoothShader();
std::vector<const ShaderSource*> AllRenderShaders();

}  // namespace engine
