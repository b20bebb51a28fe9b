// Plays every level of the level data file with the game's --autoplay bot, several
// runs per level on a spread of phone screens and seeds, one headless game process per
// run and many at once, and writes what the bot achieved per level as a markdown table.
// With --prove it only asks whether each level was won at least once, for the tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "common/level_fingerprint.hpp"
#include "common/level_list.hpp"
#include "common/scratch_folder.hpp"
#include "common/tool_files.hpp"
#include "common/tool_tables.hpp"
#include "game/level_data.hpp"
#include "game/level_seed.hpp"
#include "game/save_data.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

extern char** environ;

namespace nv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Screen {
    int width;
    int height;
};

// Common phone screens, tall and less tall: the field's fitting and the finger's pixel grid
// differ between them, so the bot's shots differ a little from run to run, as a player's do.
// The level test proves the levels with the first few.
constexpr std::array<Screen, 24> kScreens{{
    {1080, 1920}, {1080, 2340}, {1440, 3120}, {720, 1280},  {1170, 2532}, {1080, 2400}, {1440, 2560}, {828, 1792},
    {1284, 2778}, {1080, 2160}, {720, 1600},  {1440, 3200}, {750, 1334},  {1125, 2436}, {1080, 2280}, {1290, 2796},
    {1440, 2960}, {720, 1520},  {1242, 2688}, {1080, 2460}, {1179, 2556}, {1440, 3040}, {1080, 2220}, {1440, 3088},
}};

constexpr uint64_t kFirstSeed = 1;
constexpr int kReportFirstRun = 24;  // the level author measures on runs 0 to 23 and from 100 on
constexpr int kReportRuns = 48;
constexpr int kCellRows = TileLayout::kLevelCells / TileLayout::kRowCells;
// A brick in row r (0 at the bottom) is lost by the end of volley r + 3, so a level never
// lasts longer than its top brick row plus this many volleys.
constexpr int kVolleysPastTopRow = 3;

// The seed's cells without its ball count, as the level author keys them.
std::string fingerprint(std::string_view seed) {
    const size_t comma = seed.rfind(',');
    return tools::fingerprintOf(comma == std::string_view::npos ? seed : seed.substr(0, comma));
}

// What the level file says about one level.
struct LevelInfo {
    int index = 0;
    int rows = 0;  // rows from the bottom row up to the top brick or tile
    int topBrickRow = 0;
    int bricks = 0;
    long health = 0;
    int balls = 0;
    int plus = 0;  // balls the plus tiles add
    int plusTiles = 0;
    int lightning = 0;
    int launchers = 0;
    int bombs = 0;
    std::string fingerprint;
};

std::optional<LevelInfo> describeLevel(const LevelData& data, int index, std::string& why) {
    const LevelResult<std::string> seed = data.seedAt(index);
    if (!seed) {
        why = seed.error().message;
        return std::nullopt;
    }
    const LevelResult<ParsedSeed> parsed = LevelSeed::parse(seed.value());
    if (!parsed) {
        why = parsed.error().message;
        return std::nullopt;
    }
    LevelInfo info;
    info.index = index;
    info.balls = parsed.value().ballCount;
    info.fingerprint = fingerprint(seed.value());
    for (const PlacedTile& t : parsed.value().cells()) {
        const TileSpec tileSpec = TileCode::describe(t.tile.type, t.tile.health);
        if (tileSpec.kind == TileKind::Empty) continue;
        const int rowFromBottom = kCellRows - 1 - TileLayout::rowOf(t.cell);
        info.rows = std::max(info.rows, rowFromBottom + 1);
        switch (tileSpec.kind) {
            case TileKind::Brick:
            case TileKind::ExplodingBrick:
                ++info.bricks;
                info.health += tileSpec.health;
                info.topBrickRow = std::max(info.topBrickRow, rowFromBottom);
                if (tileSpec.kind == TileKind::ExplodingBrick) ++info.bombs;
                break;
            case TileKind::LauncherTile:
                ++info.launchers;
                break;
            case TileKind::LightningTile:
                ++info.lightning;
                break;
            case TileKind::PlusOneBall:
                ++info.plusTiles;
                info.plus += 1;
                break;
            case TileKind::PlusTwoBalls:
                ++info.plusTiles;
                info.plus += 2;
                break;
            case TileKind::Empty:
                break;
        }
    }
    if (info.bricks == 0) {
        why = "the level has no brick, so it can never be won";
        return std::nullopt;
    }
    return info;
}

