// Camera projections without any window: viewport points, rays, the GL
// matrices agreeing with them, the main camera and view culling.

#include "platform/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"

namespace {

using pw::Vector3;

// Checks the camera's conversions between world, viewport and screen, first against positions
// worked out by hand and then against one another. The hand-made positions come from the half
// height of the view, which is depth times this constant, or 5.77 at depth 10; the half width is
// that times the aspect. The later tests go round trip, compare rays and GL matrices with
// WorldToViewportPoint, and end with the choice of main camera and sphere culling. The fixture
// gives each test a new world with one camera in it.
constexpr float kTan30 = 0.57735027f;  // half of the default 60 degree view

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. The checks are not fatal: a caller's loop goes on to its next case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct CameraTest : ::testing::Test {
    pw::World world;
    // Members are initialised in the order they are declared, so world has to stay above camera.
    pw::Ref<pw::Camera> camera = world.CreateObject("eye")->AddComponent<pw::Camera>();
    // A fixed 16:9 that does not follow later changes of the Screen service; tests that resize the
    // screen work out their edges with their own numbers.
    float aspect = 1920.0f / 1080.0f;  // the headless Screen

    void Place(Vector3 position, Vector3 euler) {
        camera->transform().SetPosition(position);
        camera->transform().SetEulerAngles(euler);
    }
};

// The camera is left unmoved at the origin, looking along +z. Viewport x and y run from 0 at the
// left and bottom to 1 at the right and top, and z carries the depth in world units, negative
// behind the camera.
TEST_F(CameraTest, WorldPointsLandWhereTheViewSaysInPerspectiveAndOrthographic) {
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 world;
        Vector3 viewport;
    } cases[] = {
        {"on the axis", false, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", false, {0, 10 * kTan30, 10}, {0.5f, 1, 10}},
        {"bottom edge", false, {0, -4 * kTan30, 4}, {0.5f, 0, 4}},
        {"right edge", false, {10 * kTan30 * aspect, 0, 10}, {1, 0.5f, 10}},
        {"left edge", false, {-2 * kTan30 * aspect, 0, 2}, {0, 0.5f, 2}},
        {"behind", false, {0, 0, -5}, {0.5f, 0.5f, -5}},
        {"ortho axis", true, {0, 0, 7}, {0.5f, 0.5f, 7}},
        {"ortho top", true, {0, 5, 3}, {0.5f, 1, 3}},
        {"ortho right at any depth", true, {5 * aspect, 0, 80}, {1, 0.5f, 80}},
        {"ortho bottom-left", true, {-5 * aspect, -5, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        camera->orthographic = c.orthographic;
        // This is half the height of the orthographic view: y = 5 lands on the top edge and x = 5
        // * 16 / 9 = 8.89 on the right edge, whatever the depth. The perspective rows do not
        // depend on it.
        camera->orthographicSize = 5;
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.what);
    }
}

TEST_F(CameraTest, MovedAndTurnedCameraProjectsInItsOwnFrame) {
    // Turned 90 degrees right, it looks along +x and its right is -z.
    Place({1, 2, 3}, {0, 90, 0});
    ExpectNear(camera->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10}, 1e-4f, "ahead");
    // Going right means going down in z here: the half width at depth 10 is 10 * 0.577 * 1.778 =
    // 10.26, so the edge lies at z = 3 - 10.26 = -7.26.
    ExpectNear(camera->WorldToViewportPoint({11, 2, 3 - 10 * kTan30 * aspect}), {1, 0.5f, 10},
               1e-4f, "right edge");
    EXPECT_LT(camera->WorldToViewportPoint({-5, 2, 3}).z, 0.0f) << "behind it";
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    world.Service<pw::Screen>() = {1000, 1000};
    // The camera is not told of the new size; it has to pick it up from the service.
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    ExpectNear(camera->WorldToViewportPoint({10 * kTan30, 0, 10}), {1, 0.5f, 10}, 1e-4f,
               "square screen");
    world.Service<pw::Screen>() = {600, 1200};  // a phone held upright
    // The height of the view stays at 60 degrees and the width gives way: at aspect 0.5 the half
    // width at depth 10 is 10 * kTan30 * 0.5, which is 5 * kTan30.
    ExpectNear(camera->WorldToViewportPoint({5 * kTan30, 0, 10}), {1, 0.5f, 10}, 1e-4f,
               "tall screen");
}

TEST_F(CameraTest, ViewportPointsAndRaysInvertTheProjection) {
    // Turned about all three axes, so that a wrong rotation order or a lost roll cannot cancel out
    // in the round trip.
    Place({0, 1.5f, -4}, {20, -15, 5});
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        for (Vector3 viewport :
             {Vector3{0.5f, 0.5f, 3}, Vector3{0.1f, 0.9f, 12}, Vector3{1, 0, 40}}) {
            const Vector3 world = camera->ViewportToWorldPoint(viewport);
            ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-3f, "round trip");
            // A tap at that viewport point reaches the same world point.
            const pw::Ray ray = camera->ViewportPointToRay(viewport);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            // Depth is measured along the camera's forward axis, while an off-centre perspective
            // ray runs slantwise, so viewport.z is not the distance along it. Projecting onto the
            // direction gives that distance, which is why its unit length is checked first.
            const float along = Vector3::Dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 1e-3f, "on the ray");
            EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->nearClipPlane, 1e-4f)
                << "rays start on the near plane";
        }
    }
}

