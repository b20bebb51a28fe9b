// Fitting the play field to phone and tablet screens, and laying the interface
// out around it, in the real game scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/camera.hpp"
#include "engine/core/rect_transform.hpp"
#include "game/set_camera.hpp"
#include "game/set_camera_common.hpp"
#include "game_world.hpp"

namespace nv {
namespace {

// One screen size and the results the scene must settle on there. The three factors are listed
// apart because they part ways on wide screens: the field stays at 20 while the backdrop goes on
// widening.
struct FitCase {
    const char* name;
    int width, height;
    float fieldScale;       // of the field's root, built at 20
    float barScreenScale;   // screen pixels per design pixel of the power-up bar: the canvas's own scale
    float backgroundWidth;  // factor on the backdrop's x scale
};
// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name
// and not as a dump of bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// The bar's scale is the smaller of width / 1080 and height / 1920: 1440x3120 gives min(1.3333,
// 1.625) = 1.3333, and 1536x2048 gives min(1.4222, 1.0667) = 1.0667. The backdrop's factor is
// roughly the screen's aspect over 9:16, so 1536x2048 gives 0.75 / 0.5625, about 1.333. The field
// shrinks by that same factor on narrow screens but is not enlarged past 20 on wide ones.
const FitCase kFits[] = {
    {"Phone1080x1920", 1080, 1920, 20.0f / 1.0004f, 1.0f, 0.9996f},
    {"TallPhone1440x3120", 1440, 3120, 20.0f * 0.8202f, 1.3333f, 0.8202f},
    {"Phone1080x2340", 1080, 2340, 20.0f * 0.8204f, 1.0f, 0.8204f},
    {"SmallPhone720x1280", 720, 1280, 20.0f / 1.0004f, 0.6667f, 0.9996f},
    {"Tablet1536x2048", 1536, 2048, 20.0f, 1.0667f, 1.3328f},
    {"Landscape1920x1080", 1920, 1080, 20.0f, 0.5625f, 3.1594f},
};

class Fit : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        g = test::makeGameWorld({.activeLevel = 3, .width = GetParam().width, .height = GetParam().height});
        fit = setCamera::instance;
        ASSERT_NE(fit, nullptr);
    }
    World& w() { return *g.world; }
    // The field's lines stand in world units, so they are projected to pixels before being
    // compared with interface nodes, whose positions and rectangles are read as pixels directly.
    Vec2 screenOf(const NodeRef& n) { return w().mainCamera->worldToScreenPoint(n->position()).xy(); }
    Rect rectOf(const NodeRef& n) { return RectTransform::of(n.get())->worldRect(); }

    test::GameWorld g;
    // Borrowed from the scene in g: it dangles once that world is reset and must be fetched again
    // from the new one.
    setCamera* fit = nullptr;
};

TEST_P(Fit, ScalesTheFieldTheBarAndTheBackdrop) {
    const FitCase& c = GetParam();
    // The tolerance is relative, 0.05% of the scale, or about 0.01 at 20.
    EXPECT_NEAR(fit->gamePlay->localScale().x, c.fieldScale, c.fieldScale * 5e-4f);
    EXPECT_NEAR(fit->gamePlay->localScale().y, c.fieldScale, c.fieldScale * 5e-4f);
    // The lossy scale includes the parents' scales, so the canvas's own factor shows up here.
    EXPECT_NEAR(fit->powerUps->lossyScale().x, c.barScreenScale, 1e-3f);
    EXPECT_NEAR(fit->powerUps->lossyScale().y, c.barScreenScale, 1e-3f);
    ASSERT_TRUE(fit->background);
    // The orthographic size is half the view's height, so this is the width in world units that a
    // 9:16 screen would show.
    const float designWidth = 2 * w().mainCamera->orthographicSize * 9.0f / 16.0f;
    EXPECT_NEAR(fit->background->localScale().x, c.backgroundWidth, 1e-3f);
    EXPECT_FLOAT_EQ(fit->background->localScale().y, 1);
    // So the backdrop spans exactly the width the camera shows.
    EXPECT_NEAR(designWidth * c.backgroundWidth, 2 * w().mainCamera->halfWidth(), 0.2f);
}

