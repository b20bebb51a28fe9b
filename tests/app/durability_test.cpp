// Saved progress survives the game being killed at any moment: restarted on the
// same folder, no booked value has gone back and the file is sound.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "game_process.hpp"
#include "saved_values.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

// Values that only ever grow in play: a kill may lose the last frame's writes, never an earlier save.
bool booked(const std::string& key) {
    return key == "level" || key == "winLevel" || key == "maxLineCount" || key == "startCoin" || key == "starterPack" ||
           key.ends_with("_star") || key.starts_with("buyBall_");
}

// A handful in every test run; scripts/durability asks for hundreds.
int killsWanted() {
    const char* wanted = std::getenv("NV_DURABILITY_KILLS");
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 6;
}

TEST(Durability, KilledAtRandomMomentsTheGameNeverLosesABookedValueNorDamagesItsFile) {
    const int kills = killsWanted();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(50, 1500);
    test::TempDir dir;
    const fs::path data = dir.path() / "data";

    std::map<std::string, int> best;
    std::map<std::string, int> before;
    int rises = 0, changed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // Endless and level play in turn; a level run goes on from the last level unlocked.
        const bool endless = kill % 2 == 1;
        std::vector<std::string> args{
            "--headless", "--autoplay", "--quiet", "--frames", "100000000", "--seed", std::to_string(random()),
            "--data-dir", data.string()};
        if (endless) {
            args.push_back("--endless");
        } else {
            args.insert(args.end(), {"--level", std::to_string(std::max(0, best["level"] - 1))});
        }
        test::GameProcess game(args);
        ASSERT_TRUE(test::waitForLock(data, game.pid())) << game.errors();
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        ASSERT_TRUE(game.running()) << "the game ended before its kill " << kill << ": " << game.errors();
        game.kill(SIGKILL);
        ASSERT_EQ(game.wait(), -SIGKILL);

        const test::SavedValues saved = test::readSaved(data);
        ASSERT_EQ(saved.integrity, "ok") << "after kill " << kill;
        if (saved.values != before) ++changed;
        before = saved.values;
        for (const auto& [key, was] : best)
            ASSERT_TRUE(saved.values.count(key) || was == 0) << key << " was lost at kill " << kill;
        for (const auto& [key, value] : saved.values) {
            if (!booked(key)) continue;
            int& high = best[key];
            ASSERT_GE(value, high) << key << " went back at kill " << kill;
            if (value > high) ++rises;
            high = value;
        }
    }
    EXPECT_GT(rises, 0) << "no kill came after a save, so nothing was shown";
    std::string summary;
    for (const auto& [key, high] : best) summary += " " + key + "=" + std::to_string(high);
    std::printf("%d kills, %d of them after new saves, %d rises of booked values; at the end:%s\n", kills, changed,
                rises, summary.c_str());

    // The game itself, started once more, reads what the kills left.
    test::GameProcess last({"--headless", "--quiet", "--frames", "2", "--data-dir", data.string()});
    EXPECT_EQ(last.wait(), 0) << last.errors();
    EXPECT_EQ(last.errors(), "") << "a warning means the file was found damaged";
    const test::SavedValues after = test::readSaved(data);
    for (const auto& [key, high] : best) EXPECT_GE(after.values.count(key) ? after.values.at(key) : 0, high) << key;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace nv
