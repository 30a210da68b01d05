/*
 * Draws a world through one main camera into whatever framebuffer the caller has bound, then draws
 * the cameras that have a picture of their own. A frame runs in a fixed order: cull and build the
 * queue, work out the light, stream the instance data, fill the shadow map and the sky's cube map,
 * draw the passes of the view, smooth the edges if needed, draw the camera pictures, and release
 * what has gone unused. The phases share the queue, the frame's look, the instance buffers and the
 * current GL state, so moving one usually breaks a later one. All of it needs a current GL
 * context, creation and destruction included.
 */
#include "engine/render/renderer.h"

#include <imgui.h>
#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/gpu_resource_cache.h"
#include "engine/render/light.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader_program.h"
#include "engine/render/shadow_view.h"
#include "engine/render/sky.h"
#include "engine/render/text_quads.h"
#include "engine/render/texture.h"
#include "engine/ui/text3d.h"

namespace engine {
namespace {

// Vertex attribute locations (see render_shaders.h).
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7, kTint = 8;
// Distance in bytes from one instance's matrix to the next in the instance buffer, 64: sixteen
// floats with no padding between matrices.
constexpr GLsizei kMatrixBytes = sizeof(float) * 16;
// Edge of each face of the sky's cube map (reflections are soft: a small map will do).
constexpr int kEnvironmentSize = 64;

// The GPU copy of a mesh: interleaved vertices, indices and the vertex layout.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;  // GL objects; 0 when released
    GLsizei indexCount = 0;            // three per triangle
};

// The GPU copy of a texture and what it occupies there.
struct GpuTexture {
    GLuint id = 0;      // 0 when released
    int64_t bytes = 0;  // texels with their mip levels
};

// One contact shadow as its shader reads it.
struct ContactInstance {
    float model[16];  // quad frame to world (the quad lies in its XZ plane)
    float shape[4];   // half width, half length, feather (metres), strength 0..1
};

// One confetti square as the particle shader reads it.
struct ParticleInstance {
    float centreSize[4];  // world centre (metres), edge length (metres)
    float color[4];       // RGBA 0..1
    float turn[4];        // unit quaternion x, y, z, w
};

// Clamps before it scales, so a channel outside 0..1 cannot wrap round in the byte: 1.2 gives 255
// and -0.1 gives 0. Rounds to nearest, so 0.5 becomes 128.
uint8_t Byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// One vertex as the mesh programs read it.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];  // baked occlusion, 0..255
};
// 12 bytes of position, 12 of normal, 8 of uv and 4 of colour. UploadMesh writes some of the
// attribute offsets as float counts, so padding or a reordered field would make the shaders read
// the wrong bytes.
static_assert(sizeof(GpuVertex) == 36);

