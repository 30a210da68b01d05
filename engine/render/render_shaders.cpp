#include "engine/render/render_shaders.h"

#include <string>

namespace engine {
namespace {

const char* kFragmentPrecision = R"(
#ifdef GL_ES
precision highp float;
precision highp int;
precision highp sampler2DShadow;
#endif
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
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;   // world to shadow-map texture space (0..1)
uniform float uNormalOffset;  // metres the shadow lookup moves off the surface
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;            // main colour; alpha is the opacity
uniform sampler2D uMainTex;     // white when the material has none
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0: no shadows .. 1: full
uniform float uShadowTexel;     // one texel of the shadow map, texture units
uniform vec3 uToSun;            // unit vector towards the sun
uniform vec3 uSunColor;         // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;              // fog start, fog end (metres)
uniform int uUnlit;             // 1: a lamp, drawn in its colour
uniform float uEmissiveBoost;
layout(location = 0) out vec4 fragColor;

float SunVisibility() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
    return sum / 9.0;
}

void main() {
    vec4 base = texture(uMainTex, vUv) * uColor;
    vec3 color;
    if (uUnlit == 1) {
        color = base.rgb * uEmissiveBoost;
    } else {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uToSun), 0.0);
        float visible = diffuse > 0.0 ? mix(1.0, SunVisibility(), uShadowStrength) : 1.0;
        vec3 view = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(uToSun + view);
        float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 40.0) * 0.22 : 0.0;
        // Sky light from above, a darker bounce from the ground below.
        vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uSunColor * diffuse * visible) +
                uSunColor * specular * visible;
    }
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001),
                      0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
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

const char* kDepthFragment = R"(
void main() {}
)";

// --- sky: one triangle over the whole view, coloured by the height of the view ray
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.55))
                              : mix(uHorizon, uGround, clamp(-dir.y * 10.0, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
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
uniform vec3 uAmbient;
out vec3 vColor;
vec3 Turn(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}
void main() {
    vec3 offset = Turn(aTurn, vec3(aCorner * aCentreSize.w, 0.0));
    vec3 n = Turn(aTurn, vec3(0.0, 0.0, 1.0));
    float diffuse = abs(dot(n, uToSun));
    vColor = aColor.rgb * (uAmbient + uSunColor * diffuse) * 1.15;
    gl_Position = uViewProjection * vec4(aCentreSize.xyz + offset, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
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

std::string Join(const char* a, const char* b) {
    return std::string(a) + b;
}

}  // namespace

const ShaderSource& LitShader() {
    static const std::string fragment = Join(kFragmentPrecision, kLitFragment);
    static const ShaderSource s{"lit", kLitVertex, fragment.c_str()};
    return s;
}
const ShaderSource& DepthShader() {
    static const std::string fragment = Join(kFragmentPrecision, kDepthFragment);
    static const ShaderSource s{"depth", kDepthVertex, fragment.c_str()};
    return s;
}
const ShaderSource& SkyShader() {
    static const std::string fragment = Join(kFragmentPrecision, kSkyFragment);
    static const ShaderSource s{"sky", kSkyVertex, fragment.c_str()};
    return s;
}
const ShaderSource& ParticleShader() {
    static const std::string fragment = Join(kFragmentPrecision, kParticleFragment);
    static const ShaderSource s{"particles", kParticleVertex, fragment.c_str()};
    return s;
}
const ShaderSource& TextShader() {
    static const std::string fragment = Join(kFragmentPrecision, kTextFragment);
    static const ShaderSource s{"text", kTextVertex, fragment.c_str()};
    return s;
}
std::vector<const ShaderSource*> AllRenderShaders() {
    return {&LitShader(), &DepthShader(), &SkyShader(), &ParticleShader(), &TextShader()};
}

}  // namespace engine
