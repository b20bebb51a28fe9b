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
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "support/log_capture.hpp"
#include "support/test_world.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        static int serial = 0;
        path_ = fs::temp_directory_path() / ("nv_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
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
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
    return found;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string randomBytes(size_t n) {
    std::mt19937 gen(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(gen());
    return bytes;
}

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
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

// How the child process dies right after setting keys it never flushed.
enum class Death { Killed, ExitWithoutCleanup };

class PrefsCrash : public PrefsFile, public ::testing::WithParamInterface<Death> {};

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
        if (death == Death::Killed) std::raise(SIGKILL);
        ::_exit(0);
        return 1;
    });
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

struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> damage;
    bool hasWal;  // the damage leaves a -wal beside the file, which must go with it
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamage : public PrefsFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamage, IsMovedAsideWithALogLineAndAFreshStoreWorks) {
    GetParam().damage(file());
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
    EXPECT_EQ(loggedProblems(), problems + 1) << lastProblem();
}

void writeRealStore(const std::string& file, int keys) {
    auto prefs = Prefs::openFile(file);
    for (int i = 0; i < keys; ++i) prefs->setInt("buyBall_" + std::to_string(i) + std::string(40, 'x'), i);
}

void executeSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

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
                       fs::resize_file(f, fs::file_size(f) / 2);
                   },
                   false},
        DamageCase{"FolderInItsPlace", [](const std::string& f) { fs::create_directory(f); }, false},
        DamageCase{"TableOfAnotherShape",
                   [](const std::string& f) { executeSql(f, "CREATE TABLE prefs(name TEXT, amount INTEGER)"); }, false},
        DamageCase{"RowBreakingItsConstraint",
                   [](const std::string& f) {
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
    const auto key = [](int i) { return "key_" + std::to_string(i) + std::string(1000, 'k'); };
    // The child lowers its own file-size limit: writes past it fail as on a full disk.
    const int status = inChild([&]() -> int {
        auto prefs = Prefs::openFile(file());
        prefs->setInt("coin", 1);
        prefs->flush();
        if (prefs->pendingWrites() != 0) return 10;

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{64 * 1024, limit.rlim_max};  // far below the 200 KB about to be written
        ::setrlimit(RLIMIT_FSIZE, &small);

        for (int i = 0; i < kKeys; ++i) prefs->setInt(key(i), i);
        const int problems = loggedProblems();
        prefs->flush();
        if (prefs->pendingWrites() != kKeys) return 11;
        if (prefs->getInt(key(7)) != 7) return 12;
        if (loggedProblems() != problems + 1) return 13;
        if (lastProblem().find("could not save 200 changed keys") == std::string::npos) return 14;
        prefs->flush();
        prefs->flush();
        if (loggedProblems() != problems + 1) return 15;  // once per kind, not once per frame

        ::setrlimit(RLIMIT_FSIZE, &limit);
        prefs->flush();
        if (prefs->pendingWrites() != 0) return 16;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10: first save, 11: values no longer pending, 12: value lost, "
                                         "13/15: logged not exactly once, 14: log text, 16: retry did not save";

    auto prefs = Prefs::openFile(file());
    EXPECT_EQ(prefs->getInt("coin"), 1);
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(prefs->getInt(key(i), -1), i) << i;
}

// What is made read-only under a saved store.
enum class ReadOnly { File, Folder };

class PrefsReadOnly : public PrefsFile, public ::testing::WithParamInterface<ReadOnly> {};

TEST_P(PrefsReadOnly, KeepsValuesInMemoryAndLeavesTheFileAlone) {
    Prefs::openFile(file())->setInt("coin", 5);
    const fs::path locked = GetParam() == ReadOnly::File ? fs::path(file()) : dir.path();
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::access(locked.c_str(), W_OK) == 0) {
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP() << "this user may write where the permissions say no";
    }

    const int problems = loggedProblems();
    {
        auto prefs = Prefs::openFile(file());
        if (GetParam() == ReadOnly::File) {
            EXPECT_EQ(prefs->getInt("coin"), 5) << "a read-only file is still read";
        }
        prefs->setInt("coin", 7);
        prefs->setInt("level", 2);
        prefs->flush();
        prefs->flush();
        EXPECT_EQ(prefs->getInt("coin"), 7);
        EXPECT_EQ(prefs->getInt("level"), 2);
        EXPECT_GT(loggedProblems(), problems);
        EXPECT_LE(loggedProblems(), problems + 2) << "one line for opening, one for saving, not one per flush";
    }

    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(movedAside(dir.path()).empty()) << "a healthy file is never moved aside";
    EXPECT_EQ(Prefs::openFile(file())->getInt("coin"), 5);
}

INSTANTIATE_TEST_SUITE_P(Locks, PrefsReadOnly, ::testing::Values(ReadOnly::File, ReadOnly::Folder),
                         [](const auto& info) { return info.param == ReadOnly::File ? "File" : "Folder"; });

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

TEST_F(PrefsFile, KeysAreStoredLiterallyWhateverTheyHold) {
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
        for (size_t i = 0; i < keys.size(); ++i) prefs->setInt(keys[i], static_cast<int>(i) + 1);
        prefs->flush();
    }
    auto prefs = Prefs::openFile(file());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(prefs->getInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_FALSE(prefs->hasKey("nul"));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(keys.size()));
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
}  // namespace nv