TEST_F(CameraTest, ScreenPixelsAreViewportTimesTheScreenSize) {
    world.Service<pw::Screen>() = {1280, 720};
    const Vector3 p = camera->ViewportToWorldPoint({0.25f, 0.75f, 5});
    // 0.25 * 1280 = 320 and 0.75 * 720 = 540. Screen y counts up from the bottom as the viewport's
    // does, and the depth passes through unscaled.
    ExpectNear(camera->WorldToScreenPoint(p), {320, 540, 5}, 1e-2f, "pixels");
    const pw::Ray a = camera->ScreenPointToRay({320, 540});
    const pw::Ray b = camera->ViewportPointToRay(pw::Vector2{0.25f, 0.75f});
    ExpectNear(a.direction, b.direction, 1e-5f, "same ray");
}

// The renderer's matrices turn our left-handed world into GL's clip space;
// they must put every point where WorldToViewportPoint says.
TEST_F(CameraTest, GlMatricesAgreeWithTheViewportProjection) {
    Place({3, 2, -6}, {15, 30, 10});
    // The depths tried below, 1 to 99, lie strictly between these planes, so their clip depth must
    // lie strictly between -1 and 1. The plane checks at the end repeat 0.5 and 100 and must
    // change with these.
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 100.0f;
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        // The product applies right to left: world to view first, then view to clip.
        const pw::Matrix4x4 clip = camera->projectionMatrix() * camera->viewMatrix();
        for (Vector3 viewport : {Vector3{0.5f, 0.5f, 1}, Vector3{0.2f, 0.7f, 10},
                                 Vector3{0.9f, 0.05f, 60}, Vector3{0, 1, 99}}) {
            const Vector3 world = camera->ViewportToWorldPoint(viewport);
            const Vector3 ndc = clip.MultiplyPoint(world);
            // GL's range of -1 to 1 is brought to the viewport's 0 to 1: -0.6 becomes 0.2.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-3f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-3f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
        // Depth grows away from the camera; the planes map to -1 and +1.
        const Vector3 nearPoint =
            clip.MultiplyPoint(camera->ViewportToWorldPoint({0.5f, 0.5f, 0.5f}));
        const Vector3 farPoint =
            clip.MultiplyPoint(camera->ViewportToWorldPoint({0.5f, 0.5f, 100}));
        EXPECT_NEAR(nearPoint.z, -1.0f, 1e-3f);
        EXPECT_NEAR(farPoint.z, 1.0f, 1e-3f);
    }
}

// A shake moves the drawn view only: the GL matrices see the camera from
// its position plus the offset, as if it stood there, while the game's own
// conversions keep the object's position.
TEST_F(CameraTest, AShakeMovesTheDrawnViewAndNotTheConversions) {
    Place({3, 2, -6}, {15, 30, 10});
    const Vector3 point{1, 3, 8};
    // Taken before the offset is set, as the reference for the unshaken conversion.
    const Vector3 seen = camera->WorldToViewportPoint(point);
    const pw::Vector3 offset{0.04f, -0.03f, 0.02f};
    camera->shakeOffset = offset;
    ExpectNear(camera->WorldToViewportPoint(point), seen, 1e-6f, "the game's conversion");
    // Drawn from the shaken place: the same as an unshaken camera standing there.
    const pw::Matrix4x4 shaken = camera->viewMatrix();
    // Cleared before the camera is moved, or the offset would count twice in the view compared
    // below. It is added in world axes, not along the turned camera's own.
    camera->shakeOffset = {};
    Place(Vector3{3, 2, -6} + offset, {15, 30, 10});
    ExpectNear(shaken.MultiplyPoint(point), camera->viewMatrix().MultiplyPoint(point), 1e-5f,
               "the drawn view");
}

// The fixture's camera was added before the tagged one, which makes it the first. The steps build
// on each other: an inactive object and then a disabled component each take one camera out, until
// none is left and the result is empty.
TEST_F(CameraTest, MainIsTheTaggedLiveCameraElseTheFirstLiveOne) {
    auto tagged = world.CreateObject("main");
    auto mainCamera = tagged->AddComponent<pw::Camera>();
    EXPECT_EQ(pw::Camera::main(world).get(), camera.get()) << "untagged: the first";
    tagged->SetTag(pw::Camera::kMainCameraTag);
    EXPECT_EQ(pw::Camera::main(world).get(), mainCamera.get());
    tagged->SetActive(false);
    EXPECT_EQ(pw::Camera::main(world).get(), camera.get());
    camera->SetEnabled(false);
    EXPECT_FALSE(pw::Camera::main(world));
}

TEST_F(CameraTest, SphereInViewCullsOnlyWhatIsWhollyOutside) {
    // About 10.26. The side planes slant, so a centre 3 beyond the edge is only about 2.1 from the
    // plane, still more than its radius of 1; one 0.5 beyond reaches back into view.
    const float edge = 10 * kTan30 * aspect;  // the right edge at depth 10
    struct Case {
        Vector3 centre;
        float radius;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, 1, true},
        {{0, 0, -3}, 1, false},
        {{0, 0, -0.5f}, 1, true},
        {{0, 0, 1200}, 5, false},
        {{edge + 0.5f, 0, 10}, 1, true},
        {{edge + 3.0f, 0, 10}, 1, false},
        {{0, 10 * kTan30 + 2, 10}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera->SphereInView(c.centre, c.radius), c.visible)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
    camera->orthographic = true;
    // Orthographic sides run parallel to the view, so the overshoot is the true distance: 0.5 is
    // within the radius of 1, and 1.5 is not. The size is not set here, so 5 has to be the default
    // half height.
    EXPECT_TRUE(camera->SphereInView({5 * aspect + 0.5f, 0, 50}, 1));
    EXPECT_FALSE(camera->SphereInView({5 * aspect + 1.5f, 0, 50}, 1));
}

}  // namespace
