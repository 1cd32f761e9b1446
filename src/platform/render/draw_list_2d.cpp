/*
 * Collects vertices, indices and draw commands for flat geometry, joining neighbouring additions
 * into one command where it can. Each Add method asks CommandFor for the command to extend,
 * appends its geometry and raises that command's index count. The clip stack decides which
 * rectangle a command carries. Refresh does not empty the list before running the builder, so a
 * builder that starts afresh has to call Clear itself.
 */
#include "platform/render/draw_list_2d.hpp"

#include <algorithm>

namespace pw {

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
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
    vertices_.insert(vertices_.end(), {bl, br, tr, tl});
    // Two triangles share the bottom-left to top-right diagonal: base 4 gives 4, 5, 6 and 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command.indexCount += 6;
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
