// The one test that needs a GL context (SDL's off-screen driver gives one without a
// display; skipped where none can be had): every shader compiles as desktop GLSL 3.30 and
// as GLSL ES 3.00, and a frame shows a lit box against the sky, drawn in a few calls; a
// contact shadow darkens the ground in one more. A camera with a target texture draws its
// own picture, upright and (when asked) mirrored, of only the layers it draws. The UI's
// pictures are held in its font's texture.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <imgui.h>

#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/light.h"
#include "engine/render/local_light.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"
#include "engine/render/sky.h"
#include "engine/render/ui_atlas.h"
#include "tests/engine/render/render_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver behind SDL's video (Mesa through EGL) keeps a few small allocations made
// while the window and its context are set up for the life of the process; they are not
// ours to free, so the leak checker does not look at what is allocated meanwhile.
using DriverAllocations = __lsan::ScopedDisabler;
#else
struct DriverAllocations {};
#endif

namespace {

class GlContext {
  public:
    GlContext() {
        [[maybe_unused]] const DriverAllocations driverAllocations;
        if (!std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ =
            SDL_CreateWindow("render_test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_)
            gl_ = SDL_GL_CreateContext(window_);
        if (gl_)
            SDL_GL_MakeCurrent(window_, gl_);
    }
    ~GlContext() {
        if (gl_)
            SDL_GL_DeleteContext(gl_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool ok() const { return gl_ != nullptr; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
};

TEST(GlSmoke, ShadersCompileForDesktopAndPhonesAndAFrameDraws) {
    GlContext context;
    if (!context.ok())
        GTEST_SKIP() << "no GL context here: " << SDL_GetError();

    EXPECT_EQ(engine::Renderer::CheckShaders(engine::ShaderProgram::kDesktopVersion), "");
    // GL 4.3+ desktop drivers take GLSL ES 3.00 too; older ones cannot tell.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
        EXPECT_EQ(engine::Renderer::CheckShaders(engine::ShaderProgram::kEsVersion), "");
    }

    spoton_test::RenderWorld w;
    auto& camera = w.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetLocalPose({0, 1.5f, -4}, {15, 0, 0});
    auto mesh = spoton_test::SharedBox(1.0f);
    auto red = engine::MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1});
    auto ground = engine::MakeMaterial("Ground", {0.3f, 0.3f, 0.3f, 1});
    w.Add("Box", mesh, red, {0, 0.5f, 0});
    w.Add("Box2", mesh, red, {3, 0.5f, 2});
    w.Add("Ground", std::make_shared<const engine::Mesh>(engine::meshes::Quad(40, 40)), ground);

    const int size = 128;
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    {
        engine::Renderer renderer;
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        renderer.Render(w.engine.world(), {float(size), float(size)});
        // The first frame also draws the sky's cube map for reflections, a call a face. The
        // framebuffer has no multisampling: the frame is drawn off screen and its edges are
        // smoothed on the way in, one more call.
        EXPECT_EQ(renderer.stats().drawCalls, 5 + 6 + 1);
        EXPECT_TRUE(renderer.stats().smoothedEdges);
        renderer.Render(w.engine.world(), {float(size), float(size)});
        std::vector<uint8_t> px(std::size_t(size) * size * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        auto at = [&](int x, int y) { return &px[(std::size_t(y) * size + std::size_t(x)) * 4]; };
        const uint8_t* box = at(size / 2, size / 2);  // GL rows go bottom-up
        EXPECT_GT(box[0], 2 * box[1]) << "the red box fills the middle";
        const uint8_t* sky = at(size / 2, size - 2);
        EXPECT_GT(sky[2], sky[0]) << "a blue sky at the top";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        const engine::RenderStats& s = renderer.stats();
        EXPECT_EQ(s.renderers, 3);
        EXPECT_EQ(s.batches, 2) << "the two boxes share one instanced batch";
        // Sky, two camera batches, two shadow batches (the ground also receives: it casts),
        // the smoothing; the cube map is not drawn again while the sky stays the same.
        EXPECT_EQ(s.drawCalls, 5 + 1);
        EXPECT_EQ(s.shadowDrawCalls, 2);
        EXPECT_EQ(s.triangles, 1 + 2 * (2 * 12 + 2) + 1);
        EXPECT_EQ(s.gpuMeshes, 2);
        // The shadow map (2048², four bytes a texel), the cube map (six 64² faces) and the
        // off-screen frame (colour and depth).
        EXPECT_EQ(s.gpuTextureBytes,
                  int64_t(2048) * 2048 * 4 + 6 * 64 * 64 * 4 + int64_t(size) * size * 8);

        // A contact shadow under the first box: one more draw, a darker ground round it.
        auto brightness = [&] {
            glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int64_t sum = 0;
            for (int y = 0; y < size / 2; ++y)
                for (int x = 0; x < size; ++x)
                    sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
            return sum;
        };
        const int64_t open = brightness();
        auto& contact = w.scene().Find("Box")->AddComponent<engine::ContactShadow>();
        contact.centre = {0, -0.49f, 0};
        contact.size = {1.6f, 1.6f};
        renderer.Render(w.engine.world(), {float(size), float(size)});
        EXPECT_EQ(renderer.stats().drawCalls, 6 + 1);
        EXPECT_LT(brightness(), open) << "the patch darkens the ground under the box";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        // A new sky colour redraws the cube map once.
        renderer.settings().skyZenith = {0.2f, 0.3f, 0.7f, 1};
        renderer.Render(w.engine.world(), {float(size), float(size)});
        EXPECT_EQ(renderer.stats().drawCalls, 7 + 6);
        renderer.Render(w.engine.world(), {float(size), float(size)});
        EXPECT_EQ(renderer.stats().drawCalls, 7);

        // Into a multisampled framebuffer the frame goes straight, and is the same.
        GLuint msFbo = 0, ms[2] = {0, 0};
        glGenFramebuffers(1, &msFbo);
        glGenRenderbuffers(2, ms);
        glBindRenderbuffer(GL_RENDERBUFFER, ms[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, ms[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, size, size);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            renderer.Render(w.engine.world(), {float(size), float(size)});
            EXPECT_FALSE(renderer.stats().smoothedEdges);
            EXPECT_EQ(renderer.stats().drawCalls, 6);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
            glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            EXPECT_GT(box[0], 2 * box[1]) << "the red box, multisampled";
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(2, ms);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

// A dark scene: the scene's own sky replaces the settings' one, a spot light pointed
// at the ground lights a patch of it (and only while its state says so), and a point
// light lights round itself.
TEST(GlSmoke, TheScenesSkyAndItsLocalLights) {
    GlContext context;
    if (!context.ok())
        GTEST_SKIP() << "no GL context here: " << SDL_GetError();
    spoton_test::RenderWorld w;
    auto& camera = w.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetLocalPose({0, 2, -8}, {10, 0, 0});
    w.Add("Ground", std::make_shared<const engine::Mesh>(engine::meshes::Quad(60, 60)),
          engine::MakeMaterial("Ground", {0.5f, 0.5f, 0.5f, 1}));
    auto& night = w.scene().CreateObject("Night").AddComponent<engine::Sky>();
    night.zenith = night.horizon = night.haze = {0.02f, 0.02f, 0.05f, 1};
    night.ambientStrength = 0.05f;
    night.transform().SetLocalEulerAngles({60, 30, 0});
    auto& moon = night.gameObject().AddComponent<engine::Light>();
    moon.intensity = 0.02f;
    moon.ambientColor = {0.1f, 0.1f, 0.1f, 1};

    const int size = 96;
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    {
        engine::Renderer renderer;
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        std::vector<uint8_t> px(std::size_t(size) * size * 4);
        // Mean brightness of a block of pixels round (x, y) (GL rows go bottom-up).
        auto brightness = [&](int x, int y) {
            renderer.Render(w.engine.world(), {float(size), float(size)});
            glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int sum = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const uint8_t* p = &px[(std::size_t(y + dy) * size + std::size_t(x + dx)) * 4];
                    sum += p[0] + p[1] + p[2];
                }
            return sum / 81;
        };
        const int sky = brightness(size / 2, size - 6);
        EXPECT_LT(sky, 3 * 40) << "the scene's dark sky, not the settings' blue one";
        const int middle = brightness(size / 2, size / 2), corner = brightness(8, size / 2);
        EXPECT_LT(middle, 60) << "an unlit ground at night";
        EXPECT_EQ(renderer.stats().localLights, 0);

        // A spot over the ground ahead of the camera, pointing down.
        auto& lamp = w.scene().CreateObject("Lamp");
        lamp.transform().SetLocalPosition({0, 3, 3.3f});  // over the middle of the view
        auto& spot = lamp.AddComponent<engine::LocalLight>();
        spot.shape = engine::LocalLight::Shape::Spot;
        spot.direction = {0, -1, 0};
        spot.spotDegrees = 25.0f;
        spot.range = 8.0f;
        spot.intensity = 40.0f;
        bool on = true;
        spot.state = [&on] { return on; };
        const int lit = brightness(size / 2, size / 2);
        EXPECT_EQ(renderer.stats().localLights, 1);
        EXPECT_GT(lit, middle + 60) << "the pool of light under the spot";
        EXPECT_LT(brightness(8, size / 2), corner + 20) << "the cone keeps off the side";
        on = false;
        EXPECT_NEAR(brightness(size / 2, size / 2), middle, 3) << "switched off by its state";
        EXPECT_EQ(renderer.stats().localLights, 0);

        // A point light shines all round, out to its range.
        spot.shape = engine::LocalLight::Shape::Point;
        on = true;
        EXPECT_GT(brightness(size / 2, size / 2), middle + 40);
        spot.range = 0.5f;
        EXPECT_NEAR(brightness(size / 2, size / 2), middle, 3) << "nothing beyond its range";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
}

// The picture of a camera with a target texture, read back: rows top first, RGBA.
std::vector<uint8_t> ReadPicture(engine::Renderer& renderer, const engine::TextureRef& texture) {
    const GLuint id = renderer.TextureId(texture);
    std::vector<uint8_t> px(std::size_t(texture->width()) * texture->height() * 4);
    if (id == 0)
        return {};
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    glReadPixels(0, 0, texture->width(), texture->height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return px;
}

TEST(GlSmoke, ACameraWithATargetDrawsItsOwnPictureUprightAndMirrored) {
    GlContext context;
    if (!context.ok())
        GTEST_SKIP() << "no GL context here: " << SDL_GetError();
    spoton_test::RenderWorld w;
    auto mesh = spoton_test::SharedBox(1.0f);
    auto red = engine::MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1});
    auto green = engine::MakeMaterial("Green", {0.1f, 0.8f, 0.1f, 1});
    auto ground = engine::MakeMaterial("Ground", {0.3f, 0.3f, 0.3f, 1});
    w.Add("Ground", std::make_shared<const engine::Mesh>(engine::meshes::Quad(60, 60)), ground);
    // The main camera looks at +Z; the other one, behind it, at −Z. To that one's right
    // (world −X) a red box, and a green box on a layer only the main camera would draw.
    auto& main = w.scene().CreateObject("Main").AddComponent<engine::Camera>();
    main.transform().SetLocalPose({0, 1.5f, 0}, {10, 0, 0});
    main.cullingMask = ~(1u << 12);
    auto& rear = w.scene().CreateObject("Rear").AddComponent<engine::Camera>();
    rear.transform().SetLocalPose({0, 1.5f, -1}, {10, 180, 0});
    rear.targetTexture = std::make_shared<engine::Texture>("Picture", 64, 36);
    rear.cullingMask = ~(1u << 12);
    w.Add("RedBox", mesh, red, {-1.2f, 0.5f, -5});
    engine::MeshRenderer& hidden = w.Add("GreenBox", mesh, green, {0, 0.5f, -5});
    hidden.gameObject().SetLayer(12);
    EXPECT_EQ(engine::Camera::Main(w.engine.world()), &main) << "a picture's camera is never main";

    engine::Renderer renderer;
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    GLuint screen = 0, depth = 0, fbo = 0;
    glGenRenderbuffers(1, &screen);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, screen);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 64);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 64, 64);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    const int W = 64, H = 36;
    // Where the red box shows: the mean x of its pixels, and whether any green shows.
    auto look = [&](bool mirror, float& redX, bool& greenSeen, bool& skyOnTop) {
        rear.mirror = mirror;
        renderer.Render(w.engine.world(), {64, 64});
        EXPECT_GT(renderer.stats().targetDrawCalls, 0);
        const std::vector<uint8_t> px = ReadPicture(renderer, rear.targetTexture);
        ASSERT_FALSE(px.empty()) << "the picture has a GL texture once drawn";
        float sum = 0.0f;
        int n = 0;
        greenSeen = false;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint8_t* p = &px[(std::size_t(y) * W + std::size_t(x)) * 4];
                if (p[0] > 2 * p[1] && p[0] > 2 * p[2] && p[0] > 60) {
                    sum += float(x);
                    ++n;
                }
                greenSeen = greenSeen || (p[1] > 2 * p[0] && p[1] > 2 * p[2] && p[1] > 60);
            }
        }
        redX = n > 0 ? sum / float(n) : -1.0f;
        const uint8_t* top = &px[std::size_t(W / 2) * 4];                   // row 0
        const uint8_t* bottom = &px[(std::size_t(H - 1) * W + W / 2) * 4];  // last row
        skyOnTop = top[2] > top[0] && top[2] > bottom[2];
    };
    float plainX = 0, mirroredX = 0;
    bool greenSeen = true, sky = false;
    look(false, plainX, greenSeen, sky);
    EXPECT_TRUE(sky) << "rows top first: the sky in the first row, the ground in the last";
    EXPECT_GT(plainX, W * 0.55f) << "to the camera's right: on the right of its picture";
    EXPECT_FALSE(greenSeen) << "a layer the camera leaves out is not in its picture";
    look(true, mirroredX, greenSeen, sky);
    EXPECT_TRUE(sky);
    EXPECT_LT(mirroredX, W * 0.45f) << "mirrored: on the left, as a reversing screen shows it";
    EXPECT_NEAR(mirroredX, float(W - 1) - plainX, 2.0f);

    // The camera put away: no picture is drawn.
    rear.gameObject().SetActive(false);
    renderer.Render(w.engine.world(), {64, 64});
    EXPECT_EQ(renderer.stats().targetDrawCalls, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &screen);
    glDeleteRenderbuffers(1, &depth);
}

}  // namespace

// The UI's pictures go into its font's texture: each into the smallest free place it fits,
// with copies at a half and a quarter of its size; the copy drawn is the smallest still as
// large as it is shown; a changed picture is copied again, a gone one gives its place up.
TEST(GlSmoke, TheUiAtlasHoldsPicturesBesideTheGlyphs) {
    GlContext context;
    if (!context.ok())
        GTEST_SKIP() << "no GL context here: " << SDL_GetError();
    ImFontAtlas fonts;
    fonts.AddFontDefault();
    engine::UiAtlas atlas(&fonts, {{16, 1}, {8, 1}});
    EXPECT_EQ(atlas.places(), 2);
    // Before the UI drawer made its texture there is nowhere to put a picture.
    auto picture = std::make_shared<engine::Texture>("Half", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture->SetPixel(x, y, x < 8 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 0));
    EXPECT_FALSE(atlas.Place(picture, 16.0f));
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &tw, &th);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    fonts.SetTexID(ImTextureID(std::uintptr_t(texture)));

