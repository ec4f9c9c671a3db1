// The SDL2_mixer audio backend: one looping background track, one-shot effects cached by path (resolved
// through engine::FileSystem), volumes 0 … 1, pause and resume of everything. The device is opened on first
// use; where none can be opened (machines without sound) it logs once and then plays nothing, like the null
// backend. A missing sound file logs one line per path and plays nothing. At most kMaxSameEffect copies of
// one effect sound at once, effects mix at kEffectsGain of their volume, and a limiter keeps the summed mix
// under full scale, so a busy fight never clips.
#pragma once

#include <SDL_stdinc.h>

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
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

    // Opens the device if that has not been tried yet; true when sound can play. Waits for openAhead's try.
    bool isAvailable();
    // Starts opening the device on a worker thread (opening can take a tenth of a second), so the caller can
    // go on. Music asked for meanwhile starts once the device is open (see poll); other calls that need the
    // device wait for it. Call after SDL itself has been started.
    void openAhead();
    // Once the worker has opened the device: takes it over and starts the music asked for meanwhile. Cheap;
    // the host calls it every frame.
    void poll();
    // The first frame is on screen: a device held back for it (in the browser) opens at the next poll.
    void framePresented();
    // How many effects are held in the cache.
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    enum class Device { Untried, Open, Unavailable };
    // The full path of a sound, or the empty text (logged once per path) when it does not exist or is larger
    // than a file read may be.
    std::string resolve(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path);
    void freeMusic();
    // The post-mix hook: runs the limiter over the float mix on the audio thread.
    static void limit(void* self, Uint8* stream, int bytes);
    // Starts SDL's audio and the mixer; the text of what failed, or nothing when the device is open.
    static std::optional<std::string> openDevice();

    enum class Held { No, UntilPresented, UntilPolled };
    Device device_ = Device::Untried;
    Held held_ = Held::No;  // whether opening the device waits for the first frame (see openAhead)
    std::thread opening_;
    std::atomic<bool> opened_{false};                           // the worker has finished
    std::optional<std::string> openingFailure_;                 // openDevice's answer on the worker
    std::optional<std::pair<std::string, bool>> pendingMusic_;  // path and loop, while the device opens
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<std::string> channelEffect_;  // the effect each mixer channel last started
    int mixRate_ = 0, mixChannels_ = 0;
    MixLimiter limiter_;  // used on the audio thread only
};

}  // namespace engine