// Interleaves the mesh's separate arrays and records the layout in a vertex array object, so a
// draw needs to bind little more than that object. The number of positions decides the number of
// vertices; shorter normal, uv or colour arrays are filled up with defaults.
GpuMesh UploadMesh(const Mesh& mesh) {
    GpuMesh g;
    std::vector<GpuVertex> data;
    data.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // A vertex without a normal points up. A zero normal would break the normalize in the
        // vertex stage.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        // White stands for unoccluded, so a mesh with no baked colours is lit in full.
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        data.push_back({{p.x, p.y, p.z},
                        {n.x, n.y, n.z},
                        {t.x, t.y},
                        {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // From here to the unbind, the attribute settings and the index buffer binding are recorded in
    // this vertex array object.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(GpuVertex)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE turns the bytes into 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    // The matrix takes four attribute slots, one per column, and a divisor of 1 moves them on once
    // per instance instead of once per vertex. No pointer is set here, because the place in the
    // shared instance buffer differs from batch to batch; DrawInstanced sets it before it draws.
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(kModel + k);
        glVertexAttribDivisor(kModel + k, 1);
    }
    glEnableVertexAttribArray(kTint);
    glVertexAttribDivisor(kTint, 1);
    // Must be bound while the vertex array object is bound: the index buffer is part of that
    // object's state, and DrawInstanced does not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = GLsizei(mesh.indices.size());
    return g;
}

// GL ignores the name 0 in its delete calls, and the copy is reset to zeros afterwards, so
// releasing it a second time does nothing.
void ReleaseMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    g = {};
}

// Makes a repeating, mipmapped texture from tightly packed RGBA bytes. The new texture is still
// bound to GL_TEXTURE_2D on return; EnsureAtlas relies on that to change its parameters.
GLuint UploadRgba(int width, int height, const uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in top row first, so v = 0 is the picture's top, as the meshes expect.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Bytes of an RGBA8 texture with its full chain of mip levels (a third more).
int64_t RgbaBytes(int width, int height) {
    // Four bytes a texel, then 4/3 for the mip chain, in 64 bits so that large textures do not
    // overflow. A 256 × 256 texture counts 65536 × 4 × 4 / 3 = 349525 bytes.
    return int64_t(width) * int64_t(height) * 4 * 4 / 3;
}

GpuTexture UploadTexture(const Texture& t) {
    return {UploadRgba(t.width(), t.height(), t.pixels().data()), RgbaBytes(t.width(), t.height())};
}

void ReleaseTexture(GpuTexture& t) {
    glDeleteTextures(1, &t.id);
    t = {};
}

const char* VersionLine() {
    return GlIsDesktop() ? ShaderProgram::kDesktopVersion : ShaderProgram::kEsVersion;
}

// Sends the colour as it is written, in display values, which is what the sky and fog uniforms
// expect. Colours that take part in lighting go through Linear instead.
void SetColor(GLint location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// An sRGB-encoded channel (how colours are written in the game's data) as linear light.
float LinearChannel(float c) {
    // The exact sRGB decoding, with its straight part near black; the shaders use a polynomial
    // close to it. A channel of 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4 = 0.214.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The scale is applied after decoding, where multiplying means more light. The result may go above
// 1: white at a scale of 2.8 gives 2.8 per channel, and the filmic curve brings it back into range
// later.
Vec3 Linear(const Color& c, float scale = 1.0f) {
    return Vec3(LinearChannel(c.r), LinearChannel(c.g), LinearChannel(c.b)) * scale;
}

void SetVec3(GLint location, const Vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// Owns the GL objects and the state that lasts from frame to frame. A GL name of 0 means not made
// yet, and the Ensure functions make such objects on first need. The methods pass information
// through GL state too, so the notes on what each leaves bound or switched on matter when the
// order of calls changes.
struct Renderer::Impl {
    RenderSettings settings;  // see Renderer::settings()
    RenderSettings look;      // this frame's: the settings with the scene's Sky applied
    RenderStats stats;        // of the last frame
    RenderQueue queue;        // of the last frame
    std::string error;        // why a shader failed; empty when all compiled
    bool ok = false;          // every shader compiled and the buffers exist
    int64_t frame = 0;        // frames rendered; the GPU caches' clock

    ShaderProgram lit, depth, sky, particles, text, contact, smooth;  // see render_shaders.h
    GpuResourceCache<Mesh, GpuMesh> meshes{UploadMesh, ReleaseMesh};
    // Both functions hold this and keep textureBytes in step with the copies that exist, so an
    // Impl must stay at one address; the renderer holds it through a unique_ptr.
    GpuResourceCache<Texture, GpuTexture> textures{[this](const Texture& t) {
                                                       GpuTexture g = UploadTexture(t);
                                                       textureBytes += g.bytes;
                                                       return g;
                                                   },
                                                   [this](GpuTexture& g) {
                                                       // Before the release, because ReleaseTexture resets
                                                       // the record and its byte count with it.
                                                       textureBytes -= g.bytes;
                                                       ReleaseTexture(g);
                                                   }};
    int64_t textureBytes = 0;               // of the textures' copies above
    GLuint white = 0;                       // 1x1 white texture for materials without one
    GLuint instanceVbo = 0;                 // model matrices of the frame's batches
    GLsizeiptr instanceCapacity = 0;        // bytes allocated in instanceVbo
    GLuint tintVbo = 0;                     // the renderers' tints, one per model matrix
    GLsizeiptr tintCapacity = 0;            // bytes allocated in tintVbo
    GLuint emptyVao = 0;                    // for the sky's attribute-less triangle
    GLuint shadowFbo = 0, shadowDepth = 0;  // the sun's shadow map and its framebuffer
    int shadowSize = 0;                     // texels along an edge of shadowDepth; 0 before
    GLuint particleVao = 0, particleCorners = 0, particleVbo = 0;  // confetti quads
    GLsizeiptr particleCapacity = 0;                               // bytes allocated in particleVbo
    GLuint textVao = 0, textVbo = 0;                               // 3D text glyph triangles
    GLsizeiptr textCapacity = 0;                                   // bytes allocated in textVbo
    ImFont* font = nullptr;                         // glyphs of 3D text; null: no 3D text
    GLuint atlas = 0;                               // copy of the font's atlas; 0 until first text
    std::vector<ParticleInstance> particleScratch;  // reused every frame
    std::vector<TextVertex> textScratch;            // reused every frame
    GLuint contactVao = 0, contactCorners = 0, contactVbo = 0;  // contact shadow quads
    GLsizeiptr contactCapacity = 0;                             // bytes allocated in contactVbo
    std::vector<ContactInstance> contactScratch;                // reused every frame
    // The frame's local lights by how near their reach comes to the camera (reused).
    std::vector<std::pair<float, const LocalLight*>> lightOrder;
    float lightPosition[kMaxLocalLights * 4] = {};  // see the lit shader's uLight* arrays
    float lightColor[kMaxLocalLights * 4] = {};
    float lightDirection[kMaxLocalLights * 4] = {};
    // The sky as seen from the scene, for reflections: drawn once, again only when the
    // sky or the sun changes (`environmentKey` holds what it was drawn for).
    GLuint environment = 0, environmentFbo = 0;
    std::vector<float> environmentKey;
    // The frame drawn off screen for edge smoothing, when the framebuffer drawn into has
    // no multisampling (made on first need, remade when the view's size changes).
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameSize[2] = {0, 0};
    // The pictures of cameras that draw into a texture (Camera::targetTexture), by texture:
    // drawn multisampled, resolved into `color` (what the UI shows).
    struct Target {
        // A weak reference, so a picture does not keep its texture alive. It also tells a texture
        // from a later one that was given the same address, which the map's raw pointer key cannot
        // do.
        std::weak_ptr<const Texture> texture;          // the texture it is the picture of
        GLuint fbo = 0, color = 0;                     // the resolved picture
        GLuint msaaFbo = 0, msaaColor = 0, depth = 0;  // drawn into (msaaFbo 0: into fbo)
        int size[2] = {0, 0};
        int64_t lastUsed = 0;  // frame
    };
    std::unordered_map<const Texture*, Target> targets;
    std::vector<Camera*> targetCameras;  // reused every frame
    RenderQueue targetQueue;             // of the view being drawn into a target
    // Set by DrawTargets around its DrawView call and false for the main view. DrawBatches
    // combines it with a batch's own mirroring to choose the front face.
    bool flipWinding = false;            // the view's projection flips handedness
    // The light of the frame, shared by the main view and the targets' views.
    struct FrameLight {
        // The colours are linear and already include intensity and strength, so the shaders use
        // them as they come. toSun is the reverse of the direction the light travels.
        Vec3 toSun{0.0f, 1.0f, 0.0f}, sunRgb{0.0f}, ambientRgb{0.0f}, groundRgb{0.0f};
        bool shadows = false;
        // Filled in by PrepareShadows when shadows is true. Otherwise it keeps its default, and
        // the shaders' shadow strength is 0.
        ShadowView shadowView;
    };

    // Compiles the programs first and makes buffers after that. A failed build leaves ok false and
    // the remaining names at 0, and Render then does no more than clear the frame.
    explicit Impl(ImFont* f) : font(f) {
        const char* version = VersionLine();
        for (auto [program, source] :
             {std::pair{&lit, &LitShader()}, std::pair{&depth, &DepthShader()},
              std::pair{&sky, &SkyShader()}, std::pair{&particles, &ParticleShader()},
              std::pair{&text, &TextShader()}, std::pair{&contact, &ContactShadowShader()},
              std::pair{&smooth, &EdgeSmoothShader()}}) {
            if (!program->Build(*source, version)) {
                error = program->error();
                Log::Error("renderer: " + error);
                return;
            }
        }
        // Texture units are fixed for the life of the program: 0 the main texture, 1 the shadow
        // map, 2 the sky's cube map. They have to be set before any draw, because samplers of
        // different types left on the same default unit make the draw an error.
        lit.Use();
        glUniform1i(lit.Uniform("uMainTex"), 0);
        glUniform1i(lit.Uniform("uShadowMap"), 1);
        glUniform1i(lit.Uniform("uEnvironment"), 2);
        text.Use();
        glUniform1i(text.Uniform("uAtlas"), 0);
        smooth.Use();
        glUniform1i(smooth.Uniform("uFrame"), 0);
        glUseProgram(0);

        // White is neutral in the shader's product of texel, material colour and tint, so one
        // program serves materials with and without a texture.
        const uint8_t whitePixel[4] = {255, 255, 255, 255};
        white = UploadRgba(1, 1, whitePixel);
        glGenBuffers(1, &instanceVbo);
        glGenBuffers(1, &tintVbo);
        // A core profile refuses to draw without a vertex array object bound, even when the vertex
        // stage makes its positions from gl_VertexID.
        glGenVertexArrays(1, &emptyVao);
        MakeParticleBuffers();
        MakeTextBuffers();
        MakeContactBuffers();
        environmentKey.reserve(16);
        contactScratch.reserve(16);
        lightOrder.reserve(64);
        // Last on purpose: an early return above leaves it false.
        ok = true;
    }

    // Also correct after a constructor that stopped at a failed shader, since deleting the name 0
    // has no effect. The caches are emptied here, while the members their release functions touch
    // still exist.
    ~Impl() {
        meshes.Clear();
        textures.Clear();
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &atlas);
        glDeleteTextures(1, &shadowDepth);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteBuffers(1, &tintVbo);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleCorners);
        glDeleteBuffers(1, &particleVbo);
        glDeleteVertexArrays(1, &textVao);
        glDeleteBuffers(1, &textVbo);
        glDeleteVertexArrays(1, &contactVao);
        glDeleteBuffers(1, &contactCorners);
        glDeleteBuffers(1, &contactVbo);
        glDeleteTextures(1, &environment);
        glDeleteFramebuffers(1, &environmentFbo);
        DeleteFrameTarget();
        for (auto& [key, t] : targets)
            DeleteTarget(t);
    }

    // Resets the whole record, so size, texture reference and names agree that nothing is there
    // and the next EnsureTarget builds it anew.
    static void DeleteTarget(Target& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteFramebuffers(1, &t.msaaFbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.msaaColor);
        glDeleteRenderbuffers(1, &t.depth);
        t = Target{};
    }

    // The off-screen picture for `texture` at its size, made or remade as needed; null
    // when the driver cannot make one.
    Target* EnsureTarget(const TextureRef& texture) {
        // Adds an empty entry for a texture seen for the first time. The reference stays good
        // while other entries come and go, as an unordered_map does not move its elements.
        Target& t = targets[texture.get()];
        // A zero-sized texture still gets a picture of one pixel, and a huge one is limited to
        // 4096 a side, so the picture can differ in size from its texture; the comparison below
        // uses the clamped numbers.
        const int w = std::clamp(texture->width(), 1, 4096);
        const int h = std::clamp(texture->height(), 1, 4096);
        // The address alone is not enough: when the earlier texture has gone and a new one sits at
        // its address, the entry found here is stale and has to be rebuilt.
        const bool same = t.fbo && !t.texture.expired() && t.texture.lock() == texture;
        if (same && t.size[0] == w && t.size[1] == h)
            return &t;
        DeleteTarget(t);
        t.texture = texture;
        // This runs in the middle of a frame, so the binding found on entry is put back before
        // returning.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Four samples at most, fewer if the driver offers fewer. With one or none the
        // multisampled buffers are left out and the camera draws straight into the resolved
        // picture.
        const GLsizei samples = std::min<GLint>(4, maxSamples);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glGenRenderbuffers(1, &t.msaaColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenFramebuffers(1, &t.msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      t.msaaColor);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        }
        // Goes to whichever framebuffer was bound last: the multisampled one when it was made,
        // else the one holding the picture. The completeness check that follows looks at the same
        // one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        // The emptied record stays in the map with no texture behind it, and CollectTargets takes
        // it out at the end of the frame.
        if (!complete) {
            Log::Warning("renderer: a camera's picture target is incomplete");
            DeleteTarget(t);
            return nullptr;
        }
        t.size[0] = w;
        t.size[1] = h;
        return &t;
    }

    // Releases the pictures whose texture is gone or that were not drawn for a while.
    void CollectTargets() {
        // The GL objects have to be deleted before the entry is erased, as a Target does not free
        // them itself. With a limit of 600, a picture last drawn in frame 100 goes in frame 701.
        for (auto it = targets.begin(); it != targets.end();) {
            Target& t = it->second;
            if (t.texture.expired() || frame - t.lastUsed > settings.releaseAfterFrames) {
                DeleteTarget(t);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Zeroing the size along with the names keeps TextureBytes right and makes the next size check
    // fail, so the buffers are made again.
    void DeleteFrameTarget() {
        glDeleteFramebuffers(1, &frameFbo);
        glDeleteTextures(1, &frameColor);
        glDeleteRenderbuffers(1, &frameDepth);
        frameFbo = frameColor = frameDepth = 0;
        frameSize[0] = frameSize[1] = 0;
    }

    // The off-screen frame of `w` x `h` pixels; false when the driver cannot make one.
    bool EnsureFrameTarget(int w, int h) {
        // The size has to match exactly, because SmoothEdges stretches the whole texture over the
        // view and its pixel step comes from the view's size.
        if (frameFbo && frameSize[0] == w && frameSize[1] == h)
            return true;
        DeleteFrameTarget();
        glGenTextures(1, &frameColor);
        glBindTexture(GL_TEXTURE_2D, frameColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &frameDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &frameFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Puts the caller's framebuffer back whatever the outcome; BeginSmoothing binds the new
        // one itself, after success.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        if (!complete) {
            Log::Warning("renderer: the off-screen frame for edge smoothing is incomplete");
            DeleteFrameTarget();
            return false;
        }
        frameSize[0] = w;
        frameSize[1] = h;
        return true;
    }

    // Every texture the renderer holds on the GPU: the textures' copies, the font atlas,
    // the shadow map and the sky's cube map.
    int64_t TextureBytes() const {
        // Counts four bytes for a depth texel: a map of 2048 × 2048 comes to 16777216 bytes.
        // Before the first shadow map shadowSize is 0 and adds nothing.
        int64_t bytes = textureBytes + int64_t(shadowSize) * shadowSize * 4;
        if (atlas && font && font->ContainerAtlas)
            bytes += RgbaBytes(font->ContainerAtlas->TexWidth, font->ContainerAtlas->TexHeight);
        if (environment)
            bytes += int64_t(6) * kEnvironmentSize * kEnvironmentSize * 4;
        // The off-screen frame: colour and depth, four bytes a pixel each.
        bytes += int64_t(frameSize[0]) * frameSize[1] * 8;
        // The cameras' pictures: the picture, and its multisampled colour and depth.
        for (const auto& [key, t] : targets) {
            GLint samples = t.msaaFbo ? 4 : 1;
            // For a multisampled picture that is 4 × (1 + 2 × 4) = 36 bytes a pixel: one resolved
            // colour, then four samples each of colour and depth.
            bytes += int64_t(t.size[0]) * t.size[1] * 4 * (1 + 2 * samples);
        }
        return bytes;
    }

    // A quad of two triangles (corners in attribute 0) drawn once per instance, each
    // instance `vec4s` vec4 attributes (1 …) read from `instances`, `stride` bytes apart.
    static void MakeInstancedQuad(const float (&corners)[12], GLuint vec4s, GLsizei stride,
                                  GLuint& vao, GLuint& cornerBuffer, GLuint& instances) {
        // glVertexAttribPointer records the array buffer bound at that moment, so the corners are
        // bound for attribute 0 and the instance buffer for the others. The records name the
        // buffer, not its memory, which lets Stream give it new storage later without touching
        // this layout.
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &cornerBuffer);
        glGenBuffers(1, &instances);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        for (GLuint k = 0; k < vec4s; ++k) {
            glEnableVertexAttribArray(1 + k);
            glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(k * 4 * sizeof(float)));
            // One step per instance: the six corners of a quad share the same values.
            glVertexAttribDivisor(1 + k, 1);
        }
        glBindVertexArray(0);
    }

    void MakeContactBuffers() {
        // Corners run from -1 to 1 because the shader multiplies them by half sizes. Their winding
        // does not matter, as DrawContactShadows switches culling off.
        const float corners[12] = {-1, -1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1};
        // Five vec4s an instance, 80 bytes: four matrix columns and the shape, in the order of
        // ContactInstance's fields.
        MakeInstancedQuad(corners, 5, sizeof(ContactInstance), contactVao, contactCorners,
                          contactVbo);
    }

    void MakeParticleBuffers() {
        // Half-unit corners, unlike the contact quad's: the shader multiplies them by the whole
        // edge length, so a size of 0.1 gives a square 0.1 m wide.
        const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                                   -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
        MakeInstancedQuad(corners, 3, sizeof(ParticleInstance), particleVao, particleCorners,
                          particleVbo);
    }

    // Text has no instances; its vertices arrive already in world space, three to a triangle. The
    // offsets come from TextVertex itself, so its fields may move as long as their types stay.
    void MakeTextBuffers() {
        glGenVertexArrays(1, &textVao);
        glGenBuffers(1, &textVbo);
        glBindVertexArray(textVao);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        const GLsizei stride = sizeof(TextVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, color)));
        glBindVertexArray(0);
    }

    // The font atlas is built by the UI's first frame; its copy is made on first use.
    bool EnsureAtlas() {
        if (atlas)
            return true;
        // Without a font or atlas the answer is false and DrawTexts skips its work. Nothing is
        // remembered about the failure, so the next frame with text tries again.
        if (!font || !font->ContainerAtlas)
            return false;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        font->ContainerAtlas->GetTexDataAsRGBA32(&pixels, &w, &h);
        if (pixels && w > 0 && h > 0) {
            atlas = UploadRgba(w, h, pixels);
            // Deeper mip levels would blend neighbouring glyphs into each other.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
            // Replaces the repeat mode set by UploadRgba, which would let a glyph at the border of
            // the atlas pick up texels from the opposite side.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return atlas != 0;
    }

    // Streams `bytes` into `buffer`, growing it when needed.
    static void Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
        // Leaves the buffer bound to GL_ARRAY_BUFFER. The capacity belongs to this one buffer and
        // has to be passed with it each time.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity) {
            // Doubles the request so that a slowly growing scene does not reallocate each frame:
            // 10000 bytes reserve 20000, and small requests reserve at least 4096.
            capacity = std::max<GLsizeiptr>(bytes * 2, 4096);
            glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
        } else {
            // New storage of the same size lets the driver keep the old contents for draws still
            // reading them, so the upload need not wait for those to finish.
            glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);  // orphan
        }
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    }

    // Keeps the map while the size stays the same and returns without touching any binding. When
    // it makes a new map it leaves the shadow framebuffer bound, so the callers bind their own
    // target again afterwards.
    void EnsureShadowMap(int size) {
        if (shadowFbo && shadowSize == size)
            return;
        glDeleteTextures(1, &shadowDepth);
        glDeleteFramebuffers(1, &shadowFbo);
        shadowSize = size;
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering together with the compare mode below makes one lookup blend the results
        // of neighbouring depth comparisons, which the soft edge in the lit shader builds on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Needed for sampler2DShadow: the lookup returns how far the reference depth passes the
        // test instead of the stored depth. Less-or-equal means a point no farther than the stored
        // caster counts as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        // There is no colour attachment, so drawing and reading colour are switched off for this
        // framebuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Warning("renderer: the shadow map framebuffer is incomplete");
    }

    // Draws part of the shared instance buffers. GL 3.3 and ES 3.0 have no first-instance
    // argument, so the attribute pointers are moved instead: with first = 3 the matrices start at
    // byte 192, the third column at 192 + 32 = 224, and the tints at 48. The program, its uniforms
    // and the front face must be set beforehand.
    void DrawInstanced(const GpuMesh& m, std::size_t first, std::size_t count) {
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(
                kModel + k, 4, GL_FLOAT, GL_FALSE, kMatrixBytes,
                reinterpret_cast<const void*>(first * kMatrixBytes + k * 4 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, tintVbo);
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(Color),
                              reinterpret_cast<const void*>(first * sizeof(Color)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(count));
        // The one place where mesh draws are counted, for the shadow map as well as for the views;
        // DrawShadows takes the difference to get its own share.
        ++stats.drawCalls;
        stats.triangles += int64_t(m.indexCount / 3) * int64_t(count);
    }

    // Expects the lit program in use with its per-view uniforms set, and the depth and blend state
    // chosen by the caller. Sets what changes with a batch: colour, reflectivity, texture and
    // front face.
    void DrawBatches(std::span<const RenderBatch> batches, bool unlit) {
        glUniform1i(lit.Uniform("uUnlit"), unlit ? 1 : 0);
        for (const RenderBatch& b : batches) {
            // Uploads the mesh when the cache has no copy and passes the frame number as the time
            // of use. Meshes are requested with a fixed version of 1, whereas textures below pass
            // their own version.
            const GpuMesh& m = meshes.Get(b.mesh, 1, frame);
            const Material* mat = b.material.get();
            const Color c = mat ? mat->mainColor() : Color::White();
            const Vec3 linear = Linear(c);
            // Alpha comes from the batch's opacity and not from the material colour's alpha.
            glUniform4f(lit.Uniform("uColor"), linear.x, linear.y, linear.z, b.opacity);
            glUniform1f(lit.Uniform("uReflectivity"),
                        mat && !unlit ? std::clamp(mat->reflectivity(), 0.0f, 1.0f) : 0.0f);
            glActiveTexture(GL_TEXTURE0);
            const TextureRef& tex = mat ? mat->mainTexture() : TextureRef();
            glBindTexture(GL_TEXTURE_2D, tex ? textures.Get(tex, tex->version(), frame).id : white);
            // Two mirrorings cancel out: a mirrored instance in a flipped view is
            // counter-clockwise again. With the wrong choice back-face culling would remove the
            // outsides and show the insides.
            glFrontFace(b.mirrored != flipWinding ? GL_CW : GL_CCW);
            DrawInstanced(m, b.firstInstance, b.instanceCount);
        }
        // The other draw functions expect the default winding.
        glFrontFace(GL_CCW);
    }

    void Render(const World& world, Vec2 viewSize);
    // The phases of Render, in order.
    void ClearWithoutCamera();
    // Whether the frame goes off screen to have its edges smoothed; `target` becomes the
    // off-screen frame then.
    bool BeginSmoothing(Vec2 viewSize, GLint& target);
    // The frame's queue (culled, posed) and the look of its sky.
    void BuildQueue(const World& world, const Camera& camera);
    // The sun's and the sky's light for the frame (its shadow view not yet fitted), and
    // the direction the sunlight travels.
    FrameLight SunLight(const World& world, Vec3& lightDir) const;
    // The queue's instance matrices and tints into their buffers.
    void StreamInstances();
    // The shadow map drawn (or a blank one bound), then back to `target`.
    void PrepareShadows(FrameLight& light, const Camera& camera, const Vec3& lightDir, GLint target,
                        Vec2 viewSize);
    // The off-screen frame into `finalTarget` with its edges smoothed.
    void SmoothEdges(GLint finalTarget, Vec2 viewSize);
    // The state the UI drawer expects.
    void LeaveStateForUi();
    // GPU copies of meshes, textures and pictures nothing drew for a while released.
    void CollectUnused();
    // The local lights nearest `eye` of `q` into the lit shader.
    void SetLocalLights(const RenderQueue& q, const Vec3& eye);
    // The passes of one view after the shadow map: clear, sky, opaque, lamps, contact
    // shadows, (`extras`: particles and 3D text,) transparent; from `q`, whose instances
    // are in instanceVbo.
    void DrawView(const RenderQueue& q, const Camera& camera, const Mat4& viewProjection,
                  const FrameLight& light, bool extras);
    // Each camera with a target texture, into its picture.
    void DrawTargets(const World& world, const FrameLight& light);
    void SetSkyUniforms(const Vec3& toSun);
    void DrawSky(const Camera& camera, const Mat4& viewProjection, const Vec3& toSun);
    void EnsureEnvironment(const Vec3& toSun, GLint target, Vec2 viewSize);
    void DrawContactShadows(const RenderQueue& q, const Mat4& viewProjection);
    void DrawShadows(const ShadowView& view, GLint target, Vec2 viewSize);
    void DrawParticles(const Mat4& viewProjection, const Vec3& toSun, const Vec3& sun,
                       const Vec3& ambient);
    void DrawTexts(const Mat4& viewProjection);
};

// Orders the lights by the distance from the eye to the edge of their reach, not to their centre.
// A light 30 m away with a range of 25 scores 5 and comes ahead of one 10 m away with a range of
// 2, which scores 8. Needs the lit program in use.
void Renderer::Impl::SetLocalLights(const RenderQueue& q, const Vec3& eye) {
    lightOrder.clear();
    for (const LocalLight* l : q.localLights())
        lightOrder.emplace_back(glm::length(l->worldPosition() - eye) - l->range, l);
    const std::size_t count = std::min<std::size_t>(lightOrder.size(), kMaxLocalLights);
    // A full sort is not needed, just the best ones in front. Equal distances are settled by
    // address, so two equally near lights do not swap places from frame to frame.
    if (lightOrder.size() > count)
        std::nth_element(lightOrder.begin(), lightOrder.begin() + std::ptrdiff_t(count),
                         lightOrder.end(), [](const auto& a, const auto& b) {
                             return a.first != b.first ? a.first < b.first : a.second < b.second;
                         });
    for (std::size_t i = 0; i < count; ++i) {
        const LocalLight& l = *lightOrder[i].second;
        const Vec3 p = l.worldPosition();
        const Vec3 rgb = Linear(l.color, l.intensity);
        const bool spot = l.shape == LocalLight::Shape::Spot;
        // The direction of an all-round light has no effect, since its cone limits let each
        // direction through; it is merely a valid unit vector.
        const Vec3 d = spot ? l.worldDirection() : Vec3(0.0f, -1.0f, 0.0f);
        const float half = glm::radians(std::clamp(l.spotDegrees, 1.0f, 89.0f));
        // The lower limit keeps the inner and outer cone angles apart. With equal edges the
        // shader's smoothstep would be undefined.
        const float soft = std::clamp(l.spotSoftness, 0.02f, 1.0f);
        float* at = lightPosition + 4 * i;
        at[0] = p.x, at[1] = p.y, at[2] = p.z, at[3] = l.range;
        at = lightColor + 4 * i;
        at[0] = rgb.x, at[1] = rgb.y, at[2] = rgb.z;
        // Cosine of the angle where full brightness begins. With spotDegrees 30 and softness 0.5
        // that is cos 15° = 0.966, and the light ends at cos 30° = 0.866. For an all-round light
        // the limits are -1 and -2, and since a cosine is at least -1, smoothstep gives 1 in all
        // directions.
        at[3] = spot ? std::cos(half * (1.0f - soft)) : -1.0f;
        at = lightDirection + 4 * i;
        at[0] = d.x, at[1] = d.y, at[2] = d.z, at[3] = spot ? std::cos(half) : -2.0f;
    }
    glUniform1i(lit.Uniform("uLightCount"), GLint(count));
    // With no lights the arrays keep old values, which is harmless as the shader's loop runs up to
    // uLightCount.
    if (count > 0) {
        glUniform4fv(lit.Uniform("uLightPosition"), GLsizei(count), lightPosition);
        glUniform4fv(lit.Uniform("uLightColor"), GLsizei(count), lightColor);
        glUniform4fv(lit.Uniform("uLightDirection"), GLsizei(count), lightDirection);
    }
    // The camera pictures call this too, with their own queue, and must not overwrite the main
    // view's figure.
    if (&q == &queue)
        stats.localLights = int(count);
}

// Sets what the screen's sky and the cube map have in common. The caller has the sky program in
// use and sets the matrix and camera position itself.
void Renderer::Impl::SetSkyUniforms(const Vec3& toSun) {
    SetColor(sky.Uniform("uZenith"), look.skyZenith);
    SetColor(sky.Uniform("uHorizon"), look.skyHorizon);
    SetColor(sky.Uniform("uGround"), look.skyGround);
    SetColor(sky.Uniform("uHaze"), look.skyHaze);
    glUniform1f(sky.Uniform("uHazeHeight"), look.hazeHeight);
    SetVec3(sky.Uniform("uToSun"), toSun);
    SetColor(sky.Uniform("uSunDisc"), look.sunDiscColor);
    // The shader compares cosines, so the radius is converted here. The limits keep the disc from
    // vanishing or covering the sky: 1.4 degrees gives 0.9997.
    glUniform2f(sky.Uniform("uSunSize"),
                std::cos(glm::radians(std::clamp(look.sunDiscDegrees, 0.05f, 20.0f))),
                look.sunGlow);
}

// Covers the whole view with one triangle and leaves depth testing and culling switched off;
// DrawView switches them on again for the meshes.
void Renderer::Impl::DrawSky(const Camera& camera, const Mat4& viewProjection, const Vec3& toSun) {
    sky.Use();
    glDisable(GL_CULL_FACE);
    // The inverse takes pixels back to rays. It has to come from the matrix the meshes use, flips
    // included, or the horizon in a mirrored picture would not match the scene.
    glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    const Vec3 eye = camera.transform().position();
    glUniform3f(sky.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    SetSkyUniforms(toSun);
    // The sky is background: it must neither be hidden by depth nor leave any behind, or it would
    // cover the meshes drawn after it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    // Restored because a closed depth mask would also stop later depth clears.
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::EnsureEnvironment(const Vec3& toSun, GLint target, Vec2 viewSize) {
    // What the map shows; redrawn only when one of these changes.
    float key[20];
    // Fills the key in a fixed order: four colours of three channels, then eight single values, 20
    // in all. A new entry needs a larger array, as there is no check on the index.
    int k = 0;
    for (const Color* c : {&look.skyZenith, &look.skyHorizon, &look.skyGround, &look.skyHaze}) {
        key[k++] = c->r;
        key[k++] = c->g;
        key[k++] = c->b;
    }
    key[k++] = look.hazeHeight;
    key[k++] = look.sunGlow;
    key[k++] = look.sunDiscColor.r;
    key[k++] = look.sunDiscColor.g;
    key[k++] = look.sunDiscColor.b;
    key[k++] = toSun.x;
    key[k++] = toSun.y;
    key[k++] = toSun.z;
    if (environment && environmentKey.size() == std::size(key) &&
        std::equal(environmentKey.begin(), environmentKey.end(), key))
        return;
    // Stored before drawing, so the next call with the same look returns early.
    environmentKey.assign(std::begin(key), std::end(key));
    if (!environment) {
        glGenTextures(1, &environment);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environment);
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, kEnvironmentSize,
                         kEnvironmentSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &environmentFbo);
    }
    // The six faces seen from the origin, each a 90-degree view (the cube map's own
    // orientation of faces: +X, -X, +Y, -Y, +Z, -Z).
    static const Vec3 kForward[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // The up vectors follow the cube map convention in which a face's rows run downwards, hence -Y
    // for the side faces. Others would turn or mirror the reflections.
    static const Vec3 kUp[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1},
                                {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    // The near and far planes are free to choose, since the sky shader uses nothing but the
    // direction of the ray. The 90 degrees make the six faces meet without gaps.
    const Mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, environmentFbo);
    glViewport(0, 0, kEnvironmentSize, kEnvironmentSize);
    glDisable(GL_DEPTH_TEST);
    // The faces are plain overwrites; blending left on would mix them with what they held before.
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    sky.Use();
    SetSkyUniforms(toSun);
    // Matches the eye of the lookAt calls below: the shader subtracts this position to get the
    // ray.
    glUniform3f(sky.Uniform("uCameraPosition"), 0.0f, 0.0f, 0.0f);
    glBindVertexArray(emptyVao);
    for (GLenum face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, environment, 0);
        const Mat4 view = glm::lookAt(Vec3(0.0f), kForward[face], kUp[face]);
        glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(projection * view)));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    }
    glDepthMask(GL_TRUE);
    // Hands the framebuffer and viewport back to the frame; DrawView follows and sets neither.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
}