    const auto placed = atlas.Place(picture, 16.0f);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->texture, texture) << "drawn from the font's own texture";
    EXPECT_EQ(atlas.used(), 1);
    // The texels a copy covers, px.
    auto texels = [&](const engine::UiPicture& p, float& x, float& y) {
        x = p.u0 * float(tw);
        y = p.v0 * float(th);
        return std::pair{(p.u1 - p.u0) * float(tw), (p.v1 - p.v0) * float(th)};
    };
    std::vector<uint8_t> gpu(std::size_t(tw) * std::size_t(th) * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, gpu.data());
    auto at = [&](float x, float y) {
        return &gpu[(std::size_t(y) * std::size_t(tw) + std::size_t(x)) * 4];
    };
    struct Case {
        float drawnPx;
        float copyPx;  // the side of the copy drawn from
        const char* why;
    } cases[] = {
        {16.0f, 16.0f, "at its size: the picture itself"},
        {20.0f, 16.0f, "larger than it is: the picture, magnified"},
        {9.0f, 16.0f, "a half would be magnified"},
        {8.0f, 8.0f, "at half its size: the half copy"},
        {2.0f, 4.0f, "smaller than a quarter: the quarter copy, the smallest"},
    };
    for (const Case& c : cases) {
        const auto p = atlas.Place(picture, c.drawnPx);
        ASSERT_TRUE(p);
        float x = 0, y = 0;
        const auto [w, h] = texels(*p, x, y);
        EXPECT_FLOAT_EQ(w, c.copyPx) << c.why;
        EXPECT_FLOAT_EQ(h, c.copyPx) << c.why;
        // Every copy is the picture: red on its left half, clear on its right.
        EXPECT_EQ(at(x, y)[0], 255) << c.why;
        EXPECT_EQ(at(x, y)[3], 255) << c.why;
        EXPECT_EQ(at(x + w - 1, y)[3], 0) << c.why;
        // And the texel right of it is clear: the filter adds nothing at its edge.
        EXPECT_EQ(at(x + w, y)[3], 0) << c.why;
    }
    // The CPU copy of the atlas has it too (a texture made again from it keeps it).
    {
        const auto p = atlas.Place(picture, 16.0f);
        const std::size_t i =
            std::size_t(p->v0 * float(th)) * std::size_t(tw) + std::size_t(p->u0 * float(tw));
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(pixels)[i], IM_COL32(255, 0, 0, 255));
    }

    auto small = std::make_shared<engine::Texture>("Small", 6, 6);
    small->Fill({0, 1, 0, 1});
    EXPECT_TRUE(atlas.Place(small, 6.0f)) << "into the 8 px place";
    auto other = std::make_shared<engine::Texture>("Other", 4, 4);
    EXPECT_FALSE(atlas.Place(other, 4.0f)) << "every place taken";
    EXPECT_FALSE(atlas.Place(std::make_shared<engine::Texture>("Big", 17, 4), 17.0f))
        << "too large for any place";
    small.reset();
    EXPECT_TRUE(atlas.Place(other, 4.0f)) << "the place of a picture that is gone";

    // A changed picture is copied again.
    for (int y = 0; y < 16; ++y)
        picture->SetPixel(0, y, {0, 1, 0, 1});
    const auto again = atlas.Place(picture, 16.0f);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, gpu.data());
    EXPECT_EQ(at(again->u0 * float(tw), again->v0 * float(th))[1], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}
