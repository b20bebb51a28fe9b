/*
 * Turns the JSON output of benchmark programs into rows of budgets with a measured figure and a
 * verdict. readBenchJson adds the samples of one file to runs and may be called for several files;
 * settle then reduces the samples to one figure per benchmark and clears runs; budgetRows and
 * markdownTable read only the settled results. So settle has to run after the last file and before
 * the rows are built. Figures are held in microseconds, and rows with a limit in milliseconds
 * divide by 1000.
 */
#include "common/bench_budgets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

namespace nv::tools {

namespace {

using Json = nlohmann::json;

// Counts that a budget wants at zero: the worst repetition is the figure, not the median.
const std::set<std::string> kWorstCounts = {"escaped", "allocs_per_frame", "allocs_per_step", "frames_allocating"};

// Keys of a benchmark entry that are not counters.
const std::set<std::string> kNotCounters = {"name",
                                            "family_index",
                                            "per_family_instance_index",
                                            "run_name",
                                            "run_type",
                                            "repetitions",
                                            "repetition_index",
                                            "threads",
                                            "iterations",
                                            "real_time",
                                            "cpu_time",
                                            "time_unit",
                                            "aggregate_name",
                                            "aggregate_unit",
                                            "error_occurred",
                                            "error_message",
                                            "label"};

// These two counts are also the last part of the benchmark names looked up below, so a changed
// value needs a benchmark run with that many balls.
constexpr int kBudgetBalls = 1000;
constexpr int kMostBalls = 8000;
constexpr double kStepBudgetUs = 60;
constexpr double kBox2DRatio = 100;
// Twice the balls may cost a little more than twice the time (cache, longer lists) and still be linear.
constexpr double kLinearSlack = 1.25;
// The suffix gives the unit, Us or Ms, and limits in both are compared with figures stored in
// microseconds.
constexpr double kFrameBudgetMs = 1;
constexpr int kGpuDrawCalls = 20;
constexpr double kBuildBudgetMs = 0.3;
constexpr double kSoftwareFrameMs = 25;
constexpr double kLevelStartMs = 5;
constexpr double kStartupMs = 150;

// The middle part of the physics benchmark names. Each entry gets its own physics row, in this
// order, and a share of the linear-cost row.
const char* const kFields[] = {"Level", "Lattice", "RandomFill"};

// "BM_PhysicsNodesStep/Level/1000/iterations:500/manual_time" -> "BM_PhysicsNodesStep/Level/1000".
std::string baseName(const std::string& run) {
    std::string out;
    size_t start = 0;
    // The loop runs while start is at most the size, so the part after the last slash is handled
    // too. There find() returns npos, min() cuts it to the size, and the next start lies past the
    // end.
    while (start <= run.size()) {
        const size_t end = std::min(run.find('/', start), run.size());
        const std::string part = run.substr(start, end - start);
        // A part with a colon is taken for a setting such as "iterations:500". An argument that a
        // benchmark names, as in "balls:1000", would be dropped as well, and its runs would merge
        // under one name.
        if (part.find(':') == std::string::npos && part != "manual_time" && part != "real_time") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

double toMicroseconds(double value, const std::string& unit) {
    if (unit == "ns") return value / 1000.0;
    if (unit == "ms") return value * 1000.0;
    if (unit == "s") return value * 1e6;
    // A value with any other unit, "us" included, is taken as microseconds already.
    return value;
}

// Takes its argument by value because it sorts it. An even count averages the two middle values:
// 1, 2, 4, 9 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every value arrives as a double, so formats must use %f-style conversions even for counts, as in
// "%.0f". Values the format does not use are ignored, and text beyond 159 characters is cut off.
std::string format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// Accepts a null figure, so a row can read a counter before it checks whether the benchmark ran.
double counter(const BenchFigure* f, const std::string& name, double fallback = 0) {
    if (!f) return fallback;
    const auto it = f->counters.find(name);
    return it == f->counters.end() ? fallback : it->second;
}

// Judges two conditions together. 40 us against 5000 us for Box2D is 125x and passes; 40 us
// against 3000 us is 75x and misses, although 40 us is under the limit.
BudgetRow physicsRow(const BenchResults& r, const std::string& field) {
    BudgetRow row;
    row.budget = "physics through the nodes, 1000 balls, " + field + " field";
    row.target = format("under %.0f us a step, at least %.0fx faster than Box2D", kStepBudgetUs, kBox2DRatio);
    const BenchFigure* ours = r.find("BM_PhysicsNodesStep/" + field + "/" + std::to_string(kBudgetBalls));
    const BenchFigure* box2d = r.find("BM_Box2DStep/" + field + "/" + std::to_string(kBudgetBalls));
    if (!ours) {
        row.measured = "not run";
        return row;
    }
    // The threads the steps ran on, as the benchmark counted them: a figure that says what made it.
    const double threads = counter(ours, "solver_threads");
    const std::string onThreads = threads <= 0   ? ""
                                  : threads == 1 ? std::string("; 1 thread")
                                                 : format("; %.1f threads on average", threads);
    // Without Box2D only half of the target can be checked, so the time is shown but not judged.
    if (!box2d) {
        row.measured = format("%.1f us; Box2D not built, no ratio", ours->microseconds) + onThreads;
        row.verdict = Verdict::NotMeasured;
        return row;
    }
    const double ratio = box2d->microseconds / ours->microseconds;
    row.measured = format("%.1f us; Box2D %.0f us: %.0fx", ours->microseconds, box2d->microseconds, ratio) + onThreads;
    row.verdict = ours->microseconds < kStepBudgetUs && ratio >= kBox2DRatio ? Verdict::Pass : Verdict::Miss;
    return row;
}

// Goes over every physics figure by name prefix instead of looking up fixed names, so further
// fields and ball counts are included without a change here.
BudgetRow escapeRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "no ball escapes, up to 8000 balls";
    row.target = "0 on every field and count";
    double worst = 0;
    int runs = 0;
    bool reachedMost = false;
    for (const auto& [name, f] : r.figures) {
        if (name.rfind("BM_PhysicsNodesStep/", 0) != 0) continue;
        ++runs;
        worst = std::max(worst, counter(&f, "escaped"));
        reachedMost = reachedMost || counter(&f, "balls") >= kMostBalls;
    }
    // Zero escapes in small runs alone must not pass: at least one run has to report 8000 balls or
    // more.
    if (runs == 0 || !reachedMost) {
        row.measured = "not run";
        return row;
    }
    row.measured = format("%.0f escaped in %.0f runs", worst, runs);
    row.verdict = worst == 0 ? Verdict::Pass : Verdict::Miss;
    return row;
}

BudgetRow linearRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "physics cost linear in balls";
    row.target = format("cost per ball at 8000 within %.2fx of that at 1000", kLinearSlack);
    std::string measured;
    bool all = true, pass = true;
    for (const char* field : kFields) {
        const std::string base = std::string("BM_PhysicsNodesStep/") + field + "/";
        const BenchFigure* at1k = r.find(base + std::to_string(kBudgetBalls));
        const BenchFigure* at8k = r.find(base + std::to_string(kMostBalls));
        if (!at1k || !at8k) {
            all = false;
            continue;
        }
        // Compares the cost per ball. With 50 us at 1000 balls and 480 us at 8000 that is 0.05 and
        // 0.06 us, so k is 1.2 and within the slack.
        const double k = (at8k->microseconds / kMostBalls) / (at1k->microseconds / kBudgetBalls);
        if (!measured.empty()) measured += ", ";
        measured += std::string(field) + format(" %.2fx", k);
        pass = pass && k <= kLinearSlack;
    }
    row.measured = measured.empty() ? "not run" : measured;
    // A field that lacks either run leaves the whole row unjudged, even if another field is over
    // the limit; the ratios that could be computed are still shown.
    row.verdict = !all ? Verdict::NotMeasured : pass ? Verdict::Pass : Verdict::Miss;
    return row;
}

// The verdict rests on the counter full_volley_ms, which the benchmark reports for frames with the
// full number of balls, and not on the benchmark's own time.
BudgetRow frameRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "a frame of play with 1000 balls in flight at time scale 3.5";
    row.target = format("under %.0f ms", kFrameBudgetMs);
    const BenchFigure* full = r.find("BM_PlayFrame_BallsHeldUp");
    const BenchFigure* level = r.find("BM_PlayFrame_FullestLevel");
    const double frames = counter(full, "full_volley_frames");
    if (!full) {
        row.measured = "not run";
        return row;
    }
    if (frames <= 0) {
        // Not the budget's count: the figure at the volley's height is shown, and the budget stays unjudged.
        row.measured = format("no frame had 1000 balls in flight; at the height of %.0f balls %.2f ms over %.0f frames",
                              counter(full, "peak_balls"), counter(full, "peak_ms"), counter(full, "peak_frames"));
        return row;
    }
    const double ms = counter(full, "full_volley_ms");
    row.measured =
        format("%.2f ms over %.0f frames, the slowest %.2f ms", ms, frames, counter(full, "full_volley_worst_ms"));
    // Added separately because format() takes three values at most.
    row.measured += format(" (up to %.0f balls)", counter(full, "peak_balls"));
    if (level) row.measured += format("; a typical frame of the fullest level %.3f ms", level->microseconds / 1000);
    row.verdict = ms < kFrameBudgetMs ? Verdict::Pass : Verdict::Miss;
    return row;
}

BudgetRow allocationRow(const BenchResults& r) {
    BudgetRow row;
    row.budget =
        "heap allocations per frame of play (volley, landings, breaks, pop-ups, slides, grants, endless rows, the "
        "fast slide, the power-ups that put tiles in)";
    row.target = "0";
    std::string measured;
    bool any = false, pass = true;
    for (const char* scene : {"FullestLevel", "BallsHeldUp", "AfterGrants", "EndlessRows", "FastSlide", "AfterClearRow",
                              "AfterExplodingBricks"}) {
        const BenchFigure* f = r.find(std::string("BM_PlayFrame_") + scene);
        // Scenes that did not run are skipped and the row is judged on the others, whereas
        // linearRow needs all its fields.
        if (!f) continue;
        any = true;
        const double per = counter(f, "allocs_per_frame");
        if (!measured.empty()) measured += "; ";
        measured +=
            std::string(scene) + format(" %.3f a frame, %.1f %% of frames", per, 100 * counter(f, "frames_allocating"));
        if (const double frames = counter(f, "frames"); frames > 0) {
            measured += format(" (%.0f frames, %.0f volleys", frames, counter(f, "volleys"));
            // A rare allocation rounds to 0.000 a frame: the count says it is there.
            measured += per > 0 ? format(", %.0f allocations)", per * frames) : std::string(")");
        }
        // Compares with exactly 0, so even an allocation rate too small to show in the printed
        // figure misses the budget.
        pass = pass && per == 0;
    }
    row.measured = any ? measured : "not run";
    row.verdict = !any ? Verdict::NotMeasured : pass ? Verdict::Pass : Verdict::Miss;
    return row;
}

BudgetRow drawCallRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "draw calls of that frame on a GPU renderer";
    row.target = format("at most %.0f", kGpuDrawCalls);
    const BenchFigure* f = r.find("GpuPathSubmit");
    if (!f) {
        row.measured = "not run";
        return row;
    }
    const double calls = counter(f, "batches");
    row.measured = format("%.0f draw calls, %.0f SDL calls in all", calls, counter(f, "sdl_calls"));
    // Only the batches are held to the limit; the total of SDL calls is shown for information.
    row.verdict = calls <= kGpuDrawCalls ? Verdict::Pass : Verdict::Miss;
    return row;
}

