// The window, the renderer and the frame loop of the desktop program.
#include "window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "frame_readout.h"
#include "full_screen.h"
#include "game/app/app_delegate.h"
#include "game/app/launch_preload.h"
#include "host_events.h"
#include "pause_sign.h"
#include "run_plan.h"
#include "sdl_input.h"
#include "window_identity.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
// Longest stretch of real time one loop turn catches up on; beyond it the game slows down instead.
constexpr double kMaxCatchUp = 0.25;

engine::Size windowPoints(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        return r;
    }
    ENGINE_LOG("No accelerated renderer (%s); drawing with the software renderer", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// What lives from open() to close(): the window, the renderer and the backends on them, the game and the
// loop's clocks.
struct WindowLoop::Running {
    explicit Running(const Options& options) : plan(std::make_unique<RunPlan>(options)) {}

    // Tables, record and the first screen's images load while SDL and the renderer start.
    LaunchPreload preload;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<engine::SdlRenderer> backend;
    std::unique_ptr<SdlInput> input = std::make_unique<SdlInput>();
    std::shared_ptr<engine::SdlAudio> audio;
    engine::Director* director = nullptr;
    std::unique_ptr<RunPlan> plan;
    // The screenshot draws the current frame again and reads it back before it is presented, so it is
    // right whether it is taken on its frame or after the loop has ended.
    RunPlan::ScreenshotWriter writeScreenshot;
    std::unique_ptr<AppDelegate> app;
    // In the background (the window hidden, minimised or without focus, or the application paused) the
    // frame loop neither steps nor draws; on a phone SDL holds the loop inside its event pump meanwhile.
    HostEvents host;
    std::unique_ptr<FullScreen> fullscreen;
    bool closed = false;
    bool presented = false;
    uint64_t steps = 0;
    // The first frame is stepped and drawn at once, without waiting a step's time for it.
    double gameTime = 0, owed = kStep;
    double ticksPerSecond = 0;
    Uint64 last = 0;
    std::unique_ptr<FrameReadout> readout = std::make_unique<FrameReadout>();
    Uint64 started = 0;
    double lastPresent = -1;
    bool refused = false;  // the window only says that another game holds the data directory

    double realSeconds(Uint64 ticks) const { return static_cast<double>(ticks - started) / ticksPerSecond; }
};

WindowLoop::WindowLoop(const Options& options) : options_(options) {}

WindowLoop::~WindowLoop() {
    if (running_) close();
}

int WindowLoop::run() {
    if (!open()) return code_;
    while (turn(true)) {
    }
    return close();
}

double WindowLoop::gameTime() const {
    return running_ ? running_->gameTime : 0;
}

bool WindowLoop::open() {
    running_ = std::make_unique<Running>(options_);
    Running& r = *running_;
    // A refused game reads no table and opens no record: another game is using them.
    r.refused = !options_.refusal.empty();
    if (!r.refused) r.preload.start();
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // On a phone the back key comes to the game (as SDL_SCANCODE_AC_BACK) to ask the exit question, instead
    // of closing the activity at once.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    setWindowClass();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tessarind: cannot start SDL video: %s (try --headless)\n", SDL_GetError());
        running_.reset();
        code_ = 1;
        return false;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    r.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options_.windowWidth, options_.windowHeight, flags);
    r.sdlRenderer = r.window ? makeRenderer(r.window) : nullptr;
    if (!r.sdlRenderer) {
        std::fprintf(stderr, "tessarind: cannot open the window: %s (try --headless)\n", SDL_GetError());
        if (r.window) SDL_DestroyWindow(r.window);
        SDL_Quit();
        running_.reset();
        code_ = 1;
        return false;
    }
    // After the renderer, which may have made the window anew.
    setWindowIcon(r.window);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r.sdlRenderer, &info) == 0) ENGINE_LOG("Drawing with the %s renderer", info.name);

    r.backend = std::make_unique<engine::SdlRenderer>(r.sdlRenderer);
    // The window's backend is the only one: its device copy of a texture suffices. Its pages are made before
    // the first screen, never in a fight.
    r.backend->setReleasesPixels(true);
    r.backend->reservePages();
    r.audio = std::make_shared<engine::SdlAudio>();
    r.audio->openAhead();
    engine::Audio::install(r.audio);
    r.director = engine::Director::getInstance();
    // Layout works in points: the frame size is the window's size in points, while drawing fills the
    // renderer's output in pixels.
    r.director->setFrameSize(windowPoints(r.window));
    r.writeScreenshot = [backend = r.backend.get(), director = r.director](const std::string& path) {
        director->drawScene();
        backend->render(director->lastQueue());
        return backend->saveScreenshot(path);
    };
    r.app = std::make_unique<AppDelegate>();
    r.preload.finish();
    r.plan->start(*r.app);
    r.fullscreen = std::make_unique<FullScreen>(r.window, options_.windowWidth, options_.windowHeight);
    r.ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    r.last = SDL_GetPerformanceCounter();
    r.started = r.last;
    return true;
}

