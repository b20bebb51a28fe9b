// The whole app as a player goes through it, on the real program: boot, the
// menu, a level won, the next level, home, the endless mode lost, home again.
// A touch script drives it and the scene dump at each step's end is checked.
// Each step runs the program afresh with the script so far (a run repeats
// exactly for its seed), so the script only grows by what the last dump shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/prefs.hpp"
#include "game/level_file_world.hpp"
#include "temp_dir.hpp"

extern char** environ;

namespace nv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1080, kHeight = 1920;

struct Point {
    float x, y;  // touch script pixels: from the top-left corner
};

class RoundTrip {
public:
    RoundTrip() {
        // Levels 3 and 4 of this file are one brick of health 1 straight above the launch point.
        const std::string easy = test::seedOf({{3, 4, 1, 1}}, 1);
        test::writeLevels(levels_, {easy, easy, easy, easy, easy});
        // A returning player who has won the first two levels.
        auto prefs = Prefs::openFile((start_.path() / "prefs.sqlite").string());
        prefs->setInt("level", 3);
        prefs->setInt("activeLevel", 1);
        prefs->flush();
    }

    /// A press on `p` at `frame`, lifted two frames later.
    void press(Point p, uint64_t frame) {
        add(frame, p, "began");
        add(frame + 2, p, "ended");
    }
    /// A shot: down, a move and up on `p`.
    void shoot(Point p, uint64_t frame) {
        add(frame, p, "began");
        add(frame + 1, p, "moved");
        add(frame + 2, p, "ended");
    }

