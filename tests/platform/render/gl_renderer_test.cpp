// The GL renderer on a real OpenGL context: SDL's offscreen video driver
// gives one through EGL with no display at all. Without a GL 3.3 context the
// tests are skipped, saying why. Each test draws a small scene and reads
// the pixels back.

#include "platform/render/gl_renderer.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/window/window.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::Vector3;
using Rgb = std::array<int, 3>;

// Renders small worlds through one window and one GlRenderer shared by the suite, then checks the
// pixels read back and the renderer's counters. A test fills the fixture's world or worlds of its
// own, renders, and reads the result before rendering again, since the next frame replaces both
// picture and counters. World points are turned into pixels by the camera's own
// WorldToViewportPoint, so the picture is held against the projection the game uses. Where a
// colour cannot be named in advance, two pictures are compared: batched with single, scaled with
// full size, dimmed with plain.
constexpr int kWidth = 160, kHeight = 120;

// A weighted sum that follows the eye's greater sensitivity to green. The weights add up to 1, so
// white gives 255 and pure red about 76.
float Brightness(Rgb c) {
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

// The window and renderer are static and made once for the suite; the world and camera are new for
// each test. Renderer settings that a test changes therefore outlast it and must be put back,
// while scene settings go with the world.
class GlRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // No display needed; an explicit choice in the environment wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Must follow the choice of driver above, which SDL reads when its video starts. On
        // failure why_ holds the reason that SetUp later shows.
        window_ = pw::Window::Create({kWidth, kHeight, false, "render test", ""}, &why_);
        if (window_) {
            // Needs the context that came with the window, so it is tried only once there is one.
            renderer_ = pw::GlRenderer::Create();
            if (!renderer_) why_ = "the context is not OpenGL 3.3 (see the log)";
        }
    }
    static void TearDownTestSuite() {
        renderer_.reset();  // while its context still exists
        window_.reset();
    }

    void SetUp() override {
        // Skipping returns from SetUp and the test body is not run, so no test meets a null
        // renderer or an empty camera.
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context: " << why_;
        // Takes the size the window really has, so that the camera's aspect matches the picture
        // read back.
        world.Service<pw::Screen>() = {window_->drawableWidth(), window_->drawableHeight()};
        camera = world.CreateObject("eye")->AddComponent<pw::Camera>();
    }

    // Leaves stats() describing this same frame, so tests can check counters after it.
    pw::Image Draw() {
        renderer_->Render(world);
        return renderer_->ReadPixels();
    }
    // The pixel under a world point.
    Rgb At(const pw::Image& image, Vector3 world) const {
        // Viewport y counts from the bottom and image rows from the top, hence 1 - y: a viewport y
        // of 0.75 is row 30 of 120. A point exactly on the right or bottom edge falls one pixel
        // off the picture.
        const Vector3 v = camera->WorldToViewportPoint(world);
        return At(image, static_cast<int>(v.x * image.width),
                  static_cast<int>((1.0f - v.y) * image.height));
    }
    // A pixel counted from the top-left; black, with a failure, off the picture.
    static Rgb At(const pw::Image& image, int x, int y) {
        const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the early return keeps the read inside the image.
        EXPECT_TRUE(inside) << x << ", " << y << " is off the picture";
        if (!inside) return {0, 0, 0};
        const std::uint8_t* p = image.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // The box is a unit cube centred on `at`. Unturned, its face towards a camera looking along +z
    // is half a unit nearer, which is why tests sample at z - 0.5.
    pw::Ref<pw::MeshRenderer> AddBox(Vector3 at, float yaw, std::shared_ptr<pw::Material> m) {
        auto box = world.CreateObject("box");
        box->transform().SetPosition(at);
        box->transform().SetEulerAngles({0, yaw, 0});
        return box->AddComponent<pw::MeshRenderer>(pw::MeshBuilder::Box({1, 1, 1}), std::move(m));
    }

    static inline std::unique_ptr<pw::Window> window_;
    static inline std::unique_ptr<pw::GlRenderer> renderer_;
    static inline std::string why_;

    pw::World world;
    pw::Ref<pw::Camera> camera;
};

