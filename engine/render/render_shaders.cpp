/*
 * Holds the GLSL text of the renderer's seven programs and hands it out as ShaderSource records.
 * The vertex stages are plain string constants; a fragment stage is joined from a precision block,
 * the shared colour functions where the stage writes lit colours, and its own body. An accessor
 * does the joining on its first call and keeps the text in a function-local static, so the
 * pointers it returns stay good while the program runs. Uniform names and attribute locations in
 * these strings are a contract with the renderer's C++ side, which looks uniforms up by name and
 * sets attributes by number, so both have to change together.
 */
#include "engine/render/render_shaders.h"

#include <string>

namespace engine {
namespace {

// Goes in front of the fragment stages and not the vertex stages: GLSL ES gives a fragment stage
// no default precision for float or sampler2DShadow, so without these lines the sources would fail
// to compile there, while a vertex stage already has highp defaults for float and int. The cube
// sampler would otherwise fall to lowp. A desktop compiler does not define GL_ES and drops the
// block.
const char* kFragmentPrecision = R"(
#ifdef GL_ES
precision highp float;
precision highp int;
precision highp sampler2DShadow;
precision mediump samplerCube;
#endif
)";

// Colour handling shared by the fragment stages. Lighting is done on linear values; what
// reaches the screen goes through a filmic curve (a soft shoulder, so sunlit white paint
// keeps its shape instead of clipping) and is then encoded for an sRGB display.
const char* kColorFunctions = R"(
uniform float uExposure;  // scales linear light before the curve
vec3 ToLinear(vec3 c) {   // sRGB-encoded 0..1 to linear (a close polynomial fit)
    c = clamp(c, 0.0, 1.0);
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}
vec3 Curve(vec3 x) {
    return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
}
vec3 Filmic(vec3 x) {
    x *= uExposure;
    // Mostly by brightness, which keeps a paint's hue (channel by channel a bright orange
    // would drift towards yellow); the rest channel by channel, so that very bright light
    // still runs to white instead of clipping in one channel.
    float l = max(dot(x, vec3(0.2126, 0.7152, 0.0722)), 1e-5);
    vec3 byBrightness = x * (Curve(vec3(l)).x / l);
    return clamp(mix(Curve(x), byBrightness, 0.7), 0.0, 1.0);
}
vec3 ToDisplay(vec3 linear) {
    return pow(Filmic(max(linear, vec3(0.0))), vec3(1.0 / 2.2));
}
)";

// --- lit meshes
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;  // baked occlusion (white: open)
layout(location = 8) in vec4 aTint;   // the renderer's tint, display colour
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;   // world to shadow-map texture space (0..1)
uniform float uNormalOffset;  // metres the shadow lookup moves off the surface
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
out vec3 vOcclusion;
out vec4 vTint;  // linear
void main() {
    vec3 t = clamp(aTint.rgb, 0.0, 1.0);
    vTint = vec4(t * (t * (t * 0.305306011 + 0.682171111) + 0.012522878), aTint.a);
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vOcclusion = aColor.rgb;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
in vec3 vOcclusion;
in vec4 vTint;
uniform vec4 uColor;            // main colour, linear; alpha is the opacity
uniform sampler2D uMainTex;     // sRGB texels; white when the material has none
uniform sampler2DShadow uShadowMap;
uniform samplerCube uEnvironment;  // the sky as seen from the scene, display colours
uniform float uShadowStrength;  // 0: no shadows .. 1: full
uniform float uShadowTexel;     // spacing of the soft-shadow taps, texture units
uniform vec3 uToSun;            // unit vector towards the sun
uniform vec3 uSunColor;         // linear colour x intensity
uniform vec3 uSkyAmbient;       // linear light from the sky above
uniform vec3 uGroundAmbient;    // linear light bounced up from the ground
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;         // display colour of the haze at the horizon
uniform vec2 uFog;              // fog start, fog end (metres)
uniform int uUnlit;             // 1: a lamp, drawn in its colour
uniform float uEmissiveBoost;
uniform float uReflectivity;    // 0: matte .. 1: mirror-like coat (paint, glass)
uniform float uEnvironmentLight;  // linear brightness of the reflected sky
// Local lights (street lights, headlights): at most 16 (Renderer::kMaxLocalLights).
uniform int uLightCount;
uniform vec4 uLightPosition[16];   // world position (metres), range (metres)
uniform vec4 uLightColor[16];      // linear colour x intensity, cosine of the cone's soft edge
uniform vec4 uLightDirection[16];  // unit spot direction, cosine of the cone's edge (-2: all round)
layout(location = 0) out vec4 fragColor;

// The local lights on a surface of colour `albedo`: diffuse and a little specular, falling
// off with the square of the distance and smoothly to nothing at each light's range.
vec3 LocalLights(vec3 n, vec3 view, vec3 albedo, float shine, float gloss) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        float range = uLightPosition[i].w;
        if (dist >= range)
            continue;
        vec3 l = d / max(dist, 1e-4);
        float diffuse = max(dot(n, l), 0.0);
        if (diffuse <= 0.0)
            continue;
        float edge = dist / range;
        float window = clamp(1.0 - edge * edge * edge * edge, 0.0, 1.0);
        float fall = window * window / (dist * dist + 1.0);
        float cone = smoothstep(uLightDirection[i].w, uLightColor[i].w,
                                dot(-l, uLightDirection[i].xyz));
        float highlight = pow(max(dot(n, normalize(l + view)), 0.0), shine) * gloss;
        sum += uLightColor[i].rgb * (fall * cone) * (albedo * diffuse + vec3(highlight * diffuse));
    }
    return sum;
}

