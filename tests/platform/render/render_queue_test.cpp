// What a camera's frame is made of, before any GL: culling, the order of
// opaque and transparent things, the batching of sprites, lines and
// particles by texture, the sky, and mesh transforms.

#include "platform/render/render_queue.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace {

using pw::RenderQueue;
using pw::Vector3;

// Each test fills a small world with renderers, has the queue built for one camera, and reads back
// the lists that come out: opaque meshes, transparent items, and quads grouped into runs. The
// fixture's camera stands at the origin looking along +z, so an object's z is also its depth and
// the expected numbers can be read off the positions. The add helpers return the component so that
// a test can alter it before building. Lists describe the world as it was at the last Build, so a
// change shows up after building again.
struct RenderQueueTest : ::testing::Test {
    pw::World world;
    // Made from the world, so it has to be declared after it: members are initialised in the order
    // of declaration.
    pw::Ref<pw::Camera> camera = world.CreateObject("eye")->AddComponent<pw::Camera>();
    std::shared_ptr<const pw::Mesh> cube = pw::MeshBuilder::Box({1, 1, 1});
    RenderQueue queue;

    pw::Ref<pw::MeshRenderer> AddMesh(Vector3 at, std::shared_ptr<pw::Material> material) {
        auto o = world.CreateObject("mesh");
        o->transform().SetPosition(at);
        return o->AddComponent<pw::MeshRenderer>(cube, std::move(material));
    }
    // The texture is a bare id that sorting and batching compare; no picture is loaded behind it
    // in these tests.
    pw::Ref<pw::SpriteRenderer> AddSprite(Vector3 at, pw::TextureId texture, int order = 0) {
        auto o = world.CreateObject("sprite");
        o->transform().SetPosition(at);
        auto s = o->AddComponent<pw::SpriteRenderer>();
        s->texture = texture;
        s->sortingOrder = order;
        return s;
    }
    void Build() { queue.Build(world, *camera); }
    std::vector<float> OpaqueDepths() const {
        std::vector<float> d;
        for (const auto& m : queue.opaque())
            d.push_back(m.depth);
        return d;
    }
};

TEST_F(RenderQueueTest, OpaqueMeshesComeNearestFirst) {
    // Added out of order, so that neither the order of creation nor its reverse can pass for
    // sorting.
    for (float z : {20.0f, 5.0f, 12.0f})
        AddMesh({0, 0, z}, pw::Material::Lit(pw::Color::red()));
    Build();
    EXPECT_EQ(OpaqueDepths(), (std::vector<float>{5, 12, 20}));
    EXPECT_TRUE(queue.transparent().empty());
}

TEST_F(RenderQueueTest, WhatCannotBeSeenIsLeftOut) {
    auto material = pw::Material::Lit(pw::Color::white());
    AddMesh({0, 0, 10}, material);                     // seen
    AddMesh({0, 0, -10}, material);                    // behind
    // With a 60 degree view, half the height at depth 10 is 10 * tan(30 degrees) = 5.8, so x = 300
    // is outside at any ordinary window shape.
    AddMesh({300, 0, 10}, material);                   // far off to the side
    AddMesh({0, 0, 10}, material)->SetEnabled(false);  // switched off
    AddMesh({0, 0, 10}, material)->gameObject().SetActive(false);
    // Stands in plain view; the camera's mask, which lacks bit 5, is what keeps it out of the
    // first build.
    AddMesh({0, 0, 10}, material)->gameObject().SetLayer(5);
    auto flattened = AddMesh({0, 0, 10}, material);
    // A scale of zero on y leaves the box without volume and its matrix without an inverse; it is
    // expected to be dropped although its centre is in view.
    flattened->transform().SetLocalScale({1, 0, 1});
    camera->cullingMask = ~(1u << 5);
    Build();
    EXPECT_EQ(queue.opaque().size(), 1u);
    // The count is 1 again but for a different mesh: the one on layer 5 comes in, and the one seen
    // before drops out.
    camera->cullingMask = 1u << 5;
    Build();
    EXPECT_EQ(queue.opaque().size(), 1u) << "only layer 5 now";
}

