#pragma once
// Reading and writing whole files without trusting what the path names: a
// device, a pipe or a huge file given as input is refused instead of read
// forever, and a failed write is reported instead of passing as written.
#include <cstddef>
#include <string>
#include <string_view>

namespace nv {

/// A file's bytes, or why there are none: `error` is empty on success.
struct FileText {
    std::string text;
    std::string error;
    bool missing = false;  ///< the path names nothing
    bool ok() const { return error.empty(); }
};

/// The bytes of the regular file at `path` if it holds at most `maxBytes`; a folder, a device, a pipe,
/// a socket or a larger file is an error that names the reason, and is never read (a pipe never blocks).
FileText readRegularFile(const std::string& path, size_t maxBytes);

/// Writes `bytes` to `path`, replacing what it held; "" on success, otherwise why (every write and the
/// close are checked, so a full disk is an error). A regular file left half-written is removed.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

/// "16 MiB", "512 KiB" or "300 bytes": a size limit as people read it.
std::string byteSize(size_t bytes);

}  // namespace nv
