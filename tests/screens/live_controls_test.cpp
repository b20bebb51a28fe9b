// Every button of every scene, shown or waiting to be shown, takes presses only
// when something listens to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/grey_until_wired.hpp"
#include "engine/gfx/renderable.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"
#include "scenes/scene_registry.hpp"
#include "scenes/ui_kit.hpp"
#include "volley.hpp"

namespace nv {

void PrintTo(const SceneInfo& s, std::ostream* os) { *os << s.name; }

namespace {

std::string pathOf(const Node* n) {
    std::string p;
    for (; n; n = n->parent()) p = "/" + n->name + p;
    return p;
}

void walk(const Node* n, std::vector<std::string>& faults) {
    // Templates are never shown; their copies get their listeners when they are made.
    if (n->name == "templates" && !n->activeSelf()) return;
    if (const auto* b = const_cast<Node*>(n)->getComponent<Button>();
        b && b->enabled() && b->interactable() && b->onClick.listenerCount() == 0)
        faults.push_back(pathOf(n));
    for (const auto& c : n->children()) walk(c.get(), faults);
}

class LiveControls : public ::testing::TestWithParam<SceneInfo> {};

TEST_P(LiveControls, NoButtonTakesPressesWithNothingListening) {
    // A returning player, so the boot scene goes on to the menu; the game plays level 3.
    auto a = test::makeAppWorld(
        {.firstScene = GetParam().buildIndex, .prefs = {{"level", 4}, {"activeLevel", 2}}, .settleFrames = 90});
    std::vector<std::string> faults;
    for (const auto& s : a->scenes().scenes())
        for (const auto& c : s->root()->children()) walk(c.get(), faults);
    if (Scene* p = a->scenes().persistentScene())
        for (const auto& c : p->root()->children()) walk(c.get(), faults);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << "interactable with no listener:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LiveControls, ::testing::ValuesIn(sceneList()),
                         [](const auto& info) { return std::string(info.param.name); });

// The first picture or label of the control drawn in colour, frame, icon, caption and price alike.
std::string colouredPart(const Button* b) {
    const Color grey = Color::grey();
    for (Renderable* r : b->node()->getComponentsInChildren<Renderable>(true))
        if (r->tint.r > grey.r || r->tint.g > grey.g || r->tint.b > grey.b) return pathOf(r->node());
    return "";
}

// The game scene's buttons with nothing listening, shown or waiting to be shown: each must be inert and grey.
std::vector<std::string> unwiredInColour(World& w) {
    std::vector<std::string> faults;
    std::function<void(const Node*)> visit = [&](const Node* n) {
        if (n->name == "templates" && !n->activeSelf()) return;
        if (auto* b = const_cast<Node*>(n)->getComponent<Button>(); b && b->onClick.listenerCount() == 0) {
            if (b->interactable()) faults.push_back(pathOf(n) + " takes presses");
            if (const std::string part = colouredPart(b); !part.empty()) faults.push_back(part + " is in colour");
        }
        for (const auto& c : n->children()) visit(c.get());
    };
    for (const auto& c : w.scenes().getSceneByBuildIndex(2)->root()->children()) visit(c.get());
    return faults;
}

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += s + "\n";
    return out;
}

TEST(UnwiredControls, AreGreyedWholeEvenAfterAVolleySwitchesThemOn) {
    auto g = test::makeGameWorld({.activeLevel = 3});
    EXPECT_TRUE(unwiredInColour(*g).empty()) << lines(unwiredInColour(*g));
    // A volley's end makes the take-back interactable, as the take-back's rules say.
    ASSERT_TRUE(test::playVolley(*g));
    EXPECT_TRUE(unwiredInColour(*g).empty()) << lines(unwiredInColour(*g));
}

TEST(UnwiredControls, ComeAliveOnceAListenerIsAdded) {
    auto g = test::makeGameWorld({.activeLevel = 3});
    // A control of the bottom row whose feature is not there yet, as the scene builds those.
    Node* row = GameController::instance->geriAlButton->node()->parent();
    Button* b = ui::iconButton(row, "comingSoon", "rewind", 96, {0, 0}, {0.5f, 0.5f});
    GreyUntilWired::apply(b);
    g->step();
    ASSERT_FALSE(b->interactable());
    ASSERT_EQ(colouredPart(b), "");
    int presses = 0;
    b->onClick.add([&] { ++presses; });
    g->step();
    EXPECT_TRUE(b->interactable());
    EXPECT_NE(colouredPart(b), "") << "its colours are back";
    test::press(*g, b->node());
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace nv
