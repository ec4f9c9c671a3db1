// The installed audio backend and the recording null backend.
#include "engine/services/audio.h"

namespace engine {
namespace {
std::shared_ptr<Audio>& slot() {
    static std::shared_ptr<Audio> a = std::make_shared<NullAudio>();
    return a;
}
}  // namespace

Audio& Audio::current() {
    return *slot();
}
void Audio::install(std::shared_ptr<Audio> audio) {
    slot() = audio ? std::move(audio) : std::make_shared<NullAudio>();
}

void NullAudio::playMusic(const std::string& path, bool loop) {
    calls_.push_back({"playMusic", path, loop ? 1.0f : 0.0f});
    music_ = path;
    playing_ = true;
    paused_ = false;
}
void NullAudio::stopMusic() {
    calls_.push_back({"stopMusic", {}, 0});
    playing_ = false;
}
void NullAudio::pauseMusic() {
    calls_.push_back({"pauseMusic", {}, 0});
    paused_ = true;
}
void NullAudio::resumeMusic() {
    calls_.push_back({"resumeMusic", {}, 0});
    paused_ = false;
}
void NullAudio::setMusicVolume(float v) {
    calls_.push_back({"setMusicVolume", {}, v});
    musicVolume_ = v;
}
unsigned NullAudio::playEffect(const std::string& path) {
    calls_.push_back({"playEffect", path, 0});
    return nextEffect_++;
}
void NullAudio::stopAllEffects() {
    calls_.push_back({"stopAllEffects", {}, 0});
}
void NullAudio::pauseAllEffects() {
    calls_.push_back({"pauseAllEffects", {}, 0});
}
void NullAudio::resumeAllEffects() {
    calls_.push_back({"resumeAllEffects", {}, 0});
}
void NullAudio::setEffectsVolume(float v) {
    calls_.push_back({"setEffectsVolume", {}, v});
    effectsVolume_ = v;
}

}  // namespace engine
