/*
 * Reads and writes whole files with plain system calls and reports each failure as text. A read
 * checks the path, opens it, checks the open descriptor again and then loops until end of file,
 * holding the size limit throughout. A write loops until all bytes are accepted and then checks
 * the close as well. Both keep the file in a Descriptor, so each early return closes it.
 */
#include "engine/core/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

std::string reason(int error) { return std::strerror(error); }

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

// Owns one open file and closes it at scope end. Copying is deleted because two owners would close
// the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and returns 0, or the error of the close.
    int close() {
        const int fd = fd_;
        // Cleared first, so the destructor does not close the number a second time, even when this
        // close reports an error.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace

std::string byteSize(size_t bytes) {
    constexpr size_t kKiB = 1024, kMiB = 1024 * 1024;
    // A unit is used only when it divides exactly: 1572864 gives "1536 KiB" and 1500 gives "1500
    // bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileText readRegularFile(const std::string& path, size_t maxBytes) {
    FileText result;
    const auto fail = [&](std::string why) {
        // Drops bytes already read, so an error never comes with partial text.
        result.text.clear();
        result.error = std::move(why);
        return result;
    };
    const auto tooLarge = [&](const std::string& size) {
        return fail("is larger than the " + byteSize(maxBytes) + " allowed (" + size + ")");
    };

    // Looked at before opening: opening some devices already does something.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        const int error = errno;
        result.missing = error == ENOENT || error == ENOTDIR;
        return fail(result.missing ? "no such file" : "cannot be opened (" + reason(error) + ")");
    }
    if (!S_ISREG(before.st_mode)) return fail(kindOf(before.st_mode));

    // Non-blocking, so a pipe swapped in after the check still cannot stall the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fail("cannot be opened (" + reason(errno) + ")");
    // The path may name something else since stat(), so type and size are taken again from the
    // file actually opened.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail("cannot be read (" + reason(errno) + ")");
    if (!S_ISREG(st.st_mode)) return fail(kindOf(st.st_mode));
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(std::to_string(st.st_size) + " bytes");

    // Read one byte past the limit: a file that grew since fstat is caught too.
    result.text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    while (true) {
        // A 100-byte file gets a 101-byte buffer, so this is reached only if it grew. The next
        // size is then 101 * 2 + 4096 = 4298, capped at one byte past the limit.
        if (used == result.text.size()) {
            if (used > maxBytes) return tooLarge("it grew while being read");
            result.text.resize(std::min(maxBytes + 1, used * 2 + 4096));
        }
        const ssize_t got = ::read(fd.get(), result.text.data() + used, result.text.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail("cannot be read (" + reason(errno) + ")");
        }
        if (got == 0) break;
        used += static_cast<size_t>(got);
    }
    if (used > maxBytes) return tooLarge("it grew while being read");
    result.text.resize(used);
    return result;
}

std::string writeWholeFile(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.get() < 0) return "cannot be opened for writing (" + reason(errno) + ")";
    const auto failed = [&](int error) {
        // Only a regular file is removed: the path may name a device, which must stay.
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
        return "cannot be written (" + reason(error) + ")";
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        // A write that accepts nothing sets no errno and could repeat forever, so it ends as an
        // I/O error.
        if (put == 0) return failed(EIO);
        done += static_cast<size_t>(put);
    }
    struct stat st {};
    // Asked before the close, because the descriptor cannot be queried afterwards.
    const bool regular = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
    if (const int error = fd.close(); error != 0) {
        if (regular) ::unlink(path.c_str());
        return "cannot be written (" + reason(error) + ")";
    }
    return {};
}

}  // namespace nv