TEST_F(GlRendererTest, SkyLitBoxAndInterfaceQuadShowWhereTheyShould) {
    auto& settings = world.Service<pw::RenderSettings>();
    settings.sky = pw::SkyKind::Clear;
    settings.lightDirection = {1, -0.3f, 0.2f};  // from the left
    camera->transform().SetPosition({0, 1.5f, -4});
    camera->transform().LookAt({0, 0, 0});
    // Turned 45 degrees: one face towards the camera's left, one its right.
    AddBox({0, 0, 0}, 45, pw::Material::Lit(pw::Color::red()));
    auto& overlay = world.Service<pw::DrawList2D>();
    overlay.AddRect({10, 10, 20, 20}, pw::Color::white());
    overlay.PushClip({100, 10, 10, 10});
    overlay.AddRect({95, 5, 30, 30}, pw::Color::white());
    overlay.PopClip();
    const pw::Image image = Draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // The sky at the top is the gradient's colour along that pixel's view.
    const Vector3 topView =
        camera->ViewportPointToRay(pw::Vector2{0.5f, 1.0f - 1.5f / kHeight}).direction;
    // The ray goes through the middle of row 1, which is 1.5 rows below the top edge: 1 - 1.5 /
    // 120 = 0.9875.
    const pw::Color expected = settings.SkyColor(topView);
    const Rgb top = At(image, kWidth / 2, 1);
    EXPECT_NEAR(top[0], expected.r * 255, 12);
    EXPECT_NEAR(top[1], expected.g * 255, 12);
    EXPECT_NEAR(top[2], expected.b * 255, 12);
    EXPECT_GT(top[2], top[0] + 40) << "blue";
    // A point 1000 ahead at the eye's own height is on the horizon; since the camera looks down,
    // it shows above the middle of the picture.
    const Rgb horizon = At(image, camera->transform().position() + Vector3{-30, 0, 1000});
    EXPECT_GT(Brightness(horizon), Brightness(top) + 20) << "lighter at the horizon";

    // The middles of the two faces: turned by 45 degrees, a face centre half a unit out lies at
    // 0.5 * 0.707 = 0.35 along both x and z.
    const Rgb lit = At(image, {-0.35f, 0, -0.35f});
    const Rgb shaded = At(image, {0.35f, 0, -0.35f});
    for (Rgb face : {lit, shaded}) {
        // A floor for both faces, so that the side away from the light still shows its colour
        // instead of going black.
        EXPECT_GT(face[0], 80);
        EXPECT_GT(face[0], 3 * face[1]) << "reddish";
        EXPECT_GT(face[0], 3 * face[2]) << "reddish";
    }
    EXPECT_GT(lit[0], shaded[0] + 60) << "the face towards the light is brighter";

    // The interface, drawn over everything, counted from the bottom-left.
    const auto fromBottom = [&](int x, int y) { return At(image, x, kHeight - 1 - y); };
    EXPECT_EQ(fromBottom(20, 20), (Rgb{255, 255, 255}));
    EXPECT_NE(fromBottom(40, 20), (Rgb{255, 255, 255}));
    // The rectangle spans 95 to 125 by 5 to 35 and the clip 100 to 110 by 10 to 20. All three
    // points lie in the rectangle, but only this one also lies in the clip.
    EXPECT_EQ(fromBottom(105, 15), (Rgb{255, 255, 255})) << "inside the clip";
    EXPECT_NE(fromBottom(97, 15), (Rgb{255, 255, 255})) << "clipped away";
    EXPECT_NE(fromBottom(115, 25), (Rgb{255, 255, 255})) << "clipped away";
}

