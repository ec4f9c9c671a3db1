// SdlAudio: lazy device opening, the chunk cache, the mapping of volumes 0 … 1 to SDL_mixer's 0 … 128, the
// cap on copies of one effect and the limiter on the final mix.
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

namespace engine {
namespace {
constexpr int kChannels = 16;
int mixerVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
// Effects play below full scale, so a few at once over the music still leave room before the limiter acts.
int effectsMixerVolume(float v) {
    return mixerVolume(v * SdlAudio::kEffectsGain);
}
float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

SdlAudio::~SdlAudio() {
    if (opening_.joinable()) isAvailable();  // takes over a device the worker opened, to close it below
    if (device_ != Device::Open) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::limit(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const size_t frames =
        static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(audio->mixChannels_);
    audio->limiter_.process(reinterpret_cast<float*>(stream), frames, audio->mixChannels_, audio->mixRate_);
}

std::optional<std::string> SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return std::string("no audio device (") + SDL_GetError() + "); sound is off";
    }
    // The mix is summed in floats, which SDL does not clip, so the limiter sees the true peaks and brings
    // them under full scale before the device gets the samples.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) != 0) {
        std::string why = std::string("cannot open the audio device (") + Mix_GetError() + "); sound is off";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return std::nullopt;
}

void SdlAudio::openAhead() {
#ifdef __EMSCRIPTEN__
    // In the browser the audio device is the page's AudioContext, which only the page's own thread can make,
    // and making it takes tens of milliseconds there: the device opens on that thread at the first poll after
    // the first picture is on screen (or at once when an effect asks for it), the music waiting till then.
    if (device_ == Device::Untried) held_ = Held::UntilPresented;
    return;
#endif
    if (device_ != Device::Untried || opening_.joinable()) return;
    opening_ = std::thread([this] {
        openingFailure_ = openDevice();
        opened_ = true;
        // SDL keeps per-thread data (its error text) for a thread it did not start until told.
        SDL_TLSCleanup();
    });
}

void SdlAudio::framePresented() {
    if (held_ == Held::UntilPresented) held_ = Held::UntilPolled;
}

void SdlAudio::poll() {
    if (held_ == Held::UntilPolled) {
        isAvailable();
        if (auto music = std::exchange(pendingMusic_, std::nullopt)) playMusic(music->first, music->second);
        return;
    }
    if (!opening_.joinable() || !opened_) return;
    isAvailable();
    if (auto music = std::exchange(pendingMusic_, std::nullopt)) playMusic(music->first, music->second);
}

bool SdlAudio::isAvailable() {
    if (device_ != Device::Untried) return device_ == Device::Open;
    held_ = Held::No;
    std::optional<std::string> failure;
    if (opening_.joinable()) {
        opening_.join();
        failure = std::move(openingFailure_);
    } else {
        failure = openDevice();
    }
    device_ = Device::Unavailable;
    if (failure) {
        ENGINE_LOG("SdlAudio: %s", failure->c_str());
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        ENGINE_LOG("SdlAudio: no MP3 decoder (%s); only WAV sounds will play", Mix_GetError());
    }
    Mix_AllocateChannels(kChannels);
    channelEffect_.assign(kChannels, {});
    Uint16 format = 0;
    if (Mix_QuerySpec(&mixRate_, &format, &mixChannels_) != 0 && format == AUDIO_F32SYS && mixChannels_ > 0) {
        Mix_SetPostMix(&SdlAudio::limit, this);
    }
    device_ = Device::Open;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, effectsMixerVolume(effectsVolume_));
    return true;
}

std::string SdlAudio::resolve(const std::string& path) {
    std::string full = FileSystem::getInstance()->fullPathFor(path);
    if (full.empty()) {
        if (reported_.insert(path).second) ENGINE_LOG("SdlAudio: missing sound %s", path.c_str());
        return full;
    }
    // The mixer decodes an effect whole into memory, and a huge file breaks it: a sound gets the cap of every
    // file read.
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    const Sint64 size = rw ? SDL_RWsize(rw) : -1;
    if (rw) SDL_RWclose(rw);
    const std::string refusal = size > 0 ? FileSystem::sizeRefusal(static_cast<std::uintmax_t>(size)) : "";
    if (refusal.empty()) return full;
    if (reported_.insert(path).second)
        ENGINE_LOG("SdlAudio: cannot load %s (%s)", path.c_str(), refusal.c_str());
    return {};
}

void SdlAudio::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if ((opening_.joinable() && !opened_) || held_ != Held::No) {
        pendingMusic_ = {path, loop};
        return;
    }
    if (!isAvailable()) return;
    freeMusic();
    std::string full = resolve(path);
    if (full.empty()) return;
    music_ = Mix_LoadMUS(full.c_str());
    if (!music_) {
        if (reported_.insert(path).second)
            ENGINE_LOG("SdlAudio: cannot load %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        ENGINE_LOG("SdlAudio: cannot play %s (%s)", path.c_str(), Mix_GetError());
}

void SdlAudio::stopMusic() {
    pendingMusic_.reset();
    if (device_ == Device::Open) freeMusic();
}

void SdlAudio::pauseMusic() {
    if (auto music = std::exchange(pendingMusic_, std::nullopt)) {
        // Paused before the device was ready: the music starts now, to be paused with the rest.
        isAvailable();
        playMusic(music->first, music->second);
    }
    if (device_ == Device::Open) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (device_ == Device::Open) Mix_ResumeMusic();
}

bool SdlAudio::isMusicPlaying() const {
    if (pendingMusic_) return true;
    return device_ == Device::Open && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudio::setMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    if (device_ == Device::Open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::string full = resolve(path);
    if (full.empty()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        if (reported_.insert(path).second)
            ENGINE_LOG("SdlAudio: cannot load %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

unsigned SdlAudio::playEffect(const std::string& path) {
    if (!isAvailable()) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // A crowd of one sound (a sweep felling twenty soldiers, a shower of coins) adds nothing but loudness
    // past a few copies: further ones are dropped until one ends.
    int same = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        same += Mix_Playing(ch) && channelEffect_[static_cast<size_t>(ch)] == path;
    if (same >= kMaxSameEffect) return 0;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(channel, effectsMixerVolume(effectsVolume_));
    if (channel < kChannels) channelEffect_[static_cast<size_t>(channel)] = path;
    return static_cast<unsigned>(channel) + 1;
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (isAvailable()) chunkFor(path);
}

void SdlAudio::stopAllEffects() {
    if (device_ == Device::Open) Mix_HaltChannel(-1);
}

void SdlAudio::pauseAllEffects() {
    if (device_ == Device::Open) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (device_ == Device::Open) Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    if (device_ == Device::Open) Mix_Volume(-1, effectsMixerVolume(effectsVolume_));
}

}  // namespace engine
