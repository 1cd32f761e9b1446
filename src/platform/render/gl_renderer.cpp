#include "platform/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/gl_mesh_cache.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/gl_texture_cache.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_settings.hpp"

namespace pw {
namespace {

// Attribute slots shared by both programs.
constexpr GLuint kPositionSlot = 0, kNormalSlot = 1, kUvSlot = 2, kColorSlot = 3;
static_assert(kNormalSlot == 1, "GlMeshCache binds normals to slot 1");

// How often unused mesh copies are looked for, in frames.
constexpr long kSweepInterval = 300;
// Quads the quad buffers hold at first; they double when a frame needs more.
constexpr std::uint32_t kInitialQuads = 4096;
constexpr std::size_t kInitialInterfaceVertices = 8192;

// ---- Lit and unlit meshes --------------------------------------------------
// Lighting is worked out per vertex and handed on flat, so each triangle
// shows the one colour its face normal gives it (the game's flat look) and a
// pixel costs almost nothing. Double-sided faces seen from behind use the
// back colour (lit as if their normal were reversed).
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uDepthPlane;
flat out vec4 vFront;
flat out vec4 vBack;
out vec2 vUv;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = uNormalMatrix * aNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    float d = dot(n, uToLight);
    vec3 front = mix(vec3(1.0), uAmbient + uLightColor * max(d, 0.0), uLit);
    vec3 back = mix(vec3(1.0), uAmbient + uLightColor * max(-d, 0.0), uLit);
    vFront = vec4(uColor.rgb * front, uColor.a);
    vBack = vec4(uColor.rgb * back, uColor.a);
    vUv = aUv;
    vDepth = dot(uDepthPlane.xyz, world.xyz) + uDepthPlane.w;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
flat in vec4 vFront;
flat in vec4 vBack;
in vec2 vUv;
in float vDepth;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = gl_FrontFacing ? vFront : vBack;
    if (uTextured) c *= texture(uTexture, vUv);
    float f = uFog.z * clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    oColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

enum MeshUniform : std::size_t {
    kMeshViewProj,
    kMeshModel,
    kMeshNormalMatrix,
    kMeshColor,
    kMeshLit,
    kMeshToLight,
    kMeshLightColor,
    kMeshAmbient,
    kMeshDepthPlane,
    kMeshTexture,
    kMeshTextured,
    kMeshFog,
    kMeshFogColor,
};
const std::vector<std::string> kMeshUniformNames = {
    "uViewProj", "uModel",     "uNormalMatrix", "uColor",   "uLit",
    "uToLight",  "uLightColor", "uAmbient",     "uDepthPlane", "uTexture",
    "uTextured", "uFog",        "uFogColor"};

// ---- Coloured, textured quads: sprites, lines, particles, sky, interface ----
constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uDepthPlane;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vDepth = dot(uDepthPlane.xyz, aPosition) + uDepthPlane.w;
}
)";

constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uTextured) c *= texture(uTexture, vUv);
    float f = uFog.z * clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    oColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

enum QuadUniform : std::size_t {
    kQuadViewProj,
    kQuadDepthPlane,
    kQuadTexture,
    kQuadTextured,
    kQuadFog,
    kQuadFogColor,
};
const std::vector<std::string> kQuadUniformNames = {"uViewProj", "uDepthPlane", "uTexture",
                                                    "uTextured", "uFog",        "uFogColor"};

static_assert(sizeof(Vertex2D) == 32 && offsetof(Vertex2D, u) == 8 &&
                  offsetof(Vertex2D, color) == 16,
              "interface vertices go to the GPU as they are");
static_assert(sizeof(RenderQueue::QuadVertex) == 24);

const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Only what changes between draws is tracked; everything else is set where
// a pass begins.
struct StateCache {
    GLuint program = ~0u;
    GLuint vertexArray = ~0u;
    int cull = -1;
    GLenum frontFace = 0;

