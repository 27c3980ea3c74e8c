/*
 * Checks the camera's conversions between pixels and world space, the choice of the main camera
 * and the limits its setters apply. The conversion tests share one screen size and work out
 * expected directions from the tangent of half the field of view. Rays are tested both against
 * that geometry and by projecting a point of the ray back to its pixel, so the two conversions
 * must agree with each other as well. Pixels count from the bottom-left corner, with y upwards.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

const Vec2 kScreen{1280, 720};
const float kTan = std::tan(glm::radians(30.0f));  // half of the default 60° field of view
// The view reaches kTan up and kTan * kAspect sideways per unit of depth, about 0.577 and 1.026,
// because the field of view is measured vertically.
const float kAspect = 1280.0f / 720.0f;

void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(Camera, ScreenPointToRayThroughCentreAndCorners) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 euler;
        Vec4 viewport;
        Vec2 screenPoint;
        Vec3 direction;  // expected, before normalising
    };
    // The small viewport covers x 0 to 384 and y 504 to 720, so its centre is (192, 612). Both its
    // sides are 0.3 of the screen's, which keeps the aspect at 16:9 and lets its corner share the
    // full screen's expected direction.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {640, 360}, {0, 0, 1}},
        {"bottom-left", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {0, 0}, {-kTan * kAspect, -kTan, 1}},
        {"turned right, centre", {2, 1, 0}, {0, 90, 0}, {0, 0, 1, 1}, {640, 360}, {1, 0, 0}},
        // Turned right: the camera's right is -z, so the top-right corner leans to -z and up.
        {"turned right, top-right",
         {2, 1, 0},
         {0, 90, 0},
         {0, 0, 1, 1},
         {1280, 720},
         {1, kTan, -kTan * kAspect}},
        {"looking down, centre", {0, 5, 0}, {90, 0, 0}, {0, 0, 1, 1}, {640, 360}, {0, -1, 0}},
        {"small viewport, its centre",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0.7f, 0.3f, 0.3f},
         {192, 612},
         {0, 0, 1}},
        {"small viewport, its bottom-left",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0.7f, 0.3f, 0.3f},
         {0, 504},
         {-kTan * kAspect, -kTan, 1}},
    };
    for (const Case& c : cases) {
        World world{frameSystems()};
        SceneObject& o = world.createObject("cam");
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles(c.euler);
        auto& cam = o.addComponent<Camera>();
        cam.setViewport(c.viewport);

        const CameraRay ray = cam.screenPointToRay(c.screenPoint, kScreen);
        // The table gives directions at depth 1, which are longer than a unit off centre (about
        // 1.545 at a corner), while the ray's direction is a unit vector.
        const Vec3 dir = glm::normalize(c.direction);
        expectNear(ray.direction, dir, c.name);
        // The ray starts on the near plane: 0.3 along forward.
        EXPECT_NEAR(glm::dot(ray.origin - c.position, o.transform().forward()), 0.3f, 1e-4)
            << c.name;

        // Projecting a point of the ray lands back on the pixel, at its forward distance.
        const Vec3 p = ray.point(7);
        const Vec3 screen = cam.worldToScreenPoint(p, kScreen);
        EXPECT_NEAR(screen.x, c.screenPoint.x, 1e-2) << c.name;
        EXPECT_NEAR(screen.y, c.screenPoint.y, 1e-2) << c.name;
        EXPECT_NEAR(screen.z, glm::dot(p - c.position, o.transform().forward()), 1e-3) << c.name;
    }
}

TEST(Camera, WorldToScreenPointOfKnownPoints) {
    World world{frameSystems()};
    SceneObject& o = world.createObject("cam");
    auto& cam = o.addComponent<Camera>();
    // 10 ahead is the centre; at the top edge of the view a point is 10·tan(30°) up.
    const Vec3 centre = cam.worldToScreenPoint({0, 0, 10}, kScreen);
    expectNear(centre, {640, 360, 10}, "centre");
    const Vec3 top = cam.worldToScreenPoint({0, 10 * kTan, 10}, kScreen);
    expectNear(top, {640, 720, 10}, "top edge");
    // The z of a screen point is the signed distance along forward, so a caller can tell a point
    // behind the camera by its sign.
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -3}, kScreen).z, 0) << "behind the camera";
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    World world{frameSystems()};
    EXPECT_EQ(Camera::main(world), nullptr);
    // This camera stays enabled throughout and is created first, so the null results below show
    // that the tag is required and that there is no fallback to an untagged camera.
    auto& untagged = world.createObject("other").addComponent<Camera>();
    SceneObject& first = world.createObject("first");
    first.setTag("MainCamera");
    auto& firstCam = first.addComponent<Camera>();
    SceneObject& second = world.createObject("second");
    second.setTag("MainCamera");
    auto& secondCam = second.addComponent<Camera>();
    (void)untagged;

    EXPECT_EQ(Camera::main(world), &firstCam);
    firstCam.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &secondCam);
    // Deactivating the object takes its camera out of the choice although the component itself is
    // still enabled.
    second.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    firstCam.setEnabled(true);
    EXPECT_EQ(Camera::main(world), &firstCam);
}

TEST(Camera, SettersKeepValuesUsable) {
    World world{frameSystems()};
    auto& cam = world.createObject("cam").addComponent<Camera>();
    cam.setFieldOfView(500);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 179);
    cam.setClipPlanes(-1, -5);
    EXPECT_GT(cam.nearClip(), 0);
    EXPECT_GT(cam.farClip(), cam.nearClip());
    // Each component is clamped to 0..1 separately: x -0.5 becomes 0 and width 2 becomes 1.
    cam.setViewport({-0.5f, 0.5f, 2, 0.25f});
    EXPECT_EQ(cam.viewport(), Vec4(0, 0.5f, 1, 0.25f));
    // These values are each in range, but together they reach 1.5 screens across; the pixel
    // rectangle starts at 640 and is cut to the 640 pixels that remain.
    cam.setViewport({0.5f, 0, 1, 1});
    EXPECT_EQ(cam.pixelRect(kScreen), Vec4(640, 0, 640, 720)) << "cut to the screen";
}

}  // namespace
