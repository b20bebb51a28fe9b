// The run in progress survives the game being killed: the real program, killed
// (SIGKILL) after a given number of volleys, most often with the next one in
// flight, and started again on the same data folder, stands where a run that was
// never interrupted stood after the same volleys: no volley gained, none lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/core/prefs.hpp"
#include "game/level_data.hpp"
#include "game/run_record.hpp"
#include "game/run_store.hpp"
#include "game/save_data.hpp"
#include "game_process.hpp"
#include "services/pref_keys.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

// The run kept in `folder`'s saved progress, read the way the game reads it; none when none is kept.
std::optional<RunRecord> keptRun(const fs::path& folder, bool endless, std::string& why) {
    why.clear();
    const std::string file = (folder / "prefs.sqlite").string();
    if (!fs::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    auto prefs = Prefs::inMemory();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* rows = nullptr;
        const std::string like = std::string(RunStore::listFor(endless)) + "%";
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key LIKE ?1", -1, &rows, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(rows, 1, like.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(rows) == SQLITE_ROW)
                prefs->setInt(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), sqlite3_column_int(rows, 1));
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    const char* list = RunStore::listFor(endless);
    if (!RunStore::holdsRun(*prefs, list)) return std::nullopt;
    return RunRecord::decode(RunStore::read(*prefs, list), why);
}

std::string labelText(const nlohmann::json& nodes, const std::vector<std::string>& path) {
    const nlohmann::json* level = &nodes;
    const nlohmann::json* found = nullptr;
    for (const std::string& name : path) {
        found = nullptr;
        for (const auto& n : *level)
            if (n.value("name", "") == name) found = &n;
        if (!found) return "(no " + name + ")";
        level = &(*found)["children"];
    }
    return found->value("text", "(no text)");
}

struct KillAt {
    const char* name;
    bool endless;
    int volleys;  // the kill comes once the game has kept this many settled volleys
};

void PrintTo(const KillAt& k, std::ostream* os) { *os << k.name; }

class Killed : public ::testing::TestWithParam<KillAt> {};

constexpr int kLevel = 1;  // of the test's own level file: index 0 carries the tutorial
constexpr const char* kSeed = "11";

// A level the bot plays for more volleys than the table asks: every kind of tile, tough bricks, and rows
// high enough above the loss line.
std::string levelFile() {
    constexpr int kRows = 17, kColumns = 9;
    std::vector<std::pair<int, int>> cells(kRows * kColumns, {0, 0});
    auto put = [&](int row, int column, int type, int health) {
        cells[static_cast<size_t>((kRows - 1 - row) * kColumns + column)] = {type, health};
    };
    for (int column = 0; column < kColumns; ++column) {
        put(9, column, 1 + column % 5, 250 + column);
        put(12, column, column % 2 ? 2 : 4, 400);
    }
    put(8, 1, 6, 41);
    put(8, 3, 9, 0);
    put(8, 5, 8, 2);
    put(8, 7, 10, 0);
    put(10, 4, 7, 0);
    put(11, 2, 6, 300);
    put(15, 6, 3, 9);
    std::string seed;
    for (const auto& [type, health] : cells) seed += std::to_string(type) + "," + std::to_string(health) + ",";
    seed += "150";  // volleys long enough for the kill to come in the one after the count asked
    LevelData data;
    data.leveldataList.emplace_back("1,1,10");
    data.leveldataList.emplace_back(seed);
    return data.toJson();
}

std::vector<std::string> botArgs(const KillAt& k, const fs::path& data) {
    std::vector<std::string> args{"--headless", "--autoplay", "--quiet", "--seed", kSeed, "--data-dir", data.string()};
    if (k.endless)
        args.push_back("--endless");
    else
        args.insert(args.end(), {"--level", std::to_string(kLevel)});
    return args;
}