TEST_F(GlRendererTest, SkyBehindALargeBoxIsLeftOutAndEveryPixelIsStillDrawn) {
    // A frame of plain red first: a pixel that neither the sky nor a mesh
    // covers in the next frame would keep it.
    {
        // A world of its own keeps the red camera out of the scene under test, while the shared
        // renderer draws both into the same window.
        pw::World red;
        red.Service<pw::Screen>() = world.Service<pw::Screen>();
        auto eye = red.CreateObject("eye")->AddComponent<pw::Camera>();
        eye->clearMode = pw::Camera::ClearMode::SolidColor;
        eye->backgroundColor = pw::Color::red();
        renderer_->Render(red);
    }
    auto& settings = world.Service<pw::RenderSettings>();
    settings.sky = pw::SkyKind::Clear;
    // Fog would tint the ground, and the count below looks for exact green.
    settings.fog = false;
    camera->transform().SetPosition({0, 2, 0});
    // With 30 degrees of view above the axis, the top of the picture looks 5 degrees above the
    // horizon, so a strip of sky stays in sight over the ground.
    camera->transform().SetEulerAngles({25, 0, 0});  // looking down at the ground
    camera->clearMode = pw::Camera::ClearMode::Sky;
    auto ground = world.CreateObject("ground");
    // The slab is 1 thick, so this puts its top face at y = 0, two units below the eye.
    ground->transform().SetPosition({0, -0.5f, 40});
    ground->AddComponent<pw::MeshRenderer>(pw::MeshBuilder::Box({200, 1, 200}),
                                           pw::Material::Unlit(pw::Color::green()));
    const pw::Image image = Draw();
    // The ground box has 12 triangles, two for each of its six faces; the rest of the frame's
    // triangles are the sky's.
    const long skyTriangles = renderer_->stats().triangles - 12;
    // The full sky is a grid with two triangles to a cell, so a smaller count means that cells
    // were dropped.
    EXPECT_LT(skyTriangles, 2 * pw::RenderQueue::kSkyRows * pw::RenderQueue::kSkyColumns)
        << "cells behind the ground are left out";
    EXPECT_GT(skyTriangles, 0) << "the sky above the ground stays";
    int red = 0, green = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = At(image, x, y);
            red += c == Rgb{255, 0, 0};
            green += c == Rgb{0, 255, 0};
        }
    }
    // Red left over from the first frame marks a hole, where a sky cell was dropped though the
    // ground does not cover it.
    EXPECT_EQ(red, 0) << "every pixel is drawn";
    EXPECT_GT(green, image.width * image.height / 2);
    const Rgb top = At(image, kWidth / 2, 1);
    EXPECT_GT(top[2], top[0] + 40) << "blue sky at the top";
}

TEST_F(GlRendererTest, TransparentSpriteBlendsOverTheBackgroundButNotOverNearerSolids) {
    // A black background makes the blend easy to work out: half of white over black is 127.5,
    // whatever the channel.
    camera->clearMode = pw::Camera::ClearMode::SolidColor;
    camera->backgroundColor = pw::Color::black();
    auto glass = world.CreateObject("glass");
    glass->transform().SetPosition({0, 0, 5});
    auto sprite = glass->AddComponent<pw::SpriteRenderer>();
    sprite->size = {4, 4};
    sprite->color = pw::Color::white().WithAlpha(0.5f);
    // A green block nearer than the sprite, over its left half.
    AddBox({-1, 0, 3}, 0, pw::Material::Unlit(pw::Color::green()));
    const pw::Image image = Draw();
    const Rgb blended = At(image, {1, 0, 5});
    for (int channel : blended)
        EXPECT_NEAR(channel, 128, 3);
    EXPECT_EQ(At(image, {-1, 0, 2.5f}), (Rgb{0, 255, 0}));
    // The sprite reaches 2 above its centre, so a point 2.5 up lies outside it and keeps the clear
    // colour.
    EXPECT_EQ(At(image, {0, 2.5f, 5}), (Rgb{0, 0, 0})) << "background";
}

TEST_F(GlRendererTest, BackFacesAreCulledUnlessDoubleSidedAndMirroringKeepsTheOutside) {
    // This and the two lines below serve the mirrored boxes at the end; the disc cases build
    // worlds of their own.
    world.Service<pw::RenderSettings>().lightDirection = {0, 0, 1};  // from behind the camera
    camera->clearMode = pw::Camera::ClearMode::SolidColor;
    camera->backgroundColor = pw::Color::black();
    const auto disc = pw::MeshBuilder::Disc(1, 16);  // faces -z, towards the camera
    struct Case {
        const char* what;
        float yaw;  // 180: seen from behind
        bool doubleSided;
        bool drawn;
    } cases[] = {{"front", 0, false, true},
                 {"back, single-sided", 180, false, false},
                 {"back, double-sided", 180, true, true}};
    for (const Case& c : cases) {
        // A new world for each case leaves one disc in sight, with nothing of the previous case
        // behind it.
        pw::World w;
        w.Service<pw::Screen>() = world.Service<pw::Screen>();
        auto eye = w.CreateObject("eye")->AddComponent<pw::Camera>();
        eye->clearMode = pw::Camera::ClearMode::SolidColor;
        eye->backgroundColor = pw::Color::black();
        auto o = w.CreateObject("disc");
        o->transform().SetPosition({0, 0, 4});
        o->transform().SetEulerAngles({0, c.yaw, 0});
        auto material = pw::Material::Unlit(pw::Color::white());
        material->doubleSided = c.doubleSided;
        o->AddComponent<pw::MeshRenderer>(disc, material);
        renderer_->Render(w);
        // The disc sits on the camera's axis, so the middle pixel shows it when it is drawn and
        // the black background when it is culled.
        const Rgb centre = At(renderer_->ReadPixels(), kWidth / 2, kHeight / 2);
        EXPECT_EQ(centre == (Rgb{255, 255, 255}), c.drawn) << c.what;
    }

    // Mirrored along x, the box must still show its outside: the face
    // towards the camera, lit head on, not the inside of the far face.
    auto normal = AddBox({-1.2f, 0, 4}, 0, pw::Material::Lit(pw::Color::white()));
    auto mirrored = AddBox({1.2f, 0, 4}, 0, pw::Material::Lit(pw::Color::white()));
    // A negative scale on one axis reverses the winding of the triangles. Unless the renderer
    // allows for that, it culls the near faces and shows the inside of the far one.
    mirrored->transform().SetLocalScale({-1, 1, 1});
    const pw::Image image = Draw();
    const Rgb a = At(image, {-1.2f, 0, 3.5f}), b = At(image, {1.2f, 0, 3.5f});
    EXPECT_GT(Brightness(a), 200);
    // The face normal points along -z, which mirroring in x leaves as it is, so both boxes must be
    // lit exactly alike.
    EXPECT_EQ(a, b);
}