float SunVisibility() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // 3x3 taps, each a bilinear comparison, spread a little wider than a texel apart: a
    // soft penumbra with no banding.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
    // Fades out towards the edge of the map instead of stopping at a line.
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    float fade = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    return mix(sum / 9.0, 1.0, fade);
}

void main() {
    vec4 texel = texture(uMainTex, vUv);
    vec4 base = vec4(ToLinear(texel.rgb), texel.a) * uColor * vec4(vTint.rgb, 1.0);
    vec3 color;
    if (uUnlit == 1) {
        color = base.rgb * uEmissiveBoost;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        float diffuse = max(dot(n, uToSun), 0.0);
        float visible = diffuse > 0.0 ? mix(1.0, SunVisibility(), uShadowStrength) : 1.0;
        vec3 view = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(uToSun + view);
        float shine = mix(24.0, 90.0, uReflectivity);
        float specular = pow(max(dot(n, halfway), 0.0), shine) * mix(0.06, 0.6, uReflectivity);
        // Sky light from above, the ground's bounce from below, both kept out of creases.
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * vOcclusion;
        vec3 sun = uSunColor * (diffuse * visible);
        color = base.rgb * (ambient + sun * mix(0.75, 1.0, vOcclusion.g)) + sun * specular;
        if (uLightCount > 0)
            color += LocalLights(n, view, base.rgb, shine, mix(0.06, 0.6, uReflectivity)) *
                     mix(0.6, 1.0, vOcclusion.g);
        if (uReflectivity > 0.0) {
            // A clear coat: the sky's reflection, stronger at grazing angles. On a lightly
            // reflecting coat (paint) the reflection takes on the surface's own hue, so a
            // red car stays red instead of going pink under a pale sky; on glass it is the
            // sky's own colour.
            float facing = clamp(dot(n, view), 0.0, 1.0);
            float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
            float share = uReflectivity * (fresnel + uReflectivity * 0.25);
            float peak = max(max(base.r, base.g), max(base.b, 1e-4));
            vec3 tint = mix(base.rgb / peak, vec3(1.0), uReflectivity * uReflectivity);
            vec3 sky = ToLinear(texture(uEnvironment, reflect(-view, n)).rgb) * tint *
                       uEnvironmentLight * vOcclusion;
            color = mix(color, sky, share);
        }
    }
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001),
                      0.0, 1.0);
    fragColor = vec4(mix(ToDisplay(color), uFogColor, fog), base.a);
}
)";

// --- shadow map
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The shadow map's framebuffer has a depth attachment and no colour, so there is nothing to write:
// the depth stored for the triangle is the whole result. The stage still has to exist, since a
// GLSL ES program does not link without one.
const char* kDepthFragment = R"(
void main() {}
)";

