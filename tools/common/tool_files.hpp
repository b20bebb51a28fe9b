#pragma once
// File helpers both level tools use: whole-file reads and writes, and their tab-separated tables.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::tools {

/// The whole file at `path`, or none when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

/// Writes `text` beside `target` and renames it over it, so a failed run leaves the old file whole;
/// false, with the reason on stderr, when either step fails.
bool writeAtomically(const std::filesystem::path& target, const std::string& text);

/// The rows of a tab-separated file, each split into its cells; blank lines and lines starting with
/// '#' are left out. A missing file has no rows.
std::vector<std::vector<std::string>> readTabSeparated(const std::filesystem::path& path);

/// The program `program` in the folder of the running one.
std::filesystem::path besideSelf(const char* argv0, std::string_view program);

}  // namespace nv::tools
