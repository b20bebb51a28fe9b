/*
 * Checks the sound, vibration and rate switches of the options and pause screens, the click
 * player, and the volley speed-up across a pause. The settings tests seed stored values, start an
 * app world and press the nodes found by settingsOf. They then compare three places that must
 * agree: the stored values, the mixer's master volume and the active children of the switch. The
 * mixer and the store link outlive a single world, so the tests put both back. Waits are given in
 * frames, sixty to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/mixer.hpp"
#include "field/volley_fixture.hpp"
#include "log_capture.hpp"
#include "screens/audio_player.hpp"
#include "screens/options_script.hpp"
#include "screens/ui_elements.hpp"
#include "sdk/local_store_link.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

float masterDb() { return *Mixer::main().getFloat("masterVolume"); }

struct Settings {
    Node* sound;
    Node* vibration;
    Node* rate;
};

// Both screens hold a row with the same child names, so one lookup serves the two. The pointers
// belong to the scene of the given world and must not be used after it is gone.
Settings settingsOf(const test::AppWorld& a, const char* screen) {
    Node* row = a.find(screen)->findInChildren("settings");
    return {row->findInChildren("sound"), row->findInChildren("vibration"), row->findInChildren("rateUs")};
}

class Options : public ::testing::Test {
protected:
    // The main mixer is shared by the whole process; without this a test that ends muted at -80 dB
    // would hand that volume to the next.
    void TearDown() override { Mixer::main().setFloat("masterVolume", 0); }
};

TEST_F(Options, TheStoredChoiceIsAppliedToTheMixerAndTheSwitchesOnEveryStart) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> prefs;
        float db;
        bool soundOn, vibrationOn;
    } cases[] = {
        {"first start", {}, 0, true, true},
        {"sound off", {{"muted", 1}}, -80, false, true},
        {"vibration off", {{"no_vibration", 1}}, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A volume that none of the cases expects: 0 or -80 afterwards must come from the start
        // itself, not from the case before.
        Mixer::main().setFloat("masterVolume", -40);
        auto prefs = c.prefs;
        // A level above 1 makes the start open the menu, where the options screen is; with none
        // stored the game would open instead.
        prefs.push_back({"level", 3});
        auto a = test::makeAppWorld({.prefs = prefs});
        EXPECT_FLOAT_EQ(masterDb(), c.db);
        EXPECT_EQ(a->prefs().getInt("muted"), c.soundOn ? 0 : 1);
        EXPECT_TRUE(a->prefs().hasKey("muted")) << "the choice is written back";
        const Settings s = settingsOf(a, "OptionsMenu");
        EXPECT_EQ(s.sound->find("on")->activeSelf(), c.soundOn);
        EXPECT_EQ(s.sound->find("off")->activeSelf(), !c.soundOn);
        EXPECT_EQ(s.vibration->find("on")->activeSelf(), c.vibrationOn);
        EXPECT_FLOAT_EQ(s.vibration->find("off/knob")->getComponent<Image>()->color.a, c.vibrationOn ? 1.0f : 0.5f);
    }
}

TEST_F(Options, EachSwitchPressedTwiceReturnsToWhereItWas) {
    auto a = test::makeAppWorld({.prefs = {{"level", 3}}});
    a.press(a.find("optionsButton"));
    a->step(20);
    const Settings s = settingsOf(a, "OptionsMenu");
    a.press(s.sound);
    EXPECT_EQ(a->prefs().getInt("muted"), 1);
    EXPECT_FLOAT_EQ(masterDb(), -80);
    EXPECT_FALSE(s.sound->find("on")->activeSelf());
    EXPECT_TRUE(s.sound->find("off")->activeSelf());
    a.press(s.sound);
    EXPECT_EQ(a->prefs().getInt("muted"), 0);
    EXPECT_FLOAT_EQ(masterDb(), 0);
    EXPECT_TRUE(s.sound->find("on")->activeSelf());

    a.press(s.vibration);
    EXPECT_EQ(a->prefs().getInt("no_vibration"), 1);
    EXPECT_FALSE(s.vibration->find("on")->activeSelf());
    a.press(s.vibration);
    EXPECT_EQ(a->prefs().getInt("no_vibration"), 0);
    EXPECT_TRUE(s.vibration->find("on")->activeSelf());
    EXPECT_FLOAT_EQ(s.vibration->find("off/knob")->getComponent<Image>()->color.a, 1.0f);
}

TEST_F(Options, RateUsOpensTheStorePageOfTheBuildsPackage) {
    LocalStoreLink& link = localStoreLink();
    const auto saved = link.opener;
    std::vector<std::string> opened;
    link.opener = [&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    };
    auto a = test::makeAppWorld({.firstScene = 2, .prefs = {{"level", 3}, {"activeLevel", 1}}, .settleFrames = 45});
    a.press(a.find("pauseButton"));
    a->step(30);
    a.press(settingsOf(a, "PauseMenu").rate);
    // Restored before the assertion because a failed ASSERT leaves the test at once, and the
    // lambda refers to a local vector that would then be gone.
    link.opener = saved;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.neonvolley.game");
}

TEST(ClickSound, NothingWithoutClipsAndALoggedWarningForAClipNotBound) {
    auto w = test::makeWorld();
    AudioClips::load();
    Node* n = w->createNode("player");
    auto* player = n->addComponent<audioPlayer>();
    auto* source = n->addComponent<AudioSource>();
    player->As = source;
    player->play(0);
    EXPECT_FALSE(source->isPlaying());
    player->clickSound = {AudioClips::get("click")};
    // Capture begins after the silent play with no clips, so the warning found below belongs to
    // index 3, which lies past the one bound clip.
    test::LogCapture log;
    player->play(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.contains("click sound 3")) << log.text();
    player->play(0);
    EXPECT_TRUE(source->isPlaying());
}

// The pause screen during a long volley: the speed-up stops counting while paused, and a resume brings normal
// speed back until the count reaches its next step.
class PauseDuringSpeedUp : public test::VolleyTest {
protected:
    // A ball flying flat forever keeps the volley long: its least bounce angle is switched off.
    void keepOneBallFlat() {
        ball(0)->getComponent<Rigidbody2D>()->setMinBounceAngle(0);
        throwBall(ball(0), {0, -3.0f}, {240, 0});
    }
    // Starts at index 1 so that ball 0 stays in the air; balls already inactive are left out.
    void landAllButFirst() {
        for (int i = 1; i < static_cast<int>(shoot->ballList.size()); ++i)
            if (Node* b = ball(i); b->activeSelf()) throwBall(b, {0.5f, -4.0f}, {0, -240});
    }
    // Walks the direct children of each scene root and takes the first node of that name found
    // under them. A name found nowhere gives null.
    Button* named(const char* name) {
        for (const auto& s : w().scenes().scenes())
            for (const auto& c : s->root()->children())
                if (Node* n = c->findInChildren(name, true)) return n->getComponent<Button>();
        return nullptr;
    }
};

TEST_F(PauseDuringSpeedUp, ResumingGivesNormalSpeedUntilTheNextStep) {
    setBalls(2);
    tap(aimPoint(0), 1);
    step(6);
    keepOneBallFlat();
    landAllButFirst();
    step(60 * 12);
    ASSERT_FLOAT_EQ(w().time.timeScale, 1.66f);
    pressButton(named("pauseButton"));
    EXPECT_FLOAT_EQ(w().time.timeScale, 0);
    step(60 * 4);
    EXPECT_FLOAT_EQ(w().time.timeScale, 0) << "the speed-up never lifts a pause";
    pressButton(named("resume"));
    step(3);
    EXPECT_FLOAT_EQ(w().time.timeScale, 0) << "frozen for a tenth of a second after the resume";
    step(6);
    EXPECT_FLOAT_EQ(w().time.timeScale, 1);
    // 12 s counted before the pause; 20 is reached about eight unpaused seconds later.
    step(60 * 7);
    // Paused time is not counted: with the four paused seconds the sum would be 12 + 4 + 7 = 23
    // here, past the step at 20, and the speed would already be 3.5.
    EXPECT_FLOAT_EQ(w().time.timeScale, 1);
    step(60 * 2);
    EXPECT_FLOAT_EQ(w().time.timeScale, 3.5f);
}

}  // namespace
}  // namespace nv
