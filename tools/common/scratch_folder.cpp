/*
 * Creates a uniquely named temporary folder for the object's lifetime, taking filesystem errors as
 * codes instead of exceptions.
 */
#include "common/scratch_folder.hpp"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace nv::tools {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (temp / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern is the real name only once it succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace nv::tools
