// Runs a piece of a test where a folder is a read-only filesystem: a child process with a mount namespace of
// its own binds the folder over itself read-only, so nothing there can be written, not even by root.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// The exit status runWithReadOnlyDir gives when the machine offers no mount namespace (the caller skips).
constexpr int kNoMountNamespace = -1;

// Runs body in a child that sees dir read-only and returns its result (0 for success), or kNoMountNamespace.
// body must not use gtest assertions (they would be lost with the child); it reports by its result.
inline int runWithReadOnlyDir(const std::string& dir, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return kNoMountNamespace;
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::_exit(200);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 201;
    return WEXITSTATUS(status) == 200 ? kNoMountNamespace : WEXITSTATUS(status);
}

}  // namespace testsupport