    void Reset() { *this = {}; }
    void UseProgram(GLuint id) {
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

}  // namespace

struct GlRenderer::Impl {
    GlProgram meshProgram;
    GlProgram quadProgram;
    GlMeshCache meshes;
    GlTextureCache textures;
    RenderQueue queue;
    StateCache state;
    std::vector<std::pair<float, Camera*>> cameras;  // this frame's, by depth

    // World-space quads and the sky: vertices streamed each frame, indices
    // a fixed pattern of two triangles per quad.
    GlVertexArray quadArray;
    GlBuffer quadVertices;
    GlBuffer quadIndices;
    std::uint32_t quadCapacity = 0;

    // The interface: its draw list's vertices and indices as they are.
    GlVertexArray interfaceArray;
    GlBuffer interfaceVertices;
    GlBuffer interfaceIndices;
    std::size_t interfaceVertexCapacity = 0;
    std::size_t interfaceIndexCapacity = 0;

    long frame = 0;
    int width = 0, height = 0;

    void SetupArrays();
    void ReserveQuads(std::uint32_t quads);
    void DrawCamera(World& world, const Camera& camera, const TextureStore* store, Stats& stats);
    void DrawMesh(const RenderQueue::MeshDraw& draw, const TextureStore* store, Stats& stats);
    void DrawQuads(std::uint32_t first, std::uint32_t count, Stats& stats);
    void DrawInterface(World& world, const TextureStore* store, Stats& stats);
};

void GlRenderer::Impl::SetupArrays() {
    quadArray = GlVertexArray::Generate();
    quadVertices = GlBuffer::Generate();
    quadIndices = GlBuffer::Generate();
    glBindVertexArray(quadArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices.id());
    constexpr auto quadStride = static_cast<GLsizei>(sizeof(RenderQueue::QuadVertex));
    glEnableVertexAttribArray(kPositionSlot);
    glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, quadStride,
                          ByteOffset(offsetof(RenderQueue::QuadVertex, x)));
    glEnableVertexAttribArray(kUvSlot);
    glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, quadStride,
                          ByteOffset(offsetof(RenderQueue::QuadVertex, u)));
    glEnableVertexAttribArray(kColorSlot);
    glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, quadStride,
                          ByteOffset(offsetof(RenderQueue::QuadVertex, r)));
    ReserveQuads(kInitialQuads);

    interfaceArray = GlVertexArray::Generate();
    interfaceVertices = GlBuffer::Generate();
    interfaceIndices = GlBuffer::Generate();
    glBindVertexArray(interfaceArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, interfaceIndices.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(kPositionSlot);
    glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(kUvSlot);
    glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(kColorSlot);
    glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(Vertex2D, color)));
    interfaceVertexCapacity = kInitialInterfaceVertices;
    interfaceIndexCapacity = kInitialInterfaceVertices * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interfaceVertexCapacity * stride),
                 nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(interfaceIndexCapacity * sizeof(std::uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void GlRenderer::Impl::ReserveQuads(std::uint32_t quads) {
    if (quads <= quadCapacity) return;
    const std::uint32_t capacity = std::max({quads, quadCapacity * 2, kInitialQuads});
    std::vector<std::uint32_t> pattern(static_cast<std::size_t>(capacity) * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        const std::uint32_t v = q * 4;
        std::uint32_t* i = &pattern[static_cast<std::size_t>(q) * 6];
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    state.BindVertexArray(quadArray.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(pattern.size() * sizeof(std::uint32_t)), pattern.data(),
                 GL_STATIC_DRAW);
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
        Log::Error(version == 0 ? "renderer: no current OpenGL context"
                                : "renderer: OpenGL 3.3 is needed, the context offers " +
                                      std::to_string(version / 10) + "." +
                                      std::to_string(version % 10) +
                                      (epoxy_is_desktop_gl() ? "" : " ES"));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::string error;
    auto mesh = GlProgram::Build(kMeshVertex, kMeshFragment, kMeshUniformNames, &error);
    auto quad = mesh ? GlProgram::Build(kQuadVertex, kQuadFragment, kQuadUniformNames, &error)
                     : std::nullopt;
    if (!mesh || !quad) {
        Log::Error("renderer: shaders do not build: " + error);
        return nullptr;
    }
    impl->meshProgram = std::move(*mesh);
    impl->quadProgram = std::move(*quad);
    // Both programs sample texture unit 0.
    glUseProgram(impl->meshProgram.id());
    glUniform1i(impl->meshProgram.location(kMeshTexture), 0);
    glUseProgram(impl->quadProgram.id());
    glUniform1i(impl->quadProgram.location(kQuadTexture), 0);
    glUseProgram(0);
    impl->SetupArrays();
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(World& world) {
    Impl& g = *impl_;
    stats_ = {};
    ++g.frame;
    const Screen& screen = world.Service<Screen>();
    g.width = std::max(screen.width, 1);
    g.height = std::max(screen.height, 1);
    const TextureStore* store = world.FindService<TextureStore>();

    // Whatever else used the context may have left its own state behind.
    g.state.Reset();
    g.textures.BeginFrame();
    glViewport(0, 0, g.width, g.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);

    g.cameras.clear();
    if (const RenderRegistry* registry = world.FindService<RenderRegistry>()) {
        for (Camera* camera : registry->cameras()) g.cameras.emplace_back(camera->depth, camera);
    }
    // Equal depths keep their registration order.
    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (g.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const auto& [depth, camera] : g.cameras) g.DrawCamera(world, *camera, store, stats_);
    g.DrawInterface(world, store, stats_);
    if (g.frame % kSweepInterval == 0) g.meshes.Sweep(g.frame);
}

void GlRenderer::Impl::DrawCamera(World& world, const Camera& camera, const TextureStore* store,
                                  Stats& stats) {
    const RenderSettings& settings = world.Service<RenderSettings>();
    glDepthMask(GL_TRUE);
    switch (camera.clearMode) {
        case Camera::ClearMode::Sky: {
            const Color c = RenderSettings::Gradient(settings.sky).horizon;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearMode::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }

    queue.Build(world, camera);
    const auto quads = static_cast<std::uint32_t>(queue.quadCount());
    if (quads > 0) {
        ReserveQuads(quads);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertices.id());
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(queue.quadVertices().size() *
                                                sizeof(RenderQueue::QuadVertex)),
                        queue.quadVertices().data());
    }

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    const Vector3 forward = camera.transform().forward();
    const float depthPlane[4] = {forward.x, forward.y, forward.z,
                                 -Vector3::Dot(forward, camera.transform().position())};
    const float fogRange = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    const float fog[3] = {settings.fogStart, 1.0f / fogRange, settings.fog ? 1.0f : 0.0f};
    const Vector3 toLight = -settings.lightDirection.normalized();

    // Opaque meshes, nearest first.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    state.UseProgram(meshProgram.id());
    glUniformMatrix4fv(meshProgram.location(kMeshViewProj), 1, GL_FALSE, viewProj.m);
    glUniform3f(meshProgram.location(kMeshToLight), toLight.x, toLight.y, toLight.z);
    glUniform3f(meshProgram.location(kMeshLightColor), settings.lightColor.r,
                settings.lightColor.g, settings.lightColor.b);
    glUniform3f(meshProgram.location(kMeshAmbient), settings.ambientColor.r,
                settings.ambientColor.g, settings.ambientColor.b);
    glUniform4fv(meshProgram.location(kMeshDepthPlane), 1, depthPlane);
    glUniform3fv(meshProgram.location(kMeshFog), 1, fog);
    glUniform3f(meshProgram.location(kMeshFogColor), settings.fogColor.r, settings.fogColor.g,
                settings.fogColor.b);
    for (const RenderQueue::MeshDraw& draw : queue.opaque()) DrawMesh(draw, store, stats);

    // The sky fills what the opaque meshes left, at the far plane.
    state.UseProgram(quadProgram.id());
    if (queue.sky().quadCount > 0) {
        glUniformMatrix4fv(quadProgram.location(kQuadViewProj), 1, GL_FALSE,
                           Matrix4x4::Identity().m);
        glUniform3f(quadProgram.location(kQuadFog), 0, 0, 0);
        glUniform1i(quadProgram.location(kQuadTextured), 0);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        state.Cull(false);
        state.BindVertexArray(quadArray.id());
        DrawQuads(queue.sky().firstQuad, queue.sky().quadCount, stats);
        glDepthFunc(GL_LESS);
    }
    if (queue.transparent().empty()) {
        glDepthMask(GL_TRUE);
        return;
    }

    // Transparent things, farthest first, tested against but not writing depth.
    glUniformMatrix4fv(quadProgram.location(kQuadViewProj), 1, GL_FALSE, viewProj.m);
    glUniform4fv(quadProgram.location(kQuadDepthPlane), 1, depthPlane);
    glUniform3fv(quadProgram.location(kQuadFog), 1, fog);
    glUniform3f(quadProgram.location(kQuadFogColor), settings.fogColor.r, settings.fogColor.g,
                settings.fogColor.b);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const RenderQueue::Item& item : queue.transparent()) {
        if (item.isMesh) {
            state.UseProgram(meshProgram.id());
            DrawMesh(queue.transparentMeshes()[item.index], store, stats);
            continue;
        }
        const RenderQueue::Run& run = queue.runs()[item.index];
        state.UseProgram(quadProgram.id());
        state.Cull(false);
        state.BindVertexArray(quadArray.id());
        textures.Bind(store, run.texture, stats.textureUploads);
        glUniform1i(quadProgram.location(kQuadTextured), run.texture != kWhiteTexture);
        DrawQuads(run.firstQuad, run.quadCount, stats);
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawMesh(const RenderQueue::MeshDraw& draw, const TextureStore* store,
                                Stats& stats) {
    const Material& material = *draw.material;
    const int indexCount = meshes.Bind(*draw.mesh, frame, stats.meshUploads);
    state.vertexArray = ~0u;  // the cache bound the mesh's own array
    state.Cull(!material.doubleSided);
    // Our front faces run clockwise on screen; a mirrored mesh's run the other way.
    state.FrontFace(draw.mirrored ? GL_CCW : GL_CW);
    const bool textured = material.texture != kWhiteTexture;
    if (textured) textures.Bind(store, material.texture, stats.textureUploads);
    glUniformMatrix4fv(meshProgram.location(kMeshModel), 1, GL_FALSE, draw.model.m);
    glUniformMatrix3fv(meshProgram.location(kMeshNormalMatrix), 1, GL_FALSE,
                       draw.normalMatrix.data());
    glUniform4f(meshProgram.location(kMeshColor), material.color.r, material.color.g,
                material.color.b, material.color.a);
    glUniform1f(meshProgram.location(kMeshLit), material.lit ? 1.0f : 0.0f);
    glUniform1i(meshProgram.location(kMeshTextured), textured);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshDraws;
    stats.triangles += indexCount / 3;
}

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

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    state.Cull(false);
    state.UseProgram(quadProgram.id());
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0, static_cast<float>(width), 0,
                                                     static_cast<float>(height), -1, 1);
    glUniformMatrix4fv(quadProgram.location(kQuadViewProj), 1, GL_FALSE, pixels.m);
    glUniform3f(quadProgram.location(kQuadFog), 0, 0, 0);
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
        textures.Bind(store, command.texture, stats.textureUploads);
        glUniform1i(quadProgram.location(kQuadTextured), command.texture != kWhiteTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       ByteOffset(static_cast<std::size_t>(command.firstIndex) *
                                  sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.interfaceDraws;
        stats.triangles += command.indexCount / 3;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

Image GlRenderer::ReadPixels() {
    const Impl& g = *impl_;
    if (g.width <= 0 || g.height <= 0) return {};
    Image picture(g.width, g.height);
    std::vector<std::uint8_t> rows(picture.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom up; ours from the top down.
    const std::size_t stride = static_cast<std::size_t>(g.width) * 4;
    for (int y = 0; y < g.height; ++y) {
        std::copy_n(&rows[static_cast<std::size_t>(g.height - 1 - y) * stride], stride,
                    picture.pixel(0, y));
    }
    return picture;
}

}  // namespace pw
