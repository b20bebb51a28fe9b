// Writes the level data file from the level set drawn in tools/level_drawings.txt: one drawn
// layout per level, with the ball count of its place in the set and a brick health measured
// for it. --tune plays candidate healths with the level check until, per level, the
// player-like bot wins just the share of runs that the level's place in the ramp asks for;
// tools/level_design.tsv keeps what was measured, so a plain rerun writes the same file.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "common/level_drawings.hpp"
#include "common/level_fingerprint.hpp"
#include "common/level_list.hpp"
#include "common/run_ranges.hpp"
#include "common/scratch_folder.hpp"
#include "common/tool_files.hpp"
#include "common/tool_tables.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_data.hpp"
#include "game/tile_code.hpp"
#include "game/tile_layout.hpp"

extern char** environ;

namespace nv {
namespace {

namespace fs = std::filesystem;
using tools::LevelRole;

constexpr int kCols = TileLayout::kRowCells;
constexpr int kLevels = LevelData::kLastOwnSeed + 1;  // later indices replay seeds 65 to 99
constexpr int kFieldRows = TileLayout::kLevelCells / kCols;
constexpr int kVisibleRows = 7;  // rows 0 to 6 lie below the reveal line when a level starts

// The level set, read from the drawings file once at start, before anything builds a level.
std::vector<tools::LevelDrawing> drawings;

const tools::LevelDrawing& drawing(int index) { return drawings[static_cast<size_t>(index)]; }

constexpr int kTutorialBalls = 8;  // plenty: the first level teaches the aim, not the count

// The health of a plain brick ("#") on level `index` at health scale 1, before its row's rise.
double baseHealth(int index, LevelRole role) {
    // The lessons keep small round numbers so the lesson, not the counting, is the point.
    static constexpr std::array<int, 11> kLessons{2, 2, 3, 3, 4, 4, 3, 5, 5, 6, 6};
    if (index < static_cast<int>(kLessons.size())) return kLessons[static_cast<size_t>(index)];
    const double ramp = 5 + 0.8 * (index - 10);  // about 6 at level index 11, 76 at 99
    return role == LevelRole::Breather ? ramp * 0.7 : ramp;
}

// The balls a level starts with: about 3% more with every level, so neighbours never differ by
// much, and a few more on big levels. How hard a level is comes from its bricks' health.
int rampBalls(int index, LevelRole role) {
    if (role == LevelRole::Tutorial) return kTutorialBalls;
    const double balls = 6 * std::pow(1.0307, index);  // 6 on the first levels, about 120 on the last
    return static_cast<int>(std::lround(role == LevelRole::Boss ? balls * 1.15 : balls));
}

// How much stronger the top row of a level is than its bottom row: upper rows arrive later,
// when the plus tiles have added balls.
double rise(LevelRole role) {
    switch (role) {
        case LevelRole::Tutorial:
        case LevelRole::Lesson:
            return 0;
        case LevelRole::Breather:
            return 0.2;
        case LevelRole::Boss:
            return 0.4;
        case LevelRole::Normal:
            return 0.3;
    }
    return 0.3;
}

constexpr int kLastLesson = 10;  // levels up to this index teach; a breather among them is played as one

bool inLessons(int index) { return index <= kLastLesson; }

// The share of runs the player-like bot must win: nearly every run of the lessons, then
// falling steadily to the end of the set, a little lower on the big levels. A breather is
// clearly easier than the levels before it.
double targetRate(int index) {
    constexpr double kLessons = 0.93, kFirst = 0.9, kLast = 0.5, kBreatherLift = 0.18, kMost = 0.98;
    const LevelRole role = drawing(index).role;
    if (role == LevelRole::Breather) {
        double before = 0;
        int n = 0;
        for (int k = std::max(0, index - 5); k < index; ++k, ++n) before += targetRate(k);
        return std::min(kMost, before / std::max(1, n) + kBreatherLift);
    }
    if (inLessons(index)) return kLessons;
    const double t = kFirst - (kFirst - kLast) * (index - kLastLesson - 1) / double(kLevels - 1 - kLastLesson - 1);
    return role == LevelRole::Boss ? t - 0.05 : t;
}

bool isLesson(LevelRole role) { return role == LevelRole::Tutorial || role == LevelRole::Lesson; }

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Built {
    std::vector<TilePair> pairs;  // reading order, gap rows included
    std::string cells;            // the seed without its ball count
    int bricks = 0;
    long health = 0;
    int filled = 0;    // cells that hold anything
    int specials = 0;  // exploding bricks and tiles
};

// The level's pairs with every brick's health multiplied by `scale`, or why the drawing is not a level.
std::optional<Built> build(int index, double scale, std::string& why) {
    const tools::LevelDrawing& d = drawing(index);
    const std::vector<std::string>& rows = d.rows;  // whole rows of the legend's cells, as read
    if (d.gap < 0 || d.gap >= kVisibleRows || static_cast<int>(rows.size()) + d.gap > kFieldRows) {
        why = fmt::format("{} rows over {} empty ones do not fit the field's {} rows with bricks in sight", rows.size(),
                          d.gap, kFieldRows);
        return std::nullopt;
    }
    const double base = baseHealth(index, d.role) * scale;
    const int type = TileCode::kBrick + index % TileCode::kLastBrickVariant;  // the five brick templates in turn
    Built b;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        const bool symmetric = std::equal(row.begin(), row.end(), row.rbegin());
        const int fromBottom = static_cast<int>(rows.size() - 1 - r);
        const double lift = 1 + rise(d.role) * fromBottom / std::max<double>(1, double(rows.size()) - 1);
        for (int c = 0; c < kCols; ++c) {
            const char ch = row[static_cast<size_t>(c)];
            // A symmetric row gets symmetric numbers, so a drawn shape reads as drawn.
            const int col = symmetric ? std::min(c, kCols - 1 - c) : c;
            const uint64_t h = mix((uint64_t(index) << 32) ^ (uint64_t(r) << 8) ^ uint64_t(col));
            const double jitter = isLesson(d.role) ? 1.0 : 0.85 + 0.3 * double(h % 1001) / 1000.0;  // +-15%
            const auto health = [&](double tier) {
                return std::max(1, static_cast<int>(std::lround(base * tier * lift * jitter)));
            };
            TilePair p;
            switch (ch) {
                case '.':
                    break;
                case 'o':
                    p = {type, health(0.5)};
                    break;
                case '#':
                    p = {type, health(1.0)};
                    break;
                case 'O':
                    p = {type, health(1.5)};
                    break;
                case '@':
                    p = {type, health(2.0)};
                    break;
                case '^':
                    p = {TileCode::kExploding, TileCode::explodingCode(health(0.75), true, false)};
                    break;
                case '>':
                    p = {TileCode::kExploding, TileCode::explodingCode(health(0.75), false, false)};
                    break;
                case 'X':
                    p = {TileCode::kExploding, TileCode::explodingCode(health(0.75), false, true)};
                    break;
                case '+':
                    p = {TileCode::kPlusOne, 0};
                    break;
                case '*':
                    p = {TileCode::kPlusTwo, 0};
                    break;
                case 'L':
                    p = {TileCode::kLauncher, 0};
                    break;
                case '|':
                    p = {TileCode::kLightning, 0};
                    break;
                case '-':
                    p = {TileCode::kLightning, 1};
                    break;
                case 'x':
                    p = {TileCode::kLightning, 2};
                    break;
                default:
                    why = fmt::format("row {} holds '{}', which is no cell of the legend", r + 1, ch);
                    return std::nullopt;
            }
            const TileTraits traits = TileCode::describe(p.type, p.health);
            if (traits.countsAsBrick) {
                ++b.bricks;
                b.health += traits.health;
            }
            if (p.type != TileCode::kEmpty) ++b.filled;
            if (p.type >= TileCode::kExploding) ++b.specials;
            b.pairs.push_back(p);
        }
    }
    b.pairs.insert(b.pairs.end(), static_cast<size_t>(d.gap * kCols), TilePair{});
    if (b.bricks == 0) {
        why = "the level has no brick";
        return std::nullopt;
    }
    // Special cells stay a small share of the field, so they read as events, not as the level.
    if (b.specials * 8 > b.filled) {
        why = fmt::format("{} special cells among {} filled ones: at most one in eight may be special", b.specials,
                          b.filled);
        return std::nullopt;
    }
    b.cells = LevelCreatorFormat::formatPairs(b.pairs);
    return b;
}

// Everything a measurement of the level depends on apart from the measured knobs (its cells at
// health scale 1 stand for its drawing and health rules): a change to any of it makes the
// measurement stale.
std::string designKey(int index) {
    std::string why;
    const std::optional<Built> b = build(index, 1.0, why);
    const LevelRole role = drawing(index).role;
    return tools::fingerprintOf(
        fmt::format("{}|{}|{:.4f}", b ? b->cells : why, rampBalls(index, role), targetRate(index)));
}

// What the measurements found for one level: the health scale at which the player-like bot
// wins the level's target share of runs with the level's ball count.
struct Tuning {
    std::string key;         // designKey() when measured
    double healthScale = 1;  // at the shipped ball count
    std::string wins;        // wins of the runs at the shipped setting, "w/r"
};

std::map<int, Tuning> readTuning(const fs::path& path) {
    namespace col = tools::design_column;
    std::map<int, Tuning> out;
    for (const std::vector<std::string>& f : tools::readTabSeparated(path)) {
        if (f.size() < col::kCount) continue;
        const int index = std::atoi(f[col::kIndex].c_str());
        Tuning t{f[col::kDesignKey], std::atof(f[col::kHealthScale].c_str()), f[col::kWins]};
        if (index < 0 || index >= kLevels || !(t.healthScale > 0)) continue;
        out[index] = t;
    }
    return out;
}

// One level as it will be written.
struct Level {
    Built built;
    int balls = 0;
};

LevelData levelData(const std::vector<Level>& levels) {
    LevelData data;
    for (const Level& l : levels)
        data.leveldataList.emplace_back(LevelCreatorFormat::withBallCount(l.built.cells, l.balls));
    return data;
}

// Every seed must read back as written: whole rows, no repair, bricks to break, balls to throw.
bool readsBack(const std::string& text, const std::vector<Level>& levels) {
    const LevelResult<LevelData> data = LevelData::fromJson(text);
    if (!data || data.value().leveldataList.size() != levels.size()) return false;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelResult<ParsedSeed> parsed = data.value().leveldataList[i].parse();
        if (!parsed) {
            std::fprintf(stderr, "level index %zu: %s\n", i, parsed.error().message.c_str());
            return false;
        }
        const ParsedSeed& s = parsed.value();
        if (s.repaired || s.pairs != levels[i].built.pairs || s.ballCount != levels[i].balls || s.ballCount < 1) {
            std::fprintf(stderr, "level index %zu: the seed does not read back as written\n", i);
            return false;
        }
    }
    return true;
}

