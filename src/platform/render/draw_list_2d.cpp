#include "platform/render/draw_list_2d.hpp"

#include <algorithm>

namespace pw {
namespace {

// Smaller opaque rectangles hide too little to be worth testing against.
constexpr float kMinOpaqueArea = 48.0f * 48.0f;
// At most this many are kept a frame (each triangle is tested against the
// later ones); leaving some out only leaves more drawn.
constexpr std::size_t kMaxOpaque = 48;
// A translucent layer is cut around an opaque rectangle only when it is this
// large and the rectangle covers at least this share of it.
constexpr float kMinLayerArea = 256.0f * 256.0f;
constexpr float kMinCutShare = 0.125f;

float Area(float x0, float y0, float x1, float y1) {
    return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0);
}

}  // namespace

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    opaque_.clear();
    layers_.clear();
    hidesScreen_ = false;
    sceneShade_ = 1.0f;
}

void DrawList2D::Refresh() {
    if (!stale_) return;
    // Cleared before the builder runs, so a MarkStale made during the build survives for the next
    // Refresh.
    stale_ = false;
    if (builder_) builder_();
}

// Only the last command can be extended, as joining an earlier one would change the drawing order.
// Call it before appending indices, because a new command starts at the current end of indices_.
// The reference holds until the next command is added.
DrawList2D::Command& DrawList2D::CommandFor(TextureId texture) {
    const bool clipped = !clips_.empty();
    const Rect2D clip = clipped ? clips_.back() : Rect2D{};
    if (!commands_.empty()) {
        Command& last = commands_.back();
        const bool sameClip =
            last.clipped == clipped &&
            (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                          last.clip.width == clip.width && last.clip.height == clip.height));
        if (last.texture == texture && sameClip) return last;
    }
    commands_.push_back({texture, clipped, clip, static_cast<std::uint32_t>(indices_.size()), 0});
    return commands_.back();
}

void DrawList2D::AddQuad(const Vertex2D& bl, const Vertex2D& br, const Vertex2D& tr,
                         const Vertex2D& tl, TextureId texture) {
    Command& command = CommandFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    NotePlainQuad(bl, br, tr, tl, texture, static_cast<std::uint32_t>(indices_.size()));
    vertices_.insert(vertices_.end(), {bl, br, tr, tl});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command.indexCount += 6;
}

void DrawList2D::NotePlainQuad(const Vertex2D& bl, const Vertex2D& br, const Vertex2D& tr,
                               const Vertex2D& tl, TextureId texture, std::uint32_t firstIndex) {
    // Untextured, unclipped, upright and of one colour: what it covers is
    // known exactly.
    if (texture != kWhiteTexture || !clips_.empty()) return;
    if (bl.x != tl.x || br.x != tr.x || bl.y != br.y || tl.y != tr.y) return;
    const Color& c = bl.color;
    if (!(br.color == c && tr.color == c && tl.color == c)) return;
    PlainQuad quad{std::min(bl.x, br.x), std::min(bl.y, tl.y), std::max(bl.x, br.x),
                   std::max(bl.y, tl.y), firstIndex,           c};
    const float area = Area(quad.x0, quad.y0, quad.x1, quad.y1);
    if (c.a >= 1.0f) {
        if (area >= kMinOpaqueArea && opaque_.size() < kMaxOpaque) opaque_.push_back(quad);
    } else if (c.a > 0.0f && area >= kMinLayerArea) {
        layers_.push_back(quad);
    }
}

void DrawList2D::CutAround(const PlainQuad& layer, const PlainQuad& hole,
                           std::vector<std::uint32_t>& out) {
    auto piece = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const Color& c = layer.color;
        vertices_.insert(vertices_.end(), {Vertex2D{x0, y0, 0, 1, c}, Vertex2D{x1, y0, 1, 1, c},
                                           Vertex2D{x1, y1, 1, 0, c}, Vertex2D{x0, y1, 0, 0, c}});
        out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Edges shared with the hole and between the pieces use the very same
    // numbers, so every pixel of the layer outside the hole is drawn once.
    piece(layer.x0, layer.y0, layer.x1, hole.y0);
    piece(layer.x0, hole.y1, layer.x1, layer.y1);
    piece(layer.x0, hole.y0, hole.x0, hole.y1);
    piece(hole.x1, hole.y0, layer.x1, hole.y1);
}

void DrawList2D::FoldDims(const Rect2D& screen) {
    folded_.clear();
    sceneShade_ = 1.0f;
    std::erase_if(layers_, [&](const PlainQuad& layer) {
        const Color& c = layer.color;
        const bool black = c.r == 0.0f && c.g == 0.0f && c.b == 0.0f;
        const bool whole = layer.x0 <= screen.x && layer.y0 <= screen.y &&
                           layer.x1 >= screen.x + screen.width &&
                           layer.y1 >= screen.y + screen.height;
        if (!black || !whole) return false;
        // Blended over a colour d, the dim leaves d * (1 - alpha). Everything
        // drawn before it came before it in the vertex list too, and what
        // the interface blends over the scene stays the same blend of the
        // darkened colours.
        const float keep = 1.0f - c.a;
        const std::uint32_t firstVertex = indices_[layer.firstIndex];
        for (std::uint32_t v = 0; v < firstVertex; ++v) {
            Color& under = vertices_[v].color;
            under.r *= keep;
            under.g *= keep;
            under.b *= keep;
        }
        sceneShade_ *= keep;
        folded_.push_back(layer.firstIndex);
        return true;
    });
}

