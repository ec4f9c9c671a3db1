// Synthesized music and effects, and their MP3 / WAV encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

// Every sound file the game plays (the asset manifest's music and effects), for the given skill ids.
std::vector<std::string> soundFiles(const std::vector<int>& skills);

// By the file's path, as the asset manifest names it (assets::fightMusic(1), assets::skillSound(30001)).
std::vector<float> synthMusic(const std::string& file);  // a loop, mono, kSampleRate
std::vector<float> synthEffect(const std::string& file);
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples);
std::vector<uint8_t> encodeWav(const std::vector<float>& samples);

}  // namespace assetgen
