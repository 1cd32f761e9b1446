#pragma once
// The GL renderer's shader programs. Features are chosen when a program is
// built rather than by branches while drawing: a software rasteriser such
// as llvmpipe pays for every varying and every branch on every pixel, so an
// untextured mesh without fog gets a program whose pixels do nothing but
// take their triangle's flat colour.
//
//   mesh(features)  lit or unlit meshes, lighting worked out per vertex; or
//                   a batch of small ones already in world space
//   quad(features)  coloured quads: sprites, lines, particles, the interface
//   sky()           the sky's grid, already in clip space
//   stretch()       a texture over the whole window (the scene at its render scale)

#include <array>
#include <optional>
#include <string>

#include "platform/render/gl_program.hpp"

namespace pw {

class GlProgramSet {
  public:
    enum Feature : unsigned {
        kTextured = 1u,  // multiplies by a texture
        kFogged = 2u,    // fades into the fog colour with depth
        kBatched = 4u,   // meshes only: world-space vertices with their own colour
    };
    static constexpr unsigned kMeshVariants = 8;
    static constexpr unsigned kQuadVariants = 4;

    // Uniform locations, by GlProgram::location index.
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
        kMeshFog,
        kMeshFogColor,
        kMeshTexture,
        kMeshShade,
    };
    enum QuadUniform : std::size_t {
        kQuadViewProj,
        kQuadDepthPlane,
        kQuadFog,
        kQuadFogColor,
        kQuadTexture,
        kQuadShade,
    };

    // A program and the pass whose per-pass uniforms it holds now, so that
    // they are set once per pass and program.
    struct Variant {
        GlProgram program;
        long pass = -1;
    };

    // Every program, or nothing with the compiler's message in `error`.
    static std::optional<GlProgramSet> Build(std::string* error);

    Variant& mesh(unsigned features) { return mesh_[features % kMeshVariants]; }
    Variant& quad(unsigned features) { return quad_[features % kQuadVariants]; }
    // The sky's one uniform, uShade, is at location index 0.
    const GlProgram& sky() const { return sky_; }
    const GlProgram& stretch() const { return stretch_; }

  private:
    std::array<Variant, kMeshVariants> mesh_;
    std::array<Variant, kQuadVariants> quad_;
    GlProgram sky_;
    GlProgram stretch_;
};

}  // namespace pw