TEST_F(RenderQueueTest, TransparentThingsComeAfterByOrderThenFarthestFirst) {
    auto glass = pw::Material::Transparent(pw::Color::white().WithAlpha(0.5f));
    AddMesh({0, 0, 8}, glass);
    // Both sprites share texture 3, yet the glass at depth 8 is drawn between them, so they must
    // stay two runs; merging them would give three items instead of four.
    AddSprite({0, 0, 4}, 3);
    AddSprite({0, 0, 30}, 3);
    AddMesh({0, 0, 2}, glass)->sortingOrder = -1;  // near, but drawn first
    Build();
    ASSERT_EQ(queue.transparent().size(), 4u);
    std::vector<float> depths;
    for (const auto& item : queue.transparent()) {
        // An item's index points into one of two lists, the transparent meshes or the quad runs,
        // and isMesh tells which.
        if (item.isMesh) {
            depths.push_back(queue.transparentMeshes()[item.index].depth);
        } else {
            const auto& run = queue.runs()[item.index];
            // Runs count in quads and the vertex list holds four vertices to a quad, hence the
            // factor 4. The vertices are in world space, so z is the depth here.
            depths.push_back(queue.quadVertices()[run.firstQuad * 4].z);
        }
    }
    // Order -1 puts the mesh at 2 first although it is nearest; the three of order 0 follow by
    // falling depth: 30, 8, 4.
    EXPECT_EQ(depths, (std::vector<float>{2, 30, 8, 4}));
    EXPECT_TRUE(queue.opaque().empty());
}

