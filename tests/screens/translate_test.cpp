/*
 * Checks that labels take the wording of the preferred language, first on single nodes with
 * made-up lists and then on the labels of three scenes. The language comes from SDL's
 * preferred-locales hint, set before the world is built. A TranslateSC holds languages and texts
 * as parallel lists and, on a match, replaces the wording of the Text on its node.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app_world.hpp"
#include "engine/gfx/text.hpp"
#include "log_capture.hpp"
#include "scenes/translations.hpp"
#include "screens/translate_sc.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

class Translate : public ::testing::Test {
protected:
    // SDL hints last for the whole process, so a forced language would reach later tests.
    void TearDown() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }

    static std::string shownFor(const char* preferred, std::vector<std::string> languages,
                                std::vector<std::string> texts) {
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, preferred);
        auto w = test::makeWorld();
        Node* n = w->createNode("label");
        n->addComponent<Text>("RESUME");
        n->addComponent<TranslateSC>(std::move(languages), std::move(texts));
        w->step();
        return n->getComponent<Text>()->text();
    }
};

// Only the first preferred entry counts: de_DE,tr_TR keeps RESUME although Turkish follows. Region
// and letter case do not matter, so tr, tr_TR and TR_tr all match tr.
TEST_F(Translate, TheFirstPreferredLanguageChoosesTheWordingAndAnyOtherKeepsTheScenes) {
    const struct {
        const char* preferred;
        const char* shown;
    } cases[] = {{"tr_TR", "DEVAM ET"},     {"tr", "DEVAM ET"},  {"TR_tr", "DEVAM ET"},
                 {"de_DE,tr_TR", "RESUME"}, {"en_GB", "RESUME"}, {"pt_BR", "RESUME"}};
    for (const auto& c : cases) EXPECT_EQ(shownFor(c.preferred, {"tr"}, {"DEVAM ET"}), c.shown) << c.preferred;
}

TEST_F(Translate, TheLastOfSeveralMatchesWinsAndALabelWithoutTextIsLeftAlone) {
    // Indexes 0 and 2 both match, and C shows that the later match replaces A.
    EXPECT_EQ(shownFor("tr", {"tr", "de", "tr"}, {"A", "B", "C"}), "C");
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "tr");
    auto w = test::makeWorld();
    auto* t = w->createNode("picture")->addComponent<TranslateSC>(std::vector<std::string>{"tr"},
                                                                  std::vector<std::string>{"X"});
    w->step();
    EXPECT_EQ(t->langtext, nullptr);
}

TEST_F(Translate, EveryTranslatedLabelOfEveryScreenSpeaksEveryLanguage) {
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "tr_TR");
    for (const int scene : {0, 1, 2}) {
        SCOPED_TRACE(scene);
        test::LogCapture log;
        auto a =
            test::makeAppWorld({.firstScene = scene, .prefs = {{"level", 5}, {"activeLevel", 0}}, .settleFrames = 3});
        EXPECT_FALSE(log.contains("no translation")) << log.text();
        int translated = 0, shown = 0;
        for (Behaviour* b : a->behaviours()) {
            auto* t = dynamic_cast<TranslateSC*>(b);
            if (!t) continue;
            ++translated;
            EXPECT_EQ(t->diller, ui::languages());
            ASSERT_EQ(t->yazilar.size(), t->diller.size());
            for (const std::string& y : t->yazilar) EXPECT_FALSE(y.empty());
            // A label under a hidden node need not have been translated yet, so its text is not
            // compared. The comparison with the last text relies on Turkish being the last
            // language of the table.
            if (t->node()->activeInHierarchy()) {
                EXPECT_EQ(t->getComponent<Text>()->text(), t->yazilar.back());
                ++shown;
            }
        }
        if (scene == 0) continue;  // the splash has words in no language
        EXPECT_GT(translated, 0);
        EXPECT_GT(shown, 0);
    }
}

}  // namespace
}  // namespace nv
