#pragma once
// The performance budgets and the benchmark figures that meet or miss them:
// reads the JSON that the programs of bench/ write (--benchmark_out) and
// makes one row per budget of the architecture notes' performance section.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::tools {

/// One benchmark's figures over its repetitions: the median time, and its counters.
struct BenchFigure {
    double microseconds = 0;                 ///< median real time per iteration
    std::map<std::string, double> counters;  ///< median, or the worst for counts that must stay at 0
    int repetitions = 0;
};

/// The repetitions of one benchmark as read, before settle() makes its figure.
struct BenchRuns {
    std::vector<double> microseconds;
    std::map<std::string, std::vector<double>> counters;
};

/// Every benchmark read, by its name without the run settings ("BM_PhysicsNodesStep/Level/1000").
struct BenchResults {
    std::map<std::string, BenchRuns> runs;
    std::map<std::string, BenchFigure> figures;
    int cpus = 0;
    double mhz = 0;
    std::vector<double> loadAverage;  ///< at the start of the first program read

    const BenchFigure* find(const std::string& name) const;
};

/// Adds the runs of one program's JSON output to `into`; false with `error` set when it cannot be read.
bool readBenchJson(std::string_view json, BenchResults& into, std::string& error);
/// Turns the repetitions gathered by readBenchJson into medians (and worst counts); call once after the last read.
void settle(BenchResults& results);

enum class Verdict { Pass, Miss, NotMeasured };

struct BudgetRow {
    std::string budget;
    std::string target;
    std::string measured;
    Verdict verdict = Verdict::NotMeasured;
};

/// One row per budget, in the order of the architecture notes.
std::vector<BudgetRow> budgetRows(const BenchResults& results);
/// The rows as a Markdown table, under a line naming the machine (`cpuModel`, cores, load).
std::string markdownTable(const std::vector<BudgetRow>& rows, const BenchResults& results, const std::string& cpuModel);
/// "pass", "miss" or "not measured".
const char* verdictName(Verdict v);

}  // namespace nv::tools
