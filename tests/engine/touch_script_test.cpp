// Touch scripts: bad lines name their line, good ones play through a real frame loop.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/touch_script.hpp"
#include "support/test_world.hpp"

namespace nv {
namespace {

// Script y runs down from the top and event y runs up from the bottom, so a parsed y is this
// height minus the written one.
constexpr int kHeight = 1920;

// The text need only occur somewhere in the error, so most cases give just the part that matters
// to them.
struct BadScript {
    const char* text;
    int line;
    const char* says;
};

TEST(TouchScript, ABadLineIsAnErrorNamingItsLine) {
    const BadScript cases[] = {
        {"1 10 20\n", 1, "expected 'frame x y phase [finger]' but found 3 fields"},
        {"# header\n\n1 10 20 began 0 extra\n", 3, "found 6 fields"},
        {"1 10 20 began\n2 ten 20 moved\n", 2, "x 'ten' is not a number"},
        {"1 10 2x0 began\n", 1, "y '2x0' is not a number"},
        {"1 nan 20 began\n", 1, "x 'nan' is not a number"},
        {"1 10 20 began\n\n3 10 20 up\n", 3, "unknown phase 'up' (expected began, moved, stationary or ended)"},
        {"1 10 20 began\r\n2 10 20 up\r\n", 2, "unknown phase 'up' ("},
        {"1 10 20 Began\n", 1, "unknown phase 'Began'"},
        {"-1 10 20 began\n", 1, "frame '-1' is negative"},
        {"1.5 10 20 began\n", 1, "frame '1.5' is not a whole number"},
        {"one 10 20 began\n", 1, "frame 'one' is not a whole number"},
        {"5 10 20 began\n# later\n3 10 20 ended\n", 3, "frame 3 comes before frame 5 of line 1"},
        {"1 10 20 began -1\n", 1, "finger '-1' is not a whole number"},
        {"1 10 20 began f\n", 1, "finger 'f' is not a whole number"},
        {"1 1e39 20 began\n", 1, "x '1e39' is out of range (-1000000 to 1000000 pixels)"},
        {"1 10 -2e6 began\n", 1, "y '-2e6' is out of range"},
        {"1 10 1e400 began\n", 1, "y '1e400' is out of range"},
        {"1 10 20 began\n18446744073709551616 10 20 ended\n", 2,
         "frame '18446744073709551616' is too large (at most 18446744073709551615)"},
        {"1 10 20 began 2147483648\n", 1, "finger '2147483648' is too large (at most 2147483647)"},
        {"1 10 20 \x1b[2Jbegan\n", 1, "unknown phase '\\x1b[2Jbegan'"},
    };
    for (const BadScript& c : cases) {
        const auto result = TouchScript::parse(c.text, kHeight);
        EXPECT_FALSE(result.ok()) << c.text;
        const std::string prefix = "touch script line " + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the error begins with the prefix.
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        // A script with a bad line yields nothing at all, even when good lines came before it.
        EXPECT_TRUE(result.script.events().empty()) << c.text;
    }
    // The whole message is compared once here, since the table above checks only parts.
    EXPECT_EQ(TouchScript::parse("1 10 20 began\n\n3 10 20 up\n", kHeight).error,
              "touch script line 3: unknown phase 'up' (expected began, moved, stationary or ended)");
}

TEST(TouchScript, ReadsEventsWithTheOriginMovedToTheBottomLeft) {
    // Leading blanks, tabs between fields and one or more carriage returns at the end of a line
    // are all accepted. Lines with nothing but such characters are skipped like empty ones, so
    // these nine lines give three events. A finger left out is finger 0.
    const auto result = TouchScript::parse(
        "# aim and shoot\n"
        "\n"
        "  1\t540 1900.5 began\r\n"
        "1 540 1700 moved 0\n"
        "   # held\n"
        "\r\n"
        "\r\r\n"
        " \t\r\n"
        "9 0 0 ended 2\r\r\n",
        kHeight);
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& events = result.script.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 1u);
    // 1920 - 1900.5 = 19.5 from the bottom.
    EXPECT_EQ(events[0].position, (Vec2{540, 19.5f}));
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_EQ(events[1].position, (Vec2{540, 220}));
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(events[2].frame, 9u);
    // A y of 0 is the top edge and becomes the full height, 1920, without being clamped to the
    // last pixel row.
    EXPECT_EQ(events[2].position, (Vec2{0, kHeight}));
    EXPECT_EQ(events[2].finger, 2);
    EXPECT_TRUE(TouchScript::parse("", kHeight).ok());
}

// Looks a touch up by its finger id, so the checks do not depend on the order in which Input lists
// them. The result is empty once the finger is gone.
std::optional<Touch> fingerOf(const Input& input, int finger) {
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.getTouch(i).fingerId == finger) return input.getTouch(i);
    return std::nullopt;
}

