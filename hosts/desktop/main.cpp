// The desktop program: parses options, sets up files and services, runs the launch hook and drives frames.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/services/settings_store.h"
#include "game/app/app_delegate.h"
#include "options.h"

namespace {
std::string executableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}
}  // namespace

int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options) {
        printUsage(argv[0]);
        return 2;
    }
    if (options->help) {
        printUsage(argv[0]);
        return 0;
    }
    if (options->version) {
        std::printf("tessarind %s\n", TESSARIND_VERSION);
        return 0;
    }
    if (!options->logFile.empty() && !engine::Log::setFile(options->logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options->logFile.c_str());
    }

    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setResourceRoot(engine::FileSystem::resolveResourceRoot(options->assets, executableDir(argv[0])));
    files->setWritablePath(engine::FileSystem::resolveWritablePath(options->dataDir));
    engine::SettingsStore::getInstance()->load(files->getWritablePath());

    engine::Director* director = engine::Director::getInstance();
    if (!options->headless) {
        std::fprintf(stderr, "tessarind: the window is not available in this build; use --headless\n");
        return 1;
    }
    engine::Clock::install(std::make_shared<engine::ManualClock>(engine::SystemClock().now()));
    AppDelegate app;
    app.applicationDidFinishLaunching();
    const float dt = 1.0f / 60.0f;
    double elapsed = 0;
    while (!director->isEndRequested() && (options->seconds < 0 || elapsed < options->seconds)) {
        director->step(dt);
        elapsed += dt;
    }
    // One more step so a zero-second run still opens its first screen.
    if (elapsed == 0) director->step(0);
    director->reset();
    return 0;
}
