/*
 * Reads and writes whole files, splits tab-separated tables into cells and finds programs beside
 * the running one, reporting failure through return values.
 */
#include "common/tool_files.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace nv::tools {

namespace fs = std::filesystem;

std::optional<std::string> readTextFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests in, not text: inserting an empty file's buffer sets failbit on text, yet that file was
    // read and gives an empty string.
    if (!in) return std::nullopt;
    return text.str();
}

bool writeAtomically(const fs::path& target, const std::string& text) {
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing here brings write errors out before the rename can replace the old file.
        if (!file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", temp.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "cannot replace %s: %s\n", target.string().c_str(), ec.message().c_str());
        // This call overwrites ec, so the rename's message has to be printed first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::vector<std::vector<std::string>> readTabSeparated(const fs::path& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string>& cells = rows.emplace_back();
        std::stringstream ss(line);
        // An empty cell between two tabs is kept, but one after a final tab is not: "a\t\tb\t"
        // gives three cells.
        for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    }
    return rows;
}

fs::path besideSelf(const char* argv0, std::string_view program) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe, argv0 is resolved against the current folder.
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path() / program;
}

}  // namespace nv::tools
