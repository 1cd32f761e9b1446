/*
 * Gathers what one camera is to draw and puts it in drawing order. Build collects meshes, then the
 * sky, then sprites, lines and emitters; opaque meshes go straight into their list, while
 * transparent things wait in pending_ until they are sorted. Only then does EmitPending turn them
 * into quads and steps, so the vertex list itself follows the drawing order and neighbours can
 * share a run. Large solid meshes also leave a box in occluders_ on the way, which AddSky tests
 * against its grid.
 */
#include "platform/render/render_queue.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace pw {
namespace {

// The sky of an orthographic camera is shaded as if seen through this
// vertical field of view, so that it keeps its gradient.
constexpr float kOrthographicSkyFov = 60.0f;
// Half the diagonal of a unit square: a particle's quad lies within this
// times its size of its centre.
constexpr float kHalfDiagonal = 0.7072f;
// A box hides sky cells only if it looks at least this large (bounding
// radius over distance): a cell spans a quarter of the view's width, so
// smaller boxes never hide one and are not worth testing.
constexpr float kMinOccluderSize = 0.2f;
// Occluders are tested a hair smaller than they are, so that a cell corner
// on a box's silhouette never counts as hidden (relative, and metres).
constexpr float kOccluderShrink = 1e-3f;
// The absolute floor takes over for half sizes below 0.1: a half size of 0.05 loses 0.0001, not
// the relative 0.00005.
constexpr float kOccluderShrinkMin = 1e-4f;
// Hits must lie this far inside the far plane (a fraction of its distance).
constexpr float kFarMargin = 0.99f;

// Clamping first keeps channels outside 0..1 from wrapping round in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(channel) * 255.0f));
}

// Whether a particle is among the `share` drawn: its serial spread over
// 0..1 by a multiplicative hash, so every run of serials loses evenly.
bool Drawn(std::uint32_t serial, float share) {
    // Not only a shortcut: the largest hashes round up to 4294967296 as floats and so give exactly
    // 1, which the comparison below would drop even at a full share.
    if (share >= 1.0f) return true;
    // Unsigned overflow wraps, which is the modulo the hash needs. Serials 1, 2 and 3 land near
    // 0.618, 0.236 and 0.854, so a share of 0.5 keeps only the second of them. Raising the share
    // adds particles without dropping those already drawn.
    const std::uint32_t spread = serial * 2654435761u;
    return static_cast<float>(spread) * (1.0f / 4294967296.0f) < share;
}