TEST_P(Fit, PlacesTheInterfaceAroundTheField) {
    const float W = static_cast<float>(GetParam().width);
    const float H = static_cast<float>(GetParam().height);
    // Screen y grows upwards here: the floor line has the smaller y, and the lower panel starts at
    // 0.
    const Vec2 top = screenOf(fit->ustCizgi);
    const Vec2 floor = screenOf(fit->altCizgi);
    const float left = screenOf(fit->solCizgi).x;
    const float right = screenOf(fit->sagCizgi).x;
    ASSERT_GT(floor.y, 0);
    ASSERT_LT(top.y, H);
    EXPECT_GE(left, 0);
    EXPECT_LE(right, W);
    // Landscape is left out because the height limits the field there, leaving wide margins at
    // both sides.
    if (H > W) {
        EXPECT_GT(right - left, 0.7f * W) << "on a portrait screen the field keeps most of the width";
    }

    // These two offsets follow the screen's height alone, not the canvas's scale: at 1440x3120 the
    // 95 becomes 95 * 3120 / 1920 = 154.4 pixels, where the canvas's scale would give 126.7.
    EXPECT_NEAR(fit->progressBar->position().y - top.y, H * 95 / 1920, 0.01f);
    EXPECT_NEAR(fit->level->position().y - top.y, H * 45 / 1920, 0.01f);
    EXPECT_NEAR(fit->progressBar->position().x, top.x, 0.01f);
    // At the design size the factor is 1, so the plain numbers must come out; this also guards the
    // formula used above.
    if (GetParam().width == 1080 && GetParam().height == 1920) {
        EXPECT_NEAR(fit->progressBar->position().y - top.y, 95, 0.05f);
        EXPECT_NEAR(fit->level->position().y - top.y, 45, 0.05f);
    }

    // The two panels fill what the field leaves free: from the top line to the screen's top, and
    // from the screen's bottom to the floor line.
    const Rect upper = rectOf(fit->ustpanel);
    EXPECT_NEAR(upper.y, top.y, 0.5f);
    EXPECT_NEAR(upper.y + upper.h, H, 0.5f);
    const Rect lower = rectOf(fit->altpanel);
    EXPECT_NEAR(lower.y, 0, 0.5f);
    EXPECT_NEAR(lower.h, floor.y, 0.5f);

    // The field's lines are drawn on its edges.
    EXPECT_NEAR(rectOf(fit->ustCizgiScreen).w, right - left, 0.5f);
    EXPECT_NEAR(fit->sagCizgiScreen->position().x, right, 0.01f);
    EXPECT_NEAR(rectOf(fit->sagCizgiScreen).h, top.y - floor.y, 0.5f);

    // Design pixels are drawn at the canvas's scale.
    const float s = GetParam().barScreenScale;
    // A rectangle's y is its bottom edge, so y + h is the top. The buttons hang from the floor
    // line and the bar from the buttons' bottom, so an error in the first carries into the second.
    const Rect buttons = rectOf(fit->altbutonlar);
    EXPECT_NEAR(buttons.y + buttons.h, floor.y - setCamera::kBallLabelDepth * s, 0.5f)
        << "the bottom buttons hang under the floor line, below the ball's count";
    const Rect bar = rectOf(fit->powerUps);
    EXPECT_NEAR(bar.y + bar.h, buttons.y - setCamera::kBarGap * s, 0.5f) << "the power-up bar sits right below them";
    EXPECT_NEAR(bar.w, 1040 * s, 0.5f);
    EXPECT_GE(bar.y, 0) << "and on the screen";
    EXPECT_GE(bar.x, 0);
    EXPECT_LE(bar.x + bar.w, W);
    EXPECT_NEAR(bar.x + bar.w * 0.5f, (left + right) * 0.5f, 0.5f);
    const Rect inFlight = rectOf(fit->inFlightPanel);
    EXPECT_NEAR(inFlight.y, bar.y, 0.5f) << "the in-flight panel takes the bar's place";
    EXPECT_NEAR(inFlight.h, bar.h, 0.5f);
    EXPECT_NEAR(fit->warning->position().y, floor.y + setCamera::kWarningAboveFloor * s, 0.5f);

    EXPECT_NEAR(rectOf(fit->pauseButton).y, top.y, 0.5f) << "the top buttons stand on the top line";
    EXPECT_NEAR(fit->howtoplayButton->position().y, fit->pauseButton->position().y, 1e-3f);

    ASSERT_NE(setCameraCommon::instance, nullptr);
    const Rect coins = rectOf(setCameraCommon::instance->ruby);
    // This margin follows the width: 1440 pixels across give 1440 * 80 / 1080 = 106.7.
    EXPECT_NEAR(coins.x + coins.w, W - W * 80 / 1080, 0.5f) << "80 design pixels from the right edge";
    EXPECT_NEAR(setCameraCommon::instance->ruby->position().y - top.y, H * 75 / 1920, 0.01f);
}

// SetUp has already built the scene at the case's size, so its values serve as the reference for a
// second scene that only reaches that size by resizing.
TEST_P(Fit, AResizedScreenIsFittedAsIfItStartedSo) {
    const Vec3 freshField = fit->gamePlay->localScale();
    const float freshProgressY = fit->progressBar->position().y;
    g.world.reset();  // one game scene at a time: its controllers are singletons

    // 1200x1600 matches none of the cases, so each one needs a real refit.
    g = test::makeGameWorld({.activeLevel = 3, .width = 1200, .height = 1600});
    fit = setCamera::instance;
    // Only the screen's size is changed; the steps give the scene frames in which to notice it and
    // lay itself out again.
    w().screen = {GetParam().width, GetParam().height};
    w().step(2);
    EXPECT_NEAR(fit->gamePlay->localScale().x, freshField.x, 1e-4f);
    EXPECT_NEAR(fit->progressBar->position().y, freshProgressY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Game, Fit, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nv
