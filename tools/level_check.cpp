// Plays every level of the level data file with the game's bots, several runs per level on
// a spread of phone screens and seeds, one headless game process per run and many at once,
// and writes what each bot achieved per level, with the uncertainty of so few runs, as a
// markdown report. With --prove it only asks whether each level was won at least once, for
// the tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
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
#include "common/run_ranges.hpp"
#include "common/scratch_folder.hpp"
#include "common/tool_files.hpp"
#include "common/tool_tables.hpp"
#include "common/win_stats.hpp"
#include "economy/market_script.hpp"
#include "game/autoplay_bot.hpp"
#include "game/careful_spending.hpp"
#include "game/game_controller.hpp"
#include "game/level_data.hpp"
#include "game/level_seed.hpp"
#include "game/save_data.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

// Turns the chosen level indices into game runs and their results into a report or a verdict.
// `run` reads the options, has `describeLevel` measure each level before a game starts, and queues
// one `Job` per run. `GamePool::play` starts the processes, reads their output and returns a
// `RunResult` for each. A run's number fixes its seed and screen, so equal numbers mean equal
// conditions for both bots. The results are grouped by bot and level and sorted by run; `statsOf`
// condenses them for `markdown`, while --prove looks for a win among them and sets the exit
// status.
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

// Added to the run number, so run 0 plays seed 1 and run 200 plays seed 201. A change here shifts
// the seed under every run number, and older results no longer compare run by run.
constexpr uint64_t kFirstSeed = 1;
// The order matters: bots are queued and reported in it, and the first one that plays is measured
// against the targets and fills the last four columns of the level table.
constexpr std::array<const char*, 2> kBots{"player", "planner"};  // the game's --bot names, the default first
// Cell rows count down from the top, so `describeLevel` subtracts from this to get rows counted up
// from the bottom.
constexpr int kCellRows = TileLayout::kLevelCells / TileLayout::kRowCells;
// A brick in row r (0 at the bottom) is lost by the end of volley r + 3, so a level never
// lasts longer than its top brick row plus this many volleys.
constexpr int kVolleysPastTopRow = 3;
// Added to each run's volley cap whether or not a continue is bought, because the cap is fixed
// before the game starts.
constexpr int kContinueVolleys = 4;
constexpr int kTakeBackVolleys = 2;  // a volley taken back is played again; a fresh save pays for two at most

// The seed's cells without its ball count, as the level author keys them.
std::string fingerprint(std::string_view seed) {
    // Cuts at the last comma: "a,b,50" is keyed as "a,b", and a seed without a comma is keyed
    // whole. A change to the ball count alone therefore keeps the author's note attached to the
    // level.
    const size_t comma = seed.rfind(',');
    return tools::fingerprintOf(comma == std::string_view::npos ? seed : seed.substr(0, comma));
}

// What the level file says about one level.
struct LevelInfo {
    // Zero-based, as in the level file and the options. The game's summary line and the report's
    // text count from one, so both use index + 1.
    int index = 0;
    int rows = 0;  // rows from the bottom row up to the top brick or tile
    // Counted from 0, unlike `rows`: a level whose one brick lies in the bottom row has 0 here and
    // 1 there. Plus, lightning and launcher tiles do not raise it, since the volley cap built on
    // it follows the bricks.
    int topBrickRow = 0;
    // Includes the exploding bricks, which are counted once more in `bombs`.
    int bricks = 0;
    long health = 0;
    int balls = 0;
    int plus = 0;  // balls the plus tiles add
    int plusTiles = 0;
    int lightning = 0;
    int launchers = 0;
    int bombs = 0;
    // Compared with the fingerprint in the author's note before that note's name, role or target
    // is used.
    std::string fingerprint;
};

// Measures one level from its seed text. A seed that cannot be fetched or parsed, or a level
// without bricks, gives no value and the reason in `why`; on success `why` is left as it was, so
// callers must look at the result and not at `why`.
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
        const TileTraits traits = TileCode::describe(t.tile.type, t.tile.health);
        // An empty cell must not reach the height count below: one in the top row would make the
        // level look as tall as the whole grid.
        if (traits.kind == TileKind::Empty) continue;
        // In a grid of 12 rows, cell row 11 becomes 0 and cell row 4 becomes 7, so a tile there
        // makes the level 8 rows high.
        const int rowFromBottom = kCellRows - 1 - TileLayout::rowOf(t.cell);
        info.rows = std::max(info.rows, rowFromBottom + 1);
        switch (traits.kind) {
            case TileKind::Brick:
            case TileKind::ExplodingBrick:
                ++info.bricks;
                // Takes the health from the described traits, not from the raw tile, so it follows
                // `TileCode`'s reading of the type and health pair.
                info.health += traits.health;
                info.topBrickRow = std::max(info.topBrickRow, rowFromBottom);
                if (traits.kind == TileKind::ExplodingBrick) ++info.bombs;
                break;
            case TileKind::LauncherTile:
                ++info.launchers;
                break;
            case TileKind::LightningTile:
                ++info.lightning;
                break;
            case TileKind::PlusOneBall:
                // Tiles and the balls they add are counted apart: two plus-one tiles and one
                // plus-two tile give 3 tiles and 4 balls.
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
    // The level's key at the time the note was written. Once the level's cells give another key,
    // `noteFor` ignores the note.
    std::string fingerprint;
    std::optional<double> target;  // the share of runs the author tuned the level to
};

// Reads the notes keyed by zero-based level index. Rows that do not fit are passed over without a
// message, which also lets a heading row through; when two rows name the same index, the later one
// replaces the earlier.
std::map<int, DesignNote> readDesignNotes(const fs::path& path) {
    namespace col = tools::design_column;
    std::map<int, DesignNote> notes;
    for (const std::vector<std::string>& f : tools::readTabSeparated(path)) {
        // Must come before the cells are read by column, because a short row has no fingerprint
        // cell to index.
        if (f.size() <= col::kFingerprint) continue;
        char* end = nullptr;
        const long index = std::strtol(f[col::kIndex].c_str(), &end, 10);
        // The whole cell has to be a number: "12" is taken, while "12a" and an empty cell skip the
        // row.
        if (end == f[col::kIndex].c_str() || *end != '\0') continue;
        DesignNote note{f[col::kName], f[col::kRole], f[col::kFingerprint], std::nullopt};
        // The target is optional. A row without that column still gives the level its name and
        // role.
        if (f.size() >= col::kCount) {
            const std::string& cell = f[col::kTarget];
            const double target = std::strtod(cell.c_str(), &end);
            // A share above 0 and up to 1: 0.55 is kept, while 55, 0 or plain text leave the
            // target unset and the table shows "-".
            if (end != cell.c_str() && *end == '\0' && target > 0 && target <= 1) note.target = target;
        }
        notes[static_cast<int>(index)] = note;
    }
    return notes;
}

// Unfinished means the game printed a summary whose result is neither won nor lost; Failed means
// there is no usable summary at all. The statistics count both as failed runs, but --prove tries
// another run after Unfinished and stops at Failed.
enum class Outcome { Won, Lost, Unfinished, Failed };

// These words go into the results file and the --prove messages, so a program reading that file
// depends on them.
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

// Starts out as a failed run and becomes anything else only when `readSummary` finds the level's
// summary line. The early returns in `finish` rely on this: they set `problem` and leave the
// outcome alone.
struct RunResult {
    std::string bot;
    int level = 0;
    int run = 0;
    Outcome outcome = Outcome::Failed;
    int volleys = 0;
    int stars = 0;
    int score = 0;
    int continues = 0;           // continues bought after a loss
    std::string powerUps = "-";  // the power-ups used, as the bot's summary names them
    // Sum of the uses in `powerUps`, not the number of kinds: "clear-row:1,take-back:2" gives 3.
    int powerUpsUsed = 0;
    std::string problem;  // why a failed run failed
};

