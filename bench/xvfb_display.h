// A private X display for the benchmarks that measure the real window: an Xvfb server started on a free
// display number (Xvfb picks it and reports it through a pipe), stopped when this goes. Also the process
// start the launch benchmark times.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

// Starts a program with stdin from /dev/null, stderr on errFd and stdout on outFd (/dev/null when negative),
// with env's entries added to this process's environment (a DISPLAY of env replaces this one's). It talks to
// no desktop bus: without an address SDL's start-up has libdbus launch one, which can hang under load. The
// child's pid, or -1.
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int errFd,
                   int outFd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    envText.emplace_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent");
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) envText.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// An Xvfb server of this run's own, with a screen of the given size; it picks a free display number and
// writes it to a pipe, so runs started at once never share a display. name() is empty when none could be
// started.
class XvfbDisplay {
  public:
    explicit XvfbDisplay(int width = 1920, int height = 1080) {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const int devnull = open("/dev/null", O_WRONLY);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        pid_ = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp"},
                     {}, devnull, -1);
        close(devnull);
        close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace benchsupport
