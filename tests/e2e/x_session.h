// A private X display for end-to-end runs: an Xvfb server on a display number of its own (away from the low
// ones desktops take, and not locked by another run), ready once its socket exists; the real tessarind
// started on it with a fresh data directory; xdotool to find its window and click into it; and Xlib to read
// the window's pixels back. Everything it starts is stopped when it goes, and every wait is bounded.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/xvfb_display.h"
#include "tests/wait_until.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// One picture of the window, 8-bit RGB rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Where pixel (x, y) starts in rgb.
    size_t offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
    const uint8_t* at(int x, int y) const { return &rgb[offset(x, y)]; }
    // The mean colour of a rectangle (x, y from the top left, in window pixels).
    Rgb mean(int x, int y, int w, int h) const {
        Rgb m;
        int n = 0;
        for (int j = y; j < y + h && j < height; ++j) {
            for (int i = x; i < x + w && i < width; ++i, ++n) {
                m.r += at(i, j)[0];
                m.g += at(i, j)[1];
                m.b += at(i, j)[2];
            }
        }
        if (n) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }
    // The share of a grid of sample points (every 8th pixel) whose colour differs by more than 40 in a
    // channel.
    double changedShare(const Picture& other) const {
        if (other.width != width || other.height != height) return 1;
        int changed = 0, total = 0;
        for (int y = 0; y < height; y += 8) {
            for (int x = 0; x < width; x += 8, ++total) {
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(at(x, y)[c] - other.at(x, y)[c]) > 40) {
                        ++changed;
                        break;
                    }
                }
            }
        }
        return total ? static_cast<double>(changed) / total : 0;
    }
    // Whether a rectangle (x, y from the top left) is the same, pixel for pixel, in the other picture.
    bool sameIn(const Picture& other, int x, int y, int w, int h) const {
        if (other.width != width || other.height != height || rgb.empty()) return false;
        for (int j = y; j < y + h && j < height; ++j) {
            const int from = std::max(x, 0), to = std::min(x + w, width);
            if (from < to && !std::equal(at(from, j), at(to - 1, j) + 3, other.at(from, j))) return false;
        }
        return true;
    }
    // Writes the picture as a PNG, for looking at a run afterwards.
    bool save(const fs::path& path) const {
        if (rgb.empty()) return false;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height,
                                                            24, width * 3, SDL_PIXELFORMAT_RGB24);
        if (!s) return false;
        const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

