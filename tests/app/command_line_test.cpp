// The game's command line and its files: a bad value or a file that cannot be
// read or written is a clear error and a non-zero exit, never a silent success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "game_process.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

struct BadRun {
    const char* name;
    std::vector<std::string> args;  // after --headless --quiet --data-dir DIR --frames 2
    // 2 when an argument's value is rejected while parsing, 1 when a file or its contents cannot
    // be used.
    int exitCode;
    const char* says;  // on standard error
};

TEST(CommandLine, ABadValueOrFileIsAClearErrorAndANonZeroExit) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);  // nobody writes to it: a plain read blocks
    const std::string pipe = (dir.path() / "pipe").string();
    // This folder is never created, so an output path below it fails at opening, whichever
    // extension is added.
    const std::string missing = (dir.path() / "missing" / "out").string();
    const BadRun cases[] = {
        {"negative seed",
         {"--seed", "-1"},
         2,
         "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {"seed past 2^64-1", {"--seed", "18446744073709551616"}, 2, "got '18446744073709551616'"},
        {"unknown bot", {"--bot", "robot"}, 2, "--bot: expected player or planner, got 'robot'"},
        {"frames past 2^64-1", {"--frames", "99999999999999999999"}, 2, "--frames: expected a whole number from 1"},
        {"input from a device", {"--input", "/dev/zero"}, 1, "touch script /dev/zero: is a device, not a regular file"},
        {"input from a pipe", {"--input", pipe}, 1, "is a pipe, not a regular file"},
        {"input from a folder", {"--input", dir.path().string()}, 1, "is a folder, not a file"},
        {"touch far off any screen", {"--input", (dir.path() / "far.txt").string()}, 1, "x '1e39' is out of range"},
        {"screenshot to a full disk", {"--screenshot", "/dev/full"}, 1, "'/dev/full' cannot be written"},
        {"screenshot into no folder", {"--screenshot", missing + ".png"}, 1, "cannot be opened for writing"},
        {"dump to a full disk", {"--dump", "/dev/full"}, 1, "scene dump /dev/full not written"},
        {"dump into no folder", {"--dump", missing + ".json"}, 1, "cannot be opened for writing"},
    };
    // 1e39 is a well-formed number but above the largest float, about 3.4e38. The table needs only
    // the path, so writing the file here, before the first run, is early enough.
    dir.write("far.txt", "1 1e39 20 began\n");
    for (const BadRun& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--headless", "--quiet", "--data-dir", (dir.path() / "data").string()};
        // The frames case brings its own --frames, so its bad value stands alone; the others get a
        // short run of 2 frames. Each case needs at least one argument, as front() reads the
        // first.
        if (c.args.front() != "--frames") args.insert(args.end(), {"--frames", "2"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::GameProcess game(args);
        // A game that blocks on the pipe or reads the device without end is killed after 60 s and
        // returns -SIGKILL, which matches no expected code, so the test fails instead of hanging.
        EXPECT_EQ(game.wait(std::chrono::seconds(60)), c.exitCode) << game.errors();
        // Searched only after wait(), when the process has ended and its error file is complete. A
        // fragment is enough, since some messages contain temporary paths.
        EXPECT_NE(game.errors().find(c.says), std::string::npos) << game.errors();
    }
}

TEST(CommandLine, AScreenshotAndADumpThatAreWrittenExitCleanly) {
    test::TempDir dir;
    const fs::path shot = dir.path() / "shot.png", dump = dir.path() / "tree.json";
    test::GameProcess game({"--headless", "--quiet", "--frames", "3", "--data-dir", (dir.path() / "data").string(),
                            "--screenshot", shot.string(), "--dump", dump.string()});
    EXPECT_EQ(game.wait(), 0) << game.errors();
    // A PNG file starts with the byte 0x89 and the letters PNG; the hex escape ends at P, which is
    // no hex digit.
    EXPECT_EQ(dir.read("shot.png").substr(0, 4), "\x89PNG");
    // With --frames 3 the dump must carry frame 3, showing it was taken at the end of the run.
    EXPECT_NE(dir.read("tree.json").find("\"frame\": 3"), std::string::npos);
}

}  // namespace
}  // namespace nv