BudgetRow buildRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "building that frame's draw";
    row.target = format("under %.1f ms", kBuildBudgetMs);
    const BenchFigure* f = r.find("BuildBatches");
    if (!f) {
        row.measured = "not run";
        return row;
    }
    row.measured = format("%.3f ms, %.0f quads", f->microseconds / 1000, counter(f, "quads"));
    // The figure is divided by 1000 first: 250 us becomes 0.25 ms, which is under 0.3.
    row.verdict = f->microseconds / 1000 < kBuildBudgetMs ? Verdict::Pass : Verdict::Miss;
    return row;
}

BudgetRow softwareRow(const BenchResults& r) {
    BudgetRow row;
    row.budget = "the whole frame on the software renderer at 1080 x 1920";
    row.target = format("under %.0f ms, SDL calls counted", kSoftwareFrameMs);
    const BenchFigure* f = r.find("WholeOffscreenFrame");
    if (!f) {
        row.measured = "not run";
        return row;
    }
    row.measured = format("%.1f ms, %.0f SDL calls, %.0f balls", f->microseconds / 1000, counter(f, "sdl_calls"),
                          counter(f, "balls"));
    row.verdict = f->microseconds / 1000 < kSoftwareFrameMs ? Verdict::Pass : Verdict::Miss;
    return row;
}