class XSession {
  public:
    XSession() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("tessarind-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~XSession() {
        stopGame();
        if (x_) XCloseDisplay(x_);
        xvfb_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    static bool available() { return fs::exists("/usr/bin/Xvfb") && fs::exists("/usr/bin/xdotool"); }
    const fs::path& dir() const { return dir_; }

    // Starts Xvfb with a screen of the given size; false when it could not be started.
    bool startDisplay(int width, int height) {
        xvfb_ = std::make_unique<benchsupport::XvfbDisplay>(width, height);
        display_ = xvfb_->name();
        if (display_.empty()) return false;
        // A window that goes away while it is read is an error the test handles, not the end of the process
        // (Xlib's own handler exits, which would leave this display and the game running).
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        x_ = XOpenDisplay(display_.c_str());
        return x_ != nullptr;
    }

    // Starts the program on the display with the given arguments; its output goes to dir()/game.txt.
    bool startGame(const std::string& program, const std::vector<std::string>& args) {
        if (!launchGame(program, args)) return false;
        // The first window can be replaced by another when the renderer starts, so the game's window is the
        // one that is on screen.
        return waitFor([&] { return windowShown() || !gameRunning(); }, 15.0) && !window_.empty();
    }
    // Runs the program on the display to its end, for at most the given seconds; its exit status, or -1.
    int runGame(const std::string& program, const std::vector<std::string>& args, double seconds) {
        if (!launchGame(program, args)) return -1;
        return waitGameExit(seconds);
    }
    bool gameRunning() {
        if (game_ <= 0) return false;
        int status = 0;
        pid_t r = waitpid(game_, &status, WNOHANG);
        if (r == 0) return true;
        if (r == game_) gameStatus_ = status;
        game_ = 0;
        return false;
    }
    // Sends the program a signal (SIGHUP: its terminal closed).
    void signalGame(int sig) const {
        if (game_ > 0) kill(game_, sig);
    }
    // Waits for the program to end by itself; its exit status, or -1 when it had to be killed.
    int waitGameExit(double seconds) {
        if (!waitFor([&] { return !gameRunning(); }, seconds)) {
            stopGame();
            return -1;
        }
        return WIFEXITED(gameStatus_) ? WEXITSTATUS(gameStatus_) : -1;
    }
    std::string gameOutput() const {
        std::ifstream in(dir_ / "game.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A click at a point of the window (pixels from its top left).
    void click(int x, int y) {
        run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
    }
    // A drag with the left button from one point to another in a few steps.
    void drag(int x0, int y0, int x1, int y1) {
        std::string cmd = "xdotool mousemove --window " + window_ + " " + std::to_string(x0) + " " +
                          std::to_string(y0) + " mousedown 1";
        for (int i = 1; i <= 8; ++i) {
            cmd += " sleep 0.03 mousemove --window " + window_ + " " +
                   std::to_string(x0 + (x1 - x0) * i / 8) + " " + std::to_string(y0 + (y1 - y0) * i / 8);
        }
        run(cmd + " mouseup 1");
    }
    void key(const std::string& name) { run("xdotool key --window " + window_ + " " + name); }
    // A key pressed and held, and let go.
    void keyDown(const std::string& name) { run("xdotool keydown --window " + window_ + " " + name); }
    void keyUp(const std::string& name) { run("xdotool keyup --window " + window_ + " " + name); }
    // Takes the window off the screen and puts it back, as minimising or hiding and restoring do. Without a
    // window manager nobody hands the focus back, so putting it back also focuses it.
    // Gives the focus to the game's window, or takes it away to the screen's root window.
    void focusWindow() { run("xdotool windowfocus --sync " + window_); }
    void focusRoot() { run("xdotool windowfocus " + run("xdotool search --maxdepth 0 --name ''")); }
    void unmapWindow() { run("xdotool windowunmap --sync " + window_); }
    void mapWindow() { run("xdotool windowmap --sync " + window_ + " windowfocus --sync " + window_); }
    // The left button pressed at a point of the window, moved while held, and let go: a finger that stays.
    void mouseDown(int x, int y) {
        run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
            " mousedown 1");
    }
    void mouseMove(int x, int y) {
        run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void mouseUp() { run("xdotool mouseup 1"); }

    // The window's pixels now (empty when it cannot be read).
    Picture grab() {
        Picture p;
        if (!x_) return p;
        // A search that ran while the window was being replaced can have found nothing; look again.
        if (window_.empty()) window_ = findWindow();
        if (window_.empty()) return p;
        const Window w = static_cast<Window>(std::stoul(window_));
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(x_, w, &attrs)) {
            window_ = findWindow();  // replaced: the next grab reads the new one
            return p;
        }
        XImage* image = XGetImage(x_, w, 0, 0, static_cast<unsigned>(attrs.width),
                                  static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
        if (!image) return p;
        p.width = attrs.width;
        p.height = attrs.height;
        p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const unsigned long px = XGetPixel(image, x, y);
                uint8_t* q = &p.rgb[p.offset(x, y)];
                q[0] = static_cast<uint8_t>((px & image->red_mask) >> 16);
                q[1] = static_cast<uint8_t>((px & image->green_mask) >> 8);
                q[2] = static_cast<uint8_t>(px & image->blue_mask);
            }
        }
        XDestroyImage(image);
        return p;
    }
    // Grabs until the picture satisfies done, for at most the given seconds; the last picture either way.
    Picture grabUntil(const std::function<bool(const Picture&)>& done, double seconds) {
        Picture p;
        waitFor(
            [&] {
                p = grab();
                return p.width > 0 && done(p);
            },
            seconds);
        return p;
    }

    // Grabs until a rectangle of the window stands still (the same in two grabs in a row), for at most the
    // given seconds: what an animation that has ended, or a screen drawn whole, shows. The last picture.
    Picture grabUntilSteady(int x, int y, int w, int h, double seconds) {
        Picture last = grab();
        return grabUntil(
            [&](const Picture& p) {
                const bool steady = p.sameIn(last, x, y, w, h);
                last = p;
                return steady;
            },
            seconds);
    }

    // Polls cond every 50 ms for at most the given seconds.
    static bool waitFor(const std::function<bool()>& cond, double seconds) {
        return testsupport::waitUntil(cond, std::chrono::duration<double>(seconds), {},
                                      std::chrono::milliseconds(50));
    }

  private:
    // The game on this display talks to no desktop bus: without an address SDL's start-up has libdbus launch
    // one, and that launch can hang when several runs start at once.
    bool launchGame(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        game_ = spawn(argv,
                      {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                       "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"},
                      (dir_ / "game.txt").string());
        return game_ > 0;
    }
    static pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                       const std::string& output) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> envText(extraEnv);
        for (char** e = environ; *e; ++e) envText.emplace_back(*e);
        std::vector<char*> env;
        for (auto& e : envText) env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : 0;
    }

    std::string run(const std::string& command) const {
        std::string out;
        FILE* p = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
        if (!p) return out;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }
    std::string findWindow() const {
        std::string ids = run("xdotool search --name Tessarind");
        return ids.substr(0, ids.find('\n'));
    }
    // Finds the game's window and tells whether it is mapped and can be read.
    bool windowShown() {
        window_ = findWindow();
        if (window_.empty() || !x_) return false;
        XWindowAttributes attrs;
        return XGetWindowAttributes(x_, static_cast<Window>(std::stoul(window_)), &attrs) &&
               attrs.map_state == IsViewable;
    }
    void stopGame() {
        if (game_ <= 0) return;
        kill(game_, SIGTERM);
        if (!waitFor([&] { return waitpid(game_, nullptr, WNOHANG) != 0; }, 3.0)) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        game_ = 0;
    }

    fs::path dir_;
    std::string display_;
    std::unique_ptr<benchsupport::XvfbDisplay> xvfb_;
    pid_t game_ = 0;
    int gameStatus_ = 0;
    std::string window_;
    Display* x_ = nullptr;
};

}  // namespace e2e
