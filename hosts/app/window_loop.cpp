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
#include "game/platform/jni_manager.h"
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

int WindowLoop::run() {
    // Tables, record and the first screen's images load while SDL and the renderer start.
    LaunchPreload preload;
    preload.start();
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // On a phone the back key comes to the game (as SDL_SCANCODE_AC_BACK) to ask the exit question, instead
    // of closing the activity at once.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    setWindowClass();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tessarind: cannot start SDL video: %s (try --headless)\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.windowWidth, options_.windowHeight, flags);
    SDL_Renderer* sdlRenderer = window ? makeRenderer(window) : nullptr;
    if (!sdlRenderer) {
        std::fprintf(stderr, "tessarind: cannot open the window: %s (try --headless)\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // After the renderer, which may have made the window anew.
    setWindowIcon(window);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer, &info) == 0) ENGINE_LOG("Drawing with the %s renderer", info.name);

    int code = 0;
    {
        engine::SdlRenderer backend(sdlRenderer);
        SdlInput input;
        auto audio = std::make_shared<engine::SdlAudio>();
        audio->openAhead();
        engine::Audio::install(audio);
        engine::Director* director = engine::Director::getInstance();
        // Layout works in points: the frame size is the window's size in points, while drawing fills the
        // renderer's output in pixels.
        director->setFrameSize(windowPoints(window));

        RunPlan plan(options_);
        // The screenshot draws the current frame again and reads it back before it is presented, so it is
        // right whether it is taken on its frame or after the loop has ended.
        auto writeScreenshot = [&backend, director](const std::string& path) {
            director->drawScene();
            backend.render(director->lastQueue());
            return backend.saveScreenshot(path);
        };
        AppDelegate app;
        preload.finish();
        plan.start(app);

        // In the background (the window hidden, minimised or without focus, or the application paused) the
        // frame loop neither steps nor draws; on a phone SDL holds the loop inside its event pump meanwhile.
        HostEvents host;
        FullScreen fullscreen(window, options_.windowWidth, options_.windowHeight);
        bool closed = false;
        bool presented = false;
        uint64_t steps = 0;
        // The first frame is stepped and drawn at once, without waiting a step's time for it.
        double gameTime = 0, owed = kStep;
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        FrameReadout readout;
        const Uint64 started = last;
        auto realSeconds = [&](Uint64 ticks) {
            return static_cast<double>(ticks - started) / ticksPerSecond;
        };
        double lastPresent = -1;

        while (!closed && !plan.shouldStop(gameTime)) {
            SDL_Event e;
            // In the background the loop sleeps until the window system has something to say.
            const bool waited = host.inBackground() && SDL_WaitEventTimeout(&e, 100) != 0;
            while (waited || SDL_PollEvent(&e)) {
                if (HostEvents::endsTheGame(e)) closed = true;
                const HostEvents::Change change = host.handle(e);
                switch (change) {
                    case HostEvents::Change::ToBackground:
                        ENGINE_LOG("The window went to the background at game time %.3f s", gameTime);
                        input.cancelTouches();
                        app.applicationDidEnterBackground();
                        break;
                    case HostEvents::Change::ToForeground:
                        ENGINE_LOG("The window came back to the foreground at game time %.3f s", gameTime);
                        app.applicationWillEnterForeground();
                        // The time away is not owed: the next step is an ordinary one, and no frame lasted
                        // it.
                        owed = 0;
                        last = SDL_GetPerformanceCounter();
                        lastPresent = -1;
                        break;
                    case HostEvents::Change::None:
                        break;
                }
                // A window left without focus stays in sight: it says that the game is paused.
                if (host.onlyUnfocused() &&
                    (change == HostEvents::Change::ToBackground || HostEvents::asksForPicture(e)))
                    PauseSign::show(backend, sdlRenderer);
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) {
                    readout.toggle();
                }
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                    fullscreen.set(!fullscreen.isOn());
                }
                // Esc and the phone's back key hand the game the host's message that asks to quit.
                if (HostEvents::asksToExit(e))
                    JniManager::getInstance()->handleHostMessage(JniManager::kExitGameMessage);
                input.handle(e, windowPoints(window));
                if (waited) break;
            }
            if (host.inBackground()) {
                last = SDL_GetPerformanceCounter();
                continue;
            }

            audio->poll();
            Uint64 now = SDL_GetPerformanceCounter();
            owed = std::min(owed + static_cast<double>(now - last) / ticksPerSecond, kMaxCatchUp);
            last = now;
            int ran = 0;
            while (owed >= kStep && !plan.shouldStop(gameTime)) {
                director->step(static_cast<float>(kStep));
                gameTime = static_cast<double>(++steps) * kStep;
                owed -= kStep;
                ++ran;
            }
            if (ran == 0) {
                // Nothing changed since the last drawing; wait for the next step instead of spinning.
                SDL_Delay(static_cast<Uint32>(std::max(1.0, (kStep - owed) * 1000.0)));
                continue;
            }
            if (!director->isAnimationStopped()) {
                readout.refresh(realSeconds(SDL_GetPerformanceCounter()));
                director->drawScene();
                backend.render(director->lastQueue());
                SDL_RenderPresent(sdlRenderer);
                const double presentedAt = realSeconds(SDL_GetPerformanceCounter());
                if (lastPresent >= 0)
                    readout.addFrame(presentedAt, presentedAt - lastPresent, backend.lastBatchCount());
                lastPresent = presentedAt;
                if (!options_.logFile.empty() && readout.logDue(presentedAt))
                    ENGINE_LOG("Frames: %s", readout.line().c_str());
                if (!presented) {
                    presented = true;
                    ENGINE_LOG("First frame presented, %u ms after SDL started", SDL_GetTicks());
                    // Looking for pads takes a while and nothing needs them before the window shows; the pads
                    // found arrive as device events.
                    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                        ENGINE_LOG("No game controllers: %s", SDL_GetError());
                }
                plan.afterFrame(gameTime, writeScreenshot);
            }
        }
        code = plan.finish(writeScreenshot);
        engine::Audio::install(nullptr);
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