uint64_t seedOf(int run) { return kFirstSeed + static_cast<uint64_t>(run); }

// Past the list, the same screens shifted by a few pixels each time round: new fittings, new runs.
Screen screenOf(int run) {
    // Runs walk through the list in order and start over: runs 1 and 25 both begin from the second
    // screen. `run` must not be negative, which the range check on --first-run ensures.
    const Screen& s = kScreens[static_cast<size_t>(run) % kScreens.size()];
    const int round = run / static_cast<int>(kScreens.size());
    if (round == 0) return s;
    // Steps coprime to the spans walk through every shift before one comes round again.
    constexpr int kSpanX = 61, kSpanY = 141;  // up to 30 and 70 pixels either way
    // Run 24 is in round 1: the width shifts by 37 - 30 = 7 and the height by 53 - 70 = -17, so
    // 1080x1920 becomes 1087x1903. The two spans share no factor, so a pair of shifts comes back
    // only after 61 * 141 rounds.
    return {s.width + (round * 37) % kSpanX - kSpanX / 2, s.height + (round * 53) % kSpanY - kSpanY / 2};
}

// The power-ups of a summary's "powerups=" word, each with how often it was used: "clear-row:1,take-back:2".
std::vector<std::pair<std::string, int>> usesOf(const std::string& word) {
    // The word "clear-row:1,take-back:2" gives two pairs. An item without a colon or without a
    // name before it is dropped, so "-" gives an empty list, and a count that is negative or not a
    // number becomes 0.
    std::vector<std::pair<std::string, int>> uses;
    std::stringstream items(word);
    for (std::string item; std::getline(items, item, ',');)
        if (const size_t colon = item.find(':'); colon != std::string::npos && colon > 0)
            uses.emplace_back(item.substr(0, colon), std::max(0, std::atoi(item.c_str() + colon + 1)));
    return uses;
}

// The same for a reader: "clear-row, take-back x2".
std::string readableUses(const std::string& word) {
    std::string s;
    for (const auto& [name, n] : usesOf(word))
        s += (s.empty() ? "" : ", ") + name + (n > 1 ? " x" + std::to_string(n) : "");
    return s;
}

// The first summary line the bot printed for `level`, read into the run's result.
void readSummary(const std::string& out, RunResult& r) {
    // Other output is skipped and the first line that matches the level decides; later ones are
    // not looked at. If none matches, the run stays failed with a reason.
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("autoplay ", 0) != 0) continue;
        std::map<std::string, std::string> kv;
        // The prefix "autoplay " is nine characters long. The rest is split at white space into
        // key=value words, so a value cannot hold a space but may hold a further '='.
        std::stringstream words(line.substr(9));
        for (std::string w; words >> w;)
            if (const size_t eq = w.find('='); eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
        // The summary counts levels from one, so level index 4 looks for "level=5". Looking up a
        // missing key adds an empty string, which matches neither test, so an incomplete line is
        // skipped.
        if (kv["mode"] != "level" || kv["level"] != std::to_string(r.level + 1)) continue;
        // The reference stays good although the lookups below may add keys, because a `std::map`
        // does not move its elements on insertion.
        const std::string& result = kv["result"];
        // Any word but "won" and "lost", a missing result included, counts as unfinished.
        r.outcome = result == "won" ? Outcome::Won : result == "lost" ? Outcome::Lost : Outcome::Unfinished;
        // A missing number reads as an empty string, which `atoi` turns into 0, so an absent field
        // looks the same as a zero.
        r.volleys = std::atoi(kv["volleys"].c_str());
        r.stars = std::atoi(kv["stars"].c_str());
        r.score = std::atoi(kv["score"].c_str());
        r.continues = std::atoi(kv["continues"].c_str());
        // Both an empty value and "-" mean that nothing was used; `powerUps` then keeps its
        // default "-" and the count stays 0.
        if (const std::string& used = kv["powerups"]; !used.empty() && used != "-") {
            r.powerUps = used;
            for (const auto& use : usesOf(used)) r.powerUpsUsed += use.second;
        }
        if (result != "won" && result != "lost") r.problem = "the run ended as '" + result + "'";
        return;
    }
    r.outcome = Outcome::Failed;
    r.problem = "the game printed no summary line for the level";
}

// One game still to be played. `level` is the zero-based index, and bot, level and run are copied
// into the result, which is how `next` and the grouping know where a result belongs.
struct Job {
    std::string bot;
    int level;
    int run;
    int volleyCap;
};

// Runs the game processes: at most `jobs` at once, each with its own data folder.
class GamePool {
public:
    // Builds the environment once for all games: a copy of this process's own, without the
    // variables that are set here. Removing them first matters because a name that stands twice in
    // an environment has no dependable value.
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
        // Many games run side by side: each stepping its physics on one thread keeps them from crowding the cores.
        if (!std::getenv("NV_PHYSICS_THREADS")) env_.push_back("NV_PHYSICS_THREADS=1");
        // Without a folder the variable stays out altogether, even if it was set for this tool,
        // and the game falls back to its own choice of level file.
        if (resources_) env_.push_back("NV_RESOURCES=" + resources_->string());
    }

    /// Plays `pending` (and whatever `next` adds after each result) and returns every result.
    template <class Next>
    std::vector<RunResult> play(std::deque<Job> pending, Next next) {
        // Filled in the order the runs end, which changes from one execution to the next; the
        // caller has to sort if order matters.
        std::vector<RunResult> done;
        int started = 0;
        // Both conditions are needed: `pending` can be empty while a running game may still lead
        // `next` to add another job.
        while (!pending.empty() || !running_.empty()) {
            while (!pending.empty() && static_cast<int>(running_.size()) < jobs_) {
                // The serial number counts starts over the whole call, so no two runs share a data
                // folder, even when they play the same level and run number with different bots.
                start(pending.front(), started++);
                pending.pop_front();
            }
            pump();
            for (size_t i = 0; i < running_.size();) {
                if (!running_[i].finished) {
                    ++i;
                    continue;
                }
                // `finish` works on the element in place, so it must come before the erase. A run
                // that could not be started arrives here as well and becomes an ordinary failed
                // result.
                RunResult r = finish(running_[i]);
                // The erase moves the next child into slot i, so i is not advanced here.
                running_.erase(running_.begin() + static_cast<long>(i));
                // `next` sees the result before it is moved away. Its job goes to the back of the
                // queue, so when proving, the other levels get their turn before one level's
                // second try.
                if (std::optional<Job> more = next(r)) pending.push_back(*more);
                done.push_back(std::move(r));
            }
        }
        return done;
    }

