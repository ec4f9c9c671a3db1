// The browser page's program: the same game as the desktop window, its frames driven by the browser's
// animation frames instead of a blocking loop. The page (page.js) has already taken the record's lock, loaded
// the record from the browser's storage into /data/ and turned the address's switches into the arguments;
// this adds where the assets and the record are, refuses a second tab, and hands each frame to the window
// loop. When the game ends (the exit question, or the end of a scripted run) the page says so: a page cannot
// close itself.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/web/fetch_http_backend.h"
#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/services/http_client.h"
#include "game/app/launch_preload.h"
#include "hosts/app/data_dir_lock.h"
#include "hosts/app/game_main.h"
#include "hosts/app/headless_loop.h"
#include "hosts/app/window_loop.h"

namespace {

// Where the page mounts the browser's storage, and where it unpacks the assets.
constexpr const char* kDataDir = "/data/";
constexpr const char* kAssetsDir = "/assets";

// Turns whose times are kept: ten minutes at 60 frames a second.
constexpr size_t kTurnsKept = 36000;

// What page.js found of the browser's storage.
enum class Storage { Persistent = 0, InMemory = 1, HeldByAnotherTab = 2 };

// clang-format off
EM_JS(int, webStorageState, (), { return Module.tessarind.storage; });
EM_JS(void, webShowMessage, (const char* text), { Module.tessarind.showMessage(UTF8ToString(text)); });
EM_JS(void, webGameEnded, (int code), { Module.tessarind.ended(code); });
EM_JS(void, webFirstFrame, (), { Module.tessarind.firstFrame(); });
// clang-format on

struct WebGame {
    GameSession session;
    std::unique_ptr<WindowLoop> loop;
    // How long each turn of the loop took (ms), for the page's benchmark.
    std::vector<float> turnMs;
    bool firstFrameTold = false;
};
WebGame* gGame = nullptr;

void endGame(int code) {
    emscripten_cancel_main_loop();
    webGameEnded(code);
}

// One animation frame: the window loop's turn, which never waits (the browser calls again at its next frame).
void frame() {
    const double started = emscripten_get_now();
    const bool more = gGame->loop->turn(false);
    if (gGame->turnMs.size() < kTurnsKept)
        gGame->turnMs.push_back(static_cast<float>(emscripten_get_now() - started));
    if (!gGame->firstFrameTold && gGame->loop->gameTime() > 0) {
        // The page fetches what later screens need only now, so as not to hold up the first one.
        gGame->firstFrameTold = true;
        webFirstFrame();
    }
    if (more) return;
    const int code = gGame->session.finish(gGame->loop->close());
    gGame->loop.reset();
    endGame(code);
}

}  // namespace

// The game time reached, in seconds, for the page's tests; negative before the loop runs.
extern "C" EMSCRIPTEN_KEEPALIVE double tessarind_game_time() {
    return gGame && gGame->loop ? gGame->loop->gameTime() : -1;
}

// The turns of the loop timed so far, and the time of one of them in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE int tessarind_turn_count() {
    return gGame ? static_cast<int>(gGame->turnMs.size()) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double tessarind_turn_ms(int i) {
    if (!gGame || i < 0 || static_cast<size_t>(i) >= gGame->turnMs.size()) return -1;
    return static_cast<double>(gGame->turnMs[static_cast<size_t>(i)]);
}

int main(int argc, char** argv) {
    engine::HttpClient::setBackendFactory([] { return std::make_unique<engine::FetchHttpBackend>(); });
    // The page's thread carries out every file call of the workers: reading ahead on one would only wait.
    LaunchPreload::setReadOnCallingThread(true);
    if (static_cast<Storage>(webStorageState()) == Storage::HeldByAnotherTab) {
        // The message's text comes from the game's language file among the assets.
        engine::FileSystem::getInstance()->setResourceRoot(kAssetsDir);
        const std::string text = DataDirLock::busyMessage(kDataDir);
        ENGINE_LOG("%s", text.c_str());
        webShowMessage(text.c_str());
        webGameEnded(3);
        return 3;
    }
    std::vector<std::string> args(argv, argv + argc);
    args.insert(args.begin() + 1, {"--assets", kAssetsDir});
    bool scripted = false;
    for (const std::string& a : args) scripted = scripted || a == "--autoplay";
    // The bot plays on a fresh record of its own, as on the desktop; everyone else on the player's.
    if (!scripted) args.insert(args.begin() + 1, {"--data-dir", kDataDir});
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);

    gGame = new WebGame;
    if (const auto done = gGame->session.start(static_cast<int>(args.size()), raw.data())) {
        webGameEnded(*done);
        return *done;
    }
    const Options& options = gGame->session.options();
    if (options.headless) {
        const int code = gGame->session.finish(HeadlessLoop(options).run());
        webGameEnded(code);
        return code;
    }
    gGame->loop = std::make_unique<WindowLoop>(options);
    if (!gGame->loop->open()) {
        gGame->loop.reset();
        webGameEnded(gGame->session.finish(1));
        return 1;
    }
    // 0: at the browser's own frame rate (requestAnimationFrame); false: main returns and the page lives on.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