// Scales a bounding radius: under uneven scaling no point moves further out than the largest
// factor allows, so (1, -3, 2) gives 3.
float LargestAbs(Vector3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

void RenderQueue::Build(World& world, const Camera& camera) {
    // Emptied before the early return below, so that a covered window yields an empty queue and
    // not the last frame's. strip_ and cornerHits_ are reset where they are used.
    opaque_.clear();
    transparentMeshes_.clear();
    runs_.clear();
    items_.clear();
    quads_.clear();
    pending_.clear();
    sky_ = {};
    occluders_.clear();
    // An opaque interface layer over the whole window (a video advert)
    // leaves nothing of the scene in sight: the camera only clears.
    if (const DrawList2D* list = world.FindService<DrawList2D>(); list && list->hidesScreen())
        return;

    // The meshes first: the sky leaves out what the large boxes among them hide.
    AddMeshes(world, camera);
    AddSky(world, camera);
    // Adds entries to pending_ but no quads, so the sky's quads stay together at the front of
    // quads_.
    AddTransparentSources(world, camera);

    // Depth is that of the bounds' centre, so for large or overlapping meshes the order is
    // approximate; the depth test still settles each pixel.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    // Sorting order outranks depth: entries with (order, depth) of (1, 20), (0, 4) and (0, 10) are
    // drawn as (0, 10), (0, 4), (1, 20). std::sort is not stable, hence the sequence number as the
    // last key.
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    EmitPending(camera);
}

void RenderQueue::AddSky(World& world, const Camera& camera) {
    if (camera.clearMode != Camera::ClearMode::Sky) return;
    const RenderSettings& settings = world.Service<RenderSettings>();
    const Quaternion rotation = camera.transform().rotation();
    // Half the view's height at depth 1: a field of view of 60 degrees gives tan(30) = 0.577.
    // Scaling the grid's -1..1 by this and by `across` makes the outer corners look along the
    // edges of the view.
    const float up = std::tan((camera.orthographic ? kOrthographicSkyFov : camera.fieldOfView) *
                              mathf::kDegToRad * 0.5f);
    const float across = up * camera.aspect();
    // Columns 0 to 4 map to sx = -1, -0.5, 0, 0.5 and 1, and rows 0 to 16 likewise to sy. The
    // direction is not normalised: its forward part stays 1.
    auto corner = [&](int column, int row) {
        const float sx = 2.0f * static_cast<float>(column) / kSkyColumns - 1.0f;
        const float sy = 2.0f * static_cast<float>(row) / kSkyRows - 1.0f;
        const Color c = settings.SkyColor(rotation * Vector3{sx * across, sy * up, 1.0f});
        QuadVertex v;
        v.x = sx, v.y = sy, v.z = 1.0f;  // clip space, on the far plane
        v.r = ToByte(c.r), v.g = ToByte(c.g), v.b = ToByte(c.b), v.a = 255;
        return v;
    };
    // Which occluders each corner's ray meets; a cell whose four corners
    // all meet one box is wholly behind it (a box's picture is convex).
    constexpr int kCorners = (kSkyRows + 1) * (kSkyColumns + 1);
    // Zero means that no box is met, so without occluders, or with an orthographic camera, every
    // cell is drawn. The latter is not tested because its lines of sight are parallel and do not
    // spread from the eye.
    cornerHits_.assign(kCorners, 0u);
    if (!occluders_.empty() && !camera.orthographic) {
        const Vector3 eye = camera.transform().position();
        for (int row = 0; row <= kSkyRows; ++row) {
            for (int column = 0; column <= kSkyColumns; ++column) {
                const float sx = 2.0f * static_cast<float>(column) / kSkyColumns - 1.0f;
                const float sy = 2.0f * static_cast<float>(row) / kSkyRows - 1.0f;
                // Row by row, kSkyColumns + 1 entries each; `hidden` reads with the same layout.
                // The direction must match the one in `corner`, or the wrong cells would be left
                // out.
                cornerHits_[row * (kSkyColumns + 1) + column] =
                    OccludersHit(camera, eye, rotation * Vector3{sx * across, sy * up, 1.0f});
            }
        }
    }
    // The masks are combined with AND so that one and the same box must cover all four corners.
    // Masks 01, 01, 11 and 10 give 0: each corner is behind something, but the cell may show a gap
    // between the boxes and is drawn.
    auto hidden = [&](int column, int row) {
        const auto at = [&](int c, int r) { return cornerHits_[r * (kSkyColumns + 1) + c]; };
        return (at(column, row) & at(column + 1, row) & at(column + 1, row + 1) &
                at(column, row + 1)) != 0u;
    };
    sky_.firstQuad = static_cast<std::uint32_t>(quadCount());
    for (int row = 0; row < kSkyRows; ++row) {
        for (int column = 0; column < kSkyColumns; ++column) {
            if (hidden(column, row)) continue;
            quads_.push_back(corner(column, row));
            quads_.push_back(corner(column + 1, row));
            quads_.push_back(corner(column + 1, row + 1));
            quads_.push_back(corner(column, row + 1));
        }
    }
    // Counted from what was added, since hidden cells are skipped without leaving holes; it is 0
    // when all are hidden.
    sky_.quadCount = static_cast<std::uint32_t>(quadCount()) - sky_.firstQuad;
}

std::uint32_t RenderQueue::OccludersHit(const Camera& camera, Vector3 eye,
                                        Vector3 direction) const {
    std::uint32_t hits = 0;
    const float farthest = camera.farClipPlane * kFarMargin;
    // The index doubles as the bit number, so the list may hold at most 32 boxes, which AddMeshes
    // ensures through kMaxOccluders. A higher limit needs a wider mask, as shifting a 32-bit value
    // by 32 or more is undefined.
    for (std::size_t i = 0; i < occluders_.size(); ++i) {
        const Occluder& o = occluders_[i];
        // Slabs along the box's axes; t is the depth along the camera's
        // forward axis, since the direction's forward part is 1.
        const Vector3 from = eye - o.centre;
        // The ray is inside the box where it is inside all three slabs: from the latest entry to
        // the earliest exit. With the eye 10 in front of a box of half size 0.999 and the ray
        // straight at it, that is 9.001 to 10.999.
        float enter = -1e30f, leave = 1e30f;
        bool missed = false;
        for (int a = 0; a < 3 && !missed; ++a) {
            const float start = Vector3::Dot(from, o.axes[a]);
            const float speed = Vector3::Dot(direction, o.axes[a]);
            const float h = a == 0 ? o.half.x : a == 1 ? o.half.y : o.half.z;
            // A ray parallel to the slab never crosses its faces, and dividing by its speed would
            // blow up. It misses if the eye lies outside the slab; otherwise this axis sets no
            // limit.
            if (std::abs(speed) < 1e-9f) {
                missed = std::abs(start) > h;
                continue;
            }
            float t0 = (-h - start) / speed, t1 = (h - start) / speed;
            // A ray running against the axis meets the far-side face first, so the two are put in
            // order.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            missed = enter > leave;
        }
        // The box must be entered in front of the near plane (the eye
        // outside it) and before the far plane.
        if (!missed && enter >= camera.nearClipPlane && enter <= farthest) hits |= 1u << i;
    }
    return hits;
}

void RenderQueue::AddMeshes(World& world, const Camera& camera) {
    const RenderRegistry* registry = world.FindService<RenderRegistry>();
    if (!registry) return;
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    std::uint32_t sequence = 0;
    for (const MeshRenderer* renderer : registry->meshRenderers()) {
        ++sequence;
        const Mesh* mesh = renderer->mesh().get();
        if (!mesh || mesh->triangleCount() == 0) continue;
        if (!camera.DrawsLayer(renderer->gameObject().layer())) continue;
        const Transform& t = renderer->transform();
        const Vector3 scale = t.lossyScale();
        // Also keeps the divisions by the scale below from dividing by zero.
        if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) continue;  // flattened away
        Vector3 position;
        Quaternion rotation;
        t.DrawnPose(position, rotation);

        MeshDraw draw;
        draw.mesh = mesh;
        draw.material = &renderer->drawnMaterial();
        draw.model = Matrix4x4::TRS(position, rotation, scale);
        // The sphere is centred on the bounds, not on the object's origin, which may lie
        // elsewhere. Extents of (1, 2, 2) have length 3; with a largest scale of 3 the radius is
        // 9.
        const Vector3 centre = draw.model.MultiplyPoint3x4(mesh->bounds().center());
        const float radius = mesh->bounds().extents().magnitude() * LargestAbs(scale);
        if (!camera.SphereInView(centre, radius)) continue;
        // Normals go through the inverse transpose of rotation * scale,
        // which is the rotation over the scale.
        const Vector3 nx = rotation * Vector3{1.0f / scale.x, 0, 0};
        const Vector3 ny = rotation * Vector3{0, 1.0f / scale.y, 0};
        const Vector3 nz = rotation * Vector3{0, 0, 1.0f / scale.z};
        draw.normalMatrix = {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
        // Only an odd number of negative factors mirrors: (-1, 1, 1) does, while (-1, -1, 1) is
        // just a half turn.
        draw.mirrored = scale.x * scale.y * scale.z < 0.0f;
        draw.depth = Vector3::Dot(centre - eye, forward);
        draw.radius = radius;

        // The box stands in for the mesh, so the mesh must fill it and let nothing show through.
        // By the size test a radius of 2 counts up to a distance of 10. Once the list is full,
        // later meshes are not considered, however large.
        if (mesh->fillsBounds() && !draw.material->transparent &&
            occluders_.size() < kMaxOccluders &&
            radius >= kMinOccluderSize * (centre - eye).magnitude()) {
            // Absolute scales, because a mirrored mesh would otherwise get negative half sizes.
            const Vector3 half =
                Vector3::Scale(mesh->bounds().extents(),
                               Vector3{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            // Stops at zero, so a flat box is tested as a plane through its centre and its half
            // size never turns negative.
            auto shrink = [](float h) {
                return std::max(0.0f, h - std::max(h * kOccluderShrink, kOccluderShrinkMin));
            };
            occluders_.push_back({centre,
                                  {rotation * Vector3::right(), rotation * Vector3::up(),
                                   rotation * Vector3::forward()},
                                  {shrink(half.x), shrink(half.y), shrink(half.z)}});
        }
        if (draw.material->transparent) {
            // The index is read before the draw is appended, so it names the slot the draw is
            // about to take. An index stays good when the vector grows, where a pointer into it
            // would not.
            pending_.push_back({Kind::Mesh, renderer->sortingOrder, draw.depth, sequence, nullptr,
                                static_cast<std::uint32_t>(transparentMeshes_.size())});
            transparentMeshes_.push_back(draw);
        } else {
            opaque_.push_back(draw);
        }
    }
}

void RenderQueue::AddTransparentSources(World& world, const Camera& camera) {
    const RenderRegistry* registry = world.FindService<RenderRegistry>();
    if (!registry) return;
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - eye, forward); };
    // One count runs through all three loops, so at equal order and depth sprites come before
    // lines and lines before particles. AddMeshes keeps a count of its own.
    std::uint32_t sequence = 0;

    for (const SpriteRenderer* sprite : registry->sprites()) {
        ++sequence;
        if (!camera.DrawsLayer(sprite->gameObject().layer())) continue;
        const Vector3 centre = sprite->transform().drawnPosition();
        const Vector3 scale = sprite->transform().lossyScale();
        const float radius =
            0.5f * Vector2{sprite->size.x * scale.x, sprite->size.y * scale.y}.magnitude();
        if (!camera.SphereInView(centre, radius)) continue;
        pending_.push_back(
            {Kind::Sprite, sprite->sortingOrder, depthOf(centre), sequence, sprite, 0});
    }
    for (const LineRenderer* line : registry->lines()) {
        ++sequence;
        // Two points are the least that make a segment; the test also keeps the average below from
        // dividing by zero.
        if (line->positionCount() < 2 || !camera.DrawsLayer(line->gameObject().layer())) continue;
        Vector3 sum;
        for (int i = 0; i < line->positionCount(); ++i)
            sum += line->WorldPosition(i);
        // The mean of the points, not the middle of the length: points crowded at one end pull the
        // sorting depth towards it.
        const Vector3 middle = sum / static_cast<float>(line->positionCount());
        pending_.push_back({Kind::Line, line->sortingOrder, depthOf(middle), sequence, line, 0});
    }
    for (const ParticleEmitter* emitter : registry->emitters()) {
        ++sequence;
        if (emitter->particleCount() == 0) continue;
        if (!camera.DrawsLayer(emitter->gameObject().layer())) continue;
        // An emitter is sorted as a whole by its own position; its particles are not sorted among
        // themselves, and are culled one by one in EmitPending.
        pending_.push_back({Kind::Particles, emitter->sortingOrder,
                            depthOf(emitter->transform().position()), sequence, emitter, 0});
    }
}

// Corners and texture coordinates pair up by index and must come in the order quadVertices()
// promises. Adding exactly four vertices keeps quadCount() right.
void RenderQueue::AddQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                          const Color& color) {
    const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b),
                       a = ToByte(color.a);
    for (int i = 0; i < 4; ++i) {
        quads_.push_back(
            {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, r, g, b, a});
    }
}