private:
    // A game process and what has been collected from it. `pid` and `fd` stay -1 when the game
    // never started; `finished` means the output has ended or no process exists, and tells `play`
    // to collect the result.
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

    // Starts one game and adds it to `running_` in every case. A failure to start is recorded as a
    // child that is already finished with a problem, so `play` needs no separate path for it.
    void start(const Job& job, int serial) {
        Child c;
        c.job = job;
        c.dataDir = scratch_ / fmt::format("run-{}", serial);
        // The time limit runs from here, before the folder is made and the process is started.
        c.deadline = Clock::now() + std::chrono::seconds(timeout_);
        std::error_code ec;
        fs::create_directories(c.dataDir, ec);
        const Screen s = screenOf(job.run);
        // A fixed argument vector, passed straight to the program: nothing goes through a shell.
        std::vector<std::string> args = {game_.string(),
                                         "--headless",
                                         "--bot",
                                         job.bot,
                                         "--quiet",
                                         "--level",
                                         std::to_string(job.level),
                                         "--seed",
                                         std::to_string(seedOf(job.run)),
                                         "--volleys",
                                         std::to_string(job.volleyCap),
                                         "--screen",
                                         fmt::format("{}x{}", s.width, s.height),
                                         "--data-dir",
                                         c.dataDir.string()};
        std::vector<char*> argv;
        // These pointers reach into the strings of `args`, so the list must be complete by now and
        // stay unchanged until the process is spawned; adding an argument later could move the
        // strings. `envp` depends on `env_` in the same way.
        for (std::string& a : args) argv.push_back(a.data());
        // The spawned program finds the end of its arguments, and of its environment below, by
        // this null pointer.
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);

        int fds[2];
        // With a folder error no pipe is opened, so this early return has nothing to close.
        // O_CLOEXEC keeps both original pipe ends out of the games; only the copy made on standard
        // output below passes into the new program.
        if (ec || pipe2(fds, O_CLOEXEC) != 0) {
            c.problem = ec ? "cannot make a data folder: " + ec.message()
                           : std::string("cannot open a pipe: ") + std::strerror(errno);
            c.finished = true;
            // The child must be filled in before this line, since it is moved into the list.
            running_.push_back(std::move(c));
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // Error output is discarded, so a game that breaks down is known by its exit status or
        // signal and not by its message.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        // The path is used as given, with no search through PATH. The attributes argument is null,
        // so the defaults apply.
        const int rc = posix_spawn(&pid, game_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its write end. While it stays open the pipe never reports its
        // end, and `pump` would wait for the game until the time limit.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            // `posix_spawn` returns the error number instead of setting `errno`, so the message is
            // made from `rc`.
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
        // Maps each polled descriptor back to its place in `running_`. The indices hold because
        // nothing is added or removed during this call.
        std::vector<size_t> who;
        for (size_t i = 0; i < running_.size(); ++i) {
            // Children that ended or never started have nothing to read, and polling them again
            // would only report the same end.
            if (running_[i].finished || running_[i].fd < 0) continue;
            fds.push_back({running_[i].fd, POLLIN, 0});
            who.push_back(i);
        }
        // Happens when every child in the list is finished already, for instance after failed
        // starts. Returning at once lets `play` collect them without waiting for the poll.
        if (fds.empty()) return;
        constexpr int kPollMs = 100;  // how soon an overdue child is noticed
        const int n = poll(fds.data(), fds.size(), kPollMs);
        // A signal may interrupt the wait; then no descriptor is marked ready and only the
        // deadlines are checked. Any other error would repeat on each round, so the tool stops.
        if (n < 0 && errno != EINTR) {
            std::perror("poll");
            std::exit(2);
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            Child& c = running_[who[k]];
            // A hang-up is read like data: output written before the game ended may still be in
            // the pipe, and the child counts as finished only once a read returns nothing more.
            if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                // One read per child and round, up to 4096 bytes. Longer output is picked up in
                // the next round, since `poll` returns at once while data is left; one talkative
                // game thus does not hold up the others.
                const ssize_t got = read(c.fd, buf, sizeof buf);
                if (got > 0)
                    c.out.append(buf, static_cast<size_t>(got));
                else if (got == 0 || errno != EINTR)
                    c.finished = true;
            }
            // Checked after the read, so a game whose output ended in this round is not called
            // late. `killed` keeps the signal from being sent again in the rounds until the pipe
            // closes.
            if (!c.finished && Clock::now() > c.deadline && !c.killed) {
                // The process has not been waited for yet, so its number cannot have passed to
                // another one. `finished` is left unset: the kill closes the pipe, and a later
                // round sees the end and finishes the child as usual.
                kill(c.pid, SIGKILL);
                c.killed = true;
                c.problem = fmt::format("the run took longer than {} s and was stopped", timeout_);
            }
        }
    }

    // Turns an ended child into its result and releases what it held: the pipe, the process entry
    // and the data folder. The causes of failure are tried from the most specific to the least,
    // and the summary is read only after a clean exit with status 0.
    RunResult finish(Child& c) {
        RunResult r;
        r.bot = c.job.bot;
        r.level = c.job.level;
        r.run = c.job.run;
        if (c.fd >= 0) close(c.fd);
        int status = 0;
        if (c.pid > 0) {
            // Collects the exit status and removes the process entry; a signal during the wait
            // just repeats it.
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
        }
        std::error_code ec;
        // Comes after the wait, when the game can no longer write there. A failed removal is
        // ignored, as the result does not depend on it.
        fs::remove_all(c.dataDir, ec);
        // Comes before the status checks so that a run stopped for time is reported as such, and
        // not as a game that died of the kill signal.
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
    // Whole "NAME=value" strings. They must outlive each start, because `start` hands the new
    // process pointers into them.
    std::vector<std::string> env_;
    // Holds the children between start and finish, at most `jobs_` of them, and is empty again
    // when `play` returns.
    std::vector<Child> running_;
};

// What one bot's runs of one level add up to. Failed runs stay in `runs`, so they lower the win
// rate just as losses do.
struct LevelStats {
    int runs = 0;
    // Counts wins without a continue, with or without power-ups, as `wonByPlay` decides.
    int wins = 0;
    int failed = 0;
    double winRate = 0;
    // Without a value when no run was won, so the table can show "-" instead of a median of
    // nothing.
    std::optional<double> medianVolleys;
    double medianStars = 0;
    std::vector<int> continuedRuns;     // runs that bought a continue
    std::vector<int> wonAfterContinue;  // of those, the ones then won
    int winsWithoutPowerUps = 0;        // won with neither a continue nor a power-up
    double rateWithoutPowerUps = 0;
    std::vector<std::pair<int, std::string>> poweredRuns;  // runs that used a power-up, with what they used
    std::vector<int> wonWithPowerUps;                      // of those, the ones won without a continue
    // The reason of the first failed run met; further ones show only in the count.
    std::string problem;
};

// The list must not be empty: with no elements, the even branch would index before the start. It
// is a copy, so sorting leaves the caller's order alone. 3, 5, 8, 9 gives (5 + 8) / 2 = 6.5.
double median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A level won only after a continue was not won by the play itself. A power-up bought from the run's
// own coins is part of careful play: a level won with one is won.
bool wonByPlay(const RunResult& r) { return r.outcome == Outcome::Won && r.continues == 0; }

// Takes ten runs with six wins by play, two of them with a power-up, one win after a continue, two
// losses and one failure: `wins` is 6, the win rate 60%, the rate without power-ups 40%, and the
// medians use six volley counts and nine star counts.
LevelStats statsOf(const std::vector<RunResult>& runs) {
    LevelStats s;
    std::vector<int> winVolleys, stars;
    for (const RunResult& r : runs) {
        ++s.runs;
        // Recorded before the failure check, so a run that bought something and then did not
        // finish still shows among the purchases.
        if (r.continues > 0) s.continuedRuns.push_back(r.run);
        if (r.powerUpsUsed > 0) s.poweredRuns.emplace_back(r.run, r.powerUps);
        if (r.outcome == Outcome::Failed || r.outcome == Outcome::Unfinished) {
            ++s.failed;
            if (s.problem.empty()) s.problem = fmt::format("run {}: {}", r.run, r.problem);
            // A failed run gives no stars or volleys that could go into the medians.
            continue;
        }
        stars.push_back(r.stars);
        // Such a win goes into this list and not into `wins`; a run that also used a power-up
        // stays out of `wonWithPowerUps`.
        if (r.outcome == Outcome::Won && r.continues > 0) s.wonAfterContinue.push_back(r.run);
        if (wonByPlay(r) && r.powerUpsUsed > 0) s.wonWithPowerUps.push_back(r.run);
        if (wonByPlay(r) && r.powerUpsUsed == 0) ++s.winsWithoutPowerUps;
        if (wonByPlay(r)) {
            ++s.wins;
            winVolleys.push_back(r.volleys);
        }
    }
    s.winRate = s.runs ? double(s.wins) / s.runs : 0;
    s.rateWithoutPowerUps = s.runs ? double(s.winsWithoutPowerUps) / s.runs : 0;
    if (!winVolleys.empty()) s.medianVolleys = median(winVolleys);
    if (!stars.empty()) s.medianStars = median(stars);
    return s;
}

