/*
 * Checks the camera's mapping between world units and screen pixels, and which camera holds the
 * world's main slot. The projection cases go both ways through the mapping and compare with the
 * starting point, after fixing the centre and the top edge so that two matching errors cannot
 * cancel out. The other tests switch cameras on and off and resize the screen while the camera
 * exists.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

struct ScreenCase {
    int width, height;
    float orthographicSize;
    Vec3 cameraPosition;
};

class CameraProjection : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraProjection, WorldAndScreenRoundTrip) {
    const ScreenCase c = GetParam();
    Camera* cam = nullptr;
    test::GfxScene s(
        [&](Scene& sc, World&) {
            Node* n = sc.createNode("Main Camera");
            n->setLocalPosition(c.cameraPosition);
            cam = n->addComponent<Camera>(c.orthographicSize);
        },
        c.width, c.height);
    // The camera claims the main slot by itself when it is added; the test assigns nothing.
    ASSERT_EQ(s.world.mainCamera, cam);

    // The view centre is the middle of the screen; the top edge is orthographicSize above it.
    const Vec3 centre = cam->worldToScreenPoint(c.cameraPosition);
    EXPECT_NEAR(centre.x, c.width * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, c.height * 0.5f, 1e-3f);
    const Vec3 top = cam->worldToScreenPoint(c.cameraPosition + Vec3{0, c.orthographicSize, 0});
    EXPECT_NEAR(top.y, static_cast<float>(c.height), 1e-2f);

    const Vec3 corners[] = {
        {0, 0, 0}, {static_cast<float>(c.width), 0, 0}, {0, static_cast<float>(c.height), 0}, {123.5f, 987.25f, 0}};
    // On the 540 x 960 case the last point lies above the screen, with a viewport y of 987.25 /
    // 960, about 1.028, so the mapping must not clamp to the visible area.
    for (const Vec3& p : corners) {
        const Vec3 w = cam->screenToWorldPoint(p);
        const Vec3 back = cam->worldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        const Vec3 vp = cam->worldToViewportPoint(w);
        EXPECT_NEAR(vp.x, p.x / c.width, 1e-5f);
        EXPECT_NEAR(vp.y, p.y / c.height, 1e-5f);
    }
    const Vec3 worldPoints[] = {{-40, 55, 0}, {12.5f, -3, 0}, {0, 0, 0}};
    for (const Vec3& w : worldPoints) {
        const Vec3 back = cam->screenToWorldPoint(cam->worldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
        // The depth has to come back too, as 0 even where the camera sits at z = -10.
        EXPECT_NEAR(back.z, w.z, 1e-5f);
    }
    // Pixels are square: one world unit spans the same pixels across and up.
    const Vec3 a = cam->worldToScreenPoint({0, 0, 0}), b = cam->worldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(b.x - a.x, b.y - a.y, 1e-3f);
    // The height spans twice orthographicSize, so 1920 pixels at size 5 give 192 pixels per unit.
    EXPECT_NEAR(b.y - a.y, cam->pixelsPerUnit(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraProjection,
                         ::testing::Values(ScreenCase{1080, 1920, 5, {0, 0, -10}},
                                           ScreenCase{1440, 3120, 80, {0, 30, -10}},
                                           ScreenCase{1536, 2048, 64, {-5, 12, 0}},
                                           ScreenCase{540, 960, 100, {3, -7, -10}},
                                           ScreenCase{720, 1280, 0.5f, {0, 0, 0}}));

TEST(Camera, RegistersAsMainWhileEnabled) {
    Camera* first = nullptr;
    Camera* second = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        first = sc.createNode("A")->addComponent<Camera>();
        second = sc.createNode("B")->addComponent<Camera>();
    });
    EXPECT_EQ(s.world.mainCamera, first);  // the first enabled camera takes the slot; the second finds it taken
    first->node()->setActive(false);
    // Switching the main camera off empties the slot; it does not pass to the second camera,
    // though that one is enabled.
    EXPECT_EQ(s.world.mainCamera, nullptr);
    second->setEnabled(false);
    // Enabling again is what makes the second camera look at the slot, now free, and take it.
    second->setEnabled(true);
    EXPECT_EQ(s.world.mainCamera, second);
    s.world.destroy(second->node());
    // The slot is checked one frame after the destroy call.
    s.world.step();
    EXPECT_EQ(s.world.mainCamera, nullptr);
}

TEST(Camera, FollowsScreenSizeChanges) {
    Camera* cam = nullptr;
    test::GfxScene s([&](Scene& sc, World&) { cam = sc.createNode("Cam")->addComponent<Camera>(10.0f); });
    s.world.screen = {800, 1600};
    EXPECT_NEAR(cam->worldToScreenPoint({0, 10, 0}).y, 1600.0f, 1e-3f);
    // No frame runs after the resize, so the camera must read the current screen size: 10 * 800 /
    // 1600 = 5.
    EXPECT_NEAR(cam->halfWidth(), 5.0f, 1e-5f);
}

}  // namespace
}  // namespace nv
