// Reads the JSON files the benchmark programs wrote (--benchmark_out) and
// prints one Markdown table: each performance budget, its measured figure and
// whether it is met. Several files of one program are repetitions: the table
// shows their medians (and the worst for counts that must stay at 0).
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/bench_budgets.hpp"
#include "common/tool_files.hpp"

namespace {

// The processor's model as the kernel names it, or empty when it does not say.
std::string cpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) break;
            const auto first = line.find_first_not_of(" \t", colon + 1);
            return first == std::string::npos ? std::string() : line.substr(first);
        }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints the performance budgets with the figures of the benchmark programs' JSON output."};
    std::vector<std::string> files;
    app.add_option("files", files, "JSON files written with --benchmark_out")->required()->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    nv::tools::BenchResults results;
    for (const std::string& f : files) {
        const auto text = nv::tools::readTextFile(f);
        std::string error;
        if (!text || !nv::tools::readBenchJson(*text, results, error)) {
            std::fprintf(stderr, "bench_table: %s: %s\n", f.c_str(), text ? error.c_str() : "cannot be read");
            return 1;
        }
    }
    nv::tools::settle(results);
    if (results.cpus == 0) results.cpus = static_cast<int>(std::thread::hardware_concurrency());
    const auto rows = nv::tools::budgetRows(results);
    std::fputs(nv::tools::markdownTable(rows, results, cpuModel()).c_str(), stdout);
    return 0;
}
