#include "platform/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/gl_mesh_cache.hpp"
#include "platform/render/gl_program_set.hpp"
#include "platform/render/gl_texture_cache.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_scale_governor.hpp"
#include "platform/render/render_settings.hpp"

namespace pw {
namespace {

using Programs = GlProgramSet;

// Attribute slots shared by every program (GlMeshCache binds 0 to 2 too).
constexpr GLuint kPositionSlot = 0, kNormalSlot = 1, kUvSlot = 2, kColorSlot = 3;

// How often unused mesh copies are looked for, in frames.
constexpr long kSweepInterval = 300;
// Quads the quad buffers hold at first; they double when a frame needs more.
constexpr std::uint32_t kInitialQuads = 4096;
// Opaque untextured meshes of at most this many vertices (props, pieces of
// broken things, the slingshot) are drawn together as one batch, put into
// world space on the CPU: a software rasteriser pays more for each draw's
// state than for transforming a few dozen vertices. Fewer than
// kMinBatchMeshes such meshes are drawn one by one.
constexpr std::size_t kBatchMaxVertices = 128;
// Large meshes (the ground, walls) stay out of the batch whatever their
// vertex count: drawn in their place nearest first, they hide what lies
// behind them before it is shaded. World units, bounding radius.
constexpr float kBatchMaxRadius = 4.0f;
// A batch of one would save no draw call and still cost the transform on the CPU.
constexpr std::size_t kMinBatchMeshes = 2;
constexpr std::size_t kInitialInterfaceVertices = 8192;

static_assert(sizeof(Vertex2D) == 32 && offsetof(Vertex2D, u) == 8 &&
                  offsetof(Vertex2D, color) == 16,
              "interface vertices go to the GPU as they are");
static_assert(sizeof(RenderQueue::QuadVertex) == 24);

// One vertex of the batch: world position, world normal with the lit flag
// (1 lit, 0 unlit) in w, and the material's colour.
struct BatchVertex {
    float x, y, z;
    float nx, ny, nz, lit;
    float r, g, b, a;
};
static_assert(sizeof(BatchVertex) == 44);

// DrawBatch asks this when counting and again when filling, and DrawCamera asks it to skip what
// the batch drew; the answers must agree, or a mesh is drawn twice or not at all. Textures are
// ruled out because a batch vertex has no UV, double-sided materials because the whole batch is
// drawn with culling on, and transparent ones because they need sorting.
bool Batchable(const RenderQueue::MeshDraw& draw) {
    const Material& m = *draw.material;
    return m.texture == kWhiteTexture && !m.doubleSided && !m.transparent &&
           draw.mesh->vertices().size() <= kBatchMaxVertices && draw.radius <= kBatchMaxRadius;
}

const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Only what changes between draws is tracked; everything else is set where
// a pass begins.
struct StateCache {
    // The starting values match no real state (cull is neither 0 nor 1), so the first request
    // after a Reset goes through to GL.
    GLuint program = ~0u;
    GLuint vertexArray = ~0u;
    int cull = -1;
    GLenum frontFace = 0;

    void Reset() { *this = {}; }
    void UseProgram(GLuint id) {
        // The assignment inside the call records the new id and passes it on in one step.
        if (program != id) glUseProgram(program = id);
    }
    void BindVertexArray(GLuint id) {
        if (vertexArray != id) glBindVertexArray(vertexArray = id);
    }
    void Cull(bool on) {
        if (cull == static_cast<int>(on)) return;
        cull = on;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    void FrontFace(GLenum mode) {
        if (frontFace != mode) glFrontFace(frontFace = mode);
    }
};

// The uniforms every draw of one pass (a camera, or the interface) shares.
struct PassUniforms {
    long id = 0;
    bool fogged = false;
    Matrix4x4 viewProj;
    float depthPlane[4] = {0, 0, 0, 0};  // camera forward and offset: depth = dot + w
    float fog[2] = {0, 1};               // start, 1 / (end - start)
    float fogColor[3] = {0, 0, 0};
    float toLight[3] = {0, 1, 0};
    float lightColor[3] = {0, 0, 0};
    float ambient[3] = {1, 1, 1};
    // What every colour of the pass is multiplied by (DrawList2D::sceneShade
    // for the cameras, 1 for the interface).
    float shade = 1.0f;
};

}  // namespace

struct GlRenderer::Impl {
    explicit Impl(GlProgramSet set) : programs(std::move(set)) {}

