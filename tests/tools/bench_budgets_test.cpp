/*
 * Feeds hand-made benchmark output to the budget judge and checks its verdicts and texts. program
 * and entry build the JSON, read parses one or more outputs and settles them, budgetRows turns the
 * figures into rows, and row picks one by the start of its name. In the cases tried here, a row
 * whose benchmark is missing comes out as NotMeasured, not as a pass, so a test can supply just
 * the entries it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bench_budgets.hpp"

namespace nv::tools {
namespace {

// One program's JSON output with the given benchmark entries.
std::string program(const std::string& entries) {
    return R"({"context": {"num_cpus": 4, "mhz_per_cpu": 3000, "load_avg": [1.5, 1, 1]}, "benchmarks": [)" + entries +
           "]}";
}

// counters is raw JSON placed after the unit, so it must be complete pairs without a comma at
// either end. The time is printed with six decimals: 0.00031 becomes 0.000310, and anything below
// half a millionth of its unit would come out as zero.
std::string entry(const std::string& runName, double time, const std::string& unit, const std::string& counters = "") {
    return R"({"name": ")" + runName + R"(", "run_name": ")" + runName +
           R"(", "run_type": "iteration", "real_time": )" + std::to_string(time) + R"(, "time_unit": ")" + unit + "\"" +
           (counters.empty() ? "" : ", " + counters) + "}";
}

BenchResults read(const std::vector<std::string>& programs) {
    BenchResults r;
    for (const std::string& p : programs) {
        std::string error;
        EXPECT_TRUE(readBenchJson(p, r, error)) << error;
    }
    // Runs once, after the last program, so that repetitions spread over several outputs are all
    // in before the figures are settled.
    settle(r);
    return r;
}

// Returns a reference into rows, so the vector must outlive it. The first match wins, so the
// prefix has to be long enough: the Lattice and Level physics rows differ only in the field's
// name.
const BudgetRow& row(const std::vector<BudgetRow>& rows, const std::string& startsWith) {
    for (const BudgetRow& r : rows)
        if (r.budget.rfind(startsWith, 0) == 0) return r;
    ADD_FAILURE() << "no row " << startsWith;
    // Static because a reference is returned: the failure above does not stop the test, and the
    // caller goes on to read this row.
    static BudgetRow none;
    return none;
}

TEST(BenchBudgets, JudgesThePhysicsAgainstBox2DPerField) {
    struct Case {
        const char* what;
        double oursUs, box2dUs;
        bool withBox2D;
        Verdict expected;
    };
    // A pass needs both limits. 6000 / 50 is 120 times as fast as Box2D and passes; 4500 / 50 is
    // 90 times and misses although 50 us is quick enough; 9000 / 70 is about 129 times, but 70 us
    // is over the 60 allowed.
    const Case cases[] = {
        {"fast and far ahead", 50, 6000, true, Verdict::Pass},
        {"under 60 us but only 90x", 50, 4500, true, Verdict::Miss},
        {"far ahead but over 60 us", 70, 9000, true, Verdict::Miss},
        {"Box2D not built", 50, 0, false, Verdict::NotMeasured},
    };
    for (const Case& c : cases) {
        std::string entries =
            entry("BM_PhysicsNodesStep/Lattice/1000/iterations:500", c.oursUs, "us", R"("balls": 1000)");
        if (c.withBox2D) entries += "," + entry("BM_Box2DStep/Lattice/1000/iterations:500", c.box2dUs, "us");
        const auto rows = budgetRows(read({program(entries)}));
        const BudgetRow& r = row(rows, "physics through the nodes, 1000 balls, Lattice");
        EXPECT_EQ(r.verdict, c.expected) << c.what << ": " << r.measured;
        if (!c.withBox2D) {
            EXPECT_NE(r.measured.find("Box2D not built"), std::string::npos) << r.measured;
        }
        // A field that was not run is never a pass.
        EXPECT_EQ(row(rows, "physics through the nodes, 1000 balls, Level").verdict, Verdict::NotMeasured);
    }
}

// The times are the same each round, 40 us against 6000, or 150 times, so the verdict stays Pass
// and only the thread text varies: 1 takes the singular, 3.52 is rounded to 3.5, and without the
// counter no thread is mentioned.
TEST(BenchBudgets, PhysicsRowNamesTheThreadsTheStepRanOn) {
    const struct {
        const char* counters;
        const char* shown;  // null: no thread count shown
    } cases[] = {
        {R"("balls": 1000, "solver_threads": 1)", "; 1 thread"},
        {R"("balls": 1000, "solver_threads": 3.52)", "; 3.5 threads on average"},
        {R"("balls": 1000)", nullptr},
    };
    for (const auto& c : cases) {
        const std::string entries = entry("BM_PhysicsNodesStep/Level/1000/iterations:500", 40, "us", c.counters) + "," +
                                    entry("BM_Box2DStep/Level/1000/iterations:500", 6000, "us");
        const auto rows = budgetRows(read({program(entries)}));
        const BudgetRow& r = row(rows, "physics through the nodes, 1000 balls, Level");
        EXPECT_EQ(r.verdict, Verdict::Pass) << r.measured;
        if (c.shown)
            EXPECT_NE(r.measured.find(c.shown), std::string::npos) << r.measured;
        else
            EXPECT_EQ(r.measured.find("thread"), std::string::npos) << r.measured;
    }
}

TEST(BenchBudgets, TakesTheMedianTimeButTheWorstEscapeOfRepetitions) {
    const auto run = [](double us, int escaped) {
        return program(
            entry("BM_PhysicsNodesStep/Level/1000/iterations:500", us, "us",
                  R"("balls": 1000, "escaped": )" + std::to_string(escaped)) +
            "," +
            entry("BM_PhysicsNodesStep/Level/8000/iterations:500", us * 8, "us", R"("balls": 8000, "escaped": 0)"));
    };
    // The times 40, 90 and 50 have the median 50, where a mean would give 60, so one slow run does
    // not spoil the figure. The escapes are 0, 1 and 0, and that single 1 must still miss the
    // budget.
    const BenchResults r = read({run(40, 0), run(90, 1), run(50, 0)});
    // Looked up without the /iterations:500 that the run name carries.
    const BenchFigure* f = r.find("BM_PhysicsNodesStep/Level/1000");
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->microseconds, 50);
    EXPECT_EQ(f->repetitions, 3);
    const auto rows = budgetRows(r);
    EXPECT_EQ(row(rows, "no ball escapes").verdict, Verdict::Miss);
    EXPECT_EQ(row(rows, "physics cost linear").verdict, Verdict::NotMeasured);  // two fields were not run
}

TEST(BenchBudgets, ReadsTimesInEveryUnitAndJudgesTheFrameBudgets) {
    // The units are mixed on purpose of the conversion: 0.00031 s has to come out as 0.31 ms. The
    // frame row uses full_volley_ms, 0.8, not the entry's own time of 0.2, and the draw-call row
    // uses the 21 batches, not the 30 sdl_calls.
    const std::string entries =
        entry("BM_PlayFrame_BallsHeldUp/iterations:1/manual_time", 0.2, "ms",
              R"("full_volley_ms": 0.8, "full_volley_worst_ms": 1.4, "full_volley_frames": 300, "peak_balls": 1500,)"
              R"( "allocs_per_frame": 0, "frames_allocating": 0)") +
        "," +
        entry("BM_PlayFrame_FullestLevel/iterations:1/manual_time", 60000, "ns",
              R"("allocs_per_frame": 0.5, "frames_allocating": 0.25)") +
        "," + entry("BuildBatches/min_time:1.000", 0.00031, "s", R"("quads": 2000)") + "," +
        entry("GpuPathSubmit/min_time:1.000", 200, "ms", R"("batches": 21, "sdl_calls": 30)");
    const auto rows = budgetRows(read({program(entries)}));
    const BudgetRow& frame = row(rows, "a frame of play");
    EXPECT_EQ(frame.verdict, Verdict::Pass);  // judged on the mean; the slowest frame is shown beside it
    EXPECT_NE(frame.measured.find("0.80 ms over 300 frames, the slowest 1.40 ms"), std::string::npos) << frame.measured;
    const BudgetRow& alloc = row(rows, "heap allocations");
    EXPECT_EQ(alloc.verdict, Verdict::Miss) << alloc.measured;  // the fullest level allocates
    EXPECT_NE(alloc.measured.find("25.0 %"), std::string::npos) << alloc.measured;
    EXPECT_EQ(row(rows, "building that frame").verdict, Verdict::Miss);  // 0.31 ms
    EXPECT_EQ(row(rows, "draw calls").verdict, Verdict::Miss);           // 21
    EXPECT_EQ(row(rows, "start-up").verdict, Verdict::NotMeasured);
}

TEST(BenchBudgets, AFrameBudgetWithoutAThousandBallsInFlightIsNotJudged) {
    // No frame had a full volley and the peak was 861 balls, so the quick 0.30 ms is reported but
    // earns no pass.
    const std::string entries =
        entry("BM_PlayFrame_BallsHeldUp/iterations:1/manual_time", 0.1, "ms",
              R"("full_volley_frames": 0, "peak_balls": 861, "peak_ms": 0.3, "peak_frames": 200)");
    const auto rows = budgetRows(read({program(entries)}));
    const BudgetRow& r = row(rows, "a frame of play");
    EXPECT_EQ(r.verdict, Verdict::NotMeasured);
    EXPECT_NE(r.measured.find("861 balls 0.30 ms over 200 frames"), std::string::npos) << r.measured;
}

TEST(BenchBudgets, EveryPlayScenesAllocationsCount) {
    struct Case {
        const char* allocating;  // the scene whose frames allocate; nullptr for none
        Verdict expected;
    };
    const char* scenes[] = {"FullestLevel", "BallsHeldUp",   "AfterGrants",         "EndlessRows",
                            "FastSlide",    "AfterClearRow", "AfterExplodingBricks"};
    // The first round is the control: seven scenes without an allocation pass. In the others a
    // single scene allocates, and that alone must turn the row to Miss; 0.0001 a frame over 10000
    // frames is one allocation.
    for (const Case c : {Case{nullptr, Verdict::Pass}, Case{"AfterGrants", Verdict::Miss},
                         Case{"EndlessRows", Verdict::Miss}, Case{"FastSlide", Verdict::Miss}}) {
        std::string entries;
        for (const char* scene : scenes) {
            // The null test comes first, as comparing a std::string with a null pointer is
            // undefined.
            const bool allocates = c.allocating && std::string(scene) == c.allocating;
            if (!entries.empty()) entries += ",";
            entries += entry(std::string("BM_PlayFrame_") + scene + "/iterations:1/manual_time", 0.1, "ms",
                             allocates ? R"("allocs_per_frame": 0.0001, "frames_allocating": 0.0001, "frames": 10000)"
                                       : R"("allocs_per_frame": 0, "frames_allocating": 0, "frames": 10000)");
        }
        const auto rows = budgetRows(read({program(entries)}));
        const BudgetRow& alloc = row(rows, "heap allocations");
        EXPECT_EQ(alloc.verdict, c.expected) << (c.allocating ? c.allocating : "none") << ": " << alloc.measured;
        // One allocation in ten thousand frames rounds to 0.000 a frame; its count is shown.
        EXPECT_EQ(alloc.measured.find("1 allocations") != std::string::npos, c.allocating != nullptr) << alloc.measured;
        for (const char* scene : scenes) EXPECT_NE(alloc.measured.find(scene), std::string::npos) << alloc.measured;
    }
}

TEST(BenchBudgets, RefusesWhatIsNotBenchmarkOutput) {
    BenchResults r;
    std::string error;
    EXPECT_FALSE(readBenchJson("not json", r, error));
    // Valid JSON, but without the benchmarks list, so being well formed is not enough.
    EXPECT_FALSE(readBenchJson(R"({"context": {}})", r, error));
    EXPECT_FALSE(error.empty());
}

TEST(BenchBudgets, NamesTheMachineButNotItsHost) {
    const BenchResults r = read({program(entry("LevelStart/min_time:0.500", 0.7, "ms"))});
    // The CPU's name comes from this argument; the cores, the clock and the first of the three
    // load averages come from the context that program writes.
    const std::string table = markdownTable(budgetRows(r), r, "Some CPU 9000");
    EXPECT_NE(table.find("Some CPU 9000, 4 cores at 3000 MHz, load average 1.5"), std::string::npos) << table;
    EXPECT_NE(table.find("| level start (the fullest level) | under 5 ms | 0.70 ms | pass |"), std::string::npos)
        << table;
}

}  // namespace
}  // namespace nv::tools
