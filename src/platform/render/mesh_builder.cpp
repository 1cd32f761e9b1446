#include "platform/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pw {
namespace {

int ClampSegments(int segments) {
    return std::clamp(segments, MeshBuilder::kMinSegments, MeshBuilder::kMaxSegments);
}

// Collects flat-shaded triangles and quads; corners are given clockwise as
// seen from the front.
class FlatGeometry {
  public:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc) {
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        vertices_.push_back({a, n, ua});
        vertices_.push_back({b, n, ub});
        vertices_.push_back({c, n, uc});
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }

    // A planar quad shares its four corners between its two triangles.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
              Vector2 ud) {
        // The diagonals' cross product: exact for any planar quad, even a
        // trapezoid with a very short side.
        const Vector3 n = Vector3::Cross(c - a, d - b).normalized();
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        vertices_.push_back({a, n, ua});
        vertices_.push_back({b, n, ub});
        vertices_.push_back({c, n, uc});
        vertices_.push_back({d, n, ud});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    std::shared_ptr<const Mesh> Build(bool fillsBounds = false) {
        auto mesh = std::make_shared<Mesh>(std::move(vertices_), std::move(indices_));
        if (fillsBounds) mesh->MarkFillsBounds();
        return mesh;
    }

  private:
    std::vector<Mesh::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// One circle of a surface of revolution about y, listed top to bottom.
// A circle of radius 0 is a pole (a tip or the centre of a flat cap).
struct LatheRow {
    float y;
    float radius;
    float v;  // texture row, 0 at the top
};

// Sweeps the rows around the y axis. The angle grows from +x towards +z,
// which reads left to right for someone looking at the surface from outside.
std::shared_ptr<const Mesh> Lathe(const std::vector<LatheRow>& rows, int segments) {
    FlatGeometry g;
    const float step = 2.0f * mathf::kPi / static_cast<float>(segments);
    auto at = [&](const LatheRow& row, int j) {
        const float angle = step * static_cast<float>(j % segments);
        return Vector3{row.radius * std::cos(angle), row.y, row.radius * std::sin(angle)};
    };
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        const LatheRow& top = rows[k];
        const LatheRow& bottom = rows[k + 1];
        if (top.radius == 0.0f && bottom.radius == 0.0f) continue;
        if (top.y == bottom.y && top.radius == bottom.radius) continue;  // no band
        for (int j = 0; j < segments; ++j) {
            const float u0 = static_cast<float>(j) / segments;
            const float u1 = static_cast<float>(j + 1) / segments;
            const float um = (u0 + u1) * 0.5f;
            const Vector3 a = at(top, j), b = at(top, j + 1);
            const Vector3 c = at(bottom, j + 1), d = at(bottom, j);
            if (top.radius == 0.0f) {
                g.Triangle(a, c, d, {um, top.v}, {u1, bottom.v}, {u0, bottom.v});
            } else if (bottom.radius == 0.0f) {
                g.Triangle(a, b, c, {u0, top.v}, {u1, top.v}, {um, bottom.v});
            } else {
                g.Quad(a, b, c, d, {u0, top.v}, {u1, top.v}, {u1, bottom.v}, {u0, bottom.v});
            }
        }
    }
    return g.Build();
}

