// The SDL2_mixer audio backend: one looping background track, one-shot effects cached by path (resolved
// through engine::FileSystem), volumes 0 … 1, pause and resume of everything. The device is opened on first
// use; where none can be opened (machines without sound) it logs once and then plays nothing, like the null
// backend. A missing sound file logs one line per path and plays nothing. At most kMaxSameEffect copies of
// one effect sound at once, effects mix at kEffectsGain of their volume, and a limiter keeps the summed mix
// under full scale, so a busy fight never clips.
#pragma once

#include <SDL_stdinc.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/audio.h"
#include "engine/services/mix_limiter.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudio : public Audio {
  public:
    // Copies of one effect file that may sound at the same time.
    static constexpr int kMaxSameEffect = 3;
    // Share of full scale an effect plays at with the effects volume at 1.
    static constexpr float kEffectsGain = 0.5f;

    SdlAudio() = default;
    // Frees the sounds and closes the device if it was opened.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playMusic(const std::string& path, bool loop = true) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float v) override;
    float getMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& path) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& path) override;

    // Opens the device if that has not been tried yet; true when sound can play.
    bool isAvailable();
    // How many effects are held in the cache.
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    enum class Device { Untried, Open, Unavailable };
    // The full path of a sound, or the empty text (logged once per path) when it does not exist.
    std::string resolve(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path);
    void freeMusic();
    // The post-mix hook: runs the limiter over the float mix on the audio thread.
    static void limit(void* self, Uint8* stream, int bytes);

    Device device_ = Device::Untried;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<std::string> channelEffect_;  // the effect each mixer channel last started
    int mixRate_ = 0, mixChannels_ = 0;
    MixLimiter limiter_;  // used on the audio thread only
};

}  // namespace engine