std::string designTable(const std::vector<Level>& levels, const std::map<int, Tuning>& tuning) {
    std::string s =
        "# Written by tools/level_author.cpp --tune. Per level: its design, the balls it ships with, the\n"
        "# health scale at which the player-like bot wins the level's target share of runs, and the wins of\n"
        "# the author's own runs at that setting (tools/level_check.cpp plays the runs). The author reuses\n"
        "# a measurement while the level's design key is unchanged; the level check reads the names.\n"
        "# index\tname\trole\tfingerprint\tdesign key\tballs\thealth scale\ttarget\twins\n";
    for (int i = 0; i < kLevels; ++i) {
        const tools::LevelDrawing& d = drawing(i);
        const auto t = tuning.find(i);
        const bool measured = t != tuning.end();
        s += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{:.2f}\t{}\n", i, d.name, tools::roleName(d.role),
                         tools::fingerprintOf(levels[size_t(i)].built.cells), measured ? t->second.key : "-",
                         levels[size_t(i)].balls, measured ? fmt::format("{}", t->second.healthScale) : "-",
                         targetRate(i), measured ? t->second.wins : "-");
    }
    return s;
}

// Runs a program with a fixed argument vector (no shell) and returns its exit status.
int runProgram(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Measured {
    int runs = 0;
    int wins = 0;
};

std::map<int, Measured> readResults(const fs::path& path) {
    namespace col = tools::result_column;
    std::map<int, Measured> out;
    for (const std::vector<std::string>& f : tools::readTabSeparated(path)) {
        if (f.size() <= col::kResult) continue;
        Measured& m = out[std::atoi(f[col::kIndex].c_str())];
        ++m.runs;
        // As the level check counts: a win after a continue is not the level's; a win with power-ups the bot
        // bought from the run's coins is.
        const bool continued = f.size() > col::kContinues && std::atoi(f[col::kContinues].c_str()) > 0;
        m.wins += f[col::kResult] == "won" && !continued;
    }
    return out;
}

// One measurement of a level at one setting.
struct Sample {
    double value = 0;
    Measured measured;
};

// A bisection for one level: `easy` is the knob setting known to pass (the bot wins often
// enough), `hard` one known to fail; the answer is the passing end once the two are close.
struct Search {
    std::optional<double> easy;
    std::optional<double> hard;
    double candidate = 1;
    std::vector<Sample> samples;
};

struct TuneOptions {
    fs::path check;
    fs::path scratch;
    int runs = 24;
    int jobs = 8;
    // Each round of a search plays runs of its own, so the curve fitted through the rounds sees
    // many screens; the last measurement plays the first runs of the author's range.
    int nextRun = tools::runs::kTuneFirst + 1000;
};

// How a knob acts on a level: what it builds and how to step it.
struct Knob {
    const char* what;
    std::function<Level(int index, double value)> level;
    // The next value to try past `from`, towards easier (true) or harder; none at the end of the range.
    std::function<std::optional<double>(double from, bool easier)> step;
    std::function<bool(const Search&)> close;
    // A value between the passing and the failing one.
    std::function<double(double easy, double hard)> between;
};

bool reachesTarget(int index, const Measured& m) {
    const double rate = double(m.wins) / std::max(1, m.runs);
    return rate >= targetRate(index) - 1e-9;
}

// Plays `candidate` with the level check's player-like bot: every level of `which` on runs firstRun to
// firstRun + o.runs - 1, all of them inside the author's own range.
std::optional<std::map<int, Measured>> measure(const TuneOptions& o, const std::vector<Level>& candidate,
                                               const std::string& which, const std::string& label, int firstRun) {
    if (firstRun < tools::runs::kTuneFirst || firstRun + o.runs > tools::runs::kTuneEnd) {
        std::fprintf(stderr, "runs %d to %d are not the author's to tune on\n", firstRun, firstRun + o.runs - 1);
        return std::nullopt;
    }
    const fs::path file = o.scratch / "Type_2.json";
    const fs::path results = o.scratch / "results.tsv";
    if (!tools::writeAtomically(file, levelData(candidate).toJson())) return std::nullopt;
    std::printf("%s: levels %s\n", label.c_str(), which.c_str());
    std::fflush(stdout);
    const int rc = runProgram({o.check.string(), "--bot", "player", "--levels-file", file.string(), "--levels", which,
                               "--first-run", std::to_string(firstRun), "--runs", std::to_string(o.runs), "--jobs",
                               std::to_string(o.jobs), "--out", "-", "--results", results.string()});
    if (rc != 0) {
        std::fprintf(stderr, "the level check failed (status %d)\n", rc);
        return std::nullopt;
    }
    return readResults(results);
}

// Measures candidate settings of every level in `searches`, round after round, until each
// search has closed in on the setting at which the level stops reaching its target.
bool bisect(TuneOptions& o, const Knob& knob, std::map<int, Search>& searches, const std::vector<Level>& rest) {
    for (int round = 1;; ++round) {
        std::string active;
        std::vector<Level> candidate = rest;
        for (auto& [i, s] : searches) {
            if (knob.close(s)) continue;
            active += (active.empty() ? "" : ",") + std::to_string(i);
            candidate[size_t(i)] = knob.level(i, s.candidate);
        }
        if (active.empty()) return true;
        const std::optional<std::map<int, Measured>> measured =
            measure(o, candidate, active, fmt::format("{}, round {}", knob.what, round), o.nextRun);
        o.nextRun += o.runs;
        if (!measured) return false;
        for (auto& [i, s] : searches) {
            if (knob.close(s)) continue;
            const auto m = measured->find(i);
            if (m == measured->end()) {
                std::fprintf(stderr, "the level check reported nothing for level index %d\n", i);
                return false;
            }
            s.samples.push_back({s.candidate, m->second});
            if (reachesTarget(i, m->second))
                s.easy = s.candidate;
            else
                s.hard = s.candidate;
            if (knob.close(s)) continue;
            std::optional<double> next;
            if (!s.hard)
                next = knob.step(s.candidate, false);
            else if (!s.easy)
                next = knob.step(s.candidate, true);
            else
                next = knob.between(*s.easy, *s.hard);
            if (!next) {
                // The end of the range: the level keeps it and the report shows what it wins there; its
                // drawing or its place needs a change.
                std::fprintf(stderr, "level index %d: no %s within range meets its target; keeping %g\n", i, knob.what,
                             s.candidate);
                s.easy = s.hard = s.candidate;
                continue;
            }
            s.candidate = *next;
        }
    }
}

// The health scale at which the bot's chance to win is `target`, from every sample of the
// search: a logistic curve over the logarithm of the scale, fitted by Newton's method. A single
// round of runs is noisy, and the bisection's last passing round is a lucky one more often than
// not; the curve through all rounds is not. None when the samples do not show wins falling as
// the health rises.
std::optional<double> fittedScale(const std::vector<Sample>& samples, double target, double centre) {
    double a = 0, b = 0;
    constexpr double kRidge = 0.01;  // keeps the curve finite when the samples split cleanly
    for (int iteration = 0; iteration < 100; ++iteration) {
        double ga = -kRidge * a, gb = -kRidge * b, haa = kRidge, hab = 0, hbb = kRidge;
        for (const Sample& s : samples) {
            const double x = std::log(s.value / centre);
            const double p = 1 / (1 + std::exp(-(a + b * x)));
            const double miss = s.measured.wins - s.measured.runs * p;
            const double w = s.measured.runs * p * (1 - p);
            ga += miss;
            gb += miss * x;
            haa += w;
            hab += w * x;
            hbb += w * x * x;
        }
        const double det = haa * hbb - hab * hab;
        if (!(det > 0)) return std::nullopt;
        const double da = (hbb * ga - hab * gb) / det;
        const double db = (haa * gb - hab * ga) / det;
        a += da;
        b += db;
        if (std::abs(da) + std::abs(db) < 1e-10) break;
    }
    if (!(b < 0)) return std::nullopt;
    double lo = samples.front().value, hi = lo;
    for (const Sample& s : samples) {
        lo = std::min(lo, s.value);
        hi = std::max(hi, s.value);
    }
    const double x = (std::log(target / (1 - target)) - a) / b;
    return std::clamp(centre * std::exp(x), lo, hi);  // no guessing beyond what was played
}

constexpr double kLeastScale = 1 / 64.0;  // at this scale nearly every brick is down to 1 health
constexpr double kMostScale = 64;

bool tune(TuneOptions& o, const std::vector<int>& levels, std::vector<Level>& shipped, std::map<int, Tuning>& tuning) {
    const auto build1 = [](int i, double scale) {
        std::string why;
        return *build(i, scale, why);  // every design built once before tuning starts
    };
    // The health scale at the level's ball count.
    Knob scale{"health scale",
               [&](int i, double value) {
                   return Level{build1(i, value), rampBalls(i, drawing(i).role)};
               },
               [](double from, bool easier) -> std::optional<double> {
                   if (easier)
                       return from <= kLeastScale ? std::nullopt
                                                  : std::optional<double>(std::max(kLeastScale, from / 1.6));
                   return from >= kMostScale ? std::nullopt : std::optional<double>(std::min(kMostScale, from * 1.6));
               },
               [](const Search& s) { return s.easy && s.hard && *s.hard / *s.easy <= 1.05; },
               [](double easy, double hard) { return std::sqrt(easy * hard); }};
    std::map<int, Search> searches;
    for (const int i : levels) {
        Search s;
        // An earlier measurement is the best first guess, stale or not.
        s.candidate = tuning.count(i) ? tuning[i].healthScale : 1.0;
        searches[i] = s;
    }
    if (!bisect(o, scale, searches, shipped)) return false;
    for (auto& [i, s] : searches) {
        tuning[i].healthScale =
            *s.easy == *s.hard ? *s.easy
                               : fittedScale(s.samples, targetRate(i), std::sqrt(*s.easy * *s.hard)).value_or(*s.easy);
        shipped[size_t(i)] = Level{build1(i, tuning[i].healthScale), rampBalls(i, drawing(i).role)};
    }

    // Last, every level as it will ship, so the file records what its setting won on the author's runs.
    std::string which;
    for (const int i : levels) which += (which.empty() ? "" : ",") + std::to_string(i);
    const std::optional<std::map<int, Measured>> measured =
        measure(o, shipped, which, "as shipped", tools::runs::kTuneFirst);
    if (!measured) return false;
    for (const int i : levels) {
        const auto m = measured->find(i);
        if (m == measured->end()) return false;
        tuning[i].wins = fmt::format("{}/{}", m->second.wins, m->second.runs);
        tuning[i].key = designKey(i);
    }
    return true;
}

// The level as a grid of its cells' numbers, for a designer's eye.
void show(int index, const Level& l) {
    const tools::LevelDrawing& d = drawing(index);
    std::printf("level index %d \"%s\" (%s): %d bricks, health %ld, %d balls\n", index, d.name.c_str(),
                tools::roleName(d.role), l.built.bricks, l.built.health, l.balls);
    for (size_t r = 0; r * kCols < l.built.pairs.size(); ++r) {
        std::string line;
        for (int c = 0; c < kCols; ++c) {
            const TilePair& p = l.built.pairs[r * kCols + size_t(c)];
            const TileTraits s = TileCode::describe(p.type, p.health);
            std::string cell;
            switch (s.kind) {
                case TileKind::Empty:
                    cell = ".";
                    break;
                case TileKind::Brick:
                    cell = std::to_string(s.health);
                    break;
                case TileKind::ExplodingBrick:
                    cell = std::string(s.explosiveDouble ? "X" : s.directionUp ? "^" : ">") + std::to_string(s.health);
                    break;
                case TileKind::LauncherTile:
                    cell = "L";
                    break;
                case TileKind::LightningTile:
                    cell = p.health == 0 ? "|" : p.health == 1 ? "-" : "x";
                    break;
                case TileKind::PlusOneBall:
                    cell = "+1";
                    break;
                case TileKind::PlusTwoBalls:
                    cell = "+2";
                    break;
            }
            line += fmt::format("{:>5}", cell);
        }
        std::printf("%s\n", line.c_str());
    }
}

// Reads the level set into `drawings`; false, with the file and line of the fault on stderr,
// when the file is unreadable, malformed or not the whole set.
bool readDrawings(const fs::path& path) {
    const std::optional<std::string> text = tools::readTextFile(path);
    if (!text) {
        std::fprintf(stderr, "cannot read the level drawings %s\n", path.string().c_str());
        return false;
    }
    tools::DrawingError error;
    std::optional<std::vector<tools::LevelDrawing>> read = tools::parseLevelDrawings(*text, error);
    if (!read) {
        std::fprintf(stderr, "%s:%d: %s\n", path.string().c_str(), error.line, error.message.c_str());
        return false;
    }
    if (read->size() != size_t(kLevels)) {
        const int line = read->size() > size_t(kLevels) ? (*read)[size_t(kLevels)].line : read->back().line;
        std::fprintf(stderr, "%s:%d: the file draws %zu levels; the level set has %d\n", path.string().c_str(), line,
                     read->size(), kLevels);
        return false;
    }
    drawings = std::move(*read);
    for (int i = 0; i < kLevels; ++i) {
        std::string why;
        if (!build(i, 1.0, why)) {
            std::fprintf(stderr, "%s:%d: level \"%s\" (index %d): %s\n", path.string().c_str(), drawing(i).line,
                         drawing(i).name.c_str(), i, why.c_str());
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    CLI::App app{"Writes the level data file from the drawn level set."};
    std::string out = "resources/Type_2.json";
    std::string drawingFile = "tools/level_drawings.txt";
    std::string designFile = "tools/level_design.tsv";
    std::string check, levelList;
    bool tuneLevels = false;
    int runs = 24, jobs = 8;
    std::vector<int> shown;
    app.add_option("--out", out, "level data file to write")->capture_default_str();
    app.add_option("--drawings", drawingFile, "the level set as drawn")->capture_default_str();
    app.add_option("--design", designFile, "measurements to read (and, with --tune, to write)")->capture_default_str();
    app.add_flag("--tune", tuneLevels, "measure ball counts and health with the level check");
    app.add_option("--check", check, "the level_check program (default: the one beside this tool)");
    app.add_option("--levels", levelList,
                   "with --tune: these level indices, such as 3,7,40-49 (default: the unmeasured)");
    app.add_option("--runs", runs, "with --tune: runs per measurement")
        ->check(CLI::Range(3, 96))
        ->capture_default_str();
    app.add_option("--jobs", jobs, "with --tune: game processes at once")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--show", shown, "print these levels as grids of numbers")->check(CLI::Range(0, kLevels - 1));
    CLI11_PARSE(app, argc, argv);

    if (!readDrawings(drawingFile)) return 1;

    std::map<int, Tuning> tuning = readTuning(designFile);
    std::vector<Level> levels(kLevels);
    std::vector<int> stale;
    for (int i = 0; i < kLevels; ++i) {
        std::string why;
        const auto t = tuning.find(i);
        const LevelRole role = drawing(i).role;
        if (role == LevelRole::Tutorial) {
            levels[size_t(i)] = {*build(i, 1.0, why), rampBalls(i, role)};
        } else if (t != tuning.end() && t->second.key == designKey(i)) {
            levels[size_t(i)] = {*build(i, t->second.healthScale, why), rampBalls(i, role)};
        } else {
            levels[size_t(i)] = {*build(i, t != tuning.end() ? t->second.healthScale : 1.0, why), rampBalls(i, role)};
            stale.push_back(i);
        }
    }

    if (tuneLevels) {
        TuneOptions o;
        o.check = check.empty() ? tools::besideSelf(argv[0], "level_check") : fs::path(check);
        o.runs = runs;
        o.jobs = jobs;
        std::vector<int> chosen = stale;
        if (!levelList.empty()) {
            std::string why;
            const std::optional<std::vector<int>> list = tools::parseLevelList(levelList, kLevels, why);
            if (!list) {
                std::fprintf(stderr, "--levels: %s\n", why.c_str());
                return 2;
            }
            // The tutorial keeps its fixed ball count; there is nothing to measure.
            chosen.clear();
            for (const int i : *list)
                if (drawing(i).role != LevelRole::Tutorial) chosen.push_back(i);
        }
        const tools::ScratchFolder scratch("nv-level-author");
        if (scratch.path().empty()) {
            std::fprintf(stderr, "cannot make a scratch folder\n");
            return 2;
        }
        o.scratch = scratch.path();
        if (!tune(o, chosen, levels, tuning)) return 1;
        std::erase_if(stale, [&](int i) { return tuning[i].key == designKey(i); });
        if (!tools::writeAtomically(designFile, designTable(levels, tuning))) return 1;
    }

    for (const int i : shown) show(i, levels[size_t(i)]);

    const std::string text = levelData(levels).toJson();
    if (!readsBack(text, levels)) {
        std::fprintf(stderr, "level data failed its read-back check; nothing written\n");
        return 1;
    }
    if (!tools::writeAtomically(out, text)) return 1;
    std::printf("wrote %d level seeds to %s\n", kLevels, out.c_str());
    if (!stale.empty()) {
        std::string list;
        for (const int i : stale) list += (list.empty() ? "" : ",") + std::to_string(i);
        std::printf("not measured yet, so their healths are guesses: level indices %s (run with --tune)\n",
                    list.c_str());
    }
    return 0;
}

}  // namespace
}  // namespace nv

int main(int argc, char** argv) { return nv::run(argc, argv); }
