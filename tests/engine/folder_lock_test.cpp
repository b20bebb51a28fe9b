// The data folder's lock: one holder at a time, and a holder that dies lets go.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/folder_lock.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

constexpr const char* kLockFile = "game.lock";

TEST(FolderLock, IsHeldByOneAtATimeAndNamesItsHolder) {
    test::TempDir dir;
    FolderLock::Attempt first = FolderLock::take(dir.path().string(), kLockFile);
    ASSERT_TRUE(first.lock) << first.error;

    // A second open of the lock file is another holder, as a second copy of the game would be.
    const FolderLock::Attempt second = FolderLock::take(dir.path().string(), kLockFile);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.busy);
    // Both attempts come from this process, so the holder reported is the test's own pid.
    EXPECT_EQ(second.holder, ::getpid());
    // A busy lock is an ordinary outcome told by `busy` and `holder`, so `error` stays empty.
    EXPECT_EQ(second.error, "");

    // Destroying the lock object is what releases the folder; the next attempt must then succeed.
    first.lock.reset();
    EXPECT_TRUE(FolderLock::take(dir.path().string(), kLockFile).lock);
}

TEST(FolderLock, AHolderKilledOutrightLetsGo) {
    test::TempDir dir;
    // The pipe orders the two processes: the parent blocks on it until the child has tried for the
    // lock, so it cannot look too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    // The child stays in this branch until it is killed and must not return into the test runner,
    // which would then run twice.
    if (pid == 0) {
        const FolderLock::Attempt held = FolderLock::take(dir.path().string(), kLockFile);
        const char ok = held.lock ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const FolderLock::Attempt whileAlive = FolderLock::take(dir.path().string(), kLockFile);
    EXPECT_TRUE(whileAlive.busy);
    EXPECT_EQ(whileAlive.holder, pid);

    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // SIGKILL lets no destructor run in the child, so release cannot depend on its cleanup code.
    // The waitpid() before this makes sure the process is gone first.
    EXPECT_TRUE(FolderLock::take(dir.path().string(), kLockFile).lock);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, AFolderThatIsNotThereIsAnErrorNotABusyLock) {
    test::TempDir dir;
    const FolderLock::Attempt attempt = FolderLock::take((dir.path() / "missing").string(), kLockFile);
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.busy);
    // Only the system's reason is matched, leaving the wording around it free.
    EXPECT_NE(attempt.error.find("No such file or directory"), std::string::npos) << attempt.error;
}

}  // namespace
}  // namespace nv