    GlProgramSet programs;
    GlMeshCache meshes;
    GlTextureCache textures;
    RenderQueue queue;
    StateCache state;
    PassUniforms pass;
    // This frame's cameras in drawing order: by depth, then as registered.
    struct CameraSlot {
        float depth;
        int order;
        Camera* camera;
    };
    std::vector<CameraSlot> cameras;

    // World-space quads and the sky: vertices streamed each frame, indices
    // a fixed pattern of two triangles per quad.
    GlVertexArray quadArray;
    GlBuffer quadVertices;
    GlBuffer quadIndices;
    // Counted in quads and shared by both buffers: each quad takes four vertices and six indices.
    std::uint32_t quadCapacity = 0;

    // The batch of small opaque meshes, rebuilt each camera pass.
    GlVertexArray batchArray;
    GlBuffer batchVertexBuffer;
    GlBuffer batchIndexBuffer;
    // Both batch capacities are in bytes, unlike those of the quads and the interface.
    std::size_t batchVertexCapacity = 0;
    std::size_t batchIndexCapacity = 0;
    std::vector<BatchVertex> batchVertices;
    std::vector<std::uint32_t> batchIndices;

    // The interface: its draw list's vertices and indices as they are.
    GlVertexArray interfaceArray;
    GlBuffer interfaceVertices;
    GlBuffer interfaceIndices;
    // Counted in vertices, and the next one in indices, so both are multiplied by the element size
    // when storage is allocated.
    std::size_t interfaceVertexCapacity = 0;
    std::size_t interfaceIndexCapacity = 0;

    // The 3D scene's own target when it is drawn below the window's size,
    // stretched over the window before the interface goes on top.
    GlFramebuffer sceneTarget;
    GlTexture sceneColor;
    GlRenderbuffer sceneDepth;
    int targetWidth = 0, targetHeight = 0;
    RenderScaleGovernor governor;
    GraphicsQuality lastQuality = GraphicsQuality::Auto;
    // Mesa's software rasteriser or the like: no scale below the full one
    // pays there.
    bool software = false;

    long frame = 0;
    // Zero until the first Render and at least 1 afterwards; ReadPixels relies on this to tell
    // whether there is a picture.
    int width = 0, height = 0;

    // Counting pixels (Renderer::SetCountPixels): one occlusion query,
    // begun and read back around each part of the frame.
    bool countPixels = false;
    GlQuery pixelQuery;
    // Runs `draw`, adding the pixels it drew to `into` when counting.
    template <typename Draw>
    void Counted(long& into, Draw&& draw);

    // The scale to draw this frame's scene at, as the quality asks.
    float ChooseScale(const GraphicsSettings& graphics);
    // Makes the scene's target `w` x `h` pixels (once per size).
    void ReserveTarget(int w, int h);
    // Draws the scene's target over the whole window.
    void StretchScene(Stats& stats);

