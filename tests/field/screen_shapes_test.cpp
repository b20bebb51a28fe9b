// What changes with the screen's shape and what must not, in the real game scene:
// balls cross the field in the same time on every screen, and the main ball's
// count stays readable wherever the ball rests.
#include <cmath>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/text.hpp"
#include "field/firlatici_script.hpp"
#include "game/set_camera.hpp"
#include "volley_fixture.hpp"

namespace nv {
namespace {

struct ScreenShape {
    int width, height;
};
void PrintTo(const ScreenShape& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ScreenShapes : public test::VolleyTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override { open(GetParam().width, GetParam().height); }
    float fieldWidth() {
        return setCamera::instance->sagCizgi->position().x - setCamera::instance->solCizgi->position().x;
    }
};

// On the 16:9 screen the field is 114 world units wide and a ball flies 240 a second.
constexpr float kCrossingsPerSecond = 240.0f / 114.0f;

TEST_P(ScreenShapes, ABallCrossesTheFieldInTheSameTimeOnEveryScreen) {
    setBalls(1);
    tap(aimPoint(30), 1);
    ASSERT_TRUE(stepUntil([&] { return !flying().empty(); }, 10));
    auto* rb = flying().front()->getComponent<Rigidbody2D>();
    ASSERT_TRUE(stepUntil([&] { return rb->velocity().length() > 0; }, 3));
    EXPECT_NEAR(rb->velocity().length() / fieldWidth(), kCrossingsPerSecond, kCrossingsPerSecond * 2e-3f);

    // A launcher tile throws it on at the same speed.
    Node* cell = gc->BoxesGO->createChild("5");
    cell->setLocalPosition({0, -2.6f, 0});
    gc->createBox(7, 0, cell);
    Node* tile = cell->child(0);
    step(1);
    throwBall(rb->node(), {0, -3.4f}, {0, 100});
    ASSERT_TRUE(stepUntil([&] { return tile->getComponent<firlaticiScript>()->touched; }, 60));
    step(10);
    EXPECT_NEAR(rb->velocity().length() / fieldWidth(), kCrossingsPerSecond, kCrossingsPerSecond * 2e-3f);
}

TEST_P(ScreenShapes, TheBallCountStaysClearOfTheButtonsAtEitherWall) {
    Text* count = shoot->ballCountText;
    const float wall = setCamera::instance->sagCizgi->localPosition().x - 0.1f;  // a ball's radius inside
    for (const float x : {-wall, 0.0f, wall}) {
        SCOPED_TRACE("the ball at " + std::to_string(x));
        shoot->node()->setLocalPosition({x, shoot->node()->localPosition().y, 0});
        step(1);
        ASSERT_TRUE(count->node()->activeInHierarchy());
        // The label is laid out about its node's origin.
        const Vec3 s = count->node()->lossyScale();
        const Vec2 c = toScreen(count->node()->position().xy());
        const Vec2 half =
            (toScreen({count->preferredWidth() * s.x, count->preferredHeight() * s.y}) - toScreen({})) * 0.5f;
        const Rect label{c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y};
        for (Node* button : {gc->geriAlButton->node(), gc->getBallsWithAd.get()}) {
            ASSERT_TRUE(button->activeInHierarchy());
            const Rect r = RectTransform::of(button)->worldRect();
            const bool overlap =
                label.x < r.x + r.w && r.x < label.x + label.w && label.y < r.y + r.h && r.y < label.y + label.h;
            EXPECT_FALSE(overlap) << button->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Field, ScreenShapes,
                         ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1440, 3120}, ScreenShape{1080, 2340},
                                           ScreenShape{1536, 2048}, ScreenShape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace nv
