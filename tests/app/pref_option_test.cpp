// --pref KEY=VALUE: good pairs are in the store before the first scene (the
// game shows them and keeps them), a malformed pair stops the program naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "game_process.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

TEST(PrefOption, AMalformedPairStopsTheProgramNamingIt) {
    test::TempDir dir;
    // Each entry breaks the parse in its own way: no digits, no value, no key, no equals sign, a
    // number beyond a 32-bit int (99999999999 against 2147483647), and digits with a trailing
    // letter or a leading space, which a lenient strtol-style read would let through.
    for (const char* bad : {"coin=abc", "coin=", "=5", "coin", "coin=99999999999", "coin=5x", "coin= 5"}) {
        SCOPED_TRACE(bad);
        test::GameProcess game(
            {"--headless", "--quiet", "--frames", "2", "--data-dir", (dir.path() / "data").string(), "--pref", bad});
        EXPECT_EQ(game.wait(std::chrono::seconds(60)), 2);
        EXPECT_NE(game.errors().find("--pref: expected KEY=VALUE"), std::string::npos) << game.errors();
        // The quotes pin the whole argument: 'coin' is not found inside 'coin=abc', so a message
        // that cut the pair short would fail.
        EXPECT_NE(game.errors().find(std::string("'") + bad + "'"), std::string::npos) << game.errors();
    }
}

TEST(PrefOption, GoodPairsAreInTheStoreBeforeTheGameStartsAndTheLastOfAKeyWins) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    const auto dump = dir.path() / "tree.json";
    // The coin key comes three times, 1234, then -20, then 4321, so a first-wins or a summing
    // store would show another balance.
    test::GameProcess game({"--headless", "--quiet",     "--frames", "60",        "--level", "0",
                            "--data-dir", data.string(), "--pref",   "coin=1234", "--pref",  "patlayanTop_Count=3",
                            "--pref",     "coin=-20",    "--pref",   "coin=4321", "--pref",  "startCoin=1",
                            "--dump",     dump.string()});
    ASSERT_EQ(game.wait(), 0) << game.errors();
    const std::string tree = dir.read("tree.json");
    EXPECT_NE(tree.find("\"4321\""), std::string::npos) << "the coin counter shows the balance";
    EXPECT_NE(tree.find("\"x3\""), std::string::npos) << "the exploding-brick button shows its stock";
    EXPECT_EQ(tree.find("\"1234\""), std::string::npos);
    // Opened only after the process has exited, so this reads what reached the disk, and 4321 here
    // means the game's own start did not overwrite it.
    auto store = Prefs::openFile((data / "prefs.sqlite").string());
    EXPECT_EQ(store->getInt("coin"), 4321);
    EXPECT_EQ(store->getInt("patlayanTop_Count"), 3);
}

}  // namespace
}  // namespace nv