TEST_F(RenderQueueTest, NeighbouringQuadsThatShareATextureDrawAsOneRun) {
    struct Case {
        // In the second case the last 1 cannot join the first two: the 2s lie between them in
        // depth, and drawing it earlier would put it beneath them.
        std::vector<pw::TextureId> texturesFarToNear;
        std::vector<std::uint32_t> runLengths;
    } cases[] = {
        {{1, 1, 1, 1}, {4}},
        {{1, 1, 2, 2, 1}, {2, 2, 1}},
        {{1, 2, 1, 2}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        pw::World w;
        auto eye = w.CreateObject("eye")->AddComponent<pw::Camera>();
        // Sky quads would add to quadCount, which is compared with the number of sprites below.
        eye->clearMode = pw::Camera::ClearMode::SolidColor;
        float z = 50;
        for (pw::TextureId t : c.texturesFarToNear) {
            auto o = w.CreateObject("s");
            // The step is taken before use, so the sprites stand at 45, 40, 35 and so on, already
            // in drawing order.
            o->transform().SetPosition({0, 0, z -= 5});
            o->AddComponent<pw::SpriteRenderer>()->texture = t;
        }
        RenderQueue q;
        q.Build(w, *eye);
        std::vector<std::uint32_t> lengths;
        for (const auto& run : q.runs())
            lengths.push_back(run.quadCount);
        EXPECT_EQ(lengths, c.runLengths);
        EXPECT_EQ(q.quadCount(), c.texturesFarToNear.size());
    }
}

TEST_F(RenderQueueTest, ParticlesAndLinesBecomeQuadsFacingTheCamera) {
    auto fx = world.CreateObject("fx");
    fx->transform().SetPosition({0, 0, 10});
    auto emitter = fx->AddComponent<pw::ParticleEmitter>();
    // With no steady stream, the particles are exactly those asked for by Emit.
    emitter->rateOverTime = 0;
    emitter->startSize = {0.5f, 0.5f};
    emitter->texture = 1;  // else the two would share one run
    emitter->Emit(7);
    auto band = world.CreateObject("band")->AddComponent<pw::LineRenderer>();
    // Three points make two segments, and each segment becomes one quad.
    band->SetPositions({{-1, 0, 6}, {0, -1, 6}, {1, 0, 6}});
    Build();
    // The camera still clears to the sky here, whose quads are kept as a run of their own outside
    // this list.
    ASSERT_EQ(queue.runs().size(), 2u) << "farther particles, then the nearer line";
    EXPECT_EQ(queue.runs()[0].quadCount, 7u);
    EXPECT_EQ(queue.runs()[1].quadCount, 2u);
    const RenderQueue::QuadVertex* q = &queue.quadVertices()[queue.runs()[0].firstQuad * 4];
    // Corners go round from the bottom left: 1 is bottom right, 2 top right, 3 top left. So 0 to 1
    // is the width and 0 to 3 the height.
    EXPECT_FLOAT_EQ(q[1].x - q[0].x, 0.5f);
    EXPECT_FLOAT_EQ(q[3].y - q[0].y, 0.5f);
    EXPECT_FLOAT_EQ(q[2].z, q[0].z);
}

TEST_F(RenderQueueTest, AThinStreakIsCutFromTheTexturesMiddleAndAShareOfParticlesStaysTheSame) {
    auto fx = world.CreateObject("fx");
    fx->transform().SetPosition({0, 0, 10});
    auto emitter = fx->AddComponent<pw::ParticleEmitter>();
    emitter->rateOverTime = 0;
    emitter->lifetime = {100, 100};
    emitter->startSize = {0.8f, 0.8f};
    emitter->startSpeed = {0, 0};
    // No extent along z keeps all the particles at depth 10, in front of the camera.
    emitter->spawnBox = {4, 4, 0};
    emitter->widthShare = 0.25f;
    emitter->Emit(600);
    camera->clearMode = pw::Camera::ClearMode::SolidColor;  // no sky quads
    Build();
    ASSERT_EQ(queue.quadCount(), 600u);
    const RenderQueue::QuadVertex* q = queue.quadVertices().data();
    // The corners stand at random places, so their difference is exact only to
    // the rounding of floats there.
    EXPECT_NEAR(q[1].x - q[0].x, 0.2f, 1e-5f) << "a quarter of the size across";
    EXPECT_NEAR(q[3].y - q[0].y, 0.8f, 1e-5f) << "the whole size high";
    // A quarter of the texture centred on its middle: 0.5 - 0.125 = 0.375 to 0.5 + 0.125 = 0.625.
    EXPECT_FLOAT_EQ(q[0].u, 0.375f);
    EXPECT_FLOAT_EQ(q[1].u, 0.625f);

    // A third drawn, evenly: the same ones while they live, new ones in the same share.
    queue.SetParticleShare(1.0f / 3.0f);
    Build();
    const std::size_t third = queue.quadCount();
    // 600 / 3 = 200. The margin is there because the share picks particles one by one and need not
    // hit the exact count.
    EXPECT_NEAR(static_cast<double>(third), 200.0, 20.0);
    std::vector<float> drawn;
    // The x of a quad's first corner serves as the particle's mark, since the particles do not
    // move and stand at random places.
    for (std::size_t i = 0; i < third; ++i)
        drawn.push_back(queue.quadVertices()[i * 4].x);
    emitter->Emit(300);
    Build();
    EXPECT_NEAR(static_cast<double>(queue.quadCount()), 300.0, 25.0);
    // Comparing by index asks for more than the same choice: the older particles must also keep
    // their order, ahead of the new ones.
    for (std::size_t i = 0; i < third; ++i)
        EXPECT_FLOAT_EQ(queue.quadVertices()[i * 4].x, drawn[i]) << "particle " << i;
}

TEST_F(RenderQueueTest, NearParticlesAreCappedOnScreenAndEveryOneInViewIsStillDrawn) {
    auto fx = world.CreateObject("fx");
    auto emitter = fx->AddComponent<pw::ParticleEmitter>();
    emitter->rateOverTime = 0;
    emitter->lifetime = {100, 100};
    emitter->startSize = {0.5f, 0.5f};
    emitter->startSpeed = {0, 0};
    emitter->maxScreenShare = 0.1f;
    camera->clearMode = pw::Camera::ClearMode::SolidColor;  // no sky quads
    // One at each depth, straight ahead, and one behind the eye.
    for (float z : {0.5f, 2.0f, 40.0f, -3.0f}) {
        // Particles already emitted stay where they were born when the emitter moves on, so one
        // emitter can leave one at each depth.
        fx->transform().SetPosition({0, 0, z});
        emitter->Emit(1);
    }
    Build();
    ASSERT_EQ(queue.quadCount(), 3u) << "the three in front, none behind";
    // The view is 2 tan(30 degrees) = 1.1547 high per metre of depth, so a
    // tenth of it is 0.0577 m at 0.5 m and 0.231 m at 2 m; at 40 m the drop
    // is smaller than the cap.
    std::vector<float> heights;
    for (std::size_t i = 0; i < queue.quadCount(); ++i) {
        const RenderQueue::QuadVertex* q = &queue.quadVertices()[i * 4];
        heights.push_back(q[3].y - q[0].y);
    }
    // Sorting by height frees the check from the drawing order. The smallest belongs to the
    // nearest particle, as the cap shrinks with depth; at 40 m it would be 4.6 m, so the full 0.5
    // m stands.
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0], 0.0577f, 1e-3f);
    EXPECT_NEAR(heights[1], 0.231f, 1e-3f);
    EXPECT_NEAR(heights[2], 0.5f, 1e-5f);

    // Zero switches the limit off rather than shrinking the particles to nothing.
    emitter->maxScreenShare = 0.0f;
    Build();
    for (std::size_t i = 0; i < queue.quadCount(); ++i) {
        const RenderQueue::QuadVertex* q = &queue.quadVertices()[i * 4];
        EXPECT_NEAR(q[3].y - q[0].y, 0.5f, 1e-5f) << "no cap";
    }
}

