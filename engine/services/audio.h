// Audio playback: one looping background track and one-shot effects, each with a volume 0 … 1. The backend
// in use is installed at start-up; the null backend counts what was asked (and keeps the last few calls), for
// tests and headless runs.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Audio {
  public:
    virtual ~Audio() = default;

    // The backend everything plays through (a null backend until one is installed).
    static Audio& current();
    static void install(std::shared_ptr<Audio> audio);

    virtual void playMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual float getMusicVolume() const = 0;
    // Returns an id for the effect (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& path) { (void)path; }
};

class NullAudio : public Audio {
  public:
    struct Call {
        std::string what;  // "playMusic", "pauseMusic", "playEffect", ...
        std::string path;
        float value = 0;
    };
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    void setMusicVolume(float v) override;
    float getMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& path) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // At most this many of the latest calls are kept; counts cover every call. Hours of headless play make
    // millions of calls, which a full list would hold in memory.
    static constexpr size_t kKeptCalls = 256;
    // The latest calls, oldest first.
    const std::deque<Call>& calls() const { return calls_; }
    // How many calls of this kind (for this path, or any path when it is empty) were made since the last
    // clearCalls.
    int count(const std::string& what, const std::string& path = {}) const;
    const std::string& currentMusic() const { return music_; }
    void clearCalls();

  private:
    void record(const char* what, const std::string& path, float value);
    std::deque<Call> calls_;
    std::map<std::pair<std::string, std::string>, int> counts_;
    std::string music_;
    bool playing_ = false, paused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
};

}  // namespace engine