// Medians of whole numbers end in .0 or .5, so one decimal loses nothing: 12 prints as "12" and
// 12.5 as "12.5".
std::string number(double v) { return std::fmod(v, 1.0) == 0 ? fmt::format("{:.0f}", v) : fmt::format("{:.1f}", v); }
// Rounds for display only. The targets compare the raw rate, so 0.246 prints as "25%" and still
// misses a floor of 0.25.
std::string percent(double rate) { return fmt::format("{:.0f}%", rate * 100); }

// Names the kinds that occur, such as "plus 3 (+4), exploding 2", where three tiles add four
// balls. A level with plain bricks alone gives "-".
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

constexpr double kEarlyMean = 0.9;     // levels 1 to 10 together must be won this often
constexpr double kEarlyLeast = 0.8;    // and each of them at least this often
constexpr int kEarlyLast = 9;          // the last level index of the first ten
constexpr double kFloorTarget = 0.25;  // no level may be won less often
constexpr double kBallJump = 0.4;      // neighbours that are not breathers differ by at most this share of balls
constexpr int kBlock = 10;             // the trend is read over blocks of this many levels
constexpr int kLookBack = 5;           // a breather is easier than this many levels before it

// `stats[i]` belongs to `Report::levels[i]`, and the report code indexes both with the same i.
// Adding or reordering levels in one list without the other would mix up the rows.
struct BotReport {
    std::string bot;
    std::vector<LevelStats> stats;  // one per level of the report, in its order
};

struct Report {
    std::string levelFile;
    int firstRun = 0;
    int runsPerLevel = 0;
    int volleyCap = 0;
    // In the order of the chosen indices. Blocks and neighbours are found by position in this
    // list, so a check of a few levels may have gaps in it.
    std::vector<LevelInfo> levels;
    std::vector<BotReport> bots;  // the player-like bot first when it played
    std::map<int, DesignNote> notes;
    std::string history;  // markdown of how the set came to be, put in as it is
};

// Gives the author's note only while the level's cells are still those the note was written for,
// so a reworked level does not appear under an old name or role. The pointer leads into
// `rep.notes` and lasts as long as that map does.
const DesignNote* noteFor(const Report& rep, const LevelInfo& l) {
    const auto it = rep.notes.find(l.index);
    return it != rep.notes.end() && it->second.fingerprint == l.fingerprint ? &it->second : nullptr;
}

// A level without a valid note is not a breather. Without the design file the trend therefore
// counts each level and the line about breathers is left out.
bool isBreather(const Report& rep, size_t i) {
    const DesignNote* note = noteFor(rep, rep.levels[i]);
    return note && note->role == "breather";
}

// Wins by play out of the runs, failed runs included; the intervals and noise tests all start from
// this pair.
tools::Tally tallyOf(const LevelStats& s) { return {s.wins, s.runs}; }

// The share without power-ups follows only where it differs: with six wins in ten runs, two of
// them powered, the cell starts with "60%" and ends with ", 40% without".
std::string withInterval(const LevelStats& s) {
    const tools::Interval i = tools::winInterval(tallyOf(s));
    std::string cell = fmt::format("{} ({:.0f}-{:.0f})", percent(s.winRate), i.low * 100, i.high * 100);
    if (s.winsWithoutPowerUps != s.wins) cell += fmt::format(", {} without", percent(s.rateWithoutPowerUps));
    return cell;
}

