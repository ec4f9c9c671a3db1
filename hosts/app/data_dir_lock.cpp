// The data directory's lock file.
#include "data_dir_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/log.h"

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

DataDirLock::Result DataDirLock::acquire(const std::string& dir) {
    const std::string path = dir + kFileName;
    // A link planted in the lock file's place is not followed; the file is never written, only locked.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        ENGINE_LOG("Cannot make the lock file %s (%s); the data directory is not locked", path.c_str(),
                   std::strerror(errno));
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::Busy;
        ENGINE_LOG("Cannot lock %s (%s); the data directory is not locked", path.c_str(),
                   std::strerror(error));
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Locked;
}

std::string DataDirLock::busyMessage(const std::string& dir) {
    return "Another game is using the data directory " + dir + "; close that game first.";
}