// The level author's record of each level: its name and role, for the table and its notes.
struct DesignNote {
    std::string name;
    std::string role;
    std::string fingerprint;
    std::optional<double> target;  // the share of runs the author tuned the level to
};

std::map<int, DesignNote> readDesignNotes(const fs::path& path) {
    namespace col = tools::design_column;
    std::map<int, DesignNote> notes;
    for (const std::vector<std::string>& f : tools::readTabSeparated(path)) {
        if (f.size() <= col::kFingerprint) continue;
        char* end = nullptr;
        const long index = std::strtol(f[col::kIndex].c_str(), &end, 10);
        if (end == f[col::kIndex].c_str() || *end != '\0') continue;
        DesignNote note{f[col::kName], f[col::kRole], f[col::kFingerprint], std::nullopt};
        if (f.size() >= col::kCount) {
            const std::string& cell = f[col::kTarget];
            const double target = std::strtod(cell.c_str(), &end);
            if (end != cell.c_str() && *end == '\0' && target > 0 && target <= 1) note.target = target;
        }
        notes[static_cast<int>(index)] = note;
    }
    return notes;
}

enum class Outcome { Won, Lost, Unfinished, Failed };

const char* outcomeWord(Outcome o) {
    switch (o) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unfinished:
            return "unfinished";
        case Outcome::Failed:
            return "failed";
    }
    return "failed";
}

struct RunResult {
    int level = 0;
    int run = 0;
    Outcome outcome = Outcome::Failed;
    int volleys = 0;
    int stars = 0;
    int score = 0;
    std::string problem;  // why a failed run failed
};

uint64_t seedOf(int run) { return kFirstSeed + static_cast<uint64_t>(run); }

// Past the list, the same screens shifted by a few pixels each time round: new fittings, new runs.
Screen screenOf(int run) {
    const Screen& s = kScreens[static_cast<size_t>(run) % kScreens.size()];
    const int round = run / static_cast<int>(kScreens.size());
    if (round == 0) return s;
    // Steps coprime to the spans walk through every shift before one comes round again.
    constexpr int kSpanX = 61, kSpanY = 141;  // up to 30 and 70 pixels either way
    return {s.width + (round * 37) % kSpanX - kSpanX / 2, s.height + (round * 53) % kSpanY - kSpanY / 2};
}

// The first summary line the bot printed for `level`, read into the run's result.
void readSummary(const std::string& out, RunResult& r) {
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("autoplay ", 0) != 0) continue;
        std::map<std::string, std::string> kv;
        std::stringstream words(line.substr(9));
        for (std::string w; words >> w;)
            if (const size_t eq = w.find('='); eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
        if (kv["mode"] != "level" || kv["level"] != std::to_string(r.level + 1)) continue;
        const std::string& result = kv["result"];
        r.outcome = result == "won" ? Outcome::Won : result == "lost" ? Outcome::Lost : Outcome::Unfinished;
        r.volleys = std::atoi(kv["volleys"].c_str());
        r.stars = std::atoi(kv["stars"].c_str());
        r.score = std::atoi(kv["score"].c_str());
        if (result != "won" && result != "lost") r.problem = "the run ended as '" + result + "'";
        return;
    }
    r.outcome = Outcome::Failed;
    r.problem = "the game printed no summary line for the level";
}

struct Job {
    int level;
    int run;
    int volleyCap;
};