// Gathers the queue's contact shadows into one instanced draw. Relies on the depth test left on by
// DrawView, so the patches are hidden behind nearer things, and has to come after the opaque
// meshes, whose colour it darkens.
void Renderer::Impl::DrawContactShadows(const RenderQueue& q, const Mat4& viewProjection) {
    contactScratch.clear();
    for (const ContactShadow* c : q.contactShadows()) {
        // The centre is an offset in the object's own frame, so it turns and scales with the
        // object.
        const Mat4 model = c->transform().LocalToWorld() * glm::translate(Mat4(1.0f), c->centre);
        ContactInstance instance;
        std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
        // Takes half the softness off the half size, because the fade spreads to both sides of the
        // outline. A width of 1.8 with softness 0.4 gives 0.9 - 0.2 = 0.7, and the shadow fades
        // between 0.3 and 1.1 m from the middle. The minimum keeps a very soft or small patch from
        // turning inside out.
        instance.shape[0] = std::max(c->size.x * 0.5f - c->softness * 0.5f, 0.01f);
        instance.shape[1] = std::max(c->size.y * 0.5f - c->softness * 0.5f, 0.01f);
        // The shader fades between minus and plus this value, and zero would leave smoothstep with
        // equal edges.
        instance.shape[2] = std::max(c->softness, 0.01f);
        instance.shape[3] = std::clamp(c->strength, 0.0f, 1.0f);
        contactScratch.push_back(instance);
    }
    if (contactScratch.empty())
        return;
    Stream(contactVbo, contactCapacity, contactScratch.data(),
           GLsizeiptr(contactScratch.size() * sizeof(ContactInstance)));
    contact.Use();
    glUniformMatrix4fv(contact.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glEnable(GL_BLEND);
    // Darkens what is there: colour × (1 − alpha).
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    // The patch is tested against depth but does not write it, so it cannot hide what is drawn
    // later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the patch towards the viewer in depth. It lies close to the ground, and without the
    // offset the two would flicker through each other.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(contactVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(contactScratch.size()));
    ++stats.drawCalls;
    stats.triangles += 2 * int64_t(contactScratch.size());
    // Puts back the state DrawView set up, which the particles and the transparent batches rely
    // on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the queue's casters from the sun's view. StreamInstances must have run, as the batches
// index into the shared instance buffer.
void Renderer::Impl::DrawShadows(const ShadowView& view, GLint target, Vec2 viewSize) {
    EnsureShadowMap(std::clamp(settings.shadowMapSize, 256, 8192));
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin and open shapes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so a lit surface does not shadow
    // itself through rounding. The lit shader's normal offset works towards the same end.
    glPolygonOffset(2.0f, 4.0f);
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    // DrawInstanced adds to the common counter, so the difference across the loop is this pass's
    // share.
    const int before = stats.drawCalls;
    for (const RenderBatch& b : queue.shadowCasters())
        DrawInstanced(meshes.Get(b.mesh, 1, frame), b.firstInstance, b.instanceCount);
    stats.shadowDrawCalls = stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
}

// Turns the particles of all systems in the queue into one instanced draw. Depth is tested and
// written and there is no blending, so the squares need no sorting; both states are inherited from
// DrawView.
void Renderer::Impl::DrawParticles(const Mat4& viewProjection, const Vec3& toSun, const Vec3& sun,
                                   const Vec3& ambient) {
    particleScratch.clear();
    for (const ParticleSystem* system : queue.particleSystems()) {
        for (const ParticleSystem::Particle& p : system->particles()) {
            // Shrinks away over its last third of a second instead of popping out.
            const float shrink = std::clamp((p.lifetime - p.age) * 3.0f, 0.0f, 1.0f);
            // The shader turns the square by this quaternion directly, which needs it to be of
            // unit length, so spinAxis has to be a unit vector.
            const Quat q = glm::angleAxis(p.angle, p.spinAxis);
            // A particle with 0.1 s left is drawn at 0.3 of its size. The shader ignores the
            // colour's alpha and writes opaque squares.
            particleScratch.push_back({{p.position.x, p.position.y, p.position.z, p.size * shrink},
                                       {p.color.r, p.color.g, p.color.b, p.color.a},
                                       {q.x, q.y, q.z, q.w}});
        }
    }
    stats.particles = int(particleScratch.size());
    if (particleScratch.empty())
        return;
    Stream(particleVbo, particleCapacity, particleScratch.data(),
           GLsizeiptr(particleScratch.size() * sizeof(ParticleInstance)));
    particles.Use();
    glUniformMatrix4fv(particles.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(particles.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    glUniform3f(particles.Uniform("uSunColor"), sun.x, sun.y, sun.z);
    glUniform3f(particles.Uniform("uAmbient"), ambient.x, ambient.y, ambient.z);
    // The particle program has its own copy of this uniform; the value set on the lit program does
    // not reach it.
    glUniform1f(particles.Uniform("uExposure"), look.exposure);
    // The squares tumble and are seen from both sides.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particleScratch.size()));
    ++stats.drawCalls;
    stats.triangles += 2 * int64_t(particleScratch.size());
    glEnable(GL_CULL_FACE);
}

// Puts the glyphs of all texts into one draw, since they share one atlas. The atlas is asked for
// after checking that there is any text, so a scene without labels does not upload it.
void Renderer::Impl::DrawTexts(const Mat4& viewProjection) {
    stats.glyphs = 0;
    if (queue.texts().empty() || !EnsureAtlas())
        return;
    textScratch.clear();
    for (const Text3D* t : queue.texts())
        stats.glyphs += TextQuads::Append(*font, *t, t->transform().LocalToWorld(), textScratch);
    if (textScratch.empty())
        return;
    Stream(textVbo, textCapacity, textScratch.data(),
           GLsizeiptr(textScratch.size() * sizeof(TextVertex)));
    text.Use();
    glUniformMatrix4fv(text.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Glyph quads are mostly clear area. Writing their depth would cut holes into whatever is
    // drawn behind them afterwards.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Labels sit on surfaces (number plates): win the depth test against them.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -8.0f);
    glBindVertexArray(textVao);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(textScratch.size()));
    ++stats.drawCalls;
    stats.triangles += int64_t(textScratch.size() / 3);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The order is deliberate: sky first without depth, then opaque meshes and lamps that fill the
// depth buffer, then things blended over them, with transparent batches last. The caller has bound
// the framebuffer, set the viewport and streamed the instances of q.
void Renderer::Impl::DrawView(const RenderQueue& q, const Camera& camera,
                              const Mat4& viewProjection, const FrameLight& light, bool extras) {
    const Vec3 eye = camera.transform().position();
    const bool shadows = light.shadows;
    const Color& h = look.skyHorizon;
    glClearColor(h.r, h.g, h.b, 1.0f);
    // A clear obeys the depth mask, so with the mask closed the old depth would survive and hide
    // the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(camera, viewProjection, light.toSun);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    lit.Use();
    // Maps the light's clip space from -1..1 to the 0..1 of texture coordinates and stored depth:
    // -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
    const Mat4 toTexture =
        glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit.Uniform("uShadowMatrix"), 1, GL_FALSE,
                       glm::value_ptr(toTexture * light.shadowView.viewProjection));
    // The lookup point moves 1.5 shadow texels along the normal, so the distance grows with
    // coarser maps and surfaces at a slant to the sun do not shadow themselves.
    glUniform1f(lit.Uniform("uNormalOffset"), shadows ? light.shadowView.texelSize * 1.5f : 0.0f);
    glUniform1f(lit.Uniform("uShadowStrength"), shadows ? 1.0f : 0.0f);
    // From texels to texture units: a softness of 1.25 on a map 2048 wide is 0.00061.
    glUniform1f(lit.Uniform("uShadowTexel"),
                shadows ? std::max(settings.shadowSoftness, 0.0f) / float(shadowSize) : 0.0f);
    SetVec3(lit.Uniform("uToSun"), light.toSun);
    SetVec3(lit.Uniform("uSunColor"), light.sunRgb);
    SetVec3(lit.Uniform("uSkyAmbient"), light.ambientRgb);
    SetVec3(lit.Uniform("uGroundAmbient"), light.groundRgb);
    glUniform3f(lit.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    SetColor(lit.Uniform("uFogColor"), look.skyHaze);
    glUniform2f(lit.Uniform("uFog"), look.fogStart, look.fogEnd);
    glUniform1f(lit.Uniform("uEmissiveBoost"), look.emissiveBoost);
    glUniform1f(lit.Uniform("uExposure"), look.exposure);
    glUniform1f(lit.Uniform("uEnvironmentLight"), look.environmentLight);
    SetLocalLights(q, eye);
    // The units match the sampler numbers given in the constructor. Unit 0 is left to DrawBatches,
    // which binds a texture there per batch.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, environment);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);

    // From here on DrawBatches depends on the lit program still being current; the sky's program
    // was replaced above.
    DrawBatches(q.opaque(), false);
    DrawBatches(q.emissive(), true);
    DrawContactShadows(q, viewProjection);
    if (extras) {
        DrawParticles(viewProjection, light.toSun, light.sunRgb, light.ambientRgb);
        DrawTexts(viewProjection);
    }

    if (!q.transparent().empty()) {
        // Contact shadows, particles and text each switched to their own program. The uniforms set
        // earlier still hold, because a program keeps its values while another is in use.
        lit.Use();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Tested against the opaque depth but not written, so one pane does not block another seen
        // through it.
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        for (const RenderBatch& b : q.transparent())
            DrawBatches({&b, 1}, b.emissive);  // one by one, far to near
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Runs after the main view, since it overwrites the shared instance buffer with each camera's own
// instances. Each picture reuses the frame's light, shadow map and sky cube map. Leaves its last
// framebuffer and viewport set; Render restores them.
void Renderer::Impl::DrawTargets(const World& world, const FrameLight& light) {
    Camera::Targets(world, targetCameras);
    for (Camera* camera : targetCameras) {
        Target* t = EnsureTarget(camera->targetTexture);
        if (!t)
            continue;
        // Stamps the picture as used, which keeps CollectTargets from releasing it.
        t->lastUsed = frame;
        const Vec2 size(float(t->size[0]), float(t->size[1]));
        // Before the culling, which reads the camera's projection.
        camera->SetViewSize(size);
        RenderQueue::Culling culling = CullingFor(world, *camera, settings);
        culling.shadows = false;  // lit with the main view's shadow map
        targetQueue.Build(world, camera->transform().position(), &culling);
        const auto& instances = targetQueue.instances();
        Stream(instanceVbo, instanceCapacity, instances.data(),
               GLsizeiptr(instances.size() * kMatrixBytes));
        glBindFramebuffer(GL_FRAMEBUFFER, t->msaaFbo ? t->msaaFbo : t->fbo);
        glViewport(0, 0, t->size[0], t->size[1]);
        // The picture's rows are stored top first, as every texture's are (the UI draws it
        // the right way up), and mirrored when asked: each flip of an axis turns the
        // triangles' winding round.
        const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(camera->mirror ? -1.0f : 1.0f, -1.0f, 1.0f));
        // The upward flip alone turns the winding round; with mirror a second axis is flipped and
        // the two cancel out.
        flipWinding = !camera->mirror;
        // The flip is applied after the projection, so it acts on the picture while culling keeps
        // the camera's plain matrix. Particles and 3D text are left out, as DrawParticles and
        // DrawTexts read the main queue.
        DrawView(targetQueue, *camera, flip * camera->ViewProjectionMatrix(), light, false);
        flipWinding = false;
        if (t->msaaFbo) {
            // A multisampled buffer cannot be sampled as an ordinary texture, so the samples are
            // averaged into the picture. Such a resolve needs both rectangles to be the same size.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
            glBlitFramebuffer(0, 0, t->size[0], t->size[1], 0, 0, t->size[0], t->size[1],
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
}

// Reads settings and not look, because look is filled in by BuildQueue, which a frame without a
// camera does not reach.
void Renderer::Impl::ClearWithoutCamera() {
    const Color& c = settings.noCameraColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Renderer::Impl::BeginSmoothing(Vec2 viewSize, GLint& target) {
    GLint samples = 0;
    // Asks about the framebuffer bound now, the caller's, so it has to happen before the
    // off-screen one is bound.
    glGetIntegerv(GL_SAMPLES, &samples);
    // EnsureFrameTarget comes last in the condition, so the buffers are not made when smoothing is
    // off or not needed. If they cannot be made the frame goes straight to the caller's
    // framebuffer.
    const bool smoothing = settings.smoothEdgesWithoutMultisampling && samples <= 1 &&
                           EnsureFrameTarget(int(viewSize.x), int(viewSize.y));
    if (smoothing) {
        target = GLint(frameFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    }
    return smoothing;
}

// Poses come before the queue is built, and both use the same culling, so what the queue takes in
// has its pose for this frame. Also sets look, which SunLight and the draw functions read.
void Renderer::Impl::BuildQueue(const World& world, const Camera& camera) {
    const Vec3 eye = camera.transform().position();
    const RenderQueue::Culling culling = CullingFor(world, camera, settings);
    // The figures that may show take their pose for this frame (their IK pass).
    Animator::PoseForDrawing(world, [&culling](const Vec3& lo, const Vec3& hi) {
        return RenderQueue::MayShow(culling, lo, hi);
    });
    queue.Build(world, eye, &culling);
    stats.renderers = queue.rendererCount();
    stats.batches =
        int(queue.opaque().size() + queue.emissive().size() + queue.transparent().size());
    // Starts afresh from the settings each frame, so nothing of a Sky stays behind once the scene
    // no longer has one.
    look = settings;
    if (const Sky* s = queue.sky())
        s->ApplyTo(look);
}

// Takes colour, intensity, ambient and shadows from the scene's sun, or all of them from the
// settings when there is none. Call it after BuildQueue: it reads the queue's casters and the
// frame's look.
Renderer::Impl::FrameLight Renderer::Impl::SunLight(const World& world, Vec3& lightDir) const {
    const Light* sun = Light::Sun(world);
    lightDir = glm::normalize(sun ? sun->direction() : settings.defaultSunDirection);
    const Color sunColor = sun ? sun->color : settings.defaultSunColor;
    const float intensity = sun ? sun->intensity : settings.defaultSunIntensity;
    const Color ambient = sun ? sun->ambientColor : settings.defaultAmbient;
    FrameLight light;
    // With no casters the shadow pass would draw an empty map, so shadows are off for the frame.
    light.shadows =
        (sun ? sun->shadows : settings.defaultSunShadows) && !queue.shadowCasters().empty();
    light.toSun = -lightDir;
    // Light in linear units: the colours are written as seen (sRGB), the scales set how
    // strong the sun and the sky's light are against each other.
    light.sunRgb = Linear(sunColor, intensity * settings.sunStrength);
    // The default ambient red of 0.42 is 0.147 in linear light, times 1.8 gives 0.265, and the
    // ground's share of it is 0.265 × 0.58 = 0.154.
    light.ambientRgb = Linear(ambient, look.ambientStrength);
    light.groundRgb = light.ambientRgb * Vec3(settings.groundBounce.r, settings.groundBounce.g,
                                              settings.groundBounce.b);
    return light;
}

// Matrices and tints run in parallel: DrawInstanced uses one instance index for both buffers, so
// entry n of one belongs to entry n of the other.
void Renderer::Impl::StreamInstances() {
    const auto& instances = queue.instances();
    Stream(instanceVbo, instanceCapacity, instances.data(),
           GLsizeiptr(instances.size() * kMatrixBytes));
    // The tints go up as raw bytes and are read as one vec4 each, which works while a Color is
    // four floats without padding.
    static_assert(sizeof(Color) == 4 * sizeof(float));
    Stream(tintVbo, tintCapacity, queue.tints().data(),
           GLsizeiptr(queue.tints().size() * sizeof(Color)));
}

// Must follow StreamInstances and come before DrawView, which reads the fitted view and the map.
void Renderer::Impl::PrepareShadows(FrameLight& light, const Camera& camera, const Vec3& lightDir,
                                    GLint target, Vec2 viewSize) {
    if (light.shadows) {
        light.shadowView =
            ShadowView::Fit(camera, lightDir, settings.shadowDistance, settings.shadowMapSize,
                            queue.casterBoundsMin(), queue.casterBoundsMax());
        DrawShadows(light.shadowView, target, viewSize);
    } else {
        // The sampler still needs a depth texture behind it; any will do at strength 0.
        EnsureShadowMap(std::clamp(settings.shadowMapSize, 256, 8192));
        // EnsureShadowMap leaves its own framebuffer bound when it has just made the map, and
        // without this the frame would be drawn into it.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
    }
}

// One triangle over the whole view, reading the off-screen colour. The caller's framebuffer gets
// no scene depth from this, just the colour.
void Renderer::Impl::SmoothEdges(GLint finalTarget, Vec2 viewSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(finalTarget));
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    smooth.Use();
    // Dividing by the size is possible because Render turns away views smaller than one pixel.
    glUniform2f(smooth.Uniform("uTexel"), 1.0f / viewSize.x, 1.0f / viewSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

void Renderer::Impl::LeaveStateForUi() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Clears the units from the highest down, so unit 0 ends up as the active one.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::Impl::CollectUnused() {
    // The sizes below are read after collecting, so the statistics show what is still held.
    meshes.Collect(frame, settings.releaseAfterFrames);
    textures.Collect(frame, settings.releaseAfterFrames);
    CollectTargets();
    stats.gpuMeshes = int(meshes.size());
    stats.gpuTextures = int(textures.size());
    stats.gpuTextureBytes = TextureBytes();
}

// One frame from start to end. The framebuffer bound on entry is the target and is bound again on
// return.
void Renderer::Impl::Render(const World& world, Vec2 viewSize) {
    // Counted up before anything is drawn, so all copies used now carry this frame's number and
    // none of them looks unused in CollectUnused.
    ++frame;
    stats = {};
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));
    // A null camera covers both a scene without one and a renderer whose shaders failed, so no
    // broken program is ever used.
    Camera* camera = ok ? Camera::Main(world) : nullptr;
    if (!camera || viewSize.x < 1.0f || viewSize.y < 1.0f) {
        ClearWithoutCamera();
        return;
    }
    // Ahead of the culling and the view-projection matrix, both of which must see the camera with
    // this size.
    camera->SetViewSize(viewSize);
    // Without multisampling in the framebuffer, the frame goes off screen first and its
    // edges are smoothed on the way in.
    const GLint finalTarget = target;
    // From here on target is the off-screen frame when smoothing is on; the steps below restore
    // target and not the caller's framebuffer.
    const bool smoothing = BeginSmoothing(viewSize, target);
    BuildQueue(world, *camera);

    Vec3 lightDir;
    // Needs the queue built just above, for its casters and the look of its sky.
    FrameLight light = SunLight(world, lightDir);
    const Mat4 viewProjection = camera->ViewProjectionMatrix();
    StreamInstances();
    PrepareShadows(light, *camera, lightDir, target, viewSize);

    // Before the view, whose glossy materials sample this map. It puts target and the viewport
    // back after drawing.
    EnsureEnvironment(light.toSun, target, viewSize);
    DrawView(queue, *camera, viewProjection, light, true);

    if (smoothing)
        SmoothEdges(finalTarget, viewSize);
    stats.smoothedEdges = smoothing;

    // Taken after the smoothing pass, so that the difference holds just the cameras' pictures.
    const int beforeTargets = stats.drawCalls;
    DrawTargets(world, light);
    stats.targetDrawCalls = stats.drawCalls - beforeTargets;
    // The pictures changed the framebuffer and the viewport; the UI is drawn next and expects the
    // caller's.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(finalTarget));
    glViewport(0, 0, GLsizei(viewSize.x), GLsizei(viewSize.y));

    LeaveStateForUi();
    CollectUnused();
}

// Does not throw on a shader failure: ask ok() afterwards, and error() for the reason.
Renderer::Renderer(ImFont* font) : impl_(std::make_unique<Impl>(font)) {}
// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

bool Renderer::ok() const {
    return impl_->ok;
}
const std::string& Renderer::error() const {
    return impl_->error;
}
void Renderer::Render(const World& world, Vec2 viewSize) {
    impl_->Render(world, viewSize);
}
// A live reference: changes take effect with the next Render, and a changed shadow map size makes
// the map anew then.
RenderSettings& Renderer::settings() {
    return impl_->settings;
}
// The same object is reset and filled again by each Render, so copy it to compare frames.
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}
const RenderQueue& Renderer::queue() const {
    return impl_->queue;
}

// Works out what a camera may see and where casters matter. It picks the sun the same way as
// SunLight; if the two differed, casters would be culled for one direction and drawn for another.
RenderQueue::Culling Renderer::CullingFor(const World& world, const Camera& camera,
                                          const RenderSettings& settings) {
    const Light* sun = Light::Sun(world);
    RenderQueue::Culling c;
    c.viewProjection = camera.ViewProjectionMatrix();
    c.lightDirection = glm::normalize(sun ? sun->direction() : settings.defaultSunDirection);
    c.shadows = sun ? sun->shadows : settings.defaultSunShadows;
    c.layerMask = camera.cullingMask;
    // The casters are not known before the queue is built, so an empty box is passed, with its
    // minimum above its maximum. Just the centre and radius of the result are used here.
    const ShadowView view = ShadowView::Fit(camera, c.lightDirection, settings.shadowDistance,
                                            settings.shadowMapSize, Vec3(1.0f), Vec3(-1.0f));
    c.shadowCentre = view.centre;
    c.shadowRadius = view.radius;
    return c;
}

// Compiles the sources one after another in throwaway programs and returns the first error, or an
// empty string when all build. Needs a current GL context but no Renderer.
std::string Renderer::CheckShaders(const char* versionLine) {
    for (const ShaderSource* source : AllRenderShaders()) {
        ShaderProgram program;
        if (!program.Build(*source, versionLine))
            return program.error();
    }
    return {};
}

// True for a texture with a picture in the map, and also for one that a camera of the last frame
// aims at although no picture could be made. The weak reference is compared as well as the
// address, for the reason given at the map's entries.
bool Renderer::IsCameraPicture(const std::shared_ptr<Texture>& texture) const {
    if (!texture || !impl_)
        return false;
    if (auto it = impl_->targets.find(texture.get()); it != impl_->targets.end() &&
                                                      !it->second.texture.expired() &&
                                                      it->second.texture.lock() == texture)
        return true;
    for (const Camera* c : impl_->targetCameras)
        if (c->targetTexture == texture)
            return true;
    return false;
}

// Gives the GL name to draw a texture with: the camera's picture if it has one, otherwise the
// texture's own pixels, uploaded on demand. 0 means there is nothing to show.
unsigned int Renderer::TextureId(const std::shared_ptr<Texture>& texture) {
    if (!texture || !impl_)
        return 0;
    // A camera's picture: what it drew (nothing before its first frame).
    if (auto it = impl_->targets.find(texture.get()); it != impl_->targets.end() &&
                                                      !it->second.texture.expired() &&
                                                      it->second.texture.lock() == texture)
        return it->second.color;
    // A camera's texture without a picture yields 0 instead of having its own pixels uploaded and
    // shown in the picture's place.
    for (const Camera* c : impl_->targetCameras)
        if (c->targetTexture == texture)
            return 0;
    // Asking counts as use in the current frame, so a texture that appears in the UI alone is kept
    // as long as it is asked for.
    return impl_->textures.Get(texture, texture->version(), impl_->frame).id;
}

}  // namespace engine
