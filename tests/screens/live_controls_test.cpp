// Every button of every scene, shown or waiting to be shown, takes presses only
// when something listens to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/renderable.hpp"
#include "game/game_controller.hpp"
#include "game_world.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/win_lose_menu_script.hpp"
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

// The game's controls whose features are still to come: the take-back, the ball offer, the power-up bar and
// the continue offers of the lose screen.
std::vector<Button*> unwiredControls() {
    GameController* gc = GameController::instance;
    std::vector<Button*> out = {gc->geriAlButton, gc->getBallsWithAd->getComponent<Button>()};
    for (const auto& slot : gc->Powerups->children()) out.push_back(slot->getComponent<Button>());
    Node* lose = gc->winloseScript->loseMenu.get();
    for (const char* name : {"clearForCoins", "clearForVideo"})
        out.push_back(lose->findInChildren(name, true)->getComponent<Button>());
    return out;
}

// The first picture or label of the control drawn in colour, frame, icon, caption and price alike.
std::string colouredPart(Button* b) {
    const Color grey = Color::grey();
    for (Renderable* r : b->node()->getComponentsInChildren<Renderable>(true))
        if (r->tint.r > grey.r || r->tint.g > grey.g || r->tint.b > grey.b) return pathOf(r->node());
    return "";
}

TEST(UnwiredControls, AreGreyedWholeAndComeAliveOnceAListenerIsAdded) {
    auto g = test::makeGameWorld({.activeLevel = 3});
    const std::vector<Button*> controls = unwiredControls();
    ASSERT_EQ(controls.size(), 9u);
    auto expectGreyed = [&](const char* when) {
        for (Button* b : controls) {
            ASSERT_NE(b, nullptr);
            SCOPED_TRACE(pathOf(b->node()) + " " + when);
            EXPECT_FALSE(b->interactable());
            EXPECT_EQ(colouredPart(b), "");
        }
    };
    expectGreyed("at the start");
    // A volley's end switches the take-back on: it stays grey and inert.
    ASSERT_TRUE(test::playVolley(*g));
    expectGreyed("after a volley");

    Button* takeBack = GameController::instance->geriAlButton;
    int presses = 0;
    takeBack->onClick.add([&] { ++presses; });
    g->step();
    EXPECT_TRUE(takeBack->interactable());
    EXPECT_NE(colouredPart(takeBack), "") << "its colours are back";
    test::press(*g, takeBack->node());
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace nv