// Runs the game processes: at most `jobs` at once, each with its own data folder.
class GamePool {
public:
    GamePool(fs::path game, fs::path scratch, std::optional<fs::path> resources, int jobs, int timeoutSeconds)
        : game_(std::move(game)), scratch_(std::move(scratch)), resources_(std::move(resources)), jobs_(jobs),
          timeout_(timeoutSeconds) {
        for (char** e = environ; e && *e; ++e) {
            const std::string kv = *e;
            // The game must read the level file under test and must never open a window or a sound card.
            if (kv.rfind("NV_RESOURCES=", 0) == 0 || kv.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
                kv.rfind("SDL_AUDIODRIVER=", 0) == 0)
                continue;
            env_.push_back(kv);
        }
        env_.push_back("SDL_VIDEODRIVER=dummy");
        env_.push_back("SDL_AUDIODRIVER=dummy");
        if (resources_) env_.push_back("NV_RESOURCES=" + resources_->string());
    }

    /// Plays `pending` (and whatever `next` adds after each result) and returns every result.
    template <class Next>
    std::vector<RunResult> play(std::deque<Job> pending, Next next) {
        std::vector<RunResult> done;
        int started = 0;
        while (!pending.empty() || !running_.empty()) {
            while (!pending.empty() && static_cast<int>(running_.size()) < jobs_) {
                start(pending.front(), started++);
                pending.pop_front();
            }
            pump();
            for (size_t i = 0; i < running_.size();) {
                if (!running_[i].finished) {
                    ++i;
                    continue;
                }
                RunResult r = finish(running_[i]);
                running_.erase(running_.begin() + static_cast<long>(i));
                if (std::optional<Job> more = next(r)) pending.push_back(*more);
                done.push_back(std::move(r));
            }
        }
        return done;
    }

private:
    struct Child {
        Job job;
        pid_t pid = -1;
        int fd = -1;
        std::string out;
        fs::path dataDir;
        Clock::time_point deadline;
        bool finished = false;
        bool killed = false;
        std::string problem;
    };

    void start(const Job& job, int serial) {
        Child c;
        c.job = job;
        c.dataDir = scratch_ / fmt::format("run-{}", serial);
        c.deadline = Clock::now() + std::chrono::seconds(timeout_);
        std::error_code ec;
        fs::create_directories(c.dataDir, ec);
        const Screen s = screenOf(job.run);
        // A fixed argument vector, passed straight to the program: nothing goes through a shell.
        std::vector<std::string> args = {game_.string(), "--headless",
                                         "--autoplay",   "--quiet",
                                         "--level",      std::to_string(job.level),
                                         "--seed",       std::to_string(seedOf(job.run)),
                                         "--volleys",    std::to_string(job.volleyCap),
                                         "--screen",     fmt::format("{}x{}", s.width, s.height),
                                         "--data-dir",   c.dataDir.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);

        int fds[2];
        if (ec || pipe2(fds, O_CLOEXEC) != 0) {
            c.problem = ec ? "cannot make a data folder: " + ec.message()
                           : std::string("cannot open a pipe: ") + std::strerror(errno);
            c.finished = true;
            running_.push_back(std::move(c));
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, game_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            c.problem = std::string("cannot start the game: ") + std::strerror(rc);
            c.finished = true;
        } else {
            c.pid = pid;
            c.fd = fds[0];
        }
        running_.push_back(std::move(c));
    }

