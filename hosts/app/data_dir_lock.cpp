// The data directory's lock file.
#include "data_dir_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/log.h"
#include "game/data/base_data_manager.h"

namespace {
// The language file's key of what a second game is told.
constexpr const char* kBusyText = "host_data_dir_in_use";
}  // namespace

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

DataDirLock::Result DataDirLock::acquire(const std::string& dir) {
    const std::string path = dir + kFileName;
    // A link planted in the lock file's place is not followed; the file is never written, only locked. A
    // lock file that exists in a directory this process cannot write is locked read-only.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool unwritable = fd < 0 && (errno == ENOENT || errno == ENOTDIR);  // no such directory
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        unwritable = fd < 0 && errno == ENOENT;
    }
    if (unwritable) {
        ENGINE_LOG("The data directory %s cannot be written; it is not locked", dir.c_str());
        return Result::Unwritable;
    }
    if (fd < 0) {
        ENGINE_LOG("Cannot open the lock file %s (%s)", path.c_str(), std::strerror(errno));
        return Result::Unavailable;
    }
    // Only a regular file is a lock: another game would not lock whatever else stands there.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ENGINE_LOG("The lock file %s is not a regular file", path.c_str());
        ::close(fd);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::Busy;
        ENGINE_LOG("Cannot lock %s (%s)", path.c_str(), std::strerror(error));
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Locked;
}

std::string DataDirLock::busyMessage(const std::string& dir) {
    // In the game's language, from its language file, with the directory on a line of its own.
    return BaseDataManager::getInstance()->getLan(kBusyText) + "\n" + dir;
}
