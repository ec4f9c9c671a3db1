// What a screen costs the processor while the player looks at it: the real windowed program (`tessarind`, on
// a private Xvfb display, GL on llvmpipe without a GPU) on warrior selection, whose landscape drifts every
// frame; on battlefield selection, where nothing moves once it has come up (the first visit's question
// stands over it); and in a fight played by the bot (opened through the loading screen). The floor, measured
// alternately in the same run on the same display: a bare SDL program that opens the same window with the
// same renderer and clears and presents at 60 frames a second. A figure is CPU-seconds per wall second of
// the whole process (every thread, the driver's included), read from /proc over a stretch after the screen
// has settled; the ratio is against the floor's median. A second floor draws one opaque window-sized
// backdrop drifting a pixel a frame, the least a screen with a moving backdrop can draw.
// Goals: warrior selection at most 2x the floor, a still screen below the floor, a fight at most 5x.
// Run with --bare-loop, this program is the floor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "xvfb_display.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRepetitions = 3;
constexpr auto kSettle = 4s, kMeasured = 6s;
constexpr double kMenuGoal = 2, kFightGoal = 5;

// The floor: a window that shows a cleared frame 60 times a second, waiting out the rest of each frame as
// the game's loop does. With `landscape`, each frame also draws one opaque window-sized texture moved by a
// pixel (what a drifting backdrop costs at the least).
int bareLoop(bool landscape) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) return 1;
    SDL_Texture* backdrop = nullptr;
    if (landscape) {
        std::vector<uint32_t> pixels(1136 * 640);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u);
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1136, 640);
        if (!backdrop) return 1;
        SDL_UpdateTexture(backdrop, nullptr, pixels.data(), 1136 * 4);
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop, SDL_ScaleModeLinear);
    }
    int shift = 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (backdrop) {
            const SDL_FRect to{static_cast<float>(shift++ % 1136) - 1136, 0, 1136, 640};
            const SDL_FRect after{to.x + 1136, 0, 1136, 640};
            SDL_RenderCopyF(renderer, backdrop, nullptr, &to);
            SDL_RenderCopyF(renderer, backdrop, nullptr, &after);
        }
        SDL_RenderPresent(renderer);
        next += frequency / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    }
}

// CPU time (user and system, every thread) a process has used, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        fields.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs a program, lets it settle, then measures its CPU-seconds per wall second; `after` runs once it has
// shown its window (to click through to a screen). -1 when it ended early.
double measure(const std::vector<std::string>& args, const std::string& display,
               const std::vector<std::string>& after = {}) {
    const int devnull = open("/dev/null", O_WRONLY);
    const pid_t pid = benchsupport::spawn(args, {"DISPLAY=" + display}, devnull, -1);
    double rate = -1;
    if (pid > 0) {
        std::this_thread::sleep_for(2s);
        if (!after.empty()) {
            const pid_t helper = benchsupport::spawn(after, {"DISPLAY=" + display}, devnull, -1);
            if (helper > 0) waitpid(helper, nullptr, 0);
        }
        std::this_thread::sleep_for(kSettle - 2s);
        const auto start = std::chrono::steady_clock::now();
        const double before = cpuSeconds(pid);
        std::this_thread::sleep_for(kMeasured);
        const double used = cpuSeconds(pid) - before;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (waitpid(pid, nullptr, WNOHANG) == 0) rate = used / wall;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    close(devnull);
    return rate;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-loop") == 0) return bareLoop(false);
    if (argc > 1 && std::strcmp(argv[1], "--bare-landscape") == 0) return bareLoop(true);
    benchmark::Initialize(&argc, argv);
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path build = self.parent_path().parent_path();
    const std::string program = (build / "tessarind").string();
    if (!fs::exists(program) || !fs::exists("/usr/bin/xdotool")) {
        std::printf("skipping: %s or xdotool is missing\n", program.c_str());
        return 0;
    }
    benchsupport::XvfbDisplay display;
    if (display.name().empty()) {
        std::printf("skipping: no Xvfb display could be started\n");
        return 0;
    }
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("tessarind-idle-bench-" + std::to_string(rd()));
    const std::vector<std::string> game = {program, "--data-dir", data.string(), "--assets",
                                           (build / "assets").string()};
    std::vector<std::string> fight = game;
    for (const char* a : {"--fight", "40001", "--gold", "1000000", "--autoplay", "600"})
        fight.emplace_back(a);
    const std::vector<std::string> bare = {self.string(), "--bare-loop"};
    const std::vector<std::string> drifting = {self.string(), "--bare-landscape"};
    // The enter button of warrior selection, at (W/2, 70) from the bottom of the 1136 x 640 window.
    const std::vector<std::string> enter = {
        "/usr/bin/xdotool", "search", "--sync", "--name", "Tessarind", "mousemove",
        "--window",         "%1",     "568",    "570",    "click",     "1"};

    std::vector<double> floor, backdrop, menu, still, fights;
    for (int i = 0; i < kRepetitions; ++i) {
        floor.push_back(measure(bare, display.name()));
        backdrop.push_back(measure(drifting, display.name()));
        menu.push_back(measure(game, display.name()));
        still.push_back(measure(game, display.name(), enter));
        fights.push_back(measure(fight, display.name()));
        std::printf(
            "repetition %d: bare loop %.3f, with a drifting backdrop %.3f, warrior selection %.3f, "
            "battlefield "
            "selection %.3f, fight %.3f CPU-s/s\n",
            i + 1, floor.back(), backdrop.back(), menu.back(), still.back(), fights.back());
        std::fflush(stdout);
    }
    fs::remove_all(data);
    const double f = median(floor), b = median(backdrop), m = median(menu), s = median(still),
                 g = median(fights);
    if (f <= 0 || m < 0 || s < 0 || g < 0) {
        std::printf("idle cpu: a run ended early or could not be measured\n");
        return 1;
    }
    std::printf("processor per wall second (medians of %d alternating runs): bare SDL loop at 60 fps %.3f\n",
                kRepetitions, f);
    std::printf(
        "ratio of the bare loop drawing one drifting window-sized backdrop to the bare loop: %.2f (%.3f); "
        "ratio "
        "of warrior selection to that: %.2f\n",
        b / f, b, m / b);
    std::printf(
        "goal: warrior selection (its landscape drifts every frame) within %.0fx the bare loop: ratio %.2f "
        "(%.3f), %s\n",
        kMenuGoal, m / f, m, m / f <= kMenuGoal ? "met" : "MISSED");
    std::printf("goal: battlefield selection standing still below the bare loop: ratio %.2f (%.3f), %s\n",
                s / f, s, s < f ? "met" : "MISSED");
    std::printf("goal: a fight played by the bot within %.0fx the bare loop: ratio %.2f (%.3f), %s\n",
                kFightGoal, g / f, g, g / f <= kFightGoal ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