TEST_F(RenderQueueTest, AnInterfaceLayerOverTheWholeWindowLeavesTheSceneEmpty) {
    AddMesh({0, 0, 10}, pw::Material::Lit(pw::Color::red()));
    AddSprite({0, 0, 4}, 3);
    pw::DrawList2D& list = world.Service<pw::DrawList2D>();
    const pw::Rect2D window{0, 0, 640, 360};
    // Without a fourth value the colour is opaque, which is what lets the rectangle hide the
    // scene; further down, an alpha of 250 out of 255 is enough to bring everything back.
    list.AddRect(window, pw::Color::FromBytes(6, 8, 14));
    list.HideCovered(window);
    Build();
    EXPECT_TRUE(queue.opaque().empty());
    EXPECT_TRUE(queue.transparent().empty());
    EXPECT_EQ(queue.sky().quadCount, 0u);

    // A translucent one leaves it in sight.
    list.Clear();
    list.AddRect(window, pw::Color::FromBytes(6, 8, 14, 250));
    list.HideCovered(window);
    Build();
    EXPECT_EQ(queue.opaque().size(), 1u);
    EXPECT_EQ(queue.transparent().size(), 1u);
    EXPECT_GT(queue.sky().quadCount, 0u);
}

TEST_F(RenderQueueTest, SkyCoversTheViewOnlyWhenTheCameraClearsToIt) {
    world.Service<pw::RenderSettings>().sky = pw::SkyKind::Clear;
    Build();
    const RenderQueue::Run& sky = queue.sky();
    // Asserted rather than expected, because the corner lookups below would index wrongly into an
    // empty sky.
    ASSERT_EQ(sky.quadCount,
              static_cast<std::uint32_t>(RenderQueue::kSkyRows * RenderQueue::kSkyColumns));
    // The grid runs from the bottom left to the top right, so the first quad's corner 0 and the
    // last quad's corner 2 span the view. Sky vertices are in clip space, -1 to 1, unlike the
    // world positions of sprites.
    const auto* first = &queue.quadVertices()[sky.firstQuad * 4];
    const auto* last = &queue.quadVertices()[(sky.firstQuad + sky.quadCount - 1) * 4];
    EXPECT_EQ(first[0].x, -1.0f);
    EXPECT_EQ(first[0].y, -1.0f);
    EXPECT_EQ(last[2].x, 1.0f);
    EXPECT_EQ(last[2].y, 1.0f);
    EXPECT_EQ(first[0].z, 1.0f) << "on the far plane";
    EXPECT_GT(last[2].b, last[2].r) << "blue at the top";
    camera->clearMode = pw::Camera::ClearMode::SolidColor;
    Build();
    EXPECT_EQ(queue.sky().quadCount, 0u);
}

