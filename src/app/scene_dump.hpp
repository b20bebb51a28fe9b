#pragma once
#include <string>

namespace nv {

class World;

/// Writes every loaded scene's tree as JSON: name, tag, active flag, world position, label text.
/// False, with a log line, when the file cannot be written in full.
bool writeSceneDump(const World& world, const std::string& path);

}  // namespace nv
