// Audio playback: one looping background track and one-shot effects, each with a volume 0 … 1. The backend
// in use is installed at start-up; the null backend records what was asked, for tests and headless runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

    const std::vector<Call>& calls() const { return calls_; }
    const std::string& currentMusic() const { return music_; }
    void clearCalls() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
    std::string music_;
    bool playing_ = false, paused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
};

}  // namespace engine