// Called once a source's quads are in, with the count from before them. If quads [64, 65) and then
// [65, 66) share a texture, the second call only widens the first run to two quads. A source that
// added nothing leaves no step.
void RenderQueue::CloseRun(TextureId texture, std::uint32_t firstQuad) {
    const auto end = static_cast<std::uint32_t>(quadCount());
    if (end == firstQuad) return;
    // A mesh in between ends the run: merging across it would draw the later quads before the mesh
    // and break the order.
    if (!items_.empty() && !items_.back().isMesh) {
        Run& last = runs_[items_.back().index];
        if (last.texture == texture && last.firstQuad + last.quadCount == firstQuad) {
            last.quadCount = end - last.firstQuad;
            return;
        }
    }
    items_.push_back({false, static_cast<std::uint32_t>(runs_.size())});
    runs_.push_back({texture, firstQuad, end - firstQuad});
}

void RenderQueue::EmitPending(const Camera& camera) {
    const Quaternion eyeRotation = camera.transform().rotation();
    const Vector3 right = eyeRotation * Vector3::right();
    const Vector3 up = eyeRotation * Vector3::up();
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    // The view's height at unit depth.
    const float sizeCap = 2.0f * std::tan(camera.fieldOfView * mathf::kDegToRad * 0.5f);
    for (const Pending& p : pending_) {
        // Must be read before any quad of this source is added, as CloseRun takes everything from
        // here to the end as its range.
        const auto first = static_cast<std::uint32_t>(quadCount());
        switch (p.kind) {
            case Kind::Mesh:
                items_.push_back({true, p.meshIndex});
                break;
            case Kind::Sprite: {
                const auto* sprite = static_cast<const SpriteRenderer*>(p.source);
                // The bottom corners come first and take v1, the top ones v0.
                AddQuad(sprite->WorldCorners(&camera),
                        {Vector2{sprite->u0, sprite->v1}, Vector2{sprite->u1, sprite->v1},
                         Vector2{sprite->u1, sprite->v0}, Vector2{sprite->u0, sprite->v0}},
                        sprite->color);
                CloseRun(sprite->texture, first);
                break;
            }
            case Kind::Line: {
                const auto* line = static_cast<const LineRenderer*>(p.source);
                strip_.clear();
                line->BuildStrip(camera, strip_);
                // The strip holds two vertices per point, one for each side. Testing i + 1 <
                // points, not i < points - 1, matters for an empty strip, where the unsigned
                // subtraction would wrap; inside the loop points - 1 is at least 1.
                const std::size_t points = strip_.size() / 2;
                for (std::size_t i = 0; i + 1 < points; ++i) {
                    const float ua = static_cast<float>(i) / static_cast<float>(points - 1);
                    const float ub = static_cast<float>(i + 1) / static_cast<float>(points - 1);
                    // Goes round the segment's edge (0, 2, 3, 1 for the first) and not in strip
                    // order, which would cross over itself. With three points u runs 0 to 0.5,
                    // then 0.5 to 1, by point and not by length.
                    AddQuad(
                        {strip_[2 * i], strip_[2 * i + 2], strip_[2 * i + 3], strip_[2 * i + 1]},
                        {Vector2{ua, 1}, Vector2{ub, 1}, Vector2{ub, 0}, Vector2{ua, 0}},
                        line->color);
                }
                CloseRun(line->texture, first);
                break;
            }
            case Kind::Particles: {
                const auto* emitter = static_cast<const ParticleEmitter*>(p.source);
                const Color tint = emitter->tint();
                // Narrows the quad and crops the texture alike, so the image is not squeezed: a
                // share of 0.5 shows u from 0.25 to 0.75 on a quad half as wide.
                const float width = std::clamp(emitter->widthShare, 0.0f, 1.0f);
                const float u0 = 0.5f - 0.5f * width, u1 = 0.5f + 0.5f * width;
                // The largest size a particle may have at unit depth.
                const float capPerDepth =
                    emitter->maxScreenShare > 0.0f && !camera.orthographic ? sizeCap : 0.0f;
                const float share = std::min(emitter->maxScreenShare, 1.0f);
                for (const ParticleEmitter::Particle& particle : emitter->particles()) {
                    if (!Drawn(particle.serial, particleShare_)) continue;
                    const Vector3 c = particle.position;
                    // Rain falls all round the camera: much of it is out of view.
                    if (!camera.SphereInView(c, particle.size * kHalfDiagonal)) continue;
                    // The view test above uses the full size; the cap can only shrink it, so no
                    // visible particle is lost.
                    float size = particle.size;
                    if (capPerDepth > 0.0f) {
                        const float depth = Vector3::Dot(c - eye, forward);
                        // At a field of view of 60 degrees the view is 1.155 high at depth 1, so a
                        // share of 0.1 allows 0.231 at depth 2. At or behind the eye the cap is 0
                        // and the particle is skipped.
                        size = std::min(size, share * capPerDepth * std::max(depth, 0.0f));
                        if (size <= 0.0f) continue;
                    }
                    const Vector3 r = right * (size * 0.5f * width);
                    const Vector3 u = up * (size * 0.5f);
                    AddQuad({c - r - u, c + r - u, c + r + u, c - r + u},
                            {Vector2{u0, 1}, Vector2{u1, 1}, Vector2{u1, 0}, Vector2{u0, 0}},
                            particle.color * tint);
                }
                CloseRun(emitter->texture, first);
                break;
            }
        }
    }
}

}  // namespace pw
