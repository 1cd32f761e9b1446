// Procedural meshes: triangle counts, bounds, watertight solids whose faces
// all point outwards, flat shading, and the checks Mesh makes on its data.

#include "platform/render/mesh_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "support/log_capture.hpp"

namespace {

using pw::Mesh;
using pw::MeshBuilder;
using pw::Vector3;

// Positions welded on a fine grid, so that corners shared between
// triangles compare equal.
using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.70710678 becomes 7071 and tiny differences from sines and
// cosines vanish. Positions are compared instead of indices because flat-shaded faces keep
// separate vertices at a shared corner.
Key Weld(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// t is the position of the triangle's first index, so it goes up in threes. The result is not
// normalised: its length is twice the triangle's area. The corners (0, 0, 0), (0, 1, 0), (1, 1, 0)
// give (0, 0, -1), towards a viewer on the -z side.
Vector3 FaceNormal(const Mesh& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    const Vector3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    return Vector3::Cross(b - a, c - a);
}

Vector3 Centroid(const Mesh& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    return (v[i[t]].position + v[i[t + 1]].position + v[i[t + 2]].position) / 3.0f;
}

// Every edge is met once in each direction: no holes, consistent winding.
bool IsClosedAndConsistent(const Mesh& m) {
    // Counts directed edges: a to b and b to a are different keys.
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = m.vertices();
    const auto& i = m.indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            // The remainder wraps the last edge round to the first corner: for e 2 it runs from
            // corner 2 to corner 0.
            const Key a = Weld(v[i[t + e]].position), b = Weld(v[i[t + (e + 1) % 3]].position);
            // Two neighbours wound the same way cross their shared edge in opposite directions.
            // Meeting one direction twice means that a triangle is flipped or that too many share
            // the edge.
            if (++edges[{a, b}] > 1) return false;
        }
    }
    for (const auto& [edge, count] : edges) {
        // An edge without its reverse has a triangle on one side only, which is the rim of a hole.
        if (!edges.contains({edge.second, edge.first})) return false;
    }
    return true;
}

// One built mesh with the values expected of it. closed decides which tests look at a shape:
// solids are checked for pointing outwards, the others against facing, which solids leave at zero.
struct Shape {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    std::size_t triangles;
    Vector3 min, max;
    bool closed;
    Vector3 facing;  // flat shapes: the one way every face points
};

// The counts follow from the 8 segments. A cylinder has 8 side quads of two triangles plus two
// caps of 8, so 32; a cone has 8 sides and a base of 8, so 16; a ring has 8 quads, so 16.
std::vector<Shape> Shapes() {
    return {
        {"box", MeshBuilder::Box({1, 2, 3}), 12, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, true, {}},
        {"sphere", MeshBuilder::Sphere(1, 8), 48, {-1, -1, -1}, {1, 1, 1}, true, {}},
        {"cylinder",
         MeshBuilder::Cylinder(0.5f, 2, 8),
         32,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true,
         {}},
        {"cone", MeshBuilder::Cone(1, 2, 8), 16, {-1, -1, -1}, {1, 1, 1}, true, {}},
        {"capsule",
         MeshBuilder::Capsule(0.5f, 2, 8),
         64,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true,
         {}},
        {"disc", MeshBuilder::Disc(1, 8), 8, {-1, -1, 0}, {1, 1, 0}, false, Vector3::back()},
        {"ring", MeshBuilder::Ring(0.5f, 1, 8), 16, {-1, -1, 0}, {1, 1, 0}, false, Vector3::back()},
        {"plane", MeshBuilder::Plane(4, 6), 2, {-2, 0, -3}, {2, 0, 3}, false, Vector3::up()},
    };
}

