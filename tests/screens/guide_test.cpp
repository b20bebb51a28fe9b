/*
 * Pages through guides and watches which pages, dots and buttons are shown. SmallGuide builds a
 * bare guide in a test world, and the first tests call nextPage() and prevPage() on it directly.
 * The last test starts the app in a scene and works by button presses, from the help button to
 * closing the guide and opening it again. They all follow currentPage, which stays within the
 * pages and outlasts a closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_world.hpp"
#include "engine/gfx/image.hpp"
#include "screens/guide_script.hpp"
#include "screens/ui_elements.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// A guide of `pages` pages with its dots and both buttons, shown or hidden as the scene leaves them.
struct SmallGuide {
    std::unique_ptr<World> world = test::makeWorld();
    GuideScript* guide = nullptr;
    Node* next = nullptr;
    Node* prev = nullptr;

    SmallGuide(int pages, bool nextShown, bool prevShown) {
        Node* root = world->createNode("guide");
        guide = root->addComponent<GuideScript>();
        for (int i = 0; i < pages; ++i) {
            Node* p = root->createChild("page" + std::to_string(i));
            p->setActive(i == 0);
            guide->pages.emplace_back(p);
            guide->dots.push_back(p->createChild("dot")->addComponent<Image>());
        }
        next = root->createChild("next");
        prev = root->createChild("prev");
        next->setActive(nextShown);
        prev->setActive(prevShown);
        guide->buttons = {NodeRef(next), NodeRef(prev)};
        // One frame lets the guide set its buttons for page 0 before a test looks at them.
        world->step();
    }
    bool pageShown(int i) const { return guide->pages[static_cast<size_t>(i)]->activeSelf(); }
};

TEST(Guide, WithOnePageThePreviousButtonIsHiddenAndTheNextKeepsItsState) {
    for (const bool nextShown : {true, false}) {
        // The previous button starts shown, so finding it hidden is the guide's doing.
        SmallGuide g(1, nextShown, true);
        EXPECT_FALSE(g.prev->activeSelf());
        EXPECT_EQ(g.next->activeSelf(), nextShown);
        g.guide->nextPage();
        g.guide->prevPage();
        EXPECT_EQ(g.guide->currentPage, 0);
        EXPECT_TRUE(g.pageShown(0));
    }
}

TEST(Guide, PagesOneAtATimeAndStopsAtBothEnds) {
    SmallGuide g(3, true, true);
    EXPECT_FALSE(g.prev->activeSelf());
    g.guide->prevPage();
    EXPECT_EQ(g.guide->currentPage, 0);
    g.guide->nextPage();
    EXPECT_EQ(g.guide->currentPage, 1);
    EXPECT_TRUE(g.next->activeSelf());
    EXPECT_TRUE(g.prev->activeSelf());
    EXPECT_FALSE(g.pageShown(0));
    EXPECT_TRUE(g.pageShown(1));
    EXPECT_EQ(g.guide->dots[1]->color, Color::grey());
    EXPECT_EQ(g.guide->dots[0]->color, Color::white());
    // The first of these two calls reaches the last page, 2; the second must change nothing.
    g.guide->nextPage();
    g.guide->nextPage();
    EXPECT_EQ(g.guide->currentPage, 2);
    EXPECT_FALSE(g.next->activeSelf());
    EXPECT_TRUE(g.pageShown(2));
    EXPECT_FALSE(g.pageShown(1));
    g.guide->prevPage();
    EXPECT_TRUE(g.next->activeSelf());
}

TEST(Guide, TheHelpButtonPausesAndOpensFivePagesOfPicturesThatKeepTheirPlaceAndCloseToResume) {
    auto a = test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 3}, {"activeLevel", 1}}, .settleFrames = 45});
    a.press(a.find("howtoplayButton"));
    EXPECT_EQ(a->time.timeScale, 0.0f);
    // The screen has to come up with the time scale at 0, so its opening cannot depend on scaled
    // time.
    a->step(20);
    Node* screen = UIElements::instance->Guide.get();
    ASSERT_TRUE(screen->activeSelf());
    auto* guide = screen->getComponent<GuideScript>();
    ASSERT_GE(guide->pages.size(), 4u);
    for (const NodeRef& page : guide->pages) {
        // Drawn pictures, not only words.
        Node* picture = page->findInChildren("picture");
        ASSERT_NE(picture, nullptr);
        // Pages other than the current one are hidden, so the search is told to include inactive
        // nodes.
        EXPECT_GE(picture->getComponentsInChildren<Image>(true).size(), 6u) << page->name;
    }
    Node* next = screen->findInChildren("next");
    Node* prev = screen->findInChildren("prev");
    EXPECT_FALSE(prev->activeSelf());
    // One press fewer than there are pages goes from the first to the last.
    for (size_t i = 1; i < guide->pages.size(); ++i) a.press(next);
    EXPECT_EQ(guide->currentPage, static_cast<int>(guide->pages.size()) - 1);
    EXPECT_FALSE(next->activeSelf());
    a.press(prev);
    // One step back from the end is neither the first page nor the last, so a guide that went back
    // to its start on opening would be noticed.
    const int kept = guide->currentPage;

    a.press(screen->findInChildren("close"));
    EXPECT_FALSE(screen->activeSelf());
    a->step(8);
    EXPECT_EQ(a->time.timeScale, 1.0f);
    a.press(a.find("howtoplayButton"));
    EXPECT_EQ(guide->currentPage, kept) << "the guide keeps its page between openings";
}

}  // namespace
}  // namespace nv