bool WindowLoop::turn(bool mayWait) {
    Running& r = *running_;
    if (r.closed || r.plan->shouldStop(r.gameTime)) return false;
    pump(mayWait);
    if (r.host.inBackground()) {
        r.last = SDL_GetPerformanceCounter();
        return true;
    }
    r.audio->poll();
    if (step() == 0) {
        // Nothing changed since the last drawing; wait for the next step instead of spinning.
        if (mayWait) SDL_Delay(static_cast<Uint32>(std::max(1.0, (kStep - r.owed) * 1000.0)));
        return true;
    }
    if (!r.director->isAnimationStopped()) draw();
    return true;
}

void WindowLoop::pump(bool mayWait) {
    Running& r = *running_;
    SDL_Event e;
    // In the background the loop sleeps until the window system has something to say.
    const bool waited = mayWait && r.host.inBackground() && SDL_WaitEventTimeout(&e, 100) != 0;
    while (waited || SDL_PollEvent(&e)) {
        if (HostEvents::endsTheGame(e)) r.closed = true;
        // The window system may have lost what the window showed.
        if (e.type == SDL_WINDOWEVENT) r.backend->invalidate();
        const HostEvents::Change change = r.host.handle(e);
        switch (change) {
            case HostEvents::Change::ToBackground:
                ENGINE_LOG("The window went to the background at game time %.3f s", r.gameTime);
                r.input->cancelTouches();
                if (!r.refused) r.app->applicationDidEnterBackground();
                break;
            case HostEvents::Change::ToForeground:
                ENGINE_LOG("The window came back to the foreground at game time %.3f s", r.gameTime);
                if (!r.refused) r.app->applicationWillEnterForeground();
                // The time away is not owed: the next step is an ordinary one, and no frame lasted it.
                r.owed = 0;
                r.last = SDL_GetPerformanceCounter();
                r.lastPresent = -1;
                break;
            case HostEvents::Change::None:
                break;
        }
        // A window left without focus stays in sight: it says that the game is paused.
        if (r.host.onlyUnfocused() &&
            (change == HostEvents::Change::ToBackground || HostEvents::asksForPicture(e)))
            PauseSign::show(*r.backend, r.sdlRenderer);
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) {
            r.readout->toggle();
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            r.fullscreen->set(!r.fullscreen->isOn());
        }
        r.input->handle(e, windowPoints(r.window));
        if (waited) break;
    }
}

int WindowLoop::step() {
    Running& r = *running_;
    Uint64 now = SDL_GetPerformanceCounter();
    r.owed = std::min(r.owed + static_cast<double>(now - r.last) / r.ticksPerSecond, kMaxCatchUp);
    r.last = now;
    int ran = 0;
    while (r.owed >= kStep && !r.plan->shouldStop(r.gameTime)) {
        r.director->step(static_cast<float>(kStep));
        r.gameTime = static_cast<double>(++r.steps) * kStep;
        r.owed -= kStep;
        ++ran;
    }
    return ran;
}

void WindowLoop::draw() {
    Running& r = *running_;
    r.readout->refresh(r.realSeconds(SDL_GetPerformanceCounter()));
    r.director->drawScene();
    // A frame that would show the picture already on screen is neither drawn nor presented.
    const bool drew = r.backend->renderIfChanged(r.director->lastQueue());
    if (drew) SDL_RenderPresent(r.sdlRenderer);
    const double presentedAt = r.realSeconds(SDL_GetPerformanceCounter());
    if (drew && r.lastPresent >= 0)
        r.readout->addFrame(presentedAt, presentedAt - r.lastPresent, r.backend->lastBatchCount());
    // A still stretch is no long frame: the next interval starts at the next present.
    r.lastPresent = drew ? presentedAt : -1;
    if (!options_.logFile.empty() && r.readout->logDue(presentedAt))
        ENGINE_LOG("Frames: %s", r.readout->line().c_str());
    if (!r.presented) {
        r.presented = true;
        ENGINE_LOG("First frame presented, %u ms after SDL started", SDL_GetTicks());
        // Looking for pads takes a while and nothing needs them before the window shows; the pads found
        // arrive as device events.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            ENGINE_LOG("No game controllers: %s", SDL_GetError());
        r.audio->framePresented();
    }
    r.plan->afterFrame(r.gameTime, r.writeScreenshot);
}

int WindowLoop::close() {
    Running& r = *running_;
    code_ = r.plan->finish(r.writeScreenshot);
    engine::Audio::install(nullptr);
    // The game and the backends go before the renderer and the window they draw on.
    r.readout.reset();
    r.fullscreen.reset();
    r.app.reset();
    r.writeScreenshot = nullptr;
    r.plan.reset();
    r.audio.reset();
    r.input.reset();
    r.backend.reset();
    SDL_DestroyRenderer(r.sdlRenderer);
    SDL_DestroyWindow(r.window);
    SDL_Quit();
    running_.reset();
    return code_;
}