std::string listOf(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

std::string botTitle(const std::string& bot) {
    return bot == "player" ? "the player-like bot" : bot == "planner" ? "the planner" : "the bot " + bot;
}

// The levels of block `from` that count for the trend: every one but the breathers.
std::vector<size_t> trendLevels(const Report& rep, size_t from) {
    // `from` is a position in the report, not a level index. With levels 0-4 and 20-29 chosen, the
    // first block holds levels 1 to 5 and 21 to 25. The last block may be shorter than ten.
    std::vector<size_t> out;
    for (size_t i = from; i < std::min(rep.levels.size(), from + kBlock); ++i)
        if (!isBreather(rep, i)) out.push_back(i);
    return out;
}

// Groups the levels' tallies instead of adding up their runs, so each level enters as a unit of
// its own.
tools::GroupRate blockRate(const Report& rep, const BotReport& b, size_t from) {
    std::vector<tools::Tally> t;
    for (const size_t i : trendLevels(rep, from)) t.push_back(tallyOf(b.stats[i]));
    return tools::groupRate(t);
}

std::string levelsName(const Report& rep, size_t from) {
    // `from` must lie inside the list; the last block ends at the last level.
    const size_t to = std::min(rep.levels.size(), from + kBlock) - 1;
    return fmt::format("levels {} to {}", rep.levels[from].index + 1, rep.levels[to].index + 1);
}

// Every target of the set, measured with bot `b`.
void writeTargets(const Report& rep, const BotReport& b, const std::function<void(const std::string&)>& add) {
    std::vector<std::string> earlyMisses, floorMisses, failures;
    std::vector<tools::Tally> early;
    for (size_t i = 0; i < rep.levels.size(); ++i) {
        const LevelInfo& l = rep.levels[i];
        const LevelStats& s = b.stats[i];
        // Tests the level's index and not its position, so a report on later levels leaves `early`
        // empty and the two lines about the first ten are not written.
        if (l.index <= kEarlyLast) {
            early.push_back(tallyOf(s));
            if (s.winRate < kEarlyLeast)
                earlyMisses.push_back(fmt::format("level {} ({})", l.index + 1, percent(s.winRate)));
        }
        if (s.winRate < kFloorTarget)
            floorMisses.push_back(fmt::format("level {} ({})", l.index + 1, percent(s.winRate)));
        if (s.failed)
            failures.push_back(
                fmt::format("level {}: {} of {} runs did not finish ({})", l.index + 1, s.failed, s.runs, s.problem));
    }
    add(fmt::format("## Targets, measured with {}", botTitle(b.bot)));
    add("");
    if (!early.empty()) {
        const tools::GroupRate g = tools::groupRate(early);
        // Half the width of the 90% interval in whole percentage points, rounded here so that the
        // wording can choose between "point" and "points".
        const long spread = std::lround(g.error * tools::kZ90 * 100);
        add(fmt::format("- Levels 1 to {} won in at least {} of runs: {} ({} on average, give or take {} point{}).",
                        kEarlyLast + 1, percent(kEarlyMean), g.mean >= kEarlyMean ? "met" : "not met", percent(g.mean),
                        spread, spread == 1 ? "" : "s"));
        add(fmt::format("- None of them won in less than {} of runs: {}.", percent(kEarlyLeast),
                        earlyMisses.empty() ? "met" : "not met by " + listOf(earlyMisses)));
    }
    add(fmt::format("- No level won in less than {} of runs: {}.", percent(kFloorTarget),
                    floorMisses.empty() ? "met" : "not met by " + listOf(floorMisses)));
    for (const std::string& f : failures) add("- A run failed: " + f + ".");

    // Blocks of ten, breathers aside, against the block before.
    std::vector<std::string> rises;
    // Starts at the second block, the first one with a block before it. A hundred levels give nine
    // comparisons; ten levels or fewer give none, and the line then reads "met".
    for (size_t from = kBlock; from < rep.levels.size(); from += kBlock) {
        const tools::GroupRate before = blockRate(rep, b, from - kBlock), now = blockRate(rep, b, from);
        if (tools::riseBeyondNoise(before, now))
            rises.push_back(
                fmt::format("{} ({} after {})", levelsName(rep, from), percent(now.mean), percent(before.mean)));
    }
    add(
        fmt::format("- Every block of ten levels, breathers aside, no easier than the block before it beyond the "
                    "noise: {}.",
                    rises.empty() ? "met" : "not met by " + listOf(rises)));

    // Breathers against the levels before them.
    std::vector<std::string> breatherMisses;
    int breathers = 0;
    // Starts at 1 because the first level in the report has nothing before it to be compared with.
    for (size_t i = 1; i < rep.levels.size(); ++i) {
        if (!isBreather(rep, i)) continue;
        ++breathers;
        std::vector<tools::Tally> before;
        // Looks back over positions and stops at the start of the list: i = 12 takes 7 to 11, and
        // i = 3 takes 0 to 2. Other breathers among them count too.
        for (size_t k = i >= size_t(kLookBack) ? i - kLookBack : 0; k < i; ++k) before.push_back(tallyOf(b.stats[k]));
        const double mean = tools::groupRate(before).mean;
        // An equal rate is a miss as well, since a breather has to be won more often.
        if (b.stats[i].winRate <= mean)
            breatherMisses.push_back(fmt::format("level {} ({} against {})", rep.levels[i].index + 1,
                                                 percent(b.stats[i].winRate), percent(mean)));
    }
    if (breathers)
        add(fmt::format("- Every breather won more often than the {} levels before it: {}.", kLookBack,
                        breatherMisses.empty() ? "met" : "not met by " + listOf(breatherMisses)));

    // Ball counts of neighbours.
    std::vector<std::string> jumps;
    // A pair counts only if the two indices follow each other and neither level is a breather: in
    // a report on 0-9,15 levels 10 and 16 stand side by side but are not compared.
    for (size_t i = 1; i < rep.levels.size(); ++i) {
        if (isBreather(rep, i) || isBreather(rep, i - 1) || rep.levels[i].index != rep.levels[i - 1].index + 1)
            continue;
        const int a = rep.levels[i - 1].balls, c = rep.levels[i].balls;
        // Measured against the smaller count, so a rise and a fall are judged alike: 50 and 70
        // pass at exactly 1.4 times, 50 and 71 do not. The tiny addend keeps rounding in the
        // product from failing an exact match.
        if (std::max(a, c) > (1 + kBallJump) * std::min(a, c) + 1e-9)
            jumps.push_back(fmt::format("levels {} and {} ({} and {} balls)", rep.levels[i - 1].index + 1,
                                        rep.levels[i].index + 1, a, c));
    }
    add(fmt::format("- No jump of more than {} in ball count between neighbouring levels that are not breathers: {}.",
                    percent(kBallJump), jumps.empty() ? "met" : "not met by " + listOf(jumps)));
    add("");
}

// Builds the whole report in memory, so the caller can write it in one go. The introduction and
// the purchase counts cover all bots; the targets and the last columns of the level table follow
// the first.
std::string markdown(const Report& rep) {
    std::string md;
    const auto add = [&md](const std::string& s) { md += s + "\n"; };
    add("# The levels, as the bots play them");
    add("");
    std::string bots;
    for (const BotReport& b : rep.bots) bots += (bots.empty() ? "" : " and ") + botTitle(b.bot);
    add(fmt::format("Written by `tools/level_check.cpp` from `{}`. Every level was played {} times by", rep.levelFile,
                    rep.runsPerLevel));
    add(fmt::format("{} (runs {} to {}), headless, one game process per run. Run k uses seed {} + k", bots,
                    rep.firstRun, rep.firstRun + rep.runsPerLevel - 1, kFirstSeed));
    add(fmt::format("and a phone screen of its own ({} common sizes such as 1080x1920, 1080x2340 and 1440x3120, then",
                    kScreens.size()));
    add("the same sizes shifted by up to 30 and 70 pixels). The seed drives the bots' own draws, so every run is a");
    add("game of its own:");
    add("");
    add("- The player-like bot (`--autoplay`, `--bot player`) picks each shot from what the screen shows a player:");
    add("  the preview line to the first contact, the bounce mark's direction and the bricks and tiles in view. It");
    add("  aims up to 1.5 degrees off the aim it meant and in about one volley in four goes for the plain target, the");
    add("  brick nearest the bottom line.");
    add("- The planner (`--bot planner`) traces every shot of a one-degree spread 14 bounces through the field's");
    add("  physics and plays one of the best few; no player sees that far.");
    add("");
    // Continues and power-ups: what a careful player buys with coins, and how many runs did.
    int bought = 0, wonAfter = 0, powered = 0, wonPowered = 0, differ = 0;
    for (const BotReport& b : rep.bots)
        for (const LevelStats& st : b.stats) {
            bought += static_cast<int>(st.continuedRuns.size());
            wonAfter += static_cast<int>(st.wonAfterContinue.size());
            powered += static_cast<int>(st.poweredRuns.size());
            wonPowered += static_cast<int>(st.wonWithPowerUps.size());
            // Adds one for each pair of level and bot whose wins include a powered one, so one
            // level can count twice when both bots played.
            differ += st.wins != st.winsWithoutPowerUps;
        }
    // Holds because a report queues exactly `runsPerLevel` runs for each level and bot, and failed
    // ones are still in the statistics.
    const int allRuns = rep.runsPerLevel * static_cast<int>(rep.levels.size() * rep.bots.size());
    add(fmt::format("Every run starts from a fresh save with the {} coins a new player gets, and both bots spend them",
                    marketScript::kStartCoins));
    add("as a careful player would; neither watches a video for a reward:");
    add("");
    add(
        fmt::format("- A continue ({} coins) after a loss that broke at least {:.0f}% of the bricks, once a run. {} of "
                    "the",
                    GameController::kContinuePrice, AutoplayBot::kContinueFrom * 100, bought));
    add(fmt::format("  {} runs bought one, and {} of those went on to win.", allRuns, wonAfter));
    add("- A power-up, pressed on its button in level play, rarely and only when the level is at stake, and never");
    add(fmt::format("  with coins that would leave less than a continue's {} while the run may still want one: the",
                    GameController::kContinuePrice));
    add("  bottom row cleared when a brick is one slide from the line and its row holds more health than the volley");
    add(fmt::format(
        "  has balls; the bouncing volley (or more balls) when at most {:.0f}% of the bricks are left, one of",
        CarefulSpending::kFewBricksLeft * 100));
    add("  them one slide from the line, and they hold more health than the balls; a take-back of a volley whose balls "
        "are");
    add(
        fmt::format("  {:.0f}% home while the bricks at the line have not lost a point, when it costs less than a "
                    "continue.",
                    CarefulSpending::kHomeShare * 100));
    add("  The exploding bricks are never bought: they fall on bricks the player does not choose. With the");
    add(fmt::format("  fresh save's coins that is at most one power-up a run before a continue. {} of the {} runs used",
                    powered, allRuns));
    add(fmt::format("  one or more, and {} of those won.", wonPowered));
    add("");
    add("How a run counts: a power-up bought from the run's own coins is part of careful play, so a run won with");
    add("one counts as won. A continue does not: a run won only after a continue counts as lost, so the rates");
    add("measure the levels, not the last-chance purchase. The level author tunes by the same rule. Where the two");
    add(fmt::format("differ, a rate is followed by the share of runs won without using any ({} levels and bots). The",
                    differ));
    add("table of levels counts the runs per level, and the last two sections name them.");
    add("");
    add(fmt::format("The level author tunes on runs {} to {} and the level test proves on runs from {}, so these runs",
                    tools::runs::kTuneFirst, tools::runs::kTuneEnd - 1, tools::runs::kProofFirst));
    // Shows the reader how wide the interval is for a level won half the time. The halving is
    // whole-number division, so 25 runs are taken as 12 wins.
    const tools::Interval half = tools::winInterval({rep.runsPerLevel / 2, rep.runsPerLevel});
    add(fmt::format("are fresh ones. A win rate comes with its 90% interval (Wilson's): over {} runs a level won half",
                    rep.runsPerLevel));
    add(fmt::format(
        "the time may truly be won anywhere from about {:.0f}% to {:.0f}% of the time. Rerun the check after",
        half.low * 100, half.high * 100));
    add("any change to the levels, the bots or the game's physics:");
    add("");
    add("```sh");
    add("build/release/level_check            # from the repository's top folder; writes docs/levels.md");
    add("```");
    add("");
    // The history goes in unchanged and is followed by one blank line, whether or not its text
    // ends with a line break; without that the next heading or list could run into it.
    if (!rep.history.empty()) md += rep.history + (rep.history.back() == '\n' ? "\n" : "\n\n");
    // The targets below need a first bot, so a report without one ends here.
    if (rep.bots.empty()) return md;
    writeTargets(rep, rep.bots.front(), add);

    add("Mean win rate per ten levels, breathers aside, with its 90% margin:");
    add("");
    // The heading and the rule grow together, one cell per bot; both must keep the same number of
    // columns as the rows below or the table falls apart.
    std::string head = "| Levels |", rule = "|---|";
    for (const BotReport& b : rep.bots) {
        head += fmt::format(" {} |", b.bot == "player" ? "Player-like bot" : b.bot == "planner" ? "Planner" : b.bot);
        rule += "---|";
    }
    add(head + " Mean balls | Mean health |");
    add(rule + "---|---|");
    for (size_t from = 0; from < rep.levels.size(); from += kBlock) {
        // Drops the word "levels " (seven characters) and keeps "1 to 10". A change of wording in
        // `levelsName` has to be followed here.
        std::string row = "| " + levelsName(rep, from).substr(7) + " |";
        for (const BotReport& b : rep.bots) {
            const tools::GroupRate g = blockRate(rep, b, from);
            row += fmt::format(" {} ± {:.0f} |", percent(g.mean), g.error * tools::kZ90 * 100);
        }
        double balls = 0, health = 0;
        const std::vector<size_t> in = trendLevels(rep, from);
        for (const size_t i : in) {
            balls += rep.levels[i].balls;
            health += static_cast<double>(rep.levels[i].health);
        }
        // A block made up of breathers alone has no level to average; dividing by at least 1 gives
        // 0 for it.
        const double n = std::max<double>(1, double(in.size()));
        add(row + fmt::format(" {:.0f} | {:.0f} |", balls / n, health / n));
    }
    add("");

    // Neighbours whose rates differ beyond the noise of their runs.
    add("## Neighbours apart by more than the noise");
    add("");
    add(fmt::format("Levels won more or less often than the level before them by more than {} runs each explain (a",
                    rep.runsPerLevel));
    add("two-sided test at 90%): a breather is meant to be easier than the level before it, the level after it "
        "harder.");
    add("");
    for (const BotReport& b : rep.bots) {
        std::vector<std::string> pairs;
        for (size_t i = 1; i < rep.levels.size(); ++i) {
            // Levels that were not next to each other in the game are not compared, though they
            // may be in the report.
            if (rep.levels[i].index != rep.levels[i - 1].index + 1) continue;
            if (!tools::differBeyondNoise(tallyOf(b.stats[i - 1]), tallyOf(b.stats[i]))) continue;
            const bool easier = b.stats[i].winRate > b.stats[i - 1].winRate;
            std::string why;
            // Names the reason only where the design expects the difference; other pairs stay
            // without one and so stand out.
            if (easier && isBreather(rep, i)) why = ", a breather";
            if (!easier && isBreather(rep, i - 1)) why = ", after a breather";
            pairs.push_back(fmt::format("level {} {} than level {} ({} against {}{})", rep.levels[i].index + 1,
                                        easier ? "easier" : "harder", rep.levels[i - 1].index + 1,
                                        percent(b.stats[i].winRate), percent(b.stats[i - 1].winRate), why));
        }
        std::string t = botTitle(b.bot);
        // The cast matters because `toupper` must not be given a negative char. The title is never
        // empty, so the first character exists.
        t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        add(fmt::format("- {}: {}.", t, pairs.empty() ? "none" : listOf(pairs)));
    }
    add("");

    add("## Levels");
    add("");
    add("Rows: from the bottom row up to the top brick or tile. Health: the sum over all bricks. Balls: at the start.");
    add("Target: the share of runs the level author tuned the level to. Win rates: of all runs, won without a");
    add("continue, with the 90% interval in brackets, and the share won without power-ups where it differs. Continues "
        "and");
    add("power-ups: the runs that bought one or used any, and how many of them then won (without a continue).");
    add("Volleys: the median number of volleys of the won runs. Stars: the median over all runs. The last four are");
    add("the first bot's.");
    add("");
    head = "| Level | Name | Role | Rows | Bricks | Health | Tiles | Balls | Target |";
    rule = "|---|---|---|---|---|---|---|---|---|";
    for (const BotReport& b : rep.bots) {
        head += fmt::format(" {} |", b.bot == "player" ? "Player-like bot" : b.bot == "planner" ? "Planner" : b.bot);
        rule += "---|";
    }
    add(head + " Continues | Power-ups | Volleys | Stars |");
    add(rule + "---|---|---|---|");
    for (size_t i = 0; i < rep.levels.size(); ++i) {
        const LevelInfo& l = rep.levels[i];
        const DesignNote* note = noteFor(rep, l);
        // The cells must follow the heading's nine columns in order. Without a valid note, name,
        // role and target show "-".
        std::string row = fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} |", l.index + 1,
                                      note ? note->name : "-", note ? note->role : "-", l.rows, l.bricks, l.health,
                                      tilesOf(l), l.balls, note && note->target ? percent(*note->target) : "-");
        for (const BotReport& b : rep.bots) row += " " + withInterval(b.stats[i]) + " |";
        // Continues, power-ups, volleys and stars come from the first bot alone, as the text above
        // the table says.
        const LevelStats& first = rep.bots.front().stats[i];
        const std::string continues =
            first.continuedRuns.empty()
                ? "-"
                : fmt::format("{} ({} won)", first.continuedRuns.size(), first.wonAfterContinue.size());
        const std::string powered = first.poweredRuns.empty() ? "-"
                                                              : fmt::format("{} ({} won)", first.poweredRuns.size(),
                                                                            first.wonWithPowerUps.size());
        add(row + fmt::format(" {} | {} | {} | {} |", continues, powered,
                              first.medianVolleys ? number(*first.medianVolleys) : "-", number(first.medianStars)));
    }
    add("");

    add("## Runs that bought a continue");
    add("");
    for (const BotReport& b : rep.bots) {
        std::vector<std::string> perLevel;
        for (size_t i = 0; i < rep.levels.size(); ++i) {
            const LevelStats& st = b.stats[i];
            if (st.continuedRuns.empty()) continue;
            std::string runs, lost;
            // Lists each run that bought a continue and repeats in brackets those missing from
            // `wonAfterContinue`, so the reader can replay a given run by its number.
            for (const int r : st.continuedRuns) {
                runs += (runs.empty() ? "" : " ") + std::to_string(r);
                if (std::find(st.wonAfterContinue.begin(), st.wonAfterContinue.end(), r) == st.wonAfterContinue.end())
                    lost += (lost.empty() ? "" : " ") + std::to_string(r);
            }
            perLevel.push_back(fmt::format("level {}: {}{}", rep.levels[i].index + 1, runs,
                                           lost.empty() ? "" : " (lost all the same: " + lost + ")"));
        }
        std::string t = botTitle(b.bot);
        t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        std::string all;
        for (const std::string& l : perLevel) all += (all.empty() ? "" : "; ") + l;
        add(fmt::format("- {}: {}.", t, all.empty() ? "none" : all));
    }
    add("");

    add("## Runs that used power-ups");
    add("");
    add("Each run with what it used; the runs that still lost, or won only after a continue, are named apart.");
    add("");
    for (const BotReport& b : rep.bots) {
        // `powered` counts runs while `byKind` counts uses: one run with "clear-row:1,take-back:2"
        // adds 1 to the former and 1 and 2 to the latter. The map also puts the kinds in
        // alphabetical order.
        std::map<std::string, int> byKind;
        int powered = 0;
        for (const LevelStats& st : b.stats)
            for (const auto& [r, used] : st.poweredRuns) {
                ++powered;
                for (const auto& [name, n] : usesOf(used)) byKind[name] += n;
            }
        std::string kinds;
        for (const auto& [name, n] : byKind) kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", name, n);
        std::vector<std::string> perLevel;
        for (size_t i = 0; i < rep.levels.size(); ++i) {
            const LevelStats& st = b.stats[i];
            if (st.poweredRuns.empty()) continue;
            std::string runs, lost;
            for (const auto& [r, used] : st.poweredRuns) {
                runs += fmt::format("{}{} ({})", runs.empty() ? "" : " ", r, readableUses(used));
                if (std::find(st.wonWithPowerUps.begin(), st.wonWithPowerUps.end(), r) == st.wonWithPowerUps.end())
                    lost += (lost.empty() ? "" : " ") + std::to_string(r);
            }
            perLevel.push_back(fmt::format("level {}: {}{}", rep.levels[i].index + 1, runs,
                                           lost.empty() ? "" : " (not won without a continue: " + lost + ")"));
        }
        std::string t = botTitle(b.bot);
        t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        std::string all;
        for (const std::string& l : perLevel) all += (all.empty() ? "" : "; ") + l;
        if (powered) t += fmt::format(" ({} runs; {})", powered, kinds);
        add(fmt::format("- {}: {}.", t, all.empty() ? "none" : all));
    }
    return md;
}