// The common form of the budgets that compare a benchmark's own time with one limit. The caller
// gives the limit in milliseconds, and a time equal to it is a miss.
BudgetRow timeRow(const BenchResults& r, const char* budget, const char* name, double limitMs) {
    BudgetRow row;
    row.budget = budget;
    row.target = format("under %.0f ms", limitMs);
    const BenchFigure* f = r.find(name);
    if (!f) {
        row.measured = "not run";
        return row;
    }
    row.measured = format("%.2f ms", f->microseconds / 1000);
    row.verdict = f->microseconds / 1000 < limitMs ? Verdict::Pass : Verdict::Miss;
    return row;
}

}  // namespace

// The pointer refers to an entry of figures and is valid only as long as that entry exists. Null
// means that no benchmark of that name was settled.
const BenchFigure* BenchResults::find(const std::string& name) const {
    const auto it = figures.find(name);
    return it == figures.end() ? nullptr : &it->second;
}

bool readBenchJson(std::string_view json, BenchResults& into, std::string& error) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that the
    // next check catches. That check returns before anything is added to the results.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("benchmarks") || !doc["benchmarks"].is_array()) {
        error = "not the JSON output of a benchmark program";
        return false;
    }
    if (const auto ctx = doc.find("context"); ctx != doc.end() && ctx->is_object()) {
        // Zero or an empty list means not known yet, so the first file that gives a value sets it
        // and later files leave it alone.
        if (into.cpus == 0) into.cpus = ctx->value("num_cpus", 0);
        if (into.mhz == 0) into.mhz = ctx->value("mhz_per_cpu", 0.0);
        if (into.loadAverage.empty())
            if (const auto la = ctx->find("load_avg"); la != ctx->end() && la->is_array())
                for (const auto& v : *la)
                    if (v.is_number()) into.loadAverage.push_back(v.get<double>());
    }
    for (const auto& b : doc["benchmarks"]) {
        // Aggregate entries such as means and medians are left out because settle computes its own
        // from the single runs; counting both would weigh the same runs twice. An entry without a
        // run_type counts as a single run.
        if (!b.is_object() || b.value("run_type", "iteration") != "iteration" || b.value("error_occurred", false))
            continue;
        const std::string name = baseName(b.value("run_name", b.value("name", std::string())));
        if (name.empty() || !b.contains("real_time") || !b["real_time"].is_number()) continue;
        // Repetitions share one base name, whether they come from one file or several, and so
        // collect in the same entry.
        BenchRuns& r = into.runs[name];
        r.microseconds.push_back(toMicroseconds(b["real_time"].get<double>(), b.value("time_unit", "ns")));
        // Counters sit beside the standard keys in an entry, so every other numeric key is taken
        // for a counter. A standard numeric key missing from kNotCounters would be taken for one
        // too.
        for (const auto& [key, value] : b.items())
            if (!kNotCounters.count(key) && value.is_number()) r.counters[key].push_back(value.get<double>());
    }
    return true;
}