TEST_F(GlRendererTest, SmallMeshesDrawnAsOneBatchLookAsTheyDoDrawnAlone) {
    // Boxes turned, stretched, mirrored, lit and unlit: together they go
    // in one batch (world-space vertices with their own colour and normal),
    // alone each is drawn by itself with its own uniforms.
    struct Box {
        Vector3 at;
        Vector3 euler;
        Vector3 scale;
        bool lit;
        pw::Color color;
    } boxes[] = {
        {{-3, 0, 7}, {0, 30, 0}, {1, 1, 1}, true, pw::Color::red()},
        {{-1.5f, 0, 7}, {20, -40, 10}, {0.6f, 1.4f, 0.8f}, true, pw::Color::FromBytes(40, 160, 90)},
        {{0, 0, 7}, {0, 25, 0}, {-1, 1, 1}, true, pw::Color::white()},
        {{1.5f, 0, 7}, {0, 60, 0}, {1, 1, 1}, false, pw::Color::FromBytes(200, 120, 30)},
        {{3, 0, 7}, {-30, 10, 0}, {0.8f, 0.8f, -0.8f}, true, pw::Color::FromBytes(90, 90, 230)},
    };
    // Builds the same camera, light and background whether all the boxes go in or just one, so
    // that batching is the only difference between the pictures. `only` is compared by address and
    // so must point into `boxes`.
    auto setUp = [&](pw::World& w, const Box* only) {
        w.Service<pw::Screen>() = world.Service<pw::Screen>();
        w.Service<pw::RenderSettings>().lightDirection = {0.6f, -0.5f, 0.4f};
        auto eye = w.CreateObject("eye")->AddComponent<pw::Camera>();
        eye->clearMode = pw::Camera::ClearMode::SolidColor;
        eye->backgroundColor = pw::Color::black();
        for (const Box& b : boxes) {
            if (only && only != &b) continue;
            auto o = w.CreateObject("box");
            o->transform().SetPosition(b.at);
            o->transform().SetEulerAngles(b.euler);
            o->transform().SetLocalScale(b.scale);
            o->AddComponent<pw::MeshRenderer>(
                pw::MeshBuilder::Box({1, 1, 1}),
                b.lit ? pw::Material::Lit(b.color) : pw::Material::Unlit(b.color));
        }
        return eye;
    };
    pw::World together;
    auto eye = setUp(together, nullptr);
    renderer_->Render(together);
    // Both counters and the batched picture are taken before the loop below, whose frames replace
    // them.
    EXPECT_EQ(renderer_->stats().meshDraws, 5);
    // The solid background is a clear and not a draw, which leaves the batch as the one call.
    EXPECT_EQ(renderer_->stats().drawCalls, 1) << "one batch";
    const pw::Image batched = renderer_->ReadPixels();
    for (const Box& b : boxes) {
        pw::World alone;
        setUp(alone, &b);
        renderer_->Render(alone);
        EXPECT_EQ(renderer_->stats().drawCalls, 1);
        const pw::Image single = renderer_->ReadPixels();
        // Both faces the camera sees of each box.
        for (float dx : {-0.2f, 0.2f}) {
            // The camera of the combined world serves for the single pictures too, since setUp
            // places them all alike.
            const Vector3 v = eye->WorldToViewportPoint(b.at + Vector3{dx, 0, 0});
            const int x = static_cast<int>(v.x * kWidth);
            const int y = static_cast<int>((1.0f - v.y) * kHeight);
            // Without this, a box missing from both pictures would pass the comparison below as
            // black against black.
            EXPECT_NE(At(single, x, y), (Rgb{0, 0, 0})) << "box at x " << b.at.x;
            EXPECT_EQ(At(batched, x, y), At(single, x, y)) << "box at x " << b.at.x;
        }
    }
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderEachWithItsOwnLayers) {
    // The fixture's camera draws the world's layer 0 over a red background;
    // an overlay camera, registered first but deeper, adds layer 3 on top.
    auto overlayObject = world.CreateObject("overlay eye");
    auto overlay = overlayObject->AddComponent<pw::Camera>();
    // Cameras are drawn in rising order of depth, so this one comes after the fixture's camera and
    // lands on top of it.
    overlay->depth = 1;
    overlay->clearMode = pw::Camera::ClearMode::DepthOnly;
    // Bit n of the mask stands for layer n: 1 << 3 lets through the objects given SetLayer(3) and
    // leaves out those on layer 0.
    overlay->cullingMask = 1u << 3;
    camera->clearMode = pw::Camera::ClearMode::SolidColor;
    camera->backgroundColor = pw::Color::red();
    camera->cullingMask = 1u << 0;
    AddBox({-1, 0, 4}, 0, pw::Material::Unlit(pw::Color::green()));
    auto marker = AddBox({1, 0, 4}, 0, pw::Material::Unlit(pw::Color::blue()));
    marker->gameObject().SetLayer(3);
    // A layer-3 box hidden from the main camera, behind the green one, shows
    // through it only because the overlay camera cleared the depth.
    const Vector3 behindGreen = Vector3{-1, 0, 3.5f} * (8 / 3.5f);  // on the same sight line
    // Both cameras stand at the origin, so scaling a position moves it along its line of sight:
    // (-1, 0, 3.5) becomes (-2.29, 0, 8), at the same pixel but well behind the green box.
    auto throughWall = AddBox(behindGreen, 0, pw::Material::Unlit(pw::Color::white()));
    throughWall->gameObject().SetLayer(3);
    // Kept small so that the green box still shows around it, which the check above its middle
    // relies on.
    throughWall->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    const pw::Image image = Draw();
    EXPECT_EQ(At(image, {1, 0, 3.5f}), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(image, {-1, 0, 3.5f}), (Rgb{255, 255, 255}));
    // The white box's near face reaches 0.25 / 7.75 = 0.03 up per unit of depth, and this point is
    // at 0.4 / 3.5 = 0.11, so green must remain here.
    EXPECT_EQ(At(image, {-1, 0.4f, 3.5f}), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(image, {0, 2, 4}), (Rgb{255, 0, 0}));
    // Each of the three boxes is on a layer that one camera draws; a mask that was ignored would
    // raise the count.
    EXPECT_EQ(renderer_->stats().meshDraws, 3);
}