TEST_P(Killed, StartedAgainTheRunStandsWhereAnUninterruptedRunStoodAfterTheSameVolleys) {
    const KillAt k = GetParam();
    test::TempDir dir;
    const fs::path killed = dir.path() / "killed", whole = dir.path() / "whole";
    std::string why;
    dir.write(std::string(SaveData::kResourceName) + ".json", levelFile());
    const std::vector<std::string> env{"NV_RESOURCES=" + dir.path().string()};

    std::vector<std::string> args = botArgs(k, killed);
    args.insert(args.end(), {"--frames", "100000000"});
    test::GameProcess game(args, env);
    ASSERT_TRUE(test::waitForLock(killed, game.pid())) << game.errors();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const auto run = keptRun(killed, k.endless, why);
        if (run && run->volleys >= k.volleys) break;
        ASSERT_TRUE(game.running()) << "the game ended before its kill: " << game.errors();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no run of " << k.volleys << " volleys was kept";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Into the next volley: the bot aims for 0.75 s of game time, a few milliseconds here.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::random_device{}() % 20 + 10));
    game.kill(SIGKILL);
    ASSERT_EQ(game.wait(), -SIGKILL);
    const auto atKill = keptRun(killed, k.endless, why);
    ASSERT_TRUE(atKill) << "the kill left no sound run: " << why;
    ASSERT_GE(atKill->volleys, k.volleys);
    ASSERT_EQ(atKill->levelIndex, k.endless ? -1 : kLevel) << "the bot's level ended before the kill";
    std::printf("killed with %d volleys kept, %d asked\n", atKill->volleys, k.volleys);

    // The same run, never interrupted, stopped cleanly after as many volleys as the killed one had kept.
    std::vector<std::string> refArgs = botArgs(k, whole);
    refArgs.insert(refArgs.end(), {"--volleys", std::to_string(atKill->volleys)});
    test::GameProcess reference(refArgs, env);
    ASSERT_EQ(reference.wait(), 0) << reference.errors();
    const auto uninterrupted = keptRun(whole, k.endless, why);
    ASSERT_TRUE(uninterrupted) << why;
    EXPECT_EQ(uninterrupted->volleys, atKill->volleys);
    EXPECT_EQ(uninterrupted->rows, atKill->rows) << "the rows stand where they stood";
    EXPECT_EQ(uninterrupted->cells, atKill->cells);
    EXPECT_EQ(uninterrupted->bricks, atKill->bricks) << "every brick with its health";
    EXPECT_EQ(uninterrupted->tiles, atKill->tiles);
    EXPECT_EQ(uninterrupted->totalPoint, atKill->totalPoint);
    EXPECT_EQ(uninterrupted->ballcount, atKill->ballcount);
    EXPECT_EQ(uninterrupted->ballshootCount, atKill->ballshootCount);
    EXPECT_EQ(uninterrupted->launchX, atKill->launchX);
    EXPECT_EQ(uninterrupted->currentLine, atKill->currentLine);
    EXPECT_EQ(*uninterrupted, *atKill);

    // Started again on the killed folder, the game takes that run up and shows it.
    const std::string dump = (dir.path() / "restarted.json").string();
    std::vector<std::string> again{"--headless", "--quiet",       "--frames", "40",
                                   "--data-dir", killed.string(), "--dump",   dump};
    if (k.endless)
        again.push_back("--endless");
    else
        again.insert(again.end(), {"--level", std::to_string(kLevel)});
    test::GameProcess restarted(again, env);
    ASSERT_EQ(restarted.wait(), 0) << restarted.errors();
    std::ifstream logFile(killed / "neonvolley.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    const std::string mode = k.endless ? "the endless mode" : "level " + std::to_string(kLevel + 1);
    EXPECT_NE(log.find("Run restored: " + mode + " after " + std::to_string(atKill->volleys) + " volleys"),
              std::string::npos);
    std::ifstream in(dump);
    const nlohmann::json shown = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(shown.is_discarded());
    const nlohmann::json& nodes = shown["scenes"][0]["nodes"];
    EXPECT_EQ(labelText(nodes, {"gamePlay", "mainBall", "count"}), "x" + std::to_string(atKill->ballcount));
    if (k.endless)
        EXPECT_EQ(labelText(nodes, {"Canvas", "unlimitedModeUI", "line", "value"}),
                  std::to_string(atKill->currentLine));
    else
        EXPECT_EQ(labelText(nodes, {"Canvas", "score", "value"}), std::to_string(atKill->totalPoint));
}

INSTANTIATE_TEST_SUITE_P(KeptRun, Killed,
                         ::testing::Values(KillAt{"LevelAfterOneVolley", false, 1},
                                           KillAt{"LevelAfterThreeVolleys", false, 3},
                                           KillAt{"LevelAfterSixVolleys", false, 6},
                                           KillAt{"EndlessAfterTwoVolleys", true, 2},
                                           KillAt{"EndlessAfterNineVolleys", true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nv