// --- sky: one triangle over the whole view, coloured by the direction of the view ray:
// a gradient from the horizon up to the zenith, a pale haze along the horizon, the sun's
// disc with a glow round it, and the ground colour below the horizon. Display colours.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The view ray comes from taking the pixel's point on the far plane back to world space and
// subtracting the camera position, so the matrix and uCameraPosition must belong to the same view.
// At an elevation sine equal to uHazeHeight the haze is exp(-1) = 0.37, times 0.85 = 0.31 of the
// colour. Below the horizon the gradient, sun and glow are replaced: the colour runs from haze to
// ground and is all ground from up = -0.125 down. The disc's soft rim is a quarter of 1 -
// cos(radius) to either side, so it scales with the disc. Sums above 1 are cut off, because the
// sky skips the filmic curve.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uHaze;        // colour of the band along the horizon
uniform float uHazeHeight; // how high the band reaches (sine of the elevation)
uniform vec3 uToSun;       // unit vector towards the sun
uniform vec3 uSunDisc;     // colour of the disc
uniform vec2 uSunSize;     // cosine of the disc's angular radius, strength of the glow
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 color = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6));
    float haze = exp(-max(up, 0.0) / max(uHazeHeight, 0.001));
    color = mix(color, uHaze, haze * 0.85);
    float toward = dot(dir, uToSun);
    float glow = pow(max(toward, 0.0), 12.0) * 0.18 + pow(max(toward, 0.0), 180.0) * 0.35;
    float width = (1.0 - uSunSize.x) * 0.25;
    float disc = smoothstep(uSunSize.x - width, uSunSize.x + width, toward);
    color += uSunDisc * glow * uSunSize.y * smoothstep(-0.02, 0.04, up);
    color = mix(color, uSunDisc, disc * smoothstep(-0.01, 0.01, up));
    if (up < 0.0)
        color = mix(uHaze, uGround, clamp(-up * 8.0, 0.0, 1.0));
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// --- contact shadows: a soft dark rounded rectangle under each car, darkening what is
// already drawn (the framebuffer is multiplied by 1 - alpha).
const char* kContactVertex = R"(
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aShape;   // half width, half length, feather (metres), strength
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vShape;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vLocal = aCorner * (aShape.xy + aShape.z);
    vShape = aShape;
    gl_Position = uViewProjection * (model * vec4(vLocal.x, 0.0, vLocal.y, 1.0));
}
)";

// The value d is negative inside the rounded rectangle, 0 on its outline and positive outside, in
// metres. With half sizes 0.7 and 2.0 the corner radius is 0.7 × 0.45 = 0.315. Darkness runs from
// full at d = -feather to none at d = +feather; on the outline a is 0.5 and its square leaves a
// quarter of the strength. The vertex stage makes the quad larger by the feather on each side, so
// the fade reaches zero before the quad ends and no hard border shows. Black is written because
// the blending reads nothing but the alpha.
const char* kContactFragment = R"(
in vec2 vLocal;
in vec4 vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    // Signed distance to a rounded rectangle the size of the footprint.
    float r = min(vShape.x, vShape.y) * 0.45;
    vec2 q = abs(vLocal) - (vShape.xy - r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a = 1.0 - smoothstep(-vShape.z, vShape.z, d);
    fragColor = vec4(0.0, 0.0, 0.0, a * a * vShape.w);
}
)";

// --- confetti: one square per instance, turned by its quaternion
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;  // world centre (metres), edge (metres)
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTurn;        // unit quaternion (x, y, z, w)
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;     // linear
out vec3 vColor;           // linear
vec3 Turn(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}
void main() {
    vec3 offset = Turn(aTurn, vec3(aCorner * aCentreSize.w, 0.0));
    vec3 n = Turn(aTurn, vec3(0.0, 0.0, 1.0));
    float diffuse = abs(dot(n, uToSun));
    vec3 c = clamp(aColor.rgb, 0.0, 1.0);
    vec3 linear = c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
    vColor = linear * (uAmbient + uSunColor * diffuse) * 1.15;
    gl_Position = uViewProjection * vec4(aCentreSize.xyz + offset, 1.0);
}
)";

// Light was worked out per vertex, so all that remains is the same curve and encoding as the lit
// meshes get. ToDisplay comes from kColorFunctions and reads uExposure, which has to be set on
// this program as well, since uniforms are not shared between programs.
const char* kParticleFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(ToDisplay(vColor), 1.0);
}
)";

// --- 3D text: glyph quads in world space, alpha from the font atlas
const char* kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Takes the glyph's shape from the atlas alpha and its colour straight from the vertex, with no
// lighting, fog or filmic curve, so a label appears in the display colour it was given. Nearly
// clear pixels are dropped: atlas alpha 0.1 with a text alpha of 0.5 gives 0.05, below 0.06.
const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).a * vColor.a;
    if (a < 0.06)
        discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// --- smoothing of edges when the framebuffer has no multisampling: the frame drawn off