TEST_F(GlRendererTest, MeshesAndTexturesUploadOncePerVersionAndSpritesBatch) {
    camera->clearMode = pw::Camera::ClearMode::SolidColor;
    auto& store = world.Service<pw::TextureStore>();
    pw::Image picture(2, 2);
    // Two by two pixels of four bytes make 16. Alpha is 200 as well, so the leaves are
    // translucent.
    picture.rgba.assign(16, 200);
    const pw::TextureId texture = store.Add(picture);
    for (int i = 0; i < 50; ++i) {
        auto o = world.CreateObject("leaf");
        o->transform().SetPosition({-2.0f + 0.08f * i, 0, 6});
        auto s = o->AddComponent<pw::SpriteRenderer>();
        s->texture = texture;
        s->size = {0.3f, 0.3f};
    }
    // A copy that belongs to this test, because a later frame changes the mesh through Set.
    auto mesh = std::make_shared<pw::Mesh>(*pw::MeshBuilder::Box({1, 1, 1}));
    auto box = world.CreateObject("box");
    box->transform().SetPosition({0, -1, 5});
    box->AddComponent<pw::MeshRenderer>(mesh, pw::Material::Lit(pw::Color::white()));
    auto& overlay = world.Service<pw::DrawList2D>();
    // The order matters for the count below: the two textured rectangles follow each other and can
    // share a draw, while the plain one needs its own.
    overlay.AddRect({0, 0, 5, 5}, pw::Color::white());
    overlay.AddRect({5, 0, 5, 5}, pw::Color::white(), texture);
    overlay.AddRect({10, 0, 5, 5}, pw::Color::white(), texture);

    // The rows are successive frames of one world, and the uploads expected in a row depend on
    // what earlier rows already sent. They cannot be reordered or run alone.
    struct Frame {
        const char* what;
        std::function<void()> change;
        int meshUploads, textureUploads;
    } frames[] = {
        {"first frame", [] {}, 1, 1},
        {"nothing changed", [] {}, 0, 0},
        {"mesh changed", [&] { mesh->Set(mesh->vertices(), mesh->indices()); }, 1, 0},
        {"picture changed", [&] { store.Update(texture, picture); }, 0, 1},
    };
    for (const Frame& f : frames) {
        // Set and Update are given the contents already there, and an upload is still expected:
        // what counts is that a new version was made, not whether the data differs.
        f.change();
        renderer_->Render(world);
        const auto& stats = renderer_->stats();
        // The counters start afresh with each frame, which is how the second row can expect 0
        // after the first expected 1.
        EXPECT_EQ(stats.meshUploads, f.meshUploads) << f.what;
        EXPECT_EQ(stats.textureUploads, f.textureUploads) << f.what;
        EXPECT_EQ(stats.meshDraws, 1) << f.what;
        EXPECT_EQ(stats.quadRuns, 1) << "fifty sprites of one texture, one draw";
        EXPECT_EQ(stats.interfaceDraws, 2) << "plain, then two of the texture";
        // One mesh, one run of sprites and two interface draws. The background is cleared and adds
        // none.
        EXPECT_EQ(stats.drawCalls, 4);
    }
}

