#pragma once
// What one camera sees this frame, sorted and batched, ready for a backend
// to draw; built on the CPU only, so it is the same with or without GL.
//
// - Opaque meshes, nearest first (so the depth test rejects hidden pixels
//   before they are shaded).
// - The sky: a grid of quads across the view, coloured along each corner's
//   view direction, to be drawn after the opaque meshes at the far plane.
//   A cell wholly behind one large solid box (the ground, seen from above)
//   is left out: every pixel of it is the box's, and a software rasteriser
//   pays for hidden pixels of a full-screen layer almost as much as for
//   those it shows.
// - Transparent things (meshes with transparent materials, sprites, lines,
//   particles): lower sorting order first, then farthest first. Sprites,
//   lines and particles become world-space quads facing the camera, in one
//   vertex list; consecutive ones that share a texture form one run, drawn
//   at once.
//
// Nothing at all while the interface covers the whole window with an
// opaque layer (DrawList2D::hidesScreen).
//
// Objects outside the camera's culling mask or wholly outside its view are
// left out, particles one by one. The lists keep their memory from frame to
// frame.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/render/matrix4x4.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

class Camera;
class World;

class RenderQueue {
  public:
    // Rows and columns of the sky's grid.
    static constexpr int kSkyRows = 16;
    static constexpr int kSkyColumns = 4;

    struct MeshDraw {
        const Mesh* mesh = nullptr;          // valid for this frame
        const Material* material = nullptr;  // valid for this frame
        Matrix4x4 model;
        // Turns mesh normals into world normals (the rotation over the
        // scale), column by column.
        std::array<float, 9> normalMatrix{};
        // A negative scale mirrors the mesh, which swaps its winding.
        bool mirrored = false;
        float depth = 0.0f;   // along the camera's forward axis
        float radius = 0.0f;  // of a sphere round the drawn mesh, world units
    };
    struct QuadVertex {
        float x = 0, y = 0, z = 0;  // world space (the sky's: clip space)
        float u = 0, v = 0;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // Quads [firstQuad, firstQuad + quadCount) with one texture.
    struct Run {
        TextureId texture = kWhiteTexture;
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
    };
    // One step of the transparent pass: a mesh or a run of quads.
    struct Item {
        bool isMesh = false;
        std::uint32_t index = 0;  // into transparentMeshes() or runs()
    };

    void Build(World& world, const Camera& camera);
    // The share of each emitter's particles drawn (0..1), always the same
    // ones while they live; every one by default.
    void SetParticleShare(float share) { particleShare_ = share; }

    const std::vector<MeshDraw>& opaque() const { return opaque_; }
    const std::vector<MeshDraw>& transparentMeshes() const { return transparentMeshes_; }
    const std::vector<Run>& runs() const { return runs_; }
    // The transparent pass in drawing order.
    const std::vector<Item>& transparent() const { return items_; }
    // Four corners per quad: bottom-left, bottom-right, top-right, top-left.
    const std::vector<QuadVertex>& quadVertices() const { return quads_; }
    std::size_t quadCount() const { return quads_.size() / 4; }
    // The sky's quads, in clip space at the far plane; none unless the
    // camera clears to the sky.
    const Run& sky() const { return sky_; }

  private:
    enum class Kind { Mesh, Sprite, Line, Particles };
    struct Pending {
        Kind kind;
        int order;
        float depth;
        std::uint32_t sequence;   // ties keep registration order
        const void* source;       // the sprite, line or emitter
        std::uint32_t meshIndex;  // into transparentMeshes_
    };

    // A large opaque box in view, in world space: what may hide sky cells.
    struct Occluder {
        Vector3 centre;
        std::array<Vector3, 3> axes;  // unit, world space
        Vector3 half;                 // half sizes along the axes, a hair smaller
    };
    // At most this many occluders are kept (one bit each per corner).
    static constexpr std::size_t kMaxOccluders = 32;

    void AddSky(World& world, const Camera& camera);
    // Bit i set: the ray from the eye along `direction` (its component along
    // the camera's forward axis 1) meets occluder i between the near and far
    // planes.
    std::uint32_t OccludersHit(const Camera& camera, Vector3 eye, Vector3 direction) const;
    void AddMeshes(World& world, const Camera& camera);
    void AddTransparentSources(World& world, const Camera& camera);
    void EmitPending(const Camera& camera);
    void AddQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                 const Color& color);
    void CloseRun(TextureId texture, std::uint32_t firstQuad);

    std::vector<MeshDraw> opaque_;
    std::vector<MeshDraw> transparentMeshes_;
    std::vector<Run> runs_;
    std::vector<Item> items_;
    std::vector<QuadVertex> quads_;
    std::vector<Pending> pending_;
    std::vector<Vector3> strip_;
    std::vector<Occluder> occluders_;
    std::vector<std::uint32_t> cornerHits_;
    Run sky_;
    float particleShare_ = 1.0f;
};

}  // namespace pw