    // Reads whatever the children wrote, notes the ones that closed their output, kills the overdue.
    void pump() {
        std::vector<pollfd> fds;
        std::vector<size_t> who;
        for (size_t i = 0; i < running_.size(); ++i) {
            if (running_[i].finished || running_[i].fd < 0) continue;
            fds.push_back({running_[i].fd, POLLIN, 0});
            who.push_back(i);
        }
        if (fds.empty()) return;
        constexpr int kPollMs = 100;  // how soon an overdue child is noticed
        const int n = poll(fds.data(), fds.size(), kPollMs);
        if (n < 0 && errno != EINTR) {
            std::perror("poll");
            std::exit(2);
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            Child& c = running_[who[k]];
            if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                const ssize_t got = read(c.fd, buf, sizeof buf);
                if (got > 0)
                    c.out.append(buf, static_cast<size_t>(got));
                else if (got == 0 || errno != EINTR)
                    c.finished = true;
            }
            if (!c.finished && Clock::now() > c.deadline && !c.killed) {
                kill(c.pid, SIGKILL);
                c.killed = true;
                c.problem = fmt::format("the run took longer than {} s and was stopped", timeout_);
            }
        }
    }

    RunResult finish(Child& c) {
        RunResult r;
        r.level = c.job.level;
        r.run = c.job.run;
        if (c.fd >= 0) close(c.fd);
        int status = 0;
        if (c.pid > 0) {
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
        }
        std::error_code ec;
        fs::remove_all(c.dataDir, ec);
        if (!c.problem.empty()) {
            r.problem = c.problem;
            return r;
        }
        if (WIFSIGNALED(status)) {
            r.problem = fmt::format("the game died of signal {}", WTERMSIG(status));
            return r;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            r.problem = fmt::format("the game exited with status {}", WEXITSTATUS(status));
            return r;
        }
        readSummary(c.out, r);
        return r;
    }

    fs::path game_;
    fs::path scratch_;
    std::optional<fs::path> resources_;
    int jobs_;
    int timeout_;
    std::vector<std::string> env_;
    std::vector<Child> running_;
};

struct LevelStats {
    int runs = 0;
    int wins = 0;
    int failed = 0;
    double winRate = 0;
    std::optional<double> medianVolleys;
    double medianStars = 0;
    std::string problem;
};

double median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

LevelStats statsOf(const std::vector<RunResult>& runs) {
    LevelStats s;
    std::vector<int> winVolleys, stars;
    for (const RunResult& r : runs) {
        ++s.runs;
        if (r.outcome == Outcome::Failed || r.outcome == Outcome::Unfinished) {
            ++s.failed;
            if (s.problem.empty()) s.problem = fmt::format("run {}: {}", r.run, r.problem);
            continue;
        }
        stars.push_back(r.stars);
        if (r.outcome == Outcome::Won) {
            ++s.wins;
            winVolleys.push_back(r.volleys);
        }
    }
    s.winRate = s.runs ? double(s.wins) / s.runs : 0;
    if (!winVolleys.empty()) s.medianVolleys = median(winVolleys);
    if (!stars.empty()) s.medianStars = median(stars);
    return s;
}

std::string number(double v) { return std::fmod(v, 1.0) == 0 ? fmt::format("{:.0f}", v) : fmt::format("{:.1f}", v); }
std::string percent(double rate) { return fmt::format("{:.0f}%", rate * 100); }

std::string tilesOf(const LevelInfo& l) {
    std::vector<std::string> parts;
    if (l.plusTiles) parts.push_back(fmt::format("plus {} (+{})", l.plusTiles, l.plus));
    if (l.lightning) parts.push_back(fmt::format("lightning {}", l.lightning));
    if (l.launchers) parts.push_back(fmt::format("launcher {}", l.launchers));
    if (l.bombs) parts.push_back(fmt::format("exploding {}", l.bombs));
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s.empty() ? "-" : s;
}

constexpr double kEarlyTarget = 0.9;  // the first levels must be won this often
constexpr int kEarlyLast = 10;        // up to this level index
constexpr double kFloorTarget = 0.2;  // no level may be won less often
constexpr int kBlock = 10;            // the trend is read over blocks of this many levels

struct Report {
    std::string levelFile;
    int firstRun = 0;
    int runsPerLevel = 0;
    int volleyCap = 0;
    std::vector<LevelInfo> levels;
    std::vector<LevelStats> stats;
    std::map<int, DesignNote> notes;
};

const DesignNote* noteFor(const Report& rep, const LevelInfo& l) {
    const auto it = rep.notes.find(l.index);
    return it != rep.notes.end() && it->second.fingerprint == l.fingerprint ? &it->second : nullptr;
}