TEST_F(GlRendererTest, ScreenshotIsAPngWithTheTopRowFirst) {
    // Looking 30 degrees up with 30 degrees of view below the axis puts the horizon at the bottom
    // edge, so the picture is sky from top to bottom and differs clearly from the black bar.
    camera->transform().SetEulerAngles({-30, 0, 0});  // sky at the top, pale below
    world.Service<pw::DrawList2D>().AddRect({0, 0, kWidth, 10}, pw::Color::black());
    const pw::Image image = Draw();
    pwtest::TempDir dir;
    ASSERT_TRUE(renderer_->SaveScreenshot(dir.file("shot.png")));
    int w = 0, h = 0, channels = 0;
    // The pointer frees the pixels with stb's own function even when an ASSERT below leaves the
    // test early. The final 4 asks for four channels whatever the file holds, which the stride in
    // pngAt relies on.
    std::unique_ptr<stbi_uc, void (*)(void*)> png(
        stbi_load(dir.file("shot.png").c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(png);
    ASSERT_EQ(w, image.width);
    ASSERT_EQ(h, image.height);
    auto pngAt = [&](int x, int y) {
        // The row offset is worked out in size_t before it is scaled to bytes; the fourth byte,
        // alpha, is left out of the result.
        const stbi_uc* p = png.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    // A file written upside down would have the black bar in its first row, so this and the next
    // two checks fail together on a flip.
    EXPECT_EQ(pngAt(3, 0), At(image, 3, 0));
    EXPECT_EQ(pngAt(3, h - 1), (Rgb{0, 0, 0})) << "the black bar is at the bottom";
    EXPECT_NE(pngAt(3, 0), (Rgb{0, 0, 0}));
}

}  // namespace

namespace {

// The mean difference of two pictures of one size, per channel, 0..255.
double MeanDifference(const pw::Image& a, const pw::Image& b) {
    double sum = 0.0;
    // Steps by whole pixels of four bytes, and the inner loop stops at three so that alpha has no
    // part in the mean. The bytes are widened to int because a difference can be negative.
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            sum += std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]});
    }
    // Divides by three channels for each pixel, 57600 for a picture of 160 by 120. An empty
    // picture would come to 0 / 0, so both must have pixels.
    return sum / (3.0 * static_cast<double>(a.rgba.size() / 4));
}

}  // namespace

