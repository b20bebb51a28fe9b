#pragma once
// An exclusive lock on a folder, so two programs never write over each other's
// files in it. It is held through a lock file while the object lives, and the
// system lets go of it when the process ends in any way, a kill included.
#include <sys/types.h>
#include <memory>
#include <string>

namespace nv {

class FolderLock {
public:
    /// The outcome of take(): a held lock, or why there is none.
    struct Attempt {
        std::unique_ptr<FolderLock> lock;  ///< set when the lock is held
        bool busy = false;                 ///< another process holds it
        pid_t holder = 0;                  ///< that process, when it said so in the lock file
        std::string error;                 ///< why the lock could not be tried (a read-only folder, ...)
    };

    /// Takes the lock file `fileName` in `folder` without waiting, writing this process's id into it.
    static Attempt take(const std::string& folder, const std::string& fileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace nv