// Reduces the samples to the median, except for the counts in kWorstCounts, where the largest is
// kept. With 0, 0 and 3 escaped balls the median would be 0 and hide the fault; the figure is 3.
void settle(BenchResults& results) {
    for (auto& [name, r] : results.runs) {
        BenchFigure& f = results.figures[name];
        f.microseconds = median(r.microseconds);
        f.repetitions = static_cast<int>(r.microseconds.size());
        for (auto& [key, values] : r.counters)
            f.counters[key] =
                kWorstCounts.count(key) ? *std::max_element(values.begin(), values.end()) : median(values);
    }
    // With the samples gone, a second call finds nothing to do and leaves the figures as they are.
    results.runs.clear();
}

// The order of these calls is the order of the table's rows. A budget whose benchmark did not run
// still gets its row.
std::vector<BudgetRow> budgetRows(const BenchResults& r) {
    std::vector<BudgetRow> rows;
    for (const char* field : kFields) rows.push_back(physicsRow(r, field));
    rows.push_back(escapeRow(r));
    rows.push_back(linearRow(r));
    rows.push_back(frameRow(r));
    rows.push_back(allocationRow(r));
    rows.push_back(drawCallRow(r));
    rows.push_back(buildRow(r));
    rows.push_back(softwareRow(r));
    rows.push_back(timeRow(r, "level start (the fullest level)", "LevelStart", kLevelStartMs));
    rows.push_back(timeRow(r, "start-up to the first drawn frame", "StartupToFirstFrame", kStartupMs));
    return rows;
}

const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::Pass:
            return "pass";
        case Verdict::Miss:
            return "miss";
        case Verdict::NotMeasured:
            // Leaves the switch instead of returning, so a value outside the enumerators also gets
            // the text below.
            break;
    }
    return "not measured";
}

std::string markdownTable(const std::vector<BudgetRow>& rows, const BenchResults& results,
                          const std::string& cpuModel) {
    std::string out = "Measured on " + (cpuModel.empty() ? std::string("an unnamed CPU") : cpuModel) +
                      format(", %.0f cores at %.0f MHz", results.cpus, results.mhz);
    if (!results.loadAverage.empty()) out += format(", load average %.1f at the start", results.loadAverage[0]);
    // The highest repetition count among the figures is the one printed for all programs.
    int reps = 0;
    for (const auto& [name, f] : results.figures) reps = std::max(reps, f.repetitions);
    out += reps == 1 ? std::string("; one run of each program.\n\n")
                     : format("; medians of %.0f runs of each program.\n\n", reps);
    out += "| budget | target | measured | result |\n|---|---|---|---|\n";
    for (const BudgetRow& row : rows)
        out +=
            "| " + row.budget + " | " + row.target + " | " + row.measured + " | " + verdictName(row.verdict) + " |\n";
    return out;
}

}  // namespace nv::tools
