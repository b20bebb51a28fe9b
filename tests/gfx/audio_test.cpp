/*
 * Checks sound from the synthesized samples up to the SDL_mixer channels that play them. The first
 * tests need no device: they look at the built-in clips and at how the mixer turns decibels into
 * channel volume. The AudioWorld tests then run sources in a stepped world, with a dummy device
 * and with none, and expect the same timing from both. The last group opens and closes the device
 * itself to cover channels, volume and reopening. The mixer is shared by the whole process, so
 * fixtures put the master volume back to 0 dB.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clip.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/audio_device.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/audio_synth.hpp"
#include "engine/gfx/mixer.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// The largest 16-bit sample; the loudness limits below are fractions of it.
constexpr int kFullScale = 32767;

struct ClipCase {
    const char* name;
    float minSeconds;
    float maxSeconds;
};

class BuiltInClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BuiltInClips, AreShortCleanAndAudible) {
    const ClipCase c = GetParam();
    const AudioClip* clip = AudioClips::get(c.name);
    ASSERT_NE(clip, nullptr);
    const std::vector<int16_t>& s = clip->samples();
    ASSERT_FALSE(s.empty());
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);

    int peak = 0;
    // Widening to int keeps the lowest sample, -32768, as a peak of 32768, which then fails the
    // full-scale check.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, kFullScale) << "clips at full scale";
    EXPECT_GT(peak, kFullScale / 4) << "too quiet to hear over the others";
    // A sound that starts or stops away from zero clicks.
    EXPECT_LT(std::abs(s.front()), kFullScale / 100);
    EXPECT_LT(std::abs(s.back()), kFullScale / 100);
}

// The clip name becomes the end of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Audio, BuiltInClips,
                         ::testing::Values(ClipCase{"pop", 0.05f, 0.2f}, ClipCase{"blast", 0.3f, 1.0f},
                                           ClipCase{"lightning", 0.2f, 0.6f}, ClipCase{"win", 0.4f, 1.2f},
                                           ClipCase{"lose", 0.4f, 1.2f}, ClipCase{"star", 0.2f, 0.8f},
                                           ClipCase{"glass", 0.2f, 0.6f}, ClipCase{"click", 0.01f, 0.08f},
                                           ClipCase{"coinSack", 0.2f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipsTest, EveryBuiltInNameIsInTheRegistryAndAnUnknownOneIsLogged) {
    for (std::string_view name : builtInClipNames()) EXPECT_NE(AudioClips::get(name), nullptr) << name;
    if (!spdlog::get("neonvolley")) initLog("", true);  // a world would set it up; this test has none
    // The problem count is global and earlier tests may have raised it, so only the difference is
    // checked.
    const int before = loggedProblems();
    EXPECT_EQ(AudioClips::get("no-such-sound"), nullptr);
    EXPECT_EQ(loggedProblems(), before + 1);
}

// Two separate syntheses are compared sample by sample, so a clip built on unseeded noise would
// fail here.
TEST(AudioClipsTest, SynthesisIsTheSameOnEveryRun) {
    EXPECT_EQ(synthesizeClip("glass"), synthesizeClip("glass"));
    EXPECT_TRUE(synthesizeClip("nothing").empty());
}

struct VolumeCase {
    float db;
    // What getFloat returns after the set: the request held within -80 to 0 dB, so -120 is stored
    // as -80 and 12 as 0.
    float storedDb;
    int volumeAtFullGain;  // SDL_mixer scale, 0 to 128
    // Lets GoogleTest print a failing case as its decibels instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const VolumeCase& c) { return os << c.db << " dB"; }
};

class MasterVolume : public ::testing::TestWithParam<VolumeCase> {
protected:
    void TearDown() override { Mixer::main().setFloat("masterVolume", 0); }
};

TEST_P(MasterVolume, MapsDecibelsToChannelVolume) {
    const VolumeCase c = GetParam();
    Mixer& m = Mixer::main();
    ASSERT_TRUE(m.setFloat("masterVolume", c.db));
    EXPECT_FLOAT_EQ(m.getFloat("masterVolume").value(), c.storedDb);
    EXPECT_EQ(m.channelVolume(1.0f), c.volumeAtFullGain);
}

INSTANTIATE_TEST_SUITE_P(Audio, MasterVolume,
                         ::testing::Values(VolumeCase{0, 0, MIX_MAX_VOLUME}, VolumeCase{-80, -80, 0},
                                           VolumeCase{-6.0206f, -6.0206f, MIX_MAX_VOLUME / 2}, VolumeCase{-20, -20, 13},
                                           VolumeCase{-120, -80, 0}, VolumeCase{12, 0, MIX_MAX_VOLUME}));

TEST(MixerTest, RejectsUnknownParametersAndNonFiniteVolumes) {
    Mixer& m = Mixer::main();
    ASSERT_TRUE(m.setFloat("masterVolume", -10));
    EXPECT_FALSE(m.setFloat("masterVolume", std::nanf("")));
    EXPECT_FALSE(m.setFloat("masterVolume", INFINITY));
    // A refused value leaves the earlier one in place, still -10 here.
    EXPECT_FLOAT_EQ(m.getFloat("masterVolume").value(), -10);
    EXPECT_FALSE(m.setFloat("musicVolume", 0));
    EXPECT_FALSE(m.getFloat("musicVolume").has_value());
    EXPECT_EQ(m.channelVolume(std::nanf("")), 0);
    m.setFloat("masterVolume", 0);
}

// Runs with the dummy sound driver (a device that plays nowhere) or with no device at all.
class AudioWorld : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const bool wanted = GetParam();
        // Audio::open reports whether a device is in use, so false is the expected answer in the
        // run without one.
        ASSERT_EQ(Audio::open({.useDevice = wanted}), wanted);
        world = test::makeWorld();
        source = world->createNode("speaker")->addComponent<AudioSource>();
    }
    // The world goes first, so its source is gone before the device closes.
    void TearDown() override {
        world.reset();
        Audio::close();
        Mixer::main().setFloat("masterVolume", 0);
    }
    // Steps the world until the source falls silent and returns the steps taken. The limit, 600
    // frames or ten seconds, ends the loop if a sound never stops, and the returned count then
    // fails the caller's check.
    int framesUntilSilent(int limit = 600) {
        int frames = 0;
        while (source->isPlaying() && frames < limit) {
            world->step();
            ++frames;
        }
        return frames;
    }
    // The clip's length in frames at 60 a second, rounded up: 0.51 s is 30.6 frames, so 31. The
    // name must be a built-in one, since the result of get is used unchecked.
    static int framesOf(const char* clip) {
        return static_cast<int>(std::ceil(AudioClips::get(clip)->length() * 60.0f));
    }

    std::unique_ptr<World> world;
    // Belongs to a node of the world, so it is valid only until TearDown resets the world.
    AudioSource* source = nullptr;
};

TEST_P(AudioWorld, AOneShotPlaysForTheClipsLengthInRealTimeEvenWithGameTimeStopped) {
    for (float timeScale : {1.0f, 0.0f}) {
        world->time.timeScale = timeScale;
        EXPECT_FALSE(source->isPlaying());
        source->playOneShot(AudioClips::get("lose"));
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(framesUntilSilent(), framesOf("lose"), 1) << "time scale " << timeScale;
    }
}

TEST_P(AudioWorld, OverlappingSoundsPlayUntilTheLastEnds) {
    source->playOneShot(AudioClips::get("blast"));
    world->step(5);
    source->playOneShot(AudioClips::get("pop"));
    // A blast lasts at least 0.3 s, or 18 frames, and a pop at most 12. Started at frame 5 the pop
    // ends by frame 17, so the blast decides when silence comes.
    EXPECT_NEAR(framesUntilSilent(), framesOf("blast") - 5, 1) << "a short sound must not cut the long one";

    source->clip = AudioClips::get("win");
    source->play();
    world->step(20);
    source->play();
    // After 20 frames the clip, at least 24 frames long, is still playing. A full length counted
    // from here shows a restart rather than the remainder.
    EXPECT_NEAR(framesUntilSilent(), framesOf("win"), 1) << "play() starts the clip over";
}

TEST_P(AudioWorld, NothingToPlayIsNotPlaying) {
    source->playOneShot(nullptr);
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioWorld, ACopiedSourceKeepsItsClipButIsSilent) {
    source->clip = AudioClips::get("star");
    source->volume = 0.5f;
    source->play();
    auto* copy = world->instantiate(*source->node())->getComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, source->clip);
    EXPECT_FLOAT_EQ(copy->volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(copy->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioWorld, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Device" : "NoDevice"; });

// Leaves opening the device to each test, because the options and what happens before opening are
// part of what is tested.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void TearDown() override {
        Audio::close();
        Mixer::main().setFloat("masterVolume", 0);
    }
};

TEST_F(AudioDevice, ASoundThatFindsNoFreeChannelIsDroppedQuietly) {
    ASSERT_TRUE(Audio::open({.channels = 4}));
    ASSERT_EQ(Audio::channelCount(), 4);
    auto world = test::makeWorld();
    auto* source = world->createNode("speaker")->addComponent<AudioSource>();
    const int before = loggedProblems();
    for (int i = 0; i < 20; ++i) source->playOneShot(AudioClips::get("blast"));
    EXPECT_EQ(loggedProblems(), before);
    // Channel -1 makes SDL_mixer count all playing channels: 4 of the 20 sounds got one and the
    // other 16 were dropped.
    EXPECT_EQ(Mix_Playing(-1), 4);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioDevice, MasterVolumeReachesPlayingAndLaterSounds) {
    ASSERT_TRUE(Audio::open());
    const AudioClip* blast = AudioClips::get("blast");
    const int loud = Mixer::main().play(*blast, 1.0f);
    ASSERT_GE(loud, 0);
    // A volume of -1 only asks for the channel's volume and changes nothing.
    EXPECT_EQ(Mix_Volume(loud, -1), MIX_MAX_VOLUME);

    Mixer::main().setFloat("masterVolume", -80);
    EXPECT_EQ(Mix_Volume(loud, -1), 0) << "muting must silence a sound already playing";

    Mixer::main().setFloat("masterVolume", -6.0206f);
    const int half = Mixer::main().play(*blast, 0.5f);
    ASSERT_GE(half, 0);
    EXPECT_EQ(Mix_Volume(loud, -1), MIX_MAX_VOLUME / 2);
    // The sound's own gain and the master multiply: 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(Mix_Volume(half, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(AudioDevice, MuteSetBeforeTheDeviceOpensApplies) {
    Mixer::main().setFloat("masterVolume", -80);
    ASSERT_TRUE(Audio::open());
    const int channel = Mixer::main().play(*AudioClips::get("pop"), 1.0f);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(AudioDevice, ClipsPlayAgainAfterTheDeviceIsReopened) {
    // The same clip pointer is used across both openings; only its chunk comes and goes with the
    // device.
    const AudioClip* pop = AudioClips::get("pop");
    EXPECT_EQ(pop->chunk(), nullptr) << "no chunk without a device";
    ASSERT_TRUE(Audio::open());
    ASSERT_NE(pop->chunk(), nullptr);
    Audio::close();
    EXPECT_EQ(pop->chunk(), nullptr);
    ASSERT_TRUE(Audio::open());
    ASSERT_NE(pop->chunk(), nullptr);
    EXPECT_GE(Mixer::main().play(*pop, 1.0f), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioDevice, AFailingDeviceRunsSilent) {
    // Overwrites with 1, because SetUp has already put a driver name in the variable.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const int before = loggedProblems();
    EXPECT_FALSE(Audio::open());
    // Put back at once: the variable outlives the test, and a later SetUp does not overwrite, so
    // the bad name would stay for the tests that follow.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Audio::isOpen());
    EXPECT_EQ(loggedProblems(), before) << "no device is not a problem, just an info line";
    // Without a device, play returns -1 in place of a channel number.
    EXPECT_EQ(Mixer::main().play(*AudioClips::get("pop"), 1.0f), -1);
}

}  // namespace
}  // namespace nv
