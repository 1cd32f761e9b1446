#include "platform/render/gl_program_set.hpp"

#include <epoxy/gl.h>

#include <vector>

namespace pw {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

// Every colour the 3D passes draw is multiplied by uShade per vertex (a dim
// over the whole window folded into the scene, see DrawList2D), which costs
// no pixel anything.
//
// Lighting is worked out per vertex and handed on flat, so each triangle
// shows the one colour its face normal gives it (the game's flat look).
// Double-sided faces seen from behind take the back colour, lit as if their
// normal were reversed. Fog goes by depth along the camera's forward axis,
// which interpolates exactly across even the largest ground triangle.
//
// A batch (BATCHED) carries many small meshes already in world space in
// one vertex buffer: each vertex brings its world normal, its material's
// colour and whether it is lit, in place of the per-draw uniforms.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef BATCHED
layout(location = 1) in vec4 aNormalLit;
layout(location = 3) in vec4 aColor;
#else
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uLit;
#endif
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShade;
flat out vec4 vFront;
flat out vec4 vBack;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef FOGGED
uniform vec4 uDepthPlane;
out float vDepth;
#endif
void main() {
#ifdef BATCHED
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = aNormalLit.xyz;
    float lit = aNormalLit.w;
    vec4 color = aColor;
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    float lit = uLit;
    vec4 color = uColor;
#endif
    gl_Position = uViewProj * world;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    float d = dot(n, uToLight);
    vec3 front = mix(vec3(1.0), uAmbient + uLightColor * max(d, 0.0), lit);
    vec3 back = mix(vec3(1.0), uAmbient + uLightColor * max(-d, 0.0), lit);
    vec3 litFront = color.rgb * front;
    vec3 litBack = color.rgb * back;
#ifndef FOGGED
    // Shaded, a colour brighter than white is first clamped as the window
    // would have clamped it before the dim darkened it (fogged, the pixel
    // does that after the fog).
    if (uShade < 1.0) {
        litFront = min(litFront, vec3(1.0));
        litBack = min(litBack, vec3(1.0));
    }
#endif
    vFront = vec4(litFront * uShade, color.a);
    vBack = vec4(litBack * uShade, color.a);
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef FOGGED
    vDepth = dot(uDepthPlane.xyz, world.xyz) + uDepthPlane.w;
#endif
}
)";

constexpr const char* kMeshFragment = R"(
flat in vec4 vFront;
flat in vec4 vBack;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FOGGED
in float vDepth;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform float uShade;
#endif
out vec4 oColor;
void main() {
    vec4 c = gl_FrontFacing ? vFront : vBack;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef FOGGED
    // The colours come shaded; white shaded is the brightest there is.
    c.rgb = min(mix(c.rgb, uFogColor, clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0)), vec3(uShade));
#endif
    oColor = c;
}
)";

constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uShade;
out vec4 vColor;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef FOGGED
uniform vec4 uDepthPlane;
out float vDepth;
#endif
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vColor = vec4(aColor.rgb * uShade, aColor.a);
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef FOGGED
    vDepth = dot(uDepthPlane.xyz, aPosition) + uDepthPlane.w;
#endif
}
)";

constexpr const char* kQuadFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FOGGED
in float vDepth;
uniform vec2 uFog;
uniform vec3 uFogColor;
#endif
out vec4 oColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef FOGGED
    c.rgb = mix(c.rgb, uFogColor, clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0));
#endif
    oColor = c;
}
)";

constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform float uShade;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition, 1.0);
    vColor = vec4(aColor.rgb * uShade, aColor.a);
}
)";

constexpr const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// The 3D scene drawn below the window's size, stretched over the window:
// one screen-aligned quad that only samples.
constexpr const char* kStretchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition, 1.0);
    vUv = aUv;
}
)";

constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv);
}
)";

const std::vector<std::string> kMeshUniforms = {
    "uViewProj", "uModel",      "uNormalMatrix", "uColor",    "uLit",     "uToLight", "uLightColor",
    "uAmbient",  "uDepthPlane", "uFog",          "uFogColor", "uTexture", "uShade"};
const std::vector<std::string> kQuadUniforms = {"uViewProj", "uDepthPlane", "uFog",
                                                "uFogColor", "uTexture",    "uShade"};

// GLSL wants #version ahead of everything but comments and blank space, so the defines go between
// it and the body. Features 3 gives the version, TEXTURED, FOGGED, then the body.
std::string WithFeatures(const char* body, unsigned features) {
    std::string source = kVersion;
    if (features & GlProgramSet::kTextured) source += "#define TEXTURED\n";
    if (features & GlProgramSet::kFogged) source += "#define FOGGED\n";
    if (features & GlProgramSet::kBatched) source += "#define BATCHED\n";
    return source + body;
}

}  // namespace

std::optional<GlProgramSet> GlProgramSet::Build(std::string* error) {
    GlProgramSet set;
    for (unsigned f = 0; f < kMeshVariants; ++f) {
        auto mesh = GlProgram::Build(WithFeatures(kMeshVertex, f).c_str(),
                                     WithFeatures(kMeshFragment, f).c_str(), kMeshUniforms, error);
        if (!mesh) return std::nullopt;
        set.mesh_[f].program = std::move(*mesh);
        // Textures always come from unit 0.
        if (f & kTextured) {
            glUseProgram(set.mesh_[f].program.id());
            glUniform1i(set.mesh_[f].program.location(kMeshTexture), 0);
        }
    }
    for (unsigned f = 0; f < kQuadVariants; ++f) {
        auto quad = GlProgram::Build(WithFeatures(kQuadVertex, f).c_str(),
                                     WithFeatures(kQuadFragment, f).c_str(), kQuadUniforms, error);
        if (!quad) return std::nullopt;
        set.quad_[f].program = std::move(*quad);
        if (f & kTextured) {
            glUseProgram(set.quad_[f].program.id());
            glUniform1i(set.quad_[f].program.location(kQuadTexture), 0);
        }
    }
    auto sky = GlProgram::Build(WithFeatures(kSkyVertex, 0).c_str(),
                                WithFeatures(kSkyFragment, 0).c_str(), {"uShade"}, error);
    if (!sky) return std::nullopt;
    set.sky_ = std::move(*sky);
    auto stretch = GlProgram::Build(WithFeatures(kStretchVertex, 0).c_str(),
                                    WithFeatures(kStretchFragment, 0).c_str(), {"uTexture"}, error);
    if (!stretch) return std::nullopt;
    set.stretch_ = std::move(*stretch);
    glUseProgram(set.stretch_.id());
    glUniform1i(set.stretch_.location(0), 0);
    glUseProgram(0);
    return set;
}

}  // namespace pw