// Planar texture coordinates for a flat shape in the xy plane seen from -z.
Vector2 DiscUv(Vector3 p, float radius) {
    return {0.5f + 0.5f * p.x / radius, 0.5f - 0.5f * p.y / radius};
}

}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    FlatGeometry g;
    // Each face from its outward normal and the direction that is up for
    // someone looking at it; right is then Cross(up, -normal).
    auto face = [&](Vector3 normal, Vector3 up) {
        const Vector3 right = Vector3::Cross(up, -normal);
        const Vector3 c = Vector3::Scale(normal, h);
        const Vector3 u = Vector3::Scale(right, h), v = Vector3::Scale(up, h);
        g.Quad(c - u - v, c - u + v, c + u + v, c + u - v, {0, 1}, {0, 0}, {1, 0}, {1, 1});
    };
    face(Vector3::back(), Vector3::up());
    face(Vector3::forward(), Vector3::up());
    face(Vector3::right(), Vector3::up());
    face(Vector3::left(), Vector3::up());
    face(Vector3::up(), Vector3::forward());
    face(Vector3::down(), Vector3::forward());
    return g.Build(/*fillsBounds=*/true);
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(float radius, int segments) {
    segments = ClampSegments(segments);
    const int rings = std::max(2, segments / 2);
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i) {
        const float theta = mathf::kPi * static_cast<float>(i) / rings;
        // Exact zeros at the poles make them single points.
        const float r = (i == 0 || i == rings) ? 0.0f : radius * std::sin(theta);
        rows.push_back({radius * std::cos(theta), r, static_cast<float>(i) / rings});
    }
    return Lathe(rows, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    return Lathe({{h, 0, 0}, {h, radius, 0}, {-h, radius, 1}, {-h, 0, 1}}, ClampSegments(segments));
}

std::shared_ptr<const Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    const float h = height * 0.5f;
    return Lathe({{h, 0, 0}, {-h, radius, 1}, {-h, 0, 1}}, ClampSegments(segments));
}

std::shared_ptr<const Mesh> MeshBuilder::Capsule(float radius, float height, int segments) {
    segments = ClampSegments(segments);
    const float straight = std::max(0.0f, height * 0.5f - radius);  // half the cylinder part
    const float total = straight + radius;
    const int capRings = std::max(2, segments / 4);
    std::vector<LatheRow> rows;
    auto add = [&](float centreY, float theta, bool pole) {
        const float y = centreY + radius * std::cos(theta);
        rows.push_back({y, pole ? 0.0f : radius * std::sin(theta), 0.5f - 0.5f * y / total});
    };
    for (int i = 0; i <= capRings; ++i) {
        add(straight, 0.5f * mathf::kPi * static_cast<float>(i) / capRings, i == 0);
    }
    for (int i = 0; i <= capRings; ++i) {
        add(-straight, 0.5f * mathf::kPi * (1.0f + static_cast<float>(i) / capRings),
            i == capRings);
    }
    return Lathe(rows, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Disc(float radius, int segments) {
    segments = ClampSegments(segments);
    FlatGeometry g;
    const float step = 2.0f * mathf::kPi / static_cast<float>(segments);
    auto at = [&](int j) {
        const float angle = step * static_cast<float>(j % segments);
        return Vector3{radius * std::cos(angle), radius * std::sin(angle), 0};
    };
    // The angle runs anticlockwise as seen from -z, so each wedge is centre,
    // the next corner, then this one.
    for (int j = 0; j < segments; ++j) {
        const Vector3 a = at(j + 1), b = at(j);
        g.Triangle({}, a, b, {0.5f, 0.5f}, DiscUv(a, radius), DiscUv(b, radius));
    }
    return g.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
    segments = ClampSegments(segments);
    if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
    FlatGeometry g;
    const float step = 2.0f * mathf::kPi / static_cast<float>(segments);
    auto at = [&](float r, int j) {
        const float angle = step * static_cast<float>(j % segments);
        return Vector3{r * std::cos(angle), r * std::sin(angle), 0};
    };
    for (int j = 0; j < segments; ++j) {
        const Vector3 i0 = at(innerRadius, j), i1 = at(innerRadius, j + 1);
        const Vector3 o0 = at(outerRadius, j), o1 = at(outerRadius, j + 1);
        g.Quad(i0, i1, o1, o0, DiscUv(i0, outerRadius), DiscUv(i1, outerRadius),
               DiscUv(o1, outerRadius), DiscUv(o0, outerRadius));
    }
    return g.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Plane(float width, float depth) {
    const float x = width * 0.5f, z = depth * 0.5f;
    FlatGeometry g;
    g.Quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1}, {0, 0}, {1, 0}, {1, 1});
    return g.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Flatten(const Mesh& mesh) {
    FlatGeometry g;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const Mesh::Vertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
        g.Triangle(a.position, b.position, c.position, a.uv, b.uv, c.uv);
    }
    return g.Build();
}

}  // namespace pw
