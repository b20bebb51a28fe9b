#include "engine/core/folder_lock.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nv {

FolderLock::Attempt FolderLock::take(const std::string& folder, const std::string& fileName) {
    Attempt attempt;
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // No symlink is followed: the lock file must be the folder's own.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        attempt.error = path + ": " + std::strerror(errno);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            attempt.busy = true;
            char text[24] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            int holder = 0;
            if (n > 0) std::from_chars(text, text + n, holder);
            attempt.holder = holder > 0 ? holder : 0;
        } else {
            attempt.error = path + ": " + std::strerror(error);
        }
        ::close(fd);
        return attempt;
    }
    // The id is for a second copy's message; a lock file we may not write still locks.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    attempt.lock.reset(new FolderLock(fd));
    return attempt;
}

FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace nv