// screen, then blended along the direction of its strongest luminance edge.
const char* kSmoothVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The four diagonal neighbours give the brightness slope, and dir lies across that slope, along
// the edge. Take dark left neighbours (0) and bright right ones (1): dir is (0, -2), reduce is 2 ×
// 0.03125 = 0.0625, the scale 16, and the result is clamped to 8 pixels along the vertical edge.
// Then a averages two taps a sixth of dir either side (1.3 pixels), and b adds two taps half of
// dir away (4 pixels). When b leaves the brightness range of the five pixels it has reached over
// something else, and the narrower a is used. On a flat area dir is 0 and the colour stays as it
// is.
const char* kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;  // one pixel, texture units
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec3 nw = texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 m = texture(uFrame, vUv).rgb;
    float lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se), lm = Luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb +
                               texture(uFrame, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// The order of the parts matters: precision statements have to come before the declarations that
// depend on them, and GLSL wants a function declared before its first use, so the colour functions
// go ahead of the stage that calls them. The third part is empty for stages that need two.
std::string Join(const char* a, const char* b, const char* c = "") {
    return std::string(a) + b + c;
}

}  // namespace

// The shared pattern of the accessors below: the joined text is built once, on the first call, and
// later calls return the same record, so a caller may keep the reference or the pointers in it.
const ShaderSource& LitShader() {
    // Has to be a static of its own, declared before s: the record holds just a pointer into this
    // string's characters, and a temporary string would be gone by the end of the statement.
    static const std::string fragment = Join(kFragmentPrecision, kColorFunctions, kLitFragment);
    static const ShaderSource s{"lit", kLitVertex, fragment.c_str()};
    return s;
}
// Gets no colour functions, as its fragment stage writes no colour. Its vertex stage reads the
// position and the four matrix columns at the same locations as the lit program, so one vertex
// layout per mesh serves both passes.
const ShaderSource& DepthShader() {
    static const std::string fragment = Join(kFragmentPrecision, kDepthFragment);
    static const ShaderSource s{"depth", kDepthVertex, fragment.c_str()};
    return s;
}
// Joined without the colour functions, because the sky's colours are display colours from start to
// end. The same program fills the screen background and the six faces of the reflection cube map.
const ShaderSource& SkyShader() {
    static const std::string fragment = Join(kFragmentPrecision, kSkyFragment);
    static const ShaderSource s{"sky", kSkyVertex, fragment.c_str()};
    return s;
}
const ShaderSource& ParticleShader() {
    // Needs the colour functions: its fragment stage calls ToDisplay, and leaving them out would
    // break the build of this program alone.
    static const std::string fragment =
        Join(kFragmentPrecision, kColorFunctions, kParticleFragment);
    static const ShaderSource s{"particles", kParticleVertex, fragment.c_str()};
    return s;
}
// Works on display colours, so the colour functions stay out and the program has no uExposure to
// set.
const ShaderSource& TextShader() {
    static const std::string fragment = Join(kFragmentPrecision, kTextFragment);
    static const ShaderSource s{"text", kTextVertex, fragment.c_str()};
    return s;
}
// The name is what an error message shows; the draw code tells programs apart by object, not by
// this string.
const ShaderSource& ContactShadowShader() {
    static const std::string fragment = Join(kFragmentPrecision, kContactFragment);
    static const ShaderSource s{"contact shadows", kContactVertex, fragment.c_str()};
    return s;
}
// Reads a finished frame that already went through the filmic curve, so its brightness weights
// apply to encoded values and it must not encode a second time.
const ShaderSource& EdgeSmoothShader() {
    static const std::string fragment = Join(kFragmentPrecision, kSmoothFragment);
    static const ShaderSource s{"edge smoothing", kSmoothVertex, fragment.c_str()};
    return s;
}
// Calling this builds all seven sources. Renderer::CheckShaders compiles what is listed here,
// while the renderer's constructor has a list of its own, so a new program has to be entered in
// both.
std::vector<const ShaderSource*> AllRenderShaders() {
    return {&LitShader(),  &DepthShader(),         &SkyShader(),       &ParticleShader(),
            &TextShader(), &ContactShadowShader(), &EdgeSmoothShader()};
}

}  // namespace engine
