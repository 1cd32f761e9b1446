/*
 * Boils down what would be drawn to a list of words and a list of floats, so that two pictures can
 * be compared without drawing either. Capture fills captured_ through Writer, SameAsKept holds it
 * against kept_, and Keep makes it the new reference. The values carry no labels and match by
 * position, so Writer puts them down in a fixed order, with a count before a list of varying
 * length. After Keep, SameAsKept needs a fresh Capture.
 */
#include "platform/render/picture_summary.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

// Appends the parts of a picture to a record: what must match exactly as
// words, what may move a hair as floats.
class PictureSummary::Writer {
  public:
    explicit Writer(Record& record) : r_(record) {}

    void Exact(std::uint64_t word) { r_.exact.push_back(word); }
    void Exact(std::uint32_t high, std::uint32_t low) {
        Exact((static_cast<std::uint64_t>(high) << 32) | low);
    }
    void Near(float value) { r_.near.push_back(value); }
    void Near(float a, float b, float c) { Near(a), Near(b), Near(c); }
    void Near(float a, float b, float c, float d) { Near(a, b, c), Near(d); }
    // Colours are taken as raw bits and get no tolerance: the smallest change makes the record
    // differ, even one from 0 to -0.
    void ExactColor(const Color& c) {
        std::uint32_t bits[4];
        std::memcpy(bits, &c, sizeof(bits));
        Exact(bits[0], bits[1]);
        Exact(bits[2], bits[3]);
    }
    void Matrix(const Matrix4x4& m) {
        r_.near.insert(r_.near.end(), std::begin(m.m), std::end(m.m));
    }

    void Meshes(const std::vector<RenderQueue::MeshDraw>& draws) {
        Exact(draws.size());
        for (const RenderQueue::MeshDraw& d : draws) {
            // The id and version stand for the geometry, so no vertices are read; a changed mesh
            // shows by its raised version.
            Exact(d.mesh->id());
            Exact(d.mesh->version());
            const Material& m = *d.material;
            ExactColor(m.color);
            // The flags share the low half of the word: a lit, double-sided mesh, neither
            // transparent nor mirrored, gives 1 + 4 = 5.
            Exact(m.texture, (m.lit ? 1u : 0u) | (m.transparent ? 2u : 0u) |
                                 (m.doubleSided ? 4u : 0u) | (d.mirrored ? 8u : 0u));
            Matrix(d.model);
        }
    }

    void Queue(const RenderQueue& queue) {
        Meshes(queue.opaque());
        Meshes(queue.transparentMeshes());
        const std::vector<RenderQueue::QuadVertex>& quads = queue.quadVertices();
        Exact(quads.size());
        for (const RenderQueue::QuadVertex& v : quads) {
            Near(v.x, v.y, v.z);
            Near(v.u), Near(v.v);
            Exact(std::uint64_t{v.r} | std::uint64_t{v.g} << 8 | std::uint64_t{v.b} << 16 |
                  std::uint64_t{v.a} << 24);
        }
        Exact(queue.runs().size());
        for (const RenderQueue::Run& run : queue.runs()) {
            Exact(run.texture);
            Exact(run.firstQuad, run.quadCount);
        }
        Exact(queue.transparent().size());
        for (const RenderQueue::Item& item : queue.transparent())
            Exact(item.index, item.isMesh ? 1u : 0u);
        Exact(queue.sky().firstQuad, queue.sky().quadCount);
    }

    void Settings(const RenderSettings& s) {
        Exact(static_cast<std::uint64_t>(s.sky));
        ExactColor(s.ambientColor);
        Near(s.lightDirection.x, s.lightDirection.y, s.lightDirection.z);
        ExactColor(s.lightColor);
        // The fog values below are written even with fog off, so changing them then still counts
        // as a change.
        Exact(s.fog ? 1u : 0u);
        ExactColor(s.fogColor);
        Near(s.fogStart);
        Near(s.fogEnd);
    }