TEST_F(GlRendererTest, EachQualityKeepsTheSceneAndDrawsTheInterfaceAtTheWindowsSize) {
    world.Service<pw::RenderSettings>().sky = pw::SkyKind::Clear;
    camera->transform().SetPosition({0, 1.5f, -4});
    camera->transform().LookAt({0, 0, 0});
    AddBox({0, 0, 0}, 45, pw::Material::Lit(pw::Color::red()));
    AddBox({-1.6f, 0, 0.5f}, 0, pw::Material::Lit(pw::Color::green()));
    // A one-pixel line of the interface down the picture.
    world.Service<pw::DrawList2D>().AddRect({20, 0, 1, kHeight}, pw::Color::white());

    auto& graphics = world.Service<pw::GraphicsSettings>();
    // The full-size picture comes first, as the reference for both reduced qualities.
    graphics.quality = pw::GraphicsQuality::High;
    // The scaled picture wherever the tests run, Mesa's software rasteriser included.
    graphics.scaleOnSoftware = true;
    const pw::Image full = Draw();
    EXPECT_EQ(renderer_->stats().sceneWidth, kWidth);
    // The size the scene is drawn at before it is stretched to the window: 120 x 90 for Medium and
    // 80 x 60 for Low.
    struct Case {
        pw::GraphicsQuality quality;
        int sceneWidth, sceneHeight;
    } cases[] = {
        {pw::GraphicsQuality::Medium, kWidth * 3 / 4, kHeight * 3 / 4},
        {pw::GraphicsQuality::Low, kWidth / 2, kHeight / 2},
    };
    for (const Case& c : cases) {
        const std::string name(pw::QualityName(c.quality));
        graphics.quality = c.quality;
        const pw::Image image = Draw();
        // Fatal, because the comparisons below read both pictures at the same coordinates.
        ASSERT_EQ(image.width, kWidth) << name;
        ASSERT_EQ(image.height, kHeight) << name;
        EXPECT_EQ(renderer_->stats().sceneWidth, c.sceneWidth) << name;
        EXPECT_EQ(renderer_->stats().sceneHeight, c.sceneHeight) << name;
        // The renderer reports the scale it used back through the settings: 120 / 160 = 0.75 for
        // Medium.
        EXPECT_FLOAT_EQ(graphics.renderScale, static_cast<float>(c.sceneWidth) / kWidth) << name;
        // Softer edges, the same picture: both boxes where they were.
        EXPECT_LT(MeanDifference(image, full), 6.0) << name;
        // Points well inside three faces, two of the red box and the front of the green one, away
        // from the edges that stretching softens.
        for (Vector3 at :
             {Vector3{-0.35f, 0, -0.35f}, Vector3{0.35f, 0, -0.35f}, Vector3{-1.6f, 0, 0}}) {
            const Rgb want = At(full, at), got = At(image, at);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(got[ch], want[ch], 8) << name << " channel " << ch;
        }
        // The interface stays sharp: the line one pixel wide, nothing beside it.
        for (int y : {10, kHeight / 2, kHeight - 10}) {
            EXPECT_EQ(At(image, 20, y), (Rgb{255, 255, 255})) << name << " row " << y;
            // A line that had been scaled with the scene would bleed into the column beside it,
            // and this pixel would no longer match the full-size picture.
            EXPECT_EQ(At(image, 19, y), At(full, 19, y)) << name << " row " << y;
        }
    }
}

