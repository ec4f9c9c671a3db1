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
    record("playMusic", path, loop ? 1.0f : 0.0f);
    music_ = path;
    playing_ = true;
    paused_ = false;
}
void NullAudio::stopMusic() {
    record("stopMusic", {}, 0);
    playing_ = false;
}
void NullAudio::pauseMusic() {
    record("pauseMusic", {}, 0);
    paused_ = true;
}
void NullAudio::resumeMusic() {
    record("resumeMusic", {}, 0);
    paused_ = false;
}
void NullAudio::setMusicVolume(float v) {
    record("setMusicVolume", {}, v);
    musicVolume_ = v;
}
unsigned NullAudio::playEffect(const std::string& path) {
    record("playEffect", path, 0);
    return nextEffect_++;
}
void NullAudio::stopAllEffects() {
    record("stopAllEffects", {}, 0);
}
void NullAudio::pauseAllEffects() {
    record("pauseAllEffects", {}, 0);
}
void NullAudio::resumeAllEffects() {
    record("resumeAllEffects", {}, 0);
}
void NullAudio::setEffectsVolume(float v) {
    record("setEffectsVolume", {}, v);
    effectsVolume_ = v;
}

void NullAudio::record(const char* what, const std::string& path, float value) {
    ++counts_[{what, path}];
    if (calls_.size() == kKeptCalls) calls_.pop_front();
    calls_.push_back({what, path, value});
}

int NullAudio::count(const std::string& what, const std::string& path) const {
    if (!path.empty()) {
        auto it = counts_.find({what, path});
        return it == counts_.end() ? 0 : it->second;
    }
    int n = 0;
    for (auto it = counts_.lower_bound({what, {}}); it != counts_.end() && it->first.first == what; ++it) {
        n += it->second;
    }
    return n;
}

void NullAudio::clearCalls() {
    calls_.clear();
    counts_.clear();
}

}  // namespace engine
