// Named sprite frames from sprite-sheet property lists. Each file is loaded once; frames are looked up by
// name and the frames of one file can be removed together. A frame's rect is its place in the sheet with its
// upright size, as the file gives it: a rotated frame covers rect.size.height × rect.size.width pixels of the
// sheet.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // Loads a .plist sheet (and the texture it names beside it). Returns false, with a log line, when the
    // file is missing or malformed; a file that failed is not read again until it is removed. Loading the
    // same path again does nothing.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // The frame, or null (with one log line per missing name).
    SpriteFramePtr spriteFrameByName(const std::string& name) const;
    // The frame, or null without a log line: for asking which names exist.
    SpriteFramePtr findSpriteFrame(const std::string& name) const;
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeAll();
    bool isLoaded(const std::string& plistPath) const;
    // Names of the frames a file provided, in file order.
    std::vector<std::string> frameNamesOfFile(const std::string& plistPath) const;

  private:
    friend class ResetRegistry;
    SpriteFrameCache() = default;

    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_map<std::string, std::vector<SpriteFramePtr>>
        files_;  // plist path → its frames, in file order
    mutable std::set<std::string> reportedMissing_;
    std::set<std::string> rejected_;  // files that failed to load
};

}  // namespace engine
