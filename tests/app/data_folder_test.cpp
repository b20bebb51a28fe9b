// Where a run plays: the bot never in the player's save, and never two copies
// of the game writing into one folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game_process.hpp"
#include "saved_values.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Every file under `folder`, for showing that a run left the player's folder alone.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

// The folder named in a first line such as "... in the fresh folder /tmp/x (removed at exit) ...".
std::string folderIn(const std::string& line, const std::string& before) {
    const size_t start = line.find(before);
    if (start == std::string::npos) return {};
    const size_t from = start + before.size();
    return line.substr(from, line.find(' ', from) - from);
}

struct BotRun {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* firstLineStarts;
};

TEST(DataFolder, ABotWithNoFolderGivenPlaysInAFreshOneAndNeverInThePlayersSave) {
    const BotRun runs[] = {
        {"the demo without a display",
         {"--frames", "120", "--quiet"},
         {"-DISPLAY", "-WAYLAND_DISPLAY"},
         "No display found: running the self-playing demo headless. The bot plays in the fresh folder "},
        {"a headless bot",
         {"--headless", "--autoplay", "--frames", "120", "--quiet"},
         {},
         "The bot plays in the fresh folder "},
    };
    for (const BotRun& run : runs) {
        SCOPED_TRACE(run.name);
        test::TempDir home;
        std::vector<std::string> env = run.env;
        env.push_back("XDG_DATA_HOME=" + home.path().string());
        env.push_back("HOME=" + home.path().string());
        test::GameProcess game(run.args, env);
        EXPECT_EQ(game.wait(), 0) << game.errors();
        const std::string line = game.firstLine();
        EXPECT_EQ(line.rfind(run.firstLineStarts, 0), 0u) << line;
        EXPECT_NE(line.find("the player's saved progress is not touched"), std::string::npos) << line;
        const std::string fresh = folderIn(line, "fresh folder ");
        ASSERT_FALSE(fresh.empty()) << line;
        EXPECT_FALSE(fs::exists(fresh)) << "the fresh folder is removed at exit";
        EXPECT_TRUE(filesUnder(home.path()).empty()) << filesUnder(home.path()).front();
    }
}

TEST(DataFolder, ASecondCopyNeverWritesIntoTheFolderTheFirstPlaysOn) {
    test::TempDir dir;
    const fs::path shared = dir.path() / "shared";
    test::writeSaved(shared, {{"level", 19}, {"activeLevel", 18}, {"coin", 300}});

    // The first copy plays levels until it is stopped.
    test::GameProcess first(
        {"--headless", "--autoplay", "--quiet", "--seed", "3", "--frames", "100000000", "--data-dir", shared.string()});
    ASSERT_TRUE(test::waitForLock(shared, first.pid())) << first.errors();

    // A second copy for a player says so and stops, before any window opens.
    test::GameProcess player({"--quiet", "--data-dir", shared.string()}, {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(player.wait(), 1);
    EXPECT_NE(player.errors().find("Neon Volley is already running on the data folder " + shared.string() +
                                   " (process " + std::to_string(first.pid()) + "); switch to it, or close it first."),
              std::string::npos)
        << player.errors();

    // A second copy for a bot plays the endless mode on a private copy of the progress.
    test::GameProcess bot({"--headless", "--autoplay", "--endless", "--volleys", "3", "--quiet", "--seed", "4",
                           "--data-dir", shared.string()});
    EXPECT_EQ(bot.wait(), 0) << bot.errors();
    const std::string line = bot.firstLine();
    EXPECT_EQ(line.rfind("Neon Volley is already running on the data folder " + shared.string(), 0), 0u) << line;
    EXPECT_NE(line.find("this run plays on a private copy in "), std::string::npos) << line;
    EXPECT_NE(line.find("its progress is not kept"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(folderIn(line, "private copy in "))) << "the private copy is removed at exit";
    EXPECT_NE(bot.output().find("mode=endless"), std::string::npos) << bot.output();

    ASSERT_TRUE(first.running()) << "the first copy must still be playing: " << first.errors();
    first.kill(SIGKILL);
    first.wait();
    const test::SavedValues saved = test::readSaved(shared);
    EXPECT_EQ(saved.integrity, "ok");
    EXPECT_GE(saved.values.at("level"), 19) << "progress never goes back";
    EXPECT_FALSE(saved.values.count("maxLineCount")) << "the bot's endless run stayed in its private copy";

    // The lock went with the first copy: the folder is free again.
    test::GameProcess next({"--headless", "--quiet", "--frames", "2", "--data-dir", shared.string()});
    EXPECT_EQ(next.wait(), 0) << next.errors();
    EXPECT_EQ(next.firstLine(), "");
}

}  // namespace
}  // namespace nv