    /// Runs the program from a fresh copy of the starting data for `frames` frames; the dump at its end.
    json run(uint64_t frames) {
        test::TempDir data;
        fs::copy(start_.path(), data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        data.write("script.txt", script_);
        const std::string dump = (data.path() / "dump.json").string();
        std::vector<std::string> args = {NV_GAME_PROGRAM,
                                         "--headless",
                                         "--quiet",
                                         "--seed",
                                         "3",
                                         "--screen",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                         "--frames",
                                         std::to_string(frames),
                                         "--data-dir",
                                         data.path().string(),
                                         "--input",
                                         (data.path() / "script.txt").string(),
                                         "--dump",
                                         dump};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"NV_RESOURCES=" + levels_.path().string(), "SDL_AUDIODRIVER=dummy",
                                        "SDL_VIDEODRIVER=dummy"};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("NV_RESOURCES=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return {};
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        std::ifstream in(dump);
        return json::parse(in, nullptr, false);
    }

    uint64_t lastFrame() const { return last_; }

private:
    void add(uint64_t frame, Point p, const char* phase) {
        script_ += std::to_string(frame) + " " + std::to_string(static_cast<int>(p.x)) + " " +
                   std::to_string(static_cast<int>(p.y)) + " " + phase + "\n";
        last_ = std::max(last_, frame);
    }

    test::TempDir levels_;
    test::TempDir start_;
    std::string script_;
    uint64_t last_ = 0;
};

/// The loaded scenes of a dump, by name (the persistent one and the ads scene, which stays for the run, left out).
std::vector<std::string> scenesOf(const json& dump) {
    std::vector<std::string> out;
    if (!dump.is_object()) return out;
    for (const json& s : dump["scenes"])
        if (s["buildIndex"].get<int>() >= 0 && s["scene"] != "ads") out.push_back(s["scene"].get<std::string>());
    return out;
}

/// The first node of the dump for which `match` holds, depth first.
const json* findNode(const json& dump, const std::function<bool(const json&)>& match) {
    std::function<const json*(const json&)> walk = [&](const json& n) -> const json* {
        if (match(n)) return &n;
        if (n.contains("children"))
            for (const json& c : n["children"])
                if (const json* f = walk(c)) return f;
        return nullptr;
    };
    if (!dump.is_object()) return nullptr;
    for (const json& s : dump["scenes"])
        for (const json& n : s["nodes"])
            if (const json* f = walk(n)) return f;
    return nullptr;
}

const json* named(const json& dump, const std::string& name, const std::string& under = "") {
    const json* root = &dump;
    if (!under.empty()) {
        const json* u = findNode(dump, [&](const json& n) { return n["name"] == under; });
        if (!u) return nullptr;
        json wrapped = {{"scenes", {{{"nodes", {*u}}}}}};
        const json* f = findNode(wrapped, [&](const json& n) { return n["name"] == name; });
        if (!f) return nullptr;
        // Found again in the real dump by position, so the pointer outlives the copy.
        const json pos = (*f)["position"];
        return findNode(dump, [&](const json& n) { return n["name"] == name && n["position"] == pos; });
    }
    return findNode(*root, [&](const json& n) { return n["name"] == name; });
}

bool active(const json* n) { return n && (*n)["active"].get<bool>(); }

/// A node's place as the touch script counts it (dump positions are pixels from the bottom-left).
Point at(const json* n) {
    const json& p = (*n)["position"];
    return {p[0].get<float>(), static_cast<float>(kHeight) - p[1].get<float>()};
}

/// The level button that shows `number`.
const json* levelButton(const json& dump, const std::string& number) {
    std::function<const json*(const json&)> walk = [&](const json& n) -> const json* {
        if (n.contains("children"))
            for (const json& c : n["children"]) {
                if (c["name"] == "number" && c.value("text", "") == number &&
                    n["name"].get<std::string>().rfind("level", 0) == 0)
                    return &n;
                if (const json* f = walk(c)) return f;
            }
        return nullptr;
    };
    for (const json& s : dump["scenes"])
        for (const json& n : s["nodes"])
            if (const json* f = walk(n)) return f;
    return nullptr;
}

std::string textOf(const json* n) { return n ? n->value("text", "") : ""; }

TEST(RoundTrip, BootMenuALevelWonNextHomeEndlessLostAndHomeAgain) {
    using Scenes = std::vector<std::string>;
    RoundTrip app;
    // Straight above the launch point, in the middle of the field.
    const Point aim{kWidth * 0.5f, 900};

    json d = app.run(40);
    ASSERT_EQ(scenesOf(d), Scenes{"menu"}) << "a returning player starts in the menu";
    const json* level3 = levelButton(d, "3");
    ASSERT_NE(level3, nullptr);

    app.press(at(level3), 50);
    d = app.run(200);
    ASSERT_EQ(scenesOf(d), Scenes{"game"});
    EXPECT_EQ(textOf(named(d, "level")), "LEVEL 3");
    // Every label is in the dump: the score and the main ball's count too.
    EXPECT_EQ(textOf(named(d, "value", "score")), "0");
    EXPECT_EQ(textOf(named(d, "count", "mainBall")), "x1");

    app.shoot(aim, 210);
    d = app.run(600);
    ASSERT_TRUE(active(named(d, "WinScreen"))) << "the one brick broke";
    const json* next = named(d, "next", "WinScreen");
    ASSERT_TRUE(active(next));

    app.press(at(next), 610);
    d = app.run(700);
    ASSERT_EQ(scenesOf(d), Scenes{"game"});
    EXPECT_FALSE(active(named(d, "WinScreen")));
    EXPECT_EQ(textOf(named(d, "level")), "LEVEL 4");

    app.press(at(named(d, "pauseButton")), 710);
    d = app.run(760);
    const json* home = named(d, "home", "PauseMenu");
    ASSERT_TRUE(active(home));
    app.press(at(home), 770);
    d = app.run(860);
    ASSERT_EQ(scenesOf(d), Scenes{"menu"});
    EXPECT_NE(levelButton(d, "4"), nullptr);

    const json* endless = named(d, "startUnlimitedMode");
    ASSERT_TRUE(active(endless));
    app.press(at(endless), 870);
    d = app.run(1000);
    ASSERT_EQ(scenesOf(d), Scenes{"game"});
    EXPECT_TRUE(active(named(d, "unlimitedModeUI")));
    EXPECT_EQ(textOf(named(d, "value", "line")), "1");

    // Volley after volley until the rows come down; shots while balls fly are not taken.
    uint64_t frame = 1010;
    bool lost = false;
    for (int chunk = 0; chunk < 12 && !lost; ++chunk) {
        for (int i = 0; i < 6; ++i, frame += 150) app.shoot(aim, frame);
        d = app.run(frame + 120);
        ASSERT_EQ(scenesOf(d), Scenes{"game"});
        lost = active(named(d, "LoseScreen"));
    }
    ASSERT_TRUE(lost) << "the endless run was lost";
    home = named(d, "home", "LoseScreen");
    ASSERT_TRUE(active(home));
    app.press(at(home), frame + 130);
    d = app.run(frame + 250);
    EXPECT_EQ(scenesOf(d), Scenes{"menu"});
}

}  // namespace
}  // namespace nv
