// The game's main: options, the log, the resource root and the writable directory (the APK's assets and the
// app's internal storage on Android), settings, then the windowed or the headless loop.
#include "game_main.h"

#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/backends/sdl/sdl_backends.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"
#include "engine/services/settings_store.h"
#include "game/data/base_data_manager.h"
#include "game/record/sql_manager.h"
#include "headless_loop.h"
#include "options.h"
#include "player_stats.h"
#include "stop_signals.h"
#include "window_loop.h"

namespace {
// The exit status of a game refused because another one holds its data directory.
constexpr int kExitDirectoryInUse = 3;
// The language file's key of that refusal's button.
constexpr const char* kConfirmText = "host_confirm";
// A run ended by a signal exits with 128 + the signal, as the shell reports a program the signal ended.
constexpr int kExitBySignal = 128;

#ifndef __ANDROID__
std::string executableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}
#endif

// Where the game's files are read from: on Android the APK's assets, which SDL reads by relative path.
std::string resourceRoot(const Options& options, const char* argv0) {
#ifdef __ANDROID__
    (void)argv0;
    return options.assets;
#else
    return engine::FileSystem::resolveResourceRoot(options.assets, executableDir(argv0));
#endif
}

// Where the record and the settings live: on Android the app's internal storage.
std::string writableDir(const Options& options) {
#ifdef __ANDROID__
    if (options.dataDir.empty()) {
        if (const char* internal = SDL_AndroidGetInternalStoragePath()) return std::string(internal) + "/";
        ENGINE_LOG("No internal storage: %s", SDL_GetError());
    }
#endif
    return engine::FileSystem::resolveWritablePath(options.dataDir);
}

// A fresh, empty directory under the system's temporary folder; empty text when none could be made.
std::string makeTempDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tessarind-autoplay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return {};
    return pattern;
}
}  // namespace

std::optional<int> GameSession::start(int argc, char** argv) {
    // SDL's activity starts the game again in a process that still holds the library: the second game starts
    // from fresh instances (the director, caches and managers), as the first did, not from what the first
    // one left, such as its closed record.
    static bool ranBefore = false;
    if (ranBefore) engine::ResetRegistry::resetAll();
    ranBefore = true;
    // Images, fonts, files and web addresses go through SDL, in the window and headless alike.
    engine::installSdlBackends();
    options_ = parseOptions(argc, argv);
    auto& options = options_;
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
    if (options->stats) {
        const std::string record = writableDir(*options) + SQLManager::kFileName;
        std::string error;
        const auto stats = readPlayerStats(record, error);
        if (!stats) {
            std::fprintf(stderr, "tessarind: %s\n", error.c_str());
            return 1;
        }
        std::fputs((options->statsJson ? stats->json() : stats->text()).c_str(), stdout);
        return 0;
    }
    if (!options->logFile.empty() && !engine::Log::setFile(options->logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options->logFile.c_str());
    }

    // The bot never plays on the player's own record unless pointed at one; its fresh record goes afterwards.
    if (options->autoplay >= 0 && options->dataDir.empty()) {
        autoplayData_ = makeTempDir();
        if (autoplayData_.empty()) {
            std::fprintf(stderr, "tessarind: cannot make a temporary data directory for the autoplay\n");
            return 1;
        }
        options->dataDir = autoplayData_;
    }

    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setResourceRoot(resourceRoot(*options, argv[0]));
    files->setWritablePath(writableDir(*options));
    // One game per data directory: a second one would write over the first one's record. A lock that cannot
    // be taken might be held by another game, so that refuses the start too.
    if (const auto locked = lock_.acquire(files->getWritablePath());
        locked == DataDirLock::Result::Busy || locked == DataDirLock::Result::Unavailable) {
        const std::string text = DataDirLock::busyMessage(files->getWritablePath());
        ENGINE_LOG("%s", text.c_str());
        if (!options->headless) {
            // The game's own window and box say it: the desktop's message boxes may lack a face for the
            // game's language.
            options->refusal = text;
            options->refusalButton = BaseDataManager::getInstance()->getLan(kConfirmText);
            WindowLoop(*options).run();
        }
        return kExitDirectoryInUse;
    }
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->load(files->getWritablePath());
    // Among them the version check's server configuration address; empty, there is no check.
    settings->loadDefaults(engine::SettingsStore::kPackagedDefaults);
    if (options->serverUrl) {
        settings->setString("serverConfigUrl", *options->serverUrl);
        settings->flush();
    }

    return std::nullopt;
}

int GameSession::finish(int code) {
    // A clean exit folds the record's log into its file and removes the log.
    if (!options_->gallery) SQLManager::getInstance()->close();
    if (!autoplayData_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(autoplayData_, ec);
    }
    return code;
}

int gameMain(int argc, char** argv) {
    GameSession session;
    if (const auto done = session.start(argc, argv)) return *done;
    const Options& options = session.options();
    int code = 0;
    {
        StopSignals stopSignals;
        code = options.headless ? HeadlessLoop(options).run() : WindowLoop(options).run();
        if (const int sig = StopSignals::received()) {
            ENGINE_LOG("The run was ended by signal %d (%s)", sig, strsignal(sig));
            code = kExitBySignal + sig;
        }
    }
    return session.finish(code);
}
