// Running the real program (or any shell command) from a test: what it printed and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

// What a command printed on its standard output, and its exit code (-1 when it did not exit by itself).
struct Result {
    int code = -1;
    std::string out;
};

// Runs the command through the shell and waits for it to end.
inline Result runCommand(const std::string& command) {
    Result r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
