/*
 * Checks how the canvas scale and the anchors turn interface units into screen pixels. The cases
 * compare world positions after a frame has run, since that is when the layout is expected to be
 * up to date. Two further tests change the screen or move a rectangle between frames and check
 * what the next frame keeps and what it works out again.
 */
#include <gtest/gtest.h>

#include "engine/gfx/canvas.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

// With match 0 the scale is width / 1080, with match 1 it is height / 1920. The 1440 x 3120 screen
// therefore expects 1.333 in one case and 1.625 in the other.
struct CanvasCase {
    int width, height;
    float match;
    float scale;
};

class CanvasScaling : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasScaling, ScalesTheReferenceToTheScreen) {
    const CanvasCase c = GetParam();
    Canvas* canvas = nullptr;
    Node* corner = nullptr;
    Node* stretched = nullptr;
    test::GfxScene s(
        [&](Scene& sc, World&) {
            Node* n = sc.createNode("Canvas");
            canvas = n->addComponent<Canvas>();
            canvas->matchWidthOrHeight = c.match;
            // 80 units left and 75 up from the top-right corner.
            corner = n->createChild("Coins");
            auto* rt = RectTransform::of(corner);
            rt->setAnchors({1, 1}, {1, 1});
            rt->setAnchoredPosition({-80, -75});
            stretched = n->createChild("Panel");
            RectTransform::of(stretched)->stretchToParent();
        },
        c.width, c.height);
    s.world.step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    // World positions under a screen canvas are screen pixels.
    const Vec3 p = corner->position();
    // At 1440 x 3120 with scale 1.333 the corner lands at x = 1440 - 106.7 and y = 3120 - 100.
    EXPECT_NEAR(p.x, c.width - 80 * c.scale, 0.05f);
    EXPECT_NEAR(p.y, c.height - 75 * c.scale, 0.05f);
    const Rect r = stretched->getComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(r.x, 0, 0.05f);
    EXPECT_NEAR(r.y, 0, 0.05f);
    EXPECT_NEAR(r.w, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(r.h, static_cast<float>(c.height), 0.05f);
}

// At 540 x 960 both axes give 0.5, so the halfway match must give 0.5 as well.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(CanvasCase{1080, 1920, 0, 1.0f}, CanvasCase{1440, 3120, 0, 1440.0f / 1080},
                                           CanvasCase{1536, 2048, 0, 1536.0f / 1080},
                                           CanvasCase{1440, 3120, 1, 3120.0f / 1920},
                                           CanvasCase{540, 960, 0.5f, 0.5f}));

TEST(RectTransform, KeepsAnchoredPositionWhenTheScreenChanges) {
    Node* corner = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* n = sc.createNode("Canvas");
        n->addComponent<Canvas>();
        corner = n->createChild("TopRight");
        auto* rt = RectTransform::of(corner);
        rt->setAnchors({1, 1}, {1, 1});
        rt->setSizeDelta({100, 50});
        rt->setAnchoredPosition({-60, -40});
    });
    s.world.step();
    s.world.screen = {1080, 2400};  // a taller phone
    s.world.step();
    const Vec3 p = corner->position();
    // The width is unchanged, so the scale stays 1 and the point moves up with the top edge to
    // (1020, 2360).
    EXPECT_NEAR(p.x, 1080 - 60, 0.05f);
    EXPECT_NEAR(p.y, 2400 - 40, 0.05f);
    // The stored offset must not be rewritten from the new world position.
    EXPECT_NEAR(corner->getComponent<RectTransform>()->anchoredPosition().x, -60, 1e-3f);
}

TEST(RectTransform, DirectMovesAreKeptAndSizesFollowAnchors) {
    Node* panel = nullptr;
    Node* child = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* n = sc.createNode("Canvas");
        n->addComponent<Canvas>();
        panel = n->createChild("altpanel");
        auto* rt = RectTransform::of(panel);
        rt->setSizeDelta({1080, 300});
        child = panel->createChild("Top edge");
        auto* crt = RectTransform::of(child);
        // The anchors span the panel's full width, so the width in the size delta is added to the
        // panel's: 1080 - 20 = 1060. Vertically they meet at the top edge, so 10 is the plain
        // height.
        crt->setAnchors({0, 1}, {1, 1});
        crt->setSizeDelta({-20, 10});
        crt->setAnchoredPosition({0, 0});
    });
    s.world.step();
    // The game places interface objects at screen points.
    panel->setPosition({540, 200});
    // Resized after the move, so the next frame has to lay the panel out again without pulling it
    // back to its old place.
    panel->getComponent<RectTransform>()->setSizeDelta({1080, 400});
    s.world.step();
    EXPECT_NEAR(panel->position().y, 200, 1e-3f);
    // The child's anchors follow the panel's new top edge.
    EXPECT_NEAR(child->position().y, 200 + 200, 0.05f);
    EXPECT_NEAR(child->getComponent<RectTransform>()->rect().w, 1060, 1e-3f);
}

}  // namespace
}  // namespace nv
