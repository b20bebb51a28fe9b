#include <gtest/gtest.h>

#include <vector>

#include "engine/core/camera.hpp"
#include "engine/gfx/offscreen.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/sprites.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

constexpr int kSize = 16;
const Color kColours[] = {Color::hex(0xff0000), Color::hex(0x00ff00), Color::hex(0x0000ff)};
const uint32_t kPixels[] = {0xff0000, 0x00ff00, 0x0000ff};

// Three opaque squares over the same pixels, in hierarchy order; the one seen is the one drawn last.
struct Stack {
    std::vector<SpriteRenderer*> sprites;
    test::GfxScene g{[this](Scene& sc, World&) {
                         sc.createNode("cam")->addComponent<Camera>(1.0f);
                         for (const Color& c : kColours) {
                             auto* s =
                                 sc.createNode("square")->addComponent<SpriteRenderer>(Sprites::named("white"), c);
                             s->size = {4, 4};
                             sprites.push_back(s);
                         }
                     },
                     kSize, kSize};
    Offscreen off{kSize, kSize};

    int seen() {
        g.world.step();
        off.draw(g.world);
        const uint32_t p = off.pixel(kSize / 2, kSize / 2) & 0xffffff;
        for (int i = 0; i < 3; ++i)
            if (p == kPixels[i]) return i;
        return -1;
    }
    void orders(int a, int b, int c) {
        sprites[0]->sortingOrder = a;
        sprites[1]->sortingOrder = b;
        sprites[2]->sortingOrder = c;
    }
};

TEST(DrawOrder, HigherSortingOrdersDrawLaterAndEqualOnesKeepHierarchyOrder) {
    struct Case {
        int a, b, c;
        int seen;
    };
    const Case cases[] = {
        {0, 0, 0, 2},     // equal: the last in the hierarchy
        {5, 1, 3, 0},     // the highest order, first in the hierarchy
        {1, 7, 7, 2},     // two share the highest: the later one
        {-4, -2, -9, 1},  // negative orders sort as numbers
    };
    Stack s;
    // One scene, the orders changed between frames: the renderer must see every change.
    for (const Case& c : cases) {
        s.orders(c.a, c.b, c.c);
        EXPECT_EQ(s.seen(), c.seen) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(s.seen(), c.seen) << "the frame after, unchanged";
    }
}

TEST(DrawOrder, AHiddenSpriteChangesWhatIsSeenAndShowingItBringsItBack) {
    Stack s;
    s.orders(0, 9, 0);
    EXPECT_EQ(s.seen(), 1);
    s.sprites[1]->node()->setActive(false);
    EXPECT_EQ(s.seen(), 2);
    s.sprites[1]->node()->setActive(true);
    EXPECT_EQ(s.seen(), 1);
}

}  // namespace
}  // namespace nv