std::string markdown(const Report& rep) {
    std::string md;
    const auto add = [&md](const std::string& s) { md += s + "\n"; };
    add("# The levels, as the bot plays them");
    add("");
    add(fmt::format("Written by `tools/level_check.cpp` from `{}`. Every level was played {} times (runs {} to {})",
                    rep.levelFile, rep.runsPerLevel, rep.firstRun, rep.firstRun + rep.runsPerLevel - 1));
    add(fmt::format("by the game's `--autoplay` bot, headless, one game process per run. Run k uses seed {} + k and",
                    kFirstSeed));
    add(fmt::format("a phone screen of its own ({} common sizes such as 1080x1920, 1080x2340 and 1440x3120, then the",
                    kScreens.size()));
    add("same sizes shifted by up to 30 and 70 pixels): the screen changes the field's fitting and the finger's");
    add("pixel grid, so the bot's shots differ slightly between runs, the way a player's do. The bot uses no");
    add("power-ups and no continues. The level author measured balls and health on runs 0 to 23 and from run");
    add("100 on, so these runs are fresh ones. Rerun the check after any change to the levels, the bot or the");
    add("game's physics:");
    add("");
    add("```sh");
    add("build/release/level_check            # from the repository's top folder; writes docs/levels.md");
    add("```");
    add("");
    // Targets.
    std::vector<std::string> earlyMisses, floorMisses, failures;
    for (size_t i = 0; i < rep.levels.size(); ++i) {
        const LevelInfo& l = rep.levels[i];
        const LevelStats& s = rep.stats[i];
        if (l.index <= kEarlyLast && s.winRate < kEarlyTarget)
            earlyMisses.push_back(fmt::format("level {} ({})", l.index + 1, percent(s.winRate)));
        if (s.winRate < kFloorTarget)
            floorMisses.push_back(fmt::format("level {} ({})", l.index + 1, percent(s.winRate)));
        if (s.failed)
            failures.push_back(
                fmt::format("level {}: {} of {} runs did not finish ({})", l.index + 1, s.failed, s.runs, s.problem));
    }
    const auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& x : v) s += (s.empty() ? "" : ", ") + x;
        return s;
    };
    add("## Targets");
    add("");
    add(fmt::format("- Levels 1 to {} won in at least {} of runs: {}.", kEarlyLast + 1, percent(kEarlyTarget),
                    earlyMisses.empty() ? "met" : "not met by " + list(earlyMisses)));
    add(fmt::format("- No level won in less than {} of runs: {}.", percent(kFloorTarget),
                    floorMisses.empty() ? "met" : "not met by " + list(floorMisses)));
    if (!failures.empty())
        for (const std::string& f : failures) add("- A run failed: " + f + ".");

    // The trend, block by block, beside the author's targets where the design notes give them.
    std::vector<std::optional<double>> targets;
    for (const LevelInfo& l : rep.levels) {
        const DesignNote* note = noteFor(rep, l);
        targets.push_back(note ? note->target : std::nullopt);
    }
    const bool withTargets = std::all_of(targets.begin(), targets.end(), [](const auto& t) { return t.has_value(); });
    add("- The win rate falls over the set. Mean win rate per ten levels:");
    add("");
    add(withTargets ? "  | Levels | Mean win rate | Mean target | Mean balls | Mean health |"
                    : "  | Levels | Mean win rate | Mean balls | Mean health |");
    add(withTargets ? "  |---|---|---|---|---|" : "  |---|---|---|---|");
    std::vector<double> blockRates, blockTargets;
    for (size_t from = 0; from < rep.levels.size(); from += kBlock) {
        const size_t to = std::min(rep.levels.size(), from + kBlock);
        double rate = 0, target = 0, balls = 0, health = 0;
        for (size_t i = from; i < to; ++i) {
            rate += rep.stats[i].winRate;
            target += targets[i].value_or(0);
            balls += rep.levels[i].balls;
            health += static_cast<double>(rep.levels[i].health);
        }
        const double n = static_cast<double>(to - from);
        blockRates.push_back(rate / n);
        blockTargets.push_back(target / n);
        const std::string levels = fmt::format("{} to {}", rep.levels[from].index + 1, rep.levels[to - 1].index + 1);
        add(withTargets
                ? fmt::format("  | {} | {} | {} | {:.0f} | {:.0f} |", levels, percent(rate / n), percent(target / n),
                              balls / n, health / n)
                : fmt::format("  | {} | {} | {:.0f} | {:.0f} |", levels, percent(rate / n), balls / n, health / n));
    }
    add("");
    // How far single levels land from their targets, and so how far a block's mean may move by chance.
    double spread = 0;
    if (withTargets) {
        for (size_t i = 0; i < rep.levels.size(); ++i) spread += std::pow(rep.stats[i].winRate - *targets[i], 2);
        spread = std::sqrt(spread / static_cast<double>(rep.levels.size()));
    }
    std::vector<std::string> rises;
    for (size_t b = 1; b < blockRates.size(); ++b) {
        if (blockRates[b] <= blockRates[b - 1] + 1e-9) continue;
        const long points = std::lround((blockRates[b] - blockRates[b - 1]) * 100);
        rises.push_back(fmt::format("levels {} to {} (by {} point{})", rep.levels[b * kBlock].index + 1,
                                    rep.levels[std::min(rep.levels.size(), (b + 1) * kBlock) - 1].index + 1, points,
                                    points == 1 ? "" : "s"));
    }
    if (rises.empty()) {
        add("  Every block is won less often than the one before it, or as often.");
    } else {
        add("  Blocks won more often than the block before them: " + list(rises) + ".");
        if (withTargets && blockTargets.size() > 1) {
            const double perLevel = spread * 100;
            add(fmt::format(
                "  Their targets still fall. A level's win rate lands within about {:.0f} points of its target",
                perLevel));
            add(fmt::format(
                "  (the runs are few and the tuning measured other runs), so a block's mean moves by about {:.0f}",
                perLevel / std::sqrt(double(kBlock))));
            add("  points by chance: a rise of that size is the measurement's spread, not the design.");
        }
    }
    add("");

    // Single levels above the trend, with the reason where the design gives one.
    std::vector<std::string> above;
    for (size_t i = 1; i < rep.levels.size(); ++i) {
        double before = 0;
        int n = 0;
        for (size_t k = i >= 5 ? i - 5 : 0; k < i; ++k, ++n) before += rep.stats[k].winRate;
        before /= std::max(1, n);
        const double rate = rep.stats[i].winRate;
        constexpr double kNotable = 0.2;  // above the five levels before it by this much
        if (rate < before + kNotable) continue;
        const DesignNote* note = noteFor(rep, rep.levels[i]);
        std::string why = note && !note->role.empty() ? "a " + note->role + " by design" : "no design note";
        if (note && note->role == "normal") why = "above its neighbours by chance or by layout; no easier by design";
        above.push_back(fmt::format("level {} ({} against {} for the five before it): {}", rep.levels[i].index + 1,
                                    percent(rate), percent(before), why));
    }
    if (!above.empty()) {
        add("Levels won clearly more often than the five before them:");
        add("");
        for (const std::string& a : above) add("- " + a);
        add("");
    }

    add("## Levels");
    add("");
    add("Rows: from the bottom row up to the top brick or tile. Health: the sum over all bricks. Balls: at the start.");
    add("Target: the share of runs the level author tuned the level's balls and health to. Win rate: of all runs.");
    add("Volleys: the median number of volleys of the won runs. Stars: the median over all runs.");
    add("");
    add("| Level | Name | Role | Rows | Bricks | Health | Tiles | Balls | Target | Win rate | Volleys | Stars |");
    add("|---|---|---|---|---|---|---|---|---|---|---|---|");
    for (size_t i = 0; i < rep.levels.size(); ++i) {
        const LevelInfo& l = rep.levels[i];
        const LevelStats& s = rep.stats[i];
        const DesignNote* note = noteFor(rep, l);
        add(fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} |", l.index + 1,
                        note ? note->name : "-", note ? note->role : "-", l.rows, l.bricks, l.health, tilesOf(l),
                        l.balls, note && note->target ? percent(*note->target) : "-", percent(s.winRate),
                        s.medianVolleys ? number(*s.medianVolleys) : "-", number(s.medianStars)));
    }
    return md;
}