TEST_F(RenderQueueTest, MeshNormalsFollowStretchingAndMirroringIsNoticed) {
    auto stretched = AddMesh({0, 0, 10}, pw::Material::Lit(pw::Color::white()));
    stretched->transform().SetLocalScale({2, 1, 1});
    auto mirrored = AddMesh({0, 0, 12}, pw::Material::Lit(pw::Color::white()));
    mirrored->transform().SetLocalScale({-1, 1, 1});
    Build();
    ASSERT_EQ(queue.opaque().size(), 2u);
    // A 45 degree slope x + y = c stretched twice along x becomes x / 2 + y = c.
    const auto& n = queue.opaque()[0].normalMatrix;
    const Vector3 slope{1, 1, 0};
    // The nine values are stored column by column, so the x row is made of elements 0, 3 and 6.
    const Vector3 turned{n[0] * slope.x + n[3] * slope.y + n[6] * slope.z,
                         n[1] * slope.x + n[4] * slope.y + n[7] * slope.z,
                         n[2] * slope.x + n[5] * slope.y + n[8] * slope.z};
    const Vector3 expected = Vector3{0.5f, 1, 0}.normalized();
    // Both sides are normalised, so the matrix may carry any positive overall factor; the
    // direction is what counts. Multiplying by the plain scale would give (2, 1, 0) and fail.
    EXPECT_NEAR(Vector3::Dot(turned.normalized(), expected), 1.0f, 1e-5f);
    EXPECT_FALSE(queue.opaque()[0].mirrored);
    // The nearer, stretched mesh comes first, so index 1 is the mirrored one. Its scale has the
    // determinant -1, which reverses the winding of its triangles.
    EXPECT_TRUE(queue.opaque()[1].mirrored);
}

TEST(MeshRendererTest, OwnTintLeavesTheSharedMaterialAndOtherRenderersAlone) {
    pw::World world;
    auto shared = pw::Material::Lit(pw::Color::white());
    auto mesh = pw::MeshBuilder::Box({1, 1, 1});
    auto a = world.CreateObject("a")->AddComponent<pw::MeshRenderer>(mesh, shared);
    auto b = world.CreateObject("b")->AddComponent<pw::MeshRenderer>(mesh, shared);
    // Setting a colour gives this renderer a material of its own, so the write does not land in
    // the one that b reads.
    a->SetColor(pw::Color::red());
    EXPECT_EQ(a->color(), pw::Color::red());
    EXPECT_EQ(b->color(), pw::Color::white());
    EXPECT_EQ(shared->color, pw::Color::white());
    // A change to the shared material reaches those still using it.
    shared->color = pw::Color::blue();
    EXPECT_EQ(b->color(), pw::Color::blue());
    EXPECT_EQ(a->color(), pw::Color::red());
    // Assigning the shared material drops the own one together with its red, so a shows the blue
    // set in the meantime.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->color(), pw::Color::blue());
}

}  // namespace