    void SetupArrays();
    void ReserveQuads(std::uint32_t quads);
    void BeginCameraPass(const RenderSettings& settings, const Camera& camera, float shade);
    const GlProgram& UseMeshProgram(unsigned features);
    const GlProgram& UseQuadProgram(unsigned features);
    // `shade` multiplies every colour the camera draws (DrawList2D::sceneShade).
    void DrawCamera(World& world, const Camera& camera, const TextureStore* store, float shade,
                    Stats& stats);
    void DrawMesh(const RenderQueue::MeshDraw& draw, const TextureStore* store, Stats& stats);
    // Draws the batchable opaque meshes as one batch; false (nothing drawn)
    // when there are too few of them to be worth it.
    bool DrawBatch(const std::vector<RenderQueue::MeshDraw>& draws, Stats& stats);
    void DrawQuads(std::uint32_t first, std::uint32_t count, Stats& stats);
    void DrawInterface(World& world, const TextureStore* store, Stats& stats);
};

template <typename Draw>
void GlRenderer::Impl::Counted(long& into, Draw&& draw) {
    if (!countPixels) {
        draw();
        return;
    }
    if (!pixelQuery) pixelQuery = GlQuery::Generate();
    glBeginQuery(GL_SAMPLES_PASSED, pixelQuery.id());
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint pixels = 0;
    glGetQueryObjectuiv(pixelQuery.id(), GL_QUERY_RESULT, &pixels);
    into += static_cast<long>(pixels);
}

namespace {

// One vertex attribute: its slot, component count and type, and where it
// lies in the vertex.
struct Attribute {
    GLuint slot;
    GLint components;
    GLenum type;
    bool normalized;
    std::size_t offset;
};

// Makes a vertex array over a fresh vertex and index buffer, with
// `attributes` read from vertices `stride` bytes apart; leaves it bound.
void MakeVertexArray(GlVertexArray& array, GlBuffer& vertices, GlBuffer& indices, GLsizei stride,
                     std::initializer_list<Attribute> attributes) {
    array = GlVertexArray::Generate();
    vertices = GlBuffer::Generate();
    indices = GlBuffer::Generate();
    glBindVertexArray(array.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
    // The index buffer binding is stored in the vertex array, so the array has to be bound by now.
    // From then on, binding the array brings its index buffer along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.slot);
        // This captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so later
        // draws need only the vertex array. Uploads still have to bind the vertex buffer
        // themselves.
        glVertexAttribPointer(a.slot, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              stride, ByteOffset(a.offset));
    }
}

}  // namespace

void GlRenderer::Impl::SetupArrays() {
    using QuadVertex = RenderQueue::QuadVertex;
    // Colours are normalised bytes here, so 255 reaches the shader as 1.0; the batch and interface
    // arrays below use floats.
    MakeVertexArray(quadArray, quadVertices, quadIndices, sizeof(QuadVertex),
                    {{kPositionSlot, 3, GL_FLOAT, false, offsetof(QuadVertex, x)},
                     {kUvSlot, 2, GL_FLOAT, false, offsetof(QuadVertex, u)},
                     {kColorSlot, 4, GL_UNSIGNED_BYTE, true, offsetof(QuadVertex, r)}});
    // MakeVertexArray binds through GL directly, so the cache is told before ReserveQuads asks it
    // for this array.
    state.vertexArray = quadArray.id();
    ReserveQuads(kInitialQuads);

    // No storage is allocated for the batch yet: its capacities start at 0, so the first DrawBatch
    // that has data allocates it.
    MakeVertexArray(batchArray, batchVertexBuffer, batchIndexBuffer, sizeof(BatchVertex),
                    {{kPositionSlot, 3, GL_FLOAT, false, offsetof(BatchVertex, x)},
                     {kNormalSlot, 4, GL_FLOAT, false, offsetof(BatchVertex, nx)},
                     {kColorSlot, 4, GL_FLOAT, false, offsetof(BatchVertex, r)}});

    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    MakeVertexArray(interfaceArray, interfaceVertices, interfaceIndices, stride,
                    {{kPositionSlot, 2, GL_FLOAT, false, offsetof(Vertex2D, x)},
                     {kUvSlot, 2, GL_FLOAT, false, offsetof(Vertex2D, u)},
                     {kColorSlot, 4, GL_FLOAT, false, offsetof(Vertex2D, color)}});
    interfaceVertexCapacity = kInitialInterfaceVertices;
    // Six indices for every four vertices, as a quad needs: 8192 vertices go with 12288 indices.
    interfaceIndexCapacity = kInitialInterfaceVertices * 3 / 2;
    // Both allocations go to the interface's buffers because MakeVertexArray left them bound; they
    // must come before the array is unbound below.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interfaceVertexCapacity * stride),
                 nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(interfaceIndexCapacity * sizeof(std::uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
    state.vertexArray = 0;
}

// Makes room for at least this many quads. Growing replaces the storage and loses the vertices in
// it, so call it before uploading. From a capacity of 4096, a need of 5000 gives 8192 and a need
// of 10000 gives 10000.
void GlRenderer::Impl::ReserveQuads(std::uint32_t quads) {
    if (quads <= quadCapacity) return;
    const std::uint32_t capacity = std::max({quads, quadCapacity * 2, kInitialQuads});
    std::vector<std::uint32_t> pattern(static_cast<std::size_t>(capacity) * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        // Quad 2 starts at vertex 8 and gets the triangles 8, 9, 10 and 8, 10, 11, so its corners
        // must be stored in order around the edge.
        const std::uint32_t v = q * 4;
        std::uint32_t* i = &pattern[static_cast<std::size_t>(q) * 6];
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    // Without the quad array bound, the new index data would land in the index buffer of whichever
    // array was bound last.
    state.BindVertexArray(quadArray.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(pattern.size() * sizeof(std::uint32_t)), pattern.data(),
                 GL_STATIC_DRAW);
    // Binding the vertex array does not restore GL_ARRAY_BUFFER, so the vertex buffer is bound by
    // hand.
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices.id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(capacity * 4 * sizeof(RenderQueue::QuadVertex)), nullptr,
                 GL_STREAM_DRAW);
    quadCapacity = capacity;
}

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    // epoxy reports 0 when no context is current.
    const int version = epoxy_gl_version();
    if (version < 33 || !epoxy_is_desktop_gl()) {
        Log::Error(version == 0
                       ? "renderer: no current OpenGL context"
                       : "renderer: OpenGL 3.3 is needed, the context offers " +
                             std::to_string(version / 10) + "." + std::to_string(version % 10) +
                             (epoxy_is_desktop_gl() ? "" : " ES"));
        return nullptr;
    }
    std::string error;
    auto programs = GlProgramSet::Build(&error);
    if (!programs) {
        Log::Error("renderer: shaders do not build: " + error);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(std::move(*programs));
    impl->SetupArrays();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "";
    impl->software = IsSoftwareRenderer(rendererName);
    Log::Info("renderer: " + rendererName +
              (impl->software ? " rasterises in software: the scene is drawn at the window's "
                                "size at every quality"
                              : ": the scene's scale follows the graphics quality"));
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
GlRenderer::~GlRenderer() = default;

float GlRenderer::Impl::ChooseScale(const GraphicsSettings& graphics) {
    if (graphics.quality != lastQuality) {
        lastQuality = graphics.quality;
        governor.Reset();
    }
    const bool fullOnly = software && !graphics.scaleOnSoftware;
    if (const auto fixed = FixedRenderScale(graphics.quality, fullOnly)) return *fixed;
    return governor.scale();
}

void GlRenderer::Impl::ReserveTarget(int w, int h) {
    if (sceneTarget && w == targetWidth && h == targetHeight) return;
    if (!sceneTarget) {
        sceneTarget = GlFramebuffer::Generate();
        sceneColor = GlTexture::Generate();
        sceneDepth = GlRenderbuffer::Generate();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    textures.BeginFrame();
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("renderer: the scene's own target is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetWidth = w;
    targetHeight = h;
}

void GlRenderer::Impl::StretchScene(Stats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // One quad in clip space over the whole window, drawn as it is: no
    // depth, no blending (a software rasteriser then only samples).
    using QuadVertex = RenderQueue::QuadVertex;
    const QuadVertex corners[4] = {
        {-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
    state.BindVertexArray(quadArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices.id());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(corners), corners);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    state.Cull(false);
    state.UseProgram(programs.stretch().id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor.id());
    DrawQuads(0, 1, stats);
    // The texture cache's idea of what is bound is no longer true.
    textures.BeginFrame();
}

void GlRenderer::Render(World& world) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    Impl& g = *impl_;
    stats_ = {};
    ++g.frame;
    g.countPixels = countPixels_;
    GraphicsSettings& graphics = world.Service<GraphicsSettings>();
    const float scale = g.ChooseScale(graphics);
    if (scale != graphics.renderScale) {
        Log::Info("renderer: the scene at " + std::to_string(std::lround(scale * 100.0f)) +
                  " % of the window's size (" + std::string(QualityName(graphics.quality)) + ")");
    }
    graphics.renderScale = scale;
    g.queue.SetParticleShare(ParticleShare(graphics.quality, scale));
    const Screen& screen = world.Service<Screen>();
    g.width = std::max(screen.width, 1);
    g.height = std::max(screen.height, 1);
    // The interface as it stands after every hook of the frame; building it
    // may add glyphs to the texture store, so it comes first.
    if (DrawList2D* list = world.FindService<DrawList2D>()) list->Refresh();
    const TextureStore* store = world.FindService<TextureStore>();

    // Whatever else used the context may have left its own state behind.
    g.state.Reset();
    g.textures.BeginFrame();
    glViewport(0, 0, g.width, g.height);
    stats_.viewportWidth = g.width;
    stats_.viewportHeight = g.height;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);

    g.cameras.clear();
    if (const RenderRegistry* registry = world.FindService<RenderRegistry>()) {
        for (Camera* camera : registry->cameras()) {
            g.cameras.push_back({camera->depth, static_cast<int>(g.cameras.size()), camera});
        }
    }
    std::sort(g.cameras.begin(), g.cameras.end(), [](const auto& a, const auto& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    if (g.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Below the full scale the cameras draw into the scene's own target,
    // which is then stretched over the window.
    const int sceneWidth = std::max(static_cast<int>(std::lround(g.width * scale)), 1);
    const int sceneHeight = std::max(static_cast<int>(std::lround(g.height * scale)), 1);
    const bool scaled = !g.cameras.empty() && (sceneWidth < g.width || sceneHeight < g.height);
    if (scaled) {
        g.ReserveTarget(sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, g.sceneTarget.id());
        glViewport(0, 0, sceneWidth, sceneHeight);
    }
    stats_.sceneWidth = scaled ? sceneWidth : g.width;
    stats_.sceneHeight = scaled ? sceneHeight : g.height;
    const DrawList2D* interface = world.FindService<DrawList2D>();
    const float shade = interface ? interface->sceneShade() : 1.0f;
    for (const Impl::CameraSlot& slot : g.cameras)
        g.DrawCamera(world, *slot.camera, store, shade, stats_);
    if (scaled) g.StretchScene(stats_);
    g.Counted(stats_.interfacePixels, [&] { g.DrawInterface(world, store, stats_); });
    if (g.frame % kSweepInterval == 0) g.meshes.Sweep(g.frame);
    if (graphics.quality == GraphicsQuality::Auto) {
        // What the frame cost to draw, the GPU's part included (a software
        // rasteriser's threads are the GPU here); the swap's wait for the
        // display stays out of it.
        glFinish();
        const auto ended = Clock::now();
        const double since = std::chrono::duration<double>(started.time_since_epoch()).count();
        g.governor.AddFrame(since, std::chrono::duration<double>(ended - started).count(),
                            graphics.framePeriod);
    }
}

void GlRenderer::Impl::BeginCameraPass(const RenderSettings& settings, const Camera& camera,
                                       float shade) {
    ++pass.id;
    pass.fogged = settings.fog;
    pass.shade = shade;
    pass.viewProj = camera.projectionMatrix() * camera.viewMatrix();
    const Vector3 forward = camera.transform().forward();
    const float offset = -Vector3::Dot(forward, camera.transform().position());
    std::copy_n(std::data({forward.x, forward.y, forward.z, offset}), 4, pass.depthPlane);
    pass.fog[0] = settings.fogStart;
    pass.fog[1] = 1.0f / std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    const Color& fc = settings.fogColor;
    std::copy_n(std::data({fc.r * shade, fc.g * shade, fc.b * shade}), 3, pass.fogColor);
    const Vector3 toLight = -settings.lightDirection.normalized();
    std::copy_n(std::data({toLight.x, toLight.y, toLight.z}), 3, pass.toLight);
    const Color& lc = settings.lightColor;
    std::copy_n(std::data({lc.r, lc.g, lc.b}), 3, pass.lightColor);
    const Color& ac = settings.ambientColor;
    std::copy_n(std::data({ac.r, ac.g, ac.b}), 3, pass.ambient);
}

const GlProgram& GlRenderer::Impl::UseMeshProgram(unsigned features) {
    if (pass.fogged) features |= Programs::kFogged;
    Programs::Variant& v = programs.mesh(features);
    state.UseProgram(v.program.id());
    if (v.pass != pass.id) {
        v.pass = pass.id;
        const GlProgram& p = v.program;
        glUniformMatrix4fv(p.location(Programs::kMeshViewProj), 1, GL_FALSE, pass.viewProj.m);
        glUniform3fv(p.location(Programs::kMeshToLight), 1, pass.toLight);
        glUniform3fv(p.location(Programs::kMeshLightColor), 1, pass.lightColor);
        glUniform3fv(p.location(Programs::kMeshAmbient), 1, pass.ambient);
        glUniform4fv(p.location(Programs::kMeshDepthPlane), 1, pass.depthPlane);
        glUniform2fv(p.location(Programs::kMeshFog), 1, pass.fog);
        glUniform3fv(p.location(Programs::kMeshFogColor), 1, pass.fogColor);
        glUniform1f(p.location(Programs::kMeshShade), pass.shade);
    }
    return v.program;
}

const GlProgram& GlRenderer::Impl::UseQuadProgram(unsigned features) {
    if (pass.fogged) features |= Programs::kFogged;
    Programs::Variant& v = programs.quad(features);
    state.UseProgram(v.program.id());
    if (v.pass != pass.id) {
        v.pass = pass.id;
        const GlProgram& p = v.program;
        glUniformMatrix4fv(p.location(Programs::kQuadViewProj), 1, GL_FALSE, pass.viewProj.m);
        glUniform4fv(p.location(Programs::kQuadDepthPlane), 1, pass.depthPlane);
        glUniform2fv(p.location(Programs::kQuadFog), 1, pass.fog);
        glUniform3fv(p.location(Programs::kQuadFogColor), 1, pass.fogColor);
        glUniform1f(p.location(Programs::kQuadShade), pass.shade);
    }
    return v.program;
}

void GlRenderer::Impl::DrawCamera(World& world, const Camera& camera, const TextureStore* store,
                                  float shade, Stats& stats) {
    const RenderSettings& settings = world.Service<RenderSettings>();
    queue.Build(world, camera);
    glDepthMask(GL_TRUE);
    switch (camera.clearMode) {
        case Camera::ClearMode::Sky: {
            // The sky is drawn over every pixel the meshes leave, so the
            // colour need not be cleared first (a whole-screen pass saved).
            if (queue.sky().quadCount > 0) {
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            const Color c = RenderSettings::Gradient(settings.sky).horizon;
            glClearColor(c.r * shade, c.g * shade, c.b * shade, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearMode::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r * shade, c.g * shade, c.b * shade, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }

    const auto quads = static_cast<std::uint32_t>(queue.quadCount());
    if (quads > 0) {
        ReserveQuads(quads);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertices.id());
        glBufferSubData(
            GL_ARRAY_BUFFER, 0,
            static_cast<GLsizeiptr>(queue.quadVertices().size() * sizeof(RenderQueue::QuadVertex)),
            queue.quadVertices().data());
    }
    BeginCameraPass(settings, camera, shade);

    // The sky first, with no depth test: a software rasteriser fills such
    // screen-aligned cells on a fast path that tests and shades nothing per
    // pixel, cheaper than leaving them to the depth test after the meshes.
    if (queue.sky().quadCount > 0) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        state.UseProgram(programs.sky().id());
        glUniform1f(programs.sky().location(0), pass.shade);
        state.Cull(false);
        state.BindVertexArray(quadArray.id());
        Counted(stats.skyPixels,
                [&] { DrawQuads(queue.sky().firstQuad, queue.sky().quadCount, stats); });
        glDepthMask(GL_TRUE);
    }

    // Opaque meshes: the small ones in one batch first, then the rest
    // nearest first.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    Counted(stats.opaquePixels, [&] {
        const bool batched = DrawBatch(queue.opaque(), stats);
        for (const RenderQueue::MeshDraw& draw : queue.opaque()) {
            if (!(batched && Batchable(draw))) DrawMesh(draw, store, stats);
        }
    });

    // Transparent things, farthest first, tested against but not writing depth.
    if (!queue.transparent().empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        Counted(stats.transparentPixels, [&] {
            for (const RenderQueue::Item& item : queue.transparent()) {
                if (item.isMesh) {
                    DrawMesh(queue.transparentMeshes()[item.index], store, stats);
                    continue;
                }
                const RenderQueue::Run& run = queue.runs()[item.index];
                const bool textured = run.texture != kWhiteTexture;
                UseQuadProgram(textured ? Programs::kTextured : 0u);
                state.Cull(false);
                state.BindVertexArray(quadArray.id());
                if (textured) textures.Bind(store, run.texture, stats.textureUploads);
                DrawQuads(run.firstQuad, run.quadCount, stats);
            }
        });
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawMesh(const RenderQueue::MeshDraw& draw, const TextureStore* store,
                                Stats& stats) {
    const Material& material = *draw.material;
    const bool textured = material.texture != kWhiteTexture;
    const GlProgram& p = UseMeshProgram(textured ? Programs::kTextured : 0u);
    const int uploadsBefore = stats.meshUploads;
    const GlMeshCache::Handle mesh = meshes.Prepare(*draw.mesh, frame, stats.meshUploads);
    // A higher upload count shows that Prepare had GL work to do and changed the binding behind
    // the cache. The line counts on the new array having been left bound; if it was not, the next
    // call would skip a bind that is needed.
    if (stats.meshUploads != uploadsBefore) state.vertexArray = mesh.vertexArray;
    state.BindVertexArray(mesh.vertexArray);
    state.Cull(!material.doubleSided);
    // Our front faces run clockwise on screen; a mirrored mesh's run the other way.
    state.FrontFace(draw.mirrored ? GL_CCW : GL_CW);
    if (textured) textures.Bind(store, material.texture, stats.textureUploads);
    // These four uniforms belong to the draw and not to the pass, so they are set every time, even
    // when the program has not changed.
    glUniformMatrix4fv(p.location(Programs::kMeshModel), 1, GL_FALSE, draw.model.m);
    glUniformMatrix3fv(p.location(Programs::kMeshNormalMatrix), 1, GL_FALSE,
                       draw.normalMatrix.data());
    glUniform4f(p.location(Programs::kMeshColor), material.color.r, material.color.g,
                material.color.b, material.color.a);
    glUniform1f(p.location(Programs::kMeshLit), material.lit ? 1.0f : 0.0f);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshDraws;
    stats.triangles += mesh.indexCount / 3;
}

// Walks the list twice: once to count, so that a scene with too few candidates costs no
// transforms, and once to fill the arrays. The order of the list is kept within the batch.
bool GlRenderer::Impl::DrawBatch(const std::vector<RenderQueue::MeshDraw>& draws, Stats& stats) {
    // This local count hides the member of the same name, the mesh cache, which the batch does not
    // use.
    std::size_t meshes = 0;
    for (const RenderQueue::MeshDraw& draw : draws)
        meshes += Batchable(draw) ? 1 : 0;
    if (meshes < kMinBatchMeshes) return false;

    batchVertices.clear();
    batchIndices.clear();
    for (const RenderQueue::MeshDraw& draw : draws) {
        if (!Batchable(draw)) continue;
        const Material& material = *draw.material;
        const Color& c = material.color;
        const float lit = material.lit ? 1.0f : 0.0f;
        const std::array<float, 9>& n = draw.normalMatrix;  // column by column
        // Indices in a mesh count from its own first vertex, so they are shifted by what is
        // already in the batch: after a mesh of 24 vertices, index 3 becomes 27.
        const auto base = static_cast<std::uint32_t>(batchVertices.size());
        for (const Mesh::Vertex& v : draw.mesh->vertices()) {
            const Vector3 p = draw.model.MultiplyPoint3x4(v.position);
            const Vector3 m = v.normal;
            // The normal is multiplied by the matrix written out by columns, so x takes elements
            // 0, 3 and 6. Its length may be off afterwards; the vertex shader normalises it.
            batchVertices.push_back({p.x, p.y, p.z, n[0] * m.x + n[3] * m.y + n[6] * m.z,
                                     n[1] * m.x + n[4] * m.y + n[7] * m.z,
                                     n[2] * m.x + n[5] * m.y + n[8] * m.z, lit, c.r, c.g, c.b,
                                     c.a});
        }
        // A mirrored mesh's triangles run the other way round: turn them back.
        const std::vector<std::uint32_t>& indices = draw.mesh->indices();
        // Written as i + 2 < size so that an empty list does not wrap around below zero and an
        // incomplete last triangle is left out.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            batchIndices.push_back(base + indices[i]);
            // A mirrored triangle 0, 1, 2 goes in as 0, 2, 1, which lets one front-face setting
            // serve the whole batch.
            batchIndices.push_back(base + indices[draw.mirrored ? i + 2 : i + 1]);
            batchIndices.push_back(base + indices[draw.mirrored ? i + 1 : i + 2]);
        }
        ++stats.meshDraws;
    }

    // Must precede the index uploads below, which reach the batch's index buffer only through its
    // vertex array.
    state.BindVertexArray(batchArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffer.id());
    const std::size_t vertexBytes = batchVertices.size() * sizeof(BatchVertex);
    const std::size_t indexBytes = batchIndices.size() * sizeof(std::uint32_t);
    // Growing gives the buffer new storage; otherwise it is overwritten.
    if (vertexBytes > batchVertexCapacity) {
        // Doubling keeps reallocation rare: with 8000 bytes held and 10000 needed, the buffer
        // grows to 16000.
        batchVertexCapacity = std::max(vertexBytes, batchVertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertexCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    if (indexBytes > batchIndexCapacity) {
        batchIndexCapacity = std::max(indexBytes, batchIndexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndexCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), batchVertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    batchIndices.data());

    // The returned program is ignored because model matrix, colour and lit flag are already in the
    // vertices.
    UseMeshProgram(Programs::kBatched);
    state.Cull(true);
    state.FrontFace(GL_CW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(batchIndices.size() / 3);
    return true;
}

// Draws a range of the streamed quads with the program in use; the caller must have bound the quad
// array. Starting at quad 10 means skipping 10 * 6 * 4 = 240 bytes of indices.
void GlRenderer::Impl::DrawQuads(std::uint32_t first, std::uint32_t count, Stats& stats) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   ByteOffset(static_cast<std::size_t>(first) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.quadRuns;
    stats.triangles += static_cast<long>(count) * 2;
}

void GlRenderer::Impl::DrawInterface(World& world, const TextureStore* store, Stats& stats) {
    const DrawList2D* list = world.FindService<DrawList2D>();
    if (!list || list->commands().empty()) return;
    const auto& vertices = list->vertices();
    const auto& indices = list->indices();

    state.BindVertexArray(interfaceArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices.id());
    if (vertices.size() > interfaceVertexCapacity) {
        interfaceVertexCapacity = std::max(vertices.size(), interfaceVertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(interfaceVertexCapacity * sizeof(Vertex2D)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (indices.size() > interfaceIndexCapacity) {
        interfaceIndexCapacity = std::max(indices.size(), interfaceIndexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(interfaceIndexCapacity * sizeof(std::uint32_t)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                    vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data());

    // A pass of its own: screen pixels, no fog.
    ++pass.id;
    pass.fogged = false;
    pass.shade = 1.0f;
    pass.viewProj =
        Matrix4x4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    state.Cull(false);
    bool scissor = false;
    for (const DrawList2D::Command& command : list->commands()) {
        if (command.indexCount == 0) continue;
        if (command.clipped) {
            const int x0 = static_cast<int>(std::floor(command.clip.x));
            const int y0 = static_cast<int>(std::floor(command.clip.y));
            const int x1 = static_cast<int>(std::ceil(command.clip.x + command.clip.width));
            const int y1 = static_cast<int>(std::ceil(command.clip.y + command.clip.height));
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        const bool textured = command.texture != kWhiteTexture;
        UseQuadProgram(textured ? Programs::kTextured : 0u);
        if (textured) textures.Bind(store, command.texture, stats.textureUploads);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
            ByteOffset(static_cast<std::size_t>(command.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.interfaceDraws;
        stats.triangles += command.indexCount / 3;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

// Copies the lower-left viewport-sized part of the framebuffer bound for reading, so call it while
// the picture is still there. Before the first Render it returns an empty image.
Image GlRenderer::ReadPixels() {
    const Impl& g = *impl_;
    if (g.width <= 0 || g.height <= 0) return {};
    Image picture(g.width, g.height);
    std::vector<std::uint8_t> rows(picture.rgba.size());
    // Rows are written without padding, as the stride of four bytes per pixel below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom up; ours from the top down.
    const std::size_t stride = static_cast<std::size_t>(g.width) * 4;
    for (int y = 0; y < g.height; ++y) {
        // With a height of 3, the top row y = 0 comes from GL's row 2.
        std::copy_n(&rows[static_cast<std::size_t>(g.height - 1 - y) * stride], stride,
                    picture.pixel(0, y));
    }
    return picture;
}

}  // namespace pw