TEST(MeshBuilderTest, ShapesHaveTheirTriangleCountsAndBounds) {
    for (const Shape& s : Shapes()) {
        EXPECT_EQ(s.mesh->triangleCount(), s.triangles) << s.name;
        const Mesh::Bounds& b = s.mesh->bounds();
        // Runs the same three checks on the lower and then the upper corner.
        for (auto [got, want] : {std::pair{b.min, s.min}, std::pair{b.max, s.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-5f) << s.name;
            EXPECT_NEAR(got.y, want.y, 1e-5f) << s.name;
            EXPECT_NEAR(got.z, want.z, 1e-5f) << s.name;
        }
    }
}

TEST(MeshBuilderTest, SolidsAreClosedAndEveryFacePointsOutwards) {
    for (const Shape& s : Shapes()) {
        if (!s.closed) continue;
        // This alone would also accept a solid turned completely inside out, since its winding is
        // still consistent; the loop below rules that out.
        EXPECT_TRUE(IsClosedAndConsistent(*s.mesh)) << s.name;
        for (std::size_t t = 0; t < s.mesh->indices().size(); t += 3) {
            // Every solid is convex and centred on the origin.
            EXPECT_GT(Vector3::Dot(FaceNormal(*s.mesh, t), Centroid(*s.mesh, t)), 0.0f)
                << s.name << " triangle " << t / 3;
        }
    }
}

TEST(MeshBuilderTest, FlatShapesFaceTheirDocumentedWay) {
    for (const Shape& s : Shapes()) {
        if (s.closed) continue;
        for (std::size_t t = 0; t < s.mesh->indices().size(); t += 3) {
            // Normalised, so that a dot product of 1 means the same direction whatever the
            // triangle's size.
            const Vector3 n = FaceNormal(*s.mesh, t).normalized();
            EXPECT_NEAR(Vector3::Dot(n, s.facing), 1.0f, 1e-5f) << s.name << " triangle " << t / 3;
        }
    }
}

TEST(MeshBuilderTest, EveryVertexCarriesItsTrianglesFaceNormalAndAPictureCoordinate) {
    for (const Shape& s : Shapes()) {
        const auto& v = s.mesh->vertices();
        const auto& i = s.mesh->indices();
        for (std::size_t t = 0; t < i.size(); t += 3) {
            // Worked out from the corner positions, so the stored normals are checked against the
            // geometry and not against themselves.
            const Vector3 face = FaceNormal(*s.mesh, t).normalized();
            for (int k = 0; k < 3; ++k) {
                const Mesh::Vertex& vertex = v[i[t + k]];
                // This fails if faces at an angle share a vertex, because one normal cannot match
                // both of them.
                EXPECT_NEAR(Vector3::Dot(vertex.normal, face), 1.0f, 1e-4f) << s.name;
                EXPECT_TRUE(vertex.uv.x >= 0 && vertex.uv.x <= 1 && vertex.uv.y >= 0 &&
                            vertex.uv.y <= 1)
                    << s.name;
            }
        }
    }
}

TEST(MeshBuilderTest, RingKeepsItsHoleAndCapsuleNeverShrinksBelowASphere) {
    const auto ring = MeshBuilder::Ring(0.6f, 1.0f, 12);
    for (const Mesh::Vertex& v : ring->vertices()) {
        // The ring lies flat in x and y, so this is a vertex's distance from its centre. None may
        // fall inside the hole or beyond the rim.
        const float r = std::hypot(v.position.x, v.position.y);
        EXPECT_GE(r, 0.6f - 1e-5f);
        EXPECT_LE(r, 1.0f + 1e-5f);
    }
    // Shorter than its diameter: a sphere of that radius.
    const auto capsule = MeshBuilder::Capsule(0.5f, 0.2f, 8);
    // The height asked for was 0.2, but two half spheres of radius 0.5 already need 1.0, so that
    // is the height it gets.
    EXPECT_NEAR(capsule->bounds().size().y, 1.0f, 1e-5f);
    EXPECT_TRUE(IsClosedAndConsistent(*capsule));
}

TEST(MeshBuilderTest, FlattenSplitsSharedCornersAndGivesFaceNormals) {
    // A square sharing two corners between its triangles, normals left unset.
    const Mesh square(
        {{{0, 0, 0}, {}, {}}, {{0, 1, 0}, {}, {}}, {{1, 1, 0}, {}, {}}, {{1, 0, 0}, {}, {}}},
        {0, 1, 2, 0, 2, 3});
    const auto flat = MeshBuilder::Flatten(square);
    // Four shared vertices become six, three for each of the two triangles.
    EXPECT_EQ(flat->vertices().size(), 6u);
    EXPECT_EQ(flat->triangleCount(), 2u);
    // The input normals were zero, so these can only come from the winding, which for both
    // triangles points to -z.
    for (const Mesh::Vertex& v : flat->vertices())
        EXPECT_EQ(v.normal, Vector3::back());
}

TEST(MeshTest, BadIndicesAreDroppedWithALogLine) {
    // Has to exist before the mesh is built, because the check happens in the constructor.
    pwtest::LogCapture log;
    const std::vector<Mesh::Vertex> three{
        {{0, 0, 0}, {}, {}}, {{0, 1, 0}, {}, {}}, {{1, 0, 0}, {}, {}}};
    // In threes the list reads 0 1 2, then 0 1 7, then 2 1. Only three vertices exist, so 7 spoils
    // the whole second triangle, and the last two indices form none.
    const Mesh mesh(three, {0, 1, 2, 0, 1, 7, 2, 1});  // one good, one past the end, a stray pair
    EXPECT_EQ(mesh.indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    // Two kinds of bad data, but a single error line for the mesh.
    EXPECT_EQ(log.errors(), 1);
}

TEST(MeshTest, ChangesRaiseTheVersionAndCopiesAreNewMeshes) {
    // Copied from the builder's const mesh to get one that can be changed.
    Mesh mesh(*MeshBuilder::Box({1, 1, 1}));
    const auto version = mesh.version();
    mesh.Set({{{0, 0, 0}, {}, {}}, {{0, 1, 0}, {}, {}}, {{1, 0, 0}, {}, {}}}, {0, 1, 2});
    EXPECT_GT(mesh.version(), version);
    // The cube's upper corner was at 0.5 on each axis, so this shows that Set works the bounds out
    // again.
    EXPECT_EQ(mesh.bounds().max, (Vector3{1, 1, 0}));
    const Mesh copy(mesh);
    // The contents are the same but the id is not, so changing one of the two cannot be mistaken
    // for a change to the other.
    EXPECT_NE(copy.id(), mesh.id());
    EXPECT_EQ(copy.vertices().size(), 3u);
}

}  // namespace