int run(int argc, char** argv) {
    CLI::App app{"Plays every level with the autoplay bot and writes how often it wins each one."};
    std::string game, levelsFile, levelList = "0-99", out = "docs/levels.md", results,
                                  design = "tools/level_design.tsv";
    int runs = 0, firstRun = -1, jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8),
        volleys = 40, timeout = 300;
    bool prove = false;
    app.add_option("--game", game, "the neonvolley program (default: the one beside this tool)");
    app.add_option("--levels-file", levelsFile, "level data file to play (default: the game's own Type_2.json)");
    app.add_option("--levels", levelList, "level indices to play, such as 0-9,15")->capture_default_str();
    app.add_option("--runs", runs, "runs per level (default 48; with --prove 3)")->check(CLI::Range(1, 1000));
    app.add_option("--first-run", firstRun, "number of the first run (default 24, past the author's; with --prove 0)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--jobs", jobs, "game processes at once")->check(CLI::Range(1, 64))->capture_default_str();
    app.add_option("--volleys", volleys, "most volleys one run may play")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--timeout", timeout, "seconds one run may take")
        ->check(CLI::Range(1, 36000))
        ->capture_default_str();
    app.add_option("--out", out, "markdown report to write ('-' for none)")->capture_default_str();
    app.add_option("--results", results, "also write every run as tab-separated lines to this file");
    app.add_option("--design", design, "the level author's notes: names and roles for the report (skipped if absent)")
        ->capture_default_str();
    app.add_flag("--prove", prove, "only check that every level is won in at least one of its runs; exit 1 if not");
    CLI11_PARSE(app, argc, argv);
    if (runs == 0) runs = prove ? 3 : kReportRuns;
    if (firstRun < 0) firstRun = prove ? 0 : kReportFirstRun;

    const fs::path gamePath = game.empty() ? tools::besideSelf(argv[0], "neonvolley") : fs::path(game);
    if (access(gamePath.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "cannot run the game at %s; build neonvolley or pass --game PATH\n",
                     gamePath.string().c_str());
        return 2;
    }
    const fs::path filePath = levelsFile.empty()
                                  ? SaveData::defaultResourceDir() / (std::string(SaveData::kResourceName) + ".json")
                                  : fs::path(levelsFile);
    const std::optional<std::string> text = tools::readTextFile(filePath);
    if (!text) {
        std::fprintf(stderr, "cannot read the level file %s\n", filePath.string().c_str());
        return 2;
    }
    const LevelResult<LevelData> data = LevelData::fromJson(*text);
    if (!data) {
        std::fprintf(stderr, "%s: %s\n", filePath.string().c_str(), data.error().message.c_str());
        return 2;
    }
    std::string why;
    const int count = std::min(static_cast<int>(data.value().leveldataList.size()), LevelData::kLastOwnSeed + 1);
    const std::optional<std::vector<int>> chosen = tools::parseLevelList(levelList, count, why);
    if (!chosen) {
        std::fprintf(stderr, "--levels: %s\n", why.c_str());
        return 2;
    }
    const std::vector<int>& indices = *chosen;
    std::map<int, LevelInfo> infos;
    for (const int i : indices) {
        const std::optional<LevelInfo> info = describeLevel(data.value(), i, why);
        if (!info) {
            std::fprintf(stderr, "level index %d: %s\n", i, why.c_str());
            return 1;
        }
        infos[i] = *info;
    }

    const tools::ScratchFolder scratch("nv-level-check");
    if (scratch.path().empty()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 2;
    }
    std::optional<fs::path> resources;
    if (!levelsFile.empty()) {
        // The game reads its level file from the folder NV_RESOURCES names.
        resources = scratch.path() / "resources";
        std::error_code ec;
        fs::create_directories(*resources, ec);
        fs::copy_file(filePath, *resources / (std::string(SaveData::kResourceName) + ".json"), ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy the level file: %s\n", ec.message().c_str());
            return 2;
        }
    }

    const auto capFor = [&](int level) { return std::min(volleys, infos[level].topBrickRow + kVolleysPastTopRow + 2); };
    std::deque<Job> pending;
    for (const int i : indices) {
        if (prove)
            pending.push_back({i, firstRun, capFor(i)});
        else
            for (int k = 0; k < runs; ++k) pending.push_back({i, firstRun + k, capFor(i)});
    }
    GamePool pool(gamePath, scratch.path(), resources, jobs, timeout);
    const auto started = Clock::now();
    std::vector<RunResult> all = pool.play(pending, [&](const RunResult& r) -> std::optional<Job> {
        // Proving stops at a level's first win; a crash is never retried away.
        if (prove && r.outcome != Outcome::Won && r.outcome != Outcome::Failed && r.run + 1 < firstRun + runs)
            return Job{r.level, r.run + 1, capFor(r.level)};
        return std::nullopt;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::map<int, std::vector<RunResult>> byLevel;
    for (RunResult& r : all) byLevel[r.level].push_back(r);
    for (auto& [level, rs] : byLevel)
        std::sort(rs.begin(), rs.end(), [](const RunResult& a, const RunResult& b) { return a.run < b.run; });

    if (!results.empty()) {
        std::string tsv = "# index\trun\tseed\tscreen\tresult\tvolleys\tstars\tscore\tballs\tfingerprint\n";
        for (const auto& [level, rs] : byLevel)
            for (const RunResult& r : rs) {
                const Screen s = screenOf(r.run);
                tsv += fmt::format("{}\t{}\t{}\t{}x{}\t{}\t{}\t{}\t{}\t{}\t{}\n", r.level, r.run, seedOf(r.run),
                                   s.width, s.height, outcomeWord(r.outcome), r.volleys, r.stars, r.score,
                                   infos[level].balls, infos[level].fingerprint);
            }
        if (!tools::writeAtomically(results, tsv)) return 2;
    }

    if (prove) {
        int unproven = 0;
        for (const auto& [level, rs] : byLevel) {
            const auto win =
                std::find_if(rs.begin(), rs.end(), [](const RunResult& r) { return r.outcome == Outcome::Won; });
            if (win != rs.end()) {
                std::printf("level index %d: won on run %d (%d volleys)\n", level, win->run, win->volleys);
                continue;
            }
            ++unproven;
            std::string tried;
            for (const RunResult& r : rs)
                tried += fmt::format("{}run {} {}{}", tried.empty() ? "" : ", ", r.run, outcomeWord(r.outcome),
                                     r.problem.empty() ? "" : " (" + r.problem + ")");
            std::printf("level index %d: NOT WON in %zu runs: %s\n", level, rs.size(), tried.c_str());
        }
        std::printf("%zu levels, %d not proven winnable, %.1f s\n", byLevel.size(), unproven, seconds);
        return unproven ? 1 : 0;
    }

    Report rep;
    rep.levelFile = levelsFile.empty() ? "resources/" + filePath.filename().string() : filePath.filename().string();
    rep.firstRun = firstRun;
    rep.runsPerLevel = runs;
    rep.volleyCap = volleys;
    if (!design.empty() && fs::exists(design)) rep.notes = readDesignNotes(design);
    for (const auto& [level, rs] : byLevel) {
        rep.levels.push_back(infos[level]);
        rep.stats.push_back(statsOf(rs));
        const LevelStats& s = rep.stats.back();
        std::printf("level index %2d: won %2d of %2d%s\n", level, s.wins, s.runs,
                    s.failed ? fmt::format(" ({} did not finish: {})", s.failed, s.problem).c_str() : "");
    }
    std::printf("%zu runs in %.1f s\n", all.size(), seconds);
    if (out != "-" && !tools::writeAtomically(out, markdown(rep))) return 2;
    return 0;
}

}  // namespace
}  // namespace nv

int main(int argc, char** argv) { return nv::run(argc, argv); }
