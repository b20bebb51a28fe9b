// The preference store: values survive reopening and crashes, damaged files are
// moved aside, and failing writes neither crash nor lose what the game set.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "support/log_capture.hpp"
#include "support/test_world.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder and deletes it with everything inside when the object goes.
// Copying is disabled because two owners would delete the same folder, one of them while the other
// still used it.
class TempDir {
public:
    TempDir() {
        static int serial = 0;
        // The process id keeps test programs running side by side apart, and the serial keeps
        // several folders of one process apart. A process id can come round again, so leftovers
        // under the same name are removed before the folder is created.
        path_ = fs::temp_directory_path() / ("nv_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken write permission off this folder, and its entries could not be
        // deleted then, so the owner's rights are added back first. The error_code overloads
        // report failure without throwing, which a destructor must not do.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs `body` in a child process and returns its wait status; the parent's store is never shared.
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit ends the child right here: it never returns into the test runner, and no exit handlers
    // or static destructors inherited from the parent run. The result of `body` becomes the exit
    // code, of which only the low eight bits reach the parent, so codes must stay within 0 to 255.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, not the exit code. Callers take it apart with WIFEXITED,
    // WEXITSTATUS, WIFSIGNALED and WTERMSIG.
    return status;
}

// Runs `body` in a child process that permissions apply to, and returns what it reports ("" when all
// held). Root passes every permission check, so as root the child first hands `dir` to the user
// nobody and becomes it.
std::string asOrdinaryUser(const fs::path& dir, const std::function<std::string()>& body) {
    // The pipe carries the failure text back, since an exit code has no room for a message and a
    // test assertion failing in the child would not be recorded in the parent.
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        std::string failure;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // If the system has no such user entry, 65534 serves as both the user and the group
            // id.
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            ::lchown(dir.c_str(), uid, gid);
            // `dir` may be a plain file by now, as in the FolderIsAFile case, and iterating over
            // that would throw. Then the lchown above has already handed over all there is.
            if (fs::is_directory(dir))
                for (const auto& entry : fs::recursive_directory_iterator(dir))
                    ::lchown(entry.path().c_str(), uid, gid);
            // The order matters: dropping the extra groups and changing the group both need root,
            // which setuid gives up for good. With the user changed first, the other two calls
            // would fail.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                failure = "cannot become the user nobody";
        }
        if (failure.empty()) failure = body();
        // A write to a pipe may take only part of the text, so the loop continues from what was
        // accepted and gives up on an error.
        for (size_t done = 0; done < failure.size();) {
            const ssize_t n = ::write(channel[1], failure.data() + done, failure.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    // read returns 0 only once no write end is open, so the parent must have closed its own copy
    // or this loop would never finish. Reading comes before waitpid because a child with a report
    // larger than the pipe's buffer would block in write while the parent blocked waiting for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashes before reporting leaves an empty report, which would read as success.
    // The prefix makes the result non-empty in that case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died: " + report;
    return report;
}

// Finds what the store renamed out of the way. A moved "-wal" or "-shm" companion starts with the
// same prefix and is returned too, so callers that count databases filter those out. A missing
// folder, or a file in its place, gives an empty list.
std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
    return found;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The seed is fixed, so every call with the same length returns the same bytes. The damage tests
// rely on this: they write randomBytes(4096) as a WAL and later compare the moved file with a
// second call.
std::string randomBytes(size_t n) {
    std::mt19937 gen(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(gen());
    return bytes;
}

// Base of the tests that need a real file. It supplies a fresh folder and a path in it, but does
// not create the file, so each test decides what openFile finds there.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests run in one process and the logger is registered globally, so it is set up
        // only when no earlier test has done so.
        if (!spdlog::get("neonvolley")) initLog("", true);
    }
    std::string file() const { return (dir.path() / "prefs.sqlite").string(); }
    TempDir dir;
};

TEST(PrefsMemory, AbsentKeysReadZeroOrTheDefaultAndWritesAreImmediate) {
    auto prefs = Prefs::inMemory();
    EXPECT_EQ(prefs->getInt("coin"), 0);
    EXPECT_EQ(prefs->getInt("-1_star", 7), 7);
    EXPECT_FALSE(prefs->hasKey("coin"));

    // A stored 0 is not the same as an absent key. After this write hasKey is true and the default
    // 7 is no longer used, although getInt("coin") returned 0 before as well.
    prefs->setInt("coin", 0);
    EXPECT_TRUE(prefs->hasKey("coin"));
    EXPECT_EQ(prefs->getInt("coin", 7), 0);
    prefs->setInt("sekentop", 1);
    prefs->setInt("sekenTop_Count", 3);
    EXPECT_EQ(prefs->getInt("sekentop"), 1);
    EXPECT_EQ(prefs->getInt("sekenTop_Count"), 3);
    EXPECT_EQ(prefs->pendingWrites(), 3u);

    prefs->flush();
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(prefs->getInt("sekenTop_Count"), 3);
    prefs->setInt("sekenTop_Count", 3);
    EXPECT_EQ(prefs->pendingWrites(), 0u) << "writing the value a key already holds is no change";
}

struct RangeCase {
    const char* name;
    std::optional<int> stored;  // absent when unset
    int expected;
    bool warns;
};

// Both bounds belong to the range: -1 and 100 come back as stored, while -6 and 101 give the
// default 7. An absent key also gives 7 but is no reason to warn.
TEST(PrefsRange, AValueOutsideTheRangeReadsAsAbsentWithOneWarning) {
    const RangeCase cases[] = {
        {"absent", std::nullopt, 7, false},
        {"lowest", -1, -1, false},
        {"highest", 100, 100, false},
        {"below", -6, 7, true},
        {"above", 101, 7, true},
        {"largest integer", INT_MAX, 7, true},
        {"smallest integer", INT_MIN, 7, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = Prefs::inMemory();
        if (c.stored) prefs->setInt("activeLevel", *c.stored);
        test::LogCapture log;
        EXPECT_EQ(prefs->getIntInRange("activeLevel", -1, 100, 7), c.expected);
        // The second identical read shows that the warning is not repeated: the search below
        // starts one character past the first match and must find no other "preference" in the
        // captured text.
        EXPECT_EQ(prefs->getIntInRange("activeLevel", -1, 100, 7), c.expected);
        const std::string text = log.text();
        const size_t first = text.find("preference \"activeLevel\" holds");
        EXPECT_EQ(first != std::string::npos, c.warns) << text;
        if (c.warns) {
            EXPECT_EQ(text.find("preference", first + 1), std::string::npos) << "warned twice: " << text;
        }
        if (c.stored) {
            EXPECT_EQ(prefs->getInt("activeLevel"), *c.stored) << "a range read leaves the stored value";
        }
    }
}

// An absent key counts as 0, so the first two calls give 0 + 1 = 1 and 1 + 5 = 6. From 999, adding
// 5 would be 1004 and is held at 1000. From 10, adding INT_MIN lands far below zero and is held at
// 0. The clamped result is both returned and stored.
TEST(PrefsRange, AddingStaysInItsRangeAndStartsOverFromAnUnusableValue) {
    auto prefs = Prefs::inMemory();
    EXPECT_EQ(prefs->addInt("winLevel", 1, 0, 1000), 1);
    EXPECT_EQ(prefs->addInt("winLevel", 5, 0, 1000), 6);
    prefs->setInt("winLevel", 999);
    EXPECT_EQ(prefs->addInt("winLevel", 5, 0, 1000), 1000) << "stops at the top instead of overflowing";
    prefs->setInt("winLevel", INT_MAX);
    EXPECT_EQ(prefs->addInt("winLevel", 1, 0, 1000), 1) << "a corrupt value counts as absent";
    prefs->setInt("dealDamage", 10);
    EXPECT_EQ(prefs->addInt("dealDamage", INT_MIN, 0, 1000), 0);
    EXPECT_EQ(prefs->getInt("dealDamage"), 0);
}

// The inner block destroys the first store before the second one opens the file. "coin" is saved
// as 200 and then as 150, so a later flush has to replace the row of an existing key, and the
// INT_MIN and INT_MAX values must come back unchanged.
TEST_F(PrefsFile, EveryFlushedWriteAndTheClosingOneSurviveAReopen) {
    {
        auto prefs = Prefs::openFile(file());
        prefs->setInt("coin", 200);
        prefs->setInt("low", INT_MIN);
        prefs->setInt("high", INT_MAX);
        prefs->setInt("activeLevel", -1);
        prefs->flush();
        prefs->setInt("coin", 150);
        prefs->setInt("level", 4);
        prefs->flush();
        prefs->setInt("muted", 1);  // left to the store's own closing flush
    }
    auto prefs = Prefs::openFile(file());
    EXPECT_EQ(prefs->getInt("coin"), 150);
    EXPECT_EQ(prefs->getInt("low"), INT_MIN);
    EXPECT_EQ(prefs->getInt("high"), INT_MAX);
    EXPECT_EQ(prefs->getInt("activeLevel"), -1);
    EXPECT_EQ(prefs->getInt("level"), 4);
    EXPECT_EQ(prefs->getInt("muted"), 1);
    EXPECT_FALSE(prefs->hasKey("review"));
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

TEST_F(PrefsFile, KeysWrittenIntoRoomMadeAheadAreSavedOnceEachAndReadBack) {
    // The length is derived from the store's own constant, so this key stays too long for the
    // prepared room even if that constant changes.
    const std::string longKey(Prefs::kRoomyKeyLength + 20, 'k');  // longer than the room made ahead
    {
        auto prefs = Prefs::openFile(file());
        prefs->setInt("coin", 5);
        prefs->flush();
        prefs->keepRoomForKeys(3);
        // Keys new to the store take the room, one more than it has; an old key and repeats are counted once.
        for (int round = 0; round < 3; ++round) {
            prefs->setInt("dealDamage", 10 + round);
            prefs->setInt(longKey, 20 + round);
            prefs->setInt("alttanSil_Count", 30 + round);
            prefs->setInt("patlayanTop_Count", 40 + round);
            prefs->setInt("coin", 50 + round);
        }
        // Four new keys plus the old "coin" make five, although fifteen writes were made. The last
        // round wins, with round = 2, which is why the reopened store holds 22, 32, 42 and 52.
        EXPECT_EQ(prefs->pendingWrites(), 5u);
        prefs->flush();
        EXPECT_EQ(prefs->pendingWrites(), 0u);
        prefs->setInt("dealDamage", 99);  // left to the closing flush
    }
    auto prefs = Prefs::openFile(file());
    EXPECT_EQ(prefs->getInt("dealDamage"), 99);
    EXPECT_EQ(prefs->getInt(longKey), 22);
    EXPECT_EQ(prefs->getInt("alttanSil_Count"), 32);
    EXPECT_EQ(prefs->getInt("patlayanTop_Count"), 42);
    EXPECT_EQ(prefs->getInt("coin"), 52);
    // Room made ahead but not used must not reach the file as a row with an empty key.
    EXPECT_FALSE(prefs->hasKey(""));
}

// How the child process dies right after setting keys it never flushed.
enum class Death { Killed, ExitWithoutCleanup };

class PrefsCrash : public PrefsFile, public ::testing::WithParamInterface<Death> {};

// The test never calls flush itself, so 320 and 6 can be in the file only because step() saved
// them. What is set after the step must be gone, and "coin" must read 320 rather than 999.
TEST_P(PrefsCrash, KeepsEverythingSavedByAFinishedFrame) {
    const Death death = GetParam();
    const int status = inChild([&] {
        auto world = test::makeWorld();
        world->setPrefs(Prefs::openFile(file()));
        world->prefs().setInt("coin", 320);
        world->prefs().setInt("level", 6);
        world->step();
        world->prefs().setInt("coin", 999);
        world->prefs().setInt("winLevel", 5);
        // SIGKILL cannot be caught, and the _exit below runs no destructors either. Both ways the
        // store's closing flush is skipped, which would otherwise save the late values.
        if (death == Death::Killed) std::raise(SIGKILL);
        ::_exit(0);
        return 1;
    });
    // Checking how the child ended rules out a run that stopped earlier for some other reason and
    // left a file that proves nothing.
    if (death == Death::Killed) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto prefs = Prefs::openFile(file());
    EXPECT_EQ(prefs->getInt("coin"), 320);
    EXPECT_EQ(prefs->getInt("level"), 6);
    EXPECT_FALSE(prefs->hasKey("winLevel")) << "set after the last frame: lost with the process";
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Deaths, PrefsCrash, ::testing::Values(Death::Killed, Death::ExitWithoutCleanup),
                         [](const auto& info) {
                             return info.param == Death::Killed ? "Killed" : "ExitWithoutCleanup";
                         });

// `damage` receives the path where the store will look and puts a bad file there before anything
// is opened.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> damage;
    bool hasWal;  // the damage leaves a -wal beside the file, which must go with it
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its output.
// Without it the struct would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamage : public PrefsFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamage, IsMovedAsideWithALogLineAndAFreshStoreWorks) {
    GetParam().damage(file());
    // Counted after the damage is made, so lines logged while building that file do not count. The
    // single new problem expected below then belongs to openFile.
    const int problems = loggedProblems();

    {
        auto prefs = Prefs::openFile(file());
        std::vector<fs::path> moved;
        for (const fs::path& p : movedAside(dir.path()))
            if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) moved.push_back(p);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(loggedProblems(), problems + 1);
        const std::string line = lastProblem();
        EXPECT_NE(line.find(file() + " is damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + moved[0].string()), std::string::npos) << line;
        EXPECT_NE(line.find("started a fresh store"), std::string::npos) << line;
        // The WAL takes the moved database's full name with "-wal" added, so the two still belong
        // together. Left behind, it would sit beside the fresh database under the name SQLite
        // looks for.
        if (GetParam().hasWal) {
            std::ifstream wal(moved[0].string() + "-wal", std::ios::binary);
            const std::string kept((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, randomBytes(4096)) << "the WAL found beside the file goes with it, untouched";
        }

        EXPECT_FALSE(prefs->hasKey("coin")) << "nothing is read from a damaged file";
        prefs->setInt("coin", 42);
        prefs->flush();
        EXPECT_EQ(prefs->pendingWrites(), 0u);
    }
    auto reopened = Prefs::openFile(file());
    EXPECT_EQ(reopened->getInt("coin"), 42);
    // The count has not moved since the first open: the fresh store was written as a healthy file,
    // and opening it again finds nothing to report.
    EXPECT_EQ(loggedProblems(), problems + 1) << lastProblem();
}

// Nothing is flushed explicitly; the store saves when it is destroyed at the end. The padding
// makes each key at least 49 characters long, so 2000 keys take about 100 KB and fill many
// database pages.
void writeRealStore(const std::string& file, int keys) {
    auto prefs = Prefs::openFile(file);
    for (int i = 0; i < keys; ++i) prefs->setInt("buyBall_" + std::to_string(i) + std::string(40, 'x'), i);
}

// sqlite3_open creates a missing file, so the damage cases start from an empty database. A failed
// ASSERT leaves only this function, not the test that called it.
void executeSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The cases run from a file that is no database at all to sound SQLite files whose table has other
// columns, a row breaking its own constraint, or a key column without uniqueness. All of them must
// end the same way: file moved aside, one log line, fresh store.
INSTANTIATE_TEST_SUITE_P(
    Damages, PrefsDamage,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const std::string& f) {
                       writeBytes(f, randomBytes(8192));
                       writeBytes(f + "-wal", randomBytes(4096));
                   },
                   true},
        DamageCase{"TruncatedDatabase",
                   [](const std::string& f) {
                       writeRealStore(f, 2000);
                       // The database header still gives the old page count, so half of the pages
                       // it promises are missing.
                       fs::resize_file(f, fs::file_size(f) / 2);
                   },
                   false},
        DamageCase{"TableOfAnotherShape",
                   [](const std::string& f) { executeSql(f, "CREATE TABLE prefs(name TEXT, amount INTEGER)"); }, false},
        DamageCase{"RowBreakingItsConstraint",
                   [](const std::string& f) {
                       // SQLite would refuse a NULL in a NOT NULL column, so the row goes in while
                       // the column still allows it. Then the stored table definition is rewritten
                       // to forbid it. The columns look right and only a check of the rows reveals
                       // the damage.
                       executeSql(f,
                                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                                  "INSERT INTO prefs VALUES('coin', NULL);"
                                  "PRAGMA writable_schema=ON;"
                                  "UPDATE sqlite_schema SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                                  "value INTEGER NOT NULL)' WHERE name='prefs';");
                   },
                   false},
        DamageCase{"KeyWithoutUniqueness",
                   [](const std::string& f) { executeSql(f, "CREATE TABLE prefs(key TEXT, value INTEGER)"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFile, AFullDiskKeepsValuesInMemoryAndRetriesUntilSaved) {
    constexpr int kKeys = 200;
    // Each key is a little over 1000 bytes, so 200 of them come to about 200 KB, well past the 64
    // KB limit set below.
    const auto key = [](int i) { return "key_" + std::to_string(i) + std::string(1000, 'k'); };
    // The child lowers its own file-size limit: writes past it fail as on a full disk.
    const int status = inChild([&]() -> int {
        auto prefs = Prefs::openFile(file());
        prefs->setInt("coin", 1);
        prefs->flush();
        if (prefs->pendingWrites() != 0) return 10;

        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error instead, which is what the store has to cope with.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops. The hard limit stays as it was, so the child may raise the
        // soft one again later without special rights.
        const rlimit small{64 * 1024, limit.rlim_max};  // far below the 200 KB about to be written
        ::setrlimit(RLIMIT_FSIZE, &small);

        for (int i = 0; i < kKeys; ++i) prefs->setInt(key(i), i);
        const int problems = loggedProblems();
        prefs->flush();
        // The failed save must leave all 200 keys pending; any key dropped from the count would
        // never be retried.
        if (prefs->pendingWrites() != kKeys) return 11;
        if (prefs->getInt(key(7)) != 7) return 12;
        if (loggedProblems() != problems + 1) return 13;
        if (lastProblem().find("could not save 200 changed keys") == std::string::npos) return 14;
        prefs->flush();
        prefs->flush();
        if (loggedProblems() != problems + 1) return 15;  // once per kind, not once per frame

        ::setrlimit(RLIMIT_FSIZE, &limit);
        // No key is set again before this flush, so it can succeed only by saving what the failed
        // attempts kept.
        prefs->flush();
        if (prefs->pendingWrites() != 0) return 16;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10: first save, 11: values no longer pending, 12: value lost, "
                                         "13/15: logged not exactly once, 14: log text, 16: retry did not save";

    auto prefs = Prefs::openFile(file());
    EXPECT_EQ(prefs->getInt("coin"), 1);
    // The default is -1 because key 0 holds the value 0: with the usual default, a lost key 0
    // would look saved.
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(prefs->getInt(key(i), -1), i) << i;
}

// What is made read-only under a saved store, and the name of the folder it is in.
struct ReadOnlyCase {
    const char* name;
    bool folder;         // the folder is read-only, not the file
    const char* inside;  // a folder for the store inside the test's own, "" for none
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class PrefsReadOnly : public PrefsFile, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(PrefsReadOnly, ReadsTheSavedProgressSaysItWillNotBeKeptAndNeverWrites) {
    const ReadOnlyCase& c = GetParam();
    // For an empty `inside` this is the test's own folder, and creating it again does nothing.
    const fs::path folder = dir.path() / c.inside;
    fs::create_directories(folder);
    const std::string store = (folder / "prefs.sqlite").string();
    {
        auto prefs = Prefs::openFile(store);
        prefs->setInt("coin", 5);
        prefs->setInt("level", 19);
    }
    const fs::path locked = c.folder ? folder : fs::path(store);
    // The permissions are removed inside the child, after the files have been handed over, because
    // only root or the owner may change them.
    const std::string failure = asOrdinaryUser(dir.path(), [&]() -> std::string {
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (::access(locked.c_str(), W_OK) == 0) return "the permissions did not take";
        const int problems = loggedProblems();
        auto prefs = Prefs::openFile(store);
        if (prefs->backing() != Prefs::Backing::ReadOnlyFile) return "not opened read-only";
        if (prefs->getInt("coin") != 5 || prefs->getInt("level") != 19) return "the saved values were not read";
        if (loggedProblems() != problems + 1) return "expected one line at open, got " + lastProblem();
        const std::string why = c.folder ? "(its folder is write-protected)" : "(the file is write-protected)";
        for (const std::string& part : {store + " is read-only " + why, std::string("will not be kept")})
            if (lastProblem().find(part) == std::string::npos) return "no '" + part + "' in: " + lastProblem();
        prefs->setInt("coin", 7);
        prefs->setInt("level", 20);
        prefs->flush();
        prefs->flush();
        // Destroying the store here, and not at the end of the lambda, puts its closing save
        // before the last count of log lines.
        prefs.reset();
        if (loggedProblems() != problems + 1) return "more lines on saving: " + lastProblem();
        return {};
    });
    EXPECT_EQ(failure, "");
    // Write permission comes back first so that the parent can open the store normally. Reading 5
    // and 19 then proves that the 7 and 20 set in the child never reached the file.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(movedAside(folder).empty()) << "a healthy file is never moved aside";
    auto reopened = Prefs::openFile(store);
    EXPECT_EQ(reopened->getInt("coin"), 5);
    EXPECT_EQ(reopened->getInt("level"), 19);
}

// A folder name that would be URI syntax if it were not escaped: the file is still the one read.
INSTANTIATE_TEST_SUITE_P(Locks, PrefsReadOnly,
                         ::testing::Values(ReadOnlyCase{"File", false, ""}, ReadOnlyCase{"Folder", true, ""},
                                           ReadOnlyCase{"FolderNamedLikeAUri", true, "a?mode=rwc&b#c%41 d"}),
                         [](const auto& info) { return std::string(info.param.name); });

// `make` puts an obstacle where the store's file belongs, and `left` describes it as text. The
// test compares that text from before and after the run, so a removed or replaced obstacle shows
// up as a difference.
struct UnreachableCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    std::function<std::string(const fs::path& file)> left;  // what was there, for checking it is still there
    const char* says;
};
void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }

class PrefsUnreachable : public PrefsFile, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(PrefsUnreachable, IsLeftUntouchedAndTheGameRunsOnDefaultsInMemory) {
    const UnreachableCase& c = GetParam();
    c.make(file());
    const std::string before = c.left(file());
    // The case without read permission needs the ordinary user, since root would read the file all
    // the same.
    const std::string failure = asOrdinaryUser(dir.path(), [&]() -> std::string {
        const int problems = loggedProblems();
        auto prefs = Prefs::openFile(file());
        if (prefs->backing() != Prefs::Backing::Memory) return "not in memory";
        if (prefs->hasKey("coin")) return "a value came from nowhere";
        if (loggedProblems() != problems + 1) return "expected one line, got " + lastProblem();
        for (const std::string& part :
             std::vector<std::string>{file() + " could not be opened", c.says, "left untouched", "kept in memory only"})
            if (lastProblem().find(part) == std::string::npos) return "no '" + part + "' in: " + lastProblem();
        prefs->setInt("coin", 3);
        prefs->flush();
        if (prefs->getInt("coin") != 3) return "the value set was not kept in memory";
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(c.left(file()), before);
    EXPECT_TRUE(movedAside(dir.path()).empty()) << "only SQLite's verdict of damage moves a file aside";
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

INSTANTIATE_TEST_SUITE_P(
    Unreachable, PrefsUnreachable,
    ::testing::Values(
        UnreachableCase{"FolderInItsPlace",
                        [](const fs::path& f) {
                            // The file inside lets `left` notice a folder that was emptied or
                            // recreated, not only one that is gone.
                            fs::create_directory(f);
                            writeBytes(f / "inside", "kept");
                        },
                        [](const fs::path& f) { return fs::is_directory(f) ? readAll(f / "inside") : "gone"; },
                        "is a folder, not a database file"},
        UnreachableCase{"PipeInItsPlace", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); },
                        [](const fs::path& f) { return fs::is_fifo(f) ? "pipe" : "gone"; },
                        "is a pipe, not a database file"},
        UnreachableCase{"NoPermissionToRead",
                        [](const fs::path& f) {
                            writeRealStore(f.string(), 3);
                            fs::permissions(f, fs::perms::none);
                        },
                        [](const fs::path& f) { return std::to_string(fs::file_size(f)); }, "Permission denied"},
        UnreachableCase{"FolderIsAFile",
                        [](const fs::path& f) {
                            // This replaces the test's whole folder with a plain file, so the
                            // store's path runs through something that is not a directory. The
                            // text in that file is what must survive.
                            fs::remove_all(f.parent_path());
                            writeBytes(f.parent_path(), "a file where the data folder should be");
                        },
                        [](const fs::path& f) { return readAll(f.parent_path()); }, "Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder is not created on the store's behalf: the last check wants it still absent after a
// write and a flush.
TEST_F(PrefsFile, AMissingFolderLeavesAWorkingStoreInMemory) {
    const std::string nowhere = (dir.path() / "missing" / "prefs.sqlite").string();
    const int problems = loggedProblems();
    auto prefs = Prefs::openFile(nowhere);
    EXPECT_EQ(loggedProblems(), problems + 1);
    EXPECT_NE(lastProblem().find(nowhere + " could not be opened"), std::string::npos) << lastProblem();
    EXPECT_NE(lastProblem().find("kept in memory only"), std::string::npos) << lastProblem();
    prefs->setInt("coin", 3);
    prefs->flush();
    EXPECT_EQ(prefs->getInt("coin"), 3);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// Another program's lock on the store's file, as a backup tool or a database browser would hold it.
class OtherProgramsLock {
public:
    enum class Kind { Everything, Writes };
    OtherProgramsLock(const std::string& file, Kind kind) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // An exclusive-mode connection keeps every other one out; an open write transaction only other writers.
        const char* sql =
            kind == Kind::Everything ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT" : "BEGIN IMMEDIATE";
        // In exclusive locking mode the lock taken by BEGIN EXCLUSIVE outlasts the COMMIT and
        // stays until the connection closes. BEGIN IMMEDIATE is left open on purpose, because its
        // lock lasts only as long as the transaction.
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~OtherProgramsLock() { release(); }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;
    // A second call does nothing because db_ is null by then, so the destructor can follow an
    // earlier release.
    void release() {
        if (!db_) return;
        // This ends the open transaction of Kind::Writes. For Kind::Everything none is open, and
        // the resulting error is ignored; closing the connection frees that lock.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    /// Lets go after `delay` of real time, while the caller waits on the lock.
    std::thread releaseAfter(std::chrono::milliseconds delay) {
        // The thread uses this object and db_ without any locking of its own. The caller must join
        // it before the lock is destroyed or released from elsewhere.
        return std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }

private:
    sqlite3* db_ = nullptr;
};

using std::chrono::milliseconds;
// With every wait at zero, a locked file is given up on at once, so tests of long locks spend no
// real time waiting.
constexpr PrefsWaits kNoWaiting{milliseconds(0), milliseconds(0), milliseconds(0)};

void saveProgress(const std::string& file) {
    auto prefs = Prefs::openFile(file);
    prefs->setInt("coin", 5);
    prefs->setInt("level", 19);
}

TEST_F(PrefsFile, AShortLockAtStartUpIsWaitedOut) {
    saveProgress(file());
    OtherProgramsLock lock(file(), OtherProgramsLock::Kind::Everything);
    // The lock is already held when the delay starts, so openFile meets it, and 300 ms is well
    // inside the two seconds it is willing to wait. The wait must also leave no line in the log.
    std::thread releaser = lock.releaseAfter(milliseconds(300));
    const int problems = loggedProblems();
    auto prefs = Prefs::openFile(file());  // waits up to two seconds
    releaser.join();
    EXPECT_EQ(prefs->backing(), Prefs::Backing::File);
    EXPECT_EQ(prefs->getInt("level"), 19);
    EXPECT_EQ(loggedProblems(), problems) << lastProblem();
}

// Each flush tries the file again. Once it opens, keys the file holds take the saved value and
// keys it lacks keep the one set meanwhile: "level" goes from 1 to 19, "coin" from 50 to 5, and
// "muted" stays 1.
TEST_F(PrefsFile, ALongLockAtStartUpIsRetriedAndTheSavedValuesWinOverTheDefaultsPlayedOn) {
    saveProgress(file());
    OtherProgramsLock lock(file(), OtherProgramsLock::Kind::Everything);
    test::LogCapture log;
    auto prefs = Prefs::openFile(file(), kNoWaiting);
    EXPECT_EQ(prefs->backing(), Prefs::Backing::WaitingForFile);
    EXPECT_TRUE(log.contains(file() + " is locked by another program")) << log.text();
    EXPECT_EQ(prefs->getInt("level"), 0) << "the game starts on defaults";
    // What a session begun on defaults sets: "level" from 0 to 1, coins from 0, and a key never saved.
    prefs->setInt("level", 1);
    prefs->setInt("coin", 50);
    prefs->setInt("muted", 1);
    prefs->flush();
    EXPECT_EQ(prefs->backing(), Prefs::Backing::WaitingForFile);

    lock.release();
    // This one flush opens the file, merges the two sets of values and writes "muted", which is
    // why nothing is pending afterwards.
    prefs->flush();
    EXPECT_EQ(prefs->backing(), Prefs::Backing::File);
    EXPECT_EQ(prefs->getInt("level"), 19) << "progress is never rolled back to what the defaults led to";
    EXPECT_EQ(prefs->getInt("coin"), 5);
    EXPECT_EQ(prefs->getInt("muted"), 1) << "a key the file does not hold is kept";
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_TRUE(
        log.contains("1 keys set meanwhile to be saved; the saved values replace what was set meanwhile "
                     "for: coin, level"))
        << log.text();
    // The saved values win only over what was set while waiting. A write made after the merge is
    // an ordinary change and must reach the file.
    prefs->setInt("coin", 6);
    prefs.reset();

    auto reopened = Prefs::openFile(file());
    EXPECT_EQ(reopened->getInt("level"), 19);
    EXPECT_EQ(reopened->getInt("coin"), 6);
    EXPECT_EQ(reopened->getInt("muted"), 1);
}

TEST_F(PrefsFile, QuittingWhileTheFileIsStillLockedSaysWhatWasNotSaved) {
    saveProgress(file());
    {
        OtherProgramsLock lock(file(), OtherProgramsLock::Kind::Everything);
        auto prefs = Prefs::openFile(file(), kNoWaiting);
        prefs->setInt("coin", 9);
        prefs->setInt("winLevel", 3);
        // Opening the locked file logs a line of its own, so the count starts after it and covers
        // only the closing of the store.
        const int problems = loggedProblems();
        // The store is closed while `lock` is still in scope, so its last attempt to save fails as
        // well. The reopened file therefore still has 5 for "coin" and no "winLevel".
        prefs.reset();
        EXPECT_EQ(loggedProblems(), problems + 1);
        EXPECT_NE(lastProblem().find(file() + ": 2 changed keys were not saved (the file was still locked at "
                                              "quit): coin, winLevel"),
                  std::string::npos)
            << lastProblem();
    }
    auto reopened = Prefs::openFile(file());
    EXPECT_EQ(reopened->getInt("coin"), 5);
    EXPECT_FALSE(reopened->hasKey("winLevel"));
}

TEST_F(PrefsFile, TheLastSaveAtQuitWaitsOutAShortLockOnWrites) {
    auto prefs = Prefs::openFile(file());
    prefs->setInt("coin", 1);
    prefs->flush();
    // The store is already open when this lock is taken, and the lock stops only writers. The
    // flush that follows returns with the change still pending instead of holding up the frame.
    OtherProgramsLock lock(file(), OtherProgramsLock::Kind::Writes);
    prefs->setInt("coin", 7);
    prefs->flush();
    EXPECT_EQ(prefs->pendingWrites(), 1u) << "a frame does not wait on a lock";
    std::thread releaser = lock.releaseAfter(milliseconds(300));
    const int problems = loggedProblems();
    // close() is used instead of reset() because the object stays alive and can still be asked for
    // its pending writes.
    prefs->close();  // waits up to two seconds
    releaser.join();
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(loggedProblems(), problems) << lastProblem();
    prefs.reset();
    EXPECT_EQ(Prefs::openFile(file())->getInt("coin"), 7);
}

TEST_F(PrefsFile, KeysAreStoredLiterallyWhateverTheyHold) {
    // The keys hold quotes, SQL text, a parameter marker, format specifiers, nothing at all, UTF-8
    // and great length. The one with a NUL inside is built with its length of 10, as the
    // constructor would otherwise stop at the NUL and keep three characters.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "?1",
        "%s %n",
        "",
        "na\xc3\xafve \xc3\xbc",
        std::string("nul\0inside", 10),
        std::string(10000, 'q'),
    };
    {
        auto prefs = Prefs::openFile(file());
        // Values start at 1, so a key that was not stored reads as 0 and can never match its
        // expected value.
        for (size_t i = 0; i < keys.size(); ++i) prefs->setInt(keys[i], static_cast<int>(i) + 1);
        prefs->flush();
    }
    auto prefs = Prefs::openFile(file());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(prefs->getInt(keys[i]), static_cast<int>(i) + 1) << i;
    // A key cut off at its NUL character would have been saved under this shorter name.
    EXPECT_FALSE(prefs->hasKey("nul"));

    // Counting rows through SQLite directly shows that the table still exists and that ten keys
    // made exactly ten rows, none merged and none added.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(keys.size()));
    // The statement has to be finalized before the connection closes; sqlite3_close refuses and
    // leaves the connection open while one remains.
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
}  // namespace nv
