/*
 * Builds the slingshot models from simple meshes and supplies the names, colours and picture that
 * stand for them on panels. One table of looks, with model n at index n - 1, gives both the
 * geometry and the panel colour, so a picture's tint matches the fork in the scene. The silhouette
 * is computed pixel by pixel on the first request and kept in a per-world service, while models
 * are built anew on each call.
 */
#include "scenes/kit/slingshot_models.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/image.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

// The fork is centred on z 0.65 with its tips at the loaded stone's height.
constexpr float kForkZ = 0.65f;
// Both values are repeated in sling_rig.cpp, where the band posts stand at z 0.65 - 0.55 = 0.1 and
// 0.65 + 0.55 = 1.2. Change them together, or the arms no longer lead to the posts.
constexpr float kTipSpread = 0.55f;

struct ModelLook {
    pw::Color handle;
    pw::Color fork;
    pw::Color trim;
    float thickness;  // radius of the fork arms
    float forkAngle;  // degrees each arm leans out
};

const ModelLook kLooks[kSlingshotModels] = {
    {pw::Color::FromBytes(122, 78, 42), pw::Color::FromBytes(122, 78, 42),
     pw::Color::FromBytes(88, 54, 28), 0.075f, 38.0f},
    {pw::Color::FromBytes(52, 56, 64), pw::Color::FromBytes(150, 158, 170),
     pw::Color::FromBytes(230, 120, 40), 0.06f, 34.0f},
    {pw::Color::FromBytes(150, 30, 36), pw::Color::FromBytes(196, 44, 48),
     pw::Color::FromBytes(222, 182, 80), 0.085f, 42.0f},
};

// The end points in DrawPicture are written for 64 pixels; another size would crop or shift the
// shape, not scale it.
constexpr int kPictureSize = 64;

// Distance from point p to the segment a-b, pixels.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest point's place along the segment; the clamp gives the strokes round ends.
    // The two ends must differ, since the squared length is the divisor.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

pw::Image DrawPicture() {
    pw::Image image(kPictureSize, kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // A handle and two arms, rows from the top.
            const float handle = SegmentDistance(px, py, 32, 60, 32, 34) - 5.0f;
            const float left = SegmentDistance(px, py, 32, 36, 14, 8) - 4.0f;
            const float right = SegmentDistance(px, py, 32, 36, 50, 8) - 4.0f;
            // Negative inside a stroke; taking the least value joins the three. Opacity falls from
            // full at d = -0.5 to none at 0.5, which softens the edge: d = 0.25 gives 0.25 * 255 =
            // 63.75, stored as 64.
            const float d = std::min({handle, left, right});
            std::uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

struct SlingshotPictureId {
    pw::TextureId id = pw::kWhiteTexture;
    bool made = false;
};

}  // namespace

const char* SlingshotName(int number) {
    constexpr const char* kNames[kSlingshotModels] = {"Classic", "Steel", "Red Lacquer"};
    // The second remainder keeps the index within 0 to 2 for numbers below 1 as well: 0 gives (-1
    // + 3) % 3 = 2, the last name, and 4 gives 0, the first.
    return kNames[((number - 1) % kSlingshotModels + kSlingshotModels) % kSlingshotModels];
}

pw::Color SlingshotColor(int number) {
    return kLooks[(number - 1) % kSlingshotModels].fork;
}

pw::TextureId SlingshotPicture(pw::World& world) {
    SlingshotPictureId& picture = world.Service<SlingshotPictureId>();
    if (!picture.made) {
        picture.id = world.Service<pw::TextureStore>().Add(DrawPicture());
        picture.made = true;
    }
    return picture.id;
}

pw::Ref<pw::SceneObject> BuildSlingshotModel(pw::World& world, int number,
                                             pw::Ref<pw::SceneObject> parent) {
    const ModelLook& look = kLooks[(number - 1) % kSlingshotModels];
    auto model = Node(world, "Slingshot" + std::to_string(number), parent);
    Prop(world, "Handle", model, pw::MeshBuilder::Cylinder(look.thickness + 0.015f, 1.6f, 12),
         look.handle, {{0, -1.75f, kForkZ}});
    // The arms lean outwards about x. For model 1 the right arm is centred at z 0.925 and its top
    // lies 0.375 * sin(38 degrees) = 0.23 further out, at about 1.16, close to the post at 1.2.
    const float arm = 0.75f;
    Prop(world, "ForkLeft", model, pw::MeshBuilder::Cylinder(look.thickness, arm, 10), look.fork,
         {{0, -0.85f, kForkZ - kTipSpread / 2}, {-look.forkAngle, 0, 0}});
    Prop(world, "ForkRight", model, pw::MeshBuilder::Cylinder(look.thickness, arm, 10), look.fork,
         {{0, -0.85f, kForkZ + kTipSpread / 2}, {look.forkAngle, 0, 0}});
    // A grip wrap on the handle, and what sets the bought ones apart.
    Prop(world, "Grip", model, pw::MeshBuilder::Cylinder(look.thickness + 0.03f, 0.5f, 12),
         look.trim, {{0, -2.1f, kForkZ}});
    if (number == 2) {
        Prop(world, "Brace", model, pw::MeshBuilder::Box({0.5f, 0.08f, 0.12f}), look.fork,
             {{0.25f, -2.45f, kForkZ}});
    } else if (number == 3) {
        for (float z : {kForkZ - 0.42f, kForkZ + 0.42f}) {
            Prop(world, "Binding", model, pw::MeshBuilder::Sphere(look.thickness + 0.04f, 10),
                 look.trim, {{0, -0.6f, z}});
        }
    }
    return model;
}

std::array<pw::Ref<pw::SceneObject>, kSlingshotModels> BuildSlingshotModels(
    pw::World& world, pw::Ref<pw::SceneObject> parent) {
    std::array<pw::Ref<pw::SceneObject>, kSlingshotModels> models;
    for (int i = 0; i < kSlingshotModels; ++i) {
        models[static_cast<std::size_t>(i)] = BuildSlingshotModel(world, i + 1, parent);
        models[static_cast<std::size_t>(i)]->SetActive(i == 0);
    }
    return models;
}

}  // namespace scenes