// A black dim over the whole window is not drawn: the scene and the
// interface under it are darkened instead. Every pixel must come out as the
// undimmed picture darkened by the dim's alpha, worked out here from the
// undimmed picture read back.
TEST_F(GlRendererTest, AFoldedDimDarkensEveryPixelAsTheDrawnDimWould) {
    struct Case {
        const char* what;
        pw::Camera::ClearMode clear;
        bool fog;
        float alpha;
    };
    const Case cases[] = {
        {"sky, fog", pw::Camera::ClearMode::Sky, true, 0.45f},
        {"solid background", pw::Camera::ClearMode::SolidColor, false, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pw::World scene;
        scene.Service<pw::Screen>() = {window_->drawableWidth(), window_->drawableHeight()};
        auto eye = scene.CreateObject("eye")->AddComponent<pw::Camera>();
        eye->clearMode = c.clear;
        eye->backgroundColor = pw::Color::FromBytes(90, 140, 200);
        eye->transform().SetPosition({0, 1.5f, -4});
        eye->transform().LookAt({0, 0, 0});
        auto& settings = scene.Service<pw::RenderSettings>();
        settings.sky = pw::SkyKind::Clear;
        settings.fog = c.fog;
        // The eye is about 4.3 from the origin, so the boxes stand inside this ramp and fog takes
        // part in the colours being darkened.
        settings.fogStart = 3.0f;
        settings.fogEnd = 12.0f;
        settings.lightDirection = {1, -0.3f, 0.2f};
        auto box = [&](Vector3 at, std::shared_ptr<pw::Material> m) {
            auto o = scene.CreateObject("box");
            o->transform().SetPosition(at);
            o->transform().SetEulerAngles({0, 45, 0});
            o->AddComponent<pw::MeshRenderer>(pw::MeshBuilder::Box({1, 1, 1}), std::move(m));
        };
        box({-1.2f, 0, 0}, pw::Material::Lit(pw::Color::red()));
        // Lit brighter than white: clamped before it is darkened.
        box({1.2f, 0, 0}, pw::Material::Lit(pw::Color::white()));
        // A translucent box brings blending into the comparison: the darkening has to hold for a
        // mixed colour as well as for a solid one.
        box({0, 0, -1.5f}, pw::Material::Transparent(pw::Color(0.2f, 0.9f, 0.3f, 0.5f)));
        auto& overlay = scene.Service<pw::DrawList2D>();
        const pw::Rect2D screen{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
        // Rebuilds the whole list each time. Clear drops what the previous call left, and
        // HideCovered has to come last because it works on the rectangles already added.
        auto fill = [&](bool dimmed) {
            overlay.Clear();
            overlay.AddRect({10, 10, 30, 30}, pw::Color(1, 1, 1, 0.7f));  // under the dim
            // Spans -50 to 350 both ways, past the window on all sides. Black and covering the
            // whole window are what allow it to be folded.
            if (dimmed) overlay.AddRect({-50, -50, 400, 400}, pw::Color(0, 0, 0, c.alpha));
            overlay.HideCovered(screen);
        };
        fill(false);
        renderer_->Render(scene);
        const pw::Image plain = renderer_->ReadPixels();
        fill(true);
        // Fatal, because a dim drawn in the ordinary way would also give the right pixels and the
        // comparison would then prove nothing about folding.
        ASSERT_FLOAT_EQ(overlay.sceneShade(), 1.0f - c.alpha) << "the dim is folded";
        renderer_->Render(scene);
        const pw::Image dimmed = renderer_->ReadPixels();
        // Keeps the largest error and reports it once, instead of failing for thousands of pixels.
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = plain.pixel(x, y);
                const std::uint8_t* d = dimmed.pixel(x, y);
                for (int ch = 0; ch < 3; ++ch) {
                    // A level of 200 under an alpha of 0.45 should come out as 200 * 0.55 = 110.
                    const double want = p[ch] * (1.0 - c.alpha);
                    const int off = static_cast<int>(std::lround(std::abs(d[ch] - want)));
                    worst = std::max(worst, off);
                }
            }
        }
        // Both pictures were rounded to whole levels before they were read, so an exact match
        // cannot be asked for.
        EXPECT_LE(worst, 2) << "levels off the undimmed picture darkened";
    }
}

// Counting pixels: the sky covers the window, the box the pixels the picture
// shows it in (found by comparing with the picture without it), the interface
// square its 20 x 20; nothing is counted unless asked.
TEST_F(GlRendererTest, CountedPixelsAreThePixelsEachPartDrew) {
    camera->transform().SetPosition({0, 1.5f, -4});
    camera->transform().LookAt({0, 0, 0});
    world.Service<pw::DrawList2D>().AddRect({10, 10, 20, 20}, pw::Color::white());
    // Drawn before the box is added and with counting off, so it serves both as the picture
    // without the box and as the check that nothing is counted by default.
    const pw::Image bare = Draw();
    EXPECT_EQ(renderer_->stats().skyPixels, 0) << "not counted unless asked";
    AddBox({0, 0, 0}, 30, pw::Material::Lit(pw::Color::red()));
    renderer_->SetCountPixels(true);
    const pw::Image boxed = Draw();
    // The renderer is shared by the suite, so counting is switched off again for the tests that
    // follow. The counts of the frame just drawn are still read below.
    renderer_->SetCountPixels(false);
    // Counts the pixels whose colour the box changed. The interface square is in both pictures and
    // stands clear of the box, so it hides none of these pixels.
    long changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            changed +=
                std::equal(bare.pixel(x, y), bare.pixel(x, y) + 3, boxed.pixel(x, y)) ? 0 : 1;
        }
    }
    const pw::Renderer::Stats& s = renderer_->stats();
    // The whole 160 x 120, so the pixels that the box also covers count for the sky too.
    EXPECT_EQ(s.skyPixels, kWidth * kHeight);
    EXPECT_GT(changed, 200) << "the box is in sight";
    // The box is convex and its back faces are culled, so it draws a pixel at most once and the
    // two counts can be equal.
    EXPECT_EQ(s.opaquePixels, changed);
    EXPECT_EQ(s.transparentPixels, 0);
    EXPECT_EQ(s.interfacePixels, 20 * 20);
}
