// Launch to first frame: the time `tessarind --headless --seconds 0` takes from start to exit (options,
// files, settings, the launch hook and one drawn frame), against starting and reaping a process that does
// nothing
// (/bin/true) in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::map<std::string, double> results;

bool runToEnd(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeRuns(benchmark::State& state, const std::string& name, const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runToEnd(args)) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            return;
        }
    }
    results[name] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    std::string program = (build / "tessarind").string();
    if (!fs::exists(program)) {
        std::printf("skipping: %s is not built\n", program.c_str());
        return 0;
    }
    std::random_device rd;
    fs::path data = fs::temp_directory_path() / ("tessarind-launch-bench-" + std::to_string(rd()));
    const std::vector<std::string> launch = {
        program,      "--headless",  "--seconds", "0",
        "--data-dir", data.string(), "--assets",  (build / "assets").string()};
    // The first launch makes the record and settings, so every timed one starts from an existing player.
    runToEnd(launch);

    benchmark::RegisterBenchmark("spawn/bin_true",
                                 [](benchmark::State& s) { timeRuns(s, "spawn", {"/bin/true"}); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("launch/headless_first_frame",
                                 [&](benchmark::State& s) { timeRuns(s, "launch", launch); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();

    if (results.count("spawn") && results.count("launch")) {
        std::printf("ratio launch-to-first-frame/empty process: %.2f (%.2f ms vs %.2f ms)\n",
                    results["launch"] / results["spawn"], results["launch"] * 1e3, results["spawn"] * 1e3);
    }
    fs::remove_all(data);
    benchmark::Shutdown();
    return 0;
}