void DrawList2D::HideCovered(const Rect2D& screen) {
    hidesScreen_ = false;
    FoldDims(screen);
    if (opaque_.empty() && folded_.empty()) return;
    for (PlainQuad& o : opaque_) {
        if (o.x0 <= screen.x && o.y0 <= screen.y && o.x1 >= screen.x + screen.width &&
            o.y1 >= screen.y + screen.height) {
            hidesScreen_ = true;
            // Whatever lies off the window is hidden by it as well.
            o.x0 = o.y0 = -1e30f;
            o.x1 = o.y1 = 1e30f;
        }
    }
    auto inside = [](const PlainQuad& o, const Vertex2D& v) {
        return v.x >= o.x0 && v.x <= o.x1 && v.y >= o.y0 && v.y <= o.y1;
    };
    // Hidden: wholly inside an opaque rectangle drawn after it.
    auto hidden = [&](std::uint32_t at) {
        const Vertex2D& a = vertices_[indices_[at]];
        const Vertex2D& b = vertices_[indices_[at + 1]];
        const Vertex2D& c = vertices_[indices_[at + 2]];
        for (auto o = opaque_.rbegin(); o != opaque_.rend() && o->firstIndex > at; ++o) {
            if (inside(*o, a) && inside(*o, b) && inside(*o, c)) return true;
        }
        return false;
    };
    // The later opaque rectangle overlapping the most of a layer, clipped
    // to it; false when none covers enough of it to be worth a cut.
    auto holeIn = [&](const PlainQuad& layer, PlainQuad& hole) {
        const float least = kMinCutShare * Area(layer.x0, layer.y0, layer.x1, layer.y1);
        float best = 0.0f;
        for (const PlainQuad& o : opaque_) {
            if (o.firstIndex <= layer.firstIndex) continue;
            const PlainQuad clipped{std::max(o.x0, layer.x0),
                                    std::max(o.y0, layer.y0),
                                    std::min(o.x1, layer.x1),
                                    std::min(o.y1, layer.y1),
                                    0,
                                    {}};
            const float area = Area(clipped.x0, clipped.y0, clipped.x1, clipped.y1);
            if (area >= least && area > best) {
                best = area;
                hole = clipped;
            }
        }
        return best > 0.0f;
    };

    kept_.clear();
    kept_.reserve(indices_.size());
    std::size_t nextLayer = 0, nextFolded = 0;
    for (Command& command : commands_) {
        const auto first = static_cast<std::uint32_t>(kept_.size());
        const std::uint32_t end = command.firstIndex + command.indexCount;
        for (std::uint32_t at = command.firstIndex; at + 2 < end; at += 3) {
            while (nextLayer < layers_.size() && layers_[nextLayer].firstIndex < at)
                ++nextLayer;
            while (nextFolded < folded_.size() && folded_[nextFolded] < at)
                ++nextFolded;
            if (nextFolded < folded_.size() && folded_[nextFolded] == at) {
                at += 3;  // both triangles of a folded dim
                continue;
            }
            if (hidden(at)) continue;
            PlainQuad hole;
            if (nextLayer < layers_.size() && layers_[nextLayer].firstIndex == at &&
                holeIn(layers_[nextLayer], hole)) {
                CutAround(layers_[nextLayer], hole, kept_);
                at += 3;  // the layer's second triangle goes with it
                continue;
            }
            kept_.insert(kept_.end(), {indices_[at], indices_[at + 1], indices_[at + 2]});
        }
        command.firstIndex = first;
        command.indexCount = static_cast<std::uint32_t>(kept_.size()) - first;
    }
    indices_.swap(kept_);
    std::erase_if(commands_, [](const Command& c) { return c.indexCount == 0; });
    opaque_.clear();
    layers_.clear();
    folded_.clear();
}

void DrawList2D::AddRect(const Rect2D& r, const Color& color, TextureId texture, float u0, float v0,
                         float u1, float v1) {
    // The bottom corners take v1 because v grows downwards in the picture while y grows upwards.
    AddQuad({r.x, r.y, u0, v1, color}, {r.x + r.width, r.y, u1, v1, color},
            {r.x + r.width, r.y + r.height, u1, v0, color}, {r.x, r.y + r.height, u0, v0, color},
            texture);
}

void DrawList2D::AddTriangles(const std::vector<Vertex2D>& vertices, TextureId texture) {
    if (vertices.size() < 3) return;
    Command& command = CommandFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // Leftover vertices that make no full triangle are dropped: 8 given, 6 kept.
    const std::size_t count = vertices.size() - vertices.size() % 3;
    vertices_.insert(vertices_.end(), vertices.begin(),
                     vertices.begin() + static_cast<long>(count));
    for (std::uint32_t i = 0; i < count; ++i)
        indices_.push_back(base + i);
    command.indexCount += static_cast<std::uint32_t>(count);
}

void DrawList2D::PushClip(const Rect2D& rect) {
    if (clips_.empty()) {
        clips_.push_back(rect);
        return;
    }
    // Nested clips intersect.
    const Rect2D& outer = clips_.back();
    const float x0 = std::max(outer.x, rect.x), y0 = std::max(outer.y, rect.y);
    const float x1 = std::min(outer.x + outer.width, rect.x + rect.width);
    const float y1 = std::min(outer.y + outer.height, rect.y + rect.height);
    // An outer clip spanning x 0 to 10 and an inner one starting at 8 with width 5 leave width 2.
    // Rectangles that do not meet give size 0, never a negative one.
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void DrawList2D::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace pw