TEST(TouchScript, FeedsEachFrameItsOwnEventsThroughTheFrameLoop) {
    auto world = test::makeWorld();
    const int height = world->screen.height;
    // The first event is for frame 0, but the first frame fed is 1, so an event from an earlier
    // frame must still be delivered and not dropped.
    auto result = TouchScript::parse(
        "0 100 200 began\n"
        "3 110 250 moved\n"
        "3 500 600 began 1\n"
        "4 500 600 ended 1\n"
        "5 110 250 ended\n",
        height);
    ASSERT_TRUE(result.ok()) << result.error;
    TouchScript& script = result.script;

    struct Seen {
        int count;
        TouchPhase finger0;
        std::optional<TouchPhase> finger1;
    };
    // One entry for each frame from 1 to 5. A finger that is down without an event of its own is
    // Stationary, and an ended touch still counts on the frame on which it ends.
    const Seen want[] = {
        {1, TouchPhase::Began, std::nullopt},      {1, TouchPhase::Stationary, std::nullopt},
        {2, TouchPhase::Moved, TouchPhase::Began}, {2, TouchPhase::Stationary, TouchPhase::Ended},
        {1, TouchPhase::Ended, std::nullopt},
    };
    for (const Seen& w : want) {
        // The world advances its frame count inside step(), so the script is fed beforehand with
        // the number of the frame about to run.
        script.feed(world->time.frameCount + 1, world->input);
        world->step();
        const uint64_t frame = world->time.frameCount;
        ASSERT_EQ(world->input.touchCount(), w.count) << "frame " << frame;
        const auto t0 = fingerOf(world->input, 0);
        const auto t1 = fingerOf(world->input, 1);
        ASSERT_TRUE(t0) << "frame " << frame;
        EXPECT_EQ(t0->phase, w.finger0) << "frame " << frame;
        ASSERT_EQ(t1.has_value(), w.finger1.has_value()) << "frame " << frame;
        if (t1) {
            EXPECT_EQ(t1->phase, *w.finger1) << "frame " << frame;
            EXPECT_EQ(t1->position, (Vec2{500, static_cast<float>(height - 600)}));
        }
        // Finger 0 keeps its first place through frame 2, takes the new one on frame 3 and holds
        // it on frame 4, which has no event for it.
        const Vec2 finger0At =
            frame < 3 ? Vec2{100, static_cast<float>(height - 200)} : Vec2{110, static_cast<float>(height - 250)};
        EXPECT_EQ(t0->position, finger0At) << "frame " << frame;
    }
    EXPECT_TRUE(script.finished());
    // Feeding a finished script adds nothing, and the finger lifted on frame 5 is gone on frame 6.
    script.feed(world->time.frameCount + 1, world->input);
    world->step();
    EXPECT_EQ(world->input.touchCount(), 0);
}

TEST(TouchScript, LoadsFilesAndNamesTheFileInItsErrors) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("nv_touch_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.txt").string();
    const std::string bad = (dir / "bad.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadFile reads it.
    std::ofstream(good) << "2 10 20 began\n3 10 20 ended\n";
    std::ofstream(bad) << "2 10 20 began\n3 10 20 lifted\n";

    const auto loaded = TouchScript::loadFile(good, kHeight);
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.script.events().size(), 2u);

    const auto broken = TouchScript::loadFile(bad, kHeight);
    // The parser's own message is kept whole, line number included, and the path is put in front
    // of it.
    EXPECT_EQ(broken.error, bad +
                                ": touch script line 2: unknown phase 'lifted' (expected began, moved, stationary "
                                "or ended)");

    const std::string missing = (dir / "missing.txt").string();
    const auto absent = TouchScript::loadFile(missing, kHeight);
    EXPECT_FALSE(absent.ok());
    EXPECT_NE(absent.error.find(missing), std::string::npos) << absent.error;
    EXPECT_NE(absent.error.find("no such file"), std::string::npos) << absent.error;

    const auto folder = TouchScript::loadFile(dir.string(), kHeight);
    EXPECT_EQ(folder.error, "touch script " + dir.string() + ": is a folder, not a file");

    // This device never reaches an end, so it has to be refused by its kind; reading it to the end
    // would never finish.
    const auto device = TouchScript::loadFile("/dev/zero", kHeight);
    EXPECT_EQ(device.error, "touch script /dev/zero: is a device, not a regular file");

    // The checks above are all EXPECT and do not return early, so the folder is removed even when
    // one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nv