// Returns 2 when the tool cannot do its work, 1 for a level that cannot be described or was not
// proven, and 0 otherwise. In a report, runs that failed are printed and written down but do not
// change the status.
int run(int argc, char** argv) {
    CLI::App app{"Plays every level with the game's bots and writes how often each wins each one."};
    std::string game, levelsFile, levelList = "0-99", out = "docs/levels.md", results,
                                  design = "tools/level_design.tsv", botChoice, history = "tools/level_history.md";
    // 0 runs and first run -1 stand for "not given", because the defaults depend on --prove and
    // that is known only after parsing. The range checks keep a user from passing either value.
    // The system may report 0 processors, hence the lower limit of one job.
    int runs = 0, firstRun = -1, jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8),
        volleys = 40, timeout = 300;
    bool prove = false;
    app.add_option("--game", game, "the neonvolley program (default: the one beside this tool)");
    app.add_option("--levels-file", levelsFile, "level data file to play (default: the game's own Type_2.json)");
    app.add_option("--levels", levelList, "level indices to play, such as 0-9,15")->capture_default_str();
    app.add_option("--runs", runs,
                   fmt::format("runs per level and bot (default {}; with --prove at most {}, stopping at a win)",
                               tools::runs::kReportCount, tools::runs::kProofCount))
        ->check(CLI::Range(1, 1000));
    app.add_option("--first-run", firstRun,
                   fmt::format("number of the first run (default {}, clear of the author's runs; with --prove {})",
                               tools::runs::kReportFirst, tools::runs::kProofFirst))
        ->check(CLI::Range(0, 1000000));
    app.add_option("--bot", botChoice, "the bot to play: player, planner or both (default both; with --prove player)")
        ->check(CLI::IsMember({"player", "planner", "both"}));
    app.add_option("--jobs", jobs, "game processes at once")->check(CLI::Range(1, 64))->capture_default_str();
    app.add_option("--volleys", volleys, "most volleys one run may play")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--timeout", timeout, "seconds one run may take")
        ->check(CLI::Range(1, 36000))
        ->capture_default_str();
    app.add_option("--out", out, "markdown report to write ('-' for none)")->capture_default_str();
    app.add_option("--results", results, "also write every run as tab-separated lines to this file");
    app.add_option("--history", history, "markdown on how the set changed, copied into the report (skipped if absent)")
        ->capture_default_str();
    app.add_option("--design", design, "the level author's notes: names and roles for the report (skipped if absent)")
        ->capture_default_str();
    app.add_flag("--prove", prove, "only check that every level is won in at least one of its runs; exit 1 if not");
    // Leaves the function here for --help and for bad options, with the status the library
    // chooses.
    CLI11_PARSE(app, argc, argv);
    if (runs == 0) runs = prove ? tools::runs::kProofCount : tools::runs::kReportCount;
    if (firstRun < 0) firstRun = prove ? tools::runs::kProofFirst : tools::runs::kReportFirst;
    if (botChoice.empty()) botChoice = prove ? "player" : "both";
    // Filled in the order of `kBots`, not of the option, so the player-like bot comes first when
    // both play.
    std::vector<std::string> bots;
    for (const char* b : kBots)
        if (botChoice == "both" || botChoice == b) bots.push_back(b);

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
    // Limits the choice to levels the file holds and to the last index with a seed of its own,
    // whichever ends first.
    const int count = std::min(static_cast<int>(data.value().leveldataList.size()), LevelData::kLastOwnSeed + 1);
    const std::optional<std::vector<int>> chosen = tools::parseLevelList(levelList, count, why);
    if (!chosen) {
        std::fprintf(stderr, "--levels: %s\n", why.c_str());
        return 2;
    }
    const std::vector<int>& indices = *chosen;
    // Each level is described before any game starts, so a bad seed ends the check at once instead
    // of after many runs. The cap and both outputs look levels up here later and rely on an entry
    // for each chosen index.
    std::map<int, LevelInfo> infos;
    for (const int i : indices) {
        const std::optional<LevelInfo> info = describeLevel(data.value(), i, why);
        if (!info) {
            std::fprintf(stderr, "level index %d: %s\n", i, why.c_str());
            return 1;
        }
        infos[i] = *info;
    }

    // Declared before the pool, so it is destroyed after it and the folder object outlives the
    // runs.
    const tools::ScratchFolder scratch("nv-level-check");
    if (scratch.path().empty()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 2;
    }
    // Stays empty when the game's own level file is played; the pool then sets no resource folder.
    std::optional<fs::path> resources;
    if (!levelsFile.empty()) {
        // The game reads its level file from the folder NV_RESOURCES names.
        resources = scratch.path() / "resources";
        std::error_code ec;
        fs::create_directories(*resources, ec);
        // The copy gets the name the game looks for, whatever the given file is called. Its error
        // also covers a folder that could not be made, since the copy into it fails then.
        fs::copy_file(filePath, *resources / (std::string(SaveData::kResourceName) + ".json"), ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy the level file: %s\n", ec.message().c_str());
            return 2;
        }
    }

    // Room for one continue too (it moves the field back up a step and clears three rows), and for the volleys
    // played again after a take-back.
    const auto capFor = [&](int level) {
        // A top brick in row 8 gives 8 + 3 + 2 + 4 + 2 = 19 volleys, and --volleys can only lower
        // that. The cap keeps a run from going on without end, and one set too low would leave
        // winnable runs unfinished.
        return std::min(volleys,
                        infos[level].topBrickRow + kVolleysPastTopRow + 2 + kContinueVolleys + kTakeBackVolleys);
    };
    std::deque<Job> pending;
    for (const std::string& bot : bots)
        for (const int i : indices) {
            // Proving starts with a single run per level and bot; the callback below adds the next
            // one only when it is needed. A report queues the full number at once and adds
            // nothing.
            if (prove)
                pending.push_back({bot, i, firstRun, capFor(i)});
            else
                for (int k = 0; k < runs; ++k) pending.push_back({bot, i, firstRun + k, capFor(i)});
        }
    GamePool pool(gamePath, scratch.path(), resources, jobs, timeout);
    const auto started = Clock::now();
    // With first run 100 and 5 runs, a lost run 100 leads to 101 and so on up to 104, and a win
    // ends the series early. A level thus has at most one run per bot under way while proving.
    std::vector<RunResult> all = pool.play(pending, [&](const RunResult& r) -> std::optional<Job> {
        // Proving stops at a level's first win without a continue; a crash is never retried away.
        if (prove && !wonByPlay(r) && r.outcome != Outcome::Failed && r.run + 1 < firstRun + runs)
            return Job{r.bot, r.level, r.run + 1, capFor(r.level)};
        return std::nullopt;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    // By bot, then by level, each level's runs in order.
    std::map<std::string, std::map<int, std::vector<RunResult>>> byBot;
    // Copies each result and leaves `all` complete, as its size is printed at the end. The outer
    // map sorts bots by name, so the results file lists the planner before the player; the report
    // goes by `bots` instead.
    for (RunResult& r : all) byBot[r.bot][r.level].push_back(r);
    for (auto& [bot, levels] : byBot)
        for (auto& [level, rs] : levels)
            std::sort(rs.begin(), rs.end(), [](const RunResult& a, const RunResult& b) { return a.run < b.run; });

    // Written for --prove as well as for a report, and before either, so the raw runs are kept
    // even if a level turns out not to be proven.
    if (!results.empty()) {
        std::string tsv =
            "# index\trun\tseed\tscreen\tresult\tvolleys\tstars\tscore\tballs\tfingerprint\tbot\tcontinues\tpowerups\n";
        for (const auto& [bot, levels] : byBot)
            for (const auto& [level, rs] : levels)
                for (const RunResult& r : rs) {
                    const Screen s = screenOf(r.run);
                    // The level is the zero-based index. The result is the game's own word, so a
                    // win after a continue reads "won" here; the continues column is needed to
                    // count it as the report does. Columns must match the heading line above.
                    tsv += fmt::format("{}\t{}\t{}\t{}x{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", r.level, r.run,
                                       seedOf(r.run), s.width, s.height, outcomeWord(r.outcome), r.volleys, r.stars,
                                       r.score, infos[level].balls, infos[level].fingerprint, r.bot, r.continues,
                                       r.powerUps);
                }
        if (!tools::writeAtomically(results, tsv)) return 2;
    }

    if (prove) {
        int unproven = 0;
        // Counts each pair of level and bot that was checked, whether or not a win was found;
        // `unproven` holds the ones without.
        size_t levelsProved = 0;
        for (const auto& [bot, levels] : byBot)
            for (const auto& [level, rs] : levels) {
                ++levelsProved;
                // The runs are in order, so this finds the lowest winning run number, which can be
                // used to replay the win.
                const auto win = std::find_if(rs.begin(), rs.end(), wonByPlay);
                if (win != rs.end()) {
                    std::printf("level index %d, %s: won on run %d (%d volleys)\n", level, bot.c_str(), win->run,
                                win->volleys);
                    continue;
                }
                ++unproven;
                // Lists each attempt with its outcome and marks wins that needed a continue, which
                // would otherwise look like a contradiction to NOT WON.
                std::string tried;
                for (const RunResult& r : rs)
                    tried += fmt::format("{}run {} {}{}{}", tried.empty() ? "" : ", ", r.run, outcomeWord(r.outcome),
                                         r.continues > 0 ? " after a continue" : "",
                                         r.problem.empty() ? "" : " (" + r.problem + ")");
                std::printf("level index %d, %s: NOT WON in %zu runs: %s\n", level, bot.c_str(), rs.size(),
                            tried.c_str());
            }
        std::printf("%zu levels, %d not proven winnable, %.1f s\n", levelsProved, unproven, seconds);
        return unproven ? 1 : 0;
    }

    Report rep;
    // Keeps just the file name, so the report reads the same whichever folder the check was run
    // from.
    rep.levelFile = levelsFile.empty() ? "resources/" + filePath.filename().string() : filePath.filename().string();
    rep.firstRun = firstRun;
    rep.runsPerLevel = runs;
    rep.volleyCap = volleys;
    // A missing notes file is no error: names, roles and targets become "-", and no level is
    // treated as a breather.
    if (!design.empty() && fs::exists(design)) rep.notes = readDesignNotes(design);
    if (!history.empty() && fs::exists(history)) {
        const std::optional<std::string> text = tools::readTextFile(history);
        if (!text) {
            std::fprintf(stderr, "cannot read %s\n", history.c_str());
            return 2;
        }
        rep.history = *text;
    }
    // Uses the same order as the statistics below, which is what ties `levels[i]` to `stats[i]`.
    for (const int i : indices) rep.levels.push_back(infos[i]);
    for (const std::string& bot : bots) {
        BotReport b;
        b.bot = bot;
        for (const int i : indices) {
            // The runs were sorted above, so the problem that `statsOf` keeps is that of the
            // lowest failed run number, the same on each execution.
            b.stats.push_back(statsOf(byBot[bot][i]));
            const LevelStats& st = b.stats.back();
            // The formatted string is a temporary that lives until `printf` returns, so its
            // pointer is still good during the call.
            std::printf("level index %2d, %s: won %2d of %2d%s\n", i, bot.c_str(), st.wins, st.runs,
                        st.failed ? fmt::format(" ({} did not finish: {})", st.failed, st.problem).c_str() : "");
        }
        rep.bots.push_back(std::move(b));
    }
    std::printf("%zu runs in %.1f s\n", all.size(), seconds);
    // With "-" nothing is written, and the printed lines are then the only summary. A failed write
    // ends with status 2, since the report is the purpose of the run.
    if (out != "-" && !tools::writeAtomically(out, markdown(rep))) return 2;
    return 0;
}

}  // namespace
}  // namespace nv

int main(int argc, char** argv) { return nv::run(argc, argv); }
