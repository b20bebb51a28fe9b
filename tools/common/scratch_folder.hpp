#pragma once
// A fresh folder of a tool's own under the system's temporary folder, removed with everything in it.
#include <filesystem>
#include <string_view>

namespace nv::tools {

class ScratchFolder {
public:
    /// Makes the folder, named `prefix` and a unique ending; path() is empty when that fails.
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace nv::tools