    void Interface(const DrawList2D& list) {
        Exact(list.vertices().size());
        for (const Vertex2D& v : list.vertices()) {
            Near(v.x, v.y, v.u, v.v);
            ExactColor(v.color);
        }
        const std::vector<std::uint32_t>& indices = list.indices();
        Exact(indices.size());
        // Two indices go to a word, an odd last one paired with 0: 4, 5, 6 become (4, 5) and (6,
        // 0). The count above tells that filler from a real index 0.
        for (std::size_t i = 0; i < indices.size(); i += 2)
            Exact(indices[i], i + 1 < indices.size() ? indices[i + 1] : 0u);
        Near(list.sceneShade());
        Exact(list.commands().size());
        for (const DrawList2D::Command& c : list.commands()) {
            Exact(c.texture, c.clipped ? 1u : 0u);
            Exact(c.firstIndex, c.indexCount);
            // The flag in the command's first word says whether four floats follow; the rectangle
            // of an unclipped command is ignored.
            if (c.clipped) Near(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        }
    }

  private:
    Record& r_;
};

void PictureSummary::Capture(World& world) {
    captured_.Clear();
    Writer w(captured_);
    const Screen& screen = world.Service<Screen>();
    w.Exact(static_cast<std::uint32_t>(screen.width), static_cast<std::uint32_t>(screen.height));
    // The interface is built first, as the renderer builds it: its text may
    // add glyphs to the texture store.
    DrawList2D* list = world.FindService<DrawList2D>();
    if (list) list->Refresh();

    w.Settings(world.Service<RenderSettings>());
    // The quality and the scale the scene was last drawn at: either changes
    // the picture's sharpness and its particles.
    if (const GraphicsSettings* graphics = world.FindService<GraphicsSettings>()) {
        w.Exact(static_cast<std::uint64_t>(graphics->quality));
        w.Exact(std::bit_cast<std::uint32_t>(graphics->renderScale));
    }
    // Emptied apart from the copy below, so a world without a registry does not keep camera
    // pointers from an earlier capture.
    cameras_.clear();
    if (const RenderRegistry* registry = world.FindService<RenderRegistry>())
        cameras_ = registry->cameras();
    // The renderer's drawing order: by depth, ties in the order they went live.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    w.Exact(cameras_.size());
    for (const Camera* camera : cameras_) {
        w.Exact(static_cast<std::uint64_t>(camera->clearMode));
        w.ExactColor(camera->backgroundColor);
        w.Matrix(camera->viewMatrix());
        w.Matrix(camera->projectionMatrix());
        // One queue serves the cameras in turn, so it is written out before the next one rebuilds
        // it.
        queue_.Build(world, *camera);
        w.Queue(queue_);
    }
    if (list) w.Interface(*list);
    // Comes last so that textures added while the interface and the queues were built are counted
    // too.
    if (const TextureStore* store = world.FindService<TextureStore>()) {
        w.Exact(store->size());
        for (std::size_t id = 0; id < store->size(); ++id)
            w.Exact(store->Version(static_cast<TextureId>(id)));
    }
}

bool PictureSummary::SameAsKept() const {
    if (!hasKept_ || captured_.exact != kept_.exact) return false;
    if (captured_.near.size() != kept_.near.size()) return false;
    const float* a = captured_.near.data();
    const float* b = kept_.near.data();
    // A NaN on either side fails the test and makes the pictures differ. Small drifts are measured
    // from the kept record, so they add up across captures until Keep moves the reference.
    bool same = true;
    // No early exit: the loop stays simple enough to run several lanes at once.
    for (std::size_t i = 0; i < captured_.near.size(); ++i)
        same &= std::fabs(a[i] - b[i]) <= kTolerance;
    return same;
}

void PictureSummary::Keep() {
    // No list is copied: the old reference goes to captured_, where the next Capture clears it.
    std::swap(kept_, captured_);
    hasKept_ = true;
}

}  // namespace pw
