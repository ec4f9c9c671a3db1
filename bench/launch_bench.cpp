// Launch to the first present, in a real window: the windowed tessarind (accelerated renderer, first screen)
// against a bare SDL program that opens the same window with the same renderer, clears and presents once,
// both on a private Xvfb display started here. The two alternate, and each figure is the median of its
// repetitions, from the process start to the line the program writes right after its first present.
// The goal: the game adds at most 150 ms to the bare window's first present. Run with --bare-window, this
// program is that bare window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "xvfb_display.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 11;
constexpr double kGoalAddedMs = 150;
constexpr const char* kBareMarker = "bare window presented";
constexpr const char* kGameMarker = "First frame presented";
constexpr auto kRunLimit = std::chrono::seconds(20);

// The bare program: the least any SDL program does to show its first picture.
int bareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "%s\n", kBareMarker);
    std::fflush(stderr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Milliseconds from starting the program to the marker line on its error output, or nothing when it never
// came. The program is then left to end by itself (within the limit; killed past it).
std::optional<double> timeToMarker(const std::vector<std::string>& args, const std::string& display,
                                   const char* marker) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const auto start = Clock::now();
    const pid_t pid = benchsupport::spawn(args, {"DISPLAY=" + display}, fds[1], -1);
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::optional<double> ms;
    std::string text;
    char buf[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + kRunLimit - Clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (!ms && text.find(marker) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return bareWindow();
    benchmark::Initialize(&argc, argv);
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path build = self.parent_path().parent_path();
    const std::string program = (build / "tessarind").string();
    if (!fs::exists(program)) {
        std::printf("skipping: %s is not built\n", program.c_str());
        return 0;
    }
    benchsupport::XvfbDisplay display;
    if (display.name().empty()) {
        std::printf("skipping: no Xvfb display could be started\n");
        return 0;
    }
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("tessarind-launch-bench-" + std::to_string(rd()));
    const std::vector<std::string> game = {
        program, "--seconds", "0.1", "--data-dir", data.string(), "--assets", (build / "assets").string()};
    const std::vector<std::string> bare = {self.string(), "--bare-window"};
    // The first launch makes the record and settings, so every timed one starts from an existing player; the
    // first bare one warms the display.
    timeToMarker(game, display.name(), kGameMarker);
    timeToMarker(bare, display.name(), kBareMarker);

    std::vector<double> gameMs, bareMs;
    for (int i = 0; i < kRepetitions; ++i) {
        auto b = timeToMarker(bare, display.name(), kBareMarker);
        auto g = timeToMarker(game, display.name(), kGameMarker);
        if (!b || !g) {
            std::printf("launch: a run showed no first present (bare %s, game %s)\n", b ? "ok" : "failed",
                        g ? "ok" : "failed");
            fs::remove_all(data);
            return 1;
        }
        bareMs.push_back(*b);
        gameMs.push_back(*g);
        std::printf("repetition %2d: bare window %.1f ms, game %.1f ms\n", i + 1, *b, *g);
    }
    const double g = median(gameMs), b = median(bareMs), added = g - b;
    std::printf(
        "launch to first present in a window (median of %d alternating runs): game %.1f ms, bare SDL window "
        "%.1f ms, ratio %.2f\n",
        kRepetitions, g, b, g / b);
    std::printf(
        "goal: the game adds at most %.0f ms to a bare SDL window's first present: adds %.1f ms, %s\n",
        kGoalAddedMs, added, added <= kGoalAddedMs ? "met" : "MISSED");
    fs::remove_all(data);
    benchmark::Shutdown();
    return 0;
}
