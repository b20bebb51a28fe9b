// A payment and what it buys reach the preference file in the same frame's
// write: a program killed at any moment keeps both or neither.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "game/game_controller.hpp"
#include "scenes/scene_registry.hpp"
#include "services/pref_keys.hpp"
#include "temp_dir.hpp"
#include "volley.hpp"

namespace nv {
namespace {

// Runs the body in a forked process and returns the raw wait status, which tells a death by signal
// from a normal exit. _exit skips the exit handlers and static destructors inherited from the test
// program.
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Each case buys the bouncing ball in a child process that kills itself, then reads the file the
// child left behind.
TEST(PowerUpStore, APaymentAndWhatItBuysReachTheFileInTheSameFrame) {
    const struct {
        const char* what;
        int stock;
        bool frameEnded;
        // Before the frame's end the old values must all stand; after it, all the new ones: 500 -
        // 75 = 425 coins, or a stock of 2 down to 1, and armed in both.
        int stockOnDisk, coinsOnDisk, armedOnDisk;
    } cases[] = {
        {"paid with coins, killed before the frame's end", 0, false, 0, 500, 0},
        {"paid with coins, killed after it", 0, true, 0, 425, 1},
        {"paid from stock, killed before the frame's end", 2, false, 2, 500, 0},
        {"paid from stock, killed after it", 2, true, 1, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string file = (dir.path() / "prefs.sqlite").string();
        const int status = inChild([&] {
            World w;
            w.dataFolder = dir.path().string();
            w.screen = {1080, 1920};
            w.setPrefs(Prefs::openFile(file));
            w.prefs().setInt(key::coin, 500);
            w.prefs().setInt(key::startCoin, 1);  // the shop's starting coins were given long ago
            w.prefs().setInt(key::sekenTopStock, c.stock);
            AudioClips::load();
            registerScenes(w, SceneOptions{});
            w.scenes().loadScene(2);
            // These frames also carry the starting coins and stock to the file, so a kill right
            // after the purchase finds 500 there.
            w.step(45);
            // A level that never becomes aimable or a refused purchase exits normally, which the
            // parent's signal check reports as a failure.
            if (!test::waitUntilAimable(w) || GameController::instance->sekentop() != PowerUpRefusal::None) return 1;
            if (c.frameEnded) w.step();
            // SIGKILL cannot be caught, so no destructor gets to write what is still pending.
            std::raise(SIGKILL);
            return 2;
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not reach the kill";
        // Opened only once the child is dead, so this reads what reached the file and not the
        // child's memory.
        auto disk = Prefs::openFile(file);
        EXPECT_EQ(disk->getInt(key::sekenTopStock), c.stockOnDisk);
        EXPECT_EQ(disk->getInt(key::coin), c.coinsOnDisk);
        EXPECT_EQ(disk->getInt(key::sekentop), c.armedOnDisk);
    }
}

}  // namespace
}  // namespace nv
