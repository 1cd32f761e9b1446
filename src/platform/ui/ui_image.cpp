#include "platform/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw_context.hpp"

namespace pw {

namespace {

// The fan's corners in the unit square [-1, 1]^2, one every eighth of a turn
// clockwise from the top centre. A partial eighth ends where its ray meets
// the square's edge, so a quarter fill is exactly the top-right quadrant
// whatever the rectangle's proportions.
constexpr int kFanSegments = 8;
constexpr float kSegmentDegrees = 360.0f / kFanSegments;

// Dividing a direction by its larger component moves it from the unit circle out to the square: 45
// degrees gives (0.707, 0.707) / 0.707 = (1, 1), the top-right corner. The larger of |sin| and
// |cos| stays at about 0.707 or more, so the divisor is not zero.
Vector2 SquareEdgeAt(float degreesClockwiseFromTop) {
    const float radians = degreesClockwiseFromTop * mathf::kDegToRad;
    const float sx = std::sin(radians), sy = std::cos(radians);
    const float reach = std::max(std::abs(sx), std::abs(sy));
    return {sx / reach, sy / reach};
}

}  // namespace

std::vector<Vertex2D> UiImage::RadialFan(const Rect2D& rect, float fill, const Rect2D& uv,
                                         const Color& color) {
    std::vector<Vertex2D> triangles;
    const float sweep = mathf::Clamp01(fill) * 360.0f;
    if (sweep <= 0.0f) return triangles;
    // From the unit square to the rectangle and to its texture coordinates.
    auto vertex = [&](Vector2 unit) {
        // y points up in the unit square while v runs down, hence 1 - fy: the top centre (0, 1)
        // gives fx 0.5 and fy 1, which lands on uv.y.
        const float fx = (unit.x + 1.0f) * 0.5f, fy = (unit.y + 1.0f) * 0.5f;
        return Vertex2D{rect.x + fx * rect.width, rect.y + fy * rect.height, uv.x + fx * uv.width,
                        uv.y + (1.0f - fy) * uv.height, color};
    };
    const Vertex2D centre = vertex({0, 0});
    for (int i = 0; i < kFanSegments; ++i) {
        const float from = i * kSegmentDegrees;
        if (from >= sweep) break;
        // A fill of 0.3 sweeps 108 degrees: two whole eighths up to 90, then a last triangle cut
        // short from 90 to 108.
        const float to = std::min(sweep, from + kSegmentDegrees);
        triangles.push_back(centre);
        triangles.push_back(vertex(SquareEdgeAt(from)));
        triangles.push_back(vertex(SquareEdgeAt(to)));
    }
    return triangles;
}

Rect2D UiImage::DrawnRect(UiDrawContext& context, const Rect2D& rect) const {
    if (!preserveAspect) return rect;
    const Image* picture = context.textures().Get(texture);
    if (!picture || picture->empty() || rect.width <= 0 || rect.height <= 0) return rect;
    // The aspect is that of the shown part: a 200x100 picture with half its width in uvRect counts
    // as 1, not 2.
    const float pictureAspect =
        (picture->width * uvRect.width) / std::max(1e-6f, picture->height * uvRect.height);
    if (!(pictureAspect > 0.0f) || !std::isfinite(pictureAspect)) return rect;
    Rect2D r = rect;
    // The side that is too long shrinks and the rest is split evenly: 300x100 at aspect 2 becomes
    // 200x100, moved right by 50.
    if (rect.width / rect.height > pictureAspect) {
        r.width = rect.height * pictureAspect;
        r.x += (rect.width - r.width) * 0.5f;
    } else {
        r.height = rect.width / pictureAspect;
        r.y += (rect.height - r.height) * 0.5f;
    }
    return r;
}

void UiImage::Populate(UiDrawContext& context, const ElementFrame& frame) {
    const Color c = drawColor();
    if (c.a <= 0.0f) return;
    const Rect2D r = DrawnRect(context, frame.localRect);
    const float u0 = uvRect.x, v0 = uvRect.y;
    const float u1 = uvRect.x + uvRect.width, v1 = uvRect.y + uvRect.height;
    if (type == Type::Simple) {
        context.AddRect(frame, r, c, texture, u0, v0, u1, v1);
        return;
    }
    if (type == Type::Sliced) {
        PopulateSliced(context, frame, r, c);
        return;
    }
    const float fill = mathf::Clamp01(fillAmount);
    if (fill <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect2D bar = r;
            bar.width *= fill;
            context.AddRect(frame, bar, c, texture, u0, v0, u0 + (u1 - u0) * fill, v1);
            break;
        }
        case FillMethod::Radial360:
            context.AddTriangles(frame, RadialFan(r, fill, uvRect, c), texture);
            break;
    }
}

void UiImage::PopulateSliced(UiDrawContext& context, const ElementFrame& frame, const Rect2D& r,
                             const Color& c) const {
    const float corner =
        std::clamp(cornerSize, 0.0f, 0.5f * std::min(std::abs(r.width), std::abs(r.height)));
    const float border = std::clamp(sliceBorder, 0.0f, 0.5f);
    const float du = uvRect.width * border, dv = uvRect.height * border;
    const float u0 = uvRect.x, v0 = uvRect.y;
    const float u1 = uvRect.x + uvRect.width, v1 = uvRect.y + uvRect.height;
    // Columns left to right, rows bottom to top; texture rows run top down.
    const float xs[4] = {r.x, r.x + corner, r.x + r.width - corner, r.x + r.width};
    const float us[4] = {u0, u0 + du, u1 - du, u1};
    const float ys[4] = {r.y, r.y + corner, r.y + r.height - corner, r.y + r.height};
    const float vs[4] = {v1, v1 - dv, v0 + dv, v0};
    // The middle, most of a large panel, is drawn as a plain colour when
    // that part of the picture is plain white: it looks the same and costs
    // no texture sampling per pixel.
    const TextureId middle = context.textures().PlainWhite(texture, us[1], vs[2], us[2], vs[1])
                                 ? kWhiteTexture
                                 : texture;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect2D cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
            context.AddRect(frame, cell, c, i == 1 && j == 1 ? middle : texture, us[i], vs[j + 1],
                            us[i + 1], vs[j]);
        }
    }
}

}  // namespace pw
